#include "Velmora/App/SaveError.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace velmora {

namespace {

std::string asSentence(std::string text) {
    if (text.empty()) {
        return "An unknown error occurred.";
    }
    if (text.back() != '.') {
        text += '.';
    }
    return text;
}

} // namespace

std::string saveErrorDescription(std::exception_ptr thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const std::filesystem::filesystem_error& error) {
        // what() starts with the library's "filesystem error: " and ends with the paths.
        return asSentence(error.code().message());
    } catch (const nlohmann::json::exception&) {
        // what() starts with the library's "[json.exception...]" tag.
        return "The data couldn't be written in the file's format.";
    } catch (const std::exception& error) {
        return asSentence(error.what());
    } catch (...) {
        return asSentence({});
    }
}

} // namespace velmora
