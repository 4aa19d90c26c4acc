#pragma once

#include <QImage>
#include <filesystem>

namespace velmora {

// Builds photo thumbnails. Safe on any thread; called on workers only.
class ThumbnailDecoder {
public:
    ThumbnailDecoder() = delete;

    // The longest side a thumbnail gets, in pixels.
    static constexpr int maxPixelSize = 360;

    // The first image of the file, decoded from the full image (never from a preview the file
    // embeds), turned upright by its orientation tag and shrunk to at most maxPixelSize on its
    // longer side; a null image when the file is not a regular file or does not decode.
    static QImage decode(const std::filesystem::path& file);
};

} // namespace velmora
