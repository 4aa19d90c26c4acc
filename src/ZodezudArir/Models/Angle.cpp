/*
 * Reduces bearings to a single turn and derives from that the angle between two bearings and their
 * compass names. Both name lookups use the same sector index, so the two tables must keep the same
 * clockwise order starting at north.
 */
#include "ZodezudArir/Models/Angle.h"

#include <array>
#include <cmath>
#include <optional>

namespace velmora {

namespace {

constexpr std::array<std::string_view, 16> compassPoints = {"N",  "NNE", "NE", "ENE", "E",  "ESE",
                                                            "SE", "SSE", "S",  "SSW", "SW", "WSW",
                                                            "W",  "WNW", "NW", "NNW"};

constexpr std::array<std::string_view, 16> compassNames = {
    "north",     "north-northeast", "northeast", "east-northeast",  "east",      "east-southeast",
    "southeast", "south-southeast", "south",     "south-southwest", "southwest", "west-southwest",
    "west",      "west-northwest",  "northwest", "north-northwest"};

// Sectors are 22.5 degrees wide and centred on their direction; a boundary belongs to the
// sector clockwise of it.
std::optional<std::size_t> compassSector(double degrees) {
    const double normalized = Angle::normalized(degrees);
    if (!std::isfinite(normalized)) {
        return std::nullopt;
    }
    // Adding half a sector makes the truncation pick the nearest direction. 350 degrees gives
    // 361.25 / 22.5, about 16.06, so sector 16, which the remainder below folds back to north.
    const auto sector = static_cast<std::size_t>((normalized + 11.25) / 22.5);
    return sector % 16;
}

} // namespace

double Angle::normalized(double degrees) {
    const double remainder = std::isfinite(degrees) ? std::fmod(degrees, 360.0) : NAN;
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
    return remainder < 0 ? remainder + 360.0 : remainder;
}

double Angle::difference(double first, double second) {
    const double distance = std::fabs(normalized(first) - normalized(second));
    // Going the other way round is shorter past a half turn: 350 and 10 are 340 apart, which gives
    // 20.
    return distance > 180.0 ? 360.0 - distance : distance;
}

std::string_view Angle::compassPoint(double degrees) {
    const auto sector = compassSector(degrees);
    return sector ? compassPoints[*sector] : std::string_view();
}

std::string_view Angle::compassName(double degrees) {
    const auto sector = compassSector(degrees);
    return sector ? compassNames[*sector] : std::string_view();
}

} // namespace velmora
