#include "Velmora/Pages/Inspector/LocationDetail.h"

#include "Velmora/App/PlaceLoading.h"
#include "Velmora/Pages/Inspector/AlertsSection.h"
#include "Velmora/Pages/Inspector/ForecastSection.h"
#include "Velmora/Pages/Inspector/HourlySection.h"
#include "Velmora/Pages/Inspector/ObservedNowSection.h"
#include "Velmora/Pages/Inspector/PlaceHeader.h"
#include "Velmora/Pages/Inspector/SnowSection.h"

#include <QEvent>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace velmora {
namespace {

// Copies `fresh` over `kept` when the two differ; whether they did.
template <class T> bool copyIfDifferent(T& kept, const T& fresh) {
    if (kept == fresh) {
        return false;
    }
    kept = fresh;
    return true;
}

// Whole minutes since the reference date: a time-relative text built within a minute is kept.
double minuteOf(Date date) {
    return std::floor(date.secondsSinceReferenceDate() / 60);
}

} // namespace

LocationDetail::LocationDetail(Actions actions, SourceLine::Clock clock, QWidget* parent)
    : QScrollArea(parent), actions_(std::move(actions)) {
    const auto refresh = [this] { actions_.refresh(); };
    auto* column = new QWidget;
    header_ = new PlaceHeader(refresh, clock, column);
    alerts_ = new AlertsSection(
        refresh, [this](const WeatherAlert& alert) { actions_.presentAlert(alert); }, clock,
        column);
    observedNow_ = new ObservedNowSection(column);
    snow_ = new SnowSection(refresh, clock, column);
    hourly_ = new HourlySection(clock, column);
    forecast_ = new ForecastSection(refresh, clock, column);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(18);
    for (QWidget* section : std::initializer_list<QWidget*>{header_, alerts_, observedNow_, snow_,
                                                            hourly_, forecast_}) {
        layout->addWidget(section);
    }
    layout->addStretch(1);

    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(column);
}

void LocationDetail::setInputs(const SavedLocation& location, const LocationWeather& weather,
                               UnitPreferences units, Date now) {
    if (!inputs_ || inputs_->location.id != location.id) {
        inputs_.emplace(location, weather, units, now);
        rebuildAll();
        return;
    }
    DetailInputs& kept = *inputs_;
    const bool loading = isPlaceLoading(kept.weather) != isPlaceLoading(weather);
    const bool placeChanged = copyIfDifferent(kept.location, location);
    const bool unitsChanged = copyIfDifferent(kept.units, units);
    const bool point = copyIfDifferent(kept.weather.point, weather.point);
    const bool observation = copyIfDifferent(kept.weather.observation, weather.observation);
    const bool forecast = copyIfDifferent(kept.weather.forecast, weather.forecast);
    const bool hourly = copyIfDifferent(kept.weather.hourly, weather.hourly);
    const bool grid = copyIfDifferent(kept.weather.grid, weather.grid);
    const bool alerts = copyIfDifferent(kept.weather.alerts, weather.alerts);
    // The zone follows the point.
    const bool zone = point && copyIfDifferent(kept.timeZone, kept.weather.timeZone());
    const bool minute = minuteOf(now) != minuteOf(kept.now);
    kept.now = now;

    // The header shows the place, the point's failure, the observation and whether a load runs;
    // the alerts section its list; "Observed now" the observation; the snow section the grid and
    // the point's grid cell; the hourly section its periods; the forecast its periods and the
    // point's office. All but the alerts show values in the units, all write times in the zone,
    // and all but the header and "Observed now" count from now.
    if (placeChanged || unitsChanged || zone || point || observation || loading) {
        header_->setInputs(kept);
    }
    if (zone || minute || alerts) {
        alerts_->setInputs(kept);
    }
    if (unitsChanged || observation) {
        observedNow_->setInputs(kept);
    }
    if (unitsChanged || zone || minute || point || grid) {
        snow_->setInputs(kept);
    }
    if (unitsChanged || zone || minute || hourly) {
        hourly_->setInputs(kept);
    }
    if (unitsChanged || zone || minute || point || forecast) {
        forecast_->setInputs(kept);
    }
}

void LocationDetail::rebuildAll() {
    header_->setInputs(*inputs_);
    alerts_->setInputs(*inputs_);
    observedNow_->setInputs(*inputs_);
    snow_->setInputs(*inputs_);
    hourly_->setInputs(*inputs_);
    forecast_->setInputs(*inputs_);
}

// Colours chosen for the old appearance are chosen again.
void LocationDetail::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && inputs_) {
        rebuildAll();
    }
}

} // namespace velmora
