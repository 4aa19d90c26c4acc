#pragma once

#include "ZodezudArir/Models/Coordinate.h"

// Real places the tests put on the map, so distances and lookups between them stay true.
namespace velmora::test {

inline const Coordinate buffalo{42.8864, -78.8784};
inline const Coordinate rochester{43.1566, -77.6088};

} // namespace velmora::test
