#pragma once
// The map commands that change what the map shows without touching the
// navigation data: bookmarks, orientation, chart tiles, the shipped project's
// bookmarks and view, the pointer's last position and the Layers pane's item.
#include "UMainContext.h"

#include "foundation/MapTypes.h"

#include <functional>
#include <memory>

class QMenu;
class TBookmarkStore;
class TMainAnimation;
class TMainLayers;
class TMainNightTime;
class TMapProject;

class TMainMapCommands
{
public:
    // AAnimation: North Down, Free Rotation and the north arrow stop its
    // orbit; ANightTime: the time the night-time command chooses.
    TMainMapCommands(TMainContext& AContext, TMainLayers& ALayers, TMainAnimation& AAnimation,
                     TMainNightTime& ANightTime);
    ~TMainMapCommands();

    // The bookmark dialog: true on OK with ABookmark edited; a test installs
    // its own answer.
    using TBookmarkEditFunc =
        std::function<bool(QWidget* AOwner, struct TBookmark& ABookmark, const QString& ACaption)>;
    static void SetBookmarkEditFunc(TBookmarkEditFunc AFunc);
    // The shipped map project laid over the configuration (at creation).
    void LoadShippedProject();
    // Its view, once the map exists; the project is let go then.
    void ApplyShippedProjectView();
    // The Map and View commands of the data sets, bookmarks, night, orientation
    // and Layers pane; Ctrl+B has a shortcut of its own that takes the pointer
    // where it is now.
    void CreateMapCommands(QMenu* AMapMenu, QMenu* AViewMenu);
    // The bookmark store, with the shipped project's bookmarks for a new user.
    void CreateBookmarks();
    // The map control's bookmark, measure, pointer and north-arrow events.
    void WireMapCommands();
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
    void EditBookmark(int AIndex);
    void CmdViewBookmarksExecute();
    void MapNorthArrowClick();
    // The map's position under the pointer; kept when it is on the globe
    // (far off it the map reports a latitude beyond 90).
    void MapPointerMoved(double ALat, double ALon);
    bool PointerValid() const { return FPointerValid; }
    TLatLon PointerLL() const { return FPointerLL; }
    // "Night Shading Date and Time...": a chosen UTC time for the shading, or
    // back to the system time.
    void CmdMapNightTimeExecute();
    // The four chart tile layers, added once.
    void AddChartTiles();
    // The FAA's account on the chart-tile host ([Global] "ChartTileAccount").
    static QString ChartTileAccount();
    // The Layers button's drop-down: the pinned layers, then CmdViewLayers.
    void PopupLayersPopup(QMenu* AMenu);

    // Answers to the hub: no message; the commands CmdMapData,
    // CmdMapNightTime, CmdMapNorthDown, CmdMapFreeRotation, CmdViewBookmarks,
    // CmdBookmarkAtCenter, CmdBookmarkAtPointer, CmdBookmarkAtLatLon and
    // CmdViewLayers (CreateMapCommands).

private:
    TMainContext& FContext;
    TMainLayers& FLayers;
    TMainAnimation& FAnimation;
    TMainNightTime& FNightTime;
    std::unique_ptr<TMapProject> FShippedProject;
    std::unique_ptr<TBookmarkStore> FBookmarks;
    TLatLon FPointerLL{};
    bool FPointerValid = false;
};
