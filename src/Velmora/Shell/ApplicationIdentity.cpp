/*
 * Takes the bundle ID by pointer and length, so no terminating null is needed, and hands the one
 * string to Qt as both application name and desktop file name, beside version and organization.
 */
#include "Velmora/Shell/ApplicationIdentity.h"

#include "ZodezudArir/Store/AppPaths.h"

#include <QGuiApplication>

namespace velmora {

void ApplicationIdentity::apply() {
    const QString applicationID = QString::fromUtf8(
        AppPaths::bundleID.data(), static_cast<qsizetype>(AppPaths::bundleID.size()));
    QCoreApplication::setApplicationName(applicationID);
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("velmora.org"));
    QGuiApplication::setDesktopFileName(applicationID);
}

} // namespace velmora
