#pragma once
// The map view: the commands that move, zoom and dress the globe, the map
// modes, the plan, tour and track switches, and the status bar that follows
// the map; also the commands' update pass that runs every 200 ms.
#include "UMainContext.h"

#include "foundation/MapTypes.h"
#include "foundation/UDateTime.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class TMainMapCommands;
class TMainToolbar;

class TMainView : public QObject
{
public:
    // The captions of the five surface choices, 0 "No Surface" to 4 "Daytime Picture".
    static QString SurfaceCaption(int AChoice);
    // The surface choice of the map's options and texture.
    static int SurfaceChoiceOf(bool AShowSurface, int ATexture);

    TMainView(TMainContext& AContext, TMainToolbar& AToolbar, TMainMapCommands& AMapCommands);
    ~TMainView() override;

    // The status bar's eight panels.
    void CreateStatusBar();
    // The zoom, centre, surface, mode and track-reset commands.
    void CreateViewCommands(QMenu* AMapMenu, QMenu* AViewMenu);
    // The map control's mouse-move, centre, zoom and resize events; the
    // switches' states handed to the map.
    void WireMapView();

    // ---- the status bar ----
    QLabel* Panel(int AIndex) const { return FPanels[std::size_t(AIndex)]; }
    static constexpr int PanelCount = 8;
    // Panels 1 to 4: the centre, the zoom, the scale and the north text.
    void UpdateStatusBar();
    // Panel 7's text: the chosen night-shading time; empty for 0, the
    // computer's time.
    static QString ShadePanelText(TDateTime ACustom);
    // Panels 0 and 6; the pointer's position is kept when it is on the globe.
    void MapMouseMove(double ALat, double ALon);
    // The map moved (centre or zoom) under the pointer: the pointer's
    // position is the place now under it.
    void MapMovedUnderPointer();

    // ---- commands ----
    void CmdCenterAtLatLonExecute();
    // With Ctrl: the centre (0, 0); else the home position.
    void CmdCenterDefaultExecute(bool ACtrl);
    void CmdCenterAtAircraftPosExecute();
    void CmdCenterHomeExecute();
    void CmdCenterEndExecute();
    void CmdTrackResetExecute();
    // 0 none, 1 plain unshaded, 2 plain shaded, 3 night picture, 4 day picture.
    void SetSurface(int AChoice);
    int CurrentSurface() const;
    void UpdateSurfaceCommands();
    // 0 browse, 1 line, 2 circle.
    void ChooseMapMode(int AMode);
    void ShowMeasureMode(int AMode);
    // Esc: the measurement goes, the tool in use stays chosen.
    void CancelMeasuring();

    bool AutoCenterOnCurrPos() const;
    bool ShowPlan() const;
    bool ShowTour() const;

    // The commands' update pass (every 200 ms and after each command).
    void ActionsUpdate();
    // The update timer stops (the window goes).
    void StopTimers();
    // Whether the Layers pane is shown: the pane fills this in; unset, the
    // pane counts as hidden.
    std::function<bool()> PaneShown;

    // Answers to the hub: no message; the commands CmdZoomIn, CmdZoomOut,
    // CmdZoom1x, CmdCenterAtLatLon, CmdCenterAt00, CmdCenterDefault,
    // CmdCenterAtAircraftPos, CmdCenterHome, CmdCenterEnd, CmdMapFollowsAc,
    // CmdSurfaceNone..CmdSurfaceDay, CmdModeNormal, CmdModeMeasure,
    // CmdModeCircle, CmdPinMeasureAtCenter, CmdTrackReset (in no menu: the
    // Track menu takes it); the map switches CmdDrawCoastlines and
    // CmdDrawCrosshairs of the View menu.

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    bool Checked(const char* ACommand) const;
    void ApplyMapSwitches();

    TMainContext& FContext;
    TMainToolbar& FToolbar;
    TMainMapCommands& FMapCommands;
    std::array<QLabel*, PanelCount> FPanels{};
    std::array<QAction*, 5> FSurfaceActions{};
    QMenu* FSurfaceMenu = nullptr;
    std::unique_ptr<QTimer> FUpdateTimer;
};
