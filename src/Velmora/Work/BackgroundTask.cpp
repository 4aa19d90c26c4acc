/*
 * Queues work on a worker pool and returns the handle that can cancel it.
 */
#include "Velmora/Work/BackgroundTask.h"

#include "Velmora/Work/WorkerPool.h"

namespace velmora {

std::shared_ptr<BackgroundTask> BackgroundTask::start(std::function<void(std::stop_token)> work) {
    return start(*WorkerPool::shared(), std::move(work));
}

std::shared_ptr<BackgroundTask> BackgroundTask::start(WorkerPool& pool,
                                                      std::function<void(std::stop_token)> work,
                                                      WorkerPool::Lane lane) {
    auto task = std::make_shared<BackgroundTask>();
    // The pool's copy shares its stop state with the handle, so cancel() reaches the work, while
    // dropping the handle does not stop it.
    pool.submit(task->stop_, std::move(work), lane);
    return task;
}

} // namespace velmora
