#pragma once

namespace velmora {

// A colour as red, green and blue components from 0 to 1.
struct RGBColor {
    double red = 0;
    double green = 0;
    double blue = 0;

    bool operator==(const RGBColor&) const = default;
};

} // namespace velmora
