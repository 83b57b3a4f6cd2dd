#pragma once
// The map-data layer set: every opened layer file with its levels, all
// levels numbered in one flat list, and the index tables that tie each layer
// handed to the map control (symbols, lines, areas and labels, split by value
// slot and label part) back to its level.
//
// The main window owns one set. It is made lazily at start-up
// (CreateDeferred): opening reads each file's outline only, and a level is
// read from its file and built when it is first needed (ReadLevel). When the
// list of layer files changes, a new set takes the old one's place; a set is
// never edited when its files change.
//
// Feature filters restrict a level to the rows a filter accepts: a loaded
// level is rebuilt at once when its filter is set, replaced or cleared; a lazy
// level is filtered when it is read. After a level was read or rebuilt the
// set calls OnLevelsRead, through which the main window hands the layer
// arrays to the map control again; a rebuilt level's old areas are freed
// only after that call, since the control may still refer to them.
//
// Value slots in the ...Set tables: -1 when the level has no value parts
// (the layer draws the level's whole arrays), 0 the slot of the features of
// no value part, k + 1 that of value part k (the level's ValueSets entry).
//
// Main thread only.
#include "mapdata/UMapDataFileLayers.h"
#include "mapdata/UMapDataWindows.h"
#include "mapdata/UMapLayerRecords.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class TLayer;
class TLayerFills;
class TLayerRegistry;

// A level of the flat list: its file and its index in that file.
struct TMapDataLevelRef
{
    int FileIndex = 0;
    int Level = 0;
};

// Keeps (true) or drops the feature of row ARow of a layer's complete table.
// An empty function is no filter.
using TMapFeatureFilter = std::function<bool(const TMapTable& ATable, int ARow)>;

class TMapDataLayerSet
{
public:
    // Takes over opened files (OpenLayerFiles) and builds the flat tables.
    // Failed() stays empty.
    explicit TMapDataLayerSet(std::vector<TMapDataFileLayer> AFiles);
    // Opens the layer files lazily: those found by the rules of AConfigFolder
    // (the configuration file's folder) and the user's list AOpenedFiles.
    static std::unique_ptr<TMapDataLayerSet> CreateDeferred(const QString& AConfigFolder,
                                                            const QStringList& AOpenedFiles);
    ~TMapDataLayerSet();
    TMapDataLayerSet(const TMapDataLayerSet&) = delete;
    TMapDataLayerSet& operator=(const TMapDataLayerSet&) = delete;

    // ---- the callbacks and services the main window sets after creation

    // Called without arguments after ReadLevel read a level or Refilter
    // rebuilt one: the main window hands the layer arrays to the map control.
    std::function<void()> OnLevelsRead;
    // Shows a feature's properties; given to the area list windows.
    TAreaPropertiesProc PropertiesProc;
    // The user's area fills; not owned.
    void SetFills(TLayerFills* AFills) { FFills = AFills; }
    TLayerFills* Fills() const { return FFills; }

    // ---- what the set holds

    // One number per set made in this run, growing, never 0: unlike its
    // address, a replacement set never has the number of the set it replaced.
    std::uint64_t Generation() const { return FGeneration; }

    const std::vector<TMapDataFileLayer>& Files() const { return FFiles; }
    const TFailedLayerFiles& Failed() const { return FFailed; }
    void SetFailed(const TFailedLayerFiles& AFailed) { FFailed = AFailed; }
    bool Deferred() const { return FDeferred; }
    // One per file: whether its layers are switched on (all true at creation).
    const QList<bool>& Shown() const { return FShown; }
    const QList<TMapDataLevelRef>& Flat() const { return FFlat; }
    // Per layer handed to the map control: its flat index, and its value slot.
    const QList<int>& CircleFlat() const { return FCircleFlat; }
    const QList<int>& LineFlat() const { return FLineFlat; }
    const QList<int>& AreaFlat() const { return FAreaFlat; }
    const QList<int>& LabelFlat() const { return FLabelFlat; }
    // Per label layer: -1 for the level's own labels, else its label part.
    const QList<int>& LabelPart() const { return FLabelPart; }
    const QList<int>& CircleSet() const { return FCircleSet; }
    const QList<int>& LineSet() const { return FLineSet; }
    const QList<int>& LabelSet() const { return FLabelSet; }

    // The level at a file and level index (no range check).
    const TMapDataLevel& Level(int AFile, int ALevel) const
    {
        return FFiles[std::size_t(AFile)].Levels[std::size_t(ALevel)];
    }
    // The flat index of a file and level; -1 when the set has none.
    int FlatIndexOf(int AFile, int ALevel) const;
    // The level's display name: the file's title, or for a file of several
    // levels the file's title, ": " and the level's title.
    QString FlatTitle(int AFlat) const;
    // The first level (files in order, levels in order) whose key equals AKey
    // exactly; false and -1, -1 when none.
    bool FindLevel(const QString& AKey, int& AFile, int& ALevel) const;

    // ---- registering the layers (UMapDataLayerSet_Register.cpp)

    // Makes every file, level, part, label part and value part a layer of
    // ARegistry, and every failed file one that cannot be switched on. Files
    // without a group go one after the other after AAfter (when AAfter is
    // null: at the end of the group "Map"). Raises the registry's
    // duplicate-key error should a key be taken.
    void RegisterLayers(TLayerRegistry& ARegistry, TLayer* AAfter);
    // Reads every lazy level that has a part drawn at AZoom; calls
    // OnLevelsRead once when it read any. Whether it read any.
    bool ReadDrawnLevels(double AZoom);
    // Starts reading the files' parts of the lazy levels that a frame at
    // AZoom draws, each on a thread of its own, so that the first frame finds
    // them read (the levels are built then, on this thread, as ever).
    void ReadAheadDrawnLevels(double AZoom);
    // Waits until the reads started by ReadAheadDrawnLevels have ended (their
    // levels are still taken by the frame that draws them).
    void WaitForReadAhead() const;
    // The number of opened files.
    int Count() const { return int(FFiles.size()); }
    // The opened file of that name ("\" read as "/", "." and ".." resolved,
    // then compared exactly); -1 when none.
    int IndexOfFile(const QString& AFileName) const;
    // The title and the key of that file; empty when none.
    QString TitleOf(const QString& AFileName) const;
    QString KeyOf(const QString& AFileName) const;
    // Why a listed file has no layer in this set: its reader's reason, the
    // file of the same name that is open in its place, its name of a special
    // file, its use as a coastline data set; "it has no layer" otherwise.
    QString ProblemOf(const QString& AFileName, const QString& AConfigFolder) const;
    // The level of a flat index (no range check).
    const TMapDataLevel& FlatLevel(int AFlat) const
    {
        return Level(FFlat[AFlat].FileIndex, FFlat[AFlat].Level);
    }
    // The registered layer of a part, label part or value part of a flat
    // level; null when the level has none (or the index is out of range).
    TLayer* PartLayer(int AFlat, TMapDataPart APart) const;
    TLayer* LabelPartLayer(int AFlat, int ALabelPart) const;
    TLayer* ValuePartLayer(int AFlat, int AValuePart) const;

    // The "Global" colour options of the parts: the level key, "." and
    // "SymbolColor", "OutlineColor", "LineColor", "FillColor" or "LabelColor";
    // of a label part the key, its name and ".LabelColor"; of a value part
    // the key, its name and ".Color".
    QString PartColorOption(int AFlat, TMapDataPart APart) const;
    QString LabelPartColorOption(int AFlat, int ALabelPart) const;
    QString ValuePartColorOption(int AFlat, int AValuePart) const;
    // The built-in colour of a part (it depends on the level's other parts).
    TColor DefaultPartColor(int AFlat, TMapDataPart APart) const;
    // The configured colour of a part (24 bits); while the option holds the
    // default (PartColorIsDefault), the file's own colours apply.
    TColor PartColor(int AFlat, TMapDataPart APart) const;
    // The part's option holds the default colour and not the user's pick of
    // it (OpaqueColorIsDefault).
    bool PartColorIsDefault(int AFlat, TMapDataPart APart) const;
    // The configured colour of a label part over the names' default (24 bits).
    TColor LabelPartColor(int AFlat, int ALabelPart) const;
    bool LabelPartColorIsDefault(int AFlat, int ALabelPart) const;
    // The value part's own colour, else the symbols' or the lines' default.
    TColor ValuePartDefaultColor(int AFlat, int AValuePart) const;
    // The value part's colour over its default; whether the part has a
    // colour of its own (the file's or the user's).
    bool ValuePartColor(int AFlat, int AValuePart, TColor& AColor) const;
    // The option AKey + ".OutlineWidth" as a number of 0 to 10, else -1.
    static double OutlineWidthOption(const QString& AKey);
    // The option AKey + ".FillOpacity" as a whole percentage of 0 to 100,
    // divided by 100; else -1.
    static double FillOpacityOption(const QString& AKey);
    // The user's outline width of the level, else its style's; -1 out of range.
    double OutlineWidthOf(int AFlat) const;
    // Whether the level's symbols get outlines, and in which colour.
    bool OutlineShown(int AFlat, TColor& AColor) const;

    // ---- the layers handed to the map control (UMapDataLayerSet_Layers.cpp)
    //
    // The builders run when something changed, never per frame. Symbols,
    // lines and labels share the level's arrays, so the control sees the
    // same arrays until the level is built again. The drawn tests are the
    // control's callbacks: index = the index in the array last handed out;
    // they allocate nothing.

    QList<TMapCircleLayer> MapCircleLayers() const;
    QList<TMapLineLayer> MapLineLayers() const;
    QList<TMapAreaLayer> MapAreaLayers() const;
    QList<TMapLabelLayer> MapLabelLayers() const;
    TMapAreaLayer AreaLayerOf(int AFlat) const;
    // The level's file is on and the part's layer is drawn at AZoom.
    bool PartDrawn(int AFlat, TMapDataPart APart, double AZoom) const;
    bool LabelPartDrawn(int AFlat, int ALabelPart, double AZoom) const;
    bool ValuePartDrawn(int AFlat, int AValuePart, double AZoom) const;
    // Slot 0 and -1 follow the level's parts alone; slot k also needs value
    // part k - 1.
    bool ValueSlotDrawn(int AFlat, int ASlot, double AZoom) const;
    bool CirclePartDrawn(int AIndex, TCirclePart APart, double AZoom) const;
    bool LineDrawn(int AIndex, double AZoom) const;
    bool AreaPartDrawn(int AIndex, TAreaPart APart, double AZoom) const;
    bool LabelLayerDrawn(int AIndex, double AZoom) const;

    // ---- what lies under the pointer (UMapDataLayerSet_HitTest.cpp)

    // The feature under a point among the parts of AKinds drawn at AZoom:
    // symbols of any level before lines, lines before areas; within a pass
    // the level drawn on top first.
    bool FeatureAt(double ALat, double ALon, double AMinRadiusKm, double AKmPerPixel, double AZoom,
                   const TMapDataParts& AKinds, int& AFlat, int& AFeature) const;
    // The area of a fillable level under a point: levels drawn at AZoom
    // first, then any; reads lazy levels.
    bool FillableAreaAt(double ALat, double ALon, double AZoom, int& AFlat, int& AFeature);
    // The area under a point of the level of key AKey (ASCII case ignored);
    // false, with one warning per key, when no level has it.
    bool FeatureOfLayerAt(const QString& AKey, double ALat, double ALon, int& AFeature);
    QString FeatureId(int AFlat, int AFeature) const;
    QString FeatureName(int AFlat, int AFeature) const;
    TColor FeatureMapColor(int AFlat, int AFeature) const;
    QString LayerKey(int AFlat) const;
    QString FeatureValue(int AFlat, int AFeature, const QString& AColumn) const;
    // The drawn colour of a part key ("<level key>.lines").
    bool PartDrawnColor(const QString& APartKey, TColor& AColor) const;
    // The file's own colour of a part, which the part is drawn in while its
    // colour option holds the default; false (AColor kept) when the file's
    // style gives none of one colour.
    bool PartFileColor(int AFlat, TMapDataPart APart, TColor& AColor) const;
    // Switches on the fills of the level AKey and the layers above them.
    void ShowFills(const QString& AKey);
    // The hint of a feature, lines joined by CR LF.
    QString HoverText(int AFlat, int AFeature);
    // Opens the area list of the level (with an owner form set).
    void ShowList(int AFlat);
    bool FeatureRank(int AFlat, int AFeature, int& ARank, int& ACount) const;
    TFeatureProperties FeatureProperties(int AFlat, int AFeature);
    bool ShowProperties(int AFlat, int AFeature);
    // The properties of row AFeature of the level's list (ListedAreas).
    bool ShowPropertiesOf(const QString& AKey, int AFeature);
    // What the level's list shows: every feature of the layer, also while a
    // feature filter keeps most of them off the map (the approaches of the
    // chosen runways only), so that the list finds any of them. Null when
    // the level has no areas.
    const TCountries* ListedAreas(int AFlat);
    // The circle and line entries and the area entry of a file's level.
    void LevelIndexes(int AFile, int ALevel, QList<int>& ACircles, QList<int>& ALines, int& AArea) const;
    TColor LineColor(int AFile, int ALevel) const;

    // ---- reloading and the list menu (UMapDataLayerSet_Reload.cpp)

    // Keeps the owner form of the windows (and of the commands), the
    // centre-map callback, the menu, the position and the caption prefix,
    // also with a null menu. With a menu, inserts one command per level with
    // a table, in flat order from AIndex on (clamped to the menu's item
    // count): the caption is the prefix and the level's FlatTitle with "&"
    // doubled and "...", the action's data its flat index, and triggering it
    // opens the level's area list. The set owns and frees the commands.
    void AddListMenuItems(QMenu* AMenu, int AIndex, QWidget* AOwner, const TCenterMapProc& ACenterMap,
                          const QString& ACaptionPrefix);
    const QList<QPointer<QAction>>& ListItems() const { return FListItems; }
    // Builds the replacement set from the layer files listed now, in the
    // mode of this one, and moves everything the user set up onto it: the
    // registry's settings of the file layers (saved, the old file layers
    // removed, the new ones registered after AAfter, the settings loaded
    // again), the callbacks, the fills and the feature filters; levels read
    // before are read again at once; open area lists are refreshed with the
    // new areas or closed when their level is gone; the list-menu commands
    // move to the new set at the same place. The layers pane is told before
    // and after the registry changes (SetLayersChangeHooks), also on failure.
    //
    // This set stays valid without layers and commands. The caller stores the
    // new set, hands its layer arrays to the map control, and only then frees
    // this one: the control may still draw this set's arrays.
    std::unique_ptr<TMapDataLayerSet> Reload(TLayerRegistry& ARegistry, TLayer* AAfter,
                                             const QString& AConfigFolder);

    // ---- reading lazy levels

    // Reads the level now when it is lazy and not read yet, and then calls
    // OnLevelsRead. Whether the level is loaded (false out of range).
    bool ReadLevel(int AFile, int ALevel);

    // ---- feature filters

    // The copy of a layer with the features and rows of the rows the filter keeps.
    static TMapDataLayer FilterLayer(const TMapDataLayer& AData, const TMapFeatureFilter& AFilter);
    // Sets, replaces or (with an empty filter) clears the filter of the level
    // key AKey (exact comparison), and rebuilds that level when it is loaded.
    // A filter for a key no level has is kept for a level read later.
    void SetFeatureFilter(const QString& AKey, const TMapFeatureFilter& AFilter);
    // Rebuilds the loaded level of AKey with its current filter, calls
    // OnLevelsRead and refreshes its open area lists.
    void Refilter(const QString& AKey);
    // The filter entries, in the order they were first set.
    const QStringList& FilterKeys() const { return FFilterKeys; }

    // ---- areas of a level, for the area list and the fills

    // The level has fills, an "id" column, and areas (or will have them
    // when it is read).
    bool Fillable(int AFlat) const;
    // The user's fills of a fillable level; null without fills.
    TCountryFillStore* FillStore(int AFlat) const;
    // The fills an area list of the level shows; all empty without a store.
    TAreaListFills AreaListFillsOf(int AFlat) const;
    // One rank per area by the "value" column, largest first (0 for none);
    // empty unless the table has "value" and no "rank" and the level has areas.
    QList<int> FeatureRanks(int AFlat) const;

private:
    TMapDataLevel& LevelAt(int AFile, int ALevel) { return FFiles[std::size_t(AFile)].Levels[std::size_t(ALevel)]; }
    bool ValidLevel(int AFile, int ALevel) const;
    void BuildFlatTables();
    void FreeListItems();
    // Registers one level with its parts (RegisterLayers): below the file
    // layer, or as a layer of the group that its file heads.
    void RegisterLevel(TLayerRegistry& ARegistry, int AFlat, class TLayerGroup* AHeadedGroup, TLayer* AFileLayer,
                       const QString& AName);
    bool ReadFlatLevel(int AFlat);
    // Whether the lazy flat level AFlat has a part or label part drawn at AZoom.
    bool LevelDrawnAt(int AFlat, double AZoom) const;
    // The read ahead of that file's folder, taken (waited for when still
    // running); a read now when there is none.
    TMapDataLayer TakeLevelRead(const QString& AFileName, const QString& AFolder);
    // Reads and builds a lazy level; true when it did so now. Does not call
    // OnLevelsRead.
    bool ReadDeferredLevel(int AFile, int ALevel);
    TMapFeatureFilter FilterOf(const QString& AKey) const;
    // Rebuilds a loaded level that is filtered or has a filter now; hands
    // back its old areas for the caller to free after the control let go.
    bool RebuildLevel(int AFile, int ALevel, std::unique_ptr<TCountries>& AOldAreas);
    // FeatureProperties of a level's own features or (AListed) of the rows
    // of its list.
    TFeatureProperties PropertiesOf(int AFlat, int AFeature, bool AListed);
    // The ranks that the level's list shows beside ListedAreas.
    QList<int> ListedRanks(int AFlat) const;

    std::vector<TMapDataFileLayer> FFiles;
    // The reads ahead by file name and folder (their destructors wait).
    std::map<std::pair<QString, QString>, std::future<TMapDataLayer>> FLevelReads;
    std::uint64_t FGeneration = 0;
    TFailedLayerFiles FFailed;
    QList<bool> FShown;
    QList<TMapDataLevelRef> FFlat;
    // Per flat index, the registry layer of each part, label part and value
    // part (sized here, filled when the layers are registered).
    std::vector<TMapDataPartLayers> FParts;
    QList<int> FCircleFlat;
    QList<int> FLineFlat;
    QList<int> FAreaFlat;
    QList<int> FLabelFlat;
    QList<int> FLabelPart;
    std::vector<QList<TLayer*>> FLabelPartLayers;
    QList<int> FCircleSet;
    QList<int> FLineSet;
    QList<int> FLabelSet;
    std::vector<QList<TLayer*>> FValuePartLayers;
    // The list menu and its windows' owner (set by the main window).
    QPointer<QWidget> FListOwner;
    TCenterMapProc FCenterMap;
    QPointer<QMenu> FListMenu;
    int FListIndex = 0;
    QString FListPrefix;
    QList<QPointer<QAction>> FListItems;
    TLayerFills* FFills = nullptr;
    QStringList FWarnedKeys;
    bool FDeferred = false;
    QStringList FFilterKeys;
    QList<TMapFeatureFilter> FFilters; // parallel to FFilterKeys; may be empty functions
};

// Reloads ASet (TMapDataLayerSet::Reload) and puts the replacement in its
// place in the order the map control needs: the new set is stored in ASet,
// AHandArrays hands its layer arrays to the control, and only then is the old
// set freed, since the control draws the old arrays until it has the new ones.
void ReloadLayerSetInPlace(std::unique_ptr<TMapDataLayerSet>& ASet, TLayerRegistry& ARegistry, TLayer* AAfter,
                           const QString& AConfigFolder, const std::function<void()>& AHandArrays);


// ---- opening layer files and the circle files of old releases

// What the command that opens layer files does with the map-data (and
// GeoJSON area) files AFiles the user chose: files named like a special
// layer file are refused; the others are added to the list of layer files,
// the set is reloaded once (ASet then holds the replacement and AReplaced the
// set it replaced, which the caller frees after refreshing its views; both
// also when an exception passes) and the new layers are switched on. Returns
// the report for the user, empty when there is nothing to say.
QString OpenMapDataFiles(std::unique_ptr<TMapDataLayerSet>& ASet, const QStringList& AFiles,
                         TLayerRegistry& ARegistry, TLayer* AAfter, const QString& AConfigFolder,
                         std::unique_ptr<TMapDataLayerSet>& AReplaced);
// One warning in the log per file of AFolder (not of its subfolders) with the
// extension ".circles" in any case: such files are no longer read.
void WarnCircleFilesIn(const QString& AFolder);

// ---- texts and choices of the layers pane

// X with at most two decimals and a point, then " pixel" (exactly 1) or " pixels".
QString FormatPixels(double X);
// The first character raised when it is one of a to z.
QString CapitalizeFirst(const QString& AText);
// The symbol choice: "File's own" (stored empty), then the 19 shapes.
const QStringList& SymbolChoiceCaptions();
const QStringList& SymbolChoiceValues();
// The opacity choice of a level: the file's own, then 10% to 100% with the
// user's own percentage put in its place.
void OpacityChoices(const QString& AKey, const TMapStyle& AStyle, QStringList& ACaptions, QStringList& AValues);
// The outline width choice: the file's own, then 1 to 10 pixels with the
// user's own width put in its place.
void WidthChoices(const QString& AKey, const TSymbolStyle& AStyle, QStringList& ACaptions, QStringList& AValues);

// ---- distances of the hit test

// The "Global" option "HoverPixels" (8 without it): how far from the pointer,
// in pixels, symbols and lines still count as under it.
int HoverPixels();

// Kilometres from P to the segment A-B on a local plane at P.
double SegmentDistanceKm(const TLatLon& P, const TLatLon& A, const TLatLon& B);
