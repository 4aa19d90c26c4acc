/*
 * Drives MotionAware against a real widget property and the real clock. Each fixture test
 * describes a change of the overlay's maximumHeight, applies it under a key, and checks whether
 * the value jumps or travels: it jumps under reduced motion or when the key is the same as last
 * time, and travels otherwise. The last test samples the easing curve by itself.
 */
#include "Velmora/Theme/MotionAware.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Runs the event loop until `done` holds or two seconds have passed.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000) {
        // Returns after about 20 ms at the latest, so the condition and the time limit are looked
        // at again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

class MotionAwareTests : public testing::Test {
protected:
    MotionAware::Change heightTo(int height) { return {&overlay, "maximumHeight", height}; }

    QWidget overlay;
};

TEST_F(MotionAwareTests, ReducedMotionAppliesChangesAtOnce) {
    MotionAware motion(true);
    overlay.setMaximumHeight(10);
    motion.apply(QStringLiteral("alert-1"), {heightTo(200)});
    EXPECT_EQ(overlay.maximumHeight(), 200);
}

TEST_F(MotionAwareTests, ChangedValueMovesAlongTheSpring) {
    MotionAware motion(false);
    overlay.setMaximumHeight(10);
    motion.apply(QStringLiteral("alert-1"), {heightTo(200)});
    // Read before the event loop has run, so a movement cannot have reached its end yet.
    EXPECT_LT(overlay.maximumHeight(), 200);
    EXPECT_TRUE(waitFor([&] { return overlay.maximumHeight() == 200; }));
}

TEST_F(MotionAwareTests, UnchangedValueAppliesChangesAtOnce) {
    MotionAware motion(false);
    overlay.setMaximumHeight(10);
    motion.apply(QStringLiteral("alert-1"), {heightTo(50)});
    ASSERT_TRUE(waitFor([&] { return overlay.maximumHeight() == 50; }));
    // Same key as the call before, so 120 is there without any event being processed.
    motion.apply(QStringLiteral("alert-1"), {heightTo(120)});
    EXPECT_EQ(overlay.maximumHeight(), 120);
}

TEST_F(MotionAwareTests, NewChangeStopsTheRunningMovementAndHeadsForItsOwnEnd) {
    MotionAware motion(false);
    overlay.setMaximumHeight(10);
    motion.apply(QStringLiteral("alert-1"), {heightTo(500)});
    // The invalid QVariant differs from "alert-1" and so counts as a changed key, while the
    // movement towards 500 is still under way.
    motion.apply(QVariant(), {heightTo(0)});
    EXPECT_TRUE(waitFor([&] { return overlay.maximumHeight() == 0; }));
    // Gives a leftover first movement the chance to write once more, which would pull the height
    // away from 0.
    QCoreApplication::processEvents();
    EXPECT_EQ(overlay.maximumHeight(), 0);
}

TEST(MotionAwareSpringTests, SpringIsCriticallyDampedAndSettles) {
    const QEasingCurve spring = MotionAware::spring();
    EXPECT_EQ(spring.valueForProgress(0), 0);
    EXPECT_EQ(spring.valueForProgress(1), 1);
    double previous = 0;
    for (int step = 1; step <= 100; ++step) {
        const double value = spring.valueForProgress(step / 100.0);
        EXPECT_GE(value, previous) << "step " << step;
        EXPECT_LE(value, 1.0) << "no overshoot at step " << step;
        previous = value;
    }
    // One response time (0.25 s of the 0.4 s) in, a critically damped spring is at 98.6 %.
    EXPECT_NEAR(spring.valueForProgress(250.0 / MotionAware::springDurationMs), 0.986, 0.001);
}

} // namespace
} // namespace velmora
