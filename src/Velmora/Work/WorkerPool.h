#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace velmora {

// A bounded set of worker threads that run blocking calls (requests, disk work) off the GUI
// thread. Threads start as work arrives, up to the bound; work beyond it waits its turn. Work
// comes in two lanes: what the user asked for now goes before every background task waiting,
// and background tasks hold at most their own bound of threads at once, so the user's work
// always finds one free. Every task carries a stop source: shutting the pool down stops every
// task, drops those not yet started and joins every thread, so no worker outlives its pool.
class WorkerPool {
public:
    enum class Lane { user, background };

    // Background tasks run at most `maxBackground` at a time (all threads when not given).
    explicit WorkerPool(std::size_t maxThreads, std::optional<std::size_t> maxBackground = {});
    ~WorkerPool();

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The application's pool; `main` shuts it down before the application object goes.
    static const std::shared_ptr<WorkerPool>& shared();

    // Runs `work` with the token of `stop` on a worker. Callable from any thread, also from a
    // task; after shutdown the work is dropped with its stop requested.
    void submit(std::stop_source stop, std::function<void(std::stop_token)> work,
                Lane lane = Lane::user);

    // Stops every task, drops the queued ones and waits for the running ones to end. Called from
    // a thread that is not one of the pool's own.
    void shutdown();

    // Tasks running now and tasks waiting for a thread.
    std::size_t runningCount() const;
    std::size_t queuedCount() const;
    // Waits until no task runs or waits, or `timeout` passes; false on time-out.
    bool waitUntilIdle(std::chrono::milliseconds timeout) const;

private:
    struct Task {
        std::stop_source stop;
        std::function<void(std::stop_token)> work;
        Lane lane = Lane::user;
    };

    void runWorker(std::stop_token poolStop);
    void startThreadIfNeeded();
    std::size_t startableCount() const;
    Task takeNextStartable();

    const std::size_t maxThreads_;
    const std::size_t maxBackground_;
    mutable std::mutex mutex_;
    mutable std::condition_variable_any changed_;
    std::deque<Task> queuedUser_;
    std::deque<Task> queuedBackground_;
    std::map<unsigned long, std::stop_source> running_;
    std::size_t runningBackground_ = 0;
    unsigned long nextRunID_ = 0;
    std::size_t idleThreads_ = 0;
    bool isShutDown_ = false;
    std::vector<std::jthread> threads_;
};

} // namespace velmora
