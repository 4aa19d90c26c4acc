/*
 * Checks conversions of temperature, speed and length against known pairs, calling each function
 * through a pointer held in one table.
 */
#include "ZodezudArir/Models/Convert.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(ConvertTests, KnownPointsOfEachScale) {
    struct Case {
        const char* name;
        double (*convert)(double);
        double input;
        double expected;
    };
    // The names give only the target unit. For example, metersPerSecond reads km/h: 36 / 3.6 = 10.
    const Case cases[] = {
        {"fahrenheit", &Convert::fahrenheit, 100, 212},
        {"fahrenheit", &Convert::fahrenheit, -40, -40},
        {"celsius", &Convert::celsius, 212, 100},
        {"celsius", &Convert::celsius, 50, 10},
        {"mph", &Convert::mph, 1.609344, 1},
        {"kmh", &Convert::kmh, 10, 16.09344},
        {"knots", &Convert::knots, 1.852, 1},
        {"metersPerSecond", &Convert::metersPerSecond, 36, 10},
        {"millimeters", &Convert::millimeters, 2, 50.8},
        {"inches", &Convert::inches, 127, 5},
        {"miles", &Convert::miles, 16093.44, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Factors such as 1.609344 have no exact binary form, so this comparison allows a few
        // units in the last place.
        EXPECT_DOUBLE_EQ(c.convert(c.input), c.expected);
    }
}

} // namespace
} // namespace velmora
