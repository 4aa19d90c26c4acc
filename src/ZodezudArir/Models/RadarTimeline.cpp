#include "ZodezudArir/Models/RadarTimeline.h"

#include "ZodezudArir/Models/Hashing.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// A non-finite date is no offered time, and a NaN would break the ordering that sorting needs.
void keepFiniteSortedUnique(std::vector<Date>& dates) {
    std::erase_if(dates,
                  [](Date date) { return !std::isfinite(date.secondsSinceReferenceDate()); });
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
}

} // namespace

std::optional<Date> RadarTimeline::latest() const {
    if (available.empty()) {
        return std::nullopt;
    }
    return available.back();
}

std::vector<Date> RadarTimeline::selectFrames(std::vector<Date> dates, double window,
                                              double spacing) {
    keepFiniteSortedUnique(dates);
    if (dates.empty()) {
        return {};
    }
    const Date newest = dates.back();
    const Date cutOff = newest - window;
    // One second of tolerance, so times a hair under the spacing apart still count.
    const double minimumGap = spacing - 1.0;
    std::vector<Date> selected{newest};
    for (auto older = dates.rbegin() + 1; older != dates.rend(); ++older) {
        if (!(*older >= cutOff)) {
            break;
        }
        if (selected.back() - *older >= minimumGap) {
            selected.push_back(*older);
        }
    }
    std::reverse(selected.begin(), selected.end());
    return selected;
}

std::size_t RadarTimeline::hash() const {
    return hashing::fields(available, frames);
}

} // namespace velmora
