#pragma once

#include <QHostAddress>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTemporaryDir>

// The test programs that start the application binary define VELMORA_APP_LEAK_SUPPRESSIONS.
namespace velmora::test {

// A port on which nothing listens: requests sent through it as a proxy fail at once, so the
// application never reaches a real server.
inline quint16 closedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// The application's environment: the test's own window system (offscreen, or the test X server
// in the X window runs), its folders in `home`, every request through the proxy on `proxyPort`.
inline QProcessEnvironment processEnvironment(const QTemporaryDir& home, quint16 proxyPort) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")));
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       QStringLiteral("suppressions=" VELMORA_APP_LEAK_SUPPRESSIONS));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    const QString proxy = QStringLiteral("http://127.0.0.1:%1").arg(proxyPort);
    for (const char* name :
         {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        environment.insert(QString::fromLatin1(name), proxy);
    }
    environment.remove(QStringLiteral("no_proxy"));
    environment.remove(QStringLiteral("NO_PROXY"));
    return environment;
}

} // namespace velmora::test
