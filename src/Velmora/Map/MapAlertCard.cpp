/*
 * Shows one alert for the card's whole life, with the widgets laid out once from a stored copy.
 * The buttons do not change the card: they write the map selection or the alert to present into
 * the model, and whoever owns the card has to react to that. Painting draws the overlay background
 * and a hazard-coloured bar beneath the child widgets, and a palette change recolours the line
 * with the end time.
 */
#include "Velmora/Map/MapAlertCard.h"

#include "Velmora/App/AppModel.h"
#include "Velmora/Components/AlertChip.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Map/MapTimeZone.h"
#include "Velmora/Map/OverlayMaterial.h"
#include "Velmora/Theme/Icons.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Models/HazardStyle.h"
#include "ZodezudArir/Models/WeatherTime.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace velmora {
namespace {

constexpr qreal cornerRadius = 12;
constexpr int headlineLines = 3;

// The components are passed on as fractions from 0 to 1, the range fromRgbF() expects.
QColor hazardColor(const WeatherAlert& alert) {
    const RGBColor rgb = HazardStyle::forEvent(alert.event).rgb();
    return QColor::fromRgbF(static_cast<float>(rgb.red), static_cast<float>(rgb.green),
                            static_cast<float>(rgb.blue));
}

} // namespace

// The parameter has been moved from once the body runs, so everything below reads alert_ instead.
// The headline and end lines are created only if the alert has them.
MapAlertCard::MapAlertCard(AppModel& model, WeatherAlert alert, QWidget* parent)
    : QFrame(parent), model_(model), alert_(std::move(alert)) {
    setObjectName(QStringLiteral("alertCard"));
    setMaximumWidth(maximumCardWidth);
    setAccessibleName(QString::fromStdString(alert_.event));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);

    auto* top = new QHBoxLayout();
    top->setSpacing(8);
    top->addWidget(new AlertChip({alert_, false}, this), 1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoRaise(true);
    close->setIcon(Icons::icon("xmark.circle.fill"));
    close->setAccessibleName(QStringLiteral("Close alert summary"));
    // Only the selection is cleared; the card neither hides nor deletes itself here.
    connect(close, &QToolButton::clicked, this,
            [this] { model_.setMapAlertSelection(std::nullopt); });
    // Escape closes the card wherever the focus is in the window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape goes through the button's click, so both ways of closing share one handler.
    connect(escape, &QShortcut::activated, close, &QToolButton::click);
    top->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(top);

    if (alert_.headline) {
        QLabel* headline = plainLabel(this, "headline", textFont(TextStyle::callout));
        headline->setWordWrap(true);
        headline->setText(QString::fromStdString(*alert_.headline));
        // Caps the wrapped text at three lines of its own font: with a line spacing of 18, at most
        // 54 points high. The font must be set before it is measured.
        headline->setMaximumHeight(headlineLines * QFontMetrics(headline->font()).lineSpacing());
        layout->addWidget(headline);
    }
    if (const auto until = untilLine(alert_)) {
        QLabel* line = plainLabel(this, "until", textFont(TextStyle::caption));
        line->setWordWrap(true);
        line->setText(QString::fromStdString(*until));
        layout->addWidget(line);
    }
    auto* full = new QPushButton(QStringLiteral("Full Alert Text…"), this);
    full->setObjectName(QStringLiteral("fullTextButton"));
    full->setFont(textFont(TextStyle::caption));
    connect(full, &QPushButton::clicked, this, [this] { model_.setPresentedAlert(alert_); });
    layout->addWidget(full, 0, Qt::AlignLeft);
    applyColors();
}

std::optional<std::string> MapAlertCard::untilLine(const WeatherAlert& alert) {
    // The end of the event is preferred, and the expiry of the message stands in only when no end
    // is given.
    const auto end = alert.ends ? alert.ends : alert.expires;
    if (!end) {
        return std::nullopt;
    }
    return "Until " + WeatherTime(mapTimeZone()).full(*end) + " · " +
           alert.senderName.value_or("NWS");
}

void MapAlertCard::applyColors() {
    // The label is missing when the alert has no end, so finding none is a normal case.
    if (auto* until = findChild<QLabel*>(QStringLiteral("until"))) {
        Theme::setTextColor(*until, Theme::secondaryLabel(palette()));
    }
}

void MapAlertCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The background goes first, as the bar is painted on top of it.
    paintOverlayMaterial(painter, rect(), cornerRadius, palette());
    // The hazard colour along the leading edge, inset from top and bottom.
    const QRectF bar(0, 10, 4, height() - 20);
    // In a card 100 high the bar runs from 10 to 90. A radius of 2 on a width of 4 rounds its ends
    // into half circles.
    QPainterPath shape;
    shape.addRoundedRect(bar, 2, 2);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, hazardColor(alert_));
}

void MapAlertCard::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

} // namespace velmora
