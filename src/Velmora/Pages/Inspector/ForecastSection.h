#pragma once

#include "Velmora/Components/SourceLine.h"

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "Velmora/Pages/Inspector/DetailInputs.h"
#include "ZodezudArir/Models/Forecast.h"
#endif

#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>

class QVBoxLayout;

namespace velmora {

class Card;
class ForecastRow;
class InlineState;
class SectionHeader;

// The inspector's text forecast: one disclosure row per period that has not ended, with its
// source line; else why it failed, once the point is known; else nothing. Rows are kept by
// period number, so a row the user opened stays open while the same place stays shown.
class ForecastSection : public QWidget {
    Q_OBJECT
public:
    // `retry` asks for a new load of the place.
    ForecastSection(std::function<void()> retry, SourceLine::Clock clock,
                    QWidget* parent = nullptr);

    void setInputs(const DetailInputs& inputs);

private:
    void showForecast(const DetailInputs& inputs, const Forecast& forecast);
    void removeRows();

    std::function<void()> retry_;
    SectionHeader* header_;
    Card* card_;
    QVBoxLayout* rowLayout_;
    SourceLine* sourceLine_;
    InlineState* state_;
    std::map<std::int64_t, ForecastRow*> rows_;
};

} // namespace velmora
