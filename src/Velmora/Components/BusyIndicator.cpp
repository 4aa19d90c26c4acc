/*
 * Builds a progress bar that shows activity without an amount; showing it is left to the caller.
 */
#include "Velmora/Components/BusyIndicator.h"

#include <QProgressBar>

namespace velmora {

QProgressBar* busyIndicator(QWidget* parent) {
    constexpr int width = 48;
    auto* indicator = new QProgressBar(parent);
    indicator->setObjectName(QStringLiteral("progress"));
    // A minimum and maximum of 0 make Qt draw a moving busy bar.
    indicator->setRange(0, 0);
    indicator->setTextVisible(false);
    indicator->setFixedWidth(width);
    indicator->hide();
    return indicator;
}

} // namespace velmora
