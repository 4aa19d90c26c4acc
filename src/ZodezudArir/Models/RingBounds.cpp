#include "ZodezudArir/Models/RingBounds.h"

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

// The ray cast's rounding may put an edge crossing an ulp or two beyond the outermost vertex;
// a box this much wider in longitude never rejects a point the ray cast would count.
constexpr double longitudeMargin = 1e-9;

} // namespace

RingBounds::RingBounds(const RingBounds&) noexcept {}

RingBounds& RingBounds::operator=(const RingBounds&) noexcept {
    state_.store(unknown, std::memory_order_relaxed);
    return *this;
}

bool RingBounds::mayContain(const std::vector<Coordinate>& ring, const Coordinate& point) const {
    int state = state_.load(std::memory_order_acquire);
    if (state == unknown &&
        state_.compare_exchange_strong(state, finding, std::memory_order_acquire)) {
        box_ = boxAround(ring);
        state_.store(known, std::memory_order_release);
        state = known;
    }
    return state != known || holds(box_, point);
}

// A ring without coordinates, or one starting with a non-finite coordinate, gets a box of NaN,
// which rejects nothing.
RingBounds::Box RingBounds::boxAround(const std::vector<Coordinate>& ring) {
    if (ring.empty()) {
        constexpr double none = std::numeric_limits<double>::quiet_NaN();
        return {none, none, none, none};
    }
    Box box{ring.front().latitude, ring.front().longitude, ring.front().latitude,
            ring.front().longitude};
    for (const auto& coordinate : ring) {
        box.south = std::min(box.south, coordinate.latitude);
        box.west = std::min(box.west, coordinate.longitude);
        box.north = std::max(box.north, coordinate.latitude);
        box.east = std::max(box.east, coordinate.longitude);
    }
    return box;
}

// The ray cast counts an edge only when the point's latitude lies between its ends, so the
// latitude test is exact. A point east of the box crosses no edge; one west of it crosses every
// edge at its latitude, and a closed ring has an even number of those.
bool RingBounds::holds(const Box& box, const Coordinate& point) {
    const bool outside = point.latitude < box.south || point.latitude > box.north ||
                         point.longitude < box.west - longitudeMargin ||
                         point.longitude > box.east + longitudeMargin;
    return !outside;
}

} // namespace velmora
