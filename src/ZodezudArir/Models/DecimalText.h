#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Numbers in texts, always with "." and without grouping whatever locale the process runs under
// (std::to_chars and std::from_chars never read it).
class DecimalText {
public:
    DecimalText() = delete;

    static std::string integer(std::int64_t value);
    // At least `width` characters, leading zeros added ("0007").
    static std::string zeroPadded(std::int64_t value, int width);
    // As the C format "%.<precision>f" writes it, for a precision of up to 80.
    static std::string fixed(double value, int precision);
    // The shortest text that reads back as the same double ("8.5", "1e+300").
    static std::string shortest(double value);

    // The number that the whole of `text` spells in `format`; none for an empty text, for one
    // with anything after the number (or a "+" or white space before it) and for one out of
    // the double range.
    static std::optional<double> number(std::string_view text,
                                        std::chars_format format = std::chars_format::general);
};

} // namespace velmora
