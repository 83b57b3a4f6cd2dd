// bench-main-frame: the program's main window as a new user first sees it
// (the layers it shows by default) on the default world database
// (Data/halvex.navdb.zip beside the program, made by tools/make-default-navdb),
// 1600x1000, driven by real input events sent to the map: mouse drags and
// wheel steps at three views (the whole globe, Europe, New York at a deep
// zoom). Each event is timed from its sending to the map's frame being on
// screen: the map control's frameSwapped signal, which Qt emits once the
// window holding the map's new frame is composed and its buffers swapped.
// Per view it prints the median and the 95th percentile of the drag frames
// and of the wheel steps, and of the time from the map's frame handed to the
// window (aboutToCompose) to frameSwapped; the last lines read
// "result: X.XX ms/frame (main window, VIEW)", the median of all the view's
// frames, drags and wheel steps together.
//
// With --memory it runs a scripted session of ordinary use instead, --minutes
// N (default 2) long, from the end of the start (the aviation layers open and
// drawn): from place to place over the world, wheel steps to a zoom between
// the whole globe and a deep zoom, then drags there, then the pointer resting
// at a few points for their hover hints; every few places one of the windows
// of the menus opened and closed again; all along, the aircraft of the
// scripted simulator (scripted-sim beside the program, flying its circuit)
// connected, and a network data file opened at the start and again every
// five minutes. --use takes a list of these (hover,windows,sim,network;
// "none" for the pan-and-zoom alone), and --quick-exit ends the process at
// the end of the run without freeing what it holds, so that what a heap
// profiler reports as leaked is what the session held then. It samples
// the resident memory every few seconds and prints the one after the start,
// the peak, the end and their ratios; the last line reads
// "result: growth X.XX (peak Y MB, start Z MB)", the growth being end / start;
// a run of 15 minutes or more prints the figure after 15 minutes and the
// end's ratio to it before that line.
//
// Run under a display, for instance:
// xvfb-run -a -s "-screen 0 1920x1080x24" bench-main-frame [--view NAME]
// [--drags N] [--steps N] | [--memory [--minutes N] [--sample-seconds S]
// [--use LIST] [--quick-exit]].
#include "app/UMainAviation.h"
#include "app/UMainLayers.h"
#include "app/UMainNetworks.h"
#include "app/UMainPicking.h"
#include "app/UMainSimLink.h"
#include "globe/CtrlWorldMapGL.h"
#include "mapdata/UMapDataLayerSet.h"
#include "tools/common/BenchMainWindow.h"
#include "tools/common/BenchMemory.h"
#include "tools/common/BenchStatistics.h"
#include "tools/common/GeneratedNetwork.h"
#include "tools/common/ScriptedSimProcess.h"
#include "tools/common/NoLeakCheck.h"

#include <QApplication>
#include <QAction>
#include <QCommandLineParser>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

struct TView
{
    const char* Name;
    TLatLon Center;
    int Zoom;
};

// As the world scene of bench-globe-frame: the whole globe, Europe filling
// the window, New York some ten kilometres across it.
const TView Views[] = {
    {"whole globe", {30, -40}, 0},
    {"Europe", {50, 10}, 8},
    {"New York", {40.71, -74.0}, 35},
};

// The deepest zoom the memory run goes to.
constexpr int DeepestZoom = 40;

// Sends input to the map and waits for the frame it brings to be on screen.
class TMapInput
{
public:
    explicit TMapInput(TWorldMapGL& AMap) : FMap(AMap)
    {
        QObject::connect(&FMap, &QOpenGLWidget::aboutToCompose, &FLoop, [this] {
            if (FComposeAt < 0)
                FComposeAt = FClock.nsecsElapsed();
        });
        QObject::connect(&FMap, &QOpenGLWidget::frameSwapped, &FLoop, [this] {
            ++FSwaps;
            if (FComposeAt >= 0)
                FComposeTimes.push_back(double(FClock.nsecsElapsed() - FComposeAt) / 1e6);
            FLoop.quit();
        });
        FTimeout.setSingleShot(true);
        QObject::connect(&FTimeout, &QTimer::timeout, &FLoop, &QEventLoop::quit);
    }

    // Milliseconds from sending the event ASend makes to the next frame on
    // screen; -1 when none came within five seconds (the event changed
    // nothing to draw).
    double Time(const std::function<void()>& ASend)
    {
        const int before = FSwaps;
        FClock.start();
        FComposeAt = -1;
        ASend();
        if (FSwaps == before) {
            FTimeout.start(5000);
            FLoop.exec();
            FTimeout.stop();
        }
        if (FSwaps == before) {
            ++FMissed;
            return -1;
        }
        return double(FClock.nsecsElapsed()) / 1e6;
    }

    // From the map's frame handed to the window (aboutToCompose) to the
    // window on screen (frameSwapped): Qt's composition and the swap,
    // besides whatever of the map's own drawing OpenGL still has to finish.
    std::vector<double> TakeComposeTimes() { return std::exchange(FComposeTimes, {}); }

    QPoint Center() const { return QPoint(FMap.width() / 2, FMap.height() / 2); }

    void Press(const QPoint& AAt)
    {
        FButtonAt = AAt;
        Send(QEvent::MouseButtonPress, AAt, Qt::LeftButton, Qt::LeftButton);
    }
    void Move(const QPoint& AAt)
    {
        FButtonAt = AAt;
        Send(QEvent::MouseMove, AAt, Qt::NoButton, Qt::LeftButton);
    }
    void Release() { Send(QEvent::MouseButtonRelease, FButtonAt, Qt::LeftButton, Qt::NoButton); }
    // The pointer moved to AAt with no button down, as before a hover hint.
    // The hints follow the pointer itself, not the events.
    void Hover(const QPoint& AAt)
    {
        QCursor::setPos(FMap.mapToGlobal(AAt));
        Send(QEvent::MouseMove, AAt, Qt::NoButton, Qt::NoButton);
    }

    // One notch of the wheel at the map's centre, in (AIn) or out.
    void Wheel(bool AIn)
    {
        const QPoint at = Center();
        QWheelEvent event(QPointF(at), QPointF(FMap.mapToGlobal(at)), QPoint(), QPoint(0, AIn ? 120 : -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&FMap, &event);
    }

    int Missed() const { return FMissed; }

private:
    void Send(QEvent::Type AType, const QPoint& AAt, Qt::MouseButton AButton, Qt::MouseButtons AButtons)
    {
        QMouseEvent event(AType, QPointF(AAt), QPointF(FMap.mapToGlobal(AAt)), AButton, AButtons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&FMap, &event);
    }

    TWorldMapGL& FMap;
    QEventLoop FLoop;
    QTimer FTimeout;
    int FSwaps = 0;
    int FMissed = 0;
    QElapsedTimer FClock;
    qint64 FComposeAt = -1;
    std::vector<double> FComposeTimes;
    QPoint FButtonAt;
};

void Settle(int AMilliseconds)
{
    QTest::qWait(AMilliseconds);
    QCoreApplication::processEvents();
}

void GoTo(TWorldMapGL& AMap, const TLatLon& ACenter, int AZoom)
{
    AMap.SetZoom(AZoom);
    AMap.SetCenter(ACenter);
}

// A drag of ASteps moves of AStep pixels each from the map's centre, out and
// back along the same line; each move's time goes to ATimes.
void Drag(TMapInput& AInput, int ASteps, const QPoint& AStep, std::vector<double>& ATimes)
{
    QPoint at = AInput.Center() - AStep * (ASteps / 4);
    AInput.Press(at);
    for (int i = 0; i < ASteps; ++i) {
        at += (i < ASteps / 2) ? AStep : -AStep;
        const double ms = AInput.Time([&] { AInput.Move(at); });
        if (ms >= 0)
            ATimes.push_back(ms);
    }
    AInput.Release();
}

// The user configuration "bench": the simulator link connects to the
// simulator at APort of this computer.
void UseBenchSimulator(quint16 APort)
{
    TConfig config;
    config.LoadUserConfig(QStringLiteral("bench"));
    config.WriteInt(QStringLiteral("Global"), QStringLiteral("SimConnectMode"), 1);
    config.WriteInt(QStringLiteral("Global"), QStringLiteral("SimConnectPort"), APort);
    config.SaveUserConfig();
}

// What a user does besides moving the map: the pointer resting on it, the
// windows of the menus opened and closed, the simulator connected, a network
// data file opened now and then.
struct TUses
{
    bool Hover = true, Windows = true, Simulator = true, Network = true;

    // From a list of "hover", "windows", "sim" and "network" ("none": none);
    // throws on another name.
    static TUses FromList(const QString& AList)
    {
        TUses uses{false, false, false, false};
        for (const QString& name : AList.split(u',', Qt::SkipEmptyParts)) {
            if (name == u"hover")
                uses.Hover = true;
            else if (name == u"windows")
                uses.Windows = true;
            else if (name == u"sim")
                uses.Simulator = true;
            else if (name == u"network")
                uses.Network = true;
            else if (name != u"none")
                throw std::runtime_error("--use knows hover, windows, sim, network and none, not " +
                                         name.toStdString());
        }
        return uses;
    }
    bool Any() const { return Hover || Windows || Simulator || Network; }
};

class TOrdinaryUse
{
public:
    TOrdinaryUse(TFormMain& AForm, TMapInput& AInput, const TUses& AUses) : FForm(AForm), FInput(AInput), FUses(AUses)
    {
        FNetworkFile = QDir(FFolder.path()).filePath(QStringLiteral("Bench.2025.txt"));
        QFile out(FNetworkFile);
        if (!out.open(QIODevice::WriteOnly) || out.write(generatednetwork::GeneratedNetworkText(3000, 600)) < 0)
            throw std::runtime_error("the network data file could not be written");
    }
    ~TOrdinaryUse() { TMainNetworks::SetFileDialogFuncs(nullptr, nullptr); }
    TOrdinaryUse(const TOrdinaryUse&) = delete;
    TOrdinaryUse& operator=(const TOrdinaryUse&) = delete;

    void Start()
    {
        if (FUses.Simulator)
            Trigger(QStringLiteral("CmdConnectToFSX"));
        if (FUses.Network)
            OpenNetworkFile();
    }

    // After the map reached place number APlace, AElapsedMs into the run.
    void AtPlace(int APlace, qint64 AElapsedMs, std::mt19937& ARandom)
    {
        std::uniform_int_distribution<int> x(20, FForm.MapCtrl()->width() - 20),
            y(20, FForm.MapCtrl()->height() - 20);
        for (int i = 0; i < 3 && FUses.Hover; ++i) {
            FInput.Hover(QPoint(x(ARandom), y(ARandom)));
            Settle(600);
            if (FForm.Picking().HoverHint()->isVisible())
                ++FHintsShown;
        }
        if (FUses.Windows && APlace % 4 == 0)
            OpenAndClose(Windows[std::size_t(APlace / 4) % std::size(Windows)]);
        if (FUses.Network && AElapsedMs >= FNextNetworkAt)
            OpenNetworkFile();
    }

    int WindowsOpened() const { return FWindowsOpened; }
    int HintsShown() const { return FHintsShown; }
    int NetworkFilesOpened() const { return FNetworkFilesOpened; }
    // The commands that showed no window of their own.
    QStringList NoWindow() const { return QStringList(FNoWindow.begin(), FNoWindow.end()); }
    QString SimulatorState() const
    {
        return QLatin1String(FForm.SimLink().IsConnectedToFSX() ? "connected" : "not connected");
    }

private:
    // The windows of the menus, opened in turn.
    static constexpr const char* Windows[] = {
        "CmdViewAirportList", "CmdWindowDatabase",  "CmdViewVORList",    "CmdTrackDetails",
        "CmdViewNDBList",     "CmdShowPilotList",   "CmdViewFIXList",    "CmdShowATCList",
        "CmdViewAirways",     "CmdWindowFlightPlan", "CmdViewFIRList",   "CmdOptions",
        "CmdViewBookmarks",   "CmdToolsCoordConvert", "CmdMapNightTime", "CmdAlertsShowAlertList",
        "CmdHelpAbout",
    };

    void Trigger(const QString& AName)
    {
        QAction* action = FForm.Command(AName);
        if (!action)
            throw std::runtime_error("the main window has no command " + AName.toStdString());
        if (action->isEnabled())
            action->trigger();
    }

    // Opens the window of command AName, leaves it a moment and closes it
    // again, as its Close button or the window's frame would: a modal window
    // from inside its own loop.
    void OpenAndClose(const char* AName)
    {
        QSet<QWidget*> visibleBefore;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                visibleBefore.insert(window);
        bool closedModal = false;
        QTimer closer;
        closer.setSingleShot(true);
        QObject::connect(&closer, &QTimer::timeout, [&closedModal] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
                closedModal = true;
            }
        });
        closer.start(800);
        Trigger(QString::fromLatin1(AName));
        if (!closedModal)
            Settle(800);
        closer.stop();
        bool closed = closedModal;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = window->windowType();
            if (window->isVisible() && !visibleBefore.contains(window) && type != Qt::ToolTip &&
                type != Qt::Popup) {
                window->close();
                closed = true;
            }
        }
        if (!closed)
            FNoWindow.insert(QString::fromLatin1(AName));
        Settle(200);
        ++FWindowsOpened;
    }

    void OpenNetworkFile()
    {
        const QString file = FNetworkFile;
        TMainNetworks::SetFileDialogFuncs(nullptr, [file](QWidget*, const QString&) { return QStringList{file}; });
        Trigger(QStringLiteral("CmdNetworkOpenData"));
        Settle(300);
        ++FNetworkFilesOpened;
        FNextNetworkAt += 5 * 60000;
    }

    TFormMain& FForm;
    TMapInput& FInput;
    const TUses FUses;
    QTemporaryDir FFolder;
    QString FNetworkFile;
    qint64 FNextNetworkAt = 0;
    int FWindowsOpened = 0;
    int FHintsShown = 0;
    int FNetworkFilesOpened = 0;
    QSet<QString> FNoWindow;
};

struct TFigures
{
    double All = 0;
};

TFigures TimeView(TFormMain& AForm, TMapInput& AInput, const TView& AView, int ADrags, int ASteps)
{
    TWorldMapGL& map = *AForm.MapCtrl();
    GoTo(map, AView.Center, AView.Zoom);
    // The main window reads the levels of the new zoom and sets the layers;
    // the first frames compile their lists.
    Settle(500);
    std::vector<double> warm;
    Drag(AInput, 10, QPoint(8, 3), warm);
    GoTo(map, AView.Center, AView.Zoom);
    Settle(200);
    AInput.TakeComposeTimes();
    const double cpuBefore = ProcessCpuMs();

    std::vector<double> drags;
    while (int(drags.size()) < ADrags)
        Drag(AInput, std::min(40, ADrags - int(drags.size())), QPoint(10, 4), drags);
    GoTo(map, AView.Center, AView.Zoom);
    Settle(200);

    // In and out by turns, so that the zoom stays at the view's.
    std::vector<double> wheels;
    for (int i = 0; i < ASteps; ++i) {
        const bool in = i % 2 == 0;
        const double ms = AInput.Time([&] { AInput.Wheel(in); });
        if (ms >= 0)
            wheels.push_back(ms);
    }
    std::vector<double> all = drags;
    all.insert(all.end(), wheels.begin(), wheels.end());
    std::printf("%s (centre %.2f, %.2f, zoom %d, factor %.1f, map %dx%d):\n", AView.Name, AView.Center.Latitude,
                AView.Center.Longitude, AView.Zoom, map.ZoomFactor(), map.width(), map.height());
    std::printf("  drag: %d frames, median %.2f ms, 95th percentile %.2f ms\n", int(drags.size()),
                Percentile(drags, 0.5), Percentile(drags, 0.95));
    std::printf("  wheel: %d steps, median %.2f ms, 95th percentile %.2f ms\n", int(wheels.size()),
                Percentile(wheels, 0.5), Percentile(wheels, 0.95));
    const double cpuPerFrame = (ProcessCpuMs() - cpuBefore) / double(std::max<size_t>(all.size(), 1));
    std::printf("  processor time: %.1f ms a frame (all threads)\n", cpuPerFrame);
    const std::vector<double> composing = AInput.TakeComposeTimes();
    std::printf("  composition and swap: %d frames, median %.2f ms, 95th percentile %.2f ms\n",
                int(composing.size()), Percentile(composing, 0.5), Percentile(composing, 0.95));
    std::fflush(stdout);
    return TFigures{Percentile(all, 0.5)};
}

int RunFrames(TFormMain& AForm, TMapInput& AInput, const QString& AView, int ADrags, int ASteps)
{
    std::vector<std::pair<const TView*, TFigures>> results;
    for (const TView& view : Views)
        if (AView.isEmpty() || AView == QLatin1String(view.Name))
            results.emplace_back(&view, TimeView(AForm, AInput, view, ADrags, ASteps));
    if (AInput.Missed() > 0)
        std::printf("events that brought no frame: %d\n", AInput.Missed());
    for (const auto& [view, figures] : results)
        std::printf("result: %.2f ms/frame (main window, %s)\n", figures.All, view->Name);
    return results.empty() ? 1 : 0;
}

// The scripted pan-and-zoom: from place to place, wheel steps to a zoom, a
// drag there, until AMinutes have passed; the resident memory is sampled
// every ASampleSeconds.
int RunMemory(TFormMain& AForm, TMapInput& AInput, TOrdinaryUse* AUse, double AMinutes, double ASampleSeconds)
{
    TWorldMapGL& map = *AForm.MapCtrl();
    if (AUse)
        AUse->Start();
    const double start = ResidentMB();
    std::printf("start: %.0f MB resident, %.0f MB heap in use, %d tile lists, %lld symbol batch vertices\n",
                start, HeapInUseMB(), map.TileListsInUse(), static_cast<long long>(map.SymbolBatchVertices()));
    std::fflush(stdout);
    double peak = start, peakAt = 0;
    // The figure after a quarter of an hour: what the first deep zooms read
    // is in by then, so a session that keeps growing past it grows for
    // another reason.
    constexpr qint64 QuarterHourMs = 15 * 60000;
    double atQuarterHour = -1;
    std::mt19937 random(4242);
    std::uniform_real_distribution<double> lat(-60, 70), lon(-180, 180), angle(0, 6.2832);
    std::uniform_int_distribution<int> zoom(0, DeepestZoom);
    QElapsedTimer clock;
    clock.start();
    const qint64 end = qint64(AMinutes * 60000), every = qint64(ASampleSeconds * 1000);
    qint64 nextSample = every;
    int places = 0, frames = 0;
    std::vector<double> times;
    const auto sample = [&] {
        const double mb = ResidentMB();
        if (atQuarterHour < 0 && clock.elapsed() >= QuarterHourMs)
            atQuarterHour = mb;
        if (mb > peak) {
            peak = mb;
            peakAt = double(clock.elapsed()) / 1000;
        }
        std::printf("  %6.0f s: %5.0f MB resident, %5.0f MB heap in use, %6d tile lists, %8lld batch vertices, "
                    "zoom %d, %d places, %d frames\n",
                    double(clock.elapsed()) / 1000, mb, HeapInUseMB(), map.TileListsInUse(),
                    static_cast<long long>(map.SymbolBatchVertices()), map.Zoom(), places, frames);
        std::fflush(stdout);
    };
    while (clock.elapsed() < end) {
        // A new place, reached at the zoom the view had, then wheel steps to
        // the new zoom, then drags there.
        map.SetCenter({lat(random), lon(random)});
        ++places;
        const int target = zoom(random);
        while (map.Zoom() != target && clock.elapsed() < end) {
            const bool in = map.Zoom() < target;
            times.push_back(AInput.Time([&] { AInput.Wheel(in); }));
            ++frames;
        }
        const double a = angle(random);
        const QPoint step(int(std::lround(12 * std::cos(a))), int(std::lround(12 * std::sin(a))));
        for (int d = 0; d < 2 && clock.elapsed() < end; ++d) {
            Drag(AInput, 20, step, times);
            frames += 20;
        }
        if (AUse && clock.elapsed() < end)
            AUse->AtPlace(places, clock.elapsed(), random);
        while (clock.elapsed() >= nextSample) {
            sample();
            nextSample += every;
        }
    }
    Settle(1000);
    const double last = ResidentMB();
    peak = std::max(peak, last);
    // What the tile lists hold: all of them go before one more frame of the
    // last view, which makes its own again.
    const int lists = map.TileListsInUse();
    const double heapWithLists = HeapInUseMB();
    const int budget = map.TileListBudget();
    map.SetTileListBudget(1);
    AInput.Time([&] { map.update(); });
    map.SetTileListBudget(budget);
    std::printf("tile lists: %d at the end (budget %d), %d after the last view was drawn afresh; heap %.0f MB "
                "before, %.0f MB after\n",
                lists, budget, map.TileListsInUse(), heapWithLists, HeapInUseMB());
    QElapsedTimer trim;
    trim.start();
    malloc_trim(0);
    std::printf("resident with the freed heap given back (malloc_trim, %.1f ms): %.0f MB\n",
                double(trim.nsecsElapsed()) / 1e6, ResidentMB());
    std::printf("%d places, %d frames in %.1f minutes (median %.2f ms a frame)\n", places, frames,
                double(clock.elapsed()) / 60000, Percentile(times, 0.5));
    if (AUse) {
        std::printf("%d hover hints shown, %d windows opened and closed, the network data file opened %d times; "
                    "simulator: %s\n",
                    AUse->HintsShown(), AUse->WindowsOpened(), AUse->NetworkFilesOpened(),
                    qPrintable(AUse->SimulatorState()));
        if (!AUse->NoWindow().isEmpty())
            std::printf("commands that showed no window: %s\n", qPrintable(AUse->NoWindow().join(u' ')));
    }
    std::printf("start %.0f MB, peak %.0f MB (at %.0f s), end %.0f MB resident; end/start %.2f, peak/start %.2f\n",
                start, peak, peakAt, last, last / start, peak / start);
    if (atQuarterHour > 0)
        std::printf("after 15 minutes %.0f MB resident; end/15 minutes %.2f\n", atQuarterHour, last / atQuarterHour);
    std::printf("result: growth %.2f (peak %.0f MB, start %.0f MB)\n", last / start, peak, start);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption viewOption(QStringLiteral("view"),
                                        QStringLiteral("Only this view (whole globe, Europe, New York)."),
                                        QStringLiteral("NAME"));
    parser.addOption(viewOption);
    const QCommandLineOption dragsOption(QStringLiteral("drags"), QStringLiteral("Drag frames per view (default 120)."),
                                         QStringLiteral("N"), QStringLiteral("120"));
    parser.addOption(dragsOption);
    const QCommandLineOption stepsOption(QStringLiteral("steps"), QStringLiteral("Wheel steps per view (default 40)."),
                                         QStringLiteral("N"), QStringLiteral("40"));
    parser.addOption(stepsOption);
    const QCommandLineOption memoryOption(QStringLiteral("memory"),
                                          QStringLiteral("The scripted pan-and-zoom run for the memory."));
    parser.addOption(memoryOption);
    const QCommandLineOption minutesOption(QStringLiteral("minutes"),
                                           QStringLiteral("Length of the memory run (default 2)."),
                                           QStringLiteral("N"), QStringLiteral("2"));
    parser.addOption(minutesOption);
    const QCommandLineOption sampleOption(QStringLiteral("sample-seconds"),
                                          QStringLiteral("Seconds between memory samples (default 5)."),
                                          QStringLiteral("S"), QStringLiteral("5"));
    parser.addOption(sampleOption);
    const QCommandLineOption useOption(
        QStringLiteral("use"),
        QStringLiteral("What the memory run does besides moving the map (default hover,windows,sim,network; none)."),
        QStringLiteral("LIST"), QStringLiteral("hover,windows,sim,network"));
    parser.addOption(useOption);
    const QCommandLineOption quickExitOption(
        QStringLiteral("quick-exit"), QStringLiteral("Ends without freeing, for a heap profiler's view of the end."));
    parser.addOption(quickExitOption);
    const QCommandLineOption navdbOption(QStringLiteral("navdb"),
                                         QStringLiteral("The navigation database (default: the world's)."),
                                         QStringLiteral("FILE"));
    parser.addOption(navdbOption);
    parser.process(app);

    const QString database = parser.isSet(navdbOption) ? parser.value(navdbOption) : DefaultWorldDatabase();
    if (!QFile::exists(database)) {
        std::fprintf(stderr,
                     "bench-main-frame: the database %s does not exist (tools/make-default-navdb makes it).\n",
                     qPrintable(database));
        return 1;
    }
    TBenchUserFolder home;
    UseBenchNavDatabase(database);
    int status = 0;
    TBenchMainWindowSession session("bench-main-frame");
    try {
        const TUses uses = TUses::FromList(parser.value(useOption));
        const bool ordinaryUse = parser.isSet(memoryOption) && uses.Any();
        // The simulator of the session, flying its built-in circuit for ever.
        std::unique_ptr<TScriptedSimProcess> simulator;
        if (ordinaryUse && uses.Simulator) {
            simulator = std::make_unique<TScriptedSimProcess>(
                QCoreApplication::applicationDirPath() + QStringLiteral("/scripted-sim"),
                QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--loop")});
            if (simulator->Port == 0)
                throw std::runtime_error("the scripted simulator (scripted-sim beside the program) did not start");
            UseBenchSimulator(simulator->Port);
        }
        TFormMain form(QStringLiteral("bench"));
        ShowBenchMainWindow(form, 1600, 1000);
        form.setGeometry(0, 0, 1600, 1000);
        // The start is over once the aviation layers are open and drawn (as
        // bench-startup counts it): their levels are read then.
        const TMapDataLayerSet* set = nullptr;
        for (int wait = 0; wait < 20000; wait += 50) {
            set = form.Layers().MapDataLayers();
            if (set && set->IndexOfFile(form.Aviation().AviationFileName()) >= 0)
                break;
            Settle(50);
        }
        Settle(1500);
        TWorldMapGL& map = *form.MapCtrl();
        map.makeCurrent();
        std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        map.doneCurrent();
        std::printf("database: %s; window %dx%d; %d circle, %d line, %d area and %d label layers in the map\n",
                    qPrintable(database), form.width(), form.height(), int(map.CircleLayers().size()),
                    int(map.LineLayers().size()), int(map.AreaLayers().size()), int(map.LabelLayers().size()));
        std::fflush(stdout);
        TMapInput input(map);
        std::unique_ptr<TOrdinaryUse> use;
        if (ordinaryUse)
            use = std::make_unique<TOrdinaryUse>(form, input, uses);
        if (parser.isSet(memoryOption))
            status = RunMemory(form, input, use.get(), std::max(0.1, parser.value(minutesOption).toDouble()),
                               std::max(0.5, parser.value(sampleOption).toDouble()));
        else
            status = RunFrames(form, input, parser.value(viewOption), std::max(1, parser.value(dragsOption).toInt()),
                               std::max(1, parser.value(stepsOption).toInt()));
        if (parser.isSet(quickExitOption)) {
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(status);
        }
        form.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-main-frame: %s\n", e.what());
        status = 1;
    }
    return status;
}
