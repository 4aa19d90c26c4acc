/*
 * Checks the arithmetic between geographic coordinates, points on a square world map and screen
 * pixels. The projection tests pin down the world's layout and its inverse; the camera tests then
 * set a view size and region and compare the visible rectangle, corners, zoom and panning with
 * values worked out by hand or through the projection. No widget is involved. Results are compared
 * within small tolerances, except where clamping has to give an exact limit.
 */
#include "Velmora/Map/MapCamera.h"
#include "Velmora/Map/MapProjection.h"
#include "ZodezudArir/Models/MercatorBox.h"

#include <cmath>
#include <gtest/gtest.h>

namespace velmora {
namespace {

constexpr double world = MapProjection::worldSize;

// Goes to map points and back. The last longitude is 179.999 because 180 and -180 are the same
// meridian, and -180 has to come back as itself.
TEST(MapProjectionTests, CoordinatesRoundTripOverTheWholeLatitudeRange) {
    for (double latitude = -MapProjection::maxLatitude; latitude <= MapProjection::maxLatitude;
         latitude += 0.37) {
        for (double longitude : {-180.0, -78.75, -0.001, 0.0, 45.5, 179.999}) {
            const Coordinate back =
                MapProjection::coordinate(MapProjection::mapPoint({latitude, longitude}));
            EXPECT_NEAR(back.latitude, latitude, 1e-9) << latitude << ", " << longitude;
            EXPECT_NEAR(back.longitude, longitude, 1e-9) << latitude << ", " << longitude;
        }
    }
}

// x grows eastward from longitude -180 and y grows southward from the top latitude. Longitude 90
// is (90 + 180) / 360 = 0.75 of the width.
TEST(MapProjectionTests, MapPointsFollowTheWorldLayout) {
    struct Case {
        Coordinate coordinate;
        MapPoint expected;
    };
    const Case cases[] = {
        {{0, 0}, {world / 2, world / 2}},
        {{0, -180}, {0, world / 2}},
        {{0, 90}, {world * 0.75, world / 2}},
        {{MapProjection::maxLatitude, 0}, {world / 2, 0}},
        {{-MapProjection::maxLatitude, 0}, {world / 2, world}},
        // Beyond the edges a latitude is taken at the edge.
        {{89.9, 0}, {world / 2, 0}},
    };
    for (const auto& c : cases) {
        const MapPoint point = MapProjection::mapPoint(c.coordinate);
        EXPECT_NEAR(point.x, c.expected.x, 1e-3) << c.coordinate.latitude;
        // Wider than the tolerance for x, since y goes through the non-linear latitude formula.
        EXPECT_NEAR(point.y, c.expected.y, 1e-1) << c.coordinate.latitude;
    }
}

MapCamera sizedCamera(double width, double height) {
    MapCamera camera;
    camera.setViewSize(width, height);
    return camera;
}

TEST(MapCameraTests, RegionFitsBothSpansAroundItsCentre) {
    struct Case {
        double width;
        double height;
        MapCamera::Region region;
    };
    // At latitude 42.75 a degree of latitude is drawn about 1.36 times as long as one of
    // longitude, so 2.6 degrees take the room of about 3.5. In 1200 by 900 the height is the
    // tighter limit; with a width of 400 it is the width.
    const Case cases[] = {
        {1200, 900, {{42.75, -78.75}, 2.6, 3.4}}, // Western New York: the latitude span decides
        {400, 900, {{42.75, -78.75}, 2.6, 3.4}},  // a narrow map: the longitude span decides
        {1360, 860, {{43.0, -78.0}, 0.9, 1.17}},
    };
    // True when the visible rectangle reaches the region's four edges. For the first case those
    // are latitudes 41.45 to 44.05 and longitudes -80.45 to -77.05. The small allowance absorbs
    // rounding at an edge that just touches.
    const auto showsRegion = [](const MapCamera& camera, const MapCamera::Region& region) {
        const MapRect visible = camera.visibleMapRect();
        const Coordinate northWest = MapProjection::coordinate({visible.x, visible.y});
        const Coordinate southEast = MapProjection::coordinate({visible.maxX(), visible.maxY()});
        const double half = 1e-9;
        return northWest.latitude >= region.center.latitude + region.latitudeSpan / 2 - half &&
               southEast.latitude <= region.center.latitude - region.latitudeSpan / 2 + half &&
               northWest.longitude <= region.center.longitude - region.longitudeSpan / 2 + half &&
               southEast.longitude >= region.center.longitude + region.longitudeSpan / 2 - half;
    };
    for (const auto& c : cases) {
        MapCamera camera = sizedCamera(c.width, c.height);
        camera.setRegion(c.region);
        EXPECT_TRUE(showsRegion(camera, c.region)) << c.width;
        // The closest zoom: a little closer and part of the region is cut off.
        MapCamera closer = camera;
        closer.setZoom(camera.zoom() + 0.001);
        EXPECT_FALSE(showsRegion(closer, c.region)) << c.width;
        // The region's centre coordinate is the view's centre, although Mercator draws the
        // northern half of the latitude span taller than the southern.
        const Coordinate centre = MapProjection::coordinate(camera.center());
        EXPECT_NEAR(centre.latitude, c.region.center.latitude, 1e-9);
        EXPECT_NEAR(centre.longitude, c.region.center.longitude, 1e-9);
    }
}

TEST(MapCameraTests, RegionAskedBeforeTheMapHasASizeIsShownOnceItHasOne) {
    MapCamera camera;
    const MapCamera::Region region{{42.75, -78.75}, 2.6, 3.4};
    camera.setRegion(region);
    // Without a view size nothing is visible yet, but the region has to be remembered until
    // setViewSize.
    EXPECT_TRUE(camera.visibleMapRect().isEmpty());
    camera.setViewSize(1200, 900);

    MapCamera expected = sizedCamera(1200, 900);
    expected.setRegion(region);
    EXPECT_EQ(camera.center(), expected.center());
    EXPECT_DOUBLE_EQ(camera.zoom(), expected.zoom());
}

TEST(MapCameraTests, VisibleRectangleAndMercatorBoxAgreeOnTheCorners) {
    MapCamera camera = sizedCamera(1200, 900);
    camera.setRegion({{42.75, -78.75}, 2.6, 3.4});
    const MapRect visible = camera.visibleMapRect();
    // The scale is screen pixels per map point, so dividing by it turns the view size into map
    // points.
    EXPECT_NEAR(visible.width, 1200 / camera.scale(), 1e-6);
    EXPECT_NEAR(visible.height, 900 / camera.scale(), 1e-6);

    // The screen's corners are the rectangle's corners.
    const MapPoint topLeft = camera.mapPoint({0, 0});
    const MapPoint bottomRight = camera.mapPoint({1200, 900});
    EXPECT_NEAR(topLeft.x, visible.x, 1e-6);
    EXPECT_NEAR(topLeft.y, visible.y, 1e-6);
    EXPECT_NEAR(bottomRight.x, visible.maxX(), 1e-6);
    EXPECT_NEAR(bottomRight.y, visible.maxY(), 1e-6);

    // South-west is (x, y + height), north-east (x + width, y); the box in metres is the same
    // rectangle scaled from map points.
    const MercatorBox box(MapProjection::coordinate({visible.x, visible.maxY()}),
                          MapProjection::coordinate({visible.maxX(), visible.y}));
    // The world's full width in metres over its width in map points.
    const double metresPerPoint = 2 * 20037508.342789244 / world;
    EXPECT_NEAR(box.minX, (visible.x - world / 2) * metresPerPoint, 1e-3);
    EXPECT_NEAR(box.maxX, (visible.maxX() - world / 2) * metresPerPoint, 1e-3);
    // Map points count down from the top while metres count up to the north, so the sign turns and
    // the rectangle's top edge becomes maxY.
    EXPECT_NEAR(box.maxY, (world / 2 - visible.y) * metresPerPoint, 1e-3);
    EXPECT_NEAR(box.minY, (world / 2 - visible.maxY()) * metresPerPoint, 1e-3);
}

TEST(MapCameraTests, ZoomKeepsThePointUnderTheAnchor) {
    MapCamera camera = sizedCamera(800, 600);
    camera.setRegion({{42.75, -78.75}, 2.6, 3.4});
    // Away from the view's centre, where zooming about the centre would visibly move the point.
    const QPointF anchor(130, 470);
    const MapPoint under = camera.mapPoint(anchor);
    // The same map point is checked after whole, fractional and outward steps in a row, so a drift
    // would add up.
    for (double levels : {1.0, 0.5, -1.5}) {
        camera.zoomBy(levels, anchor);
        const QPointF after = camera.screenPoint(under);
        EXPECT_NEAR(after.x(), anchor.x(), 1e-6) << levels;
        EXPECT_NEAR(after.y(), anchor.y(), 1e-6) << levels;
    }
}

TEST(MapCameraTests, PanMovesTheWorldWithThePointer) {
    MapCamera camera = sizedCamera(800, 600);
    camera.setRegion({{42.75, -78.75}, 2.6, 3.4});
    const MapPoint point = camera.mapPoint({400, 300});
    // Screen y grows downward, so -40 moves the map up: the point at (400, 300) ends at (425,
    // 260).
    camera.panBy(25, -40);
    const QPointF moved = camera.screenPoint(point);
    EXPECT_NEAR(moved.x(), 425, 1e-6);
    EXPECT_NEAR(moved.y(), 260, 1e-6);
}

TEST(MapCameraTests, ZoomAndCentreStayInsideTheirRange) {
    MapCamera camera = sizedCamera(800, 600);
    camera.setZoom(40);
    EXPECT_EQ(camera.zoom(), MapCamera::maxZoom);
    camera.setZoom(-3);
    EXPECT_EQ(camera.zoom(), MapCamera::minZoom);
    // A centre outside the world is brought to the nearest edge, not wrapped round to the other
    // side.
    camera.setCenter({-5, world + 5});
    EXPECT_EQ(camera.center(), (MapPoint{0, world}));
}

} // namespace
} // namespace velmora
