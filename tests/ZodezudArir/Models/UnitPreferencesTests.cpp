/*
 * Pins the unit settings as a stored format: the presets, the order of the choices, the exact JSON
 * text and the raw names behind it. The all... arrays drive the loops, so a choice added to one of
 * them is taken into the round trips, while the literal arrays and the count of 16 have to be
 * updated by hand. Reading requires all three members with known names and does not fall back to a
 * default.
 */
#include "ZodezudArir/Models/UnitPreferences.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace velmora {
namespace {

using Temperature = UnitPreferences::Temperature;
using Speed = UnitPreferences::Speed;
using Length = UnitPreferences::Length;

// Builds the full product of the three arrays: 2 temperatures, 4 speeds and 2 lengths give 16
// combinations.
std::vector<UnitPreferences> everyCombination() {
    std::vector<UnitPreferences> all;
    for (const auto temperature : UnitPreferences::allTemperatures) {
        for (const auto speed : UnitPreferences::allSpeeds) {
            for (const auto length : UnitPreferences::allLengths) {
                all.push_back({temperature, speed, length});
            }
        }
    }
    return all;
}

TEST(UnitPreferencesTests, PresetsAndCaseOrder) {
    EXPECT_EQ(UnitPreferences::us,
              (UnitPreferences{Temperature::fahrenheit, Speed::mph, Length::inches}));
    EXPECT_EQ(UnitPreferences::metric,
              (UnitPreferences{Temperature::celsius, Speed::kmh, Length::metric}));
    // std::array equality compares position by position, so reordering the choices fails even if
    // the set stays the same.
    EXPECT_EQ(UnitPreferences::allSpeeds,
              (std::array{Speed::mph, Speed::kmh, Speed::knots, Speed::metersPerSecond}));
    EXPECT_EQ(UnitPreferences::allTemperatures,
              (std::array{Temperature::fahrenheit, Temperature::celsius}));
    EXPECT_EQ(UnitPreferences::allLengths, (std::array{Length::inches, Length::metric}));
}

TEST(UnitPreferencesTests, WritesTheSettingsFormExactly) {
    // nlohmann::json keeps object keys sorted, which is why length comes first whatever order the
    // members are written in. Comparing text also fixes the spelling of the stored values.
    EXPECT_EQ(nlohmann::json(UnitPreferences::us).dump(),
              R"({"length":"inches","speed":"mph","temperature":"fahrenheit"})");
    EXPECT_EQ(nlohmann::json(
                  UnitPreferences{Temperature::celsius, Speed::metersPerSecond, Length::metric})
                  .dump(),
              R"({"length":"metric","speed":"metersPerSecond","temperature":"celsius"})");
}

TEST(UnitPreferencesTests, EveryCombinationRoundTripsAndHashesApart) {
    std::unordered_set<UnitPreferences> seen;
    for (const auto& units : everyCombination()) {
        const nlohmann::json json = units;
        SCOPED_TRACE(json.dump());
        EXPECT_EQ(json.get<UnitPreferences>(), units);
        // The set finds equal values through hash and equality, so 16 survivors prove that no two
        // combinations compare equal. Hash collisions would not show, since equality still
        // separates them.
        seen.insert(units);
    }
    EXPECT_EQ(seen.size(), 16u);
}

TEST(UnitPreferencesTests, ReadsKnownRawValuesAndIgnoresOtherMembers) {
    // An unknown member such as "extra" does not stop the reading.
    const auto json = nlohmann::json::parse(
        R"({"temperature":"celsius","speed":"metersPerSecond","length":"metric","extra":1})");
    EXPECT_EQ(json.get<UnitPreferences>(),
              (UnitPreferences{Temperature::celsius, Speed::metersPerSecond, Length::metric}));
}

TEST(UnitPreferencesTests, RejectsMissingOrUnknownMembers) {
    // The first row lacks one letter of "metersPerSecond" and the second differs in case, so names
    // must match exactly. After the unknown names come each member missing in turn, then null, a
    // number, and documents that are not objects.
    const char* documents[] = {
        R"({"temperature":"celsius","speed":"meterPerSecond","length":"metric"})",
        R"({"temperature":"celsius","speed":"MPH","length":"metric"})",
        R"({"temperature":"kelvin","speed":"mph","length":"metric"})",
        R"({"temperature":"celsius","speed":"mph","length":"feet"})",
        R"({"speed":"mph","length":"metric"})",
        R"({"temperature":"celsius","length":"metric"})",
        R"({"temperature":"celsius","speed":"mph"})",
        R"({"temperature":"celsius","speed":null,"length":"metric"})",
        R"({"temperature":"celsius","speed":3,"length":"metric"})",
        R"(["celsius","mph","metric"])",
        R"("metric")",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        const auto json = nlohmann::json::parse(document);
        EXPECT_THROW(json.get<UnitPreferences>(), nlohmann::json::exception);
    }
}

TEST(UnitPreferencesTests, RawValuesRoundTrip) {
    for (const auto speed : UnitPreferences::allSpeeds) {
        EXPECT_EQ(speedFromRaw(rawValue(speed)), speed);
    }
    for (const auto temperature : UnitPreferences::allTemperatures) {
        EXPECT_EQ(temperatureFromRaw(rawValue(temperature)), temperature);
    }
    for (const auto length : UnitPreferences::allLengths) {
        EXPECT_EQ(lengthFromRaw(rawValue(length)), length);
    }
    // The stored name is the bare "kmh"; the display-like "km/h" is refused.
    EXPECT_EQ(speedFromRaw("kmh"), Speed::kmh);
    EXPECT_EQ(speedFromRaw("km/h"), std::nullopt);
    EXPECT_EQ(lengthFromRaw(""), std::nullopt);
}

} // namespace
} // namespace velmora
