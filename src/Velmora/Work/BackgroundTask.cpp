#include "Velmora/Work/BackgroundTask.h"

#include <thread>

namespace velmora {

std::shared_ptr<BackgroundTask> BackgroundTask::start(std::function<void(std::stop_token)> work) {
    auto task = std::make_shared<BackgroundTask>();
    std::thread([token = task->token(), work = std::move(work)] { work(token); }).detach();
    return task;
}

} // namespace velmora
