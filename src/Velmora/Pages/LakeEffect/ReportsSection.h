#pragma once

#include "Velmora/Components/SourceLine.h"

#ifndef Q_MOC_RUN
#include "Velmora/Work/Loadable.h"
#include "ZodezudArir/Models/StormReport.h"
#include "ZodezudArir/Models/WeatherFormatter.h"
#endif

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace velmora {

class Card;
class InlineState;

// "Official storm reports, last 48 hours": the Local Storm Reports of one forecast office in the
// order the service gives them, only the snow and sleet reports when there are any, with the
// reports' source line.
class ReportsSection : public QWidget {
    Q_OBJECT
public:
    // `retry` asks for the reports again; `clock` tells the source line the time.
    ReportsSection(std::function<void()> retry, SourceLine::Clock clock, QWidget* parent = nullptr);

    void setContent(const Loadable<std::vector<StormReport>>& reports, const std::string& office,
                    const WeatherFormatter& formatter);

    // The snow and sleet reports when there are any, else all of them.
    static std::vector<StormReport> shownReports(const std::vector<StormReport>& reports);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();
    void showReports(const std::vector<StormReport>& reports, const WeatherFormatter& formatter);
    void showState(const Loadable<std::vector<StormReport>>& reports, const std::string& office);

    std::function<void()> retry_;
    Card* card_;
    QVBoxLayout* rows_;
    QLabel* note_;
    InlineState* state_;
    SourceLine* sourceLine_;
};

} // namespace velmora
