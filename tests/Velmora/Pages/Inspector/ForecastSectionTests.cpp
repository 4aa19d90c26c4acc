/*
 * Checks ForecastSection as a whole and ForecastRow on its own, from the state they are given down
 * to the pixels they paint. The section tests put a LocationWeather into one section with show()
 * and read back its rows, card, source line or error. The row tests build a ForecastRow straight
 * from a period and a US unit formatter, so no loading state is involved. The tests on wrapping
 * and painting first show the row and let pending events run, since they measure the laid-out
 * result.
 */
#include "Velmora/Components/Divider.h"
#include "Velmora/Components/InlineState.h"
#include "Velmora/Components/SourceLine.h"
#include "Velmora/Pages/Inspector/ForecastRow.h"
#include "Velmora/Pages/Inspector/ForecastSection.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/WeatherStates.h"
#include "Velmora/Theme/Theme.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::failed;
using test::loaded;
using test::testNow;

// Each period lasts 12 hours (43200 seconds). The temperature of -2 C is 28.4 F, which the rows
// show as 28 degrees.
ForecastPeriod period(std::int64_t number, const std::string& name, Date start, bool isDaytime) {
    return ForecastPeriod{.number = number,
                          .name = name,
                          .start = start,
                          .end = start + 43200,
                          .isDaytime = isDaytime,
                          .temperatureC = -2,
                          .shortForecast = "Lake Effect Snow",
                          .detailedForecast = "Lake effect snow, heavy at times.",
                          .precipitationChance = 90};
}

// A period that has ended, then "Tonight" and "Tuesday".
Forecast forecast() {
    Forecast forecast;
    forecast.updated = testNow - 3600;
    // The first period ends at testNow - 50000 + 43200, which is 6800 seconds ago. The second
    // began an hour ago and ends at testNow + 39600, just where the third starts, so the list has
    // no gap.
    forecast.periods = {period(1, "This Afternoon", testNow - 50000, true),
                        period(2, "Tonight", testNow - 3600, false),
                        period(3, "Tuesday", testNow + 39600, true)};
    return forecast;
}

// Holds one section inside a plain parent widget, with a fixed clock and a counter for retries.
class ForecastSectionTests : public testing::Test {
protected:
    int retries = 0;
    QWidget pane;
    // The pane is the section's parent and deletes it, so the fixture has no delete of its own.
    // The pane must be declared before this pointer, as its address is used here.
    ForecastSection* section =
        new ForecastSection([this] { ++retries; }, [] { return testNow; }, &pane);

    void show(LocationWeather weather) { section->setInputs(test::inputsFor(std::move(weather))); }
    // Returns the section's own widgets, not copies. A pointer from here stays good only as long
    // as the section keeps that row.
    std::vector<ForecastRow*> rows() const {
        const auto found = section->findChildren<ForecastRow*>();
        return {found.begin(), found.end()};
    }
    // The pane is not shown in these tests, so isVisible() would be false for its children; the
    // helper is therefore given the section to judge against.
    bool shows(const char* name) const {
        return test::shows(section->findChild<QWidget*>(name), *section);
    }
};

TEST_F(ForecastSectionTests, ShowsThePeriodsOrTheFailureOnceThePointIsKnown) {
    enum class Shown { nothing, list, failure };
    struct Case {
        const char* name;
        LocationWeather weather;
        Shown shown;
    };
    const auto point = loaded(test::pointOf("BUF"));
    const WeatherError offline = WeatherError::offline();
    // A failure shows only when the point is known, so a failed point lookup leaves the section
    // hidden even though the forecast failed too. An empty forecast hides the section when it
    // loaded, but gives the error when a later reload failed. Periods from an earlier load win
    // over the error.
    const Case cases[] = {
        {"nothing yet", test::weather(), Shown::nothing},
        {"loading for the first time",
         test::weather().point(point).forecast(test::loading<Forecast>()), Shown::nothing},
        {"failed with a point", test::weather().point(point).forecast(failed<Forecast>(offline)),
         Shown::failure},
        {"failed without a point",
         test::weather().point(failed<PointInfo>(offline)).forecast(failed<Forecast>(offline)),
         Shown::nothing},
        {"failed after a forecast without periods",
         test::weather().point(point).forecast(failed(offline, loaded(Forecast{}))),
         Shown::failure},
        {"a forecast without periods", test::weather().point(point).forecast(loaded(Forecast{})),
         Shown::nothing},
        {"a failed reload keeps the periods",
         test::weather().point(point).forecast(failed(offline, loaded(forecast()))), Shown::list},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one section, so going from failure to nothing and back also checks that
        // the error is taken away and put up again.
        show(c.weather);
        EXPECT_EQ(section->isHidden(), c.shown == Shown::nothing);
        EXPECT_EQ(shows("forecastCard"), c.shown == Shown::list);
        EXPECT_EQ(shows("forecastSource"), c.shown == Shown::list);
        EXPECT_EQ(shows("forecastState"), c.shown == Shown::failure);
        if (c.shown == Shown::failure) {
            const auto* state = test::child<InlineState>(*section, "forecastState");
            EXPECT_EQ(state->content().message, "Text forecast unavailable: You're offline");
            // The click must reach the retry callback once. Resetting the count keeps the next
            // failure case independent of this one.
            state->findChild<QPushButton*>("retryButton")->click();
            EXPECT_EQ(retries, 1);
            retries = 0;
        }
    }
}

TEST_F(ForecastSectionTests, ListsThePeriodsThatHaveNotEndedWithDividersBetween) {
    show(test::weather().point(loaded(test::pointOf("BUF"))).forecast(loaded(forecast())));
    const auto shown = rows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->period().name, "Tonight");
    EXPECT_EQ(shown[1]->period().name, "Tuesday");
    // No divider after the forecast's last period.
    EXPECT_EQ(section->findChildren<Divider*>("divider").size(), 1);

    const auto& line = test::child<SourceLine>(*section, "forecastSource")->content();
    EXPECT_EQ(line.kind, SourceLine::Kind::forecast);
    EXPECT_EQ(line.detail, "Issued by NWS BUF");
    // This is the forecast's own updated time, set in forecast().
    EXPECT_EQ(line.time, testNow - 3600);
    EXPECT_EQ(line.dataKind, DataKind::forecast);

    Forecast ended = forecast();
    // Keeps just the period that has ended. The card and source line stay although no row is left,
    // unlike a forecast with no periods at all, which hides the section.
    ended.periods.resize(1);
    show(test::weather().forecast(loaded(ended)));
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(shows("forecastCard"));
    // No point is set this time, so the office part is empty and the text ends in a space.
    EXPECT_EQ(test::child<SourceLine>(*section, "forecastSource")->content().detail,
              "Issued by NWS ");
}

TEST_F(ForecastSectionTests, AnOpenedRowStaysOpenThroughARebuild) {
    show(test::weather().forecast(loaded(forecast())));
    // The pointer is kept across the next show() to find out whether the section updates this row
    // or replaces it.
    ForecastRow* tuesday = rows()[1];
    EXPECT_FALSE(tuesday->isExpanded());
    EXPECT_FALSE(test::shows(tuesday->findChild<QLabel*>("details"), *tuesday));
    tuesday->findChild<QAbstractButton*>("disclosure")->click();
    EXPECT_TRUE(test::shows(tuesday->findChild<QLabel*>("details"), *tuesday));
    EXPECT_EQ(test::labelText(*tuesday, "details"), "Lake effect snow, heavy at times.");

    // Only the short text of the third period differs, so the rebuild has something to change in a
    // row that is already open.
    Forecast updated = forecast();
    updated.periods[2].shortForecast = "Snow Showers";
    show(test::weather().forecast(loaded(updated)));
    ASSERT_EQ(rows().size(), 2u);
    // The same address means the row was reused: it stays expanded and still takes the new text.
    EXPECT_EQ(rows()[1], tuesday);
    EXPECT_TRUE(tuesday->isExpanded());
    EXPECT_EQ(test::labelText(*tuesday, "shortForecast"), "Snow Showers");
}

TEST_F(ForecastSectionTests, RowShowsChanceAndTemperature) {
    struct Case {
        const char* name;
        std::optional<double> chance;
        bool isDaytime;
        std::string chanceText;
        std::string spoken;
    };
    // The row cuts a chance instead of rounding it, so 39.6 gives 39%. A chance of 0 and a missing
    // one look alike: no visible text, and no percentage in the spoken name.
    const Case cases[] = {
        {"chance with a fraction is cut", 39.6, true, "39%",
         "Tuesday, Lake Effect Snow, 39%, 28\u00B0"},
        {"chance of 0: none shown", 0, true, "", "Tuesday, Lake Effect Snow, 28\u00B0"},
        {"no chance, night", std::nullopt, false, "", "Tuesday, Lake Effect Snow, 28\u00B0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ForecastPeriod shown = period(3, "Tuesday", testNow, c.isDaytime);
        shown.precipitationChance = c.chance;
        const ForecastRow row(shown, WeatherFormatter(UnitPreferences::us));
        const auto* chance = test::child<QLabel>(row, "chance");
        // The chance label exists even when there is nothing to show, so it can be looked up in
        // each case; it is hidden and its text is empty.
        EXPECT_EQ(test::shows(chance, row), !c.chanceText.empty());
        EXPECT_EQ(chance->text().toStdString(), c.chanceText);
        EXPECT_EQ(chance->palette().color(QPalette::WindowText),
                  Theme::accent().resolved(row.palette()));
        const auto* temperature = test::child<QLabel>(row, "temperature");
        EXPECT_EQ(temperature->text().toStdString(), "28\u00B0");
        // By day the temperature has the plain text colour, at night the secondary one. This reads
        // the palette alone; the painting test below looks at the drawn result.
        EXPECT_EQ(temperature->palette().color(QPalette::WindowText),
                  c.isDaytime ? row.palette().color(QPalette::WindowText)
                              : Theme::secondaryLabel(row.palette()));
        EXPECT_EQ(row.findChild<QAbstractButton*>("disclosure")->accessibleName().toStdString(),
                  c.spoken);
    }
}

// In the inspector at its first width (330 points less its margins and the card's) a common
// three-word forecast keeps both of its lines whole.
TEST_F(ForecastSectionTests, RowKeepsAThreeWordForecastWholeAtTheInspectorsFirstWidth) {
    ForecastPeriod shown = period(4, "Wednesday Night", testNow, false);
    shown.shortForecast = "Snow Showers Likely";
    shown.precipitationChance = 60;
    ForecastRow row(shown, WeatherFormatter(UnitPreferences::us));
    // 280 is the width left for the row once the margins are taken off the 330.
    row.resize(280, 60);
    row.show();
    // The label's width is final only once the layout has run, and the measurement below depends
    // on it.
    test::drainEvents();
    const auto* label = test::child<QLabel>(row, "shortForecast");
    const QFontMetrics metrics(label->font());
    // Asks how tall the text would be if wrapped at words within the label's width. The height of
    // 1000 is just ample room. A result above two line spacings would mean a third line, which the
    // label could not show whole.
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, label->width(), 1000), Qt::TextWordWrap, label->text());
    EXPECT_LE(needed.height(), 2 * metrics.lineSpacing()) << "label width " << label->width();
}

// A period name too long for its column is cut on its one line; its tooltip and the row's
// accessible name hold it whole.
TEST_F(ForecastSectionTests, RowShowsACutPeriodNameWholeInItsTooltip) {
    ForecastRow row(period(4, "Wednesday Night", testNow, false),
                    WeatherFormatter(UnitPreferences::us));
    const auto* name = test::child<QLabel>(row, "name");
    const QFontMetrics metrics(name->font());
    // Makes sure the premise holds: in a font where the full name fitted, nothing would be cut and
    // the checks after this would say nothing.
    ASSERT_GT(metrics.horizontalAdvance(QStringLiteral("Wednesday Night")), name->width());
    // 0x2026 is the ellipsis character that stands for the part cut off.
    EXPECT_TRUE(name->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(name->toolTip(), QStringLiteral("Wednesday Night"));
    EXPECT_TRUE(test::child<QWidget>(row, "disclosure")
                    ->accessibleName()
                    .startsWith(QStringLiteral("Wednesday Night, ")));

    // A name that fits is left as it is and gets no tooltip, since there is nothing more to tell.
    ForecastRow shortName(period(5, "Tonight", testNow, false),
                          WeatherFormatter(UnitPreferences::us));
    EXPECT_EQ(test::child<QLabel>(shortName, "name")->text(), QStringLiteral("Tonight"));
    EXPECT_TRUE(test::child<QLabel>(shortName, "name")->toolTip().isEmpty());

    // A name that reads as markup shows in its tooltip as written.
    const std::string markup = "<b>Wednesday</b> Night";
    ForecastRow marked(period(6, markup, testNow, false), WeatherFormatter(UnitPreferences::us));
    // Qt treats tooltip text that looks like markup as rich text, so the name has to be escaped.
    // Reading the tooltip as HTML must give back the tags as characters; unescaped, it would come
    // out as "Wednesday Night".
    QTextDocument shown;
    shown.setHtml(test::child<QLabel>(marked, "name")->toolTip());
    EXPECT_EQ(shown.toPlainText().toStdString(), markup);
}

// The colour as painted over the row's background (the colour may be translucent).
QColor painted(const QColor& color, const QColor& background) {
    // Plain alpha blending, channel by channel: black at alpha 0.5 over white gives 0.5 in each
    // channel. The result is opaque, so it can be compared with pixels of a grabbed image.
    const double a = color.alphaF();
    return QColor::fromRgbF(color.redF() * a + background.redF() * (1 - a),
                            color.greenF() * a + background.greenF() * (1 - a),
                            color.blueF() * a + background.blueF() * (1 - a));
}

// Looks for a single pixel within 24 of the wanted colour in red, green and blue alike; a wanted
// red of 200 accepts 176 to 224. One is enough because smoothed letter edges blend into the
// background and few pixels carry the full colour. QRect's bottom() and right() are the last row
// and column inside it, hence the <= in both loops. An empty area gives false.
bool paintsNear(const QImage& image, const QRect& area, const QColor& wanted) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - wanted.red()) <= 24 &&
                std::abs(pixel.green() - wanted.green()) <= 24 &&
                std::abs(pixel.blue() - wanted.blue()) <= 24) {
                return true;
            }
        }
    }
    return false;
}

// What the row asks for must also be what is drawn: the chance in the accent colour and night
// temperatures in the secondary colour, never in the plain text colour.
TEST_F(ForecastSectionTests, RowPaintsTheChanceInTheAccentAndNightTemperaturesSecondary) {
    for (const bool isDaytime : {true, false}) {
        SCOPED_TRACE(isDaytime ? "day" : "night");
        ForecastRow row(period(3, "Tuesday", testNow, isDaytime),
                        WeatherFormatter(UnitPreferences::us));
        // The row needs its size and a finished layout before it is grabbed, or the label areas
        // would not match the picture.
        row.resize(330, 60);
        row.show();
        test::drainEvents();
        const QImage image = row.grab().toImage();
        const QColor background = row.palette().color(QPalette::Window);
        // Turns a label's place in the row into image pixels. The grabbed image can be denser than
        // the widget's coordinates: at a ratio of 2, a label at (10, 5) sized 40 by 20 covers (20,
        // 10) sized 80 by 40.
        const auto areaOf = [&](const char* name) {
            const auto* label = test::child<QLabel>(row, name);
            const qreal scale = image.devicePixelRatio();
            const QRect area(label->mapTo(&row, QPoint(0, 0)), label->size());
            return QRect((QPointF(area.topLeft()) * scale).toPoint(),
                         (QSizeF(area.size()) * scale).toSize());
        };
        EXPECT_TRUE(paintsNear(image, areaOf("chance"),
                               painted(Theme::accent().resolved(row.palette()), background)));
        const QColor text = row.palette().color(QPalette::WindowText);
        const QColor secondary = painted(Theme::secondaryLabel(row.palette()), background);
        // By day the plain text colour must be found, at night it must be missing. Missing alone
        // would also pass if nothing were drawn, so the night case goes on to look for the
        // secondary colour.
        EXPECT_EQ(paintsNear(image, areaOf("temperature"), text), isDaytime);
        if (!isDaytime) {
            EXPECT_TRUE(paintsNear(image, areaOf("temperature"), secondary));
        }
    }
}

} // namespace
} // namespace velmora
