#include "OwnScreen.h"

#include <QStandardPaths>

namespace testsupport {

TOwnScreen::TOwnScreen(QSize ASize) : FSize(ASize)
{
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (server.isEmpty()) {
        FError = QStringLiteral("Xvfb (package xvfb) is not installed");
        return;
    }
    // The server picks a free display and writes its number on its output
    // once it takes connections. It must not reset when its last client
    // leaves: a window's process started during that reset cannot connect,
    // and the programs a test starts one after another come and go.
    FServer.start(server, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                           QStringLiteral("0"),
                           QStringLiteral("%1x%2x24").arg(ASize.width()).arg(ASize.height()),
                           QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    QByteArray number;
    while (!number.contains('\n') && FServer.waitForReadyRead(60000))
        number += FServer.readAllStandardOutput();
    if (!number.contains('\n')) {
        FError = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(FServer.readAllStandardError());
        return;
    }
    FDisplay = u':' + QString::fromLatin1(number.trimmed());
}

TOwnScreen::~TOwnScreen()
{
    if (FServer.state() == QProcess::NotRunning)
        return;
    FServer.terminate();
    if (!FServer.waitForFinished(30000))
        FServer.kill();
    FServer.waitForFinished();
}

QProcessEnvironment TOwnScreen::Environment(QProcessEnvironment AEnvironment) const
{
    AEnvironment.insert(QStringLiteral("DISPLAY"), FDisplay);
    AEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The server takes local connections without a key.
    AEnvironment.remove(QStringLiteral("XAUTHORITY"));
    return AEnvironment;
}

} // namespace testsupport
