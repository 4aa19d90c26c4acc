#pragma once

#include <QColor>
#include <QWidget>
#include <string>

namespace velmora {

// One symbol of the icon table drawn in one colour, centred in its own bounds. Decorative: it
// has no accessible name.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    explicit SymbolView(QWidget* parent = nullptr);

    const std::string& symbol() const { return symbol_; }
    void setSymbol(std::string symbol);

    const QColor& color() const { return color_; }
    void setColor(const QColor& color);

    // The drawing's edge in device-independent pixels; the widget keeps at least that size.
    int glyphSize() const { return glyphSize_; }
    void setGlyphSize(int size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    QColor color_;
    int glyphSize_ = 16;
};

} // namespace velmora
