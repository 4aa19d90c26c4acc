/*
 * Watches the native X11 event stream for close requests aimed at a window that a modal sheet
 * blocks. The constructor looks up the two atoms that identify such a request and installs the
 * filter; each event then passes tests on format, type, atoms and target. A request that passes
 * them all is answered with a queued close, and everything else goes on to Qt untouched.
 */
#include "Velmora/Shell/BlockedWindowClose.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace velmora {
namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    // The caller owns an xcb reply and must release it with free.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The top-level widget of the X window, when a sheet of its own blocks it.
QWidget* blockedWindow(xcb_window_t window) {
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* owner = modal != nullptr && modal->parentWidget() != nullptr
                         ? modal->parentWidget()->window()
                         : nullptr;
    return owner != nullptr && owner->internalWinId() == window ? owner : nullptr;
}

} // namespace

BlockedWindowClose::BlockedWindowClose() {
    // Other platforms (offscreen among them) may answer for X11 without an X connection.
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr ||
        x11->connection() == nullptr) {
        // The filter stays uninstalled here; Qt ignores the destructor's removal of it.
        return;
    }
    protocolsAtom_ = internAtom(x11->connection(), "WM_PROTOCOLS");
    deleteWindowAtom_ = internAtom(x11->connection(), "WM_DELETE_WINDOW");
    QCoreApplication::instance()->installNativeEventFilter(this);
}

BlockedWindowClose::~BlockedWindowClose() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool BlockedWindowClose::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client, so it is masked off: 161 becomes 33, the
    // client message type.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
        return false;
    }
    const auto* request = static_cast<const xcb_client_message_event_t*>(message);
    if (request->type != protocolsAtom_ || request->data.data32[0] != deleteWindowAtom_) {
        return false;
    }
    QWidget* window = blockedWindow(request->window);
    if (window == nullptr) {
        return false;
    }
    // Queued, so the close runs from the event loop after this filter has returned.
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    return true;
}

} // namespace velmora
