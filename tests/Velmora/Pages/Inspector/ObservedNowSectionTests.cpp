/*
 * Feeds observations straight into an ObservedNowSection, without a model or a load, and reads
 * back the texts, row contents and spoken descriptions. The tests start from a sparse observation,
 * add the fields they are about, and pass it through show(), which wraps it as a loaded value with
 * the chosen units. One section object takes several inputs in turn, so the tests also cover that
 * a new input replaces what the earlier one left behind.
 */
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Pages/Inspector/ObservedNowSection.h"
#include "Velmora/Components/ValueRow.h"
#include "Velmora/Support/WeatherStates.h"
#include "Velmora/Components/WindArrow.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace velmora {
namespace {

using test::loaded;

// Has a temperature but no wind, humidity or other reading. Without wind no chill is calculated,
// so the value that feels-like falls back on is the air temperature.
StationObservation observation() {
    StationObservation observation;
    observation.stationID = "KBUF";
    observation.timestamp = test::testNow - 900;
    observation.temperatureC = -2;
    return observation;
}

class ObservedNowSectionTests : public testing::Test {
protected:
    ObservedNowSection section;

    void show(const StationObservation& observed, UnitPreferences units = UnitPreferences::us) {
        section.setInputs(test::inputsFor(test::weather().observation(loaded(observed)), units));
    }
    const ValueRow::Content& row(const char* name) const {
        return test::child<ValueRow>(section, name)->content();
    }
};

TEST_F(ObservedNowSectionTests, WindIsShownByTheFormatterAndSpokenInWords) {
    struct Case {
        const char* name;
        std::optional<double> speed;
        std::optional<double> direction;
        std::string shown;
        std::string spoken;
    };
    // 20 km/h is 12.4 mph, shown as 12. The direction 247.9 lies in the west-southwest sector
    // (236.25 to 258.75), and its fraction is cut off rather than rounded when spoken: 247. A
    // missing speed wins over a known direction, and below 1.5 km/h the direction isn't mentioned.
    const Case cases[] = {
        {"no speed", std::nullopt, 270, "\u2014", "Not reported"},
        {"below 1.5 km/h", 1.4, 270, "Calm", "Calm"},
        {"no direction", 20, std::nullopt, "Variable 12 mph", "variable, 12 mph"},
        {"direction with a fraction", 20, 247.9, "WSW 12 mph",
         "from the west-southwest, 247 degrees, 12 mph"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StationObservation observed = observation();
        observed.windSpeedKmh = c.speed;
        observed.windDirectionDegrees = c.direction;
        show(observed);
        EXPECT_EQ(test::labelText(section, "windText"), c.shown);
        const auto* wind = test::child<QWidget>(section, "windRow");
        EXPECT_EQ(wind->accessibleName(), QStringLiteral("Wind"));
        EXPECT_EQ(wind->accessibleDescription().toStdString(), c.spoken);
        // The static function must give the same words as the row's accessible description.
        EXPECT_EQ(ObservedNowSection::windSpoken(WeatherFormatter(UnitPreferences::us), observed),
                  c.spoken);
        // The arrow gets the reported direction unchanged in every case, even where the text says
        // Calm or shows a dash.
        EXPECT_EQ(section.findChild<WindArrow*>()->content().fromDegrees, c.direction);
    }
}

TEST_F(ObservedNowSectionTests, RowsShowTheObservedValuesInTheUsersUnits) {
    StationObservation observed = observation();
    observed.windGustKmh = 50;
    observed.relativeHumidity = 81.6;
    observed.dewpointC = -5;
    observed.visibilityMeters = 1200;
    observed.pressurePa = 101325;
    observed.precipitationLast3hMM = 2.54;
    // In US units: 50 km/h is 31.07 mph, -5 °C is 23 °F, 1200 m is 0.746 mi, 101325 Pa is 29.92
    // inHg and 2.54 mm is 0.10 in.
    show(observed);
    EXPECT_EQ(row("gusts").value, "31 mph");
    EXPECT_EQ(row("humidity").value, "82%");
    EXPECT_EQ(row("dewPoint").value, "23\u00B0");
    EXPECT_EQ(row("visibility").value, "0.75 mi");
    EXPECT_EQ(row("pressure").value, "29.92 inHg");
    EXPECT_EQ(row("precipitation").value, "0.10 in");
    EXPECT_EQ(row("precipitation").label, "Precip. last 3 h");

    // The same observation again, so only the units can change the texts: 101325 Pa is 1013.25
    // hPa, shown without the fraction.
    show(observed, UnitPreferences::metric);
    EXPECT_EQ(row("gusts").value, "50 km/h");
    EXPECT_EQ(row("visibility").value, "1.2 km");
    EXPECT_EQ(row("pressure").value, "1013 hPa");
    EXPECT_EQ(row("precipitation").value, "2.5 mm");
}

TEST_F(ObservedNowSectionTests, MissingValuesShowTheirOwnWordsOrTheDash) {
    show(observation());
    EXPECT_EQ(row("gusts").value, "None reported");
    EXPECT_EQ(row("precipitation").value, "Not reported");
    for (const char* name : {"humidity", "dewPoint", "visibility", "pressure"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(row(name).value, "\u2014");
    }
}

TEST_F(ObservedNowSectionTests, FeelsLikeRowNotesACalculatedValue) {
    struct Case {
        const char* name;
        StationObservation observation;
        bool shown;
        std::string value;
        std::optional<std::string> note;
    };
    StationObservation reported = observation();
    reported.windChillC = -12;
    StationObservation calculated = observation();
    // Wind is enough to get a calculated chill: 28.4 °F at 18.6 mph gives about 15.7 °F, shown as
    // 16°. The reported chill above needs no formula: -12 °C is 10.4 °F, shown as 10°.
    calculated.windSpeedKmh = 30;
    StationObservation noTemperature = observation();
    noTemperature.temperatureC.reset();
    const Case cases[] = {
        {"air temperature shows the row without a note", observation(), true, "28\u00B0",
         std::nullopt},
        {"reported wind chill", reported, true, "10\u00B0", std::nullopt},
        {"calculated wind chill", calculated, true, "16\u00B0", "Calculated (NWS formula)"},
        {"no temperature: no row", noTemperature, false, "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.observation);
        const auto* feelsLike = test::child<ValueRow>(section, "feelsLike");
        EXPECT_EQ(test::shows(feelsLike, section), c.shown);
        // A hidden row's content isn't compared; only its absence matters.
        if (c.shown) {
            EXPECT_EQ(feelsLike->content().value, c.value);
            EXPECT_EQ(feelsLike->content().note, c.note);
        }
    }
}

TEST_F(ObservedNowSectionTests, AbsentWithoutAnObservation) {
    show(observation());
    // isHidden() reports the section's own hidden state, so it works without showing a window.
    EXPECT_FALSE(section.isHidden());
    EXPECT_EQ(test::labelText(section, "snowDepthNote"),
              "Snow depth isn't reported by most automated stations. See Lake Effect for "
              "official storm reports.");
    // The load failed with no earlier observation to fall back on, so the section goes away
    // instead of showing dashes.
    section.setInputs(test::inputsFor(
        test::weather().observation(test::failed<StationObservation>(WeatherError::offline()))));
    EXPECT_TRUE(section.isHidden());
}

} // namespace
} // namespace velmora
