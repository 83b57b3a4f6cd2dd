#pragma once
// Map-data levels: one layer of an opened map-data file (or the one layer of
// a GeoJSON area file) with everything the globe needs to draw it: its lines,
// point symbols, areas and labels, the same split by value slot, and the
// symbol and area styles derived from the layer's "map:" settings.
//
// BuildMapDataLevel turns a level's features and attribute table, read
// through its TMapStyle, into those arrays. The layer set (UMapDataLayerSet)
// keeps the levels of all files and builds a level when it is first needed,
// or again when its feature filter changes; the file opener
// (UMapDataFileLayers) makes the levels and prepares lazy ones.
//
// The build never raises for bad data: unreadable cells fall back to the
// style's values, and the few cases a user should know about are logged as
// one warning line per level.
//
// After a build: LineFeatures, LineBoxes and (when not empty) LineWidths and
// LineGroundWidths have one entry per line; Lines holds one (0, 0) separator
// per line, after the line, and no other (0, 0) vertex; FeatureCircle has one
// entry per feature; every symbol's Feature is a feature index; Areas has one
// area per feature, in feature order.
#include "mapdata/UAreaStyle.h"
#include "mapdata/UCountries.h"
#include "mapdata/UMapDataFile.h"
#include "mapdata/UMapLayerRecords.h"
#include "mapdata/UMapStyle.h"
#include "mapdata/UMapSymbols.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class TLayer;

// The switchable parts of a level.
enum TMapDataPart : int {
    mdpSymbols,  // the point symbols
    mdpOutlines, // their outlines
    mdpLines,    // lines, and the outlines of areas
    mdpFills,    // area fills
    mdpNames,    // the labels of the level's own label column
};
inline constexpr int MapDataPartCount = 5;

// "symbols", "outlines", "lines", "fills", "names": the part's text in the
// layer keys of the parts.
QString MapDataPartText(TMapDataPart APart);

// A set of parts.
class TMapDataParts
{
public:
    TMapDataParts() = default;
    bool Contains(TMapDataPart APart) const { return (FBits & Bit(APart)) != 0; }
    void Include(TMapDataPart APart) { FBits |= Bit(APart); }
    bool IsEmpty() const { return FBits == 0; }
    void Clear() { FBits = 0; }
    bool operator==(const TMapDataParts&) const = default;

private:
    static unsigned Bit(TMapDataPart APart) { return 1u << int(APart); }
    unsigned FBits = 0;
};

// The registry layer of each part of a level (not owned; filled when the
// set's layers are registered).
using TMapDataPartLayers = std::array<TLayer*, MapDataPartCount>;

// A box in hundredths of a degree: Left/Right longitude (continuous along the
// line, so it may reach beyond 180), Top the lowest and Bottom the highest
// latitude.
struct TMapBox
{
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;
};

// A label part of its own: an extra set of labels with a style of its own.
struct TMapDataLabelPart
{
    QString Name;     // the part name
    TMapStyle Style;  // NamesPartStyle applied to the level's style
    QList<TMapLabel> Labels;
    bool Present = false; // the part has at least one label
};

// The drawing data of one value slot. Slot 0 holds what belongs to no value
// part, slot k + 1 value part k.
struct TMapDataValueSet
{
    QList<int> CircleIndexes; // the indexes of the slot's symbols in the level's Circles, ascending
    QList<TLatLon> Lines;     // with separators
    QList<float> LineWidths;       // only when the level has them
    QList<float> LineGroundWidths; // only when the level has them
    QList<int> LabelIndexes;             // the indexes of the slot's labels in the level's Labels, ascending
    QList<QList<int>> PartLabelIndexes;  // per label part, the indexes of its labels of the slot
};

// A table cell read once as a number, a symbol or a size.
struct TFieldReading
{
    double Number = 0; // NaN when the text is not a number
    int Symbol = -1;   // the TCircleSymbol, -1 when the text names none
    double SizeKm = 0;
    double SizePx = 0;
    bool IsSize = false; // the text is a size with its unit
    bool Blank = false;  // the trimmed text is empty
};

struct TMapDataLevel
{
    QString Folder; // the layer's folder in the archive; empty for a root layer and GeoJSON
    QString Key;    // the level's layer key
    QString Title;  // its display title
    // The layer as read (while Filtered: only the features the filter keeps).
    // A prepared level holds the outline's layer: metadata and columns only.
    TMapDataLayer Data;
    // From the "map:" settings; LineWidth is rewritten by the build unless
    // the setting gave it.
    TMapStyle Style;
    // One area per feature; made by every build, null while a prepared level
    // is not read. Owned by the level; whoever must keep an old object alive
    // past a rebuild (the map control may still draw it) takes it out first.
    std::unique_ptr<TCountries> Areas;
    TAreaStyle AreaStyle;
    TMapSymbols Circles; // one per drawn point
    TSymbolStyle CircleStyle;
    QList<int> FeatureCircle; // per feature, its last symbol's index in Circles, -1 for none
    QList<TLatLon> Lines;     // every line followed by the separator (0, 0)
    QList<float> LineWidths;       // pixels per line; empty without a width column
    QList<float> LineGroundWidths; // km per line; empty without a ground width
    QList<int> LineFeatures;  // per line its feature; feature count + j for join-by line j
    QStringList JoinValues;   // per join-by group, its join value
    QStringList JoinNames;    // per join-by group, the names of its points
    TMapSymbols Overlays;     // overlay symbols drawn over some point symbols
    QList<TMapBox> LineBoxes; // per line its box
    QList<TMapLabel> Labels;  // of the level's own label column, in priority order
    QList<TMapDataLabelPart> LabelParts; // one per name in Style.LabelParts
    QList<int> FeatureValue;  // per feature its value part, -1 for none; empty without value parts
    QList<TMapDataValueSet> ValueSets; // per value slot; empty without value parts
    QList<bool> ValuePresent; // per value part: its slot has symbols or lines
    TMapDataParts Parts;
    int Serial = 0; // changes at every build
    int Parent = -1; // index of the parent level in the same file
    bool Loaded = false;  // the drawing data are built
    bool Failed = false;  // reading it when first needed failed
    bool Reading = false; // it is being read now
    // The five counts describe all the layer's features, also while a filter
    // hides some of them.
    int FeatureCount = 0;
    int PointPaths = 0; // open paths of exactly one point
    int LinePaths = 0;  // other open paths
    int ClosedPaths = 0;
    int AllPoints = 0;
    bool HasLines = false; // Lines is not empty (prepared: the file shows it will have lines)
    TMapDataLayer AllData; // the complete layer while Filtered
    bool Filtered = false;
    // While Filtered: one area per feature of AllData, which the level's
    // list shows; made when first listed, dropped by every build.
    std::unique_ptr<TCountries> ListAreas;
};

// Builds all drawing data of a level whose Folder, Key, Title, Data, Style,
// Parent and label part names and styles are set. AName names the level in
// its log lines. Replaces Areas by a new object (take the old one first to
// keep it); leaves Loaded true; does not touch Failed, Reading, Filtered or
// AllData.
void BuildMapDataLevel(TMapDataLevel& ALevel, const QString& AName);
// The default line width by the level's parts, and CircleStyle and
// AreaStyle from Style. AHasValue: the table has a column "value".
void DeriveLevelStyles(TMapDataLevel& ALevel, bool AHasValue);
// The labels of a built level for a comma list of label columns, in
// priority order.
QList<TMapLabel> LevelLabels(const TMapDataLevel& ALevel, const QString& AColumns);
// The column indexes of the names of a comma list, in list order, leaving
// out names that are no column of the level's table.
QList<int> LabelColumnIndexes(const TMapDataLevel& ALevel, const QString& AColumns);
// Appends a path as a line of feature AFeature: its vertices in degrees
// (longitudes folded into -180..180, a closed path's first point again at
// the end, a vertex at exactly (0, 0) moved to longitude 1e-9), the
// separator, its feature and its box.
void AddLevelLine(TMapDataLevel& ALevel, const TMapPath& APath, int AFeature);

// The value slot of a feature index: its FeatureValue entry + 1 when within,
// else 0 (so join-by lines fall into slot 0).
int LevelValueSlot(const TMapDataLevel& ALevel, int AFeature);
