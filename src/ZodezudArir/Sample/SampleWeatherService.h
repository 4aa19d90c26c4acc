#pragma once

#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/GeoShape.h"
#include "ZodezudArir/Providers/AlertProviding.h"
#include "ZodezudArir/Providers/ForecastProviding.h"
#include "ZodezudArir/Providers/RadarProviding.h"
#include "ZodezudArir/Providers/StormReportProviding.h"
#include "ZodezudArir/Providers/WeatherServices.h"

#include <vector>

namespace velmora {

// The built-in lake-effect snow scenario of sample mode. It makes no request and keeps no
// state: every answer follows from fixed data and `now`, so one value always answers alike.
// Only the radar frame image fails; the scenario offers no radar.
class SampleWeatherService : public ForecastProviding,
                             public AlertProviding,
                             public RadarProviding,
                             public StormReportProviding {
public:
    // `now` is floored to the start of its UTC hour.
    explicit SampleWeatherService(Date now);

    // The service set of sample mode: one scenario made at `now` in every role.
    static WeatherServices services(Date now);

    Date now() const { return now_; }

    // The warning's area over southern Erie County.
    static const GeoShape& sampleWarningShape();
    // The one sample alert, timed from `now`.
    std::vector<WeatherAlert> sampleAlerts() const;

    Fetched<PointInfo> pointInfo(const Coordinate& coordinate, std::stop_token stop) const override;
    // Heavier snow, colder and windier the further south `near` lies.
    Fetched<StationObservation> latestObservation(const PointInfo& point, const Coordinate& near,
                                                  std::stop_token stop) const override;
    Fetched<Forecast> forecast(const PointInfo& point, std::stop_token stop) const override;
    Fetched<Forecast> hourlyForecast(const PointInfo& point, std::stop_token stop) const override;
    // Scaled by the latitude that the sample point info's grid address gives back.
    Fetched<GridForecast> gridForecast(const PointInfo& point, std::stop_token stop) const override;

    Fetched<std::vector<WeatherAlert>> activeAlerts(const Coordinate& point,
                                                    std::stop_token stop) const override;
    Fetched<std::vector<WeatherAlert>> activeAlerts(const std::vector<std::string>& areas,
                                                    std::stop_token stop) const override;
    std::optional<GeoShape> zoneShape(const std::string& zoneURL,
                                      std::stop_token stop) const override;

    Fetched<RadarTimeline> timeline(std::stop_token stop) const override;
    std::vector<std::uint8_t> image(Date time, const MercatorBox& box, std::int64_t width,
                                    std::int64_t height, std::stop_token stop) const override;
    std::optional<std::vector<std::uint8_t>> legend(std::stop_token stop) const override;
    std::string attribution() const override;
    bool isAvailable() const override;

    Fetched<std::vector<StormReport>> recentReports(const std::string& office, Date since,
                                                    std::stop_token stop) const override;

private:
    template <class T> Fetched<T> made(T value) const;

    Date now_;
};

} // namespace velmora
