#include "ZodezudArir/Providers/NWSDecoding.h"

#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Models/DecimalText.h"
#include "ZodezudArir/Models/Hashing.h"

#include <cmath>

namespace velmora::NWSDecoding {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<double> designatorSeconds(char designator, bool inTimePart) {
    if (inTimePart) {
        switch (designator) {
        case 'H':
            return 3600.0;
        case 'M':
            return 60.0;
        case 'S':
            return 1.0;
        default:
            return std::nullopt;
        }
    }
    switch (designator) {
    case 'W':
        return 604800.0;
    case 'D':
        return 86400.0;
    default:
        return std::nullopt;
    }
}

} // namespace

std::size_t Station::hash() const {
    return hashing::fields(id, name, coordinate);
}

std::optional<Date> date(std::optional<std::string_view> text) {
    if (!text || text->empty()) {
        return std::nullopt;
    }
    return dateFromInternetDateTime(*text);
}

std::optional<double> duration(std::string_view text) {
    if (text.empty() || text.front() != 'P') {
        return std::nullopt;
    }
    double total = 0;
    bool inTimePart = false;
    std::size_t numberStart = 1;
    for (std::size_t position = 1; position < text.size(); ++position) {
        const char c = text[position];
        if (isDigit(c) || c == '.') {
            continue; // part of the number that the next designator ends
        }
        const auto number = text.substr(numberStart, position - numberStart);
        numberStart = position + 1;
        if (c == 'T') {
            if (!number.empty()) {
                return std::nullopt;
            }
            inTimePart = true;
            continue;
        }
        // Digits with at most one ".".
        const auto amount = DecimalText::number(number, std::chars_format::fixed);
        const auto factor = designatorSeconds(c, inTimePart);
        if (!amount || !factor) {
            return std::nullopt;
        }
        total += *amount * *factor;
    }
    if (numberStart != text.size()) {
        return std::nullopt; // a number without its designator
    }
    return total;
}

std::optional<DateInterval> validTime(std::string_view text) {
    const auto first = text.find_first_not_of('/');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(first);
    const auto slash = text.find('/');
    if (slash == std::string_view::npos || slash + 1 == text.size()) {
        return std::nullopt;
    }
    const auto start = dateFromInternetDateTime(text.substr(0, slash));
    const auto length = duration(text.substr(slash + 1));
    if (!start || !length || !(*length > 0)) {
        return std::nullopt;
    }
    return DateInterval{*start, *length};
}

double normalize(double value, std::optional<std::string_view> unit) {
    // Older documents write "unit:degC" where newer ones write "wmoUnit:degC".
    std::string rewritten;
    std::string_view code = unit.value_or(std::string_view());
    if (code.find("unit:") != std::string_view::npos) {
        rewritten = code;
        for (auto found = rewritten.find("unit:"); found != std::string::npos;
             found = rewritten.find("unit:", found + 8)) {
            rewritten.replace(found, 5, "wmoUnit:");
        }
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

std::optional<double> normalized(const std::optional<Quantity>& quantity) {
    if (!quantity || !quantity->value || !std::isfinite(*quantity->value) ||
        quantity->qualityControl == "X") {
        return std::nullopt;
    }
    return normalize(*quantity->value, quantity->unitCode);
}

} // namespace velmora::NWSDecoding
