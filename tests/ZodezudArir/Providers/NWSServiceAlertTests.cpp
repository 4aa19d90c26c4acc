/*
 * Drives the service's alert and zone outline calls against scripted answers, and checks both the
 * results and the exact addresses requested. Answers given for one address are used in turn, which
 * is how a success followed by a failure is staged. Advancing the harness clock ages the cached
 * answer, so a repeated call goes out again and can fall back to the saved copy. A final test
 * passes recorded documents through the same two calls.
 */
#include "ZodezudArir/Providers/NWSService.h"
#include "ZodezudArir/Support/NWSServiceHarness.h"
#include "ZodezudArir/Support/RecordedDocumentTest.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Areas = std::vector<std::string>;

constexpr std::string_view noAlerts = R"({"features": []})";
constexpr std::string_view oneAlert = R"({"features": [{"properties": {
    "id": "urn:oid:2.49.0.1.840.0.1", "event": "Lake Effect Snow Warning"}}]})";
constexpr std::string_view zoneDocument = R"({"geometry": {"type": "Polygon",
    "coordinates": [[[-79, 42], [-78, 42], [-78, 43], [-79, 43], [-79, 42]]]}})";

// Area codes are upper-cased, stripped of duplicates and sorted, and entries that are not two
// letters are dropped: "ny", "NY", "le", "Lo", "NYC", "N1" and "" become LE,LO,NY. Without this
// one form, each spelling would be cached and requested under its own address.
TEST(NWSServiceAlertTests, EverySpellingOfOneSetOfAreasSharesOneAddress) {
    struct Case {
        const char* name;
        std::vector<Areas> spellings;
        std::string url;
    };
    const Case cases[] = {
        {"lake and state codes",
         {{"ny", "NY", "le", "Lo", "NYC", "N1", ""}, {"LO", "NY", "LE"}, {"le", "lo", "ny", "LE"}},
         "https://api.weather.gov/alerts/active?area=LE,LO,NY"},
        // Letters beyond ASCII count; canonically equal spellings are one code.
        {"accented letters",
         {{"e\u0301e", "NY"}, {"\u00c9E", "ny", "\u00e9e"}},
         "https://api.weather.gov/alerts/active?area=NY,%c3%89E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case, so no cached answer carries over between cases.
        NWSServiceHarness harness;
        harness.serve(c.url, oneAlert);

        for (const auto& areas : c.spellings) {
            const auto alerts = harness.service.activeAlerts(areas, {});
            ASSERT_EQ(alerts.value.size(), 1u);
            EXPECT_EQ(alerts.value[0].event, "Lake Effect Snow Warning");
            EXPECT_EQ(alerts.source, DataSource::nws);
        }
        // One request serves all the spellings in the case; the later calls are answered from the
        // cache.
        EXPECT_EQ(harness.requestedURLs(), std::vector<std::string>{c.url});
    }
}

TEST(NWSServiceAlertTests, NoUsableAreaCodeGivesAnEmptyResultWithoutARequest) {
    // One list is empty and the other holds nothing but unusable codes; both must end the same
    // way.
    for (const auto& areas : {Areas{}, Areas{"NYC", "N1", "", "1"}}) {
        SCOPED_TRACE(areas.size());
        NWSServiceHarness harness;
        // Moves the clock off its starting value, so fetchedAt has to come from the time of the
        // call.
        harness.clock.advance(42);

        const auto alerts = harness.service.activeAlerts(areas, {});

        EXPECT_TRUE(alerts.value.empty());
        EXPECT_EQ(alerts.fetchedAt, harness.clock.now());
        EXPECT_EQ(alerts.source, DataSource::nws);
        EXPECT_FALSE(alerts.isFallback());
        // An empty area list must not reach the network.
        EXPECT_EQ(harness.transport->sendCount(), 0u);
    }
}

// Coordinates are rounded to four decimals in the address, so 42.88641 and 42.88644 both become
// 42.8864, and -78.87839 becomes -78.8784. The second call then finds the first one's answer in
// the cache.
TEST(NWSServiceAlertTests, PointsWithOneFourDecimalTextShareOneAddress) {
    NWSServiceHarness harness;
    const std::string url = "https://api.weather.gov/alerts/active?point=42.8864,-78.8784";
    harness.serve(url, noAlerts);

    harness.service.activeAlerts(Coordinate{42.88641, -78.8784}, {});
    const auto alerts = harness.service.activeAlerts(Coordinate{42.88644, -78.87839}, {});

    EXPECT_TRUE(alerts.value.empty());
    EXPECT_EQ(harness.requestedURLs(), std::vector<std::string>{url});
}

TEST(NWSServiceAlertTests, FailuresPassOnAndSavedCopiesCarryThem) {
    const std::string pointURL = "https://api.weather.gov/alerts/active?point=42.8864,-78.8784";
    NWSServiceHarness harness;
    harness.fail(pointURL, 404);
    EXPECT_EQ(weatherErrorOf([&] {
                  harness.service.activeAlerts(Coordinate{42.8864, -78.8784}, {});
              }),
              WeatherError::http(404));
    // Nothing is scripted for the area address, and the harness answers such an address with 404.
    EXPECT_EQ(weatherErrorOf([&] { harness.service.activeAlerts(Areas{"NY"}, {}); }),
              WeatherError::http(404));

    // A separate harness with two answers for one address: the first call stores the alert, the
    // second meets the 502.
    NWSServiceHarness later;
    const std::string areaURL = "https://api.weather.gov/alerts/active?area=NY";
    later.serve(areaURL, oneAlert);
    later.fail(areaURL, 502);
    const Date stored = later.clock.now();
    later.service.activeAlerts(Areas{"NY"}, {});
    // Long enough for the stored answer to be asked for again. If it were still fresh, the second
    // call would come from the cache and carry no fallback reason.
    later.clock.advance(108);

    const auto saved = later.service.activeAlerts(Areas{"NY"}, {});
    EXPECT_EQ(saved.value.size(), 1u);
    // The saved copy keeps the time it was first stored, not the time of the failed request.
    EXPECT_EQ(saved.fetchedAt, stored);
    EXPECT_EQ(saved.fallbackReason, WeatherError::http(502));
}

// An outline is fetched only from the API host over https on its default port. The near misses
// include another scheme, another port, the host name as a prefix of a longer one, the host name
// placed before an @ as user information, and addresses lacking a scheme or a host.
TEST(NWSServiceAlertTests, ZoneAddressesOffTheAPIGiveNoOutlineAndNoRequest) {
    const char* const urls[] = {
        "https://example.com/zones/forecast/NYZ010",
        "http://api.weather.gov/zones/forecast/NYZ010",
        "http://api.weather.gov:443/zones/forecast/NYZ010",
        "https://api.weather.gov:8443/zones/forecast/NYZ010",
        "https://api.weather.gov.example.com/zones/forecast/NYZ010",
        "https://api.weather.gov@example.com/zones/forecast/NYZ010",
        "ftp://api.weather.gov/zones/forecast/NYZ010",
        "/zones/forecast/NYZ010",
        "api.weather.gov/zones/forecast/NYZ010",
        "",
    };
    for (const auto* url : urls) {
        SCOPED_TRACE(url);
        NWSServiceHarness harness;
        // A good document waits at the refused address too, so nullopt has to come from the
        // address check and not from a missing answer.
        harness.serve(url, zoneDocument);

        EXPECT_EQ(harness.service.zoneShape(url, {}), std::nullopt);
        EXPECT_EQ(harness.transport->sendCount(), 0u);
    }
}

// The explicit default port 443 is accepted, and stays in the address that is requested.
TEST(NWSServiceAlertTests, ZoneAddressesOnTheAPIAreRequestedAsGiven) {
    for (const auto* url : {"https://api.weather.gov/zones/forecast/NYZ010",
                            "https://api.weather.gov:443/zones/forecast/NYZ010"}) {
        SCOPED_TRACE(url);
        NWSServiceHarness harness;
        harness.serve(url, zoneDocument);

        const auto shape = harness.service.zoneShape(url, {});

        ASSERT_TRUE(shape.has_value());
        // The served outline is a square from 42 to 43 N and 79 to 78 W, and this is its centre.
        EXPECT_TRUE(shape->contains({42.5, -78.5}));
        EXPECT_EQ(harness.requestedURLs(), std::vector<std::string>{url});
    }
}

TEST(NWSServiceAlertTests, ZoneOutcomes) {
    const std::string url = "https://api.weather.gov/zones/forecast/NYZ010";
    {
        SCOPED_TRACE("no geometry");
        NWSServiceHarness harness;
        harness.serve(url, R"({"geometry": null})");
        EXPECT_EQ(harness.service.zoneShape(url, {}), std::nullopt);
    }
    {
        SCOPED_TRACE("not found");
        NWSServiceHarness harness;
        // A missing document is an error, unlike a document without geometry, which gives nullopt.
        EXPECT_EQ(weatherErrorOf([&] { harness.service.zoneShape(url, {}); }),
                  WeatherError::http(404));
    }
    {
        SCOPED_TRACE("saved copy after a failure");
        NWSServiceHarness harness;
        harness.serve(url, zoneDocument);
        harness.fail(url, 500);
        const auto fresh = harness.service.zoneShape(url, {});
        // Seven days in seconds, enough for the stored outline to be requested again.
        harness.clock.advance(604800);
        EXPECT_EQ(harness.service.zoneShape(url, {}), fresh);
        // Two sends show that the second call did meet the 500 and returned the saved outline
        // rather than a fresh cached one.
        EXPECT_EQ(harness.transport->sendCount(), 2u);
    }
}

// Gives the recorded cases a suite name of their own, as gtest does not allow TEST and TEST_F in
// one suite.
class NWSServiceRecordedAlertTests : public RecordedDocumentTest {};

TEST_F(NWSServiceRecordedAlertTests, RecordedDocumentsComeThroughDecoded) {
    NWSServiceHarness harness;
    const std::string areaURL = "https://api.weather.gov/alerts/active?area=LE,LO,NY";
    const std::string zoneURL = "https://api.weather.gov/zones/forecast/COZ060";
    harness.serve(areaURL, recorded("derived/wxgov_alerts_NY_and_lakes_subset_anchored.json"));
    harness.serve(zoneURL, recorded("nws-api/niceweather_zones_forecast_COZ060.json"));

    // The areas are given out of order; the address served above has them sorted.
    const auto alerts = harness.service.activeAlerts(Areas{"NY", "LE", "LO"}, {});
    const auto zone = harness.service.zoneShape(zoneURL, {});

    EXPECT_EQ(alerts.value.size(), 13u);
    ASSERT_TRUE(zone.has_value());
    EXPECT_FALSE(zone->isEmpty());
    EXPECT_EQ(harness.requestedURLs(), (std::vector<std::string>{areaURL, zoneURL}));
}

} // namespace
} // namespace velmora
