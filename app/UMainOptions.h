#pragma once
// The display options applied to the map and the main window's switches,
// and the Tools menu of the user's external tools.
#include "UMainContext.h"

#include <functional>

#include <QList>

class QAction;

class QMenu;
class TMainLayers;
class TMainMapCommands;
class TMainMapDatabases;
class TMainStaticData;

class TMainOptions
{
public:
    TMainOptions(TMainContext& AContext, TMainLayers& ALayers, TMainMapCommands& AMapCommands,
                 TMainStaticData& AStaticData, TMainMapDatabases& AMapDatabases);

    // Reads the display options of [Global] into the map and the commands.
    void ApplyOptions();
    // UM_APPLYNEWOPTIONS: saves the configuration and applies it, makes the
    // map's OpenGL resources anew and reloads the map data.
    void UMApplyNewOptions();
    // Compiles the network layers anew with the new colours and fonts; the
    // networks' concern installs it.
    std::function<void()> RebuildNetworkLayers;
    // The map data loaded again (a map database named in the options, then
    // the built-in lines) with a progress window.
    void ReloadMapData();
    // The Tools menu with its fixed items (created with the commands), and
    // "Make Current Location/Zoom the Default" in AMapMenu.
    void CreateToolsMenu(QMenu* AMapMenu);
    // The tool items after the fixed ones, one per tool of "Tools".
    void BuildToolsMenu();
    // "&Options...": the options window on the live configuration, modal.
    void CmdOptionsExecute();
    // "Manage Tools...": the tools manager on the "Tools" element (made when
    // missing); on OK the element takes the edited tools and the menu is
    // rebuilt.
    void CmdToolsManagerExecute();
    // The map's centre becomes the home position ([Global] "HomeLatLon").
    void CmdMakeCurrLocHomeExecute();
    // The map's zoom becomes the initial zoom ([Global] "InitialZoom").
    void CmdMakeCurrZoomDefaultExecute();
    // "Edit User Config...": the configuration file in its editor, after a
    // confirmation.
    void EditConfig1Click();
    void CmdToolsCoordConvertExecute();
    // Runs the tool of that index; false when it names none or has no command.
    bool CmdToolExecute(int AIndex);
    QMenu* ToolsMenu() const { return FMenuTools; }
    // The tool items now in the menu.
    const QList<QAction*>& ToolItems() const { return FToolItems; }

    // Answers to the hub: UM_APPLYNEWOPTIONS; the commands CmdOptions,
    // CmdToolsManager, CmdToolsCoordConvert, CmdMakeCurrLocHome,
    // CmdMakeCurrZoomDefault, EditConfig1 (placed in the Help menu by the
    // help commands) and the tools (CreateToolsMenu, BuildToolsMenu).

    // The night shading follows the simulator's time; the switch made on the
    // first data of a session when NightShadeAutoSim holds.
    bool NightSimTime() const { return FNightSimTime; }
    void SetNightSimTime(bool AOn) { FNightSimTime = AOn; }
    bool NightAutoSim() const { return FNightAutoSim; }

private:
    TMainContext& FContext;
    TMainLayers& FLayers;
    TMainMapCommands& FMapCommands;
    TMainStaticData& FStaticData;
    TMainMapDatabases& FMapDatabases;
    QMenu* FMenuTools = nullptr;
    QList<QAction*> FToolItems;
    bool FNightSimTime = false;
    bool FNightAutoSim = false;
};
