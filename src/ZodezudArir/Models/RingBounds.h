#pragma once

#include "ZodezudArir/Models/Coordinate.h"

#include <atomic>
#include <vector>

namespace velmora {

// The box around a polygon's outer ring, found the first time a point is tested and kept, so
// that points far outside need no ray cast. Safe to ask from several threads at once. A copy or
// an assignment starts without a box, and every one equals every other, so the polygon's
// equality and hashing see its rings alone. The ring must not change once asked about.
class RingBounds {
public:
    RingBounds() = default;
    RingBounds(const RingBounds&) noexcept;
    RingBounds& operator=(const RingBounds&) noexcept;

    // False when `point` lies outside the box around `ring`, where the ray cast would not find
    // it inside either; true otherwise, and while another thread is still finding the box.
    bool mayContain(const std::vector<Coordinate>& ring, const Coordinate& point) const;

    bool operator==(const RingBounds&) const { return true; }

private:
    struct Box {
        double south;
        double west;
        double north;
        double east;
    };
    enum State : int { unknown, finding, known };

    static Box boxAround(const std::vector<Coordinate>& ring);
    static bool holds(const Box& box, const Coordinate& point);

    mutable std::atomic<int> state_{unknown};
    mutable Box box_{};
};

} // namespace velmora
