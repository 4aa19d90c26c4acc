#pragma once

#include <QLineF>
#include <QWidget>
#include <optional>
#include <string>

namespace velmora {

// A small compass with the long axes of Lake Erie and Lake Ontario drawn through its centre and,
// when a direction is reported, the observed wind as an arrow from the upwind side of the ring
// toward the downwind side. Bearings are clockwise from north, which is up.
class LakeCompass : public QWidget {
    Q_OBJECT
public:
    explicit LakeCompass(QWidget* parent = nullptr);

    // Degrees from which the wind blows; none when the observation has no direction.
    const std::optional<double>& windFrom() const { return windFrom_; }
    void setWindFrom(std::optional<double> degrees);

    // The ring's radius for the current size.
    double radius() const;
    // The point at `bearing` degrees and `distance` from the centre.
    QPointF point(double bearing, double distance) const;
    // From the upwind end to the downwind end; none without a direction.
    std::optional<QLineF> shaft() const;
    // What assistive technologies read as the compass's value.
    std::string spokenValue() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintLetters(QPainter& painter) const;
    void paintAxes(QPainter& painter) const;
    void paintArrow(QPainter& painter, double from) const;

    std::optional<double> windFrom_;
};

} // namespace velmora
