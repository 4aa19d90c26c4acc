#include "Velmora/Map/ScanlineFill.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <stop_token>
#include <vector>

namespace velmora {
namespace {

QImage blank(int width = 40, int height = 40) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

bool isFilled(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y)) != 0;
}

// A bow tie: two triangles standing on the left and right sides, meeting at (20, 20). The
// even-odd rule fills both and nothing above or below the crossing.
TEST(ScanlineFillTests, ABowTieFillsBothLobesByTheEvenOddRule) {
    QImage image = blank();
    const QPolygonF bowTie({{0, 0}, {40, 40}, {40, 0}, {0, 40}});
    ASSERT_TRUE(ScanlineFill::fill(image, {bowTie}, Qt::blue));
    struct Case {
        int x;
        int y;
        bool filled;
    };
    const Case cases[] = {
        {4, 20, true},   // the left lobe
        {35, 20, true},  // the right lobe
        {20, 4, false},  // above the crossing
        {20, 35, false}, // below the crossing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isFilled(image, c.x, c.y), c.filled) << c.x << ", " << c.y;
    }
    EXPECT_EQ(image.pixelColor(4, 20), QColor(Qt::blue));
}

TEST(ScanlineFillTests, AHoleStaysClearAndTranslucentColoursBlendOver) {
    QImage image = blank();
    image.fill(QColor(255, 0, 0));
    const QPolygonF outer({{0, 0}, {40, 0}, {40, 40}, {0, 40}});
    const QPolygonF hole({{10, 10}, {30, 10}, {30, 30}, {10, 30}});
    QColor halfBlue(0, 0, 255);
    halfBlue.setAlphaF(0.5f);
    ASSERT_TRUE(ScanlineFill::fill(image, {outer, hole}, halfBlue));
    EXPECT_EQ(image.pixelColor(20, 20), QColor(255, 0, 0));
    const QColor blended = image.pixelColor(5, 5);
    EXPECT_NEAR(blended.red(), 128, 1);
    EXPECT_NEAR(blended.blue(), 128, 1);
    EXPECT_EQ(blended.alpha(), 255);
}

// Rings far beyond the image, through points at infinity or with too few points draw nothing
// wrong and stop.
TEST(ScanlineFillTests, FarAndBrokenRingsAreClippedOrSkipped) {
    QImage image = blank();
    constexpr double huge = 1e300;
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<QPolygonF> rings = {
        QPolygonF({{-huge, -huge}, {huge, -huge}, {huge, 20.5}, {-huge, 20.5}}),
        QPolygonF({{0, 0}, {inf, 10}, {5, 30}}),
        QPolygonF({{0, 0}, {40, 40}}),
    };
    ASSERT_TRUE(ScanlineFill::fill(image, rings, Qt::blue));
    EXPECT_TRUE(isFilled(image, 20, 10));
    EXPECT_FALSE(isFilled(image, 20, 30));
}

TEST(ScanlineFillTests, AStoppedFillEndsEarly) {
    QImage image = blank(400, 400);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(ScanlineFill::fill(image, {QPolygonF({{0, 0}, {400, 0}, {400, 400}})}, Qt::blue,
                                    stop.get_token()));
}

} // namespace
} // namespace velmora
