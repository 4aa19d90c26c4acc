/*
 * Builds one line of labels from a captured snapshot. The constructor formats the texts once,
 * hides labels that do not apply, and derives the accessible name from those left. The snapshot is
 * not kept, only whether it had an observation, which the colouring needs whenever the palette
 * changes.
 */
#include "Velmora/Pages/Journal/SnapshotRow.h"

#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace velmora {
namespace {

constexpr int placeWidth = 120;

QString joined(const std::vector<std::string>& texts, const QString& separator) {
    QStringList list;
    for (const std::string& text : texts) {
        list << QString::fromStdString(text);
    }
    return list.join(separator);
}

} // namespace

SnapshotRow::SnapshotRow(const ConditionSnapshot& snapshot, const WeatherFormatter& formatter,
                         QWidget* parent)
    : QWidget(parent), place_(plainLabel(this, "place", textFont(TextStyle::caption))),
      conditions_(plainLabel(this, "conditions", textFont(TextStyle::caption))),
      forecast_(plainLabel(this, "forecast", textFont(TextStyle::caption))),
      alerts_(plainLabel(this, "alerts", textFont(TextStyle::caption))),
      sample_(plainLabel(this, "sample", textFont(TextStyle::caption2, QFont::Bold))),
      hasObservation_(snapshot.observation.has_value()) {
    // A fixed width makes the conditions of rows stacked in a list start at the same position,
    // whatever the length of the place name.
    place_->setFixedWidth(placeWidth);
    // Long forecasts and alert lists wrap within the pane rather than widening it.
    for (QLabel* label : {place_, conditions_, forecast_, alerts_}) {
        label->setWordWrap(true);
    }
    place_->setText(QString::fromStdString(snapshot.placeName));
    if (const auto& observation = snapshot.observation) {
        conditions_->setText(QString::fromStdString(
            formatter.temperature(observation->temperatureC, false) + " \u00B7 " +
            formatter.wind(observation->windDirectionDegrees, observation->windSpeedKmh)));
    } else {
        conditions_->setText(QStringLiteral("No observation"));
    }
    forecast_->setText(QString::fromStdString("\u00B7 fcst snow 24 h " +
                                              formatter.snowfall(snapshot.forecastSnow24hMM)));
    alerts_->setText(QStringLiteral("\u00B7 ") +
                     joined(snapshot.alertEvents, QStringLiteral(", ")));
    // With no alerts the text is a lone separator dot, so the label is hidden.
    alerts_->setVisible(!snapshot.alertEvents.empty());
    sample_->setText(QStringLiteral("SAMPLE"));
    sample_->setVisible(snapshot.source == DataSource::sample);
    // Must come after the visibility is set, because texts() leaves out hidden labels and the name
    // would otherwise include them.
    setAccessibleName(texts().join(QStringLiteral(" ")));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (QLabel* label : {place_, conditions_, forecast_, alerts_, sample_}) {
        layout->addWidget(label, 0, Qt::AlignBaseline);
    }
    // The stretch takes the spare width, keeping the labels together at the leading edge.
    layout->addStretch(1);
    applyColors();
}

QStringList SnapshotRow::texts() const {
    QStringList shown;
    for (const QLabel* label : {place_, conditions_, forecast_, alerts_, sample_}) {
        // isHidden tells only whether the label itself was hidden. isVisible would be false for
        // every label in the constructor, where the row is not on screen yet.
        if (!label->isHidden()) {
            shown << label->text();
        }
    }
    return shown;
}

void SnapshotRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void SnapshotRow::applyColors() {
    const QColor secondary = Theme::secondaryLabel(palette());
    // Only the "No observation" text is dimmed; measured conditions keep the label's own colour.
    if (!hasObservation_) {
        Theme::setTextColor(*conditions_, secondary);
    }
    Theme::setTextColor(*forecast_, secondary);
    Theme::setTextColor(*sample_, Theme::stale().resolved(palette()));
}

} // namespace velmora
