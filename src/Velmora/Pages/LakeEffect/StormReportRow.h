#pragma once

#ifndef Q_MOC_RUN
#include "ZodezudArir/Models/StormReport.h"
#include "ZodezudArir/Models/WeatherFormatter.h"
#endif

#include <QWidget>
#include <string>

class QLabel;

namespace velmora {

// One Local Storm Report: its time, place and remarks, then the amount and the details.
// Assistive technologies read it as one element.
class StormReportRow : public QWidget {
    Q_OBJECT
public:
    StormReportRow(const StormReport& report, const WeatherFormatter& formatter,
                   const std::string& timeZone, QWidget* parent = nullptr);

    // "Hamburg, Erie Co.", or the location alone without a county.
    static std::string placeText(const StormReport& report);
    // Snowfall measured in inches in the user's length unit; any other magnitude as a number of
    // the user's locale and its unit in lower case; else "No amount".
    static std::string amountText(const StormReport& report, const WeatherFormatter& formatter);
    // The event, the magnitude kind ("measured", "estimated") and the source, as present.
    static std::string detailText(const StormReport& report);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    QLabel* remarks_ = nullptr;
    QLabel* details_ = nullptr;
};

} // namespace velmora
