/*
 * Runs a place search from typed text to shown results. Each new query cancels what is pending,
 * then either answers from the remembered results or waits for the pause and starts a worker. The
 * worker touches no member of the search; it posts its answer to the main queue, where the alive
 * flag and the generation number decide whether it still counts. Results and errors are then set
 * there, and their signals are sent only when the value differs.
 */
#include "Velmora/Pages/Onboarding/PlaceSearch.h"

#include "Velmora/App/AppModel.h"
#include "Velmora/Work/BackgroundTask.h"
#include "Velmora/Work/MainQueue.h"
#include "Velmora/Work/WorkerPool.h"
#include "ZodezudArir/Models/CancellationError.h"
#include "ZodezudArir/Models/UnicodeText.h"
#include "ZodezudArir/Networking/CurlTransport.h"
#include "ZodezudArir/Providers/PhotonGeocoder.h"

#include <exception>
#include <utility>

namespace velmora {
namespace {

constexpr std::size_t recentLimit = 64;
constexpr double geocoderTimeoutSeconds = 15;

} // namespace

PlaceSearch::PlaceSearch(Geocode geocode, std::shared_ptr<MainQueue> queue,
                         std::shared_ptr<WorkerPool> workers, QObject* parent)
    : QObject(parent), geocode_(std::move(geocode)), queue_(std::move(queue)),
      workers_(workers ? std::move(workers) : WorkerPool::shared()) {}

PlaceSearch::~PlaceSearch() {
    *alive_ = false;
    cancelRunning();
}

PlaceSearch::Geocode PlaceSearch::photon() {
    // One transport for every sheet; its worker thread stays for the life of the process.
    static const auto transport =
        std::make_shared<CurlTransport>(geocoderTimeoutSeconds, geocoderTimeoutSeconds);
    // Only the transport is shared: the root and the User-Agent are read again on each call of
    // photon(). The returned function keeps the geocoder alive for as long as a copy of it exists.
    auto geocoder = std::make_shared<const PhotonGeocoder>(
        transport, PhotonGeocoder::rootFromEnvironment(),
        AppSettings().userAgent(AppModel::version()), geocoderTimeoutSeconds);
    return [geocoder](const std::string& query, std::stop_token stop) {
        return geocoder->search(query, stop);
    };
}

void PlaceSearch::setQuery(std::string query) {
    // Compared before the move below, which replaces the old text.
    const bool changed = query != query_;
    query_ = std::move(query);
    if (changed) {
        emit queryChanged();
    }
    cancelRunning();
    // The trimmed text is both what is searched and the key of the remembered answers, so
    // "buffalo" and "buffalo " share one entry.
    const std::string text(UnicodeText::trimmingWhitespaceAndNewlines(query_));
    if (text.empty()) {
        setResults({});
        return;
    }
    // A remembered answer skips both the pause and the worker, and clears an earlier error as a
    // fresh answer would.
    if (const auto found = recent_.find(text); found != recent_.end()) {
        setResults(found->second);
        setError(std::nullopt);
        return;
    }
    // The call holds its own share of the flag, so it can check whether the search still exists
    // before it touches any member through `this`.
    debounce_ = queue_->postAfter(debounceSeconds, [this, alive = alive_, text] {
        if (*alive) {
            startSearch(text);
        }
    });
}

PlaceSearch::Resolved PlaceSearch::resolve(const PlaceCompletion& completion) {
    return {completion.title, completion.coordinate,
            completion.subtitle.empty() ? std::nullopt
                                        : std::optional<std::string>(completion.subtitle)};
}

void PlaceSearch::startSearch(const std::string& text) {
    const unsigned long generation = ++generation_;
    // The geocoder function, queue and flag are copied into the task, because the worker may still
    // be running after this object is gone. `this` is only passed along, to be used after the flag
    // check on the main queue.
    running_ = BackgroundTask::start(*workers_, [geocode = geocode_, queue = queue_, alive = alive_,
                                                 this, generation, text](std::stop_token stop) {
        try {
            auto found = geocode(text, stop);
            queue->post([alive, this, generation, text, found = std::move(found)]() mutable {
                if (*alive) {
                    apply(generation, text, std::move(found));
                }
            });
        } catch (const CancellationError&) {
        } catch (const WeatherError& error) {
            queue->post([alive, this, generation, message = error.detail()] {
                if (*alive) {
                    fail(generation, message);
                }
            });
        } catch (const std::exception& error) {
            queue->post([alive, this, generation, message = std::string(error.what())] {
                if (*alive) {
                    fail(generation, message);
                }
            });
        }
    });
}

void PlaceSearch::apply(unsigned long generation, const std::string& text,
                        std::vector<PlaceCompletion> results) {
    // Remembered before the generation check: a late answer is not shown, but it is still right
    // for its text and saves a search if that text is typed again.
    remember(text, results);
    if (generation != generation_) {
        return;
    }
    running_.reset();
    setResults(std::move(results));
    setError(std::nullopt);
}

void PlaceSearch::fail(unsigned long generation, const std::string& message) {
    // A failure of a superseded search must not put its message beside the results of a newer
    // text.
    if (generation != generation_) {
        return;
    }
    running_.reset();
    setError(message);
}

void PlaceSearch::setResults(std::vector<PlaceCompletion> results) {
    if (results == results_) {
        return;
    }
    results_ = std::move(results);
    emit resultsChanged();
}

void PlaceSearch::setError(std::optional<std::string> error) {
    if (error == error_) {
        return;
    }
    error_ = std::move(error);
    emit errorChanged();
}

void PlaceSearch::remember(const std::string& text, const std::vector<PlaceCompletion>& results) {
    // insert_or_assign reports true only for a new key, so each text stands once in recentOrder_
    // even when its answer is replaced.
    if (recent_.insert_or_assign(text, results).second) {
        recentOrder_.push_back(text);
    }
    // The 65th text pushes out the one first remembered longest ago; looking an entry up or
    // replacing it does not move it back in the order.
    if (recentOrder_.size() > recentLimit) {
        recent_.erase(recentOrder_.front());
        recentOrder_.pop_front();
    }
}

// A newer text makes the running search and the one waiting for the pause pointless.
void PlaceSearch::cancelRunning() {
    if (debounce_) {
        debounce_->cancel();
        debounce_.reset();
    }
    if (running_) {
        running_->cancel();
        running_.reset();
    }
    // Cancelling cannot recall an answer already posted to the queue, so the number moves on as
    // well. If the running search is number 2, this makes it 3 and the answer carrying 2 is
    // dropped.
    ++generation_;
}

} // namespace velmora
