/*
 * Keeps an entry list and an editor in step with the model's journal and selected entry. A click
 * in the list goes to the model first; the model's signals come back through updateList or
 * updateListSelection, and both lead to updateDetail, which swaps the editor when another entry is
 * selected. newEntry_ remembers a fresh entry until updateDetail has made its editor and given it
 * the focus. A deletion goes from askToDelete through the dialog's finished signal to
 * confirmDelete, with pendingDelete_ holding the entry in between.
 */
#include "Velmora/Pages/Journal/JournalView.h"

#include "Velmora/Components/Divider.h"
#include "Velmora/Components/NumberText.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Components/Shortcuts.h"
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Pages/Journal/JournalEditor.h"
#include "Velmora/Pages/Journal/JournalListModel.h"
#include "Velmora/Pages/Journal/JournalRowDelegate.h"
#include "Velmora/Theme/Icons.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {
namespace {

constexpr int listMinimumWidth = 220;
constexpr int listIdealWidth = 270;
constexpr int listMaximumWidth = 380;
constexpr int detailMinimumWidth = 360;

QToolButton* barButton(QWidget* parent, const char* name, const char* symbol) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setIcon(Icons::icon(symbol));
    return button;
}

// The photo copies as the message names them.
std::string photoCopies(std::size_t count) {
    // A count of zero does not get here: deleteMessage has already answered for entries without
    // photos.
    if (count == 1) {
        return "the photo copy";
    }
    return "the " + integerText(static_cast<std::int64_t>(count)) + " photo copies";
}

} // namespace

// The panes are built before the model's signals are connected and the selection is touched,
// because the handlers use rows_, list_, detailText_ and trashButton_ without checking them for
// null.
JournalView::JournalView(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("journalSplit"));
    // Neither pane can be dragged shut, so the minimum widths hold.
    splitter->setChildrenCollapsible(false);
    QWidget* listPane = buildListPane();
    listPane->setMinimumWidth(listMinimumWidth);
    listPane->setMaximumWidth(listMaximumWidth);
    // Made without a parent; the splitter takes ownership when the pane is added, as it does with
    // the list pane.
    detail_ = new QWidget;
    detail_->setObjectName(QStringLiteral("journalDetail"));
    detail_->setMinimumWidth(detailMinimumWidth);
    auto* detailLayout = new QVBoxLayout(detail_);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailText_ = plainLabel(detail_, "detailText");
    detailText_->setAlignment(Qt::AlignCenter);
    Theme::setTextColor(*detailText_, Theme::secondaryLabel(palette()));
    detailLayout->addWidget(detailText_);
    splitter->addWidget(listPane);
    splitter->addWidget(detail_);
    // Extra width from a larger window goes to the detail pane, while the list keeps its own.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({listIdealWidth, 10 * listIdealWidth});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // The Delete key asks to delete the selected entry; text fields keep the key for themselves.
    auto* deleteAction = new QAction(QStringLiteral("Delete"), this);
    deleteAction->setObjectName(QStringLiteral("deleteCommand"));
    deleteAction->setShortcut(QKeySequence::Delete);
    // Limits the shortcut to times when the focus is on this page or a widget inside it. That
    // depends on the action being added to the page below.
    deleteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(deleteAction, &QAction::triggered, this,
            [this] { askToDelete(model_.selectedEntry()); });
    addAction(deleteAction);

    connect(&model_, &AppModel::journalChanged, this, &JournalView::updateList);
    // The rows are built with the units from the settings, so a change of settings takes the same
    // path as a change of the journal.
    connect(&model_, &AppModel::settingsChanged, this, &JournalView::updateList);
    connect(&model_, &AppModel::selectedEntryIDChanged, this, &JournalView::updateListSelection);

    // Showing the page selects the first entry when nothing is selected.
    if (!model_.selectedEntryID() && !model_.journal().empty()) {
        model_.setSelectedEntryID(model_.journal().front().id);
    }
    // Made for a new entry (the page opens when one is made elsewhere): its first entry, selected
    // and never changed.
    if (const auto selected = model_.selectedEntry(); selected &&
                                                      selected->id == model_.journal().front().id &&
                                                      selected->updatedAt == selected->createdAt) {
        // Has to be set before showJournal, whose updateDetail looks at it when it makes the
        // editor.
        newEntry_ = selected->id;
    }
    showJournal();
}

JournalView::~JournalView() = default;

// Returns a pane without a parent for the splitter to own. The model rows_ belongs to the page
// itself.
QWidget* JournalView::buildListPane() {
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("listPane"));
    rows_ = new JournalListModel(this);
    // One view whose rows are painted as they show: the page opens as fast with a thousand
    // entries as with ten.
    list_ = new QListView;
    list_->setObjectName(QStringLiteral("entryList"));
    list_->setModel(rows_);
    // setItemDelegate does not take ownership; the parent given here deletes the delegate with the
    // list.
    list_->setItemDelegate(new JournalRowDelegate(list_));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->setFrameShape(QFrame::NoFrame);
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const auto selected = list_->selectionModel()->selectedRows();
        // An emptied selection is not passed on: clearing the list leaves the model's selected
        // entry as it is.
        if (!selected.isEmpty()) {
            // The model's signal returns to updateListSelection, which selects the row that is
            // already selected; that changes nothing, so the round trip ends there.
            model_.setSelectedEntryID(rows_->entryID(selected.front().row()));
        }
    });
    // New rows take the selection again.
    connect(rows_, &QAbstractItemModel::modelReset, this, &JournalView::updateListSelection);
    connect(list_, &QWidget::customContextMenuRequested, this, &JournalView::showListMenu);

    auto* listArea = new QGridLayout;
    listArea->setContentsMargins(0, 0, 0, 0);
    listArea->addWidget(list_, 0, 0);
    emptyState_ = buildEmptyState();
    // Shares the grid cell with the list and so lies centred over it; showJournal shows or hides
    // it.
    listArea->addWidget(emptyState_, 0, 0, Qt::AlignCenter);

    auto* divider = new Divider;

    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(listArea, 1);
    layout->addWidget(divider);
    layout->addWidget(buildButtonBar());
    return pane;
}

// The trash button starts out enabled; updateButtons sets its real state whenever updateDetail
// runs.
QWidget* JournalView::buildButtonBar() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("buttonBar"));
    QToolButton* newButton = barButton(bar, "newEntryButton", "plus");
    newButton->setText(QStringLiteral("New Entry"));
    newButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    newButton->setToolTip(QStringLiteral("New Storm Entry (") +
                          Shortcuts::newStormEntry().toString(QKeySequence::NativeText) +
                          QStringLiteral(")"));
    connect(newButton, &QToolButton::clicked, this, [this] { model_.newEntry(); });

    trashButton_ = barButton(bar, "trashButton", "trash");
    trashButton_->setToolTip(QStringLiteral("Delete entry"));
    // The button shows a symbol without text, so assistive tools need a name for it.
    trashButton_->setAccessibleName(QStringLiteral("Delete selected entry"));
    connect(trashButton_, &QToolButton::clicked, this,
            [this] { askToDelete(model_.selectedEntry()); });

    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(newButton, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(trashButton_, 0, Qt::AlignVCenter);
    return bar;
}

// Its button makes an entry through the same model call as the one in the button bar.
QWidget* JournalView::buildEmptyState() {
    auto* state = new QWidget;
    state->setObjectName(QStringLiteral("emptyState"));
    auto* symbol = new SymbolView(state);
    symbol->setSymbol("book.closed");
    symbol->setGlyphSize(32);
    symbol->setColor(Theme::secondaryLabel(palette()));
    QLabel* heading = plainLabel(state, "emptyTitle", textFont(TextStyle::headline));
    heading->setText(QStringLiteral("No Storm Entries"));
    QLabel* note = plainLabel(state, "emptyNote", textFont(TextStyle::callout));
    note->setText(
        QStringLiteral("Keep notes, photos and your own snowfall measurements for each storm."));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    Theme::setTextColor(*note, Theme::secondaryLabel(palette()));
    auto* button = new QPushButton(QStringLiteral("New Storm Entry"), state);
    button->setObjectName(QStringLiteral("emptyNewEntryButton"));
    connect(button, &QPushButton::clicked, this, [this] { model_.newEntry(); });

    auto* layout = new QVBoxLayout(state);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(10);
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    // Added without an alignment, so the note gets the full column width to wrap in; the label
    // centres the text itself.
    layout->addWidget(note);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    return state;
}

// A keystroke in the editor changes one entry: only its row is redrawn. A change of the list's
// entries or their order builds the rows again.
void JournalView::updateList() {
    // rows_ still holds the previous list at this point. The lookup has to come before
    // showJournal, which replaces the rows.
    const auto& journal = model_.journal();
    // Only a new entry comes in at the top; after a deletion the top one was listed before.
    if (!journal.empty() && !rows_->rowOf(journal.front().id)) {
        // With rows A, B and a journal of N, A, B, N is not among the rows and counts as new.
        // After A is deleted, B is on top but already listed, so nothing is marked.
        newEntry_ = journal.front().id;
    }
    showJournal();
}

// If the rows are reset, updateListSelection runs during setJournal and updates the detail pane
// too. The call at the end covers changes without a reset, and running updateDetail twice is
// harmless because an editor for the same entry is kept.
void JournalView::showJournal() {
    rows_->setJournal(model_.journal(), model_.settings().units);
    emptyState_->setVisible(model_.journal().empty());
    updateDetail();
}

// Carries the model's selection into the list. A selected entry that the rows do not hold yet
// leaves the list without a selection until the rows are reset.
void JournalView::updateListSelection() {
    const auto selected = model_.selectedEntryID();
    const auto row = selected ? rows_->rowOf(*selected) : std::nullopt;
    if (row) {
        const QModelIndex index = rows_->index(*row);
        // Moves the keyboard's current row together with the selection, so the arrow keys go on
        // from the selected entry.
        list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        list_->scrollTo(index);
    } else {
        list_->selectionModel()->clearSelection();
    }
    updateDetail();
}

// The editor lives as long as its entry stays selected; another entry gets a fresh one.
void JournalView::updateDetail() {
    // When the selection goes from A to B, A's editor is dropped and B's made in this one call.
    // While A stays selected both branches are skipped, so typing keeps its cursor and focus.
    const auto selected = model_.selectedEntry();
    if (editor_ != nullptr && (!selected || selected->id != editor_->entryID())) {
        // Deleted later: the change may come from inside one of the editor's own handlers.
        editor_->disconnect();
        // The old editor exists until the event loop deletes it; hidden, it takes no room in the
        // layout beside its successor.
        editor_->hide();
        editor_->deleteLater();
        // Cleared at once, so the next step can make a new editor and editor() does not return the
        // one about to go.
        editor_ = nullptr;
    }
    if (selected && editor_ == nullptr) {
        editor_ = new JournalEditor(model_, *selected);
        editor_->setObjectName(QStringLiteral("editor"));
        detail_->layout()->addWidget(editor_);
        if (newEntry_ == selected->id) {
            editor_->focusTitle();
            // Forgotten after one use: coming back to the entry later does not move the focus to
            // its title.
            newEntry_.reset();
        }
    }
    detailText_->setVisible(editor_ == nullptr);
    // With an empty journal the list side already explains what to do, so this text stays blank.
    detailText_->setText(model_.journal().empty() ? QString() : QStringLiteral("Select an entry"));
    updateButtons();
}

void JournalView::updateButtons() {
    trashButton_->setEnabled(model_.selectedEntry().has_value());
}

void JournalView::showListMenu(const QPoint& position) {
    // On the blank area below the rows indexAt gives an invalid index, whose row is -1. Without an
    // id no menu opens.
    const auto id = rows_->entryID(list_->indexAt(position).row());
    if (!id) {
        return;
    }
    QMenu menu(this);
    QAction* remove = menu.addAction(QStringLiteral("Delete\u2026"));
    // The position is in the viewport's coordinates, as indexAt expects, so it is mapped from the
    // viewport and not from the list. Closing the menu without a choice returns null, which
    // differs from the action and ends here.
    if (menu.exec(list_->viewport()->mapToGlobal(position)) != remove) {
        return;
    }
    // exec runs an event loop, and the journal may change while the menu is open. The entry is
    // therefore looked up by its id, not by its row; if it has gone, nothing is asked.
    for (const StormEntry& entry : model_.journal()) {
        if (entry.id == *id) {
            askToDelete(entry);
            return;
        }
    }
}

std::string JournalView::deleteTitle(const StormEntry& entry) {
    return "Delete \u201C" + entry.title + "\u201D?";
}

// A missing entry gets the same text as one without photos.
std::string JournalView::deleteMessage(const std::optional<StormEntry>& entry) {
    if (!entry || entry->photos.empty()) {
        return "This removes the entry, its notes and measurements. This can't be undone.";
    }
    return "This removes the entry, its notes, measurements and " +
           photoCopies(entry->photos.size()) +
           " stored by Velmora. Your original photo files are not touched. This can't be undone.";
}

// Tests for photos just as deleteMessage does, so the button and the message agree.
std::string JournalView::deleteButtonTitle(const StormEntry& entry) {
    return entry.photos.empty() ? "Delete Entry" : "Delete Entry and Its Photos";
}

void JournalView::askToDelete(const std::optional<StormEntry>& entry) {
    if (!entry) {
        return;
    }
    // Closes a confirmation that is still open, so a second request replaces the first instead of
    // adding another dialog.
    setDeletePresented(false);
    pendingDelete_ = entry;
    confirmation_ = new QMessageBox(this);
    confirmation_->setObjectName(QStringLiteral("deleteConfirmation"));
    confirmation_->setWindowModality(Qt::WindowModal);
    confirmation_->setIcon(QMessageBox::Warning);
    // The title is the user's own text: never read as markup.
    confirmation_->setTextFormat(Qt::PlainText);
    confirmation_->setWindowTitle(QString::fromStdString(deleteTitle(*entry)));
    confirmation_->setText(QString::fromStdString(deleteTitle(*entry)));
    confirmation_->setInformativeText(QString::fromStdString(deleteMessage(entry)));
    QPushButton* destroy = confirmation_->addButton(
        QString::fromStdString(deleteButtonTitle(*entry)), QMessageBox::DestructiveRole);
    destroy->setObjectName(QStringLiteral("confirmDelete"));
    QPushButton* cancel =
        confirmation_->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelDelete"));
    // Return and Escape both land on Cancel; deleting takes a deliberate choice of the other
    // button.
    confirmation_->setDefaultButton(cancel);
    confirmation_->setEscapeButton(cancel);
    QMessageBox* shown = confirmation_;
    // Compares against the button itself, so any other way of closing the dialog counts as a
    // refusal. The dialog is captured because confirmation_ may change later.
    connect(shown, &QMessageBox::finished, this,
            [this, shown, destroy] { confirmDelete(shown->clickedButton() == destroy); });
    // Returns at once, without waiting for the answer, which arrives through finished.
    shown->open();
}

// The deletion comes first because setDeletePresented forgets the pending entry and its id.
void JournalView::confirmDelete(bool confirmed) {
    if (confirmed && pendingDelete_) {
        model_.deleteEntry(pendingDelete_->id);
    }
    setDeletePresented(false);
}

void JournalView::setDeletePresented(bool presented) {
    if (presented) {
        return;
    }
    pendingDelete_.reset();
    if (confirmation_ != nullptr) {
        QMessageBox* closing = confirmation_;
        // close() can emit finished, which would call confirmDelete again. Clearing the member and
        // disconnecting the page first keeps that from happening.
        confirmation_ = nullptr;
        closing->disconnect(this);
        closing->close();
        // Deleted later because this may run inside the dialog's own finished signal.
        closing->deleteLater();
    }
}

} // namespace velmora
