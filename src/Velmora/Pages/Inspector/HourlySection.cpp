/*
 * Turns the hourly forecast into a strip of small tiles with a source line beneath. setInputs
 * throws away the old tiles, collects up to maximumCells periods that end after now, and either
 * hides the whole section or builds one HourCell for each. The strip's height is then measured
 * from the tiles, so adding, showing, activating the layout and measuring must stay in that order.
 * Tiles take their label colours when built, so a new palette reaches those through another
 * setInputs, which LocationDetail makes on a palette change.
 */
#include "Velmora/Pages/Inspector/HourlySection.h"

#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "Velmora/Components/DisplayFont.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Components/RoundedFill.h"
#include "Velmora/Components/SectionHeader.h"
#include "ZodezudArir/Models/ForecastPeriod.h"
#include "ZodezudArir/Models/WeatherTime.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <string>
#include <vector>

namespace velmora {
namespace {

// In percent, and inclusive: a chance of 50 gets the accent colour, 49 the secondary one.
constexpr double accentFromChance = 50;

QLabel* centredLabel(QWidget* parent, const char* name, const std::string& text, const QFont& font,
                     const QColor& color) {
    QLabel* label = plainLabel(parent, name, font);
    label->setText(QString::fromStdString(text));
    label->setAlignment(Qt::AlignHCenter);
    Theme::setTextColor(*label, color);
    return label;
}

// One period of the strip, on a rounded card-coloured tile; read out as one element.
class HourCell : public QWidget {
public:
    // All texts are made here and the period is not kept, so the cell may outlive the forecast it
    // was built from.
    HourCell(const ForecastPeriod& period, const WeatherFormatter& formatter,
             const std::string& timeZone, QWidget* parent)
        : QWidget(parent) {
        constexpr int width = 44;
        setObjectName(QStringLiteral("hourCell"));
        setFixedWidth(width);
        const QColor secondary = Theme::secondaryLabel(palette());
        const std::string hour = WeatherTime(timeZone).hour(period.start);
        const std::string temperature = formatter.temperature(period.temperatureC, false);
        const std::string chance = formatter.percent(period.precipitationChance);
        // The first test guards the dereference; a period without a chance is never accented.
        const bool likely =
            period.precipitationChance && *period.precipitationChance >= accentFromChance;
        // A missing direction leaves its label in place but empty, so the tiles all have the same
        // four rows.
        const std::string windDirection = period.windDirectionText.value_or(std::string());

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 6, 0, 6);
        layout->setSpacing(4);
        layout->addWidget(
            centredLabel(this, "hour", hour, textFont(TextStyle::caption), secondary));
        layout->addWidget(centredLabel(this, "temperature", temperature,
                                       displayFont(15, QFont::DemiBold),
                                       palette().color(QPalette::WindowText)));
        layout->addWidget(centredLabel(this, "chance", chance, textFont(TextStyle::caption2),
                                       likely ? Theme::accent().resolved(palette()) : secondary));
        layout->addWidget(centredLabel(this, "windDirection", windDirection,
                                       textFont(TextStyle::caption2), secondary));

        // A screen reader gets the hour as the name and the rest as one description. That includes
        // the short forecast and the wind speed, which the tile does not show; direction "NW" and
        // speed "10 mph" end it with "wind NW 10 mph".
        setAccessibleName(QString::fromStdString(hour));
        setAccessibleDescription(QString::fromStdString(
            formatter.temperature(period.temperatureC, true) + ", " + period.shortForecast + ", " +
            chance + " chance of precipitation, wind " + windDirection + " " +
            period.windSpeedText.value_or(std::string())));
    }

protected:
    // The tile colour is looked up at each paint, so it follows the palette by itself, unlike the
    // label colours.
    void paintEvent(QPaintEvent*) override {
        constexpr qreal radius = 8;
        QPainter painter(this);
        fillRoundedRect(painter, QRectF(rect()), radius, Theme::card().resolved(palette()));
    }
};

} // namespace

// cells_ starts without a parent because setWidget hands it to the scroll area. cellLayout_ is
// built on cells_, so cells_ has to stay declared before it.
HourlySection::HourlySection(SourceLine::Clock clock, QWidget* parent)
    : QWidget(parent), strip_(new QScrollArea(this)), cells_(new QWidget),
      cellLayout_(new QHBoxLayout(cells_)),
      sourceLine_(new SourceLine({}, this, std::move(clock))) {
    cellLayout_->setContentsMargins(0, 0, 0, 0);
    cellLayout_->setSpacing(6);
    // The scroll area does not resize its widget by default, so the layout itself must keep cells_
    // at the size its tiles need; without this the container would not grow as tiles are added.
    cellLayout_->setSizeConstraint(QLayout::SetFixedSize);
    strip_->setObjectName(QStringLiteral("hourlyStrip"));
    strip_->setFrameShape(QFrame::NoFrame);
    // Only the bars are turned off; the strip can still be scrolled, by a touchpad for example.
    strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip_->setWidget(cells_);
    strip_->setBackgroundRole(QPalette::Window);
    sourceLine_->setObjectName(QStringLiteral("hourlySource"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new SectionHeader({.title = "Next 12 hours", .systemImage = "clock"}, this));
    layout->addWidget(strip_);
    layout->addWidget(sourceLine_);
}

void HourlySection::setInputs(const DetailInputs& inputs) {
    // Direct children only: each tile deletes its own labels, and a recursive search would also
    // list those labels and delete them a second time. A deleted widget leaves its layout by
    // itself.
    for (QWidget* cell : cells_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete cell;
    }
    const auto& hourly = inputs.weather.hourly;
    // The pointers reach into the inputs and are used only within this call.
    std::vector<const ForecastPeriod*> upcoming;
    if (const Forecast* forecast = hourly.value()) {
        for (const ForecastPeriod& period : forecast->periods) {
            // Testing the end keeps the hour under way. At 14:20 the first tile is the period from
            // 14:00 to 15:00 and, with no gaps, the twelfth starts at 01:00.
            if (period.end > inputs.now && upcoming.size() < maximumCells) {
                upcoming.push_back(&period);
            }
        }
    }
    setHidden(upcoming.empty());
    // Past this return the forecast is known to be there, so the source line can read
    // hourly.value() unchecked.
    if (upcoming.empty()) {
        return;
    }
    const WeatherFormatter formatter = inputs.formatter();
    for (const ForecastPeriod* period : upcoming) {
        auto* cell = new HourCell(*period, formatter, inputs.timeZone, cells_);
        cellLayout_->addWidget(cell);
        // A child made while the strip is on screen stays hidden until shown, and a hidden cell
        // counts for nothing in the height measured below.
        cell->show();
    }
    // Makes the layout take in the new tiles at once rather than on a later pass of the event
    // loop; the height read next depends on it.
    cellLayout_->activate();
    strip_->setFixedHeight(cells_->sizeHint().height());
    sourceLine_->setContent({
        .kind = SourceLine::Kind::forecast,
        .detail = "Hourly",
        .time = hourly.value()->updated,
        .timeZone = inputs.timeZone,
        .dataKind = DataKind::forecast,
        .source = hourly.fetched->source,
    });
}

} // namespace velmora
