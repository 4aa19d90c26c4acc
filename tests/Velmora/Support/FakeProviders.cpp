/*
 * Forwards each provider request to the ControlledCall of that operation, which records the
 * argument and blocks the calling worker until the test has an answer for it. FakeServices passes
 * its own shared fakes to the model, so a test scripts answers on the same objects that the
 * workers call. Closing and stuck counts run down the same tree, from the services through each
 * provider to its operations.
 */
#include "Velmora/Support/FakeProviders.h"

namespace velmora::test {

Fetched<PointInfo> FakeForecasts::pointInfo(const Coordinate& coordinate,
                                            std::stop_token stop) const {
    return points(coordinate, stop);
}

// The coordinate is not passed on, so a test sees only the point in the recorded arguments.
Fetched<StationObservation> FakeForecasts::latestObservation(const PointInfo& point,
                                                             const Coordinate&,
                                                             std::stop_token stop) const {
    return observations(point, stop);
}

Fetched<Forecast> FakeForecasts::forecast(const PointInfo& point, std::stop_token stop) const {
    return forecasts(point, stop);
}

Fetched<Forecast> FakeForecasts::hourlyForecast(const PointInfo& point,
                                                std::stop_token stop) const {
    return hourlyForecasts(point, stop);
}

Fetched<GridForecast> FakeForecasts::gridForecast(const PointInfo& point,
                                                  std::stop_token stop) const {
    return grids(point, stop);
}

// Each close returns only once no call waits in that operation. A worker that then moves on to
// another operation is ended there too, either at once or when its turn to close comes.
void FakeForecasts::close() {
    points.close();
    observations.close();
    forecasts.close();
    hourlyForecasts.close();
    grids.close();
}

Fetched<std::vector<WeatherAlert>> FakeAlerts::activeAlerts(const Coordinate& point,
                                                            std::stop_token stop) const {
    return pointAlerts(point, stop);
}

Fetched<std::vector<WeatherAlert>> FakeAlerts::activeAlerts(const std::vector<std::string>& areas,
                                                            std::stop_token stop) const {
    return areaAlerts(areas, stop);
}

std::optional<GeoShape> FakeAlerts::zoneShape(const std::string& zoneURL,
                                              std::stop_token stop) const {
    return zoneShapes(zoneURL, stop);
}

// Each operation is counted under its own lock, so the sum is exact only while no worker moves
// between them. Two calls stuck in points and one in grids give 3.
std::size_t FakeForecasts::stuckCount() const {
    return points.stuckCount() + observations.stuckCount() + forecasts.stuckCount() +
           hourlyForecasts.stuckCount() + grids.stuckCount();
}

void FakeAlerts::close() {
    pointAlerts.close();
    areaAlerts.close();
    zoneShapes.close();
}

std::size_t FakeAlerts::stuckCount() const {
    return pointAlerts.stuckCount() + areaAlerts.stuckCount() + zoneShapes.stuckCount();
}

Fetched<std::vector<StormReport>>
FakeStormReports::recentReports(const std::string& office, Date since, std::stop_token stop) const {
    // A ControlledCall records a single argument, so office and date travel together as one
    // Request.
    return reports(Request{office, since}, stop);
}

void FakeStormReports::close() {
    reports.close();
}

std::size_t FakeStormReports::stuckCount() const {
    return reports.stuckCount();
}

Fetched<RadarTimeline> FakeRadar::timeline(std::stop_token stop) const {
    // The empty braces make the placeholder argument of an operation that takes none.
    return timelines({}, stop);
}

// Only the time is recorded and given to the answer; requests for the same time with different
// boxes or sizes look alike to the test.
std::vector<std::uint8_t> FakeRadar::image(Date time, const MercatorBox&, std::int64_t,
                                           std::int64_t, std::stop_token stop) const {
    return images(time, stop);
}

std::optional<std::vector<std::uint8_t>> FakeRadar::legend(std::stop_token stop) const {
    return legends({}, stop);
}

void FakeRadar::close() {
    timelines.close();
    legends.close();
    images.close();
}

std::size_t FakeRadar::stuckCount() const {
    return timelines.stuckCount() + legends.stuckCount() + images.stuckCount();
}

WeatherServices FakeServices::services() const {
    return WeatherServices{forecasts, alerts, radar, stormReports, isSample};
}

// Sets only the fallback answers: one queued with answerNext still wins for its call, and a held
// operation keeps waiting until released. Radar images get no fallback here, so an image call
// waits until the test answers it.
void FakeServices::answerEverything(Date fetchedAt) {
    forecasts->points.succeedAll(fetched(pointOf("BUF"), fetchedAt));
    forecasts->observations.succeedAll(fetched(StationObservation{}, fetchedAt));
    forecasts->forecasts.succeedAll(fetched(Forecast{}, fetchedAt));
    forecasts->hourlyForecasts.succeedAll(fetched(Forecast{}, fetchedAt));
    forecasts->grids.succeedAll(fetched(GridForecast{}, fetchedAt));
    alerts->pointAlerts.succeedAll(fetched(std::vector<WeatherAlert>{}, fetchedAt));
    alerts->areaAlerts.succeedAll(fetched(std::vector<WeatherAlert>{}, fetchedAt));
    // An empty optional is a real answer: the call returns with no shape instead of waiting.
    alerts->zoneShapes.succeedAll(std::nullopt);
    stormReports->reports.succeedAll(fetched(std::vector<StormReport>{}, fetchedAt));
    radar->timelines.succeedAll(fetched(RadarTimeline{}, fetchedAt));
    radar->legends.succeedAll(std::nullopt);
}

// Closing is final: answers given afterwards are not used, because a closed operation throws
// before it looks for one.
void FakeServices::close() {
    forecasts->close();
    alerts->close();
    radar->close();
    stormReports->close();
}

std::size_t FakeServices::stuckCount() const {
    return forecasts->stuckCount() + alerts->stuckCount() + radar->stuckCount() +
           stormReports->stuckCount();
}

// The office changes only the office field and the URLs; the city, state and time zone stay the
// same for any office. The 35,47 in the URLs repeats gridX and gridY, so change them together.
PointInfo pointOf(const std::string& office) {
    PointInfo point;
    point.office = office;
    point.gridX = 35;
    point.gridY = 47;
    point.forecastURL = "https://api.weather.gov/gridpoints/" + office + "/35,47/forecast";
    point.hourlyForecastURL =
        "https://api.weather.gov/gridpoints/" + office + "/35,47/forecast/hourly";
    point.gridDataURL = "https://api.weather.gov/gridpoints/" + office + "/35,47";
    point.stationsURL = "https://api.weather.gov/gridpoints/" + office + "/35,47/stations";
    point.timeZoneIdentifier = "America/New_York";
    point.city = "Buffalo";
    point.state = "NY";
    return point;
}

} // namespace velmora::test
