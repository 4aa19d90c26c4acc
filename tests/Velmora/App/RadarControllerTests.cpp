/*
 * Tests RadarController's loading of timelines, legends and frame images, and its playback,
 * without a network or real time. A fake provider blocks the worker threads until the test
 * answers, and a manual queue runs posted results and delayed steps only when told. A typical test
 * answers a timeline, sets a viewport, advances the queue past the quiet time and settles, then
 * reads the controller. Answers and cancellations together decide when a request ends, so a test
 * has to answer whatever ignores cancellation before it finishes.
 */
#include "Velmora/App/RadarController.h"
#include "Velmora/Support/ImageBombs.h"
#include "Velmora/Support/ManualQueue.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/Settling.h"
#include "Velmora/Work/WorkerPool.h"
#include "ZodezudArir/Models/CancellationError.h"
#include "ZodezudArir/Models/DecimalText.h"
#include "ZodezudArir/Networking/HTTPClient.h"
#include "ZodezudArir/Networking/HTTPTransport.h"
#include "ZodezudArir/Networking/ResponseCache.h"
#include "ZodezudArir/Providers/RadarProviding.h"
#include "ZodezudArir/Support/Eventually.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace velmora {
namespace {

using Viewport = RadarController::Viewport;
using Progress = RadarController::Progress;
using Bytes = std::vector<std::uint8_t>;

// Frames lie 300 seconds apart, so an index stands for one exact time that frameNumber turns back
// into the index: 12 gives 700003600, and 3600 / 300 is 12 again.
Date frameTime(int index) {
    return Date(700000000.0 + 300.0 * index);
}

int frameNumber(Date time) {
    return static_cast<int>((time.secondsSinceReferenceDate() - 700000000.0) / 300.0);
}

// Holds the frames first to first + count − 1, so timelineOf(1, 13) is timelineOf(0, 13) one scan
// later: frame 0 is gone and frame 13 is new. A count of 0 gives an empty timeline, and a fallback
// reason marks a saved copy.
Fetched<RadarTimeline> timelineOf(int first, int count,
                                  std::optional<WeatherError> fallbackReason = std::nullopt) {
    RadarTimeline timeline;
    for (int index = first; index < first + count; ++index) {
        timeline.available.push_back(frameTime(index));
        timeline.frames.push_back(frameTime(index));
    }
    return {timeline, Date(710000000.0), DataSource::nws, std::move(fallbackReason)};
}

// A PNG whose red channel carries `tag`, so a test can tell images apart; small unless told.
Bytes png(int tag, QSize size = QSize(2, 2)) {
    // PNG loses nothing, so a tag from 0 to 255 comes back unchanged through tagOf.
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(tag, 0, 0));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(data.begin(), data.end());
}

// A 2 × 2 PNG with a colour table, as many map servers send, whose one colour carries `tag`.
Bytes palettedPNG(int tag) {
    QImage image(2, 2, QImage::Format_Indexed8);
    image.setColorTable({qRgb(tag, 0, 0)});
    // Fills with index 0 of the colour table, not with a colour, so each pixel refers to the one
    // tagged entry.
    image.fill(0);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(data.begin(), data.end());
}

// Arrives as a successful answer and fails only when it is decoded, which sets it apart from a
// request error.
const Bytes notAnImage{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};

// One pixel is enough, because the test images are filled with a single colour.
int tagOf(const QImage& image) {
    return qRed(image.pixel(0, 0));
}

// The x also becomes the left edge of the box, by which the fake radar tells regions apart. Two
// viewports in one test therefore need different x values.
Viewport viewportAt(double x) {
    return {x, 100, 500, 400, MercatorBox(x, -1000, x + 500, 0), 800, 600};
}

// A radar provider whose answers the test hands out: timeline() takes the next queued answer (and
// waits for one), image() waits until the test answers that frame for that region, legend() takes
// the next queued answer or reports no legend.
class FakeRadar : public RadarProviding {
public:
    using TimelineAnswer = std::variant<Fetched<RadarTimeline>, WeatherError>;
    using ImageAnswer = std::variant<Bytes, WeatherError>;
    using LegendAnswer = std::variant<std::optional<Bytes>, WeatherError>;

    struct ImageCall {
        Date time;
        MercatorBox box;
        std::int64_t width = 0;
        std::int64_t height = 0;
    };

    explicit FakeRadar(bool available = true) : available_(available) {}

    Fetched<RadarTimeline> timeline(std::stop_token stop) const override {
        std::unique_lock lock(mutex_);
        // Counted before the wait, so a call that is later cancelled counts as well.
        ++timelineCalls_;
        // The stop token is listed while the call is blocked, so stuckCount can see it. A list
        // keeps this iterator valid while other calls come and go.
        const auto waiting = waitingTimelines_.insert(waitingTimelines_.end(), stop);
        // The wait returns whether an answer is there, even when it was ended by a stop request.
        // An answer that is already queued is therefore delivered to a cancelled call too; only
        // without one does the call end as cancelled.
        const bool answered =
            changed_.wait(lock, stop, [this] { return !timelineAnswers_.empty(); });
        waitingTimelines_.erase(waiting);
        if (!answered) {
            throw CancellationError();
        }
        auto answer = std::move(timelineAnswers_.front());
        timelineAnswers_.pop_front();
        if (const auto* error = std::get_if<WeatherError>(&answer)) {
            throw *error;
        }
        return std::get<Fetched<RadarTimeline>>(std::move(answer));
    }

    Bytes image(Date time, const MercatorBox& box, std::int64_t width, std::int64_t height,
                std::stop_token stop) const override {
        std::unique_lock lock(mutex_);
        calls_.push_back({time, box, width, height});
        ++inFlight_;
        maxInFlight_ = std::max(maxInFlight_, inFlight_);
        // Wakes a test that waits in waitForImageCalls, which shares this condition with the
        // blocked requests.
        changed_.notify_all();
        // An answer is found by time and left edge; the pixel size plays no part.
        const Key key{time.secondsSinceReferenceDate(), box.minX};
        const auto answered = [&] { return imageAnswers_.contains(key); };
        const auto waiting = waitingImages_.insert(waitingImages_.end(), {key, stop});
        // Without the stop token the wait ends only with an answer. Any test that chooses this has
        // to answer each request, or its worker stays blocked.
        if (ignoresCancellation_) {
            changed_.wait(lock, answered);
        } else {
            changed_.wait(lock, stop, answered);
        }
        waitingImages_.erase(waiting);
        --inFlight_;
        // Looked up again because the wait may have ended through a stop request with no answer
        // there.
        const auto found = imageAnswers_.find(key);
        if (found == imageAnswers_.end()) {
            throw CancellationError();
        }
        auto answer = std::move(found->second);
        // An answer serves one request. Asking for the same frame and region again waits for a new
        // one, which lets a test see a second fetch.
        imageAnswers_.erase(found);
        if (const auto* error = std::get_if<WeatherError>(&answer)) {
            throw *error;
        }
        return std::get<Bytes>(std::move(answer));
    }

    std::optional<Bytes> legend(std::stop_token) const override {
        std::lock_guard lock(mutex_);
        ++legendCalls_;
        // Doesn't wait, unlike the other two: with nothing queued the provider simply has no
        // legend, so a test that doesn't care about it need not answer.
        if (legendAnswers_.empty()) {
            return std::nullopt;
        }
        auto answer = std::move(legendAnswers_.front());
        legendAnswers_.pop_front();
        if (const auto* error = std::get_if<WeatherError>(&answer)) {
            throw *error;
        }
        return std::get<std::optional<Bytes>>(std::move(answer));
    }

    std::string attribution() const override { return "Test radar"; }
    bool isAvailable() const override { return available_; }

    void answerTimeline(TimelineAnswer answer) {
        std::lock_guard lock(mutex_);
        timelineAnswers_.push_back(std::move(answer));
        // Timeline calls, image calls and the test wait on the same condition, so waking just one
        // of them could pick the wrong one.
        changed_.notify_all();
    }

    // Answers the waiting or the next request of frame `index` for `viewport`.
    void answerImage(int index, const Viewport& viewport, ImageAnswer answer) {
        std::lock_guard lock(mutex_);
        // An answer that nobody has taken yet is replaced by the new one.
        imageAnswers_[{frameTime(index).secondsSinceReferenceDate(), viewport.box.minX}] =
            std::move(answer);
        changed_.notify_all();
    }

    // Wakes nobody, since legend() doesn't wait for an answer.
    void answerLegend(LegendAnswer answer) {
        std::lock_guard lock(mutex_);
        legendAnswers_.push_back(std::move(answer));
    }

    // Makes image requests wait for their answer even when cancelled, as a slow server would.
    void ignoreCancellation() {
        // A request reads the flag once, when it begins to wait, so this has to be set before the
        // requests it is meant for start.
        std::lock_guard lock(mutex_);
        ignoresCancellation_ = true;
    }

    // Counts the calls since the radar was made, not since the last wait, so a test adds up
    // earlier loads. Gives up after five seconds and returns false.
    bool waitForImageCalls(std::size_t count) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5),
                                 [&] { return calls_.size() >= count; });
    }

    // Returns a copy, because workers may add calls while the test goes through them.
    std::vector<ImageCall> imageCalls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    int maxConcurrentImageCalls() const {
        std::lock_guard lock(mutex_);
        return maxInFlight_;
    }
    int timelineCalls() const {
        std::lock_guard lock(mutex_);
        return timelineCalls_;
    }
    int legendCalls() const {
        std::lock_guard lock(mutex_);
        return legendCalls_;
    }
    // Calls that stay blocked until the test answers or cancels them.
    std::size_t stuckCount() const {
        std::lock_guard lock(mutex_);
        // A call that was told to stop ends by itself, so it doesn't count as stuck.
        const auto live = [](const std::stop_token& stop) { return !stop.stop_requested(); };
        const auto waitingTimelines = static_cast<std::size_t>(
            std::count_if(waitingTimelines_.begin(), waitingTimelines_.end(), live));
        // Each queued answer will free one waiting call: with two waiting and one queued, one is
        // stuck. The comparison keeps the unsigned subtraction from wrapping round when there are
        // more answers than calls.
        std::size_t stuck = waitingTimelines > timelineAnswers_.size()
                                ? waitingTimelines - timelineAnswers_.size()
                                : 0;
        for (const auto& [key, stop] : waitingImages_) {
            // An image call is stuck when no answer is stored under its key and a stop request
            // can't end it, either because none was made or because cancellation is ignored.
            if (!imageAnswers_.contains(key) && (ignoresCancellation_ || live(stop))) {
                ++stuck;
            }
        }
        return stuck;
    }

private:
    using Key = std::pair<double, double>;

    const bool available_;
    // Guards the changing members below. They are mutable because the provider's methods are
    // const, yet have to record calls and use up answers.
    mutable std::mutex mutex_;
    // The "any" variant is needed for waits that end on a stop token.
    mutable std::condition_variable_any changed_;
    mutable std::deque<TimelineAnswer> timelineAnswers_;
    mutable std::map<Key, ImageAnswer> imageAnswers_;
    mutable std::deque<LegendAnswer> legendAnswers_;
    mutable std::vector<ImageCall> calls_;
    mutable std::list<std::stop_token> waitingTimelines_;
    mutable std::list<std::pair<Key, std::stop_token>> waitingImages_;
    mutable int inFlight_ = 0;
    mutable int maxInFlight_ = 0;
    mutable int timelineCalls_ = 0;
    mutable int legendCalls_ = 0;
    bool ignoresCancellation_ = false;
};

// A fake radar whose frames go through a real HTTP client, which shares one request among the
// callers of a frame as the live radar service does. A send waits until the test releases its
// frame and ends cancelled then if it was stopped meanwhile, as a transfer whose cancel arrives
// late does.
class SharingRadar : public FakeRadar {
public:
    // Goes past the stored answers and the call list of FakeRadar, so answerImage, imageCalls and
    // stuckCount don't cover these requests; release and waitForCallers take their place.
    Bytes image(Date time, const MercatorBox& box, std::int64_t, std::int64_t,
                std::stop_token stop) const override {
        // The cache is left out, so each request has to go to the transport or join one that is
        // already running.
        auto response = client_->get(
            frameURL(time, box),
            {.accept = "image/png", .allowStaleFallback = false, .useCache = false}, stop);
        return std::move(response.data).takeBytes();
    }

    void release(int index, const Viewport& viewport, int tag) {
        transport_->release(frameURL(frameTime(index), viewport.box), png(tag));
    }

    // Waits until `count` callers have sent a frame request or joined one that runs.
    bool waitForCallers(std::size_t count, const std::vector<Date>& frames,
                        const Viewport& viewport) const {
        return eventually(
            [&] {
                // Callers that joined a running request don't reach the transport, so its sends
                // are only part of the count.
                std::size_t callers = transport_->sendCount();
                for (const Date time : frames) {
                    const std::size_t waiting =
                        client_->inFlightCallers(frameURL(time, viewport.box));
                    // One of the callers waiting on a URL is the one that sent it and was counted
                    // already. Four sends with two callers each give 4 + 4 × (2 − 1) = 8.
                    callers += waiting > 0 ? waiting - 1 : 0;
                }
                return callers >= count;
            },
            std::chrono::seconds(5));
    }

private:
    class HeldTransport : public HTTPTransport {
    public:
        Reply send(const HTTPRequest& request, std::stop_token stop) override {
            std::unique_lock lock(mutex_);
            ++sends_;
            // The wait takes no stop token: even a cancelled send stays here until its frame is
            // released, and only then finds out that it was stopped. A frame that isn't released
            // blocks its worker for good.
            changed_.wait(lock, [&] { return released_.contains(request.url); });
            if (stop.stop_requested()) {
                throw CancellationError();
            }
            // The body is copied and stays stored, so a later send of the same URL is answered at
            // once.
            return Reply{released_.at(request.url), HTTPResponse{200, {}}};
        }
        void release(const std::string& url, Bytes body) {
            std::lock_guard lock(mutex_);
            released_[url] = std::move(body);
            changed_.notify_all();
        }
        std::size_t sendCount() const {
            std::lock_guard lock(mutex_);
            return sends_;
        }

    private:
        mutable std::mutex mutex_;
        std::condition_variable changed_;
        std::map<std::string, Bytes> released_;
        std::size_t sends_ = 0;
    };

    // Callers share a request by its URL, so this has to be the same for one frame of one region
    // and differ for any other. The pixel size is left out.
    static std::string frameURL(Date time, const MercatorBox& box) {
        return "https://radar.test/frame?time=" + DecimalText::integer(frameNumber(time)) +
               "&x=" + DecimalText::fixed(box.minX, 0);
    }

    std::shared_ptr<HeldTransport> transport_ = std::make_shared<HeldTransport>();
    std::shared_ptr<HTTPClient> client_ = std::make_shared<HTTPClient>(
        transport_, std::make_shared<ResponseCache>(std::nullopt, 0, 0), "Velmora/test", 0);
};

// One controller over a fake radar and a manual queue. Every request a test leaves open must be
// answered before the end, so no worker outlives the test.
struct Harness {
    std::shared_ptr<test::ManualQueue> queue = std::make_shared<test::ManualQueue>();
    // A blocked request holds its worker, so there have to be more workers than requests a test
    // leaves waiting; two replaced loads of four frames and a timeline already take nine.
    std::shared_ptr<WorkerPool> workers = std::make_shared<WorkerPool>(32);
    std::shared_ptr<FakeRadar> radar;
    std::unique_ptr<RadarController> controller;

    explicit Harness(bool available = true) : Harness(std::make_shared<FakeRadar>(available)) {}
    // The members are initialised in the order they are declared, so the queue, the workers and
    // the radar exist by the time the controller is built from them.
    explicit Harness(std::shared_ptr<FakeRadar> fake)
        : radar(std::move(fake)),
          controller(std::make_unique<RadarController>(radar, queue, workers)) {}

    // The order matters: the controller goes first, so late results find nobody to apply them to.
    // The workers stop next, and the last drain runs what they still posted.
    ~Harness() {
        controller.reset();
        workers->shutdown();
        queue->drain();
    }

    // Applies what the workers post until every request has ended or waits for an answer.
    void settle() {
        // A failed assertion in a helper returns only from the helper: the test is marked as
        // failed but runs on after the call.
        ASSERT_TRUE(test::settleWork(*queue, *workers, [this] { return radar->stuckCount(); }));
    }

    // The answer is queued before the refresh, so the call finds it at once and settling can run
    // through to the end.
    void loadTimeline(int first, int count) {
        radar->answerTimeline(timelineOf(first, count));
        controller->refreshTimeline();
        settle();
    }

    void answerFrames(const Viewport& viewport, int first, int count, int tag) {
        for (int index = first; index < first + count; ++index) {
            radar->answerImage(index, viewport, png(tag));
        }
    }

    // With four frames loaded, asks for `viewport`'s images and a new timeline and leaves both
    // waiting on a radar that goes on past cancellation; false when the images were not asked.
    bool leaveFramesAndTimelineWaiting(const Viewport& viewport) {
        // Has to come before the requests start, as each of them reads the flag when it begins to
        // wait.
        radar->ignoreCancellation();
        loadTimeline(0, 4);
        controller->setViewport(viewport);
        // Just past the quiet time after a viewport change, which ends between 0.34 and 0.36
        // seconds.
        queue->advance(0.36);
        if (!radar->waitForImageCalls(4)) {
            return false;
        }
        controller->refreshTimeline();
        return true;
    }

    // Shows `viewport` with every frame of the timeline answered by an image tagged `tag`.
    void show(const Viewport& viewport, int tag) {
        const auto& frames = controller->frames();
        // Starts from the number of the oldest frame, so it also fits a timeline that doesn't
        // begin at 0. There has to be at least one frame.
        answerFrames(viewport, frameNumber(frames.front()), static_cast<int>(frames.size()), tag);
        controller->setViewport(viewport);
        queue->advance(0.36);
        settle();
    }

    // Waits for the results of `count` answered requests and applies them.
    void applyPosted(std::size_t count = 1) {
        // Waiting for the posts first matters, because a drain alone could run before the workers
        // have delivered their results.
        ASSERT_TRUE(queue->waitForPosted(count));
        queue->drain();
    }
};

// The map is ordered by time, so the tags come out oldest first, whatever order the images arrived
// in.
std::vector<int> tagsOf(const std::map<Date, QImage>& images) {
    std::vector<int> tags;
    for (const auto& [time, image] : images) {
        tags.push_back(tagOf(image));
    }
    return tags;
}

std::vector<int> frameNumbersOf(const std::map<Date, QImage>& images) {
    std::vector<int> numbers;
    for (const auto& [time, image] : images) {
        numbers.push_back(frameNumber(time));
    }
    return numbers;
}

TEST(RadarControllerTests, FirstLoadShowsTheNewestFrameAndFetchesNewestFirstFourAtATime) {
    Harness h;
    h.radar->answerTimeline(timelineOf(0, 13));
    h.radar->answerLegend(png(200));
    h.controller->refreshTimeline();
    EXPECT_TRUE(h.controller->timeline().isLoading);
    h.settle();
    EXPECT_FALSE(h.controller->timeline().isLoading);
    EXPECT_EQ(h.controller->frameIndex(), 12);
    ASSERT_TRUE(h.controller->legend());
    EXPECT_EQ(tagOf(*h.controller->legend()), 200);
    // A timeline alone fetches no images; that takes a region to fetch them for.
    EXPECT_TRUE(h.radar->imageCalls().empty());

    std::vector<std::optional<Progress>> progress;
    QObject::connect(h.controller.get(), &RadarController::loadingChanged,
                     [&] { progress.push_back(h.controller->loading()); });
    const auto viewport = viewportAt(0);
    h.controller->setViewport(viewport);
    // 0.34 seconds fall short of the quiet time, and the further 0.02 go past it.
    h.queue->advance(0.34);
    EXPECT_FALSE(h.controller->loading());
    h.queue->advance(0.02);

    ASSERT_TRUE(h.radar->waitForImageCalls(4));
    std::set<int> firstFour;
    for (const auto& call : h.radar->imageCalls()) {
        // Collected in a set, because the four workers may make their calls in any order; only
        // which frames come first is certain.
        firstFour.insert(frameNumber(call.time));
    }
    EXPECT_EQ(firstFour, (std::set<int>{9, 10, 11, 12}));

    for (int newest = 12; newest >= 0; --newest) {
        h.radar->answerImage(newest, viewport, png(newest + 1));
        if (newest >= 4) {
            // Each answer frees a place for the next older frame. Answering frame 12 leads to the
            // fifth call, for frame 8, and answering frame 4 to the thirteenth, for frame 0. Below
            // 4 nothing is left to ask for.
            ASSERT_TRUE(h.radar->waitForImageCalls(17 - newest));
            EXPECT_EQ(frameNumber(h.radar->imageCalls().back().time), newest - 4);
        }
        h.applyPosted();
        // The region shows as soon as its newest frame is there, with that one image, and doesn't
        // wait for the other twelve.
        if (newest == 12) {
            EXPECT_EQ(h.controller->displayedViewport(), viewport);
            EXPECT_EQ(frameNumbersOf(h.controller->images()), std::vector<int>{12});
            ASSERT_TRUE(h.controller->currentImage());
            EXPECT_EQ(tagOf(*h.controller->currentImage()), 13);
        }
    }
    h.settle();

    EXPECT_EQ(h.radar->maxConcurrentImageCalls(), 4);
    EXPECT_EQ(h.controller->images().size(), 13u);
    EXPECT_FALSE(h.controller->loading());
    EXPECT_FALSE(h.controller->frameError());
    for (const auto& call : h.radar->imageCalls()) {
        EXPECT_EQ(call.box, viewport.box);
        EXPECT_EQ(call.width, 800);
        EXPECT_EQ(call.height, 600);
    }
    std::vector<std::optional<Progress>> expected;
    // Progress is reported at the start and after each frame, 0 to 13, and then cleared: fifteen
    // signals in all. One signal too many or too few would fail the comparison.
    for (int done = 0; done <= 13; ++done) {
        expected.push_back(Progress{done, 13});
    }
    expected.push_back(std::nullopt);
    EXPECT_EQ(progress, expected);
}

// The frame is kept by its index, not by its time. With index 5 shown, a timeline one scan later
// keeps index 5, which now is frame 6. The newest frame is the exception and follows the end, and
// an index past a shrunk timeline moves to its last frame: 10 becomes 5 when six are left.
TEST(RadarControllerTests, RefreshKeepsOrMovesTheFrameByTheLoadableRule) {
    struct Case {
        const char* name;
        int shownFrame; // -1: stay on the newest frame
        FakeRadar::TimelineAnswer answer;
        int expectedIndex;
        std::size_t expectedFrames;
        std::optional<WeatherError> expectedError;
    };
    const Case cases[] = {
        {"the newest frame follows a new scan", -1, timelineOf(1, 13), 12, 13, std::nullopt},
        {"an older frame stays", 5, timelineOf(1, 13), 5, 13, std::nullopt},
        {"a shrunk timeline moves to its newest", 10, timelineOf(0, 6), 5, 6, std::nullopt},
        {"an empty timeline shows index 0", -1, timelineOf(0, 0), 0, 0, std::nullopt},
        {"a failure keeps frames and frame", 5, WeatherError::http(503), 5, 13,
         WeatherError::http(503)},
        {"a cancellation is not recorded", 5, WeatherError::cancelled(), 5, 13, std::nullopt},
        {"a saved copy carries its reason", -1, timelineOf(1, 13, WeatherError::offline()), 12, 13,
         WeatherError::offline()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.loadTimeline(0, 13);
        if (c.shownFrame >= 0) {
            h.controller->setFrame(c.shownFrame);
        }
        h.radar->answerTimeline(c.answer);
        h.controller->refreshTimeline();
        h.settle();

        EXPECT_FALSE(h.controller->timeline().isLoading);
        EXPECT_EQ(h.controller->frameIndex(), c.expectedIndex);
        EXPECT_EQ(h.controller->frames().size(), c.expectedFrames);
        // A failed refresh and a saved copy both leave a reason here, while the frames stay
        // usable. A cancellation leaves none.
        EXPECT_EQ(h.controller->timeline().error, c.expectedError);
    }
}

TEST(RadarControllerTests, RefreshWithOneNewScanFetchesOnlyThatScanAndDropsTheOldest) {
    Harness h;
    h.loadTimeline(0, 13);
    const auto viewport = viewportAt(0);
    h.show(viewport, 1);
    ASSERT_EQ(h.controller->images().size(), 13u);

    // Frames 1 to 12 are held already, so only frame 13 is asked for and frame 0 is dropped: 13 +
    // 1 = 14 calls altogether.
    h.radar->answerTimeline(timelineOf(1, 13));
    h.radar->answerImage(13, viewport, png(2));
    h.controller->refreshTimeline();
    h.settle();

    const auto calls = h.radar->imageCalls();
    ASSERT_EQ(calls.size(), 14u);
    EXPECT_EQ(frameNumber(calls.back().time), 13);
    std::vector<int> expected;
    for (int index = 1; index <= 13; ++index) {
        expected.push_back(index);
    }
    EXPECT_EQ(frameNumbersOf(h.controller->images()), expected);
    EXPECT_EQ(h.controller->frameIndex(), 12);
    ASSERT_TRUE(h.controller->currentImage());
    EXPECT_EQ(tagOf(*h.controller->currentImage()), 2);
}

TEST(RadarControllerTests, NewRegionReplacesTheOldImagesOnlyOnceItsNewestFrameIsReady) {
    Harness h;
    h.loadTimeline(0, 5);
    const auto first = viewportAt(0);
    const auto second = viewportAt(1000);
    h.show(first, 1);

    h.controller->setViewport(second);
    h.queue->advance(0.36);
    // The count includes the five calls of the first region; the four new ones are the most that
    // run at once.
    ASSERT_TRUE(h.radar->waitForImageCalls(5 + 4));

    // Frame 3 arrives ahead of the newest frame 4. It is held back, and the old region stays whole
    // instead of mixing with the new one.
    h.radar->answerImage(3, second, png(2));
    h.applyPosted();
    EXPECT_EQ(h.controller->displayedViewport(), first);
    EXPECT_EQ(tagsOf(h.controller->images()), std::vector<int>(5, 1));

    // The newest frame makes the switch, and frame 3, which came earlier, appears together with
    // it.
    h.radar->answerImage(4, second, png(2));
    h.applyPosted();
    EXPECT_EQ(h.controller->displayedViewport(), second);
    EXPECT_EQ(frameNumbersOf(h.controller->images()), (std::vector<int>{3, 4}));
    EXPECT_EQ(tagsOf(h.controller->images()), (std::vector<int>{2, 2}));

    h.answerFrames(second, 0, 3, 2);
    h.settle();
    EXPECT_EQ(tagsOf(h.controller->images()), std::vector<int>(5, 2));
}

TEST(RadarControllerTests, FailedNewestFrameOfANewRegionKeepsTheOldRegion) {
    Harness h;
    h.loadTimeline(0, 5);
    const auto first = viewportAt(0);
    const auto second = viewportAt(1000);
    h.show(first, 1);

    // The four older frames succeed and only the newest fails. That alone keeps the new region
    // from being shown, so images of both regions never stand side by side.
    h.answerFrames(second, 0, 4, 2);
    h.radar->answerImage(4, second, WeatherError::http(500));
    h.controller->setViewport(second);
    h.queue->advance(0.36);
    h.settle();

    EXPECT_EQ(h.controller->displayedViewport(), first);
    EXPECT_EQ(tagsOf(h.controller->images()), std::vector<int>(5, 1));
    EXPECT_EQ(h.controller->frameError(), WeatherError::http(500));
    EXPECT_FALSE(h.controller->loading());

    // The next load fetches the whole region again and clears the failure as it starts.
    h.radar->answerTimeline(timelineOf(0, 5));
    h.controller->refreshTimeline();
    // The timeline, then the legend answer; then the load starts and waits for its frames.
    h.settle();
    EXPECT_FALSE(h.controller->frameError());
    EXPECT_EQ(h.controller->loading(), (Progress{0, 5}));
    h.answerFrames(second, 0, 5, 3);
    h.settle();
    // Five calls for the first region, five for the failed attempt and five for the repeat. The
    // four frames that had succeeded are fetched again, since their region was not shown.
    EXPECT_EQ(h.radar->imageCalls().size(), 15u);
    EXPECT_EQ(h.controller->displayedViewport(), second);
    EXPECT_EQ(tagsOf(h.controller->images()), std::vector<int>(5, 3));
}

// A failed frame doesn't end the load: the others are still shown, and one error stands for the
// whole load once it is over. A request error comes before an undecodable response, even when the
// latter belongs to an older frame.
TEST(RadarControllerTests, FrameFailuresAreSummedUpWhenTheLoadEnds) {
    const auto image = [](int tag) -> FakeRadar::ImageAnswer { return png(tag); };
    struct Case {
        const char* name;
        // The newest has to decode because the region isn't shown without it, and then no image
        // would be left to count.
        std::vector<FakeRadar::ImageAnswer> answers; // oldest first; the newest decodes
        std::optional<WeatherError> expectedError;
        std::size_t expectedImages;
    };
    const Case cases[] = {
        {"every frame decodes", {image(1), image(1), image(1), image(1)}, std::nullopt, 4},
        {"one response is no image",
         {image(1), notAnImage, image(1), image(1)},
         WeatherError::decoding("some radar frames"),
         3},
        {"a request error wins over an undecodable response",
         {notAnImage, WeatherError::http(502), image(1), image(1)},
         WeatherError::http(502),
         2},
        {"a cancelled request is no failure",
         {image(1), WeatherError::cancelled(), image(1), image(1)},
         std::nullopt,
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.loadTimeline(0, 4);
        const auto viewport = viewportAt(0);
        for (int index = 0; index < 4; ++index) {
            h.radar->answerImage(index, viewport, c.answers[index]);
        }
        h.controller->setViewport(viewport);
        h.queue->advance(0.36);
        h.settle();

        EXPECT_FALSE(h.controller->loading());
        EXPECT_EQ(h.controller->frameError(), c.expectedError);
        EXPECT_EQ(h.controller->images().size(), c.expectedImages);
    }
}

TEST(RadarControllerTests, ViewportChangesLoadOnlyTheLastRegionAfterAQuietTime) {
    Harness h;
    h.loadTimeline(0, 3);
    const auto first = viewportAt(0);
    const auto second = viewportAt(1000);
    // The first region gets no answers, so a load for it would leave requests waiting and show up
    // in the count of calls.
    h.answerFrames(second, 0, 3, 1);

    h.controller->setViewport(first);
    h.queue->advance(0.2);
    h.controller->setViewport(second);
    h.queue->advance(0.2);
    h.controller->setViewport(second); // unchanged: the quiet time does not start again
    EXPECT_FALSE(h.controller->loading());
    EXPECT_FALSE(h.controller->displayedViewport());
    // The second region was set at 0.2 s and the time is now 0.56 s, so 0.36 s have passed and the
    // load starts. Had the repeated call at 0.4 s started the wait again, the load would not begin
    // yet.
    h.queue->advance(0.16);
    h.settle();

    const auto calls = h.radar->imageCalls();
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.box, second.box);
    }
    EXPECT_EQ(h.controller->displayedViewport(), second);

    // Back to the region already shown: every frame is there, nothing is fetched.
    h.controller->setViewport(first);
    // The region changes and returns within one quiet time, so only the last one counts, and it
    // has its images.
    h.controller->setViewport(second);
    h.queue->advance(0.36);
    h.settle();
    EXPECT_EQ(h.radar->imageCalls().size(), 3u);
    EXPECT_EQ(h.controller->images().size(), 3u);
}

TEST(RadarControllerTests, ANewLoadDropsTheLateResultsOfTheOneItReplaced) {
    Harness h;
    // Keeps the first load's requests alive after they are cancelled, so their results really do
    // arrive late.
    h.radar->ignoreCancellation();
    h.loadTimeline(0, 6);
    const auto first = viewportAt(0);
    const auto second = viewportAt(1000);
    int regionChanges = 0;
    QObject::connect(h.controller.get(), &RadarController::displayedViewportChanged,
                     [&] { ++regionChanges; });

    h.controller->setViewport(first);
    h.queue->advance(0.36);
    ASSERT_TRUE(h.radar->waitForImageCalls(4));
    h.controller->setViewport(second);
    h.queue->advance(0.36);
    ASSERT_TRUE(h.radar->waitForImageCalls(8));
    EXPECT_EQ(h.controller->loading(), (Progress{0, 6}));

    // The first load had asked for its newest four of six frames, 2 to 5. These are the answers
    // that now come too late.
    h.answerFrames(first, 2, 4, 1);
    h.applyPosted(4);
    EXPECT_FALSE(h.controller->displayedViewport());
    EXPECT_TRUE(h.controller->images().empty());
    // Still 0 of 6: late frames must not count towards the progress of the load that replaced
    // theirs.
    EXPECT_EQ(h.controller->loading(), (Progress{0, 6}));

    h.answerFrames(second, 0, 6, 2);
    h.settle();
    EXPECT_EQ(h.controller->displayedViewport(), second);
    EXPECT_EQ(tagsOf(h.controller->images()), std::vector<int>(6, 2));
    EXPECT_EQ(regionChanges, 1);
    // Four calls from the replaced load and six from the new one. The two frames the first load
    // had not asked for yet stay unasked.
    EXPECT_EQ(h.radar->imageCalls().size(), 10u);
}

// A refresh during a frame load starts a second load of the same frames, whose requests meet
// those of the first: cancelling the first load must not fail the second one.
TEST(RadarControllerTests, ALoadReplacedByAnotherOfTheSameFramesStillShowsTheRegion) {
    auto radar = std::make_shared<SharingRadar>();
    Harness h(radar);
    h.loadTimeline(0, 4);
    const Viewport viewport = viewportAt(0);
    h.controller->setViewport(viewport);
    h.queue->advance(0.36);
    ASSERT_TRUE(radar->waitForCallers(4, h.controller->frames(), viewport));

    radar->answerTimeline(timelineOf(0, 4));
    h.controller->refreshTimeline();
    h.applyPosted(); // the timeline
    h.applyPosted(); // the legend, then the second load
    // Both loads have to be waiting on the same four requests before any is released; otherwise
    // the second might fetch on its own and the shared case would not be tested.
    ASSERT_TRUE(radar->waitForCallers(8, h.controller->frames(), viewport));
    for (int index = 0; index < 4; ++index) {
        radar->release(index, viewport, 7);
    }

    // Settling doesn't know of sends held in the transport, so the frames are released beforehand.
    h.settle();
    ASSERT_FALSE(h.controller->loading());
    EXPECT_EQ(h.controller->displayedViewport(), viewport);
    EXPECT_EQ(frameNumbersOf(h.controller->images()), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(tagsOf(h.controller->images()), (std::vector<int>{7, 7, 7, 7}));
    EXPECT_EQ(h.controller->frameError(), std::nullopt);
}

TEST(RadarControllerTests, PlaybackWaitsLongerOnTheNewestFrameAndWraps) {
    Harness h;
    h.loadTimeline(0, 3);
    ASSERT_EQ(h.controller->frameIndex(), 2);
    h.controller->play();
    EXPECT_TRUE(h.controller->isPlaying());
    // Playback started on the newest frame goes to the oldest at once, with no wait first.
    EXPECT_EQ(h.controller->frameIndex(), 0);

    // The times add up to 0.44, 0.46, 0.89, 0.91, 2.24, 2.26 and 2.71 seconds. They close in on
    // each change from both sides: frames stay for 0.45 seconds and the newest for 1.35, three
    // times as long.
    const std::pair<double, int> steps[] = {
        {0.44, 0}, {0.02, 1}, {0.43, 1}, {0.02, 2}, {1.33, 2}, {0.02, 0}, {0.45, 1},
    };
    for (const auto& [seconds, index] : steps) {
        h.queue->advance(seconds);
        EXPECT_EQ(h.controller->frameIndex(), index);
    }

    h.controller->pause();
    EXPECT_FALSE(h.controller->isPlaying());
    // Long enough for several steps, so a step left waiting after the pause would move the frame.
    h.queue->advance(5);
    EXPECT_EQ(h.controller->frameIndex(), 1);
}

TEST(RadarControllerTests, PlaybackReadsTheFrameDurationAtEveryStep) {
    Harness h;
    double seconds = 0.2;
    // Captured by reference, so the test can change the duration while playback runs.
    h.controller->setFrameDuration([&seconds] { return seconds; });
    h.loadTimeline(0, 3);
    h.controller->play();

    h.queue->advance(0.19);
    EXPECT_EQ(h.controller->frameIndex(), 0);
    h.queue->advance(0.02);
    EXPECT_EQ(h.controller->frameIndex(), 1);

    seconds = 1.0;
    // The wait for this step began before the change and keeps its 0.2 seconds. The new duration
    // counts from the next wait on, which for the newest frame is 3 × 1.0 = 3 seconds.
    h.queue->advance(0.2);
    EXPECT_EQ(h.controller->frameIndex(), 2);
    // The newest frame stays three times as long.
    h.queue->advance(2.9);
    EXPECT_EQ(h.controller->frameIndex(), 2);
    h.queue->advance(0.2);
    EXPECT_EQ(h.controller->frameIndex(), 0);
}

// Playback begins again from the oldest frame only when the newest is shown; from the middle it
// goes on where it is. With a single frame there is nothing to step to, so play does nothing.
TEST(RadarControllerTests, PlayNeedsTwoFramesAndRestartsFromTheOldest) {
    struct Case {
        const char* name;
        int frames;
        int shownFrame;
        bool plays;
        int expectedIndex;
    };
    const Case cases[] = {
        {"one frame", 1, 0, false, 0},
        {"two frames, on the newest", 2, 1, true, 0},
        {"two frames, on the oldest", 2, 0, true, 0},
        {"three frames, in the middle", 3, 1, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.loadTimeline(0, c.frames);
        h.controller->setFrame(c.shownFrame);
        h.controller->play();
        EXPECT_EQ(h.controller->isPlaying(), c.plays);
        EXPECT_EQ(h.controller->frameIndex(), c.expectedIndex);
        // While playing, exactly one step waits in the queue. Two would make the frames run at
        // double speed.
        EXPECT_EQ(h.queue->delayedCount(), c.plays ? 1u : 0u);
    }
}

TEST(RadarControllerTests, ChoosingAFrameByHandStopsPlaybackAndStaysInsideTheFrames) {
    struct Case {
        const char* name;
        int shownFrame;
        std::function<void(RadarController&)> choose;
        int expectedIndex;
    };
    // Stepping past either end stays on that end. An index outside the frames is ignored, not
    // moved to the nearest: asking for 5 of five frames leaves frame 2, not 4.
    const Case cases[] = {
        {"step back at the oldest", 0, [](RadarController& r) { r.step(-1); }, 0},
        {"step forward at the newest", 4, [](RadarController& r) { r.step(1); }, 4},
        {"step forward", 2, [](RadarController& r) { r.step(1); }, 3},
        {"frame before the first", 2, [](RadarController& r) { r.setFrame(-1); }, 2},
        {"frame past the last", 2, [](RadarController& r) { r.setFrame(5); }, 2},
        {"frame inside", 2, [](RadarController& r) { r.setFrame(0); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.loadTimeline(0, 5);
        // Playback runs first, so each choice has something to stop, including those that leave
        // the frame as it is.
        h.controller->play();
        h.controller->setFrameIndex(c.shownFrame);
        c.choose(*h.controller);
        EXPECT_FALSE(h.controller->isPlaying());
        // The waiting step has to be gone as well, or it would move the frame the user has just
        // chosen.
        EXPECT_EQ(h.queue->delayedCount(), 0u);
        EXPECT_EQ(h.controller->frameIndex(), c.expectedIndex);
    }
}

// A frame without an image shows the nearest earlier one, so the map lags behind and doesn't show
// weather from after the frame's time. With images for 9 and 5, frame 7 shows 5; with 9 alone it
// shows none.
TEST(RadarControllerTests, CurrentImageFallsBackOnlyToEarlierFrames) {
    struct Case {
        const char* name;
        std::set<int> decodable; // the others answer with bytes that are no image
        int frameIndex;
        std::optional<int> expectedFrame;
    };
    // Frame 9 decodes in each case, because the region is shown only once its newest frame is
    // there.
    const Case cases[] = {
        {"own image", {9, 7}, 7, 7},
        {"nearest earlier image", {9, 5}, 7, 5},
        {"only a later image", {9}, 7, std::nullopt},
        {"index past the newest", {9}, 50, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.loadTimeline(0, 10);
        const auto viewport = viewportAt(0);
        for (int index = 0; index < 10; ++index) {
            h.radar->answerImage(index, viewport,
                                 c.decodable.contains(index) ? png(index + 1) : notAnImage);
        }
        h.controller->setViewport(viewport);
        h.queue->advance(0.36);
        h.settle();
        h.controller->setFrameIndex(c.frameIndex);

        // An index past the end, such as 50, is read as the newest frame, 9.
        EXPECT_EQ(h.controller->currentFrame(), frameTime(std::min(c.frameIndex, 9)));
        const auto image = h.controller->currentImage();
        ASSERT_EQ(image.has_value(), c.expectedFrame.has_value());
        if (image) {
            // Frame n was tagged n + 1 above.
            EXPECT_EQ(tagOf(*image), *c.expectedFrame + 1);
        }
    }
}

TEST(RadarControllerTests, UnavailableProviderFetchesNothing) {
    Harness h(false);
    int timelineChanges = 0;
    QObject::connect(h.controller.get(), &RadarController::timelineChanged,
                     [&] { ++timelineChanges; });
    h.controller->refreshTimeline();
    h.controller->setViewport(viewportAt(0));
    h.queue->advance(1);
    h.settle();
    h.controller->play();

    // The refresh notifies once although it fetches nothing, and leaves the timeline neither
    // loaded nor loading.
    EXPECT_EQ(timelineChanges, 1);
    EXPECT_FALSE(h.controller->timeline().fetched);
    EXPECT_FALSE(h.controller->timeline().isLoading);
    EXPECT_EQ(h.radar->timelineCalls(), 0);
    EXPECT_EQ(h.radar->legendCalls(), 0);
    EXPECT_TRUE(h.radar->imageCalls().empty());
    EXPECT_FALSE(h.controller->isPlaying());
}

TEST(RadarControllerTests, LegendIsFetchedUntilOneIsHeld) {
    Harness h;
    h.radar->answerLegend(WeatherError::timedOut());
    h.radar->answerLegend(std::optional<Bytes>(notAnImage));
    h.radar->answerLegend(std::optional<Bytes>(png(7)));
    // A timeout and an undecodable response both lead to another attempt with the next refresh.
    // The third answer is an image, so the fourth refresh asks no more.
    const int expectedCalls[] = {1, 2, 3, 3};
    for (const int calls : expectedCalls) {
        h.loadTimeline(0, 3);
        EXPECT_EQ(h.radar->legendCalls(), calls);
        EXPECT_EQ(h.controller->legend().has_value(), calls == 3);
    }
}

TEST(RadarControllerTests, ReplacingTheProviderStartsOverAndReloadsTheLastRegion) {
    Harness h;
    h.radar->answerLegend(std::optional<Bytes>(png(7)));
    h.loadTimeline(0, 4);
    const auto viewport = viewportAt(0);
    h.show(viewport, 1);
    h.controller->setFrame(1);
    h.controller->play();

    // Unavailable, so after the switch nothing may be fetched and the cleared state can be seen as
    // it is.
    const auto sample = std::make_shared<FakeRadar>(false);
    h.controller->replaceProvider(sample);
    EXPECT_FALSE(h.controller->isPlaying());
    EXPECT_FALSE(h.controller->timeline().fetched);
    EXPECT_TRUE(h.controller->images().empty());
    EXPECT_FALSE(h.controller->displayedViewport());
    EXPECT_FALSE(h.controller->legend());
    EXPECT_FALSE(h.controller->loading());
    // Covers several playback steps and the quiet time, so a step or a load left over from the old
    // provider would show.
    h.queue->advance(5);
    h.settle();
    EXPECT_EQ(sample->timelineCalls(), 0);
    EXPECT_TRUE(sample->imageCalls().empty());
    // The index outlives the frames it pointed to; the next timeline sets it anew.
    EXPECT_EQ(h.controller->frameIndex(), 1);
    EXPECT_EQ(h.controller->provider(), sample);

    const auto live = std::make_shared<FakeRadar>();
    live->answerTimeline(timelineOf(0, 4));
    for (int index = 0; index < 4; ++index) {
        live->answerImage(index, viewport, png(2));
    }
    // Neither a refresh nor a viewport is asked for here: the switch itself loads the timeline and
    // then the region that was set last.
    h.controller->replaceProvider(live);
    h.settle();
    EXPECT_EQ(live->imageCalls().size(), 4u);
    EXPECT_EQ(h.controller->displayedViewport(), viewport);
    EXPECT_EQ(tagsOf(h.controller->images()), std::vector<int>(4, 2));
    EXPECT_EQ(h.controller->frameIndex(), 3);
}

TEST(RadarControllerTests, LateResultsOfAReplacedProviderAreDropped) {
    Harness h;
    const auto viewport = viewportAt(0);
    ASSERT_TRUE(h.leaveFramesAndTimelineWaiting(viewport)); // answered only after the switch

    const auto sample = std::make_shared<FakeRadar>(false);
    h.controller->replaceProvider(sample);
    h.radar->answerLegend(std::optional<Bytes>(png(7)));
    // Eight frames instead of the four loaded before, so this timeline would be noticed if it got
    // through.
    h.radar->answerTimeline(timelineOf(0, 8));
    h.answerFrames(viewport, 0, 4, 1);
    // The old radar's requests go on past cancellation, so they end here with real answers, which
    // the controller has to drop.
    h.settle();

    EXPECT_FALSE(h.controller->timeline().fetched);
    EXPECT_FALSE(h.controller->timeline().isLoading);
    EXPECT_TRUE(h.controller->images().empty());
    EXPECT_FALSE(h.controller->displayedViewport());
    EXPECT_FALSE(h.controller->loading());
    EXPECT_FALSE(h.controller->legend());
}

TEST(RadarControllerTests, WorkFinishingAfterTheControllerIsGoneTouchesNothing) {
    Harness h;
    const auto viewport = viewportAt(0);
    ASSERT_TRUE(h.leaveFramesAndTimelineWaiting(viewport));
    // Destroyed while five requests are still blocked; they are answered only afterwards, so their
    // results are posted with no controller left.
    h.controller.reset();

    h.radar->answerTimeline(timelineOf(0, 5));
    h.answerFrames(viewport, 0, 4, 1);
    EXPECT_TRUE(h.queue->waitForPosted(6)); // four frames, the end of the load and the timeline
    EXPECT_EQ(h.queue->drain(), 6);
}

// Frames come at the size asked for: a larger one is shrunk to it as it decodes, one larger than
// any request can get is refused unread and counts as a frame that does not decode.
TEST(RadarControllerTests, FramesLargerThanAskedAreShrunkAtOnceAndHugeOnesRefused) {
    Harness h;
    h.loadTimeline(0, 3);
    const Viewport viewport = viewportAt(0);
    // 32.49 million pixels against the 480 thousand asked for, in a PNG made to be small as a file
    // and huge once decoded.
    const std::string bomb = test::pngBomb(5700, 5700);
    // Twice the asked size in both directions, so it shrinks to exactly 800 × 600 with its shape
    // kept.
    h.radar->answerImage(2, viewport, png(50, QSize(1600, 1200)));
    h.radar->answerImage(1, viewport, Bytes(bomb.begin(), bomb.end()));
    h.radar->answerImage(0, viewport, palettedPNG(70));
    h.controller->setViewport(viewport);
    h.queue->advance(0.36);
    h.settle();

    const auto& images = h.controller->images();
    EXPECT_EQ(frameNumbersOf(images), (std::vector<int>{0, 2}));
    ASSERT_TRUE(images.contains(frameTime(2)));
    EXPECT_EQ(images.at(frameTime(2)).size(), QSize(viewport.pixelWidth, viewport.pixelHeight));
    EXPECT_EQ(tagOf(images.at(frameTime(2))), 50);
    // A frame smaller than asked keeps its own size; only larger ones are scaled.
    EXPECT_EQ(images.at(frameTime(0)).size(), QSize(2, 2));
    EXPECT_EQ(tagOf(images.at(frameTime(0))), 70);
    EXPECT_EQ(h.controller->frameError(), WeatherError::decoding("some radar frames"));
    // Each frame lives in a mapping of its own, given back whole when the frame goes.
    for (const auto& [time, image] : images) {
        // A mapping begins on a page boundary, so the address has to divide by 4096; memory from
        // the general heap need not.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.constBits()) % 4096, 0u);
    }
}

} // namespace
} // namespace velmora
