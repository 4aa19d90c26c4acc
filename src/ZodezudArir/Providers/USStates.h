#pragma once

#include <optional>
#include <string_view>

namespace velmora {

// The USPS codes of the states, the District of Columbia and the territories.
class USStates {
public:
    USStates() = delete;

    // The two-letter code of a state's English name ("New York" → "NY"); none for other names.
    static std::optional<std::string_view> postalCode(std::string_view name);
};

} // namespace velmora
