#pragma once

#include <QDialog>

namespace velmora {

// A sheet over the main window: a window-modal dialog holding one content view. The content
// closes its sheet by closing its window, the user with Escape or the close button. A sheet
// without interactive dismissal ignores all of these and goes only when its owner hides it.
class Sheet : public QDialog {
    Q_OBJECT
public:
    // Takes ownership of `content`.
    Sheet(QWidget* content, bool interactiveDismissal, QWidget* parent);

    bool allowsInteractiveDismissal() const { return interactiveDismissal_; }
    QWidget* content() const { return content_; }

    void reject() override;

private:
    QWidget* content_;
    bool interactiveDismissal_;
};

} // namespace velmora
