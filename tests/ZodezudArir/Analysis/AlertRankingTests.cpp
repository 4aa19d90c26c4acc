/*
 * Checks the two halves of choosing alerts: activeSorted and top filter by activity, drop repeated
 * and superseded alerts and rank the rest, while alerts keeps those whose area covers a point.
 * Tests build alerts that are active by default and change only the field under test. Results are
 * compared as lists of ids, so both membership and order count. The ids are often picked so that
 * plain id order would give a different answer from the rule being tested.
 */
#include "ZodezudArir/Analysis/AlertRanking.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

// A fixed time, so expiry and start times do not depend on when the tests run.
const Date now(758644200);

// Active at now for another hour, with no start time, area or references. Alerts made with the
// default event and severity therefore tie on everything but the id.
WeatherAlert alert(std::string id, std::string event = "Winter Storm Warning",
                   std::string severity = "Severe") {
    WeatherAlert made;
    made.id = std::move(id);
    made.event = std::move(event);
    made.severity = std::move(severity);
    made.status = "Actual";
    made.messageType = "Alert";
    made.expires = now + 3600;
    return made;
}

std::vector<std::string> ids(const std::vector<WeatherAlert>& alerts) {
    std::vector<std::string> result;
    for (const auto& a : alerts) {
        result.push_back(a.id);
    }
    return result;
}

using IDs = std::vector<std::string>;

TEST(AlertRankingTests, EmptyInputGivesNothing) {
    EXPECT_TRUE(AlertRanking::activeSorted({}, now).empty());
    // With nothing to rank, top gives an empty result instead of failing.
    EXPECT_FALSE(AlertRanking::top({}, now));
}

TEST(AlertRankingTests, KeepsOnlyActiveAlerts) {
    WeatherAlert expired = alert("expired");
    // Expiry is exclusive: an alert that expires exactly now is already inactive.
    expired.expires = now;
    WeatherAlert test = alert("test");
    test.status = "Test";
    EXPECT_EQ(ids(AlertRanking::activeSorted({expired, alert("live"), test}, now)), IDs{"live"});
}

TEST(AlertRankingTests, FirstAlertOfAnIdWinsWhateverFollows) {
    // The first copy is given the lower rank on purpose. If duplicates were removed after sorting,
    // the tornado warning would win.
    WeatherAlert first = alert("same", "Winter Weather Advisory", "Minor");
    first.headline = "first";
    WeatherAlert second = alert("same", "Tornado Warning", "Extreme");
    const auto sorted = AlertRanking::activeSorted({first, second}, now);
    ASSERT_EQ(sorted.size(), 1u);
    EXPECT_EQ(sorted[0], first);
}

TEST(AlertRankingTests, ReferencedAlertsAreDroppedEvenWhenTheReferrerIsInactive) {
    WeatherAlert cancellation = alert("cancel");
    // A cancellation is not shown itself, but still removes the alert it refers to.
    cancellation.messageType = "Cancel";
    cancellation.references = {"cancelled"};
    WeatherAlert update = alert("update");
    update.references = {"old"};
    WeatherAlert expiredUpdate = alert("expiredUpdate");
    // Expired a second ago, yet "older" stays superseded: references have to be collected before
    // inactive alerts are filtered out.
    expiredUpdate.expires = now - 1;
    expiredUpdate.references = {"older"};
    WeatherAlert selfReferencing = alert("self");
    // An alert that refers to itself is removed like any other referenced one.
    selfReferencing.references = {"self"};
    const std::vector<WeatherAlert> input = {
        alert("cancelled"), cancellation,  alert("old"),    update,
        alert("older"),     expiredUpdate, selfReferencing, alert("kept")};
    // Both remaining alerts tie on rank, so they come in id order.
    EXPECT_EQ(ids(AlertRanking::activeSorted(input, now)), (IDs{"kept", "update"}));
}

// The winter storm warnings share one priority, so severity, start and id decide among them. The
// event outweighs severity: a Minor tornado warning leads, and an Extreme advisory comes last.
TEST(AlertRankingTests, OrdersByPriorityThenSeverityThenStartThenId) {
    WeatherAlert withOnset = alert("a-onset", "Winter Storm Warning", "Severe");
    withOnset.onset = now - 600;
    WeatherAlert withEarlierEffective = alert("z-effective", "Winter Storm Warning", "Severe");
    withEarlierEffective.effective = now - 1200;
    WeatherAlert laterOnsetEarlierEffective = alert("b-onset", "Winter Storm Warning", "Severe");
    // Onset counts before effective. This alert starts at now - 300 and follows "a-onset" at now -
    // 600; by its effective time, now - 7200, it would precede both "a-onset" and "z-effective".
    laterOnsetEarlierEffective.onset = now - 300;
    laterOnsetEarlierEffective.effective = now - 7200;
    const std::vector<WeatherAlert> input = {
        alert("advisory-extreme", "Winter Weather Advisory", "Extreme"),
        alert("tornado-minor", "Tornado Warning", "Minor"),
        alert("wsw-case", "Winter Storm Warning", "extreme"),
        alert("wsw-unknown", "Winter Storm Warning", "Unknown"),
        alert("wsw-empty", "Winter Storm Warning", ""),
        laterOnsetEarlierEffective,
        withOnset,
        withEarlierEffective,
        alert("y-no-time", "Winter Storm Warning", "Severe"),
        alert("x-no-time", "Winter Storm Warning", "Severe"),
        alert("wsw-extreme", "Winter Storm Warning", "Extreme"),
    };
    // Alerts without a start time come before those with one, then earlier starts first. Severity
    // is case-sensitive: "extreme" and the empty text both rank below "Unknown" and tie, so
    // "wsw-case" precedes "wsw-empty" by id.
    EXPECT_EQ(
        ids(AlertRanking::activeSorted(input, now)),
        (IDs{"tornado-minor", "wsw-extreme", "x-no-time", "y-no-time", "z-effective", "a-onset",
             "b-onset", "wsw-unknown", "wsw-case", "wsw-empty", "advisory-extreme"}));
    EXPECT_EQ(AlertRanking::top(input, now)->id, "tornado-minor");
}

// By id alone the order would be alert, flood, hwo, lakeshore, outlook, unlisted. The tropical
// storm warning must therefore outrank the lakeshore one, the fire weather outlook the hazardous
// one, and the air quality alert must rank below both outlooks.
TEST(AlertRankingTests, UnlistedEventsRankByTheirCategoryFallback) {
    const std::vector<WeatherAlert> input = {
        alert("hwo", "Hazardous Weather Outlook"),   alert("outlook", "Fire Weather Outlook"),
        alert("alert", "Air Quality Alert"),         alert("lakeshore", "Lakeshore Flood Warning"),
        alert("unlisted", "Tropical Storm Warning"), alert("flood", "Flood Warning")};
    EXPECT_EQ(ids(AlertRanking::activeSorted(input, now)),
              (IDs{"flood", "unlisted", "lakeshore", "outlook", "hwo", "alert"}));
}

TEST(AlertRankingTests, IdsCompareCanonically) {
    const std::string composed = "\u00e9";    // é as one code point
    const std::string decomposed = "e\u0301"; // e and a combining acute accent
    // Canonically equivalent ids are one id: the first is kept, and a reference to one form
    // supersedes the other.
    EXPECT_EQ(ids(AlertRanking::activeSorted({alert(composed), alert(decomposed)}, now)),
              IDs{composed});
    WeatherAlert update = alert("update");
    update.references = {composed};
    EXPECT_EQ(ids(AlertRanking::activeSorted({alert(decomposed), update}, now)), IDs{"update"});
    // By code point of the normalised text, é (U+00E9) comes after f, although the
    // decomposed bytes would put it first.
    EXPECT_EQ(ids(AlertRanking::activeSorted({alert(decomposed + "a"), alert("f")}, now)),
              (IDs{"f", decomposed + "a"}));
    // Upper case sorts first, as B is U+0042 and a is U+0061: the comparison follows code points,
    // not a dictionary.
    EXPECT_EQ(ids(AlertRanking::activeSorted({alert("a"), alert("B")}, now)), (IDs{"B", "a"}));
}

// Shares one point and two zones: the home zone contains the point, the other lies south of it.
class AlertCoverageTests : public testing::Test {
protected:
    // One ring of latitude and longitude pairs. The first corner is not repeated at the end.
    static GeoShape square(double south, double west, double north, double east) {
        return GeoShape{
            {GeoPolygon{{{{south, west}, {north, west}, {north, east}, {south, east}}}}}};
    }

    const Coordinate point{42.9, -78.9};
    const std::string homeZone = "https://api.weather.gov/zones/forecast/NYZ010";
    const std::string otherZone = "https://api.weather.gov/zones/forecast/NYZ085";
    const std::map<std::string, GeoShape> zoneShapes = {
        {homeZone, square(42.5, -79.5, 43.5, -78.5)},
        {otherZone, square(41.5, -79.5, 42.0, -78.5)},
    };
};

TEST_F(AlertCoverageTests, OwnShapeDecidesAloneWhenUsable) {
    WeatherAlert inside = alert("inside");
    inside.geometry = square(42.8, -79.0, 43.0, -78.8);
    WeatherAlert away = alert("away");
    // A usable shape that misses the point settles the matter, so the matching home zone is not
    // consulted.
    away.geometry = square(40, -75, 41, -74);
    away.affectedZones = {homeZone};
    WeatherAlert twoPoints = alert("twoPoints");
    // Two points enclose no area, so the zones decide instead, and one matching zone among several
    // is enough.
    twoPoints.geometry = GeoShape{{GeoPolygon{{{{40, -75}, {41, -74}}}}}};
    twoPoints.affectedZones = {otherZone, homeZone};
    WeatherAlert emptyShape = alert("emptyShape");
    emptyShape.geometry = GeoShape{};
    emptyShape.affectedZones = {homeZone};
    // The survivors keep their input order; no ranking happens here.
    EXPECT_EQ(ids(AlertRanking::alerts({twoPoints, away, inside, emptyShape}, point, zoneShapes)),
              (IDs{"twoPoints", "inside", "emptyShape"}));
}

TEST_F(AlertCoverageTests, ZonesWithoutAShapeOrAwayFromThePointCoverNothing) {
    WeatherAlert unknownZone = alert("unknownZone");
    // A zone missing from the map counts as not covering the point; it is not an error.
    unknownZone.affectedZones = {"https://api.weather.gov/zones/forecast/PAZ001"};
    WeatherAlert otherZoneOnly = alert("otherZoneOnly");
    otherZoneOnly.affectedZones = {otherZone};
    WeatherAlert noZones = alert("noZones");
    EXPECT_TRUE(
        AlertRanking::alerts({unknownZone, otherZoneOnly, noZones}, point, zoneShapes).empty());
}

// Selection by place leaves expiry and repeated ids alone; activeSorted deals with those.
TEST_F(AlertCoverageTests, AppliesNoActivityTestAndKeepsDuplicates) {
    WeatherAlert expired = alert("expired");
    expired.expires = now - 3600;
    expired.affectedZones = {homeZone};
    EXPECT_EQ(ids(AlertRanking::alerts({expired, expired}, point, zoneShapes)),
              (IDs{"expired", "expired"}));
}

} // namespace
} // namespace velmora
