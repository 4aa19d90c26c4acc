/*
 * Turns a JSON tree into indented text ending in a newline, after a walk through the whole tree
 * has found no number that is not finite.
 */
#include "ZodezudArir/Store/JSONEncoder.h"

#include <cmath>

namespace velmora {

namespace {

// `at` grows by one key or index per level, so an infinity in {"a": [1, inf]} is reported at
// "/a/1".
void rejectNonFiniteNumbers(const nlohmann::json& value, const nlohmann::json::json_pointer& at) {
    if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        throw JSONEncoder::NonFiniteNumber(at.to_string());
    }
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            rejectNonFiniteNumbers(member, at / key);
        }
    } else if (value.is_array()) {
        for (std::size_t index = 0; index < value.size(); ++index) {
            rejectNonFiniteNumbers(value[index], at / index);
        }
    }
}

} // namespace

// The root's pointer is an empty text, shown as "/" to keep the message readable.
JSONEncoder::NonFiniteNumber::NonFiniteNumber(const std::string& pointer)
    : std::runtime_error("The number at " + (pointer.empty() ? std::string("/") : pointer) +
                         " is not finite and can't be saved") {}

std::string JSONEncoder::encodeDocument(const nlohmann::json& document) const {
    rejectNonFiniteNumbers(document, nlohmann::json::json_pointer());
    return document.dump(indent_) + "\n";
}

} // namespace velmora
