// The main window's life cycle: creation, placement, the two start-up
// messages, the close query and destruction.
#include "FMain.h"

#include "dialogs/MMain.h"
#include "UApplication.h"
#include "USplash.h"
#include "UStandIns.h"

#include "components/FDlgBase.h"
#include "components/ColorPicker.h"
#include "components/UScaledImages.h"
#include "components/UToggleCaptions.h"
#include "dialogs/UMainWindowServices.h"
#include "foundation/UAppFolder.h"
#include "foundation/UConfig.h"
#include "foundation/ULogger.h"
#include "foundation/UStrUtils.h"
#include "foundation/USysUtils.h"
#include "livedata/UOnlineNetworks.h"
#include "livedata/USimConnect.h"
#include "mapdata/UBookmarks.h"
#include "mapdata/UGridLines.h"
#include "mapdata/ULayerFiles.h"
#include "mapdata/ULayerFills.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataLayerSet.h"
#include "mapdata/UMapDataSets.h"
#include "mapdata/UMapProject.h"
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

TWaitCursor::TWaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

namespace {

QString UtcTimeText()
{
    return RegionalDateTimeText(UtcNow()) + QStringLiteral(" UTC");
}

} // namespace

// ---------------------------------------------------------------------------
// The loader thread

TMapLoader::TMapLoader(TFormMain* AForm) : FForm(AForm)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TMapLoader::run()
{
    try
    {
        FForm->LoadNavDatabase();
    }
    catch (const std::exception& e)
    {
        CloseSplash();
        LogUnhandledException(e);
    }
}

// ---------------------------------------------------------------------------
// Message boxes

void TFormMain::SetMessageBoxFunc(TMessageBoxFunc AFunc)
{
    MessageBoxFunc() = std::move(AFunc);
}

QMessageBox::StandardButton TFormMain::MessageBox(QWidget* AParent, QMessageBox::Icon AIcon, const QString& ACaption,
                                                  const QString& AText, QMessageBox::StandardButtons AButtons)
{
    if (MessageBoxFunc())
        return MessageBoxFunc()(AParent, AIcon, ACaption, AText, AButtons);
    QMessageBox box(AIcon, ACaption, AText, AButtons, AParent);
    return QMessageBox::StandardButton(box.exec());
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

TFormMain::TFormMain(const QString& AConfigName, QWidget* Parent) : TMessageReceiver<QMainWindow>(Parent)
{
    FormMain = this;
    resize(1000, 800);
    setWindowIcon(ProgramIcon());
    FToolBar = addToolBar(QStringLiteral("Main"));
    FToolBar->setObjectName(QStringLiteral("MainToolBar"));
    setStatusBar(new QStatusBar(this));
    setCentralWidget(new TSplashArea(this));

    StartLog();
    CommonDataFolder();
    for (const QString& message : TakeCommonFolderMessages())
        Log(message);
    Log(QStringLiteral("LOG START:"));
    LogSystemInfo();

    THalvexApplication::SetOnException([this](const std::exception& E) { AppException(E); });

    FToolBar->hide();
    QGuiApplication::setApplicationDisplayName(AppBaseName());
    FAlertBins = 3;

    SetSplashStatus(QStringLiteral("Reading the configuration..."), 10);
    LoadConfig(AConfigName);
    PlaceSplashOverSavedWindow();
    LoadShippedProject();

    FMapDataSets = std::make_unique<TMapDataSets>();
    FMapDataSets->LoadFromConfig();
    TMapDataSets* sets = FMapDataSets.get();
    SetSpecialLayerFiles({QStringLiteral("firs.mapdata")},
                         [sets](const QString& AFileName) { return sets->UsesFile(AFileName); });
    AddShippedLayerFiles(ConfigFolder());
    CreateCommands();
    CreateMapDataLayers();

    setWindowTitle(TData::AppName() + u' ' + TData::AppVersion());
    if (Config->Root())
        Config->Root()->SetAttr(u"Version", windowTitle());

    FHoverHint = new QLabel(this, Qt::ToolTip);
    FHoverHint->setObjectName(QStringLiteral("HoverHint"));
    FHoverHint->setBackgroundRole(QPalette::ToolTipBase);
    FHoverHint->setForegroundRole(QPalette::ToolTipText);
    FHoverHint->setAutoFillBackground(true);
    FHoverHint->hide();
    FHoverFeature = FHoverBookmark = FPopupBookmark = -1;
    FPopupLLValid = false;
    FHoverTimer = new QTimer(this);
    FHoverTimer->setInterval(250);
    FAdsbTimer = new QTimer(this);
    FAdsbTimer->setInterval(1000);
    CreateToggleCaptions();

    FShowPlan = Command(QStringLiteral("CmdShowFlightPlan"))->isChecked();
    FShowTour = Command(QStringLiteral("CmdShowTour"))->isChecked();
    FShowCountries = FShowBookmarks = FShowNetworkData = true;
    FFollowAircraft = Config->ReadBool(QStringLiteral("Global"), QStringLiteral("TrackFollowAircraft"), false, true);
    FFIRLists.clear();
    FNextFIRList = 1000000;
    BuildLayerRegistry();
    InstallMapDataWindows();
    AddLayerListMenuItems();
    LayerFilesChanged();

    SetSplashStatus(QStringLiteral("Setting up the SimConnect interface..."), 14);
    InitializeSimConnect();
    OnlineATCWorld = new TOnlineATCWorld(this);
    {
        // Network threads look FIRs up through the global list.
        TNavDataWriteLock lock;
        FIRList = new TFlightInfoRegionList;
    }

    FAnimateSpeedLon = Config->ReadFloat(QStringLiteral("Global"), QStringLiteral("AnimationSpeedLon"), -0.2, true);
    const bool debugMenu = Config->ReadBool(QStringLiteral("Global"), QStringLiteral("ShowDebugMenu"), false, true);
    if (QMenu* debug = findChild<QMenu*>(QStringLiteral("Debug2")))
        debug->menuAction()->setVisible(debugMenu);
    UpdateToolbarImages();
    InstallMainWindowServices();

    Log(windowTitle() + QStringLiteral(" main window initialization complete.\r\n@@@ END Main Window Create"));
}

QString TFormMain::ConfigFolder() const
{
    const QString file = Config ? Config->FileName() : QString();
    if (file.isEmpty())
        return UserDataFolder();
    return QFileInfo(file).absolutePath() + u'/';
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

void TFormMain::LoadShippedProject()
{
    const QString programFolder = QCoreApplication::applicationDirPath() + u'/';
    const QString project = programFolder + QStringLiteral("Data/Halvex.mapproj");
    QString message;
    FShippedProject = ApplyShippedProject(Config->Root(), TConfig::LoadDefaultConfig(), Config->FileName(), project,
                                          MakeProjectFolders(project, programFolder, ConfigFolder()),
                                          Config->FromEmbeddedDefault(), message);
    if (!message.isEmpty())
        Log(message);
}

namespace {

// The switch commands whose menu captions tell their state, in this order.
const char* const ToggleCommandNames[] = {
    "CmdDrawGrid",          "CmdDrawCoastlines",    "CmdShowFlightPlan",     "CmdShowTour",
    "CmdDrawCrosshairs",    "CmdViewOSMTiles",      "CmdShowBookmarks",      "CmdMapNightShading",
    "CmdMapNightTerminator", "CmdShowAircraftPos",  "CmdShowFlightTrack",    "CmdShowFIRs",
    "CmdShowCTRRadar",      "CmdShowATCAppDep",     "CmdShowATCObservers",   "CmdShowATCTowers",
    "CmdShowATCGndDel",     "CmdShowATCFSS",        "CmdShowNetworkData",    "CmdShowPilots",
    "CmdShowPilotLabels",   "CmdShowAllFIRs",       "CmdShowMap",            "CmdShowPlanTrack",
    "CmdShowNavData",       "CmdMapAnimate",        "CmdMapAnimateReverse",  "CmdMapFreeRotation",
    "CmdMapNorthDown"};

} // namespace

void TFormMain::CreateToggleCaptions()
{
    FToggleCaptions = std::make_unique<TToggleCaptions>();
    for (const char* name : ToggleCommandNames)
        FToggleCaptions->AddAction(findChild<QAction*>(QString::fromLatin1(name)));
    FToggleCaptions->Attach(this);
    for (QAction* action : FToggleCaptions->Items())
    {
        FToggleCaptions->Update(action);
        connect(action, &QAction::toggled, this, [this, action] {
            if (FToggleCaptions)
                FToggleCaptions->Update(action);
        });
    }
}

void TFormMain::InitializeSimConnect()
{
    const QString name = Config->ReadString(QStringLiteral("Global"), QStringLiteral("SimConnectDLL"),
                                            QString::fromLatin1(SimConnectLibraryName), false);
    Log(QStringLiteral("Initializing SimConnect library \"") + name + QStringLiteral("\"."));
    if (LoadSimConnectFrom(SimConnectLibraryFile(name)))
    {
        Log(QStringLiteral("SimConnect DLL: \"") + SimConnectModuleName + QStringLiteral("\"."));
        Log(QStringLiteral("SimConnect initialized successfully."));
        return;
    }
    if (QAction* connect = findChild<QAction*>(QStringLiteral("CmdConnectToFSX")))
        connect->setEnabled(false);
    Log(QStringLiteral("WARNING: Failed to initialize SimConnect."));
}

namespace {

// The data module's command images at their own size (none without it).
const std::vector<QImage>& DataModuleImages()
{
    static const std::vector<QImage> none;
    return Data ? Data->ImageList1 : none;
}

} // namespace

const std::vector<QImage>& TFormMain::CommandImages() const
{
    return FScaledImages.empty() ? DataModuleImages() : FScaledImages;
}

void TFormMain::UpdateToolbarImages()
{
    // Qt sizes widgets in logical pixels already: only the images need the
    // screen's device pixels.
    const std::vector<QImage>& source = DataModuleImages();
    const int logical = source.empty() ? 16 : source.front().width();
    const qreal ratio = devicePixelRatioF();
    const int device = qRound(logical * ratio);
    FScaledImages.clear();
    if (logical < device && !source.empty())
    {
        ScaleImageList(source, FScaledImages, device);
        for (QImage& image : FScaledImages)
            image.setDevicePixelRatio(ratio);
    }
    FToolBar->setIconSize(QSize(logical, logical));
    const std::vector<QImage>& images = CommandImages();
    for (QAction* action : findChildren<QAction*>())
    {
        bool ok = false;
        const int index = action->property(ImageIndexProperty).toInt(&ok);
        if (ok && index >= 0 && index < int(images.size()))
            action->setIcon(QIcon(QPixmap::fromImage(images[std::size_t(index)])));
    }
}

void TFormMain::MonitorDpiChanged()
{
    UpdateToolbarImages();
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
    DefaultWindowPlacement();
    RestoreWindowPlacement();
    CenterSplashOverWindow(this);
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, this, [this] { MonitorDpiChanged(); });
    BuildToolsMenu();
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

namespace {

// A stored placement may come from a larger screen (or the shipped default):
// the window keeps its place and size as far as the screen under it allows.
QRect FitOnScreen(const QRect& APlaced)
{
    const QScreen* screen = QGuiApplication::screenAt(APlaced.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return APlaced;
    const QRect area = screen->availableGeometry();
    QRect fitted(APlaced.topLeft(), APlaced.size().boundedTo(area.size()));
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() - fitted.height() + 1));
    return fitted;
}

} // namespace

void TFormMain::RestoreWindowPlacement()
{
    const QString section = QStringLiteral("MainForm");
    const QRect current = geometry();
    const QRect placed(Config->ReadInt(section, QStringLiteral("Left"), current.left(), true),
                       Config->ReadInt(section, QStringLiteral("Top"), current.top(), true),
                       Config->ReadInt(section, QStringLiteral("Width"), current.width(), true),
                       Config->ReadInt(section, QStringLiteral("Height"), current.height(), true));
    setGeometry(FitOnScreen(placed));
    if (Config->ReadBool(section, QStringLiteral("Maximized"), false, true))
        setWindowState(windowState() | Qt::WindowMaximized);
}

// ---------------------------------------------------------------------------
// UM_LOADSTATICDATA and UM_LOADMAPDATA

void TFormMain::UMLoadStaticData()
{
    FToolBar->show();
    SetSplashStatus(QStringLiteral("Creating the map window (OpenGL)..."), 18);
    InitMapControl();
    // The saved visibility, zoom ranges and pins, now that the map exists.
    FLayerRegistry->LoadFromConfig();
    ApplyShippedProjectView();
    FMapCtrl->update();
    QCoreApplication::processEvents();
    LogOpenGLInfo();
    LoadStaticData();

    // What the loader needs of the configuration is read here: the
    // configuration belongs to the main thread.
    const QString global = QStringLiteral("Global");
    FNavLoadOptions.LoadNavData = Config->ReadBool(global, QStringLiteral("LoadNavData"), true, true);
    // The shipped "data" folder is the one Data/ folder beside the program.
    FNavLoadOptions.FileName =
        Config->ReadString(global, QStringLiteral("NavDatabaseName"),
                           QCoreApplication::applicationDirPath() + QStringLiteral("/Data/halvex.navdb.zip"), true);
    FLoader = new TMapLoader(this);
    FLoader->start();
}

void TFormMain::CompleteStartup()
{
    FNavDataReady = true;
    QElapsedTimer elapsed;
    {
        TWaitCursor wait;
        FMapCtrl->repaint();
        elapsed.start();
        const QString text = QStringLiteral("Compiling nav data for OpenGL...");
        statusBar()->showMessage(text);
        SetSplashStatus(QStringLiteral("Compiling the navigation data for OpenGL..."), 92);
        Log(text);
        const std::shared_ptr<IProgressIndicator> progress = StandInProgressWindow(this);
        progress->StartProgress(text);
        try
        {
            FMapCtrl->update();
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
    FMapCtrl->update();
    SetSplashStatus(QStringLiteral("Checking the aviation data..."), 97);
    UpdateAviationMapData(false);
    CheckAviationLayers();
    SetSplashStatus(QStringLiteral("Ready"), 100);
    CloseSplash();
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
    for (auto it = FPropertyWindows.cbegin(); it != FPropertyWindows.cend(); ++it)
    {
        QWidget* window = it.value();
        auto* edited = dynamic_cast<TFormBaseDialog*>(window);
        if (!window || !edited || !edited->Edited())
            continue;
        const QMessageBox::StandardButton answer =
            MessageBox(nullptr, QMessageBox::Question, windowTitle(),
                       QStringLiteral("Apply the changes in the window \"%1\"?").arg(window->windowTitle()),
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Yes)
        {
            if (!edited->ApplyEdits())
                return false;
        }
        else if (answer != QMessageBox::No)
            return false;
    }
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
        if (FLayerRegistry)
            FLayerRegistry->SaveToConfig();
        Config->SaveUserConfig();
    }
    catch (const std::exception& e)
    {
        // The close goes on; the user's settings of this run are lost.
        Log(QStringLiteral("WARNING: The window and layer settings could not be saved: ") +
            QString::fromUtf8(e.what()));
    }
}

// ---------------------------------------------------------------------------
// FormDestroy

TFormMain::~TFormMain()
{
    // First nothing may call back into a half-destroyed window: the timers
    // stop and the map control forgets its handlers.
    FHoverTimer->stop();
    FAdsbTimer->stop();
    if (FMapCtrl)
    {
        FMapCtrl->OnCenterChange = nullptr;
        FMapCtrl->OnMapMouseMove = nullptr;
        FMapCtrl->OnBookmarkMoved = nullptr;
        FMapCtrl->OnMeasureChanged = nullptr;
        FMapCtrl->OnNorthArrowClick = nullptr;
        FMapCtrl->OnZoomChange = nullptr;
        FMapCtrl->OnNeedTexture = nullptr;
        FMapCtrl->OnBeforeDrawMap = nullptr;
        FMapCtrl->OnDrawMap = nullptr;
        FMapCtrl->OnAfterDrawMap = nullptr;
        FMapCtrl->OnResize = nullptr;
        FMapCtrl->OnPartDrawn = nullptr;
        FMapCtrl->CirclePartDrawn = nullptr;
        FMapCtrl->LineLayerDrawn = nullptr;
        FMapCtrl->AreaPartDrawn = nullptr;
        FMapCtrl->LabelLayerDrawn = nullptr;
        FMapCtrl->GridLinesDrawn = nullptr;
    }
    THalvexApplication::SetOnException(nullptr);
    // The secondary windows ask nothing more of a window that goes.
    SetMainWindowServices(nullptr);
    RecentColorsChanged = nullptr;
    RemoveMapDataWindows();
    FPropertyWindows.clear();
    CloseSplash();
    const QDateTime local = QDateTime::currentDateTime();
    Log(QStringLiteral("@@@ SHUTTING DOWN\r\n### ") + TData::AppName() + u' ' + TData::AppVersion() +
        QStringLiteral(" shutdown at ") + UtcTimeText() + QStringLiteral(", ") +
        RegionalDateTimeText(DateTimeFromQDateTime(local), false) + QStringLiteral(" local."));
    // A loader still reading holds a reference to the form's data: wait for it.
    if (FLoader)
        FLoader->wait();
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
    FMapDataSets.reset();
    FToggleCaptions.reset();
    FBookmarks.reset();
    FShippedProject.reset();
    FMapDataLayers.reset();
    FLayerRegistry.reset();
    FGridLines.reset();
    FFIRLists.clear();
    UnloadSimConnect();
    FreeConfig();
    Log(QStringLiteral("Main window gracefully finalized."));
    Log(QStringLiteral("THE END."));
    if (FormMain == this)
        FormMain = nullptr;
}
