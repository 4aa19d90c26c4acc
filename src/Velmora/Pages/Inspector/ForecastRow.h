#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "ZodezudArir/Models/ForecastPeriod.h"
#include "ZodezudArir/Models/WeatherFormatter.h"
#endif

#include <QWidget>

class QAbstractButton;
class QLabel;

namespace velmora {

// One period of the text forecast as a disclosure row: its name, short forecast, chance of
// precipitation and temperature; opened, its detailed forecast. It starts closed and stays as
// the user left it while it lives.
class ForecastRow : public QWidget {
    Q_OBJECT
public:
    ForecastRow(const ForecastPeriod& period, const WeatherFormatter& formatter,
                QWidget* parent = nullptr);

    void setPeriod(const ForecastPeriod& period, const WeatherFormatter& formatter);
    const ForecastPeriod& period() const { return period_; }

    bool isExpanded() const;
    void setExpanded(bool expanded);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    ForecastPeriod period_;
    QAbstractButton* disclosure_;
    QLabel* name_;
    QLabel* shortForecast_;
    QLabel* chance_;
    QLabel* temperature_;
    QLabel* details_;
};

} // namespace velmora
