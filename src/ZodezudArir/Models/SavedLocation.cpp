/*
 * Cleans the texts of a place the user added and turns the place into JSON and back. Cleaning
 * first repairs the UTF-8, then walks it by code point, then trims the result. It runs only when
 * called: neither JSON direction cleans a text.
 */
#include "ZodezudArir/Models/SavedLocation.h"

#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Models/Hashing.h"
#include "ZodezudArir/Models/RecordCoding.h"
#include "ZodezudArir/Models/UnicodeText.h"

#include <cstdint>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <utility>

namespace velmora {

namespace {

// Tab counts here too, being a control character with the White_Space property, as are LF, VT, FF,
// CR and U+0085.
bool breaksTheLine(UChar32 codePoint) {
    const auto type = u_charType(codePoint);
    return type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR ||
           (type == U_CONTROL_CHAR && u_isUWhiteSpace(codePoint));
}

bool isLeftOut(UChar32 codePoint) {
    return u_charType(codePoint) == U_CONTROL_CHAR ||
           u_hasBinaryProperty(codePoint, UCHAR_BIDI_CONTROL);
}

} // namespace

std::string SavedLocation::cleanedText(std::string_view text) {
    const std::string valid = UnicodeText::validUTF8(text);
    const auto length = static_cast<std::int32_t>(valid.size());
    std::string cleaned;
    bool spaceDue = false;
    for (std::int32_t index = 0; index < length;) {
        const std::int32_t start = index;
        UChar32 codePoint = 0;
        U8_NEXT(valid.data(), index, length, codePoint);
        // Tested before isLeftOut, which also matches line feeds and tabs: in the other order they
        // would vanish and join the words around them.
        if (breaksTheLine(codePoint)) {
            spaceDue = true;
            continue;
        }
        if (isLeftOut(codePoint)) {
            continue;
        }
        // The space is written only once a kept character follows, so a break at either end adds
        // none. "A\r\n\tB" gives "A B"; ordinary spaces next to a break are kept as well.
        if (spaceDue && !cleaned.empty()) {
            cleaned += ' ';
        }
        spaceDue = false;
        cleaned.append(valid, static_cast<std::size_t>(start),
                       static_cast<std::size_t>(index - start));
    }
    return std::string(UnicodeText::trimmingWhitespaceAndNewlines(cleaned));
}

void SavedLocation::cleanTexts() {
    name = cleanedText(name);
    if (subtitle) {
        // A subtitle that cleans to nothing stays present as an empty string.
        subtitle = cleanedText(*subtitle);
    }
}

std::size_t SavedLocation::hash() const {
    return hashing::fields(id, name, coordinate, subtitle, addedAt);
}

void to_json(nlohmann::json& json, const SavedLocation& location) {
    nlohmann::json record = nlohmann::json::object();
    coding::write(record, "id", location.id);
    coding::write(record, "name", location.name);
    coding::write(record, "coordinate", location.coordinate);
    coding::write(record, "subtitle", location.subtitle);
    coding::write(record, "addedAt", location.addedAt);
    // Assigned last, so an exception while the record is built leaves `json` as it was.
    json = std::move(record);
}

void from_json(const nlohmann::json& json, SavedLocation& location) {
    // A number or an ISO 8601 text, as every date of the data files.
    const auto addedAt = coding::required<Date>(json, "addedAt");
    // From here on members are assigned as they are read, so an exception at a later key leaves
    // the earlier ones replaced.
    location.id = coding::required<Uuid>(json, "id");
    location.name = coding::required<std::string>(json, "name");
    location.coordinate = coding::required<Coordinate>(json, "coordinate");
    location.subtitle = coding::optional<std::string>(json, "subtitle");
    location.addedAt = addedAt;
}

} // namespace velmora
