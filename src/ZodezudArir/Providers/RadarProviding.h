#pragma once

#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/Fetched.h"
#include "ZodezudArir/Models/MercatorBox.h"
#include "ZodezudArir/Models/RadarTimeline.h"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace velmora {

// The radar loop. The operations block, and throw WeatherError or, when `stop` is triggered,
// CancellationError; the two properties answer at once.
class RadarProviding {
public:
    virtual ~RadarProviding() = default;

    virtual Fetched<RadarTimeline> timeline(std::stop_token stop) const = 0;
    // The PNG bytes of one frame; they are not checked to decode as an image.
    virtual std::vector<std::uint8_t> image(Date time, const MercatorBox& box, std::int64_t width,
                                            std::int64_t height, std::stop_token stop) const = 0;
    // The PNG bytes of the colour legend; absent when there is none.
    virtual std::optional<std::vector<std::uint8_t>> legend(std::stop_token stop) const = 0;

    // The credit line of the radar source.
    virtual std::string attribution() const = 0;
    // False for a provider that offers no radar; callers then ask it for nothing more.
    virtual bool isAvailable() const = 0;
};

} // namespace velmora
