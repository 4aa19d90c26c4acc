/*
 * Wraps work so that it first checks a shared flag, which the guard clears as it dies.
 */
#include "Velmora/Work/OwnerGuard.h"

#include "Velmora/Work/MainQueue.h"

namespace velmora {

OwnerGuard::OwnerGuard(std::shared_ptr<MainQueue> queue) : queue_(std::move(queue)) {}

OwnerGuard::~OwnerGuard() {
    *alive_ = false;
}

std::function<void()> OwnerGuard::guarded(std::function<void()> work) const {
    return [alive = alive_, work = std::move(work)] {
        if (*alive) {
            work();
        }
    };
}

OwnerGuard::Post OwnerGuard::poster(std::function<bool()> isCurrent) const {
    // Holds the queue and the flag, not the guard, so late workers can still call it.
    return [queue = queue_, alive = alive_,
            isCurrent = std::move(isCurrent)](std::function<void()> work) {
        queue->post([alive, isCurrent, work = std::move(work)] {
            // The flag is tested first, so isCurrent never runs once the owner is gone.
            if (*alive && (!isCurrent || isCurrent())) {
                work();
            }
        });
    };
}

} // namespace velmora
