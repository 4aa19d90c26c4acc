#include "ZodezudArir/Providers/NCEPRadarService.h"

#include "ZodezudArir/Analysis/RadarCapabilities.h"
#include "ZodezudArir/Models/DataSource.h"
#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Models/DecimalText.h"
#include "ZodezudArir/Models/WeatherError.h"
#include "ZodezudArir/Networking/CurlURL.h"
#include "ZodezudArir/Networking/HTTPClient.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace velmora {

namespace {

constexpr std::string_view layer = "conus_bref_qcd";
constexpr double capabilitiesMaxAge = 90;
constexpr double legendMaxAge = 604800;
constexpr double loopWindow = 3600;
constexpr double frameSpacing = 300;
constexpr std::int64_t smallestImageSide = 64;
constexpr std::int64_t largestImageSide = 2048;

struct QueryItem {
    std::string_view name;
    std::string value;
};

// The endpoint with its query replaced by the items, in order. None of the values this service
// sends needs escaping.
std::string endpointWithQuery(std::initializer_list<QueryItem> items) {
    std::string query;
    for (const auto& item : items) {
        if (!query.empty()) {
            query += '&';
        }
        query.append(item.name).append("=").append(item.value);
    }
    CurlURL url;
    // curl refuses the endpoint and this query only when it runs out of memory.
    const auto text = url.set(CURLUPART_URL, std::string(NCEPRadarService::endpoint)) &&
                              url.set(CURLUPART_QUERY, query)
                          ? url.get(CURLUPART_URL)
                          : std::nullopt;
    if (!text) {
        throw std::bad_alloc();
    }
    return *text;
}

std::string capabilitiesURL() {
    return endpointWithQuery(
        {{"service", "WMS"}, {"version", "1.3.0"}, {"request", "GetCapabilities"}});
}

std::string legendURL() {
    return endpointWithQuery({{"SERVICE", "WMS"},
                              {"VERSION", "1.3.0"},
                              {"REQUEST", "GetLegendGraphic"},
                              {"LAYER", std::string(layer)},
                              {"FORMAT", "image/png"}});
}

// Only the first four bytes of the PNG signature are looked at.
bool beginsAsPNG(const std::vector<std::uint8_t>& data) {
    constexpr std::array<std::uint8_t, 4> signature{0x89, 0x50, 0x4E, 0x47};
    return data.size() >= signature.size() &&
           std::equal(signature.begin(), signature.end(), data.begin());
}

// The capabilities document's times of the layer; a document without any does not count.
std::vector<Date> radarTimes(const std::vector<std::uint8_t>& data) {
    const std::string_view document(reinterpret_cast<const char*>(data.data()), data.size());
    std::vector<Date> times = RadarCapabilities::times(document, layer);
    if (times.empty()) {
        throw WeatherError::decoding("the radar time list");
    }
    return times;
}

std::int64_t clampedImageSide(std::int64_t pixels) {
    return std::clamp(pixels, smallestImageSide, largestImageSide);
}

} // namespace

NCEPRadarService::NCEPRadarService(std::shared_ptr<HTTPClient> client)
    : client_(std::move(client)) {}

Fetched<RadarTimeline> NCEPRadarService::timeline(std::stop_token stop) const {
    // Read before the client stores it, so a page that is no capabilities document never
    // replaces the last good copy.
    std::optional<std::vector<Date>> readTimes;
    HTTPClient::Response response = client_->get(
        capabilitiesURL(),
        {.accept = "application/xml",
         .maxAge = capabilitiesMaxAge,
         .validate =
             [&readTimes](const std::vector<std::uint8_t>& data) { readTimes = radarTimes(data); }},
        stop);
    std::vector<Date> times = readTimes ? std::move(*readTimes) : radarTimes(response.data);
    std::vector<Date> frames = RadarTimeline::selectFrames(times, loopWindow, frameSpacing);
    return Fetched<RadarTimeline>{RadarTimeline{std::move(times), std::move(frames)},
                                  response.fetchedAt, DataSource::ncep,
                                  std::move(response.fallbackReason)};
}

std::vector<std::uint8_t> NCEPRadarService::image(Date time, const MercatorBox& box,
                                                  std::int64_t width, std::int64_t height,
                                                  std::stop_token stop) const {
    const std::string url = imageURL(time, box, clampedImageSide(width), clampedImageSide(height));
    // Frames are many and short-lived, so they skip the cache; callers of one URL still share
    // its download and its retries.
    HTTPClient::Response response = client_->get(
        url, {.accept = "image/png", .maxAge = 0, .allowStaleFallback = false, .useCache = false},
        stop);
    if (!beginsAsPNG(response.data)) {
        throw WeatherError::decoding("a radar image");
    }
    // Uncached, the frame is usually held by this response alone and moves out whole.
    return std::move(response.data).takeBytes();
}

std::optional<std::vector<std::uint8_t>> NCEPRadarService::legend(std::stop_token stop) const {
    const auto notALegend = WeatherError::decoding("the radar legend");
    try {
        HTTPClient::Response response =
            client_->get(legendURL(),
                         {.accept = "image/png",
                          .maxAge = legendMaxAge,
                          .validate =
                              [&notALegend](const std::vector<std::uint8_t>& data) {
                                  if (!beginsAsPNG(data)) {
                                      throw notALegend;
                                  }
                              }},
                         stop);
        if (!beginsAsPNG(response.data)) {
            return std::nullopt;
        }
        return std::move(response.data).takeBytes();
    } catch (const WeatherError& error) {
        if (error != notALegend) {
            throw;
        }
        return std::nullopt;
    }
}

std::string NCEPRadarService::attribution() const {
    return "Radar: NOAA/NWS NCEP MRMS base reflectivity";
}

bool NCEPRadarService::isAvailable() const {
    return true;
}

std::string NCEPRadarService::imageURL(Date time, const MercatorBox& box, std::int64_t width,
                                       std::int64_t height) {
    // Each corner as "%.0f" writes it.
    const std::string bbox =
        DecimalText::fixed(box.minX, 0) + ',' + DecimalText::fixed(box.minY, 0) + ',' +
        DecimalText::fixed(box.maxX, 0) + ',' + DecimalText::fixed(box.maxY, 0);
    return endpointWithQuery({{"SERVICE", "WMS"},
                              {"VERSION", "1.3.0"},
                              {"REQUEST", "GetMap"},
                              {"LAYERS", std::string(layer)},
                              {"STYLES", ""},
                              {"CRS", "EPSG:3857"},
                              {"BBOX", bbox},
                              {"WIDTH", DecimalText::integer(width)},
                              {"HEIGHT", DecimalText::integer(height)},
                              {"FORMAT", "image/png"},
                              {"TRANSPARENT", "true"},
                              // UTC with milliseconds, as the WMS TIME parameter takes it.
                              {"TIME", internetDateTime(time, true)}});
}

} // namespace velmora
