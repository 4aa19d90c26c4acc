/*
 * Reads members out of an already parsed nlohmann::json tree, with one accessor for each JSON
 * type. Lookups go through find, which folds missing and null into one case; the optional
 * accessors then check the type and the required ones are built on top of them. A mismatch throws
 * MalformedDocument, which readDocument turns into a WeatherError. Objects, arrays and texts are
 * handed out as pointers, references or views into the tree, so the tree must outlive them.
 */
#include "ZodezudArir/Providers/NWSDocumentObject.h"

#include "ZodezudArir/Models/RecordCoding.h"
#include "ZodezudArir/Providers/ParsedURL.h"

namespace velmora::NWSDecoding {

namespace {

using json = nlohmann::json;

// An integer in 64 bits; a number written with a fraction part counts only when it is whole.
std::int64_t integer(const json& value) {
    // Checked before the conversion because get would cut 2.5 down to 2 without complaint.
    if (!coding::isWholeNumber(value)) {
        throw MalformedDocument{};
    }
    return value.get<std::int64_t>();
}

} // namespace

NWSDocumentObject::NWSDocumentObject(const json& value) {
    if (!value.is_object()) {
        throw MalformedDocument{};
    }
    // Keeps a pointer and copies nothing, so the value passed in must stay alive and unchanged
    // while this object is used.
    object_ = &value.get_ref<const json::object_t&>();
}

const nlohmann::json* NWSDocumentObject::find(std::string_view key) const {
    const auto found = object_->find(key);
    if (found == object_->end() || found->second.is_null()) {
        return nullptr;
    }
    return &found->second;
}

std::string_view NWSDocumentObject::string(const json& value) {
    if (!value.is_string()) {
        throw MalformedDocument{};
    }
    return value.get_ref<const std::string&>();
}

std::string_view NWSDocumentObject::url(const json& value) {
    const auto text = string(value);
    if (!ParsedURL::parse(text)) {
        throw MalformedDocument{};
    }
    // Parsing serves only as a test; the text comes back exactly as the document wrote it.
    return text;
}

std::optional<std::string_view> NWSDocumentObject::optionalString(std::string_view key) const {
    const auto* value = find(key);
    return value ? std::optional(string(*value)) : std::nullopt;
}

std::string_view NWSDocumentObject::requiredString(std::string_view key) const {
    // Tests presence only, so an empty string satisfies a required member while a null does not.
    if (const auto text = optionalString(key)) {
        return *text;
    }
    throw MalformedDocument{};
}

std::optional<double> NWSDocumentObject::optionalNumber(std::string_view key) const {
    const auto* value = find(key);
    if (!value) {
        return std::nullopt;
    }
    // Integers count as numbers too: 5 reads as 5.0, but the quoted text "5" fails the read.
    if (!value->is_number()) {
        throw MalformedDocument{};
    }
    return value->get<double>();
}

std::optional<std::int64_t> NWSDocumentObject::optionalInteger(std::string_view key) const {
    const auto* value = find(key);
    return value ? std::optional(integer(*value)) : std::nullopt;
}

std::int64_t NWSDocumentObject::requiredInteger(std::string_view key) const {
    if (const auto number = optionalInteger(key)) {
        return *number;
    }
    throw MalformedDocument{};
}

std::optional<bool> NWSDocumentObject::optionalBool(std::string_view key) const {
    const auto* value = find(key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        throw MalformedDocument{};
    }
    return value->get<bool>();
}

std::optional<NWSDocumentObject> NWSDocumentObject::optionalObject(std::string_view key) const {
    const auto* value = find(key);
    // A present member that is not an object is refused by the constructor, so it fails the read
    // instead of counting as absent.
    return value ? std::optional(NWSDocumentObject(*value)) : std::nullopt;
}

NWSDocumentObject NWSDocumentObject::requiredObject(std::string_view key) const {
    if (const auto* value = find(key)) {
        return NWSDocumentObject(*value);
    }
    throw MalformedDocument{};
}

const nlohmann::json::array_t* NWSDocumentObject::optionalArray(std::string_view key) const {
    const auto* value = find(key);
    if (!value) {
        return nullptr;
    }
    if (!value->is_array()) {
        throw MalformedDocument{};
    }
    // The null pointer is kept for an absent member; an empty array gives a valid pointer to an
    // array of size 0, which requiredArray therefore accepts.
    return &value->get_ref<const json::array_t&>();
}

const nlohmann::json::array_t& NWSDocumentObject::requiredArray(std::string_view key) const {
    if (const auto* array = optionalArray(key)) {
        return *array;
    }
    throw MalformedDocument{};
}

std::optional<std::string_view> NWSDocumentObject::optionalURL(std::string_view key) const {
    const auto* value = find(key);
    return value ? std::optional(url(*value)) : std::nullopt;
}

std::optional<GeoJSONGeometry> NWSDocumentObject::optionalGeometry(std::string_view key) const {
    const auto* value = find(key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_object()) {
        throw MalformedDocument{};
    }
    return value->get<GeoJSONGeometry>();
}

std::optional<Quantity> NWSDocumentObject::optionalQuantity(std::string_view key) const {
    const auto quantity = optionalObject(key);
    if (!quantity) {
        return std::nullopt;
    }
    // The parts are optional one by one: {"unitCode": "x", "value": null} gives a Quantity with a
    // unit and no value, while a null in place of the whole object gives no Quantity.
    return Quantity{
        .unitCode = ownedText(quantity->optionalString("unitCode")),
        .value = quantity->optionalNumber("value"),
        .qualityControl = ownedText(quantity->optionalString("qualityControl")),
    };
}

} // namespace velmora::NWSDecoding
