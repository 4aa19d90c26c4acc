#pragma once

#include "Velmora/Components/Sheet.h"

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "Velmora/App/AppModel.h"
#include "ZodezudArir/Models/WeatherAlert.h"
#endif

namespace velmora {

class AlertDetailView;

// The sheet that shows one alert in full over the main window, with "Done" (also Return) to
// close it.
class AlertSheet : public Sheet {
    Q_OBJECT
public:
    AlertSheet(AppModel& model, WeatherAlert alert, QWidget* parent);

    AlertDetailView* detail() const { return detail_; }

private:
    AlertSheet(AppModel& model, WeatherAlert alert, QWidget* content, QWidget* parent);

    AlertDetailView* detail_;
};

} // namespace velmora
