#include "QtFuzz.h"
#include "Velmora/Map/TileImage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    velmora::fuzz::startQt();
    return 0;
}

// Any bytes as a base-map tile from the host or the cache: a tile that decodes is never larger
// than the largest tile.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velmora::TileImage;
    const QImage image = TileImage::decode(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (image.width() > TileImage::maxSide || image.height() > TileImage::maxSide) {
        __builtin_trap();
    }
    return 0;
}
