#pragma once

#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Models/DateInterval.h"
#include "ZodezudArir/Models/Forecast.h"
#include "ZodezudArir/Models/GeoShape.h"
#include "ZodezudArir/Models/GridForecast.h"
#include "ZodezudArir/Models/PointInfo.h"
#include "ZodezudArir/Models/StationObservation.h"
#include "ZodezudArir/Models/WeatherAlert.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The readers of the NWS web API's documents. Each reader parses the response body with a JSON
// reader of its own, reads only the keys it names (exactly, case-sensitively), treats a missing
// or null optional key as absent, and fails the whole document when a present value has the
// wrong JSON type: it then throws WeatherError::decoding with its own fixed phrase. Entries whose
// time text cannot be read are dropped. Nothing is shared between calls, so every function is
// safe on any thread.
namespace velmora::NWSDecoding {

// The unit-coded value the NWS uses for measured and forecast quantities.
struct Quantity {
    // "wmoUnit:" plus the WMO code (older documents write "unit:").
    std::optional<std::string> unitCode;
    std::optional<double> value;
    // "X" marks an observed value that failed quality control.
    std::optional<std::string> qualityControl;
};

// One entry of a point's observation-station list.
struct Station {
    std::string id;
    std::optional<std::string> name;
    std::optional<Coordinate> coordinate;

    bool operator==(const Station&) const = default;
    std::size_t hash() const;
};

// One product of a product list.
struct ListedProduct {
    std::string id;
    std::optional<Date> issued;

    bool operator==(const ListedProduct&) const = default;
};

// One text product: its full text, issue time and issuing office.
struct Product {
    std::string text;
    std::optional<Date> issued;
    std::optional<std::string> office;

    bool operator==(const Product&) const = default;
};

// The NWS date, duration and valid-time readers live with the other date codings.
using DateCoding::date;
using DateCoding::duration;
using DateCoding::validTime;

// Converts a value in `unit` to the model's units (°C, km/h, mm, m); every other code, and none,
// passes the value through unchanged.
double normalize(double value, std::optional<std::string_view> unit);

// `value` in the model's units; none when it, or what the conversion made of it (1e308 °F), is
// not finite.
std::optional<double> finiteNormalized(double value, std::optional<std::string_view> unit);

// The quantity's value in the model's units; none when absent, flagged "X", or not finite
// before or after the conversion.
std::optional<double> normalized(const std::optional<Quantity>& quantity);

// The points document. Throws WeatherError::outsideCoverage when the office, grid position or
// one of the four document addresses is missing.
PointInfo pointInfo(std::string_view body);

// The observation-station list of a point, in document order.
std::vector<Station> stations(std::string_view body);

// The latest observation of one station, in metric units.
StationObservation observation(std::string_view body);

// The text forecast or the hourly forecast, temperatures in °C.
Forecast forecast(std::string_view body);

// The raw gridded forecast, its eight series in metric units.
GridForecast gridForecast(std::string_view body);

// The active-alerts collection, in document order; features without an id or an event are left
// out.
std::vector<WeatherAlert> alerts(std::string_view body);

// A zone's outline; none when the zone has no polygon geometry.
std::optional<GeoShape> zoneShape(std::string_view body);

// The products of a product list, in document order.
std::vector<ListedProduct> productList(std::string_view body);

// One product document.
Product productText(std::string_view body);

} // namespace velmora::NWSDecoding

template <> struct std::hash<velmora::NWSDecoding::Station> {
    std::size_t operator()(const velmora::NWSDecoding::Station& station) const {
        return station.hash();
    }
};
