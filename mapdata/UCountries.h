#pragma once
// The areas of one area layer (countries, regions, flight information
// regions, any set of polygons with attributes), from a map data layer or a
// GeoJSON file, with the hit test "which area holds this point".
//
// Polygon coordinates are integers in 1e-6 degree. The longitudes of one
// polygon are continuous: a polygon of a map data layer that crosses the 180th
// meridian may run beyond +180 or below -180, so that no edge spans more than
// half the globe; GeoJSON polygons are cut at the meridian instead.
#include "UDataArchive.h"
#include "UMapDataFile.h"
#include "foundation/UColor.h"
#include "foundation/UExceptions.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

struct TCountryPoint
{
    qint32 Lat = 0; // 1e-6 degree
    qint32 Lon = 0;
    friend bool operator==(const TCountryPoint&, const TCountryPoint&) = default;
};

using TCountryRing = std::vector<TCountryPoint>;

struct TCountryPolygon
{
    // Ring 0 is the outer ring, the others are holes; a ring does not repeat
    // its first point at the end.
    std::vector<TCountryRing> Rings;
    // The box of the outer ring alone, 1e-6 degree.
    qint32 MinLat = 0;
    qint32 MinLon = 0;
    qint32 MaxLat = 0;
    qint32 MaxLon = 0;
};

struct TCountry
{
    QString Id;
    QString Name;
    double LabelLat = 0; // where the name is placed, degrees
    double LabelLon = 0;
    // The box of the whole area in degrees; its longitudes may lie outside -180..180.
    double MinLat = 0;
    double MinLon = 0;
    double MaxLat = 0;
    double MaxLon = 0;
    std::vector<TCountryPolygon> Polygons; // empty when loaded without fill geometry
};

// A GeoJSON position in degrees.
struct TGeoPoint
{
    double X = 0; // longitude
    double Y = 0; // latitude
};

// A GeoJSON file that is not a usable area file; it never leaves the reader.
HALVEX_DECLARE_EXCEPTION(ECountriesFile, Exception);

class TCountries
{
public:
    TCountries();
    ~TCountries();
    TCountries(const TCountries&) = delete;
    TCountries& operator=(const TCountries&) = delete;

    int Count() const { return int(FItems.size()); }
    // The area at AIndex; raises EArgumentOutOfRangeException outside 0..Count-1.
    const TCountry& Items(int AIndex) const;
    const TCountry& GetItem(int AIndex) const { return Items(AIndex); }
    const QStringList& Columns() const { return FColumns; }
    const TDataMetadata& Metadata() const { return FMetadata; }
    // The areas that the values of the column "parent" refer to; not owned.
    TCountries* ParentAreas() const { return FParentAreas; }
    void SetParentAreas(TCountries* AAreas) { FParentAreas = AAreas; }

    // The loaders replace the areas. None raises: a failure is logged as a
    // warning, leaves no areas and returns false.
    //
    // The areas of one layer; AFilled asks for the polygons (else only boxes,
    // labels and values). AName names the layer in the log.
    bool LoadFromMapData(const TMapDataLayer& ALayer, bool AFilled, const QString& AName);
    // The layer in folder AFolder of a map data file (the first when AFolder is
    // empty), with polygons.
    bool LoadFromMapDataFile(const QString& AFileName, const QString& AFolder);
    // The Polygon and MultiPolygon features of a GeoJSON file.
    bool LoadFromGeoJSON(const QString& AFileName);
    // The same, raising the reader's reason (ECountriesFile, EInOutError)
    // instead of logging it.
    void ReadFromGeoJSON(const QString& AFileName);

    // The first column named AName ignoring ASCII case; -1 when none.
    int ColumnIndex(QStringView AName) const;
    // The area's value in the named column; '' when the column or area is missing.
    QString Text(int AIndex, QStringView AColumn) const;
    // The area's trimmed value in column AColumn of Columns; '' when the
    // column or area is missing.
    QString Value(int AIndex, int AColumn) const;
    // The values: row i holds area i's (rows past the end are all ''). A
    // layer's table whose cells are trimmed is shared, not copied.
    const TMapTable& Values() const { return FValues; }
    // The area with that id ignoring case; -1 when none.
    int IndexOfId(QStringView AId) const;
    // The lowest-numbered area that contains the position; -1 when none does.
    int IndexAt(double ALat, double ALon) const;
    // Polygons, rings and ring points over all areas.
    void Totals(int& APolygons, int& ARings, int& APoints) const;

    // The largest GeoJSON file LoadFromGeoJSON reads (512 MiB).
    static constexpr qint64 GeoJSONSizeLimit = qint64(512) * 1024 * 1024;

private:
    void Clear();
    void BuildIds() const;
    void ReadGeoJSON(const QString& AFileName);
    // What a load that failed leaves: no areas, columns or ids, and a warning
    // "Could not <AWhat> "<AName>": <reason>." in the log. Returns false.
    bool LoadFailed(const QString& AWhat, const QString& AName, const std::exception& AError);

    std::vector<TCountry> FItems;
    QStringList FColumns;
    TMapTable FValues;
    TDataMetadata FMetadata;
    mutable std::unique_ptr<QHash<QString, int>> FIds; // id key -> index, built on first use
    TCountries* FParentAreas = nullptr;
};

// The caption of a column for lists and hover texts: "-" and "_" become
// blanks and the first character is upper-cased (ASCII letters only).
QString ColumnCaption(QStringView AName);

// True when the first 4 MiB of the file hold a member "type" whose value is
// "Polygon" or "MultiPolygon". Any failure gives false.
bool IsGeoJSONAreaFile(const QString& AFileName);
// Why the GeoJSON file shows no areas, as the reader says ("it is not valid
// JSON: parse error at line 3, column 7: ..."); empty when its areas read.
QString GeoJSONAreaFileProblem(const QString& AFileName);

// The polygons of one GeoJSON polygon (rings in degrees, the first the outer
// ring) cut at the 180th meridian: one polygon per turn of the globe that the
// polygon reaches into, each within -180..180.
std::vector<std::vector<std::vector<TGeoPoint>>> CutAtAntimeridian(std::vector<std::vector<TGeoPoint>> ARings);

// ---------------------------------------------------------------------------
// Fills of single areas and country list files

// A fill of one area: its index in a TCountries and its colour.
struct TCountryFill
{
    int CountryIndex = 0;
    TColor Color = 0;
};

class TCountryFillStore;
using TCountryFillNotifyEvent = std::function<void(TCountryFillStore& Sender)>;

// The fills that the user gave single areas of one layer: (area id, colour)
// pairs in the order they were added, with the compact text kept in the
// configuration ("FR=0000FF;DE=2255CC", the colour as red, green, blue).
// Every change calls OnChange; BeginUpdate/EndUpdate gather the changes of a
// batch into one call.
class TCountryFillStore
{
public:
    int Count() const { return int(FIds.size()); }

    void BeginUpdate();
    void EndUpdate();

    // The entry at an index; raise EArgumentOutOfRangeException outside 0..Count-1.
    const QString& IdAt(int AIndex) const;
    TColor ColorAt(int AIndex) const;
    // The colour of the first entry whose id equals AId ignoring ASCII case;
    // false and 0 when there is none.
    bool Find(QStringView AId, TColor& AColor) const;
    // Gives the area the colour (masked to 24 bits). An existing entry keeps
    // its id and place and signals a change only when its colour differs; a
    // new id is appended.
    void SetFill(const QString& AId, TColor AColor);
    // Removes the first entry with that id (ignoring ASCII case).
    void Clear(QStringView AId);
    void ClearAll();
    // Replaces every entry by those of ASource, in its order, and signals one change.
    void Assign(const TCountryFillStore& ASource);

    // The fill text: "id=RRGGBB" entries separated by ";". An entry whose id
    // holds ";" or "=" or starts with a double quote is written in double
    // quotes (inner quotes doubled), so that it reads back whole.
    QString ToText() const;
    // Replaces the entries by those of a fill text; pieces that are no valid
    // entry are skipped, repeated ids are kept. Signals one change.
    void FromText(QStringView AText);

    // (area index, colour) for each entry whose id the areas have, in order.
    QList<TCountryFill> Fills(const TCountries& ACountries) const;

    TCountryFillNotifyEvent OnChange;

private:
    void Changed();

    QStringList FIds;
    std::vector<TColor> FColors; // parallel to FIds
    int FUpdating = 0;
    bool FChangedWhileUpdating = false;
};

// True when both stores hold the same ids (ignoring ASCII case) with the same
// colours, in any order.
bool SameFills(const TCountryFillStore& A, const TCountryFillStore& B);

// True when some non-empty entry of the ";"-separated list ANew is not among
// the entries of AOld (whole entries, ignoring case): the fill text of a layer
// gained or changed a fill. Entries in double quotes are read as one entry.
bool HasNewListEntries(QStringView AOld, QStringView ANew);

// The file name and folder last used for the country list files of a layer.
class TCountryListFile;
using TCountryListFileNotifyEvent = std::function<void(TCountryListFile& Sender)>;

class TCountryListFile
{
public:
    const QString& FileName() const { return FFileName; }
    const QString& Folder() const { return FFolder; } // without a trailing "/"
    // Also takes the file's folder (an empty name keeps the folder); calls
    // OnChange when the name or the folder changed.
    void SetFileName(const QString& Value);
    void SetFolder(const QString& Value);

    TCountryListFileNotifyEvent OnChange;

private:
    QString FFileName;
    QString FFolder;
};

// A country list file that cannot be taken; the message is a lower-case
// fragment that follows the caller's sentence.
HALVEX_DECLARE_EXCEPTION(ECountryListFile, Exception);

// Writes a country list file (".countrylist", JSON in UTF-8). AIds and ANames
// are the ids and names of the layer's areas, index by index. AAll writes
// every area (with its colour where the store has one), else only the
// store's fills. The file is replaced only when it was written completely;
// failures raise EInOutError.
void SaveCountryListFile(const QString& AFileName, const QStringList& AIds, const QStringList& ANames,
                         const TCountryFillStore& AStore, bool AAll);

// Reads a country list file and replaces the fills of AStore by its entries
// (an entry that names an area by its name instead of its id gets the id).
// ANoColor receives the number of entries with an id but no colour. Raises
// ECountryListFile, or EInOutError when the file cannot be read; AStore is
// then unchanged.
void LoadCountryListFile(const QString& AFileName, const QStringList& AIds, const QStringList& ANames,
                         TCountryFillStore& AStore, int& ANoColor);

// The automatic colour of an area from a palette-number column: the values 1
// to 7 give the first seven colours of the ColorBrewer scheme Set1, anything
// else (and an empty column name) grey 888888.
TColor AreaPaletteColor(const TCountries& AAreas, int AIndex, QStringView AColumn);
