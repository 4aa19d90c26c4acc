/*
 * Drives an OrderedWriter over a pool of one thread and checks the order in which writes, their
 * follow-up actions and failure reports reach a shared log. Scene holds the first write back so
 * that later saves pile up behind it; release then lets them all through. The log is compared only
 * after flush or the writer's destructor has waited for the work.
 */
#include "Velmora/Work/OrderedWriter.h"
#include "Velmora/Work/WorkerPool.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

// The writer's one thread waits at the first save until the test lets it go, so the saves asked
// meanwhile queue up behind it.
struct Scene {
    std::shared_ptr<WorkerPool> pool = std::make_shared<WorkerPool>(1);
    std::mutex mutex;
    // Serves both the test waiting for a start and the write waiting for release, hence
    // notify_all: waking just one could pick the wrong waiter.
    std::condition_variable go;
    bool released = false;
    int started = 0;
    std::vector<std::string> log;

    // The callbacks keep a pointer to the scene, so the scene must outlive the writer.
    OrderedWriter::Save writing(const std::string& what, bool fails = false) {
        return {.write =
                    [this, what, fails] {
                        std::unique_lock lock(mutex);
                        ++started;
                        go.notify_all();
                        // Waiting gives up the mutex, which lets the test take it in release. Once
                        // released stays true, later writes pass straight through.
                        go.wait(lock, [this] { return released; });
                        log.push_back(what);
                        if (fails) {
                            // Thrown after logging, so a failed write still shows in the log.
                            // Unwinding frees the mutex before the failure callback locks it again
                            // in append.
                            throw std::runtime_error("disk full");
                        }
                    },
                .afterSuccess = {},
                .failed = [this, what](std::exception_ptr) { append("failed " + what); }};
    }
    std::function<void()> after(const std::string& what) {
        return [this, what] { append(what); };
    }
    void append(const std::string& what) {
        std::lock_guard lock(mutex);
        log.push_back(what);
    }
    void waitUntilAWriteStarted() {
        std::unique_lock lock(mutex);
        go.wait(lock, [this] { return started > 0; });
    }
    void release() {
        std::lock_guard lock(mutex);
        released = true;
        go.notify_all();
    }
};

TEST(OrderedWriterTests, TheNewestWaitingStateOfAFileReplacesOlderOnesAndKeepsTheirActions) {
    Scene scene;
    {
        OrderedWriter writer(scene.pool);
        writer.save("settings", scene.writing("settings 1"));
        // Without this wait "settings 1" could still be queued, and "settings 2" would replace it.
        scene.waitUntilAWriteStarted();
        auto second = scene.writing("journal 1");
        second.afterSuccess.push_back(scene.after("delete photo A"));
        writer.save("journal", std::move(second));
        writer.save("settings", scene.writing("settings 2"));
        auto fourth = scene.writing("journal 2");
        fourth.afterSuccess.push_back(scene.after("delete photo B"));
        // Takes the place of "journal 1" in the queue, ahead of the waiting settings, and runs A's
        // action before B's.
        writer.save("journal", std::move(fourth));
        writer.save("settings", scene.writing("settings 3"));
        // Must come before flush, which would otherwise wait for a write that is itself waiting.
        scene.release();
        writer.flush();
    }
    // "settings 1" had begun; the later states of each file replaced the ones still waiting.
    EXPECT_EQ(scene.log, (std::vector<std::string>{"settings 1", "journal 2", "delete photo A",
                                                   "delete photo B", "settings 3"}));
}

TEST(OrderedWriterTests, AFailedWriteIsReportedAndRunsNoAfterAction) {
    Scene scene;
    scene.release();
    OrderedWriter writer(scene.pool);
    auto failing = scene.writing("journal", true);
    failing.afterSuccess.push_back(scene.after("delete photo"));
    writer.save("journal", std::move(failing));
    writer.save("settings", scene.writing("settings"));
    writer.flush();
    EXPECT_EQ(scene.log, (std::vector<std::string>{"journal", "failed journal", "settings"}));
}

TEST(OrderedWriterTests, GoingAwayWritesEverySaveAsked) {
    Scene scene;
    {
        OrderedWriter writer(scene.pool);
        writer.save("settings", scene.writing("settings"));
        writer.save("locations", scene.writing("locations"));
        // The destructor is the only wait here, and it needs the writes released first.
        scene.release();
    }
    EXPECT_EQ(scene.log, (std::vector<std::string>{"settings", "locations"}));
}

} // namespace
} // namespace velmora
