#include "Velmora/Pages/Inspector/LocationDetail.h"

#include "Velmora/Pages/Inspector/AlertsSection.h"
#include "Velmora/Pages/Inspector/ForecastSection.h"
#include "Velmora/Pages/Inspector/HourlySection.h"
#include "Velmora/Pages/Inspector/ObservedNowSection.h"
#include "Velmora/Pages/Inspector/PlaceHeader.h"
#include "Velmora/Pages/Inspector/SnowSection.h"

#include <QEvent>
#include <QVBoxLayout>
#include <utility>

namespace velmora {

LocationDetail::LocationDetail(Actions actions, SourceLine::Clock clock, QWidget* parent)
    : QScrollArea(parent), actions_(std::move(actions)) {
    const auto refresh = [this] { actions_.refresh(); };
    auto* column = new QWidget;
    header_ = new PlaceHeader(refresh, clock, column);
    alerts_ = new AlertsSection(
        refresh, [this](const WeatherAlert& alert) { actions_.presentAlert(alert); }, clock,
        column);
    observedNow_ = new ObservedNowSection(column);
    snow_ = new SnowSection(refresh, clock, column);
    hourly_ = new HourlySection(clock, column);
    forecast_ = new ForecastSection(refresh, clock, column);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(18);
    for (QWidget* section : std::initializer_list<QWidget*>{header_, alerts_, observedNow_, snow_,
                                                            hourly_, forecast_}) {
        layout->addWidget(section);
    }
    layout->addStretch(1);

    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(column);
}

void LocationDetail::setInputs(const DetailInputs& inputs) {
    inputs_ = inputs;
    header_->setInputs(inputs);
    alerts_->setInputs(inputs);
    observedNow_->setInputs(inputs);
    snow_->setInputs(inputs);
    hourly_->setInputs(inputs);
    forecast_->setInputs(inputs);
}

// Colours chosen for the old appearance are chosen again.
void LocationDetail::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && inputs_) {
        setInputs(*inputs_);
    }
}

} // namespace velmora
