/*
 * Checks how comparison rows become table text and how a snow amount becomes a bar. Rows go
 * through cellsOf into a fresh model and come back as plain strings, which are compared with a
 * table of cases. The snow tests build SnowCell values directly, first checking the fill fraction
 * and label, then painting into an image and sampling pixels. Inputs are metric while the
 * formatter uses US units, so the expected texts include a conversion.
 */
#include "Velmora/Pages/LakeEffect/CompareTableModel.h"
#include "Velmora/Pages/LakeEffect/SnowCell.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/WeatherStates.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using Column = CompareTableModel::Column;

// The direction is fixed at 250°, which lies in the WSW sector (236.25° to 258.75°), so cases
// differ just in the values passed here. An empty optional means the station did not report that
// value.
StationObservation observed(std::optional<double> speed, std::optional<double> gust,
                            std::optional<double> temperature) {
    StationObservation observation;
    observation.stationID = "KBUF";
    observation.windDirectionDegrees = 250;
    observation.windSpeedKmh = speed;
    observation.windGustKmh = gust;
    observation.temperatureC = temperature;
    return observation;
}

struct Cells {
    std::string wind, gust, temperature, snow24, alert;
};

// Builds a new one-row model for each call, so no case sees another's data. The enum value is used
// as the column number, so the Column order must match the model's columns.
Cells cellsOf(const CompareRow& row) {
    CompareTableModel model;
    model.setRows({row}, 152.4, WeatherFormatter(UnitPreferences::us));
    const auto text = [&model](Column column) {
        return model.data(model.index(0, static_cast<int>(column))).toString().toStdString();
    };
    return {text(Column::wind), text(Column::gust), text(Column::temperature), text(Column::snow24),
            text(Column::alert)};
}

TEST(CompareTableModelTests, CellsShowMissingDataAsTheTableWritesIt) {
    struct Case {
        const char* name;
        CompareRow row;
        Cells cells;
    };
    CompareRow loadingRow;
    loadingRow.isLoading = true;
    // Copied from the loading row to keep its flag: an error fills the alert cell but does not end
    // the ellipsis in the wind cell.
    CompareRow loadingWithError = loadingRow;
    loadingWithError.error = WeatherError::offline();
    CompareRow failedSaved;
    failedSaved.isSaved = true;
    failedSaved.error = WeatherError::timedOut();
    CompareRow noGust;
    noGust.observation = observed(20, std::nullopt, std::nullopt);
    CompareRow calm;
    // A wind of 1.0 km/h reads as calm, yet its gust is still shown: 30 km/h is 18.6 mph, written
    // 19. A snow amount of 0 is a real forecast, "0.0 in", unlike the dash for none.
    calm.observation = observed(1.0, 30, -3);
    calm.snow24 = 0;
    CompareRow alerted;
    alerted.observation = observed(20, 40, -3);
    alerted.alert = activeAlert("a", "Lake Effect Snow Warning");
    alerted.error = WeatherError::timedOut();
    alerted.snow24 = 76.2;
    // Expected cells run wind, gust, temperature, snow24, alert. Gust and temperature are blank
    // without an observation, but get a dash when an observation lacks them.
    const Case cases[] = {
        {"built-in place loading", loadingRow, {"\u2026", "", "", "\u2014", "None"}},
        {"loading with an error", loadingWithError, {"\u2026", "", "", "\u2014", "You're offline"}},
        {"failed observation",
         failedSaved,
         {"\u2014", "", "", "\u2014", "The weather service didn't respond"}},
        {"no gust, no temperature", noGust, {"WSW 12 mph", "\u2013", "\u2014", "\u2014", "None"}},
        {"calm", calm, {"Calm", "19 mph", "27\u00b0", "0.0 in", "None"}},
        {"an alert hides the error",
         alerted,
         {"WSW 12 mph", "25 mph", "27\u00b0", "3.0 in", "Lake Effect Snow Warning"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Cells cells = cellsOf(c.row);
        EXPECT_EQ(cells.wind, c.cells.wind);
        EXPECT_EQ(cells.gust, c.cells.gust);
        EXPECT_EQ(cells.temperature, c.cells.temperature);
        EXPECT_EQ(cells.snow24, c.cells.snow24);
        EXPECT_EQ(cells.alert, c.cells.alert);
    }
}

TEST(CompareTableModelTests, ColumnsInOrderWithTheirSortKeys) {
    CompareTableModel model;
    const char* titles[] = {"Place",    "Wind (obs.)",      "Gust",
                            "Temp",     "Snow 0\u201324 h", "Snow 24\u201348 h",
                            "Top alert"};
    // Must stop the test on failure, because the loop below uses the column count to index the
    // seven titles.
    ASSERT_EQ(model.columnCount(), 7);
    for (int column = 0; column < model.columnCount(); ++column) {
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString().toStdString(),
                  titles[column]);
        EXPECT_EQ(CompareTableModel::columnOf(CompareTableModel::columns()[column].key), column);
    }
}

TEST(CompareTableModelTests, SnowBarFillsInProportionToTheScale) {
    struct Case {
        std::optional<double> mm;
        double max;
        double fraction;
        const char* label;
    };
    // 400 mm on a 300 mm scale stops at a full bar, while its label still gives the real amount,
    // 15.7 in.
    const Case cases[] = {
        {76.2, 152.4, 0.5, "3.0 in forecast"},
        {400, 300, 1, "15.7 in forecast"},
        {0, 152.4, 0, "0.0 in forecast"},
        {25.4, 152.4, 1 / 6.0, "1.0 in forecast"},
        {std::nullopt, 152.4, 0, "No forecast"},
        {0.5, 0, 0.5, "0.0 in forecast"}, // a scale below 1 mm counts as 1 mm
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const SnowCell cell{c.mm, c.max, WeatherFormatter(UnitPreferences::us)};
        EXPECT_NEAR(cell.fillFraction(), c.fraction, 1e-12);
        EXPECT_EQ(cell.accessibleLabel(), c.label);
    }
}

// Half of 6 in fills the first half of the track; no forecast leaves the bar's place empty.
TEST(CompareTableModelTests, SnowBarIsPaintedToItsShare) {
    const WeatherFormatter us(UnitPreferences::us);
    const QColor background(Qt::white);
    const auto paint = [&](std::optional<double> mm) {
        QImage image(260, 20, QImage::Format_ARGB32);
        image.fill(background);
        QPainter painter(&image);
        SnowCell{mm, 152.4, us}.paint(painter, image.rect(), Qt::black);
        return image;
    };
    const QImage half = paint(76.2);
    // The bar starts after the text, whose width depends on the font, so it is measured here
    // instead of being written as a number.
    const int barLeft =
        SnowCell::textWidth(us, QFontMetrics(QGuiApplication::font())) + SnowCell::spacing;
    // 259 is the right edge of the 260-pixel image, since QRect::right() is left + width - 1.
    const int barWidth = 259 - barLeft;
    // Samples row 10, halfway down the image. Shares 0.25 and 0.75 lie well to either side of the
    // fill's end at 0.5, so rounding at that edge cannot matter.
    const auto at = [&](const QImage& image, double share) {
        return image.pixelColor(barLeft + static_cast<int>(barWidth * share), 10);
    };
    // The fill is the lake gradient; the rest of the track only a faint grey.
    EXPECT_GT(at(half, 0.25).blue(), at(half, 0.25).red() + 60);
    EXPECT_EQ(at(half, 0.75).red(), at(half, 0.75).blue());
    EXPECT_LT(at(half, 0.75).red(), 255);
    const QImage none = paint(std::nullopt);
    EXPECT_EQ(at(none, 0.25), background);
    EXPECT_EQ(at(none, 0.75), background);
}

} // namespace
} // namespace velmora::test
