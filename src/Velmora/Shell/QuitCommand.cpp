#include "Velmora/Shell/QuitCommand.h"

#include "Velmora/Components/Shortcuts.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace velmora {
namespace {

// Windows of their own that a person works in; menus, tool tips and the like take no keys.
bool isWorkWindow(const QWidget& widget) {
    const Qt::WindowType type = widget.windowType();
    return widget.isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet);
}

} // namespace

QuitCommand::QuitCommand(QObject* parent)
    : QObject(parent), action_(new QAction(QStringLiteral("&Quit"), this)) {
    action_->setShortcut(Shortcuts::quit());
    action_->setMenuRole(QAction::QuitRole);
    // Queued: the key or the menu that fired it finishes before the windows go.
    connect(
        action_, &QAction::triggered, this, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    qApp->installEventFilter(this);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (isWorkWindow(*window)) {
            window->addAction(action_);
        }
    }
}

QuitCommand::~QuitCommand() {
    qApp->removeEventFilter(this);
}

bool QuitCommand::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isWorkWindow(*widget) && !widget->actions().contains(action_)) {
            widget->addAction(action_);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
