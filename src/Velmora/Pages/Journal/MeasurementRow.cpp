/*
 * Shows one measurement as a line of labels with a remove button. The texts are set once in the
 * constructor, and neither the measurement nor the formatter is kept, so changed values or units
 * need a new row. Colours are different: applyColors runs at construction and again from
 * changeEvent when the palette changes. Removal is left to the caller's callback.
 */
#include "Velmora/Pages/Journal/MeasurementRow.h"

#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Pages/Journal/JournalDates.h"
#include "Velmora/Theme/Icons.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <utility>

namespace velmora {

MeasurementRow::MeasurementRow(const SnowMeasurement& measurement,
                               const WeatherFormatter& formatter, std::function<void()> onRemove,
                               QWidget* parent)
    : QWidget(parent), ruler_(new SymbolView(this)),
      depth_(plainLabel(this, "depth", textFont(TextStyle::body, QFont::DemiBold))),
      time_(plainLabel(this, "measuredAt")), method_(plainLabel(this, "method")) {
    ruler_->setSymbol("ruler");
    const QString depth = QString::fromStdString(formatter.snowfall(measurement.depthMM));
    depth_->setText(depth);
    time_->setText(QString::fromStdString(JournalDates::dateTime(measurement.measuredAt)));
    method_->setText(QStringLiteral("\u00B7 ") + QString::fromStdString(measurement.method));
    // The text above begins with a separator dot even when there is no method; hiding the label
    // keeps a lone dot from showing.
    method_->setVisible(!measurement.method.empty());
    // The user's own text may be long: it wraps rather than widening the editor.
    method_->setWordWrap(true);

    auto* remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("removeMeasurement"));
    remove->setAutoRaise(true);
    remove->setIcon(Icons::icon("minus.circle"));
    remove->setToolTip(QStringLiteral("Remove this measurement"));
    // Includes the depth, so the remove buttons of several rows can be told apart when read aloud.
    remove->setAccessibleName(QStringLiteral("Remove measurement ") + depth);
    // The row is the connection's context, so the callback is no longer called once the row is
    // destroyed.
    connect(remove, &QToolButton::clicked, this, std::move(onRemove));

    // The row is announced as one phrase of depth, time and, when given, method. The tests are on
    // the measurement's method because the label's text is not empty without one.
    QStringList spoken{depth, time_->text()};
    if (!measurement.method.empty()) {
        spoken << method_->text();
    }
    setAccessibleName(spoken.join(QStringLiteral(" ")));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(ruler_, 0, Qt::AlignVCenter);
    layout->addWidget(depth_, 0, Qt::AlignVCenter);
    layout->addWidget(time_, 0, Qt::AlignVCenter);
    layout->addWidget(method_, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(remove, 0, Qt::AlignVCenter);
    applyColors();
}

void MeasurementRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

// The depth label is left out and keeps the palette's ordinary text colour.
void MeasurementRow::applyColors() {
    ruler_->setColor(Theme::personal().resolved(palette()));
    Theme::setTextColor(*time_, Theme::secondaryLabel(palette()));
    Theme::setTextColor(*method_, Theme::secondaryLabel(palette()));
}

} // namespace velmora
