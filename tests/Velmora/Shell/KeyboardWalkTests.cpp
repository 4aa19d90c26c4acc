#include "Velmora/Shell/AppCommands.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/KeyInput.h"
#include "Velmora/Support/PresentedSheet.h"
#include "Velmora/Support/WeatherStates.h"
#include "Velmora/Window/RootView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::testNow;

// What a stop is called in the expectations: its object name, else its class.
std::string nameOf(const QWidget* widget) {
    if (widget == nullptr) {
        return "(none)";
    }
    return widget->objectName().isEmpty() ? widget->metaObject()->className()
                                          : widget->objectName().toStdString();
}

// The whole main window with its menus on fake services, driven by key presses only. The
// keys go to the window that has the focus, as the windowing system sends them.
class KeyboardWalk : public testing::Test {
protected:
    KeyboardWalk() {
        harness.clock.set(testNow);
        harness.live.answerEverything(testNow);
        // Without an end: the pages read the real clock.
        harness.live.alerts->pointAlerts.succeedAll(
            test::fetched(std::vector<WeatherAlert>{test::activeAlert(
                              "advisory", "Winter Weather Advisory", std::nullopt)},
                          testNow));
        RadarTimeline radar;
        for (int index = 0; index < 13; ++index) {
            radar.available.push_back(testNow - 300.0 * (12 - index));
        }
        radar.frames = radar.available;
        harness.live.radar->timelines.succeedAll(test::fetched(radar, testNow));
        model = &harness.startModel();
        harness.settle();
        window = std::make_unique<RootView>(*model);
        new AppCommands(*model, *window->menuBar(), window.get());
        window->resize(1360, 860);
        test::activate(*window);
        // As the application does, the welcome sheet comes to the front once it is presented.
        if (QDialog* sheet = test::presentedSheet(*window, "welcomeSheet")) {
            test::activate(*sheet);
        }
        settle();
    }

    ~KeyboardWalk() override {
        window.reset();
        test::drainEvents();
    }

    void settle() {
        test::drainEvents();
        harness.settle();
        test::drainEvents();
    }

    static QWidget* focused() { return QApplication::focusWidget(); }
    static std::string focusedName() { return nameOf(focused()); }

    QWidget& keyTarget() const {
        QWidget* target = QApplication::activeModalWidget();
        if (target == nullptr && focused() != nullptr) {
            target = focused()->window();
        }
        return target != nullptr ? *target : *window;
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        test::pressKey(keyTarget(), key, modifiers);
        settle();
    }

    void type(const QString& text) {
        QWindow* handle = keyTarget().windowHandle();
        for (const QChar character : text) {
            const int key = character.toUpper().unicode();
            qt_handleKeyEvent(handle, QEvent::KeyPress, key, Qt::NoModifier, QString(character));
            qt_handleKeyEvent(handle, QEvent::KeyRelease, key, Qt::NoModifier, QString(character));
        }
        settle();
    }

    // Presses Tab until the focus reaches the stop named `name`; the stops passed on the way,
    // that one included. Stops after a round without meeting it.
    std::vector<std::string> tabTo(const std::string& name) {
        std::vector<std::string> passed;
        for (int presses = 0; presses < 80 && focusedName() != name; ++presses) {
            press(Qt::Key_Tab);
            passed.push_back(focusedName());
        }
        return passed;
    }

    void expectTabTo(const char* name) {
        press(Qt::Key_Tab);
        EXPECT_EQ(focusedName(), name);
    }

    bool inside(const char* ancestorName) const {
        const auto* ancestor = window->findChild<QWidget*>(QString::fromLatin1(ancestorName));
        return ancestor != nullptr && focused() != nullptr && ancestor->isAncestorOf(focused());
    }

    int sidebarRow() const {
        return window->findChild<QAbstractItemView*>(QStringLiteral("sidebarList"))
            ->currentIndex()
            .row();
    }

    test::AppModelHarness harness;
    AppModel* model = nullptr;
    std::unique_ptr<RootView> window;
};

TEST_F(KeyboardWalk, FromTheWelcomeSheetToAJournalEntryByKeysAlone) {
    // The welcome sheet, Buffalo already picked: one more place picked with Space, both added
    // with Return.
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(nameOf(QApplication::activeModalWidget()), "welcomeSheet");
    tabTo("Orchard Park");
    ASSERT_EQ(focusedName(), "Orchard Park");
    press(Qt::Key_Space);
    tabTo("addButton");
    ASSERT_EQ(focusedName(), "addButton");
    EXPECT_EQ(static_cast<QAbstractButton*>(focused())->text(), QStringLiteral("Add 2 Places"));
    press(Qt::Key_Return);
    ASSERT_EQ(model->locations().size(), 2U);
    EXPECT_EQ(model->locations().front().name, "Buffalo");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The window manager gives the main window the keyboard back.
    test::activate(*window);

    // The map page's own controls come before the inspector's alert row, which Return opens.
    const std::vector<std::string> passed = tabTo("alertRow");
    ASSERT_EQ(focusedName(), "alertRow") << testing::PrintToString(passed);
    const auto layers = std::find(passed.begin(), passed.end(), "layersButton");
    EXPECT_NE(layers, passed.end()) << testing::PrintToString(passed);
    EXPECT_NE(std::find(layers, passed.end(), "frameSlider"), passed.end())
        << testing::PrintToString(passed);
    press(Qt::Key_Return);
    ASSERT_TRUE(model->presentedAlert().has_value());
    EXPECT_EQ(model->presentedAlert()->id, "advisory");
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    press(Qt::Key_Escape);
    EXPECT_FALSE(model->presentedAlert().has_value());
    test::activate(*window);

    // Each page by Ctrl+1…4; the sidebar's keyboard row follows.
    const struct {
        Qt::Key key;
        AppModel::Section section;
    } pages[] = {{Qt::Key_2, AppModel::Section::lakeEffect},
                 {Qt::Key_3, AppModel::Section::alerts},
                 {Qt::Key_4, AppModel::Section::journal},
                 {Qt::Key_1, AppModel::Section::map}};
    for (const auto& page : pages) {
        press(page.key, Qt::ControlModifier);
        EXPECT_EQ(model->section(), page.section);
        EXPECT_EQ(sidebarRow(), 1 + static_cast<int>(page.section));
    }

    // The lake-effect page's own controls come before the inspector, and its table is one stop.
    press(Qt::Key_2, Qt::ControlModifier);
    bool inspectorFirst = false;
    for (int presses = 0; presses < 40 && focusedName() != "compareTable"; ++presses) {
        press(Qt::Key_Tab);
        inspectorFirst = inspectorFirst || inside("inspector");
    }
    ASSERT_EQ(focusedName(), "compareTable");
    EXPECT_FALSE(inspectorFirst);
    press(Qt::Key_Down);
    EXPECT_EQ(focusedName(), "compareTable");
    press(Qt::Key_Tab);
    EXPECT_NE(focusedName(), "compareTable");
    press(Qt::Key_1, Qt::ControlModifier);

    // The layers panel: Space switches the focused layer.
    press(Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(nameOf(QApplication::activePopupWidget()), "layersPanel");
    tabTo("toggle");
    ASSERT_EQ(focusedName(), "toggle");
    const bool radarWasOn = model->settings().showRadar;
    press(Qt::Key_Space);
    EXPECT_NE(model->settings().showRadar, radarWasOn);
    press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // A new entry opens with its title focused, then is titled, measured and noted by Tab and
    // typing.
    press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(model->section(), AppModel::Section::journal);
    ASSERT_EQ(focusedName(), "titleField");
    // Its text is selected: typing replaces it.
    type(QStringLiteral("Band over Buffalo"));
    tabTo("depthField");
    ASSERT_EQ(focusedName(), "depthField");
    type(QStringLiteral("4.5"));
    press(Qt::Key_Return);
    tabTo("notesEditor");
    ASSERT_EQ(focusedName(), "notesEditor");
    type(QStringLiteral("Thundersnow"));
    expectTabTo("addPhotosButton");
    expectTabTo("captureButton");
    // The entry list is a stop too, before the editor.
    for (int presses = 0; presses < 30 && focusedName() != "entryList"; ++presses) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
    }
    EXPECT_EQ(focusedName(), "entryList");

    ASSERT_FALSE(model->journal().empty());
    const StormEntry& entry = model->journal().front();
    EXPECT_EQ(entry.title, "Band over Buffalo");
    EXPECT_EQ(entry.notes, "Thundersnow");
    ASSERT_EQ(entry.measurements.size(), 1U);
    EXPECT_DOUBLE_EQ(entry.measurements.front().depthMM, 4.5 * 25.4);
    // The saved file holds the notes as typed, without a tab (JSON writes one as "\t").
    QFile saved(
        QString::fromStdString((harness.dataFolder() / "Journal" / "journal.json").string()));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray file = saved.readAll();
    EXPECT_TRUE(file.contains("\"Thundersnow\""));
    EXPECT_FALSE(file.contains("\\t"));
}

} // namespace
} // namespace velmora
