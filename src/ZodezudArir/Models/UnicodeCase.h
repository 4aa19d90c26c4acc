#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Full Unicode case mapping of UTF-8 texts, independent of the user's language.
class UnicodeCase {
public:
    UnicodeCase() = delete;

    static std::string lowercased(std::string_view text);
    static std::string uppercased(std::string_view text);
};

} // namespace velmora
