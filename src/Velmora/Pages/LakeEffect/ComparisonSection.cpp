#include "Velmora/Pages/LakeEffect/ComparisonSection.h"

#include "Velmora/Components/MenuText.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Components/SectionHeader.h"
#include "Velmora/Pages/LakeEffect/CompareCellDelegate.h"
#include "Velmora/Pages/LakeEffect/CompareHeader.h"
#include "Velmora/Pages/LakeEffect/CompareTableModel.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

namespace velmora {
namespace {

Qt::SortOrder qtOrder(SortOrder::Direction direction) {
    return direction == SortOrder::Direction::ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
}

using Column = CompareTableModel::Column;

// What the widest usual value of a column needs in the table's font; 0 where the ideal width
// serves and longer texts are cut.
int contentWidth(Column column, const WeatherFormatter& formatter, const QFontMetrics& metrics) {
    constexpr double strongWindKmh = 160;
    constexpr double coldCelsius = -40;
    constexpr int shortestBar = 24;
    const auto width = [&metrics](const std::string& text) {
        return metrics.horizontalAdvance(QString::fromStdString(text));
    };
    switch (column) {
    case Column::wind:
        return CompareCellDelegate::arrowWidth + width(formatter.wind(247.5, strongWindKmh));
    case Column::gust:
        return width(formatter.speed(strongWindKmh));
    case Column::temperature:
        return width(formatter.temperature(coldCelsius, false));
    case Column::snow24:
    case Column::snow24to48:
        return SnowCell::textWidth(formatter, metrics) + SnowCell::spacing + shortestBar;
    case Column::place:
    case Column::alert:
        return 0;
    }
    return 0;
}

} // namespace

// Each column starts at its ideal width, or wider when the font needs it for its values.
void ComparisonSection::sizeColumns(const WeatherFormatter& formatter) {
    QHeaderView& header = *table_->horizontalHeader();
    const QFontMetrics metrics(table_->font());
    int index = 0;
    for (const auto& column : CompareTableModel::columns()) {
        // A few pixels spare: eliding measures a little wider than the advance.
        const int needed = contentWidth(static_cast<Column>(index), formatter, metrics) +
                           2 * CompareCellDelegate::cellPadding + 4;
        header.resizeSection(index++, std::max(column.idealWidth, needed));
    }
}

// A column dragged narrower than its own minimum springs back to it. The last column fills
// what is left of the table, so its width is the table's to give.
void ComparisonSection::keepMinimumWidth(int section, int width) {
    const auto& columns = CompareTableModel::columns();
    if (section < 0 || section + 1 >= static_cast<int>(columns.size())) {
        return;
    }
    const int minimum = columns[static_cast<std::size_t>(section)].minimumWidth;
    if (width < minimum) {
        table_->horizontalHeader()->resizeSection(section, minimum);
    }
}

ComparisonSection::ComparisonSection(Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), model_(new CompareTableModel(this)),
      table_(new QTableView(this)),
      footnote_(plainLabel(this, "footnote", textFont(TextStyle::caption))) {
    table_->setObjectName(QStringLiteral("compareTable"));
    table_->setModel(model_);
    table_->setItemDelegate(new CompareCellDelegate(*model_, table_));
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One Tab stop: the arrows move inside the table.
    table_->setTabKeyNavigation(false);
    table_->setHorizontalHeader(new CompareHeader(table_));
    table_->installEventFilter(this);
    table_->setShowGrid(false);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(
        table_->itemDelegate()->sizeHint(QStyleOptionViewItem(), QModelIndex()).height());
    // The scrolling page always offers the table its ideal height.
    table_->setMinimumHeight(idealTableHeight);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setMinimumSectionSize(40);
    header->setStretchLastSection(true);
    connect(header, &QHeaderView::sectionResized, this,
            [this](int section, int, int width) { keepMinimumWidth(section, width); });
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        if (section >= 0 && section < model_->columnCount()) {
            actions_.chooseSort(CompareTableModel::columns()[section].key);
        }
    });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ComparisonSection::reportSelection);
    connect(table_, &QWidget::customContextMenuRequested, this, &ComparisonSection::showMenu);
    footnote_->setWordWrap(true);
    applyColors();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(
        new SectionHeader({.title = "Town by town", .systemImage = "square.grid.3x3"}));
    layout->addWidget(table_);
    layout->addWidget(footnote_);
}

// A reset of the model clears the selection; it is put back on the row with the same id.
void ComparisonSection::setContent(Content content) {
    if (content.units != sizedFor_) {
        sizedFor_ = content.units;
        sizeColumns(WeatherFormatter(content.units));
    }
    restoringSelection_ = true;
    model_->setRows(std::move(content.rows), content.maxSnow, WeatherFormatter(content.units));
    if (content.selection) {
        if (const auto row = model_->indexOf(*content.selection)) {
            table_->selectRow(*row);
        }
    }
    restoringSelection_ = false;
    if (content.selection && !model_->indexOf(*content.selection)) {
        actions_.select(std::nullopt);
    }
    if (!content.sortOrder.comparators.empty()) {
        const auto& first = content.sortOrder.comparators.front();
        table_->horizontalHeader()->setSortIndicator(CompareTableModel::columnOf(first.key),
                                                     qtOrder(first.direction));
    } else {
        table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    footnote_->setText(QString::fromStdString(content.footnote));
}

void ComparisonSection::reportSelection() {
    if (restoringSelection_) {
        return;
    }
    const QModelIndexList selected = table_->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        actions_.select(std::nullopt);
    } else {
        actions_.select(model_->row(selected.front().row()).id);
    }
}

// The row's items, then the columns to sort by: sorting needs no mouse on the titles.
void ComparisonSection::showMenu(const QPoint& position) {
    const QModelIndex index = table_->indexAt(position);
    std::vector<std::string> ids;
    if (index.isValid()) {
        ids.push_back(model_->row(index.row()).id);
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("rowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const MenuItem& item : actions_.menuItems(ids)) {
        menu->addAction(menuText(item.title), this, item.action);
    }
    if (!menu->isEmpty()) {
        menu->addSeparator();
    }
    addSortMenu(*menu);
    menu->popup(table_->viewport()->mapToGlobal(position));
}

// Choosing the column the table is sorted by again reverses it, as a click on its title does.
void ComparisonSection::addSortMenu(QMenu& menu) {
    QMenu* sort = menu.addMenu(QStringLiteral("&Sort By"));
    sort->setObjectName(QStringLiteral("sortMenu"));
    const int sorted = table_->horizontalHeader()->sortIndicatorSection();
    int section = 0;
    for (const auto& column : CompareTableModel::columns()) {
        QAction* item = sort->addAction(QString::fromUtf8(column.title), this,
                                        [this, key = column.key] { actions_.chooseSort(key); });
        item->setCheckable(true);
        item->setChecked(section++ == sorted);
    }
}

// Shift+F10 opens the menu on the current row, as the Menu key does.
bool ComparisonSection::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            showMenu(table_->visualRect(table_->currentIndex()).center());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ComparisonSection::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void ComparisonSection::applyColors() {
    Theme::setTextColor(*footnote_, Theme::secondaryLabel(palette()));
}

} // namespace velmora
