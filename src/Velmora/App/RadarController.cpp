#include "Velmora/App/RadarController.h"

#include "Velmora/Work/AtMostAtOnce.h"
#include "Velmora/Work/BackgroundTask.h"
#include "Velmora/Work/LoadError.h"
#include "Velmora/Work/MainQueue.h"
#include "Velmora/Work/WorkerPool.h"
#include "ZodezudArir/Providers/RadarProviding.h"

#include <QBuffer>
#include <QByteArray>
#include <QByteArrayView>
#include <QImageReader>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sys/mman.h>
#include <utility>

namespace velmora {

// The state one frame load keeps for itself; touched on the GUI thread only.
struct RadarController::FrameLoad {
    std::vector<Date> frames; // newest first
    Viewport viewport;
    std::shared_ptr<BackgroundTask> task;
    std::map<Date, QImage> decoded;
    int failures = 0;
    std::optional<WeatherError> lastError;
};

// One answered frame request: an error, or the decoded image (null when the bytes were no image).
struct RadarController::FrameOutcome {
    Date time;
    QImage image;
    std::optional<WeatherError> error;
};

namespace {

QImage decodedImage(const std::vector<std::uint8_t>& bytes) {
    return QImage::fromData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// The longest side a frame request can get from the radar service.
constexpr int maxFrameSide = 2048;
// What decoding one frame may allocate, in MiB: a frame of the longest sides with room to spare.
constexpr int frameAllocationLimitMB = 64;

// An image whose pixels live in a mapping of their own, handed back to the system the moment
// the image goes; none when the format is not known or no mapping is had.
QImage mappedImage(const QSize& size, QImage::Format format) {
    if (format == QImage::Format_Invalid || size.isEmpty()) {
        return {};
    }
    const int bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = ((qsizetype(size.width()) * bitsPerPixel + 31) / 32) * 4;
    const auto bytes = static_cast<std::size_t>(bytesPerLine * size.height());
    void* pixels =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pixels == MAP_FAILED) {
        return {};
    }
    struct Mapping {
        void* pixels;
        std::size_t bytes;
    };
    const auto unmap = [](void* mapping) {
        const auto* held = static_cast<Mapping*>(mapping);
        ::munmap(held->pixels, held->bytes);
        delete held;
    };
    return QImage(static_cast<uchar*>(pixels), size.width(), size.height(), bytesPerLine, format,
                  unmap, new Mapping{pixels, bytes});
}

// The frame at no more than the size asked for: one whose header names a larger size is decoded
// straight down to the asked size, and one larger than any request can get is refused unread,
// so an answer never holds more memory than the frame that was asked for. Decoded into a
// mapping of its own rather than the heap: the heap would keep the room of every frame that
// left the loop (each decoded on whichever worker), and the loop's memory would never level off.
QImage decodedFrame(const std::vector<std::uint8_t>& bytes, const QSize& asked) {
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(frameAllocationLimitMB);
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.width() > maxFrameSide || stored.height() > maxFrameSide) {
        return {};
    }
    QSize size = stored;
    if (!asked.isEmpty() && (stored.width() > asked.width() || stored.height() > asked.height())) {
        reader.setScaledSize(asked);
        size = asked;
    }
    // A reader that needs another size or format makes its own image instead.
    QImage image = mappedImage(size, reader.imageFormat());
    if (!reader.read(&image)) {
        return {};
    }
    return image;
}

std::variant<Fetched<RadarTimeline>, WeatherError> fetchTimeline(const RadarProviding& provider,
                                                                 std::stop_token stop) {
    try {
        return provider.timeline(stop);
    } catch (...) {
        return weatherError(std::current_exception());
    }
}

// A legend that fails to load or to decode is simply not there; the next refresh asks again.
std::optional<QImage> fetchLegend(const RadarProviding& provider, std::stop_token stop) {
    try {
        const auto bytes = provider.legend(stop);
        if (!bytes) {
            return std::nullopt;
        }
        QImage image = decodedImage(*bytes);
        if (image.isNull()) {
            return std::nullopt;
        }
        return image;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

RadarController::RadarController(std::shared_ptr<const RadarProviding> provider,
                                 std::shared_ptr<MainQueue> queue,
                                 std::shared_ptr<WorkerPool> workers, QObject* parent)
    : QObject(parent), provider_(std::move(provider)), queue_(std::move(queue)),
      workers_(workers ? std::move(workers) : WorkerPool::shared()), guard_(queue_) {}

RadarController::~RadarController() {
    if (loadTask_) {
        loadTask_->cancel();
    }
    if (debounceTask_) {
        debounceTask_->cancel();
    }
    if (playTask_) {
        playTask_->cancel();
    }
}

const std::vector<Date>& RadarController::frames() const {
    static const std::vector<Date> none;
    const RadarTimeline* loaded = timeline_.value();
    return loaded ? loaded->frames : none;
}

std::optional<Date> RadarController::currentFrame() const {
    const auto& times = frames();
    if (times.empty()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(frameIndex_) < times.size() ? times[frameIndex_] : times.back();
}

std::optional<QImage> RadarController::currentImage() const {
    const auto& times = frames();
    // Starts at the current frame, so an index past the newest frame never reads outside the list.
    for (int index = std::min(frameIndex_, static_cast<int>(times.size()) - 1); index >= 0;
         --index) {
        if (const auto found = images_.find(times[index]); found != images_.end()) {
            return found->second;
        }
    }
    return std::nullopt;
}

void RadarController::setFrameIndex(int index) {
    index = std::max(index, 0);
    if (index == frameIndex_) {
        return;
    }
    frameIndex_ = index;
    emit frameIndexChanged();
}

OwnerGuard::Post RadarController::postForCurrentProvider() const {
    return guard_.poster(
        [this, generation = providerGeneration_] { return generation == providerGeneration_; });
}

void RadarController::refreshTimeline() {
    if (!provider_->isAvailable()) {
        setTimeline({});
        return;
    }
    const int oldIndex = frameIndex_;
    const int oldCount = static_cast<int>(frames().size());
    auto loading = timeline_;
    loading.isLoading = true;
    setTimeline(std::move(loading));

    BackgroundTask::start(*workers_, [provider = provider_, post = postForCurrentProvider(),
                                      oldIndex, oldCount, this](std::stop_token stop) {
        auto result = fetchTimeline(*provider, stop);
        post([this, result = std::move(result), oldIndex, oldCount] {
            applyTimeline(result, oldIndex, oldCount);
        });
    });
}

void RadarController::applyTimeline(const TimelineResult& result, int oldIndex, int oldCount) {
    auto updated = timeline_;
    std::visit([&updated](const auto& outcome) { updated.apply(outcome); }, result);
    setTimeline(std::move(updated));
    chooseFrameAfterRefresh(oldIndex, oldCount);
    pruneImages();
    fetchLegendThenLoadFrames();
}

// A user looking at an older frame keeps it; one on the newest frame follows each new scan.
void RadarController::chooseFrameAfterRefresh(int oldIndex, int oldCount) {
    const int newCount = static_cast<int>(frames().size());
    if (oldIndex < oldCount - 1 && frameIndex_ < newCount) {
        return;
    }
    setFrameIndex(std::max(newCount - 1, 0));
}

void RadarController::pruneImages() {
    const auto& times = frames();
    const auto removed = std::erase_if(images_, [&times](const auto& entry) {
        return std::find(times.begin(), times.end(), entry.first) == times.end();
    });
    if (removed > 0) {
        emit imagesChanged();
    }
}

void RadarController::fetchLegendThenLoadFrames() {
    if (legend_) {
        loadFrames();
        return;
    }
    BackgroundTask::start(*workers_, [provider = provider_, post = postForCurrentProvider(),
                                      this](std::stop_token stop) {
        auto legend = fetchLegend(*provider, stop);
        post([this, legend = std::move(legend)] {
            if (legend) {
                setLegend(legend);
            }
            loadFrames();
        });
    });
}

void RadarController::loadFrames() {
    if (!requestedViewport_ || !provider_->isAvailable() || frames().empty()) {
        return;
    }
    const Viewport viewport = *requestedViewport_;
    auto missing = framesToFetch(displayedViewport_ == viewport);
    if (missing.empty()) {
        return;
    }
    if (loadTask_) {
        loadTask_->cancel();
    }
    setLoading(Progress{0, static_cast<int>(missing.size())});
    setFrameError(std::nullopt);

    // Each request decodes its own answer before handing it on.
    auto load = std::make_shared<FrameLoad>(FrameLoad{missing, viewport, nullptr, {}, 0, {}});
    loadTask_ = std::make_shared<BackgroundTask>();
    load->task = loadTask_;
    const auto post = postForCurrentProvider();
    AtMostAtOnce<Date>::run(
        *workers_, maxFrameRequests, std::move(missing), loadTask_->stopSource(),
        [provider = provider_, post, viewport, load, this](Date time, std::stop_token stop,
                                                           const std::function<void()>& finished) {
            post([this, load, outcome = fetchFrame(*provider, time, viewport, stop)] {
                if (loadTask_ == load->task) {
                    applyFrame(*load, outcome);
                }
            });
            finished();
        },
        [post, load, this] {
            post([this, load] {
                if (loadTask_ == load->task) {
                    finishLoad(*load);
                }
            });
        });
}

// Newest first; for the region already shown only the frames that have no image yet.
std::vector<Date> RadarController::framesToFetch(bool sameRegion) const {
    const auto& times = frames();
    std::vector<Date> wanted;
    for (auto time = times.rbegin(); time != times.rend(); ++time) {
        if (!sameRegion || !images_.contains(*time)) {
            wanted.push_back(*time);
        }
    }
    return wanted;
}

RadarController::FrameOutcome RadarController::fetchFrame(const RadarProviding& provider, Date time,
                                                          const Viewport& viewport,
                                                          std::stop_token stop) {
    try {
        const auto bytes =
            provider.image(time, viewport.box, viewport.pixelWidth, viewport.pixelHeight, stop);
        return {time, decodedFrame(bytes, QSize(viewport.pixelWidth, viewport.pixelHeight)),
                std::nullopt};
    } catch (...) {
        return {time, QImage(), weatherError(std::current_exception())};
    }
}

void RadarController::applyFrame(FrameLoad& load, const FrameOutcome& outcome) {
    if (outcome.error) {
        if (outcome.error->kind() != WeatherError::Kind::cancelled) {
            ++load.failures;
            load.lastError = outcome.error;
        }
    } else if (outcome.image.isNull()) {
        ++load.failures;
    } else {
        load.decoded.emplace(outcome.time, outcome.image);
    }
    setLoading(Progress{static_cast<int>(load.decoded.size()) + load.failures,
                        static_cast<int>(load.frames.size())});
    showRegionWhenNewestIsReady(load);
    mergeDecoded(load);
}

// The previous region stays on screen until the new region's newest frame can replace it.
void RadarController::showRegionWhenNewestIsReady(const FrameLoad& load) {
    if (displayedViewport_ == load.viewport) {
        return;
    }
    const auto newest = load.decoded.find(load.frames.front());
    if (newest == load.decoded.end()) {
        return;
    }
    setDisplayedViewport(load.viewport);
    setImages({*newest});
}

void RadarController::mergeDecoded(const FrameLoad& load) {
    if (displayedViewport_ != load.viewport) {
        return;
    }
    bool added = false;
    for (const auto& entry : load.decoded) {
        added = images_.insert(entry).second || added;
    }
    if (added) {
        emit imagesChanged();
    }
}

void RadarController::finishLoad(const FrameLoad& load) {
    loadTask_.reset();
    setLoading(std::nullopt);
    if (load.failures > 0) {
        setFrameError(load.lastError.value_or(WeatherError::decoding("some radar frames")));
    }
}

void RadarController::setViewport(const Viewport& viewport) {
    if (requestedViewport_ == viewport) {
        return;
    }
    requestedViewport_ = viewport;
    if (debounceTask_) {
        debounceTask_->cancel();
    }
    debounceTask_ = queue_->postAfter(viewportQuietSeconds, [this] {
        debounceTask_.reset();
        loadFrames();
    });
}

void RadarController::replaceProvider(std::shared_ptr<const RadarProviding> provider) {
    pause();
    if (loadTask_) {
        loadTask_->cancel();
        loadTask_.reset();
    }
    provider_ = std::move(provider);
    ++providerGeneration_;
    setTimeline({});
    setImages({});
    setDisplayedViewport(std::nullopt);
    setLegend(std::nullopt);
    setFrameError(std::nullopt);
    setLoading(std::nullopt);
    guard_.poster()([this] { refreshTimeline(); });
}

void RadarController::step(int delta) {
    pause();
    const auto count = static_cast<long long>(frames().size());
    if (count == 0) {
        return;
    }
    setFrameIndex(
        static_cast<int>(std::clamp(frameIndex_ + static_cast<long long>(delta), 0LL, count - 1)));
}

void RadarController::setFrame(int index) {
    pause();
    if (index >= 0 && static_cast<std::size_t>(index) < frames().size()) {
        setFrameIndex(index);
    }
}

void RadarController::play() {
    const int count = static_cast<int>(frames().size());
    if (count < 2) {
        return;
    }
    setPlaying(true);
    if (frameIndex_ >= count - 1) {
        setFrameIndex(0);
    }
    if (playTask_) {
        playTask_->cancel();
    }
    waitThenAdvance();
}

void RadarController::pause() {
    setPlaying(false);
    if (playTask_) {
        playTask_->cancel();
        playTask_.reset();
    }
}

void RadarController::setFrameDuration(std::function<double()> seconds) {
    frameSeconds_ = std::move(seconds);
}

// One turn of the loop: the frame shown stays a full wait before the next one comes.
void RadarController::waitThenAdvance() {
    const int count = static_cast<int>(frames().size());
    const double wait = frameSeconds_() * (frameIndex_ < count - 1 ? 1 : 3);
    playTask_ = queue_->postAfter(wait, [this] {
        playTask_.reset();
        advance(true);
        // A reader of the new frame may have paused or restarted the loop meanwhile.
        if (isPlaying_ && !playTask_) {
            waitThenAdvance();
        }
    });
}

void RadarController::advance(bool wrapping) {
    const int count = static_cast<int>(frames().size());
    if (count == 0) {
        return;
    }
    if (frameIndex_ + 1 < count) {
        setFrameIndex(frameIndex_ + 1);
    } else {
        setFrameIndex(wrapping ? 0 : count - 1);
    }
}

void RadarController::setTimeline(Loadable<RadarTimeline> timeline) {
    timeline_ = std::move(timeline);
    emit timelineChanged();
}

void RadarController::setPlaying(bool playing) {
    if (playing == isPlaying_) {
        return;
    }
    isPlaying_ = playing;
    emit isPlayingChanged();
}

void RadarController::setDisplayedViewport(std::optional<Viewport> viewport) {
    if (viewport == displayedViewport_) {
        return;
    }
    displayedViewport_ = viewport;
    emit displayedViewportChanged();
}

void RadarController::setImages(std::map<Date, QImage> images) {
    if (images == images_) {
        return;
    }
    images_ = std::move(images);
    emit imagesChanged();
}

void RadarController::setLoading(std::optional<Progress> loading) {
    loading_ = loading;
    emit loadingChanged();
}

void RadarController::setFrameError(std::optional<WeatherError> error) {
    if (error == frameError_) {
        return;
    }
    frameError_ = std::move(error);
    emit frameErrorChanged();
}

void RadarController::setLegend(std::optional<QImage> legend) {
    if (legend == legend_) {
        return;
    }
    legend_ = std::move(legend);
    emit legendChanged();
}

} // namespace velmora
