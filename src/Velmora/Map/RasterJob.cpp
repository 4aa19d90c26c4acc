#include "Velmora/Map/RasterJob.h"

#include "Velmora/Work/BackgroundTask.h"

namespace velmora {

RasterJob::RasterJob(std::shared_ptr<MainQueue> queue) : guard_(std::move(queue)) {}

RasterJob::~RasterJob() {
    cancel();
}

// Every drawing that is replaced is cancelled first, so a drawing whose stop is not requested is
// the current one.
void RasterJob::start(Draw draw) {
    cancel();
    task_ = BackgroundTask::start(
        [draw = std::move(draw), post = guard_.poster(), self = this](std::stop_token stop) {
            if (stop.stop_requested()) {
                return;
            }
            draw(stop, [&post, stop, self](std::function<void()> take) {
                post([stop, self, take = std::move(take)] {
                    if (stop.stop_requested()) {
                        return;
                    }
                    self->task_.reset();
                    take();
                });
            });
        });
}

void RasterJob::cancel() {
    if (task_) {
        task_->cancel();
        task_.reset();
    }
}

} // namespace velmora
