#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the records bring in.
#ifndef Q_MOC_RUN
#include "ZodezudArir/Models/WeatherFormatter.h"
#include "ZodezudArir/Store/SnowMeasurement.h"
#endif

#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

namespace velmora {

class SymbolView;

// One of the user's own measurements in the editor: the ruler in the personal colour, the depth,
// when it was measured and how, and a button that removes it.
class MeasurementRow : public QWidget {
    Q_OBJECT
public:
    MeasurementRow(const SnowMeasurement& measurement, const WeatherFormatter& formatter,
                   std::function<void()> onRemove, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    SymbolView* ruler_;
    QLabel* depth_;
    QLabel* time_;
    QLabel* method_;
};

} // namespace velmora
