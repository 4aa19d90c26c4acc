/*
 * Checks which points lie in polygons with holes, how bounds and emptiness follow from the rings,
 * and how shapes compare, hash and turn into JSON. The first ring of a polygon is its outline and
 * later rings are holes; a point is in a shape when one of its polygons contains it. A bounding
 * box found for one question may serve later ones, but must not show in answers, equality or
 * hashes. The tests therefore ask one shape repeatedly, change a copy of it and question it from
 * several threads.
 */
#include "ZodezudArir/Models/GeoShape.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

namespace velmora {
namespace {

using Ring = std::vector<Coordinate>;

// (latitude, longitude) corners of the unit square.
const Ring openSquare = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
// Repeats the first corner at the end, as GeoJSON rings do. In openSquare the edge back to the
// start is implied.
const Ring closedSquare = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};

// Makes each ring the outline of its own polygon, so shapes built here have no holes.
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
    // Of the four corners only the south-west one, (0, 0), is inside. With this rule two squares
    // that share an edge do not both claim the points on it.
    const std::vector<PointCase> cases = {
        {{0.5, 0.5}, true}, {{0.5, 0}, true},    {{0, 0.5}, true},     {{0, 0}, true},
        {{0.5, 1}, false},  {{1, 0.5}, false},   {{1, 1}, false},      {{0, 1}, false},
        {{1, 0}, false},    {{1.5, 0.5}, false}, {{-0.5, 0.5}, false}, {{0.5, -0.1}, false},
    };
    // The repeated corner adds an edge without length, which must not change any answer.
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

    // Two corners enclose no area, so this hole cuts nothing out, even though the point lies on
    // the line between them.
    const GeoPolygon twoPointHole{{openSquare, {{0.4, 0.4}, {0.6, 0.6}}}};
    EXPECT_TRUE(twoPointHole.contains({0.5, 0.5}));
}

TEST(GeoShapeTests, holesNeverWidenTheBounds) {
    // The hole reaches from -5 to 5, far beyond the outline, yet the box must stay that of the
    // unit square.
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
    // Bounds need only corners, while containment needs an area. The smallest latitude, -1, and
    // the smallest longitude, -3, come from different ends of the line.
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
    // Without rings there is no first one to return, so the outline has to come back empty.
    EXPECT_TRUE(GeoPolygon{}.outer().empty());
}

TEST(GeoShapeTests, anyPolygonOfTheShapeCounts) {
    const Ring farSquare = {{10, 10}, {10, 11}, {11, 11}, {11, 10}};
    const GeoShape shape = shapeOf({openSquare, farSquare});
    EXPECT_TRUE(shape.contains({10.5, 10.5}));
    // This point lies in the common box, which runs from 0 to 11, but in neither square.
    EXPECT_FALSE(shape.contains({5, 5}));
    EXPECT_FALSE(shape.isEmpty());
    EXPECT_EQ(shape.bounds()->ne, (Coordinate{11, 11}));
}

TEST(GeoShapeTests, nonFinitePointsAreOutside) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const GeoShape square = shapeOf({openSquare});
    // Each comparison with NaN is false, so a box test that only rejects points below or above its
    // limits would let NaN through.
    for (const Coordinate point : {Coordinate{nan, 0.5}, Coordinate{0.5, nan},
                                   Coordinate{infinity, 0.5}, Coordinate{0.5, infinity}}) {
        EXPECT_FALSE(square.contains(point));
    }
}

struct ShapeCase {
    const char* name;
    GeoShape shape;
    std::vector<PointCase> points;
};

// Shapes whose boxes hold points the polygons do not: a hole, a notch, two polygons across
// each other. Each shape answers twice, the second time with its box already found.
std::vector<ShapeCase> boxedShapeCases() {
    const Ring hole = {{0.4, 0.4}, {0.4, 0.6}, {0.6, 0.6}, {0.6, 0.4}};
    // The notch spans latitude 1 to 3 and longitude 1 to 2 and is open to the north, so (2, 1.5)
    // falls into it.
    const Ring notched = {{0, 0}, {0, 3}, {3, 3}, {3, 2}, {1, 2}, {1, 1}, {3, 1}, {3, 0}};
    // The two bars cross between 1 and 2 on both axes. A point in the overlap stays inside, so the
    // polygons must be tested one by one; counting the edges of both together would cancel it out.
    const Ring wide = {{1, 0}, {1, 3}, {2, 3}, {2, 0}};
    const Ring tall = {{0, 1}, {0, 2}, {3, 2}, {3, 1}};
    // Points 1e-12 beyond an edge show whether the box is widened or rounded. Points on the north
    // and east edges lie on the box but are outside, so being within the box cannot settle an
    // answer by itself.
    return {
        {"holed square",
         GeoShape{{GeoPolygon{{openSquare, hole}}}},
         {{{0.5, 0.5}, false},
          {{0.2, 0.2}, true},
          {{0, 0}, true},
          {{0, 0.999}, true},
          {{1, 0.5}, false},
          {{0.5, 1}, false},
          {{-1e-12, 0.5}, false},
          {{0.5, -1e-12}, false},
          {{0.5, 1 + 1e-12}, false},
          {{2, 2}, false}}},
        {"notched square",
         shapeOf({notched}),
         {{{2, 1.5}, false}, {{0.5, 1.5}, true}, {{2, 0.5}, true}, {{2, 2.5}, true}}},
        {"polygons across each other",
         shapeOf({wide, tall}),
         {{{1.5, 0.5}, true},
          {{0.5, 1.5}, true},
          {{1.5, 1.5}, true},
          {{0.5, 0.5}, false},
          {{2.5, 2.5}, false},
          {{3, 1.5}, false}}},
    };
}

TEST(GeoShapeTests, theBoundingBoxNeverChangesAnAnswer) {
    // The loop keeps the returned vector alive and binds by reference, so both rounds question the
    // same shape object and not a fresh copy.
    for (const auto& shapeCase : boxedShapeCases()) {
        for (int round = 0; round < 2; ++round) {
            for (const auto& item : shapeCase.points) {
                SCOPED_TRACE(testing::Message()
                             << shapeCase.name << ", round " << round << ", point "
                             << item.point.latitude << "," << item.point.longitude);
                EXPECT_EQ(shapeCase.shape.contains(item.point), item.inside);
            }
        }
    }
}

TEST(GeoShapeTests, theBoxIsNoPartOfTheValue) {
    const GeoShape fresh = shapeOf({openSquare});
    const GeoShape asked = shapeOf({openSquare});
    // Only this shape has been questioned, so it may hold a box that the other lacks. Equality and
    // hash have to ignore that.
    EXPECT_TRUE(asked.contains({0.5, 0.5}));
    EXPECT_EQ(asked, fresh);
    EXPECT_EQ(std::hash<GeoShape>{}(asked), std::hash<GeoShape>{}(fresh));

    // The copy is made after the question and then given a square from 5 to 6. A box left over
    // from the unit square would wrongly reject (5.5, 5.5).
    GeoShape moved = asked;
    moved.polygons.front().rings.front() = {{5, 5}, {5, 6}, {6, 6}, {6, 5}};
    EXPECT_TRUE(moved.contains({5.5, 5.5}));
    EXPECT_FALSE(moved.contains({0.5, 0.5}));
}

TEST(GeoShapeTests, threadsAskingAtOnceGetTheSameAnswers) {
    // The shape has not been questioned before the threads start, so their first calls may look
    // for its box at the same time.
    const GeoShape shape = shapeOf({openSquare});
    // The vector has its full size before any thread starts, because growing it would invalidate
    // the references the threads hold. Each thread writes to its own element and needs no lock.
    std::vector<int> insideCounts(4, 0);
    std::vector<std::thread> threads;
    for (auto& count : insideCounts) {
        threads.emplace_back([&shape, &count] {
            for (int index = 0; index < 1000; ++index) {
                // Adds one only when both answers are right, so a total of 1000 means that the
                // thread saw no wrong one.
                count += shape.contains({0.5, 0.5}) && !shape.contains({5, 5}) ? 1 : 0;
            }
        });
    }
    // The counts may be read only after the joins, and destroying a thread that was not joined
    // would end the program.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(insideCounts, std::vector<int>(4, 1000));
}

TEST(GeoShapeTests, jsonFormRoundTrips) {
    // The two-corner hole and the polygon without rings enclose nothing, but both must survive the
    // trip.
    const GeoShape shape{{GeoPolygon{{openSquare, {{0.4, 0.4}, {0.6, 0.6}}}}, GeoPolygon{}}};
    const nlohmann::json json = shape;
    EXPECT_EQ(json["polygons"][0]["rings"][0][1],
              nlohmann::json::parse(R"({"latitude":0,"longitude":1})"));
    EXPECT_EQ(json.get<GeoShape>(), shape);
    EXPECT_EQ(std::hash<GeoShape>{}(json.get<GeoShape>()), std::hash<GeoShape>{}(shape));
    // The rings member is required, so an empty object does not pass for a polygon without rings.
    EXPECT_THROW(nlohmann::json::parse(R"({"polygons":[{}]})").get<GeoShape>(),
                 nlohmann::json::exception);
}

} // namespace
} // namespace velmora
