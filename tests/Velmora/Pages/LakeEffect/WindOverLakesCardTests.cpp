/*
 * Checks what the wind card shows for Buffalo's weather: wind text, one sentence per lake, the
 * compass shaft, the loading or failed state, the source lines and the forecast strip. Each test
 * builds a RegionalWeather, hands it to the card through the fixture and reads the child widgets
 * back by object name. Observation and grid forecast are independent inputs, so one can be missing
 * while the other still shows. The card's clock is fixed at testNow, which makes times and column
 * hours repeatable.
 */
#include "Velmora/Components/InlineState.h"
#include "Velmora/Components/SourceLine.h"
#include "Velmora/Components/WindArrow.h"
#include "Velmora/Pages/LakeEffect/ForecastWindStrip.h"
#include "Velmora/Pages/LakeEffect/LakeCompass.h"
#include "Velmora/Pages/LakeEffect/WindOverLakesCard.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/WeatherStates.h"
#include "ZodezudArir/Analysis/Angle.h"

#include <QLabel>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace velmora::test {
namespace {

// Speeds are in km/h although the card shows mph. The observation time lies 900 seconds before
// testNow and differs from the fetch time set in withObservation, so a test can tell which of the
// two is displayed.
StationObservation windObservation(std::optional<double> direction, std::optional<double> speed,
                                   std::optional<double> gust = std::nullopt) {
    StationObservation observation;
    observation.stationID = "KBUF";
    observation.stationName = "Buffalo Niagara International Airport";
    observation.timestamp = testNow - 900;
    observation.windDirectionDegrees = direction;
    observation.windSpeedKmh = speed;
    observation.windGustKmh = gust;
    return observation;
}

RegionalWeather withObservation(StationObservation observation) {
    RegionalWeather buffalo;
    buffalo.observation = fetched(std::move(observation), testNow - 600);
    return buffalo;
}

class WindOverLakesCardTests : public testing::Test {
protected:
    // The first callback is the retry action, the second the clock. The retry lambda touches a
    // counter that is declared after the card and so initialised later; it must not run before the
    // fixture is fully built.
    WindOverLakesCard card{[this] { ++retries; }, [] { return testNow; }};
    WeatherFormatter us{UnitPreferences::us};
    int retries = 0;

    // A null pointer stands for weather that has not arrived at all. The card has to be shown as
    // well, since Qt reports children of a hidden window as not visible.
    void show(const RegionalWeather* buffalo) {
        card.setWeather(buffalo, us);
        card.show();
    }
    bool visible(const char* name) { return shows(child<QWidget>(card, name), card); }
    InlineState::Content state() { return child<InlineState>(card, "windState")->content(); }
    LakeCompass& compass() { return *child<LakeCompass>(card, "compass"); }
};

TEST_F(WindOverLakesCardTests, WestSouthwestWindLiesAlongBothLakes) {
    // 20 km/h is 12.4 mph and 40 km/h is 24.9 mph, hence the rounded 12 and 25 below. The
    // direction is 1 degree off Erie's axis and 6 off Ontario's.
    const RegionalWeather buffalo = withObservation(windObservation(250, 20, 40));
    show(&buffalo);
    EXPECT_EQ(labelText(card, "windText"), "WSW 12 mph");
    EXPECT_EQ(labelText(card, "gusts"), "Gusts 25 mph");
    EXPECT_EQ(labelText(card, "erieSentence"),
              "A west-southwest wind blows along Lake Erie's length (axis \u2248 251\u00b0), "
              "giving the longest path over open water.");
    EXPECT_EQ(labelText(card, "ontarioSentence"),
              "A west-southwest wind blows along Lake Ontario's length (axis \u2248 256\u00b0), "
              "giving the longest path over open water.");
    EXPECT_FALSE(visible("windState"));

    // The shaft starts on the ring's west-southwest side and points to the east-northeast.
    const auto shaft = compass().shaft();
    ASSERT_TRUE(shaft);
    const QPointF centre(compass().width() / 2.0, compass().height() / 2.0);
    // Screen y grows downward, so it is subtracted from the centre's y, and x comes first in atan2
    // to measure clockwise from north. A start point at exactly 250 degrees comes out as -110, the
    // same direction as a negative angle.
    const double upwind = std::atan2(shaft->p1().x() - centre.x(), centre.y() - shaft->p1().y());
    EXPECT_EQ(Angle::compassPoint(upwind * 180 / std::numbers::pi), "WSW");
    EXPECT_NEAR(QLineF(centre, shaft->p1()).length(), 0.9 * 55, 1e-9);
    EXPECT_NEAR(QLineF(centre, shaft->p2()).length(), 0.55 * 55, 1e-9);
    EXPECT_EQ(compass().spokenValue(),
              "Wind from the west-southwest. Lake Erie's long axis lines up with a wind from "
              "about 251 degrees.");
}

TEST_F(WindOverLakesCardTests, EachAlignmentGivesItsSentence) {
    struct Case {
        double direction;
        const char* erie;
    };
    // Distances from Erie's axis of 251 degrees: 270 is 19 off and counts as along, 290 is 39 off
    // and crosses at an angle, 180 is 71 off and blows across. 70 lies 1 degree from the opposite
    // end of the axis, 71, and gets the reversed sentence.
    const Case cases[] = {
        {270, "A west wind blows along Lake Erie's length (axis \u2248 251\u00b0), giving the "
              "longest path over open water."},
        {290, "A west-northwest wind crosses Lake Erie at an angle to its length (axis \u2248 "
              "251\u00b0)."},
        {180, "A south wind blows across Lake Erie, well off its length (axis \u2248 251\u00b0)."},
        {70, "A east-northeast wind blows from the east end of Lake Erie toward the west, away "
             "from Western New York."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        const RegionalWeather buffalo = withObservation(windObservation(c.direction, 30));
        show(&buffalo);
        EXPECT_EQ(labelText(card, "erieSentence"), c.erie);
        EXPECT_TRUE(visible("ontarioSentence"));
    }
}

TEST_F(WindOverLakesCardTests, SentencesNeedADirectionAndAWindOfAtLeastCalm) {
    struct Case {
        std::optional<double> direction;
        std::optional<double> speed;
        const char* text;
        bool sentences;
    };
    // 1.5 km/h is 0.93 mph and 1.4 km/h is 0.87 mph. Both would round to 1 mph, so calm must be
    // decided on the unrounded speed. A NaN speed is treated like a missing one.
    const Case cases[] = {
        {250, 1.5, "WSW 1 mph", true},
        {250, 1.4, "Calm", false},
        {std::nullopt, 20, "Variable 12 mph", false},
        {250, std::nullopt, "\u2014", false},
        {250, std::nan(""), "\u2014", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RegionalWeather buffalo = withObservation(windObservation(c.direction, c.speed));
        show(&buffalo);
        EXPECT_EQ(labelText(card, "windText"), c.text);
        EXPECT_EQ(visible("erieSentence"), c.sentences);
        EXPECT_EQ(visible("ontarioSentence"), c.sentences);
        EXPECT_FALSE(visible("gusts"));
        // The shaft depends on the direction alone: it stays for calm air and for a missing speed,
        // even though the sentences disappear.
        EXPECT_EQ(compass().shaft().has_value(), c.direction.has_value());
    }
}

TEST_F(WindOverLakesCardTests, WithoutAnObservationItLoadsOrFailsWithARetry) {
    show(nullptr);
    EXPECT_EQ(state().kind, InlineState::Kind::loading);
    EXPECT_EQ(state().message, "Loading Buffalo's observation\u2026");
    EXPECT_FALSE(state().retry);
    EXPECT_FALSE(visible("windSource"));
    EXPECT_FALSE(visible("strip"));
    EXPECT_FALSE(compass().shaft());
    EXPECT_EQ(compass().spokenValue(), "No wind direction reported");

    RegionalWeather loadingBuffalo;
    loadingBuffalo.isLoading = true;
    show(&loadingBuffalo);
    EXPECT_EQ(state().kind, InlineState::Kind::loading);

    // An error with no observation means failed, not loading. The grid did arrive, so the strip
    // shows even though this forecast is empty.
    RegionalWeather gridOnly;
    gridOnly.grid = fetched(GridForecast{});
    gridOnly.error = WeatherError::timedOut();
    show(&gridOnly);
    EXPECT_EQ(state().kind, InlineState::Kind::failed);
    EXPECT_EQ(state().message, "Buffalo's observation is unavailable.");
    ASSERT_TRUE(state().retry);
    // Calling the stored function proves that the card passes on the retry callback it was built
    // with.
    state().retry();
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(visible("windSource"));
    EXPECT_TRUE(visible("strip"));
}

TEST_F(WindOverLakesCardTests, SourceLineNamesTheStationAndNeverASavedCopy) {
    StationObservation unnamed = windObservation(250, 20);
    unnamed.stationName.reset();
    RegionalWeather buffalo = withObservation(unnamed);
    // A fallback reason is set on purpose: the source line must still report no fallback, while
    // the sample source is passed through.
    buffalo.observation->fallbackReason = WeatherError::offline();
    buffalo.observation->source = DataSource::sample;
    show(&buffalo);
    const SourceLine::Content line = child<SourceLine>(card, "windSource")->content();
    EXPECT_EQ(line.kind, SourceLine::Kind::observed);
    // Without a station name the detail keeps the space after the id.
    EXPECT_EQ(line.detail, "KBUF ");
    EXPECT_EQ(line.time, unnamed.timestamp);
    EXPECT_EQ(line.timeZone, "America/New_York");
    EXPECT_EQ(line.dataKind, DataKind::observation);
    EXPECT_EQ(line.source, DataSource::sample);
    EXPECT_FALSE(line.fallback);
}

TEST_F(WindOverLakesCardTests, StripHasEightColumnsThreeHoursApartInNewYorkHours) {
    GridForecast grid;
    grid.updated = testNow - 7200;
    // Known for the first nine hours only: from the fourth column on, nothing.
    grid.windDirection.values.push_back({{testNow - 1800, 9 * 3600}, 250});
    // 32.1869 km/h is 20 mph.
    grid.windSpeed.values.push_back({{testNow - 1800, 9 * 3600}, 32.1869});
    RegionalWeather buffalo;
    buffalo.grid = fetched(grid);
    show(&buffalo);
    // testNow is 1:40 PM in New York.
    const char* hours[] = {"1 PM", "4 PM", "7 PM", "10 PM", "1 AM", "4 AM", "7 AM", "10 AM"};
    for (int index = 0; index < ForecastWindStrip::columnCount; ++index) {
        SCOPED_TRACE(index);
        const auto* column = child<QWidget>(card, ("column" + std::to_string(index)).c_str());
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(labelText(*column, "hour"), hours[index]);
        EXPECT_EQ(column->accessibleName().toStdString(), hours[index]);
        const bool known = index < 3;
        EXPECT_EQ(labelText(*column, "point"), known ? "WSW" : "\u2013");
        EXPECT_EQ(column->accessibleDescription().toStdString(),
                  known ? "Wind from the west-southwest, 20 mph" : "No forecast");
        EXPECT_EQ(column->findChild<WindArrow*>()->content().fromDegrees.has_value(), known);
    }
    const SourceLine::Content line = child<SourceLine>(card, "stripSource")->content();
    EXPECT_EQ(line.kind, SourceLine::Kind::forecast);
    EXPECT_EQ(line.detail, "NWS gridded forecast");
    // The strip reports when the forecast was updated, two hours before testNow, not when it was
    // fetched.
    EXPECT_EQ(line.time, grid.updated);
    EXPECT_EQ(line.dataKind, DataKind::forecast);
}

} // namespace
} // namespace velmora::test
