#pragma once

class QFont;
class QLabel;
class QWidget;

namespace velmora {

// A label that shows its text as given (never as rich text), named `name` so it can be found.
QLabel* plainLabel(QWidget* parent, const char* name);
QLabel* plainLabel(QWidget* parent, const char* name, const QFont& font);

} // namespace velmora
