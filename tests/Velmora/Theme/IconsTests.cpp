/*
 * Checks that Icons turns each name in one shared list into something drawable, whichever icon
 * theme the desktop reports, and gives null results for names it does not know. The first two
 * tests loop over the same array, so a symbol added there is covered by both. The last test pins
 * the pixel size of a tinted symbol.
 */
#include "Velmora/Theme/Icons.h"

#include <QColor>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Every symbol name the views ask for.
constexpr const char* symbolsInUse[] = {
    "antenna.radiowaves.left.and.right",
    "antenna.radiowaves.left.and.right.slash",
    "arrow.clockwise",
    "backward.frame.fill",
    "book.closed",
    "calendar",
    "checkmark.circle",
    "checkmark.circle.fill",
    "checkmark.shield",
    "circle.dashed",
    "circle.dotted",
    "clock",
    "doc.text",
    "exclamationmark.bubble",
    "exclamationmark.circle.fill",
    "exclamationmark.icloud.fill",
    "exclamationmark.triangle",
    "exclamationmark.triangle.fill",
    "eye.fill",
    "flask.fill",
    "forward.end.fill",
    "forward.frame.fill",
    "gauge.with.dots.needle.33percent",
    "hand.raised.fill",
    "info.circle",
    "info.circle.fill",
    "location",
    "location.north.fill",
    "map",
    "mappin.and.ellipse",
    "minus.circle",
    "pause.fill",
    "person.fill",
    "photo",
    "play.fill",
    "plus",
    "plus.circle",
    "ruler",
    "sidebar.right",
    "snowflake",
    "square.3.layers.3d",
    "square.grid.3x3",
    "star.fill",
    "trash",
    "wifi.slash",
    "wind",
    "wind.snow",
    "xmark.circle.fill",
};

TEST(IconsTests, EverySymbolInUseIsDrawnByTheIconTheme) {
    for (const char* symbol : symbolsInUse) {
        SCOPED_TRACE(symbol);
        const QIcon icon = Icons::icon(symbol);
        ASSERT_FALSE(icon.isNull());
        // An icon can be non-null and still have nothing to draw at a given size, so the pixmap is
        // checked as well.
        EXPECT_FALSE(icon.pixmap(16).isNull());
    }
}

// A plain X desktop reports "hicolor", and a user may name a theme that is not installed: every
// symbol must still be drawn.
TEST(IconsTests, EverySymbolResolvesWhateverThemeTheDesktopNames) {
    for (const char* desktopTheme : {"hicolor", "NoSuchTheme", ""}) {
        SCOPED_TRACE(desktopTheme);
        // The theme name is a process-wide setting, so one call covers all lookups of the inner
        // loop.
        QIcon::setThemeName(QString::fromLatin1(desktopTheme));
        for (const char* symbol : symbolsInUse) {
            SCOPED_TRACE(symbol);
            // A null icon gives a null pixmap, so this one check covers both failures.
            EXPECT_FALSE(Icons::icon(symbol).pixmap(16).isNull());
        }
    }
}

TEST(IconsTests, NameOutsideTheTableGivesNoIcon) {
    EXPECT_TRUE(Icons::icon("no.such.symbol").isNull());
    EXPECT_TRUE(Icons::icon("").isNull());
    // A miss comes back from tinting as a null pixmap, not as a blank one of 16 by 16.
    EXPECT_TRUE(Icons::tinted("no.such.symbol", 16, Qt::red, 1).isNull());
}

TEST(IconsTests, TintedSymbolHasTheAskedSizeAtThePixelRatio) {
    const QPixmap pixmap = Icons::tinted("snowflake", 12, Qt::red, 2);
    ASSERT_FALSE(pixmap.isNull());
    // QPixmap::size counts device pixels: 12 logical pixels at ratio 2 make 24.
    EXPECT_EQ(pixmap.size(), QSize(24, 24));
    EXPECT_EQ(pixmap.devicePixelRatio(), 2);
}

} // namespace
} // namespace velmora
