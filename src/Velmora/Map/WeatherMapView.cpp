#include "Velmora/Map/WeatherMapView.h"

namespace velmora {

WeatherMapView::WeatherMapView(QWidget* parent) : WeatherMapView(nullptr, parent) {}

WeatherMapView::WeatherMapView(std::shared_ptr<TileLoader> tiles, QWidget* parent)
    : QWidget(parent), tiles_(std::move(tiles)) {
    setAccessibleName(QStringLiteral("Weather map"));
    setAccessibleDescription(
        QStringLiteral("Shows radar, official alert areas, your locations and storm reports. Use "
                       "the controls below the map for radar playback."));
    setFocusPolicy(Qt::StrongFocus);
}

WeatherMapView::~WeatherMapView() = default;

void WeatherMapView::setInputs(Inputs inputs) {
    inputs_ = std::move(inputs);
    update();
}

QString WeatherMapView::tileCredit() const {
    return QStringLiteral("© OpenStreetMap contributors");
}

void WeatherMapView::reportViewport() {}

} // namespace velmora
