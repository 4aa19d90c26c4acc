/*
 * Checks that a saved window frame which Qt agrees to restore ends up wholly inside the screen
 * after clamping; unreadable input, an empty frame or one Qt rejects ends the run early.
 */
#include "QtFuzz.h"
#include "Velmora/Shell/WindowState.h"

#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    velmora::fuzz::startQt();
    return 0;
}

// Any bytes as "window-state.json": whatever frame it restores is kept within the screen.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using velmora::WindowState;
    const auto state =
        WindowState::read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!state || state->frame.isEmpty()) {
        return 0;
    }
    QWidget window;
    if (!window.restoreGeometry(state->frame)) {
        return 0;
    }
    // The top edge is 30 rather than 0, so a clamp that took the screen to start at the origin can
    // be caught.
    const QRect screen(0, 30, 1600, 970);
    if (!screen.contains(WindowState::clampedFrame(window.frameGeometry(), screen))) {
        __builtin_trap();
    }
    return 0;
}
