#include "Velmora/Pages/Journal/ThumbnailDecoder.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

namespace velmora {
namespace {

// A file that gives nothing more once its decode is no longer wanted: the decoder fails at its
// next read instead of running to the end. Unbuffered, so every read of the decoder asks.
class StoppableFile : public QFile {
public:
    StoppableFile(const QString& name, std::stop_token stop)
        : QFile(name), stop_(std::move(stop)) {}

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (stop_.stop_requested()) {
            return -1;
        }
        return QFile::readData(data, maxSize);
    }

private:
    std::stop_token stop_;
};

bool isWithinLimit(const QSize& stored) {
    return stored.isValid() && !stored.isEmpty() &&
           qint64(stored.width()) * stored.height() <= ThumbnailDecoder::maxSourcePixels;
}

} // namespace

QSize ThumbnailDecoder::thumbnailSize(const QSize& stored) {
    const int longer = std::max(stored.width(), stored.height());
    if (longer <= maxPixelSize) {
        return stored;
    }
    const double scale = double(maxPixelSize) / longer;
    const auto side = [scale](int pixels) {
        return std::max(1, static_cast<int>(std::lround(pixels * scale)));
    };
    return {side(stored.width()), side(stored.height())};
}

QImage ThumbnailDecoder::decode(const std::filesystem::path& file, std::stop_token stop) {
    // Anything but a regular file (a pipe, a device) could block the reader or never end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) || stop.stop_requested()) {
        return {};
    }
    StoppableFile device(QString::fromStdString(file.string()), stop);
    if (!device.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return {};
    }
    QImage image = fromDevice(device);
    if (stop.stop_requested()) {
        return {};
    }
    return image;
}

QImage ThumbnailDecoder::fromDevice(QIODevice& device) {
    QImageReader reader(&device);
    reader.setAllocationLimit(allocationLimitMB);
    reader.setAutoTransform(true);
    // The size as stored: the reader scales first and turns the image upright afterwards.
    const QSize stored = reader.size();
    if (!isWithinLimit(stored)) {
        return {};
    }
    reader.setScaledSize(thumbnailSize(stored));
    return reader.read();
}

} // namespace velmora
