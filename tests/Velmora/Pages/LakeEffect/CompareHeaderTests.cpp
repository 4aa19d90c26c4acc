#include "Velmora/Pages/LakeEffect/CompareHeader.h"
#include "Velmora/Support/QtTestApplication.h"

#include <QStandardItemModel>
#include <QStyleOptionHeader>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Reads the title the header hands the style for a section.
class ReadHeader : public CompareHeader {
public:
    QString shownTitle(int section) const {
        QStyleOptionHeader option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, section);
        return option.text;
    }
};

// Only the sorted column's title gives way to the arrow, and only when it has to.
TEST(CompareHeader, TheSortedTitleIsCutBeforeTheArrowInsteadOfUnderIt) {
    QStandardItemModel titles(1, 2);
    titles.setHorizontalHeaderLabels({QStringLiteral("Temp"), QStringLiteral("Top alert")});
    ReadHeader header;
    header.setModel(&titles);
    header.setSortIndicatorShown(true);
    header.resize(400, 24);
    header.resizeSection(0, 56);
    header.resizeSection(1, 300);
    header.show();
    test::drainEvents();

    header.setSortIndicator(-1, Qt::AscendingOrder);
    EXPECT_EQ(header.shownTitle(0), QStringLiteral("Temp"));
    header.setSortIndicator(0, Qt::AscendingOrder);
    EXPECT_TRUE(header.shownTitle(0).endsWith(QChar(0x2026))) << header.shownTitle(0).toStdString();
    header.setSortIndicator(1, Qt::DescendingOrder);
    EXPECT_EQ(header.shownTitle(1), QStringLiteral("Top alert"));
    EXPECT_EQ(header.shownTitle(0), QStringLiteral("Temp"));
}

} // namespace
} // namespace velmora
