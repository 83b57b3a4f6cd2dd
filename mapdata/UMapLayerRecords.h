#pragma once
// The plain records in which the map-data layers, the main window and the
// grid lines hand their drawing data to the map control: one record per
// drawn line, area and label layer, one per set of grid lines, the label
// record with its zoom steps, place and priority order, and the function
// types by which the control asks its owner whether a layer is drawn now.
//
// They live here, below the control, because the map-data layer set builds
// them and must not know the control; the control (globe/) includes this
// header and documents how it reads each field (CtrlWorldMapLayers.h).
//
// Arrays are Qt's implicitly shared lists: assigning a record shares the
// builder's arrays without copying them, and the control recognises an array
// by its shared block, so a builder that changes a layer hands in new arrays.
#include "foundation/MapTypes.h"
#include "foundation/UColor.h"
#include "mapdata/UCountries.h" // TCountries, TCountryFill
#include "mapdata/UMapFonts.h"
#include "mapdata/UMapSymbols.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <span>

// ---------------------------------------------------------------------------
// Labels

// One zoom step of a layer: from Zoom upwards (until the next higher step)
// Threshold holds. A layer's steps are listed from the highest zoom down.
struct TLabelStep
{
    double Zoom = 0;
    double Threshold = 0;
};

// Where a point label's text stands beside its point (the order of the
// style's label places).
enum TLabelPlace
{
    lpEast,
    lpWest,
    lpNorth,
    lpSouth,
    lpNorthEast,
    lpNorthWest,
    lpSouthEast,
    lpSouthWest,
    lpCenter
};

enum TMapLabelKind {
    mlkPoint, // beside a symbol
    mlkLine,  // on a line
    mlkArea,  // at an area's label point
};

// The anchors of one label. Almost every label has one to a few: up to
// InlineCount of them live inside the record itself, so that the hundreds of
// thousands of labels of a detailed level need no heap block each; a longer
// list has one block of its own (its capacity and address then take the
// inline room). Reads as a const range of ints, as QList<int> does.
class TLabelItems
{
public:
    using value_type = int;
    using const_iterator = const int*;
    using iterator = const int*;
    static constexpr int InlineCount = 3;

    TLabelItems() noexcept = default;
    TLabelItems(std::initializer_list<int> AItems) : TLabelItems(std::span<const int>(AItems.begin(), AItems.size())) {}
    TLabelItems(const QList<int>& AItems) : TLabelItems(std::span<const int>(AItems.constData(), AItems.size())) {}
    explicit TLabelItems(std::span<const int> AItems);
    TLabelItems(const TLabelItems& AOther) : TLabelItems(std::span<const int>(AOther.begin(), AOther.size())) {}
    TLabelItems(TLabelItems&& AOther) noexcept;
    TLabelItems& operator=(const TLabelItems& AOther);
    TLabelItems& operator=(TLabelItems&& AOther) noexcept;
    ~TLabelItems() { Release(); }

    qsizetype size() const { return FCount; }
    bool isEmpty() const { return FCount == 0; }
    const int* begin() const { return OnHeap() ? Heap() : FInline; }
    const int* end() const { return begin() + FCount; }
    int first() const
    {
        Q_ASSERT(FCount > 0);
        return begin()[0];
    }
    int operator[](qsizetype AIndex) const
    {
        Q_ASSERT(AIndex >= 0 && AIndex < FCount);
        return begin()[AIndex];
    }
    void append(int AItem);
    QList<int> ToList() const { return QList<int>(begin(), end()); }

    friend bool operator==(const TLabelItems& A, const TLabelItems& B)
    {
        return std::equal(A.begin(), A.end(), B.begin(), B.end());
    }

private:
    bool OnHeap() const { return FCount > InlineCount; }
    // On the heap, FInline[0] is the block's capacity and FInline[1..2] its address.
    int* Heap() const;
    void SetHeap(int* AData, qint32 ACapacity);
    void Release() noexcept;

    qint32 FCount = 0;
    qint32 FInline[InlineCount] = {};
};

// One label of a label layer.
struct TMapLabel
{
    TMapLabelKind Kind = mlkPoint;
    // The feature's index in its layer, for the builder; beside Kind, so that
    // the hundreds of thousands of labels of a large layer carry no padding.
    int Feature = 0;
    // For point and area labels a line feed starts a further text line.
    QString Text;
    double Rank = 0;  // compared with the layer's RankSteps; NaN for none
    double Value = 0; // compared with the layer's LabelSteps
    // The anchors: indices into the layer's Circles (point labels), line
    // numbers of its Lines (line labels) or area indices of its Areas (area
    // labels). Negative or out-of-range entries are skipped.
    TLabelItems Items;
};

// The order in which labels are tried (-1: the first label goes first): rank
// ascending, then value descending, then index ascending; a NaN rank or value
// comes after every number.
int CompareLabelPriority(double ARank1, double AValue1, int AIndex1, double ARank2, double AValue2,
                         int AIndex2);

// ---------------------------------------------------------------------------
// Layers

// One line layer.
struct TMapLineLayer
{
    // Every line of the layer; a point of exactly (0, 0) separates two lines
    // and belongs to none. A point's line number (by which Widths and
    // GroundWidths are indexed) is the number of separators before it.
    QList<TLatLon> Points;
    TColor Color = 0; // drawn opaque
    float Width = 1;  // pixels, for lines without an entry in Widths
    QString Credit;   // added to the frame's credits when the layer is drawn
    QList<float> Widths;       // pixels per line number; empty: all Width
    QList<float> GroundWidths; // kilometres per line number; not empty: ribbons
};

// One area layer.
struct TMapAreaLayer
{
    // The areas; not owned by the record (the caller keeps them alive while
    // the layer is assigned). Null draws nothing.
    const TCountries* Areas = nullptr;
    // Change number: the control rebuilds the layer's lists when it differs
    // from the number they were built with.
    int Serial = 0;
    bool Filled = false;
    TColor FillColor = 0;
    // The colour of each area by area index; used only when it is exactly as
    // long as the areas; NoFillColor leaves that area unfilled.
    QList<TColor> FillColors;
    bool Outlined = false;
    TColor OutlineColor = 0;  // drawn opaque
    float OutlineWidth = 0;   // pixels; 0 or less draws no outline
    float FillOpacity = 0;    // alpha of the fills and user fills; 0 or less: the control's default
    QList<TCountryFill> UserFills; // drawn on the surface
};

// One label layer.
struct TMapLabelLayer
{
    QList<TMapLabel> Labels; // in the order in which they claim space
    // The indexes of the labels of Labels that the layer holds, ascending
    // (so in the same order); empty: all of them. The value slots of a level
    // pick theirs from the level's array rather than holding copies.
    QList<int> Picked;
    TMapSymbols Circles;     // the points that point labels sit beside
    // The lines that line labels follow, separated as the Points of a line
    // layer but numbered by counting the non-empty runs.
    QList<TLatLon> Lines;
    const TCountries* Areas = nullptr; // the areas of area labels; not owned
    // The layers these labels belong to, or -1: hiding one of them hides the labels.
    int CircleLayer = -1;
    int LineLayer = -1;
    int AreaLayer = -1;
    TColor Color = 0; // drawn opaque
    TMapFont Font;
    QList<TLabelStep> LabelSteps; // zoom steps of the lowest Value shown; empty: no test
    QList<TLabelStep> RankSteps;  // zoom steps of the highest Rank shown; empty: no test
    double MinRadius = 0; // pixels; smaller symbols get no point label unless steps are given
    double MinWidth = 0;  // pixels; narrower areas get no area label
    double MinLength = 0; // pixels; shorter lines get no line label
    TLabelPlace Place = lpEast;
    double Gap = 0;       // pixels between a symbol and its text
    bool Overlap = false; // drawn over other layers' labels, not over its own (the space is still reserved)
    // The label layers of one group (the value slots and label parts of one
    // map-data level) count as one layer for Overlap; -1: a group of its own.
    int Group = -1;
    bool Legs = false;    // straight text at the middle of each line, not curved along it
};

// The number of labels a label layer holds (its picked ones, or all) and its
// label AIndex of them.
inline qsizetype LayerLabelCount(const TMapLabelLayer& ALayer)
{
    return ALayer.Picked.isEmpty() ? ALayer.Labels.size() : ALayer.Picked.size();
}
inline qsizetype LayerLabelIndex(const TMapLabelLayer& ALayer, qsizetype AIndex)
{
    return ALayer.Picked.isEmpty() ? AIndex : ALayer.Picked.at(AIndex);
}
inline const TMapLabel& LayerLabel(const TMapLabelLayer& ALayer, qsizetype AIndex)
{
    return ALayer.Labels.at(LayerLabelIndex(ALayer, AIndex));
}

// The parts of an area layer, each switched on its own.
enum TAreaPart { apFills, apOutlines, apNames };

// Whether layer or set AIndex (or a part of area layer ALayer) is drawn now;
// the owner knows the zoom.
using TLineLayerDrawnFunc = std::function<bool(int AIndex)>;
using TLabelLayerDrawnFunc = std::function<bool(int AIndex)>;
using TAreaPartDrawnFunc = std::function<bool(int ALayer, TAreaPart APart)>;

// ---------------------------------------------------------------------------
// Grid lines

enum TMapGridKind {
    mgkParallels,
    mgkMeridians,
    mgkEquator,
    mgkTropics,
    mgkPolarCircles,
    mgkCardinalMeridians
};

// One set of grid lines or one special line.
struct TMapGridLines
{
    TMapGridKind Kind = mgkParallels;
    // Degrees between the lines of parallels and meridians; used as at least
    // 0.1. The special lines ignore it.
    double Spacing = 0;
    // Colours with alpha (top byte); the vertex colour runs from the equator
    // colour at the equator to the pole colour at the poles. The single
    // parallels (equator, tropics, polar circles) use the equator colour.
    TColor EquatorColor = 0;
    TColor PoleColor = 0;
    float Width = 1; // pixels
    quint16 Stipple = 0; // line stipple pattern; 0 is a solid line
};

using TGridLinesDrawnFunc = std::function<bool(int AIndex)>;
