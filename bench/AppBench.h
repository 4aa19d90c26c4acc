#pragma once

// What the benches of the application model share: a model on a fresh data folder whose posted
// work never runs.
#include "Velmora/App/AppModel.h"
#include "Velmora/Work/MainQueue.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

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

class Folder {
public:
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("Couldn't create a temporary folder");
        }
        path_ = pattern;
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline AppModel::Environment idleEnvironment(const Folder& folder) {
    AppModel::Environment environment;
    environment.queue = std::make_shared<IdleQueue>();
    environment.dataFolder = folder.path();
    environment.cacheFolder = std::nullopt;
    return environment;
}

} // namespace velmora::bench
