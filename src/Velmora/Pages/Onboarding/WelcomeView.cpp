/*
 * Runs the first-start sheet, from picking places to saving them and ending onboarding. The picked
 * names live in one set; every change to it is followed by showPicks, which copies it to the pick
 * list and the add button. addPicked turns the names into places and starts a chain of saves that
 * keeps itself alive through its own callbacks. The chain reports to finishAdding, which either
 * shows an error and leaves the sheet usable or completes onboarding and sets the selection and
 * map focus. A busy flag spans that time, so a second chain cannot start.
 */
#include "Velmora/Pages/Onboarding/WelcomeView.h"

#include "Velmora/App/AppModel.h"
#include "Velmora/App/ServiceCredits.h"
#include "Velmora/Components/BusyIndicator.h"
#include "Velmora/Components/CaptionLabel.h"
#include "Velmora/Components/DisplayFont.h"
#include "Velmora/Components/Divider.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Pages/Onboarding/QuickPicks.h"
#include "Velmora/Theme/AppIcon.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Models/RegionDefaults.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <utility>
#include <vector>

namespace velmora {
namespace {

constexpr int sheetWidth = 640;
constexpr int padding = 24;
constexpr int iconSize = 72;

// The built-in places whose names are picked, in list order.
std::vector<RegionalPlace> pickedPlaces(const std::set<std::string>& picked) {
    std::vector<RegionalPlace> places;
    // Walking the built-in list instead of the set gives the list's order. A picked name that is
    // not in the list is dropped silently.
    for (const RegionalPlace& place : RegionalPlace::westernNewYork()) {
        if (picked.contains(place.name)) {
            places.push_back(place);
        }
    }
    return places;
}

// Adds the places one after the other, each after the previous one has ended, then hands the
// failures ("Name: title") to `done`.
struct SequentialAdd : std::enable_shared_from_this<SequentialAdd> {
    // Held by reference and used again after each reply, so the model must outlive the whole
    // chain.
    AppModel& model;
    std::vector<RegionalPlace> places;
    std::function<void(const std::vector<std::string>&)> done;
    std::vector<std::string> failures;
    std::size_t next = 0;

    SequentialAdd(AppModel& model, std::vector<RegionalPlace> places,
                  std::function<void(const std::vector<std::string>&)> done)
        : model(model), places(std::move(places)), done(std::move(done)) {}

    // Starts one save and returns; its callback calls step again. With two places, the first call
    // moves `next` from 0 to 1, the second from 1 to 2, and the third finds 2 == places.size() and
    // reports. A failure is noted and does not stop the chain.
    void step() {
        if (next == places.size()) {
            done(failures);
            return;
        }
        // The index moves on before the save starts, so the callback finds the following place
        // even if it runs inside the call. The reference stays valid because the list is not
        // changed after construction.
        const RegionalPlace& place = places[next++];
        // The callback's shared pointer keeps this object alive between steps, so a SequentialAdd
        // must be created with make_shared; shared_from_this throws on an object no shared pointer
        // owns.
        model.addLocation(
            place.name, place.coordinate, QuickPicks::subtitle(place),
            [self = shared_from_this(), name = place.name](std::optional<WeatherError> error) {
                if (error) {
                    self->failures.push_back(name + ": " + error->title());
                }
                self->step();
            });
    }
};

} // namespace

WelcomeView::WelcomeView(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("welcomeView"));
    setWindowTitle(QStringLiteral("Welcome to Velmora"));
    setFixedWidth(sheetWidth);

    // Everything on the sheet sits inside this one widget, so setBusy can disable it all with a
    // single call.
    content_ = new QWidget(this);
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(buildHeader());
    QLabel* pickTitle = plainLabel(content_, "pickTitle", textFont(TextStyle::headline));
    pickTitle->setText(QStringLiteral("Pick the places you care about"));
    layout->addWidget(pickTitle);
    // The list gets the width left between the margins: 640 - 2 * 24 = 592.
    picks_ = new QuickPicks(
        model_, sheetWidth - 2 * padding,
        [this](const RegionalPlace& place) { toggle(place.name); }, content_);
    layout->addWidget(picks_);
    message_ = failureText(content_, "message", TextStyle::callout);
    layout->addWidget(message_);
    layout->addWidget(buildButtons());
    layout->addWidget(new Divider(content_));
    layout->addWidget(buildFoot());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(padding, padding, padding, padding);
    outer->addWidget(content_);
    // Must come after the list and the buttons are built, since it writes to both. With the preset
    // pick the button starts as "Add 1 Place".
    showPicks();
}

QString WelcomeView::addTitle(std::size_t count) {
    if (count == 0) {
        return QStringLiteral("Skip");
    }
    return count == 1 ? QStringLiteral("Add 1 Place")
                      : QStringLiteral("Add %1 Places").arg(static_cast<qulonglong>(count));
}

QWidget* WelcomeView::buildHeader() {
    auto* header = new QWidget(content_);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* icon = new QLabel(header);
    icon->setObjectName(QStringLiteral("appIcon"));
    icon->setFixedSize(iconSize, iconSize);
    icon->setPixmap(AppIcon::pixmap(iconSize, devicePixelRatioF()));
    icon->setAccessibleName(QString());
    layout->addWidget(icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel* title = plainLabel(header, "title", displayFont(26, QFont::Bold));
    title->setText(QStringLiteral("Welcome to Velmora"));
    QLabel* subtitle = secondaryText(
        header, "subtitle",
        QStringLiteral("Radar, official alerts and lake-effect conditions across Western New "
                       "York, from the National Weather Service."));
    subtitle->setFont(displayFont(15, QFont::Normal));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    return header;
}

QWidget* WelcomeView::buildButtons() {
    auto* row = new QWidget(content_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* another = new QPushButton(QStringLiteral("Search for Another Place\u2026"), row);
    another->setObjectName(QStringLiteral("searchButton"));
    // In a dialog, a focused auto-default button would take over the Enter key; with this off,
    // Enter stays with the add button below.
    another->setAutoDefault(false);
    connect(another, &QPushButton::clicked, this, &WelcomeView::searchForAnotherPlace);
    progress_ = busyIndicator(row);
    addButton_ = new QPushButton(row);
    addButton_->setObjectName(QStringLiteral("addButton"));
    addButton_->setDefault(true);
    connect(addButton_, &QPushButton::clicked, this, &WelcomeView::addPicked);
    layout->addWidget(another);
    layout->addStretch(1);
    layout->addWidget(progress_);
    layout->addWidget(addButton_);
    return row;
}

QWidget* WelcomeView::buildFoot() {
    auto* row = new QWidget(content_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString credits = QStringLiteral("No account or key needed. Data: NOAA/National Weather "
                                           "Service. Map: ") +
                            QString::fromStdString(ServiceCredits::map("OpenStreetMap")) +
                            QStringLiteral(".");
    layout->addWidget(secondaryText(row, "credits", credits), 1, Qt::AlignBaseline);
    auto* sample = new QPushButton(QStringLiteral("Explore with Sample Data"), row);
    sample->setObjectName(QStringLiteral("sampleButton"));
    sample->setFlat(true);
    sample->setAutoDefault(false);
    sample->setCursor(Qt::PointingHandCursor);
    sample->setFont(textFont(TextStyle::caption));
    sample->setToolTip(QStringLiteral(
        "Clearly labelled sample data, for trying the app. Switch back in the View menu."));
    QPalette link = sample->palette();
    // The accent colour is resolved against the sheet's palette once, while building, and replaces
    // only the text colour of this button.
    link.setColor(QPalette::ButtonText, Theme::accent().resolved(palette()));
    sample->setPalette(link);
    connect(sample, &QPushButton::clicked, this, &WelcomeView::exploreSampleData);
    layout->addWidget(sample, 0, Qt::AlignBaseline);
    return row;
}

void WelcomeView::toggle(const std::string& name) {
    // erase returns how many entries it removed, so 0 means the name was not picked yet and has to
    // be inserted.
    if (!picked_.erase(name)) {
        picked_.insert(name);
    }
    showPicks();
}

// Onboarding counts as done even if the user then cancels the add-location sheet.
void WelcomeView::searchForAnotherPlace() {
    // The places picked so far are not saved on this path.
    model_.completeOnboarding();
    model_.setShowAddLocation(true);
}

void WelcomeView::exploreSampleData() {
    // Sample mode goes on before addPicked runs, so the saves below start with the model already
    // in that mode.
    model_.setSampleMode(true);
    // Replaces whatever the user had picked. The names must match the built-in list exactly, or
    // pickedPlaces leaves them out.
    picked_ = {"Buffalo", "Orchard Park", "Amherst"};
    showPicks();
    addPicked();
}

void WelcomeView::addPicked() {
    // A second run during the first would start another chain over the same places.
    if (busy_) {
        return;
    }
    std::vector<RegionalPlace> places = pickedPlaces(picked_);
    // This is the "Skip" case: with nothing to save, onboarding ends at once. It also guarantees
    // that finishAdding gets a count of at least 1.
    if (places.empty()) {
        model_.completeOnboarding();
        return;
    }
    setBusy(true);
    // Taken before the list is moved into the chain, after which `places` no longer holds it.
    const std::size_t count = places.size();
    // The chain can outlast the sheet. The QPointer turns null when the sheet is destroyed, so the
    // result is then dropped instead of reaching a dead object; the remaining places are still
    // saved.
    auto adding = std::make_shared<SequentialAdd>(model_, std::move(places),
                                                  [this, view = QPointer<WelcomeView>(this), count](
                                                      const std::vector<std::string>& failures) {
                                                      if (view) {
                                                          finishAdding(count, failures);
                                                      }
                                                  });
    adding->step();
}

// Only a complete failure keeps the sheet open. With three places and two failures the sizes
// differ, so onboarding completes; with three failures the first one is quoted in the message.
void WelcomeView::finishAdding(std::size_t placeCount, const std::vector<std::string>& failures) {
    // Comes before the failure check so that the buttons work again for another try.
    setBusy(false);
    // The count is at least 1, so equal sizes mean the failure list is not empty and front() is
    // valid.
    if (failures.size() == placeCount) {
        message_->setText(QStringLiteral("Couldn't reach the National Weather Service (") +
                          QString::fromStdString(failures.front()) +
                          QStringLiteral("). Check your connection and try again."));
        message_->show();
        return;
    }
    model_.completeOnboarding();
    // Selects the head of the model's whole list, which need not be a place added just now. An
    // empty list leaves the selection alone.
    if (!model_.locations().empty()) {
        model_.setSelectedLocationID(model_.locations().front().id);
    }
    // The new random id makes this focus differ from an earlier one with the same centre and span.
    model_.setMapFocus(
        AppModel::MapFocus{RegionDefaults::center, RegionDefaults::latitudeSpan, Uuid::random()});
}

void WelcomeView::setBusy(bool busy) {
    busy_ = busy;
    // Disabling a parent widget disables its children too, so the picks cannot change while they
    // are being saved.
    content_->setEnabled(!busy);
    progress_->setVisible(busy);
}

// Call this after every change to the picks; neither the list nor the button title watches the set
// by itself.
void WelcomeView::showPicks() {
    picks_->setSelected(picked_);
    addButton_->setText(addTitle(picked_.size()));
}

} // namespace velmora
