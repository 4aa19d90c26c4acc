/*
 * Composes the weather of a place from small steps: loaded, loading and failed make the state of
 * one value, WeatherBuilder gathers such states into a LocationWeather, and inputsFor wraps that
 * with a place, units and a time for the views. Times default to or are counted from the fixed
 * testNow, so results don't depend on the real clock. The last helpers find the widgets a view
 * made and read what they show.
 */
#pragma once

#include "Velmora/Work/Loadable.h"
#include "Velmora/App/LocationWeather.h"
#include "Velmora/Support/FakeProviders.h"
#include "Velmora/Support/Places.h"
#include "Velmora/Pages/Inspector/DetailInputs.h"
#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/DataSource.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/SavedLocation.h"
#include "ZodezudArir/Models/UnitPreferences.h"
#include "ZodezudArir/Models/Uuid.h"
#include "ZodezudArir/Models/WeatherAlert.h"
#include "ZodezudArir/Models/WeatherError.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Loading states of a place's weather, as the views of a place are handed them.
namespace velmora::test {

// 2024-01-15 18:40 UTC, 1:40 PM in New York.
inline const Date testNow(727036800);

// A fallback error is stored both with the fetched value and as the state's own error, so such a
// state has a value and an error at once.
template <class T>
Loadable<T> loaded(T value, Date fetchedAt = testNow, DataSource source = DataSource::nws,
                   std::optional<WeatherError> fallback = std::nullopt) {
    Loadable<T> loadable;
    loadable.fetched = Fetched<T>{std::move(value), fetchedAt, source, fallback};
    loadable.error = fallback;
    return loadable;
}

// Keeps what it is given: loading(loaded(x)) is a refresh with the old value still there, while
// loading<T>() is a first load with none.
template <class T> Loadable<T> loading(Loadable<T> loadable = {}) {
    loadable.isLoading = true;
    return loadable;
}

// An earlier value survives the failure, but the new error replaces a fallback error that loaded
// put there.
template <class T> Loadable<T> failed(WeatherError error, Loadable<T> loadable = {}) {
    loadable.error = std::move(error);
    return loadable;
}

// A place's weather with some of its six values set: weather().point(p).observation(o).
class WeatherBuilder {
public:
    WeatherBuilder& point(Loadable<PointInfo> value) { return set(&LocationWeather::point, value); }
    WeatherBuilder& observation(Loadable<StationObservation> value) {
        return set(&LocationWeather::observation, value);
    }
    WeatherBuilder& forecast(Loadable<Forecast> value) {
        return set(&LocationWeather::forecast, value);
    }
    WeatherBuilder& hourly(Loadable<Forecast> value) {
        return set(&LocationWeather::hourly, value);
    }
    WeatherBuilder& grid(Loadable<GridForecast> value) {
        return set(&LocationWeather::grid, value);
    }
    WeatherBuilder& alerts(Loadable<std::vector<WeatherAlert>> value) {
        return set(&LocationWeather::alerts, value);
    }

    // The implicit conversion lets a builder be passed straight to inputsFor; it copies, so the
    // builder can be extended afterwards.
    operator LocationWeather() const { return weather_; }

private:
    // T is deduced from both the member and the value, so a state of the wrong type doesn't
    // compile. Members not set keep their defaults.
    template <class T>
    WeatherBuilder& set(Loadable<T> LocationWeather::*member, Loadable<T> value) {
        weather_.*member = std::move(value);
        return *this;
    }

    LocationWeather weather_;
};

inline WeatherBuilder weather() {
    return {};
}

// The id is random, so two places made with the same name and coordinate still have separate ids.
inline SavedLocation testPlace(const std::string& name = "Buffalo",
                               Coordinate coordinate = buffalo) {
    return SavedLocation(Uuid::random(), name, coordinate, Date(700000000));
}

inline DetailInputs inputsFor(LocationWeather weather, UnitPreferences units = UnitPreferences::us,
                              Date now = testNow) {
    return DetailInputs(testPlace(), std::move(weather), units, now);
}

// An alert in force from an hour before `testNow` until `ends`.
inline WeatherAlert activeAlert(const std::string& id, const std::string& event,
                                std::optional<Date> ends = testNow + 3600) {
    WeatherAlert alert;
    alert.id = id;
    alert.event = event;
    alert.status = "Actual";
    alert.messageType = "Alert";
    alert.severity = "Severe";
    // With the default end, the alert runs from 12:40 PM to 2:40 PM in New York, around a testNow
    // of 1:40 PM.
    alert.onset = testNow - 3600;
    alert.ends = ends;
    return alert;
}

// The named child of `root`; a failed expectation when there is none.
template <class T> T* child(const QObject& root, const char* name) {
    // The search covers all descendants, not just direct children. The expectation below doesn't
    // end the test, so callers must still check for null.
    T* found = root.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no child named " << name;
    return found;
}

inline std::string labelText(const QObject& root, const char* name) {
    const auto* label = child<QLabel>(root, name);
    return label != nullptr ? label->text().toStdString() : std::string();
}

// Whether `widget` shows once `root` is shown.
inline bool shows(const QWidget* widget, const QWidget& root) {
    // isVisibleTo goes by what is hidden between the widget and root, so root itself needn't be on
    // screen; a null widget counts as not shown.
    return widget != nullptr && widget->isVisibleTo(&root);
}

} // namespace velmora::test
