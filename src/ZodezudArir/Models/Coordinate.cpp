/*
 * Computes distances, courses and map positions from latitude and longitude, and converts a
 * coordinate to text, JSON and a hash. The geometry works in radians on a sphere and does not call
 * the validity check, so callers that need usable positions have to ask for it themselves.
 * Non-finite values are not caught on the way but carry through the arithmetic.
 */
#include "ZodezudArir/Models/Coordinate.h"

#include "ZodezudArir/Models/Angle.h"
#include "ZodezudArir/Models/DecimalText.h"
#include "ZodezudArir/Models/Hashing.h"
#include "ZodezudArir/Models/RecordCoding.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <numbers>

namespace velmora {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double earthDiameter = 12742017.6;
constexpr double mercatorRadius = 6378137.0;
// webMercator holds latitudes within this bound, because the projected y grows without limit
// towards the poles.
constexpr double mercatorLatitudeLimit = 85.05112878;

double radians(double degrees) {
    return degrees * pi / 180.0;
}
double degrees(double radians) {
    return radians * 180.0 / pi;
}

} // namespace

bool Coordinate::isValid() const {
    return std::isfinite(latitude) && std::fabs(latitude) <= 90.0 && std::isfinite(longitude) &&
           std::fabs(longitude) <= 180.0;
}

double Coordinate::distance(const Coordinate& other) const {
    const double phi1 = radians(latitude);
    const double phi2 = radians(other.latitude);
    const double sinHalfDeltaPhi = std::sin((phi2 - phi1) / 2);
    // The longitude difference needs no wrapping at the date line: from 179 to -179 it is -358,
    // whose half, -179, has the same squared sine as 1 degree, half the true difference of 2.
    const double sinHalfDeltaLambda = std::sin(radians(other.longitude - longitude) / 2);
    // Rounding can push `a` just above 1 for antipodal points, which would make the root of
    // 1 - a NaN; a NaN `a` stays NaN.
    const double a =
        std::min(sinHalfDeltaPhi * sinHalfDeltaPhi +
                     std::cos(phi1) * std::cos(phi2) * sinHalfDeltaLambda * sinHalfDeltaLambda,
                 1.0);
    // The arc tangent yields half the central angle, which is why it is multiplied by the diameter
    // and not the radius.
    return std::atan2(std::sqrt(a), std::sqrt(1 - a)) * earthDiameter;
}

double Coordinate::bearing(const Coordinate& other) const {
    const double phi1 = radians(latitude);
    const double phi2 = radians(other.latitude);
    const double deltaLambda = radians(other.longitude - longitude);
    const double theta = std::atan2(std::sin(deltaLambda) * std::cos(phi2),
                                    std::cos(phi1) * std::sin(phi2) -
                                        std::sin(phi1) * std::cos(phi2) * std::cos(deltaLambda));
    // atan2 answers within -180 to 180, so a course due west arrives as -90 and leaves as 270.
    return Angle::normalized(degrees(theta));
}

std::string Coordinate::nwsPointString() const {
    return DecimalText::fixed(latitude, 4) + ',' + DecimalText::fixed(longitude, 4);
}

Coordinate::WebMercatorPoint Coordinate::webMercator() const {
    double limited = latitude;
    // A NaN latitude fails both comparisons and passes through unchanged.
    if (limited > mercatorLatitudeLimit) {
        limited = mercatorLatitudeLimit;
    } else if (limited <= -mercatorLatitudeLimit) {
        limited = -mercatorLatitudeLimit;
    }
    return {longitude * mercatorRadius * pi / 180.0,
            mercatorRadius * std::log(std::tan(limited * pi / 360.0 + pi / 4.0))};
}

std::size_t Coordinate::hash() const {
    // Adding 0.0 turns -0 into +0, so the two hash alike as they compare equal.
    std::size_t seed = std::hash<double>{}(latitude + 0.0);
    hashing::combine(seed, std::hash<double>{}(longitude + 0.0));
    return seed;
}

void to_json(nlohmann::json& json, const Coordinate& coordinate) {
    json = nlohmann::json{{"latitude", coordinate.latitude}, {"longitude", coordinate.longitude}};
}

void from_json(const nlohmann::json& json, Coordinate& coordinate) {
    coordinate.latitude = coding::required<double>(json, "latitude");
    coordinate.longitude = coding::required<double>(json, "longitude");
}

} // namespace velmora
