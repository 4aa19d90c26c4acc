#pragma once

#include "ZodezudArir/Models/GeoJSONGeometry.h"
#include "ZodezudArir/Models/WeatherError.h"
#include "ZodezudArir/Providers/NWSDecoding.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::NWSDecoding {

// Thrown while reading a document whose members do not have the JSON types its records name.
struct MalformedDocument {};

// One JSON object of an NWS document, read by the rules all its readers share: keys match
// exactly, a missing or null member is absent, a present member of another JSON type fails the
// read. Texts come back as views into the document, which outlives every record of one call.
class NWSDocumentObject {
public:
    using json = nlohmann::json;

    // Fails the read unless `value` is an object.
    explicit NWSDocumentObject(const json& value);

    // The member's value; null when the member is missing or JSON null.
    const json* find(std::string_view key) const;

    std::optional<std::string_view> optionalString(std::string_view key) const;
    std::string_view requiredString(std::string_view key) const;
    std::optional<double> optionalNumber(std::string_view key) const;
    std::optional<std::int64_t> optionalInteger(std::string_view key) const;
    std::int64_t requiredInteger(std::string_view key) const;
    std::optional<bool> optionalBool(std::string_view key) const;
    std::optional<NWSDocumentObject> optionalObject(std::string_view key) const;
    NWSDocumentObject requiredObject(std::string_view key) const;
    const json::array_t* optionalArray(std::string_view key) const;
    const json::array_t& requiredArray(std::string_view key) const;
    // A text that must read as a URL; one that does not fails the read.
    std::optional<std::string_view> optionalURL(std::string_view key) const;
    std::optional<GeoJSONGeometry> optionalGeometry(std::string_view key) const;
    std::optional<Quantity> optionalQuantity(std::string_view key) const;

    static std::string_view string(const json& value);
    static std::string_view url(const json& value);

private:
    const json::object_t* object_;
};

// A record's text copied out of the document.
inline std::optional<std::string> ownedText(std::optional<std::string_view> text) {
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// Parses `body` with a JSON reader of its own and hands the document to `read`. Any failure of
// the JSON read becomes WeatherError::decoding(whatFailed); the reader's own error is dropped.
// Errors that `read` raises after the read (WeatherError) pass through unchanged.
template <class Read>
auto readDocument(std::string_view body, const char* whatFailed, Read&& read) {
    try {
        const auto document = nlohmann::json::parse(body.begin(), body.end());
        return read(document);
    } catch (const nlohmann::json::exception&) {
        throw WeatherError::decoding(whatFailed);
    } catch (const MalformedDocument&) {
        throw WeatherError::decoding(whatFailed);
    }
}

} // namespace velmora::NWSDecoding
