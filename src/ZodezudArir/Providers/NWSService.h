#pragma once

#include "ZodezudArir/Models/DataKind.h"
#include "ZodezudArir/Networking/HTTPClient.h"
#include "ZodezudArir/Providers/AlertProviding.h"
#include "ZodezudArir/Providers/ForecastProviding.h"
#include "ZodezudArir/Providers/StormReportProviding.h"

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The live National Weather Service web API. Every request goes through the shared client, which
// caches, shares and retries raw bodies; each call decodes its own body after the client has
// answered, so the service itself keeps no state and copies are interchangeable.
class NWSService : public ForecastProviding, public AlertProviding, public StormReportProviding {
public:
    // `clock` tells the current time for the age of observations and for results made without
    // a request.
    explicit NWSService(std::shared_ptr<HTTPClient> client, HTTPClient::Clock clock = Date::now);

    Fetched<PointInfo> pointInfo(const Coordinate& coordinate, std::stop_token stop) const override;
    // Tries the first three stations of the point's list in order and returns the first recent
    // observation with a temperature, else the first observation at all, else the last error.
    Fetched<StationObservation> latestObservation(const PointInfo& point, const Coordinate& near,
                                                  std::stop_token stop) const override;
    Fetched<Forecast> forecast(const PointInfo& point, std::stop_token stop) const override;
    Fetched<Forecast> hourlyForecast(const PointInfo& point, std::stop_token stop) const override;
    Fetched<GridForecast> gridForecast(const PointInfo& point, std::stop_token stop) const override;

    Fetched<std::vector<WeatherAlert>> activeAlerts(const Coordinate& point,
                                                    std::stop_token stop) const override;
    // The codes are uppercased, deduplicated and sorted, so every spelling of one set of areas
    // shares one address; with no two-letter code left nothing is requested.
    Fetched<std::vector<WeatherAlert>> activeAlerts(const std::vector<std::string>& areas,
                                                    std::stop_token stop) const override;
    // Only addresses on the API's own https host and port are requested.
    std::optional<GeoShape> zoneShape(const std::string& zoneURL,
                                      std::stop_token stop) const override;

    // Reads up to twelve of the office's latest LSR products, one after another.
    Fetched<std::vector<StormReport>> recentReports(const std::string& office, Date since,
                                                    std::stop_token stop) const override;

    // The NWS API root that every relative request is built on.
    static constexpr std::string_view base = "https://api.weather.gov";

private:
    template <class Value>
    Fetched<Value> fetch(const std::string& url, std::optional<DataKind> kind,
                         std::optional<double> maxAge, Value (*decode)(std::string_view),
                         std::stop_token stop) const;

    const std::shared_ptr<HTTPClient> client_;
    const HTTPClient::Clock clock_;
};

} // namespace velmora
