/*
 * Stores the window geometry and column widths as a JSON object, and fits a frame into a screen
 * area. Loading passes the file's text to the parser; an unreadable file or malformed record gives
 * no state, while a missing or unusable width is merely left unset. Saving omits unset widths, so
 * they come back unset.
 */
#include "Velmora/Shell/WindowState.h"

#include "ZodezudArir/Store/StoreFiles.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

namespace velmora {
namespace {

std::optional<int> positiveWidth(const nlohmann::json& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end() || !found->is_number_integer()) {
        return std::nullopt;
    }
    // Read in 64 bits before the range check: 4294967596 is refused here, where a cut to 32 bits
    // would yield 300.
    const auto width = found->get<long long>();
    if (width <= 0 || width > 100000) {
        return std::nullopt;
    }
    return static_cast<int>(width);
}

// The start and length of the span from `first` to `last`, both included, shortened to at most
// the span from `withinFirst` to `withinLast` and moved into it; in 64 bits, since saved edges
// may lie anywhere an int reaches.
std::pair<int, int> clampedSpan(int first, int last, int withinFirst, int withinLast) {
    const qint64 room = std::max<qint64>(qint64(withinLast) - withinFirst + 1, 1);
    const qint64 length = std::clamp<qint64>(qint64(last) - first + 1, 1, room);
    // The last start that still fits bounds the move: 1800 to 2799 within 0 to 1919 has length
    // 1000, so it starts at 920 and ends at 1919.
    const qint64 start = std::clamp<qint64>(first, withinFirst, withinFirst + room - length);
    return {static_cast<int>(start), static_cast<int>(length)};
}

} // namespace

std::filesystem::path WindowState::file(const std::filesystem::path& dataFolder) {
    return dataFolder / "window-state.json";
}

std::optional<WindowState> WindowState::load(const std::filesystem::path& file) {
    StoreFiles::removeStaleTemporaries(file);
    try {
        return read(StoreFiles::readWholeFile(file));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<WindowState> WindowState::read(std::string_view text) {
    try {
        const auto record = nlohmann::json::parse(text);
        if (!record.is_object()) {
            return std::nullopt;
        }
        WindowState state;
        if (const auto frame = record.find("frame"); frame != record.end() && frame->is_string()) {
            state.frame =
                QByteArray::fromBase64(QByteArray::fromStdString(frame->get<std::string>()));
        }
        state.sidebarWidth = positiveWidth(record, "sidebarWidth");
        state.inspectorWidth = positiveWidth(record, "inspectorWidth");
        return state;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Write errors reach the caller as exceptions, unlike those in load.
void WindowState::save(const std::filesystem::path& file) const {
    nlohmann::json record = nlohmann::json::object();
    // The geometry is binary, so it is stored as Base64 to fit a JSON string.
    record["frame"] = frame.toBase64().toStdString();
    if (sidebarWidth) {
        record["sidebarWidth"] = *sidebarWidth;
    }
    if (inspectorWidth) {
        record["inspectorWidth"] = *inspectorWidth;
    }
    StoreFiles::createFolders(file.parent_path());
    StoreFiles::writeAtomically(file, record.dump(2) + "\n");
}

// QRect's right and bottom edges are inclusive, as clampedSpan expects: left 100 with width 800
// ends at 899.
QRect WindowState::clampedFrame(const QRect& frame, const QRect& available) {
    const auto [left, width] =
        clampedSpan(frame.left(), frame.right(), available.left(), available.right());
    const auto [top, height] =
        clampedSpan(frame.top(), frame.bottom(), available.top(), available.bottom());
    return {left, top, width, height};
}

} // namespace velmora
