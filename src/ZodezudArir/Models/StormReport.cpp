/*
 * Derives an identity text, a snow test and a snowfall depth from a storm report, and converts the
 * report to and from JSON. The identity is composed from a few fields by two number formatters,
 * whose output must stay stable for the same report to keep the same identity. Snowfall builds on
 * the snow test and then on the unit text. In JSON the magnitude kind travels as a one-letter
 * code, and the reader refuses a code it does not know.
 */
#include "ZodezudArir/Models/StormReport.h"

#include "ZodezudArir/Models/CaseFromRaw.h"
#include "ZodezudArir/Models/Convert.h"
#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Models/DecimalText.h"
#include "ZodezudArir/Models/Hashing.h"
#include "ZodezudArir/Models/RecordCoding.h"
#include "ZodezudArir/Models/UnicodeCase.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace velmora {

namespace {

// Whole seconds since 1970, cut toward zero. Beyond the 64-bit range (and for a time that is
// not finite) the cut double is written as it stands.
void appendUnixSeconds(std::string& text, Date time) {
    // Truncation goes toward zero on both sides of 1970: 10.9 becomes 10 and -1.5 becomes -1.
    const double seconds = std::trunc(time.unixSeconds());
    // Casting a double outside the 64-bit range is undefined, so the range is checked first. The
    // upper bound is exclusive because 2^63 itself does not fit, and NaN fails both comparisons
    // and takes the other branch.
    if (seconds >= -0x1p63 && seconds < 0x1p63) {
        text += DecimalText::integer(static_cast<std::int64_t>(seconds));
    } else {
        text += DecimalText::shortest(seconds);
    }
}

// The shortest text that reads back to the same double; a whole number keeps ".0".
void appendMagnitude(std::string& text, double magnitude) {
    const std::string number = DecimalText::shortest(magnitude);
    text += number;
    // Only digits and a minus sign mean a whole number, so "4" becomes "4.0". A text with a point,
    // an exponent or letters, such as "1.5" or "nan", stays as it is.
    if (number.find_first_not_of("-0123456789") == std::string::npos) {
        text += ".0";
    }
}

} // namespace

std::string_view rawValue(StormReport::MagnitudeKind kind) {
    switch (kind) {
    case StormReport::MagnitudeKind::measured:
        return "M";
    case StormReport::MagnitudeKind::estimated:
        return "E";
    case StormReport::MagnitudeKind::unknown:
        return "U";
    }
    // Only a value outside the enumerators gets here, and it reads as unknown.
    return "U";
}

std::optional<StormReport::MagnitudeKind> magnitudeKindFromRaw(std::string_view text) {
    using Kind = StormReport::MagnitudeKind;
    constexpr std::array kinds = {Kind::measured, Kind::estimated, Kind::unknown};
    return caseFromRaw(kinds, text);
}

// A report from BUF at 1700000000 for SNOW in Buffalo with magnitude 4 gives
// "BUF|1700000000|SNOW|Buffalo|4.0". Without a magnitude the text ends in "|". Unit, county,
// remarks and the other fields take no part, so reports that differ only there compare unequal yet
// share an identity.
std::string StormReport::id() const {
    std::string text = office;
    text += '|';
    appendUnixSeconds(text, time);
    text += '|';
    text += event;
    text += '|';
    text += location;
    text += '|';
    if (magnitude) {
        appendMagnitude(text, *magnitude);
    }
    return text;
}

// Searches for a substring, so "Heavy Snow" and "SNOW SQUALL" both match.
bool StormReport::isSnow() const {
    const std::string lowered = UnicodeCase::lowercased(event);
    return lowered.find("snow") != std::string::npos || lowered.find("sleet") != std::string::npos;
}

std::optional<double> StormReport::snowfallMM() const {
    if (!isSnow() || !magnitude) {
        return std::nullopt;
    }
    // A missing unit is treated as an empty text, which fails the test. The prefix accepts "Inch"
    // and "INCHES" in any letter case, but not the abbreviation "in".
    if (!UnicodeCase::uppercased(magnitudeUnit.value_or("")).starts_with("INCH")) {
        return std::nullopt;
    }
    return Convert::millimeters(*magnitude);
}

std::size_t StormReport::hash() const {
    return hashing::fields(time, event, location, county, state, coordinate, magnitude,
                           magnitudeUnit, magnitudeKind, source, remarks, office, productIssued);
}

void to_json(nlohmann::json& json, const StormReport& report) {
    nlohmann::json record = nlohmann::json::object();
    coding::write(record, "time", report.time);
    coding::write(record, "event", report.event);
    coding::write(record, "location", report.location);
    coding::write(record, "county", report.county);
    coding::write(record, "state", report.state);
    coding::write(record, "coordinate", report.coordinate);
    coding::write(record, "magnitude", report.magnitude);
    coding::write(record, "magnitudeUnit", report.magnitudeUnit);
    // Written by hand because the JSON holds the letter from rawValue; without a kind the key is
    // left out.
    if (report.magnitudeKind) {
        record["magnitudeKind"] = rawValue(*report.magnitudeKind);
    }
    coding::write(record, "source", report.source);
    coding::write(record, "remarks", report.remarks);
    coding::write(record, "office", report.office);
    coding::write(record, "productIssued", report.productIssued);
    json = std::move(record);
}

void from_json(const nlohmann::json& json, StormReport& report) {
    report.time = coding::required<Date>(json, "time");
    report.event = coding::required<std::string>(json, "event");
    report.location = coding::required<std::string>(json, "location");
    report.county = coding::optional<std::string>(json, "county");
    report.state = coding::optional<std::string>(json, "state");
    report.coordinate = coding::optional<Coordinate>(json, "coordinate");
    report.magnitude = coding::optional<double>(json, "magnitude");
    report.magnitudeUnit = coding::optional<std::string>(json, "magnitudeUnit");
    // Cleared first, so that a record without the key does not keep the kind of a reused report.
    report.magnitudeKind = std::nullopt;
    if (const auto kind = coding::optional<std::string>(json, "magnitudeKind")) {
        report.magnitudeKind = magnitudeKindFromRaw(*kind);
        // An absent kind is accepted, but a present code that matches none throws, so it cannot
        // pass for a report without a kind.
        if (!report.magnitudeKind) {
            throw nlohmann::json::other_error::create(501, "unknown magnitude kind: " + *kind,
                                                      &json);
        }
    }
    report.source = coding::optional<std::string>(json, "source");
    report.remarks = coding::optional<std::string>(json, "remarks");
    report.office = coding::required<std::string>(json, "office");
    report.productIssued = coding::optional<Date>(json, "productIssued");
}

} // namespace velmora
