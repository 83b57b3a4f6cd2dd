#pragma once
// The flight information regions (FIRs) in memory: their boundaries (FIR
// vectors) with their points, the FIRs with their identity, label position
// and visibility, and the list that owns both and finds a FIR by its ICAO
// code.
//
// The list is filled from one of two sources:
//   - the text members "firdisplay.dat" (boundaries) and "firlist.dat" (FIRs)
//     of a map database archive: LoadVectorList, LoadFIRList, then Resolve;
//   - the area layers of the map-data file "firs.mapdata": LoadAreas for the
//     areas of every layer, then Resolve and Sort.
// Neither loader clears the list first.
//
// "firlist.dat": one FIR per line, six fields separated by ":" (each
// trimmed): ICAO code, name, country, label latitude, label longitude (degrees)
// and the number of its boundary vector.
//
// "firdisplay.dat": blocks of a header line and point lines. A header is a
// line that, trimmed, is not empty and does not begin with "-" or a digit; its
// text from the 14th character on is the vector number ("DISPLAY_LIST_12").
// A point line begins with "-" or a digit and holds a latitude and a
// longitude in degrees separated by ":" (further fields are ignored).
//
// Numbers of both files are read with a decimal point whatever the user's
// locale; a number that does not parse counts as 0. Lines that cannot be used
// are left out, each named in the log (at most 1000 lines per reader and
// file, then one line with the count of the rest), and every load that left
// lines out ends with one summary warning.
//
// Areas of "firs.mapdata": every area is one boundary; its table column
// "positions" names the FIRs that share it as ICAO code and name pairs joined
// by "|" ("EDGG|Langen|EDMM|Munich"; with fewer than two items the area's id
// and name form the one pair), and "country" is the country of all of them.
//
// FIR objects live as long as the list: Clear retires them (with their vector
// gone) instead of freeing them, so that a window or an online controller
// that still holds one keeps a valid object. Main thread only.
#include "foundation/Dictionaries.h"
#include "foundation/MapTypes.h"
#include "foundation/UExceptions.h"

#include <QString>
#include <memory>
#include <vector>

class QIODevice;
class TCountries;

// Resolve found FIRs whose boundary vector is missing.
HALVEX_DECLARE_EXCEPTION(EFIRVectors, Exception);

// One ring of a boundary.
using TFIRRing = std::vector<TLatLon>;

// One boundary.
class TFlightInfoRegionVector : public TObject
{
public:
    // Capacity 32, no points.
    explicit TFlightInfoRegionVector(int AnID);
    ~TFlightInfoRegionVector() override;
    TFlightInfoRegionVector(const TFlightInfoRegionVector&) = delete;
    TFlightInfoRegionVector& operator=(const TFlightInfoRegionVector&) = delete;

    // The "virtual constructor" of this class (see TFlightInfoRegionList::VectorClass).
    static std::unique_ptr<TFlightInfoRegionVector> Create(int AnID);

    // Shrinks the capacity to Count when it is larger.
    virtual void Compact();

    // The number by which FIRs refer to the vector.
    int ID() const { return FID; }
    void SetID(int AValue) { FID = AValue; }
    int Count() const { return FCount; }
    // The length of the point array: 32 at creation, growing by 32 whenever a
    // point is added to a full array.
    int Capacity() const { return int(FPoints.size()); }

    void AddPoint(const TLatLon& APoint);
    // The point at Index, without a range check: Index must be below Count.
    TLatLon* GetPoint(int Index) { return &FPoints[std::size_t(Index)]; }
    const TLatLon* GetPoint(int Index) const { return &FPoints[std::size_t(Index)]; }

    // Every ring of the boundary when it comes from map-data areas (the first
    // ring is also held as the points); empty for a boundary of "firdisplay.dat".
    const std::vector<TFIRRing>& Rings() const { return FRings; }
    void SetRings(std::vector<TFIRRing> ARings) { FRings = std::move(ARings); }

protected:
    int FID = 0;
    int FCount = 0;
    std::vector<TLatLon> FPoints; // its size is the capacity
    std::vector<TFIRRing> FRings;
};

// One FIR.
class TFlightInfoRegion : public TObject
{
public:
    TFlightInfoRegion();
    ~TFlightInfoRegion() override;
    TFlightInfoRegion(const TFlightInfoRegion&) = delete;
    TFlightInfoRegion& operator=(const TFlightInfoRegion&) = delete;

    // The "virtual constructor" of this class (see TFlightInfoRegionList::FIRClass).
    static std::unique_ptr<TFlightInfoRegion> Create();

    // The FIR's sort position.
    int Index() const { return FIndex; }
    void SetIndex(int AValue) { FIndex = AValue; }
    // The number of its boundary vector.
    int ListID() const { return FListID; }
    void SetListID(int AValue) { FListID = AValue; }
    const QString& ICAO() const { return FICAO; }
    void SetICAO(const QString& AValue) { FICAO = AValue; }
    const QString& Name() const { return FName; }
    void SetName(const QString& AValue) { FName = AValue; }
    const QString& Country() const { return FCountry; }
    void SetCountry(const QString& AValue) { FCountry = AValue; }
    // Where its label stands.
    const TLatLon& LatLon() const { return FLatLon; }
    void SetLatLon(const TLatLon& LL) { FLatLon = LL; }
    // Shown on the map; False at creation. Loading never sets it.
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue) { FVisible = AValue; }
    // Its boundary, not owned; null until Resolve finds it and after Clear.
    TFlightInfoRegionVector* Vector() const { return FVector; }
    void SetVector(TFlightInfoRegionVector* AValue) { FVector = AValue; }
    // The boundary's point count, 0 without a boundary.
    int NumPoints() const { return FVector ? FVector->Count() : 0; }

protected:
    int FIndex = 0;
    int FListID = 0;
    QString FICAO;
    QString FName;
    QString FCountry;
    TLatLon FLatLon;
    bool FVisible = false;
    TFlightInfoRegionVector* FVector = nullptr;
};

// The class references of the list: each makes an object of its class.
using TFlightInfoRegionVectorClass = std::unique_ptr<TFlightInfoRegionVector> (*)(int AnID);
using TFlightInfoRegionClass = std::unique_ptr<TFlightInfoRegion> (*)();

// All FIRs and their boundaries.
class TFlightInfoRegionList : public TObject
{
public:
    TFlightInfoRegionList();
    // Frees the index, the FIRs, the retired FIRs and the vectors.
    ~TFlightInfoRegionList() override;
    TFlightInfoRegionList(const TFlightInfoRegionList&) = delete;
    TFlightInfoRegionList& operator=(const TFlightInfoRegionList&) = delete;

    // The class of the vectors the loaders make (TFlightInfoRegionVector::Create).
    virtual TFlightInfoRegionVectorClass VectorClass() const;
    // The class of the FIRs the loaders make (TFlightInfoRegion::Create).
    virtual TFlightInfoRegionClass FIRClass() const;
    // The vector of that number, or null.
    virtual TFlightInfoRegionVector* FindVector(int AnID) const;
    // The FIR at Index; EArgumentOutOfRangeException outside 0..Count-1.
    virtual TFlightInfoRegion* GetFIR(int Index) const;
    // Gives every FIR the vector of its ListID (null when there is none).
    // When any is missing, raises EFIRVectors "Invalid FIR vector lists: ",
    // CR LF and the missing numbers in list order, each once, joined by ","
    // ("12,57"), after every FIR was resolved.
    virtual void Resolve();
    // Empties the index, retires every FIR (its Vector set to null), frees
    // every vector and starts the boundary numbers of map-data areas afresh.
    virtual void Clear();
    // Every FIR's Visible becomes False.
    virtual void HideAll();
    // Adds the FIRs of a "firlist.dat" text read from the stream's current
    // position (UTF-8 with a byte-order mark, else Windows-1252). The lines
    // are sorted ignoring case first; a FIR's Index is its line's position
    // among all sorted lines. Lines without a label position (0:0), without a
    // vector number (0 or not a whole number) or with fewer than six fields
    // are left out. EInOutError when the stream cannot be read.
    virtual void LoadFIRList(QIODevice& AStream);
    // Adds the vectors of a "firdisplay.dat" text. Left out: a header whose
    // vector number is 0 or not a whole number, with its block; the block of
    // a vector number that is there already (the earlier vector stays); point
    // lines before the first header, with fewer than two fields or at 0:0.
    virtual void LoadVectorList(QIODevice& AStream);
    // Adds one vector per area, numbered on from the last boundary number of
    // map-data areas (numbers that the table holds already are passed over),
    // with the area's rings in degrees (longitudes brought into -180..180,
    // empty rings left out; the first ring is also the vector's points), and
    // one FIR per ICAO code and name pair of the area. Pairs without ICAO code
    // and an unpaired last item are left out.
    virtual void LoadAreas(const TCountries& AAreas);
    // The FIR indexed under that ICAO code (exact, case-sensitive): the first
    // FIR of that code that was added. Null when none.
    virtual TFlightInfoRegion* Find(const QString& AnID) const;
    // The index of the first FIR from StartIndex on whose ICAO code begins
    // with AnID (case-sensitive); when there is none from there, the first
    // such FIR from the beginning; -1 when none at all or AnID is empty.
    virtual int FindPartialByID(int StartIndex, const QString& AnID) const;
    // Sorts the FIRs by ICAO code ignoring ASCII case, ties by their old
    // Index, then numbers their Index by their new positions.
    void Sort();

    int Count() const { return int(FFIRList.size()); }
    int VectorCount() const { return FVectors.Count(); }
    // The FIRs that Clear took out of the list.
    int RetiredCount() const { return int(FRetired.size()); }
    // The lines (or area entries) that the last load left out.
    int LeftOut() const { return FLeftOut; }

    // The most lines of one reader and source that name a left-out record in the log.
    static constexpr int LoggedLinesLimit = 1000;

protected:
    // Appends a FIR to the list and indexes it when its code is new.
    void AddFIR(std::unique_ptr<TFlightInfoRegion> AFIR);
    // The next free boundary number for map-data areas.
    int NextBoundary();

    TDictionaryIntegerKey FVectors{true};
    std::vector<std::unique_ptr<TFlightInfoRegion>> FFIRList;
    TDictionaryStringKey FFIRIndex{false};
    std::vector<std::unique_ptr<TFlightInfoRegion>> FRetired;
    int FNextBoundary = 0;
    int FLeftOut = 0;
};

// The program's one FIR list: made and freed by the main window; null
// before and after.
extern TFlightInfoRegionList* FIRList;
