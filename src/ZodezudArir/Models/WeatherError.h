#pragma once

#include <cstddef>
#include <exception>
#include <string>

namespace velmora {

// The one error type a user can see: a case with its payload, a title, a detail text and
// whether the condition is expected to pass by itself.
class WeatherError : public std::exception {
public:
    enum class Kind {
        offline,
        timedOut,
        rateLimited,
        http,
        outsideCoverage,
        decoding,
        invalidRequest,
        cancelled
    };

    static WeatherError offline() { return WeatherError(Kind::offline); }
    static WeatherError timedOut() { return WeatherError(Kind::timedOut); }
    static WeatherError rateLimited() { return WeatherError(Kind::rateLimited); }
    static WeatherError http(int statusCode) { return WeatherError(Kind::http, statusCode); }
    static WeatherError outsideCoverage() { return WeatherError(Kind::outsideCoverage); }
    // `whatFailed` is a lower-case noun phrase such as "the observation time".
    static WeatherError decoding(std::string whatFailed) {
        return WeatherError(Kind::decoding, 0, std::move(whatFailed));
    }
    // `sentence` is shown to the user as it stands.
    static WeatherError invalidRequest(std::string sentence) {
        return WeatherError(Kind::invalidRequest, 0, std::move(sentence));
    }
    static WeatherError cancelled() { return WeatherError(Kind::cancelled); }

    Kind kind() const { return kind_; }
    // The status of `http`; 0 for every other case.
    int statusCode() const { return statusCode_; }
    // The phrase of `decoding` or the sentence of `invalidRequest`; empty otherwise.
    const std::string& text() const { return text_; }

    std::string title() const;
    std::string detail() const;
    bool isTransient() const;

    const char* what() const noexcept override;

    bool operator==(const WeatherError& other) const {
        return kind_ == other.kind_ && statusCode_ == other.statusCode_ && text_ == other.text_;
    }

    std::size_t hash() const;

private:
    explicit WeatherError(Kind kind, int statusCode = 0, std::string text = {})
        : kind_(kind), statusCode_(statusCode), text_(std::move(text)), title_(title()) {}

    Kind kind_;
    int statusCode_;
    std::string text_;
    std::string title_; // kept so what() can hand out a stable pointer
};

} // namespace velmora

template <> struct std::hash<velmora::WeatherError> {
    std::size_t operator()(const velmora::WeatherError& error) const { return error.hash(); }
};
