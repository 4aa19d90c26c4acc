#pragma once

#include "Velmora/Support/ControlledCall.h"
#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/Fetched.h"
#include "ZodezudArir/Models/Forecast.h"
#include "ZodezudArir/Models/GeoShape.h"
#include "ZodezudArir/Models/GridForecast.h"
#include "ZodezudArir/Models/PointInfo.h"
#include "ZodezudArir/Models/RadarTimeline.h"
#include "ZodezudArir/Models/StationObservation.h"
#include "ZodezudArir/Models/StormReport.h"
#include "ZodezudArir/Models/WeatherAlert.h"
#include "ZodezudArir/Providers/WeatherServices.h"
#include "ZodezudArir/Support/JSONPrinters.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test {

// Providers whose every operation is a ControlledCall: the test sees each request and releases
// its answer when and how it wants. Nothing answers until told to.
class FakeForecasts : public ForecastProviding {
public:
    mutable ControlledCall<Fetched<PointInfo>, Coordinate> points;
    mutable ControlledCall<Fetched<StationObservation>, PointInfo> observations;
    mutable ControlledCall<Fetched<Forecast>, PointInfo> forecasts;
    mutable ControlledCall<Fetched<Forecast>, PointInfo> hourlyForecasts;
    mutable ControlledCall<Fetched<GridForecast>, PointInfo> grids;

    Fetched<PointInfo> pointInfo(const Coordinate& coordinate, std::stop_token stop) const override;
    Fetched<StationObservation> latestObservation(const PointInfo& point, const Coordinate& near,
                                                  std::stop_token stop) const override;
    Fetched<Forecast> forecast(const PointInfo& point, std::stop_token stop) const override;
    Fetched<Forecast> hourlyForecast(const PointInfo& point, std::stop_token stop) const override;
    Fetched<GridForecast> gridForecast(const PointInfo& point, std::stop_token stop) const override;

    void close();
    // Calls blocked until the test acts (see ControlledCall::stuckCount).
    std::size_t stuckCount() const;
};

class FakeAlerts : public AlertProviding {
public:
    mutable ControlledCall<Fetched<std::vector<WeatherAlert>>, Coordinate> pointAlerts;
    mutable ControlledCall<Fetched<std::vector<WeatherAlert>>, std::vector<std::string>> areaAlerts;
    mutable ControlledCall<std::optional<GeoShape>, std::string> zoneShapes;

    Fetched<std::vector<WeatherAlert>> activeAlerts(const Coordinate& point,
                                                    std::stop_token stop) const override;
    Fetched<std::vector<WeatherAlert>> activeAlerts(const std::vector<std::string>& areas,
                                                    std::stop_token stop) const override;
    std::optional<GeoShape> zoneShape(const std::string& zoneURL,
                                      std::stop_token stop) const override;

    void close();
    // Calls blocked until the test acts (see ControlledCall::stuckCount).
    std::size_t stuckCount() const;
};

class FakeStormReports : public StormReportProviding {
public:
    struct Request {
        std::string office;
        Date since;
    };

    mutable ControlledCall<Fetched<std::vector<StormReport>>, Request> reports;

    Fetched<std::vector<StormReport>> recentReports(const std::string& office, Date since,
                                                    std::stop_token stop) const override;

    void close();
    // Calls blocked until the test acts (see ControlledCall::stuckCount).
    std::size_t stuckCount() const;
};

class FakeRadar : public RadarProviding {
public:
    mutable ControlledCall<Fetched<RadarTimeline>> timelines;
    mutable ControlledCall<std::optional<std::vector<std::uint8_t>>> legends;
    mutable ControlledCall<std::vector<std::uint8_t>, Date> images;
    std::atomic<bool> available{true};

    Fetched<RadarTimeline> timeline(std::stop_token stop) const override;
    std::vector<std::uint8_t> image(Date time, const MercatorBox& box, std::int64_t width,
                                    std::int64_t height, std::stop_token stop) const override;
    std::optional<std::vector<std::uint8_t>> legend(std::stop_token stop) const override;
    std::string attribution() const override { return "Fake radar"; }
    bool isAvailable() const override { return available.load(); }

    void close();
    // Calls blocked until the test acts (see ControlledCall::stuckCount).
    std::size_t stuckCount() const;
};

// One fake of each role, handed out as one WeatherServices value.
struct FakeServices {
    explicit FakeServices(bool isSample) : isSample(isSample) {}

    std::shared_ptr<FakeForecasts> forecasts = std::make_shared<FakeForecasts>();
    std::shared_ptr<FakeAlerts> alerts = std::make_shared<FakeAlerts>();
    std::shared_ptr<FakeRadar> radar = std::make_shared<FakeRadar>();
    std::shared_ptr<FakeStormReports> stormReports = std::make_shared<FakeStormReports>();
    bool isSample;

    WeatherServices services() const;
    // Answers every call at once with empty data: a point of office "BUF", blank observation and
    // forecasts, no alerts, no zone outlines, no reports, an empty radar timeline, no legend.
    void answerEverything(Date fetchedAt = Date(760000000));
    // Ends every waiting call with CancellationError (and every later one).
    void close();
    // Calls blocked until the test acts (see ControlledCall::stuckCount).
    std::size_t stuckCount() const;
};

// A fetched value as a fresh NWS response received at `at`.
template <class T> Fetched<T> fetched(T value, Date at = Date(760000000)) {
    return Fetched<T>{std::move(value), at, DataSource::nws, std::nullopt};
}

// A point of the given office in "America/New_York".
PointInfo pointOf(const std::string& office);

} // namespace velmora::test
