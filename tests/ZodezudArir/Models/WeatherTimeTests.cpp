/*
 * Checks the English texts that WeatherTime makes for dates, ages and time left. Clock texts
 * depend on an instance's time zone, while ages and remaining times are static and depend just on
 * two dates. One table of zones and instants is shared by the plain test and the locale tests,
 * through a helper that checks all five clock forms. Other tests change the zone, write from two
 * threads at once, and try dates that are not finite or lie very far away.
 */
#include "ZodezudArir/Models/WeatherTime.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace velmora {
namespace {

// Tuesday 2025-01-14 20:07 UTC, 3:07 PM in New York (standard time).
constexpr Date winterInstant = Date::fromUnixSeconds(1736885220);
// Tuesday 2025-07-15 19:07 UTC, 3:07 PM in New York (daylight time).
constexpr Date summerInstant = Date::fromUnixSeconds(1752606420);

// One instant in one zone, with the text expected from each of the five clock methods. The hour
// and day forms carry no zone name.
struct ClockCase {
    const char* zone;
    Date date;
    std::string time;
    std::string dayTime;
    std::string full;
    std::string hour;
    std::string day;
};

const std::vector<ClockCase>& clockCases() {
    // Built on first use and kept until the program ends, so the returned reference stays valid
    // for each caller.
    static const std::vector<ClockCase> cases = {
        {"America/New_York", winterInstant, "3:07 PM EST", "Tue 3:07 PM EST",
         "Tue, Jan 14, 3:07 PM EST", "3 PM", "Jan 14"},
        {"America/New_York", summerInstant, "3:07 PM EDT", "Tue 3:07 PM EDT",
         "Tue, Jul 15, 3:07 PM EDT", "3 PM", "Jul 15"},
        {"America/Chicago", winterInstant, "2:07 PM CST", "Tue 2:07 PM CST",
         "Tue, Jan 14, 2:07 PM CST", "2 PM", "Jan 14"},
        // No English abbreviation for this zone: the short name is the GMT offset.
        {"Europe/Berlin", winterInstant, "9:07 PM GMT+1", "Tue 9:07 PM GMT+1",
         "Tue, Jan 14, 9:07 PM GMT+1", "9 PM", "Jan 14"},
        {"Pacific/Honolulu", winterInstant, "10:07 AM HST", "Tue 10:07 AM HST",
         "Tue, Jan 14, 10:07 AM HST", "10 AM", "Jan 14"},
        // Already the next day there.
        {"Asia/Tokyo", winterInstant, "5:07 AM GMT+9", "Wed 5:07 AM GMT+9",
         "Wed, Jan 15, 5:07 AM GMT+9", "5 AM", "Jan 15"},
    };
    return cases;
}

void expectClockTexts(const ClockCase& expected) {
    SCOPED_TRACE(std::string(expected.zone) + " " + expected.time);
    // One instance makes all five texts, so a call that disturbed the state needed by the next
    // would show up here.
    const WeatherTime clock(expected.zone);
    EXPECT_EQ(clock.time(expected.date), expected.time);
    EXPECT_EQ(clock.dayTime(expected.date), expected.dayTime);
    EXPECT_EQ(clock.full(expected.date), expected.full);
    EXPECT_EQ(clock.hour(expected.date), expected.hour);
    EXPECT_EQ(clock.day(expected.date), expected.day);
}

TEST(WeatherTimeTests, clockTextsUseTheZoneAndItsShortName) {
    for (const auto& expected : clockCases()) {
        expectClockTexts(expected);
    }
}

TEST(WeatherTimeTests, oneInstantReadsDifferentlyInTwoZones) {
    EXPECT_NE(WeatherTime("America/New_York").time(winterInstant),
              WeatherTime("America/Los_Angeles").time(winterInstant));
}

TEST(WeatherTimeTests, changingTheZoneChangesLaterTexts) {
    WeatherTime clock("America/New_York");
    // The zone is read when a text is made, not fixed at construction. 20:07 UTC is 3:07 PM in New
    // York but 12:07 PM eight hours behind UTC.
    clock.timeZone = "America/Los_Angeles";
    EXPECT_EQ(clock.time(winterInstant), "12:07 PM PST");
}

// Qt sets the process locale from the user's environment; the texts must not follow it.
class WeatherTimeLocaleTests : public testing::TestWithParam<const char*> {
protected:
    // Runs after a skipped test too, and keeps a changed locale from leaking into later tests.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(WeatherTimeLocaleTests, textsStayEnglishWhateverTheProcessLocale) {
    // A null result means the locale could not be set and the old one still holds, so going on
    // would test nothing new.
    if (std::setlocale(LC_ALL, GetParam()) == nullptr) {
        GTEST_SKIP() << "locale " << GetParam() << " is not installed";
    }
    for (const auto& expected : clockCases()) {
        expectClockTexts(expected);
    }
    // Ages and remaining times need no zone, so they are checked apart from the clock table.
    EXPECT_EQ(WeatherTime::age(Date(0), Date(3 * 86400.0)), "3 days ago");
    EXPECT_EQ(WeatherTime::remaining(Date(3660), Date(0)), "1 hr 1 min");
}

// Each value becomes a test of its own, so a locale missing on this machine skips one and leaves
// the other running.
INSTANTIATE_TEST_SUITE_P(ProcessLocales, WeatherTimeLocaleTests,
                         testing::Values("de_DE.UTF-8", ""));

struct AgeCase {
    // Counted back from now; a negative number puts the date in the future.
    double secondsAgo;
    std::string text;
};

// Formatters are kept per thread: threads writing texts at once each get their own zone's.
TEST(WeatherTimeTests, threadsWritingAtOnceGetTheirOwnZonesTexts) {
    // The result goes out through a reference, since a thread discards its function's return
    // value.
    const auto writeMany = [](const char* zone, const std::string& expected, bool& allRight) {
        const WeatherTime time(zone);
        allRight = true;
        for (int round = 0; round < 200; ++round) {
            // Once one text is wrong the flag stays false, and the short circuit makes no further
            // texts.
            allRight = allRight && time.time(winterInstant) == expected;
        }
    };
    bool eastern = false;
    bool pacific = false;
    // A thread copies its arguments; std::ref is what lets it write to the variable out here.
    std::thread first(writeMany, "America/New_York", "3:07 PM EST", std::ref(eastern));
    std::thread second(writeMany, "America/Los_Angeles", "12:07 PM PST", std::ref(pacific));
    // Both joins must come before the flags are read, or the reads would race with the threads'
    // writes.
    first.join();
    second.join();
    EXPECT_TRUE(eastern);
    EXPECT_TRUE(pacific);
}

TEST(WeatherTimeTests, ageTexts) {
    // Fractions of a second are cut toward zero: -60.9 counts as -60 and is still just now, while
    // -61 is in the future. Larger units round down, so 1000000 seconds, or 11.57 days, reads 11
    // days.
    const std::vector<AgeCase> cases = {
        {-61, "in the future"}, {-60, "just now"},    {59.9, "just now"},
        {60, "1 min ago"},      {3599, "59 min ago"}, {3600, "1 hr ago"},
        {86399, "23 hr ago"},   {86400, "1 day ago"}, {172799, "1 day ago"},
        {172800, "2 days ago"}, {-60.9, "just now"},  {1000000, "11 days ago"},
    };
    const Date now(758578020);
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.secondsAgo);
        EXPECT_EQ(WeatherTime::age(now - expected.secondsAgo, now), expected.text);
    }
}

struct RemainingCase {
    double secondsLeft;
    // No value means there is nothing left to announce, which differs from an empty text.
    std::optional<std::string> text;
};

TEST(WeatherTimeTests, remainingTexts) {
    // Whole seconds count, so 0.9 gives no text, while 1 is raised to a full minute. Zero minutes
    // are left out: 3659 reads 1 hr and 3660 reads 1 hr 1 min. Hours run on to 48 before days take
    // over, unlike ages, which switch at 24.
    const std::vector<RemainingCase> cases = {
        {-5, std::nullopt}, {0, std::nullopt},    {0.9, std::nullopt}, {1, "1 min"},
        {119, "1 min"},     {120, "2 min"},       {3599, "59 min"},    {3600, "1 hr"},
        {3659, "1 hr"},     {3660, "1 hr 1 min"}, {129600, "36 hr"},   {172799, "47 hr 59 min"},
        {172800, "2 days"},
    };
    const Date now(758578020);
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.secondsLeft);
        EXPECT_EQ(WeatherTime::remaining(now + expected.secondsLeft, now), expected.text);
    }
}

TEST(WeatherTimeTests, datesThatAreNotFiniteOrOutOfRangeGiveNoText) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const WeatherTime clock("America/New_York");
    for (const double seconds : {nan, infinity, -infinity}) {
        SCOPED_TRACE(seconds);
        // A date without a text gives an empty string here and in age(), but no value in
        // remaining().
        EXPECT_EQ(clock.full(Date(seconds)), "");
        EXPECT_EQ(WeatherTime::age(Date(seconds), winterInstant), "");
        EXPECT_EQ(WeatherTime::remaining(Date(seconds), winterInstant), std::nullopt);
    }
    // These dates are finite, so a check for NaN and infinity is not enough; the difference itself
    // is too large to count.
    EXPECT_EQ(WeatherTime::age(Date(-1e300), winterInstant), "");
    EXPECT_EQ(WeatherTime::remaining(Date(1e300), winterInstant), std::nullopt);
}

TEST(WeatherTimeTests, distantPastStillFormats) {
    const auto age = WeatherTime::age(Date::distantPast(), winterInstant);
    // That many days is about 6.4e10 seconds, far beyond a 32-bit count, yet it must still give a
    // text.
    EXPECT_EQ(age, "739266 days ago");
    EXPECT_FALSE(WeatherTime("America/New_York").full(Date::distantPast()).empty());
}

} // namespace
} // namespace velmora
