#pragma once

#include "Velmora/Theme/TextStyle.h"

class QLabel;
class QString;
class QWidget;

namespace velmora {

// Plain-text labels of sheets and forms, named `name` so they can be found.
// Explanatory text in `style` and the secondary label colour, wrapping as needed.
QLabel* secondaryText(QWidget* parent, const char* name, const QString& text,
                      TextStyle style = TextStyle::caption);
// A failure shown in place, in `style` and the stale colour, wrapping as needed; hidden until
// it has a text.
QLabel* failureText(QWidget* parent, const char* name, TextStyle style);

} // namespace velmora
