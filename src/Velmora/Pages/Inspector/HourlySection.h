#pragma once

#include "Velmora/Components/SourceLine.h"

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "Velmora/Pages/Inspector/DetailInputs.h"
#endif

#include <QWidget>

class QHBoxLayout;
class QScrollArea;

namespace velmora {

// The inspector's "Next 12 hours": a horizontally scrolling strip of the next twelve hourly
// periods that have not ended, each with its hour, temperature, chance of precipitation and
// wind direction. Absent while no hourly period lies ahead.
class HourlySection : public QWidget {
    Q_OBJECT
public:
    explicit HourlySection(SourceLine::Clock clock, QWidget* parent = nullptr);

    void setInputs(const DetailInputs& inputs);

    static constexpr int maximumCells = 12;

private:
    QScrollArea* strip_;
    QWidget* cells_;
    QHBoxLayout* cellLayout_;
    SourceLine* sourceLine_;
};

} // namespace velmora
