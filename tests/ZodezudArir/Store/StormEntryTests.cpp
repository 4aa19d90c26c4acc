/*
 * Checks how a journal of storm entries is read from JSON and written back, and a few rules an
 * entry keeps by itself. The journal tests start from one full fixture, change their own copy of
 * it, and send it through a helper that dumps it to text and decodes that text with the store
 * decoder. The outcome is then compared field by field, as whole entries, or as JSON written
 * again. Two tests build entries directly instead, for the largest measurement and the order of
 * dates.
 */
#include "ZodezudArir/Store/JSONDecoder.h"
#include "ZodezudArir/Store/JSONEncoder.h"
#include "ZodezudArir/Store/StormEntry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace velmora {
namespace {

// These repeat the ids written in fullJournal(), so both places must change together. Each result
// is dereferenced without a check, so each text has to be a well-formed UUID.
const Uuid entryId = *Uuid::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
const Uuid photoId = *Uuid::fromString("0F8FAD5B-D9CB-469F-A165-70867728950E");
const Uuid snapshotId = *Uuid::fromString("7C9E6679-7425-40DE-944B-E07FC1F90AE7");

// A journal file with one entry that uses every record and every optional field.
nlohmann::json fullJournal() {
    // Each call parses a new value, so a test may erase or overwrite keys without affecting
    // another. Times are seconds since the start of 2001 in UTC: 758644200 is 2025-01-15 14:30:00.
    return nlohmann::json::parse(R"([{
        "id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
        "title": "Storm on Jan 15",
        "startedAt": 758644200,
        "endedAt": 758730600.5,
        "placeName": "Buffalo",
        "coordinate": {"latitude": 42.8864, "longitude": -78.8784},
        "measurements": [{"depthMM": 120, "measuredAt": 758650000, "method": "ruler"}],
        "notes": "Heavy bands off the lake.",
        "photos": [{"id": "0F8FAD5B-D9CB-469F-A165-70867728950E",
                    "fileName": "0F8FAD5B-D9CB-469F-A165-70867728950E.jpeg",
                    "caption": "", "addedAt": 758650100}],
        "snapshots": [{"id": "7C9E6679-7425-40DE-944B-E07FC1F90AE7", "placeName": "Buffalo",
                       "capturedAt": 758650200,
                       "observation": {"stationID": "KBUF", "timestamp": 758649000,
                                       "temperatureC": -4.5},
                       "forecastSnow24hMM": 254, "alertEvents": ["Lake Effect Snow Warning"],
                       "source": "nws"}],
        "createdAt": 758644300,
        "updatedAt": 758650300
    }])");
}

// Dumping to text first takes a changed journal through the decoder's own text parsing, not just
// through the conversion from a JSON value.
std::vector<StormEntry> decode(const nlohmann::json& journal) {
    return JSONDecoder::store().decode<std::vector<StormEntry>>(journal.dump());
}

TEST(StormEntryTests, everyRecordRoundTripsThroughTheDataFileForm) {
    const auto entries = decode(fullJournal());
    // Fatal, because entries[0] below would be out of bounds on an empty result.
    ASSERT_EQ(entries.size(), 1u);
    const auto& entry = entries[0];
    EXPECT_EQ(entry.id, entryId);
    // The half second shows that fractions survive reading.
    EXPECT_EQ(entry.endedAt, Date(758730600.5));
    EXPECT_EQ(entry.coordinate, (Coordinate{42.8864, -78.8784}));
    ASSERT_EQ(entry.measurements.size(), 1u);
    EXPECT_EQ(entry.measurements[0], (SnowMeasurement{120, Date(758650000), "ruler"}));
    ASSERT_EQ(entry.photos.size(), 1u);
    EXPECT_EQ(entry.photos[0].id, photoId);
    ASSERT_EQ(entry.snapshots.size(), 1u);
    const auto& snapshot = entry.snapshots[0];
    EXPECT_EQ(snapshot.id, snapshotId);
    EXPECT_EQ(snapshot.forecastSnow24hMM, 254.0);
    EXPECT_EQ(snapshot.alertEvents, std::vector<std::string>{"Lake Effect Snow Warning"});
    // Fatal too, since the next lines look inside the optional. The fixture's observation has a
    // temperature but no dew point, which must read as absent and not as 0.
    ASSERT_TRUE(snapshot.observation);
    EXPECT_EQ(snapshot.observation->temperatureC, -4.5);
    EXPECT_EQ(snapshot.observation->dewpointC, std::nullopt);

    // Both sides are compared as parsed JSON, so key order and number spelling don't count: 120
    // equals 120.0. Writing the absent dewpointC as null would fail here, because the fixture has
    // no such key.
    const auto written = nlohmann::json::parse(JSONEncoder::store().encode(entries));
    EXPECT_EQ(written, fullJournal());
}

TEST(StormEntryTests, absentOptionalsReadAsAbsentAndAreNotWritten) {
    auto journal = fullJournal();
    journal[0].erase("endedAt");
    journal[0].erase("coordinate");
    // Null here, erased keys around it: both ways of leaving a value out must read as nullopt.
    journal[0]["snapshots"][0]["observation"] = nullptr;
    journal[0]["snapshots"][0].erase("forecastSnow24hMM");
    const auto entries = decode(journal);
    EXPECT_EQ(entries[0].endedAt, std::nullopt);
    EXPECT_EQ(entries[0].coordinate, std::nullopt);
    EXPECT_EQ(entries[0].snapshots[0].observation, std::nullopt);
    EXPECT_EQ(entries[0].snapshots[0].forecastSnow24hMM, std::nullopt);

    // Converts straight to a JSON value without the store encoder. The observation that came in as
    // null must go out as a missing key.
    const nlohmann::json written = entries;
    EXPECT_FALSE(written[0].contains("endedAt"));
    EXPECT_FALSE(written[0].contains("coordinate"));
    EXPECT_FALSE(written[0]["snapshots"][0].contains("observation"));
    EXPECT_FALSE(written[0]["snapshots"][0].contains("forecastSnow24hMM"));

    // The key was erased above; now it is present with a null value.
    journal[0]["endedAt"] = nullptr;
    EXPECT_EQ(decode(journal)[0].endedAt, std::nullopt) << "null reads as an open storm";
}

TEST(StormEntryTests, oneBadRecordAnywhereFailsTheWholeJournal) {
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing; their
        // auto& becomes nlohmann::json&.
        void (*spoil)(nlohmann::json& journal);
    } cases[] = {
        {"entry without notes", [](auto& j) { j[0].erase("notes"); }},
        {"entry without measurements", [](auto& j) { j[0].erase("measurements"); }},
        {"placeName null", [](auto& j) { j[0]["placeName"] = nullptr; }},
        {"id not a UUID", [](auto& j) { j[0]["id"] = "E621E1F8"; }},
        {"startedAt a date without time", [](auto& j) { j[0]["startedAt"] = "2025-01-15"; }},
        {"endedAt present but bad", [](auto& j) { j[0]["endedAt"] = "soon"; }},
        {"coordinate without longitude", [](auto& j) { j[0]["coordinate"].erase("longitude"); }},
        {"depth as text", [](auto& j) { j[0]["measurements"][0]["depthMM"] = "120"; }},
        {"depth as boolean", [](auto& j) { j[0]["measurements"][0]["depthMM"] = true; }},
        {"photo without caption", [](auto& j) { j[0]["photos"][0].erase("caption"); }},
        {"unknown source", [](auto& j) { j[0]["snapshots"][0]["source"] = "radar"; }},
        {"observation without stationID",
         [](auto& j) { j[0]["snapshots"][0]["observation"].erase("stationID"); }},
        {"alert events as text", [](auto& j) { j[0]["snapshots"][0]["alertEvents"] = "Snow"; }},
        {"entry not an object", [](auto& j) { j.push_back(7); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new journal for each case, so that a throw can come only from this case's change. The
        // round-trip test shows that the unchanged journal decodes.
        auto journal = fullJournal();
        c.spoil(journal);
        // Any exception type passes. In the last case the first entry is still good and only the
        // appended 7 is wrong, yet the whole decode must throw.
        EXPECT_ANY_THROW(decode(journal));
    }
}

TEST(StormEntryTests, unknownKeysAreIgnored) {
    auto journal = fullJournal();
    journal[0]["mood"] = "excited";
    // An array inside a snapshot, so unknown keys are also tried below the entry level.
    journal[0]["snapshots"][0]["radar"] = {1, 2};
    EXPECT_EQ(decode(journal), decode(fullJournal()));
}

TEST(StormEntryTests, internetDateTimesReadAndAreWrittenBackAsNumbers) {
    auto journal = fullJournal();
    // The texts name instants near the fixture's numbers: 09:31:40 at -05:00 is 14:31:40Z, 100
    // seconds after the start, and 16:06:40.250Z is 5800.25 seconds after it, hence 758650000.25.
    journal[0]["startedAt"] = "2025-01-15T14:30:00Z";
    journal[0]["createdAt"] = "2025-01-15T09:31:40.000-05:00";
    journal[0]["measurements"][0]["measuredAt"] = "2025-01-15T16:06:40.250Z";
    const auto entries = decode(journal);
    EXPECT_EQ(entries[0].startedAt, Date(758644200));
    EXPECT_EQ(entries[0].createdAt, Date(758644300));
    EXPECT_EQ(entries[0].measurements[0].measuredAt, Date(758650000.25));
    const nlohmann::json written = entries;
    EXPECT_EQ(written[0]["startedAt"], 758644200.0);
    EXPECT_TRUE(written[0]["createdAt"].is_number());
}

TEST(StormEntryTests, largestMeasurement) {
    StormEntry entry;
    EXPECT_EQ(entry.largestMeasurementMM(), std::nullopt);
    // The largest depth stands in the middle, so taking the first or the last would give 50 or 80
    // and fail.
    for (const double depth : {50.0, 120.0, 80.0}) {
        entry.measurements.push_back({depth, Date(0), ""});
    }
    EXPECT_EQ(entry.largestMeasurementMM(), 120.0);
}

TEST(StormEntryTests, validDates) {
    // Against a start of 1000, an end at the same instant is valid and one a second earlier is
    // not.
    const struct {
        std::optional<Date> endedAt;
        bool valid;
    } cases[] = {
        {std::nullopt, true},
        {Date(1000), true},
        {Date(1001), true},
        {Date(999), false},
    };
    for (const auto& c : cases) {
        StormEntry entry;
        entry.startedAt = Date(1000);
        entry.endedAt = c.endedAt;
        EXPECT_EQ(entry.hasValidDates(), c.valid)
            << (c.endedAt ? c.endedAt->secondsSinceReferenceDate() : -1);
    }
}

TEST(StormEntryTests, equalityAndHashingCoverNestedRecords) {
    const auto entry = decode(fullJournal())[0];
    auto changed = entry;
    // The fixture gives no gust, so a gust of 0 must count as different from none, two records
    // down.
    changed.snapshots[0].observation->windGustKmh = 0;
    EXPECT_NE(changed, entry);
    // The repeated entry is dropped only if equal entries hash alike; equality keeps the changed
    // one apart even if the hashes collide.
    const std::unordered_set<StormEntry> set = {entry, changed, entry};
    EXPECT_EQ(set.size(), 2u);
}

} // namespace
} // namespace velmora
