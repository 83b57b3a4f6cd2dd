#pragma once
// How the map control reads the layer records it draws but does not own
// (their types are in mapdata/UMapLayerRecords.h, so that the map-data layer
// set can build them without knowing the control): flat arrays of plain
// values handed in by the map-data layer set and the main window, one record
// per drawn layer; and the small machinery around them that the drawing code
// shares: line numbering, the identity of a handed-in array, the display-list
// pool of the tile caches and the hidden sets.
//
// Arrays are Qt's implicitly shared lists. Assigning a layer property shares
// the caller's array without copying it; the control's caches recognise an
// array by the identity of its shared block (SameArray), not by its
// contents, so a builder that changes a layer's geometry hands in a new
// array. A cache holds a reference to the block it was built from: the block
// stays alive, and another array can never take its address while the cache
// compares against it. (A caller that writes to an array the control still
// shares gets a copy of its own, which is again a new array.)
#include "foundation/MapTypes.h"
#include "foundation/UColor.h"
#include "globe/UMapLabels.h"
#include "mapdata/UCountries.h"
#include "mapdata/UMapFonts.h"
#include "mapdata/UMapLayerRecords.h" // the layer records themselves
#include "mapdata/UMapSymbols.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

// Whether two handed-in arrays are the same array (the same shared block),
// not merely equal. Two empty arrays count as the same: neither draws. A
// cache reads the arrays it holds through const access only: a non-const
// operator[] on a shared array copies it, and the copy is another array.
template <class T>
bool SameArray(const QList<T>& A, const QList<T>& B)
{
    return A.isSharedWith(B);
}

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

// The fill opacity of areas whose layer gives none (0 or less).
inline constexpr float AreaFillOpacity = 0.35f;

// The fill opacity a layer asks for, with the default for 0 or less.
inline float EffectiveFillOpacity(float AFillOpacity)
{
    return AFillOpacity > 0 ? AFillOpacity : AreaFillOpacity;
}

// The fill colour of area AArea of a layer of AAreaCount areas: its entry in
// FillColors when that array is exactly as long as the areas, else the
// layer's FillColor (NoFillColor: not filled).
TColor AreaFillColorOf(const TMapAreaLayer& ALayer, int AArea, int AAreaCount);

// Whether a label layer is switched off with a layer it belongs to: its
// circle layer or line layer in the hidden lists, or its area layer the
// hidden one.
bool LabelLayerHidden(const TMapLabelLayer& ALayer, const QList<int>& AHiddenLineLayers, int AHiddenAreaLayer,
                      const QList<int>& AHiddenCircleLayers);

// The geometry of a label layer's Lines for its line labels, kept until the
// Lines array is replaced; the 8-bit texts of the labels until the Labels
// array is replaced. Built by the label drawing.
struct TLineLabelCache
{
    QList<TLatLon> Points; // the Lines array it was built from
    std::vector<float> X, Y, Z; // each point on the unit sphere
    // First point and point count of each line (empty runs left out).
    std::vector<int> Starts, Counts;
    // Each line's centre (normalised sum of its points), its angular radius
    // around it (radians, plus 1e-5; pi when the centre is undefined), its
    // length (the sum of its chords) and the point at half that length.
    std::vector<float> CX, CY, CZ;
    std::vector<float> Radius;
    std::vector<float> Len;
    std::vector<float> MidX, MidY, MidZ;
    QList<TMapLabel> Labels;       // the Labels array the texts belong to
    std::vector<QByteArray> Texts; // per label, its text in the fonts' 8-bit code page
};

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
    bool Matches(const QList<T>& AArray) const { return FValid && SameArray(FHeld, AArray); }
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
// the glyph lists below them never collide with them. The generator, though,
// hands out the number after the highest list in use, which lies among the
// pool's numbers once pool lists exist: the control has the pool skip every
// number that already names a list, so that neither compiles over the other.
class TTileListPool
{
public:
    static constexpr quint32 FirstList = 2000000;

    // A number for a new list. Numbers for which AInUse answers true (lists
    // made by someone else) are passed over and forgotten: a freed number
    // that someone else has taken meanwhile goes back to its new owner.
    quint32 Alloc(const std::function<bool(quint32 AList)>& AInUse = nullptr);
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
