/*
 * Creates, parses, prints and hashes 128-bit identifiers held as 16 bytes. Text and bytes run in
 * the same order: each byte is two hex digits, high half first, with hyphens after bytes 4, 6, 8
 * and 10. JSON uses the same text form, so reading a value goes through `fromString` and writing
 * it through `uuidString`.
 */
#include "ZodezudArir/Models/Uuid.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <random>

namespace velmora {

namespace {

constexpr std::size_t textLength = 36;

// These are indexes into the 36-character text, whereas `uuidString` counts bytes: index 8 follows
// 8 digits, which is byte 4 there.
bool isHyphenPosition(std::size_t index) {
    return index == 8 || index == 13 || index == 18 || index == 23;
}

std::optional<std::uint8_t> hexDigit(char character) {
    if (character >= '0' && character <= '9') {
        return static_cast<std::uint8_t>(character - '0');
    }
    if (character >= 'A' && character <= 'F') {
        return static_cast<std::uint8_t>(character - 'A' + 10);
    }
    if (character >= 'a' && character <= 'f') {
        return static_cast<std::uint8_t>(character - 'a' + 10);
    }
    return std::nullopt;
}

} // namespace

Uuid Uuid::random() {
    std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    // Each draw supplies 32 bits, split into four bytes from the lowest up, so four draws fill the
    // array.
    for (std::size_t index = 0; index < bytes.size(); index += 4) {
        const auto word = static_cast<std::uint32_t>(device());
        for (std::size_t part = 0; part < 4; ++part) {
            bytes[index + part] = static_cast<std::uint8_t>(word >> (8 * part));
        }
    }
    // The masks keep the random low bits and fix the high ones: 0xAB becomes 0x4B here, and 0xFF
    // becomes 0xBF in byte 8. That leaves 122 random bits.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::fromString(std::string_view text) {
    if (text.size() != textLength) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 16> bytes{};
    // Counts hex digits only, not hyphens. The fixed length and four hyphen positions leave
    // exactly 32 digits, so `nibble / 2` stays within 0 to 15.
    std::size_t nibble = 0;
    for (std::size_t index = 0; index < textLength; ++index) {
        if (isHyphenPosition(index)) {
            if (text[index] != '-') {
                return std::nullopt;
            }
            continue;
        }
        const auto digit = hexDigit(text[index]);
        if (!digit) {
            return std::nullopt;
        }
        auto& byte = bytes[nibble / 2];
        // An even digit sets the high half and an odd one fills the low half: "E6" gives 0xE0,
        // then 0xE6.
        byte = static_cast<std::uint8_t>(nibble % 2 == 0 ? *digit << 4 : byte | *digit);
        ++nibble;
    }
    return Uuid(bytes);
}

std::string Uuid::uuidString() const {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string text;
    text.reserve(textLength);
    for (std::size_t index = 0; index < bytes_.size(); ++index) {
        if (index == 4 || index == 6 || index == 8 || index == 10) {
            text += '-';
        }
        text += digits[bytes_[index] >> 4];
        text += digits[bytes_[index] & 0x0F];
    }
    return text;
}

std::size_t Uuid::hash() const {
    std::size_t seed = 0;
    // A polynomial over the bytes, so their order matters; overflow wraps harmlessly because the
    // seed is unsigned.
    for (const auto byte : bytes_) {
        seed = seed * 131 + byte;
    }
    return std::hash<std::size_t>{}(seed);
}

void to_json(nlohmann::json& json, const Uuid& uuid) {
    json = uuid.uuidString();
}

void from_json(const nlohmann::json& json, Uuid& uuid) {
    const auto parsed = Uuid::fromString(json.get_ref<const std::string&>());
    if (!parsed) {
        throw nlohmann::json::other_error::create(501, "not a UUID", &json);
    }
    uuid = *parsed;
}

} // namespace velmora
