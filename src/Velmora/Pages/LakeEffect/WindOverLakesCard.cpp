/*
 * Builds a card with a compass, the observed wind in words, a sentence per lake and a forecast
 * strip, and fills it from one region's data. The widgets are made once, and each update hides the
 * changing parts and shows again those it has data for. An observation brings the wind texts and
 * the source line; without one a loading or failure message stands in their place. The forecast
 * strip depends only on the grid, so it can appear beside any of these.
 */
#include "Velmora/Pages/LakeEffect/WindOverLakesCard.h"

#include "Velmora/Components/DisplayFont.h"
#include "Velmora/Components/InlineState.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Components/SectionHeader.h"
#include "Velmora/Pages/LakeEffect/ForecastWindStrip.h"
#include "Velmora/Pages/LakeEffect/LakeCompass.h"
#include "Velmora/Pages/LakeEffect/PageTimeZone.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Models/LakeAxis.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace velmora {
namespace {

constexpr int compassSize = 130;

// A direction and a real speed of at least the calm limit.
bool liesAlongLakes(const StationObservation& observation) {
    // A missing speed or direction fails, and so does a NaN speed, since comparing NaN gives
    // false. The limit itself counts: 1.5 km/h passes, 1.4 does not. Callers may dereference the
    // direction once this is true.
    return observation.windDirectionDegrees && observation.windSpeedKmh &&
           std::isfinite(*observation.windDirectionDegrees) &&
           *observation.windSpeedKmh >= WindOverLakesCard::calmBelowKmh;
}

QLabel* sentenceLabel(QWidget* parent, const char* name) {
    QLabel* label = plainLabel(parent, name, textFont(TextStyle::callout));
    label->setWordWrap(true);
    return label;
}

} // namespace

WindOverLakesCard::WindOverLakesCard(std::function<void()> retry, SourceLine::Clock clock,
                                     QWidget* parent)
    : Card(14, parent), retry_(std::move(retry)) {
    auto* content = new QWidget;
    compass_ = new LakeCompass(content);
    compass_->setObjectName(QStringLiteral("compass"));
    compass_->setFixedSize(compassSize, compassSize);
    state_ = new InlineState(content);
    state_->setObjectName(QStringLiteral("windState"));
    wind_ = plainLabel(content, "windText", displayFont(26, QFont::DemiBold));
    gusts_ = plainLabel(content, "gusts", textFont(TextStyle::callout));
    // This needs gusts_ to exist already, because applyColors dereferences it without a check.
    applyColors();
    // The order matters: showObservation gives the sentence at each index the text for the lake
    // axis at the same index in allLakeAxes.
    sentences_ = {sentenceLabel(content, "erieSentence"),
                  sentenceLabel(content, "ontarioSentence")};
    // The source line gets a copy of the clock because the strip, made after it, takes the
    // original by move. Swapping the two without moving std::move would leave the source line an
    // emptied function.
    sourceLine_ = new SourceLine({}, content, clock);
    sourceLine_->setObjectName(QStringLiteral("windSource"));
    strip_ = new ForecastWindStrip(std::move(clock), content);
    strip_->setObjectName(QStringLiteral("strip"));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    // The state message shares the column with the wind texts; setWeather shows one or the other,
    // so they do not compete for space.
    texts->addWidget(state_);
    texts->addWidget(wind_);
    texts->addWidget(gusts_);
    for (QLabel* sentence : sentences_) {
        texts->addWidget(sentence);
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(compass_, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new SectionHeader({.title = "Wind over the lakes", .systemImage = "wind"}));
    layout->addLayout(row);
    layout->addWidget(sourceLine_);
    layout->addWidget(strip_);
    setContent(content);
    // A null entry puts the card into its loading state before any data arrives. The units passed
    // here do not matter, because nothing is formatted on that path.
    setWeather(nullptr, WeatherFormatter(UnitPreferences::us));
}

void WindOverLakesCard::setWeather(const RegionalWeather* buffalo,
                                   const WeatherFormatter& formatter) {
    // Everything that depends on the data is hidden first, so nothing from the previous call
    // lingers, such as a gust line when the new observation has no gusts. The casts give the
    // braced list the single element type the loop needs.
    for (QWidget* part : {static_cast<QWidget*>(state_), static_cast<QWidget*>(wind_),
                          static_cast<QWidget*>(gusts_), static_cast<QWidget*>(sentences_[0]),
                          static_cast<QWidget*>(sentences_[1]), static_cast<QWidget*>(sourceLine_),
                          static_cast<QWidget*>(strip_)}) {
        part->hide();
    }
    // This points into the caller's data, so it is used only within this call and not stored.
    const auto* observation =
        buffalo != nullptr && buffalo->observation ? &*buffalo->observation : nullptr;
    // The compass gets the direction even when the wind is too weak for the lake sentences, and an
    // empty one without an observation, which clears the previous direction.
    compass_->setWindFrom(observation ? observation->value.windDirectionDegrees : std::nullopt);
    if (observation != nullptr) {
        showObservation(observation->value, formatter);
        sourceLine_->setContent({.kind = SourceLine::Kind::observed,
                                 .detail = observation->value.stationID + " " +
                                           observation->value.stationName.value_or(""),
                                 .time = observation->value.timestamp,
                                 .timeZone = pageTimeZone(),
                                 .dataKind = DataKind::observation,
                                 .source = observation->source,
                                 .fallback = std::nullopt});
        sourceLine_->show();
    } else if (buffalo == nullptr || buffalo->isLoading) {
        // No entry at all counts as loading too. An observation already present takes precedence
        // over isLoading, so a refresh leaves it on screen. The failure below needs an entry that
        // is neither loading nor holding an observation.
        state_->setContent(
            {.kind = InlineState::Kind::loading, .message = "Loading Buffalo's observation\u2026"});
        state_->show();
    } else {
        state_->setContent({.kind = InlineState::Kind::failed,
                            .message = "Buffalo's observation is unavailable.",
                            .retry = [this] { retry_(); }});
        state_->show();
    }
    // This stands apart from the branches above, so the forecast still shows when the observation
    // is loading or has failed.
    if (buffalo != nullptr && buffalo->grid) {
        strip_->setContent({.grid = buffalo->grid->value,
                            .source = buffalo->grid->source,
                            .units = formatter.units});
        strip_->show();
    }
}

// Expects the labels to be hidden already, as setWeather does: it only shows those it fills, and
// leaving early keeps the lake sentences out of sight in calm wind or without a direction.
void WindOverLakesCard::showObservation(const StationObservation& observation,
                                        const WeatherFormatter& formatter) {
    wind_->setText(QString::fromStdString(
        formatter.wind(observation.windDirectionDegrees, observation.windSpeedKmh)));
    wind_->show();
    if (observation.windGustKmh) {
        gusts_->setText(
            QString::fromStdString("Gusts " + formatter.speed(observation.windGustKmh)));
        gusts_->show();
    }
    if (!liesAlongLakes(observation)) {
        return;
    }
    // sentences_ has room for two labels, so allLakeAxes must not hold more entries than that; a
    // further lake needs a further label.
    for (std::size_t index = 0; index < allLakeAxes.size(); ++index) {
        sentences_[index]->setText(QString::fromStdString(
            describe(allLakeAxes[index], *observation.windDirectionDegrees)));
        sentences_[index]->show();
    }
}

void WindOverLakesCard::changeEvent(QEvent* event) {
    Card::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void WindOverLakesCard::applyColors() {
    Theme::setTextColor(*gusts_, Theme::secondaryLabel(palette()));
}

} // namespace velmora
