/*
 * Builds one hash from a record's fields. The variadic function feeds each field through a
 * type-based dispatch that recurses into optionals and vectors, then mixes the results into a
 * running seed, so the field order matters.
 */
#pragma once

#include "ZodezudArir/Models/Date.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace velmora::hashing {

// The shifted copies of the seed make the result depend on order: swapping two unequal values
// normally changes the hash.
inline void combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b9 + (seed << 6) + (seed >> 2);
}

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};

// Hashes a stored field; an absent optional hashes apart from any present value.
template <class T> std::size_t of(const T& value) {
    if constexpr (std::is_same_v<T, Date>) {
        return std::hash<double>{}(value.secondsSinceReferenceDate());
    } else if constexpr (IsOptional<T>::value) {
        // The seed is 0 when absent and 1 when present, before the content is mixed in.
        std::size_t seed = value.has_value();
        if (value) {
            combine(seed, of(*value));
        }
        return seed;
    } else if constexpr (IsVector<T>::value) {
        // Starting from the length lets the element count influence the hash too.
        std::size_t seed = value.size();
        for (const auto& element : value) {
            combine(seed, of(element));
        }
        return seed;
    } else {
        return std::hash<T>{}(value);
    }
}

// Combines the hashes of the fields in the order given.
template <class... T> std::size_t fields(const T&... values) {
    std::size_t seed = 0;
    (combine(seed, of(values)), ...);
    return seed;
}

} // namespace velmora::hashing
