#pragma once

#include "Velmora/Pages/Journal/PhotoThumb.h"

// Qt 6.4's moc cannot parse the C++20 <compare> header that the records bring in.
#ifndef Q_MOC_RUN
#include "ZodezudArir/Store/JournalPhoto.h"
#include "ZodezudArir/Store/JournalStore.h"
#endif

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QToolButton;

namespace velmora {

// The photo copies of one entry as thumbnails in as many columns of at least 120 px as fit,
// each with a remove button in its corner and a context menu to open, reveal or remove it.
// The grid itself changes nothing: removing calls `onRemove`.
class PhotoGrid : public QWidget {
    Q_OBJECT
public:
    struct Columns {
        int count = 1;
        int width = 0;
    };

    static constexpr int minimumColumnWidth = 120;
    static constexpr int spacing = 10;

    PhotoGrid(const JournalStore& store, std::function<void(const JournalPhoto&)> onRemove,
              PhotoThumb::Decoder decoder, QWidget* parent = nullptr);

    // The columns that fit `width`, sharing it equally.
    static Columns columns(int width);

    // Keeps the cells of photos still shown, so their thumbnails are not decoded again.
    void setPhotos(const std::vector<JournalPhoto>& photos);
    const std::vector<JournalPhoto>& photos() const { return photos_; }
    std::vector<PhotoThumb*> thumbs() const;

    // Calls off the decodes of cells scrolled out of sight; the scrolling editor calls it.
    void updateVisibility();

    // The menu items a cell offers, in order.
    std::vector<QString> menuItems(const JournalPhoto& photo) const;
    void triggerMenuItem(const JournalPhoto& photo, const QString& item);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Cell {
        JournalPhoto photo;
        PhotoThumb* thumb = nullptr;
        QToolButton* remove = nullptr;
    };

    Cell makeCell(const JournalPhoto& photo);
    void placeCells();
    void showMenu(JournalPhoto photo, const QPoint& globalPosition);
    std::optional<JournalPhoto> photoWithID(const Uuid& id) const;

    const JournalStore& store_;
    std::function<void(const JournalPhoto&)> onRemove_;
    PhotoThumb::Decoder decoder_;
    std::vector<JournalPhoto> photos_;
    std::vector<Cell> cells_;
    QLabel* noPhotos_;
};

} // namespace velmora
