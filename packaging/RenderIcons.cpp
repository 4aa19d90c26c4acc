// Renders the application icon's SVG to the PNG sizes of the hicolor icon theme, at build time,
// with the same renderer that draws the icon inside the application.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

bool renderSize(QSvgRenderer& renderer, int size, const QString& themeFolder, const QString& name) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
    }
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(themeFolder).arg(size);
    return QDir().mkpath(folder) &&
           image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

// RenderIcons SVG THEME_FOLDER NAME SIZE...
int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 5) {
        std::fputs("usage: RenderIcons SVG THEME_FOLDER NAME SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(arguments.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "RenderIcons: cannot read %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    for (qsizetype index = 4; index < arguments.size(); ++index) {
        if (!renderSize(renderer, arguments.at(index).toInt(), arguments.at(2), arguments.at(3))) {
            std::fprintf(stderr, "RenderIcons: cannot write size %s\n",
                         qPrintable(arguments.at(index)));
            return 1;
        }
    }
    return 0;
}
