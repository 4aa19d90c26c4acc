/*
 * Sorts alert event names into groups by the word they end with, and carries the group in and out
 * of JSON as its integer. Reading JSON uses the raw-value lookup over the known cases, so a number
 * outside them raises an error and never becomes an invalid enumerator. Name matching falls back
 * to the group for everything else, so it always yields a category.
 */
#include "ZodezudArir/Models/AlertCategory.h"

#include "ZodezudArir/Models/CaseFromRaw.h"
#include "ZodezudArir/Models/UnicodeCase.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

int rawValue(AlertCategory category) {
    return static_cast<int>(category);
}

std::optional<AlertCategory> alertCategoryFromRaw(std::int64_t raw) {
    return caseFromRaw(allAlertCategories, raw);
}

std::string_view title(AlertCategory category) {
    switch (category) {
    case AlertCategory::warning:
        return "Warnings";
    case AlertCategory::watch:
        return "Watches";
    case AlertCategory::advisory:
        return "Advisories";
    case AlertCategory::statement:
        return "Statements";
    case AlertCategory::other:
        return "Other";
    }
    return "Other";
}

namespace {

// `ending` is lower case.
bool endsWithIgnoringASCIICase(std::string_view text, std::string_view ending) {
    // A name shorter than the ending must leave here: the subtraction below would wrap around and
    // substr would throw.
    if (text.size() < ending.size()) {
        return false;
    }
    const std::string_view tail = text.substr(text.size() - ending.size());
    return std::equal(tail.begin(), tail.end(), ending.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

} // namespace

AlertCategory alertCategoryFromEvent(std::string_view event) {
    // Tested in this order; only the end of the name counts.
    static const std::pair<std::string_view, AlertCategory> endings[] = {
        {"warning", AlertCategory::warning},     {"emergency", AlertCategory::warning},
        {"watch", AlertCategory::watch},         {"advisory", AlertCategory::advisory},
        {"statement", AlertCategory::statement}, {"outlook", AlertCategory::statement},
        {"message", AlertCategory::statement},
    };
    // An empty name also counts as ASCII here, matches no ending and comes out as other.
    const bool ascii =
        std::all_of(event.begin(), event.end(), [](unsigned char c) { return c < 0x80; });
    // Event names are plain ASCII, whose endings compare without a round trip through ICU.
    const std::string lowered = ascii ? std::string() : UnicodeCase::lowercased(event);
    const std::string_view text = ascii ? event : std::string_view(lowered);
    // "Tornado Watch" fails the two warning endings and stops at "watch"; "Watch Cancelled"
    // matches none, because a word inside the name is not looked at.
    for (const auto& [ending, category] : endings) {
        if (endsWithIgnoringASCIICase(text, ending)) {
            return category;
        }
    }
    return AlertCategory::other;
}

void to_json(nlohmann::json& json, AlertCategory category) {
    json = rawValue(category);
}

void from_json(const nlohmann::json& json, AlertCategory& category) {
    // Without this check the conversion below would cut a fraction off, so 1.7 would be read as 1,
    // a watch.
    if (!json.is_number_integer()) {
        throw nlohmann::json::type_error::create(302, "alert category is not an integer", &json);
    }
    const auto parsed = alertCategoryFromRaw(json.get<std::int64_t>());
    if (!parsed) {
        throw nlohmann::json::other_error::create(501, "unknown alert category", &json);
    }
    category = *parsed;
}

} // namespace velmora
