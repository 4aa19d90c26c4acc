/*
 * Shows an entry's photos as cells in a grid whose column count follows the width, and passes the
 * user's choices to the remove callback or to PhotoFiles. A new photo list is matched to the
 * existing cells by id: known ones are reused, new ones built, the rest deleted, and then all are
 * placed again. Button and menu handlers keep just the id and look up the current record when they
 * fire. Placement and height for width share the same column arithmetic, so the reported height
 * fits the rows laid out.
 */
#include "Velmora/Pages/Journal/PhotoGrid.h"

#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Pages/Journal/PhotoFiles.h"
#include "Velmora/Theme/Theme.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace velmora {
namespace {

const QString openItem = QStringLiteral("Open in Image Viewer");
const QString revealItem = QStringLiteral("Show in Files");
const QString removeItem = QStringLiteral("Remove Photo");
constexpr int removeButtonInset = 4;
constexpr int removeGlyphSize = 20;

// The remove symbol: a white cross on a disc of black at 60 % opacity, readable over any
// picture; drawn here so it never depends on the icon theme.
QIcon removeIcon() {
    // Drawn at twice the size for sharp edges on dense screens: 40 × 40 pixels stand for 20 × 20
    // logical units, and the painter's coordinates below are the logical ones.
    const qreal ratio = 2;
    QPixmap pixmap(QSize(removeGlyphSize, removeGlyphSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 153));
    painter.drawEllipse(QRectF(0, 0, removeGlyphSize, removeGlyphSize));
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    // The cross runs from 6.4 to 13.6 of the 20 units, which keeps its round ends inside the disc.
    const qreal near = removeGlyphSize * 0.32;
    const qreal far = removeGlyphSize - near;
    painter.drawLine(QPointF(near, near), QPointF(far, far));
    painter.drawLine(QPointF(far, near), QPointF(near, far));
    return QIcon(pixmap);
}

// Division rounded up, so a partly filled last row counts: 7 cells in 3 columns give (7 + 2) / 3 =
// 3. `columns` must not be zero, which PhotoGrid::columns ensures.
int rowCount(std::size_t cells, int columns) {
    return static_cast<int>((cells + static_cast<std::size_t>(columns) - 1) /
                            static_cast<std::size_t>(columns));
}

} // namespace

PhotoGrid::PhotoGrid(const JournalStore& store, std::function<void(const JournalPhoto&)> onRemove,
                     PhotoThumb::Decoder decoder, QWidget* parent)
    : QWidget(parent), store_(store), onRemove_(std::move(onRemove)), decoder_(std::move(decoder)),
      noPhotos_(plainLabel(this, "noPhotos")) {
    noPhotos_->setText(QStringLiteral("No photos."));
    Theme::setTextColor(*noPhotos_, Theme::secondaryLabel(palette()));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

PhotoGrid::Columns PhotoGrid::columns(int width) {
    // n columns have only n - 1 gaps, so one spacing is added to the width before dividing by
    // column plus gap. A width of 400 gives 410 / 130 = 3 columns of (400 - 20) / 3 = 126 px; the
    // 2 px left over stay free at the right. Below 120 px there is still one column, narrower than
    // the minimum.
    const int count = std::max(1, (width + spacing) / (minimumColumnWidth + spacing));
    return {count, std::max(0, (width - (count - 1) * spacing) / count)};
}

std::vector<PhotoThumb*> PhotoGrid::thumbs() const {
    std::vector<PhotoThumb*> shown;
    for (const Cell& cell : cells_) {
        shown.push_back(cell.thumb);
    }
    return shown;
}

void PhotoGrid::setPhotos(const std::vector<JournalPhoto>& photos) {
    if (photos == photos_) {
        return;
    }
    photos_ = photos;
    std::vector<Cell> kept;
    for (const JournalPhoto& photo : photos_) {
        // A reused cell is taken out of cells_, so whatever is left there after the loop belongs
        // to photos no longer shown. The new vector follows the order of `photos`, not that of the
        // old cells.
        const auto old = std::find_if(cells_.begin(), cells_.end(), [&photo](const Cell& cell) {
            return cell.photo.id == photo.id;
        });
        if (old == cells_.end()) {
            kept.push_back(makeCell(photo));
            continue;
        }
        old->photo = photo;
        // The file may differ under the same id; with an unchanged one setUrl returns at once and
        // the picture stays.
        old->thumb->setUrl(store_.url(photo));
        kept.push_back(*old);
        cells_.erase(old);
    }
    // The remove button is a child of its thumbnail and is deleted with it.
    for (const Cell& gone : cells_) {
        delete gone.thumb;
    }
    cells_ = std::move(kept);
    noPhotos_->setVisible(cells_.empty());
    // Another row count changes the height for width, so the parent layout has to ask again. The
    // cells are placed here as well, because no resize event comes when the grid's size stays the
    // same.
    updateGeometry();
    placeCells();
}

PhotoGrid::Cell PhotoGrid::makeCell(const JournalPhoto& photo) {
    Cell cell{photo, new PhotoThumb(store_.url(photo), decoder_, this), nullptr};
    cell.thumb->setContextMenuPolicy(Qt::CustomContextMenu);
    // The handlers capture the id rather than the record, since setPhotos can replace the record
    // while the cell lives on.
    const Uuid id = photo.id;
    connect(cell.thumb, &QWidget::customContextMenuRequested, this,
            [this, thumb = cell.thumb, id](const QPoint& position) {
                if (const auto photo = photoWithID(id)) {
                    showMenu(*photo, thumb->mapToGlobal(position));
                }
            });
    cell.remove = new QToolButton(cell.thumb);
    cell.remove->setObjectName(QStringLiteral("removePhoto"));
    cell.remove->setAutoRaise(true);
    cell.remove->setIcon(removeIcon());
    cell.remove->setIconSize(QSize(removeGlyphSize, removeGlyphSize));
    cell.remove->setStyleSheet(
        QStringLiteral("QToolButton { border: none; background: transparent; }"));
    cell.remove->setAccessibleName(QStringLiteral("Remove photo"));
    cell.remove->setCursor(Qt::PointingHandCursor);
    connect(cell.remove, &QToolButton::clicked, this, [this, id] {
        if (const auto photo = photoWithID(id)) {
            onRemove_(*photo);
        }
    });
    // A child added to a parent already on screen stays hidden until it is shown explicitly.
    cell.thumb->show();
    return cell;
}

// Returns a copy, which stays valid when the callback it is passed to changes the cells.
std::optional<JournalPhoto> PhotoGrid::photoWithID(const Uuid& id) const {
    for (const Cell& cell : cells_) {
        if (cell.photo.id == id) {
            return cell.photo;
        }
    }
    return std::nullopt;
}

std::vector<QString> PhotoGrid::menuItems(const JournalPhoto& photo) const {
    if (!store_.url(photo)) {
        return {removeItem};
    }
    return {openItem, revealItem, removeItem};
}

void PhotoGrid::triggerMenuItem(const JournalPhoto& photo, const QString& item) {
    // The file is looked up again at the time of the choice; without one, opening and revealing do
    // nothing while removing still works.
    const auto url = store_.url(photo);
    if (item == removeItem) {
        onRemove_(photo);
    } else if (item == openItem && url) {
        PhotoFiles::open(*url);
    } else if (item == revealItem && url) {
        PhotoFiles::reveal(*url);
    }
}

// The photo is a copy: the cells may change while the menu is open.
void PhotoGrid::showMenu(JournalPhoto photo, const QPoint& globalPosition) {
    // exec runs its own event loop until the menu closes, and returns null when it is dismissed
    // without a choice.
    QMenu menu(this);
    for (const QString& item : menuItems(photo)) {
        if (item == removeItem && menu.actions().size() > 0) {
            menu.addSeparator();
        }
        menu.addAction(item);
    }
    if (const QAction* chosen = menu.exec(globalPosition)) {
        triggerMenuItem(photo, chosen->text());
    }
}

void PhotoGrid::updateVisibility() {
    for (const Cell& cell : cells_) {
        // The visible region is empty when an ancestor such as a scroll viewport clips the whole
        // cell. Nothing is started here: painting does that when the cell comes back.
        if (cell.thumb->visibleRegion().isEmpty()) {
            cell.thumb->leaveView();
        }
    }
}

int PhotoGrid::heightForWidth(int width) const {
    if (cells_.empty()) {
        return noPhotos_->sizeHint().height();
    }
    // For 7 cells at a width of 400 this is 3 rows: 3 * 100 + 2 * 10 = 320.
    const int rows = rowCount(cells_.size(), columns(width).count);
    return rows * PhotoThumb::height + (rows - 1) * spacing;
}

QSize PhotoGrid::sizeHint() const {
    const int width = 3 * minimumColumnWidth + 2 * spacing;
    return {width, heightForWidth(width)};
}

QSize PhotoGrid::minimumSizeHint() const {
    return {minimumColumnWidth, heightForWidth(minimumColumnWidth)};
}

void PhotoGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCells();
}

void PhotoGrid::placeCells() {
    noPhotos_->setGeometry(0, 0, width(), noPhotos_->sizeHint().height());
    const Columns layout = columns(width());
    for (std::size_t index = 0; index < cells_.size(); ++index) {
        // Cells fill row by row: with 3 columns, index 4 lands in column 1 of row 1, both counted
        // from zero.
        const int column = static_cast<int>(index) % layout.count;
        const int row = static_cast<int>(index) / layout.count;
        const Cell& cell = cells_[index];
        cell.thumb->setGeometry(column * (layout.width + spacing),
                                row * (PhotoThumb::height + spacing), layout.width,
                                PhotoThumb::height);
        const QSize button = cell.remove->sizeHint();
        // Relative to the thumbnail, the button's parent, so the cell's own offset is not added.
        cell.remove->setGeometry(layout.width - removeButtonInset - button.width(),
                                 removeButtonInset, button.width(), button.height());
    }
}

} // namespace velmora
