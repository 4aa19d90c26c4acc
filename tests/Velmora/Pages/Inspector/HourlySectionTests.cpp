/*
 * Checks which hours HourlySection turns into cells, what each cell says, shows and speaks, and
 * what its source line carries. The tests build a Forecast from hour() or hours(), pass it through
 * show() and read the cells back by object name. The clock stands at testNow, 20 minutes before 2
 * PM in New York, so the hour from 1 PM is still running and counts as upcoming. Without such an
 * hour the section hides itself, even after a failed load.
 */
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Theme/Theme.h"
#include "Velmora/Pages/Inspector/HourlySection.h"
#include "Velmora/Components/SourceLine.h"
#include "Velmora/Support/WeatherStates.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::loaded;
using test::testNow;

// 2024-01-15 19:00 UTC, 2 PM in New York.
const Date twoPM = testNow + 1200;

// One hour with values that the tests can spell out: -2 C is 28.4 F and shows as 28 degrees.
ForecastPeriod hour(std::int64_t number, Date start) {
    return ForecastPeriod{.number = number,
                          .start = start,
                          .end = start + 3600,
                          .temperatureC = -2,
                          .windSpeedText = "20 mph",
                          .windDirectionText = "WSW",
                          .shortForecast = "Snow",
                          .precipitationChance = 80};
}

// `count` hours from 2 PM, after two that began earlier (the first has ended).
Forecast hours(int count) {
    Forecast forecast;
    forecast.updated = testNow - 1800;
    // The first hour runs from 12 to 1 PM and ended 40 minutes before testNow; the second runs
    // from 1 to 2 PM and has 20 minutes left.
    forecast.periods = {hour(1, twoPM - 7200), hour(2, twoPM - 3600)};
    for (int k = 0; k < count; ++k) {
        // Numbers go on from 3, after the two hours above, and each start is where the hour before
        // it ends.
        forecast.periods.push_back(hour(3 + k, twoPM + 3600.0 * k));
    }
    return forecast;
}

// Holds one section with a fixed clock. The pane is its parent and deletes it, so it has to be
// declared first.
class HourlySectionTests : public testing::Test {
protected:
    QWidget pane;
    HourlySection* section = new HourlySection([] { return testNow; }, &pane);

    void show(Loadable<Forecast> hourly) {
        section->setInputs(test::inputsFor(test::weather().hourly(std::move(hourly))));
    }
    // Counts whatever cells are still in the widget tree, hidden or not, so cells from an earlier
    // show() must be gone for the sizes to match.
    std::vector<QWidget*> cells() const {
        const auto found = section->findChildren<QWidget*>("hourCell");
        return {found.begin(), found.end()};
    }
};

TEST_F(HourlySectionTests, ShowsAtMostTwelvePeriodsThatHaveNotEnded) {
    // Of 32 periods one has ended and 31 remain, cut to 12: from 1 PM, the hour still running, to
    // 12 AM eleven hours later.
    show(loaded(hours(30)));
    const auto shown = cells();
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_EQ(shown.front()->accessibleName(), QStringLiteral("1 PM"));
    EXPECT_EQ(shown.back()->accessibleName(), QStringLiteral("12 AM"));

    // A shorter forecast has to shrink the strip: the running hour and three more leave 4 cells.
    show(loaded(hours(3)));
    EXPECT_EQ(cells().size(), 4u);
    EXPECT_FALSE(section->isHidden());
}

TEST_F(HourlySectionTests, AbsentWithoutUpcomingPeriods) {
    struct Case {
        const char* name;
        Loadable<Forecast> hourly;
    };
    // hours(0) holds the two early hours; dropping the last leaves the one that has ended.
    Forecast ended = hours(0);
    ended.periods.pop_back();
    const Case cases[] = {
        {"never loaded", {}},
        {"loading", test::loading<Forecast>()},
        {"failed", test::failed<Forecast>(WeatherError::offline())},
        {"every period ended", loaded(ended)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fills the section first, so that being hidden and empty afterwards is the effect of the
        // case and not just the state it began in.
        show(loaded(hours(2)));
        show(c.hourly);
        EXPECT_TRUE(section->isHidden());
        EXPECT_TRUE(cells().empty());
    }
}

TEST_F(HourlySectionTests, CellShowsHourTemperatureChanceAndWind) {
    struct Case {
        const char* name;
        std::optional<double> chance;
        std::optional<std::string> windDirection;
        std::string chanceText;
        bool accent;
        std::string spoken;
    };
    // The text is rounded but the colour goes by the unrounded chance: 49.6 reads 50% and stays
    // secondary, while 50 takes the accent. A missing chance becomes a dash. A missing wind
    // direction leaves an empty label and two spaces in the spoken text.
    const Case cases[] = {
        {"chance of 50", 50, "WSW", "50%", true,
         "28\u00B0F, Snow, 50% chance of precipitation, wind WSW 20 mph"},
        {"49.6 rounds to 50 but stays secondary", 49.6, "WSW", "50%", false,
         "28\u00B0F, Snow, 50% chance of precipitation, wind WSW 20 mph"},
        {"no chance, no wind direction", std::nullopt, std::nullopt, "\u2014", false,
         "28\u00B0F, Snow, \u2014 chance of precipitation, wind  20 mph"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Forecast forecast;
        ForecastPeriod period = hour(1, twoPM);
        period.precipitationChance = c.chance;
        period.windDirectionText = c.windDirection;
        forecast.periods = {period};
        show(loaded(forecast));
        // Stops the test here if the cell is missing, because front() on an empty vector is
        // undefined.
        ASSERT_EQ(cells().size(), 1u);
        const QWidget& cell = *cells().front();
        EXPECT_EQ(test::labelText(cell, "hour"), "2 PM");
        EXPECT_EQ(test::labelText(cell, "temperature"), "28\u00B0");
        EXPECT_EQ(test::labelText(cell, "chance"), c.chanceText);
        EXPECT_EQ(test::labelText(cell, "windDirection"), c.windDirection.value_or(""));
        const QColor chanceColor =
            test::child<QLabel>(cell, "chance")->palette().color(QPalette::WindowText);
        EXPECT_EQ(chanceColor, c.accent ? Theme::accent().resolved(cell.palette())
                                        : Theme::secondaryLabel(cell.palette()));
        EXPECT_EQ(cell.accessibleName(), QStringLiteral("2 PM"));
        EXPECT_EQ(cell.accessibleDescription().toStdString(), c.spoken);
    }
}

TEST_F(HourlySectionTests, SourceLineNeverShowsTheSavedCopyNote) {
    // The load is given a fetch time, a source and a stored error that all differ from the
    // forecast's own data, so the checks below can tell where each value comes from.
    show(loaded(hours(2), testNow - 60, DataSource::sample, WeatherError::offline()));
    const auto& line = test::child<SourceLine>(*section, "hourlySource")->content();
    EXPECT_EQ(line.kind, SourceLine::Kind::forecast);
    EXPECT_EQ(line.detail, "Hourly");
    // The forecast's updated time, 30 minutes ago, and not the fetch time of a minute ago.
    EXPECT_EQ(line.time, testNow - 1800);
    EXPECT_EQ(line.dataKind, DataKind::forecast);
    EXPECT_EQ(line.source, DataSource::sample);
    // The source is passed on, but the stored error is left out.
    EXPECT_FALSE(line.fallback);
}

} // namespace
} // namespace velmora
