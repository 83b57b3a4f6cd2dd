// The main window's layer registry: the built-in layers of the map, their
// colours and fonts, the map-data files' layers registered among them, and
// the answer to the map control's question which of its own parts it draws.
#include "UMainLayers.h"
#include "UMainView.h"

#include "FMain.h"
#include "UMainDataSets.h"


#include "mapdata/UGridLines.h"

#include "foundation/UConfig.h"
#include "foundation/ULogger.h"
#include "mapdata/ULayerCarry.h"
#include "mapdata/ULayerFiles.h"
#include "mapdata/ULayerFills.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataLayerSet.h"
#include "platform/UMessages.h"

#include <QAction>

namespace {

// The tables and calls below keep their texts as plain char literals, and this turns them into
// QStrings where they are handed on. The bytes are read as UTF-8, so a literal with other
// characters has to be saved in that encoding.
QString S(const char* AText)
{
    return QString::fromUtf8(AText);
}

// What the chart layers say about where their tiles come from and lie.
QString ChartDescription(const QString& AWhat, const QString& AService, const QString& AShape,
                         const QString& AFrom, const QString& AEnlarged)
{
    // The arguments are fragments of one sentence, so their punctuation matters. AShape is either
    // empty or ends in a comma and a space, because "fetched as the map shows them" follows it
    // directly: "as one seamless map, " gives "as one seamless map, fetched as the map shows
    // them". AFrom completes "They are drawn", and AEnlarged completes "zoomed in further than".
    return S("The FAA's ") + AWhat + S(", as the tiles of the FAA's own map service (") + AService + S(" of ") +
           ChartTileHost() + S("), ") + AShape +
           S("fetched as the map shows them and kept in the folder ChartTiles of your Halvex data folder; a tile "
             "is fetched again when it is older than 28 days (the FAA publishes a new edition every 56). They are "
             "drawn ") +
           AFrom + S(", and enlarged when the map is zoomed in further than ") + AEnlarged +
           S(". For reference only: not for navigation.");
}

} // namespace

// The host from the configuration, or the built-in one when the entry is missing or there is no
// Config object yet. The chart descriptions call this while the registry is built, so their text
// names the host as it was set at that moment.
QString ChartTileHost()
{
    return Config ? Config->ReadString(QStringLiteral("Global"), QStringLiteral("ChartTileHost"),
                                       QStringLiteral("tiles.arcgis.com"), false)
                  : QStringLiteral("tiles.arcgis.com");
}

// Only the two references are stored, so the context and the data sets must outlive this object;
// the destructor still writes to the context. The map-data set comes from CreateMapDataLayers and
// the registry from BuildLayerRegistry, and until then the methods that need them test for null.
TMainLayers::TMainLayers(TMainContext& AContext, TMainDataSets& ADataSets) : FContext(AContext), FDataSets(ADataSets)
{
}

TMainLayers::~TMainLayers()
{
    // In the window's order of destruction: the set, the registry, the grid
    // lines; the fills outlive the set that uses them.
    FMapDataLayers.reset();
    // This frees every TLayer, while the FLayer... fields keep their old addresses. MapPartDrawn
    // therefore tests FLayerRegistry, which is null from here on, before it touches one of them.
    FLayerRegistry.reset();
    // The context holds a plain pointer to the registry; clearing it keeps users of the context
    // from reaching the freed object.
    FContext.Registry = nullptr;
    // The grid lines were given the registry and two of its layers when they were made, but they
    // go after it, so their destructor has to leave those alone.
    FGridLines.reset();
    // The set received these fills as a plain pointer through SetFills, which is why they are
    // freed after it.
    FLayerFills.reset();
}

// Adds one chart layer to a group, switched off at first, with a choice of opacity. FLayerRegistry
// must exist already. The key also names the stored option: "charts.sectional" keeps its opacity
// under "charts.sectional.Opacity", so a changed key loses the user's choice.
TLayer* TMainLayers::AddChartLayer(TLayerGroup* AGroup, const QString& AKey, const QString& ACaption,
                                 const QString& ADescription)
{
    TLayer* layer = FLayerRegistry->AddGroupLayer(AGroup, lkBuiltIn, AKey, ACaption, ltRaster, ADescription);
    layer->SetVisible(false);
    // The two lists run in parallel, a caption and the value stored for it: "Half", the third
    // caption, goes with "0.5", the third value. "Opaque" goes with an empty value instead of a
    // number, so code that reads the option has to take empty as fully opaque. Add or move entries
    // in both lists together.
    layer->SetChoiceOption(AKey + QStringLiteral(".Opacity"), QStringLiteral("Opacity"),
                           {S("Opaque"), S("75 percent"), S("Half"), S("25 percent")},
                           {QString(), S("0.75"), S("0.5"), S("0.25")});
    return layer;
}

// The flight plan and the tour have the same five parts, so both are built here and differ only in
// their prefixes. With "plan.tour" and "Tour" the first part gets the key "plan.tour.path" and the
// caption "Tour Path". BindLayerStyles finds the parts by these full keys, so a suffix changed
// here must be changed there too.
TPlanLayerSet TMainLayers::AddPlanLayers(TLayer* AParent, const QString& AKeyPrefix, const QString& ACaptionPrefix)
{
    TPlanLayerSet set;
    // The captions in the calls below start with a space because the prefix is put directly in
    // front of them; the key suffixes start with a dot for the same reason.
    auto part = [&](const char* AKey, const char* ACaption, TLayerType AType, double AFrom, const char* ADescription) {
        return FLayerRegistry->AddPart(AParent, AKeyPrefix + S(AKey), ACaptionPrefix + S(ACaption), AType,
                                       S(ADescription), AFrom, 0);
    };
    set.Path = part(".path", " Path", ltLines, 0, "The great circle legs between the waypoints.");
    set.WaypointLabels = part(".waypointlabels", " Waypoint Labels", ltLabels, 10,
                              "The names, the descriptions and the altitudes of the waypoints.");
    set.AirwayLabels =
        part(".airwaylabels", " Airway Labels", ltLabels, 10, "The names of the airways of the legs, in brackets.");
    set.Waypoints = part(".waypoints", " Waypoints", ltPoints, 0, "The waypoints as points.");
    set.DistanceCircles = part(".circles", " Distance Circles", ltCircles, 0,
                               "The circles of 25, 50 and 100 miles around the departure and the destination, for "
                               "the plans that ask for them.");
    return set;
}

// Builds the whole registry in one pass. Commands are looked up by name as the layers are added,
// so the menu actions must exist before this runs, and so must the map-data set if its files are
// to be registered. The registry's change handlers are set near the end, so the layers added and
// switched before that do not call back into the window.
void TMainLayers::BuildLayerRegistry()
{
    FLayerRegistry = std::make_unique<TLayerRegistry>();
    // FLayerRegistry owns the object; the context only borrows the pointer, and the destructor
    // takes it back.
    FContext.Registry = FLayerRegistry.get();
    TLayerRegistry& r = *FLayerRegistry;
    // The "how is it switched" text of the two layers that have no command passed to the registry,
    // the country borders and the bookmarks.
    const QString ownBox = S("Its own check box (the setting is remembered)");

    // ---- Globe
    TLayerGroup* globe = r.AddGroup(S("Globe"));
    // Unlike the masters of the other groups, this one has no menu command behind it. It is
    // therefore added as an ordinary group layer and named as the master in a second step, where
    // the others are added with a command and a final true.
    TLayer* globeMaster = r.AddGroupLayer(
        globe, lkBuiltIn, S("globe.data"), S("Globe Layers"), ltLive,
        S("The master switch of this group: the surface of the globe, the night shading and the terminator line. "
          "When it is off none of them is drawn, and the globe is see-through, as with No Surface, whatever the "
          "surface buttons of the toolbar say."));
    r.SetMaster(globe, globeMaster);
    // The check box has no state of its own: it reads the map control's moShowSurface option and
    // writes through SetSurface. Switching it on asks SurfaceChoiceOf for the choice that matches
    // the texture the map still holds, so the earlier picture or color comes back. Choice 0 is No
    // Surface. With no map control the box reads as off, and without the map or SetSurface a click
    // does nothing.
    FLayerSurface = r.AddLayerBound(
        globe, lkBuiltIn, S("globe.surface"), S("Earth's Surface"), ltRaster,
        [this]() { return FContext.Map && FContext.Map->Options().Contains(moShowSurface); },
        [this](bool AOn) {
            // On: the surface the map control had chosen; off: No Surface.
            if (SetSurface && FContext.Map)
                SetSurface(AOn ? TMainView::SurfaceChoiceOf(true, FContext.Map->MapTexture()) : 0);
        },
        S("The surface of the globe: the daytime or the nighttime picture or a plain color, as View > Earth's "
          "Surface chooses. Outside its zoom range the globe is see-through, as with No Surface. Show Map does not "
          "hide it."),
        S("View > Earth's Surface and its toolbar button: No Surface clears it, the other choices set it"));
    FLayerSurface->SetDefaultZoomRange(LayerZoomMin, LayerZoomMax, false, QString());
    FLayerNightShade = r.AddLayer(globe, S("base.night"), S("Night Shading"), ltLive, FContext.Command(S("CmdMapNightShading")),
                                  S("Darkens the night side of the globe, for the real or the simulation time."));
    // The switch belongs to the View menu's command, so the registry is told not to keep a saved
    // state for it. The country borders and the bookmarks, whose state lives in this object, do
    // the opposite.
    FLayerNightShade->SetPersist(false);
    FLayerNightShade->SetDefaultZoomRange(LayerZoomMin, LayerZoomMax, false, QString());
    // Placed right behind the night shading, so FLayerNightShade must have been set before this
    // call.
    FLayerNightTerminator = r.AddLayerActionAfter(
        FLayerNightShade, S("base.night.terminator"), S("Terminator Line"), ltLines,
        FContext.Command(S("CmdMapNightTerminator")),
        S("A dashed line round the globe where the sun is completely below the horizon: its upper edge is on the "
          "horizon, figured by geometry alone (no refraction), so the line is just inside the night side of the "
          "shade. It is drawn with or without the shade. The same switch as the View menu item and the toolbar "
          "button."));
    FLayerNightTerminator->SetPersist(false);
    FLayerNightTerminator->SetDefaultZoomRange(LayerZoomMin, LayerZoomMax, false, QString());

    // ---- Map
    TLayerGroup* map = r.AddGroup(S("Map"));
    // Kept in a field because MapPartDrawn answers the question about the whole map group with
    // this layer's switch.
    FLayerMapMaster = r.AddLayer(
        map, S("base.map"), S("Map Layers"), ltLive, FContext.Command(S("CmdShowMap")),
        S("The master switch of this group: the layers of the map itself (the coastlines, the borders, the fills, "
          "the grid, the center marker, the tiles, the bookmarks and the layers of the map data files, the cities "
          "among them; the aviation data are in the group Aviation). When it is off none of the layers of the "
          "group is drawn; the surface of the globe, the night shading and the terminator line, in the group "
          "Globe, stay."),
        true);
    FLayerCoastlines = r.AddLayer(
        map, S("base.coastlines"), S("Coastlines"), ltLines, FContext.Command(S("CmdDrawCoastlines")),
        S("The coastlines of the map, drawn from the data sets shown below this layer, its parts. The data sets, "
          "and the zoom levels each is shown at, are chosen in Map > Map Data; the zoom range of this layer limits "
          "them all (the country borders do not follow it)."));
    FLayerCoastlines->SetDefaultZoomRange(LayerZoomMin, LayerZoomMax, false, QString());
    // The state is the field FShowCountries, reached through the two functions. The layer also
    // marks a place: RegisterLayers below and the later reloads in ReloadLayersOfKind are given it
    // as the position for the map-data layers, so it must be created before either of them runs.
    FLayerCountries = r.AddLayerAfter(
        FLayerCoastlines, lkBuiltIn, S("base.countries"), S("Country Borders"), ltLines,
        [this]() { return FShowCountries; }, [this](bool AOn) { FShowCountries = AOn; },
        S("The borders between countries. They are drawn with the coastlines, so not when the coastlines are off."),
        ownBox);
    FLayerCountries->SetPersist(true);
    FLayerCountries->SetDefaultZoomRange(0, LayerZoomMax, false, QString());
    TLayer* grid = r.AddLayer(
        map, S("base.grid"), S("Grid"), ltLines, FContext.Command(S("CmdDrawGrid")),
        S("The latitude and longitude lines: sets of parallels and meridians, each every so many degrees, in a "
          "style and at zoom levels of its own, and the special lines. Right-click a line of the grid to add or "
          "delete one."));
    // Has to exist before FGridLines is made, since the constructor takes it as the mark before
    // which the sets of lines are put.
    FLayerGridSpecial = r.AddPart(grid, S("base.grid.special"), S("Special Lines"), ltLines,
                                  S("The equator, the tropics, the polar circles and the cardinal meridians (the "
                                    "prime meridian and the 180th), each in a style and at zoom levels of its own."),
                                  0, 0);
    FLayerCenter = r.AddLayer(map, S("base.center"), S("Center Marker"), ltLive, FContext.Command(S("CmdDrawCrosshairs")),
                              S("The cross at the center of the map."));
    FLayerCenter->SetDefaultZoomRange(LayerZoomMin, LayerZoomMax, false, QString());
    FLayerOSMTiles = r.AddLayer(
        map, S("base.osm"), S("OpenStreetMap Tiles"), ltRaster, FContext.Command(S("CmdViewOSMTiles")),
        S("The OpenStreetMap tiles as the surface when the map is zoomed in far enough: from zoom 12 by default, or "
          "from the zoom that the Zoom tab says (downloaded when needed)."));
    FLayerOSMTiles->SetPersist(false);
    // The 12 is repeated in words in the description above ("from zoom 12 by default"); change
    // both together. With the default range the tiles stay off at zoom 11, whatever the check box
    // says.
    FLayerOSMTiles->SetDefaultZoomRange(12, LayerZoomMax, false, QString());
    // The bookmarks' switch exists in three places: the field FShowBookmarks, the check mark of
    // CmdShowBookmarks and the map control. The setter brings all three into step, so a click in
    // the layer list also shows in the menu.
    FLayerBookmarks = r.AddLayerAfter(
        FLayerCenter, lkBuiltIn, S("base.bookmarks"), S("Bookmarks/Pins"), ltPoints,
        [this]() { return FShowBookmarks; },
        [this](bool AOn) {
            // Set before the action is touched, so that a slot run by setChecked already reads the
            // new value through the layer.
            FShowBookmarks = AOn;
            // setChecked emits toggled, and only when the state really changes, but not triggered.
            // A handler connected to triggered is thus not run from here, and the setter does not
            // call itself in a circle. A missing command is skipped.
            if (QAction* action = FContext.Command(S("CmdShowBookmarks")))
                action->setChecked(AOn);
            // Stores the flag once more and passes it to the map control. SetShowBookmarks does
            // not touch the check mark, which is why that is done separately above.
            SetShowBookmarks(AOn);
        },
        S("The places that you marked: a small red circle on the map for each bookmark, drawn over everything "
          "else, at any zoom of the range of the Zoom tab (every zoom by default). View > Bookmarks/Pins... lists, "
          "edits and saves them (halvex.bookmarks.json)."),
        ownBox);
    FLayerBookmarks->SetPersist(true);
    FLayerBookmarks->SetDefaultZoomRange(LayerZoomMin, LayerZoomMax, false, QString());
    // The sets go before the special lines, which the map draws last.
    FGridLines = std::make_unique<TGridLines>(r, grid, FLayerGridSpecial, FLayerGridSpecial);
    // Set after the constructor, so the lines made there are not reported one by one.
    // AttachMapDataLayers calls GridLinesChanged itself to hand over the first full set.
    FGridLines->SetOnChange([this]() { GridLinesChanged(); });

    // ---- Aviation
    TLayerGroup* aviation = r.AddGroup(S("Aviation"));
    FLayerNavMaster = r.AddLayer(
        aviation, S("nav.data"), S("Aviation Layers"), ltLive, FContext.Command(S("CmdShowNavData")),
        S("The master switch of this group: Halvex's aviation data, the layers of the map data file "
          "aviation.mapdata (airports, runways, VORs, NDBs, fixes, airways, approaches), and the FAA's charts. When "
          "it is off none of the layers of the group is drawn."),
        true);
    AddChartLayer(aviation, S("charts.sectional"), S("Sectional Charts"),
                  ChartDescription(S("VFR sectional charts of the United States"), S("VFR_Sectional"), QString(),
                                   S("from the scale of a state on"), S("a city")));
    // The last fragment points back to the one before it: "drawn when the map is zoomed in about
    // as far as a city, and enlarged when the map is zoomed in further than that".
    AddChartLayer(aviation, S("charts.terminal"), S("Terminal Area Charts"),
                  ChartDescription(S("detailed charts round the large airports"), S("VFR_Terminal"), QString(),
                                   S("when the map is zoomed in about as far as a city"), S("that")));
    AddChartLayer(aviation, S("charts.ifrlow"), S("IFR Low"),
                  ChartDescription(S("enroute low altitude and area charts"), S("IFR_AreaLow"),
                                   S("as one seamless map, "), S("from the scale of a region of several states on"),
                                   S("a city")));
    AddChartLayer(aviation, S("charts.ifrhigh"), S("IFR High"),
                  ChartDescription(S("enroute high altitude charts"), S("IFR_High"), S("as one seamless map, "),
                                   S("from the scale of a large part of the country on"), S("about a state")));
    // The set exists only if CreateMapDataLayers ran earlier; otherwise the registry holds just
    // the built-in layers. That order also matters for settings: CreateMapDataLayers moves the
    // older layers' settings to the new keys, and this call is where the registry comes to know
    // those keys.
    if (FMapDataLayers)
        FMapDataLayers->RegisterLayers(r, FLayerCountries);

    // ---- Network
    TLayerGroup* net = r.AddGroup(S("Network"));
    r.AddLayer(net, S("net.data"), S("Network Data"), ltLive, FContext.Command(S("CmdShowNetworkData")),
               S("The master switch of this group: the data of the online network (VATSIM, IVAO) chosen in the "
                 "Networks box. When it is off none of the layers of the group is drawn."),
               true);
    TLayer* pilots = r.AddLayer(net, S("net.pilots"), S("Pilots"), ltLive, FContext.Command(S("CmdShowPilots")),
                                S("The aircraft of the network pilots."));
    FLayerPilotPoints = r.AddPart(pilots, S("net.pilots.points"), S("Pilot Airplanes"), ltLive,
                                  S("The aircraft symbols of the network pilots."), 0, 0);
    FLayerPilotTrails = r.AddPart(pilots, S("net.pilots.trails"), S("Pilot Trails and Arrows"), ltLines,
                                  S("The trails and the arrows of the aircraft of the network pilots."), 5, 0);
    // A layer of its own beside the pilots, not a part of them, because it has its own command;
    // the airplanes and the trails above share the one of their parent.
    FLayerPilotLabels = r.AddLayer(net, S("net.pilotlabels"), S("Pilot Callsigns"), ltLabels,
                                   FContext.Command(S("CmdShowPilotLabels")),
                                   S("The callsigns of the network pilots, next to their aircraft."));
    FLayerPilotLabels->SetDefaultZoomRange(LayerZoomMin, LayerZoomMax, false, QString());
    // One row describes a controller layer and its two parts, a shape and a label. The last two
    // members are the addresses of the fields of this object that receive the new parts, so later
    // code can use the fields without a lookup by key. The label part is given ltLabels in the
    // loop, which is why there is no type for it here.
    struct TControllerRow
    {
        const char *Key, *Caption, *Command, *Description;
        TLayerType Type;
        const char *PartKey, *PartCaption, *PartDescription;
        TLayerType PartType;
        const char *LabelKey, *LabelCaption, *LabelDescription;
        // Goes to the same AddPart argument as the 10 of the plan's waypoint labels. It is 6 for
        // the radar, approach and tower labels, 7 for ground and observers, and 2 for flight
        // service stations and FIRs.
        double LabelFactor;
        TLayer** Part;
        TLayer** Label;
    };
    // The rows are filled by position and most members are strings, so two swapped texts still
    // compile; check a new row against the struct. The order of the rows is the order in which the
    // layers are added to the Network group.
    const TControllerRow controllers[] = {
        {"net.ctr", "CTR Radar", "CmdShowCTRRadar", "The radar range circles of the center controllers.", ltCircles,
         "net.ctr.areas", "CTR Radar Areas",
         "The disks and the outlines of the radar ranges of the center controllers.", ltCircles, "net.ctr.labels",
         "CTR Radar Labels", "The labels of the center controllers.", 6, &FLayerCtrAreas, &FLayerCtrLabels},
        {"net.appdep", "App/Dep", "CmdShowATCAppDep",
         "The range circles of the approach and departure controllers.", ltCircles, "net.appdep.areas",
         "App/Dep Areas", "The disks of the ranges of the approach and departure controllers.", ltCircles,
         "net.appdep.labels", "App/Dep Labels", "The labels of the approach and departure controllers.", 6,
         &FLayerAppDepAreas, &FLayerAppDepLabels},
        {"net.twr", "Towers", "CmdShowATCTowers", "The tower controllers.", ltCircles, "net.twr.areas",
         "Tower Areas", "The disks and the outlines of the ranges of the tower controllers.", ltCircles,
         "net.twr.labels", "Tower Labels", "The labels of the tower controllers.", 6, &FLayerTowerAreas,
         &FLayerTowerLabels},
        {"net.gnd", "GND/DEL", "CmdShowATCGndDel", "The ground control and clearance delivery controllers.",
         ltCircles, "net.gnd.points", "GND/DEL Points",
         "The positions of the ground control and clearance delivery controllers.", ltPoints, "net.gnd.labels",
         "GND/DEL Labels", "The labels of the ground control and clearance delivery controllers.", 7,
         &FLayerGndDelPoints, &FLayerGndDelLabels},
        {"net.obs", "Observers", "CmdShowATCObservers", "The positions of ATC observers.", ltPoints,
         "net.obs.circles", "Observer Circles", "The circles that mark the observers.", ltCircles, "net.obs.labels",
         "Observer Labels", "The labels of the observers.", 7, &FLayerObserverCircles, &FLayerObserverLabels},
        {"net.fss", "FSS", "CmdShowATCFSS", "The flight service stations.", ltCircles, "net.fss.areas", "FSS Areas",
         "The disks, the circles and the points of the flight service stations.", ltCircles, "net.fss.labels",
         "FSS Labels", "The labels of the flight service stations.", 2, &FLayerFSSAreas, &FLayerFSSLabels},
        {"net.firs", "FIRs", "CmdShowFIRs",
         "The boundaries of the flight information regions that have a controller online.", ltPolygons,
         "net.firs.areas", "FIR Boundaries", "The areas and the boundaries of the flight information regions.",
         ltPolygons, "net.firs.labels", "FIR Labels", "The names of the flight information regions.", 2,
         &FLayerFIRAreas, &FLayerFIRLabels},
    };
    // Traced for the ground row: layer "net.gnd" is added with the command CmdShowATCGndDel, then
    // its part "net.gnd.points" goes into FLayerGndDelPoints and its part "net.gnd.labels", with
    // factor 7, into FLayerGndDelLabels. The layer has to come first because the parts are added
    // to it.
    for (const TControllerRow& row : controllers)
    {
        TLayer* layer = r.AddLayer(net, S(row.Key), S(row.Caption), row.Type, FContext.Command(S(row.Command)),
                                   S(row.Description));
        *row.Part = r.AddPart(layer, S(row.PartKey), S(row.PartCaption), row.PartType, S(row.PartDescription), 0, 0);
        *row.Label = r.AddPart(layer, S(row.LabelKey), S(row.LabelCaption), ltLabels, S(row.LabelDescription),
                               row.LabelFactor, 0);
    }

    // ---- Plan and track
    TLayerGroup* plan = r.AddGroup(S("Plan and track"));
    r.AddLayer(plan, S("plan.data"), S("Plan and Track Layers"), ltLive, FContext.Command(S("CmdShowPlanTrack")),
               S("The master switch of this group: the flight plan, the tour, the flight track and the position of "
                 "your aircraft. When it is off none of the layers of the group is drawn."),
               true);
    TLayer* flightPlan = r.AddLayer(plan, S("plan.plan"), S("Flight Plan"), ltLines, FContext.Command(S("CmdShowFlightPlan")),
                                    S("The active flight plan."));
    // The prefix repeats the key of the parent layer, so the parts read as "plan.plan.path" and so
    // on; the tour below does the same with "plan.tour".
    FPlanLayers = AddPlanLayers(flightPlan, S("plan.plan"), S("Plan"));
    TLayer* tour =
        r.AddLayer(plan, S("plan.tour"), S("Tour"), ltLines, FContext.Command(S("CmdShowTour")), S("The tour that is loaded."));
    FTourLayers = AddPlanLayers(tour, S("plan.tour"), S("Tour"));
    FLayerTrack = r.AddLayer(plan, S("plan.track"), S("Flight Track"), ltLines, FContext.Command(S("CmdShowFlightTrack")),
                             S("The track flown so far, recorded while connected to the simulator."));
    FLayerTrack->SetDefaultZoomRange(LayerZoomMin, LayerZoomMax, false, QString());
    TLayer* aircraft = r.AddLayer(plan, S("plan.aircraft"), S("Aircraft Position"), ltLive,
                                  FContext.Command(S("CmdShowAircraftPos")),
                                  S("The current aircraft position, when connected to the simulator."));
    FLayerAircraftSymbol = r.AddPart(aircraft, S("plan.aircraft.symbol"), S("Aircraft"), ltLive,
                                     S("The aircraft symbol at the position given by the simulator."), 0, 0);
    FLayerAircraftLabel = r.AddPart(aircraft, S("plan.aircraft.label"), S("Altitude and Speed Label"), ltLabels,
                                    S("The flight level and the ground speed next to the aircraft symbol."), 4, 0);

    // The order of drawing is a separate list and does not follow the order of the calls above,
    // which arranges the groups. It is set once the layers have been added.
    r.SetDrawOrder(MainLayerDrawOrder());
    // Asks for the map control at each call instead of capturing it, so the registry can be built
    // before the map exists; until then the level is 0.
    r.SetZoomLevelSource([this]() { return FContext.Map ? double(FContext.Map->Zoom()) : 0.0; });
    r.SetOnChange([this](TLayerRegistry&) { LayersChanged(); });
    r.SetOnColorChange([this](TLayerRegistry&) { LayerColorsChanged(); });
    // Switched on before the toolbar handler is set on the next line, so this step cannot cause a
    // rebuild of the buttons.
    r.SetLayerButtons(true);
    r.SetOnToolbarChange([this](TLayerRegistry&) { LayerToolbarChanged(); });
    // The request can come from a layer that the reload is going to free. CloseLayerFile, and
    // ReorderLayer below for the layers of files, only queue their work, so the caller's object is
    // still there when the call returns.
    r.SetOnUnload([this](const QString& AFileName) { CloseLayerFile(AFileName); });
    r.SetOnMoveLayer([this](TLayer* ALayer, TLayer* ATarget) { ReorderLayer(ALayer, ATarget); });
    // Comes last because it finds the layers by key, including the parts made by AddPlanLayers and
    // by the controller table.
    BindLayerStyles();
}

// Ties the built-in layers to the color options and the default fonts. Layers are found by key and
// a key that is not found is skipped silently, so a misspelled or renamed key shows up only as a
// layer without its color or font.
void TMainLayers::BindLayerStyles()
{
    struct TColorRow
    {
        const char* Key;
        const char* Option;
        TColor Fallback;
        const char* Note;
    };
    constexpr TColor black = 0xFF000000;
    // Several layers may share one option: the labels of the six controller kinds all use
    // ATCLabelColor, and the circles of the plan and of the tour both use DestinationCircleColor.
    // A new color for one of them is then a new color for the others, which is what their notes
    // tell the user. An empty note means there is nothing to add.
    const TColorRow colors[] = {
        {"base.coastlines", "CoastlineColorEquatorial", black,
         "The coastlines shade from this color at the equator to the polar color (CoastlineColorPolar in Options) at "
         "the poles. A coastline data set can have a color of its own in Map > Map Data."},
        {"base.countries", "CountryBorderColorEquatorial", black,
         "The borders shade from this color at the equator to the polar color (CountryBorderColorPolar in Options) "
         "at the poles."},
        {"base.center", "CrossHairColor", black, ""},
        {"base.night", "NightShadeColor", black,
         "The opacity at full night and the twilight are set in Options > Colors > Night Shading."},
        {"base.night.terminator", "NightTerminatorColor", 0x004DB7FF, ""},
        {"base.bookmarks", "BookmarkColor", 0x003539E5,
         "The opacity of the circles is set in Options > Colors > Bookmarks."},
        {"net.firs.areas", "FIRBoundaryColor", black, ""},
        {"net.firs.labels", "FIRLabelColor", black, ""},
        {"net.ctr.areas", "ATCCenterColor", black,
         "The outline of the radar range. Its fill has a color of its own in Options (ATCCenterFillColor)."},
        {"net.ctr.labels", "ATCLabelColor", black, "The callsigns of all the facilities have this color."},
        {"net.appdep.labels", "ATCLabelColor", black, "The callsigns of all the facilities have this color."},
        {"net.twr.labels", "ATCLabelColor", black, "The callsigns of all the facilities have this color."},
        {"net.gnd.labels", "ATCLabelColor", black, "The callsigns of all the facilities have this color."},
        {"net.obs.labels", "ATCLabelColor", black, "The callsigns of all the facilities have this color."},
        {"net.fss.labels", "ATCLabelColor", black, "The callsigns of all the facilities have this color."},
        {"net.appdep.areas", "ATCAppDepColor", black,
         "The disk shades from this color at its center to the color of its edge (ATCAppDepEdgeColor in Options)."},
        {"net.twr.areas", "ATCTowerColor", black,
         "The outline of the range. The disk shades from its center color to its edge color (ATCTowerFillColor "
         "and ATCTowerFillEdgeColor in Options)."},
        {"net.gnd.points", "ATCGndDelColor", black, ""},
        {"net.obs.circles", "ATCObserverColor", black, ""},
        {"net.fss.areas", "ATCFSSColor", black, "The circle and the point of a flight service station have this color."},
        {"net.pilots.points", "PilotPositionColor", black,
         "The color of the small point at the position of the aircraft; the opacity is not used."},
        {"net.pilots.trails", "PilotTrailNearColor", black,
         "The trail shades to the far color (PilotTrailFarColor in Options). The airplane symbols of this layer "
         "have the colors NetAirplaneFillColor and NetAirplaneBorderColor in Options."},
        {"net.pilotlabels", "PilotIDLabelColor", black, ""},
        {"plan.plan.path", "PlanPathColor", black, ""},
        {"plan.tour.path", "TourPathColor", black, ""},
        {"plan.plan.waypointlabels", "PlanLabelColor", black, ""},
        {"plan.tour.waypointlabels", "TourPointLabelColor", black, ""},
        {"plan.plan.airwaylabels", "PlanAirwayColor", black, ""},
        {"plan.tour.airwaylabels", "TourAirwayColor", black, ""},
        {"plan.plan.waypoints", "PlanWaypointColor", black, ""},
        {"plan.tour.waypoints", "TourWaypointColor", black, ""},
        {"plan.plan.circles", "DestinationCircleColor", black,
         "The circles around the departure have their own color in Options (DepartureCircleColor). The flight plan "
         "and the tour use the same colors."},
        {"plan.tour.circles", "DestinationCircleColor", black,
         "The circles around the departure have their own color in Options (DepartureCircleColor). The flight plan "
         "and the tour use the same colors."},
        {"plan.track", "FlightTrackColor", black, ""},
        {"plan.aircraft.symbol", "AirplaneFillColor", black,
         "The border of the aircraft has a color of its own in Options (AirplaneBorderColor), and the aircraft is "
         "gray while the program is not connected to the simulator."},
        {"plan.aircraft.label", "AirplaneLabelColor", 0xFFFFFFFF,
         "The label is gray while the program is not connected to the simulator."},
    };
    for (const TColorRow& row : colors)
        if (TLayer* layer = FLayerRegistry->Find(S(row.Key)))
            layer->SetColorOption(S(row.Option), row.Fallback, S(row.Note));
    // The tiles are pictures, so this layer gets an explanation in place of a color option.
    if (TLayer* osm = FLayerRegistry->Find(S("base.osm")))
        osm->SetColorNote(S("The tiles have the colors of the OpenStreetMap map."));

    const TMapFont firFont{S("Arial"), 12, true, false};
    const TMapFont labelFont{S("Lucida Console"), 10.5, false, false};
    const TMapFont pilotFont{S("Lucida Console"), 9, false, false};
    if (TLayer* layer = FLayerRegistry->Find(S("net.firs.labels")))
        layer->SetFontOption(firFont);
    // These eleven layers start with the same font; the FIR names and the pilot callsigns have
    // defaults of their own. PrepareLayerFonts later asks the map for the font of every layer that
    // has one, before a frame is drawn.
    for (const char* key : {"net.ctr.labels", "net.appdep.labels", "net.twr.labels", "net.gnd.labels",
                            "net.obs.labels", "net.fss.labels", "plan.aircraft.label", "plan.plan.waypointlabels",
                            "plan.plan.airwaylabels", "plan.tour.waypointlabels", "plan.tour.airwaylabels"})
        if (TLayer* layer = FLayerRegistry->Find(S(key)))
            layer->SetFontOption(labelFont);
    if (TLayer* layer = FLayerRegistry->Find(S("net.pilotlabels")))
        layer->SetFontOption(pilotFont);
}

// The map control's question, asked for each of its parts while it draws, so it must stay cheap
// and change nothing. Most answers combine the layer's switches with the zoom range at the
// sender's current zoom.
bool TMainLayers::MapPartDrawn(TBaseWorldMapGL& Sender, TMapPart APart)
{
    // Before the registry is built, and after it is freed, the control decides by its own rules.
    // The registry test also guards the layer fields used below, which are not cleared when the
    // registry goes.
    if (!FLayerCountries || !FLayerRegistry)
        return Sender.DefaultPartDrawn(APart);
    // The built-in layers are held in fields: no lookup by key in a frame.
    const double level = double(Sender.Zoom());
    // A layer that was never made does not hide its part of the map.
    auto drawnOrTrue = [level](const TLayer* ALayer) { return !ALayer || ALayer->Drawn(level); };
    switch (APart)
    {
    // Needs no null test of its own, as FLayerCountries was checked at the top.
    case mpCountries:
        return FLayerCountries->Drawn(level);
    // Without the layer the control's own rule applies, not a plain true as in the cases below,
    // which would ask for tiles at every zoom.
    case mpOSMTiles:
        return FLayerOSMTiles ? FLayerOSMTiles->Drawn(level) : Sender.DefaultPartDrawn(APart);
    case mpTerminator:
        return drawnOrTrue(FLayerNightTerminator);
    case mpCoastlines:
        return drawnOrTrue(FLayerCoastlines);
    case mpCenter:
        return drawnOrTrue(FLayerCenter);
    case mpBookmarks:
        return drawnOrTrue(FLayerBookmarks);
    case mpNightShade:
        return drawnOrTrue(FLayerNightShade);
    case mpSurface:
        return drawnOrTrue(FLayerSurface);
    // Only the switch counts here, not a zoom range: the master turns the group off as a whole,
    // and the layers in it apply their own ranges.
    case mpMapGroup:
        return !FLayerMapMaster || FLayerMapMaster->Visible();
    // Parts that have no layer in the registry are left on.
    default:
        return true;
    }
}

// Nothing is copied to the map control: the repaint makes it ask MapPartDrawn and the other
// callbacks again, and these read the new state.
void TMainLayers::LayersChanged()
{
    if (FContext.Map)
        FContext.Map->update();
}

// The new options are applied through a posted message, so that happens after the registry's
// change has returned and not in the middle of it. The toolbar buttons are rebuilt at once because
// their glyphs have the layers' colors.
void TMainLayers::LayerColorsChanged()
{
    PostMessage(&FContext.Form, UM_APPLYNEWOPTIONS, 0, 0);
    if (RebuildLayerButtons)
        RebuildLayerButtons();
}

// RebuildLayerButtons is empty until the toolbar's buttons have installed themselves, so changes
// before that are dropped here.
void TMainLayers::LayerToolbarChanged()
{
    if (RebuildLayerButtons)
        RebuildLayerButtons();
}

// ---------------------------------------------------------------------------
// The layers of the map-data files

bool TMainLayers::CreateMapDataLayers()
{
    // Held until CarryOlderBuiltInLayers below, which needs this list together with the files of
    // the finished set.
    const QStringList converted = TakeConvertedLayerFiles();
    const QString folder = FContext.ConfigFolder();
    WarnCircleFilesIn(folder);
    // Fleet files and files of no known kind are listed too, but are no layers.
    FMapDataLayers = TMapDataLayerSet::CreateDeferred(folder, ListedMapLayerFiles());
    // A file that cannot be read costs only its own layer: it is logged with the reason, and the
    // start goes on with the others.
    for (const TFailedLayerFile& failed : FMapDataLayers->Failed())
        Log(QStringLiteral("The layer file \"") + failed.FileName + QStringLiteral("\" could not be read: ") +
            failed.Problem);
    // The set is created deferred, so its levels arrive later, and each time the map control needs
    // the arrays anew. If there is no map control yet the call does nothing, and
    // AttachMapDataLayers makes up for it.
    FMapDataLayers->OnLevelsRead = [this]() { SetMapLayerArrays(); };
    // The settings of the older built-in layers move to the levels of the
    // files that replaced them, once the set knows those files' keys and
    // before the registry reads the new keys.
    const bool carried = CarryOlderBuiltInLayers(FMapDataLayers->Files(), converted);
    // Goes through this object, which looks up FMapDataLayers when it is called, so the callback
    // stays valid when a reload replaces the set and carries the callback over.
    FMapDataLayers->PropertiesProc = [this](const QString& AKey, int AFeature) {
        MapFeaturePropertiesOf(AKey, AFeature);
    };
    // Owned here and only lent to the set by SetFills, so the fills have to live longer than the
    // set; the destructor keeps to that order.
    FLayerFills = std::make_unique<TLayerFills>();
    FLayerFills->OnChange = [this](const QString& AKey, bool AAdded) { LayerFillsChanged(AKey, AAdded); };
    FMapDataLayers->SetFills(FLayerFills.get());
    return carried;
}

// Hands the four arrays over together, because the AIndex that the map passes to its callbacks
// counts in these arrays and must match the current set. It asks for no repaint, since it also
// runs when levels have been read for a frame; LayerFilesChanged calls update itself.
void TMainLayers::SetMapLayerArrays()
{
    if (!FContext.Map || !FMapDataLayers)
        return;
    FContext.Map->SetCircleLayers(FMapDataLayers->MapCircleLayers());
    FContext.Map->SetLineLayers(FMapDataLayers->MapLineLayers());
    FContext.Map->SetAreaLayers(FMapDataLayers->MapAreaLayers());
    FContext.Map->SetLabelLayers(FMapDataLayers->MapLabelLayers());
}

// Passes the complete list of lines each time, so the index given to GridLinesDrawn fits the lines
// the map holds. Before the map exists it does nothing.
void TMainLayers::GridLinesChanged()
{
    if (!FContext.Map || !FGridLines)
        return;
    FContext.Map->SetGridLines(FGridLines->MapLines());
    FContext.Map->update();
}

// Connects the map control with the layers, once the control, the map-data set and the registry's
// grid lines are there. Without the control or the set nothing is connected, the grid lines
// included.
void TMainLayers::AttachMapDataLayers()
{
    if (!FContext.Map || !FMapDataLayers)
        return;
    // The callbacks reach the set through the form, so a set made anew
    // (a file opened or closed) needs no new wiring.
    TWorldMapGL* map = FContext.Map;
    // The callback is stored in the map it captures, so that pointer lasts as long as the callback
    // does. It also captures this object, so the map must not draw any more once the object is
    // gone. Without a set the answer is false, whereas MapPartDrawn lets a missing layer's part
    // show.
    FContext.Map->CirclePartDrawn = [this, map](int AIndex, TCirclePart APart) {
        return FMapDataLayers && FMapDataLayers->CirclePartDrawn(AIndex, APart, map->Zoom());
    };
    FContext.Map->LineLayerDrawn = [this, map](int AIndex) {
        return FMapDataLayers && FMapDataLayers->LineDrawn(AIndex, map->Zoom());
    };
    FContext.Map->AreaPartDrawn = [this, map](int AIndex, TAreaPart APart) {
        return FMapDataLayers && FMapDataLayers->AreaPartDrawn(AIndex, APart, map->Zoom());
    };
    FContext.Map->LabelLayerDrawn = [this, map](int AIndex) {
        return FMapDataLayers && FMapDataLayers->LabelLayerDrawn(AIndex, map->Zoom());
    };
    // AIndex counts in the list that GridLinesChanged handed over, not in the arrays of the
    // map-data set.
    FContext.Map->GridLinesDrawn = [this, map](int AIndex) { return FGridLines && FGridLines->Drawn(AIndex, map->Zoom()); };
    // Changes reported before the map existed were dropped, so the grid lines and, on the next
    // line, the layer arrays are handed over now. The callbacks are set first, so the new arrays
    // can be asked about at once.
    GridLinesChanged();
    SetMapLayerArrays();
}

// The way to switch the bookmarks without going through the layer. The layer's box follows, since
// it reads this flag, but the check mark of the command does not. With no map control only the
// flag is kept.
void TMainLayers::SetShowBookmarks(bool AOn)
{
    FShowBookmarks = AOn;
    if (FContext.Map)
        FContext.Map->SetShowBookmarks(AOn);
}
