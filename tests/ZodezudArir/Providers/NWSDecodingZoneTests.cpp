/*
 * Checks how a zone document becomes an optional shape, first with small inline GeoJSON and then
 * with recorded documents. Three outcomes are kept apart: polygon geometry gives a shape, a null,
 * absent or other geometry gives nullopt, and an unreadable document raises a decoding error. The
 * recorded cases load a file through the fixture, then compare its vertices and test points
 * against the outline.
 */
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Support/DecodingFailure.h"
#include "ZodezudArir/Support/RecordedDocumentTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using nlohmann::json;

// Wraps the geometry in a small zone document and passes it on as text, so a null geometry arrives
// as a member that is present but null.
std::optional<GeoShape> zone(const json& geometry) {
    return NWSDecoding::zoneShape(json{{"id", "NYZ010"}, {"geometry", geometry}}.dump());
}

TEST(NWSDecodingZoneTests, OnlyPolygonGeometriesGiveAShape) {
    // GeoJSON positions are longitude then latitude, while the expected coordinates are latitude
    // then longitude: {-78, 42} here must come back as {42, -78}.
    const json first = {{{-78, 42}, {-78, 43}, {-79, 43}, {-78, 42}}};
    const json second = {{{-77, 42}, {-77, 43}}};
    const GeoPolygon firstPolygon{{{{42, -78}, {43, -78}, {43, -79}, {42, -78}}}};
    const GeoPolygon secondPolygon{{{{42, -77}, {43, -77}}}};
    const struct {
        const char* name;
        json geometry;
        std::optional<GeoShape> expected;
    } cases[] = {
        {"null", nullptr, std::nullopt},
        {"polygon", {{"type", "Polygon"}, {"coordinates", first}}, GeoShape{{firstPolygon}}},
        {"two polygons in order",
         {{"type", "MultiPolygon"}, {"coordinates", {first, second}}},
         GeoShape{{firstPolygon, secondPolygon}}},
        {"no polygons", {{"type", "MultiPolygon"}, {"coordinates", json::array()}}, GeoShape{}},
        {"point", {{"type", "Point"}, {"coordinates", {-78, 42}}}, std::nullopt},
        {"line", {{"type", "LineString"}}, std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(zone(testCase.geometry), testCase.expected);
    }
    // A missing geometry member gives the same result as a null one.
    EXPECT_EQ(NWSDecoding::zoneShape(R"({"id": "NYZ010"})"), std::nullopt);
}

TEST(NWSDecodingZoneTests, AnUnreadableOutlineFails) {
    // Coordinates matter once the type is a polygon one: the LineString above has none and gives
    // nullopt, while a Polygon without them fails.
    for (const std::string body :
         {"", "not json", "[]", "null", R"({"geometry": "Polygon"})", R"({"geometry": {}})",
          R"({"geometry": {"type": 1}})", R"({"geometry": {"type": "Polygon"}})",
          R"({"geometry": {"type": "MultiPolygon", "coordinates": [[[["x", 1]]]]}})"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(decodingFailure([&] { NWSDecoding::zoneShape(body); }), "a zone outline");
    }
}

using NWSDecodingRecordedZoneTests = RecordedDocumentTest;

TEST_F(NWSDecodingRecordedZoneTests, ReadsTheRecordedZoneOutlines) {
    const struct {
        const char* file;
        std::size_t vertices;
        Coordinate firstVertex;
        Coordinate inside;
    } cases[] = {
        {"nws-api/niceweather_zones_forecast_COZ060.json",
         672,
         {39.3661117, -106.374794},
         {39.1177, -106.4453}},
        {"nws-api/niceweather_zones_county_COC065.json",
         324,
         {39.3612136, -106.3711929},
         {39.1177, -106.4453}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.file);
        const auto shape = NWSDecoding::zoneShape(recorded(testCase.file));
        ASSERT_TRUE(shape.has_value());
        // Asserted rather than expected, because the checks below index polygons[0].
        ASSERT_EQ(shape->polygons.size(), 1u);
        EXPECT_EQ(shape->polygons[0].outer().size(), testCase.vertices);
        EXPECT_EQ(shape->polygons[0].outer().front(), testCase.firstVertex);
        EXPECT_TRUE(shape->contains(testCase.inside));
        // A point outside both outlines, so a contains that accepted everything would fail here.
        EXPECT_FALSE(shape->contains({42.89, -78.88}));
    }
}

} // namespace
} // namespace velmora
