/*
 * Paints single sidebar rows into an off-screen image and measures the contrast of the resulting
 * pixels, so the tests judge legibility and not exact drawing. Each test puts a row with the roles
 * it needs into a plain item model, paints it through the fixture with a chosen state and measures
 * one rectangle of the image. Those rectangles are cut for a row of 240 by 44, so a layout change
 * in the delegate can move the drawing out of them.
 */
#include "Velmora/Support/Contrast.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Theme/Icons.h"
#include "Velmora/Theme/Theme.h"
#include "Velmora/Window/SidebarDelegate.h"
#include "Velmora/Window/SidebarItemModel.h"

#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace velmora {
namespace {

using test::strongestContrast;

// The colour most pixels of `area` have other than `background`: the fill of a badge's capsule.
QColor commonestFill(const QImage& image, const QRect& area, const QColor& background) {
    // Keyed by the whole ARGB value, so each blended shade at an antialiased edge counts as its
    // own colour and does not add to the flat fill.
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel != background.rgba()) {
                ++counts[pixel];
            }
        }
    }
    // An area of nothing but background leaves the map empty and gives the end iterator, which
    // must not be read; the background itself is returned then, and a contrast check against it
    // fails.
    const auto commonest =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    return commonest == counts.end() ? background : QColor::fromRgba(commonest->first);
}

class SidebarDelegateTests : public testing::Test {
protected:
    static constexpr QSize rowSize{240, 44};
    QStandardItemModel rows;
    QListView list;
    SidebarDelegate delegate;

    // The delegate's option and `highlight()` both take their colours from the list's palette, so
    // setting it here keeps the painted and the expected accent the same.
    SidebarDelegateTests() {
        QPalette palette = list.palette();
        palette.setColor(QPalette::Highlight, Theme::accent().resolved(palette));
        palette.setColor(QPalette::HighlightedText, Qt::white);
        list.setPalette(palette);
    }

    // The model owns the item once it is appended.
    QModelIndex add(SidebarItemModel::RowKind kind) {
        auto* item = new QStandardItem;
        item->setData(static_cast<int>(kind), SidebarItemModel::RowKindRole);
        rows.appendRow(item);
        return rows.indexFromItem(item);
    }

    QImage paintSelected(const QModelIndex& index) { return paint(index, QStyle::State_Selected); }

    // Fills the image with the row's background first, so whatever the delegate leaves unpainted
    // reads as background in the contrast checks.
    QImage paint(const QModelIndex& index, QStyle::State extra) {
        QImage image(rowSize, QImage::Format_ARGB32);
        image.fill((extra & QStyle::State_Selected) != 0 ? highlight()
                                                         : list.palette().color(QPalette::Base));
        QStyleOptionViewItem option;
        // `initFrom` overwrites the rectangle, state and palette, so it comes before the row's own
        // values. The extra state is then added to what the widget gave.
        option.initFrom(&list);
        option.widget = &list;
        option.rect = QRect(QPoint(0, 0), rowSize);
        option.state |= extra | QStyle::State_Enabled;
        option.decorationSize = QSize(16, 16);
        QPainter painter(&image);
        delegate.paint(&painter, option, index);
        return image;
    }

    QColor highlight() const { return list.palette().color(QPalette::Highlight); }
};

// Text on the selection must stay readable: at least 4.5 : 1 against the accent.
TEST_F(SidebarDelegateTests, ASelectedPlaceReadsItsFailureOnTheAccent) {
    LocationRow row;
    row.name = "Buffalo";
    row.status = LocationRow::Status::failure;
    row.statusText = "You're offline";
    row.temperature = "—";
    const QModelIndex index = add(SidebarItemModel::RowKind::place);
    rows.setData(index, QVariant::fromValue(row), SidebarItemModel::LocationRowRole);
    const QImage image = paintSelected(index);
    // The lower half of the row without its margins: for a height of 44 it covers y 24 to 39,
    // below the name.
    const QRect statusLine(8, rowSize.height() / 2 + 2, 120, rowSize.height() / 2 - 6);
    EXPECT_GE(strongestContrast(image, statusLine, highlight()), 4.5);
}

TEST_F(SidebarDelegateTests, ASelectedPageDrawsItsSymbolAndBadgeReadably) {
    const QModelIndex index = add(SidebarItemModel::RowKind::page);
    rows.setData(index, QStringLiteral("Alerts"), Qt::DisplayRole);
    rows.setData(index, Icons::icon("exclamationmark.triangle"), Qt::DecorationRole);
    rows.setData(index, 3, SidebarItemModel::BadgeRole);
    const QImage image = paintSelected(index);
    // The left 28 pixels hold the symbol and the right 40, from x 200, the badge, so the title
    // between them cannot satisfy either check.
    const QRect symbol(0, 0, 28, rowSize.height());
    const QRect badge(rowSize.width() - 40, 0, 40, rowSize.height());
    EXPECT_GE(strongestContrast(image, symbol, highlight()), 4.5);
    // The count is read against its capsule, not against the row around it.
    const QColor capsule = commonestFill(image, badge, highlight());
    EXPECT_GE(test::contrast(capsule, highlight()), 3.0);
    EXPECT_GE(strongestContrast(image, badge, capsule), 4.5);
}

// The row the keyboard is on carries a ring that stands out from the list.
TEST_F(SidebarDelegateTests, TheFocusedRowShowsARing) {
    LocationRow row;
    row.name = "Buffalo";
    row.temperature = "23°";
    const QModelIndex index = add(SidebarItemModel::RowKind::place);
    rows.setData(index, QVariant::fromValue(row), SidebarItemModel::LocationRowRole);
    const QColor base = list.palette().color(QPalette::Base);
    // Three pixels wide and four short of the top and bottom, so only the upright side of the ring
    // is measured.
    const QRect leftEdge(0, 4, 3, rowSize.height() - 8);
    // The unfocused row has to blend into the list here; otherwise the second check could pass on
    // something drawn without the focus.
    EXPECT_LT(strongestContrast(paint(index, {}), leftEdge, base), 1.5);
    EXPECT_GE(strongestContrast(paint(index, QStyle::State_HasFocus), leftEdge, base), 3.0);
}

} // namespace
} // namespace velmora
