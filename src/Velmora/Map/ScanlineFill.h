#pragma once

#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <stop_token>
#include <vector>

namespace velmora {

// Fills rings by the even-odd rule straight into a premultiplied image, one row of pixels at a
// time, without smoothing the edges. Each row costs the edges that cross it, so a ring that
// crosses itself many times costs no more than a plain ring of as many points, unlike the
// smoothing rasteriser, which slows down with every crossing.
class ScanlineFill {
public:
    // `image` holds premultiplied ARGB32 pixels. `rings` are in the image's pixels and may be open
    // or closed; pixels whose centres lie inside take `color` over what they held. Returns false,
    // leaving the image part filled, once `stop` is triggered.
    static bool fill(QImage& image, const std::vector<QPolygonF>& rings, const QColor& color,
                     std::stop_token stop = {});
};

} // namespace velmora
