/*
 * Shows the coming day's forecast wind as a row of equal columns, each with an arrow, a compass
 * point and an hour, above a line naming the source. The constructor builds the widgets once, and
 * `setContent` only refills them, sampling the grid at evenly spaced times counted from the clock.
 * Colours are set apart from content, at construction and again whenever the palette changes.
 */
#include "Velmora/Pages/LakeEffect/ForecastWindStrip.h"

#include "Velmora/Components/NumberText.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Components/WindArrow.h"
#include "Velmora/Pages/LakeEffect/PageTimeZone.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Analysis/Angle.h"
#include "ZodezudArir/Models/WeatherTime.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <string>
#include <utility>

namespace velmora {
namespace {

constexpr const char* enDash = "\u2013";

// The direction decides: without it the text is "No forecast" even if a speed is known. A missing
// speed alone is left to the formatter.
std::string spokenWind(std::optional<double> direction, std::optional<double> speed,
                       const WeatherFormatter& formatter) {
    if (!direction) {
        return "No forecast";
    }
    return "Wind from the " + std::string(Angle::compassName(*direction)) + ", " +
           formatter.speed(speed);
}

} // namespace

// The source line receives `clock_`, since `clock` has been moved from by then. Members initialise
// in the order the class declares them, so `clock_` must be declared before `sourceLine_`.
ForecastWindStrip::ForecastWindStrip(SourceLine::Clock clock, QWidget* parent)
    : QWidget(parent), clock_(std::move(clock)),
      title_(plainLabel(this, "stripTitle", textFont(TextStyle::caption, QFont::DemiBold))),
      sourceLine_(new SourceLine({}, this, clock_)) {
    title_->setText(tr("Forecast wind at Buffalo, next 24 h"));

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int index = 0; index < columnCount; ++index) {
        columns_[index] = makeColumn(index);
        // The same stretch of 1 for each cell shares the width equally, whatever the length of its
        // texts.
        row->addWidget(columns_[index].cell, 1);
    }
    sourceLine_->setObjectName(QStringLiteral("stripSource"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(title_);
    layout->addLayout(row);
    layout->addWidget(sourceLine_);
    // Has to follow the loop above, because it reaches into the hour label of each column.
    applyColors();
}

// The Qt parents own the widgets: the strip owns the cell, and the cell owns its arrow and labels.
// The returned struct only points to them, and its fields are filled by position.
ForecastWindStrip::Column ForecastWindStrip::makeColumn(int index) {
    auto* cell = new QWidget(this);
    cell->setObjectName(QString::fromStdString("column" + integerText(index)));
    auto* arrow = new WindArrow({.fromDegrees = std::nullopt, .size = 12}, cell);
    QLabel* point = plainLabel(cell, "point", textFont(TextStyle::caption2, QFont::Medium));
    QLabel* hour = plainLabel(cell, "hour", textFont(TextStyle::caption2));
    auto* layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(arrow, 0, Qt::AlignHCenter);
    layout->addWidget(point, 0, Qt::AlignHCenter);
    layout->addWidget(hour, 0, Qt::AlignHCenter);
    return {cell, arrow, point, hour};
}

void ForecastWindStrip::setContent(const Content& content) {
    // The clock is read once, so that all columns count from the same instant even if the hour
    // turns during the loop.
    const Date now = clock_();
    const std::string zone = pageTimeZone();
    const WeatherTime times(zone);
    const WeatherFormatter formatter(content.units);
    for (int index = 0; index < columnCount; ++index) {
        // Column 0 is the present moment and column 3 lies three spacings later.
        const Date time = now + index * columnSpacing;
        const std::optional<double> direction = content.grid.windDirection.value(time);
        const Column& column = columns_[index];
        column.arrow->setContent({.fromDegrees = direction, .size = 12});
        // A time without a direction keeps its column and hour, with a dash for the point.
        column.point->setText(
            QString::fromUtf8(direction ? std::string(Angle::compassPoint(*direction)) : enDash));
        const QString hour = QString::fromStdString(times.hour(time));
        column.hour->setText(hour);
        // The arrow says nothing to a screen reader, so the cell itself carries the hour as its
        // name and the wind in words as its description.
        column.cell->setAccessibleName(hour);
        column.cell->setAccessibleDescription(QString::fromStdString(
            spokenWind(direction, content.grid.windSpeed.value(time), formatter)));
    }
    sourceLine_->setContent({.kind = SourceLine::Kind::forecast,
                             .detail = "NWS gridded forecast",
                             .time = content.grid.updated,
                             .timeZone = zone,
                             .dataKind = DataKind::forecast,
                             .source = content.source,
                             .fallback = std::nullopt});
}

void ForecastWindStrip::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void ForecastWindStrip::applyColors() {
    const QColor secondary = Theme::secondaryLabel(palette());
    Theme::setTextColor(*title_, secondary);
    // The compass points are left out and keep their own colour, so they stand out from the hours.
    for (const Column& column : columns_) {
        Theme::setTextColor(*column.hour, secondary);
    }
}

} // namespace velmora
