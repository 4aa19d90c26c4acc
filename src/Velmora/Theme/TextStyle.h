#pragma once

#include <QFont>

namespace velmora {

// The platform's named text styles, sized relative to the application font, which plays the
// body style.
enum class TextStyle { body, callout, caption, caption2, headline };

QFont textFont(TextStyle style);
QFont textFont(TextStyle style, QFont::Weight weight);

} // namespace velmora
