/*
 * Finds a response header by name, folding only ASCII letters so that the process locale cannot
 * change a match.
 */
#include "ZodezudArir/Networking/HTTPResponse.h"

#include <algorithm>

namespace velmora {

namespace {

char lowerASCII(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerASCII(x) == lowerASCII(y);
           });
}

} // namespace

std::optional<std::string> HTTPResponse::value(std::string_view fieldName) const {
    for (const auto& [name, fieldValue] : headerFields) {
        if (equalIgnoringCase(name, fieldName)) {
            return fieldValue;
        }
    }
    return std::nullopt;
}

} // namespace velmora
