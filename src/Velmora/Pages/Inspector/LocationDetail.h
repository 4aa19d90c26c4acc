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

    // Rebuilds every section from fresh copies of the place and its weather.
    void setInputs(const DetailInputs& inputs);
    const std::optional<DetailInputs>& inputs() const { return inputs_; }

protected:
    void changeEvent(QEvent* event) override;

private:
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
