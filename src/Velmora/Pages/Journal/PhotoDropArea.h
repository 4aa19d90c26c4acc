#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <vector>

namespace velmora {

// A section that takes dropped files: only drags that carry local files, nothing but local
// files, are accepted. It reports when such a drag hovers over it and hands on the dropped
// files' paths in their order.
class PhotoDropArea : public QWidget {
    Q_OBJECT
public:
    PhotoDropArea(std::function<void(bool)> onTargeted,
                  std::function<void(std::vector<std::filesystem::path>)> onDrop,
                  QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::function<void(bool)> onTargeted_;
    std::function<void(std::vector<std::filesystem::path>)> onDrop_;
};

} // namespace velmora
