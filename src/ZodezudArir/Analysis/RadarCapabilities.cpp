/*
 * Finds the time values that one WMS layer offers and returns them as dates. `times` lets pugixml
 * build a tree, then `replay` walks it and sends start, text and end events to
 * `CapabilitiesReader`, which settles on one time-dimension text for `parseTimeList` to expand,
 * sort and free of duplicates. The tree pugixml keeps after a failed parse is still used, but
 * `openElements` first works out which elements had no end tag, and their end events are withheld.
 * The reader acts on a dimension at its end event, so one that was cut off contributes nothing.
 */
#include "ZodezudArir/Analysis/RadarCapabilities.h"

#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Models/UnicodeText.h"

#include <algorithm>
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace velmora::RadarCapabilities {
namespace {

// Counts the dates of the whole list, not of one range: a second range starts with what the first
// has left.
constexpr std::size_t rangeExpansionLimit = 2000;
constexpr double shortestRangePeriod = 60;

// Every construct becomes a node, so that a failed parse can tell which elements it closed.
constexpr unsigned parseOptions = pugi::parse_default | pugi::parse_ws_pcdata |
                                  pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration |
                                  pugi::parse_doctype;

// Text after the last separator counts as a piece, and empty pieces are dropped: "a,,b," gives "a"
// and "b". The views point into `text` and must not outlive it.
std::vector<std::string_view> nonEmptyPieces(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) {
            pieces.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return pieces;
}

// Follows the events of a streaming parse and keeps the time-dimension text of the wanted
// layer, or the best stand-in met so far.
class CapabilitiesReader {
public:
    explicit CapabilitiesReader(std::string_view layer) : layer_(layer) {}

    void startElement(const pugi::xml_node& element) {
        const std::string_view name = element.name();
        path_.emplace_back(name);
        buffer_.clear();
        // A nested layer starts without a name. Otherwise a dimension standing before the child's
        // own Name would be judged by the parent's name.
        if (name == "Layer") {
            currentLayerName_.reset();
        }
        if (isDimension(name) && std::string_view(element.attribute("name").value()) == "time") {
            inTimeDimension_ = true;
        }
    }

    void characters(std::string_view text) { buffer_ += text; }

    void endElement(std::string_view name) {
        // The path still ends with the closing element here, so its parent is one place before.
        // The test matters because Style and Service elements have a Name too.
        if (name == "Name" && path_.size() >= 2 && path_[path_.size() - 2] == "Layer") {
            currentLayerName_ = std::string(UnicodeText::trimmingWhitespaceAndNewlines(buffer_));
            if (*currentLayerName_ == layer_ && pendingTime_) {
                timeText_ = pendingTime_;
            }
        }
        // The flag tells the time axis from others, such as elevation, that use the same element
        // names.
        if (isDimension(name) && inTimeDimension_) {
            inTimeDimension_ = false;
            const std::string value(UnicodeText::trimmingWhitespaceAndNewlines(buffer_));
            if (!currentLayerName_ || *currentLayerName_ == layer_) {
                pendingTime_ = value;
            }
            if (currentLayerName_ == layer_ || !timeText_) {
                timeText_ = value;
            }
        }
        if (!path_.empty()) {
            path_.pop_back();
        }
        buffer_.clear();
    }

    const std::optional<std::string>& timeText() const { return timeText_; }

private:
    // Some WMS documents list the values in Dimension, others in a separate Extent. In the wanted
    // layer the later one wins, so an Extent after an empty Dimension supplies the values.
    static bool isDimension(std::string_view name) {
        return name == "Dimension" || name == "Extent";
    }

    const std::string layer_;
    std::optional<std::string> timeText_;
    std::vector<std::string> path_;
    std::optional<std::string> currentLayerName_;
    std::string buffer_;
    bool inTimeDimension_ = false;
    std::optional<std::string> pendingTime_;
};

bool isMarkupSpace(char byte) {
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

bool isNameByte(char byte) {
    return !isMarkupSpace(byte) &&
           std::string_view("<>/\"'=!?").find(byte) == std::string_view::npos;
}

// How many complete end tags ("</name>") stand right before `end`; `end` moves to their start.
std::size_t endTagsBefore(std::string_view source, std::size_t& end) {
    // Walks backwards over adjacent tags and allows space before ">". For "<c></c></b >" it counts
    // 2 and leaves `end` just after "<c>", where the missing slash stops it.
    std::size_t count = 0;
    while (end > 0 && source[end - 1] == '>') {
        std::size_t position = end - 1;
        while (position > 0 && isMarkupSpace(source[position - 1])) {
            --position;
        }
        const std::size_t nameEnd = position;
        while (position > 0 && isNameByte(source[position - 1])) {
            --position;
        }
        if (position == nameEnd || position < 2 || source.substr(position - 2, 2) != "</") {
            break;
        }
        ++count;
        end = position - 2;
    }
    return count;
}

// The elements a failed parse left open, innermost first. A streaming parser never reports
// their end, so neither does the replay: a document cut off inside a time dimension must not
// yield the part before the cut.
std::vector<pugi::xml_node> openElements(const pugi::xml_document& document,
                                         const pugi::xml_parse_result& result,
                                         std::string_view source) {
    if (result) {
        return {};
    }
    // The last node at each level leads to where parsing stopped, so that node and its ancestors
    // are the only elements that can still be open.
    pugi::xml_node last = document;
    while (last.last_child()) {
        last = last.last_child();
    }
    std::vector<pugi::xml_node> chain;
    for (pugi::xml_node node = last; node && node != document; node = node.parent()) {
        if (node.type() == pugi::node_element) {
            chain.push_back(node);
        }
    }
    // Offsets match the source only when pugixml did not convert it from another encoding.
    if (result.encoding != pugi::encoding_utf8 || source.empty()) {
        // Without usable offsets the whole chain counts as open, which may drop a finished element
        // but never accepts a cut one.
        return chain;
    }
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
    // Input that merely ran out is examined from its very end; after another error the search
    // starts at the "<" of the markup that failed. For "<a><b><c></c></b>" the chain is c, b, a
    // and two end tags close c and b, so only a stays open.
    const bool endedEarly =
        result.status == pugi::status_end_element_mismatch && offset + 1 >= source.size();
    std::size_t end = endedEarly ? source.size() : source.rfind('<', offset);
    if (end == std::string_view::npos) {
        end = 0;
    }
    std::size_t closed = endTagsBefore(source, end);
    // A self-closed element has no end tag to count. With "<a><b/></a>" the one end tag plus this
    // makes 2, which covers both b and a.
    const bool lastSelfClosed =
        last.type() == pugi::node_element && end >= 2 && source.substr(end - 2, 2) == "/>";
    if (lastSelfClosed) {
        ++closed;
    }
    chain.erase(chain.begin(),
                chain.begin() + static_cast<std::ptrdiff_t>(std::min(closed, chain.size())));
    return chain;
}

// Replays the tree of `root` as the events a streaming parser would have reported, in document
// order and without recursion (documents may nest deeply).
void replay(const pugi::xml_node& root, const std::vector<pugi::xml_node>& open,
            CapabilitiesReader& reader) {
    const auto leave = [&](const pugi::xml_node& element) {
        if (std::find(open.begin(), open.end(), element) == open.end()) {
            reader.endElement(element.name());
        }
    };
    pugi::xml_node node = root;
    while (true) {
        if (node.type() == pugi::node_element) {
            reader.startElement(node);
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
            leave(node);
        } else if (node.type() == pugi::node_pcdata) {
            reader.characters(node.value());
        }
        // Climbs until some ancestor has a next sibling, ending each parent once its last child is
        // done. Stopping at `root` keeps nodes that follow the root element out of the replay.
        while (node != root && !node.next_sibling()) {
            node = node.parent();
            leave(node);
        }
        if (node == root) {
            return;
        }
        node = node.next_sibling();
    }
}

// A streaming parser rejects text before the first markup; pugixml would skip it.
bool beginsWithMarkup(std::string_view source, pugi::xml_encoding encoding) {
    // The bytes of another encoding cannot be compared with "<" here, so such a source is let
    // through.
    if (encoding != pugi::encoding_utf8) {
        return true;
    }
    if (source.starts_with("\xEF\xBB\xBF")) {
        source.remove_prefix(3);
    }
    const auto first = std::find_if_not(source.begin(), source.end(), isMarkupSpace);
    return first != source.end() && *first == '<';
}

// Appends the dates of a "start/end/period" range; false when the item is no such range.
bool appendRange(std::string_view item, std::vector<Date>& dates) {
    const auto parts = nonEmptyPieces(item, '/');
    if (parts.size() != 3) {
        return false;
    }
    const auto start = DateCoding::date(parts[0]);
    const auto end = DateCoding::date(parts[1]);
    const auto period = DateCoding::duration(parts[2]);
    // Written as a negated ">=" so that a NaN period is refused as well; a zero or negative period
    // would keep the loop below from reaching `end`.
    if (!start || !end || !period || !(*period >= shortestRangePeriod)) {
        return false;
    }
    // The end is included: start 0, end 600 and period 300 give 0, 300 and 600. An end before the
    // start adds nothing, yet the item still counts as a range.
    for (Date time = *start; time <= *end && dates.size() < rangeExpansionLimit; time += *period) {
        dates.push_back(time);
    }
    return true;
}

} // namespace

std::vector<Date> times(std::string_view capabilities, std::string_view layer) {
    pugi::xml_document document;
    const auto result =
        document.load_buffer(capabilities.data(), capabilities.size(), parseOptions);
    CapabilitiesReader reader(layer);
    const pugi::xml_node root = document.document_element();
    if (root && beginsWithMarkup(capabilities, result.encoding)) {
        replay(root, openElements(document, result, capabilities), reader);
    }
    return parseTimeList(reader.timeText().value_or(std::string()));
}

std::vector<Date> parseTimeList(std::string_view text) {
    std::vector<Date> dates;
    for (const auto piece : nonEmptyPieces(text, ',')) {
        const auto item = UnicodeText::trimmingWhitespaceAndNewlines(piece);
        if (item.empty() || appendRange(item, dates)) {
            continue;
        }
        if (const auto date = DateCoding::date(item)) {
            dates.push_back(*date);
        }
    }
    // `unique` removes equal neighbours only, so sorting has to come first; overlapping ranges can
    // list the same time twice.
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    return dates;
}

} // namespace velmora::RadarCapabilities
