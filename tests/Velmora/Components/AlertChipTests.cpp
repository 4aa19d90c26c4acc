/*
 * Drives an alert chip through its content and then reads its named child widgets: the colour bar,
 * the category symbol and the event label. The bar colour and symbol follow from the event's text,
 * since nothing else differs between the alerts in the table. The later tests lay out a chip at a
 * chosen width and send its label a tooltip event, to see whether a cut title is given in full.
 */
#include "Velmora/Components/AlertChip.h"
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Support/QtTestApplication.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocument>
#include <QToolTip>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Fixes the id and leaves the other fields at their defaults, so the event is the one thing that
// varies between alerts.
WeatherAlert alertOf(std::string event) {
    WeatherAlert alert;
    alert.id = "urn:oid:2.49.0.1.840.0.1";
    alert.event = std::move(event);
    return alert;
}

QColor hex(const char* text) {
    return QColor(QStringLiteral("#") + QString::fromLatin1(text));
}

TEST(AlertChipTests, BarAndSymbolFollowTheHazardStyleOfTheEvent) {
    struct Case {
        const char* event;
        QColor bar;
        const char* symbol;
    };
    // The last row differs from the first only in letter case: it gets another bar colour, B22222
    // instead of FF0000, yet the same symbol. So the colour lookup depends on case, while the
    // choice of symbol for this title does not.
    const Case cases[] = {
        {"Tornado Warning", hex("FF0000"), "exclamationmark.triangle.fill"},
        {"Tornado Watch", hex("FFFF00"), "eye.fill"},
        {"Winter Weather Advisory", hex("7B68EE"), "exclamationmark.circle.fill"},
        {"Special Weather Statement", hex("FFE4B5"), "info.circle.fill"},
        {"Air Quality Alert", hex("A9A9A9"), "info.circle.fill"},
        {"tornado warning", hex("B22222"), "exclamationmark.triangle.fill"},
    };
    AlertChip chip;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        chip.setContent({.alert = alertOf(c.event), .compact = true});
        EXPECT_EQ(chip.findChild<QWidget*>("colorBar")->palette().color(QPalette::Window), c.bar);
        EXPECT_EQ(chip.findChild<SymbolView*>("categorySymbol")->symbol(), c.symbol);
        EXPECT_EQ(chip.findChild<QLabel*>("event")->text(), QString::fromUtf8(c.event));
        EXPECT_EQ(chip.accessibleName(), QString::fromUtf8(c.event));
    }
}

TEST(AlertChipTests, CompactChipUsesTheSmallerSemiboldFont) {
    AlertChip full({.alert = alertOf("Lake Effect Snow Warning"), .compact = false});
    AlertChip compact({.alert = alertOf("Lake Effect Snow Warning"), .compact = true});
    const QFont fullFont = full.findChild<QLabel*>("event")->font();
    const QFont compactFont = compact.findChild<QLabel*>("event")->font();
    EXPECT_LT(compactFont.pointSizeF(), fullFont.pointSizeF());
    EXPECT_EQ(fullFont.weight(), QFont::DemiBold);
    EXPECT_EQ(compactFont.weight(), QFont::DemiBold);
}

TEST(AlertChipTests, EventIsPlainTextOnOneLineThatMayBeNarrowed) {
    AlertChip chip({.alert = alertOf("<i>Storm</i> Warning"), .compact = false});
    const auto* event = chip.findChild<QLabel*>("event");
    EXPECT_EQ(event->textFormat(), Qt::PlainText);
    EXPECT_FALSE(event->wordWrap());
    // A minimum width below the preferred one lets a layout squeeze the chip, which is what makes
    // a cut title possible.
    EXPECT_LT(chip.minimumSizeHint().width(), chip.sizeHint().width());
    EXPECT_EQ(chip.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

// A title cut short shows whole in its tooltip; one that fits has none.
TEST(AlertChipTests, ACutTitleShowsWholeInItsTooltip) {
    WeatherAlert alert;
    alert.event = "Winter Weather Advisory";
    for (const int width : {90, 600}) {
        SCOPED_TRACE(width);
        AlertChip chip({.alert = alert, .compact = true});
        chip.resize(width, chip.sizeHint().height());
        chip.show();
        test::drainEvents();
        auto* event = chip.findChild<QLabel*>("event");
        // Sending the help event directly stands in for hovering, so the result doesn't depend on
        // the pointer or on tooltip delays.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), event->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(event, &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(),
                  width < 200 ? QStringLiteral("Winter Weather Advisory") : QString());
        // The tooltip is shared by the whole application, so one left over from the 90-wide pass
        // could still be visible in the 600-wide pass, which expects none.
        QToolTip::hideText();
        test::drainEvents();
        EXPECT_EQ(chip.accessibleName(), QStringLiteral("Winter Weather Advisory"));
    }
}

// A cut title that reads as markup shows in its tooltip as written.
TEST(AlertChipTests, ACutTitleThatReadsAsMarkupShowsAsWritten) {
    const std::string title = "<b>Winter</b> Weather Advisory";
    WeatherAlert alert;
    alert.event = title;
    AlertChip chip({.alert = alert, .compact = true});
    chip.resize(90, chip.sizeHint().height());
    chip.show();
    test::drainEvents();
    auto* event = chip.findChild<QLabel*>("event");
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), event->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(event, &help);
    ASSERT_TRUE(QToolTip::isVisible());
    // The tooltip's text is parsed as HTML and turned back into plain text, which gives what a
    // reader would see. Had the title been passed on unescaped, its tags would vanish and leave
    // "Winter Weather Advisory".
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    EXPECT_EQ(shown.toPlainText().toStdString(), title);
    QToolTip::hideText();
    test::drainEvents();
}

} // namespace
} // namespace velmora
