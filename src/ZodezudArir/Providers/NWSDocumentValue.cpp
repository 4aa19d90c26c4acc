/*
 * Reads single JSON values from simdjson's forward-moving cursor and checks them strictly on the
 * way. The optional readers test for null and then call the plain reader of the same type, while
 * skip walks through whatever a record leaves unread, so errors there fail the document too.
 * Geometry and quantity are built from these same pieces. Failures leave as MalformedDocument or
 * simdjson_error, and readDocument converts both. A value must be consumed once and in document
 * order; geometry makes the one exception by rewinding its object.
 */
#include "ZodezudArir/Providers/NWSDocumentValue.h"

#include "ZodezudArir/Providers/ParsedURL.h"

#include <charconv>
#include <cmath>

namespace velmora::NWSDecoding {

namespace {

using simdjson::ondemand::json_type;
using simdjson::ondemand::number_type;

// An integer token of JSON's grammar: an optional minus, then 0 or digits without a leading 0.
bool isIntegerToken(std::string_view token) {
    if (!token.empty() && token.front() == '-') {
        token.remove_prefix(1);
    }
    // "0" and "-0" pass, while "-" alone, "012" and an empty token fail.
    if (token.empty() || (token.front() == '0' && token.size() > 1)) {
        return false;
    }
    return token.find_first_not_of("0123456789") == std::string_view::npos;
}

// simdjson refuses integers beyond 64 bits; JSON allows them, and they read as the nearest
// double (a whole number beyond every 64-bit integer).
double wideInteger(simdjson::ondemand::value& value) {
    std::string_view token = value.raw_json_token();
    // The raw token can carry the whitespace that follows the number, which the digit test would
    // reject. If nothing but whitespace is left, npos + 1 wraps to 0 and the token becomes empty.
    token = token.substr(0, token.find_last_not_of(" \t\r\n") + 1);
    double number = 0;
    // The grammar test comes first because a malformed number also lands here, and from_chars
    // alone would accept the leading digits of "12x". An integer too large for a double, such as
    // one of 400 digits, fails through ec.
    if (!isIntegerToken(token) ||
        std::from_chars(token.data(), token.data() + token.size(), number).ec != std::errc()) {
        throw MalformedDocument{};
    }
    return number;
}

std::int64_t wholeNumber(double number) {
    // The upper bound is exclusive because 2^63 does not fit in 64 signed bits, while -2^63 does.
    // The cast below is undefined outside this range, so the test must precede it. Thus 12.0 gives
    // 12 and 12.5 fails.
    if (std::trunc(number) != number || number < -0x1p63 || number >= 0x1p63) {
        throw MalformedDocument{};
    }
    return static_cast<std::int64_t>(number);
}

// A GeoJSON position: a list of numbers, longitude first. Fewer than two numbers give none.
std::optional<Coordinate> position(NWSDocumentValue value) {
    double numbers[2] = {0, 0};
    std::size_t count = 0;
    value.forEachElement([&](NWSDocumentValue number) {
        // Numbers after the second, such as an altitude, are dropped but still have to be numbers.
        const double read = number.number();
        if (count < 2) {
            numbers[count] = read;
        }
        ++count;
    });
    if (count < 2) {
        return std::nullopt;
    }
    // The order is swapped here: [-77.0, 38.9] becomes Coordinate{38.9, -77.0}.
    return Coordinate{numbers[1], numbers[0]};
}

GeoPolygon polygon(NWSDocumentValue value) {
    GeoPolygon result;
    value.forEachElement([&](NWSDocumentValue ringValue) {
        // The reference stays valid because rings grows only between rings, never while this one
        // is being filled.
        auto& ring = result.rings.emplace_back();
        ringValue.forEachElement([&](NWSDocumentValue positionValue) {
            // A position that is too short is left out without failing the polygon, so a ring can
            // end up with fewer points than the document lists, or with none.
            if (const auto coordinate = position(positionValue)) {
                ring.push_back(*coordinate);
            }
        });
    });
    return result;
}

GeoShape multiPolygon(NWSDocumentValue value) {
    GeoShape shape;
    value.forEachElement(
        [&](NWSDocumentValue polygonValue) { shape.polygons.push_back(polygon(polygonValue)); });
    return shape;
}

// The coordinates of a geometry of `type`; other types leave them unread.
bool readCoordinates(std::string_view type, NWSDocumentValue value, GeoJSONGeometry& geometry) {
    if (type == "Point") {
        geometry.point = position(value);
    } else if (type == "Polygon") {
        geometry.shape = GeoShape{{polygon(value)}};
    } else if (type == "MultiPolygon") {
        geometry.shape = multiPolygon(value);
    } else {
        // The value has not been touched at this point, so the caller can still skip it.
        return false;
    }
    return true;
}

// Must name the same types as readCoordinates: geometry relies on it to decide whether coordinates
// are needed at all.
bool takesCoordinates(std::string_view type) {
    return type == "Point" || type == "Polygon" || type == "MultiPolygon";
}

} // namespace

simdjson::ondemand::object NWSDocumentValue::objectAtDepth() {
    // Tested before the object is opened. Since skip calls itself for nested values, this limit
    // and the same one in forEachElement also bound the depth of the call stack.
    if (value_.current_depth() > maximumDepth) {
        throw MalformedDocument{};
    }
    return value_.get_object();
}

bool NWSDocumentValue::isNull() {
    // Leaves a value that is not null unconsumed, which is why the optional readers can call this
    // first and then read the value.
    return value_.is_null();
}

std::string_view NWSDocumentValue::string() {
    // The text is unescaped into the parser's buffer and must be copied, as with ownedText, to
    // outlast the parser.
    return value_.get_string();
}

double NWSDocumentValue::number() {
    simdjson::ondemand::number number;
    const auto error = value_.get_number().get(number);
    // This error stands for a malformed number as well as for an integer that is too wide;
    // wideInteger tells the two apart. Other errors, such as a value that is no number, are passed
    // on.
    if (error == simdjson::NUMBER_ERROR) {
        return wideInteger(value_);
    }
    if (error) {
        throw simdjson::simdjson_error(error);
    }
    switch (number.get_number_type()) {
    case number_type::signed_integer:
        // An integer reads as its double, so "-0" is 0 and not -0.
        return static_cast<double>(number.get_int64());
    case number_type::unsigned_integer:
        return static_cast<double>(number.get_uint64());
    case number_type::floating_point_number:
        break;
    }
    return number.get_double();
}

std::int64_t NWSDocumentValue::integer() {
    simdjson::ondemand::number number;
    const auto error = value_.get_number().get(number);
    if (error == simdjson::NUMBER_ERROR) {
        // The token 18446744073709551616 comes back as 2^64 and is then refused by wholeNumber.
        return wholeNumber(wideInteger(value_));
    }
    if (error) {
        throw simdjson::simdjson_error(error);
    }
    switch (number.get_number_type()) {
    case number_type::signed_integer:
        return number.get_int64();
    case number_type::unsigned_integer: // 2^63 and above
        throw MalformedDocument{};
    case number_type::floating_point_number:
        break;
    }
    // Exponents are judged by value as well: 1e3 gives 1000, and 1e-3 fails.
    return wholeNumber(number.get_double());
}

bool NWSDocumentValue::boolean() {
    return value_.get_bool();
}

std::string_view NWSDocumentValue::url() {
    const auto text = string();
    if (!ParsedURL::isValid(text)) {
        throw MalformedDocument{};
    }
    return text;
}

Quantity NWSDocumentValue::quantity() {
    Quantity quantity;
    forEachMember([&](std::string_view key, NWSDocumentValue& member) {
        if (key == "unitCode") {
            quantity.unitCode = ownedText(member.optionalString());
        } else if (key == "value") {
            quantity.value = member.optionalNumber();
        } else if (key == "qualityControl") {
            quantity.qualityControl = ownedText(member.optionalString());
        } else {
            return false;
        }
        return true;
    });
    return quantity;
}

GeoJSONGeometry NWSDocumentValue::geometry() {
    GeoJSONGeometry geometry;
    std::optional<std::string_view> type;
    bool coordinatesRead = false;
    // GeoJSON does not order "type" before "coordinates"; coordinates that come first are read
    // in a second pass over the object, found by their place (so no key is unescaped twice).
    std::optional<std::size_t> coordinatesLeftAt;
    std::size_t place = 0;
    auto object = objectAtDepth();
    eachMember(object, [&](std::string_view key, NWSDocumentValue& member) {
        const auto at = place++;
        if (key == "type") {
            type = member.string();
            return true;
        }
        if (key != "coordinates") {
            return false;
        }
        // The latest "coordinates" decides. With the order coordinates, type, coordinates, the
        // first sets place 0 and the second clears it again, because by then the type is known and
        // the value is read at once.
        coordinatesLeftAt = type ? std::nullopt : std::optional(at);
        coordinatesRead = type && readCoordinates(*type, member, geometry);
        // False makes eachMember skip the value, so coordinates that come too early are still
        // checked as JSON in the first pass.
        return coordinatesRead;
    });
    if (!type) {
        throw MalformedDocument{};
    }
    // A type such as "LineString" is no failure: it gives a geometry with neither point nor shape,
    // whether or not coordinates are present.
    if (!takesCoordinates(*type)) {
        return geometry;
    }
    if (coordinatesLeftAt) {
        // For {"coordinates": [1, 2], "type": "Point"} the recorded place is 0, so the second pass
        // reads the first field as a Point and stops. Stopping early loses no check, as the first
        // pass went through every member.
        object.reset();
        place = 0;
        for (auto field : object) {
            if (place++ == *coordinatesLeftAt) {
                readCoordinates(*type, NWSDocumentValue(field.value()), geometry);
                break;
            }
        }
    } else if (!coordinatesRead) {
        throw MalformedDocument{}; // a known type without its coordinates
    }
    return geometry;
}

std::optional<std::string_view> NWSDocumentValue::optionalString() {
    // The null test has to precede the read, since the plain reader fails on null.
    return unlessNull(&NWSDocumentValue::string);
}
std::optional<double> NWSDocumentValue::optionalNumber() {
    return unlessNull(&NWSDocumentValue::number);
}
std::optional<std::int64_t> NWSDocumentValue::optionalInteger() {
    return unlessNull(&NWSDocumentValue::integer);
}
std::optional<bool> NWSDocumentValue::optionalBool() {
    return unlessNull(&NWSDocumentValue::boolean);
}
std::optional<std::string_view> NWSDocumentValue::optionalURL() {
    return unlessNull(&NWSDocumentValue::url);
}
std::optional<Quantity> NWSDocumentValue::optionalQuantity() {
    return unlessNull(&NWSDocumentValue::quantity);
}
std::optional<GeoJSONGeometry> NWSDocumentValue::optionalGeometry() {
    return unlessNull(&NWSDocumentValue::geometry);
}

void NWSDocumentValue::skip() {
    // The type is judged from the value's first character alone, so each case below must still
    // read the value to prove it well formed.
    switch (value_.type()) {
    case json_type::object:
        // Answering false for each member makes eachMember call skip on it, which carries the walk
        // down into nested objects.
        forEachMember([](std::string_view, NWSDocumentValue&) { return false; });
        break;
    case json_type::array:
        forEachElement([](NWSDocumentValue element) { element.skip(); });
        break;
    case json_type::string:
        string(); // unescaping checks the escapes
        break;
    case json_type::number:
        // Goes through number() so that an integer beyond 64 bits is accepted in a skipped member
        // just as in one that is read.
        number();
        break;
    case json_type::boolean:
        boolean();
        break;
    case json_type::null:
        if (!isNull()) {
            throw MalformedDocument{}; // an atom such as "nul"
        }
        break;
    }
}

} // namespace velmora::NWSDecoding
