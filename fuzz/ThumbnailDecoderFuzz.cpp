#include "Velmora/Pages/Journal/ThumbnailDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Any bytes as a photo copy to make a thumbnail of. Inputs with an even first byte are laid over
// a small valid image of a format Qt reads (the byte picks it, the next one where the input goes),
// so the decoders are reached from the first run without stored seeds. A thumbnail, when one
// comes, keeps to its limits.
namespace {

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

const std::vector<QByteArray>& templates() {
    static const std::vector<QByteArray> made = [] {
        QImage image(7, 5, QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                image.setPixel(x, y, qRgba(40 * x, 50 * y, 90, 255 - 30 * x));
            }
        }
        std::vector<QByteArray> all;
        for (const char* format : {"png", "jpeg", "bmp", "ppm"}) {
            all.push_back(encoded(image, format));
        }
        // A 4 × 4 GIF (Qt writes none): a two-colour table and an LZW stream of its clear and
        // end codes.
        all.push_back(QByteArray("GIF89a\x04\x00\x04\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF"
                                 "\x2C\x00\x00\x00\x00\x04\x00\x04\x00\x00\x02\x02\x2C\x00\x00\x3B",
                                 35));
        return all;
    }();
    return made;
}

QByteArray fuzzedImage(const std::uint8_t* data, std::size_t size) {
    const QByteArray raw(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (size < 2 || data[0] % 2 == 1) {
        return raw;
    }
    QByteArray image = templates()[(data[0] / 2) % templates().size()];
    const qsizetype at = data[1] % image.size();
    const QByteArray over = raw.mid(2);
    image.replace(at, std::min(over.size(), image.size() - at), over);
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velmora::ThumbnailDecoder;
    QByteArray bytes = fuzzedImage(data, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QImage thumbnail = ThumbnailDecoder::fromDevice(buffer);
    const int longer = std::max(thumbnail.width(), thumbnail.height());
    const int shorter = std::min(thumbnail.width(), thumbnail.height());
    if (!thumbnail.isNull() && (longer > ThumbnailDecoder::maxPixelSize || shorter < 1)) {
        __builtin_trap();
    }
    return 0;
}
