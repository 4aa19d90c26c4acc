#include "Velmora/Work/WorkerPool.h"

#include <algorithm>
#include <iterator>

namespace velmora {

namespace {

// Enough for a few place loads, the regional lanes and the radar frames side by side.
constexpr std::size_t sharedPoolThreads = 16;
// Below the transport's six connections per host, so the user's own requests to a service never
// wait for a connection behind background loads.
constexpr std::size_t sharedPoolBackgroundThreads = 4;

} // namespace

WorkerPool::WorkerPool(std::size_t maxThreads, std::optional<std::size_t> maxBackground)
    : maxThreads_(std::max<std::size_t>(maxThreads, 1)),
      maxBackground_(std::clamp<std::size_t>(maxBackground.value_or(maxThreads_), 1, maxThreads_)) {
}

WorkerPool::~WorkerPool() {
    shutdown();
}

const std::shared_ptr<WorkerPool>& WorkerPool::shared() {
    static const auto pool =
        std::make_shared<WorkerPool>(sharedPoolThreads, sharedPoolBackgroundThreads);
    return pool;
}

void WorkerPool::submit(std::stop_source stop, std::function<void(std::stop_token)> work,
                        Lane lane) {
    {
        std::lock_guard lock(mutex_);
        if (!isShutDown_) {
            (lane == Lane::user ? queuedUser_ : queuedBackground_)
                .push_back({std::move(stop), std::move(work), lane});
            startThreadIfNeeded();
            changed_.notify_all();
            return;
        }
    }
    stop.request_stop();
}

// Called with the lock held.
void WorkerPool::startThreadIfNeeded() {
    if (startableCount() > idleThreads_ && threads_.size() < maxThreads_) {
        threads_.emplace_back([this](std::stop_token poolStop) { runWorker(poolStop); });
    }
}

// Called with the lock held: the queued tasks that may start now.
std::size_t WorkerPool::startableCount() const {
    const std::size_t backgroundRoom = maxBackground_ - runningBackground_;
    return queuedUser_.size() + std::min(queuedBackground_.size(), backgroundRoom);
}

// Called with the lock held, when a task may start: the user's first.
WorkerPool::Task WorkerPool::takeNextStartable() {
    auto& queue = queuedUser_.empty() ? queuedBackground_ : queuedUser_;
    Task task = std::move(queue.front());
    queue.pop_front();
    if (task.lane == Lane::background) {
        ++runningBackground_;
    }
    return task;
}

void WorkerPool::runWorker(std::stop_token poolStop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idleThreads_;
        changed_.wait(lock, poolStop, [this] { return startableCount() > 0; });
        --idleThreads_;
        if (startableCount() == 0) {
            return;
        }
        Task task = takeNextStartable();
        const Lane lane = task.lane;
        const unsigned long id = nextRunID_++;
        running_.emplace(id, task.stop);
        lock.unlock();
        try {
            task.work(task.stop.get_token());
        } catch (...) {
            // A task reports its own failures; one that escapes must not end the process.
        }
        // Destroyed before the task counts as done, so what it held is gone when the pool idles.
        task = Task();
        lock.lock();
        running_.erase(id);
        if (lane == Lane::background) {
            --runningBackground_;
        }
        changed_.notify_all();
    }
}

void WorkerPool::shutdown() {
    std::vector<std::jthread> threads;
    std::deque<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        isShutDown_ = true;
        dropped.swap(queuedUser_);
        std::move(queuedBackground_.begin(), queuedBackground_.end(), std::back_inserter(dropped));
        queuedBackground_.clear();
        for (auto& [id, stop] : running_) {
            stop.request_stop();
        }
        threads.swap(threads_);
        changed_.notify_all();
    }
    for (Task& task : dropped) {
        task.stop.request_stop();
    }
    dropped.clear();
    // Each jthread asks its worker to stop and joins it as it goes.
    threads.clear();
}

std::size_t WorkerPool::runningCount() const {
    std::lock_guard lock(mutex_);
    return running_.size();
}

std::size_t WorkerPool::queuedCount() const {
    std::lock_guard lock(mutex_);
    return queuedUser_.size() + queuedBackground_.size();
}

bool WorkerPool::waitUntilIdle(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] {
        return queuedUser_.empty() && queuedBackground_.empty() && running_.empty();
    });
}

} // namespace velmora
