/*
 * Pins the colour values of Theme and the rule that picks between the light and dark variant. The
 * tests hand palettes to AdaptiveColor and to the Theme functions and compare the colours that
 * come back, without any widget. A palette's Window colour decides the appearance, and the faint
 * colours are derived from its WindowText colour.
 */
#include "Velmora/Support/Contrast.h"
#include "Velmora/Support/Palettes.h"
#include "Velmora/Theme/Theme.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Components run from 0 to 1, and the alpha left out defaults to 1, fully opaque.
QColor rgb(double red, double green, double blue) {
    return QColor::fromRgbF(red, green, blue);
}

struct AdaptiveCase {
    const AdaptiveColor& color;
    const char* name;
    QColor light;
    QColor dark;
};

TEST(ThemeTests, AdaptiveColoursFollowThePaletteTheyDrawWith) {
    const AdaptiveCase cases[] = {
        {Theme::accent(), "VMAccent", rgb(0.004, 0.40, 0.68), rgb(0.36, 0.78, 0.96)},
        {Theme::aging(), "VMAging", rgb(0.58, 0.36, 0.0), rgb(1.0, 0.76, 0.32)},
        {Theme::stale(), "VMStale", rgb(0.72, 0.18, 0.06), rgb(1.0, 0.52, 0.40)},
        {Theme::fresh(), "VMFresh", rgb(0.05, 0.45, 0.42), rgb(0.42, 0.86, 0.78)},
        {Theme::personal(), "VMPersonal", rgb(0.42, 0.22, 0.62), rgb(0.78, 0.66, 1.0)},
        {Theme::card(), "VMCard", rgb(0.965, 0.975, 0.988), rgb(0.075, 0.11, 0.165)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.color.name(), QString::fromLatin1(c.name));
        // QColor compares its stored 16-bit components, so a difference too small to show in 8-bit
        // colour still fails here.
        EXPECT_EQ(c.color.resolved(test::lightPalette()), c.light);
        EXPECT_EQ(c.color.resolved(test::darkPalette()), c.dark);
        EXPECT_EQ(c.color.light().alphaF(), 1.0);
        EXPECT_EQ(c.color.dark().alphaF(), 1.0);
    }
}

TEST(ThemeTests, AppearanceIsToldByTheWindowLightness) {
    struct Case {
        const char* name;
        QColor window;
        bool dark;
    };
    // The 128 grey pins the light side of the limit; the nearest dark row is 30, so the rows do
    // not fix the exact switching point.
    const Case cases[] = {
        {"light grey window", QColor(239, 239, 239), false},
        {"white window", Qt::white, false},
        {"mid grey just on the light side", QColor(128, 128, 128), false},
        {"high-contrast black window", Qt::black, true},
        {"dark grey window", QColor(30, 30, 30), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPalette palette;
        // Only this role differs between the rows, so nothing else in the palette can account for
        // a different answer.
        palette.setColor(QPalette::Window, c.window);
        EXPECT_EQ(AdaptiveColor::isDarkAppearance(palette), c.dark);
        // Ties the two functions together: the variant that resolved() picks must be the one
        // isDarkAppearance() announces.
        EXPECT_EQ(Theme::accent().resolved(palette),
                  c.dark ? Theme::accent().dark() : Theme::accent().light());
    }
}

TEST(ThemeTests, FixedColoursAreTheSameInBothAppearances) {
    EXPECT_EQ(Theme::navy(), rgb(0, 0.141, 0.298));
    EXPECT_EQ(Theme::lakeBlue(), rgb(0.004, 0.337, 0.612));
    EXPECT_EQ(Theme::waveBlue(), rgb(0.004, 0.455, 0.741));
    EXPECT_EQ(Theme::waveCyan(), rgb(0.157, 0.722, 0.933));
}

TEST(ThemeTests, HairlineAndSecondaryLabelAreTheTextColourMadeFaint) {
    for (const QPalette& palette : {test::lightPalette(), test::darkPalette()}) {
        const QColor text = palette.color(QPalette::WindowText);
        const QColor hairline = Theme::hairline(palette);
        // QColor::rgb() leaves the alpha out, so the hue is compared here and the faintness on its
        // own line.
        EXPECT_EQ(hairline.rgb(), text.rgb());
        // The tolerance is wider than one 8-bit alpha step: 0.08 stored as 20 / 255 reads back as
        // 0.078 and still passes.
        EXPECT_NEAR(hairline.alphaF(), 0.08, 0.005);
        const QColor secondary = Theme::secondaryLabel(palette);
        EXPECT_EQ(secondary.rgb(), text.rgb());
        EXPECT_NEAR(secondary.alphaF(), 0.5, 0.005);
    }
}

// Selected rows draw their texts in this colour on the accent: readable in both appearances.
TEST(ThemeTests, TextOnTheAccentIsReadableInEitherAppearance) {
    for (const QPalette& palette : {test::lightPalette(), test::darkPalette()}) {
        // The message names the appearance because this loop sets no trace of its own.
        EXPECT_GE(test::contrast(Theme::textOnAccent(palette), Theme::accent().resolved(palette)),
                  4.5)
            << (AdaptiveColor::isDarkAppearance(palette) ? "dark" : "light");
    }
}

} // namespace
} // namespace velmora
