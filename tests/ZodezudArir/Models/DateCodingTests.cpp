#include "ZodezudArir/Models/DateCoding.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

// 2025-01-15T14:30:00Z in seconds since 2001-01-01.
constexpr double midJanuary2025 = 758644200;

TEST(DateCodingTests, WritesSecondsSinceReferenceDateAndReadsThemBackExactly) {
    for (const Date date : {Date(0), Date(midJanuary2025 + 0.123456789), Date::distantPast()}) {
        SCOPED_TRACE(date.secondsSinceReferenceDate());
        const nlohmann::json json = date;
        ASSERT_TRUE(json.is_number());
        EXPECT_EQ(json.get<Date>(), date);
        EXPECT_EQ(nlohmann::json::parse(json.dump()).get<Date>(), date);
    }
}

TEST(DateCodingTests, ReadsInternetDateTimes) {
    const struct {
        const char* text;
        double seconds;
    } cases[] = {
        {"2025-01-15T14:30:00Z", midJanuary2025},
        {"2025-01-15T09:30:00-05:00", midJanuary2025},
        {"2025-01-15T20:00:00+05:30", midJanuary2025},
        {"2025-01-15T14:30:00.250Z", midJanuary2025 + 0.25},
        {"2001-01-01T00:00:00Z", 0},
        {"2000-02-29T23:59:59Z", -86400 * 306 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(nlohmann::json(c.text).get<Date>(), Date(c.seconds));
    }
}

TEST(DateCodingTests, RefusesTextsThatAreNoInternetDateTime) {
    const char* const texts[] = {
        "",
        "2025-01-15",
        "2025-01-15T14:30:00",
        "2025-01-15 14:30:00Z",
        "2025-01-15t14:30:00Z",
        "2025-01-15T14:30:00z",
        "2025-01-15T14:30Z",
        "2025-01-15T14:30:00.Z",
        "2025-01-15T14:30:00+0500",
        "2025-01-15T14:30:00Z ",
        "2025-02-29T00:00:00Z",
        "2025-13-01T00:00:00Z",
        "2025-01-15T24:00:00Z",
        "2025-01-15T14:60:00Z",
        "2025-01-15T14:30:60Z",
        "2025-01-15T14:30:00+24:00",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        try {
            (void)nlohmann::json(text).get<Date>();
            ADD_FAILURE() << "read as a date";
        } catch (const nlohmann::json::exception& error) {
            EXPECT_TRUE(std::string(error.what()).ends_with(std::string("Not a date: ") + text));
        }
    }
}

TEST(DateCodingTests, RefusesValuesThatAreNeitherNumberNorText) {
    for (const auto& value : {nlohmann::json(true), nlohmann::json(nullptr),
                              nlohmann::json::array(), nlohmann::json::object()}) {
        SCOPED_TRACE(value.dump());
        EXPECT_THROW((void)value.get<Date>(), nlohmann::json::type_error);
    }
}

} // namespace
} // namespace velmora
