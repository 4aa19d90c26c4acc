/*
 * Exercises the journal page: its list, the editor of the selected entry and the delete
 * confirmation, which all follow the model. Plain tests first check wording and row data; the
 * fixture then runs the view on a harness model. Entries are usually prepared before showView,
 * after which a test acts through buttons, the list or the model and checks that the others
 * followed. Deleting takes two steps, a request that opens a box and confirm, which clicks its
 * button and lets the events run.
 */
#include "Velmora/Pages/Journal/JournalDates.h"
#include "Velmora/Pages/Journal/JournalEditor.h"
#include "Velmora/Pages/Journal/JournalRow.h"
#include "Velmora/Pages/Journal/JournalView.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/TestImages.h"
#include "Velmora/Support/Typing.h"
#include "Velmora/Support/Waiting.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The photos are mere records with their own ids and no files behind them, which is enough for
// texts and counts.
StormEntry entryWithPhotos(const std::string& title, std::size_t photos) {
    StormEntry entry;
    entry.id = Uuid::random();
    entry.title = title;
    for (std::size_t i = 0; i < photos; ++i) {
        entry.photos.push_back(JournalPhoto{Uuid::random(), "p.jpeg", "", Date()});
    }
    return entry;
}

// The message depends only on the number of photos: none leaves them out, one is named in the
// singular and more are counted. The button mentions photos as soon as there is one.
TEST(JournalView, TheConfirmationSaysWhatIsRemoved) {
    const std::string shortMessage =
        "This removes the entry, its notes and measurements. This can't be undone.";
    const struct {
        std::size_t photos;
        std::string message;
        std::string button;
    } cases[] = {
        {0, shortMessage, "Delete Entry"},
        {1,
         "This removes the entry, its notes, measurements and the photo copy stored by Velmora. "
         "Your original photo files are not touched. This can't be undone.",
         "Delete Entry and Its Photos"},
        {3,
         "This removes the entry, its notes, measurements and the 3 photo copies stored by "
         "Velmora. Your original photo files are not touched. This can't be undone.",
         "Delete Entry and Its Photos"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photos);
        const auto entry = entryWithPhotos("Blizzard", c.photos);
        EXPECT_EQ(JournalView::deleteMessage(entry), c.message);
        EXPECT_EQ(JournalView::deleteButtonTitle(entry), c.button);
    }
    // Without an entry the message falls back to the one that mentions no photos.
    EXPECT_EQ(JournalView::deleteMessage(std::nullopt), shortMessage);
    EXPECT_EQ(JournalView::deleteTitle(entryWithPhotos("Blizzard", 0)),
              "Delete \u201CBlizzard\u201D?");
    // An empty title is quoted as it is; the substitute "Untitled storm" belongs to the list row.
    EXPECT_EQ(JournalView::deleteTitle(entryWithPhotos("", 0)), "Delete \u201C\u201D?");
}

TEST(JournalRow, ShowsTitleDatePlaceLargestDepthAndPhotoCount) {
    StormEntry entry = entryWithPhotos("", 1);
    entry.startedAt = Date(760000000);
    // The larger depth comes second and both have the same time, so the row must compare depths:
    // 254 mm gives 10.0 in.
    entry.measurements = {SnowMeasurement{120, Date(), ""}, SnowMeasurement{254, Date(), ""}};
    JournalRow row = JournalRow::make(entry, UnitPreferences::us);
    const QString date = QString::fromStdString(JournalDates::date(entry.startedAt));
    EXPECT_EQ(row.title(), "Untitled storm");
    EXPECT_EQ(row.dateLine(), date);
    EXPECT_EQ(row.measurement(), "10.0 in");
    EXPECT_EQ(row.photoCount(), "1");
    EXPECT_EQ(row.accessibleName(),
              "Untitled storm, " + date + ", Your measurement 10.0 in, 1 photos");

    // Only an empty title is replaced. One made of blanks is kept, and a place name is added after
    // the date.
    entry.title = "  ";
    entry.placeName = "Colden";
    entry.photos.clear();
    row = JournalRow::make(entry, UnitPreferences::metric);
    EXPECT_EQ(row.title(), "  ");
    EXPECT_EQ(row.dateLine(), date + " \u00B7 Colden");
    EXPECT_EQ(row.measurement(), "25.4 cm");
    EXPECT_EQ(row.photoCount(), std::nullopt);
    // The photos are gone by now, so the measurement alone counts as a detail. Once that is
    // cleared too, the row has none, although it still has a place.
    EXPECT_TRUE(row.hasDetails());

    entry.measurements.clear();
    row = JournalRow::make(entry, UnitPreferences::metric);
    EXPECT_EQ(row.measurement(), std::nullopt);
    EXPECT_FALSE(row.hasDetails());
}

// The page on a model on fakes.
class JournalViewTest : public ::testing::Test {
protected:
    // Switches to the journal section before any view exists, so a test that calls showView next
    // opens the page as the current one.
    AppModel& start() {
        auto& model = harness.startSettled();
        model.setSection(AppModel::Section::journal);
        return model;
    }
    // Three entries, "Third" first in the journal, none selected.
    std::vector<Uuid> threeEntries(AppModel& model) {
        // New entries go to the front of the journal, so adding "Third" last puts it first. Each
        // title is set on the returned copy and reaches the model only through updateEntry.
        for (const char* title : {"First", "Second", "Third"}) {
            auto entry = model.newEntry();
            entry.title = title;
            model.updateEntry(entry);
        }
        // Clearing the selection lets a test see what showing the page selects by itself.
        model.setSelectedEntryID(std::nullopt);
        // The ids are in list order: 0 is "Third", 1 is "Second" and 2 is "First".
        return {model.journal()[0].id, model.journal()[1].id, model.journal()[2].id};
    }
    void showView(AppModel& model) {
        // Make any selection the page should open with before this call. The view is really shown
        // and its events are run, so isVisible and row positions can be relied on afterwards.
        view = std::make_unique<JournalView>(model);
        view->resize(900, 600);
        view->show();
        test::drainEvents();
    }
    // Works for actions as well as widgets, since findChild needs only a QObject type and an
    // object name.
    template <class T> T& child(const char* name) {
        auto* found = view->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // The open confirmation; closed ones may wait for their deletion.
    QMessageBox* confirmation() {
        for (auto* box : view->findChildren<QMessageBox*>(QStringLiteral("deleteConfirmation"))) {
            if (box->isVisible()) {
                return box;
            }
        }
        return nullptr;
    }
    void confirm() {
        // Needs an open confirmation, as the result is used without a check. The events run
        // afterwards let the deletion's follow-up work finish before the test looks.
        confirmation()->findChild<QPushButton*>(QStringLiteral("confirmDelete"))->click();
        test::drainEvents();
    }
    QListView& list() { return child<QListView>("entryList"); }
    // Reads the titles from the list's own model, not from the journal, so a row that was not
    // refreshed shows up as a difference.
    std::vector<std::string> rowTitles() {
        std::vector<std::string> titles;
        const QAbstractItemModel& rows = *list().model();
        for (int row = 0; row < rows.rowCount(); ++row) {
            titles.push_back(rows.index(row, 0).data().toString().toStdString());
        }
        return titles;
    }

    // Declared before the view and therefore destroyed after it, so the model outlives the page
    // that uses it.
    test::AppModelHarness harness;
    std::unique_ptr<JournalView> view;
};

TEST_F(JournalViewTest, AnEmptyJournalOffersItsFirstEntry) {
    auto& model = start();
    showView(model);
    EXPECT_TRUE(child<QWidget>("emptyState").isVisible());
    EXPECT_FALSE(child<QToolButton>("trashButton").isEnabled());
    EXPECT_EQ(child<QLabel>("detailText").text(), "");
    EXPECT_EQ(view->editor(), nullptr);
    // With nothing selected the command must do nothing, not open a box that names no entry.
    child<QAction>("deleteCommand").trigger();
    EXPECT_EQ(confirmation(), nullptr);
    EXPECT_EQ(model.selectedEntryID(), std::nullopt);

    // The one click has to reach everywhere: the journal gains an entry, it becomes selected, the
    // empty state goes, an editor opens on it and the trash button wakes up.
    child<QPushButton>("emptyNewEntryButton").click();
    ASSERT_EQ(model.journal().size(), 1u);
    EXPECT_EQ(model.selectedEntryID(), model.journal()[0].id);
    EXPECT_FALSE(child<QWidget>("emptyState").isVisible());
    ASSERT_NE(view->editor(), nullptr);
    EXPECT_EQ(view->editor()->entryID(), model.journal()[0].id);
    EXPECT_EQ(list().currentIndex().row(), 0);
    EXPECT_TRUE(child<QToolButton>("trashButton").isEnabled());
    EXPECT_EQ(child<QToolButton>("newEntryButton").toolTip(), "New Storm Entry (Ctrl+Shift+N)");
    EXPECT_EQ(child<QToolButton>("trashButton").accessibleName(), "Delete selected entry");
}

// Selection works both ways, from list to model and from model to list, and the editor follows
// either. An edit to the selected entry only refreshes its row.
TEST_F(JournalViewTest, ShowingThePageSelectsTheFirstEntryAndTheListFollowsTheModel) {
    auto& model = start();
    const auto ids = threeEntries(model);
    showView(model);
    EXPECT_EQ(model.selectedEntryID(), ids[0]);
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"Third", "Second", "First"}));
    ASSERT_NE(view->editor(), nullptr);
    JournalEditor* first = view->editor();

    list().setCurrentIndex(list().model()->index(2, 0));
    EXPECT_EQ(model.selectedEntryID(), ids[2]);
    EXPECT_NE(view->editor(), first);
    EXPECT_EQ(view->editor()->entryID(), ids[2]);

    model.setSelectedEntryID(ids[1]);
    EXPECT_EQ(list().currentIndex().row(), 1);
    // Typing in the editor redraws its row and keeps the editor.
    JournalEditor* editor = view->editor();
    // The typed character is added to the existing title. The editor must stay the same object, or
    // the user would lose the cursor with every key.
    test::type(*editor->findChild<QLineEdit*>(QStringLiteral("titleField")), "!");
    EXPECT_EQ(rowTitles()[1], "Second!");
    EXPECT_EQ(view->editor(), editor);

    // An id that is in no entry leaves nothing to edit, so the editor closes, the page asks for a
    // selection and deleting is disabled.
    model.setSelectedEntryID(Uuid::random());
    EXPECT_EQ(view->editor(), nullptr);
    EXPECT_EQ(child<QLabel>("detailText").text(), "Select an entry");
    EXPECT_FALSE(child<QToolButton>("trashButton").isEnabled());
}

// Goes down from three entries to none, checking after each deletion what is selected: the same
// entry if another one went, a neighbour if the selected one went, and nothing at the end.
TEST_F(JournalViewTest, DeletingMovesTheSelectionOnlyWhenTheSelectedEntryGoes) {
    auto& model = start();
    const auto ids = threeEntries(model);
    showView(model);

    // Another row's "Delete…": the selection stays.
    view->askToDelete(model.journal()[2]);
    // The request is for "First" in the last row while "Third" is selected, so the box must name
    // the requested entry, not the selected one.
    ASSERT_NE(confirmation(), nullptr);
    EXPECT_EQ(confirmation()->text(), "Delete \u201CFirst\u201D?");
    EXPECT_EQ(confirmation()->informativeText(),
              "This removes the entry, its notes and measurements. This can't be undone.");
    EXPECT_EQ(confirmation()->findChild<QPushButton*>(QStringLiteral("confirmDelete"))->text(),
              "Delete Entry");
    confirm();
    // The pending entry is forgotten once the deletion is done, so it cannot leak into the next
    // request.
    EXPECT_EQ(view->pendingDelete(), std::nullopt);
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"Third", "Second"}));
    EXPECT_EQ(model.selectedEntryID(), ids[0]);

    // Escape deletes nothing; the next request names its own entry.
    child<QToolButton>("trashButton").click();
    // The trash button asks about the selected entry, which is still "Third".
    ASSERT_EQ(view->pendingDelete()->id, ids[0]);
    test::pressKey(*confirmation(), Qt::Key_Escape);
    test::drainEvents();
    EXPECT_EQ(view->pendingDelete(), std::nullopt);
    EXPECT_EQ(confirmation(), nullptr);
    EXPECT_EQ(model.journal().size(), 2u);
    // A different entry is requested after the cancelled one, which would show a box that kept its
    // old text.
    model.setSelectedEntryID(ids[1]);
    child<QAction>("deleteCommand").trigger();
    EXPECT_EQ(confirmation()->text(), "Delete \u201CSecond\u201D?");

    // The selected last entry goes: the new last one is selected.
    confirm();
    // "Second" was in the last row, so there is no entry after it and the selection moves up to
    // "Third".
    EXPECT_EQ(model.selectedEntryID(), ids[0]);
    EXPECT_EQ(view->editor()->entryID(), ids[0]);

    // Without a pending entry there is nothing to confirm, so asking for the box to be presented
    // has no effect.
    view->setDeletePresented(true);
    EXPECT_FALSE(view->isDeletePresented());
    child<QToolButton>("trashButton").click();
    confirm();
    EXPECT_EQ(model.selectedEntryID(), std::nullopt);
    EXPECT_TRUE(child<QWidget>("emptyState").isVisible());
    EXPECT_EQ(view->editor(), nullptr);
}

TEST_F(JournalViewTest, DeletingTheSelectedMiddleEntrySelectsTheOneAfterIt) {
    auto& model = start();
    const auto ids = threeEntries(model);
    model.setSelectedEntryID(ids[1]);
    showView(model);
    child<QToolButton>("trashButton").click();
    confirm();
    // "First" followed the deleted "Second" and moves up into its row, so the selected row number
    // stays 1 although the entry is another.
    EXPECT_EQ(model.selectedEntryID(), ids[2]);
    EXPECT_EQ(list().currentIndex().row(), 1);
}

// A new entry opens with the keyboard in its title; the entry that takes the top after a deletion
// does not take the focus.
TEST_F(JournalViewTest, ANewEntryOpensWithItsTitleFocused) {
    auto& model = start();
    const auto ids = threeEntries(model);
    model.setSelectedEntryID(ids[1]);
    showView(model);
    // Focus exists only within the active window, so without this focusWidget could be null and
    // the check below would say nothing.
    view->activateWindow();
    QApplication::setActiveWindow(view.get());
    child<QToolButton>("newEntryButton").click();
    test::drainEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("titleField"));
    EXPECT_EQ(model.selectedEntryID(), model.journal().front().id);

    // Takes the focus out of the title first, so that finding it there again could only be the
    // work of the editor opened after the deletion.
    list().setFocus();
    child<QToolButton>("trashButton").click();
    confirm();
    // The deleted entry was the new one at the top, so "Third" takes its place and gets a new
    // editor.
    EXPECT_EQ(model.selectedEntryID(), ids[0]);
    // Having no focus at all is allowed; only the title must not have it.
    EXPECT_TRUE(QApplication::focusWidget() == nullptr ||
                QApplication::focusWidget()->objectName() != QStringLiteral("titleField"));
}

// Goes the whole way round: typing, a depth added with Return and an imported photo must all be
// found by a second model on the same data folder.
TEST_F(JournalViewTest, WhatIsTypedAndAddedIsThereAfterARestart) {
    auto& model = start();
    showView(model);
    child<QPushButton>("emptyNewEntryButton").click();
    JournalEditor* editor = view->editor();
    auto* title = editor->findChild<QLineEdit*>(QStringLiteral("titleField"));
    title->selectAll();
    test::type(*title, "Blizzard of the Southtowns");
    auto* depth = editor->findChild<QLineEdit*>(QStringLiteral("depthField"));
    // Read as 18.5 inches, which is stored as 18.5 × 25.4 = 469.9 mm.
    test::type(*depth, "18,5");
    test::pressKey(*depth, Qt::Key_Return);
    bool added = false;
    QObject::connect(editor, &JournalEditor::photosAdded, [&added] { added = true; });
    editor->addPhotos({test::writeJPEG(harness.dataFolder() / "drift.jpg", 640, 480)});
    // The photo's copy has to be done before the model goes, or the entry would not have it yet.
    ASSERT_TRUE(test::settleUntil(harness, [&added] { return added; }));

    // The view goes first, since it works on the model that is destroyed next.
    view.reset();
    harness.destroyModel();
    auto& restarted = harness.startModel();
    harness.settle();
    ASSERT_EQ(restarted.journal().size(), 1u);
    const StormEntry& entry = restarted.journal().front();
    EXPECT_EQ(entry.title, "Blizzard of the Southtowns");
    ASSERT_EQ(entry.measurements.size(), 1u);
    EXPECT_DOUBLE_EQ(entry.measurements[0].depthMM, 469.9);
    ASSERT_EQ(entry.photos.size(), 1u);
    // Not just the record but the copied file itself must have survived.
    EXPECT_TRUE(fs::exists(*restarted.journalStore().url(entry.photos[0])));

    restarted.setSection(AppModel::Section::journal);
    showView(restarted);
    EXPECT_EQ(rowTitles(), std::vector<std::string>{"Blizzard of the Southtowns"});
    EXPECT_EQ(view->editor()->draft().photos, entry.photos);
}

// The list is one view whatever the journal holds: no widget is made for a row.
TEST_F(JournalViewTest, TheListMakesNoWidgetPerEntry) {
    auto& model = start();
    model.newEntry();
    showView(model);
    // The baseline includes the editor of the one entry. The later count is taken with an equally
    // empty entry selected, so any difference would come from the list.
    const auto widgetsWithOneEntry = view->findChildren<QWidget*>().size();
    view.reset();
    for (int entry = 0; entry < 40; ++entry) {
        model.newEntry();
    }
    // Selecting the last of the 41 entries also checks that the list follows a selection far down,
    // to row 40.
    model.setSelectedEntryID(model.journal().back().id);
    showView(model);
    EXPECT_EQ(list().model()->rowCount(), 41);
    EXPECT_EQ(view->findChildren<QWidget*>().size(), widgetsWithOneEntry);
    EXPECT_EQ(list().currentIndex().row(), 40);
}

TEST_F(JournalViewTest, AnEditRedrawsItsRowAndUnitsRedrawEveryRow) {
    auto& model = start();
    threeEntries(model);
    for (StormEntry entry : model.journal()) {
        // The same 254 mm on every entry gives each row a text that depends on the unit.
        entry.measurements = {SnowMeasurement{254, Date(), ""}};
        model.updateEntry(entry);
    }
    showView(model);
    // Changed ranges are spread out into single rows, so one signal for rows 0 to 2 and three
    // separate signals count the same. The order and any repeats are kept, which exposes a row
    // that is redrawn twice.
    std::vector<int> redrawn;
    QObject::connect(list().model(), &QAbstractItemModel::dataChanged,
                     [&redrawn](const QModelIndex& first, const QModelIndex& last) {
                         for (int row = first.row(); row <= last.row(); ++row) {
                             redrawn.push_back(row);
                         }
                     });
    StormEntry second = model.journal()[1];
    second.title = "Second storm";
    model.updateEntry(second);
    EXPECT_EQ(redrawn, std::vector<int>{1});
    EXPECT_EQ(rowTitles()[1], "Second storm");

    // Forgets the edit's redraw, so that only what the unit switch causes is counted.
    redrawn.clear();
    model.updateSettings([](AppSettings& settings) { settings.units = UnitPreferences::metric; });
    EXPECT_EQ(redrawn, (std::vector<int>{0, 1, 2}));
    // The spoken text has to follow the unit as well: 254 mm is now read out as 25.4 cm.
    const QString spoken = list().model()->index(0, 0).data(Qt::AccessibleTextRole).toString();
    EXPECT_TRUE(spoken.startsWith("Third, ")) << spoken.toStdString();
    EXPECT_TRUE(spoken.endsWith(", Your measurement 25.4 cm")) << spoken.toStdString();
}

// A title cut to the row's width shows whole, as plain text, under the pointer; one that fits
// shows none.
TEST_F(JournalViewTest, ACutTitleShowsWholeAsItsTooltip) {
    auto& model = start();
    auto entry = model.newEntry();
    entry.title = "<b>Lake-effect band</b> over the Southtowns, the Boston Hills and Colden";
    model.updateEntry(entry);
    model.newEntry();
    showView(model);
    // Sends the event Qt would send when the pointer rests on the row. The point lies a little
    // inside the row's corner, in viewport coordinates for the list and in global ones for placing
    // the tip.
    const auto tooltipAt = [this](int row) {
        const QRect rect = list().visualRect(list().model()->index(row, 0));
        const QPoint point = rect.topLeft() + QPoint(12, 6);
        QHelpEvent event(QEvent::ToolTip, point, list().viewport()->mapToGlobal(point));
        QApplication::sendEvent(list().viewport(), &event);
        return QToolTip::text();
    };
    // The title that fits is asked first, while no tip from another row can still be showing,
    // because QToolTip::text reports whichever tip is up.
    EXPECT_EQ(tooltipAt(0), "");
    const QString whole = tooltipAt(1);
    // The tags arrive escaped, so the tip shows the title's characters instead of making the text
    // bold.
    EXPECT_TRUE(whole.contains("&lt;b&gt;Lake-effect band&lt;/b&gt; over the Southtowns"))
        << whole.toStdString();
}

} // namespace
} // namespace velmora
