#pragma once

#include "ZodezudArir/Models/WeatherFormatter.h"

#include <optional>
#include <string>

class QPainter;
class QColor;
class QFontMetrics;
class QRect;

namespace velmora {

// A snow column's cell: the forecast amount, then a bar filled in proportion to `max`. Without
// a forecast the bar keeps its place but is not drawn.
struct SnowCell {
    // Forecast snowfall in mm; none without a forecast.
    std::optional<double> mm;
    // The amount that fills the bar.
    double max = 0;
    WeatherFormatter formatter;

    static constexpr int minimumTextWidth = 44;
    static constexpr int spacing = 6;
    static constexpr int barHeight = 6;

    // The amounts' frame: 44 pixels, wider when the font needs more for a double-digit amount,
    // so the bars of one table start in one line.
    static int textWidth(const WeatherFormatter& formatter, const QFontMetrics& metrics);

    std::string text() const { return formatter.snowfall(mm); }
    // The share of the track the fill covers, 0 … 1.
    double fillFraction() const;
    std::string accessibleLabel() const;

    // `textColor` draws the amount and, at 7 % opacity, the track.
    void paint(QPainter& painter, const QRect& area, const QColor& textColor) const;
};

} // namespace velmora
