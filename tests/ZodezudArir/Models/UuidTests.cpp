/*
 * Checks random identifiers, the text form and the JSON form of Uuid. Text may be read in either
 * letter case but is written in upper case, and reading refuses bad text with an empty optional,
 * which JSON decoding turns into an exception.
 */
#include "ZodezudArir/Models/Uuid.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

namespace velmora {
namespace {

TEST(UuidTests, randomIdentifiersAreUpperCaseVersion4AndDistinct) {
    // The fixed 4 is the version digit and [89AB] holds the two variant bits 10; regex_match
    // requires the whole text to fit.
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<Uuid> seen;
    for (int index = 0; index < 100; ++index) {
        const Uuid uuid = Uuid::random();
        EXPECT_TRUE(std::regex_match(uuid.uuidString(), form)) << uuid.uuidString();
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(UuidTests, textFormRoundTripsInEitherCase) {
    const auto uuid = Uuid::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    // Stops before the optional is dereferenced below.
    ASSERT_TRUE(uuid);
    EXPECT_EQ(uuid->uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(Uuid::fromString(uuid->uuidString()), uuid);
    // The first and last bytes show that the text is stored left to right, E6 first and 5F last.
    EXPECT_EQ(uuid->bytes()[0], 0xE6);
    EXPECT_EQ(uuid->bytes()[15], 0x5F);
}

TEST(UuidTests, malformedTextsAreRefused) {
    // Length alone is not enough: the rows with "+", "G", braces and a doubled dash have the
    // correct 36 characters but a wrong one at some position.
    for (const char* text : {
             "",
             "E621E1F8C36C495A93FC0C247A3E6E5F",
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0",
             "E621E1F8-C36C-495A-93FC+0C247A3E6E5F",
             "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",
             "{621E1F8-C36C-495A-93FC-0C247A3E6E5}",
             "E621E1F8--36C-495A-93FC-0C247A3E6E5F",
         }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Uuid::fromString(text), std::nullopt);
    }
}

TEST(UuidTests, jsonIsTheTextForm) {
    const auto uuid = *Uuid::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    const nlohmann::json json = uuid;
    EXPECT_EQ(json, "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(json.get<Uuid>(), uuid);
    // Bad text and a wrong JSON type both end in the library's exception type.
    EXPECT_THROW(nlohmann::json("not a uuid").get<Uuid>(), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json(42).get<Uuid>(), nlohmann::json::exception);
}

} // namespace
} // namespace velmora
