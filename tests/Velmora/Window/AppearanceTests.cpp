/*
 * Switches the palette of one window back and forth and checks that the components on it recolour
 * their symbols, texts and dot. The fixture builds the page once and the test keeps it across the
 * switches, so it is the change that is tested and not the first colouring alone.
 */
#include "Velmora/Support/Palettes.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Theme/Theme.h"
#include "Velmora/Components/InlineState.h"
#include "Velmora/Components/SectionHeader.h"
#include "Velmora/Components/SourceLine.h"
#include "Velmora/Components/SymbolView.h"

#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// A page of components whose window switches between light and dark appearance.
class AppearanceTests : public testing::Test {
protected:
    // The member initialisers have run by now, so the three components exist; adding them to the
    // layout makes the page their parent and owner.
    AppearanceTests() {
        auto* layout = new QVBoxLayout(&page);
        layout->addWidget(header);
        layout->addWidget(failed);
        layout->addWidget(line);
    }

    QWidget page;
    SectionHeader* header = new SectionHeader({.title = "Forecast", .systemImage = "calendar"});
    InlineState* failed = new InlineState(
        {.kind = InlineState::Kind::failed, .message = "Forecast unavailable: Cancelled"});
    // Observed at 0 and read at 9000, the line is 9000 s old, which makes it stale; the text and
    // dot colours expected below rest on that.
    SourceLine* line = new SourceLine({.kind = SourceLine::Kind::observed,
                                       .time = Date(0),
                                       .timeZone = "America/New_York",
                                       .dataKind = DataKind::observation},
                                      nullptr, [] { return Date(9000); });
};

TEST_F(AppearanceTests, SwitchingAppearanceChangesEveryAdaptiveColourAtOnce) {
    // Covers the change in both directions, whichever appearance the page starts with.
    for (const bool dark : {true, false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // No events are processed between this call and the checks, so the components must
        // recolour within it.
        page.setPalette(dark ? test::darkPalette() : test::lightPalette());
        const auto pick = [&](const AdaptiveColor& color) {
            return dark ? color.dark() : color.light();
        };
        EXPECT_EQ(header->findChild<SymbolView*>("symbol")->color(), pick(Theme::accent()));
        EXPECT_EQ(failed->findChild<SymbolView*>("symbol")->color(), pick(Theme::stale()));
        EXPECT_EQ(line->findChild<QLabel*>("text")->palette().color(QPalette::WindowText),
                  pick(Theme::stale()));
        EXPECT_EQ(line->findChild<QWidget*>("freshnessDot")->palette().color(QPalette::Window),
                  pick(Theme::stale()));
        // This colour is the window's text colour made faint and not a fixed pair, so it is worked
        // out from the page's palette.
        EXPECT_EQ(failed->findChild<QLabel*>("message")->palette().color(QPalette::WindowText),
                  Theme::secondaryLabel(page.palette()));
    }
}

} // namespace
} // namespace velmora
