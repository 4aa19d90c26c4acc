#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The two lakes whose long axis decides lake-effect snow in Western New York.
enum class LakeAxis { erie, ontario };

inline constexpr std::array<LakeAxis, 2> allLakeAxes = {LakeAxis::erie, LakeAxis::ontario};

// How a wind direction lies against a lake's long axis.
enum class LakeAxisAlignment { alongAxis, oblique, across, offshoreOfWNY };

std::string_view rawValue(LakeAxis lake);
std::optional<LakeAxis> lakeAxisFromRaw(std::string_view text);
std::string_view rawValue(LakeAxisAlignment alignment);
std::optional<LakeAxisAlignment> lakeAxisAlignmentFromRaw(std::string_view text);

// "Lake Erie", "Lake Ontario".
std::string_view name(LakeAxis lake);
// The wind direction (degrees within [0, 360)) that blows along the lake from its west end
// toward its east end.
double alignedWindFromDegrees(LakeAxis lake);
// A NaN direction lies across.
LakeAxisAlignment alignment(LakeAxis lake, double windFromDegrees);
// One English sentence for the wind; it needs a finite direction to name it.
std::string describe(LakeAxis lake, double windFromDegrees);

} // namespace velmora
