#pragma once

// What the benches of the application model share: a model on a fresh data folder whose posted
// work never runs.
#include "BenchFolder.h"
#include "Velmora/App/AppModel.h"
#include "Velmora/Work/MainQueue.h"

#include <functional>
#include <memory>

namespace velmora::bench {

// Posted work is kept and never run: no load starts while the bench runs.
class IdleQueue : public MainQueue {
public:
    void post(std::function<void()>) override {}
    std::shared_ptr<PendingCall> postAfter(double, std::function<void()>) override {
        return std::make_shared<PendingCall>();
    }
    double steadySeconds() const override { return 0; }
};

inline AppModel::Environment idleEnvironment(const Folder& folder) {
    AppModel::Environment environment;
    environment.queue = std::make_shared<IdleQueue>();
    environment.dataFolder = folder.path();
    environment.cacheFolder = std::nullopt;
    return environment;
}

} // namespace velmora::bench
