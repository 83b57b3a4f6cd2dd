#pragma once
// The layers of the map: the layer registry with its built-in layers, the
// map-data files' layer set, the user's layer files, grid lines, area fills,
// the layer fonts and the windows the map-data files open.
//
// Its code is split by what it does:
//   UMainLayers.cpp          the registry, its colours and fonts, the map's questions which parts it draws
//   UMainLayerFiles.cpp      opening, closing, reordering and reloading the layer files
//   UMainLayerWindows.cpp    the map-data windows, the Database menu's area lists, fills and fonts
#include "UMainContext.h"

#include "foundation/UColor.h"
#include "globe/CtrlWorldMapGL.h"

#include <functional>
#include <memory>

class IMapDataWindows;
class TGridLines;
class TLayer;
class TLayerFills;
class TLayerGroup;
class TLayerRegistry;
class TMainDataSets;
class TMapDataLayerSet;

// The five parts of the flight plan's or the tour's layer.
struct TPlanLayerSet
{
    TLayer* Path = nullptr;
    TLayer* Waypoints = nullptr;
    TLayer* WaypointLabels = nullptr;
    TLayer* AirwayLabels = nullptr;
    TLayer* DistanceCircles = nullptr;
};

// The host of the FAA's chart-tile service ([Global] "ChartTileHost").
QString ChartTileHost();

class TMainLayers
{
public:
    TMainLayers(TMainContext& AContext, TMainDataSets& ADataSets);
    ~TMainLayers();

    // ---- the registry (UMainLayers.cpp) ----
    TLayerRegistry* LayerRegistry() const { return FLayerRegistry.get(); }
    TMapDataLayerSet* MapDataLayers() const { return FMapDataLayers.get(); }
    void BuildLayerRegistry();
    void BindLayerStyles();
    // Whether the map control draws APart at its present zoom.
    bool MapPartDrawn(TBaseWorldMapGL& Sender, TMapPart APart);
    void LayersChanged();
    void LayerColorsChanged();
    void LayerToolbarChanged();
    // Remakes the layer buttons of the toolbar; the layer buttons' concern
    // installs it (unset: there are no buttons).
    std::function<void()> RebuildLayerButtons;
    // The surface command (0 No Surface .. 4 Daytime Picture), which the
    // surface layer's switch goes through; the view installs it.
    std::function<void(int AChoice)> SetSurface;
    // Hides the hover hint, whose feature index loses its meaning when the
    // layer set changes; the picking concern installs it.
    std::function<void()> HideHover;
    // Opens the layer files lazily into the set; true when the settings of
    // the older built-in aviation layers were carried over to their files.
    bool CreateMapDataLayers();
    // Hands the layer set's arrays and drawn callbacks to the map control.
    void AttachMapDataLayers();
    void SetMapLayerArrays();
    // Hands the grid-line sets to the map after they changed.
    void GridLinesChanged();
    // The aviation group's master switch (null before the registry).
    TLayer* LayerNavMaster() const { return FLayerNavMaster; }
    TLayer* LayerFIRLabels() const { return FLayerFIRLabels; }
    // The bookmarks' switch: the flag, and the map control's.
    bool ShowBookmarks() const { return FShowBookmarks; }
    void SetShowBookmarks(bool AOn);

    // ---- the user's layer files (UMainLayerFiles.cpp) ----
    // "Open Layer File..." and "Close Layer File" in the Map menu.
    void CreateLayerFileCommands(QMenu* AMapMenu);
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

    // ---- the map-data windows, fills and fonts (UMainLayerWindows.cpp) ----
    void InstallMapDataWindows();
    void RemoveMapDataWindows();
    // The area lists head the "Database" menu.
    void AddLayerListMenuItems();
    QMenu* DatabaseMenu() const { return FMenuDatabase; }
    // Centres the map on the point; the zoom stays.
    void LayerListCenterMap(double ALat, double ALon);
    // Shows the properties of a feature of the level AKey through the set.
    void MapFeaturePropertiesOf(const QString& AKey, int AFeature);
    // "Map Data...": the data-set editor; on OK the sets are applied, and the
    // layer files are read again when one of them is a data set's file.
    void CmdMapDataExecute();
    // A file of the layer set is a coastline data set's file too.
    bool DataSetIsMapDataLayer() const;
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
    // The layers the main window's own painters ask whether to draw.
    const TLayer* LayerTrack() const { return FLayerTrack; }
    const TLayer* LayerAircraftSymbol() const { return FLayerAircraftSymbol; }
    const TLayer* LayerAircraftLabel() const { return FLayerAircraftLabel; }
    const TPlanLayerSet& PlanLayers() const { return FPlanLayers; }
    const TPlanLayerSet& TourLayers() const { return FTourLayers; }
    // The line height of the layer's font; 0 without layer or font and for
    // the default font.
    int LayerFontLineHeight(const TLayer* ALayer) const;

    // Answers to the hub: no message; the commands CmdMapOpenLayerFile and
    // the Close Layer File menu (CreateLayerFileCommands). Every switch
    // command of the table redraws through LayersChanged.

private:
    TLayer* AddChartLayer(TLayerGroup* AGroup, const QString& AKey, const QString& ACaption,
                          const QString& ADescription);
    TPlanLayerSet AddPlanLayers(TLayer* AParent, const QString& AKeyPrefix, const QString& ACaptionPrefix);

    TMainContext& FContext;
    TMainDataSets& FDataSets;
    // Declared before FMapDataLayers, so the fills outlive the set that uses them.
    std::unique_ptr<TLayerFills> FLayerFills;
    std::shared_ptr<IMapDataWindows> FMapDataWindows;
    QMenu* FMenuDatabase = nullptr;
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
    bool FShowCountries = true;
    bool FShowBookmarks = true;
    // The area under the map's context menu.
    int FPopupFillLayer = -1;
    int FPopupFill = -1;
};
