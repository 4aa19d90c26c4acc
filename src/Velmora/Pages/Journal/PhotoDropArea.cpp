/*
 * Filters drags down to local files and reports them through two callbacks, one for hovering and
 * one for the drop. Entering and dropping both go through localFiles, so they follow the same
 * rule.
 */
#include "Velmora/Pages/Journal/PhotoDropArea.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <utility>

namespace velmora {
namespace {

// The dropped files' paths; none when the drag carries anything but local files.
std::vector<std::filesystem::path> localFiles(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return {};
    }
    std::vector<std::filesystem::path> files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            // One other URL rejects the whole drag: two local files and a web address give an
            // empty list, not two paths.
            return {};
        }
        files.emplace_back(url.toLocalFile().toStdString());
    }
    return files;
}

} // namespace

// Both callbacks are called without a check, so neither may be empty.
PhotoDropArea::PhotoDropArea(std::function<void(bool)> onTargeted,
                             std::function<void(std::vector<std::filesystem::path>)> onDrop,
                             QWidget* parent)
    : QWidget(parent), onTargeted_(std::move(onTargeted)), onDrop_(std::move(onDrop)) {
    setAcceptDrops(true);
}

void PhotoDropArea::dragEnterEvent(QDragEnterEvent* event) {
    if (localFiles(event->mimeData()).empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    onTargeted_(true);
}

void PhotoDropArea::dragLeaveEvent(QDragLeaveEvent* event) {
    QWidget::dragLeaveEvent(event);
    onTargeted_(false);
}

void PhotoDropArea::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the hover state has to be ended here, even if the
    // drop is then refused.
    onTargeted_(false);
    auto files = localFiles(event->mimeData());
    if (files.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    onDrop_(std::move(files));
}

} // namespace velmora
