#pragma once
// The layer records that the map control draws but does not own: flat arrays
// of plain values handed in by the map-data layer set and the main window,
// one record per drawn layer; and the small machinery around them that the
// drawing code shares: line numbering, the identity of a handed-in array,
// the display-list pool of the tile caches and the hidden sets.
//
// Arrays are Qt's implicitly shared lists. Assigning a layer property shares
// the caller's array without copying it; the control's caches recognise an
// array by the identity of its shared block (TArrayCacheKey), not by its
// contents, so a builder that changes a layer's geometry hands in a new
// array. A cache holds a reference to the block it was built from: the block
// stays alive, and another array can never take its address while the cache
// compares against it. (A caller that writes to an array the control still
// shares gets a copy of its own, which is again a new array.)
#include "foundation/MapTypes.h"
#include "foundation/UColor.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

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

enum TMapUnitKind { mukOther, mukVehicle, mukShip, mukAircraft };

// One fleet unit.
struct TMapUnit
{
    double Lat = 0;
    double Lon = 0;
    double Course = std::numeric_limits<double>::quiet_NaN(); // degrees from north; NaN for none
    TMapUnitKind Kind = mukOther;
    TColor Color = 0;
    bool Faded = false; // drawn at alpha 0.4
    QString Name;
};

// The parts of an area layer, each switched on its own.
enum TAreaPart { apFills, apOutlines, apNames };
using TAreaPartDrawnFunc = std::function<bool(int ALayer, TAreaPart APart)>;

// The fill opacity of areas whose layer gives none (0 or less).
inline constexpr float AreaFillOpacity = 0.35f;

// The fill opacity a layer asks for, with the default for 0 or less.
inline float EffectiveFillOpacity(float AFillOpacity)
{
    return AFillOpacity > 0 ? AFillOpacity : AreaFillOpacity;
}

// Walks the lines of a line layer's points: AFn(ALineNumber, AFirst, ACount)
// for every run of non-separator points, numbered by the separators before
// it (two separators in a row skip a number). Runs of one point are passed
// too; they draw no segment.
template <class F>
void ForEachLayerLine(const QList<TLatLon>& APoints, F&& AFn)
{
    int line = 0;
    qsizetype first = -1;
    for (qsizetype i = 0; i < APoints.size(); ++i) {
        if (IsZeroLatLon(APoints[i])) {
            if (first >= 0)
                AFn(line, first, i - first);
            first = -1;
            ++line;
        } else if (first < 0)
            first = i;
    }
    if (first >= 0)
        AFn(line, first, APoints.size() - first);
}

// Walks the lines that line labels follow: the non-empty runs between
// separators, numbered from 0 (empty runs take no number).
template <class F>
void ForEachLabelLine(const QList<TLatLon>& ALines, F&& AFn)
{
    int line = 0;
    ForEachLayerLine(ALines, [&](int, qsizetype AFirst, qsizetype ACount) { AFn(line++, AFirst, ACount); });
}

// The width in pixels of a line by its number: its entry in Widths, else the
// layer's Width.
float LineWidthOf(const TMapLineLayer& ALayer, int ALineNumber);

// Whether AValue is one of AItems.
bool IntInArray(int AValue, const QList<int>& AItems);

// The identity of a handed-in array for a cache: Matches tells whether the
// array is the one the cache was built from. Holding keeps that array's block
// alive (see the header comment).
template <class T>
class TArrayCacheKey
{
public:
    bool Matches(const QList<T>& AArray) const
    {
        return FValid && FHeld.constData() == AArray.constData() && FHeld.size() == AArray.size();
    }
    void Hold(const QList<T>& AArray)
    {
        FHeld = AArray;
        FValid = true;
    }
    void Reset()
    {
        FHeld = QList<T>();
        FValid = false;
    }
    bool Valid() const { return FValid; }

private:
    QList<T> FHeld;
    bool FValid = false;
};

// Display-list numbers of the tile caches and symbol shapes: taken from a
// stack of freed numbers, else from a counter that starts at 2000000. They do
// not come from the GL name generator, so that the owner's fixed numbers and
// the glyph lists below them never collide with them.
class TTileListPool
{
public:
    static constexpr quint32 FirstList = 2000000;

    // A number for a new list.
    quint32 Alloc();
    // Gives the number in ASlot back (when it is not 0) and sets the slot to
    // 0; answers the number, whose list the caller deletes, or 0.
    quint32 Release(quint32& ASlot);
    // Forgets every number (the context and its lists are gone).
    void Reset();

    quint32 Next() const { return FNext; }
    int FreeCount() const { return int(FFree.size()); }

private:
    quint32 FNext = FirstList;
    std::vector<quint32> FFree;
};
