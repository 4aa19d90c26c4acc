#pragma once

#include <QByteArrayView>
#include <QImage>

namespace velmora {

// A base-map tile as it comes from the host or the cache: a PNG or JPEG of at most
// `maxSide` × `maxSide` pixels in at most `maxBytes`. The size is read from the image's header
// before any pixel is decoded, so a huge image costs nothing; anything else is no tile.
class TileImage {
public:
    static constexpr int maxSide = 512;
    static constexpr qsizetype maxBytes = 1024 * 1024;

    // The tile, premultiplied ARGB; null when the bytes are no tile.
    static QImage decode(QByteArrayView bytes);
};

} // namespace velmora
