/*
 * Tests how AppSettings is written to JSON, read back and turned into a user agent. Reading is
 * lenient per setting: a missing or bad value becomes the default, an out-of-range number is moved
 * to the nearest limit and unknown keys are ignored. A file whose top level is not an object is
 * set aside by the JSONFileStore, which then returns the fallback passed to load. Tests therefore
 * pass customised() as that fallback, since it differs from the defaults and shows where a result
 * came from.
 */
#include "ZodezudArir/Store/AppSettings.h"
#include "ZodezudArir/Store/JSONFileStore.h"
#include "ZodezudArir/Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

// Every field away from its default.
AppSettings customised() {
    AppSettings settings;
    settings.units = UnitPreferences::metric;
    settings.radarOpacity = 0.5;
    settings.frameDuration = 1.0;
    settings.showRadar = false;
    settings.showAlertAreas = false;
    settings.showStormReports = false;
    settings.showLocationMarkers = false;
    settings.nwsContact = "me@example.com";
    settings.hasCompletedOnboarding = true;
    return settings;
}

AppSettings read(const nlohmann::json& json) {
    return json.get<AppSettings>();
}

TEST(AppSettingsTests, defaultsAndFileFormWithSortedKeys) {
    TemporaryFolder folder;
    const JSONFileStore<AppSettings> store(folder.path() / "settings.json");
    store.save(AppSettings{});
    const auto text = readFile(store.url());
    // Comparing parsed JSON ignores the order of keys, so the order is checked separately on the
    // raw text below.
    EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(R"({
        "frameDuration": 0.45, "hasCompletedOnboarding": false, "nwsContact": "",
        "radarOpacity": 0.72, "showAlertAreas": true, "showLocationMarkers": true,
        "showRadar": true, "showStormReports": true,
        "units": {"length": "inches", "speed": "mph", "temperature": "fahrenheit"}})"));
    const char* keys[] = {"frameDuration", "hasCompletedOnboarding", "nwsContact",
                          "radarOpacity",  "showAlertAreas",         "showLocationMarkers",
                          "showRadar",     "showStormReports",       "units"};
    for (std::size_t index = 1; index < std::size(keys); ++index) {
        EXPECT_LT(text.find(keys[index - 1]), text.find(keys[index])) << keys[index];
    }
    // The fallback differs from the saved defaults, so getting the defaults back proves that they
    // were read from the file.
    EXPECT_EQ(store.load(customised()), std::pair(AppSettings{}, FileLoadOutcome::loaded()));
}

TEST(AppSettingsTests, emptyObjectReadsAsDefaultsAndAnArrayIsSetAside) {
    TemporaryFolder folder;
    const JSONFileStore<AppSettings> store(folder.path() / "settings.json");
    writeFile(store.url(), "{}");
    // A missing key takes the default of the setting and not the value in the fallback, and the
    // load still counts as successful.
    EXPECT_EQ(store.load(customised()), std::pair(AppSettings{}, FileLoadOutcome::loaded()));

    writeFile(store.url(), "[]");
    const auto [settings, outcome] = store.load(customised());
    EXPECT_EQ(outcome.kind, FileLoadOutcome::Kind::setAside);
    EXPECT_EQ(settings, customised());
}

TEST(AppSettingsTests, oneBadValueCostsOnlyItsOwnSetting) {
    const nlohmann::json defaults = AppSettings{};
    const std::pair<const char*, nlohmann::json> cases[] = {
        {"showRadar", "yes"},
        {"showRadar", 1},
        {"showAlertAreas", nullptr},
        {"nwsContact", 42},
        {"radarOpacity", "0.5"},
        {"frameDuration", true},
        {"hasCompletedOnboarding", "true"},
        // All or nothing: a bad temperature also resets the valid speed and length.
        {"units", {{"temperature", "kelvin"}, {"speed", "kmh"}, {"length", "metric"}}},
        {"units", {{"speed", "kmh"}, {"length", "metric"}}},
    };
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(std::string(key) + " = " + value.dump());
        // Starts from settings that all differ from the defaults, so a reset of any setting other
        // than the bad one would show in the comparison.
        nlohmann::json file = customised();
        file[key] = value;
        file["unknownKey"] = "ignored";

        nlohmann::json expected = customised();
        expected[key] = defaults[key];
        EXPECT_EQ(read(file), read(expected));
        // Guards the table itself: if the default equalled the customised value, the check above
        // could pass without proving a reset.
        EXPECT_NE(read(expected), customised()) << "the case changes nothing";
    }
}

TEST(AppSettingsTests, numbersFromTheFileAreBroughtIntoTheirRanges) {
    const struct {
        double opacity;
        double readOpacity;
        double duration;
        double readDuration;
    } cases[] = {
        {5, 1.0, 10, 2.0},
        {0, 0.2, 0.01, 0.15},
        {0.5, 0.5, 0.3, 0.3},
        {-1, 0.2, -3, 0.15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opacity);
        // The nested braces form a JSON object because each inner pair starts with a string. The
        // settings not named take their defaults.
        const auto settings = read({{"radarOpacity", c.opacity}, {"frameDuration", c.duration}});
        EXPECT_EQ(settings.radarOpacity, c.readOpacity);
        EXPECT_EQ(settings.frameDuration, c.readDuration);
    }
}

TEST(AppSettingsTests, setValuesAreWrittenUnclampedAndClampedOnTheNextLoad) {
    TemporaryFolder folder;
    const JSONFileStore<AppSettings> store(folder.path() / "settings.json");
    AppSettings settings;
    settings.radarOpacity = 5;
    settings.frameDuration = 0.01;
    store.save(settings);
    const auto written = nlohmann::json::parse(readFile(store.url()));
    // Neither the assignment nor save limits the number. The ranges hold only for settings that
    // have been read from JSON.
    EXPECT_EQ(written["radarOpacity"], 5);
    EXPECT_EQ(written["frameDuration"], 0.01);
    const auto loaded = store.load({}).first;
    EXPECT_EQ(loaded.radarOpacity, 1.0);
    EXPECT_EQ(loaded.frameDuration, 0.15);
}

TEST(AppSettingsTests, userAgentSendsOnlyASafeContact) {
    const std::string fallback = "Velmora/1.2.3 (Linux weather app)";
    const struct {
        std::string contact;
        std::string userAgent;
    } cases[] = {
        {"", fallback},
        {"  me@example.com  ", "Velmora/1.2.3 (me@example.com)"},
        {"Jo (weather) Smith", "Velmora/1.2.3 (Jo weather Smith)"},
        {"( ) ()", fallback},
        {"\xC3\xA9t\xC3\xA9", "Velmora/1.2.3 (t)"},
        {"\xC3\xA9\xC3\xA8 \xE2\x9D\x84", fallback},
        {"first\r\nsecond\tthird", "Velmora/1.2.3 (firstsecondthird)"},
        {std::string(200, 'a'), "Velmora/1.2.3 (" + std::string(120, 'a') + ")"},
        // The cut comes after the trim, so the kept text may end with a space.
        {"  " + std::string(119, 'b') + " c", "Velmora/1.2.3 (" + std::string(119, 'b') + " )"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contact);
        AppSettings settings;
        settings.nwsContact = c.contact;
        EXPECT_EQ(settings.userAgent("1.2.3"), c.userAgent);
    }
}

TEST(AppSettingsTests, equalityAndHashCoverEveryField) {
    auto other = customised();
    EXPECT_EQ(other, customised());
    // Equal settings must have equal hashes. Different settings may share one, so after the change
    // below only inequality is checked.
    EXPECT_EQ(std::hash<AppSettings>{}(other), std::hash<AppSettings>{}(customised()));
    other.frameDuration = 0.46;
    EXPECT_NE(other, customised());
}

} // namespace
} // namespace velmora
