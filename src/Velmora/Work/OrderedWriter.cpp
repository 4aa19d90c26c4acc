#include "Velmora/Work/OrderedWriter.h"

#include "Velmora/Work/WorkerPool.h"

#include <chrono>

namespace velmora {

// The saves asked and not yet started, by file; shared with the pool's tasks.
struct OrderedWriter::Pending {
    std::mutex mutex;
    std::map<std::string, Save> saves;
};

OrderedWriter::OrderedWriter(std::shared_ptr<WorkerPool> pool)
    : pool_(std::move(pool)), pending_(std::make_shared<Pending>()) {}

OrderedWriter::~OrderedWriter() {
    flush();
}

void OrderedWriter::save(const std::string& file, Save save) {
    std::lock_guard lock(pending_->mutex);
    const auto waiting = pending_->saves.find(file);
    if (waiting != pending_->saves.end()) {
        auto kept = std::move(waiting->second.afterSuccess);
        kept.insert(kept.end(), std::make_move_iterator(save.afterSuccess.begin()),
                    std::make_move_iterator(save.afterSuccess.end()));
        save.afterSuccess = std::move(kept);
        waiting->second = std::move(save);
        return;
    }
    pending_->saves.emplace(file, std::move(save));
    // A save never looks at its stop token: one that has begun always ends.
    pool_->submit(std::stop_source(), [pending = pending_, file](std::stop_token) {
        Save next;
        {
            std::lock_guard taken(pending->mutex);
            const auto found = pending->saves.find(file);
            next = std::move(found->second);
            pending->saves.erase(found);
        }
        try {
            next.write();
        } catch (...) {
            if (next.failed) {
                next.failed(std::current_exception());
            }
            return;
        }
        for (const auto& action : next.afterSuccess) {
            action();
        }
    });
}

void OrderedWriter::flush() {
    // No bound that could drop a save: a write always ends, successfully or with an error.
    while (!pool_->waitUntilIdle(std::chrono::hours(1))) {
    }
}

} // namespace velmora
