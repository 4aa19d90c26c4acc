#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "Velmora/Pages/Inspector/DetailInputs.h"
#include "ZodezudArir/Models/StationObservation.h"
#include "ZodezudArir/Models/WeatherFormatter.h"
#endif

#include <QWidget>
#include <string>

class QLabel;

namespace velmora {

class ValueRow;
class WindArrow;

// The inspector's "Observed now" card: wind, gusts, feels-like, humidity, dew point,
// visibility, pressure and recent precipitation of the latest observation. Hidden while the
// place has no observation.
class ObservedNowSection : public QWidget {
    Q_OBJECT
public:
    explicit ObservedNowSection(QWidget* parent = nullptr);

    void setInputs(const DetailInputs& inputs);

    // How the wind is read out: "Not reported", "Calm", "variable, 12 mph" or
    // "from the west-southwest, 247 degrees, 12 mph".
    static std::string windSpoken(const WeatherFormatter& formatter,
                                  const StationObservation& observation);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showObservation(const WeatherFormatter& formatter, const StationObservation& observation);
    void applyColors();

    QWidget* windRow_;
    QLabel* windLabel_;
    WindArrow* windArrow_;
    QLabel* windText_;
    ValueRow* gusts_;
    ValueRow* feelsLike_;
    ValueRow* humidity_;
    ValueRow* dewPoint_;
    ValueRow* visibility_;
    ValueRow* pressure_;
    ValueRow* precipitation_;
    QLabel* note_;
};

} // namespace velmora
