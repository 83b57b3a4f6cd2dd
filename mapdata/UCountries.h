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
#include "foundation/UExceptions.h"

#include <QHash>
#include <QString>
#include <QStringList>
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
    QStringList Values;                    // one trimmed value per column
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

    // The first column named AName ignoring ASCII case; -1 when none.
    int ColumnIndex(QStringView AName) const;
    // The area's value in the named column; '' when the column or area is missing.
    QString Text(int AIndex, QStringView AColumn) const;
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

    std::vector<TCountry> FItems;
    QStringList FColumns;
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

// The polygons of one GeoJSON polygon (rings in degrees, the first the outer
// ring) cut at the 180th meridian: one polygon per turn of the globe that the
// polygon reaches into, each within -180..180.
std::vector<std::vector<std::vector<TGeoPoint>>> CutAtAntimeridian(std::vector<std::vector<TGeoPoint>> ARings);
