#pragma once
// Map data files (".mapdata"): zip archives of map layers.
//
//   metadata.xml             the file's metadata; lists the layer folders in order
//   <folder>/geometry.i32    the layer's features: binary, magic "MGEO"
//   <folder>/table.tsv       the layer's attribute table: one row per feature
//   <folder>/metadata.xml    the layer's own metadata (optional)
//
// A file of a single layer may keep "geometry.i32" and "table.tsv" at the root
// instead. Coordinates are fixed-point: signed 32-bit integers in 1e-7 degree.
//
// This header holds the records and routines of the whole format: the
// geometry entry, the attribute table, the archive reader and writer, and the
// conversions of features into degrees, vector layers and polygons. Their code
// lives in UMapDataFile*.cpp, one file per entry kind.
#include "UDataArchive.h"
#include "foundation/MapTypes.h"
#include "foundation/UExceptions.h"

#include <QByteArray>
#include <QExplicitlySharedDataPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

class QIODevice;
class TMapZipReader;

// Every failure to read, check or write a map data file.
HALVEX_DECLARE_EXCEPTION(EMapData, Exception);
// The data is of an older map-data format and must be converted first.
HALVEX_DECLARE_EXCEPTION(EMapDataOlderFormat, EMapData);

// ---------------------------------------------------------------------------
// Features and the geometry entry "geometry.i32"
//
// Little-endian, no gaps:
//   "MGEO", u16 version 1, u16 reserved 0, u32 feature count
//   per feature: u32 path count
//   per path:    u8 flags (bit 0 = closed), u32 point count,
//                i32 lat, i32 lon of the first point, then per later point the
//                differences from the one before, in wrapping 32-bit arithmetic.

// A position in 1e-7 degree (10000000 = 1 degree), north and east positive.
struct TMapPoint
{
    qint32 Lat = 0;
    qint32 Lon = 0;
    friend bool operator==(const TMapPoint&, const TMapPoint&) = default;
};

// A line, or a ring when Closed (its last point joins the first, which is not
// repeated at the end).
struct TMapPath
{
    bool Closed = false;
    std::vector<TMapPoint> Points;
    friend bool operator==(const TMapPath&, const TMapPath&) = default;
};

// One feature may mix single points, lines and rings; its rings are its
// polygons with their holes (see MapFeaturePolygons).
struct TMapFeature
{
    std::vector<TMapPath> Paths;
    friend bool operator==(const TMapFeature&, const TMapFeature&) = default;
};

// Bits of a feature's kind byte.
constexpr quint8 MapKindPoint = 1;   // an open path of exactly one point
constexpr quint8 MapKindPoints = 2;  // two or more such paths
constexpr quint8 MapKindLine = 4;    // an open path of two or more points
constexpr quint8 MapKindRing = 8;    // a closed path

// The growing byte buffer of WriteGeometry.
class TGeometryWriter
{
public:
    QByteArray Data; // its length is the capacity
    qsizetype Size = 0;

    // Makes room for ACount more bytes: the capacity at least doubles, from 1024.
    void Room(qsizetype ACount);
    // Append without a room check (call Room first).
    void PutU8(quint8 AValue);
    void PutU32(quint32 AValue);
    void PutI32(qint32 AValue);
};

// The entry's bytes; raises EMapData on a path it cannot encode.
QByteArray WriteGeometry(const std::vector<TMapFeature>& AFeatures);
// The features; raises EMapData on any inconsistency. No count is trusted
// beyond what the remaining bytes can hold.
std::vector<TMapFeature> ReadGeometry(const QByteArray& AData);
// The same checks as ReadGeometry, keeping only a kind byte per feature and
// the totals of single points, lines, rings and points.
void ReadGeometryOutline(const QByteArray& AData, QByteArray& AKinds, qint32& APoints, qint32& ALines, qint32& ARings,
                         qint32& ATotalPoints);

// ---------------------------------------------------------------------------
// The attribute table "table.tsv": UTF-8, LF line ends, TAB between cells; the
// first line names the columns, every further line is one feature's row.

// Stored column by column: a column that repeats a few texts over many rows
// (kinds, codes, numbers in steps) keeps each distinct text once and a 32-bit
// index per row; a column of mostly different texts (names, ids) keeps one
// string per row. A large table so costs some bytes per cell, not a list of
// strings per row. Copies share the cells until one of them is changed.
struct TMapTableCells;

struct TMapTable
{
    QStringList Columns;

    TMapTable();
    TMapTable(const TMapTable&);
    TMapTable(TMapTable&&) noexcept;
    TMapTable& operator=(const TMapTable&);
    TMapTable& operator=(TMapTable&&) noexcept;
    ~TMapTable();

    // The first column whose heading, trimmed, equals AColumn trimmed, ignoring
    // ASCII case; -1 when none.
    int IndexOf(QStringView AColumn) const;
    // The cell, or '' when the row or the column is out of range.
    QString Value(int ARow, int AColumn) const;
    QString ValueOf(int ARow, QStringView AColumn) const;
    int RowCount() const;
    // The number of cells a row holds: the most any row was given (a row read
    // from a file has one cell per column).
    int CellCount() const;
    // The row's cells, CellCount of them.
    QStringList Row(int ARow) const;
    // Every row, each as Row gives it.
    std::vector<QStringList> Rows() const;
    // Appends a row; cells beyond the ones given are ''.
    void AppendRow(const QStringList& ACells);
    // Replaces all rows by these.
    void SetRows(const std::vector<QStringList>& ARows);
    // Sets one cell of an existing row (0..RowCount - 1); a column beyond the
    // cells so far adds cells to every row.
    void SetValue(int ARow, int AColumn, const QString& AText);
    // The headings and the rows ARows (each within 0..RowCount - 1), in that
    // order, sharing the distinct texts of this table.
    TMapTable Subset(const std::vector<int>& ARows) const;
    // Every cell equals its trimmed text.
    bool AllTrimmed() const;
    // The same table with every cell trimmed.
    TMapTable Trimmed() const;
    // Both share the same cells (a copy not changed since).
    bool IsSharedWith(const TMapTable& AOther) const;
    // The same headings and the same cells, however they are stored.
    friend bool operator==(const TMapTable& A, const TMapTable& B);

private:
    friend TMapTable ReadTable(const QByteArray& AData);
    QExplicitlySharedDataPointer<TMapTableCells> FCells; // null for no rows
    // A table of its own to change.
    TMapTableCells& Detach();
};

// Reads a table text row by row without building the rows: the outline path
// keeps the text and reads cells later.
class TMapTableCursor
{
public:
    // Starts at the text's beginning and returns the headings of its first line.
    QStringList Start(const QString& AText);
    // Moves to the next row; false at the end.
    bool Next();
    // The cell of AColumn in the current row; '' when the line has fewer cells.
    QString Field(int AColumn) const;
    // The index of the current row, -1 before the first.
    int Row() const { return FRow; }

private:
    // Takes the line that starts at FPos; false when there is none.
    bool NextLine();

    QString FText;
    qsizetype FPos = 0;   // where the next line starts
    qsizetype FStart = 0; // the current line: [FStart, FEnd), a CR before the LF excluded
    qsizetype FEnd = 0;
    int FRow = -1;
};

// Makes the "id" column a key: not empty after trimming and unique in the
// layer, ignoring case.
class TIdCheck
{
public:
    void Start(const QString& AWhere);
    // ARow counts from 0. Raises EMapData on an empty or a repeated id.
    void Add(int ARow, QStringView AId);
    void Finish();

private:
    QSet<QString> FSeen;
    QString FWhere;
};

// The case-insensitive key of an id: ASCII letters lowered when every
// character is ASCII, otherwise the whole id lowered (Unicode).
QString IdKey(QStringView AId);

// What a "table.tsv" may hold. A table costs memory by its cells (its lines
// times the cells of its heading line) more than by its bytes; real tables
// have a few million cells and some tens of MB.
inline constexpr qint64 MaxTableCells = 16000000;
inline constexpr qint64 TableEntrySizeLimit = qint64(128) * 1024 * 1024;

// The table; raises EMapData when the decoded text is empty or has more
// than MaxTableCells cells.
TMapTable ReadTable(const QByteArray& AData);
// The bytes as text (UTF-8, byte-order mark skipped); raises EMapData when
// empty or when the table has more than MaxTableCells cells.
QString DecodeTableText(const QByteArray& AData);
// The entry's bytes, UTF-8 without byte-order mark (with one when the first
// heading begins with U+FEFF, which the reader would otherwise take for it).
QByteArray WriteTable(const TMapTable& ATable);
// The cell as written: TAB, CR and LF become blanks.
QString CleanCell(QStringView ACell);

// True, with the value in 1e-7 degree, when AText is a decimal degree value
// within plus or minus ALimit degrees. Plain decimal texts are converted
// exactly, without floating-point arithmetic.
bool ParseDegreesE7(QStringView AText, int ALimit, qint32& AValue);
// True when AText is a number of absolute value at most ALimit.
bool IsNumberWithin(QStringView AText, int ALimit);
// True with the value when the trimmed text is a finite number with a decimal
// point (optional sign and exponent), whatever the user's locale.
bool TryParseInvariantFloat(QStringView AText, double& AValue);

// ---------------------------------------------------------------------------
// The archive

struct TMapDataLayer
{
    QString Folder; // empty for a single root layer
    TDataMetadata Metadata;
    bool HasGeometry = false;
    bool HasTable = false;
    std::vector<TMapFeature> Features;
    TMapTable Table;
    QStringList Warnings; // problems found while reading that did not stop it

    // The first title, trimmed; the folder when that is empty.
    QString Title() const;
    int FeatureCount() const { return int(Features.size()); }
    // Over all paths: open paths of one point, other open paths, closed paths,
    // and the points of all paths.
    void Count(int& APoints, int& ALines, int& ARings, int& ATotalPoints) const;
};

struct TMapDataFile
{
    TDataMetadata Metadata; // the root "metadata.xml"
    std::vector<TMapDataLayer> Layers;
    QStringList Warnings;

    // The first title of the root metadata, trimmed.
    QString Title() const;
    // The first layer whose folder equals AFolder ignoring ASCII case; -1 when none.
    int IndexOfLayer(QStringView AFolder) const;
};

// A layer read without keeping its points: Layer has its folder, metadata,
// flags, warnings and column names, no features and no rows.
struct TMapDataLayerOutline
{
    TMapDataLayer Layer;
    QByteArray Kinds; // one kind byte per feature (MapKind... bits)
    qint32 Points = 0;
    qint32 Lines = 0;
    qint32 Rings = 0;
    qint32 TotalPoints = 0;
    QString TableText; // the decoded "table.tsv", for TMapTableCursor

    int FeatureCount() const { return int(Kinds.size()); }
};

struct TMapDataFileOutline
{
    TDataMetadata Metadata;
    std::vector<TMapDataLayerOutline> Layers;
    QStringList Warnings;
};

// An open map data archive over a caller's stream, which must stay open while
// the archive lives and is not closed by it.
class TMapArchive
{
public:
    // Raises EMapDataOlderFormat for data that is no zip archive or holds an
    // entry of an older format, EMapData when the zip directory cannot be read.
    explicit TMapArchive(QIODevice& AStream);
    ~TMapArchive();
    TMapArchive(const TMapArchive&) = delete;
    TMapArchive& operator=(const TMapArchive&) = delete;

    // The entry names in the order of the archive's directory.
    const QStringList& Entries() const { return FEntries; }
    // True when an entry has exactly this name (case-sensitive).
    bool Has(const QString& AEntry) const;
    // The unpacked bytes of the first entry named AEntry ignoring ASCII case.
    QByteArray Read(const QString& AEntry);
    // The layer folders in order ('' alone for a single root layer), with the
    // root metadata and the warnings about listed layers that are absent.
    QStringList Folders(TDataMetadata& ARoot, QStringList& AWarnings);
    TMapDataLayer Layer(const QString& AFolder);
    TMapDataLayerOutline Outline(const QString& AFolder);

private:
    std::unique_ptr<TMapZipReader> FZip;
    QStringList FEntries;
    QSet<QString> FEntrySet;
};

// Readers. The file-name forms open the file for reading and close it again
// before returning, also on failure.
TMapDataFile ReadMapDataFile(QIODevice& AStream);
TMapDataFile ReadMapDataFile(const QString& AFileName);
// One layer by its folder (slashes at both ends ignored); the root metadata
// and the layer list are not read.
TMapDataLayer ReadMapDataLayer(QIODevice& AStream, const QString& AFolder);
TMapDataLayer ReadMapDataLayer(const QString& AFileName, const QString& AFolder);
TMapDataFileOutline ReadMapDataOutline(QIODevice& AStream);
TMapDataFileOutline ReadMapDataOutline(const QString& AFileName);
// The first layer holding a path of two or more points, with the file's
// rights added when the layer names none.
TMapDataLayer ReadFirstLineLayer(QIODevice& AStream);

// Writers. The file-name form writes a temporary file beside AFileName and
// renames it into place when complete, so that a failure leaves an existing
// file as it was and no new file behind.
void WriteMapDataFile(QIODevice& AStream, const TMapDataFile& AData);
void WriteMapDataFile(const QString& AFileName, const TMapDataFile& AData);
// One member of a map-data archive: its name in the archive and its bytes.
struct TMapDataEntry
{
    QString Name;
    QByteArray Bytes;
};
// The members WriteMapDataFile writes, in its order, for a writer that adds
// members of its own. Raises EMapData for data that WriteMapDataFile refuses.
std::vector<TMapDataEntry> MapDataFileEntries(const TMapDataFile& AData);
// For a writer that makes a file of many layers one layer at a time: the root
// metadata member naming AFolders as the file's layers, and the members of
// one layer in its folder (raising EMapData as MapDataFileEntries does).
TMapDataEntry MapDataRootEntry(const TDataMetadata& AMetadata, const QStringList& AFolders);
std::vector<TMapDataEntry> MapDataLayerEntries(const TMapDataLayer& ALayer);
// The archive AZip holds, written through a temporary file as above.
class TMapZipWriter;
void WriteMapZipFile(const QString& AFileName, TMapZipWriter& AZip);
// The members as a zip archive, in their order, deflated at ALevel (zlib's
// 1 the fastest .. 9 the smallest), through a temporary file as above.
void WriteMapDataEntries(const QString& AFileName, const std::vector<TMapDataEntry>& AEntries, int ALevel);
// A file of the one layer, whose root metadata holds only its title.
void WriteMapDataLayerFile(const QString& AFileName, const TMapDataLayer& ALayer);

// ---------------------------------------------------------------------------
// Features in degrees, vector layers and polygons

struct TMapLatLon
{
    double Lat = 0;
    double Lon = 0;
};

// One polygon of a feature: indexes into the feature's paths.
struct TMapPolygon
{
    int Outer = 0;
    std::vector<int> Holes;
};

// The path's points in degrees with continuous longitudes: the first folded
// into -180..180, each later one the previous plus the shortest step, so that a
// path across the 180th meridian climbs past 180 instead of jumping back.
std::vector<TMapLatLon> PathToLatLons(const TMapPath& APath);
// The step from longitude A to B (1e-7 degree), folded into -1800000000..1800000000.
qint64 LongitudeStep(qint32 A, qint32 B);
// The layer's lines and rings as packed TLatLon values, each line ended by (0, 0);
// single points are left out.
QByteArray LayerToVector(const TMapDataLayer& ALayer);
// The number of points LayerToVector produces, separators included.
qsizetype VectorVertexCount(const TMapDataLayer& ALayer);
// A layer with one feature per line of the vector; a line of at least 4 points
// with equal ends becomes a ring.
TMapDataLayer VectorToLayer(const QByteArray& AVector, const QString& AFolder, const TDataMetadata& AMetadata);
// The feature's rings grouped into outer rings with their holes, by nesting
// depth (even = outer, odd = hole).
std::vector<TMapPolygon> MapFeaturePolygons(const TMapFeature& AFeature);
