#pragma once

#include "Velmora/Work/Loadable.h"
#include "Velmora/Work/OwnerGuard.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/MercatorBox.h"
#include "ZodezudArir/Models/RadarTimeline.h"
#include "ZodezudArir/Models/WeatherError.h"

#include <QImage>
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <variant>
#include <vector>

namespace velmora {

class BackgroundTask;
class MainQueue;
class PendingCall;
class RadarProviding;
class WorkerPool;

// The radar loop of the map page: the frame times the radar offers, the frame shown, playback, and
// the decoded frames of the visible region. Lives on the GUI thread; the provider is only called
// from worker threads, and their results come back through the main queue.
class RadarController : public QObject {
    Q_OBJECT
public:
    // The visible map rectangle in map points (y grows southward), the same rectangle as a
    // Web-Mercator box, and the size in pixels of the image wanted for it. Regions are told apart
    // by exact equality of all ten numbers.
    struct Viewport {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        MercatorBox box;
        int pixelWidth = 0;
        int pixelHeight = 0;

        bool operator==(const Viewport&) const = default;
    };

    // How far the running frame load has come.
    struct Progress {
        int done = 0;
        int total = 0;

        bool operator==(const Progress&) const = default;
    };

    // Requests run on `workers`, the application's shared pool when none is given.
    RadarController(std::shared_ptr<const RadarProviding> provider,
                    std::shared_ptr<MainQueue> queue, std::shared_ptr<WorkerPool> workers = {},
                    QObject* parent = nullptr);
    ~RadarController() override;

    const Loadable<RadarTimeline>& timeline() const { return timeline_; }
    int frameIndex() const { return frameIndex_; }
    bool isPlaying() const { return isPlaying_; }
    // The region every image in `images` was fetched for.
    const std::optional<Viewport>& displayedViewport() const { return displayedViewport_; }
    const std::map<Date, QImage>& images() const { return images_; }
    // Present while a frame load runs.
    const std::optional<Progress>& loading() const { return loading_; }
    // The failure summary of the last frame load that ran to its end.
    const std::optional<WeatherError>& frameError() const { return frameError_; }
    const std::optional<QImage>& legend() const { return legend_; }
    const std::shared_ptr<const RadarProviding>& provider() const { return provider_; }

    // The loop's frame times, oldest first; empty without a loaded timeline.
    const std::vector<Date>& frames() const;
    // The frame at `frameIndex`, else the newest one; none without frames.
    std::optional<Date> currentFrame() const;
    // The image of the current frame, else of the nearest earlier frame that has one.
    std::optional<QImage> currentImage() const;

    // A negative index is taken as 0.
    void setFrameIndex(int index);
    // Where the loop reads how long one frame is shown, in seconds; 0.45 s until set.
    void setFrameDuration(std::function<double()> seconds);

    // Reloads the timeline, then fetches the legend while none is held and loads the frames of the
    // requested region. Returns at once; the results arrive through the main queue.
    void refreshTimeline();
    // Starts over with another provider; results still coming from the old one are dropped.
    void replaceProvider(std::shared_ptr<const RadarProviding> provider);
    // Loads the region's frames once no other region has been asked for during the quiet time.
    void setViewport(const Viewport& viewport);
    void step(int delta);
    void setFrame(int index);
    void play();
    void pause();

signals:
    void timelineChanged();
    void frameIndexChanged();
    void isPlayingChanged();
    void displayedViewportChanged();
    void imagesChanged();
    void loadingChanged();
    void frameErrorChanged();
    void legendChanged();

private:
    struct FrameLoad;
    struct FrameOutcome;
    using TimelineResult = std::variant<Fetched<RadarTimeline>, WeatherError>;

    // Hands work to the GUI thread, where it runs only while this controller exists and still
    // has the provider it had when this was called. Callable from any thread.
    OwnerGuard::Post postForCurrentProvider() const;
    void applyTimeline(const TimelineResult& result, int oldIndex, int oldCount);
    void chooseFrameAfterRefresh(int oldIndex, int oldCount);
    void pruneImages();
    void fetchLegendThenLoadFrames();
    void loadFrames();
    std::vector<Date> framesToFetch(bool sameRegion) const;
    static FrameOutcome fetchFrame(const RadarProviding& provider, Date time,
                                   const Viewport& viewport, std::stop_token stop);
    void applyFrame(FrameLoad& load, const FrameOutcome& outcome);
    void showRegionWhenNewestIsReady(const FrameLoad& load);
    void mergeDecoded(const FrameLoad& load);
    void finishLoad(const FrameLoad& load);
    void waitThenAdvance();
    void advance(bool wrapping);

    void setTimeline(Loadable<RadarTimeline> timeline);
    void setPlaying(bool playing);
    void setDisplayedViewport(std::optional<Viewport> viewport);
    void setImages(std::map<Date, QImage> images);
    void setLoading(std::optional<Progress> loading);
    void setFrameError(std::optional<WeatherError> error);
    void setLegend(std::optional<QImage> legend);

    // How long one frame of the loop is shown, in seconds; the newest frame stays three times as
    // long.
    static constexpr double defaultFrameSeconds = 0.45;
    static constexpr double viewportQuietSeconds = 0.35;
    static constexpr int maxFrameRequests = 4;

    Loadable<RadarTimeline> timeline_;
    int frameIndex_ = 0;
    bool isPlaying_ = false;
    std::optional<Viewport> displayedViewport_;
    std::map<Date, QImage> images_;
    std::optional<Progress> loading_;
    std::optional<WeatherError> frameError_;
    std::optional<QImage> legend_;
    std::shared_ptr<const RadarProviding> provider_;
    std::optional<Viewport> requestedViewport_;
    std::shared_ptr<BackgroundTask> loadTask_;
    std::shared_ptr<PendingCall> debounceTask_;
    std::shared_ptr<PendingCall> playTask_;

    std::function<double()> frameSeconds_ = [] { return defaultFrameSeconds; };
    std::shared_ptr<MainQueue> queue_;
    std::shared_ptr<WorkerPool> workers_;
    // Counts provider replacements, so results of an earlier provider are recognised and dropped.
    unsigned long providerGeneration_ = 0;
    // Drops work posted by late workers once the controller goes.
    OwnerGuard guard_;
};

} // namespace velmora
