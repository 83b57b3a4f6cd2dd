// The main window's switch commands and their Map and View menus. A command
// is a checkable action; the layers of the registry that it switches read its
// check state, so toggling one only has to redraw the map.
#include "FMain.h"

#include "foundation/UConfig.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <functional>

// The window owns the action; the menu only shows it. The object name is the key that other code
// uses to find a command, so it must be unique. Items are appended, so the order of the calls is
// the order in the menu.
QAction* TFormMain::AddCommand(QMenu* AMenu, const QString& AName, const QString& ACaption, bool AChecked)
{
    auto* action = new QAction(ACaption, this);
    action->setObjectName(AName);
    action->setCheckable(true);
    // Set before the connection below, so giving a command its first state does not announce a
    // layer change while the menus are still being built.
    action->setChecked(AChecked);
    AMenu->addAction(action);
    FContext.AddToTable(action);
    // The signal comes on each change of the check state, from a click, a shortcut or setChecked,
    // but not when the same state is set again.
    connect(action, &QAction::toggled, this, [this]() { FLayers->LayersChanged(); });
    return action;
}

void TFormMain::CreateCommands()
{
    const QString global = QStringLiteral("Global");
    // Holds a reference to the local above, so it may be called only while this method runs. The
    // handlers connected below outlive the method and must not capture it.
    auto option = [&global](const char* AName, bool ADefault) {
        return Config->ReadBool(global, QString::fromLatin1(AName), ADefault, true);
    };

    QMenu* map = FContext.Menu(QStringLiteral("Map"));
    FLayers->CreateLayerFileCommands(map);
    FMapDatabases->CreateMapDatabaseCommands(map);
    map->addSeparator();
    AddCommand(map, QStringLiteral("CmdShowMap"), QStringLiteral("Show Map"), true);
    AddCommand(map, QStringLiteral("CmdShowNavData"), QStringLiteral("Show Aviation Data"), true);
    AddCommand(map, QStringLiteral("CmdShowPlanTrack"), QStringLiteral("Show Plan and Track"), true);
    map->addSeparator();
    // The map control draws these by flags of its own; their options keep
    // the choice for the next start.
    using TSetter = std::function<void(TWorldMapGL&, bool)>;
    // Adds a switch that starts from its stored option, or from ADefault when none is stored.
    // ASetter is not called for this first state, only for later toggles.
    auto optionCommand = [this, &option](QMenu* AMenu, const char* AName, const char* ACaption, const char* AOption,
                                         bool ADefault, TSetter ASetter) {
        QAction* action = AddCommand(AMenu, QString::fromLatin1(AName), QString::fromLatin1(ACaption),
                                     option(AOption, ADefault));
        const QString name = QString::fromLatin1(AOption);
        // Runs after the handler that AddCommand connected, as Qt calls slots in the order of
        // connection. The name and the setter are captured by value because the locals are gone by
        // then. Without a map the choice is still written.
        connect(action, &QAction::toggled, this, [this, name, ASetter](bool AOn) {
            if (FContext.Map)
                ASetter(*FContext.Map, AOn);
            Config->WriteBool(QStringLiteral("Global"), name, AOn);
        });
    };
    optionCommand(map, "CmdMapNightShading", "Night Shading", "NightShading", true,
                  [](TWorldMapGL& AMap, bool AOn) { AMap.SetNightShading(AOn); });
    optionCommand(map, "CmdMapNightTerminator", "Terminator Line", "NightTerminator", true,
                  [](TWorldMapGL& AMap, bool AOn) { AMap.SetNightTerminator(AOn); });

    QMenu* view = FContext.Menu(QStringLiteral("View"));
    AddCommand(view, QStringLiteral("CmdDrawCoastlines"), QStringLiteral("Show Coastlines"), true);
    AddCommand(view, QStringLiteral("CmdDrawGrid"), QStringLiteral("Show Grid"), true);
    AddCommand(view, QStringLiteral("CmdDrawCrosshairs"), QStringLiteral("Show Center Marker"), true);
    QAction* bookmarks =
        AddCommand(view, QStringLiteral("CmdShowBookmarks"), QStringLiteral("Show Bookmarks/Pins"), true);
    // A second handler beside the redraw of AddCommand: this one passes the new state itself on,
    // where the other only reports that something changed.
    connect(bookmarks, &QAction::toggled, this, [this](bool AOn) { FLayers->SetShowBookmarks(AOn); });
    optionCommand(view, "CmdViewOSMTiles", "OpenStreetMap Tiles", "OSMTiles", false,
                  [](TWorldMapGL& AMap, bool AOn) { AMap.SetOSMTiles(AOn); });
    view->addSeparator();
    AddCommand(view, QStringLiteral("CmdShowFlightPlan"), QStringLiteral("Flight Plan"), true);
    AddCommand(view, QStringLiteral("CmdShowTour"), QStringLiteral("Tour"), true);
    AddCommand(view, QStringLiteral("CmdShowFlightTrack"), QStringLiteral("Show Flight Track"), true);
    AddCommand(view, QStringLiteral("CmdShowAircraftPos"), QStringLiteral("Show Aircraft Position"), true);
    view->addSeparator();
    QAction* network =
        AddCommand(view, QStringLiteral("CmdShowNetworkData"), QStringLiteral("Show Network Data"), true);
    // The shortcut triggers the checkable action, so each press flips the switch and runs both of
    // its handlers.
    network->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    connect(network, &QAction::toggled, this, [this](bool AOn) { FLiveData->SetShowNetworkData(AOn); });
    const std::pair<const char*, const char*> networkCommands[] = {
        {"CmdShowCTRRadar", "Show CTR Radar"},   {"CmdShowFIRs", "Show FIRs"},
        {"CmdShowATCAppDep", "Show App/Dep"},    {"CmdShowATCTowers", "Show ATC Towers"},
        {"CmdShowATCGndDel", "Show GND/DEL"},    {"CmdShowATCObservers", "Show ATC Observers"},
        {"CmdShowATCFSS", "Show FSS"},           {"CmdShowPilots", "Show Pilots"},
        {"CmdShowPilotLabels", "Show Pilot Callsigns"}};
    // Each row becomes a switch that starts on. These have no handler beyond the redraw, so their
    // check state is the whole setting.
    for (const auto& [name, caption] : networkCommands)
        AddCommand(view, QString::fromLatin1(name), QString::fromLatin1(caption), true);
    // Kept out of the table because it starts off.
    AddCommand(view, QStringLiteral("CmdShowAllFIRs"), QStringLiteral("All FIRs"), false);

    // Comes after the switches above: CreateMapCommands gives status tips to commands such as
    // CmdMapNightShading and CmdShowBookmarks by name, and a name not found is passed over without
    // a message.
    FMapCommands->CreateMapCommands(map, view);
    FPlans->CreatePlanCommands();
    FView->CreateViewCommands(map, view);
    FWindowCommands->CreateWindowCommands();
    FLayersPane->CreateLayersPaneCommands();
    // Before the toggle captions are made, which take these in.
    FAnimation->CreateAnimationCommands(map);
    FOptions->CreateToolsMenu(map);
    FSimLink->CreateSimLinkCommands();
    FAlerts->CreateAlertCommands();
    FHelp->CreateHelpCommands(map, FContext.Menu(QStringLiteral("Edit")), view);
    FRecords->CreateRecordCommands();
    FDatabase->CreateDatabaseCommands();
    // The toolbar's buttons take the commands made above.
    FToolbar->BuildToolBar([this](QMenu* AMenu) { FMapCommands->PopupLayersPopup(AMenu); });
    // The Networks box and its refresh button come after the others, then
    // the connection's and the animation's buttons.
    FNetworks->CreateNetworkCommands();
    FToolbar->AddTrailingButtons();
}
