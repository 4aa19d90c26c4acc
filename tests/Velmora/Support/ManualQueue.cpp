/*
 * Keeps posted work in a first-in, first-out queue and delayed work in an unsorted list with due
 * times, and runs both on whichever thread calls drain or advance. One mutex guards both lists and
 * the virtual clock, and it is released before any work runs, so that work can post, delay or
 * cancel more without a deadlock. advance steps the clock from one due time to the next and drains
 * after each step.
 */
#include "Velmora/Support/ManualQueue.h"

#include <algorithm>

namespace velmora::test {

void ManualQueue::post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    posted_.notify_all();
}

std::shared_ptr<PendingCall> ManualQueue::postAfter(double seconds, std::function<void()> work) {
    auto pending = std::make_shared<PendingCall>();
    std::lock_guard lock(mutex_);
    delayed_.push_back({now_ + seconds, order_++, pending, std::move(work)});
    return pending;
}

double ManualQueue::steadySeconds() const {
    std::lock_guard lock(mutex_);
    return now_;
}

int ManualQueue::drain() {
    int ran = 0;
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) {
                return ran;
            }
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        work();
        ++ran;
    }
}

void ManualQueue::advance(double seconds) {
    double target = 0;
    {
        std::lock_guard lock(mutex_);
        target = now_ + seconds;
    }
    drain();
    for (;;) {
        Delayed next;
        {
            std::lock_guard lock(mutex_);
            // Cancelled entries go first, so they neither run nor move the clock.
            std::erase_if(delayed_, [](const Delayed& d) { return d.pending->isCancelled(); });
            const auto earliest = std::min_element(
                delayed_.begin(), delayed_.end(), [](const Delayed& a, const Delayed& b) {
                    // Works due at the same moment run in the order they were delayed.
                    return a.due < b.due || (a.due == b.due && a.order < b.order);
                });
            if (earliest == delayed_.end() || earliest->due > target) {
                now_ = target;
                return;
            }
            next = std::move(*earliest);
            delayed_.erase(earliest);
            // The clock moves before the work runs, so delays count from its due time: in
            // advance(10) from 1000, work due at 1005 that delays more by 2 gets 1007 and still
            // runs.
            now_ = std::max(now_, next.due);
        }
        if (!next.pending->isCancelled()) {
            next.work();
        }
        drain();
    }
}

bool ManualQueue::waitForPosted(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, timeout, [&] { return queue_.size() >= count; });
}

std::size_t ManualQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

std::size_t ManualQueue::delayedCount() const {
    std::lock_guard lock(mutex_);
    return std::count_if(delayed_.begin(), delayed_.end(),
                         [](const Delayed& d) { return !d.pending->isCancelled(); });
}

} // namespace velmora::test
