#pragma once

#include "Velmora/Components/InlineState.h"
#include "Velmora/Components/SourceLine.h"

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "Velmora/Pages/Inspector/DetailInputs.h"
#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/StationObservation.h"
#include "ZodezudArir/Models/UnitPreferences.h"
#endif

#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class QToolButton;

namespace velmora {

// The top of the inspector's place view: the place's name and subtitle with a refresh button,
// then its latest station observation (temperature, conditions, feels-like line and source
// line), or why there is none.
class PlaceHeader : public QWidget {
    Q_OBJECT
public:
    // `refresh` asks for a new load of the place; `clock` tells the source line the time.
    PlaceHeader(std::function<void()> refresh, SourceLine::Clock clock, QWidget* parent = nullptr);

    void setInputs(const DetailInputs& inputs);

    // The station id, its name when known, and its distance from the place when its position
    // is known, such as "KBUF Buffalo Niagara International Airport, 6 mi away".
    static std::string stationText(const StationObservation& observation, const Coordinate& place,
                                   UnitPreferences::Length length);

private:
    void showObservation(const DetailInputs& inputs, const StationObservation& observation);
    void showState(InlineState::Kind kind, std::string message, bool withRetry);
    void applyColors();

protected:
    void changeEvent(QEvent* event) override;

private:
    std::function<void()> refresh_;
    QLabel* name_;
    QLabel* subtitle_;
    QToolButton* refreshButton_;
    QWidget* observationRow_;
    QLabel* temperature_;
    QLabel* conditions_;
    QLabel* feelsLike_;
    SourceLine* sourceLine_;
    InlineState* state_;
};

} // namespace velmora
