/*
 * Checks the pool's bounds, lanes, shutdown and cancellation, and the AtMostAtOnce helper that
 * runs on top of it. Tasks block at a Gate, so the counts of running and queued tasks stand still
 * while a test reads them. A test first waits until the expected number of tasks is at the gate,
 * then opens it or requests a stop, and reads its results once the pool is idle or shut down.
 */
#include "Velmora/Work/AtMostAtOnce.h"
#include "Velmora/Work/BackgroundTask.h"
#include "Velmora/Work/WorkerPool.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora {
namespace {

// Upper limit for a wait that should end much sooner: a hang becomes a failed assertion instead of
// a stuck run.
constexpr auto guard = std::chrono::seconds(30);

// A gate that tasks wait at until the test opens it, or until their stop is requested.
class Gate {
public:
    // Waits until open; false when stopped first.
    bool pass(std::stop_token stop) {
        std::unique_lock lock(mutex_);
        // Counted before waiting and announced at once, so the test learns that the task has
        // really reached the gate.
        ++waiting_;
        changed_.notify_all();
        // Returns the state of open_ at wake-up: a stop requested after the gate opened still
        // gives true.
        const bool opened = changed_.wait(lock, stop, [this] { return open_; });
        --waiting_;
        changed_.notify_all();
        return opened;
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // At least this many, for counts that are rising. A task arriving in addition does no harm.
    bool waitForWaiting(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, guard, [&] { return waiting_ >= count; });
    }
    // Exactly this many, for following the count down after a task has been stopped.
    bool waitUntilWaitingIs(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, guard, [&] { return waiting_ == count; });
    }

private:
    std::mutex mutex_;
    // The _any variant is needed because only it can wait on a stop token. Tasks and tests share
    // it, so changes are announced with notify_all.
    std::condition_variable_any changed_;
    bool open_ = false;
    int waiting_ = 0;
};

TEST(WorkerPoolTests, RunsNoMoreTasksAtOnceThanItsBoundAndTheRestInTurn) {
    WorkerPool pool(3);
    Gate gate;
    std::atomic<int> ran{0};
    for (int task = 0; task < 7; ++task) {
        BackgroundTask::start(pool, [&](std::stop_token stop) {
            if (gate.pass(stop)) {
                ++ran;
            }
        });
    }
    // With three of the seven tasks held at the gate, the other four must be queued.
    ASSERT_TRUE(gate.waitForWaiting(3));
    EXPECT_EQ(pool.runningCount(), 3u);
    EXPECT_EQ(pool.queuedCount(), 4u);

    gate.open();
    ASSERT_TRUE(pool.waitUntilIdle(guard));
    EXPECT_EQ(ran, 7);
}

// Background tasks hold at most their bound of threads, so the user's task starts at once while
// background tasks still wait for their turn.
TEST(WorkerPoolTests, BackgroundTasksLeaveThreadsForTheUsersWork) {
    // Four threads, of which background tasks may hold two: of five such tasks two run and three
    // queue, although two threads are free.
    WorkerPool pool(4, 2);
    Gate background;
    Gate user;
    for (int task = 0; task < 5; ++task) {
        BackgroundTask::start(
            pool, [&](std::stop_token stop) { background.pass(stop); },
            WorkerPool::Lane::background);
    }
    ASSERT_TRUE(background.waitForWaiting(2));
    EXPECT_EQ(pool.runningCount(), 2u);
    EXPECT_EQ(pool.queuedCount(), 3u);

    BackgroundTask::start(pool, [&](std::stop_token stop) { user.pass(stop); });
    ASSERT_TRUE(user.waitForWaiting(1));
    EXPECT_EQ(pool.runningCount(), 3u);
    // Still three: the user's task took a free thread without passing through a wait behind the
    // background ones.
    EXPECT_EQ(pool.queuedCount(), 3u);

    user.open();
    background.open();
    ASSERT_TRUE(pool.waitUntilIdle(guard));
}

TEST(WorkerPoolTests, TheUsersWorkGoesBeforeEveryBackgroundTaskWaiting) {
    WorkerPool pool(1);
    Gate gate;
    std::mutex mutex;
    std::vector<int> order;
    const auto record = [&](int task) {
        // The task number is copied because it is a parameter of record, gone when record returns;
        // the mutex and the list outlive the tasks and are captured by reference.
        return [&, task](std::stop_token) {
            std::lock_guard lock(mutex);
            order.push_back(task);
        };
    };
    BackgroundTask::start(pool, [&](std::stop_token stop) { gate.pass(stop); });
    // The only thread must be occupied first, or task 1 could start before tasks 3 and 4 are even
    // queued.
    ASSERT_TRUE(gate.waitForWaiting(1));
    BackgroundTask::start(pool, record(1), WorkerPool::Lane::background);
    BackgroundTask::start(pool, record(2), WorkerPool::Lane::background);
    BackgroundTask::start(pool, record(3));
    BackgroundTask::start(pool, record(4));

    gate.open();
    ASSERT_TRUE(pool.waitUntilIdle(guard));
    EXPECT_EQ(order, (std::vector<int>{3, 4, 1, 2}));
}

TEST(WorkerPoolTests, ShutdownStopsRunningTasksDropsQueuedOnesAndJoins) {
    WorkerPool pool(2);
    Gate gate;
    std::atomic<int> stopped{0};
    std::atomic<int> started{0};
    std::vector<std::shared_ptr<BackgroundTask>> tasks;
    for (int task = 0; task < 5; ++task) {
        tasks.push_back(BackgroundTask::start(pool, [&](std::stop_token stop) {
            ++started;
            if (!gate.pass(stop)) {
                ++stopped;
            }
        }));
    }
    ASSERT_TRUE(gate.waitForWaiting(2));

    // The gate stays closed, so the stop request is the only thing that can free the two running
    // tasks.
    pool.shutdown();

    // Both running tasks ended before shutdown returned; the queued ones never ran.
    EXPECT_EQ(started, 2);
    EXPECT_EQ(stopped, 2);
    EXPECT_EQ(pool.runningCount(), 0u);
    // Covers the three queued tasks as well: dropping a task marks it cancelled, although its work
    // did not begin.
    for (const auto& task : tasks) {
        EXPECT_TRUE(task->isCancelled());
    }
    // Work handed over after the shutdown is dropped, stopped.
    EXPECT_TRUE(BackgroundTask::start(pool, [&](std::stop_token) { ++started; })->isCancelled());
    EXPECT_EQ(started, 2);
}

TEST(WorkerPoolTests, CancellingATaskStopsOnlyThatTask) {
    WorkerPool pool(4);
    Gate gate;
    std::atomic<int> stopped{0};
    const auto work = [&](std::stop_token stop) {
        if (!gate.pass(stop)) {
            ++stopped;
        }
    };
    const auto cancelled = BackgroundTask::start(pool, work);
    // The returned handle is discarded, yet the task keeps running: letting go of a handle does
    // not cancel.
    BackgroundTask::start(pool, work);
    ASSERT_TRUE(gate.waitForWaiting(2));

    cancelled->cancel();
    // Opening the gate before the cancelled task has left could let it pass as opened, and stopped
    // would stay 0.
    ASSERT_TRUE(gate.waitUntilWaitingIs(1));
    gate.open();
    ASSERT_TRUE(pool.waitUntilIdle(guard));
    EXPECT_EQ(stopped, 1);
}

TEST(WorkerPoolTests, AtMostAtOnceKeepsItsLimitTakesItemsInOrderAndEndsOnce) {
    struct Case {
        std::size_t items;
        std::size_t limit;
    };
    // No items at all, fewer items than the limit, more than the limit, and strictly one after
    // another. With no items, done must still be called once.
    for (const Case& c : {Case{0, 4}, Case{3, 4}, Case{10, 4}, Case{10, 1}}) {
        // More threads than any limit used here, so the limit is kept by AtMostAtOnce and not by a
        // lack of threads.
        WorkerPool pool(16);
        std::mutex mutex;
        std::vector<std::size_t> order;
        std::size_t inFlight = 0;
        std::size_t mostInFlight = 0;
        std::atomic<int> done{0};
        std::vector<std::size_t> items;
        for (std::size_t item = 0; item < c.items; ++item) {
            items.push_back(item);
        }
        AtMostAtOnce<std::size_t>::run(
            pool, c.limit, items, std::stop_source(),
            [&](std::size_t item, std::stop_token, const std::function<void()>& finished) {
                {
                    std::lock_guard lock(mutex);
                    order.push_back(item);
                    mostInFlight = std::max(mostInFlight, ++inFlight);
                }
                // Ends on another worker, as a request handed on would.
                pool.submit(std::stop_source(), [&, finished](std::stop_token) {
                    {
                        std::lock_guard lock(mutex);
                        // Lowered before finished, which may start the next item at once; the
                        // other way round the count could exceed the limit.
                        --inFlight;
                    }
                    finished();
                });
            },
            [&] { ++done; });
        ASSERT_TRUE(pool.waitUntilIdle(guard));
        EXPECT_EQ(done, 1) << c.items;
        EXPECT_EQ(order.size(), c.items);
        EXPECT_LE(mostInFlight, c.limit);
        // With a higher limit several workers race to log their items, so the order is certain
        // only when one runs at a time.
        if (c.limit == 1) {
            EXPECT_EQ(order, items);
        }
    }
}

TEST(WorkerPoolTests, AtMostAtOnceStartsNoItemOnceStopped) {
    WorkerPool pool(4);
    std::stop_source stop;
    std::atomic<int> started{0};
    std::atomic<int> done{0};
    AtMostAtOnce<int>::run(
        pool, 1, {1, 2, 3}, stop,
        [&](int, std::stop_token, const std::function<void()>& finished) {
            ++started;
            // Requested before finished, so the stop is already visible when the next item would
            // be chosen. The copy handed to run shares its stop state with this source. Items 2
            // and 3 are skipped, and done is still called once.
            stop.request_stop();
            finished();
        },
        [&] { ++done; });
    ASSERT_TRUE(pool.waitUntilIdle(guard));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(done, 1);
}

} // namespace
} // namespace velmora
