/*
 * Shows what a gridded forecast says about the coming snow, rain and wind, or a line saying that
 * it is loading or has failed. The constructor builds the rows, the source line and the note once,
 * and setInputs picks what to show. With a grid it calls showGrid, which sums or takes the maximum
 * of the grid's series over windows that start at the inputs' current time, then writes the
 * formatted results into the rows.
 */
#include "Velmora/Pages/Inspector/SnowSection.h"

#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "Velmora/Components/Card.h"
#include "Velmora/Components/InlineState.h"
#include "Velmora/Components/NumberText.h"
#include "Velmora/Components/SectionHeader.h"
#include "Velmora/Components/ValueRow.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <string>
#include <utility>

namespace velmora {
namespace {

// Window lengths in seconds: 6 * 3600 = 21600, and 86400 for each day.
constexpr double sixHours = 21600;
constexpr double oneDay = 86400;
constexpr double twoDays = 172800;

ValueRow* valueRow(QWidget* parent, const char* name) {
    auto* row = new ValueRow(parent);
    row->setObjectName(QString::fromLatin1(name));
    return row;
}

// "Gridded forecast BUF 35,47": the office and grid cell of the point, when it is known.
std::string gridDetail(const LocationWeather& weather) {
    std::string detail = "Gridded forecast ";
    // Without a known point the text ends before the office and cell, and the source line still
    // shows.
    if (const PointInfo* point = weather.point.value()) {
        detail += point->office + " " + integerText(point->gridX) + "," + integerText(point->gridY);
    }
    return detail;
}

} // namespace

SnowSection::SnowSection(std::function<void()> retry, SourceLine::Clock clock, QWidget* parent)
    : QWidget(parent), retry_(std::move(retry)), card_(new Card(12, this)),
      snow6h_(valueRow(this, "snow6h")), snow24h_(valueRow(this, "snow24h")),
      snow48h_(valueRow(this, "snow48h")), liquid24h_(valueRow(this, "liquid24h")),
      peakGust24h_(valueRow(this, "peakGust24h")),
      precipitationChance24h_(valueRow(this, "precipitationChance24h")),
      sourceLine_(new SourceLine({}, this, std::move(clock))),
      note_(new QLabel(tr("Amounts are the NWS forecast for a 2.5 km grid cell, not measurements. "
                          "Lake-effect totals can vary sharply over short distances."),
                       this)),
      state_(new InlineState(this)) {
    auto* rows = new QWidget;
    auto* rowLayout = new QVBoxLayout(rows);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(7);
    // Adding a row to this layout makes it a child of `rows` instead of the section. The order
    // here is the order on the card.
    for (ValueRow* row :
         {snow6h_, snow24h_, snow48h_, liquid24h_, peakGust24h_, precipitationChance24h_}) {
        rowLayout->addWidget(row);
    }
    card_->setObjectName(QStringLiteral("snowCard"));
    card_->setContent(rows);
    sourceLine_->setObjectName(QStringLiteral("snowSource"));
    note_->setObjectName(QStringLiteral("snowNote"));
    note_->setWordWrap(true);
    note_->setFont(textFont(TextStyle::caption));
    Theme::setTextColor(*note_, Theme::secondaryLabel(palette()));
    state_->setObjectName(QStringLiteral("snowState"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new SectionHeader(
        {.title = "Snow & precipitation forecast", .systemImage = "snowflake"}, this));
    layout->addWidget(card_);
    layout->addWidget(sourceLine_);
    layout->addWidget(note_);
    layout->addWidget(state_);
}

void SnowSection::setInputs(const DetailInputs& inputs) {
    const auto& grid = inputs.weather.grid;
    // Starts from nothing but the heading, so that no part from the last inputs stays beside the
    // new ones. If there is no grid, no load and no error, only the heading is left.
    for (QWidget* part : {static_cast<QWidget*>(card_), static_cast<QWidget*>(sourceLine_),
                          static_cast<QWidget*>(note_), static_cast<QWidget*>(state_)}) {
        part->hide();
    }
    // A grid in hand comes before the loading and error flags, so a reload, or one that fails,
    // does not replace the figures with a message.
    if (const GridForecast* value = grid.value()) {
        showGrid(inputs, *value);
    } else if (grid.isLoading) {
        state_->setContent(
            {.kind = InlineState::Kind::loading, .message = "Loading the gridded forecast\u2026"});
        state_->show();
    } else if (grid.error) {
        state_->setContent({.kind = InlineState::Kind::failed,
                            .message = "Forecast unavailable: " + grid.error->title(),
                            .retry = [this] { retry_(); }});
        state_->show();
    }
}

void SnowSection::showGrid(const DetailInputs& inputs, const GridForecast& grid) {
    const WeatherFormatter formatter = inputs.formatter();
    // Each window begins at inputs.now, so the figures overlap: the 24 h total includes the snow
    // of the first 6 h. The lambda holds `inputs` by reference and is used only within this
    // method.
    const auto window = [&inputs](double seconds) { return DateInterval{inputs.now, seconds}; };
    snow6h_->setContent(
        {.label = "Snow, next 6 h",
         .value = formatter.snowfall(grid.snowfallAmount.accumulation(window(sixHours)))});
    snow24h_->setContent(
        {.label = "Snow, next 24 h",
         .value = formatter.snowfall(grid.snowfallAmount.accumulation(window(oneDay)))});
    snow48h_->setContent(
        {.label = "Snow, next 48 h",
         .value = formatter.snowfall(grid.snowfallAmount.accumulation(window(twoDays)))});
    liquid24h_->setContent({.label = "Liquid precip., 24 h",
                            .value = formatter.precipitation(
                                grid.quantitativePrecipitation.accumulation(window(oneDay)))});
    peakGust24h_->setContent({.label = "Peak gust, 24 h",
                              .value = formatter.speed(grid.windGust.maximum(window(oneDay)))});
    // Chances do not add up as amounts do, so the highest one in the window is taken: hours of 20,
    // 60 and 40 percent give 60.
    precipitationChance24h_->setContent(
        {.label = "Chance of precip., 24 h",
         .value = formatter.percent(grid.probabilityOfPrecipitation.maximum(window(oneDay))),
         .note = "Highest hourly value"});
    card_->show();

    // Needs grid.fetched to be set; setInputs comes here only when grid.value() gave a forecast.
    const auto& fetched = *inputs.weather.grid.fetched;
    sourceLine_->setContent({
        .kind = SourceLine::Kind::forecast,
        .detail = gridDetail(inputs.weather),
        .time = grid.updated,
        .timeZone = inputs.timeZone,
        .dataKind = DataKind::forecast,
        .source = fetched.source,
        .fallback = fetched.fallbackReason,
    });
    sourceLine_->show();
    note_->show();
}

void SnowSection::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The note's colour is worked out from the palette, so it would keep the old shade without
    // this.
    if (event->type() == QEvent::PaletteChange) {
        Theme::setTextColor(*note_, Theme::secondaryLabel(palette()));
    }
}

} // namespace velmora
