#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Bodies as the network layer holds them, and back.
inline std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}
inline std::string text(const std::vector<std::uint8_t>& data) {
    return {data.begin(), data.end()};
}

} // namespace velmora
