/*
 * Checks that the settings window and the AppModel stay in step both ways: a control writes its
 * field, and a change made elsewhere moves the control. Tests find the widgets by object name, act
 * on them, and read the model's settings, and in several cases also the settings file, to see that
 * the change was saved. Widget signals that Qt sends only for user input are emitted by hand. The
 * remaining tests cover the window's fixed texts, the identification footer, clearing the cache
 * and the credited sources.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/Pages/Settings/SettingsView.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/Waiting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::settleUntil;

QStringList items(const QComboBox& picker) {
    QStringList result;
    for (int i = 0; i < picker.count(); ++i) {
        result << picker.itemText(i);
    }
    return result;
}

class SettingsViewTests : public ::testing::Test {
protected:
    void SetUp() override {
        harness.startSettled();
        view = std::make_unique<SettingsView>(model());
    }
    AppModel& model() { return harness.model(); }
    // Reads the file back with a store of its own, so a test sees what was saved and not the
    // model's copy. Settling first lets a write still under way finish.
    AppSettings stored() {
        harness.settle();
        return JSONFileStore<AppSettings>(harness.dataFolder() / "settings.json").load({}).first;
    }
    template <class Widget> Widget* find(const char* name) const {
        return view->findChild<Widget*>(name);
    }
    QSlider* slider(const char* name) const { return find<QSlider>(name); }

    test::AppModelHarness harness;
    // Declared after the harness so that it goes first, while the model it refers to still exists.
    std::unique_ptr<SettingsView> view;
};

TEST_F(SettingsViewTests, AFixedWindowOfThreeTabsInOrder) {
    EXPECT_EQ(view->size(), QSize(520, 440));
    const auto* tabs = find<QTabWidget>("tabs");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Units"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Map"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Data"));
}

TEST_F(SettingsViewTests, EveryUnitPickerWritesItsFieldAndFollowsTheSettings) {
    struct Case {
        const char* picker;
        QStringList options;
        int chosen;
        // A predicate, because the three fields have different enum types and one member pointer
        // type couldn't cover them all.
        std::function<bool(const UnitPreferences&)> holds;
    };
    using Units = UnitPreferences;
    // The chosen number is a zero-based index into the options, so 2 in the speed list is "Knots".
    // None is 0, because every picker starts there and the choice would prove nothing.
    const std::vector<Case> cases = {
        {"temperaturePicker",
         {"Fahrenheit (\u00B0F)", "Celsius (\u00B0C)"},
         1,
         [](const Units& units) { return units.temperature == Units::Temperature::celsius; }},
        {"speedPicker",
         {"Miles per hour", "Kilometres per hour", "Knots", "Metres per second"},
         2,
         [](const Units& units) { return units.speed == Units::Speed::knots; }},
        {"lengthPicker",
         {"Inches and miles", "Centimetres, millimetres and kilometres"},
         1,
         [](const Units& units) { return units.length == Units::Length::metric; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picker);
        auto* picker = find<QComboBox>(c.picker);
        EXPECT_EQ(items(*picker), c.options);
        EXPECT_EQ(picker->currentIndex(), 0);
        // Qt sends activated for a user's choice but not for setCurrentIndex, so the test emits it
        // itself.
        emit picker->activated(c.chosen);
        EXPECT_TRUE(c.holds(model().settings().units));
        EXPECT_TRUE(c.holds(stored().units));
    }
    // Speed was left on knots, index 2, by the loop. The reset goes past the picker, which has to
    // return to 0 by following the model.
    model().updateSettings([](AppSettings& settings) { settings.units = UnitPreferences::us; });
    EXPECT_EQ(find<QComboBox>("speedPicker")->currentIndex(), 0);
}

TEST_F(SettingsViewTests, TheLoopSpeedSliderShowsTheMirrorOfTheFrameDuration) {
    EXPECT_EQ(slider("opacitySlider")->value(), 720);
    // The knob runs opposite to the duration: the duration in seconds is 1.1 minus a thousandth of
    // the value. So 650 stands for 0.45 s, 900 for 0.2 s and 100 for 1.0 s, and further right
    // means a faster loop.
    EXPECT_EQ(slider("loopSpeedSlider")->value(), 650);

    slider("loopSpeedSlider")->setValue(900);
    EXPECT_NEAR(model().settings().frameDuration, 0.2, 1e-9);
    slider("loopSpeedSlider")->setValue(100);
    EXPECT_NEAR(model().settings().frameDuration, 1.0, 1e-9);
    EXPECT_NEAR(stored().frameDuration, 1.0, 1e-9);

    // Opacity is not mirrored: it is the value divided by 1000, so 500 gives 0.5.
    slider("opacitySlider")->setValue(500);
    EXPECT_NEAR(model().settings().radarOpacity, 0.5, 1e-9);
}

TEST_F(SettingsViewTests, AFrameDurationOutsideTheSliderStaysUntilTheUserMovesIt) {
    // By the mirror rule 0.15 s would need 950 and 2.0 s would need -900, so the knob stops at its
    // ends, 900 and 100.
    for (const auto& [duration, knob] : {std::pair{0.15, 900}, std::pair{2.0, 100}}) {
        SCOPED_TRACE(duration);
        model().updateSettings([&](AppSettings& settings) { settings.frameDuration = duration; });
        EXPECT_EQ(slider("loopSpeedSlider")->value(), knob);
        // Compared exactly, because placing the knob at its end must not write the clamped
        // duration back into the settings.
        EXPECT_EQ(model().settings().frameDuration, duration);
    }
}

TEST_F(SettingsViewTests, TheLayerSwitchesWriteTheirFieldsAndFollowOtherChanges) {
    struct Case {
        const char* name;
        const char* label;
        // A member pointer lets the same loop read and set a different switch's field in each
        // case.
        bool AppSettings::*field;
    };
    const Case cases[] = {
        {"radarSwitch", "Radar", &AppSettings::showRadar},
        {"alertAreasSwitch", "Alert areas", &AppSettings::showAlertAreas},
        {"stormReportsSwitch", "Storm reports", &AppSettings::showStormReports},
        {"locationsSwitch", "My locations", &AppSettings::showLocationMarkers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* toggle = find<QCheckBox>(c.name);
        EXPECT_EQ(toggle->text(), QString::fromUtf8(c.label));
        EXPECT_TRUE(toggle->isChecked());
        toggle->click();
        EXPECT_FALSE(model().settings().*c.field);
        EXPECT_FALSE(stored().*c.field);
        // Turns the field back on without touching the checkbox, which must follow. It also leaves
        // this field as the case found it.
        model().updateSettings([&](AppSettings& settings) { settings.*c.field = true; });
        EXPECT_TRUE(toggle->isChecked());
    }
}

TEST_F(SettingsViewTests, TheFooterShowsExactlyTheUserAgentThatIsSent) {
    struct Case {
        const char* typed;
        const char* userAgent;
    };
    const Case cases[] = {
        {"", "Velmora/1.0.0 (Linux weather app)"},
        {" ( ) ", "Velmora/1.0.0 (Linux weather app)"},
        {"  (wx@example.org) ", "Velmora/1.0.0 (wx@example.org)"},
    };
    auto* field = find<QLineEdit>("contactField");
    EXPECT_EQ(field->placeholderText(), QStringLiteral("website or email"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        field->setText(QString::fromUtf8(c.typed));
        // setText doesn't send textEdited, which Qt keeps for typing, so it is emitted here.
        emit field->textEdited(field->text());
        // The setting keeps the text just as typed, spaces and parentheses included; the tidying
        // shows up only in the user agent.
        EXPECT_EQ(model().settings().nwsContact, c.typed);
        EXPECT_EQ(find<QLabel>("identificationFooter")->text(),
                  QStringLiteral("The NWS asks apps to identify themselves. Velmora sends \u201C") +
                      QString::fromUtf8(c.userAgent) +
                      QStringLiteral("\u201D. Adding a contact is optional; the NWS uses it only "
                                     "to reach you if requests from this computer cause a "
                                     "problem."));
    }
}

TEST_F(SettingsViewTests, TheSampleSwitchCallsTheModelOncePerChangeAndFollowsIt) {
    auto* sample = find<QCheckBox>("sampleSwitch");
    EXPECT_EQ(sample->text(), QStringLiteral("Use sample data (not live weather)"));
    EXPECT_FALSE(sample->isChecked());
    sample->click();
    EXPECT_TRUE(model().isSampleMode());
    // One click makes one entry. Going off and on again through the model adds just one more, so a
    // checkbox that follows the model must not call it a second time.
    EXPECT_EQ(harness.sampleTimes.size(), 1u);
    model().setSampleMode(false);
    EXPECT_FALSE(sample->isChecked());
    model().setSampleMode(true);
    EXPECT_TRUE(sample->isChecked());
    EXPECT_EQ(harness.sampleTimes.size(), 2u);
}

TEST_F(SettingsViewTests, ClearingTheCacheEmptiesTheCacheFolder) {
    // The folder has to exist before the stream below can create a file in it.
    fs::create_directories(harness.cacheFolder());
    std::ofstream(harness.cacheFolder() / "0123abcd") << "cached";
    find<QPushButton>("clearCacheButton")->click();
    ASSERT_TRUE(settleUntil(harness, [&] {
        // Either a removed folder or an empty one will do. The existence test comes first because
        // is_empty throws for a missing path.
        return !fs::exists(harness.cacheFolder()) || fs::is_empty(harness.cacheFolder());
    }));
}

// These are the texts without overrides, so the variables that the next test sets must not be set
// in the environment.
TEST_F(SettingsViewTests, TheSourcesNameTheServicesHosts) {
    EXPECT_EQ(find<QLabel>("sourceLine0")->text(),
              QStringLiteral("Forecasts, observations, alerts and storm reports: NOAA/National "
                             "Weather Service (api.weather.gov), US Government open data."));
    EXPECT_EQ(find<QLabel>("sourceLine1")->text(),
              QStringLiteral("Radar: NOAA/NWS NCEP MRMS base reflectivity mosaic "
                             "(opengeo.ncep.noaa.gov)."));
    EXPECT_EQ(find<QLabel>("sourceLine2")->text(),
              QStringLiteral("Map: OpenStreetMap contributors. Place search: Photon (komoot), "
                             "OpenStreetMap data."));
}

TEST(SettingsViewSources, OverriddenServicesAreNamedByTheirCreditAndHost) {
    setenv("VELMORA_TILE_CREDIT", "Example Tiles", 1);
    setenv("VELMORA_GEOCODER_URL", "https://geo.example.org/api/", 1);
    const auto lines = SettingsView::sourceLines();
    // sourceLines has read the variables by now. They are removed before the check, so they don't
    // reach later tests in the same process even when the check fails.
    unsetenv("VELMORA_TILE_CREDIT");
    unsetenv("VELMORA_GEOCODER_URL");
    // Of the geocoder's URL only the host is shown, without the scheme and the path.
    EXPECT_EQ(lines.at(2), QStringLiteral("Map: Example Tiles. Place search: Photon "
                                          "(geo.example.org), OpenStreetMap data."));
}

} // namespace
} // namespace velmora
