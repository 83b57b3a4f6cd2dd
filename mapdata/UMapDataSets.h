#pragma once
// The coastline data sets: an ordered list of line layers of map-data files
// (or of the two map-data files built into the program), each shown over its
// own range of integer zoom levels, in the configured coastline colours or a
// colour of its own.
//
// The main window loads the list from the configuration section "MapData" at
// start-up and hands it to the map control with LoadInto, which compiles each
// enabled set as one of the control's coast sets (at most 64). The Map Data
// window edits a copy (Assign, SameAs), checks it (OverlapText,
// UncoveredZooms) and saves it.
//
// Configuration, section "MapData":
//   "DataSetCount"          Integer  number of sets (absent on first start)
//   "DataSet<i>"            String   the set's line, i from 1 (see Encode)
//   "DataSet<i>Layer"       String   the set's layer folder, when it has one
//
// Built-in sources are "builtin:SimpleCoast" (a coarse overview, the resource
// SIMPLECOAST, layer folder "simplecoast") and "builtin:Coastlines" (the
// detail, the resource COASTLINES, folder "coastlines"), the name compared
// without regard to case.
#include "mapdata/UDataArchive.h"
#include "mapdata/UMapDataFile.h"

#include "foundation/CorDOM.h"
#include "foundation/MapTypes.h"
#include "foundation/UColor.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QIODevice;

// The map control's coast sets, as LoadInto uses them. The globe's control
// implements it (its ClearCoastSets and AddCoastSet have these signatures), so
// this unit needs nothing of the globe.
class ICoastSetTarget
{
public:
    virtual ~ICoastSetTarget() = default;
    // Deletes every coast set.
    virtual void ClearCoastSets() = 0;
    // Compiles the layer's line nodes as the next coast set, drawn at zoom
    // levels AFromZoom..AToZoom inclusive with its credit; false, and nothing
    // changed, when the control holds its most sets already.
    virtual bool AddCoastSet(TMapLayer& ALayer, int ALineWidth, int AFromZoom, int AToZoom, TColor AColorEqu,
                             TColor AColorPol, const QString& ACredit) = 0;
};

// The most sets the map control shows.
constexpr int MaxMapDataSets = 64;

// "min" for levels below -24, "max" for 100 and above, else the number.
QString ZoomIntText(int AZoom);

// The set's layer from a map-data stream: with an empty name the first layer
// holding lines (ReadFirstLineLayer); else the layer of that folder (ASCII
// case ignored) of the whole file, EMapData "It has no layer "<name>"" when
// there is none. A layer without rights takes the file's.
TMapDataLayer ReadDataSetLayer(QIODevice& AStream, const QString& ALayerName);
// The folders, in file order, of the layers that hold lines (a path of more
// than one point); reading errors pass on.
QStringList MapDataLineLayers(const QString& AFileName);
// The program's folder, with a trailing "/": the folder of the executable.
QString DataSetProgramFolder();
// The path after the program's folder when it begins with it (ASCII case
// ignored); else the path unchanged.
QString ProgramRelativePath(const QString& ASource);
// Older configurations kept the two coastline-file options on an options
// page "Data": that page (when it holds nothing else) and its tree node are
// removed from ARoot, the configuration's document.
void RemoveOldCoastlinePage(const INodePtr& ARoot);
// The checks of a set's line nodes (pairs of latitude and longitude doubles):
// at least two nodes and whole nodes only, EMapData "Invalid coastline file
// size"; finite values, "Invalid coastline coordinate"; latitudes within 90
// and longitudes within 180 degrees, "Coastline coordinate outside geographic
// bounds"; and two consecutive nodes that are not the (0, 0) separator,
// "Coastline file contains no line segments".
void CheckCoastlineNodes(const QByteArray& ANodes);
// The 1-based index that follows "data." in a data-set layer's key
// ("base.coastlines.data.2" gives 2); 0 when there is none.
int DataSetIndexOfLayerKey(const QString& AKey);

class TMapDataSet
{
public:
    TMapDataSet(const QString& ASource, int AFromZoom, int AToZoom);

    bool Enabled = true;
    // A file path (absolute, or relative to the program's folder; "\" is taken
    // as "/") or "builtin:" and the name of a built-in file.
    QString Source;
    // The layer's folder in the file; empty for the first layer holding lines.
    QString Layer;
    int FromZoom;
    int ToZoom;
    bool UseColor = false;
    TColor Color = 0x8000; // red in the low byte
    // Results of the last LoadInto (or OpenLayer); not stored.
    bool Loaded = false;
    int Nodes = 0;
    QString Problem;
    TDataMetadata Metadata;
    QString Credit;

    std::unique_ptr<TMapDataSet> Clone() const;
    bool IsBuiltIn() const;
    // The absolute, normalised path of a file source; empty for an empty source.
    QString FilePath() const;
    // The file name, or "Built-in Overview" / "Built-in Detail" / "Built-in <name>",
    // then ": <layer>" when a layer is set.
    QString Title() const;
    // "Built-in, embedded in <program> (<data file name>)" or the file path,
    // then ", the layer <layer>" when a layer is set.
    QString Describe() const;
    // "<name in lower case>.mapdata" for a built-in source, else the source's file name.
    QString DataFileName() const;
    bool EmptyRange() const { return ToZoom < FromZoom; }
    // Enabled, without a problem, and the range not empty.
    bool Shown() const { return Enabled && Problem.isEmpty() && !EmptyRange(); }
    bool Overlaps(const TMapDataSet& AOther) const;

    // The stored data, open for reading: the resource of a built-in source
    // (EMapData "Unknown built-in data "<name>"" for other names) or the file
    // (EFileNotFoundException / EInOutError when it cannot be opened).
    std::unique_ptr<QIODevice> OpenStored() const;
    // The set's layer (ReadDataSetLayer); its metadata is kept in Metadata.
    TMapDataLayer OpenLayer();
    // The layer's line nodes (pairs of latitude and longitude doubles, (0, 0)
    // between lines) in a memory stream positioned at its start.
    std::unique_ptr<QIODevice> OpenData();
    // A vector map layer (no parent) holding OpenData's nodes, checked by
    // CheckCoastlineNodes.
    std::unique_ptr<TMapLayer> LoadLayer();
    // Copies the stored data byte for byte into AFileName, through a temporary
    // file renamed into place when complete (a failure leaves an existing file
    // as it was and raises).
    void SaveToFile(const QString& AFileName) const;
    // The number of nodes of the set's layer as lines; 0 when anything fails.
    int CountNodes() const;
    // The credit line of Metadata.
    QString ReadCredit() const { return Metadata.Credit(); }
    // Switches a ".dat" or ".points" source to its ".mapdata" twin when that
    // exists (true), else logs that the file is not read (false).
    bool TakeRenamedFile();
    // The line "enabled|from|to|colour|source", colour "-" or RRGGBB.
    QString Encode() const;
    // A set from a line, or null when the line is not valid.
    static std::unique_ptr<TMapDataSet> Decode(const QString& ALine);
};

class TMapDataSets
{
public:
    TMapDataSets() = default;
    TMapDataSets(const TMapDataSets&) = delete;
    TMapDataSets& operator=(const TMapDataSets&) = delete;

    int Count() const { return int(FItems.size()); }
    // Raises EArgumentOutOfRangeException for an index outside the list.
    TMapDataSet* Items(int AIndex) const;
    TMapDataSet* operator[](int AIndex) const { return Items(AIndex); }
    TMapDataSet* Add(std::unique_ptr<TMapDataSet> ASet);
    TMapDataSet* Insert(int AIndex, std::unique_ptr<TMapDataSet> ASet);
    void Delete(int AIndex);
    // Moves the set at ACurIndex to ANewIndex (both from 0).
    void Move(int ACurIndex, int ANewIndex);
    void Clear() { FItems.clear(); }

    // The list becomes clones of ASource's sets.
    void Assign(const TMapDataSets& ASource);
    // Same count and, at every index, the same line and layer.
    bool SameAs(const TMapDataSets& AOther) const;
    // The two shipped files, at -25..7 and 8..100.
    void SetDefaults();
    // The two built-in files, at -25..7 and 8..100.
    void SetBuiltInDefaults();
    // Stable, by FromZoom and then ToZoom.
    void SortByZoom();
    // "Overlaps <titles>" of the other shown sets that the shown set AIndex
    // overlaps; empty when none or when it is not shown.
    QString OverlapText(int AIndex) const;
    bool HasOverlaps() const;
    // The integer levels -25..100 that no shown set covers, as runs
    // ("4 to 5, 10"); empty when all are covered.
    QString UncoveredZooms() const;
    // A file set whose path equals AFileName made absolute (ASCII case ignored).
    bool UsesFile(const QString& AFileName) const;

    // Through the global configuration.
    void LoadFromConfig();
    void SaveToConfig() const;

    // Gives the sets to the map control and returns a message for the user,
    // empty when every enabled set was loaded. When none loads, the built-in
    // coastlines are shown instead.
    QString LoadInto(ICoastSetTarget& AMapCtrl, int ALineWidth, TColor AColorEqu, TColor AColorPol);

private:
    std::vector<std::unique_ptr<TMapDataSet>> FItems;
};
