#pragma once
// The Layers pane of the main window: View > Layers shows and hides it, the
// start-up shows it again when it was shown at the last close, and the
// registry's change hooks keep its tree from pointing at freed layers.
#include "UMainContext.h"

class TMainLayersPane
{
public:
    // Installs the registry's change hooks (SetLayersChangeHooks).
    explicit TMainLayersPane(TMainContext& AContext);
    // Takes the hooks away and frees the pane, before the registry goes.
    ~TMainLayersPane();
    TMainLayersPane(const TMainLayersPane&) = delete;
    TMainLayersPane& operator=(const TMainLayersPane&) = delete;

    // CmdViewLayers (made by the map commands) shows the pane by its check.
    void CreateLayersPaneCommands();
    // Shows the pane when [Layers] "Pane" is on; once the registry exists.
    void RestorePane();
    // The start-up has settled (the window has its placement): a docked pane
    // takes its stored width again.
    void StartupSettled();
    void ShowPane(bool AShow);
    // Whether the pane is shown: the check of CmdViewLayers.
    bool PaneShown() const;

    // Answers to the hub: no message; CmdViewLayers' action.

private:
    void FollowPane();

    TMainContext& FContext;
};
