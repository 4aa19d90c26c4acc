#pragma once

#include <concepts>
#include <nlohmann/json.hpp>
#include <ostream>

namespace velmora {

// A failing comparison of model values prints them as their JSON form instead of as bytes.
// Found by argument-dependent lookup for every type of ours that has a to_json.
template <class T>
requires requires(nlohmann::json& json, const T& value) {
    to_json(json, value);
}
void PrintTo(const T& value, std::ostream* out) {
    nlohmann::json json;
    to_json(json, value);
    *out << json.dump();
}

} // namespace velmora
