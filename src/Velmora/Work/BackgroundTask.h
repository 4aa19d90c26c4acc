#pragma once

#include "Velmora/Work/WorkerPool.h"

#include <functional>
#include <memory>
#include <stop_token>

namespace velmora {

// A unit of work on a worker of a pool, cancelled through its stop token. The GUI thread never
// joins or waits for it: cancelling only asks it to stop, and it ends by itself; shutting the pool
// down stops it too. The work must own (by shared_ptr) everything it touches and reach the model
// only by posting to it.
class BackgroundTask {
public:
    // On the application's shared pool.
    static std::shared_ptr<BackgroundTask> start(std::function<void(std::stop_token)> work);
    static std::shared_ptr<BackgroundTask> start(WorkerPool& pool,
                                                 std::function<void(std::stop_token)> work,
                                                 WorkerPool::Lane lane = WorkerPool::Lane::user);

    void cancel() { stop_.request_stop(); }
    bool isCancelled() const { return stop_.stop_requested(); }
    std::stop_token token() const { return stop_.get_token(); }
    const std::stop_source& stopSource() const { return stop_; }

private:
    std::stop_source stop_;
};

} // namespace velmora
