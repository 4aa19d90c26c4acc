/*
 * Feeds images encoded in memory and malformed bodies to TileImage::decode, and checks which of
 * them give a non-null image and that those come out as premultiplied ARGB.
 */
#include "Velmora/Map/TileImage.h"
#include "Velmora/Support/QtTestApplication.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <string>

namespace velmora {
namespace {

// QImage::save picks the encoder by the format name, and the buffer has to be open for writing
// before it can take the bytes.
QByteArray encoded(QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(120, 160, 200));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

TEST(TileImage, OnlyPNGAndJPEGTilesOfAtMostTheLargestSideDecode) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool decodes;
    };
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='256' height='256'>"
                           "<rect width='256' height='256'/></svg>";
    // 513 by 1 and 1 by 513 each pass the limit on one side only, so width and height are tested
    // apart. The last case is a whole PNG with maxBytes zeros after it, which makes it longer than
    // maxBytes by the length of the PNG.
    const Case cases[] = {
        {"a 256 PNG", encoded({256, 256}, "PNG"), true},
        {"a 512 PNG", encoded({512, 512}, "PNG"), true},
        {"a 256 JPEG", encoded({256, 256}, "JPEG"), true},
        {"one column too wide", encoded({513, 1}, "PNG"), false},
        {"one row too high", encoded({1, 513}, "PNG"), false},
        {"far too large", encoded({2000, 2000}, "PNG"), false},
        {"a BMP", encoded({256, 256}, "BMP"), false},
        {"an SVG", svg, false},
        {"cut short", encoded({256, 256}, "PNG").left(40), false},
        {"no bytes", QByteArray(), false},
        {"more than the largest body",
         encoded({256, 256}, "PNG") + QByteArray(TileImage::maxBytes, '\0'), false},
    };
    for (const Case& c : cases) {
        const QImage image = TileImage::decode(c.bytes);
        EXPECT_EQ(!image.isNull(), c.decodes) << c.name;
        if (!image.isNull()) {
            EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied) << c.name;
        }
    }
}

} // namespace
} // namespace velmora
