#pragma once

#include "ZodezudArir/Providers/RadarProviding.h"

#include <memory>
#include <string_view>

namespace velmora {

class HTTPClient;

// The NOAA/NCEP MRMS base-reflectivity mosaic, served as OGC WMS 1.3.0. Every request goes
// through the shared client; the service itself keeps no state.
class NCEPRadarService : public RadarProviding {
public:
    static constexpr std::string_view endpoint =
        "https://opengeo.ncep.noaa.gov/geoserver/conus/conus_bref_qcd/ows";

    explicit NCEPRadarService(std::shared_ptr<HTTPClient> client);

    // The offered times, and every frame of the last hour at least five minutes apart.
    Fetched<RadarTimeline> timeline(std::stop_token stop) const override;
    // The sizes are clamped to 64...2048 pixels each; frames never come from the cache.
    std::vector<std::uint8_t> image(Date time, const MercatorBox& box, std::int64_t width,
                                    std::int64_t height, std::stop_token stop) const override;
    // Absent when the service answers with anything but a PNG.
    std::optional<std::vector<std::uint8_t>> legend(std::stop_token stop) const override;

    std::string attribution() const override;
    bool isAvailable() const override;

    // The GetMap address of one frame, with the sizes written as given.
    static std::string imageURL(Date time, const MercatorBox& box, std::int64_t width,
                                std::int64_t height);

private:
    const std::shared_ptr<HTTPClient> client_;
};

} // namespace velmora
