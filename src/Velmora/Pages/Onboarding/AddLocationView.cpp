/*
 * Lets the user add a place by search, by a quick pick or from the current position. All three
 * ways end in addCoordinate, which hands the place to the model, and its callback either asks for
 * the view to be closed or shows an error and leaves it open. Typing drives PlaceSearch, whose
 * signals rebuild the list of completions. The selection is held as a completion's key, not a row
 * number, because rows are remade with each set of results. While a request runs, a busy flag
 * locks the inputs but leaves Cancel usable.
 */
#include "Velmora/Pages/Onboarding/AddLocationView.h"

#include "Velmora/App/AppModel.h"
#include "Velmora/Components/BusyIndicator.h"
#include "Velmora/Components/CaptionLabel.h"
#include "Velmora/Components/DisplayFont.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Pages/Onboarding/CompletionRowDelegate.h"
#include "Velmora/Pages/Onboarding/QuickPicks.h"
#include "Velmora/Theme/Icons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace velmora {
namespace {

constexpr int sheetWidth = 520;
constexpr int padding = 20;
constexpr int listHeight = 220;

// The type is checked before the cast, since only key events may be read as QKeyEvent. Key_Enter
// is the keypad's key, Key_Return the main one.
bool isReturn(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

} // namespace

AddLocationView::Services AddLocationView::Services::system() {
    return {PlaceSearch::photon(), AppModel::Environment::applicationQueue(),
            CurrentLocation::systemSource};
}

AddLocationView::AddLocationView(AppModel& model, Services services, QWidget* parent)
    : QWidget(parent), model_(model), services_(std::move(services)),
      search_(new PlaceSearch(services_.geocode, services_.queue, services_.workers, this)) {
    setObjectName(QStringLiteral("addLocationView"));
    setWindowTitle(QStringLiteral("Add Location"));
    setFixedWidth(sheetWidth);

    body_ = new QWidget(this);
    auto* body = new QVBoxLayout(body_);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(14);
    QLabel* title = plainLabel(body_, "title", displayFont(17, QFont::DemiBold));
    title->setText(QStringLiteral("Add Location"));
    body->addWidget(title);

    field_ = new QLineEdit(body_);
    field_->setObjectName(QStringLiteral("searchField"));
    field_->setPlaceholderText(QStringLiteral("Search for a town, address or place"));
    field_->setClearButtonEnabled(true);
    // The filter sees Return before the line edit does, which lets eventFilter choose what it adds
    // and stop it there.
    field_->installEventFilter(this);
    // textChanged also fires for the clear button and for text set by code, so the list and the
    // quick picks follow those changes too.
    connect(field_, &QLineEdit::textChanged, this, &AddLocationView::queryEdited);
    body->addWidget(field_);

    resultsArea_ = new QWidget(body_);
    auto* results = new QVBoxLayout(resultsArea_);
    results->setContentsMargins(0, 0, 0, 0);
    list_ = new QListWidget(resultsArea_);
    list_->setObjectName(QStringLiteral("completionList"));
    list_->setFixedHeight(listHeight);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setItemDelegate(new CompletionRowDelegate(list_));
    list_->installEventFilter(this);
    connect(list_, &QListWidget::itemSelectionChanged, this, &AddLocationView::selectionChanged);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Row numbers match result indices because showResults adds one row per result in order.
        // An item no longer in the list gives row -1, which becomes a huge unsigned number and
        // fails the bounds check.
        const auto row = static_cast<std::size_t>(list_->row(item));
        if (row < search_->results().size()) {
            add(search_->results()[row]);
        }
    });
    searchError_ = failureText(resultsArea_, "searchError", TextStyle::caption);
    results->addWidget(list_);
    results->addWidget(searchError_);
    body->addWidget(resultsArea_);

    picksArea_ = new QWidget(body_);
    auto* picks = new QVBoxLayout(picksArea_);
    picks->setContentsMargins(0, 0, 0, 0);
    QLabel* region = plainLabel(picksArea_, "regionTitle", textFont(TextStyle::headline));
    region->setText(QStringLiteral("Western New York"));
    // The quick picks get the width inside the margins: 520 - 2 * 20 = 480 pixels.
    picks_ = new QuickPicks(
        model_, sheetWidth - 2 * padding,
        [this](const RegionalPlace& place) {
            addCoordinate(place.name, place.coordinate, QuickPicks::subtitle(place));
        },
        picksArea_);
    picks->addWidget(region);
    picks->addWidget(picks_);
    body->addWidget(picksArea_);

    messageLabel_ = failureText(body_, "message", TextStyle::callout);
    body->addWidget(messageLabel_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(14);
    layout->addWidget(body_);
    layout->addWidget(buildButtons());
    layout->addWidget(secondaryText(this, "footnote",
                                    QStringLiteral("Any place the National Weather Service covers "
                                                   "can be added (the United States and its "
                                                   "territories).")));

    connect(search_, &PlaceSearch::resultsChanged, this, &AddLocationView::showResults);
    connect(search_, &PlaceSearch::errorChanged, this, &AddLocationView::showError);
    // This sets the first visibility, with the quick picks shown and the results hidden for an
    // empty query. It must follow buildButtons, which creates the Add button it changes.
    showQueryState();
}

QWidget* AddLocationView::buildButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    locationButton_ =
        new QPushButton(Icons::icon("location"), QStringLiteral("Use My Location"), row);
    locationButton_->setObjectName(QStringLiteral("locationButton"));
    // In a dialog an auto-default button would answer Return while it has the focus. Turning that
    // off here and on Cancel leaves Add as the default.
    locationButton_->setAutoDefault(false);
    connect(locationButton_, &QPushButton::clicked, this, &AddLocationView::useMyLocation);
    progress_ = busyIndicator(row);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), row);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    // The view does not close itself; it emits closeRequested and leaves the closing to its owner,
    // both here and after a successful add.
    connect(cancel, &QPushButton::clicked, this, &AddLocationView::closeRequested);
    addButton_ = new QPushButton(QStringLiteral("Add"), row);
    addButton_->setObjectName(QStringLiteral("addButton"));
    addButton_->setDefault(true);
    connect(addButton_, &QPushButton::clicked, this, &AddLocationView::addChosen);
    layout->addWidget(locationButton_);
    layout->addStretch(1);
    layout->addWidget(progress_);
    layout->addWidget(cancel);
    layout->addWidget(addButton_);
    return row;
}

void AddLocationView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    field_->setFocus();
}

bool AddLocationView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && isReturn(event)) {
        // The first completion, whatever row is selected; nothing without completions.
        if (!busy_ && !search_->results().empty()) {
            add(search_->results().front());
        }
        // Return is swallowed even when nothing was added. Passed on, it could reach the default
        // Add button, which takes the selected row instead of the first.
        return true;
    }
    // In the list, Return adds the selected completion, found by its key among the current
    // results. If no result matches, the key press goes on to the normal handling.
    if (watched == list_ && isReturn(event) && !busy_ && selection_) {
        for (const PlaceCompletion& completion : search_->results()) {
            if (completion.selectionKey() == *selection_) {
                add(completion);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Resolving needs no request: the completion carries its coordinate.
void AddLocationView::add(const PlaceCompletion& completion) {
    const PlaceSearch::Resolved resolved = PlaceSearch::resolve(completion);
    addCoordinate(resolved.name, resolved.coordinate, resolved.subtitle);
}

void AddLocationView::addCoordinate(const std::string& name, Coordinate coordinate,
                                    std::optional<std::string> subtitle) {
    // Busy is set before the model is called, so a callback that ran at once would still have the
    // last word when finish clears it. Clearing the message removes the error of an earlier try.
    setBusy(true);
    setMessage(std::nullopt);
    model_.addLocation(name, coordinate, std::move(subtitle),
                       [view = QPointer<AddLocationView>(this)](std::optional<WeatherError> error) {
                           if (view) {
                               view->finish(std::move(error));
                           }
                       });
}

void AddLocationView::addChosen() {
    // The pointer leads into the search's result list, so it is used at once and not kept across a
    // change of the query.
    if (const PlaceCompletion* completion = chosenCompletion(); completion && !busy_) {
        add(*completion);
    }
}

void AddLocationView::useMyLocation() {
    setBusy(true);
    setMessage(std::nullopt);
    if (locating_ != nullptr) {
        // Only one locating object is kept at a time. deleteLater waits for the event loop, so an
        // object with a call still on the stack is not destroyed under it.
        locating_->deleteLater();
    }
    locating_ = new CurrentLocation(services_.positions, this);
    locating_->request(
        [this, view = QPointer<AddLocationView>(this)](CurrentLocation::Outcome outcome) {
            if (!view) {
                return;
            }
            // Only a failure ends the busy state here. On success it stays on while addCoordinate
            // passes the position to the model, and finish clears it.
            if (const auto* error = std::get_if<WeatherError>(&outcome)) {
                setBusy(false);
                setMessage(error->detail());
                return;
            }
            addCoordinate("", std::get<Coordinate>(outcome), "Current location when added");
        });
}

// After an error the query and the selection stay as they were, so the user can try again or pick
// another place.
void AddLocationView::finish(std::optional<WeatherError> error) {
    setBusy(false);
    if (!error) {
        emit closeRequested();
        return;
    }
    setMessage(error->title() + ". " + error->detail());
}

// Gives the completion the Add button will take: the selected one, or the first when nothing is
// selected or the stored key matches no result. It is null only when there are no results.
const PlaceCompletion* AddLocationView::chosenCompletion() const {
    const auto& results = search_->results();
    if (results.empty()) {
        return nullptr;
    }
    if (selection_) {
        for (const PlaceCompletion& completion : results) {
            if (completion.selectionKey() == *selection_) {
                return &completion;
            }
        }
    }
    return &results.front();
}

void AddLocationView::queryEdited(const QString& typed) {
    // The selection is dropped before the new query is set, so a rebuild of the list that follows
    // finds no key from the old query to restore.
    selection_.reset();
    list_->clearSelection();
    search_->setQuery(typed.toStdString());
    showQueryState();
}

// The query decides between results and quick picks, and the Add button appears only with the
// results. It is enabled only with a completion to take and no request running, so this is called
// again after each change of query, results or busy state.
void AddLocationView::showQueryState() {
    const bool typing = !search_->query().empty();
    resultsArea_->setVisible(typing);
    picksArea_->setVisible(!typing);
    addButton_->setVisible(typing);
    addButton_->setEnabled(!busy_ && !search_->results().empty());
    // Swapping the two areas changes the height needed, so a surrounding window is fitted again.
    // When the view is itself the window, its size is left alone.
    if (window() != this) {
        window()->adjustSize();
    }
}

// Rows are made anew; the selected one stays selected when the new list still holds it.
void AddLocationView::showResults() {
    // The key is copied first because clearing the list can signal a selection change, and
    // selectionChanged would then reset selection_.
    const std::optional<std::string> kept = selection_;
    list_->clear();
    for (const PlaceCompletion& completion : search_->results()) {
        // Shown as a saved place's name would be: one line, no bidirectional overrides.
        const QString subtitle = text(SavedLocation::cleanedText(completion.subtitle));
        // Passing list_ to the constructor appends the item, which keeps row numbers equal to
        // result indices for the code that looks results up by row.
        auto* item = new QListWidgetItem(text(SavedLocation::cleanedText(completion.title)), list_);
        item->setData(CompletionRowDelegate::subtitleRole, subtitle);
        // The delegate reads the subtitle from its own role, which assistive technologies do not
        // know, so it is also set under the standard description role.
        item->setData(Qt::AccessibleDescriptionRole, subtitle);
        if (kept && completion.selectionKey() == *kept) {
            item->setSelected(true);
        }
    }
    // The old key is put back and then checked against the list: if no new row was selected for
    // it, selectionChanged finds nothing selected and clears it.
    selection_ = kept;
    selectionChanged();
    showQueryState();
}

void AddLocationView::showError() {
    searchError_->setText(text(search_->error().value_or("")));
    searchError_->setVisible(search_->error().has_value());
}

void AddLocationView::selectionChanged() {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) {
        selection_.reset();
        return;
    }
    const auto row = static_cast<std::size_t>(list_->row(selected.front()));
    // The results can differ from the rows on screen while the list is being replaced, so the
    // index is checked before it is used.
    if (row < search_->results().size()) {
        selection_ = search_->results()[row].selectionKey();
    }
}

void AddLocationView::setBusy(bool busy) {
    busy_ = busy;
    body_->setEnabled(!busy);
    // The location button sits outside body_, so disabling body_ does not reach it. Cancel is left
    // enabled on purpose of the same layout, and showQueryState below updates Add.
    locationButton_->setEnabled(!busy);
    progress_->setVisible(busy);
    showQueryState();
}

void AddLocationView::setMessage(std::optional<std::string> message) {
    message_ = std::move(message);
    messageLabel_->setText(text(message_.value_or("")));
    // Without a message the label is hidden, not just empty, so it takes no space in the layout.
    messageLabel_->setVisible(message_.has_value());
}

} // namespace velmora
