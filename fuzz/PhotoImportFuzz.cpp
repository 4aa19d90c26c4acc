#include "ZodezudArir/Store/ImageType.h"
#include "ZodezudArir/Store/JournalStore.h"
#include "ZodezudArir/Store/StoreFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Any bytes as a file the user picks for an entry: it is refused as no image exactly when its
// first bytes show no image kind, and otherwise its copy is the whole file under a name of that
// kind.
namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
    static const fs::path made = [] {
        std::string pattern = (fs::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        return fs::path(pattern);
    }();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string contents(reinterpret_cast<const char*>(data), size);
    const fs::path picked = folder() / "picked";
    std::ofstream(picked, std::ios::binary | std::ios::trunc) << contents;
    const JournalStore store(folder() / "Journal");
    const auto type =
        imageTypeOfContent(std::string_view(contents).substr(0, imageSignatureLength));
    try {
        const JournalPhoto photo = store.importPhoto(picked);
        const auto copy = store.url(photo);
        if (!type || !copy || StoreFiles::readWholeFile(*copy) != contents ||
            copy->extension() != "." + std::string(preferredFilenameExtension(*type))) {
            __builtin_trap();
        }
        store.deletePhotoFiles({photo});
    } catch (const JournalStore::PhotoError& error) {
        if ((error.kind() == JournalStore::PhotoError::Kind::notAnImage) == type.has_value()) {
            __builtin_trap();
        }
    }
    return 0;
}
