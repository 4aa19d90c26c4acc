#pragma once

#include "Velmora/Map/TileKey.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Where base-map tiles come from: an http or https address with "{z}", "{x}" and "{y}" in it,
// which are the only parts ever replaced, and only by the tile's numbers.
class TileURLTemplate {
public:
    static constexpr std::string_view openStreetMap =
        "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
    static constexpr std::string_view environmentVariable = "VELMORA_TILE_URL";

    // None unless the text is an http or https address that holds all three placeholders.
    static std::optional<TileURLTemplate> make(std::string_view text);
    // The template of `VELMORA_TILE_URL` when it is usable, else OpenStreetMap's.
    static TileURLTemplate fromEnvironment();

    const std::string& text() const { return text_; }
    std::string url(const TileKey& key) const;

private:
    explicit TileURLTemplate(std::string text) : text_(std::move(text)) {}

    std::string text_;
};

} // namespace velmora
