/*
 * Gives a test its own folder on disk, and helpers to write, read and inspect files in it.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace velmora::testing {

// A fresh folder for one test, removed with everything in it afterwards.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-store-XXXXXX");
        // mkdtemp replaces the X's in place, so pattern then holds the real name.
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    // A copy's destructor would remove the folder while the first object still uses it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& file, const std::string& contents) {
    // The temporary stream closes at the end of the statement, so the contents are written out
    // before returning.
    std::ofstream(file, std::ios::binary) << contents;
}

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream input(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

inline unsigned permissions(const std::filesystem::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    // Drops the file type bits: 0100600 gives 0600. A link is judged itself, not its target.
    return info.st_mode & 07777;
}

} // namespace velmora::testing
