#include "Velmora/Map/TileImage.h"

#include <QBuffer>
#include <QImageReader>

namespace velmora {
namespace {

// Megabytes a decode may allocate: a tile of the largest size with room for the reader's
// conversions, so a header that lies about the size still cannot take more.
constexpr int allocationLimitMB = 4;

bool isTileFormat(const QByteArray& format) {
    return format == "png" || format == "jpeg";
}

bool fitsTile(const QSize& size) {
    return size.isValid() && size.width() <= TileImage::maxSide &&
           size.height() <= TileImage::maxSide;
}

} // namespace

QImage TileImage::decode(QByteArrayView bytes) {
    if (bytes.isEmpty() || bytes.size() > maxBytes) {
        return {};
    }
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!isTileFormat(reader.format()) || !fitsTile(reader.size())) {
        return {};
    }
    reader.setAllocationLimit(allocationLimitMB);
    const QImage image = reader.read();
    if (image.isNull() || !fitsTile(image.size())) {
        return {};
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace velmora
