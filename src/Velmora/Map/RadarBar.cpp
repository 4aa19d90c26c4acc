/*
 * Shows the radar controller's state as a bar over the map and turns clicks and slider moves into
 * calls on that controller. The constructor builds four alternative panels once; after that a
 * single refresh, run for each connected controller signal, picks the panel to show and rewrites
 * its contents. Frames, index and errors stay in the controller and are read anew each time.
 * Colours come last in a refresh, because one of them depends on whether the latest frame is
 * shown. The refresh moves the slider with its signals blocked, so that only other moves reach the
 * controller.
 */
#include "Velmora/Map/RadarBar.h"

#include "Velmora/App/RadarController.h"
#include "Velmora/Components/AccessibleElement.h"
#include "Velmora/Components/NumberText.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Components/Shortcuts.h"
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Components/ValueSlider.h"
#include "Velmora/Map/MapTimeZone.h"
#include "Velmora/Map/OverlayMaterial.h"
#include "Velmora/Theme/Icons.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Models/DataKind.h"
#include "ZodezudArir/Models/WeatherTime.h"
#include "ZodezudArir/Providers/RadarProviding.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora {
namespace {

// In device-independent points. It is an upper limit: a legend held back by its maximum height
// comes out narrower.
constexpr int legendWidth = 200;
// The height of the usual legend strip at that width: a taller legend image is scaled down to it,
// so it cannot stretch the bar over the map.
constexpr int legendMaximumHeight = 20;
constexpr qreal legendCornerRadius = 3;
constexpr qreal barCornerRadius = 12;
// U+2212, the minus sign of "−20 min".
constexpr const char* minusSign = "\u2212";

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// The keys are spelled in the platform's native form, so the tooltip matches what the user sees in
// menus there.
QString withShortcut(const char* help, const QKeySequence& keys) {
    return QString::fromUtf8(help) + QStringLiteral(" (") +
           keys.toString(QKeySequence::NativeText) + QStringLiteral(")");
}

// A symbol drawn at the height of the callout text.
SymbolView* calloutSymbol(QWidget* parent, const char* name, const char* symbol) {
    auto* view = new SymbolView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setSymbol(symbol);
    view->setGlyphSize(QFontMetrics(textFont(TextStyle::callout)).height());
    return view;
}

// Clears the style's default margins, which would otherwise add up where rows are nested. The
// bar's own row sets its margins again afterwards.
QHBoxLayout* rowLayout(QWidget* owner, int spacing) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The legend scaled to the legend's width and at most `maximumHeight` points high, its aspect
// kept and its corners rounded.
QPixmap legendPixmap(const QImage& legend, int maximumHeight, qreal devicePixelRatio) {
    // The box is in device pixels, so the legend stays sharp on a dense screen. At a ratio of 2 it
    // is 400 by 40: an image of 800 by 100 is scaled by 0.4, the smaller of 0.5 and 0.4, to 320 by
    // 40 and appears 160 by 20 points large. Smaller images are scaled up in the same way.
    const QImage scaled =
        legend.scaled(static_cast<int>(std::lround(legendWidth * devicePixelRatio)),
                      static_cast<int>(std::lround(maximumHeight * devicePixelRatio)),
                      Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap pixmap(scaled.size());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    // The pixmap still has a ratio of 1 while it is painted, so the radius is needed in device
    // pixels: 3 points become 6 at a ratio of 2.
    const qreal radius = legendCornerRadius * devicePixelRatio;
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(scaled.size())), radius, radius);
    painter.setClipPath(clip);
    painter.drawImage(0, 0, scaled);
    painter.end();
    // Set only after painting. With the ratio already in place the painter would count in points
    // and draw the image, which is sized in device pixels, too large.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

// "12 min", "2 hr", "1 day": the age without its " ago".
std::string ageWithoutAgo(Date date, Date now) {
    std::string age = WeatherTime::age(date, now);
    static constexpr std::string_view ago = " ago";
    // Each occurrence is removed, wherever it stands, and a text without one comes back unchanged.
    // "12 min ago" becomes "12 min", which fits into "Radar data is 12 min old".
    for (auto at = age.find(ago); at != std::string::npos; at = age.find(ago)) {
        age.erase(at, ago.size());
    }
    return age;
}

} // namespace

// The buttons, the slider and each refresh call `radar`, so it must outlive the bar. `clock` gives
// the current time against which the age of the radar data is judged.
RadarBar::RadarBar(RadarController& radar, QWidget* parent, Clock clock)
    : QFrame(parent), radar_(radar), clock_(std::move(clock)) {
    // Made here rather than in the initialiser list: each maker also sets its own members.
    unavailableState_ = makeUnavailableState();
    loadingState_ = makeLoadingState();
    failedState_ = makeFailedState();
    player_ = makePlayer();
    setObjectName(QStringLiteral("radarBar"));
    setMaximumWidth(maximumBarWidth);
    // Qt then paints no background of its own, and the map shows through the translucent fill and
    // around the rounded corners.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = rowLayout(this, 0);
    layout->setContentsMargins(12, 8, 12, 8);
    // The four panels share one row. Hidden widgets take no room in a layout, so the visible one
    // gets the full width.
    layout->addWidget(unavailableState_);
    layout->addWidget(loadingState_);
    layout->addWidget(failedState_);
    layout->addWidget(player_);

    // The braced list works only while these signals share one signature; a signal with other
    // parameters needs a connect of its own.
    for (auto changed : {&RadarController::timelineChanged, &RadarController::frameIndexChanged,
                         &RadarController::isPlayingChanged, &RadarController::loadingChanged,
                         &RadarController::frameErrorChanged, &RadarController::legendChanged}) {
        connect(&radar_, changed, this, &RadarBar::refresh);
    }
    // The signals tell of later changes only, so the state at the start is read here. All four
    // panels must exist by now, because applyColors reaches into each of them whatever the state
    // is.
    refresh();
}

// The order of the tests matters: an unavailable provider wins over any frames, and frames win
// over a running load, so reloading the timeline does not replace the player with the spinner.
RadarBar::State RadarBar::state() const {
    if (!radar_.provider()->isAvailable()) {
        return State::unavailable;
    }
    if (radar_.timeline().fetched && !radar_.frames().empty()) {
        return State::player;
    }
    // Failed is also the answer when nothing has been loaded yet and when a fetched timeline has
    // no frames; neither needs an error to be present.
    return radar_.timeline().isLoading ? State::loading : State::failed;
}

QWidget* RadarBar::makeUnavailableState() {
    auto* state = new QWidget(this);
    state->setObjectName(QStringLiteral("unavailableState"));
    auto* layout = rowLayout(state, 6);
    layout->addWidget(
        calloutSymbol(state, "unavailableSymbol", "antenna.radiowaves.left.and.right.slash"));
    attribution_ = plainLabel(state, "attribution", textFont(TextStyle::callout));
    layout->addWidget(attribution_, 1);
    return state;
}

QWidget* RadarBar::makeLoadingState() {
    auto* state = new QWidget(this);
    state->setObjectName(QStringLiteral("loadingState"));
    auto* layout = rowLayout(state, 8);
    // A busy bar is the Qt Widgets form of an indeterminate spinner.
    auto* spinner = new QProgressBar(state);
    spinner->setObjectName(QStringLiteral("spinner"));
    // Equal limits of 0 are what switches the progress bar to its busy form.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(32, 12);
    layout->addWidget(spinner);
    QLabel* label = plainLabel(state, "loadingText", textFont(TextStyle::callout));
    label->setText(QStringLiteral("Loading radar…"));
    layout->addWidget(label, 1);
    return state;
}

QWidget* RadarBar::makeFailedState() {
    auto* state = new QWidget(this);
    state->setObjectName(QStringLiteral("failedState"));
    auto* layout = rowLayout(state, 8);
    failureSymbol_ = calloutSymbol(state, "failureSymbol", "exclamationmark.triangle");
    layout->addWidget(failureSymbol_);
    failureText_ = plainLabel(state, "failureText", textFont(TextStyle::callout));
    // An error title of any length wraps within the bar's maximum width instead of asking for a
    // wider bar.
    failureText_->setWordWrap(true);
    layout->addWidget(failureText_, 1);
    auto* retry = new QPushButton(QStringLiteral("Try Again"), state);
    retry->setObjectName(QStringLiteral("retryButton"));
    retry->setFont(textFont(TextStyle::callout));
    connect(retry, &QPushButton::clicked, this, [this] { radar_.refreshTimeline(); });
    layout->addWidget(retry);
    return state;
}

QWidget* RadarBar::makePlayer() {
    auto* player = new QWidget(this);
    player->setObjectName(QStringLiteral("player"));
    auto* layout = rowLayout(player, 12);
    // The three parts are made as children of the bar, and adding them to this layout moves them
    // under `player`. Hiding the player therefore hides them all.
    layout->addWidget(makeControls());
    layout->addWidget(makeTimeColumn(), 1);
    layout->addWidget(makeLegend());
    return player;
}

// The tooltip and the accessible name are separate because the buttons show an icon only: a screen
// reader needs a name that makes sense without the map around it.
QToolButton* RadarBar::makeButton(QWidget* row, const char* name, const QString& help,
                                  const QString& label) {
    auto* button = new QToolButton(row);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setToolTip(help);
    button->setAccessibleName(label);
    return button;
}

QWidget* RadarBar::makeControls() {
    auto* controls = new QWidget(this);
    controls->setObjectName(QStringLiteral("controls"));
    auto* layout = rowLayout(controls, 2);
    previousButton_ = makeButton(controls, "previousButton",
                                 withShortcut("Previous frame", Shortcuts::previousFrame()),
                                 QStringLiteral("Previous radar frame"));
    previousButton_->setIcon(Icons::icon("backward.frame.fill"));
    connect(previousButton_, &QToolButton::clicked, this, [this] { radar_.step(-1); });
    // The tooltip and the name start out empty because both depend on whether the loop is playing;
    // refreshControls sets them together with the icon.
    playButton_ = makeButton(controls, "playButton", {}, {});
    // Wide enough for either icon, so the row does not shift when play turns into pause.
    playButton_->setMinimumWidth(18 + 8);
    connect(playButton_, &QToolButton::clicked, this, &RadarBar::togglePlayback);
    nextButton_ =
        makeButton(controls, "nextButton", withShortcut("Next frame", Shortcuts::nextFrame()),
                   QStringLiteral("Next radar frame"));
    nextButton_->setIcon(Icons::icon("forward.frame.fill"));
    connect(nextButton_, &QToolButton::clicked, this, [this] { radar_.step(1); });
    latestButton_ = makeButton(controls, "latestButton", QStringLiteral("Latest frame"),
                               QStringLiteral("Jump to latest radar frame"));
    latestButton_->setIcon(Icons::icon("forward.end.fill"));
    connect(latestButton_, &QToolButton::clicked, this, &RadarBar::showLatestFrame);
    for (QToolButton* button : {previousButton_, playButton_, nextButton_, latestButton_}) {
        layout->addWidget(button);
    }
    return controls;
}

QWidget* RadarBar::makeTimeColumn() {
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("timeColumn"));
    // The column has the only stretch in the player's row, so it takes up the spare width between
    // these limits while the controls and the legend keep theirs.
    column->setMinimumWidth(160);
    column->setMaximumWidth(320);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* stamp = new QWidget(column);
    auto* stampLayout = rowLayout(stamp, 6);
    frameTime_ = plainLabel(stamp, "frameTime", textFont(TextStyle::callout, QFont::DemiBold));
    relativeTime_ = plainLabel(stamp, "relativeTime", textFont(TextStyle::caption, QFont::Medium));
    frameProgress_ = new QProgressBar(stamp);
    frameProgress_->setObjectName(QStringLiteral("frameProgress"));
    frameProgress_->setTextVisible(false);
    frameProgress_->setFixedSize(40, 6);
    frameProgress_->setAccessibleName(QStringLiteral("Loading radar frames"));
    frameErrorIcon_ = new SymbolView(stamp);
    frameErrorIcon_->setObjectName(QStringLiteral("frameErrorIcon"));
    frameErrorIcon_->setSymbol("exclamationmark.triangle.fill");
    frameErrorIcon_->setGlyphSize(QFontMetrics(textFont(TextStyle::caption)).height());
    frameErrorIcon_->setAccessibleName(QStringLiteral("Some radar frames didn't load"));
    staleNote_ = plainLabel(stamp, "staleNote", textFont(TextStyle::caption, QFont::DemiBold));
    // The list's type is spelled out because the items are pointers to different classes, from
    // which no common element type could be deduced.
    for (QWidget* item : std::initializer_list<QWidget*>{frameTime_, relativeTime_, frameProgress_,
                                                         frameErrorIcon_, staleNote_}) {
        stampLayout->addWidget(item, 0, Qt::AlignVCenter);
    }
    // Takes the remaining width, so the items stay together on the left when some of them are
    // hidden.
    stampLayout->addStretch(1);
    layout->addWidget(stamp);

    frameSlider_ = new ValueSlider(column);
    frameSlider_->setObjectName(QStringLiteral("frameSlider"));
    frameSlider_->setSingleStep(1);
    // One position is one frame. Qt's default page step of 10 would skip most of a short loop.
    frameSlider_->setPageStep(1);
    frameSlider_->setAccessibleName(QStringLiteral("Radar frame"));
    connect(frameSlider_, &QSlider::valueChanged, this, &RadarBar::moveSlider);
    layout->addWidget(frameSlider_);
    return column;
}

QWidget* RadarBar::makeLegend() {
    // The strip of colours says nothing to a screen reader, so the whole legend is one graphic
    // whose name puts the scale into words.
    legend_ = new AccessibleElement(QAccessible::Graphic, this);
    legend_->setObjectName(QStringLiteral("legend"));
    legend_->setAccessibleName(
        QStringLiteral("Radar reflectivity legend, from minus 25 to plus 75 dBZ. Light rain or "
                       "snow is blue and green; heavier precipitation is yellow through red and "
                       "purple."));
    auto* layout = new QVBoxLayout(legend_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    legendImage_ = plainLabel(legend_, "legendImage");
    legendCaption_ = plainLabel(legend_, "legendCaption", textFont(TextStyle::caption2));
    legendCaption_->setText(QStringLiteral("dBZ · NOAA/NWS NCEP MRMS"));
    layout->addWidget(legendImage_, 0, Qt::AlignLeft);
    layout->addWidget(legendCaption_, 0, Qt::AlignLeft);
    return legend_;
}

// Safe to run for any signal, since it derives everything from the controller's present state.
// Only the visible panel's contents are brought up to date; a hidden one catches up in the refresh
// that shows it.
void RadarBar::refresh() {
    const State current = state();
    unavailableState_->setVisible(current == State::unavailable);
    loadingState_->setVisible(current == State::loading);
    failedState_->setVisible(current == State::failed);
    player_->setVisible(current == State::player);
    switch (current) {
    case State::unavailable:
        attribution_->setText(text(radar_.provider()->attribution()));
        break;
    case State::failed: {
        const auto& error = radar_.timeline().error;
        // No error is a regular case here, as state() also answers failed before a first load or
        // for an empty timeline.
        failureText_->setText(error ? QStringLiteral("Radar unavailable: ") + text(error->title())
                                    : QStringLiteral("Radar not loaded"));
        break;
    }
    case State::player:
        refreshControls();
        refreshTimestamp();
        refreshSlider();
        refreshLegend();
        break;
    case State::loading:
        break;
    }
    applyColors();
}

void RadarBar::refreshControls() {
    // The signed count keeps `count - 1` at -1 for an empty list, where the unsigned size would
    // wrap to a huge number.
    const int count = static_cast<int>(radar_.frames().size());
    const int index = radar_.frameIndex();
    const bool playing = radar_.isPlaying();
    previousButton_->setEnabled(index != 0);
    nextButton_->setEnabled(index < count - 1);
    // While the loop plays, the button stays usable even on the last frame, because
    // showLatestFrame also pauses.
    latestButton_->setEnabled(index < count - 1 || playing);
    playButton_->setIcon(Icons::icon(playing ? "pause.fill" : "play.fill"));
    playButton_->setAccessibleName(playing ? QStringLiteral("Pause radar")
                                           : QStringLiteral("Play radar loop"));
    // Space plays and pauses while the map page has the focus.
    playButton_->setToolTip(playing ? QStringLiteral("Pause (Space)")
                                    : QStringLiteral("Play radar loop (Space)"));
}

void RadarBar::refreshTimestamp() {
    const auto& frames = radar_.frames();
    const auto current = radar_.currentFrame();
    const WeatherTime time(mapTimeZone());
    frameTime_->setVisible(current.has_value());
    relativeTime_->setVisible(current.has_value());
    const QString frameText = current ? text(time.time(*current)) : QString();
    frameTime_->setText(frameText);
    // A screen reader then hears the time of the frame instead of the slider's bare index.
    frameSlider_->setSpokenValue(frameText);
    // Kept in a member because applyColors, which runs later in the same refresh, picks the colour
    // of the relative time by it.
    isLatest_ = radar_.frameIndex() >= static_cast<int>(frames.size()) - 1;
    if (current && isLatest_) {
        relativeTime_->setText(QStringLiteral("Latest"));
    } else if (current) {
        // The distance is counted back from the last frame, not from the current time. A frame
        // 1200 seconds before the last gives 20 and reads "−20 min"; 1170 seconds give 19.5, which
        // lround also takes to 20.
        const double minutes = (frames.back() - *current) / 60.0;
        relativeTime_->setText(QString::fromUtf8(minusSign) +
                               text(integerText(std::lround(minutes))) + QStringLiteral(" min"));
    }

    const auto& loading = radar_.loading();
    frameProgress_->setVisible(loading.has_value());
    // The icon waits until loading is over, so the progress bar and the warning never appear
    // together.
    frameErrorIcon_->setVisible(!loading && radar_.frameError());
    if (loading) {
        // A total of 0 would make the range 0 to 0 and turn the bar into a busy indicator, hence
        // at least 1.
        frameProgress_->setRange(0, std::max(loading->total, 1));
        frameProgress_->setValue(loading->done);
        frameProgress_->setAccessibleDescription(text(integerText(loading->done)) +
                                                 QStringLiteral(" of ") +
                                                 text(integerText(loading->total)));
    } else if (const auto& error = radar_.frameError()) {
        frameErrorIcon_->setToolTip(QStringLiteral("Some frames didn't load: ") +
                                    text(error->title()));
    }

    const RadarTimeline* timeline = radar_.timeline().value();
    // Staleness goes by the timeline's latest time, not by the frame shown, so stepping back
    // through the loop does not raise the note. Without a timeline or a latest time the note stays
    // hidden.
    const auto latest = timeline != nullptr ? timeline->latest() : std::nullopt;
    const Date now = clock_();
    const bool outdated = latest && freshness(DataKind::radar, *latest, now) != Freshness::fresh;
    staleNote_->setVisible(outdated);
    if (outdated) {
        staleNote_->setText(QStringLiteral("Radar data is ") + text(ageWithoutAgo(*latest, now)) +
                            QStringLiteral(" old"));
    }
}

void RadarBar::refreshSlider() {
    const int count = static_cast<int>(radar_.frames().size());
    // Without the blocker, each frame the loop advances to would return through moveSlider as if
    // the user had moved the slider, and refresh would be entered again from within itself.
    const QSignalBlocker quiet(frameSlider_);
    // Twelve frames give 0 to 11. A single frame gives 0 to 1 rather than a range without any
    // travel; position 1 then has no frame, and moveSlider puts the handle back.
    frameSlider_->setRange(0, std::max(count - 1, 1));
    frameSlider_->setValue(radar_.frameIndex());
}

void RadarBar::refreshLegend() {
    const auto& legend = radar_.legend();
    // Without a legend the old pixmap and its key are kept but hidden, so the same image coming
    // back on the same screen needs no new scaling.
    legend_->setVisible(legend.has_value());
    if (!legend) {
        return;
    }
    // A radar step leaves the legend as it is: it is scaled anew only for a new image or screen.
    const std::pair shown(legend->cacheKey(), devicePixelRatioF());
    if (shown != shownLegend_) {
        legendImage_->setPixmap(legendPixmap(*legend, legendMaximumHeight, shown.second));
        shownLegend_ = shown;
    }
}

// Runs at the end of each refresh and on a palette change. It colours all four panels, hidden ones
// included, so a panel already has the right colours when it appears.
void RadarBar::applyColors() {
    const QPalette& colors = palette();
    const QColor secondary = Theme::secondaryLabel(colors);
    const QColor stale = Theme::stale().resolved(colors);
    // This symbol and the loading text have no member and are looked up by object name. The
    // results are used unchecked, so the names here must stay the same as those given in
    // makeUnavailableState and makeLoadingState.
    findChild<SymbolView*>(QStringLiteral("unavailableSymbol"))->setColor(secondary);
    Theme::setTextColor(*attribution_, secondary);
    Theme::setTextColor(*findChild<QLabel*>(QStringLiteral("loadingText")), secondary);
    failureSymbol_->setColor(stale);
    Theme::setTextColor(*relativeTime_, isLatest_ ? Theme::fresh().resolved(colors) : secondary);
    frameErrorIcon_->setColor(stale);
    Theme::setTextColor(*staleNote_, stale);
    Theme::setTextColor(*legendCaption_, secondary);
}

// The button itself is not touched here: its icon and texts change in refreshControls, which
// isPlayingChanged leads to.
void RadarBar::togglePlayback() {
    if (radar_.isPlaying()) {
        radar_.pause();
    } else {
        radar_.play();
    }
}

void RadarBar::showLatestFrame() {
    radar_.pause();
    // The index of the last frame, or 0 when there are none, where the subtraction gives -1.
    radar_.setFrameIndex(std::max(static_cast<int>(radar_.frames().size()) - 1, 0));
}

// Called for moves by mouse, keyboard or assistive tools; those made by refreshSlider are blocked.
// With a single frame, a move to 1 lies past the end, and the refresh sets the slider back to the
// controller's index.
void RadarBar::moveSlider(int value) {
    radar_.setFrame(value);
    // An index past the frames only pauses; the slider goes back to the frame shown.
    refresh();
}

void RadarBar::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The palette is read at each paint, so the background follows a theme change without any
    // stored colour.
    paintOverlayMaterial(painter, rect(), barCornerRadius, palette());
}

void RadarBar::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // The label and symbol colours were set explicitly from the old palette and would not follow
    // the new one by themselves.
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

} // namespace velmora
