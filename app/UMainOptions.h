#pragma once
// The display options applied to the map and the main window's switches,
// and the Tools menu of the user's external tools.
#include "UMainContext.h"

class QMenu;
class TMainLayers;
class TMainMapCommands;
class TMainStaticData;

class TMainOptions
{
public:
    TMainOptions(TMainContext& AContext, TMainLayers& ALayers, TMainMapCommands& AMapCommands,
                 TMainStaticData& AStaticData);

    // Reads the display options of [Global] into the map and the commands.
    void ApplyOptions();
    // UM_APPLYNEWOPTIONS: saves the configuration and applies it.
    void UMApplyNewOptions();
    // The Tools menu with its three fixed items (created with the commands).
    void CreateToolsMenu();
    // The tool items after the three fixed ones, one per tool of "Tools".
    void BuildToolsMenu();
    // "&Options...": the options window on the live configuration, modal.
    void CmdOptionsExecute();
    // "Manage Tools...": the tools manager on the "Tools" element (made when
    // missing); on OK the element takes the edited tools and the menu is
    // rebuilt.
    void CmdToolsManagerExecute();
    // Runs the tool of that index; false when it names none or has no command.
    bool CmdToolExecute(int AIndex);
    QMenu* ToolsMenu() const { return FMenuTools; }
    // The globe's spin of the animation, degrees of longitude per step.
    void ReadAnimationSpeed();

    // Answers to the hub: UM_APPLYNEWOPTIONS; the commands CmdOptions and
    // CmdToolsManager and the tools (CreateToolsMenu, BuildToolsMenu).

private:
    TMainContext& FContext;
    TMainLayers& FLayers;
    TMainMapCommands& FMapCommands;
    TMainStaticData& FStaticData;
    QMenu* FMenuTools = nullptr;
    bool FNightSimTime = false;
    bool FNightAutoSim = false;
    double FAnimateSpeedLon = -0.2;
};
