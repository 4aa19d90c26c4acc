/*
 * Fills polygons with a list of active edges. The rings become edges sorted by their top; on the
 * way down, a row takes in the edges its centre line has reached, drops those it has passed and
 * sorts the places where the rest cross it. The pixels between the first and second crossing, the
 * third and fourth and so on are blended, which applies the even-odd rule to all rings together.
 */
#include "Velmora/Map/ScanlineFill.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr int rowsBetweenStopChecks = 64;

// One side of a ring, upper end first, with y growing downward. `slope` is the change of x per
// row: the side from (2, 1) to (6, 3) has slope 2 and crosses the centre of row 1, at y = 1.5, at
// x = 3.
struct Edge {
    double top;
    double bottom;
    double xAtTop;
    double slope;
};

std::vector<Edge> edgesOf(const std::vector<QPolygonF>& rings) {
    std::vector<Edge> edges;
    for (const QPolygonF& ring : rings) {
        const qsizetype count = ring.size();
        // A ring through a point at no finite place encloses nothing that could be drawn.
        const bool finite = std::all_of(ring.begin(), ring.end(), [](const QPointF& point) {
            return std::isfinite(point.x()) && std::isfinite(point.y());
        });
        if (count < 3 || !finite) {
            continue;
        }
        for (qsizetype index = 0; index < count; ++index) {
            QPointF a = ring[index];
            // The remainder joins the last point to the first, which closes an open ring. In a
            // closed ring that side has no length and is dropped as flat.
            QPointF b = ring[(index + 1) % count];
            // Flat edges cross no row.
            if (a.y() == b.y()) {
                continue;
            }
            if (a.y() > b.y()) {
                std::swap(a, b);
            }
            edges.push_back({a.y(), b.y(), a.x(), (b.x() - a.x()) / (b.y() - a.y())});
        }
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.top < b.top; });
    return edges;
}

// Source over: the premultiplied colour plus what shows through it.
class Blend {
public:
    explicit Blend(const QColor& color) : source_(qPremultiply(color.rgba())) {}

    QRgb over(QRgb destination) const {
        const unsigned keep = 255 - qAlpha(source_);
        // Adding 127 rounds to the nearest value. A part is at most `keep`, and a premultiplied
        // channel at most its alpha, so no sum exceeds 255.
        const auto part = [keep](unsigned channel) { return (channel * keep + 127) / 255; };
        return qRgba(
            qRed(source_) + part(qRed(destination)), qGreen(source_) + part(qGreen(destination)),
            qBlue(source_) + part(qBlue(destination)), qAlpha(source_) + part(qAlpha(destination)));
    }

private:
    QRgb source_;
};

// The first pixel whose centre lies at or right of `x`, within [0, limit].
int pixelFrom(double x, int limit) {
    // Clamped before the cast, as a far-off coordinate would not fit an int. An `x` of 2.5 gives
    // pixel 2, an `x` of 2.6 gives pixel 3. It serves for rows as well.
    return static_cast<int>(std::ceil(std::clamp(x - 0.5, 0.0, double(limit))));
}

// The pixels whose centres lie in [from, to).
void fillSpan(QRgb* row, int width, double from, double to, const Blend& blend) {
    const int end = pixelFrom(to, width);
    for (int x = pixelFrom(from, width); x < end; ++x) {
        row[x] = blend.over(row[x]);
    }
}

} // namespace

bool ScanlineFill::fill(QImage& image, const std::vector<QPolygonF>& rings, const QColor& color,
                        std::stop_token stop) {
    const std::vector<Edge> edges = edgesOf(rings);
    if (edges.empty() || image.isNull()) {
        return true;
    }
    const Blend blend(color);
    const int height = image.height();
    const int width = image.width();
    const int firstRow = pixelFrom(edges.front().top, height);
    std::vector<const Edge*> active;
    std::vector<double> crossings;
    std::size_t next = 0;
    for (int y = firstRow; y < height; ++y) {
        if ((y - firstRow) % rowsBetweenStopChecks == 0 && stop.stop_requested()) {
            return false;
        }
        const double centre = y + 0.5;
        // An edge counts from its top up to, but not including, its bottom. A corner exactly on a
        // centre line is thus counted once where the ring passes through it, and the crossings
        // stay paired.
        while (next < edges.size() && edges[next].top <= centre) {
            active.push_back(&edges[next++]);
        }
        std::erase_if(active, [centre](const Edge* edge) { return edge->bottom <= centre; });
        if (active.empty()) {
            if (next == edges.size()) {
                break;
            }
            // A gap between rings: edges further down are still to come.
            continue;
        }
        crossings.clear();
        for (const Edge* edge : active) {
            crossings.push_back(edge->xAtTop + (centre - edge->top) * edge->slope);
        }
        std::sort(crossings.begin(), crossings.end());
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (std::size_t pair = 0; pair + 1 < crossings.size(); pair += 2) {
            fillSpan(row, width, crossings[pair], crossings[pair + 1], blend);
        }
    }
    return true;
}

} // namespace velmora
