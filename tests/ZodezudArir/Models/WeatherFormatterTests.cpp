/*
 * Checks the exact texts that WeatherFormatter makes for metric inputs under each choice of units.
 * A table pairs a call with the text it must give, and one helper runs the whole table, first
 * under the process's current locale and then under a German one. The remaining tests cover input
 * that gives a dash, very large numbers, odd wind directions, unit names and unrounded speeds. The
 * locale belongs to the whole process, so the fixture that changes it also puts it back.
 */
#include "ZodezudArir/Models/WeatherFormatter.h"

#include <clocale>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace velmora {
namespace {

using Temperature = UnitPreferences::Temperature;
using Speed = UnitPreferences::Speed;
using Length = UnitPreferences::Length;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Picks more than the temperature scale: rows using this set also get mph, inches, miles and inHg.
const UnitPreferences fahrenheit{Temperature::fahrenheit, Speed::mph, Length::inches};
const UnitPreferences celsius{Temperature::celsius, Speed::kmh, Length::metric};

// Varies the speed unit alone; the other two fields stay as in the fahrenheit set.
UnitPreferences withSpeed(Speed speed) {
    return {Temperature::fahrenheit, speed, Length::inches};
}

struct TextCase {
    // Label shown when the row fails; it is not evaluated.
    const char* call;
    UnitPreferences units;
    // Receives a formatter built from this row's units, so one loop can drive methods with
    // different parameters.
    std::function<std::string(const WeatherFormatter&)> format;
    std::string expected;
};

// Rounding goes to the nearest whole number, halves away from zero: -17.5 °C is 0.5 °F and reads
// 1°, and -0.5 reads -1°. A value that rounds to zero loses its sign, so -0.3 reads 0°. Calm is
// decided on the km/h input before conversion: 1.49 is calm, while 1.5 is shown even in mph, where
// it is 0.93 and reads 1.
std::vector<TextCase> expectedTexts() {
    using F = const WeatherFormatter&;
    // Visibility picks its form from the unrounded value. 1609 m is 0.9998 mi, still below one, so
    // it keeps two decimals and reads 1.00 mi. 9999 m reads 10.0 km, and the plus form starts at
    // exactly 10000 m. Snowfall input is in millimetres: 127 gives 5.0 in or 12.7 cm. Pressure
    // input is in pascals: 101325 gives 1013 hPa.
    return {
        {"temperature(21.5)", fahrenheit, [](F f) { return f.temperature(21.5, false); }, "71°"},
        {"temperature(21.5, unit)", fahrenheit, [](F f) { return f.temperature(21.5, true); },
         "71°F"},
        {"temperature(0)", fahrenheit, [](F f) { return f.temperature(0, false); }, "32°"},
        {"temperature(0, unit)", celsius, [](F f) { return f.temperature(0, true); }, "0°C"},
        {"temperature(-17.5) is 0.5 °F", fahrenheit,
         [](F f) { return f.temperature(-17.5, false); }, "1°"},
        {"temperature(-0.3)", celsius, [](F f) { return f.temperature(-0.3, false); }, "0°"},
        {"temperature(-0.5)", celsius, [](F f) { return f.temperature(-0.5, false); }, "-1°"},
        {"temperature(2.5)", celsius, [](F f) { return f.temperature(2.5, true); }, "3°C"},
        {"temperature beyond 64-bit integers", celsius,
         [](F f) { return f.temperature(1e19, true); }, "10000000000000000000°C"},
        {"speed(20) mph", withSpeed(Speed::mph), [](F f) { return f.speed(20); }, "12 mph"},
        {"speed(20) km/h", withSpeed(Speed::kmh), [](F f) { return f.speed(20); }, "20 km/h"},
        {"speed(20) kt", withSpeed(Speed::knots), [](F f) { return f.speed(20); }, "11 kt"},
        {"speed(20) m/s", withSpeed(Speed::metersPerSecond), [](F f) { return f.speed(20); },
         "6 m/s"},
        {"wind(315, 1.49)", celsius, [](F f) { return f.wind(315, 1.49); }, "Calm"},
        {"wind(nil, 0)", fahrenheit, [](F f) { return f.wind(std::nullopt, 0); }, "Calm"},
        {"wind(315, 1.5) km/h", celsius, [](F f) { return f.wind(315, 1.5); }, "NW 2 km/h"},
        {"wind(315, 1.5) mph", fahrenheit, [](F f) { return f.wind(315, 1.5); }, "NW 1 mph"},
        {"wind(nil, 10) kt", withSpeed(Speed::knots), [](F f) { return f.wind(std::nullopt, 10); },
         "Variable 5 kt"},
        {"wind(90, nil)", celsius, [](F f) { return f.wind(90, std::nullopt); }, "—"},
        {"wind(nil, NaN)", celsius, [](F f) { return f.wind(std::nullopt, nan); }, "—"},
        {"snowfall(127) in", fahrenheit, [](F f) { return f.snowfall(127); }, "5.0 in"},
        {"snowfall(127) cm", celsius, [](F f) { return f.snowfall(127); }, "12.7 cm"},
        {"precipitation(3) in", fahrenheit, [](F f) { return f.precipitation(3); }, "0.12 in"},
        {"precipitation(3) mm", celsius, [](F f) { return f.precipitation(3); }, "3.0 mm"},
        {"visibility(16093.44) is 10 mi", fahrenheit, [](F f) { return f.visibility(16093.44); },
         "10+ mi"},
        {"visibility(16000)", fahrenheit, [](F f) { return f.visibility(16000); }, "9.9 mi"},
        {"visibility(1609)", fahrenheit, [](F f) { return f.visibility(1609); }, "1.00 mi"},
        {"visibility(800)", fahrenheit, [](F f) { return f.visibility(800); }, "0.50 mi"},
        {"visibility(9999)", celsius, [](F f) { return f.visibility(9999); }, "10.0 km"},
        {"visibility(10000)", celsius, [](F f) { return f.visibility(10000); }, "10+ km"},
        {"percent(0.4)", celsius, [](F f) { return f.percent(0.4); }, "0%"},
        {"percent(-0.4)", celsius, [](F f) { return f.percent(-0.4); }, "0%"},
        {"percent(-0.6)", celsius, [](F f) { return f.percent(-0.6); }, "-1%"},
        {"percent(104.6)", celsius, [](F f) { return f.percent(104.6); }, "105%"},
        {"percent(12345) has no grouping", celsius, [](F f) { return f.percent(12345); }, "12345%"},
        {"pressure(101325) inHg", fahrenheit, [](F f) { return f.pressure(101325); }, "29.92 inHg"},
        {"pressure(101325) hPa", celsius, [](F f) { return f.pressure(101325); }, "1013 hPa"},
        {"pressure(1234567) hPa has no grouping", celsius, [](F f) { return f.pressure(1234567); },
         "12346 hPa"},
    };
}

// Builds a new formatter for each row, so no row depends on an earlier one. Failures are not
// fatal, and one run reports every wrong text.
void expectTexts() {
    for (const auto& c : expectedTexts()) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(c.format(WeatherFormatter(c.units)), c.expected);
    }
}

TEST(WeatherFormatterTests, TextsInEachUnit) {
    expectTexts();
}

// Qt calls setlocale at start-up; a locale with a decimal comma and "." grouping must change
// nothing.
class WeatherFormatterLocaleTests : public ::testing::Test {
protected:
    void SetUp() override {
        // A null second argument only asks for the current locale. The answer is copied into a
        // string because a later setlocale call may overwrite the buffer it points to.
        previous_ = std::setlocale(LC_ALL, nullptr);
        // A failed call leaves the locale as it was. Skipping here keeps the test body from
        // running, but TearDown still runs, so previous_ must be set first.
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
            GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed on this machine";
        }
    }
    // Without this, tests that run later in the same process would inherit the German locale.
    void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

private:
    std::string previous_;
};

TEST_F(WeatherFormatterLocaleTests, GermanLocaleChangesNoText) {
    // Proves that the comma is really in force; otherwise the texts below would pass without
    // testing anything.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    expectTexts();
}

TEST(WeatherFormatterTests, MissingAndNonFiniteValuesAreADash) {
    // An absent value and the three non-finite ones must look the same to the reader.
    const std::optional<double> missingValues[] = {std::nullopt, nan, infinity, -infinity};
    for (const auto& units : {fahrenheit, celsius}) {
        const WeatherFormatter formatter(units);
        for (const auto value : missingValues) {
            SCOPED_TRACE(value ? std::to_string(*value) : "nil");
            EXPECT_EQ(formatter.temperature(value, true), "—");
            EXPECT_EQ(formatter.temperature(value, false), "—");
            EXPECT_EQ(formatter.speed(value), "—");
            // The direction is valid here, so the dash comes from the speed alone.
            EXPECT_EQ(formatter.wind(90, value), "—");
            EXPECT_EQ(formatter.snowfall(value), "—");
            EXPECT_EQ(formatter.precipitation(value), "—");
            EXPECT_EQ(formatter.visibility(value), "—");
            EXPECT_EQ(formatter.percent(value), "—");
            EXPECT_EQ(formatter.pressure(value), "—");
        }
    }
    // Written as an escape, so a similar-looking dash typed in the literals above would not match
    // it unnoticed.
    EXPECT_EQ(WeatherFormatter::missing, "\u2014");
}

TEST(WeatherFormatterTests, ConversionOverflowIsADash) {
    // The input is finite, but 1e308 times 1.8 is 1.8e308, just over the largest double of about
    // 1.798e308. The finite check therefore has to look at the converted value, not just the
    // input.
    EXPECT_EQ(WeatherFormatter(fahrenheit).temperature(1e308, true), "—");
    EXPECT_EQ(WeatherFormatter(fahrenheit).temperature(-1e308, false), "—");
}

TEST(WeatherFormatterTests, HugeFiniteValuesStayWhole) {
    // Only the sign and length are compared, since a double near 1e300 does not print as a one
    // followed by zeros.
    const auto text = WeatherFormatter(celsius).percent(-1e300);
    EXPECT_EQ(text.front(), '-');
    EXPECT_EQ(text.size(), 303u); // "-", 301 digits, "%"
    // The widest fixed text: the largest double with one decimal.
    const auto widest =
        WeatherFormatter(celsius).precipitation(-std::numeric_limits<double>::max());
    EXPECT_EQ(widest.size(), 315u); // "-", 309 digits, ".0", " mm"
    // The length alone could hide a damaged ending, so the decimal and the unit are checked too.
    EXPECT_EQ(widest.substr(widest.size() - 5), ".0 mm");
}

TEST(WeatherFormatterTests, NonFiniteDirectionDoesNotStop) {
    // The compass names no sector for such a direction; the speed still shows.
    const WeatherFormatter formatter(celsius);
    for (const double direction : {nan, infinity, -infinity}) {
        // Looks for the speed anywhere in the text and leaves open what stands before it.
        EXPECT_NE(formatter.wind(direction, 10).find("10 km/h"), std::string::npos);
    }
}

TEST(WeatherFormatterTests, UnitsAndUnroundedSpeeds) {
    struct UnitCase {
        Speed speed;
        const char* unit;
        // The conversion of 20 km/h before any rounding, such as 12.43 for mph where speed() shows
        // 12.
        double valueOf20;
    };
    const UnitCase cases[] = {{Speed::mph, "mph", 20 / 1.609344},
                              {Speed::kmh, "km/h", 20},
                              {Speed::knots, "kt", 20 / 1.852},
                              {Speed::metersPerSecond, "m/s", 20 / 3.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        const WeatherFormatter formatter(withSpeed(c.speed));
        EXPECT_EQ(formatter.speedUnit(), c.unit);
        // Compares doubles exactly, so the formatter has to divide by the same factor; multiplying
        // by a rounded reciprocal could differ in the last bit.
        EXPECT_EQ(formatter.speedValue(20), c.valueOf20);
    }
    EXPECT_EQ(WeatherFormatter(fahrenheit).temperatureUnit(), "°F");
    EXPECT_EQ(WeatherFormatter(celsius).temperatureUnit(), "°C");
}

} // namespace
} // namespace velmora
