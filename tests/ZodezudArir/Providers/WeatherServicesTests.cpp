/*
 * Checks which concrete services fill the roles of the live and the sample WeatherServices set,
 * and that their answers carry the matching DataSource. The roles are held through separate
 * interface pointers, so the tests cast them back to a concrete class to see whether one object
 * stands behind several roles. A fake transport answers the live calls by exact URL and counts
 * what is sent: four requests for four live calls, none for the sample set. The last test fixes
 * how the sample clock is rounded.
 */
#include "ZodezudArir/Providers/NCEPRadarService.h"
#include "ZodezudArir/Providers/NWSService.h"
#include "ZodezudArir/Providers/WeatherServices.h"
#include "ZodezudArir/Sample/SampleWeatherService.h"
#include "ZodezudArir/Support/FakeNetwork.h"
#include "ZodezudArir/Support/TestDates.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

const Coordinate buffalo{42.8864, -78.8784};

// The FakeNetwork base is built before this member is initialised, so makeClient can rely on the
// transport of the same harness. Each test creates its own Harness and so starts with a request
// count of zero.
struct Harness : FakeNetwork {
    std::shared_ptr<HTTPClient> client = makeClient(0);
};

TEST(WeatherServicesTests, LiveSetPutsOneNWSServiceInThreeRolesAndNCEPRadar) {
    Harness h;
    const WeatherServices live = WeatherServices::live(h.client);

    EXPECT_FALSE(live.isSample);
    const auto* nws = dynamic_cast<const NWSService*>(live.forecasts.get());
    // Has to stop the test here: if this cast and the two below all gave null, the identity checks
    // would compare null with null and pass.
    ASSERT_NE(nws, nullptr);
    // The pointers have different interface types, and one object may have a different address
    // through each base. Casting both to NWSService makes the addresses comparable.
    EXPECT_EQ(dynamic_cast<const NWSService*>(live.alerts.get()), nws);
    EXPECT_EQ(dynamic_cast<const NWSService*>(live.stormReports.get()), nws);
    ASSERT_NE(dynamic_cast<const NCEPRadarService*>(live.radar.get()), nullptr);
    EXPECT_TRUE(live.radar->isAvailable());
}

TEST(WeatherServicesTests, LiveResultsNameTheirSourceAndUseTheGivenClient) {
    Harness h;
    h.transport->answer("https://api.weather.gov/points/42.8864,-78.8784",
                        FakeTransport::ok(R"({"properties": {"gridId": "BUF", "gridX": 35,
                            "gridY": 47, "timeZone": "America/New_York",
                            "forecast": "https://api.weather.gov/gridpoints/BUF/35,47/forecast",
                            "forecastHourly": "https://api.weather.gov/gridpoints/BUF/35,47/forecast/hourly",
                            "forecastGridData": "https://api.weather.gov/gridpoints/BUF/35,47",
                            "observationStations": "https://api.weather.gov/gridpoints/BUF/35,47/stations"}})"));
    h.transport->answer("https://api.weather.gov/alerts/active?point=42.8864,-78.8784",
                        FakeTransport::ok(R"({"features": []})"));
    // The list is empty, so there is no product to fetch and recentReports ends after this one
    // request. An entry here would change the count of four below.
    h.transport->answer("https://api.weather.gov/products/types/LSR/locations/BUF",
                        FakeTransport::ok(R"({"@graph": []})"));
    h.transport->answer(std::string(NCEPRadarService::endpoint) +
                            "?service=WMS&version=1.3.0&request=GetCapabilities",
                        FakeTransport::ok(R"(<WMS_Capabilities><Capability><Layer>
                            <Name>conus_bref_qcd</Name>
                            <Dimension name="time">2025-01-09T13:00:00Z</Dimension>
                            </Layer></Capability></WMS_Capabilities>)"));
    const WeatherServices live = WeatherServices::live(h.client);

    EXPECT_EQ(live.forecasts->pointInfo(buffalo, {}).source, DataSource::nws);
    EXPECT_EQ(live.alerts->activeAlerts(buffalo, {}).source, DataSource::nws);
    EXPECT_EQ(live.stormReports->recentReports("BUF", Date(0), {}).source, DataSource::nws);
    EXPECT_EQ(live.radar->timeline({}).source, DataSource::ncep);
    // One request per call above, all seen by the transport of the harness. A service that made
    // its own client would leave this count short.
    EXPECT_EQ(h.transport->sendCount(), 4u);
}

TEST(WeatherServicesTests, SampleSetIsOneScenarioInEveryRoleAndMakesNoRequest) {
    Harness h;
    // The live set is built on the counted client but never called, so the final count of zero
    // also shows that building it sends nothing.
    const WeatherServices live = WeatherServices::live(h.client);
    const WeatherServices sample = SampleWeatherService::services(utc(2025, 1, 9, 14, 37, 12));

    EXPECT_TRUE(sample.isSample);
    const auto* scenario = dynamic_cast<const SampleWeatherService*>(sample.forecasts.get());
    ASSERT_NE(scenario, nullptr);
    EXPECT_EQ(dynamic_cast<const SampleWeatherService*>(sample.alerts.get()), scenario);
    EXPECT_EQ(dynamic_cast<const SampleWeatherService*>(sample.radar.get()), scenario);
    EXPECT_EQ(dynamic_cast<const SampleWeatherService*>(sample.stormReports.get()), scenario);
    // Radar reports itself as unavailable, yet timeline can still be called below and answers with
    // the sample source.
    EXPECT_FALSE(sample.radar->isAvailable());

    EXPECT_EQ(sample.forecasts->pointInfo(buffalo, {}).source, DataSource::sample);
    EXPECT_EQ(sample.alerts->activeAlerts(buffalo, {}).source, DataSource::sample);
    EXPECT_EQ(sample.stormReports->recentReports("BUF", Date(0), {}).source, DataSource::sample);
    EXPECT_EQ(sample.radar->timeline({}).source, DataSource::sample);
    EXPECT_EQ(h.transport->sendCount(), 0u);
}

TEST(WeatherServicesTests, SampleScenarioStartsAtTheUTCHour) {
    struct Case {
        const char* name;
        Date now;
        Date start;
    };
    // The start is rounded down, also for times before an epoch. 23:30 on 31 December 1969 is
    // -1800 seconds from 1970; rounding toward zero would give midnight, while rounding down gives
    // 23:00. A time already on the hour stays as it is.
    const Case cases[] = {
        {"top of the hour", utc(2025, 1, 9, 14, 0), utc(2025, 1, 9, 14, 0)},
        {"last second of the hour", utc(2025, 1, 9, 14, 59, 59), utc(2025, 1, 9, 14, 0)},
        {"next hour", utc(2025, 1, 9, 15, 0), utc(2025, 1, 9, 15, 0)},
        {"fraction before the hour", utc(2025, 1, 9, 15, 0) - 0.001, utc(2025, 1, 9, 14, 0)},
        {"before 1970", utc(1969, 12, 31, 23, 30), utc(1969, 12, 31, 23, 0)},
        {"an hour before 1970", utc(1969, 12, 31, 23, 0), utc(1969, 12, 31, 23, 0)},
        {"before 2001", utc(2000, 12, 31, 23, 59, 59), utc(2000, 12, 31, 23, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sample = SampleWeatherService::services(c.now);
        // The cast to a reference throws std::bad_cast on a wrong type, so no null check is
        // needed.
        EXPECT_EQ(dynamic_cast<const SampleWeatherService&>(*sample.forecasts).now(), c.start);
        EXPECT_EQ(sample.forecasts->pointInfo(buffalo, {}).fetchedAt, c.start);
    }
}

} // namespace
} // namespace velmora
