#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>

namespace velmora {

// Lets the close button of a window work while a sheet blocks it. Qt drops the window manager's
// close request for a window under a modal sheet; on X11 this filter takes the request first and
// closes the window itself, which takes the sheet along (unanswered) and, for the last window,
// ends the application. Elsewhere it does nothing. Installed for its lifetime.
class BlockedWindowClose : public QAbstractNativeEventFilter {
public:
    BlockedWindowClose();
    ~BlockedWindowClose() override;

    BlockedWindowClose(const BlockedWindowClose&) = delete;
    BlockedWindowClose& operator=(const BlockedWindowClose&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::uint32_t protocolsAtom_ = 0;
    std::uint32_t deleteWindowAtom_ = 0;
};

} // namespace velmora
