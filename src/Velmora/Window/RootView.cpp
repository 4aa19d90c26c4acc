/*
 * Lays out the main window and keeps it in step with the model. Toolbar and banner buttons write
 * to the model, and its signals call the update methods, which read its current state again
 * instead of tracking what changed. The constructor builds the widgets, connects the signals and
 * then runs the updates once by hand. The four sheets share present() and withdraw(), with one
 * slot each that holds the open sheet or null. They can be open only from the window's first
 * exposure after a show until it is hidden, which isOnScreen_ records.
 */
#include "Velmora/Window/RootView.h"

#include "Velmora/App/NetworkMonitor.h"
#include "Velmora/Components/ReturnPressesButton.h"
#include "Velmora/Components/Sheet.h"
#include "Velmora/Components/Shortcuts.h"
#include "Velmora/Components/StatusStrip.h"
#include "Velmora/Components/TabRegions.h"
#include "Velmora/Map/MapScreen.h"
#include "Velmora/Pages/Alerts/AlertSheet.h"
#include "Velmora/Pages/Alerts/AlertsView.h"
#include "Velmora/Pages/Inspector/InspectorView.h"
#include "Velmora/Pages/Journal/JournalView.h"
#include "Velmora/Pages/LakeEffect/LakeEffectView.h"
#include "Velmora/Pages/Onboarding/AddLocationView.h"
#include "Velmora/Pages/Onboarding/WelcomeView.h"
#include "Velmora/Theme/Icons.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "Velmora/Window/RenameSheet.h"
#include "Velmora/Window/SidebarView.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHideEvent>
#include <QLabel>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace velmora {
namespace {

constexpr QSize minimumContentSize(1100, 620);
constexpr int sidebarMinimumWidth = 200;
constexpr int sidebarIdealWidth = 240;
constexpr int sidebarMaximumWidth = 320;
constexpr int inspectorMinimumWidth = 280;
constexpr int inspectorIdealWidth = 330;
constexpr int inspectorMaximumWidth = 460;

// The pages and sheets that other parts of the application provide, made here and nowhere
// else. Until a part exists its place holds a stand-in with its title.
QWidget* makePage(AppModel& model, AppModel::Section section) {
    // The page is made without a parent; updatePage() gives it one by adding it to the layout.
    switch (section) {
    case AppModel::Section::map:
        return new MapScreen(model);
    case AppModel::Section::lakeEffect:
        return new LakeEffectView(model);
    case AppModel::Section::alerts:
        return new AlertsView(model);
    case AppModel::Section::journal:
        return new JournalView(model);
    }
    return nullptr;
}

// A request to close from the content rejects the sheet, whose finished signal then runs the
// callback given to present(), and that clears the model's flag.
QDialog* makeAddLocationSheet(AppModel& model, QWidget* parent) {
    auto* content = new AddLocationView(model, AddLocationView::Services::system());
    auto* sheet = new Sheet(content, true, parent);
    QObject::connect(content, &AddLocationView::closeRequested, sheet, &QDialog::reject);
    return sheet;
}

// Neither Escape nor the close button ends onboarding; only the model does.
QDialog* makeWelcomeSheet(AppModel& model, QWidget* parent) {
    return new Sheet(new WelcomeView(model), false, parent);
}

QDialog* makeRenameSheet(AppModel& model, const SavedLocation& place, QWidget* parent) {
    return new RenameSheet(model, place, parent);
}

QDialog* makeAlertSheet(AppModel& model, const WeatherAlert& alert, QWidget* parent) {
    return new AlertSheet(model, alert, parent);
}

// A weather service counts as not responding when its failure is one that passes by itself.
bool isServiceError(const std::optional<WeatherError>& error) {
    // No error gives false, so a single place without a failure is enough for servicesDown() to
    // return false.
    return error && error->isTransient();
}

// The failure that speaks for a place: its observation's, else its point's, else its alerts'.
const std::optional<WeatherError>& decidingError(const LocationWeather& weather) {
    // The first failure found decides alone: a lasting one of the observation hides a passing one
    // of the point, and the place then does not count as down. The result refers into `weather`
    // and must not outlive it; without a failure it is the alerts' empty optional.
    if (weather.observation.error) {
        return weather.observation.error;
    }
    if (weather.point.error) {
        return weather.point.error;
    }
    return weather.alerts.error;
}

// Every saved place failed with a service error; without saved places, the regional alerts did.
bool servicesDown(const AppModel& model) {
    if (model.locations().empty()) {
        return isServiceError(model.regionalAlerts().error);
    }
    for (const SavedLocation& place : model.locations()) {
        if (!isServiceError(decidingError(model.weather(place.id)))) {
            return false;
        }
    }
    return true;
}

std::optional<StatusStrip::Content> connectionBanner(AppModel& model) {
    // The strip shows one banner at a time, so the order of the tests is their priority: sample
    // mode hides being offline, and being offline hides a service that does not respond. The
    // actions hold the model by reference, so it has to outlive the strip.
    if (model.isSampleMode()) {
        return StatusStrip::Content{
            StatusStrip::Style::sample, "Sample data, not current weather",
            "Everything shown is a made-up lake-effect scenario for trying the app. Radar is off.",
            StatusStrip::Action{"Use Live Data", [&model] { model.setSampleMode(false); }}};
    }
    if (!model.network()->isOnline()) {
        return StatusStrip::Content{StatusStrip::Style::offline, "You're offline",
                                    "Showing the last data received, with its age. Velmora "
                                    "updates when you reconnect.",
                                    std::nullopt};
    }
    if (servicesDown(model)) {
        return StatusStrip::Content{
            StatusStrip::Style::problem, "The National Weather Service isn't responding",
            "Saved data is shown with its age. Velmora keeps retrying.",
            StatusStrip::Action{"Try Again", [&model] { model.refreshNow(); }}};
    }
    return std::nullopt;
}

std::optional<StatusStrip::Content> storageBanner(AppModel& model) {
    if (!model.storageProblem()) {
        return std::nullopt;
    }
    // Dismissing only clears the problem in the model; the strip itself is hidden by the next
    // updateBanners().
    return StatusStrip::Content{
        StatusStrip::Style::problem, "Storage problem", *model.storageProblem(),
        StatusStrip::Action{"Dismiss", [&model] { model.setStorageProblem(std::nullopt); }}};
}

void showBanner(StatusStrip& strip, std::optional<StatusStrip::Content> content) {
    // An empty content hides the strip and leaves its old text in place, unseen.
    strip.setVisible(content.has_value());
    if (content) {
        strip.setContent(std::move(*content));
    }
}

// The text is read as UTF-8, and NativeText spells the shortcut as the platform does, with symbols
// on macOS.
QString helpText(const char* text, const QKeySequence& shortcut) {
    return QString::fromUtf8(text) + QStringLiteral(" (") +
           shortcut.toString(QKeySequence::NativeText) + QStringLiteral(")");
}

} // namespace

RootView::RootView(AppModel& model, QWidget* parent)
    : QMainWindow(parent), model_(model), splitter_(new QSplitter(Qt::Horizontal, this)),
      sidebar_(new SidebarView(model)), inspector_(new InspectorView(model)),
      connectionStrip_(new StatusStrip()), storageStrip_(new StatusStrip()),
      pageArea_(new QWidget()) {
    sidebar_->setObjectName(QStringLiteral("sidebar"));
    sidebar_->setMinimumWidth(sidebarMinimumWidth);
    sidebar_->setMaximumWidth(sidebarMaximumWidth);
    inspector_->setObjectName(QStringLiteral("inspector"));
    inspector_->setMinimumWidth(inspectorMinimumWidth);
    inspector_->setMaximumWidth(inspectorMaximumWidth);

    splitter_->setObjectName(QStringLiteral("splitView"));
    // Dragging a handle cannot shrink a column to nothing, so hiding the inspector is left to
    // updateInspector().
    splitter_->setChildrenCollapsible(false);
    splitter_->setMinimumSize(minimumContentSize);
    // The splitter takes ownership of its columns as they are added. Their order fixes the indexes
    // 0, 1 and 2 that the stretch factors, the width methods and focusNextPrevChild() rely on.
    // Only the middle column has a stretch factor, so it takes up the change when the window is
    // resized.
    splitter_->addWidget(sidebar_);
    splitter_->addWidget(buildDetail());
    splitter_->addWidget(inspector_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setStretchFactor(2, 0);
    // At the minimum width of 1100 the page is given 1100 - 240 - 330 = 530.
    splitter_->setSizes({sidebarIdealWidth,
                         minimumContentSize.width() - sidebarIdealWidth - inspectorIdealWidth,
                         inspectorIdealWidth});
    setCentralWidget(splitter_);
    // Must come before the updates at the end of the constructor, which use the toolbar's labels
    // and its inspector action.
    buildToolBar();
    new ReturnPressesButton(*this);

    connect(&model_, &AppModel::isSampleModeChanged, this, &RootView::updateBanners);
    connect(model_.network(), &NetworkMonitor::isOnlineChanged, this, &RootView::updateBanners);
    connect(&model_, &AppModel::storageProblemChanged, this, &RootView::updateBanners);
    // servicesDown() reads the saved places, their weather and the regional alerts, so a change in
    // one of them can show or hide the connection banner.
    connect(&model_, &AppModel::locationsChanged, this, &RootView::updateBanners);
    connect(&model_, &AppModel::weatherChanged, this, &RootView::updateBanners);
    connect(&model_, &AppModel::regionalAlertsChanged, this, &RootView::updateBanners);

    connect(&model_, &AppModel::sectionChanged, this, &RootView::updatePage);
    connect(&model_, &AppModel::sectionChanged, this, &RootView::updateTitles);
    connect(&model_, &AppModel::isSampleModeChanged, this, &RootView::updateTitles);
    connect(&model_, &AppModel::selectedLocationIDChanged, this, &RootView::updateTitles);
    connect(&model_, &AppModel::locationsChanged, this, &RootView::updateTitles);
    connect(&model_, &AppModel::showInspectorChanged, this, &RootView::updateInspector);

    connect(&model_, &AppModel::showAddLocationChanged, this, &RootView::updateAddLocationSheet);
    connect(&model_, &AppModel::showWelcomeChanged, this, &RootView::updateWelcomeSheet);
    connect(&model_, &AppModel::renamingLocationChanged, this, &RootView::updateRenameSheet);
    connect(&model_, &AppModel::presentedAlertChanged, this, &RootView::updateAlertSheet);

    // No signal has reported the first state, so it is filled in here. The sheets are left out
    // because the window is not on screen yet; showEvent() and the first Expose event see to them.
    applyColors();
    updateBanners();
    updatePage();
    updateTitles();
    updateInspector();
}

RootView::~RootView() = default;

// Builds the splitter's middle column: the two strips stacked above the page area, which alone
// stretches and so gets the height that a hidden strip gives up.
QWidget* RootView::buildDetail() {
    auto* detail = new QWidget();
    detail->setObjectName(QStringLiteral("detail"));
    connectionStrip_->setObjectName(QStringLiteral("connectionStrip"));
    storageStrip_->setObjectName(QStringLiteral("storageStrip"));
    pageArea_->setObjectName(QStringLiteral("pageArea"));
    pageArea_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Installed once and kept; updatePage() swaps the pages inside this layout.
    auto* pageLayout = new QVBoxLayout(pageArea_);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QVBoxLayout(detail);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(connectionStrip_);
    layout->addWidget(storageStrip_);
    layout->addWidget(pageArea_, 1);
    return detail;
}

// The leading end carries the page's title and subtitle, the trailing end the two buttons.
void RootView::buildToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Toolbar"));
    toolBar_->setObjectName(QStringLiteral("toolbar"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    // Takes the toolbar out of the main window's context menu, where the user could otherwise
    // switch it off.
    toolBar_->toggleViewAction()->setVisible(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);

    auto* titles = new QWidget(toolBar_);
    auto* titleLayout = new QVBoxLayout(titles);
    titleLayout->setContentsMargins(8, 0, 8, 0);
    titleLayout->setSpacing(0);
    pageTitle_ = new QLabel(titles);
    pageTitle_->setObjectName(QStringLiteral("pageTitle"));
    pageTitle_->setTextFormat(Qt::PlainText);
    pageTitle_->setFont(textFont(TextStyle::headline));
    pageSubtitle_ = new QLabel(titles);
    pageSubtitle_->setObjectName(QStringLiteral("pageSubtitle"));
    // A place's name ends up here, and markup in it is to be shown literally.
    pageSubtitle_->setTextFormat(Qt::PlainText);
    pageSubtitle_->setFont(textFont(TextStyle::caption));
    titleLayout->addWidget(pageTitle_);
    titleLayout->addWidget(pageSubtitle_);
    toolBar_->addWidget(titles);

    // A toolbar has no stretch of its own; this empty widget expands and pushes the buttons to the
    // trailing end.
    auto* spacer = new QWidget(toolBar_);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar_->addWidget(spacer);

    QAction* refresh = toolBar_->addAction(
        Icons::icon("arrow.clockwise"), QStringLiteral("Refresh"), [this] { model_.refreshNow(); });
    refresh->setObjectName(QStringLiteral("refreshButton"));
    refresh->setToolTip(helpText("Refresh all weather data", Shortcuts::refreshNow()));
    // The action only flips the model's flag. The column and the tooltip follow in
    // updateInspector() when the model reports the change.
    inspectorButton_ =
        toolBar_->addAction(Icons::icon("sidebar.right"), QStringLiteral("Inspector"),
                            [this] { model_.setShowInspector(!model_.showInspector()); });
    inspectorButton_->setObjectName(QStringLiteral("inspectorButton"));
}

void RootView::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The native window is there once the widget is being shown, which the constructor could not
    // count on. Installing the same filter again at a later show does not make it run twice.
    windowHandle()->installEventFilter(this);
    // At a first show this opens nothing, since isOnScreen_ is still false. After a return from
    // minimised the flag is still set, and open sheets are left as they are.
    updateSheets();
}

// A closed window takes its sheets along, without answering them: the model keeps asking for
// them (a quit with the welcome sheet up leaves onboarding undone). A minimised one keeps them.
void RootView::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    if (!event->spontaneous()) {
        // Cleared first, so that canPresentSheets() is false and updateSheets() withdraws the open
        // sheets. The next show has to wait for an Expose event again.
        isOnScreen_ = false;
        updateSheets();
    }
}

bool RootView::eventFilter(QObject* watched, QEvent* event) {
    // Only the first exposure after a show matters; the flag lets later ones pass without work.
    // Expose events also arrive when a window stops being exposed, hence the isExposed() test. The
    // event is passed on, as the window needs it for painting.
    if (watched == windowHandle() && event->type() == QEvent::Expose && !isOnScreen_ &&
        windowHandle()->isExposed()) {
        isOnScreen_ = true;
        updateSheets();
    }
    return QMainWindow::eventFilter(watched, event);
}

bool RootView::focusNextPrevChild(bool next) {
    // The middle region is the whole detail column, so the banners' buttons take part as well as
    // the page.
    QWidget* stop = nextTabStop(*this, {sidebar_, splitter_->widget(1), inspector_}, next);
    if (stop == nullptr) {
        return QMainWindow::focusNextPrevChild(next);
    }
    // The reason tells the widget how the focus came; a line edit, for example, selects its text
    // when reached by Tab.
    stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void RootView::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The subtitle's colour was worked out from the old palette and would stay as it was.
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        bringSheetToFront();
    }
}

// A click on the window that a sheet blocks makes the window active on some window managers
// (Qt asks for it on every click); the sheet takes the front and the focus back.
void RootView::bringSheetToFront() {
    // The active modal widget may belong to another window; only one whose parent lies in this
    // window is a sheet of ours.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal->parentWidget() == nullptr ||
        modal->parentWidget()->window() != this) {
        return;
    }
    // Runs after the activation in progress has been dealt with. With the sheet as the context,
    // the call is dropped if the sheet is destroyed before then.
    QTimer::singleShot(0, modal, [modal] {
        modal->raise();
        modal->activateWindow();
    });
}

void RootView::applyColors() {
    Theme::setTextColor(*pageSubtitle_, Theme::secondaryLabel(palette()));
}

void RootView::updateBanners() {
    showBanner(*connectionStrip_, connectionBanner(model_));
    showBanner(*storageStrip_, storageBanner(model_));
}

// A page is made anew each time its section becomes current. The old one goes once the event
// that changed the section has finished, since that event may come from the page itself.
void RootView::updatePage() {
    if (page_ != nullptr) {
        page_->hide();
        // Losing its parent takes the old page out of the layout at once, so it does not share the
        // space with the new one while its deletion is pending.
        page_->setParent(nullptr);
        page_->deleteLater();
    }
    page_ = makePage(model_, model_.section());
    page_->setObjectName(QStringLiteral("page"));
    // This also makes pageArea_ the page's parent and owner.
    pageArea_->layout()->addWidget(page_);
}

int RootView::sidebarWidth() const {
    return splitter_->sizes().value(0);
}

std::optional<int> RootView::inspectorWidth() const {
    // Asks for the inspector's own hidden state, which updateInspector() sets. isVisible() would
    // not do, as it is also false while the whole window is hidden.
    if (inspector_->isHidden()) {
        return std::nullopt;
    }
    return splitter_->sizes().value(2);
}

// A column without a value keeps its width, and the page takes what is left, so the total stays
// the same. From 240, 530 and 330, a sidebar of 500 is clamped to 320 and the page gets 1100 - 320
// - 330 = 450.
void RootView::setColumnWidths(std::optional<int> sidebar, std::optional<int> inspector) {
    QList<int> sizes = splitter_->sizes();
    const int total = sizes.value(0) + sizes.value(1) + sizes.value(2);
    if (sidebar) {
        sizes[0] = std::clamp(*sidebar, sidebarMinimumWidth, sidebarMaximumWidth);
    }
    if (inspector) {
        sizes[2] = std::clamp(*inspector, inspectorMinimumWidth, inspectorMaximumWidth);
    }
    // Two wide columns can exceed a small total: 320 + 460 in 600 gives 0 here, not -180.
    sizes[1] = std::max(0, total - sizes[0] - sizes[2]);
    splitter_->setSizes(sizes);
}

void RootView::updateTitles() {
    // The window manager shows the page too (Qt adds the application's name to it).
    const QString pageTitle = QString::fromUtf8(title(model_.section()));
    setWindowTitle(pageTitle);
    pageTitle_->setText(pageTitle);
    QString subtitle;
    // Sample mode wins over the selected place. With neither, the subtitle stays empty.
    if (model_.isSampleMode()) {
        subtitle = QStringLiteral("Sample data");
    } else if (const auto place = model_.selectedLocation()) {
        subtitle = QString::fromStdString(place->name);
    }
    pageSubtitle_->setText(subtitle);
    // A visible empty label would still take up a line below the title.
    pageSubtitle_->setVisible(!subtitle.isEmpty());
}

void RootView::updateInspector() {
    const bool shown = model_.showInspector();
    // Unlike the page, the inspector is hidden and shown again but not made anew.
    inspector_->setVisible(shown);
    inspectorButton_->setToolTip(
        helpText(shown ? "Hide inspector" : "Show inspector", Shortcuts::inspector()));
}

bool RootView::canPresentSheets() const {
    // isVisible() turns true as soon as the window is shown, before it is on screen, so the flag
    // set by the Expose event is needed too.
    return isVisible() && isOnScreen_;
}

// Can run at any time: each of the four compares what the model asks for with what is open, and
// changes nothing when they agree.
void RootView::updateSheets() {
    updateAddLocationSheet();
    updateWelcomeSheet();
    updateRenameSheet();
    updateAlertSheet();
}

void RootView::updateAddLocationSheet() {
    if (!model_.showAddLocation() || !canPresentSheets()) {
        withdraw(addLocationSheet_);
        return;
    }
    // An open sheet is left alone, so a repeated signal does not discard what the user has
    // entered.
    if (addLocationSheet_.isNull()) {
        present(addLocationSheet_, makeAddLocationSheet(model_, this), "addLocationSheet",
                [this] { model_.setShowAddLocation(false); });
    }
}

void RootView::updateWelcomeSheet() {
    if (!model_.showWelcome() || !canPresentSheets()) {
        withdraw(welcomeSheet_);
        return;
    }
    if (welcomeSheet_.isNull()) {
        // The empty callback leaves the model's flag as it is, so the end of the sheet does not
        // count as the end of onboarding.
        present(welcomeSheet_, makeWelcomeSheet(model_, this), "welcomeSheet", [] {});
    }
}

// Keyed by the place: another place replaces the sheet, a changed copy of the same one does not.
void RootView::updateRenameSheet() {
    const auto& place = model_.renamingLocation();
    if (!place || !canPresentSheets()) {
        withdraw(renameSheet_);
        renameSheetPlace_.reset();
        return;
    }
    // The id alone is not enough: when the user closes the sheet, the slot is emptied while the id
    // stays until the model's request is cleared.
    if (!renameSheet_.isNull() && renameSheetPlace_ == place->id) {
        return;
    }
    withdraw(renameSheet_);
    renameSheetPlace_ = place->id;
    present(renameSheet_, makeRenameSheet(model_, *place, this), "renameSheet",
            [this] { model_.setRenamingLocation(std::nullopt); });
}

// Works like updateRenameSheet(), with the alert's id as the key: another alert replaces the
// sheet, while a new copy of the same alert keeps the open one.
void RootView::updateAlertSheet() {
    const auto& alert = model_.presentedAlert();
    if (!alert || !canPresentSheets()) {
        withdraw(alertSheet_);
        alertSheetAlert_.reset();
        return;
    }
    if (!alertSheet_.isNull() && alertSheetAlert_ == alert->id) {
        return;
    }
    withdraw(alertSheet_);
    alertSheetAlert_ = alert->id;
    present(alertSheet_, makeAlertSheet(model_, *alert, this), "alertSheet",
            [this] { model_.setPresentedAlert(std::nullopt); });
}

void RootView::present(QPointer<QDialog>& slot, QDialog* sheet, const char* name,
                       std::function<void()> closed) {
    sheet->setObjectName(QString::fromLatin1(name));
    // Modality has to be set before the window is shown to take effect.
    sheet->setWindowModality(Qt::WindowModal);
    // The slot is let go before the model hears of the closing, so its change finds no sheet.
    connect(sheet, &QDialog::finished, this, [sheet, &slot, closed = std::move(closed)] {
        // The handler keeps a reference to the slot, so the slot must be a member of this object;
        // the connection ends with it. The deletion is deferred because the sheet is still
        // emitting the signal.
        slot = nullptr;
        sheet->deleteLater();
        closed();
    });
    slot = sheet;
    sheet->show();
    // In front and with the focus on its first control, also where the window manager leaves
    // a new window behind the active one.
    sheet->raise();
    sheet->activateWindow();
}

void RootView::withdraw(QPointer<QDialog>& slot) {
    if (slot.isNull()) {
        return;
    }
    QDialog* sheet = slot;
    // Emptied first, so a caller can present a new sheet in the same slot while the old one waits
    // for its deletion.
    slot = nullptr;
    // From here on nothing that happens to the sheet can reach the callback from present(), which
    // would clear the model's request. When one place replaces another, that would wipe out the
    // new request.
    QObject::disconnect(sheet, &QDialog::finished, nullptr, nullptr);
    sheet->hide();
    sheet->deleteLater();
}

} // namespace velmora
