#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A 128-bit identifier, written in the standard 36-character form
// ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F", upper case).
class Uuid {
public:
    // All zero bits.
    constexpr Uuid() = default;
    constexpr explicit Uuid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A random version 4 identifier.
    static Uuid random();
    // Reads the 36-character form, hex digits in either case; none for anything else.
    static std::optional<Uuid> fromString(std::string_view text);

    std::string uuidString() const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

    auto operator<=>(const Uuid&) const = default;

    std::size_t hash() const;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

void to_json(nlohmann::json& json, const Uuid& uuid);
// Throws when the value is not a string in the 36-character form.
void from_json(const nlohmann::json& json, Uuid& uuid);

} // namespace velmora

template <> struct std::hash<velmora::Uuid> {
    std::size_t operator()(const velmora::Uuid& uuid) const { return uuid.hash(); }
};
