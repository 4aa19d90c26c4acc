#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace velmora {

// The image kinds a photo may be, told by the file's first bytes rather than by its name. SVG is
// deliberately not among them.
enum class ImageType { jpeg, png, gif, tiff, bmp, webp, heic, heif, avif };

// How many leading bytes `imageTypeOfContent` looks at, at most.
inline constexpr std::size_t imageSignatureLength = 64;

// The kind whose signature `head` (the start of a file) carries; none when it is no such image.
std::optional<ImageType> imageTypeOfContent(std::string_view head);

// The kind's usual file-name extension, such as "jpeg" or "heic".
std::string_view preferredFilenameExtension(ImageType type);

} // namespace velmora
