/*
 * Checks how GeoJSON text becomes a point, a set of polygons or neither, by running it through the
 * NWS document reader. GeoJSON puts longitude first and Coordinate puts latitude first, so
 * expected values look swapped against the text. A type that is not supported reads as an empty
 * geometry, whereas a supported type with malformed coordinates fails.
 */
#include "ZodezudArir/Models/GeoJSONGeometry.h"
#include "ZodezudArir/Providers/NWSDocumentValue.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The geometry that the NWS document reader reads from `text`.
GeoJSONGeometry read(const char* text) {
    // simdjson may read past the end of its input, so the text is copied into a buffer with
    // padding. The document reads lazily from this buffer through the parser, so geometry() has to
    // finish before both are destroyed on return.
    const simdjson::padded_string padded{std::string_view(text)};
    simdjson::ondemand::parser parser;
    auto document = parser.iterate(padded);
    return NWSDecoding::NWSDocumentValue(document.get_value()).geometry();
}

TEST(GeoJSONGeometryTests, pointSwapsLongitudeAndLatitudeAndDropsAltitude) {
    const auto geometry = read(R"({"type":"Point","coordinates":[-78.88,42.89,180]})");
    EXPECT_EQ(geometry.point, (Coordinate{42.89, -78.88}));
    EXPECT_EQ(geometry.shape, std::nullopt);
}

TEST(GeoJSONGeometryTests, pointWithOneNumberHasNoPosition) {
    // A position that is too short is no error; it only leaves the point unset.
    const auto geometry = read(R"({"type":"Point","coordinates":[-78.88]})");
    EXPECT_EQ(geometry.point, std::nullopt);
    EXPECT_EQ(geometry.shape, std::nullopt);
}

TEST(GeoJSONGeometryTests, polygonKeepsRingsAndDropsShortPositions) {
    // The lone [-78] is dropped, which leaves four of the five positions in the first ring. The
    // empty ring keeps its place, because the order of the rings tells the outline from the holes.
    const auto geometry = read(R"({"type":"Polygon","coordinates":[
        [[-79,42],[-78],[-78,43],[-79,43],[-79,42]],
        [],
        [[-78.6,42.4],[-78.4,42.4],[-78.4,42.6]]]})");
    ASSERT_TRUE(geometry.shape);
    ASSERT_EQ(geometry.shape->polygons.size(), 1u);
    const auto& rings = geometry.shape->polygons[0].rings;
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_EQ(rings[0], (std::vector<Coordinate>{{42, -79}, {43, -78}, {43, -79}, {42, -79}}));
    EXPECT_TRUE(rings[1].empty());
    EXPECT_EQ(rings[2].size(), 3u);
    EXPECT_EQ(geometry.point, std::nullopt);
}

TEST(GeoJSONGeometryTests, polygonWithoutRingsIsOnePolygonWithoutRings) {
    const auto geometry = read(R"({"type":"Polygon","coordinates":[]})");
    ASSERT_TRUE(geometry.shape);
    // An empty list still gives one polygon here, while an empty MultiPolygon gives none.
    EXPECT_EQ(geometry.shape->polygons, (std::vector<GeoPolygon>{GeoPolygon{}}));
}

TEST(GeoJSONGeometryTests, multiPolygonGivesOnePolygonEachInOrder) {
    const auto geometry = read(R"({"type":"MultiPolygon","coordinates":[
        [[[0,0],[1,0],[1,1]]],
        [[[10,10],[11,10],[11,11]],[[10.2,10.2],[10.4,10.2],[10.4,10.4]]]]})");
    ASSERT_TRUE(geometry.shape);
    ASSERT_EQ(geometry.shape->polygons.size(), 2u);
    EXPECT_EQ(geometry.shape->polygons[0].rings.size(), 1u);
    EXPECT_EQ(geometry.shape->polygons[1].rings.size(), 2u);
    // The text has [11,10], which is longitude 11 and latitude 10.
    EXPECT_EQ(geometry.shape->polygons[1].outer()[1], (Coordinate{10, 11}));

    const auto empty = read(R"({"type":"MultiPolygon","coordinates":[]})");
    // The shape is set although it holds no polygons, which tells this case from an unsupported
    // type.
    ASSERT_TRUE(empty.shape);
    EXPECT_TRUE(empty.shape->polygons.empty());
}

TEST(GeoJSONGeometryTests, otherTypesGiveNeitherAndIgnoreCoordinates) {
    // Type names respect case, so "polygon" is unknown. The coordinates of an unknown type are not
    // examined, so text or null there causes no failure.
    for (const char* text : {
             R"({"type":"GeometryCollection","geometries":[]})",
             R"({"type":"polygon","coordinates":[[[0,0],[1,0],[1,1]]]})",
             R"({"type":"LineString","coordinates":"anything"})",
             R"({"type":"MultiPoint","coordinates":null})",
         }) {
        SCOPED_TRACE(text);
        const auto geometry = read(text);
        EXPECT_EQ(geometry.shape, std::nullopt);
        EXPECT_EQ(geometry.point, std::nullopt);
    }
}

TEST(GeoJSONGeometryTests, malformedGeometriesFail) {
    // Coordinates must be nested to the depth of their type: three levels of arrays for a Polygon
    // and four for a MultiPolygon. Unlike a position that is too short, one with a text or a
    // boolean in it fails the whole geometry.
    for (const char* text : {
             R"({"coordinates":[[[0,0],[1,0],[1,1]]]})",
             R"({"type":5,"coordinates":[0,0]})",
             R"({"type":null,"coordinates":[0,0]})",
             R"({"type":"Polygon"})",
             R"({"type":"Polygon","coordinates":null})",
             R"({"type":"Polygon","coordinates":"[]"})",
             R"({"type":"Polygon","coordinates":[[0,0]]})",
             R"({"type":"Polygon","coordinates":[[[0,"1"]]]})",
             R"({"type":"Polygon","coordinates":[[["x"]]]})",
             R"({"type":"MultiPolygon","coordinates":[[[0,0],[1,0],[1,1]]]})",
             R"({"type":"Point"})",
             R"({"type":"Point","coordinates":[1,true]})",
             R"({"type":"Point","coordinates":{"x":1}})",
             R"("Point")",
         }) {
        SCOPED_TRACE(text);
        // What counts is that reading fails, not which type of exception reports it.
        EXPECT_ANY_THROW(read(text));
    }
}

} // namespace
} // namespace velmora
