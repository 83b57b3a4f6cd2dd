#pragma once
// The main window: the hub that owns the map and receives every other
// window's requests as messages.
//
// The main window
// TFormMain is the hub: it creates and destroys the window in its order,
// places it, shows the splash, owns the map control and its set-up, the
// command table and the one message dispatch, and implements the services
// the secondary windows use by forwarding to the concerns. Every other
// share of the shell is a concern of its own, a class in app/ that owns its
// fields, timers and actions and is given a TMainContext (the form, the
// map, the command table, the boxes, the registry once built) and, in its
// constructor, the other concerns it uses. New shell features go into their
// concern's class (a new one when none fits), which makes its own commands
// through the context's command table and answers its messages when the
// hub's HandleMessage passes them on; never as new members of TFormMain
// beyond a forwarding one.
//
// Who holds what:
//   TFormMain         FMain.cpp           creation, placement, splash, start-up messages, close, destruction
//                     FMain_Messages.cpp  the one message dispatch (HandleMessage)
//                     FMain_MapSetup.cpp  the map control's creation and wiring, its draw event, diagnostics
//                     FMain_Commands.cpp  the command table, the Map and View menus' switches
//                     FMain_Services.cpp  IMainWindowServices, forwarding to the concerns
//   TMainContext      UMainContext.*      what every concern is given; the wait cursor
//   TMainDataSets     UMainDataSets.*     the coastline data sets, loading them, their "data." layers
//   TMainStaticData   UMainStaticData.*   coastlines, borders, FIRs and their display lists, textures,
//                                         TNavLoadOptions and the TMapLoader thread
//   TMainLayers       UMainLayers.*, UMainLayerFiles.cpp, UMainLayerWindows.cpp
//                                         the layer registry and its FLayer... fields, the map-data layer
//                                         set, grid lines, layer files, fills, the popup fill, fonts and
//                                         the map-data windows with the Database menu
//   TMainProcedures   UMainProcedures.*   the chosen cones and procedures: filters, signature, fallback
//   TMainAviation     UMainAviation.*     aviation.mapdata kept up to date, its warnings, the carried flag
//   TMainMapCommands  UMainMapCommands.*  bookmarks, orientation, chart tiles, the shipped project, the
//                                         pointer's position, the Layers pane's item
//   TMainOptions      UMainOptions.*      the display options and the Tools menu
//   TMainToolbar      UMainToolbar.*      the toolbar, the commands' images and toggle captions
//   TMainPicking      UMainPicking.*      the hover hint and the map's context items
//   TMainDatabase     UMainDatabase.*     the Database menu's search, lists, open, save and clear
//   TMainLiveData     UMainLiveData.*     the traffic timer and live switches
//   TMainSimLink      UMainSimLink.*, UMainSimRecords.*
//                                         the simulator library, the connection, its records, the METAR request
//   TMainClock        UMainClock.*        the 400 ms tick: alerts by bins, the clock (and its toolbar click), the night time
//   TMainPainters     UMainPainters.*     the tour, plan, track, aircraft and approach cones drawn over the map
//   TMainRecords      UMainRecords.*      the record property windows (UM_PROPERTIES), one per record
//   TMainPlans        UMainPlans*.*       the plan editor, the tour window, the plan from a route text
//   TMainView         UMainView.*         the view commands (zoom, centre, surface, modes), the status bar
//                                         and the commands' 200 ms update pass
//   TMainLayerButtons UMainLayerButtons.* the toolbar's layer buttons and their glyphs
//   TMainWindowCommands UMainWindowCommands.*
//                                         the Window, Track, Debug and Help items, the tool windows'
//                                         check marks, the map's keys
//   TMainAlerts       UMainAlerts.*       the alert list, the alert editor, the alert pop-up, Speak Now
//   TMainLayersPane   UMainLayersPane.*   the Layers pane (FLayers*.*, FLayersHost.*) and View > Layers
//   TMainNightTime    UMainNightTime.*    the night shading's time: the chosen one, the animation's offset
//   TMainAnimation    UMainAnimation.*    the globe's animation about its axis and the orbit
//   TMainMapDatabases UMainMapDatabases.* map database files and their compiled lines (Map > Open...)
//   TMainHelp         UMainHelp.*         the Help menu, the update check, the clipboard, small commands
//   TMainNetworks     UMainNetworks.*, UMainNetworkLayers.cpp
//                                         the Networks box, refresh, the area feed, the Network menu and
//                                         the network layers' display lists
#include "platform/UMessages.h"

#include "UMainAlerts.h"
#include "UMainAnimation.h"
#include "UMainAviation.h"
#include "UMainClock.h"
#include "UMainContext.h"
#include "UMainDataSets.h"
#include "UMainHelp.h"
#include "UMainLayerButtons.h"
#include "UMainLayers.h"
#include "UMainLayersPane.h"
#include "UMainLiveData.h"
#include "UMainMapCommands.h"
#include "UMainMapDatabases.h"
#include "UMainNetworks.h"
#include "UMainNightTime.h"
#include "UMainOptions.h"
#include "UMainPainters.h"
#include "UMainPicking.h"
#include "UMainDatabase.h"
#include "UMainPlans.h"
#include "UMainProcedures.h"
#include "UMainRecords.h"
#include "UMainSimLink.h"
#include "UMainStaticData.h"
#include "UMainToolbar.h"
#include "UMainView.h"
#include "UMainWindowCommands.h"

#include <QHash>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>

class QAction;
class QMenu;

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

    TWorldMapGL* MapCtrl() const { return FContext.Map; }
    // The message boxes of the main window go through here; a test installs
    // its own answer (the button it presses). ADefault as ShowMessageBox's.
    using TMessageBoxFunc = std::function<QMessageBox::StandardButton(
        QWidget* AParent, QMessageBox::Icon AIcon, const QString& ACaption, const QString& AText,
        QMessageBox::StandardButtons AButtons)>;
    static void SetMessageBoxFunc(TMessageBoxFunc AFunc);
    static QMessageBox::StandardButton MessageBox(QWidget* AParent, QMessageBox::Icon AIcon, const QString& ACaption,
                                                  const QString& AText, QMessageBox::StandardButtons AButtons,
                                                  QMessageBox::StandardButton ADefault = QMessageBox::NoButton);

    // Where the product's logo sits in a client area of that size until the
    // map covers it: 60 % of the width, 2/9 of that high, centred.
    static QRect SplashPictureRect(const QSize& AClient);

    // ---- the concerns ----
    TMainDataSets& DataSets() const { return *FDataSets; }
    TMainStaticData& StaticData() const { return *FStaticData; }
    TMainLayers& Layers() const { return *FLayers; }
    TMainProcedures& Procedures() const { return *FProcedures; }
    TMainAviation& Aviation() const { return *FAviation; }
    TMainMapCommands& MapCommands() const { return *FMapCommands; }
    TMainOptions& Options() const { return *FOptions; }
    TMainToolbar& Toolbar() const { return *FToolbar; }
    TMainPicking& Picking() const { return *FPicking; }
    TMainLiveData& LiveData() const { return *FLiveData; }
    TMainSimLink& SimLink() const { return *FSimLink; }
    TMainPainters& Painters() const { return *FPainters; }
    TMainClock& Clock() const { return *FClock; }
    TMainRecords& Records() const { return *FRecords; }
    TMainDatabase& Database() const { return *FDatabase; }
    TMainPlans& Plans() const { return *FPlans; }
    TMainView& View() const { return *FView; }
    TMainLayerButtons& LayerButtons() const { return *FLayerButtons; }
    TMainWindowCommands& WindowCommands() const { return *FWindowCommands; }
    TMainAlerts& Alerts() const { return *FAlerts; }
    TMainLayersPane& LayersPane() const { return *FLayersPane; }
    TMainNightTime& NightTime() const { return *FNightTime; }
    TMainAnimation& Animation() const { return *FAnimation; }
    TMainMapDatabases& MapDatabases() const { return *FMapDatabases; }
    TMainHelp& Help() const { return *FHelp; }
    TMainNetworks& Networks() const { return *FNetworks; }

    // ---- forwarded for the start-up (UStartup) ----
    bool NavDataReady() const { return FStaticData->NavDataReady(); }
    TNavLoadOptions NavLoadOptions() const { return FStaticData->NavLoadOptions(); }
    // The start-up is over: the window and the map, held since the static
    // data's start, draw again.
    bool StartupEnded() const { return FStaticData->StartupEnded(); }

    // ---- start-up (FMain.cpp) ----
    void UMLoadStaticData();
    void CompleteStartup();

    // ---- map set-up and diagnostics (FMain_MapSetup.cpp) ----
    void InitMapControl();
    void LogSystemInfo();
    void LogOpenGLInfo();
    void AppException(const std::exception& E);
    // The map's draw event: what the concerns draw among the map's layers.
    void FormDrawMap(TBaseWorldMapGL& Sender);

    // ---- commands (FMain_Commands.cpp) ----
    // The command of that name ("CmdShowMap"), or null.
    QAction* Command(const QString& AName) const { return FContext.Command(AName); }
    // A switch command in AMenu, entered in the table; toggling it redraws the map.
    QAction* AddCommand(QMenu* AMenu, const QString& AName, const QString& ACaption, bool AChecked);

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void FormShow();
    void PlaceSplashOverSavedWindow();
    void DefaultWindowPlacement();
    void RestoreWindowPlacement();
    void SaveWindowAndLayers();
    void CreateCommands();
    void InstallMainWindowServices();

    TMainContext FContext;
    // The concerns, in the order they are made; the destructor lets them go
    // in the window's order of destruction.
    std::unique_ptr<TMainToolbar> FToolbar;
    std::unique_ptr<TMainDataSets> FDataSets;
    std::unique_ptr<TMainLayers> FLayers;
    std::unique_ptr<TMainStaticData> FStaticData;
    std::unique_ptr<TMainProcedures> FProcedures;
    std::unique_ptr<TMainAviation> FAviation;
    std::unique_ptr<TMainMapCommands> FMapCommands;
    std::unique_ptr<TMainOptions> FOptions;
    std::unique_ptr<TMainPicking> FPicking;
    std::unique_ptr<TMainDatabase> FDatabase;
    std::unique_ptr<TMainLiveData> FLiveData;
    std::unique_ptr<TMainSimLink> FSimLink;
    std::unique_ptr<TMainPainters> FPainters;
    std::unique_ptr<TMainClock> FClock;
    std::unique_ptr<TMainRecords> FRecords;
    std::unique_ptr<TMainPlans> FPlans;
    std::unique_ptr<TMainView> FView;
    std::unique_ptr<TMainLayerButtons> FLayerButtons;
    std::unique_ptr<TMainWindowCommands> FWindowCommands;
    std::unique_ptr<TMainAlerts> FAlerts;
    std::unique_ptr<TMainLayersPane> FLayersPane;
    std::unique_ptr<TMainNightTime> FNightTime;
    std::unique_ptr<TMainAnimation> FAnimation;
    std::unique_ptr<TMainMapDatabases> FMapDatabases;
    std::unique_ptr<TMainHelp> FHelp;
    std::unique_ptr<TMainNetworks> FNetworks;
    // The map control until InitMapControl takes it.
    TWorldMapGL* FMapCtrlMade = nullptr;
    bool FShown = false;
};

// The main window, while it exists.
extern QPointer<TFormMain> FormMain;
