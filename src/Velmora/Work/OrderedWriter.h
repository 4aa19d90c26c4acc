#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velmora {

class WorkerPool;

// Saves files off the GUI thread, one at a time in the order asked, so an edit never waits for
// encoding or the disk. A save asked while an earlier one of the same file still waits takes its
// place (its after-actions kept, to run after the newer save), so a file never gets an older
// state after a newer one. Waits for every save when it goes, so nothing asked is lost at quit.
class OrderedWriter {
public:
    struct Save {
        // Writes the file; throws on failure.
        std::function<void()> write;
        // Run in order after a successful write only, such as deleting files the data no longer
        // names.
        std::vector<std::function<void()>> afterSuccess;
        // Told what the write threw; called on the writer's thread.
        std::function<void(std::exception_ptr)> failed;
    };

    // `pool` runs the saves one after another and must have one thread only.
    explicit OrderedWriter(std::shared_ptr<WorkerPool> pool);
    ~OrderedWriter();

    OrderedWriter(const OrderedWriter&) = delete;
    OrderedWriter& operator=(const OrderedWriter&) = delete;

    // `file` tells saves of one file apart from those of another.
    void save(const std::string& file, Save save);
    // Waits until every save asked so far has ended.
    void flush();

private:
    struct Pending;

    std::shared_ptr<WorkerPool> pool_;
    std::shared_ptr<Pending> pending_;
};

} // namespace velmora
