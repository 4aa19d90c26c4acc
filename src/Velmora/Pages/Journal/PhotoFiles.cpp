/*
 * Hands a photo copy to other desktop programs. Opening goes through a check of the file's kind
 * and leading bytes, and does nothing when that check fails. Revealing asks the file manager over
 * the session bus and falls back to opening the parent folder, both without a bus and when the
 * call comes back with an error.
 */
#include "Velmora/Pages/Journal/PhotoFiles.h"

#include "ZodezudArir/Store/ImageType.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QUrl>
#include <fstream>
#include <string>
#include <system_error>

namespace velmora {
namespace {

QUrl fileUrl(const std::filesystem::path& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

void openFolder(const std::filesystem::path& copy) {
    QDesktopServices::openUrl(fileUrl(copy.parent_path()));
}

} // namespace

bool PhotoFiles::isOpenable(const std::filesystem::path& copy) {
    // A link could point anywhere; only the journal's own files are handed to another program.
    std::error_code error;
    // symlink_status does not follow a link, so a link is refused even when its target is an
    // image. With the error code, a missing file is refused too instead of throwing.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(copy, error))) {
        return false;
    }
    std::ifstream file(copy, std::ios::binary);
    std::string head(imageSignatureLength, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the signature fills only part of the buffer; cutting to the bytes read
    // keeps the zero padding from being judged as content.
    head.resize(static_cast<std::size_t>(file.gcount()));
    return imageTypeOfContent(head).has_value();
}

void PhotoFiles::open(const std::filesystem::path& copy) {
    if (isOpenable(copy)) {
        QDesktopServices::openUrl(fileUrl(copy));
    }
}

void PhotoFiles::reveal(const std::filesystem::path& copy) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(copy);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{fileUrl(copy).toString()} << QString();
    // Asked without waiting: the window never stalls on a slow or missing file manager.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    // The reply comes after reveal has returned, so the path is captured by value and the watcher
    // deletes itself.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [copy](QDBusPendingCallWatcher* finished) {
                         if (finished->isError()) {
                             openFolder(copy);
                         }
                         finished->deleteLater();
                     });
}

} // namespace velmora
