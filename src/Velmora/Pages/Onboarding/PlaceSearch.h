#pragma once

#ifndef Q_MOC_RUN
#include "ZodezudArir/Providers/PlaceCompletion.h"
#endif

#include <QObject>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace velmora {

class BackgroundTask;
class MainQueue;
class PendingCall;
class WorkerPool;

// Completions of the text the user types, found by the geocoder on a worker once typing has
// paused for a quarter of a second. A newer text cancels the running search and its late answer
// is dropped; recent answers are kept in memory and shown again at once. A failure sets `error`
// and keeps the results; the next answer clears it.
class PlaceSearch : public QObject {
    Q_OBJECT
public:
    // Blocking, on a worker: the completions of a text, or a WeatherError with a sentence for the
    // user; CancellationError once `stop` is triggered.
    using Geocode =
        std::function<std::vector<PlaceCompletion>(const std::string& query, std::stop_token stop)>;

    // What a saved place needs of a chosen completion.
    struct Resolved {
        std::string name;
        Coordinate coordinate;
        std::optional<std::string> subtitle;
    };

    static constexpr double debounceSeconds = 0.25;

    // Searches run on `workers`, the application's shared pool when none is given.
    PlaceSearch(Geocode geocode, std::shared_ptr<MainQueue> queue,
                std::shared_ptr<WorkerPool> workers = {}, QObject* parent = nullptr);
    ~PlaceSearch() override;

    // Photon at VELMORA_GEOCODER_URL (else its public service) over one shared curl transport,
    // sending the application's User-Agent without the user's contact.
    static Geocode photon();

    const std::string& query() const { return query_; }
    // Every assignment searches again; only a different text notifies.
    void setQuery(std::string query);
    const std::vector<PlaceCompletion>& results() const { return results_; }
    const std::optional<std::string>& error() const { return error_; }

    // The completion's own title, coordinate and subtitle (none when empty): nothing is asked
    // of the service again.
    static Resolved resolve(const PlaceCompletion& completion);

signals:
    void queryChanged();
    void resultsChanged();
    void errorChanged();

private:
    void startSearch(const std::string& text);
    void apply(unsigned long generation, const std::string& text,
               std::vector<PlaceCompletion> results);
    void fail(unsigned long generation, const std::string& message);
    void setResults(std::vector<PlaceCompletion> results);
    void setError(std::optional<std::string> error);
    void remember(const std::string& text, const std::vector<PlaceCompletion>& results);
    void cancelRunning();

    Geocode geocode_;
    std::shared_ptr<MainQueue> queue_;
    std::shared_ptr<WorkerPool> workers_;
    std::string query_;
    std::vector<PlaceCompletion> results_;
    std::optional<std::string> error_;

    std::shared_ptr<PendingCall> debounce_;
    std::shared_ptr<BackgroundTask> running_;
    // Counts searches, so the answer of a superseded one is recognised and dropped.
    unsigned long generation_ = 0;
    std::map<std::string, std::vector<PlaceCompletion>> recent_;
    std::deque<std::string> recentOrder_;
    // Cleared when the object goes, so late answers find nothing to touch.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace velmora
