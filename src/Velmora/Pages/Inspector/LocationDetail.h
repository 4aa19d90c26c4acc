#pragma once

#include "Velmora/Components/SourceLine.h"

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "Velmora/Pages/Inspector/DetailInputs.h"
#include "ZodezudArir/Models/WeatherAlert.h"
#endif

#include <QScrollArea>
#include <functional>
#include <optional>

namespace velmora {

class AlertsSection;
class ForecastSection;
class HourlySection;
class ObservedNowSection;
class PlaceHeader;
class SnowSection;

// The inspector's view of one saved place, in one scrolling column: the header with the latest
// observation, the active alerts, "Observed now", snow and precipitation, the next 12 hours and
// the text forecast. It only reads what it is handed; its actions go back through `Actions`.
class LocationDetail : public QScrollArea {
    Q_OBJECT
public:
    struct Actions {
        // Asks for a new load of the place.
        std::function<void()> refresh;
        // Shows one alert in full.
        std::function<void(const WeatherAlert&)> presentAlert;
    };

    explicit LocationDetail(Actions actions, SourceLine::Clock clock = &Date::now,
                            QWidget* parent = nullptr);

    // Shows the place with its weather, in `units`, as at `now`. The first call, and a call for
    // another place, builds every section. After that a section is built again only when what it
    // shows changed: its values of the weather (their loading and failed states and fetched stamps
    // included), the place, the units or the zone, or, for the sections that count from now
    // (alerts, snow, hourly and forecast), the minute of `now`. Only the values that changed are
    // copied in.
    void setInputs(const SavedLocation& location, const LocationWeather& weather,
                   UnitPreferences units, Date now);
    // What the sections were last built from.
    const std::optional<DetailInputs>& inputs() const { return inputs_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuildAll();

    Actions actions_;
    std::optional<DetailInputs> inputs_;
    PlaceHeader* header_;
    AlertsSection* alerts_;
    ObservedNowSection* observedNow_;
    SnowSection* snow_;
    HourlySection* hourly_;
    ForecastSection* forecast_;
};

} // namespace velmora
