#pragma once

#include <QWidget>

namespace velmora {

// A horizontal hairline in the theme's hairline colour. It reads the colour from its palette as
// it paints, so it follows a switch between light and dark appearance by itself.
class Divider : public QWidget {
    Q_OBJECT

public:
    explicit Divider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velmora
