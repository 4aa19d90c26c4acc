#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace velmora {

// Reads the data files. Keys are matched exactly and unknown keys ignored by every record's
// from_json; dates read as seconds since 2001-01-01 or as ISO 8601 texts (DateCoding.h).
class JSONDecoder {
public:
    // A new decoder with the data files' settings.
    static JSONDecoder store() { return JSONDecoder(); }

    // Throws nlohmann's parse or type errors, or the error of T's own from_json.
    template <class T> T decode(std::string_view bytes) const {
        return nlohmann::json::parse(bytes).get<T>();
    }

private:
    JSONDecoder() = default;
};

} // namespace velmora
