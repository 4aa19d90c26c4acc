#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Work/QtMainQueue.h"

#include <QCoreApplication>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace velmora {
namespace {

// Workers keep posting while the GUI thread destroys the receiver: posting reads nothing of the
// receiver off its thread (run this under TSan), and nothing posted runs once it is gone.
TEST(QtMainQueueTests, PostingFromWorkersIsSafeWhileTheReceiverIsDestroyed) {
    auto* receiver = new QObject();
    auto queue = std::make_shared<QtMainQueue>(receiver);
    bool receiverAlive = true;
    std::atomic<int> ranWhileAlive{0};
    std::atomic<int> ranAfter{0};
    std::atomic<int> posted{0};
    std::atomic<bool> stopPosting{false};
    const auto work = [&] {
        if (receiverAlive) {
            ++ranWhileAlive;
        } else {
            ++ranAfter;
        }
    };
    std::vector<std::jthread> workers;
    for (int worker = 0; worker < 4; ++worker) {
        workers.emplace_back([&] {
            while (!stopPosting) {
                queue->post(work);
                ++posted;
            }
        });
    }
    // Counting posts alone could pass before the GUI thread ran any: wait for some to run too.
    while (posted < 2000 || ranWhileAlive == 0) {
        QCoreApplication::processEvents();
    }
    delete receiver;
    receiverAlive = false;
    const int postedAtDestruction = posted;
    while (posted < postedAtDestruction + 2000) {
        QCoreApplication::processEvents();
    }
    stopPosting = true;
    workers.clear();
    test::drainEvents();

    EXPECT_GT(ranWhileAlive, 0);
    EXPECT_EQ(ranAfter, 0);
}

TEST(QtMainQueueTests, RunsPostedWorkInOrderOnTheGUIThread) {
    QObject receiver;
    QtMainQueue queue(&receiver);
    std::vector<int> order;
    std::jthread worker([&] {
        for (int step = 0; step < 3; ++step) {
            queue.post([&order, step] { order.push_back(step); });
        }
    });
    worker.join();
    test::drainEvents();
    EXPECT_EQ(order, (std::vector{0, 1, 2}));
}

} // namespace
} // namespace velmora
