#include "Velmora/Components/Divider.h"
#include "Velmora/Support/Palettes.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Theme/Theme.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// One line of the palette's hairline laid over the window, end to end, in either appearance;
// it stays one point high whatever height it is given.
TEST(DividerTests, PaintsThePalettesHairlineOverWhatLiesBelow) {
    for (const QPalette& palette : {test::lightPalette(), test::darkPalette()}) {
        Divider divider;
        divider.setPalette(palette);
        divider.resize(40, 6);
        EXPECT_EQ(divider.height(), 1);

        const QColor window = palette.color(QPalette::Window);
        QImage painted(40, 1, QImage::Format_ARGB32_Premultiplied);
        painted.fill(window);
        divider.render(&painted, QPoint(), QRegion(), QWidget::RenderFlags());
        QImage expected(1, 1, QImage::Format_ARGB32_Premultiplied);
        expected.fill(window);
        QPainter(&expected).fillRect(0, 0, 1, 1, Theme::hairline(palette));

        EXPECT_NE(expected.pixel(0, 0), QColor(window).rgba());
        EXPECT_EQ(painted.pixel(0, 0), expected.pixel(0, 0));
        EXPECT_EQ(painted.pixel(39, 0), expected.pixel(0, 0));
    }
}

} // namespace
} // namespace velmora
