/*
 * Paints one tinted icon in the middle of the widget. The setters only store a value and request a
 * repaint; the pixmap is looked up anew in each paint from the stored symbol, size and colour.
 */
#include "Velmora/Components/SymbolView.h"

#include "Velmora/Theme/Icons.h"

#include <QPainter>
#include <utility>

namespace velmora {

SymbolView::SymbolView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setSymbol(std::string symbol) {
    symbol_ = std::move(symbol);
    update();
}

void SymbolView::setColor(const QColor& color) {
    color_ = color;
    update();
}

void SymbolView::setGlyphSize(int size) {
    glyphSize_ = size;
    // Both size hints come from glyphSize_, so the layout has to ask for them again.
    updateGeometry();
    update();
}

QSize SymbolView::sizeHint() const {
    return {glyphSize_, glyphSize_};
}

QSize SymbolView::minimumSizeHint() const {
    return sizeHint();
}

void SymbolView::paintEvent(QPaintEvent*) {
    const QPixmap pixmap = Icons::tinted(symbol_, glyphSize_, color_, devicePixelRatioF());
    if (pixmap.isNull()) {
        return;
    }
    QPainter painter(this);
    // A glyph of 16 in a widget 18 wide starts at x = 1.
    const QPoint topLeft((width() - glyphSize_) / 2, (height() - glyphSize_) / 2);
    painter.drawPixmap(topLeft, pixmap);
}

} // namespace velmora
