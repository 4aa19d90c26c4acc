#pragma once

#include <QFont>

namespace velmora {

// A font of a fixed size from the 13-point desktop layout (such as the inspector's 52-point
// temperature), scaled like the named text styles so it keeps its proportion to the application
// font.
QFont displayFont(double points, QFont::Weight weight);

} // namespace velmora
