#pragma once

#include "Velmora/Work/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

namespace velmora {

// Works through `items` in their order with at most `limit` of them under way at once: `each`
// starts on a worker of `pool` and calls its `finished` once the item is done (from any thread,
// also after handing parts of it to other workers); each `finished` starts the next item not yet
// started. Once `stop` is requested no further item starts. `done` follows the last item (at once,
// on the calling thread, when there are none). Every item runs in `lane`.
template <class Item> class AtMostAtOnce {
public:
    using Each = std::function<void(const Item&, std::stop_token, std::function<void()> finished)>;

    static void run(WorkerPool& pool, std::size_t limit, std::vector<Item> items,
                    std::stop_source stop, Each each, std::function<void()> done = {},
                    WorkerPool::Lane lane = WorkerPool::Lane::user) {
        const std::size_t lanes = std::min(limit, items.size());
        auto shared = std::shared_ptr<AtMostAtOnce>(
            new AtMostAtOnce(pool, std::move(items), std::move(stop), std::move(each),
                             std::move(done), lanes, lane));
        if (lanes == 0) {
            shared->endLane();
        }
        for (std::size_t lane = 0; lane < lanes; ++lane) {
            startNext(shared);
        }
    }

private:
    AtMostAtOnce(WorkerPool& pool, std::vector<Item> items, std::stop_source stop, Each each,
                 std::function<void()> done, std::size_t lanes, WorkerPool::Lane lane)
        : pool_(pool), items_(std::move(items)), stop_(std::move(stop)), each_(std::move(each)),
          done_(std::move(done)), lane_(lane), next_(0), lanesLeft_(lanes) {}

    static void startNext(const std::shared_ptr<AtMostAtOnce>& shared) {
        const std::size_t index = shared->next_++;
        if (index >= shared->items_.size() || shared->stop_.stop_requested()) {
            shared->endLane();
            return;
        }
        shared->pool_.submit(
            shared->stop_,
            [shared, index](std::stop_token token) {
                shared->each_(shared->items_[index], token, [shared] { startNext(shared); });
            },
            shared->lane_);
    }

    void endLane() {
        if ((lanesLeft_ == 0 || --lanesLeft_ == 0) && done_) {
            done_();
        }
    }

    WorkerPool& pool_;
    std::vector<Item> items_;
    std::stop_source stop_;
    Each each_;
    std::function<void()> done_;
    const WorkerPool::Lane lane_;
    std::atomic<std::size_t> next_;
    std::atomic<std::size_t> lanesLeft_;
};

} // namespace velmora
