/*
 * Fetches map tiles on two long-running workers that share a queue with the GUI thread. A request
 * replaces the queue; a worker takes the front key, marks it as in flight, gets the image from
 * cache or host and posts it back, where `finish` keeps it and announces it. `mutex` guards the
 * queue and the keys in flight, while the decoded tiles and the failure times are used outside the
 * workers. On destruction the workers are cancelled but not waited for.
 */
#include "Velmora/Map/TileLoader.h"

#include "Velmora/App/AppModel.h"
#include "Velmora/Map/TileImage.h"
#include "Velmora/Work/BackgroundTask.h"
#include "Velmora/Work/MainQueue.h"
#include "Velmora/Work/QtMainQueue.h"
#include "ZodezudArir/Models/CancellationError.h"
#include "ZodezudArir/Networking/CurlTransport.h"
#include "ZodezudArir/Networking/ResponseCache.h"
#include "ZodezudArir/Store/AppPaths.h"
#include "ZodezudArir/Store/AppSettings.h"

#include <QByteArrayView>
#include <QSet>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace velmora {

// What the workers use; they own it, so a loader that goes away leaves them nothing to touch.
struct TileLoader::Shared {
    explicit Shared(TileURLTemplate source) : source(std::move(source)) {}

    TileURLTemplate source;
    std::shared_ptr<HTTPTransport> transport;
    std::shared_ptr<ResponseCache> cache;
    std::function<Date()> clock;
    std::string userAgent;
    double tileSeconds = 0;

    // Guards `pending` and `inFlight`; the other members are set before the workers start and not
    // reassigned after.
    std::mutex mutex;
    std::condition_variable_any wake;
    std::deque<TileKey> pending;
    QSet<TileKey> inFlight;

    std::optional<TileKey> next(std::stop_token stop);
    QImage fetch(const TileKey& key, std::stop_token stop);
};

namespace {

QImage decoded(const std::vector<std::uint8_t>& bytes) {
    return TileImage::decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::shared_ptr<ResponseCache> applicationTileCache() {
    return std::make_shared<ResponseCache>(AppPaths::httpCache().parent_path() / "tiles",
                                           TileLoader::memoryEntries, TileLoader::keptSeconds);
}

} // namespace

// Blocks until a key is pending or a stop is requested; the latter, with an empty queue, gives
// none and ends the worker's loop.
std::optional<TileKey> TileLoader::Shared::next(std::stop_token stop) {
    std::unique_lock lock(mutex);
    if (!wake.wait(lock, stop, [this] { return !pending.empty(); })) {
        return std::nullopt;
    }
    const TileKey key = pending.front();
    pending.pop_front();
    // Marked under the same lock that takes it from the queue, so a request sees the key in one
    // place or the other and does not queue it twice.
    inFlight.insert(key);
    return key;
}

// A fresh cached copy, else the host's answer, else an older cached copy; null when none works.
QImage TileLoader::Shared::fetch(const TileKey& key, std::stop_token stop) {
    const std::string url = source.url(key);
    const auto cached = cache->entry(url);
    // A copy six days old is used as it is; one eight days old makes the host be asked first. A
    // fresh copy that does not decode also falls through to the host.
    if (cached && clock() - cached->storedAt < freshSeconds) {
        if (QImage image = decoded(cached->data); !image.isNull()) {
            return image;
        }
    }
    try {
        auto reply = transport->send({url, {{"User-Agent", userAgent}}, tileSeconds}, stop);
        if (reply.response.statusCode == 200) {
            if (QImage image = decoded(reply.data); !image.isNull()) {
                // Stored only once it has decoded, so an error page sent with status 200 cannot
                // displace a usable older copy.
                cache->store(std::move(reply.data), url, clock());
                return image;
            }
        }
    } catch (const CancellationError&) {
        return {};
    } catch (const std::exception&) {
        // An unreachable or failing host leaves the tile to its cached copy or to the background.
    }
    return cached ? decoded(cached->data) : QImage();
}

TileLoader::TileLoader(Environment environment, QObject* parent)
    : QObject(parent), source_(environment.source),
      queue_(environment.queue ? std::move(environment.queue)
                               : std::make_shared<QtMainQueue>(this)),
      shared_(std::make_shared<Shared>(environment.source)) {
    shared_->tileSeconds = environment.tileSeconds;
    shared_->transport =
        environment.transport
            ? std::move(environment.transport)
            : std::make_shared<CurlTransport>(environment.tileSeconds, environment.tileSeconds,
                                              static_cast<std::size_t>(TileImage::maxBytes));
    shared_->cache = environment.cache ? std::move(environment.cache) : applicationTileCache();
    shared_->clock = std::move(environment.clock);
    shared_->userAgent = environment.userAgent.empty()
                             ? AppSettings().userAgent(AppModel::version())
                             : std::move(environment.userAgent);
    startWorkers();
}

// Deliveries already posted may run after this; they hold the flag themselves, find it false and
// leave the loader alone.
TileLoader::~TileLoader() {
    *alive_ = false;
    for (const auto& worker : workers_) {
        worker->cancel();
    }
}

void TileLoader::startWorkers() {
    // Pruning gets a task of its own, so neither the constructor nor the tile workers wait for it.
    workers_.push_back(BackgroundTask::start(
        [shared = shared_](std::stop_token) { shared->cache->prune(shared->clock()); }));
    for (int i = 0; i < maxConnections; ++i) {
        workers_.push_back(BackgroundTask::start(
            [shared = shared_, queue = queue_, alive = alive_, self = this](std::stop_token stop) {
                while (const auto key = shared->next(stop)) {
                    QImage image = shared->fetch(*key, stop);
                    // A cancelled fetch also returns a null image, which must not be reported as a
                    // failed tile.
                    if (stop.stop_requested()) {
                        return;
                    }
                    queue->post([alive, self, key = *key, image = std::move(image)] {
                        if (*alive) {
                            self->finish(key, image);
                        }
                    });
                }
            }));
    }
}

const QImage* TileLoader::tile(const TileKey& key) const {
    // `object` also marks the tile as recently used, so tiles that are being drawn are the last to
    // be evicted.
    return decoded_.object(key);
}

void TileLoader::request(const std::vector<TileKey>& keys) {
    std::deque<TileKey> wanted;
    {
        // Held from the checks to the swap, so no worker can take a key in between and have it
        // fetched a second time.
        std::lock_guard lock(shared_->mutex);
        for (const TileKey& key : keys) {
            if (!decoded_.contains(key) && !shared_->inFlight.contains(key) &&
                !failedRecently(key) &&
                std::find(wanted.begin(), wanted.end(), key) == wanted.end()) {
                wanted.push_back(key);
            }
        }
        shared_->pending = std::move(wanted);
    }
    shared_->wake.notify_all();
}

void TileLoader::finish(const TileKey& key, const QImage& image) {
    {
        std::lock_guard lock(shared_->mutex);
        // Removed after a failure too, or the tile could never be requested again.
        shared_->inFlight.remove(key);
    }
    if (image.isNull()) {
        failedAt_.insert(key, queue_->steadySeconds());
        return;
    }
    failedAt_.remove(key);
    // The cache owns the image and may delete it to make room. The cost is its bytes: a 256 × 256
    // tile takes 262,144, so 640 of them fit. It goes in before the signal, so that a receiver can
    // find it.
    decoded_.insert(key, new QImage(image), std::max<qsizetype>(image.sizeInBytes(), 1));
    emit tileLoaded(key);
}

bool TileLoader::failedRecently(const TileKey& key) const {
    const auto found = failedAt_.constFind(key);
    // A failure at second 100 blocks the tile until second 130. The entry stays until the tile
    // loads or fails again.
    return found != failedAt_.constEnd() && queue_->steadySeconds() - *found < retrySeconds;
}

} // namespace velmora
