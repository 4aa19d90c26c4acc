/*
 * Turns typed search text into place completions. `search` builds the request address, sends it
 * over the transport and passes the body of a 200 reply to `decode`, which reads one GeoJSON
 * feature at a time through `completion`. The unnamed-namespace helpers pick strings out of a
 * feature's properties and assemble a title and subtitle; a property of the wrong type counts as
 * missing, so an odd feature is shortened or dropped without failing the whole answer. Transport
 * errors become WeatherError sentences for the user, except cancellation, which becomes
 * CancellationError.
 */
#include "ZodezudArir/Providers/PhotonGeocoder.h"

#include "ZodezudArir/Models/CancellationError.h"
#include "ZodezudArir/Models/DecimalText.h"
#include "ZodezudArir/Models/UnicodeCase.h"
#include "ZodezudArir/Models/WeatherError.h"
#include "ZodezudArir/Networking/CurlURL.h"
#include "ZodezudArir/Networking/HTTPTransport.h"
#include "ZodezudArir/Networking/URLError.h"
#include "ZodezudArir/Providers/USStates.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

namespace velmora {
namespace {

using nlohmann::json;

// The centre of Western New York, so nearby places come first.
constexpr std::string_view biasQuery = "&lat=42.8&lon=-78.8";
// A few more than are shown, so dropping repeated places still leaves a full list.
constexpr std::string_view limitQuery = "&limit=12";
constexpr int statusOK = 200;

const std::string unreadableAnswer = "Place search sent an answer Velmora couldn't read.";

// A missing key, a JSON null and a number such as 12 all give an empty string, so callers need
// test only for emptiness.
std::string text(const json& properties, const char* key) {
    const auto found = properties.find(key);
    if (found == properties.end() || !found->is_string()) {
        return {};
    }
    return found->get<std::string>();
}

// Compares lowercased copies of both texts, so the title "Buffalo City Hall" contains the city
// "BUFFALO".
bool contains(const std::string& text, const std::string& part) {
    return UnicodeCase::lowercased(text).find(UnicodeCase::lowercased(part)) != std::string::npos;
}

// "Erie County" is shown as "Erie", as the built-in places name their counties.
std::string countyName(std::string county) {
    constexpr std::string_view suffix = " County";
    // The size must be strictly greater, so a text of nothing but the suffix is kept and never
    // becomes empty.
    if (county.size() > suffix.size() && county.ends_with(suffix)) {
        county.resize(county.size() - suffix.size());
    }
    return county;
}

std::string streetLine(const json& properties) {
    const std::string street = text(properties, "street");
    const std::string number = text(properties, "housenumber");
    // A house number alone names no place and is dropped, while a street without a number still
    // stands by itself.
    if (street.empty() || number.empty()) {
        return street;
    }
    return number + ' ' + street;
}

// Empty parts leave no stray separator: {"", "Buffalo", "Erie", "NY", ""} becomes "Buffalo, Erie,
// NY".
std::string joined(const std::vector<std::string>& parts) {
    std::string result;
    for (const std::string& part : parts) {
        if (part.empty()) {
            continue;
        }
        if (!result.empty()) {
            result += ", ";
        }
        result += part;
    }
    return result;
}

// The street (unless it is the title), the city (unless the title names it), the county and
// the state, US states by their postal code; outside the US the country follows.
std::string subtitleOf(const json& properties, const std::string& title) {
    const std::string street = streetLine(properties);
    const std::string city = text(properties, "city");
    std::string state = text(properties, "state");
    const bool inUS = text(properties, "countrycode") == "US";
    // The country is tested as well as the name because a foreign region can share a state's name,
    // as Georgia does. A US state missing from the table keeps its full name.
    if (const auto code = USStates::postalCode(state); inUS && code) {
        state = std::string(*code);
    }
    // The street equals the title when `completion` had no name and used the street line instead;
    // repeating it would waste the subtitle.
    return joined({street == title ? std::string() : street,
                   city.empty() || contains(title, city) ? std::string() : city,
                   countyName(text(properties, "county")), state,
                   inUS ? std::string() : text(properties, "country")});
}

// None for a feature without a usable position or title; `decode` then skips just that feature.
std::optional<PlaceCompletion> completion(const json& feature) {
    if (!feature.is_object()) {
        return std::nullopt;
    }
    const auto geometry = feature.find("geometry");
    const auto properties = feature.find("properties");
    if (geometry == feature.end() || !geometry->is_object() || properties == feature.end() ||
        !properties->is_object()) {
        return std::nullopt;
    }
    const auto position = geometry->find("coordinates");
    // Only the first two numbers are needed, so a third one, an altitude, is accepted and ignored.
    if (position == geometry->end() || !position->is_array() || position->size() < 2 ||
        !(*position)[0].is_number() || !(*position)[1].is_number()) {
        return std::nullopt;
    }
    std::string title = text(*properties, "name");
    if (title.empty()) {
        title = streetLine(*properties);
    }
    if (title.empty()) {
        return std::nullopt;
    }
    // Must be built before the return below moves `title` away, since it compares the street and
    // city with it.
    std::string subtitle = subtitleOf(*properties, title);
    // GeoJSON puts longitude first, and Coordinate takes latitude first: [-78.88, 42.89] becomes
    // {42.89, -78.88}.
    return PlaceCompletion{std::move(title), std::move(subtitle),
                           Coordinate{(*position)[1].get<double>(), (*position)[0].get<double>()}};
}

bool isOffline(int code) {
    switch (code) {
    case URLError::notConnectedToInternet:
    case URLError::cannotFindHost:
    case URLError::cannotConnectToHost:
    case URLError::dnsLookupFailed:
    case URLError::networkConnectionLost:
    case URLError::internationalRoamingOff:
    case URLError::dataNotAllowed:
        return true;
    default:
        return false;
    }
}

// Cancellation must be sorted out by the caller beforehand, or it would end in the general
// "failed" sentence here.
WeatherError transportFailure(const URLError& error) {
    if (error.code() == URLError::timedOut) {
        return WeatherError::invalidRequest("Place search didn't respond. Try again in a moment.");
    }
    if (isOffline(error.code())) {
        return WeatherError::invalidRequest(
            "Place search is unavailable: you're offline or the service can't be reached.");
    }
    return WeatherError::invalidRequest(std::string("Place search failed: ") + error.what());
}

bool isHTTPAddress(const std::string& text) {
    CurlURL url;
    if (!url.set(CURLUPART_URL, text)) {
        return false;
    }
    const auto scheme = url.get(CURLUPART_SCHEME);
    return scheme && (*scheme == "http" || *scheme == "https");
}

} // namespace

PhotonGeocoder::PhotonGeocoder(std::shared_ptr<HTTPTransport> transport, std::string root,
                               std::string userAgent, double timeoutSeconds)
    : transport_(std::move(transport)), root_(std::move(root)), userAgent_(std::move(userAgent)),
      timeoutSeconds_(timeoutSeconds) {}

std::string PhotonGeocoder::rootFromEnvironment() {
    const char* given = std::getenv("VELMORA_GEOCODER_URL");
    // The null test comes first because building a std::string from a null pointer is undefined.
    if (given != nullptr && isHTTPAddress(given)) {
        return given;
    }
    return std::string(defaultRoot);
}

std::string PhotonGeocoder::address(std::string_view query) const {
    CurlURL url;
    const std::string items = "q=" + CurlURL::percentEncoded(query, "") + std::string(biasQuery) +
                              std::string(limitQuery);
    // Appending keeps a query the root already has: curl joins the two with "&". It adds the items
    // as they stand, which is why the search text is encoded above.
    if (!url.set(CURLUPART_URL, root_) || !url.set(CURLUPART_QUERY, items, CURLU_APPENDQUERY)) {
        throw WeatherError::invalidRequest("The place search address isn't valid.");
    }
    return url.get(CURLUPART_URL).value_or(root_);
}

std::vector<PlaceCompletion> PhotonGeocoder::search(std::string_view query,
                                                    std::stop_token stop) const {
    // Built outside the `try`, so the sentence about an invalid address reaches the user instead
    // of being replaced by the WeatherError handler below.
    const HTTPRequest request{address(query),
                              {{"User-Agent", userAgent_}, {"Accept", "application/json"}},
                              timeoutSeconds_};
    HTTPTransport::Reply reply;
    try {
        reply = transport_->send(request, stop);
    } catch (const URLError& error) {
        if (error.code() == URLError::cancelled) {
            throw CancellationError();
        }
        throw transportFailure(error);
    } catch (const WeatherError&) {
        // The transport's own WeatherError text is replaced with wording about the place search.
        throw WeatherError::invalidRequest(unreadableAnswer);
    }
    if (reply.response.statusCode != statusOK) {
        throw WeatherError::invalidRequest("Place search failed (HTTP " +
                                           DecimalText::integer(reply.response.statusCode) +
                                           "). Try again in a moment.");
    }
    return decode(reply.data);
}

std::vector<PlaceCompletion> PhotonGeocoder::decode(const std::vector<std::uint8_t>& body) {
    // With exceptions turned off, malformed JSON yields a discarded value, which is not an object
    // and so fails the same check as a wrong document.
    const json document = json::parse(body.begin(), body.end(), nullptr, false);
    // The order matters: `operator[]` on a const document requires the key to exist, so `contains`
    // has to come before it.
    if (!document.is_object() || !document.contains("features") ||
        !document["features"].is_array()) {
        throw WeatherError::invalidRequest(unreadableAnswer);
    }
    std::vector<PlaceCompletion> results;
    std::set<std::string> seen;
    for (const json& feature : document["features"]) {
        auto found = completion(feature);
        // `insert` reports false for a key already seen. The key leaves out the coordinate, so of
        // two rows that would read the same, the first one stays.
        if (!found || !seen.insert(found->selectionKey()).second) {
            continue;
        }
        results.push_back(std::move(*found));
        // Tested after each addition, so the list stops at exactly 8. An empty feature array gives
        // an empty list, not an error.
        if (results.size() == maxResults) {
            break;
        }
    }
    return results;
}

} // namespace velmora
