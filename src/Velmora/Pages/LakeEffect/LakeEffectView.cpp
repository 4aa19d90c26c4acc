/*
 * Builds the scrolling page and keeps it in step with the model. Model signals lead to two
 * separate refreshes: rebuild() gathers, sorts and scales the comparison rows and updates the wind
 * card and the Refresh button, while rebuildReports() feeds the storm reports. Sort order and
 * table selection live here and are handed to the table with each rebuild, so they survive new
 * data. The constructor creates the child widgets before the first rebuild, which uses them
 * unchecked. Resizing only rearranges the two cards, and the first showing may ask the model to
 * load.
 */
#include "Velmora/Pages/LakeEffect/LakeEffectView.h"

#include "Velmora/App/AppModel.h"
#include "Velmora/Components/DisplayFont.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Pages/LakeEffect/LimitsCard.h"
#include "Velmora/Pages/LakeEffect/ReportsSection.h"
#include "Velmora/Pages/LakeEffect/WindOverLakesCard.h"
#include "Velmora/Theme/Icons.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Models/RegionalPlace.h"
#include "ZodezudArir/Models/WeatherTime.h"

#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace velmora {
namespace {

constexpr int pageInset = 20;
constexpr int sectionSpacing = 20;
constexpr int cardSpacing = 16;
constexpr int windCardMinimumWidth = 320;
constexpr int windCardMaximumWidth = 460;
constexpr int limitsCardMinimumWidth = 260;
constexpr double showOnMapSpan = 0.8;
// 6 in: a quiet forecast keeps its bars short.
constexpr double snowScaleFloor = 6 * 25.4;
constexpr const char* buffaloName = "Buffalo";

constexpr const char* titleName = "title";

// The page's title is a heading for assistive technologies, as section titles are.
QAccessibleInterface* titleInterface(const QString& className, QObject* object) {
    // Qt offers the factory objects from the whole application, so the class, the object name and
    // the parent's name must all match before the label is treated as a heading. Renaming the
    // title or its header widget without changing this test loses the heading role. A null result
    // leaves the object to Qt's other factories.
    if (className == QLatin1String("QLabel") && object->objectName() == QLatin1String(titleName) &&
        object->parent() != nullptr &&
        object->parent()->objectName() == QLatin1String("lakeEffectHeader")) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Heading);
    }
    return nullptr;
}

void installTitleInterface() {
    // The static initialiser runs once per process, so building the page again does not register
    // the factory a second time.
    static const bool installed = (QAccessible::installFactory(&titleInterface), true);
    (void)installed;
}

const RegionalPlace* builtInPlace(const std::string& name) {
    const auto& places = RegionalPlace::westernNewYork();
    const auto found =
        std::find_if(places.begin(), places.end(),
                     [&name](const RegionalPlace& place) { return place.name == name; });
    return found == places.end() ? nullptr : &*found;
}

// Null when the model has no entry for the name. Otherwise the pointer leads into the model's own
// map, so use it at once and do not keep it.
const RegionalWeather* regionalEntry(const AppModel& model, const std::string& name) {
    const auto found = model.regional().find(name);
    return found == model.regional().end() ? nullptr : &found->second;
}

bool anyRegionalLoading(const AppModel& model) {
    return std::any_of(model.regional().begin(), model.regional().end(),
                       [](const auto& entry) { return entry.second.isLoading; });
}

} // namespace

LakeEffectView::LakeEffectView(AppModel& model, SourceLine::Clock clock, QWidget* parent)
    : QScrollArea(parent), model_(model), clock_(std::move(clock)) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // A bar that is always there keeps the viewport width from changing with the content's height,
    // and arrangeCards() chooses its layout from that width.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("lakeEffectContent"));
    windCard_ = new WindOverLakesCard([this] { model_.refreshRegional(); }, clock_, content);
    windCard_->setObjectName(QStringLiteral("windCard"));
    limitsCard_ = new LimitsCard(content);
    limitsCard_->setObjectName(QStringLiteral("limitsCard"));
    cards_ = new QBoxLayout(QBoxLayout::TopToBottom);
    cards_->setSpacing(cardSpacing);
    cards_->addWidget(windCard_, 0, Qt::AlignTop);
    cards_->addWidget(limitsCard_, 1, Qt::AlignTop);
    // The table reports back through these callbacks. A new selection is only stored, without a
    // rebuild; the next rebuild passes it back to the table.
    comparison_ = new ComparisonSection(
        {.chooseSort = [this](SortOrder::Key key) { chooseSort(key); },
         .select = [this](std::optional<std::string> id) { tableSelection_ = std::move(id); },
         .menuItems = [this](const std::vector<std::string>& ids) { return menuItems(ids); }},
        content);
    comparison_->setObjectName(QStringLiteral("comparison"));
    reports_ = new ReportsSection([this] { model_.refreshStormReports(); }, clock_, content);
    reports_->setObjectName(QStringLiteral("reports"));

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(pageInset, pageInset, pageInset, pageInset);
    layout->setSpacing(sectionSpacing);
    layout->addWidget(makeHeader());
    layout->addLayout(cards_);
    layout->addWidget(comparison_);
    layout->addWidget(reports_);
    layout->addStretch(1);
    setWidget(content);

    // A settings change is connected here and in the second list below, because the units affect
    // the table, the wind card and the reports alike.
    for (const auto changed : {&AppModel::regionalChanged, &AppModel::regionalUpdatedAtChanged,
                               &AppModel::locationsChanged, &AppModel::settingsChanged,
                               &AppModel::isSampleModeChanged}) {
        connect(&model_, changed, this, &LakeEffectView::rebuild);
    }
    connect(&model_, &AppModel::weatherChanged, this, &LakeEffectView::rebuild);
    for (const auto changed : {&AppModel::stormReportsChanged, &AppModel::selectedLocationIDChanged,
                               &AppModel::settingsChanged}) {
        connect(&model_, changed, this, &LakeEffectView::rebuildReports);
    }
    connect(&model_, &AppModel::weatherChanged, this, &LakeEffectView::rebuildReports);
    // These calls come last because they use the cards, the table, the reports section and the
    // button that makeHeader() creates.
    arrangeCards();
    rebuild();
    rebuildReports();
}

QWidget* LakeEffectView::makeHeader() {
    // This has to come before the title is made: Qt caches an object's accessible interface once
    // it is asked for, so a factory added later would not change it.
    installTitleInterface();
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("lakeEffectHeader"));
    QLabel* title = plainLabel(header, titleName, displayFont(26, QFont::Bold));
    title->setText(tr("Lake Effect"));
    title->setAccessibleName(title->text());
    QLabel* subtitle = plainLabel(header, "subtitle", displayFont(15, QFont::Normal));
    subtitle->setText(tr("How conditions compare across Western New York right now."));
    subtitle->setWordWrap(true);
    Theme::setTextColor(*subtitle, Theme::secondaryLabel(palette()));
    subtitle_ = subtitle;
    refreshButton_ = new QPushButton(Icons::icon("arrow.clockwise"), tr("Refresh"), header);
    refreshButton_->setObjectName(QStringLiteral("refreshButton"));
    connect(refreshButton_, &QPushButton::clicked, this, [this] { model_.refreshRegional(); });

    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(title);
    titles->addWidget(subtitle);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(titles, 1);
    layout->addWidget(refreshButton_, 0, Qt::AlignTop);
    return header;
}

std::vector<CompareRow> LakeEffectView::rows() const {
    // The clock is read once, so all rows are built against the same moment.
    const Date now = clock_();
    std::vector<CompareRow> built;
    built.reserve(model_.locations().size() + RegionalPlace::westernNewYork().size());
    for (const SavedLocation& place : model_.locations()) {
        built.push_back(CompareRow::saved(place, model_.weather(place.id), now));
    }
    for (const RegionalPlace& place : RegionalPlace::westernNewYork()) {
        built.push_back(CompareRow::builtIn(place, regionalEntry(model_, place.name), now));
    }
    // Sorting comes after both groups are joined, so saved and built-in places are ranked
    // together.
    sortOrder_.sort(built);
    return built;
}

double LakeEffectView::maxSnow(const std::vector<CompareRow>& rows) {
    double largest = 0;
    for (const CompareRow& row : rows) {
        // A missing forecast counts as 0. With largest amounts of 100 and 200 mm, the results are
        // 152.4 (the floor) and 200; an empty list also gives the floor, so the scale is never
        // zero.
        largest = std::max({largest, row.snow24.value_or(0), row.snow24to48.value_or(0)});
    }
    return std::max(largest, snowScaleFloor);
}

std::optional<Coordinate> LakeEffectView::coordinate(const std::string& id) const {
    // The prefix decides which list is searched. A saved id that matches no location ends with
    // none here and is not tried as a built-in name.
    if (id.starts_with(CompareRow::savedPrefix)) {
        for (const SavedLocation& place : model_.locations()) {
            if (CompareRow::savedPrefix + place.id.uuidString() == id) {
                return place.coordinate;
            }
        }
        return std::nullopt;
    }
    if (const RegionalPlace* place = builtInPlace(id)) {
        return place->coordinate;
    }
    return std::nullopt;
}

std::string LakeEffectView::sourcesText() const {
    std::string text =
        "Snow columns are NWS forecasts (fcst) for the next 0\u201324 and 24\u201348 hours. Wind, "
        "gust and temperature are the latest report from the NWS station nearest each place "
        "(several places can share a station). Snow forecasts are for each place's 2.5 km grid "
        "cell, not measurements.";
    // The age is worked out when the text is built, so it moves on only with the next rebuild.
    if (const auto& updated = model_.regionalUpdatedAt()) {
        text += " Updated " + WeatherTime::age(*updated, clock_()) + ".";
    }
    if (model_.isSampleMode()) {
        // Put in front last, so the warning opens the footnote whether or not an age was added.
        text = "SAMPLE DATA. " + text;
    }
    return text;
}

std::vector<ComparisonSection::MenuItem>
LakeEffectView::menuItems(const std::vector<std::string>& ids) {
    if (ids.empty()) {
        return {};
    }
    const std::string& id = ids.front();
    // A row whose place can no longer be found gets no menu at all, since neither action would
    // have a position to work with.
    const std::optional<Coordinate> place = coordinate(id);
    if (!place) {
        return {};
    }
    // The coordinate is captured by value, so the action still has it if the saved place is
    // removed while the menu is open.
    std::vector<ComparisonSection::MenuItem> items = {
        {"Show on Map", [this, center = *place] { showOnMap(center); }}};
    // Saved rows are left out by prefix, so only built-in rows offer to be saved.
    const RegionalPlace* builtIn =
        id.starts_with(CompareRow::savedPrefix) ? nullptr : builtInPlace(id);
    if (builtIn != nullptr) {
        // The model answers a place already saved nearby by selecting it; nothing is shown here.
        items.push_back(
            {"Save \u201c" + builtIn->name + "\u201d to My Locations", [&model = model_, builtIn] {
                 model.addLocation(builtIn->name, builtIn->coordinate,
                                   builtIn->county + " County, NY");
             }});
    }
    return items;
}

// Switching the page removes this one, so the model is reached without it.
void LakeEffectView::showOnMap(const Coordinate& center) {
    AppModel& model = model_;
    model.setSection(AppModel::Section::map);
    // The new random id makes two requests for the same place differ from each other.
    model.setMapFocus(AppModel::MapFocus{center, showOnMapSpan, Uuid::random()});
}

void LakeEffectView::chooseSort(SortOrder::Key key) {
    // The order must change before the rebuild, which sorts the rows by it and passes it to the
    // table.
    sortOrder_.choose(key);
    rebuild();
}

bool LakeEffectView::showsCardsSideBySide() const {
    return cards_->direction() == QBoxLayout::LeftToRight;
}

// Side by side only when both cards fit at their smallest widths; stacked otherwise.
void LakeEffectView::arrangeCards() {
    // The page margins are taken off first, so the threshold of 596 (320 + 16 + 260) is met at a
    // viewport width of 636; at 635 the cards are stacked.
    const int available = viewport()->width() - 2 * pageInset;
    const bool sideBySide = available >= sideBySideWidth;
    cards_->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    windCard_->setMinimumWidth(sideBySide ? windCardMinimumWidth : 0);
    // QWIDGETSIZE_MAX is Qt's value for no limit. Without it a stacked card would keep the 460 cap
    // from the side-by-side layout.
    windCard_->setMaximumWidth(sideBySide ? windCardMaximumWidth : QWIDGETSIZE_MAX);
    limitsCard_->setMinimumWidth(sideBySide ? limitsCardMinimumWidth : 0);
    // Side by side, top alignment lets each card keep its own height instead of stretching to the
    // taller one. Stacked, no alignment lets each fill its cell.
    const Qt::Alignment alignment = sideBySide ? Qt::AlignTop : Qt::Alignment();
    cards_->setAlignment(windCard_, alignment);
    cards_->setAlignment(limitsCard_, alignment);
}

void LakeEffectView::rebuild() {
    std::vector<CompareRow> shown = rows();
    // The scale has to be taken before the rows are moved into the table's content below.
    const double scale = maxSnow(shown);
    const UnitPreferences units = model_.settings().units;
    comparison_->setContent({.rows = std::move(shown),
                             .maxSnow = scale,
                             .units = units,
                             .sortOrder = sortOrder_,
                             .selection = tableSelection_,
                             .footnote = sourcesText()});
    // The button stays off while even one regional entry is loading and comes back on the rebuild
    // that finds none.
    refreshButton_->setEnabled(!anyRegionalLoading(model_));
    windCard_->setWeather(regionalEntry(model_, buffaloName), WeatherFormatter(units));
}

// Kept apart from rebuild() so that new regional weather does not recreate the report rows.
void LakeEffectView::rebuildReports() {
    reports_->setContent(model_.stormReports(), model_.stormReportOffice(),
                         WeatherFormatter(model_.settings().units));
}

// The built-in places load once when the page first appears with nothing loaded; afterwards
// the model's scheduler keeps them fresh.
void LakeEffectView::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    if (hasAppeared_) {
        return;
    }
    // Set even when data is already there, so later returns to the page do not trigger a load from
    // here.
    hasAppeared_ = true;
    // Either gap is enough to load: no entries, or entries without an update time.
    if (model_.regional().empty() || !model_.regionalUpdatedAt()) {
        model_.refreshRegional();
    }
}

void LakeEffectView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // Runs after the base class has handled the event, because the arrangement depends on the
    // viewport's width.
    arrangeCards();
}

void LakeEffectView::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The subtitle was given a colour computed from the old palette, so it has to be computed
        // again when the palette changes.
        Theme::setTextColor(*subtitle_, Theme::secondaryLabel(palette()));
    }
}

} // namespace velmora
