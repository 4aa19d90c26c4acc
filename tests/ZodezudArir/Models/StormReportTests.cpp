/*
 * Pins the identity, snow logic and JSON form of a storm report. Tests change single members of
 * the snowReport() fixture and compare the result with it or with a literal. The identity is a
 * joined text built from some of the fields, whereas equality looks at the descriptive fields too,
 * so two reports can share an id and still be unequal. Snowfall depends on three things at once:
 * the event, the magnitude and its unit.
 */
#include "ZodezudArir/Models/StormReport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

// Designated initializers must follow the declaration order of the members; those left out stay
// absent.
StormReport snowReport() {
    return StormReport{.time = Date::fromUnixSeconds(100),
                       .event = "SNOW",
                       .location = "2 N TOWN",
                       .magnitude = 6,
                       .magnitudeUnit = "INCH",
                       .office = "BUF"};
}

// The id takes the form office|seconds|event|location|magnitude, with seconds counted from 1970. A
// missing magnitude leaves the last part empty but keeps its bar.
TEST(StormReportTests, IdentityJoinsOfficeTimeEventLocationAndMagnitude) {
    const struct {
        const char* name;
        double unixSeconds;
        std::optional<double> magnitude;
        const char* id;
    } cases[] = {
        {"whole magnitude", 100, 6.0, "BUF|100|SNOW|2 N TOWN|6.0"},
        {"no magnitude", 100, std::nullopt, "BUF|100|SNOW|2 N TOWN|"},
        {"fractional magnitude", 100, 0.75, "BUF|100|SNOW|2 N TOWN|0.75"},
        {"one decimal", 100, 12.5, "BUF|100|SNOW|2 N TOWN|12.5"},
        {"shortest round trip", 100, 0.1, "BUF|100|SNOW|2 N TOWN|0.1"},
        {"large whole magnitude", 100, 1000, "BUF|100|SNOW|2 N TOWN|1000.0"},
        {"fraction of a second cut", 100.9, 6.0, "BUF|100|SNOW|2 N TOWN|6.0"},
        {"half a second before 1970", -0.5, 6.0, "BUF|0|SNOW|2 N TOWN|6.0"},
        {"1.5 s before 1970", -1.5, 6.0, "BUF|-1|SNOW|2 N TOWN|6.0"},
        {"a recent time", 1736951400, 6.0, "BUF|1736951400|SNOW|2 N TOWN|6.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StormReport report = snowReport();
        report.time = Date::fromUnixSeconds(c.unixSeconds);
        report.magnitude = c.magnitude;
        EXPECT_EQ(report.id(), c.id);
    }
}

TEST(StormReportTests, IdentityIgnoresDescriptiveFieldsButNotTheTime) {
    StormReport described = snowReport();
    described.remarks = "Measured on a snow board.";
    described.source = "TRAINED SPOTTER";
    described.coordinate = Coordinate{42.95, -78.8};
    described.magnitudeKind = StormReport::MagnitudeKind::measured;
    // Adding remarks, a source, a coordinate or a magnitude kind must not turn the report into a
    // new one.
    EXPECT_EQ(described.id(), snowReport().id());
    EXPECT_NE(described, snowReport());

    StormReport aMinuteLater = snowReport();
    // The time moves from 100 to 160 seconds, which alone changes the id.
    aMinuteLater.time = aMinuteLater.time + 60;
    EXPECT_NE(aMinuteLater.id(), snowReport().id());
}

TEST(StormReportTests, SnowMeansSnowOrSleetAnywhereInTheEvent) {
    const struct {
        const char* event;
        bool isSnow;
    } cases[] = {
        {"SNOW", true},           {"HEAVY SNOW", true},
        {"Blowing Snow", true},   {"lake effect SnOw", true},
        {"SLEET", true},          {"SNOWSQUALL", true},
        {"FREEZING RAIN", false}, {"HAIL", false},
        {"TSTM WND DMG", false},  {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        StormReport report = snowReport();
        report.event = c.event;
        EXPECT_EQ(report.isSnow(), c.isSnow);
    }
}

TEST(StormReportTests, SnowfallIsConvertedFromInchesOnly) {
    const struct {
        const char* name;
        const char* event;
        std::optional<double> magnitude;
        std::optional<std::string> unit;
        std::optional<double> millimetres;
    } cases[] = {
        {"inches", "SNOW", 6, "INCH", 152.39999999999998},
        {"lower-case plural", "SNOW", 6, "inches", 152.39999999999998},
        {"sleet", "SLEET", 0.5, "INCH", 12.7},
        {"centimetres", "SNOW", 6, "CM", std::nullopt},
        {"no unit", "SNOW", 6, std::nullopt, std::nullopt},
        {"no magnitude", "SNOW", std::nullopt, "INCH", std::nullopt},
        {"unit only ending in inch", "SNOW", 6, "SQ INCH", std::nullopt},
        {"wind report", "TSTM WND GST", 6, "INCH", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StormReport report = snowReport();
        report.event = c.event;
        report.magnitude = c.magnitude;
        report.magnitudeUnit = c.unit;
        EXPECT_EQ(report.snowfallMM(), c.millimetres);
    }
}

TEST(StormReportTests, MagnitudeKindReadsOnlyItsExactRawValues) {
    using Kind = StormReport::MagnitudeKind;
    EXPECT_EQ(magnitudeKindFromRaw("M"), Kind::measured);
    EXPECT_EQ(magnitudeKindFromRaw("E"), Kind::estimated);
    EXPECT_EQ(magnitudeKindFromRaw("U"), Kind::unknown);
    // Lower case, extra letters and leading blanks are refused; nothing is trimmed or folded.
    for (const char* text : {"m", "ME", "", " M"}) {
        EXPECT_FALSE(magnitudeKindFromRaw(text)) << text;
    }
}

TEST(StormReportTests, ReportFromTheFourRequiredFieldsHasEveryOptionalAbsent) {
    const StormReport bare{
        .time = Date(0), .event = "SNOW", .location = "BUFFALO", .office = "BUF"};
    EXPECT_EQ(bare, (StormReport{
                        .time = Date(0), .event = "SNOW", .location = "BUFFALO", .office = "BUF"}));
    const nlohmann::json json = bare;
    // Time zero is written as 0 here because JSON carries Date's own count, not the Unix seconds
    // used in the id.
    EXPECT_EQ(json, nlohmann::json::parse(
                        R"({"time": 0, "event": "SNOW", "location": "BUFFALO", "office": "BUF"})"));
    EXPECT_EQ(json.get<StormReport>(), bare);
}

TEST(StormReportTests, JSONFormRoundTripsAndRejectsUnknownKinds) {
    StormReport full = snowReport();
    full.county = "ERIE";
    full.state = "NY";
    full.coordinate = Coordinate{42.95, -78.8};
    full.magnitudeKind = StormReport::MagnitudeKind::estimated;
    full.source = "PUBLIC";
    full.remarks = "Snowfall since midnight.";
    full.productIssued = Date(758644200);
    const nlohmann::json json = full;
    // Six members come from snowReport() and seven are added above, giving 13.
    EXPECT_EQ(json.size(), 13u);
    EXPECT_EQ(json.at("magnitudeKind"), "E");
    EXPECT_EQ(nlohmann::json::parse(json.dump()).get<StormReport>(), full);

    nlohmann::json unknownKind = json;
    unknownKind["magnitudeKind"] = "X";
    // The kind is optional, yet an unrecognised value is an error and is not read as absent or as
    // Kind::unknown.
    EXPECT_THROW((void)unknownKind.get<StormReport>(), nlohmann::json::exception);
    nlohmann::json withoutOffice = json;
    withoutOffice.erase("office");
    EXPECT_THROW((void)withoutOffice.get<StormReport>(), nlohmann::json::exception);
}

} // namespace
} // namespace velmora
