#pragma once

class QProgressBar;
class QWidget;

namespace velmora {

// A small indeterminate progress indicator named "progress", hidden until work runs.
QProgressBar* busyIndicator(QWidget* parent);

} // namespace velmora
