/*
 * Decides whether a point lies in a polygon with holes, and hashes and codes the polygon by its
 * rings alone.
 */
#include "ZodezudArir/Models/GeoPolygon.h"

#include "ZodezudArir/Models/Hashing.h"

#include <nlohmann/json.hpp>

namespace velmora {

const std::vector<Coordinate>& GeoPolygon::outer() const {
    // Static, so the returned reference stays valid when there is no ring to refer to.
    static const std::vector<Coordinate> noRing;
    return rings.empty() ? noRing : rings.front();
}

bool GeoPolygon::contains(const Coordinate& point) const {
    // The empty check must come first because front() needs a ring; the bounds then turn points
    // away before the walk over the edges.
    if (rings.empty() || !outerBounds.mayContain(rings.front(), point) ||
        !ringContains(rings.front(), point)) {
        return false;
    }
    for (std::size_t hole = 1; hole < rings.size(); ++hole) {
        if (ringContains(rings[hole], point)) {
            return false;
        }
    }
    return true;
}

bool GeoPolygon::ringContains(const std::vector<Coordinate>& ring, const Coordinate& point) {
    const std::size_t count = ring.size();
    if (count < 3) {
        return false;
    }
    bool inside = false;
    // `j` trails `i` and starts at the last vertex, so the closing edge is tested even when the
    // ring does not repeat its first coordinate.
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const Coordinate& a = ring[i];
        const Coordinate& b = ring[j];
        // Half-open: a vertex exactly at the point's latitude counts as below it.
        if ((a.latitude > point.latitude) != (b.latitude > point.latitude)) {
            // The longitude where the edge meets the point's latitude. From latitude 0, longitude
            // 10 to latitude 10, longitude 20, a point at latitude 5 gives 15. The condition above
            // rules out equal latitudes, so the divisor is not zero.
            const double crossing = (point.latitude - a.latitude) * (b.longitude - a.longitude) /
                                        (b.latitude - a.latitude) +
                                    a.longitude;
            if (crossing > point.longitude) {
                inside = !inside;
            }
        }
    }
    return inside;
}

std::size_t GeoPolygon::hash() const {
    return hashing::fields(rings);
}

void to_json(nlohmann::json& json, const GeoPolygon& polygon) {
    json = nlohmann::json{{"rings", polygon.rings}};
}

void from_json(const nlohmann::json& json, GeoPolygon& polygon) {
    polygon.rings = json.at("rings").get<std::vector<std::vector<Coordinate>>>();
}

} // namespace velmora
