/*
 * Checks the conversion of measured quantities to the units the models use. The first test covers
 * normalize, which converts a bare number by its unit name; the second covers normalized, which
 * also decides whether a quantity yields a value at all. An unrecognized or absent unit passes the
 * number through unchanged.
 */
#include "ZodezudArir/Providers/NWSDecoding.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace velmora {
namespace {

using NWSDecoding::Quantity;

struct NormalizeCase {
    double value;
    std::optional<std::string_view> unit;
    double expected;
};

// Temperatures become °C, speeds km/h and small lengths mm, while metres stay metres: 212 °F gives
// (212 - 32) × 5 / 9 = 100, and 10 m/s gives 10 × 3.6 = 36. Both unit prefixes work, but matching
// is case-sensitive, so "degf" leaves 212 as it is.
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

// Only an upper-case X among these flags drops a value. Finiteness must be checked after
// conversion too: 1e308 m/s is finite until multiplied by 3.6. The °F row also depends on
// multiplying by 5 before dividing by 9; scaling by 5/9 in one step would stay finite.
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
        {"infinite once converted from °F", Quantity{"wmoUnit:degF", 1e308, std::nullopt},
         std::nullopt},
        {"infinite once converted from m/s", Quantity{"unit:m_s-1", 1e308, std::nullopt},
         std::nullopt},
        {"largest that converts", Quantity{"wmoUnit:degC", 1e308, std::nullopt}, 1e308},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(NWSDecoding::normalized(testCase.quantity), testCase.expected);
    }
}

} // namespace
} // namespace velmora
