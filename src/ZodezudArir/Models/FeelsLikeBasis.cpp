/*
 * Maps the basis of a feels-like temperature to its raw text, back from that text, and to the
 * explanation shown to the user. The raw texts match the enumerator names and are separate from
 * the labels, so rewording a label leaves them alone. A value outside the enumerators is treated
 * as the air temperature in both mappings to text.
 */
#include "ZodezudArir/Models/FeelsLikeBasis.h"

#include "ZodezudArir/Models/CaseFromRaw.h"

#include <array>

namespace velmora {

std::string_view rawValue(FeelsLikeBasis basis) {
    switch (basis) {
    case FeelsLikeBasis::reportedWindChill:
        return "reportedWindChill";
    case FeelsLikeBasis::reportedHeatIndex:
        return "reportedHeatIndex";
    case FeelsLikeBasis::calculatedWindChill:
        return "calculatedWindChill";
    case FeelsLikeBasis::calculatedHeatIndex:
        return "calculatedHeatIndex";
    case FeelsLikeBasis::airTemperature:
        return "airTemperature";
    }
    return "airTemperature";
}

std::optional<FeelsLikeBasis> feelsLikeBasisFromRaw(std::string_view text) {
    // These are the candidates that caseFromRaw chooses from, so a new enumerator has to be added
    // here as well as in the switches.
    constexpr std::array bases = {
        FeelsLikeBasis::reportedWindChill, FeelsLikeBasis::reportedHeatIndex,
        FeelsLikeBasis::calculatedWindChill, FeelsLikeBasis::calculatedHeatIndex,
        FeelsLikeBasis::airTemperature};
    return caseFromRaw(bases, text);
}

std::string_view label(FeelsLikeBasis basis) {
    switch (basis) {
    case FeelsLikeBasis::reportedWindChill:
        return "Wind chill reported by the station";
    case FeelsLikeBasis::reportedHeatIndex:
        return "Heat index reported by the station";
    case FeelsLikeBasis::calculatedWindChill:
        return "Wind chill calculated from observed temperature and wind (NWS formula)";
    case FeelsLikeBasis::calculatedHeatIndex:
        return "Heat index calculated from observed temperature and humidity (NWS formula)";
    case FeelsLikeBasis::airTemperature:
        // Leaves the switch to share the final text with values outside the enumerators.
        break;
    }
    return "Same as the air temperature (no wind chill or heat index applies)";
}

bool isCalculated(FeelsLikeBasis basis) {
    return basis == FeelsLikeBasis::calculatedWindChill ||
           basis == FeelsLikeBasis::calculatedHeatIndex;
}

} // namespace velmora
