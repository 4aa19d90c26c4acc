#pragma once

#include <QIODevice>
#include <QImage>
#include <filesystem>
#include <stop_token>

namespace velmora {

// Builds photo thumbnails. Safe on any thread; called on workers only.
class ThumbnailDecoder {
public:
    ThumbnailDecoder() = delete;

    // The longest side a thumbnail gets, in pixels.
    static constexpr int maxPixelSize = 360;
    // The most pixels a photo's header may name (16384 × 16384); a larger one is not decoded.
    static constexpr qint64 maxSourcePixels = 16384LL * 16384LL;
    // What one decode may allocate for its image, in MiB.
    static constexpr int allocationLimitMB = 128;

    // The first image of the file, decoded from the full image (never from a preview the file
    // embeds), turned upright by its orientation tag and shrunk to at most maxPixelSize on its
    // longer side. A null image when the file is not a regular file, does not decode, names no
    // size or one above maxSourcePixels in its header, needs more than the allocation limit, or
    // when `stop` is requested before the decode ends: the decode then stops at its next read.
    static QImage decode(const std::filesystem::path& file, std::stop_token stop = {});
    // What decode gives for the image an open device holds, read from its start.
    static QImage fromDevice(QIODevice& device);

    // The size a thumbnail of an image of `stored` pixels gets: at most maxPixelSize on its
    // longer side, at least one pixel on each.
    static QSize thumbnailSize(const QSize& stored);
};

} // namespace velmora
