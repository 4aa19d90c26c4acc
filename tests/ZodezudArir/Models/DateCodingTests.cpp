/*
 * Checks how dates pass between JSON, internet date-time texts and a count of seconds, and how
 * durations and intervals are read from text. A date is written to JSON as a number but can be
 * read from a number or a text. Unusable text gives nullopt when DateCoding is called directly and
 * an exception when it is reached through JSON. An interval text joins a date and a duration, so
 * the rules for both show up there again.
 */
#include "ZodezudArir/Models/DateCoding.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

// 2025-01-15T14:30:00Z in seconds since 2001-01-01.
constexpr double midJanuary2025 = 758644200;

TEST(DateCodingTests, WritesSecondsSinceReferenceDateAndReadsThemBackExactly) {
    // The long fraction would expose any rounding to milliseconds on the way.
    for (const Date date : {Date(0), Date(midJanuary2025 + 0.123456789), Date::distantPast()}) {
        SCOPED_TRACE(date.secondsSinceReferenceDate());
        const nlohmann::json json = date;
        ASSERT_TRUE(json.is_number());
        EXPECT_EQ(json.get<Date>(), date);
        // The library writes enough digits for a double to parse back to the same value, so the
        // comparison stays exact even through text.
        EXPECT_EQ(nlohmann::json::parse(json.dump()).get<Date>(), date);
    }
}

TEST(DateCodingTests, ReadsInternetDateTimes) {
    // An offset is taken off to reach UTC: 09:30 at -05:00 is 14:30. The last row lies one second
    // before 2000-03-01, which is 306 days before the reference date, so its count is negative.
    const struct {
        const char* text;
        double seconds;
    } cases[] = {
        {"2025-01-15T14:30:00Z", midJanuary2025},
        {"2025-01-15T09:30:00-05:00", midJanuary2025},
        {"2025-01-15T20:00:00+05:30", midJanuary2025},
        {"2025-01-15T14:30:00.250Z", midJanuary2025 + 0.25},
        {"2001-01-01T00:00:00Z", 0},
        {"2000-02-29T23:59:59Z", -86400 * 306 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(nlohmann::json(c.text).get<Date>(), Date(c.seconds));
    }
}

TEST(DateCodingTests, RefusesTextsThatAreNoInternetDateTime) {
    // The reader takes one strict form: capital T and Z, seconds present, an offset with a colon
    // and nothing after it. Fields are checked against the calendar, so February 29 fails in 2025,
    // and hour 24 and second 60 fail too.
    const char* const texts[] = {
        "",
        "2025-01-15",
        "2025-01-15T14:30:00",
        "2025-01-15 14:30:00Z",
        "2025-01-15t14:30:00Z",
        "2025-01-15T14:30:00z",
        "2025-01-15T14:30Z",
        "2025-01-15T14:30:00.Z",
        "2025-01-15T14:30:00+0500",
        "2025-01-15T14:30:00Z ",
        "2025-02-29T00:00:00Z",
        "2025-13-01T00:00:00Z",
        "2025-01-15T24:00:00Z",
        "2025-01-15T14:60:00Z",
        "2025-01-15T14:30:60Z",
        "2025-01-15T14:30:00+24:00",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        try {
            (void)nlohmann::json(text).get<Date>();
            // This line is reached only when get did not throw.
            ADD_FAILURE() << "read as a date";
        } catch (const nlohmann::json::exception& error) {
            // The library puts its own prefix before the message, so only the end is compared.
            EXPECT_TRUE(std::string(error.what()).ends_with(std::string("Not a date: ") + text));
        }
    }
}

TEST(DateCodingTests, RefusesValuesThatAreNeitherNumberNorText) {
    for (const auto& value : {nlohmann::json(true), nlohmann::json(nullptr),
                              nlohmann::json::array(), nlohmann::json::object()}) {
        SCOPED_TRACE(value.dump());
        EXPECT_THROW((void)value.get<Date>(), nlohmann::json::type_error);
    }
}

struct DateCase {
    const char* text;
    std::optional<double> unixSeconds;
};

TEST(DateCodingTests, ReadsInternetDateTimesOnly) {
    // These values count from 1970, not from 2001. An offset can move the day: 23:59:59 at -01:30
    // on February 29 is 01:29:59 UTC on March 1.
    const DateCase cases[] = {
        {"2024-01-15T14:51:00+00:00", 1705330260},
        {"2024-01-15T14:51:00Z", 1705330260},
        {"2024-01-15T09:51:00-05:00", 1705330260},
        {"2024-01-15T14:51:00.250Z", 1705330260.25},
        {"2024-01-15T14:51:00.5+00:00", 1705330260.5},
        {"2000-02-29T23:59:59-01:30", 951874199},
        {"1969-12-31T23:59:59Z", -1},
        {"2024-01-15", std::nullopt},
        {"2024-01-15T14:51Z", std::nullopt},
        {"2024-01-15T14:51:00", std::nullopt},
        {"2024-01-15 14:51:00Z", std::nullopt},
        {"2024-01-15T14:51:00.Z", std::nullopt},
        {"2024-01-15T14:51:00+0000", std::nullopt},
        {"2024-01-15T14:51:00Z ", std::nullopt},
        {"2023-02-29T00:00:00Z", std::nullopt},
        {"2024-13-01T00:00:00Z", std::nullopt},
        {"2024-01-15T24:00:00Z", std::nullopt},
        {"2024-01-15T14:60:00Z", std::nullopt},
        {"+024-01-15T14:51:00Z", std::nullopt},
        {"date:now -527 seconds", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        const auto date = DateCoding::date(testCase.text);
        // A mismatch has to end the test here, because the lines below dereference the expected
        // value whenever a date was read.
        ASSERT_EQ(date.has_value(), testCase.unixSeconds.has_value());
        if (date) {
            EXPECT_EQ(date->unixSeconds(), *testCase.unixSeconds);
        }
    }
    EXPECT_EQ(DateCoding::date(std::nullopt), std::nullopt);
}

struct DurationCase {
    const char* text;
    std::optional<double> seconds;
};

TEST(DateCodingTests, ReadsTheDurationSubset) {
    // Parts add up in any order and may repeat: P2D1W is 2 * 86400 + 604800 = 777600. H is refused
    // before the T and D after it. Years and months, which have no fixed number of seconds, are
    // refused, while P and PT without any part give 0.
    const DurationCase cases[] = {
        {"PT1H", 3600},
        {"P1DT6H", 108000},
        {"PT1.5H", 5400},
        {"P1W", 604800},
        {"PT30M", 1800},
        {"PT45S", 45},
        {"P", 0},
        {"PT", 0},
        {"PT0S", 0},
        {"PTT1H", 3600},
        {"PT1M1H", 3660},
        {"PT1H1H", 7200},
        {"P2D1W", 777600},
        {"PT.5M", 30},
        {"1H", std::nullopt},
        {"P1Y", std::nullopt},
        {"P1M", std::nullopt},
        {"PT1D", std::nullopt},
        {"P1H", std::nullopt},
        {"PTH", std::nullopt},
        {"PT1", std::nullopt},
        {"P1T2H", std::nullopt},
        {"PT1H ", std::nullopt},
        {"PT1,5H", std::nullopt},
        {"PT1.2.3H", std::nullopt},
        {"PT.H", std::nullopt},
        {"pt1h", std::nullopt},
        {"PT-1H", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        EXPECT_EQ(DateCoding::duration(testCase.text), testCase.seconds);
    }
}

struct ValidTimeCase {
    const char* text;
    std::optional<DateInterval> interval;
};

TEST(DateCodingTests, ReadsValidTimes) {
    const Date six = Date::fromUnixSeconds(1705298400);
    // Slashes at the front are skipped, but an extra one between or after the two parts is
    // refused. A duration of zero is refused too, although the duration reader accepts PT0S and P.
    const ValidTimeCase cases[] = {
        {"2024-01-15T06:00:00+00:00/PT3H", DateInterval{six, 10800}},
        {"2024-01-15T06:00:00Z/P1DT6H", DateInterval{six, 108000}},
        {"2024-01-15T06:00:00.000Z/PT1H", DateInterval{six, 3600}},
        {"//2024-01-15T06:00:00+00:00/PT1H", DateInterval{six, 3600}},
        {"2024-01-15T06:00:00+00:00/PT0S", std::nullopt},
        {"2024-01-15T06:00:00+00:00/P", std::nullopt},
        {"2024-01-15T06:00:00+00:00/", std::nullopt},
        {"2024-01-15T06:00:00+00:00", std::nullopt},
        {"/PT1H", std::nullopt},
        {"2024-01-15T06:00:00+00:00//PT1H", std::nullopt},
        {"2024-01-15T06:00:00+00:00/PT1H/PT1H", std::nullopt},
        {"date:now -29327 seconds / PT1H", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        EXPECT_EQ(DateCoding::validTime(testCase.text), testCase.interval);
    }
}

} // namespace
} // namespace velmora
