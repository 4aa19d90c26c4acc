#pragma once

#include "Velmora/Support/QtTestApplication.h"

#include <QCoreApplication>
#include <QDialog>
#include <QWidget>
#include <chrono>

namespace velmora::test {

// The sheet of that name over `window` once it is presented: a sheet waits until its window is on
// screen, which a busy X server reports late. Null when it does not come within a generous bound.
inline QDialog* presentedSheet(const QWidget& window, const char* name) {
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    QDialog* sheet = nullptr;
    while ((sheet = window.findChild<QDialog*>(QString::fromLatin1(name))) == nullptr &&
           std::chrono::steady_clock::now() < giveUpAt) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    drainEvents();
    return sheet;
}

} // namespace velmora::test
