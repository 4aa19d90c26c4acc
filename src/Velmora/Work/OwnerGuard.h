#pragma once

#include <functional>
#include <memory>

namespace velmora {

class MainQueue;

// Hands work from any thread to the GUI thread, where it runs only while the owner of the guard
// still exists and, when given, the request it belongs to is still current. The owner keeps the
// guard as a member; destroying it (on the GUI thread) drops whatever late workers post.
class OwnerGuard {
public:
    using Post = std::function<void(std::function<void()>)>;

    explicit OwnerGuard(std::shared_ptr<MainQueue> queue);
    ~OwnerGuard();

    OwnerGuard(const OwnerGuard&) = delete;
    OwnerGuard& operator=(const OwnerGuard&) = delete;

    // A function any thread may call and copy. `isCurrent` is asked on the GUI thread, only while
    // the owner lives.
    Post poster(std::function<bool()> isCurrent = {}) const;
    // `work`, made to do nothing once the owner is gone; to be called on the GUI thread.
    std::function<void()> guarded(std::function<void()> work) const;

private:
    std::shared_ptr<MainQueue> queue_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace velmora
