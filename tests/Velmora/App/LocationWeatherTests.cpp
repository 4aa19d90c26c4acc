/*
 * Checks how a place's weather picks its time zone and how it ranks its alerts. The zone tests
 * share a fixture that swaps the process-wide ICU default and puts it back. Data goes in through
 * Loadable's apply, as a fetched value or an error, and is then read back through LocationWeather.
 */
#include "Velmora/App/LocationWeather.h"
#include "Velmora/Support/FakeProviders.h"
#include "Velmora/Support/WeatherStates.h"
#include "ZodezudArir/Analysis/AlertRanking.h"

#include <gtest/gtest.h>
#include <memory>
#include <unicode/timezone.h>
#include <unicode/unistr.h>
#include <vector>

namespace velmora {
namespace {

// Makes the device's zone a known one that is neither the point's nor "America/New_York", so a
// fall-back to it shows.
class LocationWeatherTimeZone : public testing::Test {
protected:
    // The default zone is shared by the whole process, so a copy is kept first. adoptDefault takes
    // ownership of the new zone, which is why it isn't deleted here.
    void SetUp() override {
        saved_.reset(icu::TimeZone::createDefault());
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Asia/Tokyo"));
    }
    // setDefault copies the zone, so the fixture goes on owning the saved one.
    void TearDown() override { icu::TimeZone::setDefault(*saved_); }

    static Loadable<PointInfo> loadedPoint(const std::string& zone) {
        auto point = test::pointOf("BUF");
        point.timeZoneIdentifier = zone;
        Loadable<PointInfo> loadable;
        loadable.apply(test::fetched(point));
        return loadable;
    }

private:
    std::unique_ptr<icu::TimeZone> saved_;
};

TEST_F(LocationWeatherTimeZone, FollowsTheLoadedPointSavedCopiesIncluded) {
    LocationWeather weather;
    weather.point = loadedPoint("America/Chicago");
    EXPECT_EQ(weather.timeZone(), "America/Chicago");

    // A fallback reason marks this as a saved copy. Its zone still replaces the one loaded before.
    auto savedCopy = test::fetched(test::pointOf("BUF"));
    savedCopy.value.timeZoneIdentifier = "America/Denver";
    savedCopy.fallbackReason = WeatherError::offline();
    weather.point.apply(savedCopy);
    EXPECT_EQ(weather.timeZone(), "America/Denver");
}

// A point with an unknown zone falls back to the device, whereas having no point at all gives New
// York.
TEST_F(LocationWeatherTimeZone, PointZoneTheSystemDoesNotKnowGivesTheDevicesZone) {
    LocationWeather weather;
    weather.point = loadedPoint("Mars/Olympus_Mons");
    EXPECT_EQ(weather.timeZone(), "Asia/Tokyo");
}

TEST_F(LocationWeatherTimeZone, WithoutAPointIsNewYorkEvenAfterAFailedRequest) {
    LocationWeather weather;
    EXPECT_EQ(weather.timeZone(), "America/New_York");
    weather.point.apply(WeatherError::outsideCoverage());
    EXPECT_EQ(weather.timeZone(), "America/New_York");
}

// Read in place, the alerts are those the ranking copies out, in their order, and point into the
// list the place holds; without a list there are none.
TEST(LocationWeatherAlerts, RankedInPlaceLikeTheCopies) {
    using test::activeAlert;
    using test::testNow;
    LocationWeather weather;
    EXPECT_TRUE(weather.rankedActiveAlerts(testNow).empty());
    EXPECT_FALSE(weather.topActiveAlert(testNow));

    weather.alerts.apply(test::fetched(
        std::vector<WeatherAlert>{activeAlert("advisory", "Wind Advisory"),
                                  activeAlert("ended", "Winter Storm Warning", testNow - 60),
                                  activeAlert("warning", "Lake Effect Snow Warning")}));
    const auto ranked = weather.rankedActiveAlerts(testNow);
    // Taken after apply, because the ranked pointers lead into this list; changing the alerts
    // would leave them dangling.
    const auto& held = *weather.alerts.value();
    const auto copies = AlertRanking::activeSorted(held, testNow);

    // Of the three alerts one ended 60 seconds ago, which leaves two, and the warning moves ahead
    // of the advisory.
    ASSERT_EQ(ranked.size(), 2u);
    ASSERT_EQ(copies.size(), 2u);
    for (std::size_t index = 0; index < ranked.size(); ++index) {
        EXPECT_EQ(*ranked[index], copies[index]);
        // The address must lie within the held list, which a pointer to a copy would not.
        EXPECT_TRUE(ranked[index] >= held.data() && ranked[index] < held.data() + held.size());
    }
    EXPECT_EQ(ranked.front()->id, "warning");
    EXPECT_EQ(weather.topActiveAlert(testNow), ranked.front());
}

} // namespace
} // namespace velmora
