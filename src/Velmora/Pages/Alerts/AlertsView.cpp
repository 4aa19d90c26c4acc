/*
 * Shows the alerts page as a splitter, with a list and its scope switch on the left and the
 * selected alert or a placeholder on the right. Model signals lead to one queued redraw, which
 * gathers and ranks the alerts, refills the list model and then updates the selection, source line
 * and detail. The selection is held as an alert id in selection_, so it survives the list being
 * rebuilt. A pick in the list goes through setSelection, while showingSelection_ keeps selections
 * made by the code from coming back as picks.
 */
#include "Velmora/Pages/Alerts/AlertsView.h"

#include "Velmora/Components/DisplayFont.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Components/SourceLine.h"
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Pages/Alerts/AlertDetailView.h"
#include "Velmora/Pages/Alerts/AlertListModel.h"
#include "Velmora/Pages/Alerts/AlertRowDelegate.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Analysis/AlertRanking.h"
#include "ZodezudArir/Models/WeatherTime.h"
#include "ZodezudArir/Providers/NWSService.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <utility>

namespace velmora {
namespace {

// The list column stays between its minimum and maximum width; the ideal width is only the
// starting size given to the splitter.
constexpr int listMinimumWidth = 260;
constexpr int listIdealWidth = 330;
constexpr int listMaximumWidth = 460;
constexpr int detailMinimumWidth = 320;
constexpr int placeholderMessageWidth = 360;

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : ", ") + part;
    }
    return text;
}

std::string placeNames(const std::vector<SavedLocation>& places) {
    std::vector<std::string> names;
    names.reserve(places.size());
    for (const SavedLocation& place : places) {
        names.push_back(place.name);
    }
    return joined(names);
}

// The host the live NWS service asks, without scheme, and the path of its alerts.
std::string alertsSourceDetail() {
    // The size is passed along so that the conversion does not depend on a terminating null.
    const QUrl root(QString::fromUtf8(NWSService::base.data(),
                                      static_cast<qsizetype>(NWSService::base.size())));
    return root.host().toStdString() + "/alerts";
}

QPushButton* segment(const char* name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(true);
    button->setAutoDefault(false);
    // Both segments expand alike, so they share the width of the bar.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

AlertsView::AlertsView(AppModel& model, QWidget* parent, Clock clock)
    : QSplitter(Qt::Horizontal, parent), model_(model), clock_(std::move(clock)),
      rows_(new AlertListModel(this)) {
    // rows_ already exists here because buildListColumn attaches the list and its delegate to it.
    // Both columns must be built before applyColors and redraw, which use their widgets without
    // checking for null.
    setObjectName(QStringLiteral("alertsView"));
    setChildrenCollapsible(false);
    addWidget(buildListColumn());
    addWidget(buildDetailPane());
    // Extra width goes to the detail pane when the window grows, while the list keeps its size.
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    setSizes({listIdealWidth, detailMinimumWidth * 2});

    connect(&model_, &AppModel::locationsChanged, this, &AlertsView::scheduleRedraw);
    connect(&model_, &AppModel::weatherChanged, this, &AlertsView::scheduleRedraw);
    connect(&model_, &AppModel::regionalAlertsChanged, this, &AlertsView::scheduleRedraw);
    connect(&model_, &AppModel::zoneShapesChanged, this, &AlertsView::scheduleRedraw);

    // The top-ranked alert is selected before the first redraw, which then shows it in the list
    // and in the detail pane. Later redraws never pick a new one by themselves.
    if (const auto ranked = alerts(); !ranked.empty()) {
        selection_ = ranked.front().id;
    }
    applyColors();
    redraw();
}

void AlertsView::changeEvent(QEvent* event) {
    QSplitter::changeEvent(event);
    // These colours are worked out from the palette and set on each widget, so they would stay
    // those of the old appearance without this.
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void AlertsView::applyColors() {
    const QColor secondary = Theme::secondaryLabel(palette());
    Theme::setTextColor(*noAlerts_, secondary);
    placeholderSymbol_->setColor(secondary);
    Theme::setTextColor(*placeholderMessage_, secondary);
}

AlertsView::~AlertsView() = default;

QWidget* AlertsView::buildListColumn() {
    auto* column = new QWidget();
    column->setObjectName(QStringLiteral("alertListColumn"));
    column->setMinimumWidth(listMinimumWidth);
    column->setMaximumWidth(listMaximumWidth);

    auto* listArea = new QWidget(column);
    list_ = new QListView(listArea);
    list_->setObjectName(QStringLiteral("alertList"));
    list_->setModel(rows_);
    // The delegate belongs to the list, and reads the same model as the list so that row numbers
    // mean the same to both.
    list_->setItemDelegate(new AlertRowDelegate(*rows_, list_->viewport(), list_));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Row heights depend on how the text wraps, so the list has to lay its items out again when
    // its width changes.
    list_->setResizeMode(QListView::Adjust);
    list_->setFrameShape(QFrame::NoFrame);
    // This has to follow setModel, which gives the list a new selection model; a connection made
    // earlier would listen to the old one.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AlertsView::listSelectionChanged);
    noAlerts_ = plainLabel(listArea, "noActiveAlerts", textFont(TextStyle::body));
    noAlerts_->setText(QStringLiteral("No active alerts"));
    // The label lies over the list in the same grid cell, so clicks and the wheel must pass
    // through to the list below.
    noAlerts_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* listLayout = new QGridLayout(listArea);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(list_, 0, 0);
    listLayout->addWidget(noAlerts_, 0, 0, Qt::AlignCenter);

    sourceLine_ = new SourceLine({}, column, clock_);
    sourceLine_->setObjectName(QStringLiteral("alertsSource"));
    sourceLine_->setContentsMargins(10, 10, 10, 10);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildScope());
    layout->addWidget(listArea, 1);
    layout->addWidget(sourceLine_);
    return column;
}

QWidget* AlertsView::buildScope() {
    auto* scope = new QWidget();
    scope->setObjectName(QStringLiteral("scope"));
    scope->setAccessibleName(QStringLiteral("Show"));
    myLocations_ = segment("myLocationsSegment", scope);
    myLocations_->setText(QStringLiteral("My Locations"));
    allAreas_ = segment("allAreasSegment", scope);
    auto* group = new QButtonGroup(scope);
    group->setExclusive(true);
    group->addButton(myLocations_);
    group->addButton(allAreas_);
    // Only clicked is connected: redraw calls setChecked, which does not emit it, so showing the
    // scope cannot start another redraw.
    connect(myLocations_, &QPushButton::clicked, this, [this] { setOnlyMine(true); });
    connect(allAreas_, &QPushButton::clicked, this, [this] { setOnlyMine(false); });

    auto* layout = new QHBoxLayout(scope);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(0);
    layout->addWidget(myLocations_);
    layout->addWidget(allAreas_);
    return scope;
}

QWidget* AlertsView::buildDetailPane() {
    detailPane_ = new QWidget();
    detailPane_->setObjectName(QStringLiteral("detailPane"));
    detailPane_->setMinimumWidth(detailMinimumWidth);
    auto* layout = new QVBoxLayout(detailPane_);
    layout->setContentsMargins(0, 0, 0, 0);
    // The placeholder and the detail view share this layout; showDetail hides the one when the
    // other is shown.
    layout->addWidget(buildPlaceholder());
    return detailPane_;
}

QWidget* AlertsView::buildPlaceholder() {
    placeholder_ = new QWidget(detailPane_);
    placeholder_->setObjectName(QStringLiteral("detailPlaceholder"));
    auto* column = new QWidget(placeholder_);
    column->setMaximumWidth(placeholderMessageWidth);
    placeholderSymbol_ = new SymbolView(column);
    placeholderSymbol_->setObjectName(QStringLiteral("placeholderSymbol"));
    placeholderSymbol_->setGlyphSize(36);
    placeholderTitle_ = plainLabel(column, "placeholderTitle", displayFont(15, QFont::DemiBold));
    placeholderTitle_->setAlignment(Qt::AlignHCenter);
    placeholderMessage_ = plainLabel(column, "placeholderMessage", textFont(TextStyle::callout));
    placeholderMessage_->setWordWrap(true);
    placeholderMessage_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(10);
    columnLayout->addWidget(placeholderSymbol_, 0, Qt::AlignHCenter);
    columnLayout->addWidget(placeholderTitle_);
    columnLayout->addWidget(placeholderMessage_);
    // Stretches on all four sides centre the column; it keeps the height its width needs.
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    // The high stretch gives the column nearly all the width until it reaches its maximum of 360;
    // what is left beyond that is split between the two sides.
    row->addWidget(column, 100);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(placeholder_);
    layout->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    return placeholder_;
}

void AlertsView::setSelection(std::optional<std::string> id) {
    // An unchanged id ends here, so nothing is redrawn when the list reports the alert that is
    // already selected. An id that is not listed is kept all the same: the list selection is
    // cleared, the placeholder shows, and the alert appears once a redraw lists it.
    if (selection_ == id) {
        return;
    }
    selection_ = std::move(id);
    showSelectionInList();
    showDetail();
}

void AlertsView::setOnlyMine(bool onlyMine) {
    onlyMine_ = onlyMine;
    redraw();
}

// The pointers lead into the model's loaded alerts, so they must be used before that data changes.
// Nothing loaded gives an empty result. With all areas in scope the alerts come in loaded order
// and without a check against the time, because alerts() ranks them and filters for active ones
// afterwards.
std::vector<const WeatherAlert*> AlertsView::regionalInScope(Date now) const {
    const auto* loaded = model_.regionalAlerts().value();
    if (loaded == nullptr) {
        return {};
    }
    std::vector<const WeatherAlert*> inScope;
    if (!onlyMine_) {
        inScope.reserve(loaded->size());
        for (const WeatherAlert& alert : *loaded) {
            inScope.push_back(&alert);
        }
        return inScope;
    }
    // Without saved places no alert can affect one, so ranking is skipped.
    if (model_.locations().empty()) {
        return inScope;
    }
    for (const WeatherAlert* alert : model_.rankedRegionalAlerts(now)) {
        if (!model_.locationsAffected(*alert).empty()) {
            inScope.push_back(alert);
        }
    }
    return inScope;
}

// Gathers the alerts loaded for each saved place and then the regional ones in scope, and ranks
// them together. A place with no weather entry or no loaded alerts adds nothing. The scope switch
// limits only the regional part; the places' own alerts are in the list either way.
std::vector<WeatherAlert> AlertsView::alerts() const {
    const Date now = clock_();
    std::vector<WeatherAlert> listed;
    for (const SavedLocation& place : model_.locations()) {
        const auto weather = model_.weather().find(place.id);
        if (weather == model_.weather().end()) {
            continue;
        }
        if (const auto* own = weather->second.alerts.value()) {
            listed.insert(listed.end(), own->begin(), own->end());
        }
    }
    for (const WeatherAlert* alert : regionalInScope(now)) {
        listed.push_back(*alert);
    }
    // Ranked by pointer, then moved out of the gathered list instead of copied a second time.
    std::vector<WeatherAlert> ranked;
    for (const WeatherAlert* alert : AlertRanking::rankedActive(listed, now)) {
        // The pointer's distance from the start is the index in the gathered list, so the third
        // element gives 2. This needs pointers into that very vector, each at most once, as an
        // alert already moved out would come through emptied. The vector must not grow after
        // ranking.
        ranked.push_back(std::move(listed[static_cast<std::size_t>(alert - listed.data())]));
    }
    return ranked;
}

std::string AlertsView::emptyMessage(bool rankedIsEmpty) const {
    const auto& regional = model_.regionalAlerts();
    // A failure counts here only while no regional alerts were ever fetched, and then it comes
    // before the other messages, even if the saved places have alerts. After a successful fetch a
    // later error is not mentioned here.
    if (regional.error && !regional.fetched) {
        return regional.error->title() + ". " + regional.error->detail();
    }
    if (!rankedIsEmpty) {
        return "Choose an alert to read the full official text.";
    }
    if (onlyMine_) {
        return "None of your saved locations is under a warning, watch or advisory.";
    }
    return "Nothing active in " + joined(model_.regionalAreas()) + ".";
}

std::string AlertsView::allAreasLabel(const std::vector<std::string>& areas) {
    std::vector<std::string> states;
    // Codes of two characters are kept apart from the two named ones, then sorted: "OH", "LE" and
    // "MI" become "All of MI, OH".
    std::copy_if(
        areas.begin(), areas.end(), std::back_inserter(states),
        [](const std::string& code) { return code.size() == 2 && code != "LE" && code != "LO"; });
    std::sort(states.begin(), states.end());
    return "All of " + joined(states);
}

// Joins a burst of model signals into one redraw: the first queues it and the others return early
// until it has run. With this view as the context object, Qt drops the queued call if the view is
// destroyed first.
void AlertsView::scheduleRedraw() {
    if (redrawPending_) {
        return;
    }
    redrawPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the redraw, so that a change signalled while it runs queues another
            // one instead of being lost.
            redrawPending_ = false;
            redraw();
        },
        Qt::QueuedConnection);
}

void AlertsView::redraw() {
    const Date now = clock_();
    std::vector<WeatherAlert> ranked = alerts();
    const bool anyAffected = !model_.locations().empty();
    std::vector<AlertListModel::AlertRow> rows;
    rows.reserve(ranked.size());
    for (WeatherAlert& alert : ranked) {
        const auto end = alert.endsOrExpires();
        auto endsIn = end ? WeatherTime::remaining(*end, now) : std::nullopt;
        std::string places = anyAffected ? placeNames(model_.locationsAffected(alert)) : "";
        // The alert is moved into the row last, after the time left and the affected places have
        // been read from it.
        rows.push_back({std::move(alert), std::move(endsIn), std::move(places)});
    }
    ranked.clear();

    myLocations_->setChecked(onlyMine_);
    allAreas_->setChecked(!onlyMine_);
    allAreas_->setText(QString::fromStdString(allAreasLabel(model_.regionalAreas())));
    // Resetting the model and making the selected row current can both move the list, so the
    // position is remembered before them and set again after them. Without it a background update
    // would pull the reader away from where they were.
    const int scrolled = list_->verticalScrollBar()->value();
    rows_->setAlerts(std::move(rows));
    noAlerts_->setVisible(rows_->alerts().empty());
    showSelectionInList();
    list_->verticalScrollBar()->setValue(scrolled);
    showSourceLine();
    // The detail is looked up in rows_, so it can only be updated after the model has its new
    // alerts.
    showDetail();
}

void AlertsView::showSelectionInList() {
    // Changing the selection below calls listSelectionChanged at once; the flag makes it ignore
    // the call.
    showingSelection_ = true;
    // No selection and an id that is not listed are treated alike, and selection_ itself stays as
    // it is.
    const int row = selection_ ? rows_->rowOf(*selection_) : -1;
    if (row < 0) {
        list_->selectionModel()->clearSelection();
    } else {
        list_->selectionModel()->setCurrentIndex(rows_->index(row),
                                                 QItemSelectionModel::ClearAndSelect);
    }
    showingSelection_ = false;
}

void AlertsView::listSelectionChanged() {
    if (showingSelection_) {
        return;
    }
    const QModelIndexList picked = list_->selectionModel()->selectedIndexes();
    // An emptied list selection does not clear selection_, so the detail stays open. Title rows
    // cannot be selected, so a picked row has an alert id.
    if (picked.isEmpty()) {
        return;
    }
    setSelection(picked.front().data(AlertListModel::alertIDRole).toString().toStdString());
}

// Brings the right side in line with selection_ and the listed alerts. No selection matches no
// row, so it ends at the placeholder, as does an alert that has left the list.
void AlertsView::showDetail() {
    const auto& listed = rows_->alerts();
    const auto shown = std::find_if(listed.begin(), listed.end(), [this](const auto& row) {
        return selection_ && row.alert.id == *selection_;
    });
    if (shown == listed.end()) {
        delete detail_;
        detail_ = nullptr;
        showPlaceholder(listed.empty(), emptyMessage(listed.empty()));
        return;
    }
    placeholder_->hide();
    // The whole alert is compared, not just its id. An unchanged one keeps its view, and with it
    // the scroll position, through redraws; an updated one under the same id gets a new view.
    if (detail_ != nullptr && detail_->alert() == shown->alert) {
        return;
    }
    delete detail_;
    // The view gets its own copy of the alert, because the row it comes from goes away with the
    // next setAlerts.
    detail_ = new AlertDetailView(model_, shown->alert, true, detailPane_);
    detailPane_->layout()->addWidget(detail_);
}

void AlertsView::showPlaceholder(bool listIsEmpty, const std::string& message) {
    placeholderSymbol_->setSymbol(listIsEmpty ? "checkmark.shield" : "exclamationmark.triangle");
    placeholderTitle_->setText(listIsEmpty ? QStringLiteral("No Active Alerts")
                                           : QStringLiteral("Select an Alert"));
    placeholderMessage_->setText(QString::fromStdString(message));
    placeholder_->show();
}

void AlertsView::showSourceLine() {
    const auto& fetched = model_.regionalAlerts().fetched;
    // The line stays hidden until regional alerts have been fetched once, as there is no time or
    // source to name before that.
    sourceLine_->setVisible(fetched.has_value());
    if (!fetched) {
        return;
    }
    sourceLine_->setContent({
        .kind = SourceLine::Kind::official,
        .detail = alertsSourceDetail(),
        .time = fetched->fetchedAt,
        // An empty weather value answers the page's zone: New York's, else the system's.
        .timeZone = LocationWeather().timeZone(),
        .dataKind = DataKind::alerts,
        .source = fetched->source,
        .fallback = fetched->fallbackReason,
    });
}

} // namespace velmora
