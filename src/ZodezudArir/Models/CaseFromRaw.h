#pragma once

#include <optional>
#include <ranges>

namespace velmora {

// The first of `cases` whose `rawValue` equals `raw`: the shared body of every enumeration's
// xFromRaw. None when no case has that raw value.
template <std::ranges::input_range Cases, class Raw>
std::optional<std::ranges::range_value_t<Cases>> caseFromRaw(const Cases& cases, const Raw& raw) {
    for (const auto value : cases) {
        if (rawValue(value) == raw) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace velmora
