/*
 * Covers the JSON form, equality and hash of a station observation. Two fixtures mark the
 * extremes: minimal() sets just the station and time, complete() fills in every member. Absent
 * values are left out when writing, and null reads as absent for the optional members tested. A
 * wrong type fails the whole document rather than dropping the one value.
 */
#include "ZodezudArir/Models/StationObservation.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

// Members not named in the designated initializer keep their defaults, which the tests expect to
// be absent values, not zeros.
StationObservation minimal() {
    return StationObservation{.stationID = "KBUF", .timestamp = Date(758644200.5)};
}

StationObservation complete() {
    return StationObservation{.stationID = "KBUF",
                              .stationName = "Buffalo Niagara International Airport",
                              .stationCoordinate = Coordinate{42.9408, -78.7358},
                              .timestamp = Date(758644200.5),
                              .textDescription = "Light Snow",
                              .temperatureC = -3.9,
                              .dewpointC = -6.1,
                              .windDirectionDegrees = 250,
                              .windSpeedKmh = 31.5,
                              .windGustKmh = 48.2,
                              .windChillC = -11.2,
                              .heatIndexC = -0.0,
                              .relativeHumidity = 84.7,
                              .visibilityMeters = 1609.34,
                              .pressurePa = 101660,
                              .precipitationLast3hMM = 0.25};
}

TEST(StationObservationTests, MinimalObservationEncodesToItsTwoRequiredKeys) {
    const nlohmann::json json = minimal();
    EXPECT_EQ(json, nlohmann::json::parse(R"({"stationID": "KBUF", "timestamp": 758644200.5})"));
    EXPECT_EQ(json.get<StationObservation>(), minimal());
}

TEST(StationObservationTests, CompleteObservationRoundTripsThroughText) {
    const nlohmann::json json = complete();
    // Sixteen is the number of members set in complete(), so a new member that is not written or
    // not added to the fixture needs attention here.
    EXPECT_EQ(json.size(), 16u);
    EXPECT_EQ(json.at("stationCoordinate"),
              nlohmann::json::parse(R"({"latitude": 42.9408, "longitude": -78.7358})"));
    // Going through dump() and parse() also tests number formatting: values such as 1609.34 must
    // come back as the same double.
    EXPECT_EQ(nlohmann::json::parse(json.dump()).get<StationObservation>(), complete());
}

TEST(StationObservationTests, DecodingToleratesNullsUnknownKeysAndTextTimestamps) {
    // The integer -6 must be accepted for a floating-point member, and the unknown key must be
    // skipped so that documents with extra members stay readable.
    const auto observation = nlohmann::json::parse(R"({
        "stationID": "KBUF", "timestamp": "2025-01-15T14:30:00Z", "temperatureC": null,
        "stationCoordinate": null, "addedInALaterVersion": {"x": 1}, "dewpointC": -6
    })")
                                 .get<StationObservation>();
    EXPECT_EQ(observation.timestamp, Date(758644200));
    EXPECT_FALSE(observation.temperatureC);
    EXPECT_FALSE(observation.stationCoordinate);
    EXPECT_EQ(observation.dewpointC, -6.0);
}

TEST(StationObservationTests, DecodingFailsOnMissingOrMistypedMembers) {
    // Null is refused for the required timestamp though it is allowed for optional members. The
    // half-filled coordinate shows that an error in a nested object is passed on instead of making
    // the coordinate absent.
    const char* const documents[] = {
        R"({"timestamp": 0})",
        R"({"stationID": "KBUF"})",
        R"({"stationID": "KBUF", "timestamp": null})",
        R"({"stationID": 7, "timestamp": 0})",
        R"({"stationID": "KBUF", "timestamp": "yesterday"})",
        R"({"stationID": "KBUF", "timestamp": 0, "temperatureC": "-3.9"})",
        R"({"stationID": "KBUF", "timestamp": 0, "windSpeedKmh": true})",
        R"({"stationID": "KBUF", "timestamp": 0, "stationCoordinate": {"latitude": 1}})",
        R"(["KBUF", 0])",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        EXPECT_THROW((void)nlohmann::json::parse(document).get<StationObservation>(),
                     nlohmann::json::exception);
    }
}

TEST(StationObservationTests, EqualityTellsAbsentFromZeroButNotZeroFromNegativeZero) {
    StationObservation noGust = minimal();
    StationObservation calmGust = minimal();
    calmGust.windGustKmh = 0.0;
    // No gust reported and a gust of zero are different observations.
    EXPECT_NE(noGust, calmGust);

    StationObservation negativeZero = minimal();
    negativeZero.windGustKmh = -0.0;
    EXPECT_EQ(calmGust, negativeZero);
    // 0.0 and -0.0 compare equal but differ in their bits, so a hash over the raw bytes would
    // break the rule that equal values hash alike.
    EXPECT_EQ(calmGust.hash(), negativeZero.hash());
}

} // namespace
} // namespace velmora
