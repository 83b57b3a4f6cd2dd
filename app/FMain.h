#pragma once
// The main window: the hub that owns the map and receives every other
// window's requests as messages.
//
// Its code is split by concern:
//   FMain.cpp             creation, placement, the start-up messages, close and destruction
//   FMain_Messages.cpp    the one message dispatch (HandleMessage)
//   FMain_MapSetup.cpp    the map control's creation and wiring, start-up diagnostics
//   FMain_StaticData.cpp  coastlines, borders, FIRs, textures and the navigation database loader
//   FMain_Procedures.cpp  the filters of the chosen procedures and the drawing of those the map data lack
#include "platform/UMessages.h"

#include "foundation/CorDOM.h"
#include "foundation/MapTypes.h"
#include "foundation/UColor.h"
#include "globe/CtrlWorldMapGL.h"
#include "navdb/UProcedurePaths.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class IMapDataWindows;
class QAction;
class QIODevice;
class QLabel;
class QMenu;
class QToolBar;
class TBookmarkStore;
class TGridLines;
class TLayer;
class TLayerFills;
class TLayerGroup;
class TLayerRegistry;
class TMapDataLayerSet;
class TMapDataSets;
class TMapProject;
class TToggleCaptions;
struct TMapTable;

// Keeps (true) or drops a row of a map-data layer (as in UMapDataLayerSet.h).
using TMapFeatureFilter = std::function<bool(const TMapTable& ATable, int ARow)>;

class TFormMain;

// The five parts of the flight plan's or the tour's layer.
struct TPlanLayerSet
{
    TLayer* Path = nullptr;
    TLayer* Waypoints = nullptr;
    TLayer* WaypointLabels = nullptr;
    TLayer* AirwayLabels = nullptr;
    TLayer* DistanceCircles = nullptr;
};

// The hourglass cursor while it lives, restored whatever happens.
class TWaitCursor
{
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The thread that reads the navigation database; it frees itself at its end.
class TMapLoader : public QThread
{
public:
    explicit TMapLoader(TFormMain* AForm);

protected:
    void run() override;

private:
    // The form waits for the thread before it goes.
    TFormMain* FForm;
};

// What the navigation-database loader reads of the configuration. The
// configuration is used on the main thread only, so the main thread reads
// these before the loader starts.
struct TNavLoadOptions
{
    bool LoadNavData = true;
    QString FileName;
};

class TFormMain : public TMessageReceiver<QMainWindow>
{
    Q_OBJECT

public:
    // FormCreate: AConfigName is the program's first argument (may be empty).
    explicit TFormMain(const QString& AConfigName = QString(), QWidget* Parent = nullptr);
    // FormDestroy.
    ~TFormMain() override;

    LRESULT HandleMessage(unsigned Msg, WPARAM wParam, LPARAM lParam) override;

    // Whether the window may close: asks about pending edits, disconnects and
    // saves the window and the layers.
    bool FormCloseQuery();

    TWorldMapGL* MapCtrl() const { return FMapCtrl; }
    // True once the navigation database was read (UM_LOADMAPDATA arrived):
    // until then every reader of the database stays away from it.
    bool NavDataReady() const { return FNavDataReady; }
    bool AviationPackCarried() const { return FAviationPackCarried; }
    // The record property windows open (keyed by their record).
    QHash<const void*, QPointer<QWidget>> FPropertyWindows;

    // The message boxes of the main window go through here; a test installs
    // its own answer (the button it presses).
    using TMessageBoxFunc = std::function<QMessageBox::StandardButton(
        QWidget* AParent, QMessageBox::Icon AIcon, const QString& ACaption, const QString& AText,
        QMessageBox::StandardButtons AButtons)>;
    static void SetMessageBoxFunc(TMessageBoxFunc AFunc);
    static QMessageBox::StandardButton MessageBox(QWidget* AParent, QMessageBox::Icon AIcon, const QString& ACaption,
                                                  const QString& AText, QMessageBox::StandardButtons AButtons);

    // ---- start-up (FMain.cpp) ----
    void UMLoadStaticData();
    void CompleteStartup();

    // ---- map set-up and diagnostics (FMain_MapSetup.cpp) ----
    void InitMapControl();
    void ApplyShippedProjectView();
    void LogSystemInfo();
    void LogOpenGLInfo();
    void AppException(const std::exception& E);

    // ---- static data and the database loader (FMain_StaticData.cpp) ----
    void LoadStaticData();
    void ResourceLoadStaticLayerData();
    QString LoadCoastSets();
    void LoadResourceVectorLayer(const QString& AResName, quint32 AListID, int ALineWidth, quint32 AColorEqu,
                                 quint32 AColorPol);
    void LoadFIRs();
    void CallFIRList(quint8 AKind, int AIndex);
    quint32 CompileFIRList(quint8 AKind, int AIndex);
    void FreeFIRLists();
    void MapNeedTexture(TBaseWorldMapGL& Sender, TMapTextureCat ACategory, quint32& ATexture);
    // The loader thread's body.
    void LoadNavDatabase();
    TNavLoadOptions NavLoadOptions() const { return FNavLoadOptions; }

    const QString& FIRSource() const { return FFIRSource; }

    // ---- commands (FMain_Commands.cpp) ----
    // The command of that name ("CmdShowMap"), or null.
    QAction* Command(const QString& AName) const { return FCommands.value(AName); }

    // ---- the layer registry (FMain_Layers.cpp) ----
    TLayerRegistry* LayerRegistry() const { return FLayerRegistry.get(); }
    TMapDataLayerSet* MapDataLayers() const { return FMapDataLayers.get(); }
    void BuildLayerRegistry();
    void BindLayerStyles();
    // Whether the map control draws APart at its present zoom.
    bool MapPartDrawn(TBaseWorldMapGL& Sender, TMapPart APart);
    void LayersChanged();
    void LayerColorsChanged();
    void LayerToolbarChanged();

    // ---- options and the Tools menu (FMain_Options.cpp) ----
    // Reads the display options of [Global] into the map and the commands.
    void ApplyOptions();
    // UM_APPLYNEWOPTIONS: saves the configuration and applies it.
    void UMApplyNewOptions();
    // The tool items after the three fixed ones, one per tool of "Tools".
    void BuildToolsMenu();
    // Runs the tool of that index; false when it names none or has no command.
    bool CmdToolExecute(int AIndex);
    QMenu* ToolsMenu() const { return FMenuTools; }

    // ---- the aviation map data (FMain_Aviation.cpp) ----
    // Writes aviation.mapdata anew when it is out of date, or always with AForce.
    void UpdateAviationMapData(bool AForce);
    // Warns (logged each time, a box once per text) when it lacks layers.
    void CheckAviationLayers();
    // No VOR, NDB, fix or airway (airports are not counted).
    bool NavDatabaseEmpty() const;
    QString AviationFileName() const;

    // ---- the user's layer files (FMain_LayerFiles.cpp) ----
    // Both queued: the layer that asks may be one that goes.
    void CloseLayerFile(const QString& AFileName);
    void ReorderLayer(TLayer* ALayer, TLayer* ATarget);
    void ReorderLayerFile(const QString& AFileName, const QString& ATargetFile);
    // Reads the layer files of AKind (a TLayerFileKind) anew and hands their
    // layers to the map.
    void ReloadLayersOfKind(int AKind);
    void LayerFilesChanged();
    // Opens the chosen files as layers: map-data files are listed and
    // opened, the others only named in the returned message.
    QString OpenLayerFiles(const QStringList& AFiles);
    // Open Layer File...: the dialog, then OpenLayerFiles and its message.
    void CmdMapOpenLayerFileExecute();
    // The title of a listed file in the layer set (empty when not open).
    QString LayerFileTitle(const QString& AFileName) const;

    // ---- map commands (FMain_MapCommands.cpp) ----
    // The bookmark dialog: true on OK with ABookmark edited; a test installs
    // its own answer.
    using TBookmarkEditFunc =
        std::function<bool(QWidget* AOwner, struct TBookmark& ABookmark, const QString& ACaption)>;
    static void SetBookmarkEditFunc(TBookmarkEditFunc AFunc);
    // The Map and View commands of the data sets, bookmarks, night, orientation
    // and Layers pane; Ctrl+B has a shortcut of its own that takes the pointer
    // where it is now.
    void CreateMapCommands(QMenu* AMapMenu, QMenu* AViewMenu);
    // The map control's bookmark, measure, pointer and north-arrow events.
    void WireMapCommands();
    // Makes the coastlines' "data." parts match the data sets: replaced only
    // when their number or titles changed, their details refreshed always.
    void RefreshDataSetLayers();
    std::function<bool()> DataSetShownGetter(int AIndex);
    std::function<void(bool)> DataSetShownSetter(int AIndex);
    void SetDataSetShown(int AIndex, bool AValue);
    // Saves the data sets and hands them to the map again; a failure's box is
    // queued with AQueued (the change came from a click in the Layers pane).
    void ApplyMapDataSets(bool AQueued);
    TMapDataSets* MapDataSets() const { return FMapDataSets.get(); }
    TBookmarkStore* Bookmarks() const { return FBookmarks.get(); }
    void ShowBookmarksOn();
    void BookmarksChanged();
    void MapMeasureChanged();
    void MapBookmarkMoved(int AIndex, double ALat, double ALon);
    void BookmarkCenterMap(double ALat, double ALon);
    void NewBookmarkAt(double ALat, double ALon, QWidget* AOwner);
    void NewBookmarkDialog(QWidget* AOwner);
    // ALive: the pointer's present position, when it is over the globe, is
    // taken first; else the last one the map reported.
    void NewBookmarkAtPointer(bool ALive);
    void MapNorthArrowClick();
    // The four chart tile layers, added once.
    void AddChartTiles();
    // The FAA's account on the chart-tile host ([Global] "ChartTileAccount").
    static QString ChartTileAccount();
    // The Layers button's drop-down: the pinned layers, then CmdViewLayers.
    void PopupLayersPopup(QMenu* AMenu);

    // ==== the chosen procedures and approach paths (FMain_Procedures.cpp) ====
    // The user chooses per runway which cones and procedures the map shows
    // (the four node lists of TData). The aviation map data hold all of them;
    // before each frame the main window filters their layers down to the
    // chosen ones, and draws itself what an older file lacks.

    // The registered layer of the level AName of aviation.mapdata; null
    // without a layer set or registry, or when the file or level is not open.
    TLayer* AviationLayer(const QString& AName) const;
    // That level's layer key; empty when it is not open.
    QString AviationLevelKey(const QString& AName) const;
    // The chosen runways of a kind, its procedures' layer (an index of
    // AviationLayerNames) and its colour.
    static INodePtr ChosenRunways(TProcedureKind AKind);
    static int ProcedureLayerIndex(TProcedureKind AKind);
    static TColor ProcedureKindColor(TProcedureKind AKind);
    // Whether the map must draw chosen cones or procedures that the aviation
    // map data lack (zoomed in far enough, with the aviation layers shown).
    bool ApproachConesNeeded() const;
    bool ProcedurePathsNeeded() const;
    // The paths of the chosen runways of AKind, appended with their fixes.
    void ChosenProcedurePaths(TProcedureKind AKind, std::vector<TProcedurePath>& APaths,
                              std::vector<TProcedureFix>& AFixes) const;
    // What DrawProcedurePaths draws: the chosen paths of the kinds whose
    // layer aviation.mapdata lacks.
    std::vector<TProcedurePath> FallbackProcedurePaths() const;
    // Draws FallbackProcedurePaths over the globe (in the map's drawing).
    void DrawProcedurePaths();
    // Changes whenever a choice, a procedure layer's visibility or the layer
    // set changes.
    QString ChosenSignature() const;
    // The signature's text: per list (ILS, approaches, departures, arrivals)
    // each node's identity and ","; ";" after each list; the visibility of
    // the approach, departure and arrival layers ("1" or "0"); ";" and the
    // layer set's generation (0 without a set).
    static QString ChosenSignatureText(const std::array<INodePtr, 4>& ALists, const QString& AVisibility,
                                       const TMapDataLayerSet* ASet);
    // Sets the filters of the aviation procedure layers when the signature
    // changed since the last time.
    void RefreshChosenFilters();
    // Passes a row when AChosen holds APrefix followed by the row's values of
    // AColumns, each followed by "|".
    static TMapFeatureFilter ChosenRowsFilter(std::shared_ptr<const QSet<QString>> AChosen, const QString& APrefix,
                                              const QStringList& AColumns);
    // The keys of the chosen features at the last refresh (null before).
    const QSet<QString>* Chosen() const { return FChosen.get(); }
    // The map's steps before and in each frame.
    void MapBeforeDrawMap(TBaseWorldMapGL& Sender);
    void FormDrawMap(TBaseWorldMapGL& Sender);

private:
    std::shared_ptr<QSet<QString>> FChosen;
    QString FChosenSignature;
    // The chosen nodes that FChosenSignature names, held so that no other
    // node can take one of their addresses while the signature names it.
    std::vector<INodePtr> FChosenHeld;
    // ==== end of the chosen procedures ====

public:
    // ---- the map-data files' windows, the user's area fills, the layer
    //      fonts and the map's draw event (FMain_MapDataWindows.cpp,
    //      FMain_Fills.cpp, FMain_LayerFonts.cpp, FMain_DrawMap.cpp) ----
    // Centres the map on the point; the zoom stays.
    void LayerListCenterMap(double ALat, double ALon);
    // Shows the properties of a feature of the level AKey through the set.
    void MapFeaturePropertiesOf(const QString& AKey, int AFeature);
    // "Map Data...": the data-set editor; on OK the sets are applied, and the
    // layer files are read again when one of them is a data set's file.
    void CmdMapDataExecute();
    // A file of the layer set is a coastline data set's file too.
    bool DataSetIsMapDataLayer() const;
    // The "Database" menu; the area lists of the map-data levels head it.
    QMenu* DatabaseMenu() const { return FMenuDatabase; }
    // The area under the map's context menu: its flat level and feature
    // (-1, -1: none), as the context menu sets them when it pops up.
    void SetPopupFill(int AFlat, int AFeature)
    {
        FPopupFillLayer = AFlat;
        FPopupFill = AFeature;
    }
    // "Fill...": asks for a colour for the area under the context menu,
    // starting from its fill or its map colour, and stores the fill.
    void FillItemClick();
    // "Clear the Fill": removes the fill of the area under the context menu.
    void FillClearItemClick();
    // The fills of AKey changed: the fills are switched on when one was
    // added, and the map gets the area layers with the new fills.
    void LayerFillsChanged(const QString& AKey, bool AAdded);
    TLayerFills* LayerFills() const { return FLayerFills.get(); }
    // The colour dialog of "Fill...": true on OK with AColor chosen; a test
    // installs its own answer.
    using TFillColorFunc = std::function<bool(QWidget* AOwner, TColor& AColor)>;
    static void SetFillColorFunc(TFillColorFunc AFunc);
    // Makes the glyph lists of every layer font before the painters use them.
    void PrepareLayerFonts();
    // The glyph lists of the layer's label font: the map's default font
    // (FontListLucida) without layer or font.
    quint32 LayerFontList(const TLayer* ALayer) const;
    // The line height of the layer's font; 0 without layer or font and for
    // the default font.
    int LayerFontLineHeight(const TLayer* ALayer) const;

private:
    // The start-up's share of the map-data files: the area lists in the
    // Database menu, the windows installed for the set.
    void AddLayerListMenuItems();
    void InstallMapDataWindows();
    void RemoveMapDataWindows();
    // Declared before FMapDataLayers, so the fills outlive the set that uses them.
    std::unique_ptr<TLayerFills> FLayerFills;
    std::shared_ptr<IMapDataWindows> FMapDataWindows;
    QMenu* FMenuDatabase = nullptr;
    // ---- end of the map-data files' windows, fills and fonts ----

private:
    TLatLon FPointerLL{};
    bool FPointerValid = false;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

public:
    // Where the product's logo sits in a client area of that size until the
    // map covers it: 60 % of the width, 2/9 of that high, centred.
    static QRect SplashPictureRect(const QSize& AClient);

private:
    void FormShow();
    void PlaceSplashOverSavedWindow();
    void LoadShippedProject();
    void DefaultWindowPlacement();
    void RestoreWindowPlacement();
    void SaveWindowAndLayers();
    // The folder of the configuration file (the user data folder when none).
    QString ConfigFolder() const;
    // Shows a status-bar text handed over by the loader thread.
    void ShowLoaderStatus(const QString& AText);

    // Commands and their menus.
    void CreateCommands();
    QAction* AddCommand(QMenu* AMenu, const QString& AName, const QString& ACaption, bool AChecked);
    // Layer registry helpers.
    TLayer* AddChartLayer(TLayerGroup* AGroup, const QString& AKey, const QString& ACaption,
                          const QString& ADescription);
    TPlanLayerSet AddPlanLayers(TLayer* AParent, const QString& AKeyPrefix, const QString& ACaptionPrefix);
    // Opens the layer files lazily into FMapDataLayers.
    void CreateMapDataLayers();
    // Hands the layer set's arrays and drawn callbacks to the map control.
    void AttachMapDataLayers();
    // Hands the grid-line sets to the map after they changed.
    void GridLinesChanged();
    void SetMapLayerArrays();
    // A box with OK after the present message was handled.
    void QueueMessageBox(QMessageBox::Icon AIcon, const QString& AText);

    TWorldMapGL* FMapCtrl = nullptr;
    QToolBar* FToolBar = nullptr;
    QHash<QString, QAction*> FCommands;
    QMenu* FMenuMap = nullptr;
    QMenu* FMenuTools = nullptr;
    bool FNightSimTime = false;
    bool FNightAutoSim = false;
    QMenu* MiCloseLayerFile = nullptr;
    std::unique_ptr<TMapDataLayerSet> FMapDataLayers;
    std::unique_ptr<TGridLines> FGridLines;
    std::unique_ptr<TLayerRegistry> FLayerRegistry;
    TLayer* FLayerSurface = nullptr;
    TLayer* FLayerNightShade = nullptr;
    TLayer* FLayerNightTerminator = nullptr;
    TLayer* FLayerMapMaster = nullptr;
    TLayer* FLayerCoastlines = nullptr;
    TLayer* FLayerCountries = nullptr;
    TLayer* FLayerGridSpecial = nullptr;
    TLayer* FLayerCenter = nullptr;
    TLayer* FLayerOSMTiles = nullptr;
    TLayer* FLayerBookmarks = nullptr;
    TLayer* FLayerNavMaster = nullptr;
    TLayer* FLayerPilotPoints = nullptr;
    TLayer* FLayerPilotTrails = nullptr;
    TLayer* FLayerPilotLabels = nullptr;
    TLayer* FLayerCtrAreas = nullptr;
    TLayer* FLayerCtrLabels = nullptr;
    TLayer* FLayerAppDepAreas = nullptr;
    TLayer* FLayerAppDepLabels = nullptr;
    TLayer* FLayerTowerAreas = nullptr;
    TLayer* FLayerTowerLabels = nullptr;
    TLayer* FLayerGndDelPoints = nullptr;
    TLayer* FLayerGndDelLabels = nullptr;
    TLayer* FLayerObserverCircles = nullptr;
    TLayer* FLayerObserverLabels = nullptr;
    TLayer* FLayerFSSAreas = nullptr;
    TLayer* FLayerFSSLabels = nullptr;
    TLayer* FLayerFIRAreas = nullptr;
    TLayer* FLayerFIRLabels = nullptr;
    TLayer* FLayerTrack = nullptr;
    TLayer* FLayerAircraftSymbol = nullptr;
    TLayer* FLayerAircraftLabel = nullptr;
    TPlanLayerSet FPlanLayers;
    TPlanLayerSet FTourLayers;
    std::unique_ptr<TMapDataSets> FMapDataSets;
    std::unique_ptr<TMapProject> FShippedProject;
    std::unique_ptr<TBookmarkStore> FBookmarks;
    // The hint window of the map's hover texts, a tooltip-coloured label.
    QLabel* FHoverHint = nullptr;
    QTimer* FHoverTimer = nullptr;
    QTimer* FAdsbTimer = nullptr;
    int FHoverFeature = -1;
    int FHoverBookmark = -1;
    int FPopupBookmark = -1;
    bool FPopupLLValid = false;
    int FPopupFillLayer = -1;
    int FPopupFill = -1;
    bool FShowPlan = true;
    bool FShowTour = true;
    bool FShowCountries = true;
    bool FShowBookmarks = true;
    bool FShowNetworkData = true;
    bool FFollowAircraft = false;
    double FAnimateSpeedLon = -0.2;
    int FAlertBins = 3;
    QHash<int, quint32> FFIRLists;
    quint32 FNextFIRList = 1000000;
    QString FTextureZip;
    QString FFIRSource;
    bool FShown = false;
    bool FNavDataReady = false;
    // Whether the settings of the older built-in aviation layers were carried
    // over at this start.
    bool FAviationPackCarried = false;
    // The warnings of CheckAviationLayers shown in this run, each between two #1.
    QString FAviationWarned;
    TNavLoadOptions FNavLoadOptions;
    QPointer<TMapLoader> FLoader;

    // ---- the toggle captions, the simulator library, the network registry,
    // the toolbar images, the map's context items and the services the
    // secondary windows reach the main window through (FMain.cpp,
    // FMain_MapContext.cpp, FMain_Services.cpp) ----
public:
    TToggleCaptions* ToggleCaptions() const { return FToggleCaptions.get(); }
    // The toolbar's, the commands' and the menus' images at the screen's
    // pixel density, from the data module's images.
    void UpdateToolbarImages();
    void MonitorDpiChanged();
    // The images of the commands at this pixel density (the data module's own
    // when they need no enlarging).
    const std::vector<QImage>& CommandImages() const;
    QMenu* PopupMenuMap() const { return FPopupMenuMap; }
    // The zip archive the globe's textures are taken from first (empty: the
    // shipped pictures alone); the map asks for its textures anew when it
    // changes.
    void SetTextureZip(const QString& AZipFile);
    // The commands of the map's context items.
    void FlightPropertiesClick();
    void ApproachItemClick();
    void ChartsItemClick();
    void ProcItemClick();
    void DepItemClick();
    void ArrItemClick();
    // What the secondary windows ask (IMainWindowServices).
    void EditBookmark(int AIndex);
    void EditAirportProperties(const INodePtr& AAirport, QWidget* AParentForm, const INodePtr& ARunwayEnd);
    void ShowAirportCharts(const INodePtr& AAirport, const INodePtr& ARunwayEnd);
    void ShowFlightProgress();
    void ShowPlanEditor();
    void CmdViewBookmarksExecute();

private:
    // The switch commands whose menu captions say " (On)" or " (Off)".
    void CreateToggleCaptions();
    void InitializeSimConnect();
    // The context items of the map, all hidden until the menu pops up over
    // something they apply to.
    void CreateMapContextItems();
    void InstallMainWindowServices();

    std::unique_ptr<TToggleCaptions> FToggleCaptions;
    std::vector<QImage> FScaledImages;
    QMenu* FPopupMenuMap = nullptr;
    QAction* FFlightPropsItem = nullptr;
    QAction* FFlightPropsSep = nullptr;
    QAction* FApproachItem = nullptr;
    QAction* FChartsItem = nullptr;
    QAction* FProcItem = nullptr;
    QAction* FDepItem = nullptr;
    QAction* FArrItem = nullptr;
    QAction* FFillSep = nullptr;
    QAction* FFillItem = nullptr;
    QAction* FFillClearItem = nullptr;
};

// The host of the FAA's chart-tile service ([Global] "ChartTileHost").
QString ChartTileHost();

// The main window, while it exists.
extern QPointer<TFormMain> FormMain;
