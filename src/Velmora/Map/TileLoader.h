#pragma once

#include "Velmora/Map/TileKey.h"
#include "Velmora/Map/TileURLTemplate.h"
#include "ZodezudArir/Models/Date.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class BackgroundTask;
class HTTPTransport;
class MainQueue;
class ResponseCache;

// Loads base-map tiles on worker threads, at most two at a time, through a response cache of its
// own, and keeps the decoded tiles in memory. Only the tiles of the latest request are fetched,
// most wanted first; the GUI thread never waits for one.
class TileLoader : public QObject {
    Q_OBJECT
public:
    struct Environment {
        TileURLTemplate source = TileURLTemplate::fromEnvironment();
        // A transport of the loader's own, whose transfers end at the tile limits, and a cache
        // under the cache folder's "tiles" when left empty.
        std::shared_ptr<HTTPTransport> transport{};
        std::shared_ptr<ResponseCache> cache{};
        // Posts through the Qt event loop when left empty.
        std::shared_ptr<MainQueue> queue{};
        std::function<Date()> clock = Date::now;
        // The application's own, never the user's contact: tile hosts need no e-mail address.
        std::string userAgent{};
        // Seconds a tile may take in all, from its request to its last byte: a host that drips
        // its answer must not hold a worker for long.
        double tileSeconds = 20;
    };

    static constexpr int maxConnections = 2;
    // A tile read from the cache is used without a request while it is younger than this.
    static constexpr double freshSeconds = 7 * 86400.0;
    // Cached tiles stay on disk this long, so an older copy still shows when the host fails.
    static constexpr double keptSeconds = 30 * 86400.0;
    static constexpr int memoryEntries = 2000;
    static constexpr qsizetype decodedBytes = 160 * 1024 * 1024;
    // A tile that failed is not asked for again sooner than this.
    static constexpr double retrySeconds = 30;

    explicit TileLoader(Environment environment, QObject* parent = nullptr);
    ~TileLoader() override;

    // The decoded tile when it is in memory; the pointer is valid until the next call.
    const QImage* tile(const TileKey& key) const;
    // The tiles wanted now, most wanted first. Replaces every earlier wish not yet sent; tiles
    // in memory, on their way or failed a moment ago are left out.
    void request(const std::vector<TileKey>& keys);
    const TileURLTemplate& source() const { return source_; }

signals:
    // A tile arrived in memory.
    void tileLoaded(const velmora::TileKey& key);

private:
    struct Shared;

    void startWorkers();
    void finish(const TileKey& key, const QImage& image);
    bool failedRecently(const TileKey& key) const;

    TileURLTemplate source_;
    std::shared_ptr<MainQueue> queue_;
    std::shared_ptr<Shared> shared_;
    std::vector<std::shared_ptr<BackgroundTask>> workers_;
    mutable QCache<TileKey, QImage> decoded_{decodedBytes};
    // Steady seconds of each tile's last failure.
    QHash<TileKey, double> failedAt_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace velmora
