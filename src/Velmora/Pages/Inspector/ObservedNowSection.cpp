/*
 * Lists a station observation in a card: a hand-built wind row with an arrow, then labelled value
 * rows, and a fixed note on snow depth below. The constructor builds the rows once; setInputs
 * either hides the section or has showObservation refill them, so the widgets stay the same from
 * one observation to the next. Values are turned into text by the formatter the inputs supply. The
 * wind row also gets a spoken text from windSpoken as its accessible description.
 */
#include "Velmora/Pages/Inspector/ObservedNowSection.h"

#include "Velmora/Components/Card.h"
#include "Velmora/Components/NumberText.h"
#include "Velmora/Components/SectionHeader.h"
#include "Velmora/Components/ValueRow.h"
#include "Velmora/Components/WindArrow.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Analysis/WeatherMath.h"
#include "ZodezudArir/Models/Angle.h"
#include "ZodezudArir/Models/FeelsLikeBasis.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>
#include <cstdint>

namespace velmora {
namespace {

// In km/h. The bound itself is not calm: 1.4 is spoken as "Calm", 1.5 with its speed.
constexpr double calmBelowKmh = 1.5;

// A value that is absent or not a number counts as not reported.
std::optional<double> reported(std::optional<double> value) {
    // isfinite rejects the infinities as well as NaN.
    if (value && std::isfinite(*value)) {
        return value;
    }
    return std::nullopt;
}

// The whole part, the fraction dropped.
std::string wholeDegrees(double degrees) {
    // A direction of 359.9 is read as 359, never rounded up to 360. The cast needs a finite
    // number, so pass only a value that went through reported.
    return integerText(static_cast<std::int64_t>(std::trunc(degrees)));
}

// The row starts with its label alone; its value comes with the first setContent.
ValueRow* valueRow(QWidget* parent, const char* name, const char* label) {
    auto* row = new ValueRow({.label = label}, parent);
    row->setObjectName(QString::fromLatin1(name));
    return row;
}

} // namespace

// Members are initialised in the order the class declares them, so windRow_ has to be declared
// before the label, arrow and text that take it as parent.
ObservedNowSection::ObservedNowSection(QWidget* parent)
    : QWidget(parent), windRow_(new QWidget(this)), windLabel_(new QLabel(tr("Wind"), windRow_)),
      windArrow_(new WindArrow({.size = 12}, windRow_)), windText_(new QLabel(windRow_)),
      gusts_(valueRow(this, "gusts", "Gusts")),
      feelsLike_(valueRow(this, "feelsLike", "Feels like")),
      humidity_(valueRow(this, "humidity", "Humidity")),
      dewPoint_(valueRow(this, "dewPoint", "Dew point")),
      visibility_(valueRow(this, "visibility", "Visibility")),
      pressure_(valueRow(this, "pressure", "Pressure")),
      precipitation_(valueRow(this, "precipitation", "Precip. last 3 h")),
      note_(new QLabel(tr("Snow depth isn't reported by most automated stations. See Lake Effect "
                          "for official storm reports."),
                       this)) {
    windRow_->setObjectName(QStringLiteral("windRow"));
    windRow_->setAccessibleName(tr("Wind"));
    windText_->setObjectName(QStringLiteral("windText"));
    // Keeps the formatted wind from being read as markup.
    windText_->setTextFormat(Qt::PlainText);
    windText_->setFont(textFont(TextStyle::body, QFont::Medium));
    auto* wind = new QHBoxLayout(windRow_);
    wind->setContentsMargins(0, 0, 0, 0);
    wind->addWidget(windLabel_);
    wind->addStretch(1);
    wind->addWidget(windArrow_, 0, Qt::AlignVCenter);
    wind->addWidget(windText_);

    auto* rows = new QWidget;
    auto* rowLayout = new QVBoxLayout(rows);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(7);
    // The wind row and the value rows were created as children of the section; adding them to this
    // layout makes them children of its container.
    rowLayout->addWidget(windRow_);
    for (ValueRow* row :
         {gusts_, feelsLike_, humidity_, dewPoint_, visibility_, pressure_, precipitation_}) {
        rowLayout->addWidget(row);
    }
    auto* card = new Card(12, this);
    card->setContent(rows);

    note_->setObjectName(QStringLiteral("snowDepthNote"));
    note_->setWordWrap(true);
    note_->setFont(textFont(TextStyle::caption));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new SectionHeader(
        {.title = "Observed now", .systemImage = "gauge.with.dots.needle.33percent"}, this));
    layout->addWidget(card);
    layout->addWidget(note_);
    applyColors();
}

void ObservedNowSection::setInputs(const DetailInputs& inputs) {
    const StationObservation* observation = inputs.observation();
    // Without an observation the rows keep their old texts, unseen while the section is hidden.
    setHidden(observation == nullptr);
    if (observation != nullptr) {
        showObservation(inputs.formatter(), *observation);
    }
}

void ObservedNowSection::showObservation(const WeatherFormatter& formatter,
                                         const StationObservation& observation) {
    // Each setContent gets a whole new content, and a field left out takes its default. That is
    // why the arrow size and the labels given in the constructor are given again here.
    windArrow_->setContent({.fromDegrees = observation.windDirectionDegrees, .size = 12});
    windText_->setText(QString::fromStdString(
        formatter.wind(observation.windDirectionDegrees, observation.windSpeedKmh)));
    windRow_->setAccessibleDescription(QString::fromStdString(windSpoken(formatter, observation)));

    // An absent gust has its own wording here, as does absent precipitation below, whereas
    // humidity, dew point, visibility and pressure leave an absent value to the formatter.
    gusts_->setContent({.label = "Gusts",
                        .value = observation.windGustKmh ? formatter.speed(observation.windGustKmh)
                                                         : "None reported"});
    const auto feelsLike = WeatherMath::feelsLike(observation);
    // The row goes away when no feels-like value can be had, and comes back with an observation
    // that yields one.
    feelsLike_->setHidden(!feelsLike);
    if (feelsLike) {
        // The note is given only for a calculated value; otherwise nullopt replaces a note left by
        // an earlier observation.
        feelsLike_->setContent({.label = "Feels like",
                                .value = formatter.temperature(feelsLike->celsius, false),
                                .note = isCalculated(feelsLike->basis)
                                            ? std::optional<std::string>("Calculated (NWS formula)")
                                            : std::nullopt});
    }
    humidity_->setContent(
        {.label = "Humidity", .value = formatter.percent(observation.relativeHumidity)});
    dewPoint_->setContent(
        {.label = "Dew point", .value = formatter.temperature(observation.dewpointC, false)});
    visibility_->setContent(
        {.label = "Visibility", .value = formatter.visibility(observation.visibilityMeters)});
    pressure_->setContent(
        {.label = "Pressure", .value = formatter.pressure(observation.pressurePa)});
    precipitation_->setContent(
        {.label = "Precip. last 3 h",
         .value = observation.precipitationLast3hMM
                      ? formatter.precipitation(observation.precipitationLast3hMM)
                      : "Not reported"});
}

std::string ObservedNowSection::windSpoken(const WeatherFormatter& formatter,
                                           const StationObservation& observation) {
    // Speed is checked first, as the other answers depend on it: without a speed a known direction
    // is not spoken, and a calm wind drops it too. A direction of 225.7 and a speed of 20 km/h
    // give "from the", the compass name, "225 degrees" and the speed as the formatter writes it.
    const auto speed = reported(observation.windSpeedKmh);
    if (!speed) {
        return "Not reported";
    }
    if (*speed < calmBelowKmh) {
        return "Calm";
    }
    const auto direction = reported(observation.windDirectionDegrees);
    // Wind at or above the calm bound but without a usable direction is spoken as variable,
    // followed by its speed.
    if (!direction) {
        return "variable, " + formatter.speed(speed);
    }
    return "from the " + std::string(Angle::compassName(*direction)) + ", " +
           wholeDegrees(*direction) + " degrees, " + formatter.speed(speed);
}

void ObservedNowSection::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The secondary colour was worked out from the old palette, so it has to be worked out again.
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

// Covers the two labels that take the secondary colour. The constructor calls it as well, since a
// palette event comes only with a change.
void ObservedNowSection::applyColors() {
    const QColor secondary = Theme::secondaryLabel(palette());
    Theme::setTextColor(*windLabel_, secondary);
    Theme::setTextColor(*note_, secondary);
}

} // namespace velmora
