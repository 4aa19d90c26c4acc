#pragma once

#include "Velmora/Components/SourceLine.h"

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "Velmora/Pages/Inspector/DetailInputs.h"
#include "ZodezudArir/Models/WeatherAlert.h"
#endif

#include <QWidget>
#include <functional>

class QLabel;

namespace velmora {

class InlineState;
class SectionHeader;
class SymbolView;

// The inspector's alerts for the place: one row per active alert, most important first, each
// opening the full alert; else why the check failed, or that none is active; else nothing.
class AlertsSection : public QWidget {
    Q_OBJECT
public:
    // `retry` asks for a new load of the place; `present` shows one alert in full.
    AlertsSection(std::function<void()> retry, std::function<void(const WeatherAlert&)> present,
                  SourceLine::Clock clock, QWidget* parent = nullptr);

    void setInputs(const DetailInputs& inputs);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showAlerts(const DetailInputs& inputs, const std::vector<const WeatherAlert*>& active);
    void applyColors();

    std::function<void()> retry_;
    std::function<void(const WeatherAlert&)> present_;
    SectionHeader* header_;
    QWidget* rows_;
    SourceLine* sourceLine_;
    InlineState* state_;
    QWidget* noAlerts_;
    SymbolView* noAlertsSymbol_;
    QLabel* noAlertsText_;
};

} // namespace velmora
