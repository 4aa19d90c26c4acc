#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>

// Field helpers for the JSON form of model records: absent optionals are left out when
// written; a missing or null optional reads as absent; a required member that is missing or of
// the wrong JSON type throws. Write a record into a local json and assign it at the end: when a
// to_json throws, nlohmann leaks what was already written into the json it was constructing.
// Numbers that are not finite are kept as they are; the data-file encoder refuses them.
namespace velmora::coding {

[[noreturn]] inline void mistyped(const nlohmann::json& value, const char* key, const char* what) {
    throw nlohmann::json::type_error::create(302, std::string(key) + " is not " + what, &value);
}

inline bool isWholeNumber(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    }
    if (value.is_number_integer()) {
        return true;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        return std::trunc(number) == number && number >= -0x1p63 && number < 0x1p63;
    }
    return false;
}

// nlohmann would turn a bool into a number and cut 3.7 to 3; a record refuses both.
template <class T> T read(const nlohmann::json& value, const char* key) {
    if constexpr (std::is_same_v<T, double>) {
        if (!value.is_number()) {
            mistyped(value, key, "a number");
        }
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        if (!isWholeNumber(value)) {
            mistyped(value, key, "a whole number");
        }
    }
    return value.get<T>();
}

template <class T> T required(const nlohmann::json& record, const char* key) {
    return read<T>(record.at(key), key);
}

template <class T> std::optional<T> optional(const nlohmann::json& record, const char* key) {
    const auto member = record.find(key);
    if (member == record.end() || member->is_null()) {
        return std::nullopt;
    }
    return read<T>(*member, key);
}

template <class T> void write(nlohmann::json& record, const char* key, const T& value) {
    record[key] = value;
}

template <class T>
void write(nlohmann::json& record, const char* key, const std::optional<T>& value) {
    if (value) {
        write(record, key, *value);
    }
}

} // namespace velmora::coding
