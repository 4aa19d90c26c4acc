/*
 * Shows one alert as a row with a colour bar, a category symbol and the event name. All data
 * enters through setContent, which the constructor calls once the child widgets exist; it looks up
 * the hazard style by the event name and derives the colour, symbol, font and accessible name from
 * the content. The symbol holds a colour copied from the palette, so changeEvent copies it again
 * when the palette changes.
 */
#include "Velmora/Components/AlertChip.h"

#include "Velmora/Components/HazardBar.h"
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Components/ToolTipText.h"
#include "Velmora/Theme/TextStyle.h"
#include "ZodezudArir/Models/HazardStyle.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QToolTip>
#include <utility>

namespace velmora {
namespace {

// One line of text, cut short with an ellipsis when narrower than the text; then its tooltip
// shows it whole (assistive technologies read the chip's name, the whole text).
class OneLineLabel : public QLabel {
public:
    // Plain text keeps markup in an event name from being interpreted, which matches isCut and
    // paintEvent, where the text is measured and drawn literally.
    explicit OneLineLabel(QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // A minimum width of 0 lets the layout make the label narrower than its text; with QLabel's
    // own hint the chip would insist on room for the whole name.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

    // A text 120 pixels wide is cut in a label of 100 pixels, but not in one of exactly 120.
    bool isCut() const { return fontMetrics().horizontalAdvance(text()) > contentsRect().width(); }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            if (isCut()) {
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                                   toolTipText(text()), this);
            } else {
                QToolTip::hideText();
                // An ignored tooltip event goes on to the parent widget, so a tooltip set further
                // out can still appear over a name that fits.
                event->ignore();
            }
            return true;
        }
        return QLabel::event(event);
    }

    // QLabel would clip a long text without an ellipsis, so the text is drawn here instead.
    // elidedText returns it unchanged when it fits.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const QRect area = contentsRect();
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }
};

const char* categorySymbol(AlertCategory category) {
    switch (category) {
    case AlertCategory::warning:
        return "exclamationmark.triangle.fill";
    case AlertCategory::watch:
        return "eye.fill";
    case AlertCategory::advisory:
        return "exclamationmark.circle.fill";
    case AlertCategory::statement:
    case AlertCategory::other:
        return "info.circle.fill";
    }
    return "info.circle.fill";
}

} // namespace

AlertChip::AlertChip(QWidget* parent) : AlertChip(Content{}, parent) {}

AlertChip::AlertChip(Content content, QWidget* parent)
    : QWidget(parent), colorBar_(new HazardBar(4, this)), symbol_(new SymbolView(this)),
      event_(new OneLineLabel(this)) {
    colorBar_->setObjectName(QStringLiteral("colorBar"));
    symbol_->setObjectName(QStringLiteral("categorySymbol"));
    event_->setObjectName(QStringLiteral("event"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(colorBar_);
    layout->addWidget(symbol_, 0, Qt::AlignVCenter);
    // The stretch of 1 gives the spare width to the name, while the bar and the symbol have none.
    layout->addWidget(event_, 1, Qt::AlignVCenter);

    setContent(std::move(content));
}

void AlertChip::setContent(Content content) {
    content_ = std::move(content);
    const HazardStyle style = HazardStyle::forEvent(content_.alert.event);
    const RGBColor rgb = style.rgb();
    colorBar_->setColor(QColor::fromRgbF(rgb.red, rgb.green, rgb.blue));

    const QFont eventFont =
        textFont(content_.compact ? TextStyle::callout : TextStyle::body, QFont::DemiBold);
    event_->setFont(eventFont);
    // The symbol is as tall as a line of the event font, so it shrinks with the text in the
    // compact form.
    symbol_->setGlyphSize(QFontMetrics(eventFont).height());
    symbol_->setSymbol(categorySymbol(style.category));
    symbol_->setColor(palette().color(QPalette::WindowText));

    const QString event = QString::fromStdString(content_.alert.event);
    event_->setText(event);
    setAccessibleName(event);
}

// Only the symbol needs this: the label reads its palette as it paints, and the bar's colour
// depends on the event alone.
void AlertChip::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        symbol_->setColor(palette().color(QPalette::WindowText));
    }
}

} // namespace velmora
