#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "ZodezudArir/Models/WeatherAlert.h"
#endif

#include <QFrame>
#include <optional>
#include <string>

namespace velmora {

class AppModel;

// The summary of the alert picked on the map: its chip, headline and end, a button to its full
// text, and a close button (Escape) that clears the map's alert selection.
class MapAlertCard : public QFrame {
    Q_OBJECT
public:
    MapAlertCard(AppModel& model, WeatherAlert alert, QWidget* parent = nullptr);

    const WeatherAlert& alert() const { return alert_; }

    // "Until <full time> · <sender or NWS>"; none when the alert names no end.
    static std::optional<std::string> untilLine(const WeatherAlert& alert);

    static constexpr int maximumCardWidth = 380;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    AppModel& model_;
    WeatherAlert alert_;
};

} // namespace velmora
