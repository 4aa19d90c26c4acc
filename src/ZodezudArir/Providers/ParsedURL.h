#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A URL text as the NWS readers accept it: an absolute URL of any scheme by the rules of the
// transport's URL parser (curl's), or a relative reference made only of the characters URLs
// allow. Read by our own code, since the readers check every address of a document.
class ParsedURL {
public:
    // None for an empty text and for any text that is neither of the two forms.
    static std::optional<ParsedURL> parse(std::string_view text);
    // Whether `parse` accepts the text, without keeping anything of it.
    static bool isValid(std::string_view text);

    // The scheme exactly as written (case kept); none for a relative reference.
    std::optional<std::string_view> scheme() const;
    // The host, percent-decoded; none without an authority (a path, a "file:" URL). Names are
    // kept as written and addresses unnormalised.
    std::optional<std::string> host() const;
    // The port as written, else the default of http (80) or https (443); none otherwise.
    std::optional<int> port() const;
    // The last segment of the path, percent-decoded; a trailing "/" does not count. Empty when
    // the decoded path would hold a control character.
    std::string lastPathComponent() const;

private:
    // The user information, host and port, as written; empty when there are none.
    std::string_view authority() const;

    ParsedURL(std::string_view text, std::size_t schemeLength, std::size_t pathStart,
              std::size_t pathLength)
        : text_(text), schemeLength_(schemeLength), pathStart_(pathStart), pathLength_(pathLength) {
    }

    std::string text_;
    std::size_t schemeLength_; // 0 for a relative reference
    // The path as written: it may be empty, or lack its leading "/" in a relative reference.
    std::size_t pathStart_;
    std::size_t pathLength_;
};

} // namespace velmora
