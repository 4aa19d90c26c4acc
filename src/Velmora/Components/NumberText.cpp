/*
 * Formats numbers with std::to_chars, which ignores the locale, in buffers on the stack.
 */
#include "Velmora/Components/NumberText.h"

#include <array>
#include <charconv>

namespace velmora {

std::string integerText(std::int64_t value) {
    // The longest value, "-9223372036854775808", takes 20 characters.
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string fixedText(double value, int precision) {
    // Room for the largest double written out in full.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, precision);
    // to_chars writes no terminating zero, so result.ptr marks the end.
    return std::string(buffer.data(), result.ptr);
}

} // namespace velmora
