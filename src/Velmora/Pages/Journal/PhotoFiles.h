#pragma once

#include <filesystem>

namespace velmora {

// Opening and revealing the journal's own photo copies on the desktop. Outcomes are not
// reported: a copy gone or a desktop without a file manager simply shows nothing.
class PhotoFiles {
public:
    PhotoFiles() = delete;

    // Opens the copy in the desktop's application for its type ("Open in Image Viewer"), only
    // when it is a regular file whose content is an image.
    static void open(const std::filesystem::path& copy);
    // Shows the copy selected in the file manager ("Show in Files") through the freedesktop
    // FileManager1 service; where no file manager answers, opens the folder holding it.
    static void reveal(const std::filesystem::path& copy);

    // Whether `open` hands the file on.
    static bool isOpenable(const std::filesystem::path& copy);
};

} // namespace velmora
