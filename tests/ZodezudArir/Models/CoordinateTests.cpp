/*
 * Checks a pair of latitude and longitude: its range test, distance and bearing on a sphere, web
 * map projection, text form, equality, hashing and JSON form. Two real places serve as everyday
 * input, while round coordinates give results that can be worked out by hand. The calculations
 * carry NaN through instead of refusing it, so a caller who needs usable numbers has to ask
 * isValid first.
 */
#include "ZodezudArir/Models/Coordinate.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <unordered_set>
#include <vector>

namespace velmora {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double pi = std::numbers::pi;

const Coordinate buffalo{42.8864, -78.8784};
const Coordinate niagaraFalls{43.0962, -79.0377};

TEST(CoordinateTests, validityBoundsAreInclusiveAndNeedFiniteValues) {
    const std::vector<std::pair<Coordinate, bool>> cases = {
        {{90, 180}, true},      {{-90, -180}, true},     {{0, 0}, true},    {{90.0001, 0}, false},
        {{0, 180.0001}, false}, {{-90.0001, 0}, false},  {{nan, 0}, false}, {{0, nan}, false},
        {{infinity, 0}, false}, {{0, -infinity}, false},
    };
    for (const auto& [coordinate, valid] : cases) {
        SCOPED_TRACE(testing::Message() << coordinate.latitude << "," << coordinate.longitude);
        EXPECT_EQ(coordinate.isValid(), valid);
    }
}

TEST(CoordinateTests, greatCircleDistances) {
    EXPECT_NEAR(buffalo.distance(niagaraFalls), 26690, 10);
    const Coordinate origin{0, 0};
    const Coordinate oneNorth{1, 0};
    const Coordinate antimeridian{0, 180};
    // One degree is 1/360 of the circumference: pi * 12742017.6 / 360 is about 111195 metres,
    // within the tolerance of 10.
    EXPECT_NEAR(origin.distance(oneNorth), 111200, 10);
    // 12742017.6 acts as the diameter of the sphere in metres, so half the circumference is pi
    // times half of it.
    EXPECT_DOUBLE_EQ(origin.distance(antimeridian), pi * 12742017.6 / 2);
    EXPECT_EQ(buffalo.distance(buffalo), 0);
    EXPECT_DOUBLE_EQ(buffalo.distance(niagaraFalls), niagaraFalls.distance(buffalo));
}

// Rounding pushes the haversine term just above 1 for some antipodal pairs; the distance must
// still be half the circumference rather than NaN.
TEST(CoordinateTests, antipodalPointsAreHalfTheCircumferenceApart) {
    for (const Coordinate point :
         {Coordinate{-12, -179}, Coordinate{-12, -88}, Coordinate{-12, -101}, Coordinate{45, 45}}) {
        // The opposite point mirrors the latitude and shifts the longitude by 180 towards the
        // other sign, which keeps it in range: -179 becomes 1 and 45 becomes -135.
        const Coordinate opposite{-point.latitude, point.longitude > 0 ? point.longitude - 180
                                                                       : point.longitude + 180};
        SCOPED_TRACE(point.nwsPointString());
        EXPECT_NEAR(point.distance(opposite), pi * 12742017.6 / 2, 1e-3);
    }
}

TEST(CoordinateTests, initialBearings) {
    const Coordinate origin{0, 0};
    const Coordinate north{1, 0};
    const Coordinate east{0, 1};
    EXPECT_DOUBLE_EQ(origin.bearing(north), 0);
    EXPECT_DOUBLE_EQ(origin.bearing(east), 90);
    EXPECT_DOUBLE_EQ(north.bearing(origin), 180);
    // Bearings stay within one turn, so due west is 270 and not -90.
    EXPECT_DOUBLE_EQ(east.bearing(origin), 270);
    const Coordinate from{42.88, -78.91};
    const Coordinate to{41.68, -83.33};
    EXPECT_NEAR(from.bearing(to), 251.346, 1e-3);
    // There is no direction from a point to itself; the result is fixed at 0.
    EXPECT_EQ(buffalo.bearing(buffalo), 0);
}

TEST(CoordinateTests, calculationsPassNaNOn) {
    const Coordinate broken{nan, 0};
    EXPECT_TRUE(std::isnan(broken.distance(buffalo)));
    EXPECT_TRUE(std::isnan(buffalo.bearing(broken)));
    // The latitude limit has to let NaN pass. Answering with the edge of the map would show a
    // broken coordinate as a real place.
    EXPECT_TRUE(std::isnan(broken.webMercator().y));
    // Sine and cosine of infinity are NaN, so an infinite longitude ends as NaN too.
    EXPECT_TRUE(std::isnan(Coordinate{0, infinity}.bearing(buffalo)));
}

TEST(CoordinateTests, nwsPointStringHasFourDecimals) {
    // A value that rounds to zero keeps its sign, so -0.00001 is written as -0.0000. Trailing
    // zeros stay as well.
    const std::vector<std::pair<Coordinate, std::string>> cases = {
        {buffalo, "42.8864,-78.8784"},
        {{43, -79}, "43.0000,-79.0000"},
        {{0, 0}, "0.0000,0.0000"},
        {{-0.00001, 0.00005}, "-0.0000,0.0001"},
        {{42.123456, -78.98765}, "42.1235,-78.9877"},
    };
    for (const auto& [coordinate, text] : cases) {
        EXPECT_EQ(coordinate.nwsPointString(), text);
    }
}

TEST(CoordinateTests, webMercatorLimitsTheLatitude) {
    // Web Mercator uses a sphere with a radius of 6378137 metres, so its square map ends about
    // 20037508 metres from the centre on both axes.
    const double edge = pi * 6378137;
    const auto northEast = Coordinate{90, 180}.webMercator();
    EXPECT_DOUBLE_EQ(northEast.x, edge);
    // A pole would project to infinity, so the latitude is cut off near the corner of the square.
    // The cut leaves y between 0.0001 and 0.0003 metres beyond x.
    EXPECT_NEAR(northEast.y - northEast.x, 0.0002, 0.0001);
    const auto southWest = Coordinate{-90, -180}.webMercator();
    EXPECT_DOUBLE_EQ(southWest.x, -edge);
    EXPECT_NEAR(southWest.y, -northEast.y, 1e-6);
    const auto origin = Coordinate{0, 0}.webMercator();
    EXPECT_EQ(origin.x, 0);
    EXPECT_NEAR(origin.y, 0, 1e-9);
    const Coordinate beyondTheEdge{0, 200};
    // Longitude is neither limited nor wrapped, so 200 degrees lands east of the edge.
    EXPECT_GT(beyondTheEdge.webMercator().x, edge);
    const Coordinate infinitelySouth{-infinity, 0};
    // Unlike NaN, an infinite latitude is caught by the limit and gives the same y as the pole.
    EXPECT_DOUBLE_EQ(infinitelySouth.webMercator().y, southWest.y);
}

TEST(CoordinateTests, equalityAndHashingFollowFloatingPointEquality) {
    const Coordinate zero{0, 0};
    const Coordinate negativeZero{-0.0, -0.0};
    EXPECT_EQ(zero, negativeZero);
    // Equal keys must hash alike. If the differing bits of 0.0 and -0.0 reached the hash, an
    // unordered_set could hold both.
    EXPECT_EQ(std::hash<Coordinate>{}(zero), std::hash<Coordinate>{}(negativeZero));
    EXPECT_NE((Coordinate{nan, 0}), (Coordinate{nan, 0}));
    const std::unordered_set<Coordinate> set = {buffalo, niagaraFalls, buffalo};
    EXPECT_EQ(set.size(), 2u);
}

TEST(CoordinateTests, jsonFormRoundTripsUnderItsTwoKeys) {
    const nlohmann::json json = buffalo;
    EXPECT_EQ(json, nlohmann::json::parse(R"({"latitude":42.8864,"longitude":-78.8784})"));
    EXPECT_EQ(json.get<Coordinate>(), buffalo);
    const auto withExtra =
        nlohmann::json::parse(R"({"latitude":1,"longitude":2,"altitude":3})").get<Coordinate>();
    EXPECT_EQ(withExtra, (Coordinate{1, 2}));
}

TEST(CoordinateTests, jsonWithoutANumberForEitherKeyFails) {
    // Nothing is converted to a number here: text, null and a boolean are refused, and so is an
    // array, which has no keys.
    for (const char* text : {
             R"({"latitude":1})",
             R"({"longitude":1})",
             R"({"latitude":"1","longitude":2})",
             R"({"latitude":1,"longitude":null})",
             R"({"latitude":true,"longitude":2})",
             R"([1,2])",
         }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(nlohmann::json::parse(text).get<Coordinate>(), nlohmann::json::exception);
    }
}

} // namespace
} // namespace velmora
