/*
 * Checks the wind chill and heat index formulas and the choice of a feels-like temperature that
 * builds on them. Tables of cases cover the limits of each formula, its ordinary range, and input
 * that is not finite or overflows; an empty optional means that no value applies. The formula
 * tables share one comparison helper, while the feels-like table builds station observations and
 * also checks which basis was chosen.
 */
#include "ZodezudArir/Analysis/WeatherMath.h"

#include <gtest/gtest.h>
#include <limits>

namespace velmora {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

struct FormulaCase {
    const char* name;
    double temperatureC;
    double second; // wind in km/h, or relative humidity in percent
    std::optional<double> expected;
};

// A failed ASSERT leaves this helper but not the calling test, so the later cases still run. The
// check on has_value() comes first because both optionals are dereferenced after it. The tolerance
// of 5e-4 is the largest rounding error of an expected value given to three decimals.
void expectFormula(const FormulaCase& c, std::optional<double> actual) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(actual.has_value(), c.expected.has_value());
    if (c.expected) {
        EXPECT_NEAR(*actual, *c.expected, 5e-4);
    }
}

TEST(WeatherMathTests, WindChill) {
    // Both limits are inclusive: 10 °C is exactly 50 °F, and 3 mph is 3 × 1.609344 = 4.828032
    // km/h. The temperature of -1e308 is itself finite but overflows in the calculation, so
    // checking the input alone is not enough.
    const FormulaCase cases[] = {
        {"exactly 50 °F and 3 mph", 10, 4.828032, 9.8208},
        {"just above 50 °F", 10.0001, 4.828032, std::nullopt},
        {"just below 3 mph", 10, 4.8, std::nullopt},
        {"-10 °C, 20 km/h", -10, 20, -17.836},
        {"-20 °C, 40 km/h", -20, 40, -34.102},
        {"NaN temperature", nan, 20, std::nullopt},
        {"NaN wind", -10, nan, std::nullopt},
        {"infinite wind", -10, infinity, std::nullopt},
        {"infinitely cold", -infinity, 20, std::nullopt},
        {"cold beyond the range of doubles", -1e308, 20, std::nullopt},
    };
    for (const auto& c : cases) {
        expectFormula(c, WeatherMath::windChillC(c.temperatureC, c.second));
    }
}

TEST(WeatherMathTests, HeatIndex) {
    // The lower limit applies to the air temperature, not to the result: 26.7 °C is 80.06 °F and
    // qualifies although its result is lower, while 26.66 °C is 79.99 °F and does not. Humidity
    // counts from 0 to 100 with both ends included. At 1e300 the input is finite, but its square
    // is not.
    const FormulaCase cases[] = {
        {"simple estimate, below the air temperature", 26.7, 20, 25.948},
        {"Rothfusz without adjustment", 32, 60, 37.074},
        {"Rothfusz with the dry adjustment", 40, 10, 36.705},
        {"Rothfusz with the humid adjustment", 30, 90, 40.775},
        {"just below 80 °F", 26.66, 50, std::nullopt},
        {"humidity above 100", 26.7, 100.1, std::nullopt},
        {"humidity below 0", 26.7, -1, std::nullopt},
        {"humidity 0 qualifies", 40, 0, 34.7395},
        {"humidity 100 qualifies", 30, 100, 44.3608},
        {"NaN temperature", nan, 50, std::nullopt},
        {"NaN humidity", 32, nan, std::nullopt},
        {"infinite temperature", infinity, 50, std::nullopt},
        {"heat beyond the range of doubles", 1e300, 50, std::nullopt},
    };
    for (const auto& c : cases) {
        expectFormula(c, WeatherMath::heatIndexC(c.temperatureC, c.second));
    }
}

StationObservation observation(std::optional<double> temperatureC,
                               std::optional<double> windSpeedKmh = std::nullopt,
                               std::optional<double> relativeHumidity = std::nullopt) {
    StationObservation result;
    result.stationID = "KBUF";
    result.temperatureC = temperatureC;
    result.windSpeedKmh = windSpeedKmh;
    result.relativeHumidity = relativeHumidity;
    return result;
}

// Adds the values a station reports itself, which feelsLike prefers to calculated ones. The base
// is taken by value, so the caller's observation stays as it was.
StationObservation withStation(StationObservation base, std::optional<double> windChillC,
                               std::optional<double> heatIndexC) {
    base.windChillC = windChillC;
    base.heatIndexC = heatIndexC;
    return base;
}

TEST(WeatherMathTests, FeelsLikeChoice) {
    struct Case {
        const char* name;
        StationObservation observation;
        std::optional<WeatherMath::FeelsLike> expected;
    };
    using enum FeelsLikeBasis;
    // The order of choice is the reported wind chill, the reported heat index, the calculated wind
    // chill, the calculated heat index, then the air temperature. Without a temperature there is
    // no result, even if the station reports the others. Reported values win even where they look
    // odd, such as a wind chill of -3 at 35 °C. A NaN counts as absent, so the choice moves on to
    // the next candidate.
    const Case cases[] = {
        {"no temperature", withStation(observation(std::nullopt, 30, 50), -8, 40), std::nullopt},
        {"station wind chill wins over everything",
         withStation(observation(35, 30, 60), -3, 41),
         {{-3, reportedWindChill}}},
        {"station heat index without a station wind chill",
         withStation(observation(-5, 30), std::nullopt, 7),
         {{7, reportedHeatIndex}}},
        {"calculated wind chill", observation(-10, 20, 50), {{-17.836, calculatedWindChill}}},
        {"no wind chill and no humidity", observation(20, 30), {{20, airTemperature}}},
        {"calculated heat index", observation(32, 30, 60), {{37.074, calculatedHeatIndex}}},
        {"heat index does not apply", observation(20, std::nullopt, 60), {{20, airTemperature}}},
        {"too little wind and too cool", observation(-10, 2, 50), {{-10, airTemperature}}},
        // Non-finite numbers mean "not reported", as the observation decoder reads them.
        {"NaN temperature", withStation(observation(nan, 20), -8, std::nullopt), std::nullopt},
        {"NaN station wind chill",
         withStation(observation(-10, 20), nan, std::nullopt),
         {{-17.836, calculatedWindChill}}},
        {"infinite station heat index",
         withStation(observation(20), std::nullopt, infinity),
         {{20, airTemperature}}},
        {"NaN wind and humidity", observation(20, nan, nan), {{20, airTemperature}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto actual = WeatherMath::feelsLike(c.observation);
        // Unlike in expectFormula, a failure here ends the whole test, as the check stands in the
        // test body itself.
        ASSERT_EQ(actual.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(actual->basis, c.expected->basis);
            EXPECT_NEAR(actual->celsius, c.expected->celsius, 5e-4);
        }
    }
}

} // namespace
} // namespace velmora
