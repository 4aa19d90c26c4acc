/*
 * Keeps the base map as an image larger than the view and copies it on each paint. A first paint,
 * or a pan past the image's edge, draws a new image at once; a changed zoom or pixel ratio starts
 * a worker and scales the old image meanwhile. Tiles are collected before the worker starts, and
 * its result replaces raster_ through the delivered callback. Tiles that arrive in between go into
 * the current image and, if their level suits the job, are noted for the next one.
 */
#include "Velmora/Map/BaseMapRaster.h"

#include "Velmora/Map/MapProjection.h"
#include "Velmora/Map/TileLoader.h"
#include "Velmora/Map/WeatherMapPainter.h"

#include <QPainter>
#include <array>
#include <cmath>
#include <utility>

namespace velmora {

namespace {

const QColor landColor(232, 230, 225);
const QColor graticuleColor(200, 197, 190);
// How many levels up a loading tile looks for a tile to stand in for it.
constexpr int parentLevels = 4;

// Lines of longitude and latitude every `step` degrees, the step growing as the map zooms out.
double graticuleStep(const MapCamera& camera) {
    static constexpr std::array steps = {0.1, 0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 30.0};
    const double degreesPerPoint = 360.0 / (MapProjection::worldSize * camera.scale());
    for (double step : steps) {
        // Takes the finest step whose lines lie at least 120 points apart along the longitude. At
        // 0.01 degrees per point a step of 1 spans 100 points and one of 2 spans 200, so 2 is
        // chosen. If none is wide enough, 30 is used.
        if (step / degreesPerPoint >= 120) {
            return step;
        }
    }
    return steps.back();
}

// The part of a tile's ancestor that covers it, in the ancestor image's pixels.
QRectF partOfAncestor(const TileKey& key, const TileKey& ancestor, const QImage& image) {
    // Each level halves a tile's side. For a key two levels down at x = 14 with its ancestor at x
    // = 3, the column is 14 - 12 = 2; in a 256 pixel image the side is 64 and the part starts at
    // 128.
    const int levels = key.z - ancestor.z;
    const double side = image.width() / double(1 << levels);
    const int column = key.x - (ancestor.x << levels);
    const int row = key.y - (ancestor.y << levels);
    return {column * side, row * side, side, side};
}

// Tells whether the zoom equals the tile level within rounding error; the callers smooth the tiles
// otherwise.
bool isWholeLevel(const MapCamera& camera) {
    return std::abs(camera.zoom() - WeatherMapPainter::tileZoom(camera)) < 1e-9;
}

} // namespace

BaseMapRaster::BaseMapRaster(std::shared_ptr<MainQueue> queue, std::function<void()> ready)
    : ready_(std::move(ready)), job_(std::move(queue)) {}

void BaseMapRaster::cancelJob() {
    job_.cancel();
    // The noted tiles were meant for the cancelled image, so they are dropped with it.
    arrivedDuringJob_.clear();
}

void BaseMapRaster::paint(QPainter& painter, const MapCamera& camera, const TileLoader* tiles,
                          qreal devicePixelRatio) {
    // This is false without a raster, so the first paint draws directly and blit() has an image to
    // use.
    const bool zoomed = raster_ && (raster_->camera.zoom() != camera.zoom() ||
                                    raster_->devicePixelRatio != devicePixelRatio);
    if (zoomed) {
        drawInBackground(areaAround(camera), tiles, devicePixelRatio);
    } else {
        // Back at the image's zoom: a worker's image for another zoom must not replace it.
        cancelJob();
        if (!fits(camera, devicePixelRatio)) {
            const MapCamera area = areaAround(camera);
            raster_ = draw(area, tiles ? pieces(area, *tiles) : std::vector<TilePiece>(),
                           devicePixelRatio);
        }
    }
    blit(painter, camera);
}

MapCamera BaseMapRaster::areaAround(const MapCamera& camera) {
    // The margin counts on both sides: a view of 800 by 600 gives an area of 1056 by 856.
    const double margin = 2 * marginPoints;
    MapCamera area = camera;
    area.setViewSize(camera.width() + margin, camera.height() + margin);
    return area;
}

bool BaseMapRaster::fits(const MapCamera& camera, qreal devicePixelRatio) const {
    if (!raster_ || raster_->devicePixelRatio != devicePixelRatio ||
        raster_->camera.zoom() != camera.zoom()) {
        return false;
    }
    const MapRect covered = raster_->camera.visibleMapRect();
    const MapRect visible = camera.visibleMapRect();
    return covered.x <= visible.x && covered.y <= visible.y && covered.maxX() >= visible.maxX() &&
           covered.maxY() >= visible.maxY();
}

// The tiles are gathered here, as images shared with the loader's memory; the worker only paints.
void BaseMapRaster::drawInBackground(const MapCamera& area, const TileLoader* tiles,
                                     qreal devicePixelRatio) {
    // Repaints while the worker draws come here again. The same zoom and top left corner keep the
    // running job, which would otherwise start over at each repaint.
    if (job_.isRunning() && jobArea_ && jobArea_->zoom() == area.zoom() &&
        jobArea_->visibleMapRect().x == area.visibleMapRect().x &&
        jobArea_->visibleMapRect().y == area.visibleMapRect().y) {
        return;
    }
    cancelJob();
    jobArea_ = area;
    // The worker gets copies of the area and the tile pieces and calls only the static draw();
    // members are touched in the delivered callback alone.
    job_.start([area, devicePixelRatio, tiles, self = this,
                drawn = tiles ? pieces(area, *tiles) : std::vector<TilePiece>()](
                   std::stop_token stop, const RasterJob::Deliver& deliver) {
        Raster raster = draw(area, drawn, devicePixelRatio);
        if (stop.stop_requested()) {
            return;
        }
        // The loader outlives the raster, which delivers only while it lives.
        deliver([self, tiles, raster = std::move(raster)]() mutable {
            self->raster_ = std::move(raster);
            // The new raster is in place by now, so drawTile() paints into it. The exchange
            // empties the list for the next job.
            for (const TileKey& key : std::exchange(self->arrivedDuringJob_, {})) {
                self->drawTile(key, *tiles);
            }
            self->ready_();
        });
    });
}

// Where the view's zoom differs, the image stands in, scaled without smoothing: the sharp one
// follows from the worker.
void BaseMapRaster::blit(QPainter& painter, const MapCamera& camera) const {
    const MapRect covered = raster_->camera.visibleMapRect();
    const QPointF topLeft = camera.screenPoint({covered.x, covered.y});
    // At equal zoom the image is only moved, and whole coordinates keep it from being placed
    // between points.
    if (raster_->camera.zoom() == camera.zoom()) {
        painter.drawImage(QPointF(std::round(topLeft.x()), std::round(topLeft.y())),
                          raster_->image);
        return;
    }
    painter.drawImage(camera.screenRect(covered), raster_->image);
}

BaseMapRaster::Raster BaseMapRaster::draw(const MapCamera& camera,
                                          const std::vector<TilePiece>& tiles,
                                          qreal devicePixelRatio) {
    // Rounding up covers a fractional last pixel: 857 points at a ratio of 1.5 need 1286 pixels.
    // With the ratio set on the image, the painting below works in device-independent units.
    QImage image(static_cast<int>(std::ceil(camera.width() * devicePixelRatio)),
                 static_cast<int>(std::ceil(camera.height() * devicePixelRatio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    paintBackground(painter, camera);
    for (const TilePiece& piece : tiles) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, piece.smooth);
        painter.drawImage(piece.target, piece.image, piece.source);
    }
    // The painter must let go of the image before it is moved into the result.
    painter.end();
    return {camera, devicePixelRatio, std::move(image)};
}

void BaseMapRaster::tileArrived(const TileKey& key, const TileLoader& tiles) {
    // jobArea_ is set before a job starts, so it holds a value while one runs.
    if (job_.isRunning() && key.z == WeatherMapPainter::tileZoom(*jobArea_)) {
        arrivedDuringJob_.push_back(key);
    }
    drawTile(key, tiles);
}

void BaseMapRaster::drawTile(const TileKey& key, const TileLoader& tiles) {
    const QImage* image = tiles.tile(key);
    // A tile of another level than the image's is ignored, as is one the loader has no image for.
    if (!raster_ || image == nullptr || key.z != WeatherMapPainter::tileZoom(raster_->camera)) {
        return;
    }
    QPainter painter(&raster_->image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !isWholeLevel(raster_->camera));
    painter.drawImage(raster_->camera.alignedScreenRect(key.mapRect()), *image);
}

void BaseMapRaster::paintBackground(QPainter& painter, const MapCamera& camera) {
    const QRectF bounds(0, 0, camera.width(), camera.height());
    painter.fillRect(bounds, landColor);
    const double step = graticuleStep(camera);
    const Coordinate northWest = MapProjection::coordinate(camera.mapPoint(bounds.topLeft()));
    const Coordinate southEast = MapProjection::coordinate(camera.mapPoint(bounds.bottomRight()));
    painter.setPen(QPen(graticuleColor, 1));
    // Starts at the first multiple of the step inside the view: for -87.3 and a step of 0.5, the
    // ceiling of -174.6 is -174, which gives -87.
    for (double lon = std::ceil(northWest.longitude / step) * step; lon <= southEast.longitude;
         lon += step) {
        const double x = std::round(camera.screenPoint(MapProjection::mapPoint({0, lon})).x());
        // The half point puts the middle of a line one point wide in the middle of a pixel at a
        // ratio of 1, so it does not spread over two.
        painter.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, bounds.height()));
    }
    // Latitude grows northwards while y grows downwards, so the loop runs from the bottom edge to
    // the top.
    for (double lat = std::ceil(southEast.latitude / step) * step; lat <= northWest.latitude;
         lat += step) {
        const double y = std::round(camera.screenPoint(MapProjection::mapPoint({lat, 0})).y());
        painter.drawLine(QPointF(0, y + 0.5), QPointF(bounds.width(), y + 0.5));
    }
}

// Each visible tile in memory, else the part of the nearest ancestor in memory that covers it.
std::vector<BaseMapRaster::TilePiece> BaseMapRaster::pieces(const MapCamera& camera,
                                                            const TileLoader& tiles) {
    const bool exact = isWholeLevel(camera);
    std::vector<TilePiece> found;
    for (const TileKey& key : WeatherMapPainter::visibleTiles(camera)) {
        const QRectF target = camera.alignedScreenRect(key.mapRect());
        if (const QImage* image = tiles.tile(key)) {
            found.push_back({target, *image, image->rect(), !exact});
            continue;
        }
        std::optional<TileKey> ancestor = key.parent();
        // The search ends at the first ancestor found, the sharpest available. When none is found
        // the tile gets no piece and the background shows through.
        for (int level = 0; ancestor && level < parentLevels;
             ++level, ancestor = ancestor->parent()) {
            if (const QImage* image = tiles.tile(*ancestor)) {
                found.push_back({target, *image, partOfAncestor(key, *ancestor, *image), true});
                break;
            }
        }
    }
    return found;
}

} // namespace velmora
