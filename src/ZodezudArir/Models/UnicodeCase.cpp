/*
 * Changes the case of UTF-8 text by a round trip through ICU's UTF-16 strings.
 */
#include "ZodezudArir/Models/UnicodeCase.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace velmora {

namespace {

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

} // namespace

// The root locale keeps "I" lowering to "i" even on a Turkish system.
std::string UnicodeCase::lowercased(std::string_view text) {
    return utf8(unicode(text).toLower(icu::Locale::getRoot()));
}

// The result can be longer than the input: "ß" becomes "SS".
std::string UnicodeCase::uppercased(std::string_view text) {
    return utf8(unicode(text).toUpper(icu::Locale::getRoot()));
}

} // namespace velmora
