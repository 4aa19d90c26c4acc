#pragma once

#include <QWidget>

namespace velmora {

// An upright bar in an alert's hazard colour (its palette's window colour) with a faint inner
// outline of the text colour, so a pale hazard colour still shows on a pale background.
class HazardBar : public QWidget {
public:
    HazardBar(int width, QWidget* parent);

    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velmora
