/*
 * Checks a labelled value row through its named child widgets: what accessibility reads out, where
 * the symbol and label sit, when texts wrap, and which colours and alignment they get. Rows are
 * built from a content struct. Tests that measure geometry size and show the row and then drain
 * events, because child positions and heights are only settled once the layout has run.
 */
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Components/ValueRow.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Theme/Theme.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(ValueRowTests, IsReadAsItsLabelThenItsValueWithTheNote) {
    struct Case {
        const char* name;
        std::optional<std::string> note;
        const char* spoken;
    };
    const Case cases[] = {
        {"with a note", "Wind chill calculated from observed temperature and wind (NWS formula)",
         "12°, Wind chill calculated from observed temperature and wind (NWS formula)"},
        {"without a note", std::nullopt, "12°"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ValueRow row({.label = "Feels like", .value = "12°", .note = c.note});
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&row);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Feels like"));
        EXPECT_EQ(element->text(QAccessible::Value), QString::fromUtf8(c.spoken));
        const auto* note = row.findChild<QLabel*>("note");
        // The note label exists in both cases and is only hidden without a note. The row is never
        // shown here, so isVisible() would be false either way; isHidden() tells the explicit
        // hiding apart.
        EXPECT_EQ(!note->isHidden(), c.note.has_value());
        if (c.note) {
            EXPECT_EQ(note->text().toStdString(), *c.note);
        }
        EXPECT_EQ(row.findChild<QLabel*>("value")->text(), QString::fromUtf8("12°"));
    }
}

TEST(ValueRowTests, LabelStartsAtTheLeadingEdgeWithoutASymbol) {
    ValueRow row({.label = "Humidity", .value = "81%"});
    row.resize(300, row.sizeHint().height());
    row.show();
    test::drainEvents();
    EXPECT_TRUE(row.findChild<SymbolView*>("symbol")->isHidden());
    EXPECT_EQ(row.findChild<QLabel*>("label")->x(), 0);

    // The same row takes new content, so the hidden symbol has to come back and push the label
    // aside.
    row.setContent({.label = "Humidity", .value = "81%", .systemImage = "wind"});
    test::drainEvents();
    const auto* symbol = row.findChild<SymbolView*>("symbol");
    EXPECT_FALSE(symbol->isHidden());
    EXPECT_EQ(symbol->width(), 18);
    EXPECT_EQ(symbol->color(), Theme::secondaryLabel(row.palette()));
    EXPECT_GE(row.findChild<QLabel*>("label")->x(), 18);
}

// An inspector-wide row has room for each text on one line; only a narrow one wraps.
TEST(ValueRowTests, TextsWrapOnlyWhenTheRowIsTooNarrow) {
    ValueRow row(
        {.label = "Chance of precip., 24 h", .value = "80%", .note = "Calculated (NWS formula)"});
    // Height of one text line in that label's own font, since the three texts need not share a
    // font.
    const auto lineHeight = [&](const char* name) {
        return QFontMetrics(row.findChild<QLabel*>(name)->font()).height();
    };
    row.resize(330, row.heightForWidth(330));
    row.show();
    test::drainEvents();
    for (const char* name : {"label", "value", "note"}) {
        SCOPED_TRACE(name);
        // Less than two line heights means one line, with room left for margins.
        EXPECT_LT(row.findChild<QLabel*>(name)->height(), 2 * lineHeight(name));
    }

    row.resize(150, row.heightForWidth(150));
    test::drainEvents();
    // At 150 pixels only the label is required to wrap.
    EXPECT_GE(row.findChild<QLabel*>("label")->height(), 2 * lineHeight("label"));
}

TEST(ValueRowTests, LabelAndNoteAreSecondaryAndTheValueIsTrailing) {
    ValueRow row({.label = "Pressure", .value = "30.12 inHg", .note = "Rising"});
    const QColor secondary = Theme::secondaryLabel(row.palette());
    EXPECT_EQ(row.findChild<QLabel*>("label")->palette().color(QPalette::WindowText), secondary);
    EXPECT_EQ(row.findChild<QLabel*>("note")->palette().color(QPalette::WindowText), secondary);
    // alignment() is a set of flags, so the bit is tested and a vertical flag may be present too.
    EXPECT_TRUE(row.findChild<QLabel*>("value")->alignment() & Qt::AlignRight);
}

} // namespace
} // namespace velmora
