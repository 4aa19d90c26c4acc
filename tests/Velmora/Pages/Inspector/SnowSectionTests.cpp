/*
 * Checks how the snow section turns a gridded forecast into value rows, a source line and a
 * loading or failure notice. The tests build weather around a grid, hand it over through show and
 * read the resulting child widgets. The section gets a fixed clock, so its windows of 6, 24 and 48
 * hours start exactly where the test series start. Snow and liquid are summed, gusts and chances
 * are reduced to their maximum, and a total becomes a dash when its series stops short of the
 * window.
 */
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Components/Card.h"
#include "Velmora/Components/InlineState.h"
#include "Velmora/Components/SectionHeader.h"
#include "Velmora/Pages/Inspector/SnowSection.h"
#include "Velmora/Components/SourceLine.h"
#include "Velmora/Components/ValueRow.h"
#include "Velmora/Support/WeatherStates.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::failed;
using test::loaded;
using test::loading;
using test::testNow;

// In seconds, the unit in which the tests offset times and give interval lengths.
constexpr double sixHours = 21600;

// Six-hour values from now, one per element.
GridSeries sixHourly(const std::vector<double>& values) {
    // Each interval starts where the one before ends, so the series has no gaps: step 1 starts at
    // testNow + 21600 and step 4 ends at testNow + 108000.
    GridSeries series;
    for (std::size_t step = 0; step < values.size(); ++step) {
        series.values.push_back(
            {DateInterval{testNow + sixHours * static_cast<double>(step), sixHours}, values[step]});
    }
    return series;
}

// Five six-hour steps: the series end 30 hours from now.
GridForecast thirtyHourGrid() {
    // The amounts convert evenly: 25.4 mm is 1 inch of snow per step and 2.54 mm is 0.1 inch of
    // liquid. The highest gust and chance sit in the fifth step, outside the first 24 hours, so a
    // maximum over the whole series would give itself away.
    GridForecast grid;
    grid.updated = testNow - 3600;
    grid.snowfallAmount = sixHourly({25.4, 25.4, 25.4, 25.4, 25.4});
    grid.quantitativePrecipitation = sixHourly({2.54, 2.54, 2.54, 2.54, 2.54});
    grid.windGust = sixHourly({40, 60, 50, 40, 80});
    grid.probabilityOfPrecipitation = sixHourly({49.6, 70, 20, 10, 90});
    return grid;
}

class SnowSectionTests : public testing::Test {
protected:
    int retries = 0;
    // The first callback counts retry requests, the second is the clock.
    SnowSection section{[this] { ++retries; }, [] { return testNow; }};

    void show(LocationWeather weather, UnitPreferences units = UnitPreferences::us) {
        section.setInputs(test::inputsFor(std::move(weather), units));
    }
    bool shows(const char* name) const {
        return test::shows(section.findChild<QWidget*>(name), section);
    }
    std::string value(const char* row) const {
        return test::child<ValueRow>(section, row)->content().value;
    }
};

TEST_F(SnowSectionTests, HeadingAlwaysShowsWithTheGridItsLoadingOrItsFailure) {
    enum class Shown { heading, grid, loading, failure };
    struct Case {
        const char* name;
        Loadable<GridForecast> grid;
        Shown shown;
        std::string message;
    };
    const WeatherError timedOut = WeatherError::timedOut();
    const Case cases[] = {
        {"nothing yet", {}, Shown::heading, ""},
        {"loading", loading<GridForecast>(), Shown::loading, "Loading the gridded forecast\u2026"},
        {"failed", failed<GridForecast>(timedOut), Shown::failure,
         "Forecast unavailable: The weather service didn't respond"},
        {"a value, reloading and failed before",
         loading(failed(timedOut, loaded(thirtyHourGrid()))), Shown::grid, ""},
    };
    // One section goes through all the cases, so each also proves that the widgets of the state
    // before it are hidden again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(test::weather().grid(c.grid));
        EXPECT_TRUE(test::shows(section.findChild<SectionHeader*>(), section));
        EXPECT_EQ(shows("snowCard"), c.shown == Shown::grid);
        EXPECT_EQ(shows("snowSource"), c.shown == Shown::grid);
        EXPECT_EQ(shows("snowNote"), c.shown == Shown::grid);
        EXPECT_EQ(shows("snowState"), c.shown == Shown::loading || c.shown == Shown::failure);
        if (c.shown == Shown::loading || c.shown == Shown::failure) {
            const auto* state = test::child<InlineState>(section, "snowState");
            EXPECT_EQ(state->content().message, c.message);
            // Only a failure offers a retry; while loading, the callback is empty.
            EXPECT_EQ(static_cast<bool>(state->content().retry), c.shown == Shown::failure);
        }
    }
    // The last case left the grid showing, so the failure has to be put back before its button can
    // be clicked.
    show(test::weather().grid(failed<GridForecast>(timedOut)));
    test::child<InlineState>(section, "snowState")->findChild<QPushButton*>("retryButton")->click();
    EXPECT_EQ(retries, 1);
}

TEST_F(SnowSectionTests, TotalsAndMaximaOverTheirWindows) {
    show(test::weather().grid(loaded(thirtyHourGrid())));
    // One step of 25.4 mm fills the 6-hour window, and four steps, 101.6 mm, fill the 24-hour one.
    EXPECT_EQ(value("snow6h"), "1.0 in");
    EXPECT_EQ(value("snow24h"), "4.0 in");
    // The series end before the 48-hour window does.
    EXPECT_EQ(value("snow48h"), "\u2014");
    EXPECT_EQ(value("liquid24h"), "0.40 in");
    // The 80 km/h gust lies beyond the first 24 hours.
    EXPECT_EQ(value("peakGust24h"), "37 mph");
    // The maximum of 49.6, 70, 20 and 10; the 90 starts just as the window ends.
    EXPECT_EQ(value("precipitationChance24h"), "70%");
    EXPECT_EQ(test::child<ValueRow>(section, "precipitationChance24h")->content().note,
              "Highest hourly value");

    // 101.6 mm of snow reads as 10.2 cm, while 10.16 mm of liquid stays in millimetres and rounds
    // to 10.2.
    show(test::weather().grid(loaded(thirtyHourGrid())), UnitPreferences::metric);
    EXPECT_EQ(value("snow24h"), "10.2 cm");
    EXPECT_EQ(value("liquid24h"), "10.2 mm");
    EXPECT_EQ(value("peakGust24h"), "60 km/h");
}

TEST_F(SnowSectionTests, ATotalAllowsTheSeriesToEndUpToAMinuteEarly) {
    struct Case {
        const char* name;
        double shortBy;
        std::string total;
    };
    const Case cases[] = {
        {"59 s short", 59, "0.4 in"},
        {"61 s short", 61, "\u2014"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridForecast grid;
        // A single interval of 86341 or 86339 seconds against a window of 86400. The first still
        // counts as complete and shows its 10 mm as 0.4 in.
        grid.snowfallAmount.values = {{DateInterval{testNow, 86400 - c.shortBy}, 10.0}};
        show(test::weather().grid(loaded(grid)));
        EXPECT_EQ(value("snow24h"), c.total);
    }
}

TEST_F(SnowSectionTests, SourceLineNamesTheGridCellOfThePoint) {
    show(test::weather()
             .point(loaded(test::pointOf("BUF")))
             .grid(loaded(thirtyHourGrid(), testNow - 60, DataSource::sample)));
    auto line = test::child<SourceLine>(section, "snowSource")->content();
    EXPECT_EQ(line.kind, SourceLine::Kind::forecast);
    EXPECT_EQ(line.detail, "Gridded forecast BUF 35,47");
    // The line carries the grid's own updated time, not the later testNow - 60 passed to loaded.
    EXPECT_EQ(line.time, testNow - 3600);
    EXPECT_EQ(line.dataKind, DataKind::forecast);
    EXPECT_EQ(line.source, DataSource::sample);
    EXPECT_FALSE(line.fallback);

    // Without a point there is no cell to name, so the detail ends after its fixed words. The
    // error loaded along with the value comes out as the line's fallback.
    show(test::weather().grid(
        loaded(thirtyHourGrid(), testNow - 60, DataSource::nws, WeatherError::offline())));
    line = test::child<SourceLine>(section, "snowSource")->content();
    EXPECT_EQ(line.detail, "Gridded forecast ");
    EXPECT_EQ(line.fallback, WeatherError::offline());
}

} // namespace
} // namespace velmora
