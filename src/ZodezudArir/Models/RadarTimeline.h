#pragma once

#include "ZodezudArir/Models/Date.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace velmora {

// The times the radar service offers an image for, and the subset the loop plays.
struct RadarTimeline {
    // Unique and ascending as the radar service produces them; not enforced here.
    std::vector<Date> available;
    // Ascending; a subset of `available`.
    std::vector<Date> frames;

    // The newest offered time, read from `available` (never from `frames`).
    std::optional<Date> latest() const;

    // The loop frames: the newest date always, then walking back no further than `window`
    // seconds, each date at least `spacing` seconds (less one second of tolerance) older than
    // the frame chosen before it. Returned ascending, without duplicates.
    static std::vector<Date> selectFrames(std::vector<Date> dates, double window, double spacing);

    bool operator==(const RadarTimeline&) const = default;

    std::size_t hash() const;
};

} // namespace velmora

template <> struct std::hash<velmora::RadarTimeline> {
    std::size_t operator()(const velmora::RadarTimeline& timeline) const { return timeline.hash(); }
};
