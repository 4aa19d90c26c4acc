#pragma once

#include <vector>

class QWidget;

namespace velmora {

// Where Tab (`forward`) or Shift+Tab moves the focus from the focused widget of `window`: to the
// next widget that Qt would stop at, taken region by region in the order of `regions` (each a
// widget whose descendants go together), and in Qt's focus chain order inside a region; widgets
// outside every region come last. Qt's chain follows the order in which widgets were made, so a
// page or a row made later would otherwise come after everything else. None without any stop.
QWidget* nextTabStop(QWidget& window, const std::vector<const QWidget*>& regions, bool forward);

} // namespace velmora
