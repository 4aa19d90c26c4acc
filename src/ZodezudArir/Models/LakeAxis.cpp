/*
 * Classifies a wind direction against the long axis of a lake and words the result as a sentence.
 * Two fixed end points per lake give the axis bearing, and both the classification and the degrees
 * printed in the sentence come from that bearing, so they cannot disagree. The raw-value functions
 * map the enums to and from stable text, separate from the display names.
 */
#include "ZodezudArir/Models/LakeAxis.h"

#include "ZodezudArir/Models/Angle.h"
#include "ZodezudArir/Models/CaseFromRaw.h"
#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/DecimalText.h"

#include <cmath>
#include <cstdint>

namespace velmora {

namespace {

struct EndPoints {
    Coordinate east;
    Coordinate west;
};

// East comes first in each pair. The order matters, since swapping the ends would turn the aligned
// wind around by about 180 degrees and exchange the along-axis and offshore results.
EndPoints endPoints(LakeAxis lake) {
    switch (lake) {
    case LakeAxis::erie:
        return {{42.88, -78.91}, {41.68, -83.33}};
    case LakeAxis::ontario:
        return {{43.95, -76.4}, {43.28, -79.78}};
    }
    return {{42.88, -78.91}, {41.68, -83.33}};
}

// The axis bearing rounded halves away from zero, as the sentences write it.
std::string roundedDegrees(double degrees) {
    return DecimalText::integer(static_cast<std::int64_t>(std::round(degrees)));
}

} // namespace

std::string_view rawValue(LakeAxis lake) {
    switch (lake) {
    case LakeAxis::erie:
        return "erie";
    case LakeAxis::ontario:
        return "ontario";
    }
    return "erie";
}

std::optional<LakeAxis> lakeAxisFromRaw(std::string_view text) {
    return caseFromRaw(allLakeAxes, text);
}

// Returns views of string literals, which stay valid for the whole run. A value outside the
// enumerators reads as across, the same result that alignment falls back to.
std::string_view rawValue(LakeAxisAlignment alignment) {
    switch (alignment) {
    case LakeAxisAlignment::alongAxis:
        return "alongAxis";
    case LakeAxisAlignment::oblique:
        return "oblique";
    case LakeAxisAlignment::across:
        return "across";
    case LakeAxisAlignment::offshoreOfWNY:
        return "offshoreOfWNY";
    }
    return "across";
}

std::optional<LakeAxisAlignment> lakeAxisAlignmentFromRaw(std::string_view text) {
    // This list is separate from the enum, so a new alignment has to be added here as well as in
    // the switch above.
    constexpr std::array alignments = {LakeAxisAlignment::alongAxis, LakeAxisAlignment::oblique,
                                       LakeAxisAlignment::across, LakeAxisAlignment::offshoreOfWNY};
    return caseFromRaw(alignments, text);
}

std::string_view name(LakeAxis lake) {
    switch (lake) {
    case LakeAxis::erie:
        return "Lake Erie";
    case LakeAxis::ontario:
        return "Lake Ontario";
    }
    return "Lake Erie";
}

double alignedWindFromDegrees(LakeAxis lake) {
    const auto ends = endPoints(lake);
    // Wind is named by where it comes from, so the bearing is taken from the east end toward the
    // west end, although the air itself moves the other way.
    return Angle::normalized(ends.east.bearing(ends.west));
}

LakeAxisAlignment alignment(LakeAxis lake, double windFromDegrees) {
    // NaN fails every comparison below and so lands on `across`.
    const double d = Angle::difference(windFromDegrees, alignedWindFromDegrees(lake));
    // The limits are inclusive and tested in ascending order: a difference of 20 is along the
    // axis, 35 and 50 are oblique, 90 is across, and 130 or more is offshore.
    if (d <= 20.0) {
        return LakeAxisAlignment::alongAxis;
    }
    if (d <= 50.0) {
        return LakeAxisAlignment::oblique;
    }
    if (d >= 130.0) {
        return LakeAxisAlignment::offshoreOfWNY;
    }
    return LakeAxisAlignment::across;
}

std::string describe(LakeAxis lake, double windFromDegrees) {
    const std::string wind = "A " + std::string(Angle::compassName(windFromDegrees)) + " wind ";
    const std::string lakeName(name(lake));
    const std::string axis =
        "(axis \u2248 " + roundedDegrees(alignedWindFromDegrees(lake)) + "\u00b0)";
    switch (alignment(lake, windFromDegrees)) {
    case LakeAxisAlignment::alongAxis:
        return wind + "blows along " + lakeName + "'s length " + axis +
               ", giving the longest path over open water.";
    case LakeAxisAlignment::oblique:
        return wind + "crosses " + lakeName + " at an angle to its length " + axis + ".";
    case LakeAxisAlignment::offshoreOfWNY:
        return wind + "blows from the east end of " + lakeName +
               " toward the west, away from Western New York.";
    case LakeAxisAlignment::across:
        // Leaves the switch for the shared sentence below, which also serves as the return for a
        // value outside the enumerators.
        break;
    }
    return wind + "blows across " + lakeName + ", well off its length " + axis + ".";
}

} // namespace velmora
