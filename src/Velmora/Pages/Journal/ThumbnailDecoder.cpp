#include "Velmora/Pages/Journal/ThumbnailDecoder.h"

#include <QImageReader>
#include <algorithm>
#include <system_error>

namespace velmora {

QImage ThumbnailDecoder::decode(const std::filesystem::path& file) {
    // Anything but a regular file (a pipe, a device) could block the reader or never end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return {};
    }
    QImageReader reader(QString::fromStdString(file.string()));
    reader.setAutoTransform(true);
    // The size as stored: the reader scales first and turns the image upright afterwards.
    const QSize stored = reader.size();
    if (stored.isValid() && std::max(stored.width(), stored.height()) > maxPixelSize) {
        reader.setScaledSize(stored.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio));
    }
    return reader.read();
}

} // namespace velmora
