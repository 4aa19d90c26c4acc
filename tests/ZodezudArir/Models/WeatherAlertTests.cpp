/*
 * Pins when a weather alert counts as active, which end time applies, what makes two alerts equal
 * and how they are stored as JSON. Tests adjust a fresh lakeEffectWarning(), which has no times
 * set, and measure against the fixed instant now, so the real clock plays no part. Activity
 * depends on status, message type and end, not on the start times. Optional members may be missing
 * or null in JSON; the others must be present.
 */
#include "ZodezudArir/Models/WeatherAlert.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

const Date now(758644200);

WeatherAlert lakeEffectWarning() {
    return WeatherAlert{
        .id = "urn:oid:2.49.0.1.840.0.1",
        .event = "Lake Effect Snow Warning",
        .description = "Heavy lake effect snow expected.",
        .severity = "Severe",
        .urgency = "Expected",
        .certainty = "Likely",
        .status = "Actual",
        .messageType = "Alert",
        .areaDescription = "Southern Erie; Wyoming",
        .affectedZones = {"https://api.weather.gov/zones/forecast/NYZ085",
                          "https://api.weather.gov/zones/forecast/NYZ012"},
    };
}

// An alert is active when its status is exactly "Actual", its message type is not exactly
// "Cancel", and its end, if any, lies after the given time.
TEST(WeatherAlertTests, ActivityFollowsStatusMessageTypeAndEnd) {
    const struct {
        const char* name;
        std::string status;
        std::string messageType;
        std::optional<Date> expires;
        std::optional<Date> ends;
        Date at;
        bool active;
    } cases[] = {
        {"no end, far past", "Actual", "Alert", {}, {}, Date::distantPast(), true},
        {"no end, far future", "Actual", "Update", {}, {}, now + 1e10, true},
        {"before expiry", "Actual", "Alert", now + 1, {}, now, true},
        {"at expiry", "Actual", "Alert", now, {}, now, false},
        {"ends before expires, at the end", "Actual", "Alert", now + 3600, now, now, false},
        {"ends before expires, just before", "Actual", "Alert", now + 3600, now, now - 1, true},
        {"status in other letter case", "actual", "Alert", {}, {}, now, false},
        {"test message", "Test", "Alert", {}, {}, now, false},
        {"empty status", "", "Alert", {}, {}, now, false},
        {"cancellation with a future end", "Actual", "Cancel", now + 3600, {}, now, false},
        {"message type cancel in lower case", "Actual", "cancel", {}, {}, now, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new alert for each row keeps times from one row out of the next.
        WeatherAlert alert = lakeEffectWarning();
        alert.status = c.status;
        alert.messageType = c.messageType;
        alert.expires = c.expires;
        alert.ends = c.ends;
        EXPECT_EQ(alert.isActive(c.at), c.active);
    }
}

TEST(WeatherAlertTests, EndsOrExpiresPrefersTheEnd) {
    WeatherAlert alert = lakeEffectWarning();
    EXPECT_FALSE(alert.endsOrExpires());
    // With just an expiry that value is used; setting the earlier end afterwards must replace it.
    alert.expires = now + 7200;
    EXPECT_EQ(alert.endsOrExpires(), now + 7200);
    alert.ends = now + 3600;
    EXPECT_EQ(alert.endsOrExpires(), now + 3600);
}

TEST(WeatherAlertTests, FutureOnsetDoesNotDelayActivity) {
    WeatherAlert alert = lakeEffectWarning();
    // All three start times lie a day ahead, and the alert is still active now.
    alert.onset = now + 86400;
    alert.effective = now + 86400;
    alert.sent = now + 86400;
    EXPECT_TRUE(alert.isActive(now));
}

TEST(WeatherAlertTests, EqualityIsOverEveryFieldInOrder) {
    WeatherAlert reordered = lakeEffectWarning();
    // The same two zones in another order make the alerts unequal, because lists compare element
    // by element.
    std::swap(reordered.affectedZones[0], reordered.affectedZones[1]);
    EXPECT_NE(reordered, lakeEffectWarning());

    WeatherAlert sameID = lakeEffectWarning();
    sameID.headline = "Lake Effect Snow Warning until 7 PM";
    // An equal id is not enough for equality, so a changed headline on the same alert is noticed.
    EXPECT_NE(sameID, lakeEffectWarning());
    EXPECT_EQ(lakeEffectWarning(), lakeEffectWarning());
}

TEST(WeatherAlertTests, HazardComesFromTheEventName) {
    const HazardStyle hazard = lakeEffectWarning().hazard();
    EXPECT_EQ(hazard.priority, 27);
    EXPECT_EQ(hazard.colorHex, "008B8B");
    EXPECT_EQ(hazard.category, AlertCategory::warning);
}

TEST(WeatherAlertTests, JSONFormLeavesAbsentOptionalsOutAndRoundTrips) {
    const nlohmann::json bare = lakeEffectWarning();
    // Ten members are set in the fixture, and the empty references list is written as well, giving
    // 11.
    EXPECT_EQ(bare.size(), 11u);
    EXPECT_EQ(nlohmann::json::parse(bare.dump()).get<WeatherAlert>(), lakeEffectWarning());

    WeatherAlert full = lakeEffectWarning();
    full.headline = "Lake Effect Snow Warning issued";
    full.instruction = "Travel is discouraged.";
    full.sent = now - 60;
    full.effective = now - 60;
    full.onset = now + 3600;
    full.expires = now + 86400;
    full.ends = now + 43200;
    full.senderName = "NWS Buffalo NY";
    // Points are latitude first, and the ring is given without repeating its first point at the
    // end.
    full.geometry = GeoShape{{GeoPolygon{{{{42.5, -79.0}, {42.9, -79.0}, {42.9, -78.5}}}}}};
    full.webURL = "https://www.weather.gov/buf";
    full.references = {"urn:oid:2.49.0.1.840.0.0"};
    const nlohmann::json json = full;
    // Ten optional members join the 11 of the bare form; references was already counted there.
    EXPECT_EQ(json.size(), 21u);
    EXPECT_EQ(nlohmann::json::parse(json.dump()).get<WeatherAlert>(), full);
}

TEST(WeatherAlertTests, ReadingAcceptsNullOptionalsAndRequiresEveryOtherKey) {
    nlohmann::json withNulls = lakeEffectWarning();
    // These keys are absent in the fixture's JSON, so the nulls are added, not overwritten.
    withNulls["geometry"] = nullptr;
    withNulls["onset"] = nullptr;
    EXPECT_EQ(withNulls.get<WeatherAlert>(), lakeEffectWarning());

    // The list matches the 11 keys of the bare form, including references, which must be present
    // even when empty.
    for (const char* key :
         {"id", "event", "description", "severity", "urgency", "certainty", "status", "messageType",
          "areaDescription", "affectedZones", "references"}) {
        SCOPED_TRACE(key);
        nlohmann::json json = lakeEffectWarning();
        json.erase(key);
        EXPECT_THROW((void)json.get<WeatherAlert>(), nlohmann::json::exception);
    }
    nlohmann::json mistyped = lakeEffectWarning();
    // The braces make a JSON array, not an object, since the elements are not key-value pairs; the
    // number 2 then fails as text.
    mistyped["references"] = {"a", 2};
    EXPECT_THROW((void)mistyped.get<WeatherAlert>(), nlohmann::json::exception);
}

} // namespace
} // namespace velmora
