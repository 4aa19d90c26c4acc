#pragma once

#include <QColor>
#include <QImage>
#include <QImageIOHandler>
#include <QImageWriter>
#include <QString>
#include <filesystem>
#include <fstream>
#include <string>

namespace velmora::test {

// A JPEG of `width` × `height` pixels whose left half is red and right half blue, optionally with
// an orientation tag, so a test can tell which way round it was decoded.
inline std::filesystem::path
writeJPEG(const std::filesystem::path& file, int width, int height,
          QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width / 2; ++x) {
            image.setPixelColor(x, y, Qt::red);
        }
    }
    QImageWriter writer(QString::fromStdString(file.string()), "jpeg");
    writer.setTransformation(orientation);
    writer.write(image);
    return file;
}

inline std::filesystem::path writeText(const std::filesystem::path& file,
                                       const std::string& text = "not a picture") {
    std::ofstream(file) << text;
    return file;
}

} // namespace velmora::test
