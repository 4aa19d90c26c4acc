#include "Velmora/App/AppModel.h"
#include "Velmora/Work/BackgroundTask.h"
#include "ZodezudArir/Analysis/AlertRanking.h"
#include "ZodezudArir/Models/RegionalPlace.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr const char* defaultStormReportOffice = "BUF";
constexpr double stormReportWindow = 172800;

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
    regionalLoader_.loadAlerts(services, regionalAreas(),
                               [this, services, post = postInMode(services.isSample)](auto result) {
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

std::vector<const WeatherAlert*> AppModel::rankedRegionalAlerts(Date at) const {
    const auto* held = regionalAlerts_.value();
    return held != nullptr ? AlertRanking::rankedActive(*held, at)
                           : std::vector<const WeatherAlert*>();
}

std::vector<std::string> AppModel::missingZoneAddresses() const {
    std::set<std::string> addresses;
    for (const WeatherAlert* alert : rankedRegionalAlerts(clock_())) {
        // An alert with a geometry, even an empty one, needs no outlines.
        if (alert->geometry) {
            continue;
        }
        for (const std::string& zone : alert->affectedZones) {
            if (!zoneShapes_.contains(zone)) {
                addresses.insert(zone);
            }
        }
    }
    return {addresses.begin(), addresses.end()};
}

// Outlines that arrive after a switch of the sample mode belong to the other mode's provider and
// are dropped.
void AppModel::fetchZoneShapes(const WeatherServices& services,
                               std::vector<std::string> addresses) {
    regionalLoader_.loadZoneShapes(
        services, std::move(addresses),
        [this, post = postInMode(services.isSample)](std::string address, GeoShape outline) {
            post([this, address = std::move(address), outline = std::move(outline)] {
                zoneShapes_.insert_or_assign(address, outline);
                emit zoneShapesChanged();
            });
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

std::shared_ptr<const GeoShape> AppModel::sharedShape(const WeatherAlert& alert) const {
    if (sharedShapesRevision_ != alertAreasRevision_) {
        sharedShapes_.clear();
        sharedShapesRevision_ = alertAreasRevision_;
    }
    auto [entry, isNew] = sharedShapes_.try_emplace(alert.id);
    if (isNew) {
        if (auto made = shape(alert)) {
            entry->second = std::make_shared<const GeoShape>(std::move(*made));
        }
    }
    return entry->second;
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
    stormReportRequest_ = StormReportRequest{office, services.isSample};
    stormReports_.isLoading = true;
    emit stormReportsChanged();
    const Date since = clock_() - stormReportWindow;
    regionalLoader_.loadStormReports(
        services, office, since, [this, office, post = postInMode(services.isSample)](auto result) {
            post([this, office, result = std::move(result)] {
                // A later request for another office is under way; its answer is the one shown.
                if (stormReportRequest_->office != office) {
                    return;
                }
                apply(stormReports_, result);
                emit stormReportsChanged();
            });
        });
}

// Before the first request of a mode there is nothing to replace: the schedule asks first.
void AppModel::followStormReportOffice() {
    if (!stormReportRequest_ || stormReportRequest_->isSample != isSampleMode_ ||
        stormReportRequest_->office == stormReportOffice()) {
        return;
    }
    stormReports_ = {};
    refreshStormReports();
}

// --- Regional places ---

// At most 4 places load at once; each result replaces its place's entry as soon as it arrives.
// Once the load is cancelled no further place starts and results not yet stored are dropped.
void AppModel::refreshRegional() {
    if (regionalTask_) {
        return;
    }
    schedule_.stamp(RefreshSchedule::Shared::regional, clock_());
    for (const RegionalPlace& place : RegionalPlace::westernNewYork()) {
        // Old values stay visible while the place loads.
        regional_[place.name].isLoading = true;
        emit regionalChanged();
    }
    const auto post = postToModel();
    // Filled in below, before any result can reach the GUI thread.
    auto task = std::make_shared<std::shared_ptr<BackgroundTask>>();
    regionalTask_ = regionalLoader_.loadPlaces(
        services_,
        [this, post, task](std::string name, RegionalWeather weather) {
            post([this, task, name = std::move(name), weather = std::move(weather)]() mutable {
                if (!(*task)->isCancelled()) {
                    storeRegional(name, std::move(weather));
                }
            });
        },
        [this, post] {
            post([this] {
                setRegionalUpdatedAt(clock_());
                regionalTask_.reset();
            });
        });
    *task = regionalTask_;
}

void AppModel::storeRegional(const std::string& name, RegionalWeather weather) {
    // In force now, most important first.
    weather.alerts = AlertRanking::activeSorted(weather.alerts, clock_());
    regional_.insert_or_assign(name, std::move(weather));
    emit regionalChanged();
}

} // namespace velmora
