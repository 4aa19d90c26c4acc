/*
 * Checks how National Weather Service alert documents become WeatherAlert values, first with small
 * hand-built features and then with recorded collections. The helpers build on each other:
 * feature() wraps properties, alerts() wraps features into a document and decodes its text, and
 * onlyAlert() insists on a single result. The tests separate three outcomes that must not be
 * confused: an absent value takes a default, a feature without an identifier or event is dropped,
 * and a member of the wrong type fails the whole document.
 */
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Support/DecodingFailure.h"
#include "ZodezudArir/Support/RecordedDocumentTest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using nlohmann::json;

// Members of extra are merged beside "properties", not into it, which is how tests set the
// feature's own id or geometry. update() overwrites equal keys, so extra could also replace "type"
// or "properties".
json feature(json properties, json extra = json::object()) {
    json result = {{"type", "Feature"}, {"properties", std::move(properties)}};
    result.update(extra);
    return result;
}

// Goes through serialised text because the decoder takes a document as a string, so parsing is
// exercised too. The wrapper holds nothing but "features", which shows that the decoder needs no
// collection type.
std::vector<WeatherAlert> alerts(const json& features) {
    return NWSDecoding::alerts(json{{"features", features}}.dump());
}

WeatherAlert onlyAlert(const json& properties, json extra = json::object()) {
    const auto read = alerts(json::array({feature(properties, std::move(extra))}));
    // ASSERT_ macros cannot be used in a function that returns a value, so a wrong count is
    // recorded with ADD_FAILURE and a default alert is returned. The caller's comparisons then
    // still run, without calling front() on an empty vector.
    if (read.size() != 1) {
        ADD_FAILURE() << read.size() << " alerts read";
        return {};
    }
    return read.front();
}

// Compares the whole structure, so a changed default shows up in whichever field it belongs to.
// Absent optional fields stay empty, while severity, urgency, certainty, status and message type
// get fixed words, and the web link is built from the identifier.
TEST(NWSDecodingAlertsTests, SilentPropertiesTakeTheDefaults) {
    EXPECT_EQ(onlyAlert({{"id", "A"}, {"event", ""}}),
              (WeatherAlert{.id = "A",
                            .event = "",
                            .headline = std::nullopt,
                            .description = "",
                            .instruction = std::nullopt,
                            .severity = "Unknown",
                            .urgency = "Unknown",
                            .certainty = "Unknown",
                            .status = "Actual",
                            .messageType = "Alert",
                            .sent = std::nullopt,
                            .effective = std::nullopt,
                            .onset = std::nullopt,
                            .expires = std::nullopt,
                            .ends = std::nullopt,
                            .senderName = std::nullopt,
                            .areaDescription = "",
                            .affectedZones = {},
                            .geometry = std::nullopt,
                            .webURL = "https://alerts.weather.gov/search?id=A",
                            .references = {}}));
}

TEST(NWSDecodingAlertsTests, ReadsEveryNamedProperty) {
    // The values differ from the defaults in the test above, so a property read under a wrong name
    // would be noticed. The description keeps its leading space and line break because text is not
    // trimmed. Of the three references, the one with a null identifier and the one without any are
    // skipped, which leaves a single entry.
    const auto alert = onlyAlert(
        {{"id", "urn:oid:2.49.0.1.840.0.1"},
         {"event", "Lake Effect Snow Warning"},
         {"headline", "Lake Effect Snow Warning issued"},
         {"description", " Heavy lake effect snow.\n"},
         {"instruction", "Stay off the roads."},
         {"severity", "Severe"},
         {"urgency", "Expected"},
         {"certainty", "Likely"},
         {"status", "Test"},
         {"messageType", "Update"},
         {"sent", "2024-01-15T06:00:00-05:00"},
         {"effective", "2024-01-15T11:00:00.250Z"},
         {"onset", "2024-01-15T11:00:00+00:00"},
         {"expires", "2024-01-16T11:00:00+00:00"},
         {"ends", "2024-01-17T11:00:00+00:00"},
         {"senderName", "NWS Buffalo NY"},
         {"areaDesc", "Northern Erie; Southern Erie"},
         {"affectedZones",
          {"https://api.weather.gov/zones/forecast/NYZ010",
           "https://api.weather.gov/zones/forecast/NYZ085"}},
         {"references",
          {{{"identifier", nullptr}}, {{"identifier", "urn:oid:earlier"}}, json::object()}},
         {"web", "http://www.weather.gov"}});
    // The base for the instants below. The sent time is 06:00 at offset -05:00, which is the same
    // moment as 11:00 UTC, and the .250 in the effective time adds a quarter of a second.
    const Date eleven = Date::fromUnixSeconds(1705316400); // 2024-01-15T11:00:00Z
    EXPECT_EQ(alert.headline, "Lake Effect Snow Warning issued");
    EXPECT_EQ(alert.description, " Heavy lake effect snow.\n");
    EXPECT_EQ(alert.instruction, "Stay off the roads.");
    EXPECT_EQ(alert.severity, "Severe");
    EXPECT_EQ(alert.urgency, "Expected");
    EXPECT_EQ(alert.certainty, "Likely");
    EXPECT_EQ(alert.status, "Test");
    EXPECT_EQ(alert.messageType, "Update");
    EXPECT_EQ(alert.sent, eleven);
    EXPECT_EQ(alert.effective, eleven + 0.25);
    EXPECT_EQ(alert.onset, eleven);
    EXPECT_EQ(alert.expires, eleven + 86400);
    EXPECT_EQ(alert.ends, eleven + 2 * 86400);
    EXPECT_EQ(alert.senderName, "NWS Buffalo NY");
    EXPECT_EQ(alert.areaDescription, "Northern Erie; Southern Erie");
    EXPECT_EQ(alert.affectedZones,
              (std::vector<std::string>{"https://api.weather.gov/zones/forecast/NYZ010",
                                        "https://api.weather.gov/zones/forecast/NYZ085"}));
    EXPECT_EQ(alert.references, std::vector<std::string>{"urn:oid:earlier"});
    EXPECT_EQ(alert.webURL, "http://www.weather.gov");
}

TEST(NWSDecodingAlertsTests, FeaturesWithoutIdentifierOrEventAreDropped) {
    // Three of the six survive. The feature's own id stands in when the properties have none, as
    // in the fifth entry, but does not replace one that is present, as in the sixth. An event that
    // is null counts as missing.
    const auto read = alerts(json::array({
        feature({{"id", "first"}, {"event", "Flood Watch"}}),
        feature({{"id", "no event"}}),
        feature({{"id", "null event"}, {"event", nullptr}}),
        feature({{"event", "Flood Watch"}}),
        feature({{"event", "Flood Watch"}}, {{"id", "https://api.weather.gov/alerts/urn:x"}}),
        feature({{"id", ""}, {"event", "Flood Watch"}}, {{"id", "feature id"}}),
    }));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].id, "first");
    EXPECT_EQ(read[1].id, "https://api.weather.gov/alerts/urn:x");
    // The link is built from the identifier finally chosen, here the feature's own. Its colons and
    // slashes stay as they are.
    EXPECT_EQ(read[1].webURL,
              "https://alerts.weather.gov/search?id=https://api.weather.gov/alerts/urn:x");
    EXPECT_EQ(read[2].id, "");
    // A document with no features is a valid, empty result and not a decoding failure.
    EXPECT_TRUE(alerts(json::array()).empty());
}

// Text that cannot be read as an instant empties that one field, and a date without a time of day
// counts as such text. This leniency covers strings and null only: a number in the same place
// fails the document, as the "numeric sent" case further down shows.
TEST(NWSDecodingAlertsTests, UnreadableInstantsAreLeftOutAndTheAlertStays) {
    const auto alert = onlyAlert({{"id", "A"},
                                  {"event", "Flood Watch"},
                                  {"sent", ""},
                                  {"effective", "date:now -2 minutes"},
                                  {"onset", "2024-01-15"},
                                  {"expires", nullptr},
                                  {"ends", "2024-01-15T11:00:00Z"}});
    EXPECT_EQ(alert.sent, std::nullopt);
    EXPECT_EQ(alert.effective, std::nullopt);
    EXPECT_EQ(alert.onset, std::nullopt);
    EXPECT_EQ(alert.expires, std::nullopt);
    EXPECT_EQ(alert.ends, Date::fromUnixSeconds(1705316400));
}

TEST(NWSDecodingAlertsTests, TheWebLinkIsKeptOnlyForHttpAndHttps) {
    const struct {
        const char* id;
        // Held as JSON rather than as a string so that a case can also pass null.
        json web;
        std::string expected;
    } cases[] = {
        {"A", "https://www.weather.gov/buf/", "https://www.weather.gov/buf/"},
        {"A", "http://www.weather.gov", "http://www.weather.gov"},
        {"urn:oid:2.49.0.1.840.0.abc", "ftp://www.weather.gov/x",
         "https://alerts.weather.gov/search?id=urn:oid:2.49.0.1.840.0.abc"},
        {"A", "HTTPS://www.weather.gov", "https://alerts.weather.gov/search?id=A"},
        {"A", "mailto:nws@noaa.gov", "https://alerts.weather.gov/search?id=A"},
        {"A", "www.weather.gov", "https://alerts.weather.gov/search?id=A"},
        {"A", "https://www.weather .gov", "https://alerts.weather.gov/search?id=A"},
        {"A", "", "https://alerts.weather.gov/search?id=A"},
        {"A", nullptr, "https://alerts.weather.gov/search?id=A"},
        {"a b#c/d?e", nullptr, "https://alerts.weather.gov/search?id=a%20b%23c/d?e"},
        {"x&admin=1", nullptr, "https://alerts.weather.gov/search?id=x%26admin%3D1"},
        {"caf\u00e9", nullptr, "https://alerts.weather.gov/search?id=caf%C3%A9"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.web.dump() + " " + testCase.id);
        EXPECT_EQ(onlyAlert({{"id", testCase.id}, {"event", "Flood Watch"}, {"web", testCase.web}})
                      .webURL,
                  testCase.expected);
    }
}

TEST(NWSDecodingAlertsTests, OnlyPolygonGeometriesGiveTheAlertAShape) {
    // GeoJSON writes longitude before latitude, while Coordinate takes latitude first, so the pair
    // -78, 42 must arrive as 42, -78 in the shape below. The repeated closing point is kept.
    const json ring = {{-78, 42}, {-78, 43}, {-79, 43}, {-78, 42}};
    const GeoShape shape{{GeoPolygon{{{{42, -78}, {43, -78}, {43, -79}, {42, -78}}}}}};
    const struct {
        const char* name;
        json geometry;
        std::optional<GeoShape> expected;
    } cases[] = {
        {"polygon", {{"type", "Polygon"}, {"coordinates", {ring}}}, shape},
        {"multipolygon", {{"type", "MultiPolygon"}, {"coordinates", {{ring}}}}, shape},
        {"point", {{"type", "Point"}, {"coordinates", {-78, 42}}}, std::nullopt},
        {"null", nullptr, std::nullopt},
        {"collection",
         {{"type", "GeometryCollection"}, {"geometries", json::array()}},
         std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(
            onlyAlert({{"id", "A"}, {"event", "Flood Watch"}}, {{"geometry", testCase.geometry}})
                .geometry,
            testCase.expected);
    }
}

// Each bad feature follows a good one, so a decoder that returned what it had read so far, or
// skipped the bad entry, would be caught. The case of the dropped feature matters for the order of
// work: it has no event and would be left out, yet its numeric severity still fails the document,
// so members have to be read before the decision to drop.
TEST(NWSDecodingAlertsTests, ABadFeatureFailsTheWholeDocument) {
    const json good = feature({{"id", "good"}, {"event", "Flood Watch"}});
    const struct {
        const char* name;
        json feature;
    } cases[] = {
        {"no properties", {{"id", "x"}, {"type", "Feature"}}},
        {"null properties", {{"properties", nullptr}}},
        {"numeric headline", feature({{"id", "x"}, {"event", "E"}, {"headline", 5}})},
        {"numeric event", feature({{"id", "x"}, {"event", 5}})},
        {"numeric id", feature({{"id", 5}, {"event", "E"}})},
        {"numeric feature id", feature({{"event", "E"}}, {{"id", 5}})},
        {"dropped feature with a mistyped member", feature({{"id", "x"}, {"severity", 1}})},
        {"numeric sent", feature({{"id", "x"}, {"event", "E"}, {"sent", 1705316400}})},
        {"zones not an array", feature({{"id", "x"}, {"event", "E"}, {"affectedZones", "NYZ010"}})},
        {"zone that is no URL",
         feature({{"id", "x"}, {"event", "E"}, {"affectedZones", {"not a zone"}}})},
        {"numeric zone", feature({{"id", "x"}, {"event", "E"}, {"affectedZones", {1}}})},
        {"reference not an object", feature({{"id", "x"}, {"event", "E"}, {"references", {"y"}}})},
        {"numeric reference identifier",
         feature({{"id", "x"}, {"event", "E"}, {"references", {{{"identifier", 1}}}}})},
        {"numeric web", feature({{"id", "x"}, {"event", "E"}, {"web", 1}})},
        {"geometry without a type",
         feature({{"id", "x"}, {"event", "E"}}, {{"geometry", {{"coordinates", json::array()}}}})},
        {"polygon without coordinates",
         feature({{"id", "x"}, {"event", "E"}}, {{"geometry", {{"type", "Polygon"}}}})},
        {"feature not an object", "alert"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(decodingFailure([&] {
                      alerts(json::array({good, testCase.feature}));
                  }),
                  "the alerts");
    }
    // Whole documents that are broken or have no usable "features" array, including one cut off in
    // the middle. Malformed JSON and a wrong structure must be reported under the same name.
    for (const std::string body :
         {"", "{}", "[]", R"({"features": null})", R"({"features": {}})", R"({"features": [)"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(decodingFailure([&] { NWSDecoding::alerts(body); }), "the alerts");
    }
}

using NWSDecodingRecordedAlertsTests = RecordedDocumentTest;

// The same 529 alerts are recorded twice, here with absolute times and below with relative ones,
// so that the two results can be compared entry by entry.
constexpr const char* nationalAnchored =
    "derived/wxgov_alerts_active_national_529_anchored-2025-12-15T21-53Z.json";
constexpr const char* nationalRelative =
    "nws-api/wxgov_alerts_active_2025-12-15_national_529_RELDATES.json";

TEST_F(NWSDecodingRecordedAlertsTests, ReadsTheNationalCollection) {
    const auto read = NWSDecoding::alerts(recorded(nationalAnchored));
    ASSERT_EQ(read.size(), 529u);
    // The predicate returns the optional itself, which counts as true when it holds a shape.
    EXPECT_EQ(std::count_if(read.begin(), read.end(), [](const auto& a) { return a.geometry; }),
              19);
    EXPECT_EQ(std::count_if(read.begin(), read.end(),
                            [](const auto& a) { return !a.references.empty(); }),
              151);
    EXPECT_EQ(std::count_if(read.begin(), read.end(),
                            [](const auto& a) { return a.messageType == "Update"; }),
              151);
    // Only these three instants are required of every alert. An end time is not, since the last
    // alert in this collection has none.
    EXPECT_TRUE(std::all_of(read.begin(), read.end(), [](const auto& a) {
        return a.webURL == "http://www.weather.gov" && a.sent && a.effective && a.expires;
    }));

    const auto& first = read.front();
    EXPECT_EQ(first.id, "urn:oid:2.49.0.1.840.0.ec697a7e3e7d106516aa91b3e6496b24aaec70fb.001.1");
    EXPECT_EQ(first.event, "Flash Flood Warning");
    EXPECT_EQ(first.severity, "Severe");
    EXPECT_EQ(first.urgency, "Immediate");
    EXPECT_EQ(first.certainty, "Likely");
    EXPECT_EQ(first.messageType, "Update");
    EXPECT_EQ(first.sent, Date::fromUnixSeconds(1765835506));
    EXPECT_EQ(first.ends, Date::fromUnixSeconds(1765861126));
    EXPECT_EQ(first.senderName, "NWS Seattle WA");
    EXPECT_EQ(first.areaDescription, "King, WA");
    EXPECT_EQ(first.affectedZones,
              std::vector<std::string>{"https://api.weather.gov/zones/county/WAC033"});
    EXPECT_EQ(first.references,
              (std::vector<std::string>{
                  "urn:oid:2.49.0.1.840.0.63a42e39f3aa3d224af13646ee40a935639cefa6.001.1",
                  "urn:oid:2.49.0.1.840.0.d078df0fdbc73df3011748fcd9b3c81e69b7c7a2.001.1"}));
    // These stop the test early, because the lines after them dereference the geometry and index
    // its first polygon.
    ASSERT_TRUE(first.geometry.has_value());
    ASSERT_EQ(first.geometry->polygons.size(), 1u);
    EXPECT_EQ(first.geometry->polygons[0].outer().size(), 9u);
    EXPECT_EQ(first.geometry->polygons[0].outer().front(), (Coordinate{47.45, -122.24}));
    // The point lies 0.005 degrees south of the first corner, just inside the outline. Exchanging
    // latitude and longitude anywhere on the way would put it far outside.
    EXPECT_TRUE(first.geometry->contains({47.445, -122.24}));
    EXPECT_TRUE(first.headline.has_value());
    EXPECT_TRUE(first.instruction.has_value());

    // The opposite extreme to the first alert: no end time, no references and no shape, but
    // several zones. Its missing end time stays empty and is not filled from the expiry.
    const auto& last = read.back();
    EXPECT_EQ(last.id, "urn:oid:2.49.0.1.840.0.c79aa9e1226a190607bef00a2522125df881c009.001.1");
    EXPECT_EQ(last.event, "Special Weather Statement");
    EXPECT_EQ(last.messageType, "Alert");
    EXPECT_EQ(last.expires, Date::fromUnixSeconds(1765912426));
    EXPECT_EQ(last.ends, std::nullopt);
    EXPECT_EQ(last.senderName, "NWS Pendleton OR");
    EXPECT_EQ(last.affectedZones.size(), 6u);
    EXPECT_EQ(last.affectedZones.front(), "https://api.weather.gov/zones/forecast/ORZ509");
    EXPECT_TRUE(last.references.empty());
    EXPECT_EQ(last.geometry, std::nullopt);
}

TEST_F(NWSDecodingRecordedAlertsTests, RelativeTimesLeaveOnlyTheInstantsOut) {
    auto anchored = NWSDecoding::alerts(recorded(nationalAnchored));
    const auto relative = NWSDecoding::alerts(recorded(nationalRelative));
    // Must stop the test on a mismatch, since the loop indexes both lists with one counter.
    ASSERT_EQ(relative.size(), anchored.size());
    for (std::size_t i = 0; i < anchored.size(); ++i) {
        auto& alert = anchored[i];
        // With the five instants cleared, the absolute version must equal the relative one in
        // every other field. This shows that unreadable times neither drop an alert nor disturb
        // its order or remaining content.
        alert.sent = alert.effective = alert.onset = alert.expires = alert.ends = std::nullopt;
        EXPECT_EQ(relative[i], alert) << i;
    }
}

TEST_F(NWSDecodingRecordedAlertsTests, ReadsTheZoneCollections) {
    const auto buffalo =
        NWSDecoding::alerts(recorded("derived/wxgov_alerts_NY_and_lakes_subset_anchored.json"));
    ASSERT_EQ(buffalo.size(), 13u);
    EXPECT_EQ(buffalo.front().event, "Small Craft Advisory");
    EXPECT_EQ(buffalo.back().event, "Lake Effect Snow Warning");
    EXPECT_EQ(buffalo.back().severity, "Extreme");
    EXPECT_EQ(buffalo.back().affectedZones,
              (std::vector<std::string>{"https://api.weather.gov/zones/forecast/NYZ007",
                                        "https://api.weather.gov/zones/forecast/NYZ008"}));

    // An identifier here need not be a URN, and a link built from one needs no escaping when it
    // holds just letters, digits and hyphens. The size is asserted before the second entry is
    // indexed.
    const auto portland =
        NWSDecoding::alerts(recorded("nws-api/pynws_alerts_active_zone_second.json"));
    ASSERT_EQ(portland.size(), 2u);
    EXPECT_EQ(portland[1].id, "NWS-IDP-PROD-3965873-001");
    EXPECT_EQ(portland[1].webURL, "https://alerts.weather.gov/search?id=NWS-IDP-PROD-3965873-001");
    EXPECT_EQ(portland[1].affectedZones.size(), 11u);
    EXPECT_EQ(portland[1].references.front(), "NWS-IDP-PROD-3964821-001");
    EXPECT_EQ(portland[1].ends, Date::fromUnixSeconds(1577037600)); // 2019-12-22T10:00:00-08:00
    EXPECT_EQ(NWSDecoding::alerts(recorded("nws-api/pynws_alerts_active_zone.json")).size(), 1u);
}

} // namespace
} // namespace velmora
