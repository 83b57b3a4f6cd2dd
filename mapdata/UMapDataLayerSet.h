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

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class TLayer;
class TLayerFills;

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
    bool ReadFlatLevel(int AFlat);
    // Reads and builds a lazy level; true when it did so now. Does not call
    // OnLevelsRead.
    bool ReadDeferredLevel(int AFile, int ALevel);
    TMapFeatureFilter FilterOf(const QString& AKey) const;
    // Rebuilds a loaded level that is filtered or has a filter now; hands
    // back its old areas for the caller to free after the control let go.
    bool RebuildLevel(int AFile, int ALevel, std::unique_ptr<TCountries>& AOldAreas);

    std::vector<TMapDataFileLayer> FFiles;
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
    QList<QAction*> FListItems;
    TLayerFills* FFills = nullptr;
    QStringList FWarnedKeys;
    bool FDeferred = false;
    QStringList FFilterKeys;
    QList<TMapFeatureFilter> FFilters; // parallel to FFilterKeys; may be empty functions
};
