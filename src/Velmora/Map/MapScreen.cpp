/*
 * Turns the model's state into what the map draws and keeps the two in step. Model and radar
 * signals lead to narrow refresh methods that push one part into the map view, while a settings
 * change rebuilds everything. Clicks go the other way, through callbacks that write the selection
 * or the viewport to the model. Alert areas are cached with a revision and an end time, pins have
 * an end time alone, and both times are checked when the radar signals. The controls over the map
 * are placed by hand in layOut, which has to follow whatever changes their visibility or size.
 */
#include "Velmora/Map/MapScreen.h"

#include "Velmora/App/AppModel.h"
#include "Velmora/App/RadarController.h"
#include "Velmora/App/ServiceCredits.h"
#include "Velmora/Components/Shortcuts.h"
#include "Velmora/Map/LayersButton.h"
#include "Velmora/Map/LayersPanel.h"
#include "Velmora/Map/MapAlertCard.h"
#include "Velmora/Map/MapTimeZone.h"
#include "Velmora/Map/RadarBar.h"
#include "Velmora/Theme/MotionAware.h"
#include "ZodezudArir/Models/DecimalText.h"
#include "ZodezudArir/Models/HazardStyle.h"
#include "ZodezudArir/Models/UnicodeCase.h"
#include "ZodezudArir/Models/WeatherTime.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPropertyAnimation>
#include <QShortcut>
#include <algorithm>
#include <utility>

namespace velmora {
namespace {

// Free space in pixels between the page's edges and the controls on it.
constexpr int margin = 12;
constexpr int spacing = 8;
// Where the alert card starts when it moves in from below.
constexpr double cardEntryOffset = 24;

// Qt 6.4 has no reduced-motion setting of its own; a desktop that turns animations off (GNOME's
// "enable-animations", or no desktop theme at all) is taken as asking for reduced motion.
bool desktopReducesMotion() {
    return !QApplication::isEffectEnabled(Qt::UI_General);
}

// The base map's credit for the layers panel: the user's own when they name their tile source's
// credit, else OpenStreetMap's, whose data the common tile servers draw.
QString baseMapCredit() {
    return QString::fromStdString(ServiceCredits::map("© OpenStreetMap contributors"));
}

// "8.0 in", "60 mph", or none for a report without a magnitude.
std::optional<std::string> amountText(const StormReport& report,
                                      const WeatherFormatter& formatter) {
    if (const auto snowfall = report.snowfallMM()) {
        // An amount from snowfallMM goes through the formatter and so follows the user's units;
        // other magnitudes keep the report's own unit, only lowercased.
        return formatter.snowfall(*snowfall);
    }
    if (report.magnitude) {
        return DecimalText::shortest(*report.magnitude) + " " +
               UnicodeCase::lowercased(report.magnitudeUnit.value_or(""));
    }
    return std::nullopt;
}

} // namespace

MapScreen::MapScreen(AppModel& model, QWidget* parent)
    : MapScreen(model, new WeatherMapView(), &Date::now, desktopReducesMotion(), parent) {}

MapScreen::MapScreen(AppModel& model, WeatherMapView* map, Clock clock, bool reduceMotion,
                     QWidget* parent)
    : QWidget(parent), model_(model), clock_(std::move(clock)), reduceMotion_(reduceMotion),
      map_(map), layersButton_(new LayersButton(model, this)),
      layersPanel_(new LayersPanel(model, baseMapCredit(), this, clock_)),
      radarBar_(new RadarBar(*model.radar(), this, clock_)),
      cardMotion_(new MotionAware(reduceMotion, this)) {
    setObjectName(QStringLiteral("mapScreen"));
    // The map joins the page after the button and the bar were made, which would stack it above
    // them; lower() puts it underneath. As a child it is also deleted with the page.
    map_->setParent(this);
    map_->lower();
    connect(layersButton_, &QAbstractButton::clicked, this,
            [this] { setShowLayers(!showLayers_); });
    // The flag has to follow a panel that closes on its own: left true, it would make the next
    // click on the button clear it instead of opening the panel.
    connect(layersPanel_, &LayersPanel::closed, this, [this] { setShowLayers(false); });

    // Units and layer switches reach into several layers at once, so a settings change redoes them
    // all.
    connect(&model_, &AppModel::settingsChanged, this, &MapScreen::rebuild);
    for (auto changed : {&AppModel::locationsChanged, &AppModel::selectedLocationIDChanged}) {
        connect(&model_, changed, this, &MapScreen::refreshPins);
    }
    connect(&model_, &AppModel::weatherChanged, this, &MapScreen::refreshPin);
    for (auto changed : {&AppModel::regionalAlertsChanged, &AppModel::zoneShapesChanged,
                         &AppModel::mapAlertSelectionChanged}) {
        connect(&model_, changed, this, &MapScreen::refreshAlerts);
    }
    connect(&model_, &AppModel::stormReportsChanged, this, &MapScreen::refreshReports);
    connect(&model_, &AppModel::mapFocusChanged, this, &MapScreen::refreshFocus);
    // Radar signals also stand in for a timer: the page has none, so refreshRadar is where ended
    // alerts are noticed between changes of the model.
    const RadarController* radar = model_.radar();
    for (auto changed :
         {&RadarController::displayedViewportChanged, &RadarController::imagesChanged,
          &RadarController::frameIndexChanged, &RadarController::timelineChanged}) {
        connect(radar, changed, this, &MapScreen::refreshRadar);
    }
    // The signals report only later changes, so the present state is fetched here.
    rebuild();
}

MapScreen::~MapScreen() {
    // An open panel hides as it is destroyed with the page; by then there is no page to tell.
    disconnect(layersPanel_, nullptr, this, nullptr);
}

void MapScreen::setShowLayers(bool show) {
    if (show == showLayers_) {
        return;
    }
    // The flag is set before the panel is shown or hidden, so that a closed signal arriving during
    // hide() meets the early return above.
    showLayers_ = show;
    if (show) {
        // Below the button, as a popover opening downward.
        layersPanel_->move(layersButton_->mapToGlobal(QPoint(0, layersButton_->height() + 6)));
        layersPanel_->show();
    } else {
        layersPanel_->hide();
    }
}

// Makes the alert areas afresh on each call, since a static method has no page whose kept areas it
// could use; rebuild passes currentAlertAreas instead.
WeatherMapView::Inputs MapScreen::mapInputs(AppModel& model, Date now, bool reduceMotion) {
    return inputsWith(model, now, reduceMotion, [&] { return alertAreas(model, now); });
}

WeatherMapView::Inputs
MapScreen::inputsWith(AppModel& model, Date now, bool reduceMotion,
                      const std::function<std::vector<WeatherMapView::AlertArea>()>& areas) {
    const AppSettings& settings = model.settings();
    const WeatherFormatter formatter(settings.units);
    const RadarController& radar = *model.radar();
    WeatherMapView::Inputs inputs;
    inputs.pins = shownPins(model, formatter, now);
    inputs.selectedLocationID = model.selectedLocationID();
    if (settings.showAlertAreas) {
        inputs.alertAreas = areas();
    }
    inputs.highlightedAlertID = model.mapAlertSelection();
    inputs.reports = shownReports(model);
    inputs.reportText = reportTextFor(formatter);
    if (settings.showRadar) {
        inputs.radarViewport = radar.displayedViewport();
        inputs.radarImage = radar.currentImage();
    }
    inputs.radarOpacity = settings.radarOpacity;
    inputs.focus = model.mapFocus();
    inputs.reduceMotion = reduceMotion;
    // These callbacks refer to the model itself, so they stay valid after this function returns,
    // but the model has to outlive whatever holds the inputs.
    inputs.onSelectLocation = [&model](const Uuid& id) { model.setSelectedLocationID(id); };
    inputs.onSelectAlert = [&model](const std::optional<std::string>& id) {
        model.setMapAlertSelection(id);
    };
    inputs.onViewportChange = [&model](const RadarController::Viewport& viewport) {
        model.radar()->setViewport(viewport);
    };
    return inputs;
}

std::vector<WeatherMapView::LocationPin>
MapScreen::shownPins(const AppModel& model, const WeatherFormatter& formatter, Date now) {
    return model.settings().showLocationMarkers ? pins(model, formatter, now)
                                                : std::vector<WeatherMapView::LocationPin>();
}

std::vector<StormReport> MapScreen::shownReports(const AppModel& model) {
    const auto* reports = model.stormReports().value();
    // A null pointer means there are no reports to show and gives the same empty list as the layer
    // switched off.
    return reports != nullptr && model.settings().showStormReports ? *reports
                                                                   : std::vector<StormReport>();
}

WeatherMapView::ReportText MapScreen::reportTextFor(const WeatherFormatter& formatter) {
    // The formatter is captured by value: callers pass a local or a temporary, which is gone by
    // the time the map asks for a text.
    return [formatter](const StormReport& report) { return reportText(report, formatter); };
}

std::vector<WeatherMapView::LocationPin>
MapScreen::pins(const AppModel& model, const WeatherFormatter& formatter, Date now) {
    std::vector<WeatherMapView::LocationPin> made;
    made.reserve(model.locations().size());
    for (const SavedLocation& place : model.locations()) {
        made.push_back(pin(model, place, formatter, now));
    }
    return made;
}

WeatherMapView::LocationPin MapScreen::pin(const AppModel& model, const SavedLocation& place,
                                           const WeatherFormatter& formatter, Date now) {
    // Read in place: a place's weather holds whole forecasts, too much to copy on every redraw.
    const LocationWeather& loaded = model.weather(place.id);
    const StationObservation* observation = loaded.observation.value();
    const WeatherAlert* top = loaded.topActiveAlert(now);
    // An en dash holds the glyph's place until there is an observation with a temperature. The
    // subtitle starts empty and stays so when there is neither an active alert nor an observation;
    // an alert's event goes before the observed weather.
    WeatherMapView::LocationPin made{place.id, place.coordinate, place.name,
                                     "\u2013", std::nullopt,     top != nullptr};
    if (observation != nullptr && observation->temperatureC) {
        made.glyph = formatter.temperature(observation->temperatureC, false);
    }
    if (top != nullptr) {
        made.subtitle = top->event;
    } else if (observation != nullptr) {
        made.subtitle = observation->textDescription;
    }
    return made;
}

std::vector<WeatherMapView::AlertArea> MapScreen::alertAreas(const AppModel& model, Date now) {
    std::vector<WeatherMapView::AlertArea> areas;
    for (const WeatherAlert* alert : model.rankedRegionalAlerts(now)) {
        // Not drawn, and not clickable, until its own polygon or its zones' outlines are there.
        if (auto shape = model.sharedShape(*alert)) {
            areas.push_back({alert->id, std::move(shape), HazardStyle::forEvent(alert->event)});
        }
    }
    return areas;
}

std::optional<Date> MapScreen::firstEnd(const std::vector<WeatherAlert>* alerts, Date now) {
    std::optional<Date> first;
    if (alerts == nullptr) {
        return first;
    }
    for (const WeatherAlert& alert : *alerts) {
        const auto end = alert.endsOrExpires();
        // Ends at or before `now` are skipped, or the kept time would already have passed and each
        // radar step would do the work again. At 10:00, ends of 09:30, 12:00 and 11:00 give 11:00.
        if (end && *end > now && (!first || *end < *first)) {
            first = end;
        }
    }
    return first;
}

std::optional<Date> MapScreen::earlier(std::optional<Date> a, std::optional<Date> b) {
    // An empty side gives way to the other, so a loop over places can start from none: none and
    // 11:00 give 11:00, 11:00 and 10:30 give 10:30, and two empty sides stay none.
    return a && b ? std::min(*a, *b) : a ? a : b;
}

std::optional<Date> MapScreen::placesFirstEnd(Date now) const {
    std::optional<Date> first;
    for (const SavedLocation& place : model_.locations()) {
        // A place without alerts loaded hands firstEnd a null pointer and leaves the result as it
        // was.
        first = earlier(first, firstEnd(model_.weather(place.id).alerts.value(), now));
    }
    return first;
}

bool MapScreen::hasPassed(const std::optional<Date>& time, Date now) {
    // A missing time never passes, and a time equal to `now` has passed. This fits firstEnd, which
    // skips an end equal to `now`: whatever is made again at that moment gets a later end or none.
    return time && !(now < *time);
}

std::pair<std::string, std::string> MapScreen::reportText(const StormReport& report,
                                                          const WeatherFormatter& formatter) {
    const auto amount = amountText(report, formatter);
    // An amount is followed by the event in lower case, so "60 mph" and "Wind" read "60 mph wind";
    // without an amount the event keeps its own case.
    std::string title =
        amount ? *amount + " " + UnicodeCase::lowercased(report.event) : report.event;
    // An empty source counts as a missing one, so the subtitle does not end in a bare separator.
    const std::string source =
        report.source && !report.source->empty() ? *report.source : std::string("NWS LSR");
    std::string subtitle =
        report.location + " · " + WeatherTime(mapTimeZone()).dayTime(report.time) + " · " + source;
    return {std::move(title), std::move(subtitle)};
}

// The selection can name an alert that is not among those ranked at `now`. The result is then none
// and showCard takes the card away, while the selection stays in the model.
std::optional<WeatherAlert> MapScreen::dueAlert(const AppModel& model, Date now) {
    const auto& selection = model.mapAlertSelection();
    if (!selection) {
        return std::nullopt;
    }
    // Only the selected alert is copied, for the card.
    for (const WeatherAlert* alert : model.rankedRegionalAlerts(now)) {
        if (alert->id == *selection) {
            return *alert;
        }
    }
    return std::nullopt;
}

void MapScreen::rebuild() {
    // One reading of the clock serves the whole rebuild, so that pins, areas and card agree on
    // which alerts have ended.
    const Date now = clock_();
    map_->setInputs(inputsWith(model_, now, reduceMotion_, [&] { return currentAlertAreas(now); }));
    pinsValidUntil_ = placesFirstEnd(now);
    // Has to come before layOut, which looks at the bar's visibility to decide how low the card
    // may sit.
    radarBar_->setVisible(model_.settings().showRadar);
    showCard(dueAlert(model_, now));
    layOut();
}

void MapScreen::refreshPins() {
    const Date now = clock_();
    map_->updatePins(shownPins(model_, WeatherFormatter(model_.settings().units), now),
                     model_.selectedLocationID());
    pinsValidUntil_ = placesFirstEnd(now);
}

void MapScreen::refreshPin(const Uuid& id) {
    const AppSettings& settings = model_.settings();
    const auto& places = model_.locations();
    const auto place = std::find_if(places.begin(), places.end(),
                                    [&id](const SavedLocation& saved) { return saved.id == id; });
    // Hidden markers need no update here, as showing them again is a settings change and makes all
    // pins.
    if (settings.showLocationMarkers && place != places.end()) {
        const Date now = clock_();
        map_->updatePin(pin(model_, *place, WeatherFormatter(settings.units), now));
        // The time can only move forward to an earlier end here, because the other pins are left
        // as they are and their ends still count. If this place had the earliest end and lost that
        // alert, the old time stays and costs one extra refreshPins.
        pinsValidUntil_ =
            earlier(pinsValidUntil_, firstEnd(model_.weather(id).alerts.value(), now));
    }
}

void MapScreen::refreshAlerts() {
    const Date now = clock_();
    if (model_.settings().showAlertAreas) {
        map_->updateAlertAreas(currentAlertAreas(now), model_.mapAlertSelection());
    } else {
        // Made afresh once they are shown again.
        alertAreasRevision_.reset();
        alertAreasValidUntil_.reset();
        map_->updateAlertAreas({}, model_.mapAlertSelection());
    }
    // The card does not depend on the switch for the areas: dueAlert looks only at the selection
    // and the ranked alerts.
    showCard(dueAlert(model_, now));
    // showCard gives a new card no position of its own, so the layout has to follow it.
    layOut();
}

void MapScreen::refreshReports() {
    const AppSettings& settings = model_.settings();
    map_->updateReports(shownReports(model_), reportTextFor(WeatherFormatter(settings.units)));
}

// An alert that ended since the areas or the pins were made leaves the map with the next step.
void MapScreen::refreshRadar() {
    const Date now = clock_();
    // Both refreshes below store a new end after `now`, or none, so they run once for an end that
    // has passed and not with each further radar frame.
    if (hasPassed(alertAreasValidUntil_, now)) {
        refreshAlerts();
    }
    if (hasPassed(pinsValidUntil_, now)) {
        refreshPins();
    }
    const AppSettings& settings = model_.settings();
    const RadarController& radar = *model_.radar();
    if (settings.showRadar) {
        map_->updateRadar(radar.displayedViewport(), radar.currentImage(), settings.radarOpacity);
    } else {
        map_->updateRadar(std::nullopt, std::nullopt, settings.radarOpacity);
    }
}

void MapScreen::refreshFocus() {
    map_->updateFocus(model_.mapFocus(), reduceMotion_);
}

// The reference is to the page's own list, which the next stale call overwrites; whoever keeps the
// areas needs a copy.
const std::vector<WeatherMapView::AlertArea>& MapScreen::currentAlertAreas(Date now) {
    const bool stale =
        alertAreasRevision_ != model_.alertAreasRevision() || hasPassed(alertAreasValidUntil_, now);
    if (stale) {
        alertAreas_ = alertAreas(model_, now);
        alertAreasRevision_ = model_.alertAreasRevision();
        // Looks at all regional alerts, also those without a shape and so without an area; when
        // one of these ends, the list is made again with no visible change.
        alertAreasValidUntil_ = firstEnd(model_.regionalAlerts().value(), now);
    }
    return alertAreas_;
}

void MapScreen::showCard(const std::optional<WeatherAlert>& alert) {
    // A card that already shows an equal alert is left alone, so that unrelated refreshes do not
    // replace it or restart its entry.
    if (card_ != nullptr && alert && card_->alert() == *alert) {
        return;
    }
    if (card_ != nullptr) {
        dismissCard();
    }
    const QString selection = QString::fromStdString(model_.mapAlertSelection().value_or(""));
    if (!alert) {
        // Remembers the cleared selection, so picking the same alert again moves the card in.
        cardMotion_->apply(selection, {});
        return;
    }
    card_ = new MapAlertCard(model_, *alert, this);
    auto* fade = new QGraphicsOpacityEffect(card_);
    // The card starts transparent and 24 pixels low. apply below names the end values, opacity 1
    // and offset 0, the latter through the cardOffset property, whose setter lays the page out at
    // each step.
    fade->setOpacity(0);
    card_->setGraphicsEffect(fade);
    cardOffset_ = cardEntryOffset;
    card_->show();
    // Moves in and fades in when the selection changed; a card remade for the same selection
    // (its alert was updated) appears at once.
    cardMotion_->apply(selection, {{fade, "opacity", 1.0}, {this, "cardOffset", 0.0}});
}

// Space plays and pauses when it reaches the page: a focused button takes it first and is pressed.
void MapScreen::keyPressEvent(QKeyEvent* event) {
    // The whole combination is compared, so the key with an extra modifier held goes on to
    // QWidget.
    if (QKeySequence(event->keyCombination()) == Shortcuts::mapPlayback()) {
        togglePlayback();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The card on show fades out and goes; at once when motion is reduced.
void MapScreen::dismissCard() {
    // Clearing card_ first makes alertCard, showCard and layOut treat the card as gone. It keeps
    // its last geometry and lives on as a child of the page until the fade ends.
    MapAlertCard* leaving = std::exchange(card_, nullptr);
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(leaving->graphicsEffect());
    if (reduceMotion_ || fade == nullptr) {
        delete leaving;
        return;
    }
    // Already gone for the user: it takes no clicks and no Escape while it fades.
    leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (auto* shortcut : leaving->findChildren<QShortcut*>()) {
        shortcut->setEnabled(false);
    }
    // As a child of the card, the animation goes with it if the page is destroyed during the fade.
    // With no start value set, it begins at the opacity the card has now, also when that is below
    // 1.
    auto* animation = new QPropertyAnimation(fade, "opacity", leaving);
    animation->setDuration(MotionAware::springDurationMs);
    animation->setEasingCurve(MotionAware::spring());
    animation->setEndValue(0.0);
    // deleteLater waits for the event loop, because the animation sending this signal is a child
    // of the card and must not be destroyed while it is still emitting.
    connect(animation, &QPropertyAnimation::finished, leaving, &QObject::deleteLater);
    animation->start();
}

void MapScreen::setCardOffset(double offset) {
    cardOffset_ = offset;
    layOut();
}

// The overlay stack by hand rather than by a layout, so that the page's empty parts stay the
// map's: clicks there must reach it.
void MapScreen::layOut() {
    map_->setGeometry(rect());
    // Held at 0 or more, as a page narrower than both margins, say 20 pixels, would give a width
    // of -4.
    const int inner = std::max(width() - 2 * margin, 0);
    layersButton_->setGeometry(QRect(QPoint(margin, margin), layersButton_->sizeHint()));
    // The lowest free edge, moving up as controls are placed. On a page 600 high with a bar of 50
    // it goes from 588 to 538, the bar's top, and then to 530, where the card ends.
    int bottom = height() - margin;
    // isVisibleTo tells whether the bar would show along with the page, so a layout made before
    // the page itself is shown already leaves room for it.
    if (radarBar_->isVisibleTo(this)) {
        const int barWidth = std::min(inner, RadarBar::maximumBarWidth);
        const int barHeight = radarBar_->sizeHint().height();
        bottom -= barHeight;
        radarBar_->setGeometry((width() - barWidth) / 2, bottom, barWidth, barHeight);
        bottom -= spacing;
    }
    if (card_ != nullptr) {
        const int cardWidth = std::min(inner, MapAlertCard::maximumCardWidth);
        // heightForWidth is -1 for a widget whose height does not depend on its width; the size
        // hint serves then.
        const int cardHeight = card_->heightForWidth(cardWidth) > 0
                                   ? card_->heightForWidth(cardWidth)
                                   : card_->sizeHint().height();
        // A positive offset pushes the card down: with bottom at 530 and a height of 100 its top
        // is at 430 at rest and at 454 with an offset of 24.
        card_->setGeometry(margin, bottom - cardHeight + static_cast<int>(cardOffset_), cardWidth,
                           cardHeight);
    }
}

void MapScreen::togglePlayback() {
    // With the bar hidden nothing is toggled, though keyPressEvent has still used up the key.
    if (radarBar_->isVisibleTo(this)) {
        radarBar_->togglePlayback();
    }
}

bool MapScreen::event(QEvent* event) {
    // A control that changed its size hint asks its parent, which has no layout, to lay out again.
    if (event->type() == QEvent::LayoutRequest) {
        layOut();
    }
    // QWidget has to see the event in any case, since it hands resizes and key presses to the
    // handlers of this class.
    return QWidget::event(event);
}

void MapScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

} // namespace velmora
