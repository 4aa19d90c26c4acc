#include "Velmora/App/AppModel.h"
#include "Velmora/Work/BackgroundTask.h"
#include "ZodezudArir/Analysis/AlertRanking.h"
#include "ZodezudArir/Models/RegionalPlace.h"

#include <algorithm>
#include <future>
#include <semaphore>
#include <thread>

namespace velmora {

namespace {

constexpr const char* regionalKey = "regional";
constexpr const char* defaultStormReportOffice = "BUF";
constexpr double stormReportWindow = 172800;
constexpr std::ptrdiff_t maxZoneFetches = 4;
constexpr std::ptrdiff_t maxRegionalLoads = 4;

// A request whose failure only leaves its value out.
template <class Request> auto valueOrNone(Request&& request) -> std::optional<decltype(request())> {
    try {
        return request();
    } catch (...) {
        return std::nullopt;
    }
}

template <class Request> auto startNow(Request request) {
    return std::async(std::launch::async, [request] { return valueOrNone(request); });
}

// One regional place: its point, then observation, grid and alerts at once. A failed point is
// the only failure recorded; the other requests that fail are simply absent. The alerts come
// unranked: they are ranked when the result is stored.
RegionalWeather loadRegional(const RegionalPlace& place, const WeatherServices& services,
                             std::stop_token stop) {
    RegionalWeather weather;
    auto point =
        requestOutcome([&] { return services.forecasts->pointInfo(place.coordinate, stop); });
    if (const auto* error = std::get_if<WeatherError>(&point)) {
        weather.error = *error;
        return weather;
    }
    const PointInfo info = std::get<Fetched<PointInfo>>(point).value;
    auto observation = startNow(
        [&] { return services.forecasts->latestObservation(info, place.coordinate, stop); });
    auto grid = startNow([&] { return services.forecasts->gridForecast(info, stop); });
    auto alerts = startNow([&] { return services.alerts->activeAlerts(place.coordinate, stop); });
    weather.observation = observation.get();
    weather.grid = grid.get();
    if (auto fetchedAlerts = alerts.get()) {
        weather.alerts = std::move(fetchedAlerts->value);
    }
    return weather;
}

} // namespace

// --- Regional alerts and zone outlines ---

std::vector<std::string> AppModel::regionalAreas() const {
    // New York State, Lake Erie and Lake Ontario, then the state of every loaded saved point.
    std::set<std::string> areas = {"NY", "LE", "LO"};
    for (const auto& [id, weather] : weather_) {
        if (const PointInfo* point = weather.point.value(); point && point->state) {
            areas.insert(*point->state);
        }
    }
    return {areas.begin(), areas.end()};
}

void AppModel::refreshRegionalAlerts() {
    const WeatherServices services = services_;
    regionalAlerts_.isLoading = true;
    emit regionalAlertsChanged();
    BackgroundTask::start([this, services, areas = regionalAreas(),
                           post = postInMode(services.isSample)](std::stop_token stop) {
        auto result = requestOutcome([&] { return services.alerts->activeAlerts(areas, stop); });
        post([this, services, result = std::move(result)] {
            applyRegionalAlerts(services, result);
        });
    });
}

// The outlines are completed for the list now held, after a failed request too.
void AppModel::applyRegionalAlerts(const WeatherServices& services,
                                   const LoadResult<std::vector<WeatherAlert>>& result) {
    apply(regionalAlerts_, result);
    emit regionalAlertsChanged();
    auto addresses = missingZoneAddresses();
    if (!addresses.empty()) {
        fetchZoneShapes(services, std::move(addresses));
    }
}

std::vector<std::string> AppModel::missingZoneAddresses() const {
    const auto* held = regionalAlerts_.value();
    std::set<std::string> addresses;
    for (const WeatherAlert& alert :
         AlertRanking::activeSorted(held ? *held : std::vector<WeatherAlert>(), clock_())) {
        // An alert with a geometry, even an empty one, needs no outlines.
        if (alert.geometry) {
            continue;
        }
        for (const std::string& zone : alert.affectedZones) {
            if (!zoneShapes_.contains(zone)) {
                addresses.insert(zone);
            }
        }
    }
    return {addresses.begin(), addresses.end()};
}

// At most 4 outline requests in flight. Outlines that arrive after a switch of the sample mode
// belong to the other mode's provider and are dropped.
void AppModel::fetchZoneShapes(const WeatherServices& services,
                               std::vector<std::string> addresses) {
    BackgroundTask::start([this, services, addresses = std::move(addresses),
                           post = postInMode(services.isSample)](std::stop_token stop) {
        std::counting_semaphore<maxZoneFetches> permits(maxZoneFetches);
        std::vector<std::jthread> fetches;
        for (const std::string& address : addresses) {
            permits.acquire();
            fetches.emplace_back([&, address] {
                auto shape = valueOrNone([&] { return services.alerts->zoneShape(address, stop); });
                if (shape && *shape) {
                    post([this, address, outline = std::move(**shape)] {
                        zoneShapes_.insert_or_assign(address, outline);
                        emit zoneShapesChanged();
                    });
                }
                permits.release();
            });
        }
    });
}

std::optional<GeoShape> AppModel::shape(const WeatherAlert& alert) const {
    if (alert.geometry && !alert.geometry->isEmpty()) {
        return alert.geometry;
    }
    GeoShape zones;
    for (const std::string& zone : alert.affectedZones) {
        if (const auto outline = zoneShapes_.find(zone); outline != zoneShapes_.end()) {
            zones.polygons.insert(zones.polygons.end(), outline->second.polygons.begin(),
                                  outline->second.polygons.end());
        }
    }
    if (zones.polygons.empty()) {
        return std::nullopt;
    }
    return zones;
}

std::vector<SavedLocation> AppModel::locationsAffected(const WeatherAlert& alert) const {
    const auto area = shape(alert);
    const auto listsAlert = [this, &alert](const SavedLocation& place) {
        const auto weather = weather_.find(place.id);
        const auto* alerts = weather != weather_.end() ? weather->second.alerts.value() : nullptr;
        return alerts && std::any_of(alerts->begin(), alerts->end(),
                                     [&alert](const auto& held) { return held.id == alert.id; });
    };
    std::vector<SavedLocation> affected;
    for (const SavedLocation& place : locations_) {
        if (listsAlert(place) || (area && area->contains(place.coordinate))) {
            affected.push_back(place);
        }
    }
    return affected;
}

// --- Storm reports ---

std::string AppModel::stormReportOffice() const {
    const auto place = selectedLocation();
    if (!place) {
        return defaultStormReportOffice;
    }
    const auto weather = weather_.find(place->id);
    if (weather == weather_.end() || !weather->second.point.value()) {
        return defaultStormReportOffice;
    }
    return weather->second.point.value()->office;
}

// The office is fixed when the request starts, even if the selection changes meanwhile.
void AppModel::refreshStormReports() {
    const WeatherServices services = services_;
    const std::string office = stormReportOffice();
    stormReports_.isLoading = true;
    emit stormReportsChanged();
    const Date since = clock_() - stormReportWindow;
    BackgroundTask::start([this, services, office, since,
                           post = postInMode(services.isSample)](std::stop_token stop) {
        auto result = requestOutcome(
            [&] { return services.stormReports->recentReports(office, since, stop); });
        post([this, result = std::move(result)] {
            apply(stormReports_, result);
            emit stormReportsChanged();
        });
    });
}

// --- Regional places ---

// At most 4 places load at once; each result replaces its place's entry as soon as it arrives.
// Once the load is cancelled no further place starts and results not yet stored are dropped.
void AppModel::refreshRegional() {
    if (regionalTask_) {
        return;
    }
    lastRefresh_[regionalKey] = clock_();
    const WeatherServices services = services_;
    for (const RegionalPlace& place : RegionalPlace::westernNewYork()) {
        // Old values stay visible while the place loads.
        regional_[place.name].isLoading = true;
        emit regionalChanged();
    }
    regionalTask_ = BackgroundTask::start([this, services,
                                           post = postToModel()](std::stop_token stop) {
        {
            std::counting_semaphore<maxRegionalLoads> permits(maxRegionalLoads);
            std::vector<std::jthread> loads;
            for (const RegionalPlace& place : RegionalPlace::westernNewYork()) {
                permits.acquire();
                if (stop.stop_requested()) {
                    break;
                }
                loads.emplace_back([&, place] {
                    auto weather = loadRegional(place, services, stop);
                    post([this, stop, name = place.name, weather = std::move(weather)]() mutable {
                        if (!stop.stop_requested()) {
                            // In force now, most important first.
                            weather.alerts = AlertRanking::activeSorted(weather.alerts, clock_());
                            regional_.insert_or_assign(name, std::move(weather));
                            emit regionalChanged();
                        }
                    });
                    permits.release();
                });
            }
        }
        post([this] {
            setRegionalUpdatedAt(clock_());
            regionalTask_.reset();
        });
    });
}

} // namespace velmora
