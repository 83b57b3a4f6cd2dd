// The main window's life cycle: creation, placement, the two start-up
// messages, the close query and destruction.
#include "FMain.h"

#include "dialogs/MMain.h"
#include "UApplication.h"
#include "USplash.h"

#include "components/FDlgBase.h"
#include "components/ColorPicker.h"
#include "components/UGUIUtils.h"
#include "dialogs/FGenericProgress.h"
#include "dialogs/UMainWindowServices.h"
#include "foundation/UAppFolder.h"
#include "foundation/UConfig.h"
#include "foundation/UExceptions.h"
#include "foundation/ULogger.h"
#include "foundation/UStrUtils.h"
#include "foundation/USysUtils.h"
#include "livedata/UOnlineNetworks.h"
#include "livedata/USimConnect.h"
#include "mapdata/ULayerFiles.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataLayerSet.h"
#include "mapdata/UMapDataSets.h"
#include "navdb/UFlightInfoRegions.h"
#include "navdb/UNavDataLock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

#include <algorithm>

QPointer<TFormMain> FormMain;

namespace {

// "Absent" for the splash's reading of the saved placement.
constexpr int NoPlacement = 2147483647;

TFormMain::TMessageBoxFunc& MessageBoxFunc()
{
    static TFormMain::TMessageBoxFunc func;
    return func;
}

} // namespace

namespace {

QString UtcTimeText()
{
    return RegionalDateTimeText(UtcNow()) + QStringLiteral(" UTC");
}

} // namespace

// ---------------------------------------------------------------------------
// Message boxes

void TFormMain::SetMessageBoxFunc(TMessageBoxFunc AFunc)
{
    MessageBoxFunc() = std::move(AFunc);
}

QMessageBox::StandardButton TFormMain::MessageBox(QWidget* AParent, QMessageBox::Icon AIcon, const QString& ACaption,
                                                  const QString& AText, QMessageBox::StandardButtons AButtons,
                                                  QMessageBox::StandardButton ADefault)
{
    if (MessageBoxFunc())
        return MessageBoxFunc()(AParent, AIcon, ACaption, AText, AButtons);
    return ShowMessageBox(AParent, AIcon, ACaption, AText, AButtons, ADefault);
}

// ---------------------------------------------------------------------------
// The logo in the client area before the map is there

namespace {

// The client area's content until the map replaces it (setCentralWidget
// frees this then): the lockup picture, kept centred as the window resizes.
class TSplashArea : public QWidget
{
public:
    explicit TSplashArea(QWidget* AParent) : QWidget(AParent), FPicture(QStringLiteral(":/res/LOCKUP285"))
    {
        setObjectName(QStringLiteral("Splash"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (FPicture.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect box = TFormMain::SplashPictureRect(size());
        const QSize fitted = FPicture.size().scaled(box.size(), Qt::KeepAspectRatio);
        painter.drawPixmap(QRect(box.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted), FPicture);
    }

private:
    QPixmap FPicture;
};

} // namespace

QRect TFormMain::SplashPictureRect(const QSize& AClient)
{
    const int width = AClient.width() - AClient.width() * 40 / 100;
    const int height = qRound(width * 2 / 9.0);
    return QRect((AClient.width() - width) / 2, (AClient.height() - height) / 2, width, height);
}

// ---------------------------------------------------------------------------
// FormCreate

TFormMain::TFormMain(const QString& AConfigName, QWidget* Parent)
    : TMessageReceiver<QMainWindow>(Parent), FContext(*this)
{
    FormMain = this;
    resize(1000, 800);
    setWindowIcon(ProgramIcon());
    // The concerns and what each one uses: the whole graph of the window.
    FToolbar = std::make_unique<TMainToolbar>(FContext);
    FDataSets = std::make_unique<TMainDataSets>(FContext);
    FLayers = std::make_unique<TMainLayers>(FContext, *FDataSets);
    FStaticData = std::make_unique<TMainStaticData>(FContext, *FDataSets, *FLayers);
    FProcedures = std::make_unique<TMainProcedures>(FContext, *FLayers, *FStaticData);
    FAviation = std::make_unique<TMainAviation>(FContext, *FLayers);
    FNightTime = std::make_unique<TMainNightTime>(FContext);
    FAnimation = std::make_unique<TMainAnimation>(FContext, *FNightTime, *FToolbar);
    FMapCommands = std::make_unique<TMainMapCommands>(FContext, *FLayers, *FAnimation, *FNightTime);
    FMapDatabases = std::make_unique<TMainMapDatabases>(FContext, *FStaticData);
    FOptions = std::make_unique<TMainOptions>(FContext, *FLayers, *FMapCommands, *FStaticData, *FMapDatabases);
    FHelp = std::make_unique<TMainHelp>(FContext, *FOptions);
    FLiveData = std::make_unique<TMainLiveData>(FContext);
    FRecords = std::make_unique<TMainRecords>(FContext);
    FDatabase = std::make_unique<TMainDatabase>(FContext, *FRecords, *FAviation);
    FPlans = std::make_unique<TMainPlans>(FContext);
    FView = std::make_unique<TMainView>(FContext, *FToolbar, *FMapCommands);
    FNetworks = std::make_unique<TMainNetworks>(FContext, *FLayers, *FStaticData, *FLiveData, *FToolbar, *FView);
    FOptions->RebuildNetworkLayers = [this] { FNetworks->RebuildNetworkLayers(); };
    FLayers->SetSurface = [this](int AChoice) { FView->SetSurface(AChoice); };
    FLayerButtons = std::make_unique<TMainLayerButtons>(FContext, *FToolbar, *FLayers);
    FAlerts = std::make_unique<TMainAlerts>(FContext);
    FSimLink = std::make_unique<TMainSimLink>(FContext, *FView, *FOptions);
    FPainters = std::make_unique<TMainPainters>(FContext, *FLayers, *FView, *FSimLink);
    // The pilots of the networks are drawn with the aircraft's symbol.
    FNetworks->DrawAirplaneSymbol = [this](const TLatLon& APos, double AHeading, TColor ABorder, TColor AFill,
                                           double AScale) {
        if (FPainters)
            FPainters->DrawAirplaneSymbol(APos, AHeading, ABorder, AFill, AScale);
    };
    FClock = std::make_unique<TMainClock>(FContext, *FToolbar, *FView, *FNightTime, *FOptions, *FSimLink,
                                          FLiveData->AlertBins());
    FNightTime->SimTimeWanted = [this] { return FOptions->NightSimTime(); };
    FNightTime->CustomTimeChanged = [this] {
        if (FClock)
            FClock->UpdateShadePanel();
    };
    FWindowCommands = std::make_unique<TMainWindowCommands>(FContext, *FView, *FPlans, *FAlerts);
    // Esc, after the measuring, stops the animation and the orbit.
    FWindowCommands->OnEscape = [this] {
        FAnimation->StopAnimation();
        FAnimation->StopOrbit();
    };
    FLayersPane = std::make_unique<TMainLayersPane>(FContext);
    // View > Layers is checked while the pane is shown.
    FView->PaneShown = [this] { return FLayersPane && FLayersPane->PaneShown(); };
    setStatusBar(new QStatusBar(this));
    FView->CreateStatusBar();
    setCentralWidget(new TSplashArea(this));
    // The map control is made with the window and set up by the start-up
    // (InitMapControl): Qt makes a shown window anew for the first OpenGL
    // control put into it, and under a window manager the new one loses its
    // maximised state.
    FMapCtrlMade = new TWorldMapGL(this);
    FMapCtrlMade->hide();

    StartLog();
    CommonDataFolder();
    for (const QString& message : TakeCommonFolderMessages())
        Log(message);
    Log(QStringLiteral("LOG START:"));
    LogSystemInfo();

    THalvexApplication::SetOnException([this](const std::exception& E) { AppException(E); });

    FToolbar->ToolBar()->hide();
    QGuiApplication::setApplicationDisplayName(AppBaseName());

    SetSplashStatus(QStringLiteral("Reading the configuration..."), 10);
    LoadConfig(AConfigName);
    // The menu bar is made before any thread of ours starts: making it asks
    // the desktop's session bus, which may start a helper process, and a
    // process forked while other threads allocate can hang before it runs
    // the helper (the sanitizers' allocator has no fork handlers).
    menuBar();
    // The database is read, and a shipped aviation file checked, on threads
    // of their own while the window is made.
    FStaticData->PrefetchNavDatabase();
    FAviation->StartShippedAviationCheck();
    PlaceSplashOverSavedWindow();
    FMapCommands->LoadShippedProject();

    FDataSets->LoadFromConfig();
    TMapDataSets* sets = FDataSets->MapDataSets();
    SetSpecialLayerFiles({QStringLiteral("firs.mapdata")},
                         [sets](const QString& AFileName) { return sets->UsesFile(AFileName); });
    AddShippedLayerFiles(FContext.ConfigFolder());
    CreateCommands();
    FToolbar->AddCommandGlyphs();
    FAviation->CopyShippedAviationMapData();
    FAviation->SetAviationPackCarried(FLayers->CreateMapDataLayers());

    setWindowTitle(TData::AppName() + u' ' + TData::AppVersion());
    if (Config->Root())
        Config->Root()->SetAttr(u"Version", windowTitle());

    // Makes the hover hint, a window of its own.
    FPicking = std::make_unique<TMainPicking>(FContext, *FLayers, *FMapCommands, *FRecords, *FProcedures);
    // Hover and the context menu find the pilots of the network the map shows.
    FPicking->CurrentNetwork = [this] { return FNetworks ? FNetworks->CurrATCNet() : nullptr; };
    FPicking->PilotPointsDrawn = [this] { return FNetworks && FNetworks->PilotPointsDrawn(); };
    FToolbar->CreateToggleCaptions();

    FLiveData->ReadSettings();
    FLayers->BuildLayerRegistry();
    FLayers->InstallMapDataWindows();
    FLayers->AddLayerListMenuItems();
    FLayers->LayerFilesChanged();

    SetSplashStatus(QStringLiteral("Setting up the SimConnect interface..."), 14);
    FSimLink->InitializeSimConnect();
    OnlineATCWorld = new TOnlineATCWorld(this);
    {
        // Network threads look FIRs up through the global list.
        TNavDataWriteLock lock;
        FIRList = new TFlightInfoRegionList;
    }

    FAnimation->ReadAnimationSpeed();
    const bool debugMenu = Config->ReadBool(QStringLiteral("Global"), QStringLiteral("ShowDebugMenu"), false, true);
    if (QMenu* debug = findChild<QMenu*>(QStringLiteral("Debug2")))
        debug->menuAction()->setVisible(debugMenu);
    FToolbar->UpdateToolbarImages();
    InstallMainWindowServices();
    FClock->Start();

    Log(windowTitle() + QStringLiteral(" main window initialization complete.\r\n@@@ END Main Window Create"));
}

void TFormMain::PlaceSplashOverSavedWindow()
{
    // Read without adding the "absent" marker to the configuration.
    const QString section = QStringLiteral("MainForm");
    const int left = Config->ReadInt(section, QStringLiteral("Left"), NoPlacement, false);
    const int top = Config->ReadInt(section, QStringLiteral("Top"), NoPlacement, false);
    const int width = Config->ReadInt(section, QStringLiteral("Width"), NoPlacement, false);
    const int height = Config->ReadInt(section, QStringLiteral("Height"), NoPlacement, false);
    if (left == NoPlacement || top == NoPlacement || width == NoPlacement || height == NoPlacement)
        return;
    CenterSplashOverRect(QRect(left, top, width, height));
}

// ---------------------------------------------------------------------------
// FormShow

void TFormMain::showEvent(QShowEvent* AEvent)
{
    QMainWindow::showEvent(AEvent);
    if (FShown)
        return;
    FShown = true;
    FormShow();
}

void TFormMain::FormShow()
{
    Log(QStringLiteral("Displaying the main window..."));
    FStaticData->PrefetchNavDatabase();
    DefaultWindowPlacement();
    RestoreWindowPlacement();
    CenterSplashOverWindow(this);
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, this, [this] {
            FToolbar->MonitorDpiChanged();
            FView->UpdateStatusBar();
        });
    FNetworks->FillNetworkList();
    FOptions->BuildToolsMenu();
    Log(QStringLiteral("Main window displayed."));
    PostMessage(this, UM_LOADSTATICDATA);
}

void TFormMain::DefaultWindowPlacement()
{
    resize(1000, 800);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const int side = std::min(width(), height());
    move(area.left() + (area.width() - side) / 2, area.top() + (area.height() - side) / 2);
}

void TFormMain::RestoreWindowPlacement()
{
    const QString section = QStringLiteral("MainForm");
    const QRect current = geometry();
    const QRect placed(Config->ReadInt(section, QStringLiteral("Left"), current.left(), true),
                       Config->ReadInt(section, QStringLiteral("Top"), current.top(), true),
                       Config->ReadInt(section, QStringLiteral("Width"), current.width(), true),
                       Config->ReadInt(section, QStringLiteral("Height"), current.height(), true));
    // A stored placement may come from a larger screen (or the shipped
    // default). One that fills this screen's work area in width or height
    // leaves no room there for the window manager's frame, whose size is
    // known only once the window is framed: the window opens maximised, with
    // its title bar on the screen. Its normal placement, to which the user
    // may restore it, is then nine tenths of the work area, centred, so that
    // the frame fits around it.
    const QRect fitted = FitRectOnScreen(placed);
    const QRect area = ScreenWorkArea(fitted);
    const bool tooLarge = !area.isEmpty() && (fitted.width() >= area.width() || fitted.height() >= area.height());
    if (tooLarge)
    {
        QRect normal(QPoint(), fitted.size().boundedTo(QSize(area.width() * 9 / 10, area.height() * 9 / 10)));
        normal.moveCenter(area.center());
        setGeometry(normal);
    }
    else
        setGeometry(fitted);
    if (tooLarge || Config->ReadBool(section, QStringLiteral("Maximized"), false, true))
        setWindowState(windowState() | Qt::WindowMaximized);
}

// ---------------------------------------------------------------------------
// UM_LOADSTATICDATA and UM_LOADMAPDATA

void TFormMain::UMLoadStaticData()
{
    const TStartupStep step(FContext);
    // An unreadable configuration was kept aside: the user is told once,
    // when the start-up's boxes are shown.
    if (Config && !Config->LoadProblem().isEmpty())
        FContext.QueueMessageBox(QMessageBox::Warning, Config->LoadProblem());
    FToolbar->ToolBar()->show();
    SetSplashStatus(QStringLiteral("Creating the map window (OpenGL)..."), 18);
    InitMapControl();
    {
        // The map draws its first frame once the window's layout has settled
        // (each resize of the layout would draw one).
        const TMapPaintHold layout(FContext.Map);
        // The map takes its place before the Layers pane is shown again: the
        // window would show a new client widget only when the events run
        // next, and a pane docked beside no shown client widget takes the
        // whole window, and keeps that width when the map comes.
        FContext.Map->show();
        // Only a shown control keeps the focus when the window is activated.
        FContext.Map->setFocus();
        // The saved visibility, zoom ranges and pins, now that the map exists.
        FLayers->LayerRegistry()->LoadFromConfig();
        FLayersPane->RestorePane();
        FMapCommands->ApplyShippedProjectView();
        // The map-data levels of the first frame are read meanwhile.
        if (TMapDataLayerSet* set = FLayers->MapDataLayers())
            set->ReadAheadDrawnLevels(FContext.Map->Zoom());
        QCoreApplication::processEvents();
    }
    FStaticData->DrawFirstFrame();
    // The splash's steps let events through so that it shows each text; the
    // map would draw a whole frame at each with what is loaded so far. It
    // draws again when the start-up is complete.
    FStaticData->HoldMapUntilStarted();
    try
    {
        LogOpenGLInfo();
        FStaticData->LoadStaticData();
        FStaticData->StartLoader();
    }
    catch (...)
    {
        FStaticData->EndStartupMapHold();
        throw;
    }
}

void TFormMain::CompleteStartup()
{
    const TStartupStep step(FContext);
    // The window and the map, held since the static data's start, draw
    // once when the start-up is complete.
    const auto endHold = qScopeGuard([this] { FStaticData->EndStartupMapHold(); });
    FStaticData->SetNavDataReady();
    QElapsedTimer elapsed;
    {
        TWaitCursor wait;
        FContext.Map->repaint();
        elapsed.start();
        const QString text = QStringLiteral("Compiling nav data for OpenGL...");
        statusBar()->showMessage(text);
        SetSplashStatus(QStringLiteral("Compiling the navigation data for OpenGL..."), 92);
        Log(text);
        const std::shared_ptr<IProgressIndicator> progress = CreateProgressWindow(this);
        progress->StartProgress(text);
        try
        {
            FContext.Map->update();
        }
        catch (...)
        {
            progress->StopProgress();
            statusBar()->clearMessage();
            throw;
        }
        progress->StopProgress();
        Log(QStringLiteral("Nav data successfully compiled (%1 ms).").arg(elapsed.elapsed()));
        Log(QStringLiteral("### Application is up and running at ") + UtcTimeText() + u'.');
        statusBar()->clearMessage();
    }
    FContext.Map->update();
    SetSplashStatus(QStringLiteral("Checking the aviation data..."), 97);
    FAviation->UpdateAviationMapData(false);
    FAviation->CheckAviationLayers();
    SetSplashStatus(QStringLiteral("Ready"), 100);
    CloseSplash();
    // The start-up's scratch (the database's text read on the loader thread,
    // the levels' decoded tables, the temporaries of the frames drawn so
    // far and of the first complete one) is freed by then but kept by the C
    // library in the heap and the threads' arenas, some 20 to 30 MB: it goes
    // back to the system once that frame is on screen.
    connect(
        FContext.Map, &QOpenGLWidget::frameSwapped, this,
        [] {
            QElapsedTimer trim;
            trim.start();
            ReturnFreedMemory();
            Log(QStringLiteral("Freed start-up memory returned (%1 ms).").arg(trim.elapsed()));
        },
        Qt::SingleShotConnection);
    FLayersPane->StartupSettled();
    FHelp->StartupNewVersionCheck();
}

// ---------------------------------------------------------------------------
// Closing

void TFormMain::closeEvent(QCloseEvent* AEvent)
{
    if (FormCloseQuery())
        AEvent->accept();
    else
        AEvent->ignore();
}

bool TFormMain::FormCloseQuery()
{
    for (auto it = FRecords->FPropertyWindows.cbegin(); it != FRecords->FPropertyWindows.cend(); ++it)
    {
        QWidget* window = it.value();
        auto* edited = dynamic_cast<TFormBaseDialog*>(window);
        if (!window || !edited || !edited->Edited())
            continue;
        // Not a destructive question: Return keeps the user's edits.
        const QMessageBox::StandardButton answer =
            MessageBox(nullptr, QMessageBox::Question, windowTitle(),
                       QStringLiteral("Apply the changes in the window \"%1\"?").arg(window->windowTitle()),
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::Yes)
        {
            if (!edited->ApplyEdits())
                return false;
        }
        else if (answer != QMessageBox::No)
            return false;
    }
    FSimLink->DisconnectFromFSX();
    SaveWindowAndLayers();
    return true;
}

void TFormMain::SaveWindowAndLayers()
{
    try
    {
        const QString section = QStringLiteral("MainForm");
        const bool maximized = isMaximized() || (isMinimized() && windowState().testFlag(Qt::WindowMaximized));
        const QRect normal = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
        Config->WriteInt(section, QStringLiteral("Left"), normal.left());
        Config->WriteInt(section, QStringLiteral("Top"), normal.top());
        Config->WriteInt(section, QStringLiteral("Width"), normal.width());
        Config->WriteInt(section, QStringLiteral("Height"), normal.height());
        Config->WriteBool(section, QStringLiteral("Maximized"), maximized);
        if (FLayers->LayerRegistry())
            FLayers->LayerRegistry()->SaveToConfig();
        Config->SaveUserConfig();
    }
    catch (const std::exception& e)
    {
        // The close goes on; the user's settings of this run are lost. The
        // log may be as unwritable as the configuration, so the user is told
        // before the program ends.
        Log(QStringLiteral("WARNING: The window and layer settings could not be saved: ") + ExceptionMessage(e));
        MessageBox(this, QMessageBox::Warning, windowTitle(),
                   QStringLiteral("The settings of this session could not be saved, so they are not kept:\n") +
                       ExceptionMessage(e),
                   QMessageBox::Ok);
    }
}

// ---------------------------------------------------------------------------
// FormDestroy

TFormMain::~TFormMain()
{
    // A running update check's result is dropped from now on.
    FHelp->WindowGoes();
    // First nothing may call back into a half-destroyed window: the timers
    // stop and the map control forgets its handlers.
    FHelp->StopTimers();
    FAnimation->StopTimers();
    FPicking->StopTimers();
    FLiveData->StopTimers();
    FClock->StopTimers();
    FView->StopTimers();
    if (FContext.Map)
    {
        FContext.Map->OnCenterChange = nullptr;
        FContext.Map->OnMapMouseMove = nullptr;
        FContext.Map->OnBookmarkMoved = nullptr;
        FContext.Map->OnMeasureChanged = nullptr;
        FContext.Map->OnNorthArrowClick = nullptr;
        FContext.Map->OnZoomChange = nullptr;
        FContext.Map->OnNeedTexture = nullptr;
        FContext.Map->OnBeforeDrawMap = nullptr;
        FContext.Map->OnDrawMap = nullptr;
        FContext.Map->OnAfterDrawMap = nullptr;
        FContext.Map->OnResize = nullptr;
        FContext.Map->OnKeyDown = nullptr;
        FContext.Map->OnPartDrawn = nullptr;
        FContext.Map->CirclePartDrawn = nullptr;
        FContext.Map->LineLayerDrawn = nullptr;
        FContext.Map->AreaPartDrawn = nullptr;
        FContext.Map->LabelLayerDrawn = nullptr;
        FContext.Map->GridLinesDrawn = nullptr;
    }
    THalvexApplication::SetOnException(nullptr);
    // The secondary windows ask nothing more of a window that goes.
    SetMainWindowServices(nullptr);
    RecentColorsChanged = nullptr;
    FLayers->RemoveMapDataWindows();
    FRecords->FPropertyWindows.clear();
    CloseSplash();
    const QDateTime local = QDateTime::currentDateTime();
    Log(QStringLiteral("@@@ SHUTTING DOWN\r\n### ") + TData::AppName() + u' ' + TData::AppVersion() +
        QStringLiteral(" shutdown at ") + UtcTimeText() + QStringLiteral(", ") +
        RegionalDateTimeText(DateTimeFromQDateTime(local), false) + QStringLiteral(" local."));
    // A loader still reading holds a reference to the form's data: wait for it.
    FStaticData->WaitForLoader();
    {
        TNavDataWriteLock lock;
        TFlightInfoRegionList* firs = FIRList;
        FIRList = nullptr;
        delete firs;
    }
    TOnlineATCWorld* networks = OnlineATCWorld;
    OnlineATCWorld = nullptr;
    delete networks;
    SetSpecialLayerFiles({}, nullptr);
    // The concerns go in this order: the data sets, the toggle captions, the
    // bookmarks and the shipped project, the layer set, the registry and the
    // grid lines, the FIRs' lists. The rest hold nothing that outlives them.
    // The session ends while the window still stands.
    FClock.reset();
    FSimLink.reset();
    FPainters.reset();
    // The Layers pane goes before the registry it shows.
    FLayersPane.reset();
    FNetworks.reset();
    FDataSets.reset();
    FLayerButtons.reset();
    FToolbar.reset();
    FMapCommands.reset();
    FProcedures.reset();
    FAviation.reset();
    FOptions.reset();
    FPicking.reset();
    FDatabase.reset();
    FLayers.reset();
    FStaticData.reset();
    FLiveData.reset();
    FRecords.reset();
    FWindowCommands.reset();
    FView.reset();
    FPlans.reset();
    FAlerts.reset();
    FHelp.reset();
    FAnimation.reset();
    FMapDatabases.reset();
    FNightTime.reset();
    UnloadSimConnect();
    FreeConfig();
    Log(QStringLiteral("Main window gracefully finalized."));
    Log(QStringLiteral("THE END."));
    if (FormMain == this)
        FormMain = nullptr;
}
