/*
 * Checks the menu bar that AppCommands builds: its titles, shortcuts and states, and what each
 * choice does to the AppModel. Every test makes a Menus object, which sets the fake answers, saves
 * the places, starts and settles the model, and then builds the menus, in that order. Tests find
 * items by the title a user reads, trigger them, let the model settle, and compare the model or
 * the menu's new look. Many also change the model directly, because the menus must follow changes
 * from any side.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/App/RadarController.h"
#include "Velmora/Shell/AppCommands.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/KeyInput.h"
#include "Velmora/Support/Places.h"
#include "Velmora/Support/QtTestApplication.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::buffalo;
using test::rochester;
const Coordinate erie{42.1292, -80.0851};

// Frames run from oldest to newest, 300 seconds apart, so the last index is the latest frame. A
// count of 0 gives a timeline that loaded but is empty.
RadarTimeline timelineOf(int frameCount) {
    RadarTimeline timeline;
    for (int index = 0; index < frameCount; ++index) {
        timeline.available.push_back(Date(760000000 + 300.0 * index));
    }
    timeline.frames = timeline.available;
    return timeline;
}

// A menu text as the user reads it: the mnemonic mark gone, a doubled "&" shown once.
QString withoutMnemonic(const QString& text) {
    QString plain;
    for (qsizetype at = 0; at < text.size(); ++at) {
        // Skips the mark and then copies the next character whatever it is: "&File" becomes "File"
        // and "Rochester && Co" becomes "Rochester & Co". A lone "&" at the very end has nothing
        // to mark and is kept.
        if (text[at] == u'&' && at + 1 < text.size()) {
            ++at;
        }
        plain += text[at];
    }
    return plain;
}

// One visible item as a line: its title (with its mnemonic mark), its shortcut, and its state
// where it has one.
std::string describe(const QAction& item) {
    if (item.isSeparator()) {
        return "----";
    }
    std::string line = item.text().toStdString();
    if (!item.shortcut().isEmpty()) {
        // The portable form spells a shortcut the same in every language and on every platform, so
        // the expected lines can be fixed texts.
        line += "  " + item.shortcut().toString(QKeySequence::PortableText).toStdString();
    }
    if (item.isCheckable()) {
        line += item.isChecked() ? "  [on]" : "  [off]";
    }
    // Only the disabled state is written out, so a line without a note stands for an enabled item.
    if (!item.isEnabled()) {
        line += "  (disabled)";
    }
    return line;
}

// The menus on a model with fake services.
class Menus {
public:
    // Starts the model on the given places (the first is selected) with a radar timeline of
    // `frameCount` frames, or one that failed to load, then builds the menus.
    void start(const std::vector<SavedLocation>& places, std::optional<int> frameCount = 0) {
        // All answers must be in place before the model starts, since it begins loading then. The
        // radar answer set next takes the place of the general one.
        harness.live.answerEverything();
        harness.sample.answerEverything();
        // No count and a count of 0 are different cases: the first makes the timeline request fail
        // with a 503, the second succeeds without frames.
        if (frameCount) {
            harness.live.radar->timelines.succeedAll(test::fetched(timelineOf(*frameCount)));
        } else {
            harness.live.radar->timelines.answerAll(
                [](const std::monostate&) -> Fetched<RadarTimeline> {
                    throw WeatherError::http(503);
                });
        }
        if (!places.empty()) {
            // Saved before the start, so that the model finds the places when it loads.
            harness.saveLocations(places);
        }
        model = &harness.startModel();
        harness.settle();
        // Built after settling, so the menus first see a model whose places and timeline have
        // already been answered.
        commands = std::make_unique<AppCommands>(*model, menuBar);
    }

    QMenu& menu(const char* title) const {
        for (QAction* item : menuBar.actions()) {
            if (item->menu() != nullptr &&
                withoutMnemonic(item->menu()->title()) == QLatin1String(title)) {
                return *item->menu();
            }
        }
        // Throws instead of returning null, so a missing menu fails the test with its name.
        throw std::runtime_error(std::string("No menu ") + title);
    }

    std::vector<std::string> lines(const char* menuTitle) const {
        std::vector<std::string> result;
        for (const QAction* item : menu(menuTitle).actions()) {
            // Hidden items are left out, so a test compares what the user would see in the open
            // menu.
            if (item->isVisible()) {
                result.push_back(describe(*item));
            }
        }
        return result;
    }

    // The visible item whose title starts with `title`.
    QAction& item(const char* menuTitle, const QString& title) const {
        // The first match wins, so the start of the title must be long enough to be unique among
        // the visible items. "Show" does for the Location menu, but the Radar menu has several
        // such titles.
        for (QAction* candidate : menu(menuTitle).actions()) {
            if (candidate->isVisible() && withoutMnemonic(candidate->text()).startsWith(title)) {
                return *candidate;
            }
        }
        throw std::runtime_error("No item " + title.toStdString());
    }

    void choose(const char* menuTitle, const QString& title) {
        item(menuTitle, title).trigger();
        // Lets the saves and loads that the choice started finish before the test looks at the
        // result.
        harness.settle();
    }

    test::AppModelHarness harness;
    QMenuBar menuBar;
    AppModel* model = nullptr;
    // Declared last so that it is destroyed first, before the menu bar and the model it was given.
    std::unique_ptr<AppCommands> commands;
};

TEST(AppCommands, MenusHoldEveryItemWithItsShortcutInOrder) {
    Menus m;
    // Two places with the first one selected give a disabled "Move Up" and an enabled "Move Down",
    // and three frames are enough to enable every playback item.
    m.start({test::savedPlace("Buffalo", buffalo), test::savedPlace("Rochester", rochester)}, 3);

    std::vector<std::string> titles;
    for (const QAction* item : m.menuBar.actions()) {
        titles.push_back(item->text().toStdString());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&View", "&Radar", "&Location"}));
    EXPECT_EQ(m.lines("File"), (std::vector<std::string>{"&New Location…  Ctrl+N",
                                                         "New &Storm Entry  Ctrl+Shift+N"}));
    EXPECT_EQ(m.lines("View"),
              (std::vector<std::string>{"&Map  Ctrl+1", "&Lake Effect  Ctrl+2", "&Alerts  Ctrl+3",
                                        "Storm &Journal  Ctrl+4", "----",
                                        "Hide &Inspector  Ctrl+Alt+I", "&Refresh Now  Ctrl+R",
                                        "----", "Use &Sample Data  [off]", "----"}));
    EXPECT_EQ(m.lines("Radar"),
              (std::vector<std::string>{"&Play Loop  Ctrl+Alt+P", "Pre&vious Frame  Ctrl+[",
                                        "&Next Frame  Ctrl+]", "La&test Frame  Ctrl+Shift+]",
                                        "----", "Show &Radar  [on]", "Show Alert &Areas  [on]",
                                        "Show Storm Rep&orts  [on]", "----",
                                        "Show &Western New York  Ctrl+0"}));
    EXPECT_EQ(m.lines("Location"),
              (std::vector<std::string>{
                  "&Show “Buffalo” on Map  Ctrl+Alt+M", "&Rename…  Ctrl+Shift+E", "----",
                  "Move &Up  Ctrl+Shift+Up  (disabled)", "Move &Down  Ctrl+Shift+Down", "----",
                  "R&emove “Buffalo”  Ctrl+Shift+Backspace"}));
}

// The keyboard way into the menus, as in other desktop applications.
TEST(AppCommands, EachMenuOpensByItsAltLetterAndByF10) {
    Menus m;
    m.start({test::savedPlace("Buffalo", buffalo)});
    // Key presses need an active window to open a menu.
    test::activate(m.menuBar);
    const auto opens = [&](const char* title, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        SCOPED_TRACE(title);
        QMenu& menu = m.menu(title);
        // Shows that the key opens the menu and that it wasn't still open from the step before. A
        // failure ends this lambda, not the whole test.
        ASSERT_FALSE(menu.isVisible());
        test::pressKey(m.menuBar, key, modifiers);
        EXPECT_TRUE(menu.isVisible());
        // Closed and drained before the next key, which an open menu would otherwise take for
        // itself.
        menu.close();
        test::drainEvents();
    };
    opens("File", Qt::Key_F, Qt::AltModifier);
    opens("View", Qt::Key_V, Qt::AltModifier);
    opens("Radar", Qt::Key_R, Qt::AltModifier);
    opens("Location", Qt::Key_L, Qt::AltModifier);
    // F10 alone opens the first menu in the bar.
    opens("File", Qt::Key_F10, Qt::NoModifier);
}

TEST(AppCommands, PlaybackItemsFollowTheNumberOfFrames) {
    struct Case {
        const char* name;
        std::optional<int> frames;
        bool play;
        bool step;
    };
    // Playing needs at least two frames and stepping at least one, so a single frame disables the
    // loop but leaves the step items enabled.
    const Case cases[] = {
        {"timeline failed to load", std::nullopt, false, false},
        {"timeline without frames", 0, false, false},
        {"one frame", 1, false, true},
        {"two frames", 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new set for each case, because the timeline's answer has to be chosen before the model
        // starts.
        Menus m;
        m.start({}, c.frames);
        EXPECT_EQ(m.item("Radar", "Play Loop").isEnabled(), c.play);
        EXPECT_EQ(m.item("Radar", "Previous Frame").isEnabled(), c.step);
        EXPECT_EQ(m.item("Radar", "Next Frame").isEnabled(), c.step);
        EXPECT_EQ(m.item("Radar", "Latest Frame").isEnabled(), c.step);
    }
}

TEST(AppCommands, PlaybackItemsFollowATimelineThatArrivesLater) {
    Menus m;
    m.start({}, std::nullopt);
    ASSERT_FALSE(m.item("Radar", "Play Loop").isEnabled());

    // Replaces the failing answer, but the model asks again only with the refresh below. The menus
    // aren't built anew, so the items must enable themselves.
    m.harness.live.radar->timelines.succeedAll(test::fetched(timelineOf(4)));
    m.model->radar()->refreshTimeline();
    m.harness.settle();

    EXPECT_TRUE(m.item("Radar", "Play Loop").isEnabled());
    EXPECT_TRUE(m.item("Radar", "Latest Frame").isEnabled());
}

TEST(AppCommands, LoopItemSwitchesTitleAndLatestFrameStopsOnTheNewest) {
    Menus m;
    m.start({}, 3);
    RadarController& radar = *m.model->radar();

    m.choose("Radar", "Play Loop");
    EXPECT_TRUE(radar.isPlaying());
    // Of the three frames, indexes 0 to 2, the loop begins with the oldest.
    EXPECT_EQ(radar.frameIndex(), 0);
    // The lookup would throw if the title hadn't changed. The shortcut stays the same, so one key
    // both starts and pauses.
    EXPECT_EQ(describe(m.item("Radar", "Pause Loop")), "&Pause Loop  Ctrl+Alt+P");

    // Stepping stops the loop and moves on from the frame shown, from 0 to 1, and the next step
    // goes back to 0.
    m.choose("Radar", "Next Frame");
    EXPECT_FALSE(radar.isPlaying());
    EXPECT_EQ(radar.frameIndex(), 1);
    m.choose("Radar", "Previous Frame");
    EXPECT_EQ(radar.frameIndex(), 0);

    m.choose("Radar", "Play Loop");
    m.choose("Radar", "Latest Frame");
    EXPECT_FALSE(radar.isPlaying());
    // Index 2 is the last of three frames, so the jump lands on the newest and the loop is
    // stopped.
    EXPECT_EQ(radar.frameIndex(), 2);
    EXPECT_EQ(m.item("Radar", "Play Loop").text(), "&Play Loop");
}

TEST(AppCommands, WithoutSelectionTheLocationMenuHoldsOnlyADisabledNote) {
    // Comparing the whole list with this one line also shows that the usual items are hidden and
    // not merely disabled.
    const std::vector<std::string> note{"No Location Selected  (disabled)"};
    Menus empty;
    empty.start({});
    EXPECT_EQ(empty.lines("Location"), note);

    Menus unselected;
    unselected.start({test::savedPlace("Erie", erie)});
    // Starting with a place selects it, so the selection is cleared here, after the menus were
    // built, and they must change in response.
    unselected.model->setSelectedLocationID(std::nullopt);
    EXPECT_EQ(unselected.lines("Location"), note);
}

TEST(AppCommands, MoveItemsAreEnabledWhereThePlaceCanMove) {
    struct Case {
        const char* name;
        int placeCount;
        // A zero-based index into the places, so it must stay below placeCount.
        int selected;
        bool up;
        bool down;
    };
    const Case cases[] = {
        {"first of three", 3, 0, false, true},
        {"middle of three", 3, 1, true, true},
        {"last of three", 3, 2, true, false},
        {"only place", 1, 0, false, false},
    };
    // One coordinate per place, so a case can have at most three places.
    const Coordinate coordinates[] = {buffalo, rochester, erie};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SavedLocation> places;
        for (int index = 0; index < c.placeCount; ++index) {
            places.push_back(
                test::savedPlace("Place " + std::to_string(index), coordinates[index]));
        }
        Menus m;
        m.start(places);
        // The start selects the first place. Choosing another one here makes the menu work out
        // both move items again.
        m.model->setSelectedLocationID(places[c.selected].id);
        EXPECT_EQ(m.item("Location", "Move Up").isEnabled(), c.up);
        EXPECT_EQ(m.item("Location", "Move Down").isEnabled(), c.down);
    }
}

TEST(AppCommands, LocationItemsActOnTheCurrentSelection) {
    const auto first = test::savedPlace("Buffalo", buffalo);
    const auto second = test::savedPlace("Rochester & Co", rochester);
    Menus m;
    m.start({first, second});
    AppModel& model = *m.model;
    model.setSelectedLocationID(second.id);
    // Shown as written: the "&" is no mnemonic mark.
    EXPECT_EQ(m.item("Location", "Show").text(), "&Show “Rochester && Co” on Map");

    // Leaves the map first, so that the section check below proves the item brought it back.
    model.setSection(AppModel::Section::alerts);
    m.choose("Location", "Show");
    EXPECT_EQ(model.section(), AppModel::Section::map);
    ASSERT_TRUE(model.mapFocus().has_value());
    EXPECT_EQ(model.mapFocus()->center.latitude, rochester.latitude);
    EXPECT_EQ(model.mapFocus()->center.longitude, rochester.longitude);
    // A single place gets a closer view than the 2.6 degrees used for the whole region.
    EXPECT_EQ(model.mapFocus()->spanDegrees, 0.9);

    m.choose("Location", "Rename…");
    EXPECT_EQ(model.renamingLocation(), second);

    // Rochester goes from index 1 to 0 and stays selected, so "Move Up" is now disabled and "Move
    // Down" enabled, the reverse of before.
    m.choose("Location", "Move Up");
    ASSERT_EQ(model.locations().size(), 2u);
    EXPECT_EQ(model.locations()[0].id, second.id);
    EXPECT_FALSE(m.item("Location", "Move Up").isEnabled());
    EXPECT_TRUE(m.item("Location", "Move Down").isEnabled());

    m.choose("Location", "Remove");
    ASSERT_EQ(model.locations().size(), 1u);
    EXPECT_EQ(model.locations()[0].id, first.id);
    // The removed place was the selected one. The selection passes to the place that is left, and
    // the menu must name Buffalo again.
    const auto selected = model.selectedLocation();
    ASSERT_TRUE(selected.has_value());
    EXPECT_EQ(m.lines("Location").back(), "R&emove “Buffalo”  Ctrl+Shift+Backspace");
}

TEST(AppCommands, WesternNewYorkMovesTheMapEachTimeItIsChosen) {
    Menus m;
    m.start({});
    AppModel& model = *m.model;
    // Starts away from the map, so the item has to switch the page as well as move the focus.
    model.setSection(AppModel::Section::journal);
    int focusChanges = 0;
    QObject::connect(&model, &AppModel::mapFocusChanged, [&focusChanges] { ++focusChanges; });

    m.choose("Radar", "Show Western New York");
    // A copy, so the second choice can't change it before the two are compared.
    const auto firstFocus = model.mapFocus();
    m.choose("Radar", "Show Western New York");

    EXPECT_EQ(model.section(), AppModel::Section::map);
    EXPECT_EQ(focusChanges, 2);
    ASSERT_TRUE(firstFocus && model.mapFocus());
    // Both choices ask for the same centre and span. The token is what tells them apart, so a user
    // who has moved the map away is brought back the second time too.
    EXPECT_NE(firstFocus->token, model.mapFocus()->token);
    EXPECT_EQ(model.mapFocus()->center.latitude, 42.75);
    EXPECT_EQ(model.mapFocus()->center.longitude, -78.75);
    EXPECT_EQ(model.mapFocus()->spanDegrees, 2.6);
}

TEST(AppCommands, PageItemsShowTheirPageAndAnnounceOnlyChanges) {
    Menus m;
    m.start({});
    AppModel& model = *m.model;
    int sectionChanges = 0;
    QObject::connect(&model, &AppModel::sectionChanged, [&sectionChanges] { ++sectionChanges; });

    m.choose("View", "Storm Journal");
    EXPECT_EQ(model.section(), AppModel::Section::journal);
    m.choose("View", "Storm Journal");
    // Choosing the page already shown sends no signal, so two choices make one change.
    EXPECT_EQ(sectionChanges, 1);

    m.choose("File", "New Location…");
    EXPECT_TRUE(model.showAddLocation());
    // Opening the add sheet leaves the page underneath as it was.
    EXPECT_EQ(model.section(), AppModel::Section::journal);

    m.choose("View", "Lake Effect");
    EXPECT_EQ(model.section(), AppModel::Section::lakeEffect);
}

TEST(AppCommands, InspectorItemTitleFollowsTheInspectorWhateverChangesIt) {
    Menus m;
    m.start({});
    m.choose("View", "Hide Inspector");
    EXPECT_FALSE(m.model->showInspector());
    // The title names what a click will do, so it reads "Show" while the inspector is hidden.
    EXPECT_EQ(describe(m.item("View", "Show Inspector")), "Show &Inspector  Ctrl+Alt+I");

    // Changed on the model and not through the menu; the title must follow all the same.
    m.model->setShowInspector(true);
    EXPECT_EQ(m.item("View", "Hide Inspector").text(), "Hide &Inspector");
}

TEST(AppCommands, SampleDataItemSwitchesTheModeBothWays) {
    Menus m;
    m.start({});
    m.choose("View", "Use Sample Data");
    EXPECT_TRUE(m.model->isSampleMode());
    EXPECT_TRUE(m.item("View", "Use Sample Data").isChecked());

    m.choose("View", "Use Sample Data");
    EXPECT_FALSE(m.model->isSampleMode());
    EXPECT_FALSE(m.item("View", "Use Sample Data").isChecked());

    // Switched without the menu this time, so the tick has to come from the model's state and not
    // from the item's own click.
    m.model->setSampleMode(true);
    m.harness.settle();
    EXPECT_TRUE(m.item("View", "Use Sample Data").isChecked());
}

TEST(AppCommands, LayerItemsFlipOneSettingAndSaveIt) {
    struct Case {
        const char* title;
        bool AppSettings::*flag;
    };
    const Case cases[] = {
        {"Show Radar", &AppSettings::showRadar},
        {"Show Alert Areas", &AppSettings::showAlertAreas},
        {"Show Storm Reports", &AppSettings::showStormReports},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case starts from default settings, so a flag flipped by the case before can't show
        // up here.
        Menus m;
        m.start({});
        m.choose("Radar", c.title);

        // The defaults with one flag turned off. Comparing the whole settings, in the model and on
        // disk, shows that the item changed no other field.
        AppSettings expected;
        expected.*(c.flag) = false;
        EXPECT_EQ(m.model->settings(), expected);
        EXPECT_FALSE(m.item("Radar", c.title).isChecked());
        const auto saved =
            JSONFileStore<AppSettings>(m.harness.dataFolder() / "settings.json").load({});
        EXPECT_EQ(saved.first, expected);

        m.choose("Radar", c.title);
        // The second choice undoes the first completely, bringing back the plain defaults.
        EXPECT_EQ(m.model->settings(), AppSettings());
        EXPECT_TRUE(m.item("Radar", c.title).isChecked());
    }
}

TEST(AppCommands, NewStormEntryAddsAnEntryAndShowsTheJournal) {
    Menus m;
    m.start({});
    m.choose("File", "New Storm Entry");
    // The journal starts empty here, so a size of one means the choice added a single entry.
    EXPECT_EQ(m.model->journal().size(), 1u);
    EXPECT_EQ(m.model->section(), AppModel::Section::journal);
}

} // namespace
} // namespace velmora
