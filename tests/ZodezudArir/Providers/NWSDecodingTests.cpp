#include "ZodezudArir/Providers/NWSDecoding.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace velmora {
namespace {

using NWSDecoding::Quantity;

struct DateCase {
    const char* text;
    std::optional<double> unixSeconds;
};

TEST(NWSDecodingTests, ReadsInternetDateTimesOnly) {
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
        const auto date = NWSDecoding::date(testCase.text);
        ASSERT_EQ(date.has_value(), testCase.unixSeconds.has_value());
        if (date) {
            EXPECT_EQ(date->unixSeconds(), *testCase.unixSeconds);
        }
    }
    EXPECT_EQ(NWSDecoding::date(std::nullopt), std::nullopt);
}

struct DurationCase {
    const char* text;
    std::optional<double> seconds;
};

TEST(NWSDecodingTests, ReadsTheDurationSubset) {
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
        EXPECT_EQ(NWSDecoding::duration(testCase.text), testCase.seconds);
    }
}

struct ValidTimeCase {
    const char* text;
    std::optional<DateInterval> interval;
};

TEST(NWSDecodingTests, ReadsValidTimes) {
    const Date six = Date::fromUnixSeconds(1705298400);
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
        EXPECT_EQ(NWSDecoding::validTime(testCase.text), testCase.interval);
    }
}

struct NormalizeCase {
    double value;
    std::optional<std::string_view> unit;
    double expected;
};

TEST(NWSDecodingTests, NormalizesUnitsToTheModelsOwn) {
    const NormalizeCase cases[] = {
        {273.15, "wmoUnit:K", 0},
        {212, "wmoUnit:degF", 100},
        {-40, "wmoUnit:degF", -40},
        {-3.9, "wmoUnit:degC", -3.9},
        {10, "wmoUnit:m_s-1", 36},
        {10, "wmoUnit:kt", 18.52},
        {10, "wmoUnit:mi_h-1", 16.09344},
        {20, "wmoUnit:km_h-1", 20},
        {1, "wmoUnit:in", 25.4},
        {2, "wmoUnit:cm", 20},
        {3, "wmoUnit:mm", 3},
        {16090, "wmoUnit:m", 16090},
        {5, "unit:degC", 5},
        {10, "unit:m_s-1", 36},
        {101860, "wmoUnit:Pa", 101860},
        {75, "wmoUnit:percent", 75},
        {250, "wmoUnit:degree_(angle)", 250},
        {212, "WMOUNIT:degF", 212},
        {212, "wmoUnit:degf", 212},
        {7, std::nullopt, 7},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.unit.value_or("(none)")));
        EXPECT_DOUBLE_EQ(NWSDecoding::normalize(testCase.value, testCase.unit), testCase.expected);
    }
}

TEST(NWSDecodingTests, NormalizedDropsFlaggedMissingAndNonFiniteValues) {
    const struct {
        const char* name;
        std::optional<Quantity> quantity;
        std::optional<double> expected;
    } cases[] = {
        {"flag X", Quantity{"wmoUnit:degC", 3, "X"}, std::nullopt},
        {"flag V", Quantity{"wmoUnit:degC", 3, "V"}, 3},
        {"flag lower-case x", Quantity{"wmoUnit:degC", 3, "x"}, 3},
        {"no flag", Quantity{"wmoUnit:degC", 3, std::nullopt}, 3},
        {"converted", Quantity{"wmoUnit:m_s-1", 5, "V"}, 18},
        {"no value", Quantity{"wmoUnit:degC", std::nullopt, "V"}, std::nullopt},
        {"NaN", Quantity{std::nullopt, std::nan(""), std::nullopt}, std::nullopt},
        {"infinite", Quantity{std::nullopt, std::numeric_limits<double>::infinity(), std::nullopt},
         std::nullopt},
        {"no quantity", std::nullopt, std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(NWSDecoding::normalized(testCase.quantity), testCase.expected);
    }
}

} // namespace
} // namespace velmora
