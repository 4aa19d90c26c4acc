/*
 * Turns numbers into text through one stack-buffer helper over std::to_chars, and reads a number
 * back with std::from_chars, accepting it when the whole text was used.
 */
#include "ZodezudArir/Models/DecimalText.h"

#include <array>
#include <system_error>

namespace velmora {

namespace {

// Wide enough for every finite double with 80 decimals: 309 integer digits, sign and point.
constexpr std::size_t fixedBufferSize = 400;

// `size` must hold the longest text the arguments can give, since the end pointer alone decides
// what is copied.
template <std::size_t size, class... Arguments> std::string written(Arguments... arguments) {
    std::array<char, size> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), arguments...).ptr;
    return std::string(buffer.data(), end);
}

} // namespace

std::string DecimalText::integer(std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters.
    return written<24>(value);
}

std::string DecimalText::zeroPadded(std::int64_t value, int width) {
    std::string digits = integer(value);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return digits;
}

std::string DecimalText::fixed(double value, int precision) {
    return written<fixedBufferSize>(value, std::chars_format::fixed, precision);
}

std::string DecimalText::shortest(double value) {
    return written<64>(value);
}

std::optional<double> DecimalText::number(std::string_view text, std::chars_format format) {
    double value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value, format);
    // Parsing stops at the first character that does not fit, so "8.5 " ends before `last` and
    // gives none.
    if (text.empty() || error != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

} // namespace velmora
