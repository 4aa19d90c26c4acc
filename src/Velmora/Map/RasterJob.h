#pragma once

#include "Velmora/Work/OwnerGuard.h"

#include <functional>
#include <memory>
#include <stop_token>

namespace velmora {

class BackgroundTask;
class MainQueue;

// The one background drawing a raster waits for. Starting another cancels the one before; a
// drawing's result reaches the raster on the GUI thread only while the raster lives and the
// drawing is still the one it waits for, and the job has ended by the time it does.
class RasterJob {
public:
    // Called on the worker with what the GUI thread is to do with the drawing's result.
    using Deliver = std::function<void(std::function<void()>)>;
    using Draw = std::function<void(std::stop_token, const Deliver&)>;

    explicit RasterJob(std::shared_ptr<MainQueue> queue);
    ~RasterJob();

    RasterJob(const RasterJob&) = delete;
    RasterJob& operator=(const RasterJob&) = delete;

    // Runs `draw` on a worker, unless it is cancelled while it waits for one.
    void start(Draw draw);
    void cancel();
    bool isRunning() const { return task_ != nullptr; }

private:
    OwnerGuard guard_;
    std::shared_ptr<BackgroundTask> task_;
};

} // namespace velmora
