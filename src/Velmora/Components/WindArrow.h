#pragma once

#include <QWidget>
#include <optional>

namespace velmora {

// An arrow that points the way the wind blows, turned 180 degrees from the direction the
// wind comes from, or a dotted circle when no direction is reported. Drawn in the accent
// colour, centred in a square 4 pixels larger than the glyph.
class WindArrow : public QWidget {
    Q_OBJECT
public:
    struct Content {
        // Degrees clockwise from north that the wind comes from; none when not reported.
        std::optional<double> fromDegrees{};
        // The glyph's edge in device-independent pixels.
        int size = 12;
    };

    explicit WindArrow(QWidget* parent = nullptr);
    explicit WindArrow(Content content, QWidget* parent = nullptr);

    const Content& content() const { return content_; }
    void setContent(Content content);

    // Degrees clockwise, within [0, 360), by which the north-pointing arrow is turned; none
    // while the dotted circle is shown.
    std::optional<double> rotation() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Content content_;
};

} // namespace velmora
