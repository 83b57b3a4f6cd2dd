#pragma once
// The navigation database: every airport, runway end, VOR, NDB, fix, DME
// station, marker beacon and airway as an element of the document model, in
// one list element per record kind, plus the terminal procedures and the
// user's alert list.
//
// Every attribute value of a record is text; numbers are decimal text with a
// point and are parsed only when needed (a value that does not parse counts
// as 0). A position of exactly (0, 0) means "no position".
//
// Lists and their record elements:
//   DB_Airports "AirportList" / "Airport" (sorted by ID, ordinally; the
//               airport's children are its runway ends)
//   DB_Runways  "RunwayList"  / "Runway" (one element per end; the data
//               pointer of a paired end is the INode* of the other end,
//               not counted and not owned)
//   DB_VORs     "VORList"     / "VOR"
//   DB_NDBs     "NDBList"     / "NDB"
//   DB_FIXes    "FIXList"     / "FIX"
//   DB_DMEs     "DMEList"     / "DMEStation"
//   DB_Markers  "MarkerList"  / "Marker"
//   DB_Airways  "AirwayList"  / "Airway" (children: its fixes in flying order)
//   DB_Alerts   "AlertList"   / the alert windows' elements
//
// The main thread alone changes the database. The loader thread fills the
// lists once before the main thread uses them; download threads look
// airports up under TNavDataReadLock (navdb/UNavDataLock.h), and the
// operations below that replace or re-sort lists (LoadDatabase,
// ClearAllData, AddAirport) hold its writer lock.
#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/CorDOM.h"
#include "foundation/MapTypes.h"
#include "foundation/UProgressIntf.h"
#include "navdb/UProcedures.h"

struct TNavDatabaseFileRead;
struct TNavFileReport;

class TNavData
{
public:
    // Creates the nine empty lists and the empty procedure list.
    TNavData();
    // Releases the lists (alerts and airways first, airports last) and the
    // procedures.
    ~TNavData();
    TNavData(const TNavData&) = delete;
    TNavData& operator=(const TNavData&) = delete;

    // The database file last loaded or saved successfully; empty until then.
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& AFileName) { FFileName = AFileName; }
    // The page of the database list window that was active when it closed.
    int DatabaseIndex() const { return FDatabaseIndex; }
    void SetDatabaseIndex(int AIndex) { FDatabaseIndex = AIndex; }

    // The terminal procedures. After a database file was loaded, the first
    // use reads its member "procedures.dat"; a file that cannot be read gives
    // an empty list (never an exception), and reading is not tried again
    // until the next load.
    TProcedureList& Procedures();

    // Removes every navigation record and the procedures; the file name, the
    // list window's page and the alerts stay.
    void ClearAllData();

    // ---- the database file (UNavData_File.cpp, formats in UNavDataFile.h) ----

    // Replaces the records by those of the zip archive FN. Every member is
    // read into new lists first, and the lists are replaced together only
    // when every needed member was read ("dmes.dat" and "markers.dat" may be
    // missing and give empty lists); the procedures are then read on first
    // use. False, with the database, FileName and procedures left as they
    // were, when the file is missing, is no zip archive, lacks a needed member
    // or a member cannot be read. Bad lines are skipped, counted and logged;
    // AReport, when given, receives what each member gave. Never raises.
    bool LoadDatabase(const QString& FN, TNavFileReport* AReport = nullptr);
    // The same with the file read before by ReadNavDatabaseFile (the read is
    // spent then).
    bool LoadDatabase(const std::shared_ptr<TNavDatabaseFileRead>& ARead, TNavFileReport* AReport = nullptr);
    // Writes the whole database (procedures included, read from the current
    // file first) to FN: into a temporary file beside it that replaces FN
    // only when complete. A failure raises and leaves FN and FileName as they
    // were; on success FileName becomes FN.
    void SaveDatabase(const QString& FN);

    // Adds an airport that the user entered. Its ID is stored trimmed and
    // upper-cased (the form FindAirport looks for); the airport list stays
    // sorted. False, and nothing added, when the ID is empty or an airport
    // with that ID exists.
    bool AddAirport(const INodePtr& AnAirport);

    // Appends a runway end to DB_Runways and, when its airport (by ID) is in
    // the database, to the airport's children, and pairs it with the other
    // end of the same runway when that end is already there (each gets the
    // other as its data pointer). With AComputeHeadings (reading the
    // database file), an end without TrueHeading gets the azimuth towards
    // the other end, and the other end the opposite direction; nothing is
    // computed when either end has no position.
    void AddRunwayEnd(const INodePtr& ARunway, bool AComputeHeadings);

    // ---- PMDG waypoint files (UNavData_PMDG.cpp) ----

    // Imports the PMDG files among AFiles, each found by its name without
    // folder ignoring ASCII case (the first match; one that does not exist is
    // passed over): the fixes of "wpNavFIX.txt", the VORs and NDBs of
    // "wpNavAID.txt", the runway ends of "wpNavAPT.txt" (the airports lose
    // their old ends and the new ones are paired) and the airways of
    // "wpNavRTE.txt". Each file read to its end replaces the records of its
    // kind; a cancelled file changes nothing, and the files after it are not
    // read. Lines that give no record (no identifier, no position, too few
    // fields) are skipped, counted in the report and logged. Each file adds
    // its report lines ("Info" elements with "Text") to AMessages. Progress
    // goes to AProgress in five steps. A file that cannot be read raises; the
    // files before it stay imported.
    void DBImportNavDataFiles(const QStringList& AFiles, const INodePtr& AMessages,
                              const IProgressIndicatorPtr& AProgress);

    // ---- queries by identifier ----

    // The airport whose ID equals ICAO upper-cased (the first of equal IDs),
    // found by halving the sorted airport list; null when none or ICAO empty.
    INodePtr FindAirport(const QString& ICAO) const;
    // A new "Airport" element copying ID, Type ("Airport"), Name, City,
    // Country, Lat and Lon of the first airport with that ID (upper-cased)
    // that has a position; ALatLon, when given, receives the position. Null,
    // ALatLon untouched, when AnID is empty or no airport qualifies.
    INodePtr SearchDBForAirportByID(const QString& AnID, TLatLon* ALatLon = nullptr) const;
    // The first stored VOR, NDB or fix whose ID equals AValue ignoring the
    // case of ASCII letters; null when none.
    INodePtr SearchDBForVORByID(const QString& AValue) const;
    INodePtr SearchDBForNDBByID(const QString& AValue) const;
    INodePtr SearchDBForFIXByID(const QString& AValue) const;
    // The airport copy, else the VOR, NDB or fix of that identifier.
    INodePtr FindMapFeatureByID(const QString& AnID) const;

    // ---- queries by text ----

    // A new "SearchResults" element with the matching airports, VORs, NDBs
    // and fixes, in this order. A record matches when its attribute values,
    // joined by blanks and upper-cased, contain ASearchFor upper-cased; an
    // empty text matches nothing.
    INodePtr RetrieveNavFeatures(const QString& ASearchFor) const;
    // Append the matching records of one list to AList's children and answer
    // the number of AList's children afterwards; 0 for a null AList.
    int RetrieveAirports(const INodePtr& AList, const QString& ASearchFor) const;
    int RetrieveVORs(const INodePtr& AList, const QString& ASearchFor) const;
    int RetrieveNDBs(const INodePtr& AList, const QString& ASearchFor) const;
    int RetrieveFIXes(const INodePtr& AList, const QString& ASearchFor) const;

    // ---- queries by distance (NM on the sphere of radius 3440.07 NM) ----

    // Appends the airports, VORs, NDBs and fixes near ASearchFor to
    // AResult's children. Airports and VORs count as near within
    // max(ADistance, 5) NM, NDBs and fixes within ADistance.
    void FindNearest(const INodePtr& AResult, const TLatLon& ASearchFor, double ADistance) const;
    void FindNearestAirports(const INodePtr& AResult, const TLatLon& ASearchFor, double ADistance) const;
    void FindNearestVORS(const INodePtr& AResult, const TLatLon& ASearchFor, double ADistance) const;
    void FindNearestNDBs(const INodePtr& AResult, const TLatLon& ASearchFor, double ADistance) const;
    void FindNearestFIXes(const INodePtr& AResult, const TLatLon& ASearchFor, double ADistance) const;

    INodePtr DB_Airports;
    INodePtr DB_Runways;
    INodePtr DB_VORs;
    INodePtr DB_NDBs;
    INodePtr DB_FIXes;
    INodePtr DB_DMEs;
    INodePtr DB_Markers;
    INodePtr DB_Airways;
    INodePtr DB_Alerts;

private:
    void ReadProcedures();

    QString FFileName;
    int FDatabaseIndex = 0;
    std::unique_ptr<TProcedureList> FProcedures;
    bool FProceduresRead = true;
};

// The first half of LoadDatabase: the file read into lists of a database of
// their own, which no other database shares, so that it may run on any
// thread while the database it is meant for is in use. Logs nothing and never
// raises: a failure is reported when the read is loaded.
std::shared_ptr<TNavDatabaseFileRead> ReadNavDatabaseFile(const QString& FN);

// The one navigation database of the program; the application sets it when
// it creates the database and clears it when it frees it.
extern TNavData* NavData;

// The record's position from its Lat and Lon attributes (a missing or
// unparsable value gives 0 for that coordinate).
TLatLon GetNodeLatLon(const INodePtr& ANode);
// The distance in NM between two records on the WGS-84 ellipsoid.
float NodeDistance(const INodePtr& ANode1, const INodePtr& ANode2);
// True when the record lies within ADistance NM of APoint (great circle on
// the sphere of radius 3440.07 NM), the limit included.
bool NodeWithinDistance(const INodePtr& ANode, const TLatLon& APoint, double ADistance);
// The name of the other end of a runway: 09 L gives 27R, 36 C gives 18C;
// empty when ARwyNo is no whole number or is negative.
QString ReciprocalRunwayName(const QString& ARwyNo, const QString& ARwyOrd);
// Ordinal, case-sensitive comparison of the records' ID values.
int CompareNodeIDs(const INodePtr& ANode1, const INodePtr& ANode2);
// "Minute", "Clock", "Distance", "Altitude", else "Unknown".
QString AlertTypeName(int AType);
// The one-line description of an alert ("20 min", "1430Z", "50 NM",
// "5000ft MSL Climbing"); empty for an unknown type.
QString AlertDescription(const INodePtr& AAlert);
