/*
 * Turns an error's kind and payload into user-facing texts, a retry hint and a hash. The
 * constructor calls `title` once and keeps the result for `what`, so `title` may use only members
 * initialised before `title_`. The detail text is built afresh on each call, as it can include the
 * status code or the supplied phrase.
 */
#include "ZodezudArir/Models/WeatherError.h"

#include "ZodezudArir/Models/DecimalText.h"
#include "ZodezudArir/Models/Hashing.h"

#include <functional>

namespace velmora {

std::string WeatherError::title() const {
    switch (kind_) {
    case Kind::offline:
        return "You're offline";
    case Kind::timedOut:
        return "The weather service didn't respond";
    case Kind::rateLimited:
        return "The weather service asked us to slow down";
    case Kind::http:
        // Splits client from server errors: 404 is a refused request, 503 is trouble at the
        // service.
        return statusCode_ < 500 ? "The weather service refused the request"
                                 : "The weather service is having trouble";
    case Kind::outsideCoverage:
        return "Outside NWS coverage";
    case Kind::decoding:
        return "Unexpected data from the weather service";
    case Kind::invalidRequest:
        return "Invalid request";
    case Kind::cancelled:
        return "Cancelled";
    }
    return {};
}

std::string WeatherError::detail() const {
    switch (kind_) {
    case Kind::offline:
        return "Check your internet connection. Saved data is shown with its age.";
    case Kind::timedOut:
        return "Velmora will try again automatically.";
    case Kind::rateLimited:
        return "Requests resume in a few seconds.";
    case Kind::http:
        return "HTTP " + DecimalText::integer(statusCode_) +
               ". Velmora will try again automatically.";
    case Kind::outsideCoverage:
        return "The National Weather Service only forecasts for the United States and its "
               "territories.";
    case Kind::decoding:
        // The phrase is placed mid-sentence: "the observation time" gives "Couldn't read the
        // observation time."
        return "Couldn't read " + text_ + ".";
    case Kind::invalidRequest:
        return text_;
    case Kind::cancelled:
        return {};
    }
    return {};
}

bool WeatherError::isTransient() const {
    switch (kind_) {
    case Kind::offline:
    case Kind::timedOut:
    case Kind::rateLimited:
        return true;
    case Kind::http:
        // Status 429 means too many requests, so it can pass by itself although it lies below 500.
        // Thus 404 is not transient, while 429 and 503 are.
        return statusCode_ == 429 || statusCode_ >= 500;
    default:
        return false;
    }
}

const char* WeatherError::what() const noexcept {
    // Returning `title().c_str()` would leave a dangling pointer, since that string is a
    // temporary. The stored one lasts as long as this object is neither assigned to nor destroyed.
    return title_.c_str();
}

std::size_t WeatherError::hash() const {
    // `title_` is left out, as in `operator==`, because it follows from the kind and status code.
    std::size_t seed = std::hash<int>{}(static_cast<int>(kind_));
    hashing::combine(seed, std::hash<int>{}(statusCode_));
    hashing::combine(seed, std::hash<std::string>{}(text_));
    return seed;
}

} // namespace velmora
