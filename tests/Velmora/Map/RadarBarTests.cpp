/*
 * Drives a radar bar on top of a real controller and checks what the bar then shows: its one
 * visible row, button states, texts, colours, accessible names and legend. The provider is a fake
 * whose answers each test scripts, and results reach the controller through a manual queue, so
 * in-between states such as loading can be read before the work is settled. The usual path is to
 * script an answer, start a refresh or click, settle, then look up child widgets by object name.
 * Traffic also runs the other way, with clicks and slider moves checked against the controller's
 * frame index and playing flag.
 */
#include "Velmora/App/RadarController.h"
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Map/RadarBar.h"
#include "Velmora/Support/FakeProviders.h"
#include "Velmora/Support/ManualQueue.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/Settling.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Models/WeatherError.h"
#include "ZodezudArir/Models/WeatherTime.h"
#include "ZodezudArir/Sample/SampleWeatherService.h"

#include <QAccessible>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr double firstFrame = 760000000;

// Frames lie 300 seconds apart, so index 12 is 3600 seconds after index 0. That is where the 60
// minutes expected for the oldest of 13 frames come from, and index 8 is 4 * 300 seconds, or 20
// minutes, behind the newest.
Date frameTime(int index) {
    return Date(firstFrame + 300.0 * index);
}

// Lists the same times as available and as frames, oldest first, so the last entry is the newest.
// The time handed to the fetched wrapper is one step past that entry: for 13 frames, index 13.
Fetched<RadarTimeline> timelineOf(int count) {
    RadarTimeline timeline;
    for (int index = 0; index < count; ++index) {
        timeline.available.push_back(frameTime(index));
        timeline.frames.push_back(frameTime(index));
    }
    return test::fetched(timeline, frameTime(count));
}

// Encodes a plain image in memory. The size matters only to the legend tests, which check how its
// proportions survive scaling; frame images use the 2 by 2 default.
Bytes png(int width = 2, int height = 2) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(data.begin(), data.end());
}

const RadarController::Viewport viewport{0, 0, 500, 400, MercatorBox(0, 0, 500, 400), 800, 600};

// A bar on a radar controller whose provider answers as the test tells it; the bar's clock
// reads `now`.
class Bar : public testing::Test {
protected:
    // Once a legend is held no refresh asks for one again, so a refresh ends with the post
    // that applies the timeline.
    Bar() { provider->legends.succeedAll(png(400, 40)); }
    // The order counts: the provider is closed first, whatever that posts is applied while the
    // controller and bar still exist, and the pool is shut down last. The members are destroyed
    // only after this body has run.
    ~Bar() override {
        provider->close();
        settle();
        workers->shutdown();
    }

    // Applies what the controller's workers post until every request has ended or waits for
    // the test.
    void settle() {
        ASSERT_TRUE(test::settleWork(*queue, *workers, [this] { return provider->stuckCount(); }));
    }

    // Lets the controller's work come to rest, then tells whether `done` holds.
    bool settleUntil(const std::function<bool()>& done) {
        return test::settleWork(*queue, *workers, [this] { return provider->stuckCount(); }) &&
               done();
    }

    // The answer is scripted before the refresh asks for it. The wait covers the legend as well as
    // the timeline, because both change what the bar shows; on a second load the legend is already
    // held and only the timeline is waited for.
    void loadTimeline(int count) {
        provider->timelines.succeedNext(timelineOf(count));
        radar.refreshTimeline();
        ASSERT_TRUE(settleUntil(
            [this] { return !radar.timeline().isLoading && radar.legend().has_value(); }));
    }

    // Waits for the timeline alone, so unlike loadTimeline it promises nothing about the legend.
    void failTimeline(const WeatherError& error) {
        provider->timelines.failNext(error);
        radar.refreshTimeline();
        ASSERT_TRUE(settleUntil([this] { return !radar.timeline().isLoading; }));
    }

    // Matches the object name and the type together, so a right name on a widget of another class
    // also counts as not found. The failure is recorded with the name, which tells the lookups of
    // one test apart.
    template <class T> T* find(const char* name) {
        T* found = bar.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    std::string text(const char* name) { return find<QLabel>(name)->text().toStdString(); }
    // Asks whether the widget would be visible if the bar were. The tests never show the bar on
    // screen, so plain isVisible() would be false for every row.
    bool shows(const char* name) { return find<QWidget>(name)->isVisibleTo(&bar); }
    QToolButton* button(const char* name) { return find<QToolButton>(name); }
    QColor textColor(const char* name) {
        return find<QLabel>(name)->palette().color(QPalette::WindowText);
    }

    // Declaration order is part of the setup: the controller takes the provider, queue and
    // workers, and the bar takes the controller and a clock that reads `now`. Destruction runs in
    // reverse, so the bar goes before the controller it refers to.
    std::shared_ptr<test::FakeRadar> provider = std::make_shared<test::FakeRadar>();
    std::shared_ptr<test::ManualQueue> queue = std::make_shared<test::ManualQueue>();
    std::shared_ptr<WorkerPool> workers = std::make_shared<WorkerPool>(8);
    RadarController radar{provider, queue, workers};
    // One minute after the newest of 13 frames, well short of the age at which the staleness note
    // appears.
    Date now = frameTime(12) + 60;
    RadarBar bar{radar, nullptr, [this] { return now; }};
};

TEST_F(Bar, OneRowStateInOrderOfPrecedence) {
    // Before any refresh there are no frames and nothing is loading, which counts as the failed
    // row, with its own text and a retry button.
    EXPECT_EQ(bar.state(), RadarBar::State::failed);
    EXPECT_EQ(text("failureText"), "Radar not loaded");
    EXPECT_TRUE(shows("retryButton"));

    // Holding the answer keeps the refresh unfinished, so the loading row can be checked; after
    // the release the same refresh ends in the player row.
    provider->timelines.hold();
    provider->timelines.succeedNext(timelineOf(13));
    radar.refreshTimeline();
    EXPECT_EQ(bar.state(), RadarBar::State::loading);
    EXPECT_TRUE(shows("loadingState"));
    EXPECT_FALSE(shows("failedState"));
    EXPECT_EQ(text("loadingText"), "Loading radar…");
    provider->timelines.release();
    ASSERT_TRUE(settleUntil([this] { return !radar.timeline().isLoading; }));
    EXPECT_EQ(bar.state(), RadarBar::State::player);
    EXPECT_TRUE(shows("player"));
    EXPECT_FALSE(shows("loadingState"));

    // With frames held, a running refresh and then a failed one leave the controls in place.
    provider->timelines.hold();
    radar.refreshTimeline();
    EXPECT_EQ(bar.state(), RadarBar::State::player);
    provider->timelines.failNext(WeatherError::timedOut());
    provider->timelines.release();
    ASSERT_TRUE(settleUntil([this] { return !radar.timeline().isLoading; }));
    EXPECT_EQ(bar.state(), RadarBar::State::player);

    // The same provider object is handed over again after its availability changes. Unavailable
    // then wins over the player row, although frames had been loaded before.
    provider->available = false;
    radar.replaceProvider(provider);
    settle();
    EXPECT_EQ(bar.state(), RadarBar::State::unavailable);
    EXPECT_TRUE(shows("unavailableState"));
    EXPECT_FALSE(shows("player"));
    EXPECT_EQ(text("attribution"), "Fake radar");
}

TEST_F(Bar, SampleModeShowsOnlyTheSampleProvidersCredit) {
    auto sample = SampleWeatherService::services(Date(760000000)).radar;
    radar.replaceProvider(sample);
    settle();
    EXPECT_EQ(bar.state(), RadarBar::State::unavailable);
    EXPECT_EQ(text("attribution"), "Radar is not simulated in Sample Data mode");
    EXPECT_EQ(find<SymbolView>("unavailableSymbol")->symbol(),
              "antenna.radiowaves.left.and.right.slash");
    // The unavailable row was checked above; these are the other three rows, so together they
    // prove that just one is showing.
    for (const char* hidden : {"loadingState", "failedState", "player"}) {
        EXPECT_FALSE(shows(hidden)) << hidden;
    }
}

TEST_F(Bar, TimelineFailureWithoutFramesOffersTryAgain) {
    failTimeline(WeatherError::timedOut());
    EXPECT_EQ(text("failureText"), "Radar unavailable: The weather service didn't respond");
    EXPECT_EQ(find<SymbolView>("failureSymbol")->symbol(), "exclamationmark.triangle");
    EXPECT_EQ(find<SymbolView>("failureSymbol")->color(), Theme::stale().resolved(bar.palette()));

    provider->timelines.succeedNext(timelineOf(13));
    find<QPushButton>("retryButton")->click();
    // Read before settling: the click has started a refresh, but its answer has not yet been
    // applied.
    EXPECT_EQ(bar.state(), RadarBar::State::loading);
    ASSERT_TRUE(settleUntil([this] { return !radar.timeline().isLoading; }));
    // One call came from failTimeline and one from the click, so the button asks exactly once.
    EXPECT_EQ(provider->timelines.callCount(), 2u);
    EXPECT_EQ(bar.state(), RadarBar::State::player);
}

TEST_F(Bar, ControlsFollowTheFrameAndPlayback) {
    struct Case {
        const char* name;
        int frames;
        int index;
        bool playing;
        // These three flags are the expected enabled states of the step back, step forward and
        // jump to newest buttons. At index 8 of 13 all are true; with a single frame there is
        // nowhere to go and all are false.
        bool previous;
        bool next;
        bool latest;
        const char* relative;
    };
    const Case cases[] = {
        {"newest of 13, paused", 13, 12, false, true, false, false, "Latest"},
        {"oldest of 13", 13, 0, false, false, true, true, "\u221260 min"},
        {"four frames back", 13, 8, false, true, true, true, "\u221220 min"},
        {"single frame", 1, 0, false, false, false, false, "Latest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadTimeline(c.frames);
        // Set after the load, so that every row starts from its own index whatever frame the
        // previous row or the load left selected.
        radar.setFrameIndex(c.index);
        EXPECT_EQ(button("previousButton")->isEnabled(), c.previous);
        EXPECT_EQ(button("nextButton")->isEnabled(), c.next);
        EXPECT_EQ(button("latestButton")->isEnabled(), c.latest);
        EXPECT_TRUE(button("playButton")->isEnabled());
        EXPECT_EQ(text("relativeTime"), c.relative);
        // The maximum is the last index, 12 for 13 frames, but never below 1: a single frame would
        // give 0, and the slider is expected to keep a range of 0 to 1.
        EXPECT_EQ(find<QSlider>("frameSlider")->maximum(), std::max(c.frames - 1, 1));
        EXPECT_EQ(find<QSlider>("frameSlider")->value(), c.index);
        EXPECT_EQ(text("frameTime"), WeatherTime("America/New_York").time(frameTime(c.index)));
    }
    // The last row of the table left the bar on its newest frame, hence the fresh colour. Moving
    // to the oldest of 13 then has to change it to the secondary one.
    EXPECT_EQ(textColor("relativeTime"), Theme::fresh().resolved(bar.palette()));
    loadTimeline(13);
    radar.setFrameIndex(0);
    EXPECT_EQ(textColor("relativeTime"), Theme::secondaryLabel(bar.palette()));
}

TEST_F(Bar, ButtonsDriveTheController) {
    loadTimeline(13);
    EXPECT_EQ(button("playButton")->accessibleName(), QStringLiteral("Play radar loop"));
    EXPECT_EQ(button("playButton")->toolTip(), QStringLiteral("Play radar loop (Space)"));
    EXPECT_EQ(button("previousButton")->toolTip(), QStringLiteral("Previous frame (Ctrl+[)"));
    EXPECT_EQ(button("nextButton")->toolTip(), QStringLiteral("Next frame (Ctrl+])"));

    button("playButton")->click();
    EXPECT_TRUE(radar.isPlaying());
    // Starting the loop goes to the oldest frame. The queue's clock is not advanced in this test,
    // so the index stays there until a button moves it.
    EXPECT_EQ(radar.frameIndex(), 0);
    EXPECT_EQ(button("playButton")->accessibleName(), QStringLiteral("Pause radar"));
    EXPECT_EQ(button("playButton")->toolTip(), QStringLiteral("Pause (Space)"));
    EXPECT_TRUE(button("latestButton")->isEnabled());

    button("nextButton")->click();
    // Stepping by hand stops the loop as well as moving one frame, here from 0 to 1.
    EXPECT_FALSE(radar.isPlaying());
    EXPECT_EQ(radar.frameIndex(), 1);
    button("previousButton")->click();
    EXPECT_EQ(radar.frameIndex(), 0);

    radar.play();
    button("latestButton")->click();
    EXPECT_FALSE(radar.isPlaying());
    EXPECT_EQ(radar.frameIndex(), 12);
    // On the newest frame while playing, the latest button still stops the loop.
    radar.play();
    // Play starts over at the oldest frame, so the newest has to be chosen again. Setting the
    // index leaves the loop running, which is why the button is enabled here but disabled in the
    // paused table row for the same frame.
    radar.setFrameIndex(12);
    EXPECT_TRUE(button("latestButton")->isEnabled());
    button("latestButton")->click();
    EXPECT_FALSE(radar.isPlaying());
}

TEST_F(Bar, SliderPausesAndShowsTheChosenFrame) {
    loadTimeline(13);
    radar.play();
    // Setting the value in code emits the same change signal as a drag, so this takes the path of
    // a user moving the handle.
    find<QSlider>("frameSlider")->setValue(5);
    EXPECT_FALSE(radar.isPlaying());
    EXPECT_EQ(radar.frameIndex(), 5);
    // Read as the frame's time, not as its index.
    QAccessibleInterface* spoken =
        QAccessible::queryAccessibleInterface(find<QSlider>("frameSlider"));
    EXPECT_EQ(spoken->role(), QAccessible::Slider);
    EXPECT_EQ(spoken->text(QAccessible::Value).toStdString(),
              WeatherTime("America/New_York").time(frameTime(5)));
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Radar frame"));

    // One frame: the slider still runs 0 to 1, and moving it to 1 only pauses.
    loadTimeline(1);
    auto* slider = find<QSlider>("frameSlider");
    slider->setValue(1);
    // With one frame, index 0 is the only valid one: the controller stays on it and the slider is
    // put back from 1 to 0.
    EXPECT_EQ(radar.frameIndex(), 0);
    EXPECT_EQ(slider->value(), 0);
}

TEST_F(Bar, ProgressDuringALoadAndTheWarningOnlyAfterIt) {
    loadTimeline(13);
    radar.setViewport(viewport);
    // Setting the viewport does not ask for images at once; the queue's clock has to move on
    // first. The calls are then waited for because worker threads make them.
    queue->advance(0.35);
    ASSERT_TRUE(provider->images.waitForCalls(4));
    provider->images.succeedNext(png());
    // A failed image counts as finished too: two successes and this failure make 3 of 13. The load
    // is still running, so the warning icon must stay hidden although a frame has already failed.
    provider->images.failNext(WeatherError::http(503));
    provider->images.succeedNext(png());
    ASSERT_TRUE(settleUntil([this] { return radar.loading() && radar.loading()->done == 3; }));
    EXPECT_TRUE(shows("frameProgress"));
    EXPECT_EQ(find<QProgressBar>("frameProgress")->value(), 3);
    EXPECT_EQ(find<QProgressBar>("frameProgress")->maximum(), 13);
    EXPECT_EQ(find<QProgressBar>("frameProgress")->accessibleDescription(),
              QStringLiteral("3 of 13"));
    EXPECT_FALSE(shows("frameErrorIcon"));

    // Answers the remaining frames. With the load over, progress gives way to the warning, which
    // still reports the one 503 from before.
    provider->images.succeedAll(png());
    ASSERT_TRUE(settleUntil([this] { return !radar.loading(); }));
    EXPECT_FALSE(shows("frameProgress"));
    EXPECT_TRUE(shows("frameErrorIcon"));
    EXPECT_EQ(find<SymbolView>("frameErrorIcon")->toolTip(),
              QStringLiteral("Some frames didn't load: The weather service is having trouble"));
    EXPECT_EQ(find<SymbolView>("frameErrorIcon")->accessibleName(),
              QStringLiteral("Some radar frames didn't load"));
}

TEST_F(Bar, StalenessNoteFromTheNewestListedTime) {
    loadTimeline(13);
    struct Case {
        double ageSeconds;
        const char* note;
    };
    // The note starts somewhere above 11 and no later than 12 minutes. Ages are cut down to whole
    // units: 10805 seconds reads as 3 hr and 86410 seconds as 1 day.
    const Case cases[] = {{0, nullptr},
                          {11 * 60, nullptr},
                          {12 * 60, "Radar data is 12 min old"},
                          {3 * 3600 + 5, "Radar data is 3 hr old"},
                          {86400 + 10, "Radar data is 1 day old"}};
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ageSeconds);
        now = frameTime(12) + c.ageSeconds;
        // The note is worked out afresh whenever the bar redraws.
        radar.setFrameIndex(index++);
        EXPECT_EQ(shows("staleNote"), c.note != nullptr);
        if (c.note != nullptr) {
            EXPECT_EQ(text("staleNote"), c.note);
            EXPECT_EQ(textColor("staleNote"), Theme::stale().resolved(bar.palette()));
        }
    }
}

// A tall legend image is scaled down into the bar: the bar grows no taller than with a legend of
// the usual strip shape.
TEST_F(Bar, ATallLegendStaysWithinTheBar) {
    loadTimeline(13);
    const int usualHeight = bar.sizeHint().height();
    // Its answers are all scripted before it is handed over, since replacing the provider starts
    // the loading without a refresh call. Settling counts only the waiting requests of the
    // fixture's own provider, so this one must leave none open.
    auto tall = std::make_shared<test::FakeRadar>();
    tall->legends.succeedAll(png(40, 400));
    tall->timelines.succeedAll(timelineOf(13));
    radar.replaceProvider(tall);
    ASSERT_TRUE(settleUntil([this] { return !radar.frames().empty() && radar.legend(); }));
    ASSERT_TRUE(shows("legend"));
    // The size is taken in device-independent pixels, so the expected 20 holds at any screen
    // scale.
    const QSize legend = find<QLabel>("legendImage")->pixmap().deviceIndependentSize().toSize();
    EXPECT_EQ(legend.height(), 20);
    EXPECT_LE(bar.sizeHint().height(), usualHeight);
}

// The legend is scaled once for its image: stepping the loop keeps the pixmap it has, and a new
// legend image takes its place.
TEST_F(Bar, ARadarStepKeepsTheLegendAndANewLegendReplacesIt) {
    loadTimeline(13);
    // Copies of one pixmap share a cache key, while a newly scaled one gets its own, even if it
    // looks the same. An equal key therefore proves that no rescaling took place.
    const auto legendKey = [this] { return find<QLabel>("legendImage")->pixmap().cacheKey(); };
    const qint64 drawn = legendKey();
    for (int index = 0; index < 3; ++index) {
        radar.setFrameIndex(index);
    }
    EXPECT_EQ(legendKey(), drawn);

    auto other = std::make_shared<test::FakeRadar>();
    other->legends.succeedAll(png(40, 400));
    other->timelines.succeedAll(timelineOf(13));
    radar.replaceProvider(other);
    ASSERT_TRUE(settleUntil([this] { return !radar.frames().empty() && radar.legend(); }));
    EXPECT_NE(legendKey(), drawn);
    // The proportions are kept: 40 by 400 shrinks twentyfold to 2 by 20.
    EXPECT_EQ(find<QLabel>("legendImage")->pixmap().deviceIndependentSize().toSize(), QSize(2, 20));
}

TEST_F(Bar, LegendOnlyWhileTheControllerHoldsOne) {
    loadTimeline(13);
    EXPECT_TRUE(shows("legend"));
    EXPECT_EQ(text("legendCaption"), "dBZ · NOAA/NWS NCEP MRMS");
    const QPixmap pixmap = find<QLabel>("legendImage")->pixmap();
    // The fixture's 400 by 40 image is halved to reach the height of 20.
    EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(200, 20));
    EXPECT_TRUE(find<QWidget>("legend")->accessibleName().startsWith(
        QStringLiteral("Radar reflectivity legend, from minus 25 to plus 75 dBZ.")));
    // One element: neither the image nor its caption is read beside it.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(find<QWidget>("legend"))->childCount(), 0);

    auto withoutLegend = std::make_shared<test::FakeRadar>();
    // The request succeeds but brings no image, so having no legend is a normal answer rather than
    // an error. The wait below therefore looks only at the frames.
    withoutLegend->legends.succeedAll(std::nullopt);
    withoutLegend->timelines.succeedAll(timelineOf(13));
    radar.replaceProvider(withoutLegend);
    ASSERT_TRUE(settleUntil([this] { return !radar.frames().empty(); }));
    EXPECT_TRUE(shows("player"));
    EXPECT_FALSE(shows("legend"));
    // The fixture's destructor closes only its own provider, so this one is closed here.
    withoutLegend->close();
}

} // namespace
} // namespace velmora
