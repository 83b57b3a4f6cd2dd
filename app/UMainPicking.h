#pragma once
// What lies under the pointer: the map's hover hint and its timer, the hit
// tests behind it, and the main window's items of the map's context menu.
#include "UMainContext.h"

#include "foundation/CorDOM.h"
#include "foundation/MapTypes.h"

#include <QPoint>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class TMainLayers;
class TMainMapCommands;
class TMainProcedures;
class TMainRecords;
class TData;
class TOnlineATCNetwork;

// The zoom of the web maps for a map zoom level: level x 0.335 + 3.5,
// halves rounded to the even number.
int WebMapZoom(double AZoomLevel);
// The two web maps' addresses of a place, numbers with a decimal point.
QString GoogleMapsAddress(const TLatLon& AAt, int AZoom);
QString OpenStreetMapAddress(const TLatLon& AAt, int AZoom);

class TMainPicking
{
public:
    // Makes the hover-hint window and its timer, which runs from then on.
    TMainPicking(TMainContext& AContext, TMainLayers& ALayers, TMainMapCommands& AMapCommands,
                 TMainRecords& ARecords, TMainProcedures& AProcedures);
    // The layers no longer call back.
    ~TMainPicking();

    // The context items of the map, all hidden until the menu pops up over
    // something they apply to; the nearby, web-map and bookmark items below.
    void CreateMapContextItems();
    QMenu* PopupMenuMap() const { return FPopupMenuMap; }
    // Sets the items for what lies under the map pixel AClientPt; the menu's
    // aboutToShow calls it with the pointer's pixel.
    void PopupMenuMapPopup(const QPoint& AClientPt);
    // The commands of the map's context items.
    void FlightPropertiesClick();
    void ApproachItemClick();
    void ChartsItemClick();
    void ProcItemClick();
    void DepItemClick();
    void ArrItemClick();
    void CmdLookupNearestExecute();
    void CmdShowInGoogleMapsExecute();
    void CmdShowInOpenStreetMapsExecute();
    // How a web address is opened; tests record it instead.
    std::function<bool(const QString& AAddress)> OpenAddress;
    // The network whose pilots the map shows (null: none). The online
    // networks' concern installs it.
    std::function<TOnlineATCNetwork*()> CurrentNetwork;
    // Whether the map draws the pilots' points now; unset: not drawn.
    std::function<bool()> PilotPointsDrawn;

    // ---- hit tests
    // The ground distance of APixels at the pixel: to the pixel that far to
    // the right, or to the left when that one is off the globe; ACursorLL
    // the pixel's position. -1 when the pixel or both side pixels are off.
    double HoverRadiusNM(const QPoint& AClientPt, int APixels, TLatLon& ACursorLL) const;
    INodePtr NetworkPilotAt(const QPoint& AClientPt) const;
    int PopupBookmarkAt(const QPoint& AClientPt) const;
    bool MapFeatureAtClient(const QPoint& AClientPt, int& ALayer, int& AFeature) const;
    bool BookmarkHoverShown() const;
    // The airport of a feature of the aviation airports level, and the runway
    // end of a feature of its runways level (AAirport its airport, also
    // when no end matches).
    INodePtr AirportAtFeature(int ALayer, int AFeature) const;
    INodePtr RunwayEndAtFeature(int ALayer, int AFeature, INodePtr& AAirport) const;

    // ---- the hover hint
    void HoverTimerTick();
    void HideHover();
    void ShowHoverText(const QString& AText, const QPoint& AScreenPt);
    QLabel* HoverHint() const { return FHoverHint; }
    QTimer* HoverTimer() const { return FHoverTimer; }
    // The pixel under the pointer and whether the window under it is the map;
    // tests put their own pointer in.
    std::function<bool(QPoint& AClientPt)> PointerOnMap;

    // What the last popup found (read by the clicks; public for tests).
    TLatLon FPopupLL{};
    bool FPopupLLValid = false;
    int FPopupBookmark = -1;
    INodePtr FPopupPilot;
    int FPopupFeatureLayer = -1;
    int FPopupFeature = -1;
    INodePtr FPopupRunwayEnd;
    INodePtr FPopupAirport;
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
    QAction* Nearest1 = nullptr;
    // What the hint shows (none: null, -1, -1).
    INodePtr FHoverNode;
    int FHoverFeature = -1;
    int FHoverBookmark = -1;

    // Nothing may call back into a window that goes.
    void StopTimers();

    // Answers to the hub: no messages; the commands CmdLookupNearest,
    // CmdShowInGoogleMaps, CmdShowInOpenStreetMaps (CreateMapContextItems).

private:
    QAction* AddItem(const QString& ACaption, void (TMainPicking::*AClick)());
    QAction* AddSeparator();
    void RunwaySwitchClicked();
    // Switches the runway end under the menu in one of TData's chosen lists.
    void ToggleRunwayEnd(void (TData::*AToggle)(const INodePtr&), bool AProcedures);
    // The feature under C within R NM: symbols and lines first, then fills.
    bool FeatureHit(const TLatLon& C, double R, int& ALayer, int& AFeature) const;
    double ZoomLevel() const;
    // The hint of what lies at the map pixel AClientPt (position AAt) within
    // ARadiusNM, first hit wins: a bookmark, a pilot, a map-data feature.
    // False when there is none.
    bool ShowHoverAt(const QPoint& AClientPt, const TLatLon& AAt, double ARadiusNM);
    void ShowHoverBookmark(int AIndex, const QPoint& AScreenPt);
    void ShowHover(const INodePtr& ANode, const QPoint& AScreenPt);
    void ShowHoverMapFeature(int ALayer, int AIndex, const QPoint& AScreenPt);

    TMainContext& FContext;
    TMainLayers& FLayers;
    TMainMapCommands& FMapCommands;
    TMainRecords& FRecords;
    TMainProcedures& FProcedures;
    // The hint window of the map's hover texts, a tooltip-coloured label.
    QLabel* FHoverHint = nullptr;
    QTimer* FHoverTimer = nullptr;
    QPoint FHoverPt{-1, -1};
    // The place under FHoverPt when it was last searched (or the pointer
    // came to rest there): the map may move under a still pointer.
    TLatLon FHoverLL{};
    bool FHoverSearched = false;
    QMenu* FPopupMenuMap = nullptr;
};
