#pragma once

#include <QWidget>

namespace velmora {

// The outline laid over the editor while files are dragged over its photos: a rounded
// rectangle in the accent colour, 4 px in from the edges. Clicks pass through it.
class DropHighlight : public QWidget {
    Q_OBJECT
public:
    explicit DropHighlight(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velmora
