#pragma once

#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/GeoShape.h"

// Real places the tests put on the map, so distances and lookups between them stay true.
namespace velmora::test {

inline const Coordinate buffalo{42.8864, -78.8784};
inline const Coordinate rochester{43.1566, -77.6088};

// A square of 0.4 degrees on each side around `center`: an alert area holding that place.
inline GeoShape squareAround(Coordinate center) {
    GeoPolygon polygon;
    polygon.rings = {{{center.latitude - 0.2, center.longitude - 0.2},
                      {center.latitude - 0.2, center.longitude + 0.2},
                      {center.latitude + 0.2, center.longitude + 0.2},
                      {center.latitude + 0.2, center.longitude - 0.2}}};
    return GeoShape{{polygon}};
}

} // namespace velmora::test
