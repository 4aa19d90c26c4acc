#include "Velmora/Components/Sheet.h"

#include <QVBoxLayout>

namespace velmora {

Sheet::Sheet(QWidget* content, bool interactiveDismissal, QWidget* parent)
    : QDialog(parent), content_(content), interactiveDismissal_(interactiveDismissal) {
    setWindowModality(Qt::WindowModal);
    // The title bar names what the sheet is ("Welcome to Velmora", "Add Location").
    setWindowTitle(content_->windowTitle());
    if (!interactiveDismissal_) {
        // No close button in the title bar: the sheet ends only when its owner says so.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
}

// Escape, the title bar's close button and close() all end up here.
void Sheet::reject() {
    if (interactiveDismissal_) {
        QDialog::reject();
    }
}

} // namespace velmora
