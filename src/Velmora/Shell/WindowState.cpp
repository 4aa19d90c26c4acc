#include "Velmora/Shell/WindowState.h"

#include "ZodezudArir/Store/StoreFiles.h"

#include <nlohmann/json.hpp>

namespace velmora {
namespace {

std::optional<int> positiveWidth(const nlohmann::json& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end() || !found->is_number_integer()) {
        return std::nullopt;
    }
    const auto width = found->get<long long>();
    if (width <= 0 || width > 100000) {
        return std::nullopt;
    }
    return static_cast<int>(width);
}

} // namespace

std::filesystem::path WindowState::file(const std::filesystem::path& dataFolder) {
    return dataFolder / "window-state.json";
}

std::optional<WindowState> WindowState::load(const std::filesystem::path& file) {
    StoreFiles::removeStaleTemporaries(file);
    try {
        const auto record = nlohmann::json::parse(StoreFiles::readWholeFile(file));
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

void WindowState::save(const std::filesystem::path& file) const {
    nlohmann::json record = nlohmann::json::object();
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

} // namespace velmora
