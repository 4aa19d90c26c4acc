/*
 * Serves an invented lake-effect snow scenario in every provider role, worked out from a clock
 * fixed at construction, with no network access. `services` shares one instance among the four
 * roles. `pointInfo` writes the coordinate into the addresses it returns and `gridForecast` reads
 * the latitude back from one of them, so the service need not remember any point. Latitude shapes
 * the grid and the observation, while the daily and hourly forecasts are the same everywhere.
 * Radar is reported as unavailable.
 */
#include "ZodezudArir/Sample/SampleWeatherService.h"

#include "ZodezudArir/Models/DataSource.h"
#include "ZodezudArir/Models/DecimalText.h"
#include "ZodezudArir/Models/WeatherError.h"
#include "ZodezudArir/Providers/ParsedURL.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

namespace velmora {

namespace {

// Never contacted: the sample point's addresses only carry its coordinate back to the service.
constexpr std::string_view placeholderRoot = "https://sample.velmora.invalid/";
// Used when no latitude can be read from the address; it gives a band depth of about 0.45.
constexpr double fallbackGridLatitude = 42.8;
// In seconds, the unit of the Date arithmetic here.
constexpr double sixHours = 21600;
// Sixteen steps of six hours cover 96 hours, or four days.
constexpr std::size_t gridSteps = 16;

// 0 on the lake's northern shore at 43.3°, 1 from about 42.2° south: how deep into the snow
// band a latitude lies.
double snowBandDepth(double latitude) {
    // The clamp keeps the result within 0 to 1, and the formulas using it rely on that range.
    // Latitude 42.75 gives 0.55 / 1.1 = 0.5, and 43.6 gives 0.
    return std::min(std::max((43.3 - latitude) / 1.1, 0.0), 1.0);
}

// The first comma-separated number of the grid address's last path component.
double gridLatitude(const std::string& gridDataURL) {
    const auto url = ParsedURL::parse(gridDataURL);
    if (!url) {
        return fallbackGridLatitude;
    }
    // Kept in a named string because `text` below is a view into it.
    const std::string component = url->lastPathComponent();
    std::string_view text = component;
    // Skips leading commas. For an empty or all-comma text the search returns npos, and the
    // minimum cuts that to the size, since removing more than the view holds is undefined.
    text.remove_prefix(std::min(text.find_first_not_of(','), text.size()));
    // "42.77,-78.74" gives 42.77; without a comma the whole text is tried as a number.
    return DecimalText::number(text.substr(0, text.find(','))).value_or(fallbackGridLatitude);
}

// Sixteen six-hour values from `start`; `valueAt` gives the value of step k.
template <class ValueAt> GridSeries sixHourSeries(Date start, ValueAt valueAt) {
    GridSeries series;
    for (std::size_t k = 0; k < gridSteps; ++k) {
        // Each step starts where the one before ends: step 3 begins 64800 seconds, or 18 hours,
        // after `start`.
        series.values.push_back(IntervalValue{
            DateInterval{start + sixHours * static_cast<double>(k), sixHours}, valueAt(k)});
    }
    return series;
}

StormReport sampleReport(std::string location, Date time, Coordinate coordinate, double magnitude,
                         Date issued) {
    StormReport report;
    report.time = time;
    report.event = "Snow";
    report.location = std::move(location);
    report.county = "Erie";
    report.state = "NY";
    report.coordinate = coordinate;
    report.magnitude = magnitude;
    report.magnitudeUnit = "INCH";
    report.magnitudeKind = StormReport::MagnitudeKind::measured;
    report.source = "Sample";
    report.remarks = "SAMPLE DATA – not a real report.";
    report.office = "BUF";
    report.productIssued = issued;
    return report;
}

} // namespace

// Rounds down to the full hour, so 10:47 becomes 10:00. The result is the base of all the times
// below, which keeps answers from one instance consistent with each other.
SampleWeatherService::SampleWeatherService(Date now)
    : now_(Date::fromUnixSeconds(std::floor(now.unixSeconds() / 3600) * 3600)) {}

// Every Fetched value of this class is wrapped here, so each one is marked as sample data and
// carries the same time.
template <class T> Fetched<T> SampleWeatherService::made(T value) const {
    return Fetched<T>{std::move(value), now_, DataSource::sample, std::nullopt};
}

WeatherServices SampleWeatherService::services(Date now) {
    const auto scenario = std::make_shared<const SampleWeatherService>(now);
    return WeatherServices{scenario, scenario, scenario, scenario, true};
}

// Built once on first use and kept for the whole run, so the returned reference stays valid.
// Points are latitude then longitude, and the last repeats the first to close the ring.
const GeoShape& SampleWeatherService::sampleWarningShape() {
    static const GeoShape shape{{GeoPolygon{{{
        {42.86, -79.05},
        {42.86, -78.45},
        {42.45, -78.40},
        {42.40, -79.05},
        {42.86, -79.05},
    }}}}};
    return shape;
}

std::vector<WeatherAlert> SampleWeatherService::sampleAlerts() const {
    WeatherAlert alert;
    alert.id = "sample-lake-effect-warning";
    alert.event = "Lake Effect Snow Warning";
    alert.headline = "SAMPLE – Lake Effect Snow Warning (not a real alert)";
    alert.description = "SAMPLE DATA – not a real forecast. This is not a real warning. It shows "
                        "how Velmora presents an official alert. Real alerts appear here with the "
                        "National Weather Service's exact wording.";
    alert.instruction = "SAMPLE DATA. Real alerts show the National Weather Service's own safety "
                        "instructions here, word for word.";
    alert.severity = "Severe";
    alert.urgency = "Expected";
    alert.certainty = "Likely";
    alert.status = "Actual";
    alert.messageType = "Alert";
    // Relative to the fixed hour, the alert was sent two hours ago and began one hour ago. The
    // message expires after 10 hours, before the event itself ends after 30.
    alert.sent = now_ - 7200;
    alert.effective = now_ - 7200;
    alert.onset = now_ - 3600;
    alert.expires = now_ + 36000;
    alert.ends = now_ + 108000;
    alert.senderName = "Sample office (not NWS)";
    alert.areaDescription = "Sample area: Southern Erie";
    // The lookup by point depends on this shape; an alert without one is filtered out there.
    alert.geometry = sampleWarningShape();
    return {alert};
}

Fetched<PointInfo> SampleWeatherService::pointInfo(const Coordinate& coordinate,
                                                   std::stop_token) const {
    // All four addresses are the same text, ending in the coordinate. `gridLatitude` depends on
    // that ending, so a change to this form must be matched there.
    const std::string url = std::string(placeholderRoot) + coordinate.nwsPointString();
    PointInfo point;
    point.office = "BUF";
    point.forecastURL = url;
    point.hourlyForecastURL = url;
    point.gridDataURL = url;
    point.stationsURL = url;
    point.timeZoneIdentifier = "America/New_York";
    point.city = "Sample";
    point.state = "NY";
    return made(std::move(point));
}

Fetched<StationObservation> SampleWeatherService::latestObservation(const PointInfo&,
                                                                    const Coordinate& near,
                                                                    std::stop_token) const {
    // Taken straight from the coordinate, so the PointInfo is not needed. At latitude 42.75 the
    // depth is 0.5: heavy snow, -5.5 °C, wind 36 km/h, gusts 57 km/h and 400 m visibility.
    const double x = snowBandDepth(near.latitude);
    // The depth passes 0.4 south of latitude 42.86, which is also the northern edge of the sample
    // warning.
    const bool heavy = x > 0.4;
    StationObservation observation;
    observation.stationID = "SAMPLE";
    observation.stationName = "Sample station";
    observation.stationCoordinate = near;
    // Eighteen minutes before the fixed hour.
    observation.timestamp = now_ - 1080;
    observation.textDescription = heavy ? "Heavy Snow (sample)" : "Light Snow (sample)";
    observation.temperatureC = -4 - 3 * x;
    observation.dewpointC = -7 - 3 * x;
    observation.windDirectionDegrees = 250;
    observation.windSpeedKmh = 32 + 8 * x;
    observation.windGustKmh = 52 + 10 * x;
    observation.relativeHumidity = 82;
    observation.visibilityMeters = heavy ? 400 : 3200;
    observation.pressurePa = 101200;
    return made(std::move(observation));
}

Fetched<Forecast> SampleWeatherService::forecast(const PointInfo&, std::stop_token) const {
    struct Period {
        const char* name;
        const char* shortForecast;
        double precipitationChance;
    };
    static constexpr std::array<Period, 7> periods{{
        {"Today", "Lake Effect Snow", 90},
        {"Tonight", "Lake Effect Snow", 90},
        {"Tuesday", "Lake Effect Snow", 90},
        {"Tuesday Night", "Snow Showers Likely", 60},
        {"Wednesday", "Snow Showers Likely", 60},
        {"Wednesday Night", "Snow Showers Likely", 60},
        {"Thursday", "Snow Showers Likely", 60},
    }};
    Forecast forecast;
    forecast.updated = now_ - 3600;
    for (std::size_t i = 0; i < periods.size(); ++i) {
        // Even indexes are days and odd ones nights, so the names in the table must keep
        // alternating, starting with a day.
        const bool isDaytime = i % 2 == 0;
        const auto index = static_cast<double>(i);
        // Periods last twelve hours and follow one another from the fixed hour: the second runs
        // from 43200 to 86400 seconds after it. Numbers start at 1.
        forecast.periods.push_back(ForecastPeriod{
            .number = static_cast<std::int64_t>(i) + 1,
            .name = periods[i].name,
            .start = now_ + 43200 * index,
            .end = now_ + 43200 * (index + 1),
            .isDaytime = isDaytime,
            .temperatureC = isDaytime ? -3 : -8,
            .windSpeedText = "15 to 25 mph",
            .windDirectionText = "WSW",
            .shortForecast = periods[i].shortForecast,
            .detailedForecast = "SAMPLE DATA – not a real forecast. Lake effect snow, heavy at "
                                "times. Blowing snow.",
            .precipitationChance = periods[i].precipitationChance,
            .iconURL = std::nullopt,
        });
    }
    return made(std::move(forecast));
}

Fetched<Forecast> SampleWeatherService::hourlyForecast(const PointInfo&, std::stop_token) const {
    Forecast forecast;
    forecast.updated = now_ - 3600;
    for (std::size_t i = 0; i < 24; ++i) {
        const auto index = static_cast<double>(i);
        // One-hour periods without gaps. The temperature falls from -4 to -6 over six hours, then
        // starts again at -4.
        forecast.periods.push_back(ForecastPeriod{
            .number = static_cast<std::int64_t>(i) + 1,
            .name = "",
            .start = now_ + 3600 * index,
            .end = now_ + 3600 * (index + 1),
            .isDaytime = true,
            .temperatureC = -4 - 0.4 * static_cast<double>(i % 6),
            .windSpeedText = "20 mph",
            .windDirectionText = "WSW",
            .shortForecast = "Snow (sample)",
            .detailedForecast = "",
            .precipitationChance = 80,
            .iconURL = std::nullopt,
        });
    }
    return made(std::move(forecast));
}

Fetched<GridForecast> SampleWeatherService::gridForecast(const PointInfo& point,
                                                         std::stop_token) const {
    const double x = snowBandDepth(gridLatitude(point.gridDataURL));
    // Wraps a fixed value as a function that ignores the step, the form `sixHourSeries` calls.
    const auto constant = [](double value) { return [value](std::size_t) { return value; }; };
    // The band is heaviest for the first eighteen hours, weakens for the next eighteen, then
    // moves off.
    const auto snowfall = [x](std::size_t k) {
        // With x = 0.5 the first three steps give 40 each, the next three 16, and the rest 0. Even
        // at x = 0 the early steps give 10.
        return k < 3 ? 60 * x + 10 : k < 6 ? 0.4 * (60 * x + 10) : 0.0;
    };
    GridForecast grid;
    grid.updated = now_ - 3600;
    // Every series has the same start and step length, so step k means the same six hours in all
    // of them.
    grid.temperature = sixHourSeries(now_, constant(-5));
    grid.apparentTemperature = sixHourSeries(now_, constant(-13));
    grid.windDirection = sixHourSeries(now_, constant(250));
    grid.windSpeed = sixHourSeries(now_, constant(30));
    grid.windGust =
        sixHourSeries(now_, [](std::size_t k) { return 50 + 5 * static_cast<double>(k % 3); });
    grid.snowfallAmount = sixHourSeries(now_, snowfall);
    // Stops after step 5, together with the snowfall, so the two series agree on when the snow
    // ends.
    grid.quantitativePrecipitation =
        sixHourSeries(now_, [x](std::size_t k) { return k < 6 ? 5 * x + 2 : 0.0; });
    // Falls to 30 rather than 0 once the amounts have ended.
    grid.probabilityOfPrecipitation =
        sixHourSeries(now_, [](std::size_t k) { return k < 6 ? 90.0 : 30.0; });
    return made(std::move(grid));
}

Fetched<std::vector<WeatherAlert>> SampleWeatherService::activeAlerts(const Coordinate& point,
                                                                      std::stop_token) const {
    std::vector<WeatherAlert> alerts = sampleAlerts();
    // The missing-shape test comes first because the second test dereferences the shape. A point
    // outside the warning area gets an empty list, not an error.
    std::erase_if(alerts, [&point](const WeatherAlert& alert) {
        return !alert.geometry || !alert.geometry->contains(point);
    });
    return made(std::move(alerts));
}

// The given identifiers are ignored: the sample alert comes back for any list, even an empty one.
Fetched<std::vector<WeatherAlert>>
SampleWeatherService::activeAlerts(const std::vector<std::string>&, std::stop_token) const {
    return made(sampleAlerts());
}

// No zone has a shape here; the sample alert brings its own geometry.
std::optional<GeoShape> SampleWeatherService::zoneShape(const std::string&, std::stop_token) const {
    return std::nullopt;
}

// An empty timeline rather than an exception, so asking for it is harmless even without radar.
Fetched<RadarTimeline> SampleWeatherService::timeline(std::stop_token) const {
    return made(RadarTimeline{});
}

std::vector<std::uint8_t> SampleWeatherService::image(Date, const MercatorBox&, std::int64_t,
                                                      std::int64_t, std::stop_token) const {
    // The return type has no way to say "absent", so this is the one radar call that throws.
    throw WeatherError::invalidRequest("Radar is not simulated in Sample Data mode.");
}

std::optional<std::vector<std::uint8_t>> SampleWeatherService::legend(std::stop_token) const {
    return std::nullopt;
}

std::string SampleWeatherService::attribution() const {
    return "Radar is not simulated in Sample Data mode";
}

bool SampleWeatherService::isAvailable() const {
    // Callers that check this first never reach the exception in `image`.
    return false;
}

Fetched<std::vector<StormReport>> SampleWeatherService::recentReports(const std::string&, Date,
                                                                      std::stop_token) const {
    // The office and the start time are ignored. The order must stay newest first, as the
    // interface promises: one hour ago, then two reports from two hours ago. Amherst, north of the
    // warning area, gets only 1.5 inches.
    return made(std::vector<StormReport>{
        sampleReport("Orchard Park (sample)", now_ - 3600, {42.7676, -78.7439}, 14.5, now_),
        sampleReport("Hamburg (sample)", now_ - 7200, {42.7159, -78.8295}, 11, now_),
        sampleReport("Amherst (sample)", now_ - 7200, {42.9784, -78.7998}, 1.5, now_),
    });
}

} // namespace velmora
