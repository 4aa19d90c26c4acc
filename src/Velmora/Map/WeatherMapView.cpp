/*
 * The map widget: it keeps the inputs and the camera, and turns events into camera moves,
 * selections and repaints. The update methods store their part of the inputs and sync only the
 * layers it concerns. Every camera move ends in `cameraChanged`, which sorts out crowded reports,
 * requests tiles and repaints; `regionChanged` follows when a move is complete and reports the
 * viewport to the owner. Painting goes through `WeatherMapPainter`, which reads the camera and the
 * layers as they are at that moment.
 */
#include "Velmora/Map/WeatherMapView.h"

#include "Velmora/Components/NumberText.h"
#include "Velmora/Map/MapProjection.h"
#include "Velmora/Map/TileLoader.h"
#include "Velmora/Map/WeatherMapAccessible.h"
#include "Velmora/Map/WeatherMapLayers.h"
#include "Velmora/Map/WeatherMapPainter.h"
#include "Velmora/Theme/FocusRing.h"
#include "Velmora/Work/QtMainQueue.h"
#include "ZodezudArir/Models/RegionDefaults.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>

namespace velmora {

namespace {

// Frames are never asked for larger than this on their longer side, whatever the screen.
constexpr double maxRadarPixels = 1800;
constexpr double keyPanPoints = 80;
constexpr double margin = 12;
constexpr double compassDiameter = 30;
constexpr int zoomButtonSize = 30;
// Earth's circumference at the equator in metres, for the scale bar.
constexpr double equatorMetres = 40075016.686;

QToolButton* makeZoomButton(QWidget* parent, const QString& text, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    // The button's text is a bare sign, so the name is what gets read aloud and shown as the
    // tooltip.
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setFixedSize(zoomButtonSize, zoomButtonSize);
    // Keyboard focus stays on the map, so its keys go on working after a click on a button.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The longest round distance (1, 2 or 5 times a power of ten) that fits into `maxMetres`.
double roundDistance(double maxMetres) {
    // The unit is the caller's; the scale bar passes miles and kilometres. For 340 the power is
    // 100: 500 is too long, so 200 is returned. The argument must be positive, as the logarithm
    // has no finite value otherwise.
    const double power = std::pow(10.0, std::floor(std::log10(maxMetres)));
    for (double factor : {5.0, 2.0, 1.0}) {
        if (factor * power <= maxMetres) {
            return factor * power;
        }
    }
    // Reached only if rounding in the logarithm made the power itself come out above the limit.
    return power;
}

} // namespace

// Built on the first call and kept for the rest of the program, so the reference stays valid.
const MapCamera::Region& WeatherMapView::initialRegion() {
    static const MapCamera::Region region{RegionDefaults::center, RegionDefaults::latitudeSpan,
                                          RegionDefaults::longitudeSpan};
    return region;
}

WeatherMapView::WeatherMapView(QWidget* parent)
    : WeatherMapView(std::make_shared<TileLoader>(TileLoader::Environment{}), parent) {}

// `tiles` may be null: the map then requests no tiles and passes null on to the painter. The
// painter's redraw callback only schedules a repaint, so several results that arrive together lead
// to one paint.
WeatherMapView::WeatherMapView(std::shared_ptr<TileLoader> tiles, QWidget* parent)
    : QWidget(parent), tiles_(std::move(tiles)), layers_(std::make_unique<WeatherMapLayers>()),
      painter_(std::make_unique<WeatherMapPainter>(std::make_shared<QtMainQueue>(this),
                                                   [this] { update(); })),
      move_(new QVariantAnimation(this)) {
    // Before anything asks for the map's accessible interface, which Qt then keeps.
    WeatherMapAccessible::install();
    zoomIn_ = makeZoomButton(this, QStringLiteral("+"), QStringLiteral("Zoom In"));
    zoomOut_ = makeZoomButton(this, QStringLiteral("\u2212"), QStringLiteral("Zoom Out"));
    setAccessibleName(QStringLiteral("Weather map"));
    setAccessibleDescription(
        QStringLiteral("Shows radar, official alert areas, your locations and storm reports. Use "
                       "the controls below the map for radar playback."));
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the widget before a paint, so each paint has to cover the whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 120);
    camera_.setRegion(initialRegion());
    // Applied again in `showEvent`, when the camera has the size the widget is shown with.
    regionBeforeShow_ = initialRegion();

    // The animation only runs a progress from 0 to 1; the camera is interpolated from it below.
    move_->setDuration(focusMoveMs);
    move_->setStartValue(0.0);
    move_->setEndValue(1.0);
    move_->setEasingCurve(QEasingCurve::InOutCubic);
    // The value is already eased. At 0.25, a move from zoom 4 to zoom 8 stands at zoom 5, and the
    // centre has covered a quarter of its way.
    connect(move_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        const MapPoint from = moveStart_.center();
        const MapPoint to = moveTarget_.center();
        camera_.setZoom(moveStart_.zoom() + (moveTarget_.zoom() - moveStart_.zoom()) * t);
        camera_.setCenter({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        cameraChanged();
    });
    // Each step repaints, but the viewport is reported only at the end, so one move does not ask
    // for radar at every frame.
    connect(move_, &QVariantAnimation::finished, this, &WeatherMapView::regionChanged);
    connect(static_cast<QToolButton*>(zoomIn_), &QToolButton::clicked, this,
            [this] { zoomAround(1, rect().center()); });
    connect(static_cast<QToolButton*>(zoomOut_), &QToolButton::clicked, this,
            [this] { zoomAround(-1, rect().center()); });
    if (tiles_) {
        // With `this` as the context, the connection ends with the view, even if others keep the
        // shared loader alive.
        connect(tiles_.get(), &TileLoader::tileLoaded, this, [this](const TileKey& key) {
            painter_->tileArrived(key, *tiles_);
            update();
        });
    }
}

// Defined here because deleting the layers and the painter needs their complete types.
WeatherMapView::~WeatherMapView() = default;

bool WeatherMapView::AlertArea::operator==(const AlertArea& other) const {
    // One shared shape, or none on both sides, is settled by the pointers; only two different
    // shapes are compared by content. `WeatherMapLayers::syncAlerts` is stricter and compares the
    // pointers alone.
    const bool sameShape = shape == other.shape || (shape && other.shape && *shape == *other.shape);
    return id == other.id && sameShape && hazard == other.hazard;
}

void WeatherMapView::setInputs(Inputs inputs) {
    inputs_ = std::move(inputs);
    // The layers come first, so that a camera move caused by the focus already works with the new
    // markers.
    syncLayers();
    applyFocus();
}

void WeatherMapView::updatePins(std::vector<LocationPin> pins,
                                std::optional<Uuid> selectedLocationID) {
    inputs_.pins = std::move(pins);
    inputs_.selectedLocationID = selectedLocationID;
    syncPins();
}

void WeatherMapView::updatePin(LocationPin pin) {
    // A pin whose id the map does not hold is ignored, never added, and an equal one ends here
    // without touching the layers.
    const auto held = std::find_if(inputs_.pins.begin(), inputs_.pins.end(),
                                   [&pin](const LocationPin& shown) { return shown.id == pin.id; });
    if (held == inputs_.pins.end() || *held == pin) {
        return;
    }
    *held = std::move(pin);
    syncPins();
}

void WeatherMapView::updateAlertAreas(std::vector<AlertArea> areas,
                                      std::optional<std::string> highlighted) {
    inputs_.alertAreas = std::move(areas);
    inputs_.highlightedAlertID = std::move(highlighted);
    if (layers_->syncAlerts(inputs_.alertAreas, inputs_.highlightedAlertID)) {
        update();
    }
}

void WeatherMapView::updateReports(std::vector<StormReport> reports, ReportText reportText) {
    inputs_.reports = std::move(reports);
    inputs_.reportText = std::move(reportText);
    syncReports();
}

void WeatherMapView::updateRadar(std::optional<RadarController::Viewport> viewport,
                                 std::optional<QImage> image, double opacity) {
    inputs_.radarViewport = viewport;
    inputs_.radarImage = std::move(image);
    inputs_.radarOpacity = opacity;
    // Only the radar: a frame step must not cost a look at every alert area.
    if (layers_->syncRadar(inputs_.radarViewport, inputs_.radarImage, inputs_.radarOpacity)) {
        update();
    }
}

void WeatherMapView::updateFocus(std::optional<AppModel::MapFocus> focus, bool reduceMotion) {
    inputs_.focus = focus;
    inputs_.reduceMotion = reduceMotion;
    applyFocus();
}

void WeatherMapView::syncLayers() {
    // Both syncs run before either result is looked at, so a change of the pins cannot skip the
    // reports, and one reorder event covers both.
    const bool pins = layers_->syncPins(inputs_.pins, inputs_.selectedLocationID);
    const bool reports = layers_->syncReports(inputs_.reports, inputs_.reportText);
    if (reports) {
        // Rebuilt markers are new markers: none of them is selected.
        calloutReportID_.reset();
    }
    if (pins || reports) {
        markersChanged();
    }
    syncDrawnLayers();
}

void WeatherMapView::syncPins() {
    if (layers_->syncPins(inputs_.pins, inputs_.selectedLocationID)) {
        markersChanged();
    }
}

void WeatherMapView::syncReports() {
    if (layers_->syncReports(inputs_.reports, inputs_.reportText)) {
        calloutReportID_.reset();
        markersChanged();
    }
}

void WeatherMapView::syncDrawnLayers() {
    bool changed = layers_->syncAlerts(inputs_.alertAreas, inputs_.highlightedAlertID);
    // The call stands left of `||` so that it always runs; the other way round, a changed alert
    // area would keep the radar from being synced.
    changed = layers_->syncRadar(inputs_.radarViewport, inputs_.radarImage, inputs_.radarOpacity) ||
              changed;
    if (changed) {
        update();
    }
}

void WeatherMapView::markersChanged() {
    // Forced, because rebuilt reports start out as shown although the zoom may be the same as
    // before.
    declutter(true);
    // The markers are the map's accessible children: assistive technologies read them again.
    QAccessibleEvent event(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
    update();
}

// Each request carries a new token, so asking twice for one place moves the map twice, while an
// unchanged request never moves it again.
void WeatherMapView::applyFocus() {
    if (!inputs_.focus || inputs_.focus == lastFocus_) {
        return;
    }
    lastFocus_ = inputs_.focus;
    // The longitude span is 1.3 times the latitude span: a focus of 2 degrees shows 2 by 2.6.
    const MapCamera::Region region{lastFocus_->center, lastFocus_->spanDegrees,
                                   1.3 * lastFocus_->spanDegrees};
    // Replaces the region waiting for the next show; otherwise showing the map would put the start
    // region over this focus.
    if (!isVisible()) {
        regionBeforeShow_ = region;
    }
    // A copy, so that `camera_` stays at the place where an animated move has to begin.
    MapCamera target = camera_;
    target.setRegion(region);
    moveTo(target, !inputs_.reduceMotion && isVisible());
}

void WeatherMapView::moveTo(const MapCamera& target, bool animated) {
    // A move still running would overwrite the camera at its next step.
    move_->stop();
    if (!animated) {
        camera_ = target;
        cameraChanged();
        regionChanged();
        return;
    }
    // Both ends are kept as copies, as `camera_` itself changes with every step.
    moveStart_ = camera_;
    moveTarget_ = target;
    move_->start();
}

bool WeatherMapView::isMoving() const {
    return move_->state() == QAbstractAnimation::Running;
}

bool WeatherMapView::isDrawingInBackground() const {
    return painter_->isDrawingInBackground();
}

// Runs for every step of a drag or an animation, so it has to stay cheap.
void WeatherMapView::cameraChanged() {
    declutter(false);
    if (tiles_) {
        auto keys = WeatherMapPainter::visibleTiles(camera_);
        // While the same tiles cover the view in the same order, nothing is requested again.
        if (keys != requestedTiles_) {
            requestedTiles_ = std::move(keys);
            tiles_->request(requestedTiles_);
        }
    }
    update();
}

void WeatherMapView::regionChanged() {
    reportViewport();
}

void WeatherMapView::syncCameraSize() {
    // Called wherever the camera is about to be used, since the widget's size may have changed
    // since then; an unchanged size leaves the camera alone.
    if (camera_.width() != width() || camera_.height() != height()) {
        camera_.setViewSize(width(), height());
    }
}

// A map in a window that is not on screen yet counts in its screen's pixels; only a map in no
// window at all counts two per point.
qreal WeatherMapView::viewportScale() const {
    if (isVisible()) {
        return devicePixelRatioF();
    }
    return window() != this ? screen()->devicePixelRatio() : 2.0;
}

void WeatherMapView::reportViewport() {
    syncCameraSize();
    const MapRect visible = camera_.visibleMapRect();
    // A view without an area, or one hardly laid out yet, has no viewport worth reporting. The
    // negated test also catches values that are not numbers.
    if (!(visible.width > 0 && visible.height > 0) || width() <= 10) {
        return;
    }
    // Map coordinates grow downwards, so the south edge is `maxY` and the north edge is `y`.
    const Coordinate southWest = MapProjection::coordinate({visible.x, visible.maxY()});
    const Coordinate northEast = MapProjection::coordinate({visible.maxX(), visible.y});
    const qreal scale = viewportScale();
    double pixelWidth = width() * scale;
    double pixelHeight = height() * scale;
    // Both sides shrink by one factor, which keeps the proportions: 1200 by 800 points at a scale
    // of 2 is 2400 by 1600 pixels and becomes 1800 by 1200.
    if (const double longer = std::max(pixelWidth, pixelHeight); longer > maxRadarPixels) {
        pixelWidth *= maxRadarPixels / longer;
        pixelHeight *= maxRadarPixels / longer;
    }
    const RadarController::Viewport viewport{visible.x,
                                             visible.y,
                                             visible.width,
                                             visible.height,
                                             MercatorBox(southWest, northEast),
                                             static_cast<int>(std::lround(pixelWidth)),
                                             static_cast<int>(std::lround(pixelHeight))};
    if (inputs_.onViewportChange) {
        inputs_.onViewportChange(viewport);
    }
}

void WeatherMapView::paintEvent(QPaintEvent*) {
    syncCameraSize();
    // Before painting, since the window may have moved to a screen of another density and the
    // sprites must match it.
    layers_->setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(this);
    painter_->paint(painter, camera_, *layers_, tiles_.get(), calloutReportID_);
    paintControls(painter);
    if (hasFocus()) {
        paintFocusRing(painter, QRectF(rect()), focusRingColor(palette()), 0);
    }
    // The report waits for the event loop, so the owner's callback, which may hand in new inputs,
    // does not run in the middle of a paint.
    if (!drawnOnce_) {
        drawnOnce_ = true;
        // Once the map is first drawn the radar learns what it shows.
        QTimer::singleShot(0, this, &WeatherMapView::reportViewport);
    }
}

void WeatherMapView::resizeEvent(QResizeEvent*) {
    // The new size has to reach the camera before the visible tiles and the viewport are worked
    // out from it.
    syncCameraSize();
    placeZoomButtons();
    cameraChanged();
    regionChanged();
}

void WeatherMapView::showEvent(QShowEvent*) {
    syncCameraSize();
    // Taken out as it is applied, so showing the map again leaves it where the user moved it,
    // unless a focus arrived while it was hidden.
    if (regionBeforeShow_) {
        camera_.setRegion(*std::exchange(regionBeforeShow_, std::nullopt));
        cameraChanged();
    }
}

void WeatherMapView::placeZoomButtons() {
    // The buttons are as wide as the compass and stand right below it. In a map 400 wide x is 358;
    // the upper button starts at 12 + 30 + 8 = 50 and the lower one at 82.
    const int x = width() - static_cast<int>(margin) - zoomButtonSize;
    const int y = static_cast<int>(margin + compassDiameter + 8);
    zoomIn_->move(x, y);
    zoomOut_->move(x, y + zoomButtonSize + 2);
}

void WeatherMapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Pressing halts a running move, so that a drag starts from what is on screen.
    move_->stop();
    syncCameraSize();
    pressedAt_ = event->position();
    lastDragPoint_ = event->position();
    dragging_ = false;
}

void WeatherMapView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const QPointF position = event->position();
    // Until the pointer has gone the platform's drag distance, the press may still become a click.
    if (!dragging_ &&
        (position - *pressedAt_).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    dragging_ = true;
    // `lastDragPoint_` is still the pressed point at the first step, so the map catches up with
    // the distance held back until then.
    const QPointF delta = position - lastDragPoint_;
    lastDragPoint_ = position;
    camera_.panBy(delta.x(), delta.y());
    cameraChanged();
}

void WeatherMapView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressedAt_) {
        return;
    }
    pressedAt_.reset();
    // The flag is cleared for the next press. A drag ends with one report of the viewport and is
    // not treated as a click.
    if (std::exchange(dragging_, false)) {
        regionChanged();
        return;
    }
    click(event->position());
}

void WeatherMapView::wheelEvent(QWheelEvent* event) {
    // Qt counts 120 for one notch of an ordinary wheel. A notch zooms by half a level, and a finer
    // touchpad step of 30 by an eighth.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0) {
        zoomAround(notches / 2, event->position());
    }
    // Accepted even without a vertical part, so a scrollable parent does not scroll along.
    event->accept();
}

bool WeatherMapView::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture gives the relative change of scale, and levels are powers of two: 0.1
            // means log2(1.1), about 0.14 levels. The lower limit keeps the logarithm finite when
            // the value reaches -1 or less.
            zoomAround(std::log2(std::max(1.0 + gesture->value(), 0.01)), gesture->position());
            return true;
        }
    }
    return QWidget::event(event);
}

void WeatherMapView::keyPressEvent(QKeyEvent* event) {
    const QPointF centre = rect().center();
    switch (event->key()) {
    case Qt::Key_Plus:
    // On many keyboards plus shares its key with the equals sign, so zooming in works without
    // Shift.
    case Qt::Key_Equal:
        zoomAround(1, centre);
        return;
    case Qt::Key_Minus:
        zoomAround(-1, centre);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        move_->stop();
        // The pan moves the map's content, opposite to the view: the left arrow shifts the content
        // right and so shows more of the west.
        const double dx = event->key() == Qt::Key_Left    ? keyPanPoints
                          : event->key() == Qt::Key_Right ? -keyPanPoints
                                                          : 0;
        const double dy = event->key() == Qt::Key_Up     ? keyPanPoints
                          : event->key() == Qt::Key_Down ? -keyPanPoints
                                                         : 0;
        camera_.panBy(dx, dy);
        cameraChanged();
        regionChanged();
        return;
    }
    case Qt::Key_Escape:
        // Escape is used up only while a callout is open; otherwise it goes on to the base class,
        // which leaves it to the parent, such as a dialog that closes on it.
        if (calloutReportID_) {
            closeCallout();
            return;
        }
        QWidget::keyPressEvent(event);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// The shared path of buttons, wheel, gesture and keys. The size is synced before zooming because
// the anchor is a position in the widget as it is now.
void WeatherMapView::zoomAround(double levels, const QPointF& anchor) {
    move_->stop();
    syncCameraSize();
    camera_.zoomBy(levels, anchor);
    cameraChanged();
    regionChanged();
}

void WeatherMapView::click(const QPointF& position) {
    if (clickMarker(position)) {
        return;
    }
    clickMap(position);
}

std::size_t WeatherMapView::markerCount(MarkerRef::Kind kind) const {
    return kind == MarkerRef::Kind::place ? layers_->pins().size() : layers_->reports().size();
}

QRectF WeatherMapView::markerRect(const MarkerRef& marker) const {
    // One generic lambda serves both marker lists, whose items each have a sprite and a point.
    // `at` throws for an index beyond the list, and the result holds only until the camera moves.
    const auto rect = [&](const auto& markers) {
        const auto& item = markers.at(marker.index);
        return item.sprite.balloon.translated(camera_.screenPoint(item.point));
    };
    return marker.kind == MarkerRef::Kind::place ? rect(layers_->pins()) : rect(layers_->reports());
}

std::optional<WeatherMapView::MarkerRef> WeatherMapView::markerAt(const QPointF& position) const {
    // Searched from top to bottom, the reverse of the painting order: reports before places, and
    // later markers before earlier ones.
    for (const auto kind : {MarkerRef::Kind::report, MarkerRef::Kind::place}) {
        // The decrement inside the condition lets the unsigned index run down to 0 without
        // wrapping, and an empty list is never entered.
        for (std::size_t index = markerCount(kind); index-- > 0;) {
            const bool hidden =
                kind == MarkerRef::Kind::report && layers_->reports()[index].isCrowded;
            if (!hidden && markerRect({kind, index}).contains(position)) {
                return MarkerRef{kind, index};
            }
        }
    }
    return std::nullopt;
}

// The id and the callback are copies: the callback may hand the map new inputs, which rebuilds
// the markers and replaces the callback.
void WeatherMapView::selectLocation(Uuid id) {
    closeCallout();
    if (const auto callback = inputs_.onSelectLocation) {
        callback(id);
    }
}

// Markers lie above the outlines, so a click on one never selects an alert.
bool WeatherMapView::clickMarker(const QPointF& position) {
    const auto marker = markerAt(position);
    if (!marker) {
        return false;
    }
    if (marker->kind == MarkerRef::Kind::report) {
        // The id is kept rather than the index, which may point to another report after a rebuild.
        calloutReportID_ = layers_->reports()[marker->index].id;
        update();
    } else {
        selectLocation(layers_->pins()[marker->index].id);
    }
    return true;
}

// The first area that holds the point is also the one drawn on top.
void WeatherMapView::clickMap(const QPointF& position) {
    closeCallout();
    const Coordinate coordinate = MapProjection::coordinate(camera_.mapPoint(position));
    // Stays empty when no area holds the point; the callback is still called then and so learns
    // that the click met no alert.
    std::optional<std::string> hit;
    for (const auto& area : inputs_.alertAreas) {
        if (area.shape && area.shape->contains(coordinate)) {
            hit = area.id;
            break;
        }
    }
    // A copy, as for a place: the callback may hand the map new inputs and so replace itself.
    if (const auto callback = inputs_.onSelectAlert) {
        callback(hit);
    }
}

void WeatherMapView::closeCallout() {
    if (calloutReportID_) {
        calloutReportID_.reset();
        update();
    }
}

// Markers keep their distances on screen while the map pans, so they are sorted out again only
// when the markers or the zoom change. A report hidden with its callout open takes it along.
void WeatherMapView::declutter(bool markersChanged) {
    if (!markersChanged && declutteredZoom_ == camera_.zoom()) {
        return;
    }
    // Noted before the early return, so a zoom at which nothing changed is not worked through
    // again.
    declutteredZoom_ = camera_.zoom();
    if (!layers_->hideCrowdedReports(
            [this](const MapPoint& point) { return camera_.screenPoint(point); })) {
        return;
    }
    const auto& reports = layers_->reports();
    if (calloutReportID_ && std::any_of(reports.begin(), reports.end(), [this](const auto& report) {
            return report.isCrowded && report.id == *calloutReportID_;
        })) {
        calloutReportID_.reset();
    }
    update();
}

// The north indicator and, beside it, a scale bar in miles over one in kilometres.
void WeatherMapView::paintControls(QPainter& painter) const {
    // Pen, brush and font are changed below; the focus ring painted afterwards gets the painter
    // back as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF compassCentre(width() - margin - compassDiameter / 2,
                                margin + compassDiameter / 2);
    painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawEllipse(compassCentre, compassDiameter / 2, compassDiameter / 2);
    QPolygonF needle;
    needle << compassCentre + QPointF(0, -11) << compassCentre + QPointF(5, -1)
           << compassCentre + QPointF(-5, -1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(214, 48, 39));
    painter.drawPolygon(needle);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(QRectF(compassCentre.x() - 8, compassCentre.y(), 16, 12), Qt::AlignCenter,
                     QStringLiteral("N"));

    const Coordinate centre = MapProjection::coordinate(camera_.center());
    // At zoom z the world is 256 * 2^z points wide, and the Mercator projection stretches
    // distances by 1 / cos(latitude). At zoom 10 and 60 degrees north, one point is about 76.4
    // metres.
    const double metresPerPoint = equatorMetres *
                                  std::cos(centre.latitude * 3.14159265358979323846 / 180.0) /
                                  (256.0 * std::exp2(camera_.zoom()));
    constexpr double maxBarPoints = 110;
    // The bars end 10 points to the left of the compass and grow leftwards from there.
    const double right = compassCentre.x() - compassDiameter / 2 - 10;
    const double miles = roundDistance(maxBarPoints * metresPerPoint / 1609.344);
    const double kilometres = roundDistance(maxBarPoints * metresPerPoint / 1000.0);
    // Each bar is as long as its rounded distance at the centre's scale. At 76.4 metres a point,
    // 110 points hold 5.2 miles or 8.4 kilometres; both round to 5, which gives bars of about 105
    // and 65 points.
    const std::array<std::pair<double, QString>, 2> bars = {
        std::pair{miles * 1609.344 / metresPerPoint,
                  QString::fromStdString(fixedText(miles, miles < 1 ? 1 : 0) + " mi")},
        std::pair{kilometres * 1000.0 / metresPerPoint,
                  QString::fromStdString(fixedText(kilometres, kilometres < 1 ? 1 : 0) + " km")}};
    font.setBold(false);
    painter.setFont(font);
    double y = margin + 4;
    for (const auto& [length, text] : bars) {
        painter.fillRect(QRectF(right - length, y + 11, length, 3), QColor(40, 40, 40));
        painter.setPen(QColor(40, 40, 40));
        painter.drawText(QRectF(right - length, y, length, 11), Qt::AlignRight | Qt::AlignBottom,
                         text);
        // Each row takes 17 points: 11 for the text, 3 for the bar and 3 of space.
        y += 17;
    }
    painter.restore();
}

} // namespace velmora
