#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace velmora {

// Writes the data files: pretty-printed, every object's keys in ascending order (nlohmann's
// objects are sorted maps), dates as seconds since 2001-01-01 00:00:00 UTC (DateCoding.h).
class JSONEncoder {
public:
    // A number that is not finite has no JSON form; nlohmann would write null and every later
    // load of the file would fail, so encoding refuses it.
    class NonFiniteNumber : public std::runtime_error {
    public:
        explicit NonFiniteNumber(const std::string& pointer);
    };

    // A new encoder with the data files' settings.
    static JSONEncoder store() { return JSONEncoder(); }

    // Throws NonFiniteNumber, or the error of the value's own to_json.
    template <class T> std::string encode(const T& value) const {
        return encodeDocument(nlohmann::json(value));
    }

private:
    JSONEncoder() = default;

    std::string encodeDocument(const nlohmann::json& document) const;

    int indent_ = 2;
};

} // namespace velmora
