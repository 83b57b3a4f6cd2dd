// bench-startup: starts the program's main window ten times (--runs N) as the
// main block does, with the default world navigation database that the build
// lays beside the program (Data/halvex.navdb.zip), or, when there is none (or
// with --fixture), a fixture database of 2,000 airports, 2,000 VORs and 10,000
// fixes written first into a temporary data folder, or the database named by
// --navdb FILE, and prints the median milliseconds from the window's creation
// to the end of the map control's first frame and to the splash's "Ready" (the
// database read on the loader thread and the start-up completed). All runs
// share one user folder, made fresh: the first run is a new user's first start
// (the user's own aviation layers file is made then), and with --navdb its
// figures are printed apart from the median of the later starts, with the time
// to the first frame that draws the aviation layers and the resident memory
// once the start-up is over. --log prints each run's log, its lines timed from the first;
// --memory prints the resident memory at each splash step and, after the
// first start, where it lies (heap, arenas, mappings); --exit-after-start
// ends the process there without freeing anything, so that a heap profiler's
// "leaked" is what the start holds; --keep keeps the
// user folder. Run
// under a display, for instance:
// xvfb-run -a -s "-screen 0 1280x1024x24" bench-startup.
#include "app/FMain.h"
#include "app/UMainAviation.h"
#include "app/UMainLayers.h"
#include "foundation/ULogger.h"
#include "mapdata/UMapDataLayerSet.h"
#include "dialogs/MMain.h"
#include "app/USplash.h"
#include "foundation/UAppFolder.h"
#include "foundation/UConfig.h"
#include "navdb/UNavData.h"
#include "tools/common/BenchMainWindow.h"
#include "tools/common/BenchMemory.h"
#include "tools/common/BenchStatistics.h"
#include "tools/common/NoLeakCheck.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Notes when the map control has drawn its first frame (a paint that the
// control skips, while its updates are held, is none).
class TBenchApplication : public QApplication
{
public:
    using QApplication::QApplication;
    QElapsedTimer* Clock = nullptr;
    qint64 FirstFrame = -1;
    // The first frame painted while the aviation layers file is open.
    qint64 AviationFrame = -1;
    TFormMain* Form = nullptr;

    bool notify(QObject* AReceiver, QEvent* AEvent) override
    {
        const bool paint = AEvent->type() == QEvent::UpdateRequest || AEvent->type() == QEvent::Paint;
        auto* map = paint && Clock ? qobject_cast<TWorldMapGL*>(AReceiver) : nullptr;
        const quint64 drawn = map ? map->FramesDrawn() : 0;
        const bool result = QApplication::notify(AReceiver, AEvent);
        if (map && map->FramesDrawn() > drawn)
        {
            if (FirstFrame < 0)
                FirstFrame = Clock->elapsed();
            if (AviationFrame < 0 && Form && AviationOpen())
                AviationFrame = Clock->elapsed();
        }
        return result;
    }

private:
    bool AviationOpen() const
    {
        const TMapDataLayerSet* set = Form->Layers().MapDataLayers();
        return set && set->IndexOfFile(Form->Aviation().AviationFileName()) >= 0;
    }
};

INodePtr Record(const char* AKind, int AIndex, double ALat, double ALon)
{
    const INodePtr node = NewNode(QString::fromLatin1(AKind), ntElement);
    node->SetAttr(u"ID", QStringLiteral("%1%2").arg(QLatin1Char(AKind[0])).arg(AIndex));
    node->SetAttr(u"Lat", QString::number(ALat, 'f', 4));
    node->SetAttr(u"Lon", QString::number(ALon, 'f', 4));
    return node;
}

QString WriteFixtureDatabase(const QString& AFolder)
{
    TNavData data;
    for (int i = 0; i < 2000; ++i)
        data.AddAirport(Record("Airport", i, -60 + (i % 120), -180 + (i * 7) % 360));
    for (int i = 0; i < 2000; ++i)
        data.DB_VORs->GetNodeList()->Add(Record("VOR", i, -50 + (i % 100), -170 + (i * 11) % 340));
    for (int i = 0; i < 10000; ++i)
        data.DB_FIXes->GetNodeList()->Add(Record("FIX", i, -70 + (i % 140) * 0.9, -179 + (i * 13) % 358));
    const QString file = AFolder + QStringLiteral("/fixture.navdb.zip");
    data.SaveDatabase(file);
    return file;
}

// The run's log with each line's milliseconds since the first line.
void PrintLog()
{
    QFile file(LogFileName());
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDateTime first;
    for (const QByteArray& raw : file.readAll().split('\n'))
    {
        const QString line = QString::fromLatin1(raw).trimmed();
        const QDateTime at = QDateTime::fromString(line.left(23), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        if (!at.isValid())
            continue;
        if (!first.isValid())
            first = at;
        std::printf("  %6lld %s\n", first.msecsTo(at), qPrintable(line.mid(25, 160)));
    }
}

} // namespace

int main(int argc, char** argv)
{
    TBenchApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Number of start-ups."),
                                        QStringLiteral("N"), QStringLiteral("10"));
    parser.addOption(runsOption);
    const QCommandLineOption fixtureOption(QStringLiteral("fixture"),
                                           QStringLiteral("Start with the small fixture database."));
    parser.addOption(fixtureOption);
    const QCommandLineOption navdbOption(QStringLiteral("navdb"), QStringLiteral("Start with this database file."),
                                         QStringLiteral("FILE"));
    parser.addOption(navdbOption);
    const QCommandLineOption logOption(QStringLiteral("log"), QStringLiteral("Print each run's log."));
    parser.addOption(logOption);
    const QCommandLineOption memoryOption(QStringLiteral("memory"),
                                          QStringLiteral("Print the resident memory at each splash step."));
    parser.addOption(memoryOption);
    const QCommandLineOption exitOption(QStringLiteral("exit-after-start"),
                                        QStringLiteral("End the process at once after the first start, freeing "
                                                       "nothing (for heap profilers)."));
    parser.addOption(exitOption);
    const QCommandLineOption keepOption(QStringLiteral("keep"), QStringLiteral("Keep the user folder and print its name."));
    parser.addOption(keepOption);
    parser.addHelpOption();
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());

    QTemporaryDir home;
    if (parser.isSet(keepOption)) {
        home.setAutoRemove(false);
        std::printf("user folder: %s\n", qPrintable(home.path()));
    }
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    ResetAppFolders();
    const QString world = DefaultWorldDatabase();
    const QString named = parser.value(navdbOption);
    if (!named.isEmpty() && !QFile::exists(named)) {
        std::fprintf(stderr, "bench-startup: the database %s does not exist.\n", qPrintable(named));
        return 1;
    }
    const bool useWorld = named.isEmpty() && !parser.isSet(fixtureOption) && QFile::exists(world);
    const QString database = !named.isEmpty() ? named : useWorld ? world : WriteFixtureDatabase(home.path());
    if (!named.isEmpty())
        std::printf("database: %s\n", qPrintable(named));
    else
        std::printf("database: %s\n", useWorld ? "the default world database (Data/halvex.navdb.zip)"
                                                : "the fixture of 2,000 airports, 2,000 VORs and 10,000 fixes");
    {
        TConfig config;
        config.LoadUserConfig(QStringLiteral("bench"));
        config.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), database);
        config.SaveUserConfig();
    }
    TFormMain::SetMessageBoxFunc([](QWidget*, QMessageBox::Icon, const QString&, const QString& AText,
                                    QMessageBox::StandardButtons) {
        std::fprintf(stderr, "bench-startup: box: %s\n", qPrintable(AText));
        return QMessageBox::Ok;
    });

    std::vector<qint64> frames, ready, aviation;
    std::vector<double> resident;
    for (int run = 0; run < runs; ++run)
    {
        QElapsedTimer clock;
        qint64 readyAt = -1;
        app.FirstFrame = -1;
        app.AviationFrame = -1;
        double residentAfterStart = -1;
        app.Clock = &clock;
        ShowSplash(QStringLiteral("Halvex"), QStringLiteral("Version"), QStringLiteral("Copyright"));
        const bool memory = parser.isSet(memoryOption);
        SetSplashStatusObserver([&, memory](const QString& AText, int) {
            if (memory)
                std::printf("  %6lld ms %5.0f MB  %s\n", clock.elapsed(), ResidentMB(), qPrintable(AText));
            if (AText == QStringLiteral("Ready"))
                readyAt = clock.elapsed();
        });
        Data = new TData;
        NavData = new TNavData;
        clock.start();
        {
            TFormMain form(QStringLiteral("bench"));
            app.Form = &form;
            form.show();
            while ((readyAt < 0 || app.FirstFrame < 0) && clock.elapsed() < 120000)
                QTest::qWait(1);
            // The aviation layers are drawn at the latest a few frames after Ready.
            for (int wait = 0; app.AviationFrame < 0 && wait < 2000; wait += 10)
                QTest::qWait(10);
            QTest::qWait(20);
            residentAfterStart = ResidentMB();
            if (memory && run == 0) {
                PrintMemoryBreakdown();
                malloc_trim(0);
                std::printf("  %.0f MB resident with the freed heap given back (malloc_trim)\n", ResidentMB());
            }
            if (parser.isSet(exitOption)) {
                std::printf("%.0f MB resident after the start\n", residentAfterStart);
                std::fflush(stdout);
                std::_Exit(0);
            }
            form.close();
            app.Form = nullptr;
        }
        SetSplashStatusObserver(nullptr);
        CloseSplash();
        delete NavData;
        NavData = nullptr;
        delete Data;
        Data = nullptr;
        if (readyAt < 0 || app.FirstFrame < 0)
        {
            std::fprintf(stderr, "bench-startup: run %d did not finish its start-up.\n", run + 1);
            return 1;
        }
        std::printf("run %d: first frame %lld ms, Ready %lld ms, aviation layers drawn %lld ms, %.0f MB resident after "
                    "the start\n",
                    run + 1, app.FirstFrame, readyAt, app.AviationFrame, residentAfterStart);
        if (parser.isSet(logOption))
            PrintLog();
        std::fflush(stdout);
        frames.push_back(app.FirstFrame);
        ready.push_back(readyAt);
        aviation.push_back(app.AviationFrame);
        resident.push_back(residentAfterStart);
    }
    if (!named.isEmpty()) {
        std::printf("first start: %lld ms to first frame, %lld ms to Ready, %lld ms to the aviation layers drawn, "
                    "%.0f MB resident after the start\n",
                    frames.front(), ready.front(), aviation.front(), resident.front());
        if (frames.size() > 1) {
            frames.erase(frames.begin());
            ready.erase(ready.begin());
        }
    }
    // The later starts run in the same process and find its heap as the
    // earlier ones left it: only the first start's figure is a fresh process's.
    std::printf("resident after the start: %.0f MB (the first start)\n", resident.front());
    std::printf("result: %.0f ms to first frame, %.0f ms to Ready\n", Median(frames), Median(ready));
    return 0;
}
