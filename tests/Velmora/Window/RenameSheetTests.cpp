/*
 * Drives the rename sheet through its child widgets, found by object name, and checks each outcome
 * both in the dialog's result and in the name the model then holds. The fixture saves one place,
 * "Buffalo", and then starts the model on it. Tests build a sheet on that model, change the text
 * in its field and leave by a button or a key. Key events and clicks are delivered directly, so
 * the results are read in the very next lines.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Window/RenameSheet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <string>

namespace velmora {
namespace {

class RenameSheetTests : public testing::Test {
protected:
    test::AppModelHarness harness;
    SavedLocation place = test::savedPlace("Buffalo", {42.8864, -78.8784});

    // Saving comes before starting so that the model lists the place from the beginning.
    // savedName() takes front() of that list, which needs at least one entry.
    void SetUp() override {
        harness.saveLocations({place});
        harness.startModel();
    }
    AppModel& model() { return harness.model(); }
    std::string savedName() { return model().locations().front().name; }

    static QLineEdit* field(RenameSheet& sheet) { return sheet.findChild<QLineEdit*>("name"); }
    static QPushButton* button(RenameSheet& sheet, const char* name) {
        return sheet.findChild<QPushButton*>(name);
    }
    // sendEvent returns after the key has been handled. A key that the field itself ignores
    // travels on to its parent widget, which is how Escape sent to the field can reach the dialog.
    static void press(QWidget* target, Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
};

TEST_F(RenameSheetTests, OpensWithTheCurrentNameAndItsTexts) {
    RenameSheet sheet(model(), place);
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    EXPECT_EQ(field(sheet)->text(), QStringLiteral("Buffalo"));
    EXPECT_EQ(field(sheet)->placeholderText(), QStringLiteral("Name"));
    EXPECT_EQ(field(sheet)->width(), 300);
    EXPECT_EQ(sheet.findChild<QLabel*>("title")->text(), QStringLiteral("Rename Location"));
    EXPECT_EQ(
        sheet.findChild<QLabel*>("hint")->text(),
        QStringLiteral("Weather is always looked up by the location's coordinates, not its name."));
    EXPECT_EQ(button(sheet, "cancelButton")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(button(sheet, "renameButton")->text(), QStringLiteral("Rename"));
    EXPECT_TRUE(button(sheet, "renameButton")->isDefault());
}

TEST_F(RenameSheetTests, RenameIsDisabledOnlyForHorizontalBlanks) {
    struct Case {
        const char* name;
        QString text;
        bool enabled;
    };
    // Blank here is narrower than whitespace: spaces, a tab and U+00A0 leave the button disabled,
    // while a lone line break enables it.
    const Case cases[] = {
        {"spaces", QStringLiteral("   "), false},
        {"tab and no-break space", QStringLiteral("\t\u00A0"), false},
        {"empty", QString(), false},
        {"a line break only", QStringLiteral("\n"), true},
        {"a name", QStringLiteral(" Lackawanna "), true},
    };
    RenameSheet sheet(model(), place);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field(sheet)->setText(c.text);
        EXPECT_EQ(button(sheet, "renameButton")->isEnabled(), c.enabled);
    }
}

TEST_F(RenameSheetTests, SavingHandsTheTextToTheModelAndCloses) {
    struct Case {
        const char* name;
        QString text;
        bool byReturn;
        std::string saved;
    };
    // The rows run in order on one model, so a row that changes nothing expects the name left by
    // an earlier one: "Hamburg" from the second row also stands after the third and fourth. Those
    // two still close the sheet as accepted.
    const Case cases[] = {
        {"spaces around the name are dropped", QStringLiteral("  Lackawanna  "), false,
         "Lackawanna"},
        {"Return in the field saves", QStringLiteral("Hamburg"), true, "Hamburg"},
        {"blanks by Return change nothing", QStringLiteral("   "), true, "Hamburg"},
        {"a line break by Rename changes nothing", QStringLiteral("\n"), false, "Hamburg"},
        {"100 characters keep the first 80", QString(100, QLatin1Char('x')), false,
         std::string(80, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the place as the model holds it now. The fixture's own copy keeps the name
        // "Buffalo" after the first rename.
        RenameSheet sheet(model(), model().locations().front());
        sheet.show();
        field(sheet)->setText(c.text);
        if (c.byReturn) {
            press(field(sheet), Qt::Key_Return);
        } else {
            button(sheet, "renameButton")->click();
        }
        EXPECT_EQ(savedName(), c.saved);
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
        EXPECT_FALSE(sheet.isVisible());
    }
}

TEST_F(RenameSheetTests, CancelAndEscapeChangeNothing) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        RenameSheet sheet(model(), place);
        sheet.show();
        // The edit gives the sheet something to discard; with the text untouched, a sheet that
        // saved on Cancel would pass too.
        field(sheet)->setText(QStringLiteral("Elsewhere"));
        if (escape) {
            press(field(sheet), Qt::Key_Escape);
        } else {
            button(sheet, "cancelButton")->click();
        }
        EXPECT_EQ(savedName(), "Buffalo");
        EXPECT_EQ(sheet.result(), QDialog::Rejected);
        EXPECT_FALSE(sheet.isVisible());
    }
}

} // namespace
} // namespace velmora
