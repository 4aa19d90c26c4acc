#pragma once

#include "Velmora/Components/SourceLine.h"

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "Velmora/Pages/Inspector/DetailInputs.h"
#include "ZodezudArir/Models/GridForecast.h"
#endif

#include <QWidget>
#include <functional>

class QLabel;

namespace velmora {

class Card;
class InlineState;
class ValueRow;

// The inspector's "Snow & precipitation forecast": snow totals for the next 6, 24 and 48 hours,
// liquid precipitation, peak gust and chance of precipitation from the gridded forecast, with
// its source line and a note on what the amounts mean. The heading always shows.
class SnowSection : public QWidget {
    Q_OBJECT
public:
    // `retry` asks for a new load of the place.
    SnowSection(std::function<void()> retry, SourceLine::Clock clock, QWidget* parent = nullptr);

    void setInputs(const DetailInputs& inputs);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showGrid(const DetailInputs& inputs, const GridForecast& grid);

    std::function<void()> retry_;
    Card* card_;
    ValueRow* snow6h_;
    ValueRow* snow24h_;
    ValueRow* snow48h_;
    ValueRow* liquid24h_;
    ValueRow* peakGust24h_;
    ValueRow* precipitationChance24h_;
    SourceLine* sourceLine_;
    QLabel* note_;
    InlineState* state_;
};

} // namespace velmora
