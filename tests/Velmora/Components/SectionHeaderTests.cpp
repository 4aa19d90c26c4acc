/*
 * Checks a section header's title, its optional accent-coloured symbol and the heading role and
 * name it presents to screen readers.
 */
#include "Velmora/Components/SectionHeader.h"
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Theme/Theme.h"

#include <QAccessible>
#include <QLabel>
#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(SectionHeaderTests, ShowsTheAccentSymbolOnlyWhenGiven) {
    SectionHeader header(
        {.title = "Observed now", .systemImage = "gauge.with.dots.needle.33percent"});
    const auto* symbol = header.findChild<SymbolView*>("symbol");
    EXPECT_FALSE(symbol->isHidden());
    EXPECT_EQ(symbol->symbol(), "gauge.with.dots.needle.33percent");
    EXPECT_EQ(symbol->color(), Theme::accent().resolved(header.palette()));
    EXPECT_EQ(header.findChild<QLabel*>("title")->text(), QStringLiteral("Observed now"));

    // Content without a systemImage must hide the symbol left by the earlier content. The child is
    // kept rather than deleted, since the same pointer is read again below.
    header.setContent({.title = "Forecast"});
    EXPECT_TRUE(symbol->isHidden());
    EXPECT_EQ(header.findChild<QLabel*>("title")->text(), QStringLiteral("Forecast"));
}

TEST(SectionHeaderTests, IsAHeadingForAssistiveTechnologies) {
    SectionHeader header(
        {.title = "Alerts for this location", .systemImage = "exclamationmark.triangle"});
    // Qt caches and owns the returned interface, so it isn't deleted here.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&header);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::Heading);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Alerts for this location"));
}

} // namespace
} // namespace velmora
