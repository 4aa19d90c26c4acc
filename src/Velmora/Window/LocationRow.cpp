/*
 * Condenses a place and its weather into the values one sidebar row displays, plus a sentence for
 * screen readers. The status line takes the first source that has something to say, while
 * temperature, spinner and staleness are decided independently of it. The current time is passed
 * in, so alerts and staleness are judged at the same moment.
 */
#include "Velmora/Window/LocationRow.h"

#include "Velmora/App/PlaceLoading.h"
#include "ZodezudArir/Models/DataKind.h"
#include "ZodezudArir/Models/HazardStyle.h"

#include <vector>

namespace velmora {

LocationRow LocationRow::make(const SavedLocation& location, const LocationWeather& weather,
                              const UnitPreferences& units, Date now) {
    const WeatherFormatter formatter(units);
    // Null while there is no observation, which each use below has to check.
    const StationObservation* observation = weather.observation.value();
    const WeatherAlert* alert = weather.topActiveAlert(now);

    LocationRow row;
    row.name = location.name;
    // The order is the priority. An observation without a description falls through to the errors,
    // so a row can show a temperature and a failure together.
    if (alert) {
        row.status = Status::alert;
        row.statusText = alert->event;
        row.alertColor = HazardStyle::forEvent(alert->event).rgb();
    } else if (observation != nullptr && observation->textDescription) {
        row.status = Status::conditions;
        row.statusText = *observation->textDescription;
    } else if (const auto& error =
                   weather.point.error ? weather.point.error : weather.observation.error) {
        // An error of the point is preferred over one of the observation.
        row.status = Status::failure;
        row.statusText = error->title();
    }
    // Once there is an observation, a reload shows no spinner.
    row.showsSpinner = observation == nullptr && isPlaceLoading(weather);
    row.temperature = formatter.temperature(
        observation != nullptr ? observation->temperatureC : std::nullopt, false);
    // Judged by the observation's own time, not by when it was fetched.
    row.isStale = observation != nullptr &&
                  freshness(DataKind::observation, observation->timestamp, now) == Freshness::stale;
    row.accessibilityValue = spokenValue(formatter, observation, alert, row.isStale);
    return row;
}

std::string LocationRow::spokenValue(const WeatherFormatter& formatter,
                                     const StationObservation* observation,
                                     const WeatherAlert* alert, bool stale) {
    // Unlike the status line, this gathers all that is known: an alert does not hide the
    // description. A failure adds nothing, so the result can be empty.
    std::vector<std::string> parts;
    if (observation != nullptr && observation->temperatureC) {
        parts.push_back(formatter.temperature(observation->temperatureC, true) + " observed");
    }
    if (observation != nullptr && observation->textDescription) {
        parts.push_back(*observation->textDescription);
    }
    if (alert != nullptr) {
        parts.push_back(alert->event);
    }
    if (stale) {
        parts.emplace_back("observation is stale");
    }
    std::string value;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The separator goes before each part but the first: "Clear" and "observation is stale"
        // become "Clear, observation is stale".
        value += (i == 0 ? "" : ", ") + parts[i];
    }
    return value;
}

} // namespace velmora
