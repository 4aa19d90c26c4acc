#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Characters, letters, numbers and white space of UTF-8 texts as Unicode defines them,
// independent of the user's language. Ill-formed bytes count as U+FFFD.
class UnicodeText {
public:
    UnicodeText() = delete;

    // The user-perceived characters of `text`, at most `limit` of them, as views into `text`.
    // Code points stand in for characters should ICU lack its break rules.
    static std::vector<std::string_view> characters(std::string_view text,
                                                    std::size_t limit = std::string_view::npos);
    // Whether the first code point of `character` is a letter, resp. has a numeric value.
    static bool isLetter(std::string_view character);
    static bool isNumeric(std::string_view character);

    // `text` without its leading and trailing tabs and space separators; line breaks stay.
    static std::string_view trimmingWhitespace(std::string_view text);
    // `text` without its leading and trailing white space, line breaks included.
    static std::string_view trimmingWhitespaceAndNewlines(std::string_view text);

    // `text` with every ill-formed byte sequence replaced by U+FFFD.
    static std::string validUTF8(std::string_view text);
    // The canonical (NFC) form, so that texts Unicode counts as equal are equal bytes and their
    // bytes order them by code point; the text as it is should ICU fail.
    static std::string canonical(const std::string& text);
};

} // namespace velmora
