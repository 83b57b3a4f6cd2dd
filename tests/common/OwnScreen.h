#pragma once
// An X server of the test's own (Xvfb) with one screen of a fixed size and
// no window manager, for tests of windows whose size or layout follows the
// screen: the programs a test starts with Environment() show their windows
// there, whatever screen the test itself runs on.
//
//   const TOwnScreen laptop(QSize(1366, 768));
//   ASSERT_TRUE(laptop.Running()) << laptop.Error().toStdString();
//   process.setProcessEnvironment(laptop.Environment());
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>

namespace testsupport {

class TOwnScreen
{
public:
    explicit TOwnScreen(QSize ASize);
    ~TOwnScreen();
    TOwnScreen(const TOwnScreen&) = delete;
    TOwnScreen& operator=(const TOwnScreen&) = delete;

    bool Running() const { return !FDisplay.isEmpty(); }
    // Why the server did not start.
    QString Error() const { return FError; }
    QSize Size() const { return FSize; }
    // AEnvironment (by default this process's) with the display set to this
    // server's.
    QProcessEnvironment Environment(QProcessEnvironment AEnvironment = QProcessEnvironment::systemEnvironment()) const;

private:
    QSize FSize;
    QProcess FServer;
    QString FDisplay;
    QString FError;
};

} // namespace testsupport
