#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "Velmora/Map/WeatherMapView.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/WeatherFormatter.h"
#endif

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

class AppModel;
class LayersButton;
class LayersPanel;
class MapAlertCard;
class MotionAware;
class RadarBar;

// The map page: the map fills the page, with the layers button at the top left, the card of the
// alert picked on the map and the radar bar at the bottom floating over it. What the map shows
// is worked out from the model whenever the model or the radar changes, only for the layer the
// change touches: a place's weather its pin, a radar step the radar overlay. The alert areas are
// kept while the model's alert areas revision stands and none of them has ended; the pins are
// made again once an alert of a place has ended.
class MapScreen : public QWidget {
    Q_OBJECT
    // How far below its place the alert card is drawn while it moves in.
    Q_PROPERTY(double cardOffset READ cardOffset WRITE setCardOffset)
public:
    using Clock = std::function<Date()>;

    explicit MapScreen(AppModel& model, QWidget* parent = nullptr);
    // The page on a map of the caller's (tests give one without base tiles).
    MapScreen(AppModel& model, WeatherMapView* map, Clock clock, bool reduceMotion,
              QWidget* parent = nullptr);
    ~MapScreen() override;

    bool showLayers() const { return showLayers_; }
    void setShowLayers(bool show);

    WeatherMapView* map() const { return map_; }
    // The alert card on show; none when no card is due.
    MapAlertCard* alertCard() const { return card_; }

    // The map's inputs from the model, the layer switches and the radar at `now`.
    static WeatherMapView::Inputs mapInputs(AppModel& model, Date now, bool reduceMotion);
    static std::vector<WeatherMapView::LocationPin>
    pins(const AppModel& model, const WeatherFormatter& formatter, Date now);
    static WeatherMapView::LocationPin pin(const AppModel& model, const SavedLocation& place,
                                           const WeatherFormatter& formatter, Date now);
    static std::vector<WeatherMapView::AlertArea> alertAreas(const AppModel& model, Date now);
    // Title and subtitle of a storm report's marker.
    static std::pair<std::string, std::string> reportText(const StormReport& report,
                                                          const WeatherFormatter& formatter);
    // The regional alert in force that the map's alert selection names.
    static std::optional<WeatherAlert> dueAlert(const AppModel& model, Date now);

    double cardOffset() const { return cardOffset_; }
    void setCardOffset(double offset);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void refreshPins();
    void refreshPin(const Uuid& id);
    void refreshAlerts();
    void refreshReports();
    void refreshRadar();
    void refreshFocus();
    // The map's inputs with the alert areas that `areas` gives, asked for only when they are
    // shown.
    static WeatherMapView::Inputs
    inputsWith(AppModel& model, Date now, bool reduceMotion,
               const std::function<std::vector<WeatherMapView::AlertArea>()>& areas);
    // The model's alert areas at `now`, made again only when they may have changed.
    const std::vector<WeatherMapView::AlertArea>& currentAlertAreas(Date now);
    // What the layer switches let the map show.
    static std::vector<WeatherMapView::LocationPin>
    shownPins(const AppModel& model, const WeatherFormatter& formatter, Date now);
    static std::vector<StormReport> shownReports(const AppModel& model);
    static WeatherMapView::ReportText reportTextFor(const WeatherFormatter& formatter);
    // The earliest end after `now` among `alerts`; none when none ends.
    static std::optional<Date> firstEnd(const std::vector<WeatherAlert>* alerts, Date now);
    static std::optional<Date> earlier(std::optional<Date> a, std::optional<Date> b);
    static bool hasPassed(const std::optional<Date>& time, Date now);
    // The earliest end after `now` of an alert of a saved place.
    std::optional<Date> placesFirstEnd(Date now) const;
    void showCard(const std::optional<WeatherAlert>& alert);
    void dismissCard();
    void layOut();
    void togglePlayback();

    AppModel& model_;
    Clock clock_;
    bool reduceMotion_;
    bool showLayers_ = false;
    WeatherMapView* map_;
    LayersButton* layersButton_;
    LayersPanel* layersPanel_;
    RadarBar* radarBar_;
    MapAlertCard* card_ = nullptr;
    std::vector<WeatherMapView::AlertArea> alertAreas_;
    std::optional<unsigned long> alertAreasRevision_;
    std::optional<Date> alertAreasValidUntil_;
    // When a pin's alert ends, so that the pins are made again.
    std::optional<Date> pinsValidUntil_;
    MotionAware* cardMotion_;
    double cardOffset_ = 0;
};

} // namespace velmora
