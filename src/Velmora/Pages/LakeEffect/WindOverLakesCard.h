#pragma once

#include "Velmora/Components/Card.h"
#include "Velmora/Components/SourceLine.h"

#ifndef Q_MOC_RUN
#include "Velmora/App/RegionalWeather.h"
#include "ZodezudArir/Models/WeatherFormatter.h"
#endif

#include <QWidget>
#include <array>
#include <functional>

class QLabel;

namespace velmora {

class ForecastWindStrip;
class InlineState;
class LakeCompass;

// "Wind over the lakes": the latest wind observed at Buffalo against the long axes of Lake Erie
// and Lake Ontario, one sentence per lake on how the wind lies along it, and Buffalo's forecast
// wind for the next 24 hours. It reads only the built-in Buffalo's regional data.
class WindOverLakesCard : public Card {
    Q_OBJECT
public:
    // `retry` asks for a new regional load; `clock` tells the source lines and the strip the time.
    WindOverLakesCard(std::function<void()> retry, SourceLine::Clock clock,
                      QWidget* parent = nullptr);

    // `buffalo` is Buffalo's entry of the regional data, none when it has none.
    void setWeather(const RegionalWeather* buffalo, const WeatherFormatter& formatter);

    // Below this speed the wind is calm and lies along no lake.
    static constexpr double calmBelowKmh = 1.5;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();
    void showObservation(const StationObservation& observation, const WeatherFormatter& formatter);

    std::function<void()> retry_;
    LakeCompass* compass_;
    InlineState* state_;
    QLabel* wind_;
    QLabel* gusts_;
    std::array<QLabel*, 2> sentences_;
    SourceLine* sourceLine_;
    ForecastWindStrip* strip_;
};

} // namespace velmora
