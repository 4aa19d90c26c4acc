#pragma once

#include <compare>

namespace velmora {

// An instant as seconds since 2001-01-01T00:00:00Z, held in a double so that the distant past,
// ages and the data-file form all round-trip exactly.
class Date {
public:
    constexpr Date() = default;
    constexpr explicit Date(double secondsSinceReferenceDate)
        : seconds_(secondsSinceReferenceDate) {}

    // 0001-01-01T00:00:00Z: stands for "no date" wherever a date is required.
    static constexpr Date distantPast() { return Date(-63114076800.0); }
    static constexpr Date fromUnixSeconds(double seconds) { return Date(seconds - unixOffset); }
    static Date now();

    constexpr double secondsSinceReferenceDate() const { return seconds_; }
    constexpr double unixSeconds() const { return seconds_ + unixOffset; }

    constexpr Date operator+(double seconds) const { return Date(seconds_ + seconds); }
    constexpr Date operator-(double seconds) const { return Date(seconds_ - seconds); }
    constexpr double operator-(Date other) const { return seconds_ - other.seconds_; }
    constexpr Date& operator+=(double seconds) {
        seconds_ += seconds;
        return *this;
    }

    constexpr auto operator<=>(const Date&) const = default;

    // Seconds between 1970-01-01 and 2001-01-01.
    static constexpr double unixOffset = 978307200.0;

private:
    double seconds_ = 0;
};

} // namespace velmora
