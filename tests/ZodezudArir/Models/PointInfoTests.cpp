/*
 * Checks the record that describes a forecast point: its display name, its time zone, its equality
 * and hash, and its JSON form. Each test starts from the same sample point, which has no city,
 * state or zone URLs, and changes just the members it is about. Optional members may be absent
 * throughout, while required ones must be present and of the right type when read.
 */
#include "ZodezudArir/Models/PointInfo.h"
#include "ZodezudArir/Support/BuffaloPoint.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <unicode/timezone.h>
#include <unordered_set>

namespace velmora {
namespace {

TEST(PointInfoTests, PlaceNameJoinsCityAndStateWhenBothArePresent) {
    // The city decides whether there is a name at all; a state alone gives none. Empty text counts
    // as present and nothing is trimmed, so an empty city with "NY" gives ", NY".
    const struct {
        std::optional<std::string> city;
        std::optional<std::string> state;
        std::optional<std::string> placeName;
    } cases[] = {
        {"Buffalo", "NY", "Buffalo, NY"},     {"Buffalo", std::nullopt, "Buffalo"},
        {std::nullopt, "NY", std::nullopt},   {"", "NY", ", NY"},
        {" Buffalo ", "NY", " Buffalo , NY"}, {"Buffalo", "", "Buffalo, "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placeName.value_or("(none)"));
        PointInfo point = buffaloPoint();
        point.city = c.city;
        point.state = c.state;
        EXPECT_EQ(point.placeName(), c.placeName);
    }
}

// Replaces ICU's default time zone, which is shared by the whole process, for the length of one
// test and then puts the old one back so that other tests are not affected.
class PointInfoTimeZoneTests : public testing::Test {
protected:
    // A device zone unlike the point's, so a fallback cannot pass by chance.
    void SetUp() override {
        // The current default must be copied before the next line replaces it. The copy belongs to
        // the caller, and adoptDefault takes ownership of the zone it is given.
        previous_.reset(icu::TimeZone::createDefault());
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Asia/Tokyo"));
    }
    // ICU becomes the owner of the restored zone, so the pointer is released; keeping it would
    // free the zone twice.
    void TearDown() override { icu::TimeZone::adoptDefault(previous_.release()); }

private:
    std::unique_ptr<icu::TimeZone> previous_;
};

TEST_F(PointInfoTimeZoneTests, KnownIdentifierGivesItsZoneAndAnyOtherTheDevicesZone) {
    // ICU answers an unrecognized identifier with the zone "Etc/Unknown" and not with null. That
    // name, given directly, must therefore lead to the device's zone as well.
    const struct {
        const char* identifier;
        const char* zone;
    } cases[] = {
        {"America/New_York", "America/New_York"},
        {"America/Chicago", "America/Chicago"},
        {"", "Asia/Tokyo"},
        {"Not/AZone", "Asia/Tokyo"},
        {"Etc/Unknown", "Asia/Tokyo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        PointInfo point = buffaloPoint();
        point.timeZoneIdentifier = c.identifier;
        EXPECT_EQ(point.timeZone(), c.zone);
    }
}

TEST(PointInfoTests, EqualityAndHashingCoverTheOptionalZones) {
    PointInfo withCounty = buffaloPoint();
    withCounty.countyZoneURL = "https://api.weather.gov/zones/county/NYC029";
    EXPECT_NE(buffaloPoint(), withCounty);
    EXPECT_EQ(buffaloPoint(), buffaloPoint());
    EXPECT_EQ(std::hash<PointInfo>{}(buffaloPoint()), std::hash<PointInfo>{}(buffaloPoint()));
    EXPECT_EQ(std::unordered_set<PointInfo>({buffaloPoint(), withCounty, buffaloPoint()}).size(),
              2u);
}

TEST(PointInfoTests, EncodingLeavesAbsentFieldsOutAndRoundTrips) {
    const nlohmann::json bare = buffaloPoint();
    // Eight members are required. The four optional ones, set on the full point below, bring the
    // count to twelve.
    EXPECT_EQ(bare.size(), 8u);
    EXPECT_FALSE(bare.contains("city"));
    EXPECT_EQ(bare.at("gridX"), 35);
    EXPECT_EQ(bare.get<PointInfo>(), buffaloPoint());

    PointInfo full = buffaloPoint();
    full.forecastZoneURL = "https://api.weather.gov/zones/forecast/NYZ010";
    full.countyZoneURL = "https://api.weather.gov/zones/county/NYC029";
    full.city = "Buffalo";
    full.state = "NY";
    const nlohmann::json encoded = full;
    EXPECT_EQ(encoded.size(), 12u);
    EXPECT_EQ(nlohmann::json::parse(encoded.dump()).get<PointInfo>(), full);
}

TEST(PointInfoTests, DecodingReadsNullOptionalsAsAbsentAndFailsOnBadRequiredMembers) {
    nlohmann::json withNulls = buffaloPoint();
    withNulls["city"] = nullptr;
    withNulls["countyZoneURL"] = nullptr;
    EXPECT_EQ(withNulls.get<PointInfo>(), buffaloPoint());

    // Values are not converted to fit: 3.5 is not cut to 3, the text "35" is not read as a number,
    // and 1e300 is beyond any integer type. An optional member such as city may be absent, but one
    // of the wrong type still fails.
    const struct {
        const char* key;
        nlohmann::json value;
    } broken[] = {
        {"timeZoneIdentifier", nullptr},
        {"office", 3},
        {"gridX", 3.5},
        {"gridX", "35"},
        {"gridY", true},
        {"city", 1},
        {"stationsURL", nullptr},
        {"gridX", 1e300},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(std::string(b.key) + " = " + b.value.dump());
        nlohmann::json json = buffaloPoint();
        // A null in this table marks a member to remove, so these cases test a missing key and not
        // a null value.
        if (b.value.is_null()) {
            json.erase(b.key);
        } else {
            json[b.key] = b.value;
        }
        EXPECT_THROW((void)json.get<PointInfo>(), nlohmann::json::exception);
    }
}

} // namespace
} // namespace velmora
