/*
 * Splits UTF-8 text into user-visible characters, classifies and trims them, and repairs or
 * normalises whole texts. Splitting and trimming return views into the caller's bytes, which must
 * outlive the result, while repair and normalisation return new strings. Plain ASCII and
 * well-formed input take short paths, and ICU does the rest. Decoding marks ill-formed bytes with
 * a negative code point, which the classifying helpers treat as matching nothing.
 */
#include "ZodezudArir/Models/UnicodeText.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>
#include <utility>

namespace velmora {

namespace {

bool isASCII(char byte) {
    // Plain char may be signed, where bytes from 0x80 up would be negative and pass the comparison
    // without the cast.
    return static_cast<unsigned char>(byte) < 0x80;
}

// Well-formed as ICU judges it, so that its UTF-16 round trip would give the same bytes back.
bool isWellFormedUTF8(std::string_view text) {
    // ICU's macros index with 32-bit integers, so a longer text cannot be walked here.
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) {
        return false;
    }
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t index = 0; index < length;) {
        UChar32 codePoint = 0;
        U8_NEXT(text.data(), index, length, codePoint);
        if (codePoint < 0) {
            return false;
        }
    }
    return true;
}

icu::StringPiece unicodePiece(std::string_view text) {
    return {text.data(), static_cast<std::int32_t>(text.size())};
}

// A break iterator holds its text and position, so each thread has its own, made on first use and
// reused because creating one is costly. If creation fails, the null result is kept for that
// thread.
icu::BreakIterator* characterBreaks() {
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return iterator.get();
}

// The fallback when ICU cannot break the text: each code point becomes its own piece, so "e" with
// a combining accent counts as two. `limit` counts what `result` already holds.
void appendCodePoints(std::string_view text, std::size_t limit,
                      std::vector<std::string_view>& result) {
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t start = 0; start < length && result.size() < limit;) {
        int32_t end = start;
        UChar32 codePoint = 0;
        U8_NEXT(text.data(), end, length, codePoint);
        result.push_back(text.substr(start, end - start));
        start = end;
    }
}

void appendGraphemes(std::string_view text, std::size_t limit,
                     std::vector<std::string_view>& result) {
    icu::BreakIterator* iterator = characterBreaks();
    UErrorCode status = U_ZERO_ERROR;
    // Opening the text as UTF-8 makes the boundaries byte offsets, which can go straight into
    // substr without conversion from UTF-16.
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (iterator != nullptr && U_SUCCESS(status)) {
        iterator->setText(utext, status);
    }
    if (iterator == nullptr || U_FAILURE(status)) {
        // Closing is fine even when opening failed, as utext_close accepts null.
        utext_close(utext);
        appendCodePoints(text, limit, result);
        return;
    }
    int32_t start = iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE && result.size() < limit;
         start = end, end = iterator->next()) {
        result.push_back(text.substr(start, end - start));
    }
    // The iterator keeps its own shallow clone of the UText, so this one can be closed. That clone
    // still refers to the caller's bytes, so the iterator must get a new text before its next use,
    // as each call here does.
    utext_close(utext);
}

// Gives a negative value for an empty text as well as for ill-formed bytes, so callers test the
// sign before asking for a property.
UChar32 firstCodePoint(std::string_view character) {
    int32_t index = 0;
    UChar32 codePoint = U_SENTINEL;
    if (!character.empty()) {
        U8_NEXT(character.data(), index, static_cast<int32_t>(character.size()), codePoint);
    }
    return codePoint;
}

bool isWhitespace(UChar32 codePoint) {
    return codePoint == '\t' || (codePoint >= 0 && u_charType(codePoint) == U_SPACE_SEPARATOR);
}

bool isWhitespaceOrNewline(UChar32 codePoint) {
    // LF to CR and U+0085 are control characters to ICU, not separators, so the categories below
    // would miss them.
    if (codePoint == '\t' || (codePoint >= 0x0A && codePoint <= 0x0D) || codePoint == 0x85) {
        return true;
    }
    if (codePoint < 0) {
        return false;
    }
    const auto category = u_charType(codePoint);
    return category == U_SPACE_SEPARATOR || category == U_LINE_SEPARATOR ||
           category == U_PARAGRAPH_SEPARATOR;
}

// Walks forward to the first code point to keep, then backward from the end. The backward walk
// stops at `start`, so a text of nothing but trimmed characters gives an empty view.
template <class IsTrimmed> std::string_view trimming(std::string_view text, IsTrimmed isTrimmed) {
    const char* data = text.data();
    const auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 codePoint = 0;
        U8_NEXT(data, next, length, codePoint);
        if (!isTrimmed(codePoint)) {
            break;
        }
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 codePoint = 0;
        U8_PREV(data, start, previous, codePoint);
        if (!isTrimmed(codePoint)) {
            break;
        }
        end = previous;
    }
    return text.substr(start, end - start);
}

} // namespace

// Plain ASCII, the bulk of every NWS text, is one byte per character except for a CR LF pair;
// ICU breaks the rest from the first byte that needs it.
std::vector<std::string_view> UnicodeText::characters(std::string_view text, std::size_t limit) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    while (start < text.size() && result.size() < limit) {
        // The next byte matters too, since a combining mark may belong to the ASCII character
        // before it. In "ae" + U+0301 + "b", "a" is taken directly, and ICU gets the rest from "e"
        // on, giving three characters in all.
        const bool nextIsASCII = start + 1 >= text.size() || isASCII(text[start + 1]);
        if (!isASCII(text[start]) || !nextIsASCII) {
            appendGraphemes(text.substr(start), limit, result);
            break;
        }
        const std::size_t length = text.substr(start, 2) == "\r\n" ? 2 : 1;
        result.push_back(text.substr(start, length));
        start += length;
    }
    return result;
}

// Only the first code point decides, so a letter followed by combining marks is still a letter.
bool UnicodeText::isLetter(std::string_view character) {
    const UChar32 codePoint = firstCodePoint(character);
    return codePoint >= 0 && u_isalpha(codePoint);
}

// Any numeric type counts, so "½" passes as well as "7".
bool UnicodeText::isNumeric(std::string_view character) {
    const UChar32 codePoint = firstCodePoint(character);
    return codePoint >= 0 && u_getIntPropertyValue(codePoint, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::string_view UnicodeText::trimmingWhitespace(std::string_view text) {
    return trimming(text, isWhitespace);
}

std::string_view UnicodeText::trimmingWhitespaceAndNewlines(std::string_view text) {
    return trimming(text, isWhitespaceOrNewline);
}

std::string UnicodeText::validUTF8(std::string_view text) {
    if (isWellFormedUTF8(text)) {
        return std::string(text);
    }
    std::string result;
    // Decoding puts U+FFFD in place of ill-formed bytes, and encoding again then gives well-formed
    // UTF-8.
    icu::UnicodeString::fromUTF8(unicodePiece(text)).toUTF8String(result);
    return result;
}

// Brings canonically equal spellings to one form (NFC): "e" + U+0301 becomes the single code point
// U+00E9. ASCII is already in that form and returns early; if ICU fails, the text comes back
// unchanged.
std::string UnicodeText::canonical(const std::string& text) {
    if (std::all_of(text.begin(), text.end(), isASCII)) {
        return text;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) {
        return text;
    }
    const icu::UnicodeString normalised =
        nfc->normalize(icu::UnicodeString::fromUTF8(unicodePiece(text)), status);
    if (U_FAILURE(status)) {
        return text;
    }
    std::string result;
    normalised.toUTF8String(result);
    return result;
}

} // namespace velmora
