// Every window of dialogs-demo, with each of its fixtures, shows the whole of
// its texts and keeps its controls inside it, at 96 and at 144 dpi, and on a
// laptop's 1366x768 screen it fits with its frame, at its least size too.
// Qt reads its scale factor once per process, so each window is shown in a
// process of its own: this test program run again with the window named in
// the environment.
#include "common/LayoutCheck.h"
#include "common/OwnScreen.h"
#include "common/TestSupport.h"

#include "tools/common/RecordingMainWindowServices.h"
#include "tools/dialogs-demo/DemoWindows.h"

#include "dialogs/UApplicationTheme.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

const char* const WindowVariable = "HALVEX_LAYOUT_WINDOW";
// Set in the processes that check the window's fit on their screen as well.
const char* const ScreenFitVariable = "HALVEX_LAYOUT_SCREEN_FIT";

// "name|fixture" of every window and fixture that dialogs-demo knows; a
// fixture file is the one of the tests' data folder.
QStringList EveryWindowAndFixture()
{
    QStringList result;
    for (const TDemoWindow& window : DemoWindows())
        for (const QString& fixture : window.Fixtures)
            result << window.Name + u'|' +
                          (window.FixtureIsFile
                               ? testsupport::FixturePath(QStringLiteral("dialogs/") + QFileInfo(fixture).fileName())
                               : fixture);
    return result;
}

struct TChild
{
    QString Window;
    std::unique_ptr<QProcess> Process;
};

// Runs the check of every window at ADpi, three processes at a time, in
// AEnvironment, and gives the faults of all of them.
QStringList FaultsAt(int ADpi, const QProcessEnvironment& AEnvironment = QProcessEnvironment::systemEnvironment())
{
    std::deque<QString> waiting;
    for (const QString& window : EveryWindowAndFixture())
        waiting.push_back(window);
    QStringList faults;
    std::vector<TChild> running;
    while (!waiting.empty() || !running.empty()) {
        while (running.size() < 3 && !waiting.empty()) {
            TChild child{waiting.front(), std::make_unique<QProcess>()};
            waiting.pop_front();
            QProcessEnvironment environment = AEnvironment;
            environment.insert(QString::fromLatin1(WindowVariable), child.Window);
            environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(ADpi / 96.0));
            child.Process->setProcessEnvironment(environment);
            child.Process->setProcessChannelMode(QProcess::MergedChannels);
            child.Process->start(QCoreApplication::applicationFilePath(),
                                 {QStringLiteral("--gtest_filter=DialogLayout.OneWindowOfThisProcess")});
            running.push_back(std::move(child));
        }
        TChild& first = running.front();
        if (!first.Process->waitForFinished(120000))
            first.Process->kill();
        const QString output = QString::fromLocal8Bit(first.Process->readAll());
        QStringList lines;
        for (const QString& line : output.split(u'\n'))
            if (line.startsWith(QLatin1String("LAYOUT: ")))
                lines << first.Window + QStringLiteral(": ") + line.mid(8);
        if (first.Process->exitStatus() != QProcess::NormalExit || first.Process->exitCode() != 0)
            lines << first.Window + QStringLiteral(": the window's process failed:\n") + output.right(3000);
        faults << lines;
        running.erase(running.begin());
    }
    return faults;
}

} // namespace

TEST(DialogLayout, EveryDemoWindowShowsItsWholeTextAt96Dpi)
{
    ASSERT_GE(EveryWindowAndFixture().size(), 30);
    const QStringList faults = FaultsAt(96);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST(DialogLayout, EveryDemoWindowShowsItsWholeTextAt144Dpi)
{
    const QStringList faults = FaultsAt(144);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// On a screen of the test's own, whatever screen the suite runs on.
TEST(DialogLayout, EveryDemoWindowFitsALaptopScreen)
{
    const testsupport::TOwnScreen laptop(QSize(1366, 768));
    ASSERT_TRUE(laptop.Running()) << laptop.Error().toStdString();
    QProcessEnvironment environment = laptop.Environment();
    environment.insert(QString::fromLatin1(ScreenFitVariable), QStringLiteral("1"));
    const QStringList faults = FaultsAt(96, environment);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The part that runs in the window's own process; skipped in a plain run.
TEST(DialogLayout, OneWindowOfThisProcess)
{
    const QString named = qEnvironmentVariable(WindowVariable);
    if (named.isEmpty())
        GTEST_SKIP() << "runs in the processes of the tests above";
    const QString name = named.section(u'|', 0, 0);
    const QString fixture = named.section(u'|', 1);
    ApplyTheme();
    const auto services = TRecordingMainWindowServices::Install();
    const auto& windows = DemoWindows();
    const auto it =
        std::find_if(windows.begin(), windows.end(), [&](const TDemoWindow& AWindow) { return AWindow.Name == name; });
    ASSERT_NE(it, windows.end()) << name.toStdString();
    const std::unique_ptr<QWidget> window = ShowDemoWindow(*it, fixture);
    QStringList faults = LayoutFaults(window.get());
    if (qEnvironmentVariableIsSet(ScreenFitVariable))
        faults += ScreenFitFaults(window.get());
    for (const QString& fault : faults)
        std::printf("LAYOUT: %s\n", qPrintable(fault));
    std::fflush(stdout);
    EXPECT_TRUE(faults.isEmpty());
}
