#include "Velmora/Work/WorkerPool.h"

namespace velmora {

namespace {

// Enough for a few place loads, the regional lanes and the radar frames side by side.
constexpr std::size_t sharedPoolThreads = 16;

} // namespace

WorkerPool::WorkerPool(std::size_t maxThreads)
    : maxThreads_(std::max<std::size_t>(maxThreads, 1)) {}

WorkerPool::~WorkerPool() {
    shutdown();
}

const std::shared_ptr<WorkerPool>& WorkerPool::shared() {
    static const auto pool = std::make_shared<WorkerPool>(sharedPoolThreads);
    return pool;
}

void WorkerPool::submit(std::stop_source stop, std::function<void(std::stop_token)> work) {
    {
        std::lock_guard lock(mutex_);
        if (!isShutDown_) {
            queued_.push_back({std::move(stop), std::move(work)});
            startThreadIfNeeded();
            changed_.notify_all();
            return;
        }
    }
    stop.request_stop();
}

// Called with the lock held.
void WorkerPool::startThreadIfNeeded() {
    if (queued_.size() > idleThreads_ && threads_.size() < maxThreads_) {
        threads_.emplace_back([this](std::stop_token poolStop) { runWorker(poolStop); });
    }
}

void WorkerPool::runWorker(std::stop_token poolStop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idleThreads_;
        changed_.wait(lock, poolStop, [this] { return !queued_.empty(); });
        --idleThreads_;
        if (queued_.empty()) {
            return;
        }
        Task task = std::move(queued_.front());
        queued_.pop_front();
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
        changed_.notify_all();
    }
}

void WorkerPool::shutdown() {
    std::vector<std::jthread> threads;
    std::deque<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        isShutDown_ = true;
        dropped.swap(queued_);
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
    return queued_.size();
}

bool WorkerPool::waitUntilIdle(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return queued_.empty() && running_.empty(); });
}

} // namespace velmora
