#pragma once

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace velmora::test {

// A named pipe that tells whether anything opened it for reading. A writer thread waits in a
// blocking open, which returns only when a reader comes; it notes the open and closes again at
// once, so the reader sees an empty file and goes on instead of hanging. `wasOpened` releases
// the writer with a reader of its own.
class FifoProbe {
public:
    explicit FifoProbe(std::filesystem::path path) : path_(std::move(path)) {
        if (mkfifo(path_.c_str(), 0600) != 0) {
            throw std::runtime_error("Couldn't make the named pipe " + path_.string());
        }
        writer_ = std::thread([this] {
            for (;;) {
                const int fd = ::open(path_.c_str(), O_WRONLY);
                const bool finishing = finishing_.load();
                if (!finishing) {
                    ++opens_;
                }
                if (fd >= 0) {
                    ::close(fd);
                }
                if (finishing || fd < 0) {
                    return;
                }
            }
        });
    }

    ~FifoProbe() { wasOpened(); }

    FifoProbe(const FifoProbe&) = delete;
    FifoProbe& operator=(const FifoProbe&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // How often the pipe has been opened so far; the probe goes on.
    int openCount() const { return opens_.load(); }

    // Ends the probe; true when anything opened the pipe before.
    bool wasOpened() {
        if (writer_.joinable()) {
            finishing_ = true;
            const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
            writer_.join();
            if (fd >= 0) {
                ::close(fd);
            }
        }
        return opens_.load() > 0;
    }

private:
    std::filesystem::path path_;
    std::atomic<bool> finishing_{false};
    std::atomic<int> opens_{0};
    std::thread writer_;
};

} // namespace velmora::test
