/*
 * Tells an image's kind by comparing the start of its content with known signatures, and maps each
 * kind to a file-name extension. Fixed signatures are tried first, then the bitmap header, and
 * last the ISO media box, whose brands need a search. Each check tests the length before it reads
 * at an offset, so a short or empty head simply matches nothing.
 */
#include "ZodezudArir/Store/ImageType.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora {

namespace {

using namespace std::string_view_literals;

// The caller must make sure that four bytes follow `at`. The bytes 28 00 00 00 (hex) give 40. The
// cast to unsigned char keeps bytes from 0x80 up from being sign-extended.
std::uint32_t littleEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < 4; ++index) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + index]))
                 << (8 * index);
    }
    return value;
}

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < 4; ++index) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + index]);
    }
    return value;
}

// "BM" alone is too common a start for text; the size of a known DIB header must follow.
bool isBitmap(std::string_view head) {
    // 18 bytes are the 14-byte file header plus the four-byte DIB header size read at offset 14.
    if (head.size() < 18 || !head.starts_with("BM")) {
        return false;
    }
    constexpr std::array<std::uint32_t, 7> headerSizes = {12, 40, 52, 56, 64, 108, 124};
    const auto size = littleEndian32(head, 14);
    for (const auto known : headerSizes) {
        if (size == known) {
            return true;
        }
    }
    return false;
}

std::optional<ImageType> typeOfBrand(std::string_view brand) {
    for (const auto heic : {"heic"sv, "heix"sv, "heim"sv, "heis"sv, "hevc"sv, "hevx"sv}) {
        if (brand == heic) {
            return ImageType::heic;
        }
    }
    if (brand == "avif" || brand == "avis") {
        return ImageType::avif;
    }
    return std::nullopt;
}

// ISO base media files start with an "ftyp" box: size, "ftyp", major brand, minor version, then
// compatible brands. The major brand decides; a generic HEIF brand ("mif1", "msf1") looks at
// the compatible brands for the particular kind.
std::optional<ImageType> isoMediaImage(std::string_view head) {
    if (head.size() < 16 || head.substr(4, 4) != "ftyp") {
        return std::nullopt;
    }
    const std::string_view major = head.substr(8, 4);
    if (const auto type = typeOfBrand(major)) {
        return type;
    }
    if (major != "mif1" && major != "msf1") {
        return std::nullopt;
    }
    // The box's own size limits the search, and `head` limits it again when the box is longer. A
    // size of 24 gives brands at 16 and 20; a size below 20 gives none, and the result is plain
    // heif.
    const std::size_t boxEnd = std::min<std::size_t>(bigEndian32(head, 0), head.size());
    for (std::size_t at = 16; at + 4 <= boxEnd; at += 4) {
        if (const auto type = typeOfBrand(head.substr(at, 4))) {
            return type;
        }
    }
    return ImageType::heif;
}

} // namespace

std::optional<ImageType> imageTypeOfContent(std::string_view head) {
    if (head.starts_with("\xFF\xD8\xFF")) {
        return ImageType::jpeg;
    }
    if (head.starts_with("\x89PNG\r\n\x1A\n")) {
        return ImageType::png;
    }
    if (head.starts_with("GIF87a") || head.starts_with("GIF89a")) {
        return ImageType::gif;
    }
    // The sv suffix keeps the NUL bytes: as plain C strings these would end early and match on
    // "II*" and "MM" alone.
    if (head.starts_with("II*\0"sv) || head.starts_with("MM\0*"sv)) {
        return ImageType::tiff;
    }
    // Bytes 4 to 7 hold the RIFF size, which varies from file to file and is not compared.
    if (head.size() >= 12 && head.starts_with("RIFF") && head.substr(8, 4) == "WEBP") {
        return ImageType::webp;
    }
    if (isBitmap(head)) {
        return ImageType::bmp;
    }
    return isoMediaImage(head);
}

std::string_view preferredFilenameExtension(ImageType type) {
    switch (type) {
    case ImageType::jpeg:
        return "jpeg";
    case ImageType::png:
        return "png";
    case ImageType::gif:
        return "gif";
    case ImageType::tiff:
        return "tiff";
    case ImageType::bmp:
        return "bmp";
    case ImageType::webp:
        return "webp";
    case ImageType::heic:
        return "heic";
    case ImageType::heif:
        return "heif";
    case ImageType::avif:
        return "avif";
    }
    return "jpeg";
}

} // namespace velmora
