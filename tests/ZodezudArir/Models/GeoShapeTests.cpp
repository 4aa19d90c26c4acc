#include "ZodezudArir/Models/GeoShape.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace velmora {
namespace {

using Ring = std::vector<Coordinate>;

// (latitude, longitude) corners of the unit square.
const Ring openSquare = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
const Ring closedSquare = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};

GeoShape shapeOf(std::vector<Ring> outerRings) {
    GeoShape shape;
    for (auto& ring : outerRings) {
        shape.polygons.push_back(GeoPolygon{{std::move(ring)}});
    }
    return shape;
}

struct PointCase {
    Coordinate point;
    bool inside;
};

// Half-open edges: south and west edges belong to the square, north and east ones do not.
TEST(GeoShapeTests, squareRingOpenOrClosedGivesTheSameAnswers) {
    const std::vector<PointCase> cases = {
        {{0.5, 0.5}, true}, {{0.5, 0}, true},    {{0, 0.5}, true},     {{0, 0}, true},
        {{0.5, 1}, false},  {{1, 0.5}, false},   {{1, 1}, false},      {{0, 1}, false},
        {{1, 0}, false},    {{1.5, 0.5}, false}, {{-0.5, 0.5}, false}, {{0.5, -0.1}, false},
    };
    for (const auto* ring : {&openSquare, &closedSquare}) {
        for (const auto& item : cases) {
            SCOPED_TRACE(testing::Message() << ring->size() << " vertices, point "
                                            << item.point.latitude << "," << item.point.longitude);
            EXPECT_EQ(GeoPolygon::ringContains(*ring, item.point), item.inside);
            EXPECT_EQ(shapeOf({*ring}).contains(item.point), item.inside);
        }
    }
}

TEST(GeoShapeTests, aPointInAHoleIsOutside) {
    const Ring hole = {{0.4, 0.4}, {0.4, 0.6}, {0.6, 0.6}, {0.6, 0.4}};
    const GeoPolygon holed{{openSquare, hole}};
    EXPECT_FALSE(holed.contains({0.5, 0.5}));
    EXPECT_TRUE(holed.contains({0.2, 0.2}));

    const GeoPolygon twoPointHole{{openSquare, {{0.4, 0.4}, {0.6, 0.6}}}};
    EXPECT_TRUE(twoPointHole.contains({0.5, 0.5}));
}

TEST(GeoShapeTests, holesNeverWidenTheBounds) {
    const GeoShape shape{{GeoPolygon{{openSquare, {{-5, -5}, {5, -5}, {5, 5}}}}}};
    const auto bounds = shape.bounds();
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->sw, (Coordinate{0, 0}));
    EXPECT_EQ(bounds->ne, (Coordinate{1, 1}));
}

TEST(GeoShapeTests, twoCoordinateRingEnclosesNothingButHasBounds) {
    const Ring line = {{2, -3}, {-1, 4}};
    const GeoShape shape = shapeOf({line});
    EXPECT_FALSE(GeoPolygon::ringContains(line, {0.5, 0.5}));
    EXPECT_FALSE(shape.contains({0.5, 0.5}));
    EXPECT_TRUE(shape.isEmpty());
    ASSERT_TRUE(shape.bounds());
    EXPECT_EQ(shape.bounds()->sw, (Coordinate{-1, -3}));
    EXPECT_EQ(shape.bounds()->ne, (Coordinate{2, 4}));
}

TEST(GeoShapeTests, shapeWithoutPolygonsOrRings) {
    const GeoShape none;
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(none.contains({0, 0}));
    EXPECT_EQ(none.bounds(), std::nullopt);

    const GeoShape ringless{{GeoPolygon{}}};
    EXPECT_TRUE(ringless.isEmpty());
    EXPECT_FALSE(ringless.contains({0, 0}));
    EXPECT_EQ(ringless.bounds(), std::nullopt);
    EXPECT_TRUE(GeoPolygon{}.outer().empty());
}

TEST(GeoShapeTests, anyPolygonOfTheShapeCounts) {
    const Ring farSquare = {{10, 10}, {10, 11}, {11, 11}, {11, 10}};
    const GeoShape shape = shapeOf({openSquare, farSquare});
    EXPECT_TRUE(shape.contains({10.5, 10.5}));
    EXPECT_FALSE(shape.contains({5, 5}));
    EXPECT_FALSE(shape.isEmpty());
    EXPECT_EQ(shape.bounds()->ne, (Coordinate{11, 11}));
}

TEST(GeoShapeTests, nonFinitePointsAreOutside) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const GeoShape square = shapeOf({openSquare});
    for (const Coordinate point : {Coordinate{nan, 0.5}, Coordinate{0.5, nan},
                                   Coordinate{infinity, 0.5}, Coordinate{0.5, infinity}}) {
        EXPECT_FALSE(square.contains(point));
    }
}

TEST(GeoShapeTests, jsonFormRoundTrips) {
    const GeoShape shape{{GeoPolygon{{openSquare, {{0.4, 0.4}, {0.6, 0.6}}}}, GeoPolygon{}}};
    const nlohmann::json json = shape;
    EXPECT_EQ(json["polygons"][0]["rings"][0][1],
              nlohmann::json::parse(R"({"latitude":0,"longitude":1})"));
    EXPECT_EQ(json.get<GeoShape>(), shape);
    EXPECT_EQ(std::hash<GeoShape>{}(json.get<GeoShape>()), std::hash<GeoShape>{}(shape));
    EXPECT_THROW(nlohmann::json::parse(R"({"polygons":[{}]})").get<GeoShape>(),
                 nlohmann::json::exception);
}

} // namespace
} // namespace velmora
