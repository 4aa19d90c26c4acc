/*
 * Brings measured values into the model's units and filters out those that cannot be used. The
 * three conversion functions build on one another: normalized drops absent or flagged quantities,
 * finiteNormalized rejects non-finite numbers, and normalize does the arithmetic.
 */
#include "ZodezudArir/Providers/NWSDecoding.h"

#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Models/DecimalText.h"
#include "ZodezudArir/Models/Hashing.h"

#include <cmath>

namespace velmora::NWSDecoding {

std::size_t Station::hash() const {
    // Takes in the three fields that the defaulted == compares, so equal stations hash alike.
    return hashing::fields(id, name, coordinate);
}

double normalize(double value, std::optional<std::string_view> unit) {
    // Older documents write "unit:degC" where newer ones write "wmoUnit:degC".
    std::string rewritten;
    std::string_view code = unit.value_or(std::string_view());
    // The capital U in "wmoUnit:" keeps this case-sensitive search from matching newer codes, so
    // only the older spelling is copied and rewritten.
    if (code.find("unit:") != std::string_view::npos) {
        rewritten = code;
        for (auto found = rewritten.find("unit:"); found != std::string::npos;
             found = rewritten.find("unit:", found + 8)) {
            rewritten.replace(found, 5, "wmoUnit:");
        }
        // rewritten is declared outside the if because code views its characters in the
        // comparisons below.
        code = rewritten;
    }
    if (code == "wmoUnit:K") {
        return value + (-273.15);
    }
    if (code == "wmoUnit:degF") {
        return ((value + (-32)) * 5) / 9;
    }
    if (code == "wmoUnit:m_s-1") {
        return value * 3.6;
    }
    if (code == "wmoUnit:mi_h-1") {
        return value * 1.609344;
    }
    if (code == "wmoUnit:kt") {
        return value * 1.852;
    }
    if (code == "wmoUnit:cm") {
        return value * 10;
    }
    if (code == "wmoUnit:in") {
        return value * 25.4;
    }
    // degC, km_h-1, mm and m are the model's own units; Pa, percent and degrees pass too.
    return value;
}

std::optional<double> finiteNormalized(double value, std::optional<std::string_view> unit) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double converted = normalize(value, unit);
    // 1e308 °F overflows when multiplied by 5, before the division by 9 could bring it back into
    // range, hence the second check.
    return std::isfinite(converted) ? std::optional(converted) : std::nullopt;
}

std::optional<double> normalized(const std::optional<Quantity>& quantity) {
    if (!quantity || !quantity->value || quantity->qualityControl == "X") {
        return std::nullopt;
    }
    return finiteNormalized(*quantity->value, quantity->unitCode);
}

} // namespace velmora::NWSDecoding
