#pragma once

#include <string_view>

namespace velmora {

// Bearings in degrees: normalising, comparing and naming them on a 16-point compass.
class Angle {
public:
    Angle() = delete;

    // Degrees within [0, 360); NaN for a non-finite input.
    static double normalized(double degrees);
    // The smallest angle between two bearings, within [0, 180].
    static double difference(double first, double second);
    // "N" ... "NNW"; empty for a non-finite bearing.
    static std::string_view compassPoint(double degrees);
    // "north" ... "north-northwest"; empty for a non-finite bearing.
    static std::string_view compassName(double degrees);
};

} // namespace velmora
