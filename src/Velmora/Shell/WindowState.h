#pragma once

#include <QByteArray>
#include <QRect>
#include <filesystem>
#include <optional>
#include <string_view>

namespace velmora {

// Where the main window was and how its columns were split, kept between runs in a small file
// of the application's own in the data folder ("window-state.json", 0600, replaced atomically).
// It is no user data: a file that does not read is simply not used.
struct WindowState {
    // Qt's own record of the frame (QWidget::saveGeometry), which knows screens and maximising.
    QByteArray frame;
    std::optional<int> sidebarWidth;
    std::optional<int> inspectorWidth;

    static std::filesystem::path file(const std::filesystem::path& dataFolder);
    // None when there is no file or it does not read. Temporaries that saves killed half-way
    // left are swept first, as the data files' are.
    static std::optional<WindowState> load(const std::filesystem::path& file);
    // The state a file's text holds; none when it does not read.
    static std::optional<WindowState> read(std::string_view text);
    // Throws std::filesystem::filesystem_error.
    void save(const std::filesystem::path& file) const;

    // `frame` shrunk and moved as little as needed to lie within `available`: a damaged or
    // foreign file must not open a window larger than the screen, nor one off every screen.
    static QRect clampedFrame(const QRect& frame, const QRect& available);
};

} // namespace velmora
