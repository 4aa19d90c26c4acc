#include "ZodezudArir/Providers/NWSService.h"

#include "ZodezudArir/Analysis/StormReportParser.h"
#include "ZodezudArir/Models/CancellationError.h"
#include "ZodezudArir/Models/UnicodeCase.h"
#include "ZodezudArir/Models/UnicodeText.h"
#include "ZodezudArir/Networking/CurlURL.h"
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Providers/ParsedURL.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <new>
#include <set>
#include <unordered_set>
#include <utility>

namespace velmora {

namespace {

constexpr std::string_view acceptedType = "application/geo+json";
constexpr double unspecifiedMaxAge = 600;
constexpr double pointMaxAge = 86400;
constexpr double stationListMaxAge = 86400;
constexpr double zoneMaxAge = 604800;
constexpr double productMaxAge = 2592000;
constexpr std::size_t stationsTried = 3;
constexpr std::size_t productsRead = 12;
// An observation this many seconds old or older no longer stands for the current weather.
constexpr double usableObservationAge = 9000;

// --- addresses ---

// The characters a path segment, resp. a query value, may hold besides the unreserved ones.
// "," stays as it is, as in the NWS's own "lat,lon" and "area=LE,LO,NY" forms.
constexpr std::string_view pathAllowed = "!$&'()*+,;=:@/";
constexpr std::string_view queryValueAllowed = "!$'()*,;:@/?";

struct QueryItem {
    std::string_view name;
    std::string_view value;
};

// `root` (an address without a path) with `path` appended as a URL path component, "/" inside
// `path` separating segments, and with the query item, if any.
std::string address(std::string_view root, std::string_view path,
                    std::optional<QueryItem> query = std::nullopt) {
    CurlURL url;
    // curl refuses the root and these already encoded parts only when it runs out of memory.
    if (!url.set(CURLUPART_URL, std::string(root)) ||
        !url.set(CURLUPART_PATH, '/' + CurlURL::percentEncoded(path, pathAllowed))) {
        throw std::bad_alloc();
    }
    if (query && !url.set(CURLUPART_QUERY,
                          std::string(query->name) + '=' +
                              CurlURL::percentEncoded(query->value, queryValueAllowed),
                          CURLU_APPENDQUERY)) {
        throw std::bad_alloc();
    }
    return url.get(CURLUPART_URL).value();
}

// True when `url` has the scheme, host and port of `root`; the root is https, so a plain-http
// or foreign address never qualifies. Read by our own URL reader: no curl handle per zone.
bool hasOriginOf(const std::string& url, std::string_view root) {
    const auto given = ParsedURL::parse(url);
    const auto own = ParsedURL::parse(root);
    const auto scheme = [](const ParsedURL& address) {
        std::string lowered(address.scheme().value_or(""));
        std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                       [](char c) { return static_cast<char>(c | 0x20); });
        return lowered;
    };
    return given && own && given->scheme() && scheme(*given) == scheme(*own) &&
           given->host() == own->host() && given->port() == own->port();
}

// --- texts ---

bool isASCIILetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Uppercased two-letter codes, each once, in ascending order.
std::set<std::string> normalizedAreaCodes(const std::vector<std::string>& areas) {
    std::set<std::string> codes;
    for (const auto& area : areas) {
        std::string code = UnicodeText::canonical(UnicodeCase::uppercased(area));
        const auto letters = UnicodeText::characters(code);
        if (letters.size() == 2 && std::ranges::all_of(letters, UnicodeText::isLetter)) {
            codes.insert(std::move(code));
        }
    }
    return codes;
}

std::string joined(const std::set<std::string>& codes, std::string_view separator) {
    std::string result;
    for (const auto& code : codes) {
        if (!result.empty()) {
            result += separator;
        }
        result += code;
    }
    return result;
}

// The office code in upper case with everything but its letters dropped, so "b-u-f " reads as
// BUF; fails unless three or four letters remain.
std::string normalizedOffice(std::string_view office) {
    const std::string uppercased = UnicodeCase::uppercased(office);
    std::string letters;
    for (const auto character : UnicodeText::characters(uppercased)) {
        if (UnicodeText::isLetter(character)) {
            letters += character;
        }
    }
    const std::size_t count = UnicodeText::characters(letters).size();
    if (count < 3 || count > 4) {
        throw WeatherError::invalidRequest("Unknown forecast office.");
    }
    return letters;
}

// Station identifiers go into a request path, so only plain ones (such as KBUF) are used.
bool isPlainIdentifier(std::string_view id) {
    return !id.empty() && std::ranges::all_of(id, isASCIILetterOrDigit);
}

// Product identifiers go into a request path: letters, numbers and "-" only.
bool isProductIdentifier(std::string_view id) {
    const auto parts = UnicodeText::characters(id);
    return !parts.empty() && std::ranges::all_of(parts, [](std::string_view character) {
        return character == "-" || UnicodeText::isLetter(character) ||
               UnicodeText::isNumeric(character);
    });
}

// --- observations and reports ---

// Fills what the observation does not name itself from the station list's entry.
void completeFromStation(StationObservation& observation, const NWSDecoding::Station& station) {
    if (!observation.stationName) {
        observation.stationName = station.name;
    }
    if (!observation.stationCoordinate) {
        observation.stationCoordinate = station.coordinate;
    }
}

bool isUsable(const StationObservation& observation, Date now) {
    return observation.temperatureC && now - observation.timestamp < usableObservationAge;
}

bool isIssuedSince(const NWSDecoding::ListedProduct& product, Date since) {
    return !product.issued || *product.issued >= since;
}

// The reports at or after `since`, each identity once (its first in gathering order), newest
// first; reports of equal times keep their gathering order.
std::vector<StormReport> recentDistinctNewestFirst(std::vector<StormReport> gathered, Date since) {
    std::unordered_set<std::string> seen;
    std::vector<StormReport> kept;
    for (auto& report : gathered) {
        if (report.time >= since && seen.insert(report.id()).second) {
            kept.push_back(std::move(report));
        }
    }
    std::ranges::stable_sort(kept, std::ranges::greater{}, &StormReport::time);
    return kept;
}

} // namespace

NWSService::NWSService(std::shared_ptr<HTTPClient> client, HTTPClient::Clock clock)
    : client_(std::move(client)), clock_(std::move(clock)) {}

template <class Value>
Fetched<Value> NWSService::fetch(const std::string& url, std::optional<DataKind> kind,
                                 std::optional<double> maxAge, Value (*decode)(std::string_view),
                                 std::stop_token stop) const {
    const double maxAgeInForce = maxAge ? *maxAge : kind ? cacheMaxAge(*kind) : unspecifiedMaxAge;
    const auto decodeBytes = [decode](const std::vector<std::uint8_t>& data) {
        return decode(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    };
    // A new body is decoded before the client stores it, so one that does not decode (a captive
    // portal's page) never replaces the last good copy; that decoded value is then used.
    std::optional<Value> decoded;
    HTTPClient::Response response = client_->get(
        url,
        {.accept = std::string(acceptedType),
         .maxAge = maxAgeInForce,
         .validate = [&](const std::vector<std::uint8_t>& data) { decoded = decodeBytes(data); }},
        std::move(stop));
    return Fetched<Value>{decoded ? std::move(*decoded) : decodeBytes(response.data),
                          response.fetchedAt, DataSource::nws, std::move(response.fallbackReason)};
}

Fetched<PointInfo> NWSService::pointInfo(const Coordinate& coordinate, std::stop_token stop) const {
    if (!coordinate.isValid()) {
        throw WeatherError::invalidRequest("That location's coordinates aren't valid.");
    }
    try {
        return fetch(address(base, "points/" + coordinate.nwsPointString()), std::nullopt,
                     pointMaxAge, NWSDecoding::pointInfo, std::move(stop));
    } catch (const WeatherError& error) {
        if (error == WeatherError::http(404)) {
            throw WeatherError::outsideCoverage();
        }
        throw;
    }
}

Fetched<StationObservation> NWSService::latestObservation(const PointInfo& point,
                                                          const Coordinate& /*near*/,
                                                          std::stop_token stop) const {
    const auto stations =
        fetch(point.stationsURL, std::nullopt, stationListMaxAge, NWSDecoding::stations, stop)
            .value;
    std::optional<Fetched<StationObservation>> firstUnusable;
    std::optional<WeatherError> lastError;
    for (std::size_t index = 0; index < std::min(stations.size(), stationsTried); ++index) {
        CancellationError::throwIfRequested(stop);
        const auto& station = stations[index];
        if (!isPlainIdentifier(station.id)) {
            continue;
        }
        try {
            auto observation =
                fetch(address(base, "stations/" + station.id + "/observations/latest"),
                      DataKind::observation, std::nullopt, NWSDecoding::observation, stop);
            completeFromStation(observation.value, station);
            if (isUsable(observation.value, clock_())) {
                return observation;
            }
            if (!firstUnusable) {
                firstUnusable = std::move(observation);
            }
        } catch (const WeatherError& error) {
            lastError = error;
        }
    }
    if (firstUnusable) {
        return std::move(*firstUnusable);
    }
    if (lastError) {
        throw *lastError;
    }
    throw WeatherError::decoding("an observation (no nearby station reported)");
}

Fetched<Forecast> NWSService::forecast(const PointInfo& point, std::stop_token stop) const {
    return fetch(point.forecastURL, DataKind::forecast, std::nullopt, NWSDecoding::forecast,
                 std::move(stop));
}

Fetched<Forecast> NWSService::hourlyForecast(const PointInfo& point, std::stop_token stop) const {
    return fetch(point.hourlyForecastURL, DataKind::forecast, std::nullopt, NWSDecoding::forecast,
                 std::move(stop));
}

Fetched<GridForecast> NWSService::gridForecast(const PointInfo& point, std::stop_token stop) const {
    return fetch(point.gridDataURL, DataKind::forecast, std::nullopt, NWSDecoding::gridForecast,
                 std::move(stop));
}

Fetched<std::vector<WeatherAlert>> NWSService::activeAlerts(const Coordinate& point,
                                                            std::stop_token stop) const {
    const std::string pointString = point.nwsPointString();
    return fetch(address(base, "alerts/active", QueryItem{"point", pointString}), DataKind::alerts,
                 std::nullopt, NWSDecoding::alerts, std::move(stop));
}

Fetched<std::vector<WeatherAlert>> NWSService::activeAlerts(const std::vector<std::string>& areas,
                                                            std::stop_token stop) const {
    const auto codes = normalizedAreaCodes(areas);
    if (codes.empty()) {
        return Fetched<std::vector<WeatherAlert>>{{}, clock_(), DataSource::nws, std::nullopt};
    }
    const std::string areaList = joined(codes, ",");
    return fetch(address(base, "alerts/active", QueryItem{"area", areaList}), DataKind::alerts,
                 std::nullopt, NWSDecoding::alerts, std::move(stop));
}

std::optional<GeoShape> NWSService::zoneShape(const std::string& zoneURL,
                                              std::stop_token stop) const {
    if (!hasOriginOf(zoneURL, base)) {
        return std::nullopt;
    }
    return fetch(zoneURL, std::nullopt, zoneMaxAge, NWSDecoding::zoneShape, std::move(stop)).value;
}

Fetched<std::vector<StormReport>> NWSService::recentReports(const std::string& office, Date since,
                                                            std::stop_token stop) const {
    const std::string code = normalizedOffice(office);
    const auto list = fetch(address(base, "products/types/LSR/locations/" + code),
                            DataKind::stormReports, std::nullopt, NWSDecoding::productList, stop);
    std::vector<StormReport> gathered;
    for (std::size_t index = 0; index < std::min(list.value.size(), productsRead); ++index) {
        const auto& listed = list.value[index];
        if (!isIssuedSince(listed, since)) {
            continue;
        }
        CancellationError::throwIfRequested(stop);
        if (!isProductIdentifier(listed.id)) {
            continue;
        }
        const auto product = fetch(address(base, "products/" + listed.id), std::nullopt,
                                   productMaxAge, NWSDecoding::productText, stop)
                                 .value;
        auto reports = StormReportParser::parse(product.text, code,
                                                product.issued ? product.issued : listed.issued);
        gathered.insert(gathered.end(), std::make_move_iterator(reports.begin()),
                        std::make_move_iterator(reports.end()));
    }
    return Fetched<std::vector<StormReport>>{recentDistinctNewestFirst(std::move(gathered), since),
                                             list.fetchedAt, DataSource::nws, list.fallbackReason};
}

} // namespace velmora
