/*
 * Pins down the made-up weather of SampleWeatherService, which is computed from just its creation
 * time and the place asked for. The creation time is cut to the full hour, and the times in the
 * answers are offsets from that hour. Latitude drives the strength of the snow: observations take
 * it from the coordinate, whereas the grid forecast reads it back from the address that pointInfo
 * wrote. Alerts depend on the place, reports are fixed, and radar gives an empty timeline and
 * refuses images.
 */
#include "ZodezudArir/Models/WeatherError.h"
#include "ZodezudArir/Sample/SampleWeatherService.h"
#include "ZodezudArir/Support/TestDates.h"
#include "ZodezudArir/Support/WeatherErrorOf.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace velmora {
namespace {

const Date createdAt = utc(2025, 1, 9, 14, 37, 12);
const Date topOfHour = utc(2025, 1, 9, 14, 0);
const Coordinate orchardPark{42.7676, -78.7439};

class SampleWeatherServiceTests : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no test sees a service used by another.
    SampleWeatherService service{createdAt};
};

// The fetch time, source and fallback reason of every kind of answer.
struct Envelope {
    Date fetchedAt;
    DataSource source;
    bool isFallback;
    bool operator==(const Envelope&) const = default;
};

// Drops the typed value and keeps the three common fields, so that answers of different types fit
// into one list and can be compared with one expected Envelope.
template <class T> Envelope envelopeOf(const Fetched<T>& fetched) {
    return {fetched.fetchedAt, fetched.source, fetched.isFallback()};
}

TEST_F(SampleWeatherServiceTests, EveryAnswerIsFetchedAtTheStartOfTheHourFromTheSample) {
    EXPECT_EQ(service.now(), topOfHour);
    const PointInfo point = service.pointInfo(orchardPark, {}).value;
    const Envelope expected{topOfHour, DataSource::sample, false};
    // The explicit vector type in the "alerts in" row selects the overload that takes area codes
    // instead of the one that takes a coordinate.
    const std::vector<std::pair<const char*, Envelope>> answers = {
        {"point", envelopeOf(service.pointInfo(orchardPark, {}))},
        {"observation", envelopeOf(service.latestObservation(point, orchardPark, {}))},
        {"forecast", envelopeOf(service.forecast(point, {}))},
        {"hourly", envelopeOf(service.hourlyForecast(point, {}))},
        {"grid", envelopeOf(service.gridForecast(point, {}))},
        {"alerts at", envelopeOf(service.activeAlerts(orchardPark, {}))},
        {"alerts in", envelopeOf(service.activeAlerts(std::vector<std::string>{"NY"}, {}))},
        {"timeline", envelopeOf(service.timeline({}))},
        {"reports", envelopeOf(service.recentReports("BUF", topOfHour, {}))},
    };
    for (const auto& [name, envelope] : answers) {
        SCOPED_TRACE(name);
        EXPECT_EQ(envelope, expected);
    }
    // The observation is 18 minutes older than the hour, 13:42 against 14:00, although its
    // fetchedAt is the hour itself. The two times must not be merged.
    EXPECT_EQ(service.latestObservation(point, orchardPark, {}).value.timestamp,
              utc(2025, 1, 9, 13, 42));
}

TEST_F(SampleWeatherServiceTests, PointInfoCarriesTheCoordinateInEveryAddress) {
    const PointInfo point = service.pointInfo(orchardPark, {}).value;
    // The coordinate is written as latitude, comma, longitude with four decimals. The grid
    // forecast later parses the latitude from this last path component, so a change to the format
    // has to be made on both sides.
    const std::string url = "https://sample.velmora.invalid/42.7676,-78.7439";
    EXPECT_EQ(point, (PointInfo{.office = "BUF",
                                .gridX = 0,
                                .gridY = 0,
                                .forecastURL = url,
                                .hourlyForecastURL = url,
                                .gridDataURL = url,
                                .stationsURL = url,
                                .forecastZoneURL = std::nullopt,
                                .countyZoneURL = std::nullopt,
                                .timeZoneIdentifier = "America/New_York",
                                .city = "Sample",
                                .state = "NY"}));

    // Values that are no real place are written as they are: a NaN latitude becomes the text "nan"
    // and longitude 200 is not brought into range. Neither makes pointInfo fail.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(service.pointInfo({nan, 200}, {}).value.gridDataURL,
              "https://sample.velmora.invalid/nan,200.0000");
}

TEST_F(SampleWeatherServiceTests, ObservationScalesWithTheLatitudeOfThePlace) {
    struct Case {
        double latitude;
        double temperature;
        double dewpoint;
        double wind;
        double gust;
        const char* text;
        double visibility;
    };
    // With x = (43.3 - latitude) / 1.1 held between 0 and 1, the temperature is -4 - 3x, the
    // dewpoint 3 degrees lower, the wind 32 + 8x and the gust 52 + 10x. Latitude 42.75 gives x =
    // 0.5, so -5.5, -8.5, 36 and 57, and is the first to count as heavy snow. 43.5 and 40.0 lie
    // outside the range and give the same as x = 0 and x = 1.
    const Case cases[] = {
        {43.5, -4, -7, 32, 52, "Light Snow (sample)", 3200},
        {43.3, -4, -7, 32, 52, "Light Snow (sample)", 3200},
        {42.0, -7, -10, 40, 62, "Heavy Snow (sample)", 400},
        {40.0, -7, -10, 40, 62, "Heavy Snow (sample)", 400},
        // Buffalo: x = (43.3 - 42.8864) / 1.1, just under the heavy-snow threshold.
        {42.8864, -5.128, -8.128, 35.008, 55.76, "Light Snow (sample)", 3200},
        {42.75, -5.5, -8.5, 36, 57, "Heavy Snow (sample)", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latitude);
        const Coordinate near{c.latitude, -78.8};
        // The empty PointInfo shows that the latitude comes from the coordinate argument and not
        // from the point.
        const auto observation = service.latestObservation({}, near, {}).value;
        EXPECT_EQ(observation.stationID, "SAMPLE");
        EXPECT_EQ(observation.stationCoordinate, near);
        // The results of the formula are compared with a tolerance because they carry binary
        // rounding errors; the fixed values further down are compared exactly.
        EXPECT_NEAR(*observation.temperatureC, c.temperature, 1e-9);
        EXPECT_NEAR(*observation.dewpointC, c.dewpoint, 1e-9);
        EXPECT_NEAR(*observation.windSpeedKmh, c.wind, 1e-9);
        EXPECT_NEAR(*observation.windGustKmh, c.gust, 1e-9);
        EXPECT_EQ(observation.textDescription, c.text);
        EXPECT_EQ(observation.visibilityMeters, c.visibility);
        EXPECT_EQ(observation.windDirectionDegrees, 250);
        EXPECT_EQ(observation.relativeHumidity, 82);
        EXPECT_EQ(observation.pressurePa, 101200);
        // Tests whether the optionals hold something, not what they hold: a wind chill of 0 would
        // also fail here.
        EXPECT_FALSE(observation.windChillC || observation.heatIndexC ||
                     observation.precipitationLast3hMM);
    }
}

TEST_F(SampleWeatherServiceTests, TextForecastRunsTodayToThursdayInTwelveHourPeriods) {
    // Created on a Thursday evening, the names still start with "Today".
    const SampleWeatherService thursdayEvening(utc(2025, 1, 9, 23, 10));
    const auto forecast = thursdayEvening.forecast({}, {}).value;
    const Date now = utc(2025, 1, 9, 23, 0);
    EXPECT_EQ(forecast.updated, now - 3600);
    const std::vector<std::string> names = {
        "Today", "Tonight", "Tuesday", "Tuesday Night", "Wednesday", "Wednesday Night", "Thursday"};
    ASSERT_EQ(forecast.periods.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& period = forecast.periods[i];
        EXPECT_EQ(period.number, static_cast<std::int64_t>(i) + 1);
        EXPECT_EQ(period.name, names[i]);
        // Periods follow one another without a gap, 12 hours or 43200 seconds each. Index 2,
        // "Tuesday", starts 24 hours after now.
        EXPECT_EQ(period.start, now + 43200.0 * static_cast<double>(i));
        EXPECT_EQ(period.end, period.start + 43200);
        // Day and night alternate by index alone. The first period counts as daytime even though
        // it starts at 23:00 UTC.
        EXPECT_EQ(period.isDaytime, i % 2 == 0);
        EXPECT_EQ(period.temperatureC, i % 2 == 0 ? -3 : -8);
        EXPECT_EQ(period.shortForecast, i < 3 ? "Lake Effect Snow" : "Snow Showers Likely");
        EXPECT_EQ(period.precipitationChance, i < 3 ? 90 : 60);
        EXPECT_EQ(period.windSpeedText, "15 to 25 mph");
        EXPECT_EQ(period.windDirectionText, "WSW");
        EXPECT_EQ(period.detailedForecast, "SAMPLE DATA – not a real forecast. Lake effect snow, "
                                           "heavy at times. Blowing snow.");
    }
}

TEST_F(SampleWeatherServiceTests, HourlyForecastCoolsInSixHourCycles) {
    const auto forecast = service.hourlyForecast({}, {}).value;
    ASSERT_EQ(forecast.periods.size(), 24u);
    // The temperature is -4 - 0.4 * (i % 6). Hour 8 has remainder 2 and gives -4.8, and hour 6
    // jumps back from -6.0 to -4.0.
    const double cycle[] = {-4.0, -4.4, -4.8, -5.2, -5.6, -6.0};
    for (std::size_t i = 0; i < forecast.periods.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& period = forecast.periods[i];
        EXPECT_EQ(period.number, static_cast<std::int64_t>(i) + 1);
        EXPECT_EQ(period.name, "");
        EXPECT_EQ(period.start, topOfHour + 3600.0 * static_cast<double>(i));
        EXPECT_EQ(period.end, period.start + 3600);
        // Stays true for the whole 24 hours, unlike the alternating flag of the text forecast.
        EXPECT_TRUE(period.isDaytime);
        EXPECT_NEAR(*period.temperatureC, cycle[i % 6], 1e-9);
        EXPECT_EQ(period.shortForecast, "Snow (sample)");
        EXPECT_EQ(period.precipitationChance, 80);
    }
}

TEST_F(SampleWeatherServiceTests, GridForecastScalesWithTheLatitudeInTheGridAddress) {
    struct Case {
        const char* name;
        std::string gridDataURL;
        double snowfall; // of each of the first three steps
        double precipitation;
    };
    // Snowfall is 60x + 10 and precipitation 5x + 2, with the same x as in the observation.
    // Orchard Park gives x = 0.5324 / 1.1 = 0.484, so 39.04 and 4.42. An address without a
    // readable latitude counts as 42.8, where x = 0.5 / 1.1. Latitude 42.0 reaches the upper limit
    // x = 1 and gives 70 and 7; the empty pieces before it are skipped.
    const Case cases[] = {
        {"the sample point of Orchard Park", service.pointInfo(orchardPark, {}).value.gridDataURL,
         39.04, 4.42},
        {"a last path component that is no number", "https://sample.velmora.invalid/abc,1",
         60 * (0.5 / 1.1) + 10, 5 * (0.5 / 1.1) + 2},
        {"empty pieces before the latitude", "https://sample.velmora.invalid/,,42.0,1", 70, 7},
        {"no address at all", "", 60 * (0.5 / 1.1) + 10, 5 * (0.5 / 1.1) + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PointInfo point;
        // The other fields keep their defaults, so the address is the sole source of the latitude.
        point.gridDataURL = c.gridDataURL;
        const auto grid = service.gridForecast(point, {}).value;
        EXPECT_EQ(grid.updated, topOfHour - 3600);
        // The pointers refer to members of grid, which outlives this list within the same pass of
        // the loop.
        const std::vector<std::pair<const char*, const GridSeries*>> series = {
            {"temperature", &grid.temperature},
            {"apparent", &grid.apparentTemperature},
            {"direction", &grid.windDirection},
            {"speed", &grid.windSpeed},
            {"gust", &grid.windGust},
            {"snowfall", &grid.snowfallAmount},
            {"precipitation", &grid.quantitativePrecipitation},
            {"chance", &grid.probabilityOfPrecipitation},
        };
        for (const auto& [name, values] : series) {
            SCOPED_TRACE(name);
            ASSERT_EQ(values->values.size(), 16u);
            for (std::size_t k = 0; k < 16; ++k) {
                // All series share one time axis: 16 adjoining steps of six hours, 21600 seconds
                // each, which cover four days from the hour.
                EXPECT_EQ(values->values[k].interval,
                          (DateInterval{topOfHour + 21600.0 * static_cast<double>(k), 21600}));
            }
        }
        for (std::size_t k = 0; k < 16; ++k) {
            SCOPED_TRACE(k);
            // Full snowfall for three steps, 40 percent for the next three, then none. For Orchard
            // Park that is 39.04, then 15.616, then 0. Precipitation below does not fall to 40
            // percent but keeps its full amount through all six steps.
            const double snowfall = k < 3 ? c.snowfall : k < 6 ? 0.4 * c.snowfall : 0;
            EXPECT_NEAR(*grid.snowfallAmount.values[k].value, snowfall, 1e-9);
            EXPECT_NEAR(*grid.quantitativePrecipitation.values[k].value,
                        k < 6 ? c.precipitation : 0, 1e-9);
            EXPECT_EQ(grid.probabilityOfPrecipitation.values[k].value, k < 6 ? 90 : 30);
            // Gusts repeat 50, 55, 60 and do not depend on latitude, unlike the gust of the
            // observation.
            EXPECT_EQ(grid.windGust.values[k].value, 50 + 5 * static_cast<double>(k % 3));
            EXPECT_EQ(grid.temperature.values[k].value, -5);
            EXPECT_EQ(grid.apparentTemperature.values[k].value, -13);
            EXPECT_EQ(grid.windDirection.values[k].value, 250);
            EXPECT_EQ(grid.windSpeed.values[k].value, 30);
        }
    }
}

TEST_F(SampleWeatherServiceTests, WarningCoversSouthernErieOnly) {
    struct Case {
        Coordinate point;
        bool warned;
    };
    // The last two rows each move one coordinate of the first row out of the area: latitude 43.0
    // is too far north and longitude -79.2 too far west. This shows that both are tested.
    const Case cases[] = {
        {{42.6, -78.7}, true},
        {orchardPark, true},
        {{43.0, -78.7}, false},
        {{42.6, -79.2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point.latitude);
        const auto alerts = service.activeAlerts(c.point, {}).value;
        EXPECT_EQ(alerts.size(), c.warned ? 1u : 0u);
    }
    // The area list does not filter: an empty list and one with another code besides "NY" both
    // return the full set of sample alerts.
    for (const auto& areas : {std::vector<std::string>{}, std::vector<std::string>{"LE", "NY"}}) {
        EXPECT_EQ(service.activeAlerts(areas, {}).value, service.sampleAlerts());
    }
    EXPECT_EQ(service.zoneShape("https://api.weather.gov/zones/forecast/NYZ010", {}), std::nullopt);
}

TEST_F(SampleWeatherServiceTests, WarningIsActiveForThirtyHours) {
    const auto alerts = service.sampleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    const auto& alert = alerts[0];
    EXPECT_EQ(alert.id, "sample-lake-effect-warning");
    EXPECT_EQ(alert.event, "Lake Effect Snow Warning");
    EXPECT_EQ(alert.headline, "SAMPLE – Lake Effect Snow Warning (not a real alert)");
    EXPECT_EQ(alert.description,
              "SAMPLE DATA – not a real forecast. This is not a real warning. It shows how "
              "Velmora presents an official alert. Real alerts appear here with the National "
              "Weather Service's exact wording.");
    EXPECT_EQ(alert.sent, topOfHour - 7200);
    EXPECT_EQ(alert.effective, topOfHour - 7200);
    EXPECT_EQ(alert.onset, topOfHour - 3600);
    // This is ten hours after the hour, yet the alert below stays active for thirty. Whether it is
    // active is therefore not decided by expires here.
    EXPECT_EQ(alert.expires, topOfHour + 36000);
    EXPECT_EQ(alert.geometry, SampleWeatherService::sampleWarningShape());
    // The end is exclusive: 108000 seconds are 30 hours, the alert is active one second before
    // that and no longer at the moment itself.
    EXPECT_TRUE(alert.isActive(topOfHour + 107999));
    EXPECT_FALSE(alert.isActive(topOfHour + 108000));
}

TEST_F(SampleWeatherServiceTests, ReportsAreTheSameForAnyOfficeAndAnyTime) {
    const auto reports = service.recentReports("BUF", topOfHour - 86400, {}).value;
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].location, "Orchard Park (sample)");
    EXPECT_EQ(reports[0].time, topOfHour - 3600);
    EXPECT_EQ(reports[0].coordinate, orchardPark);
    EXPECT_EQ(reports[0].magnitude, 14.5);
    EXPECT_EQ(reports[1].location, "Hamburg (sample)");
    EXPECT_EQ(reports[1].time, topOfHour - 7200);
    EXPECT_EQ(reports[2].location, "Amherst (sample)");
    EXPECT_EQ(reports[2].magnitude, 1.5);
    for (const auto& report : reports) {
        EXPECT_EQ(report.office, "BUF");
        EXPECT_EQ(report.productIssued, topOfHour);
        EXPECT_EQ(report.magnitudeKind, StormReport::MagnitudeKind::measured);
        EXPECT_EQ(report.remarks, "SAMPLE DATA – not a real report.");
        EXPECT_TRUE(report.isSnow());
    }
    // Another office and a time a day after the hour change nothing, although all reports carry
    // the office "BUF" and none is newer than the hour. The arguments do not filter.
    EXPECT_EQ(service.recentReports("OKX", topOfHour + 86400, {}).value, reports);
}

TEST_F(SampleWeatherServiceTests, RadarIsNotSimulated) {
    EXPECT_FALSE(service.isAvailable());
    EXPECT_EQ(service.attribution(), "Radar is not simulated in Sample Data mode");
    // An empty timeline is an ordinary answer, so callers can ask for it without handling an
    // error.
    EXPECT_EQ(service.timeline({}).value, RadarTimeline{});
    EXPECT_EQ(service.legend({}), std::nullopt);
    // Asking for an image throws instead of returning an empty picture. Its message ends with a
    // full stop and the attribution above does not, so the two texts are not interchangeable.
    EXPECT_EQ(
        weatherErrorOf([&] { service.image(topOfHour, MercatorBox(0, 0, 1, 1), 256, 256, {}); }),
        WeatherError::invalidRequest("Radar is not simulated in Sample Data mode."));
}

} // namespace
} // namespace velmora
