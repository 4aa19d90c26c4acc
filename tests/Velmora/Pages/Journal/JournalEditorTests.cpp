/*
 * Exercises the journal editor, from parsing a depth up to the whole widget on a harness model.
 * The fixture settles the model, adds an entry and builds an editor on the journal's front entry;
 * the tests then work its child widgets and compare the model's entry, the editor's draft and the
 * journal read back from disk. Saving and copying photos finish later, so those checks settle the
 * harness first. Times come from the harness clock, which lets ends, captures and updates be
 * compared exactly.
 */
#include "Velmora/Pages/Journal/JournalDates.h"
#include "Velmora/Pages/Journal/JournalEditor.h"
#include "Velmora/Pages/Journal/PhotoGrid.h"
#include "Velmora/Pages/Journal/SnapshotRow.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/Places.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/TestImages.h"
#include "Velmora/Support/Typing.h"
#include "Velmora/Support/Waiting.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Length = UnitPreferences::Length;

// Depths are stored in millimetres whatever the unit: "2,5" inches is 2.5 × 25.4 = 63.5, and
// "12.5" in metric is centimetres, so 125. A comma works as the decimal mark, and spaces and tabs
// around the number are dropped, but a trailing line break, a unit or a second separator refuses
// the text. The limits themselves, 200 inches and 500 cm, are accepted.
TEST(JournalEditor, DepthsReadAsTheUnitSaysWithinItsLimit) {
    const struct {
        const char* text;
        Length length;
        std::optional<double> millimetres;
    } cases[] = {
        {"2,5", Length::inches, 63.5},
        {" 3\t", Length::inches, 76.2},
        {"0", Length::inches, 0},
        {"200", Length::inches, 5080},
        {"200.5", Length::inches, std::nullopt},
        {"500", Length::metric, 5000},
        {"501", Length::metric, std::nullopt},
        {"12.5", Length::metric, 125},
        {"", Length::inches, std::nullopt},
        {"   ", Length::inches, std::nullopt},
        {"snow", Length::inches, std::nullopt},
        {"4 in", Length::inches, std::nullopt},
        {"-1", Length::inches, std::nullopt},
        {"1.2.3", Length::inches, std::nullopt},
        {"1,5,2", Length::metric, std::nullopt},
        {"inf", Length::metric, std::nullopt},
        {"nan", Length::metric, std::nullopt},
        {"3\n", Length::inches, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = JournalEditor::parsedDepth(c.text, c.length);
        // This has to stop the test on a mismatch, since the comparison below reads both optionals
        // once parsed holds a value.
        ASSERT_EQ(parsed.has_value(), c.millimetres.has_value());
        if (parsed) {
            EXPECT_NEAR(*parsed, *c.millimetres, 1e-9);
        }
    }
    EXPECT_EQ(JournalEditor::depthProblem(Length::inches),
              "Enter a number between 0 and 200 inches.");
    EXPECT_EQ(JournalEditor::depthProblem(Length::metric), "Enter a number between 0 and 500 cm.");
}

TEST(JournalEditor, SnapshotsGroupByCaptureNewestFirstInStoredOrder) {
    const auto snapshot = [](const char* place, double at) {
        ConditionSnapshot made;
        made.id = Uuid::random();
        made.placeName = place;
        made.capturedAt = Date(at);
        return made;
    };
    // The input runs oldest first with the places interleaved, so the result shows both rules at
    // work: groups are ordered by descending capture time, while inside a group Buffalo stays
    // ahead of Boston as it was stored.
    const auto a1 = snapshot("Buffalo", 100);
    const auto b1 = snapshot("Boston", 100);
    const auto a2 = snapshot("Buffalo", 200);
    const auto b2 = snapshot("Boston", 200);
    const auto groups = JournalEditor::groupedSnapshots({a1, b1, a2, b2});
    EXPECT_EQ(groups, (std::vector<JournalEditor::SnapshotGroup>{{Date(200), {a2, b2}},
                                                                 {Date(100), {a1, b1}}}));
    EXPECT_TRUE(JournalEditor::groupedSnapshots({}).empty());
}

// A row without observation or forecast still has its place, a "No observation" text and a dash
// for the snow. The alert text and the sample mark appear only when there is something to say.
TEST(SnapshotRow, ShowsWhatWasCapturedAndMarksSampleData) {
    const WeatherFormatter formatter(UnitPreferences::us);
    ConditionSnapshot bare;
    bare.placeName = "Colden";
    EXPECT_EQ(SnapshotRow(bare, formatter).texts(),
              (QStringList{"Colden", "No observation", "\u00B7 fcst snow 24 h \u2014"}));

    ConditionSnapshot full = bare;
    StationObservation observation;
    // Converted for US units, -5 °C is 23 °F, 32.2 km/h rounds to 20 mph and 254 mm is 10.0 in. A
    // wind from 250 degrees falls in the WSW sector, which is centred on 247.5.
    observation.temperatureC = -5;
    observation.windDirectionDegrees = 250;
    observation.windSpeedKmh = 32.2;
    full.observation = observation;
    full.forecastSnow24hMM = 254;
    full.alertEvents = {"Lake Effect Snow Warning", "Wind Advisory"};
    full.source = DataSource::sample;
    EXPECT_EQ(SnapshotRow(full, formatter).texts(),
              (QStringList{"Colden", "23\u00B0 \u00B7 WSW 20 mph", "\u00B7 fcst snow 24 h 10.0 in",
                           "\u00B7 Lake Effect Snow Warning, Wind Advisory", "SAMPLE"}));
}

// An editor of a fresh entry of a model on fakes.
class JournalEditorTest : public ::testing::Test {
protected:
    // Creates the entry only after the model has settled, then builds the editor on it. Call this
    // once per test; to see later changes in a new editor, use reopen, which adds no entry.
    void open(const std::vector<SavedLocation>& places = {}) {
        harness.startSettled(places);
        model().newEntry();
        reopen();
    }
    void reopen() {
        // Replaces any earlier editor. The journal must hold at least one entry, as front is taken
        // without a check.
        editor = std::make_unique<JournalEditor>(model(), model().journal().front(),
                                                 harness.clock.function());
    }
    AppModel& model() { return harness.model(); }
    // Reads the model's journal anew on each call, so it shows the state after the latest edit.
    // Copy what must outlast a change.
    const StormEntry& stored() { return model().journal().front(); }
    std::vector<StormEntry> onDisk() {
        // Settling first lets pending saves reach the disk. The journal is then loaded by a
        // separate store on the same folder, so the result owes nothing to the model's memory.
        harness.settle();
        return JournalStore(harness.dataFolder() / "Journal").load().first;
    }
    template <class T> T& child(const char* name) {
        auto* found = editor->findChild<T*>(QString::fromLatin1(name));
        // ASSERT_NE cannot be used in a function that returns a value, so a missing child is
        // reported by its object name through EXPECT_NE.
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // Asks for the child's own hidden state instead of isVisible, which is false for every child
    // as long as the editor itself has not been shown.
    bool shows(const char* name) { return !child<QWidget>(name).isHidden(); }
    void useMetric() {
        model().updateSettings(
            [](AppSettings& settings) { settings.units = UnitPreferences::metric; });
    }
    // Goes through the widgets as a user would: time, depth, method, then the button. Typing adds
    // to what a field holds, so this counts on both fields being empty, which a successful add
    // leaves them.
    void measure(const QString& depth, const QString& method, Date at) {
        child<QDateTimeEdit>("measuredAtPicker").setDateTime(JournalDates::toQDateTime(at));
        test::type(child<QLineEdit>("depthField"), depth);
        test::type(child<QLineEdit>("methodField"), method);
        child<QPushButton>("addMeasurementButton").click();
    }
    // Writes a real 64 × 48 JPEG, so the import has an image it can read. The name may contain a
    // subfolder, which must exist already.
    fs::path picture(const char* name) const {
        return test::writeJPEG(harness.dataFolder() / name, 64, 48);
    }
    void dropFiles(const std::vector<fs::path>& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const auto& file : files) {
            urls << QUrl::fromLocalFile(QString::fromStdString(file.string()));
        }
        data.setUrls(urls);
        auto& section = child<QWidget>("photosSection");
        // The events are sent straight to the section in the order Qt delivers them during a drag.
        // sendEvent returns only after handling, so the mime data on the stack outlives its use,
        // and the highlight can be checked between entering and dropping.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&section, &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_TRUE(editor->isDropTargeted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&section, &drop);
        EXPECT_FALSE(editor->isDropTargeted());
    }
    bool waitForPhotos() {
        bool added = false;
        // Connects before settling so that the signal cannot slip past. Call it right after
        // starting an import: a photosAdded sent earlier goes unnoticed.
        const auto connection =
            QObject::connect(editor.get(), &JournalEditor::photosAdded, [&added] { added = true; });
        const bool answered = test::settleUntil(harness, [&added] { return added; });
        // The slot refers to a local variable, so it must not stay connected when this function
        // returns.
        QObject::disconnect(connection);
        return answered;
    }

    // Declared before the editor and therefore destroyed after it, which keeps the model alive
    // while the editor is torn down.
    test::AppModelHarness harness;
    std::unique_ptr<JournalEditor> editor;
};

// Nothing scrolls sideways at the editor's width in the default window, in either unit system:
// long snapshot lines, methods and the depth message wrap.
TEST_F(JournalEditorTest, NothingScrollsSidewaysAfterSwitchingToMetric) {
    open();
    // Edits a copy and hands it back through updateEntry; the editor is then rebuilt so that it
    // starts out with the long texts.
    StormEntry entry = stored();
    ConditionSnapshot snapshot;
    snapshot.id = Uuid::random();
    snapshot.placeName = "Orchard Park";
    StationObservation observation;
    observation.temperatureC = -12.5;
    observation.windDirectionDegrees = 250;
    observation.windSpeedKmh = 48.3;
    snapshot.observation = observation;
    snapshot.forecastSnow24hMM = 612;
    snapshot.alertEvents = {"Lake Effect Snow Warning", "Winter Weather Advisory", "Wind Advisory"};
    entry.snapshots = {snapshot};
    entry.measurements = {SnowMeasurement{304.8, harness.clock.now(),
                                          "ruler on the deck rail, average of five spots"}};
    model().updateEntry(entry);
    reopen();
    editor->resize(560, 700);
    editor->show();
    // 9999 is above the limit in both units, so the depth message stays up, and takes its space,
    // through both passes.
    test::type(child<QLineEdit>("depthField"), QStringLiteral("9999"));
    // US units come first and the switch happens in the open editor, so the second pass measures a
    // layout that was changed in place, not built fresh.
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric);
        if (metric) {
            useMetric();
        }
        // Pending layout work has to run before the widths mean anything.
        test::drainEvents();
        // The policy alone would only hide the bar. Comparing the content's width with the
        // viewport's shows that nothing is cut off either.
        EXPECT_EQ(editor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_LE(editor->widget()->width(), editor->viewport()->width());
    }
}

TEST_F(JournalEditorTest, EveryKeystrokeIsSavedAtOnce) {
    open();
    auto& title = child<QLineEdit>("titleField");
    // With the old title selected, the typed text replaces it instead of being added to it.
    title.selectAll();
    test::type(title, "Lake");
    EXPECT_EQ(stored().title, "Lake");
    EXPECT_EQ(onDisk().front().title, "Lake");

    // Moving the clock makes the time of this edit differ from that of the edits before, so
    // updatedAt proves that it was stamped again.
    harness.clock.advance(5);
    test::type(child<QLineEdit>("placeField"), "Orchard Park");
    EXPECT_EQ(stored().placeName, "Orchard Park");
    EXPECT_EQ(stored().updatedAt, harness.clock.now());

    test::type(child<QPlainTextEdit>("notesEditor"), "Thundersnow");
    EXPECT_EQ(onDisk().front().notes, "Thundersnow");
    EXPECT_EQ(editor->draft().notes, "Thundersnow");
}

// An empty field is not a problem, yet it leaves nothing to add: no message shows and the button
// is disabled. Anything else that cannot be parsed, even blanks alone, brings up the message.
TEST_F(JournalEditorTest, DepthProblemsShowUntilTheTextIsAcceptable) {
    open();
    auto& depth = child<QLineEdit>("depthField");
    auto& add = child<QPushButton>("addMeasurementButton");
    EXPECT_FALSE(shows("depthProblem"));
    EXPECT_FALSE(add.isEnabled());
    EXPECT_EQ(depth.accessibleName(), "New measurement depth in inches");
    EXPECT_EQ(child<QLabel>("unitWord").text(), "in");

    test::type(depth, "  ");
    EXPECT_TRUE(shows("depthProblem"));
    EXPECT_EQ(child<QLabel>("depthProblem").text(), "Enter a number between 0 and 200 inches.");
    // Return in a refused depth adds nothing and keeps the text for correcting.
    test::pressKey(depth, Qt::Key_Return);
    EXPECT_TRUE(stored().measurements.empty());
    EXPECT_EQ(depth.text(), "  ");

    // 501 is too much in inches and in centimetres, so the message stays through the switch and
    // only its wording changes. 500 is then accepted as the exact metric limit.
    depth.setText("501");
    useMetric();
    EXPECT_EQ(child<QLabel>("depthProblem").text(), "Enter a number between 0 and 500 cm.");
    EXPECT_EQ(depth.accessibleName(), "New measurement depth in centimeters");
    EXPECT_EQ(child<QLabel>("unitWord").text(), "cm");
    depth.setText("500");
    EXPECT_FALSE(shows("depthProblem"));
    EXPECT_TRUE(add.isEnabled());
    // Clearing the field takes it back to its quiet starting state.
    depth.clear();
    EXPECT_FALSE(shows("depthProblem"));
}

// Measurements are kept sorted by time, and ones with equal times stay in the order they were
// added. The depth and method fields are emptied after each add, but the chosen time stays for the
// next one.
TEST_F(JournalEditorTest, MeasurementsStayInTimeOrderAndKeepTheTimeForTheNext) {
    open();
    const Date noon = harness.clock.now();
    measure("2,5", "ruler", noon);
    // The latest time is entered second, so the following measurements have to be inserted before
    // it instead of appended.
    measure("4", "", noon + 4 * 3600);
    // The blanks around the method are trimmed, and the lone tab in the next one leaves an empty
    // method.
    measure("3", "  board  ", noon + 2 * 3600);
    measure("3.5", "\t", noon + 2 * 3600);
    // Return in the method field adds too, at the time still chosen.
    test::type(child<QLineEdit>("depthField"), "1");
    test::pressKey(child<QLineEdit>("methodField"), Qt::Key_Return);

    // Rounding to a tenth of a millimetre removes conversion noise, so that 3.5 inches can be
    // compared exactly with 88.9.
    std::vector<std::pair<double, std::string>> shown;
    for (const auto& m : stored().measurements) {
        shown.emplace_back(std::round(m.depthMM * 10) / 10, m.method);
    }
    EXPECT_EQ(shown, (std::vector<std::pair<double, std::string>>{
                         {63.5, "ruler"}, {76.2, "board"}, {88.9, ""}, {25.4, ""}, {101.6, ""}}));
    // Index 3 is the 25.4 mm measurement added with Return. No time was chosen for it, so it
    // carries the one picked for the measurement before.
    EXPECT_EQ(stored().measurements[3].measuredAt, noon + 2 * 3600);
    EXPECT_EQ(child<QLineEdit>("depthField").text(), "");
    EXPECT_EQ(child<QLineEdit>("methodField").text(), "");
    EXPECT_FALSE(shows("noMeasurements"));

    const auto depths = editor->findChildren<QLabel*>(QStringLiteral("depth"));
    ASSERT_EQ(depths.size(), 5);
    EXPECT_EQ(depths[0]->text(), "2.5 in");
    // The label is looked up again after the switch instead of reusing the pointers found above.
    // 63.5 mm is 6.35 cm, which reads as 6.3 with one decimal.
    useMetric();
    EXPECT_EQ(editor->findChildren<QLabel*>(QStringLiteral("depth"))[0]->text(), "6.3 cm");

    // Removes the 63.5 mm measurement at noon, the earliest one, so "board" moves up to the front.
    editor->findChildren<QToolButton*>(QStringLiteral("removeMeasurement"))[0]->click();
    EXPECT_EQ(stored().measurements.size(), 4u);
    EXPECT_EQ(stored().measurements[0].method, "board");
}

// Switching the end on takes whichever is later, the start or the current time. Switching it off
// clears the end instead of keeping it for the next time.
TEST_F(JournalEditorTest, TheEndIsTheLaterOfStartAndNowWhenSwitchedOn) {
    open();
    auto& toggle = child<QCheckBox>("hasEndToggle");
    EXPECT_FALSE(shows("endedRow"));

    // The entry's start now lies an hour back, so the current time is the later of the two.
    harness.clock.advance(3600);
    toggle.setChecked(true);
    EXPECT_EQ(stored().endedAt, harness.clock.now());
    EXPECT_TRUE(shows("endedRow"));
    toggle.setChecked(false);
    EXPECT_EQ(stored().endedAt, std::nullopt);

    // A storm starting in the future ends when it starts.
    const Date later = harness.clock.now() + 86400;
    // The start moves a day ahead of the clock, so this time the start wins over the current time.
    child<QDateTimeEdit>("startedPicker").setDateTime(JournalDates::toQDateTime(later));
    EXPECT_EQ(stored().startedAt, later);
    toggle.setChecked(true);
    EXPECT_EQ(stored().endedAt, later);
    // The end never lies before the start.
    child<QDateTimeEdit>("startedPicker").setDateTime(JournalDates::toQDateTime(later + 600));
    // Moving the start 600 seconds past the existing end pulls the end along with it.
    EXPECT_EQ(stored().endedAt, later + 600);
}

// Without saved places there is no menu to offer and nothing to capture, so the menu is hidden and
// the capture button disabled.
TEST_F(JournalEditorTest, SavedPlacesOfferTheirNamesAndCapturesGroupByTime) {
    open();
    EXPECT_FALSE(shows("savedLocationMenu"));
    EXPECT_FALSE(child<QPushButton>("captureButton").isEnabled());
    harness.destroyModel();
    editor.reset();

    const auto buffalo = test::savedPlace("B&B Inn", test::buffalo);
    const auto rochester = test::savedPlace("Rochester", test::rochester);
    harness.startSettled({buffalo, rochester});
    // No entry is created here: the editor opens on the one made before the restart, which the new
    // model has loaded.
    reopen();
    auto& menu = child<QPushButton>("savedLocationMenu");
    ASSERT_TRUE(shows("savedLocationMenu"));
    ASSERT_EQ(menu.menu()->actions().size(), 2);
    // An "&" in a name shows as itself, not as a mnemonic mark.
    EXPECT_EQ(menu.menu()->actions()[0]->text(), "B&&B Inn");
    // Choosing a place fills in both its name and its coordinate. Typing in the field afterwards
    // changes only the name, so the coordinate still belongs to the chosen place.
    menu.menu()->actions()[1]->trigger();
    EXPECT_EQ(stored().placeName, "Rochester");
    EXPECT_EQ(stored().coordinate, test::rochester);
    EXPECT_EQ(child<QLineEdit>("placeField").text(), "Rochester");
    test::type(child<QLineEdit>("placeField"), " NY");
    EXPECT_EQ(stored().placeName, "Rochester NY");
    EXPECT_EQ(stored().coordinate, test::rochester);

    EXPECT_TRUE(shows("noSnapshots"));
    child<QPushButton>("captureButton").click();
    // The second capture comes ten minutes after the first. Two captures of two places make four
    // snapshots in two groups.
    harness.clock.advance(600);
    child<QPushButton>("captureButton").click();
    EXPECT_FALSE(shows("noSnapshots"));
    ASSERT_EQ(stored().snapshots.size(), 4u);
    EXPECT_EQ(editor->draft().snapshots, stored().snapshots);
    // The newest capture is on top, so the first group is the second click's, with the places in
    // their saved order.
    const auto groups = editor->findChildren<QWidget*>(QStringLiteral("snapshotGroup"));
    ASSERT_EQ(groups.size(), 2);
    const auto rows = groups[0]->findChildren<SnapshotRow*>();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->texts().front(), "B&B Inn");
    EXPECT_EQ(rows[1]->texts().front(), "Rochester");
    // The clock has not moved since the second click, so its current time is that capture's time.
    EXPECT_EQ(groups[0]->findChild<QLabel*>(QStringLiteral("captureTime"))->text().toStdString(),
              JournalDates::dateTime(harness.clock.now()));
}

// A file that cannot be imported does not hold up the others: both pictures are added, and the
// message names only the text file.
TEST_F(JournalEditorTest, DroppedFilesAreAddedExceptTheOneThatIsNoImage) {
    open();
    editor->show();
    dropFiles({picture("drift.jpg"), test::writeText(harness.dataFolder() / "notes.txt"),
               picture("plow.jpg")});
    // The copies are made on a worker; the entry gains them when they are done.
    ASSERT_TRUE(waitForPhotos());

    // The model, the draft, the disk and the grid must all agree on the photos, since the import
    // finishes outside the editor's own edits.
    ASSERT_EQ(stored().photos.size(), 2u);
    EXPECT_EQ(editor->draft().photos, stored().photos);
    EXPECT_EQ(onDisk().front().photos, stored().photos);
    EXPECT_EQ(editor->photoMessage(),
              "Not added (not a supported image, or larger than 60 MB): notes.txt");
    EXPECT_TRUE(shows("photoProblem"));
    EXPECT_EQ(editor->photoGrid()->photos(), stored().photos);

    // A clean import clears the message; removing takes the photo and its copy away.
    editor->addPhotos({picture("third.jpg")});
    ASSERT_TRUE(waitForPhotos());
    EXPECT_EQ(editor->photoMessage(), std::nullopt);
    EXPECT_FALSE(shows("photoProblem"));
    // Held by value, because removing the photo changes the stored list it is read from. The path
    // is also taken beforehand, while the photo still belongs to the entry.
    const JournalPhoto first = stored().photos.at(0);
    const auto copy = *model().journalStore().url(first);
    ASSERT_TRUE(fs::exists(copy));
    editor->removePhoto(first);
    // Two photos plus the third, less the removed one.
    EXPECT_EQ(stored().photos.size(), 2u);
    EXPECT_EQ(editor->draft().photos, stored().photos);
    // The copy goes once the journal without it is saved.
    harness.settle();
    EXPECT_FALSE(fs::exists(copy));
}

// The picker never opens at the process's working folder: first at the Pictures folder that the
// XDG user folders name, then where the last photos came from.
TEST_F(JournalEditorTest, ThePhotoPickerOpensAtPicturesThenWhereTheLastPhotosCameFrom) {
    const fs::path home = harness.dataFolder() / "home";
    fs::create_directories(home / ".config");
    fs::create_directories(home / "Bilder");
    // The picture written further down needs this folder to exist.
    fs::create_directories(harness.dataFolder() / "shots");
    {
        // The inner block closes the stream, so the line is in the file before the picker looks
        // for it.
        std::ofstream dirs(home / ".config" / "user-dirs.dirs");
        dirs << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    }
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Both variables have to point at the test's home before the picker is opened, or it would
    // start from the user's real folders.
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home / ".config").string()));
    open();
    editor->show();
    const auto openPicker = [&] {
        child<QPushButton>("addPhotosButton").click();
        // Found by object name among the editor's children, which is why the first picker is
        // deleted before the second one is opened.
        auto* picker = editor->findChild<QFileDialog*>(QStringLiteral("photoPicker"));
        EXPECT_NE(picker, nullptr);
        return picker;
    };

    QFileDialog* first = openPicker();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->directory().absolutePath().toStdString(), (home / "Bilder").string());
    // Emitting the signal stands in for the user choosing a file. It makes "shots" the folder of
    // the last photos.
    emit first->filesSelected({QString::fromStdString(picture("shots/drift.jpg").string())});
    first->close();
    delete first;
    QFileDialog* second = openPicker();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->directory().absolutePath().toStdString(),
              (harness.dataFolder() / "shots").string());
    second->close();
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// The first drag has a URL, but a remote one; the second has a local path, but only as text.
// Neither may be accepted or highlight the editor, because only URLs of local files can be
// imported.
TEST_F(JournalEditorTest, DragsOfAnythingButLocalFilesAreRefused) {
    open();
    QMimeData data;
    data.setUrls({QUrl(QStringLiteral("https://example.com/drift.jpg"))});
    QDragEnterEvent remote(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&child<QWidget>("photosSection"), &remote);
    EXPECT_FALSE(remote.isAccepted());
    QMimeData text;
    text.setText(QStringLiteral("/tmp/drift.jpg"));
    QDragEnterEvent plain(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&child<QWidget>("photosSection"), &plain);
    EXPECT_FALSE(plain.isAccepted());
    EXPECT_FALSE(editor->isDropTargeted());
}

} // namespace
} // namespace velmora
