/*
 * Checks how an alert's event name becomes a priority, a color and a category. An exact match in
 * the style table wins; any other name is sorted into a category by its ending, compared in lower
 * case, and takes that category's fallback style. The color is kept as text and turned into red,
 * green and blue shares on request, with grey standing in for unreadable text. The last test fixes
 * the category's raw numbers, which are also its JSON form and its sort order.
 */
#include "ZodezudArir/Models/AlertCategory.h"
#include "ZodezudArir/Models/HazardStyle.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using Category = AlertCategory;

// One expected lookup: the event name is the input and the other three members are the style it
// must give. The exact table rows and the fallback cases share this type.
struct StyleCase {
    const char* event;
    int priority;
    const char* colorHex;
    Category category;
};

TEST(HazardStyleTests, TableHoldsExactlyTheKnownEventsWithTheirCategories) {
    const StyleCase rows[] = {
        {"Tornado Warning", 2, "FF0000", Category::warning},
        {"Severe Thunderstorm Warning", 4, "FFA500", Category::warning},
        {"Flash Flood Warning", 5, "8B0000", Category::warning},
        {"Blizzard Warning", 22, "FF4500", Category::warning},
        {"Snow Squall Warning", 23, "C71585", Category::warning},
        {"Ice Storm Warning", 24, "8B008B", Category::warning},
        {"Winter Storm Warning", 26, "FF69B4", Category::warning},
        {"Lake Effect Snow Warning", 27, "008B8B", Category::warning},
        {"High Wind Warning", 30, "DAA520", Category::warning},
        {"Storm Warning", 32, "9400D3", Category::warning},
        {"Flood Warning", 39, "00FF00", Category::warning},
        {"Lakeshore Flood Warning", 41, "228B22", Category::warning},
        {"Extreme Heat Warning", 44, "C71585", Category::warning},
        {"Tornado Watch", 45, "FFFF00", Category::watch},
        {"Severe Thunderstorm Watch", 46, "DB7093", Category::watch},
        {"Gale Warning", 48, "DDA0DD", Category::warning},
        {"Extreme Cold Warning", 50, "0000FF", Category::warning},
        {"Freeze Warning", 51, "483D8B", Category::warning},
        {"Winter Weather Advisory", 60, "7B68EE", Category::advisory},
        {"Cold Weather Advisory", 62, "AFEEEE", Category::advisory},
        {"Heat Advisory", 63, "FF7F50", Category::advisory},
        {"Flood Advisory", 64, "00FF7F", Category::advisory},
        {"Lakeshore Flood Advisory", 66, "7CFC00", Category::advisory},
        {"Dense Fog Advisory", 68, "708090", Category::advisory},
        {"Small Craft Advisory", 70, "D8BFD8", Category::advisory},
        {"Lake Wind Advisory", 75, "D2B48C", Category::advisory},
        {"Wind Advisory", 76, "D2B48C", Category::advisory},
        {"Frost Advisory", 77, "6495ED", Category::advisory},
        {"Freezing Fog Advisory", 78, "008080", Category::advisory},
        {"Winter Storm Watch", 82, "4682B4", Category::watch},
        {"Flood Watch", 89, "2E8B57", Category::watch},
        {"High Wind Watch", 92, "B8860B", Category::watch},
        {"Extreme Cold Watch", 94, "5F9EA0", Category::watch},
        {"Freeze Watch", 95, "00FFFF", Category::watch},
        {"Special Weather Statement", 101, "FFE4B5", Category::statement},
        {"Hazardous Weather Outlook", 105, "EEE8AA", Category::statement},
    };
    // The loop below shows that each listed event is found, and the equal size shows that the
    // table holds no others. A new event therefore has to be added in both places.
    EXPECT_EQ(HazardStyle::table().size(), std::size(rows));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.event);
        // A name missing from the table would still get a fallback style, but the test would
        // notice: no row uses a fallback priority (40, 90, 79, 102 or 120).
        EXPECT_EQ(HazardStyle::forEvent(row.event),
                  (HazardStyle{row.priority, row.colorHex, row.category}));
    }
}

TEST(HazardStyleTests, NamesOutsideTheTableTakeTheirCategorysFallback) {
    // Table lookup respects case, so "tornado warning" gets the warning fallback of 40 and not the
    // 2 of its table row. The ending decides the category: "Storm Warning Watch" is a watch, and
    // "Civil Emergency Message" is a statement although "Emergency" at the end makes a warning.
    // Names are not trimmed, so a trailing space or period hides the ending and leads to the
    // category other.
    const StyleCase cases[] = {
        {"tornado warning", 40, "B22222", Category::warning},
        {"TORNADO WARNING", 40, "B22222", Category::warning},
        {"Tropical Storm Warning", 40, "B22222", Category::warning},
        {"911 Telephone Outage Emergency", 40, "B22222", Category::warning},
        {"Hurricane Watch", 90, "4682B4", Category::watch},
        {"Storm Warning Watch", 90, "4682B4", Category::watch},
        {"Air Quality ADVISORY", 79, "9370DB", Category::advisory},
        {"Beach Hazards Statement", 102, "C0C0C0", Category::statement},
        {"Fire Weather Outlook", 102, "C0C0C0", Category::statement},
        {"Civil Emergency Message", 102, "C0C0C0", Category::statement},
        {"Air Quality Alert", 120, "A9A9A9", Category::other},
        {"Tornado Warning ", 120, "A9A9A9", Category::other},
        {"Tornado Warning.", 120, "A9A9A9", Category::other},
        {"", 120, "A9A9A9", Category::other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        EXPECT_EQ(HazardStyle::forEvent(c.event),
                  (HazardStyle{c.priority, c.colorHex, c.category}));
    }
}

TEST(HazardStyleTests, CategoryTestLowerCasesTheWholeUnicodeName) {
    // The Kelvin sign lower-cases to a plain "k".
    EXPECT_EQ(alertCategoryFromEvent("Fire Weather OUTLOO\u212A"), Category::statement);
    // The full-width W lower-cases to a full-width w, which is a different character from the
    // plain letter, so the ending does not match.
    EXPECT_EQ(alertCategoryFromEvent("Storm ＷARNING"), Category::other);
    EXPECT_EQ(alertCategoryFromEvent("STORM WARNİNG"), Category::other);
}

TEST(HazardStyleTests, RgbReadsHexadecimalDigitsAndFallsBackToGrey) {
    // The fallback grey has 169, hexadecimal A9, in all three channels, the same color as the
    // A9A9A9 of the category other.
    const double grey = 169.0 / 255.0;
    const struct {
        const char* hex;
        RGBColor rgb;
    } cases[] = {
        {"FF0000", {1, 0, 0}},
        {"ff7f50", {1, 127.0 / 255, 80.0 / 255}},
        {"FF7F50", {1, 127.0 / 255, 80.0 / 255}},
        {"1FFFFFF", {1, 1, 1}},
        {"FFFFFFFF", {1, 1, 1}},
        {"0000000FF", {0, 0, 1}},
        {"+00FF00", {0, 1, 0}},
        {"-0", {0, 0, 0}},
        {"#FF0000", {grey, grey, grey}},
        {"", {grey, grey, grey}},
        {"+", {grey, grey, grey}},
        {"-1", {grey, grey, grey}},
        {"+-0", {grey, grey, grey}},
        {"0x12", {grey, grey, grey}},
        {" FF0000", {grey, grey, grey}},
        {"FF0000 ", {grey, grey, grey}},
        {"100000000", {grey, grey, grey}},
        {"GG0000", {grey, grey, grey}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ((HazardStyle{0, c.hex, Category::other}.rgb()), c.rgb);
    }
}

TEST(AlertCategoryTests, CasesAreOrderedByRawValueWithTheirTitles) {
    const struct {
        Category category;
        int raw;
        const char* title;
    } cases[] = {
        {Category::warning, 0, "Warnings"},    {Category::watch, 1, "Watches"},
        {Category::advisory, 2, "Advisories"}, {Category::statement, 3, "Statements"},
        {Category::other, 4, "Other"},
    };
    // The loop indexes allAlertCategories by position in the list above, so a shorter array has to
    // end the test before it is read out of bounds.
    ASSERT_EQ(allAlertCategories.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].title);
        EXPECT_EQ(allAlertCategories[i], cases[i].category);
        EXPECT_EQ(rawValue(cases[i].category), cases[i].raw);
        EXPECT_EQ(alertCategoryFromRaw(cases[i].raw), cases[i].category);
        EXPECT_EQ(title(cases[i].category), cases[i].title);
        EXPECT_EQ(nlohmann::json(cases[i].category), cases[i].raw);
        EXPECT_EQ(nlohmann::json(cases[i].raw).get<Category>(), cases[i].category);
    }
    EXPECT_LT(Category::warning, Category::watch);
    EXPECT_FALSE(alertCategoryFromRaw(5));
    EXPECT_FALSE(alertCategoryFromRaw(-1));
    // This is 2 to the power of 32. Cut down to 32 bits it would become 0 and pass for a warning,
    // so the range must be checked on the wider number.
    EXPECT_FALSE(alertCategoryFromRaw(4294967296));
    // Reading JSON fails for a number without a category and for a category's name. It does not
    // fall back to other.
    EXPECT_THROW((void)nlohmann::json(7).get<Category>(), nlohmann::json::exception);
    EXPECT_THROW((void)nlohmann::json("warning").get<Category>(), nlohmann::json::exception);
}

} // namespace
} // namespace velmora
