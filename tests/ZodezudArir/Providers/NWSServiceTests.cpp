#include "ZodezudArir/Models/CancellationError.h"
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Providers/NWSService.h"
#include "ZodezudArir/Support/Bytes.h"
#include "ZodezudArir/Support/Eventually.h"
#include "ZodezudArir/Support/NWSServiceHarness.h"
#include "ZodezudArir/Support/RecordedDocumentTest.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <limits>

namespace velmora {
namespace {

const Date startTime = *NWSDecoding::date("2025-01-15T18:00:00Z");

const std::string pointURL = "https://api.weather.gov/points/42.8864,-78.8784";
constexpr std::string_view pointsDocument = R"({"properties": {
    "gridId": "BUF", "gridX": 35, "gridY": 47,
    "forecast": "https://api.weather.gov/gridpoints/BUF/35,47/forecast",
    "forecastHourly": "https://api.weather.gov/gridpoints/BUF/35,47/forecast/hourly",
    "forecastGridData": "https://api.weather.gov/gridpoints/BUF/35,47",
    "observationStations": "https://api.weather.gov/gridpoints/BUF/35,47/stations",
    "timeZone": "America/New_York"}})";

PointInfo buffaloPoint() {
    return NWSDecoding::pointInfo(pointsDocument);
}

std::string acceptOf(const HTTPRequest& request) {
    const auto field = std::ranges::find(request.headerFields, std::string("Accept"),
                                         &std::pair<std::string, std::string>::first);
    return field == request.headerFields.end() ? std::string() : field->second;
}

std::size_t requestsOf(const NWSServiceHarness& harness, const std::string& url) {
    const auto urls = harness.requestedURLs();
    return static_cast<std::size_t>(std::ranges::count(urls, url));
}

TEST(NWSServiceTests, PointLookupAsksForTheFourDecimalPointAddress) {
    struct Case {
        Coordinate coordinate;
        std::string url;
    };
    const Case cases[] = {
        {{42.8864, -78.8784}, pointURL},
        {{42.88641, -78.8784}, pointURL},
        {{42.88644, -78.87841}, pointURL},
        {{90, 180}, "https://api.weather.gov/points/90.0000,180.0000"},
        {{-90, -180}, "https://api.weather.gov/points/-90.0000,-180.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        NWSServiceHarness harness;
        harness.serve(c.url, pointsDocument);

        const auto point = harness.service.pointInfo(c.coordinate, {});

        EXPECT_EQ(point.value.office, "BUF");
        EXPECT_EQ(point.source, DataSource::nws);
        EXPECT_EQ(point.fetchedAt, harness.clock.now());
        EXPECT_FALSE(point.isFallback());
        const auto requests = harness.transport->requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].url, c.url);
        EXPECT_EQ(acceptOf(requests[0]), "application/geo+json");
    }
}

TEST(NWSServiceTests, ConcurrentLookupsOfOnePointShareOneRequestAndDecodeEach) {
    NWSServiceHarness harness;
    harness.serve(pointURL, pointsDocument);
    harness.transport->hold(pointURL);

    auto first = std::async(std::launch::async, [&] {
        return harness.service.pointInfo({42.88641, -78.8784}, {});
    });
    EXPECT_TRUE(harness.transport->waitForSends(1));
    auto second = std::async(std::launch::async, [&] {
        return harness.service.pointInfo({42.88644, -78.8784}, {});
    });
    eventually([&] { return harness.client->inFlightCallers(pointURL) >= 2; });
    const std::size_t callers = harness.client->inFlightCallers(pointURL);
    harness.transport->release(pointURL);

    EXPECT_EQ(callers, 2u);
    EXPECT_EQ(first.get().value.office, "BUF");
    EXPECT_EQ(second.get().value.office, "BUF");
    EXPECT_EQ(harness.transport->sendCount(), 1u);
}

TEST(NWSServiceTests, InvalidCoordinatesFailBeforeAnyRequest) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const Coordinate cases[] = {{90.0001, 0}, {-90.0001, 0}, {0, 180.0001}, {0, -180.0001},
                                {nan, 0},     {0, nan},      {infinity, 0}, {0, -infinity}};
    for (const auto& coordinate : cases) {
        SCOPED_TRACE(coordinate.nwsPointString());
        NWSServiceHarness harness;

        const auto error = weatherErrorOf([&] { harness.service.pointInfo(coordinate, {}); });

        EXPECT_EQ(error, WeatherError::invalidRequest("That location's coordinates aren't valid."));
        EXPECT_EQ(harness.transport->sendCount(), 0u);
    }
}

TEST(NWSServiceTests, PointLookupFailures) {
    struct Case {
        const char* name;
        FakeTransport::Answer answer;
        WeatherError expected;
    };
    const Case cases[] = {
        {"not covered", FakeTransport::status(404), WeatherError::outsideCoverage()},
        {"server error", FakeTransport::status(500), WeatherError::http(500)},
        {"no grid", FakeTransport::ok(R"({"properties": {"gridId": "BUF"}})"),
         WeatherError::outsideCoverage()},
        {"not JSON", FakeTransport::ok("<html>"), WeatherError::decoding("the location lookup")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NWSServiceHarness harness;
        harness.transport->answer(pointURL, c.answer);

        EXPECT_EQ(weatherErrorOf([&] {
                      harness.service.pointInfo({42.8864, -78.8784}, {});
                  }),
                  c.expected);
        EXPECT_EQ(harness.transport->sendCount(), 1u);
    }
}

TEST(NWSServiceTests, SavedCopyAfterAFailureCarriesTheFailureAndItsStoredTime) {
    NWSServiceHarness harness;
    harness.serve(pointURL, pointsDocument);
    harness.fail(pointURL, 500);
    const Date stored = harness.clock.now();
    harness.service.pointInfo({42.8864, -78.8784}, {});
    harness.clock.advance(86400);

    const auto point = harness.service.pointInfo({42.8864, -78.8784}, {});

    EXPECT_EQ(point.value.office, "BUF");
    EXPECT_EQ(point.fetchedAt, stored);
    EXPECT_EQ(point.source, DataSource::nws);
    EXPECT_EQ(point.fallbackReason, WeatherError::http(500));
}

TEST(NWSServiceTests, SavedCopyThatDoesNotDecodeIsDroppedAndTheFailureReported) {
    // Such a copy comes only from an older cache or a damaged file: bodies that do not decode are
    // never stored.
    NWSServiceHarness harness;
    const auto cache = std::make_shared<ResponseCache>(std::nullopt, 100, 1e9);
    cache->store(bytes("<html>"), pointURL, harness.clock.now() - 2 * 86400);
    const NWSService service(std::make_shared<HTTPClient>(harness.transport, cache, "Velmora tests",
                                                          0, harness.sleep.function(),
                                                          harness.clock.function()),
                             harness.clock.function());
    harness.fail(pointURL, 503);

    EXPECT_EQ(weatherErrorOf([&] {
                  service.pointInfo({42.8864, -78.8784}, {});
              }),
              WeatherError::http(503));
    EXPECT_EQ(harness.transport->sendCount(), 1u);
    EXPECT_FALSE(cache->entry(pointURL));
}

// A damaged cache file that is still young is no answer: the service is asked at once.
TEST(NWSServiceTests, AFreshCopyThatDoesNotDecodeIsDroppedAndTheServiceAsked) {
    NWSServiceHarness harness;
    const auto cache = std::make_shared<ResponseCache>(std::nullopt, 100, 1e9);
    cache->store(bytes("{\"properties\": {\"grid"), pointURL, harness.clock.now() - 60);
    const NWSService service(std::make_shared<HTTPClient>(harness.transport, cache, "Velmora tests",
                                                          0, harness.sleep.function(),
                                                          harness.clock.function()),
                             harness.clock.function());
    harness.serve(pointURL, pointsDocument);

    EXPECT_EQ(service.pointInfo({42.8864, -78.8784}, {}).value, buffaloPoint());
    EXPECT_EQ(harness.transport->sendCount(), 1u);
    EXPECT_EQ(text(cache->entry(pointURL)->data), pointsDocument);
}

TEST(NWSServiceTests, ABodyThatDoesNotDecodeLeavesTheLastGoodCopyForTheFallback) {
    NWSServiceHarness harness;
    harness.serve(pointURL, pointsDocument);
    harness.serve(pointURL, "<html><body>Sign in to the hotel Wi-Fi</body></html>");
    harness.fail(pointURL, 503);
    const Date stored = harness.clock.now();
    harness.service.pointInfo({42.8864, -78.8784}, {});
    harness.clock.advance(86400);

    EXPECT_EQ(weatherErrorOf([&] {
                  harness.service.pointInfo({42.8864, -78.8784}, {});
              }),
              WeatherError::decoding("the location lookup"));
    const auto point = harness.service.pointInfo({42.8864, -78.8784}, {});

    EXPECT_EQ(point.value, buffaloPoint());
    EXPECT_EQ(point.fetchedAt, stored);
    EXPECT_EQ(point.fallbackReason, WeatherError::http(503));
    EXPECT_EQ(harness.transport->sendCount(), 3u);
}

TEST(NWSServiceTests, ForecastFailuresPassOnUnchanged) {
    const PointInfo point = buffaloPoint();
    const std::function<void(const NWSService&)> calls[] = {
        [&](const NWSService& service) { service.forecast(point, {}); },
        [&](const NWSService& service) { service.hourlyForecast(point, {}); },
        [&](const NWSService& service) { service.gridForecast(point, {}); },
    };
    for (std::size_t index = 0; index < std::size(calls); ++index) {
        SCOPED_TRACE(index);
        NWSServiceHarness harness;

        // Only the point lookup turns a 404 into "outside coverage".
        EXPECT_EQ(weatherErrorOf([&] { calls[index](harness.service); }), WeatherError::http(404));
    }
}

TEST(NWSServiceTests, CancelledCallMakesNoRequest) {
    NWSServiceHarness harness;
    harness.serve(pointURL, pointsDocument);
    std::stop_source source;
    source.request_stop();

    EXPECT_THROW(harness.service.pointInfo({42.8864, -78.8784}, source.get_token()),
                 CancellationError);
    EXPECT_EQ(harness.transport->sendCount(), 0u);
}

// Each request keeps its cached answer for exactly its own maximum age.
TEST(NWSServiceTests, EachRequestIsAnsweredFromTheCacheForItsMaximumAge) {
    const PointInfo point = buffaloPoint();
    struct Case {
        const char* name;
        std::string url;
        double maxAge;
        std::function<void(const NWSService&)> call;
    };
    const Case cases[] = {
        {"point", pointURL, 86400,
         [](const NWSService& service) {
             service.pointInfo({42.8864, -78.8784}, {});
         }},
        {"station list", point.stationsURL, 86400,
         [&](const NWSService& service) { service.latestObservation(point, {}, {}); }},
        {"observation", "https://api.weather.gov/stations/KBUF/observations/latest", 540,
         [&](const NWSService& service) { service.latestObservation(point, {}, {}); }},
        {"forecast", point.forecastURL, 1500,
         [&](const NWSService& service) { service.forecast(point, {}); }},
        {"hourly forecast", point.hourlyForecastURL, 1500,
         [&](const NWSService& service) { service.hourlyForecast(point, {}); }},
        {"grid", point.gridDataURL, 1500,
         [&](const NWSService& service) { service.gridForecast(point, {}); }},
        {"alerts at a point", "https://api.weather.gov/alerts/active?point=42.8864,-78.8784", 108,
         [](const NWSService& service) {
             service.activeAlerts(Coordinate{42.8864, -78.8784}, {});
         }},
        {"alerts of areas", "https://api.weather.gov/alerts/active?area=NY", 108,
         [](const NWSService& service) {
             service.activeAlerts(std::vector<std::string>{"NY"}, {});
         }},
        {"zone", "https://api.weather.gov/zones/forecast/NYZ010", 604800,
         [](const NWSService& service) {
             service.zoneShape("https://api.weather.gov/zones/forecast/NYZ010", {});
         }},
        {"product list", "https://api.weather.gov/products/types/LSR/locations/BUF", 810,
         [](const NWSService& service) { service.recentReports("BUF", Date::distantPast(), {}); }},
        {"product", "https://api.weather.gov/products/lsr-1", 2592000,
         [](const NWSService& service) { service.recentReports("BUF", Date::distantPast(), {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NWSServiceHarness harness;
        harness.clock.set(startTime);
        harness.serve(pointURL, pointsDocument);
        harness.serve(point.stationsURL,
                      R"({"features": [{"properties": {"stationIdentifier": "KBUF"}}]})");
        harness.serve("https://api.weather.gov/stations/KBUF/observations/latest",
                      R"({"properties": {"timestamp": "2025-01-15T17:59:00Z",
                          "temperature": {"unitCode": "wmoUnit:degC", "value": -3}}})");
        harness.serve(point.forecastURL, R"({"properties": {"periods": []}})");
        harness.serve(point.hourlyForecastURL, R"({"properties": {"periods": []}})");
        harness.serve(point.gridDataURL, R"({"properties": {}})");
        harness.serve("https://api.weather.gov/alerts/active?point=42.8864,-78.8784",
                      R"({"features": []})");
        harness.serve("https://api.weather.gov/alerts/active?area=NY", R"({"features": []})");
        harness.serve("https://api.weather.gov/zones/forecast/NYZ010", R"({"geometry": null})");
        harness.serve("https://api.weather.gov/products/types/LSR/locations/BUF",
                      R"({"@graph": [{"id": "lsr-1"}]})");
        harness.serve("https://api.weather.gov/products/lsr-1", R"({"productText": ""})");

        c.call(harness.service);
        harness.clock.advance(c.maxAge - 1);
        c.call(harness.service);
        EXPECT_EQ(requestsOf(harness, c.url), 1u);
        harness.clock.advance(1);
        c.call(harness.service);
        EXPECT_EQ(requestsOf(harness, c.url), 2u);

        for (const auto& request : harness.transport->requests()) {
            EXPECT_EQ(acceptOf(request), "application/geo+json") << request.url;
        }
    }
}

class NWSServiceRecordedTests : public RecordedDocumentTest {};

TEST_F(NWSServiceRecordedTests, ForecastsFollowTheAddressesOfTheRecordedPoint) {
    NWSServiceHarness harness;
    const std::string pointAddress = "https://api.weather.gov/points/39.1177,-106.4453";
    const std::string grid = "https://api.weather.gov/gridpoints/PUB/33,107";
    harness.serve(pointAddress, recorded("nws-api/niceweather_points_39.1177,-106.4453.json"));
    harness.serve(grid + "/forecast",
                  recorded("nws-api/niceweather_PUB_33,107_forecast_2022-05-13.json"));
    harness.serve(grid + "/forecast/hourly",
                  recorded("nws-api/niceweather_PUB_33,107_forecast_hourly_2022-05-13.json"));
    harness.serve(grid, recorded("nws-api/niceweather_PUB_33,107_gridpoints_raw_2022-05-13.json"));

    const auto point = harness.service.pointInfo({39.1177, -106.4453}, {});
    const auto forecast = harness.service.forecast(point.value, {});
    const auto hourly = harness.service.hourlyForecast(point.value, {});
    const auto gridForecast = harness.service.gridForecast(point.value, {});

    EXPECT_EQ(point.value.office, "PUB");
    EXPECT_EQ(forecast.value.periods.size(), 14u);
    EXPECT_EQ(hourly.value.periods.size(), 156u);
    EXPECT_FALSE(gridForecast.value.temperature.values.empty());
    for (const auto source : {forecast.source, hourly.source, gridForecast.source}) {
        EXPECT_EQ(source, DataSource::nws);
    }
    EXPECT_EQ(harness.requestedURLs(), (std::vector<std::string>{pointAddress, grid + "/forecast",
                                                                 grid + "/forecast/hourly", grid}));
}

} // namespace
} // namespace velmora
