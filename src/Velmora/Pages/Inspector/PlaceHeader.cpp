/*
 * Shows a place's name, subtitle and refresh button and, below them, either the latest observation
 * or one line telling why there is none. The constructor builds the parts once; setInputs then
 * refills them from a DetailInputs and shows the ones that suit it. An observation goes to
 * showObservation, while a load in progress or an error goes to showState. The refresh button and
 * the retry of a failed state call the same callback.
 */
#include "Velmora/Pages/Inspector/PlaceHeader.h"

#include "Velmora/Theme/Icons.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "Velmora/Components/DisplayFont.h"
#include "Velmora/Components/NumberText.h"
#include "Velmora/App/PlaceLoading.h"
#include "Velmora/Components/PlainLabel.h"
#include "ZodezudArir/Analysis/WeatherMath.h"
#include "ZodezudArir/Models/FeelsLikeBasis.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace velmora {
namespace {

// Both give the length of the international mile. Distances arrive in metres, become miles and,
// for metric units, go from miles to kilometres.
constexpr double metresPerMile = 1609.344;
constexpr double kilometresPerMile = 1.609344;

} // namespace

// The three observation labels take observationRow_ as their parent, so the class must keep
// declaring that member before them: members are initialised in the order of declaration, not in
// the order of this list.
PlaceHeader::PlaceHeader(std::function<void()> refresh, SourceLine::Clock clock, QWidget* parent)
    : QWidget(parent), refresh_(std::move(refresh)),
      name_(plainLabel(this, "name", displayFont(17, QFont::DemiBold))),
      subtitle_(plainLabel(this, "subtitle", textFont(TextStyle::callout))),
      refreshButton_(new QToolButton(this)), observationRow_(new QWidget(this)),
      temperature_(plainLabel(observationRow_, "temperature", displayFont(52, QFont::Medium))),
      conditions_(plainLabel(observationRow_, "conditions", displayFont(15, QFont::Normal))),
      feelsLike_(plainLabel(observationRow_, "feelsLike", textFont(TextStyle::callout))),
      sourceLine_(new SourceLine({}, this, std::move(clock))), state_(new InlineState(this)) {
    // At most two lines: the label is cut below the second.
    name_->setWordWrap(true);
    // Twice the line height of this font: a line spacing of 21 px gives a limit of 42 px. A new
    // font for the name needs the limit worked out again.
    name_->setMaximumHeight(2 * QFontMetrics(name_->font()).lineSpacing());
    subtitle_->setWordWrap(true);
    conditions_->setWordWrap(true);
    refreshButton_->setObjectName(QStringLiteral("refreshButton"));
    refreshButton_->setIcon(Icons::icon("arrow.clockwise"));
    refreshButton_->setAutoRaise(true);
    refreshButton_->setToolTip(tr("Refresh this location"));
    // refresh_ is called without a test for an empty function, here and in the retry of showState,
    // so the caller must pass a real one.
    connect(refreshButton_, &QToolButton::clicked, this, [this] { refresh_(); });
    observationRow_->setObjectName(QStringLiteral("observationRow"));
    sourceLine_->setObjectName(QStringLiteral("observationSource"));
    state_->setObjectName(QStringLiteral("observationState"));

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(name_);
    titles->addWidget(subtitle_);
    auto* titleRow = new QHBoxLayout;
    titleRow->addLayout(titles, 1);
    titleRow->addWidget(refreshButton_, 0, Qt::AlignTop);

    auto* describing = new QVBoxLayout;
    describing->setSpacing(2);
    describing->addWidget(conditions_);
    describing->addWidget(feelsLike_);
    // Qt lays out no text baselines; the texts sit on the bottom of the large temperature.
    auto* observation = new QHBoxLayout(observationRow_);
    observation->setContentsMargins(0, 0, 0, 0);
    observation->setSpacing(10);
    observation->addWidget(temperature_, 0, Qt::AlignBottom);
    observation->addLayout(describing, 1);
    describing->setAlignment(Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addLayout(titleRow);
    layout->addWidget(observationRow_);
    layout->addWidget(sourceLine_);
    layout->addWidget(state_);
    applyColors();
}

void PlaceHeader::setInputs(const DetailInputs& inputs) {
    const QString name = QString::fromStdString(inputs.location.name);
    name_->setText(name);
    name_->setAccessibleName(name);
    // Hidden rather than left blank, so a place without a subtitle keeps no empty line under its
    // name.
    subtitle_->setVisible(inputs.location.subtitle.has_value());
    subtitle_->setText(QString::fromStdString(inputs.location.subtitle.value_or(std::string())));
    refreshButton_->setAccessibleName(tr("Refresh ") + name);
    refreshButton_->setEnabled(!isPlaceLoading(inputs.weather));

    // Each branch below only shows its own parts, so whatever the last inputs left up has to go
    // first. When no branch applies, just the title row stays.
    observationRow_->hide();
    sourceLine_->hide();
    state_->hide();
    const LocationWeather& weather = inputs.weather;
    // A failed point lookup ends the matter only when no point is held; with one fetched earlier,
    // the checks go on to the observation.
    if (weather.point.error && !weather.point.fetched) {
        showState(InlineState::Kind::failed,
                  weather.point.error->title() + ". " + weather.point.error->detail(), true);
    } else if (const StationObservation* observation = inputs.observation()) {
        // Tested before the loading and error flags, so an observation in hand stays up during a
        // reload and after a failed one.
        showObservation(inputs, *observation);
    } else if (weather.observation.isLoading || weather.point.isLoading) {
        showState(InlineState::Kind::loading, "Getting the latest observation\u2026", false);
    } else if (weather.observation.error) {
        showState(InlineState::Kind::failed,
                  "No observation: " + weather.observation.error->title(), true);
    }
}

void PlaceHeader::showObservation(const DetailInputs& inputs,
                                  const StationObservation& observation) {
    const WeatherFormatter formatter = inputs.formatter();
    temperature_->setText(
        QString::fromStdString(formatter.temperature(observation.temperatureC, false)));
    temperature_->setAccessibleName(
        tr("Temperature ") +
        QString::fromStdString(formatter.temperature(observation.temperatureC, true)));
    conditions_->setText(
        QString::fromStdString(observation.textDescription.value_or("Conditions not reported")));

    // The line is left out when there is no value, or when its basis is the air temperature
    // itself, which the large figure already gives.
    const auto feelsLike = WeatherMath::feelsLike(observation);
    const bool showsFeelsLike = feelsLike && feelsLike->basis != FeelsLikeBasis::airTemperature;
    feelsLike_->setVisible(showsFeelsLike);
    if (showsFeelsLike) {
        std::string text = "Feels like " + formatter.temperature(feelsLike->celsius, false);
        if (isCalculated(feelsLike->basis)) {
            text += " (calculated)";
        }
        feelsLike_->setText(QString::fromStdString(text));
        feelsLike_->setToolTip(QString::fromUtf8(label(feelsLike->basis)));
    }
    observationRow_->show();

    // Needs observation.fetched to be set; setInputs comes here only when inputs.observation()
    // gave an observation.
    const auto& fetched = *inputs.weather.observation.fetched;
    sourceLine_->setContent({
        .kind = SourceLine::Kind::observed,
        .detail = stationText(observation, inputs.location.coordinate, inputs.units.length),
        .time = observation.timestamp,
        .timeZone = inputs.timeZone,
        .dataKind = DataKind::observation,
        .source = fetched.source,
        .fallback = fetched.fallbackReason,
    });
    sourceLine_->show();
}

void PlaceHeader::showState(InlineState::Kind kind, std::string message, bool withRetry) {
    // Without a retry an empty function is passed. The lambda may hold `this`, because state_ is a
    // child of this widget and goes with it.
    state_->setContent({.kind = kind,
                        .message = std::move(message),
                        .retry = withRetry ? std::function<void()>([this] { refresh_(); })
                                           : std::function<void()>()});
    state_->show();
}

std::string PlaceHeader::stationText(const StationObservation& observation, const Coordinate& place,
                                     UnitPreferences::Length length) {
    std::string text = observation.stationID;
    if (observation.stationName) {
        text += " " + *observation.stationName;
    }
    if (observation.stationCoordinate) {
        // 9656 m makes about 6.0 miles, or 9.656 km after the second factor; the text then keeps
        // no decimals.
        const double miles = observation.stationCoordinate->distance(place) / metresPerMile;
        text += length == UnitPreferences::Length::metric
                    ? ", " + fixedText(miles * kilometresPerMile, 0) + " km away"
                    : ", " + fixedText(miles, 0) + " mi away";
    }
    return text;
}

void PlaceHeader::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The label colours are worked out from the palette and set on the labels, so they must be set
    // again when it changes.
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void PlaceHeader::applyColors() {
    const QColor secondary = Theme::secondaryLabel(palette());
    Theme::setTextColor(*subtitle_, secondary);
    Theme::setTextColor(*feelsLike_, secondary);
}

} // namespace velmora
