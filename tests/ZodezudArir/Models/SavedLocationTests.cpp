/*
 * Pins how a saved location is stored as JSON, compared and hashed, and how its display text is
 * cleaned. Most tests start from home(), turn it into JSON, alter one member and read it back.
 * Reading is strict about required members and types, but lenient about a null subtitle and about
 * two forms of the added time. Failures must surface as nlohmann exceptions, so that one catch
 * covers bad syntax and bad content.
 */
#include "ZodezudArir/Models/SavedLocation.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace velmora {
namespace {

// Dereferencing the optional relies on the literal being well formed; this runs during static
// initialization, before any test.
const Uuid firstId = *Uuid::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
const Uuid secondId = *Uuid::fromString("0F8FAD5B-D9CB-469F-A165-70867728950E");

SavedLocation home(Uuid id = firstId) {
    // The half second is exact in binary, so the JSON number can be compared for equality.
    return SavedLocation(id, "Home", {42.8864, -78.8784}, Date(758578020.5));
}

TEST(SavedLocationTests, withoutSubtitleTheMemberIsLeftOut) {
    const nlohmann::json json = home();
    EXPECT_EQ(json, nlohmann::json::parse(R"({
        "id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
        "name": "Home",
        "coordinate": {"latitude": 42.8864, "longitude": -78.8784},
        "addedAt": 758578020.5})"));
    EXPECT_EQ(json.get<SavedLocation>(), home());
}

TEST(SavedLocationTests, subtitleRoundTripsAndNullReadsAsAbsent) {
    auto withSubtitle = home();
    withSubtitle.subtitle = "Erie County, NY";
    const nlohmann::json json = withSubtitle;
    EXPECT_EQ(json["subtitle"], "Erie County, NY");
    EXPECT_EQ(json.get<SavedLocation>(), withSubtitle);

    // An explicit null must read like a missing key, although writing leaves the key out.
    auto withNull = json;
    withNull["subtitle"] = nullptr;
    EXPECT_EQ(withNull.get<SavedLocation>().subtitle, std::nullopt);
}

TEST(SavedLocationTests, cleanedTextsAreOneLineWithoutControlOrBidiFormatting) {
    // Line breaks and tabs become a space, and a run of them collapses to one, as "\r\n\t" shows.
    // Other controls vanish without a space: dropping U+001B leaves the harmless "[31m" as plain
    // text. Literals are split after \x07 and \xFF because the hex escape would otherwise swallow
    // the following letters B, e and b. An invalid byte becomes U+FFFD instead of failing.
    const struct {
        const char* text;
        const char* cleaned;
    } cases[] = {
        {"Buffalo", "Buffalo"},
        // U+202E makes "offaluB" read "Buffalo"; U+2066..2069, U+200E/F and U+061C go too.
        {"\u202EoffaluB", "offaluB"},
        {"\u2067Erie\u2069 \u200EPA\u200F\u061C", "Erie PA"},
        {"Buffalo\nEvil Row", "Buffalo Evil Row"},
        {"Buffalo\r\n\tNY", "Buffalo NY"},
        {"A\u2028B\u2029C\u0085D", "A B C D"},
        {"\x07"
         "Bell\x1B[31m\x7F\u009B",
         "Bell[31m"},
        {"\n  Lackawanna \n", "Lackawanna"},
        // Joiners shape emoji and scripts and stay.
        {"K\u200Dln \u05D9\u05E8\u05D5\u05E9\u05DC\u05D9\u05DD",
         "K\u200Dln \u05D9\u05E8\u05D5\u05E9\u05DC\u05D9\u05DD"},
        {"Bad\xFF"
         "byte",
         "Bad\uFFFDbyte"},
        {"\u202E\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SavedLocation::cleanedText(c.text), c.cleaned);
    }
}

TEST(SavedLocationTests, sameNameAndPlaceWithDifferentIdsDiffer) {
    EXPECT_NE(home(firstId), home(secondId));
    // Three insertions with two distinct ids leave two elements, which needs both equality and the
    // hash to take the id into account.
    const std::unordered_set<SavedLocation> set = {home(firstId), home(secondId), home(firstId)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(SavedLocationTests, malformedElementsFail) {
    const nlohmann::json valid = home();
    // Both helpers edit a copy, so each case differs from the valid document in one member.
    const auto without = [&](const char* key) {
        auto json = valid;
        json.erase(key);
        return json;
    };
    const auto with = [&](const char* key, nlohmann::json value) {
        auto json = valid;
        json[key] = std::move(value);
        return json;
    };
    // A shortened id and a number both fail, and neither numeric text nor a boolean passes for a
    // number.
    for (const auto& json : {
             without("id"),
             without("name"),
             without("coordinate"),
             without("addedAt"),
             with("id", "E621E1F8-C36C-495A-93FC"),
             with("id", 1),
             with("name", nullptr),
             with("coordinate", nlohmann::json::parse(R"({"latitude":"42","longitude":-78})")),
             with("addedAt", "758578020"),
             with("addedAt", true),
             with("subtitle", 3),
         }) {
        SCOPED_TRACE(json.dump());
        EXPECT_THROW(json.get<SavedLocation>(), nlohmann::json::exception);
    }
}

TEST(SavedLocationTests, AddedAtReadsAsANumberOrAnISO8601Text) {
    const struct {
        nlohmann::json addedAt;
        double secondsSinceReferenceDate;
    } cases[] = {
        {758644200.5, 758644200.5},
        {"2025-01-15T14:30:00Z", 758644200},
        {"2025-01-15T09:30:00.250-05:00", 758644200.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.addedAt.dump());
        auto json = nlohmann::json::parse(R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
            "name": "Home", "coordinate": {"latitude": 42.8864, "longitude": -78.8784}})");
        json["addedAt"] = c.addedAt;
        EXPECT_EQ(json.get<SavedLocation>().addedAt, Date(c.secondsSinceReferenceDate));
    }
}

} // namespace
} // namespace velmora
