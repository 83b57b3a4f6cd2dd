#pragma once
// The import of X-Plane's nav.dat (navaids, ILS, marker beacons), fix.dat
// (fixes) and awy.dat (airways). All-or-nothing per run: every file is read
// into the importer's lists first, and only when all were read without a
// cancel do they replace the database's lists of their kinds.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "foundation/MapTypes.h"
#include "navimport/UImportBase.h"
#include "navimport/UImportNavData.h"

struct TXNavaid
{
    QString Ident, Region, Name, Airport, Runway, Kind;
    TLatLon Pos{};
    double Freq = 0, Range = 0, Elev = 0; // kHz for an NDB, MHz otherwise; NM; feet
};

struct TXLocalizer
{
    QString Airport, Runway, Ident;
    double Freq = 0;   // MHz
    double Course = 0; // true degrees, NaN for none
    bool IsILS = false;
    QString Where;     // file and line, for messages
};

struct TXMarker
{
    QString Airport, Runway, Kind;
    TLatLon Pos{};
    double Course = 0; // NaN for none
};

struct TXFix
{
    QString Ident;
    TLatLon Pos{};
};

// A navaid or fix under its airway key, with the rank that decides between
// entries of one key (en-route above terminal, a VOR above a DME).
struct TXPlace
{
    TLatLon Pos{};
    int Rank = 0;
};

struct TXPoint
{
    QString Ident;
    TLatLon Pos{};
};

struct TXLeg
{
    int A = 0, B = 0; // indexes into FPoints
};

class TXPlaneImport : public TImportBase
{
public:
    TXPlaneImport(TNavData& ANavData, const INodePtr& AMessages, const IProgressIndicatorPtr& AProgress);
    ~TXPlaneImport() override;

    void Import(const std::vector<TNavDataFile>& AFiles);

    // The runway end's true course made magnetic at its position, "001" to
    // "360"; false when the course is NaN or the end has no valid position.
    static bool MagneticCourseText(const INodePtr& ARunway, double ACourse, QString& AText);

private:
    // The run's steps
    bool ReadXPlaneFile(const TNavDataFile& AFile, QString& AText);
    // Reads the file and hands each data line (trimmed, not empty, before
    // "99") with its number from 1 to AOnLine; false when the file could not
    // be read or the user cancelled (the file then does not count as read).
    bool ReadDataLines(const TNavDataFile& AFile, const std::function<void(int, const QString&)>& AOnLine);
    // Every ProgressLines lines: the progress by the line's place in the
    // text, and whether the user cancelled.
    bool KeepGoing(qsizetype ALineIndex, qsizetype APosition, qsizetype ASize);
    void LineLeftOut(int ALineNumber, const QString& AReason, const QString& ALine);
    void ReportLeftOut();
    void UpdatePlace(const QString& AKey, const TLatLon& APos, int ARank);
    int PointIndexOf(const QString& AKey, const QString& AIdent, const TLatLon& APos);

    // nav.dat (UXPlaneImport_Navaids.cpp)
    void ReadNavaids(const TNavDataFile& AFile);
    void StoreNavaids();
    void StoreILS();

    // fix.dat and awy.dat (UXPlaneImport_Airways.cpp)
    void ReadFixes(const TNavDataFile& AFile);
    void ReadAirways(const TNavDataFile& AFile);
    void StoreFixes();
    void StoreAirways();
    void BuildAirwayChains(const QString& AName, const std::vector<TXLeg>& ALegs, int& ACount);

    int FStep = 0, FSteps = 0;
    int FNavaidFiles = 0, FFixFiles = 0, FAirwayFiles = 0;
    std::vector<TXNavaid> FVORs, FNDBs, FDMEs, FILSDmes;
    std::vector<TXLocalizer> FLocalizers;
    QHash<QString, double> FGlideSlopes;
    std::vector<TXMarker> FMarkers;
    std::vector<TXFix> FFixes;
    QHash<QString, TXPlace> FPlaces;
    std::vector<TXPoint> FPoints;
    QHash<QString, int> FPointIndex;
    std::map<QString, std::vector<TXLeg>> FLegs; // ordered by name: the order they are stored in
    QSet<QString> FLegKeys;
    int FOtherRecords = 0, FDuplicateLegs = 0, FUnresolvedLegs = 0, FNoCourse = 0;
    QString FFileName;
    int FMalformed = 0;
};
