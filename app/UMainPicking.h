#pragma once
// What lies under the pointer: the map's hover hint and its timer, and the
// main window's items of the map's context menu.
#include "UMainContext.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;
class TMainLayers;

class TMainPicking
{
public:
    // Makes the hover-hint window and its timer.
    TMainPicking(TMainContext& AContext, TMainLayers& ALayers);

    // The context items of the map, all hidden until the menu pops up over
    // something they apply to.
    void CreateMapContextItems();
    QMenu* PopupMenuMap() const { return FPopupMenuMap; }
    // The commands of the map's context items.
    void FlightPropertiesClick();
    void ApproachItemClick();
    void ChartsItemClick();
    void ProcItemClick();
    void DepItemClick();
    void ArrItemClick();
    // Nothing may call back into a window that goes.
    void StopTimers();

    // Answers to the hub: no messages, no commands of the table.

private:
    QAction* AddItem(const QString& ACaption, void (TMainPicking::*AClick)());
    QAction* AddSeparator();

    TMainContext& FContext;
    TMainLayers& FLayers;
    // The hint window of the map's hover texts, a tooltip-coloured label.
    QLabel* FHoverHint = nullptr;
    QTimer* FHoverTimer = nullptr;
    int FHoverBookmark = -1;
    int FPopupBookmark = -1;
    bool FPopupLLValid = false;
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
