/*
 * Checks the raw text, the label and the calculated flag that belong to each basis of a feels-like
 * temperature. One table drives the raw text in both directions, so a text that reads back as
 * another basis fails.
 */
#include "ZodezudArir/Models/FeelsLikeBasis.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(FeelsLikeBasisTests, RawValuesLabelsAndCalculatedFlag) {
    struct Case {
        FeelsLikeBasis basis;
        const char* raw;
        const char* label;
        bool calculated;
    };
    // Only the two formula results count as calculated. Values reported by the station and the
    // plain air temperature do not.
    const Case cases[] = {
        {FeelsLikeBasis::reportedWindChill, "reportedWindChill",
         "Wind chill reported by the station", false},
        {FeelsLikeBasis::reportedHeatIndex, "reportedHeatIndex",
         "Heat index reported by the station", false},
        {FeelsLikeBasis::calculatedWindChill, "calculatedWindChill",
         "Wind chill calculated from observed temperature and wind (NWS formula)", true},
        {FeelsLikeBasis::calculatedHeatIndex, "calculatedHeatIndex",
         "Heat index calculated from observed temperature and humidity (NWS formula)", true},
        {FeelsLikeBasis::airTemperature, "airTemperature",
         "Same as the air temperature (no wind chill or heat index applies)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(rawValue(c.basis), c.raw);
        EXPECT_EQ(feelsLikeBasisFromRaw(c.raw), c.basis);
        EXPECT_EQ(label(c.basis), c.label);
        EXPECT_EQ(isCalculated(c.basis), c.calculated);
    }
    // Matching respects case, so one capital letter makes the text unknown. Unknown text gives
    // nullopt and not a default basis.
    EXPECT_EQ(feelsLikeBasisFromRaw("AirTemperature"), std::nullopt);
}

} // namespace
} // namespace velmora
