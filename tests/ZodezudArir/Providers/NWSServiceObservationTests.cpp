/*
 * Checks how the service finds the latest observation: it requests the point's station list, then
 * asks the listed stations one after another until one gives a usable answer. Helpers build the
 * station list and observation documents, and the fixed time "now" decides how old each
 * observation is. The tests compare the full ordered list of requests with the result, because the
 * order and the stopping point are what matter. The last two stop the walk between requests and
 * during one.
 */
#include "ZodezudArir/Models/CancellationError.h"
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Providers/NWSService.h"
#include "ZodezudArir/Support/BuffaloPoint.h"
#include "ZodezudArir/Support/NWSServiceHarness.h"

#include <future>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <variant>

namespace velmora {
namespace {

using json = nlohmann::json;

// The one point used in these tests; its list address is the first request of a walk.
const std::string stationsURL = buffaloPoint().stationsURL;

std::string observationURL(const std::string& station) {
    return "https://api.weather.gov/stations/" + station + "/observations/latest";
}

// Every station is named "<id> Airport" and sits at 43 N, 79 W.
std::string stationList(const std::vector<std::string>& ids) {
    // Starts as an explicit array so that no stations still gives "features": [] rather than null.
    json features = json::array();
    for (const auto& id : ids) {
        features.push_back({{"properties", {{"stationIdentifier", id}, {"name", id + " Airport"}}},
                            {"geometry", {{"type", "Point"}, {"coordinates", {-79.0, 43.0}}}}});
    }
    return json{{"features", features}}.dump();
}

// Describes one observation document. A value left unset is omitted from the document instead of
// being written as null.
struct Observed {
    std::string station;
    std::string timestamp;
    std::optional<double> temperature;
    std::optional<std::string> name = std::nullopt;
    std::optional<Coordinate> coordinate = std::nullopt;
};

FakeTransport::Answer observation(const Observed& observed) {
    json properties = {{"stationId", observed.station}, {"timestamp", observed.timestamp}};
    if (observed.temperature) {
        properties["temperature"] = {{"unitCode", "wmoUnit:degC"},
                                     {"value", *observed.temperature}};
    }
    if (observed.name) {
        properties["stationName"] = *observed.name;
    }
    json document = {{"properties", properties}};
    if (observed.coordinate) {
        // GeoJSON order, longitude first.
        document["geometry"] = {
            {"type", "Point"},
            {"coordinates", {observed.coordinate->longitude, observed.coordinate->latitude}}};
    }
    return FakeTransport::ok(document.dump());
}

// Ages in the cases are counted back from 18:00 UTC. The dereference relies on the text being a
// valid date.
const Date now = *NWSDecoding::date("2025-01-15T18:00:00Z");

// Runs the walk for the fixed point; the stop token is empty unless a test wants to cancel.
Fetched<StationObservation> latest(NWSServiceHarness& harness, std::stop_token stop = {}) {
    return harness.service.latestObservation(buffaloPoint(), {42.9, -78.9}, std::move(stop));
}

// An observation is usable when it has a temperature and is less than 9000 s old. At 18:00:00, one
// from 15:30:00 is exactly 9000 s old and is passed over, while one from 15:30:01 is 8999 s old
// and is taken. If none of the first three is usable, the first one that could be read comes back;
// if all of them failed, the last error does.
TEST(NWSServiceObservationTests, WalksTheFirstThreeStationsUntilOneIsUsable) {
    const std::vector<std::string> five = {"KAAA", "KBBB", "KCCC", "KDDD", "KEEE"};
    // Either the station whose observation comes back, or the error that comes back.
    using Outcome = std::variant<std::string, WeatherError>;
    struct Case {
        const char* name;
        std::vector<std::string> stations;
        // The answer waiting at each station. Some cases also script a station that must not be
        // reached, so a walk that goes too far gets a good answer and shows up in the result or
        // the requests.
        std::vector<std::pair<std::string, FakeTransport::Answer>> answers;
        Outcome outcome;
        // Stations in the order they must be asked, without the list request, which the test puts
        // in front.
        std::vector<std::string> asked;
    };
    // In the case with identifiers that are not plain, the two skipped entries still count towards
    // the first three. KCCC is the third, so its old observation comes back although KDDD has a
    // recent one.
    const Case cases[] = {
        {"no temperature, then one an hour old",
         five,
         {{"KAAA", observation({"KAAA", "2025-01-15T17:50:00Z", std::nullopt})},
          {"KBBB", observation({"KBBB", "2025-01-15T17:00:00Z", -2.0})},
          {"KCCC", observation({"KCCC", "2025-01-15T17:55:00Z", -1.0})}},
         "KBBB",
         {"KAAA", "KBBB"}},
        {"three hours old, then two failures",
         five,
         {{"KAAA", observation({"KAAA", "2025-01-15T15:00:00Z", -4.0})},
          {"KBBB", FakeTransport::status(500)},
          {"KCCC", FakeTransport::status(503)}},
         "KAAA",
         {"KAAA", "KBBB", "KCCC"}},
        {"none usable gives the first answer",
         five,
         {{"KAAA", observation({"KAAA", "2025-01-15T14:00:00Z", -4.0})},
          {"KBBB", observation({"KBBB", "2025-01-15T17:00:00Z", std::nullopt})},
          {"KCCC", FakeTransport::status(500)}},
         "KAAA",
         {"KAAA", "KBBB", "KCCC"}},
        {"all three fail with the last error",
         five,
         {{"KAAA", FakeTransport::status(500)},
          {"KBBB", FakeTransport::status(503)},
          {"KCCC", FakeTransport::status(404)},
          {"KDDD", observation({"KDDD", "2025-01-15T17:55:00Z", -1.0})}},
         WeatherError::http(404),
         {"KAAA", "KBBB", "KCCC"}},
        {"exactly 9000 s old is not usable, 8999 s is",
         five,
         {{"KAAA", observation({"KAAA", "2025-01-15T15:30:00Z", -4.0})},
          {"KBBB", observation({"KBBB", "2025-01-15T15:30:01Z", -3.0})}},
         "KBBB",
         {"KAAA", "KBBB"}},
        {"identifiers that are not plain are passed over",
         {"../KAAA", "KB%2FB", "KCCC", "KDDD"},
         {{"KCCC", observation({"KCCC", "2025-01-15T14:00:00Z", -4.0})},
          {"KDDD", observation({"KDDD", "2025-01-15T17:55:00Z", -1.0})}},
         "KCCC",
         {"KCCC"}},
        {"no station at all",
         {},
         {},
         WeatherError::decoding("an observation (no nearby station reported)"),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NWSServiceHarness harness;
        // Needed before the walk, since usability depends on the harness clock.
        harness.clock.set(now);
        harness.serve(stationsURL, stationList(c.stations));
        for (const auto& [station, answer] : c.answers) {
            harness.transport->answer(observationURL(station), answer);
        }

        // Stays empty if the call throws, so the checks below can tell an observation from an
        // error.
        std::optional<Fetched<StationObservation>> result;
        const auto error = weatherErrorOf([&] { result = latest(harness); });

        if (const auto* station = std::get_if<std::string>(&c.outcome)) {
            ASSERT_TRUE(result.has_value()) << error->detail();
            EXPECT_EQ(result->value.stationID, *station);
            EXPECT_EQ(result->fetchedAt, harness.clock.now());
            EXPECT_EQ(result->source, DataSource::nws);
            EXPECT_FALSE(result->isFallback());
        } else {
            EXPECT_EQ(error, std::get<WeatherError>(c.outcome));
        }
        std::vector<std::string> expected = {stationsURL};
        for (const auto& station : c.asked) {
            expected.push_back(observationURL(station));
        }
        // Compares the whole sequence, so an extra, missing or reordered request fails the case.
        EXPECT_EQ(harness.requestedURLs(), expected);
    }
}

// The observation's own name and position win, and the station list supplies whichever is absent.
// The listed values, "KAAA Airport" and 43 N, 79 W, differ from the observed ones, so a mix-up
// between the two sources would show.
TEST(NWSServiceObservationTests, StationListFillsOnlyWhatTheObservationLacks) {
    struct Case {
        const char* name;
        Observed observed;
        std::string stationName;
        Coordinate coordinate;
    };
    const Case cases[] = {
        {"own name, no position",
         {"KAAA", "2025-01-15T17:00:00Z", -2.0, "Buffalo Niagara Intl"},
         "Buffalo Niagara Intl",
         {43.0, -79.0}},
        {"own position, no name",
         {"KAAA", "2025-01-15T17:00:00Z", -2.0, std::nullopt, Coordinate{42.94, -78.73}},
         "KAAA Airport",
         {42.94, -78.73}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NWSServiceHarness harness;
        harness.clock.set(now);
        harness.serve(stationsURL, stationList({"KAAA"}));
        harness.transport->answer(observationURL("KAAA"), observation(c.observed));

        const auto result = latest(harness);

        EXPECT_EQ(result.value.stationName, c.stationName);
        EXPECT_EQ(result.value.stationCoordinate, c.coordinate);
    }
}

// Without a list there is nothing to walk, so the list's error comes back as it is and no station
// is asked.
TEST(NWSServiceObservationTests, StationListFailurePassesOnUnchanged) {
    NWSServiceHarness harness;
    harness.fail(stationsURL, 404);

    EXPECT_EQ(weatherErrorOf([&] { latest(harness); }), WeatherError::http(404));
    EXPECT_EQ(harness.requestedURLs(), std::vector<std::string>{stationsURL});
}

// The stop token has to be checked between steps, not just when a request is sent. The addresses
// alone could not show a missing check, because a walk that carried on would read the cached
// answers and send nothing more; the thrown error is what proves it.
TEST(NWSServiceObservationTests, CancellationBetweenRequestsEndsTheWalkEvenWithCachedAnswers) {
    // A first walk over another list leaves the later walk's observations in the cache, where
    // the client would hand them out without a request.
    const std::string warmURL = "https://api.weather.gov/gridpoints/BUF/36,47/stations";
    struct Case {
        const char* name;
        // Stations in the list used for the first walk, and so the ones whose observations are
        // cached.
        std::vector<std::string> warmed;
        std::string cancelledAfter;
        std::vector<std::string> requested;
    };
    const Case cases[] = {
        {"after the station list",
         {"KAAA", "KBBB"},
         stationsURL,
         {warmURL, observationURL("KAAA"), observationURL("KBBB"), stationsURL}},
        {"after the first observation",
         {"KBBB"},
         observationURL("KAAA"),
         {warmURL, observationURL("KBBB"), stationsURL, observationURL("KAAA")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NWSServiceHarness harness;
        harness.clock.set(now);
        harness.serve(warmURL, stationList(c.warmed));
        harness.serve(stationsURL, stationList({"KAAA", "KBBB"}));
        // Six hours old, so the walk does not stop at KAAA but goes on to KBBB, which is recent.
        // This is how the first case caches both stations in a single walk.
        harness.transport->answer(observationURL("KAAA"),
                                  observation({"KAAA", "2025-01-15T12:00:00Z", -4.0}));
        harness.transport->answer(observationURL("KBBB"),
                                  observation({"KBBB", "2025-01-15T17:00:00Z", -4.0}));
        PointInfo warm = buffaloPoint();
        // Another list address, so that the later walk still has to request its own station list.
        warm.stationsURL = warmURL;
        harness.service.latestObservation(warm, {}, {});
        std::stop_source source;
        // Requests the stop at the moment the named address is answered, which puts it exactly
        // between two steps of the walk.
        harness.cancelling->cancelWhenAnswered(c.cancelledAfter, source);

        EXPECT_THROW(latest(harness, source.get_token()), CancellationError);
        EXPECT_EQ(harness.requestedURLs(), c.requested);
    }
}

// A cancelled request must not be treated like a station that failed. KBBB has a recent
// observation ready, so a walk that moved on to it would return normally instead of throwing.
TEST(NWSServiceObservationTests, CancellationDuringAnObservationRequestIsNoStationFailure) {
    NWSServiceHarness harness;
    harness.clock.set(now);
    harness.serve(stationsURL, stationList({"KAAA", "KBBB"}));
    harness.transport->answer(observationURL("KBBB"),
                              observation({"KBBB", "2025-01-15T17:00:00Z", -4.0}));
    // Keeps the KAAA request waiting, so the stop arrives while it is in progress.
    harness.transport->hold(observationURL("KAAA"));
    std::stop_source source;

    // Runs on another thread, because the call blocks on the held request.
    auto call = std::async(std::launch::async, [&] { return latest(harness, source.get_token()); });
    // Waits for the list request and the KAAA request. Stopping sooner would test cancellation
    // between requests instead.
    EXPECT_TRUE(harness.transport->waitForSends(2));
    source.request_stop();

    // get() rethrows what the call threw on its own thread.
    EXPECT_THROW(call.get(), CancellationError);
    EXPECT_EQ(harness.requestedURLs(),
              (std::vector<std::string>{stationsURL, observationURL("KAAA")}));
}

} // namespace
} // namespace velmora
