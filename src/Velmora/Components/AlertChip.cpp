#include "Velmora/Components/AlertChip.h"

#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Components/RoundedFill.h"
#include "Velmora/Components/SymbolView.h"
#include "ZodezudArir/Models/HazardStyle.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <utility>

namespace velmora {
namespace {

// The 4-pixel bar in its palette's window colour with a faint outline of the text colour.
class ColorBar : public QWidget {
public:
    explicit ColorBar(QWidget* parent) : QWidget(parent) {
        setFixedWidth(4);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        constexpr qreal radius = 2;
        QPainter painter(this);
        fillRoundedRect(painter, QRectF(rect()), radius, palette().color(QPalette::Window));
        // A half-pixel line whose centre runs a quarter pixel in stays inside the bar.
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), radius - 0.25,
                               radius - 0.25);
        QColor stroke = palette().color(QPalette::WindowText);
        stroke.setAlphaF(0.25);
        painter.strokePath(outline, QPen(stroke, 0.5));
    }
};

// One line of text, cut short with an ellipsis when narrower than the text.
class OneLineLabel : public QLabel {
public:
    explicit OneLineLabel(QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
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
    : QWidget(parent), colorBar_(new ColorBar(this)), symbol_(new SymbolView(this)),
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
    layout->addWidget(event_, 1, Qt::AlignVCenter);

    setContent(std::move(content));
}

void AlertChip::setContent(Content content) {
    content_ = std::move(content);
    const HazardStyle style = HazardStyle::forEvent(content_.alert.event);
    const RGBColor rgb = style.rgb();
    QPalette barPalette;
    barPalette.setColor(QPalette::Window, QColor::fromRgbF(rgb.red, rgb.green, rgb.blue));
    colorBar_->setPalette(barPalette);

    const QFont eventFont =
        textFont(content_.compact ? TextStyle::callout : TextStyle::body, QFont::DemiBold);
    event_->setFont(eventFont);
    symbol_->setGlyphSize(QFontMetrics(eventFont).height());
    symbol_->setSymbol(categorySymbol(style.category));
    symbol_->setColor(palette().color(QPalette::WindowText));

    const QString event = QString::fromStdString(content_.alert.event);
    event_->setText(event);
    setAccessibleName(event);
}

void AlertChip::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        symbol_->setColor(palette().color(QPalette::WindowText));
    }
}

} // namespace velmora
