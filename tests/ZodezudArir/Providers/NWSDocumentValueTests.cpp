/*
 * Runs the NWS document readers over the same malformed, truncated and unusual JSON to pin down
 * what they accept. A table pairs each reader with a valid document and its error phrase; the
 * first test damages that document in many ways and expects the phrase back. The later tests cover
 * very large input, equivalent spellings of one document, and how numbers turn into doubles and
 * 64-bit integers.
 */
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Support/DecodingFailure.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace velmora {
namespace {

// Each reader with the smallest document it reads and the phrase of its decoding error.
struct Reader {
    const char* phrase;
    std::function<void(std::string_view)> read;
    std::string valid; // an object whose last character is its closing brace
};

// Must stay above the readers table, which copies it: namespace-scope objects in one source file
// are initialised in order of definition. The number test also relies on the first "35" in this
// text being the value of gridX.
const std::string points = R"({"properties": {"gridId": "BUF", "gridX": 35, "gridY": 47,
    "forecast": "https://api.weather.gov/f", "forecastHourly": "https://api.weather.gov/h",
    "forecastGridData": "https://api.weather.gov/g",
    "observationStations": "https://api.weather.gov/s"}})";

const Reader readers[] = {
    {"the alerts", [](auto body) { NWSDecoding::alerts(body); }, R"({"features": []})"},
    {"the station list", [](auto body) { NWSDecoding::stations(body); }, R"({"features": []})"},
    {"the forecast", [](auto body) { NWSDecoding::forecast(body); },
     R"({"properties": {"periods": []}})"},
    {"the gridded forecast", [](auto body) { NWSDecoding::gridForecast(body); },
     R"({"properties": {}})"},
    {"the location lookup", [](auto body) { NWSDecoding::pointInfo(body); }, points},
    {"the observation", [](auto body) { NWSDecoding::observation(body); },
     R"({"properties": {"timestamp": "2024-01-15T11:00:00Z"}})"},
    {"a zone outline", [](auto body) { NWSDecoding::zoneShape(body); }, "{}"},
    {"the product list", [](auto body) { NWSDecoding::productList(body); }, R"({"@graph": []})"},
    {"a storm report", [](auto body) { NWSDecoding::productText(body); }, "{}"},
};

// The valid document with `member` added after its own members.
std::string withMember(const std::string& valid, const std::string& member) {
    // Drops the closing brace, adds the member and closes the object again. The size test tells
    // "{}" from an object that already has members: "{}" gives "{" plus the member with no comma,
    // since a leading comma would itself be bad JSON and hide what is being tested.
    return valid.substr(0, valid.size() - 1) + (valid.size() > 2 ? ", " : "") + member + "}";
}

TEST(NWSDocumentValueTests, EveryReaderRefusesWhatIsNotStrictJSONEvenWhereItReadsNothing) {
    // Deep enough that a parser recursing once per bracket could exhaust the stack instead of
    // reporting an error.
    const std::string nested(100000, '[');
    // Besides plain syntax errors, these hold a leading zero, a number too large for a double, a
    // lone surrogate, bytes that are not valid UTF-8, a raw tab inside a string, and deep nesting
    // that is correctly closed. The member names are ones the valid documents do not use, so a
    // reader that checked just its own members would let them through.
    const std::string badMembers[] = {
        R"("x": tru)",   R"("x": nul)",          R"("x": [1 2])",
        R"("x": [1,])",  R"("x": {"a" 1})",      R"("x": 01)",
        R"("x": 1e400)", R"("x": "\ud800")",     "\"x\": \"\xff\"",
        "\"\xc3\": 1",   "\"x\": \"tab\there\"", R"("x": )" + nested + std::string(100000, ']'),
    };
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.phrase);
        // Shows that the undamaged document reads, so the failures below come from the damage.
        EXPECT_NO_THROW(reader.read(reader.valid));
        for (const auto& member : badMembers) {
            // Cut to 40 characters because the nested member is 200,000 brackets long.
            SCOPED_TRACE(member.substr(0, 40));
            EXPECT_EQ(decodingFailure([&] { reader.read(withMember(reader.valid, member)); }),
                      reader.phrase);
        }
        // Text after the document, a second document, unclosed nesting, a stray leading byte and
        // empty input.
        for (const std::string& body : {reader.valid + " x", reader.valid + "{}", nested,
                                        "\xff" + reader.valid, std::string()}) {
            SCOPED_TRACE(body.substr(0, 40));
            EXPECT_EQ(decodingFailure([&] { reader.read(body); }), reader.phrase);
        }
        // Cuts the document at each length short of the whole. It starts at 1 because the empty
        // text is covered above.
        for (std::size_t length = 1; length < reader.valid.size(); ++length) {
            SCOPED_TRACE(length);
            EXPECT_EQ(decodingFailure([&] { reader.read(reader.valid.substr(0, length)); }),
                      reader.phrase);
        }
    }
}

TEST(NWSDocumentValueTests, AHundredMegabyteDocumentOfTheWrongShapeFailsClearly) {
    // Used twice: as one huge string where an array belongs, and for its size as a run of opening
    // brackets.
    const std::string hundredMiB(100 * 1024 * 1024, 'a');
    EXPECT_EQ(
        decodingFailure([&] { NWSDecoding::alerts(R"({"features": ")" + hundredMiB + "\"}"); }),
        "the alerts");
    EXPECT_EQ(decodingFailure([&] { NWSDecoding::alerts(std::string(hundredMiB.size(), '[')); }),
              "the alerts");
}

TEST(NWSDocumentValueTests, ReadsEveryFormOfJSONThatSaysTheSame) {
    const std::string feature = R"({"properties": {"id": "A", "event": "Flood Watch"}})";
    const struct {
        const char* name;
        std::string body;
        std::size_t alerts;
    } cases[] = {
        {"a byte order mark first", "\xEF\xBB\xBF{\"features\": [" + feature + "]}", 1},
        {"escaped keys", R"({"fe\u0061tures": [{"properties": {"id": "A", "ev\u0065nt": "E"}}]})",
         1},
        {"a member given twice counts as given last",
         R"({"features": [)" + feature + R"(], "features": []})", 0},
        {"members in any order",
         R"({"features": [{"geometry": {"coordinates": [[[0, 0], [1, 0], [1, 1]]],
             "type": "Polygon"}, "properties": {"event": "E", "id": "A"}}]})",
         1},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(NWSDecoding::alerts(testCase.body).size(), testCase.alerts);
    }
    // The type comes after the coordinates and an unrelated id follows it, so the outline must not
    // depend on member order.
    EXPECT_EQ(NWSDecoding::zoneShape(R"({"geometry": {"coordinates": [[[0, 0], [1, 0], [1, 1]]],
                  "type": "Polygon", "id": "x"}})"),
              (GeoShape{{GeoPolygon{{{{0, 0}, {0, 1}, {1, 1}}}}}}));
}

TEST(NWSDocumentValueTests, NumbersReadAsJSONWritesThem) {
    const auto temperature = [](const std::string& number) {
        return NWSDecoding::forecast(R"({"properties": {"periods": [{"number": 1,
            "startTime": "2024-01-15T11:00:00Z", "endTime": "2024-01-15T12:00:00Z",
            "temperatureUnit": "C", "temperature": )" +
                                     number + "}]}}")
            .periods.at(0)
            .temperatureC;
    };
    // Too large for a 64-bit integer, so it reads as the nearest double.
    EXPECT_EQ(temperature("123456789012345678901234"), 1.2345678901234568e23);
    EXPECT_EQ(temperature("-9223372036854775809"), -0x1p63);
    // This is 2^64 - 1, which a double cannot hold; the nearest one is 2^64.
    EXPECT_EQ(temperature("18446744073709551615"), 0x1p64);
    EXPECT_EQ(temperature("1E2"), 100);
    // Too small for a double and read as zero, whereas 1e400 above is refused.
    EXPECT_EQ(temperature("1e-400"), 0);
    // Asserted first because the next line dereferences the optional.
    ASSERT_TRUE(temperature("-0"));
    EXPECT_FALSE(std::signbit(*temperature("-0"))) << "an integer reads as its double";

    const auto gridX = [](const std::string& number) {
        std::string body = points;
        // Swaps the two characters of the first "35", the gridX value, for the number under test.
        body.replace(body.find("35"), 2, number);
        return NWSDecoding::pointInfo(body).gridX;
    };
    // A whole value is accepted even when written with a fraction or an exponent.
    EXPECT_EQ(gridX("35.0"), 35);
    EXPECT_EQ(gridX("3.5e1"), 35);
    EXPECT_EQ(gridX("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(gridX("-9223372036854775809"), INT64_MIN); // the nearest double is -2^63
    // Either not whole or, once read as a double, at least 2^63, which is one more than the
    // largest 64-bit integer.
    for (const char* refused :
         {"35.5", "9223372036854775808", "1e19", "123456789012345678901234"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(decodingFailure([&] { gridX(refused); }), "the location lookup");
    }
}

} // namespace
} // namespace velmora
