#pragma once
// The aviation map-data file: the navigation database written as an ordinary
// ".mapdata" file of up to 13 layers (airports, runways, ILS approaches,
// marker beacons, VORs, DMEs and TACANs, NDBs, fixes, airways, terminal
// procedures and their fixes), so that the map draws, styles, labels, hovers,
// lists and switches them like the layers of any other map-data file.
//
// The layer mask is a 16-bit set: bit n stands for layer n of
// AviationLayerNames, which is also the layers' order in the file. Only bits
// 0 to 12 carry layers (AviationFullMask).
//
// Every number written into the file is in the invariant form (a decimal
// point, no thousands separators).
#include <QSet>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/CorDOM.h"
#include "foundation/MapTypes.h"
#include "foundation/UColor.h"
#include "foundation/UProgressIntf.h"
#include "mapdata/UMapDataFile.h"
#include "mapdata/UMapZip.h"
#include "navdb/UProcedurePaths.h"
#include "navdb/UProcedures.h"

class TNavData;

using TAviationLayerMask = std::uint16_t;

// The layer folders in bit order.
inline constexpr int AviationLayerCount = 13;
extern const std::array<QString, AviationLayerCount> AviationLayerNames;

enum TAviationLayer : int
{
    alAirways = 0,
    alApproaches = 1,
    alApproachProcedures = 2,
    alDepartureProcedures = 3,
    alArrivalProcedures = 4,
    alProcedureFixes = 5,
    alMarkers = 6,
    alVORs = 7,
    alDMEs = 8,
    alNDBs = 9,
    alFixes = 10,
    alAirports = 11,
    alRunways = 12,
};

inline constexpr TAviationLayerMask AviationLayerBit(int ALayer)
{
    return TAviationLayerMask(1u << ALayer);
}
// All 13 layers.
inline constexpr TAviationLayerMask AviationFullMask = 8191;
// approaches, approach-, departure- and arrival-procedures, procedure-fixes.
inline constexpr TAviationLayerMask ProcedureLayerMask = 62;

// What one write put into the file.
struct TAviationMapDataCounts
{
    TAviationLayerMask Layers = 0; // the mask that was asked for
    std::int32_t Airports = 0;
    std::int32_t RunwayEnds = 0; // end rows only, not displaced or far-end rows
    std::int32_t VORs = 0;
    std::int32_t NDBs = 0;
    std::int32_t Fixes = 0;
    std::int32_t Airways = 0;
    std::int32_t AirwayLegs = 0;
    std::int32_t Approaches = 0;
    std::int32_t DMEs = 0;
    std::int32_t Markers = 0;
    std::int32_t ApproachLines = 0;
    std::int32_t DepartureLines = 0;
    std::int32_t ArrivalLines = 0;
    std::int32_t ProcedureFixes = 0;
};

// Writes the layers of AMask built from ADatabase to AFileName (through a
// temporary file), followed by the file's record of what was written.
// Raises EMapData "No layer of aviation.mapdata to write" for an empty mask
// (nothing is created); any failure while writing raises and leaves no file
// of that name behind. Records never stop the write: a record whose position
// or numbers do not parse is left out or written with empty cells.
// ADatabaseFileName, when given, is the saved file that ADatabase holds: the
// record then names it (AviationDatabaseSignature), so that a copy of the
// file can later be told to have been written from that very database.
// The file is written a layer at a time, each layer built, packed and dropped
// before the next; AProgress, when given, gets a step per layer.
void WriteAviationMapData(TNavData& ADatabase, const QString& AFileName, TAviationMapDataCounts& ACounts,
                          TAviationLayerMask AMask = AviationFullMask,
                          const QString& ADatabaseFileName = QString(),
                          const IProgressIndicatorPtr& AProgress = nullptr);

// True when the database holds none of the records the aviation map data
// are drawn from: no airport, VOR, DME, NDB, fix, airway or marker beacon.
// A database of airports alone is not empty: its airports and runways are
// drawn.
bool AviationMapDataEmpty(const TNavData& ADatabase);

// The file as it would be written: the root metadata and the layers of AMask
// in bit order, with ACounts filled. Raises EMapData for an empty mask.
TMapDataFile BuildAviationMapData(TNavData& ADatabase, TAviationLayerMask AMask,
                                  TAviationMapDataCounts& ACounts);
// The layers of AMask one after the other in bit order, each handed to ASink
// when built (with its bit number) and dropped after it; ACounts filled as
// above.
void ForEachAviationLayer(TNavData& ADatabase, TAviationLayerMask AMask, TAviationMapDataCounts& ACounts,
                          const std::function<void(int ALayer, TMapDataLayer& AData)>& ASink);

// The summary of a write for the log: "12 airports, 40 runway ends, ...",
// naming only the layers of ACounts.Layers; empty when there are none.
QString AviationCountsText(const TAviationMapDataCounts& ACounts);

// The colours in which the main window draws the procedures of chosen
// runways (red in the low byte).
TColor HtmlColorToColor(const QString& AText);
extern const TColor ApproachColor;       // #b0309c
extern const TColor DepartureColor;      // #2e8b57
extern const TColor ArrivalColor;        // #3366cc
extern const TColor MissedApproachColor; // #cc3333

// The designator of a runway end: RwyNo trimmed, with at least two digits
// when it is a whole number (4 gives 04), followed by RwyOrd trimmed (04L).
QString RunwayDesignator(const INodePtr& ARunway);
QString RunwayDesignator(const INode& ARunway);

// The legs of kind AKind of the procedures of the runway end's airport that
// serve that end; empty when ARunway is null.
std::vector<TProcedureLeg> RunwayProcedureLegs(TNavData& ADatabase, const INodePtr& ARunway,
                                               TProcedureKind AKind);

// A runway-end lookup over the database for BuildProcedurePaths: the airport
// by FindAirport, the transition "RW" + runway (one trailing "B", both
// parallels, dropped) matched as a prefix of the designators of the
// airport's runway ends in child order; the first end with a position
// answers. The database must outlive the function.
TRunwayEndFunc AviationRunwayEnds(const TNavData& ADatabase);

// ---- helpers that the layer builders share ----

// The number with exactly ADigits decimals, invariant: 4 with 1 gives 4.0.
QString FixedText(double AValue, int ADigits);
// The zoom level at which the map shows AFactor times the scale of zoom
// level 0, with two decimals: 15 gives 12.14, 500 gives 27.85.
QString ScaleZoomText(double AFactor);
// The trimmed attribute as an invariant decimal number; False when it does
// not parse (also when it is empty or missing).
bool TryNodeFloat(const INodePtr& ANode, const QString& AAttribute, double& AValue);
// Lat and Lon of the record; False when either does not parse, when both are
// exactly 0, or when they lie outside +-90 / +-180.
bool TryNodeLatLon(const INodePtr& ANode, double& ALat, double& ALon);
// The position in 1e-7 degree, rounded to the nearest unit.
TMapPoint MakeMapPoint(double ALat, double ALon);
// A feature of one open path holding one point.
TMapFeature PointFeature(double ALat, double ALon);
// A feature of one open path from AFrom to ATo.
TMapFeature LineFeature(const TLatLon& AFrom, const TLatLon& ATo);
// True when the airport's trimmed Disabled attribute is a whole number other
// than 0.
bool IsDisabledAirport(const INodePtr& AAirport);
// ABase, or the first of ABase-2, ABase-3, ... whose lower-cased form is not
// in ATaken; the result's lower-cased form is added to ATaken.
QString UniqueFeatureId(QSet<QString>& ATaken, const QString& ABase);
// One setting of a layer's metadata: its name without "map:" and its value.
struct TAviationSetting
{
    QString Name;
    QString Value;
};
// The layer metadata: title, the data source, then the settings in order.
TDataMetadata AviationLayerMetadata(const QString& ATitle, const std::vector<TAviationSetting>& ASettings);
// The metadata of the aviation layer ALayer (alAirways ... alRunways): its
// title and its settings, from the one table of the layers.
TDataMetadata AviationLayerMetadataOf(int ALayer);
// A setting of a layer's metadata, as the settings lists spell them.
TAviationSetting LayerSetting(const char16_t* AName, const QString& AValue);
TAviationSetting LayerSetting(const char16_t* AName, const char16_t* AValue);
// The attribute with blanks trimmed at both ends; empty when it is missing.
QString TrimmedAttr(const INodePtr& ANode, const char16_t* AAttribute);
// Appends a row and its feature to the layer (row i belongs to feature i);
// AddPointRow with a feature of one point.
void AddLayerRow(TMapDataLayer& ALayer, QStringList ARow, TMapFeature AFeature);
void AddPointRow(TMapDataLayer& ALayer, QStringList ARow, double ALat, double ALon);

// ---- the airport, runway and approach layers (UAviationMapData_Airports.cpp) ----

extern const QStringList AirportColumns;
extern const QStringList RunwayColumns;
extern const QStringList ApproachColumns;
std::vector<TAviationSetting> AirportLayerSettings();
std::vector<TAviationSetting> RunwayLayerSettings();
std::vector<TAviationSetting> ApproachLayerSettings();

// Sets the rows of AAirports and the rows and features of ARunways in one
// walk over the airports and their runway ends; counts Airports and
// RunwayEnds. The airports' rows go largest airport first (longest runway,
// then one with an ILS before one without, then in the database's order),
// the order in which the map tries their labels.
void BuildAirportAndRunwayLayers(const TNavData& ADatabase, TMapDataLayer& AAirports, TMapDataLayer& ARunways,
                                 TAviationMapDataCounts& ACounts);
// Sets the rows and features of AApproaches: one point per runway end with a
// position and a heading; counts Approaches.
void BuildApproachLayer(const TNavData& ADatabase, TMapDataLayer& AApproaches,
                        TAviationMapDataCounts& ACounts);

// Text forms of a runway end used by the runway and approach layers.
QString RunwayWidthText(const INodePtr& ARunway);
QString RunwayStripText(const INodePtr& ARunway);
QString RunwayDotText(const INodePtr& ARunway);
QString IlsDmeText(const INodePtr& ARunway);
// The key that both ends of a runway share: KABC-09/27, or KABC-09 for an
// end without a recorded reciprocal end.
QString RunwayKey(const QString& AAirportID, const INodePtr& ARunway);

// ---- the marker, VOR, DME, NDB and fix layers (UAviationMapData_Navaids.cpp) ----

std::vector<TAviationSetting> MarkerLayerSettings();
std::vector<TAviationSetting> VorLayerSettings();
std::vector<TAviationSetting> DmeLayerSettings();
std::vector<TAviationSetting> NdbLayerSettings();
std::vector<TAviationSetting> FixLayerSettings();

// Each builder sets the metadata, rows and features of its layer: one point
// per record with a usable position, in list order.
// Markers of a disabled airport are left out; counts Markers.
void BuildMarkerLayer(const TNavData& ADatabase, TMapDataLayer& AMarkers, TAviationMapDataCounts& ACounts);
// VORs (DB_VORs) when AIsVOR, NDBs (DB_NDBs) otherwise; ACount counts the rows.
void BuildNavaidLayer(const INodePtr& AList, bool AIsVOR, TMapDataLayer& ALayer, std::int32_t& ACount);
// DMEs and TACANs; counts DMEs.
void BuildDmeLayer(const TNavData& ADatabase, TMapDataLayer& ADmes, TAviationMapDataCounts& ACounts);
// Sets Fixes to the number of rows.
void BuildFixLayer(const TNavData& ADatabase, TMapDataLayer& AFixes, TAviationMapDataCounts& ACounts);
// The five builders as the writer calls them for the layers of AMask.
void FillNavaidLayers(const TNavData& ADatabase, TAviationLayerMask AMask,
                      std::array<TMapDataLayer, AviationLayerCount>& ALayers,
                      TAviationMapDataCounts& ACounts);

// ---- the airway and procedure layers (UAviationMapData_Routes.cpp) ----

std::vector<TAviationSetting> AirwayLayerSettings();
std::vector<TAviationSetting> ApproachProcedureLayerSettings();
std::vector<TAviationSetting> DepartureProcedureLayerSettings();
std::vector<TAviationSetting> ArrivalProcedureLayerSettings();
std::vector<TAviationSetting> ProcedureFixLayerSettings();

// Sets the metadata, rows and features of AAirways: one feature per airway
// with a drawn leg, each leg an open path along the great circle; a fix
// without a position breaks the airway there. Counts Airways and AirwayLegs.
void BuildAirwayLayer(const TNavData& ADatabase, TMapDataLayer& AAirways, TAviationMapDataCounts& ACounts);
// Sets the metadata of the four procedure layers and the rows and features of
// those that AMask holds, in one walk over the procedure store: one feature
// per run of paths of one procedure, transition and segment, and one point
// per fix and airport. Counts ApproachLines, DepartureLines, ArrivalLines
// (paths) and ProcedureFixes.
void AddProcedures(TNavData& ADatabase, TAviationLayerMask AMask, TMapDataLayer& AApproachProcedures,
                   TMapDataLayer& ADepartureProcedures, TMapDataLayer& AArrivalProcedures,
                   TMapDataLayer& AProcedureFixes, TAviationMapDataCounts& ACounts);
// Appends the intermediate points (one per started degree of arc beyond the
// first) and the end point of the great-circle leg to APoints.
void AddGreatCircleLeg(std::vector<TMapPoint>& APoints, double ALat1, double ALon1, double ALat2,
                       double ALon2);
// The two paths agree in Airport, Ident, Transition (exactly), Kind and
// Segment; the display name is not compared.
bool SameProcedureGroup(const TProcedurePath& APath1, const TProcedurePath& APath2);
// Both builders as the writer calls them for the layers of AMask.
void FillRouteLayers(TNavData& ADatabase, TAviationLayerMask AMask,
                     std::array<TMapDataLayer, AviationLayerCount>& ALayers, TAviationMapDataCounts& ACounts);

// ---- the record of what was written, and replacing the file (UAviationMapData_Manifest.cpp) ----
//
// The record is the zip member "halvex-written.txt", the file's last member:
// UTF-8 lines ended by LF, "Halvex aviation.mapdata", "version" TAB 24,
// "layers" TAB the folder names of the mask joined by ",", then one line
// "entry" TAB name TAB size TAB SHA-256 per other member (folders left out),
// sorted by code unit.

class IUnzip;

extern const QString AviationManifestName; // "halvex-written.txt"
// The root description of the files of older releases, written without a record.
extern const QString OlderAviationDescription;
inline constexpr int AviationMapDataFormatVersion = 24;
// The seven layers of the older built-in aviation layers: airways,
// approaches, vors, ndbs, fixes, airports, runways.
inline constexpr TAviationLayerMask OlderAviationLayerMask = 7811;

// The SHA-256 digest as 64 lower-case hexadecimal digits.
QString Sha256Hex(const QByteArray& ABytes);
// The folder names of the mask's layers in bit order, joined by ","; empty
// for an empty mask.
QString AviationLayerList(TAviationLayerMask AMask);
// Name TAB size TAB digest of every member of the open zip except folders
// and the record itself, sorted by code unit (case-sensitive).
QStringList AviationEntryLines(IUnzip& AZip);
// Name TAB size TAB digest of one member.
QString AviationEntryLine(const QString& AName, const QByteArray& ABytes);
// The whole text of the record for these entry lines and layers, with the
// line "database" TAB ADatabaseSignature when that is not empty.
QString AviationManifestText(const QStringList& AEntryLines, TAviationLayerMask AMask,
                             const QString& ADatabaseSignature = QString());
// The identity of a database file: its size TAB the SHA-256 digest of its
// bytes; empty when it cannot be read. Never raises.
QString AviationDatabaseSignature(const QString& ADatabaseFileName);
// The database signature the file's record holds; empty when it has none or
// cannot be read. Never raises.
QString RecordedAviationDatabase(const QString& AFileName);
// True when the file can stand for one written now from the database file:
// its record is of the current version with the layers of AMask, names this
// database file's signature, and its members are as written. Never raises.
bool AviationMapDataWrittenFrom(const QString& AFileName, const QString& ADatabaseFileName,
                                TAviationLayerMask AMask);
// Writes the members and, last, their record (with the database signature
// when not empty) as the file, through a temporary file. Every failure raises
// and leaves no new file behind.
void WriteAviationMembers(const QString& AFileName, std::vector<TMapDataEntry> AMembers, TAviationLayerMask AMask,
                          const QString& ADatabaseSignature = QString());
// The same, a member at a time: each member is digested and deflated when it
// is added, so that only the packed bytes are kept until Finish.
class TAviationMemberWriter
{
public:
    TAviationMemberWriter();
    ~TAviationMemberWriter();
    void Add(TMapDataEntry AMember);
    void Finish(const QString& AFileName, TAviationLayerMask AMask, const QString& ADatabaseSignature = QString());

private:
    std::unique_ptr<TMapZipWriter> FZip;
    QStringList FLines;
};
// Adds the record to the written, closed file (the file is rewritten through
// a temporary file with its members unchanged and the record last). Every
// failure raises; the caller deletes the file.
void WriteAviationManifest(const QString& AFileName, TAviationLayerMask AMask);
// The record's lines (CRs removed, empty lines dropped), the first line
// included; none when there is no record or its first line is not
// "Halvex aviation.mapdata".
QStringList ReadAviationManifest(IUnzip& AZip);
// 0 for a missing or unreadable file, 1 without a record or version line,
// else the recorded version (1 when it is no number). Never raises.
int AviationMapDataVersion(const QString& AFileName);
// The recorded layers: 0 for a missing or unreadable file or no record,
// all 13 for a record without a layers line. Never raises.
TAviationLayerMask ManifestLayerMask(const QString& AFileName);
// ManifestLayerMask, or OlderAviationLayerMask when that is 0 and the
// settings of the older built-in layers were carried over at this start.
TAviationLayerMask ExistingAviationLayers(const QString& AFileName, bool ACarried);
// True unless AFolder's "aviation.mapdata" is of the current version with
// the layers of AMask and the database file is not newer than it (a missing
// database file never makes it outdated). Never raises for unreadable files.
bool AviationMapDataOutdated(const QString& AFolder, const QString& ADatabaseFileName,
                             TAviationLayerMask AMask);
// True, with the reason, when the file's members differ from the record,
// when it cannot be read, or when it has no record and is not an unchanged
// file of an older release. False for a missing file.
bool AviationMapDataEdited(const QString& AFileName, QString& AReason);
// Kept/aviation.edited.mapdata beside the file, or the first free one of
// aviation.edited.2.mapdata, aviation.edited.3.mapdata, ...
QString KeptAviationFileName(const QString& AFileName);
// Moves ANewFileName to AFileName. An edited AFileName is first moved to its
// kept name (AKeptFileName; AProblem then holds why), an unedited one is
// deleted. False with AProblem on any failed file operation; a copy kept in
// this call is moved back when the new file cannot be moved into place.
bool ReplaceAviationMapData(const QString& ANewFileName, const QString& AFileName, QString& AKeptFileName,
                            QString& AProblem);
// The user's pinned list (comma text) with the layers of ANewMask that
// AOldMask lacks and that the shipped list pins inserted next to their
// shipped neighbours; unchanged when AOldMask is empty or the user pinned no
// layer of APrefix. AAdded: the inserted keys, joined by ", ".
QString MergePinnedAviationLayers(const QString& APinned, const QString& AShippedPinned,
                                  const QString& APrefix, TAviationLayerMask AOldMask,
                                  TAviationLayerMask ANewMask, QString& AAdded);
