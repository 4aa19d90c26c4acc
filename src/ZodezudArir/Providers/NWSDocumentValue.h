#pragma once

#include "ZodezudArir/Models/GeoJSONGeometry.h"
#include "ZodezudArir/Models/WeatherError.h"
#include "ZodezudArir/Providers/NWSDecoding.h"

#include <cstdint>
#include <optional>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <utility>

namespace velmora::NWSDecoding {

// Thrown while reading a document whose members do not have the JSON types its records name.
struct MalformedDocument {};

// A record's required member; fails the read when it was missing or null.
template <class T> T required(std::optional<T> member) {
    if (!member) {
        throw MalformedDocument{};
    }
    return std::move(*member);
}

// One JSON value of an NWS document, read with simdjson's on-demand parser by the rules all its
// readers share: keys match exactly (after unescaping), a null value is absent, a value of
// another JSON type fails the read, and whatever a record does not name is still read through,
// so that the whole document must be strict JSON. Values are read once, in document order.
// Texts come back as views into the parser's buffer, which outlives every record of one call.
class NWSDocumentValue {
public:
    // Deeper nesting than this fails the read, as it does in simdjson's own validating parser
    // (which stops at 1024 levels, a little deeper than this).
    static constexpr std::int32_t maximumDepth = 1000;

    explicit NWSDocumentValue(simdjson::ondemand::value value) : value_(value) {}

    // Calls `read(key, member)` for each member in document order; `read` answers whether it
    // took the member, and a member it leaves is read through. Fails unless an object.
    template <class Read> void forEachMember(Read&& read) {
        auto object = objectAtDepth();
        eachMember(object, read);
    }
    // Calls `each(element)` for each element in order. Fails unless an array.
    template <class Each> void forEachElement(Each&& each) {
        if (value_.current_depth() > maximumDepth) {
            throw MalformedDocument{};
        }
        for (auto element : value_.get_array()) {
            each(NWSDocumentValue(element.value()));
        }
    }

    bool isNull();
    std::string_view string();
    double number();
    // A whole number in 64 bits; one written with a fraction part counts only when it is whole.
    std::int64_t integer();
    bool boolean();
    // A text that must read as a URL; one that does not fails the read.
    std::string_view url();
    Quantity quantity();
    GeoJSONGeometry geometry();

    // Each is absent for null.
    std::optional<std::string_view> optionalString();
    std::optional<double> optionalNumber();
    std::optional<std::int64_t> optionalInteger();
    std::optional<bool> optionalBool();
    std::optional<std::string_view> optionalURL();
    std::optional<Quantity> optionalQuantity();
    std::optional<GeoJSONGeometry> optionalGeometry();

    // What `read` makes of the value; absent for null.
    template <class Read> auto optional(Read&& read) {
        using Record = decltype(read(*this));
        return isNull() ? std::optional<Record>() : std::optional<Record>(read(*this));
    }

    // What `read` makes of the object's member `key`; fails when the member is missing or null.
    // A member given twice counts as it is given last.
    template <class Read> auto requiredMember(std::string_view key, Read&& read) {
        std::optional<decltype(read(*this))> record;
        forEachMember([&](std::string_view name, NWSDocumentValue& member) {
            if (name != key) {
                return false;
            }
            record = member.optional(read);
            return true;
        });
        return required(std::move(record));
    }

    // Reads the value through without keeping it.
    void skip();

private:
    // The value as an object, unless it lies deeper than the reader goes.
    simdjson::ondemand::object objectAtDepth();

    template <class Read> static void eachMember(simdjson::ondemand::object& object, Read&& read) {
        for (auto field : object) {
            const std::string_view key = field.unescaped_key();
            NWSDocumentValue member(field.value());
            if (!read(key, member)) {
                member.skip();
            }
        }
    }

    template <class T> std::optional<T> unlessNull(T (NWSDocumentValue::*read)()) {
        return isNull() ? std::nullopt : std::optional<T>((this->*read)());
    }

    simdjson::ondemand::value value_;
};

// Fills the field of `record` that `table` names for `key` (a table of keys, each with the
// field its value fills) with what `read` gives; false when the table does not name the key.
template <class Record, class Field, std::size_t size, class Read>
bool readMember(const std::pair<std::string_view, Field Record::*> (&table)[size],
                std::string_view key, Record& record, Read&& read) {
    for (const auto& [name, field] : table) {
        if (key == name) {
            record.*field = read();
            return true;
        }
    }
    return false;
}

// A GeoJSON feature: its "properties", which it must have, and its "geometry".
template <class Properties> struct Feature {
    Properties properties;
    std::optional<GeoJSONGeometry> geometry;
};

// The feature with its properties as `read` makes them. A member given twice counts as it is
// given last.
template <class Read> auto readFeature(NWSDocumentValue feature, Read&& read) {
    using Properties = decltype(read(feature));
    std::optional<Properties> properties;
    std::optional<GeoJSONGeometry> geometry;
    feature.forEachMember([&](std::string_view key, NWSDocumentValue& member) {
        if (key == "properties") {
            properties = member.optional(read);
        } else if (key == "geometry") {
            geometry = member.optionalGeometry();
        } else {
            return false;
        }
        return true;
    });
    return Feature<Properties>{required(std::move(properties)), std::move(geometry)};
}

// A record's text copied out of the document.
inline std::optional<std::string> ownedText(std::optional<std::string_view> text) {
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// Parses `body` with a JSON reader of its own, hands its top-level object to `read` and what that
// gives to `finish` once the whole body has read. Any failure of the JSON read (not UTF-8, not
// JSON, not an object, content after the object, a member of the wrong type) becomes
// WeatherError::decoding(whatFailed); the reader's own error is dropped. The errors that
// `finish` raises (WeatherError) pass through unchanged.
template <class Read, class Finish>
auto readDocument(std::string_view body, const char* whatFailed, Read&& read, Finish&& finish) {
    // A byte order mark may open a JSON text; simdjson would take it for content.
    if (body.starts_with("\xEF\xBB\xBF")) {
        body.remove_prefix(3);
    }
    // simdjson reads a little past the end of its input, so it takes a padded copy.
    const simdjson::padded_string padded(body);
    simdjson::ondemand::parser parser;
    auto record = [&] {
        try {
            simdjson::ondemand::document document = parser.iterate(padded);
            if (document.type() != simdjson::ondemand::json_type::object) {
                throw MalformedDocument{};
            }
            auto result = read(NWSDocumentValue(document.get_value()));
            if (!document.current_location().error()) {
                throw MalformedDocument{}; // something follows the top-level object
            }
            return result;
        } catch (const simdjson::simdjson_error&) {
            throw WeatherError::decoding(whatFailed);
        } catch (const MalformedDocument&) {
            throw WeatherError::decoding(whatFailed);
        }
    }();
    return finish(std::move(record));
}

template <class Read>
auto readDocument(std::string_view body, const char* whatFailed, Read&& read) {
    return readDocument(body, whatFailed, std::forward<Read>(read),
                        [](auto record) { return record; });
}

} // namespace velmora::NWSDecoding
