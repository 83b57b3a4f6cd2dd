#pragma once
// The FAA's terminal procedures (departures, arrivals, approaches) from its
// Coded Instrument Flight Procedures file "FAACIFP18": fixed-column ARINC 424
// records, read in two passes. The first pass collects the header and the
// position of every point a leg can name, and each airport's magnetic
// variation; the second turns every primary procedure record into a
// TProcedureLeg. Columns are counted from 1, as ARINC 424 counts them.
#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

#include "navdb/UProcedures.h"

struct TPlace
{
    double Lat = 0; // degrees
    double Lon = 0;
};

// What one read produced.
struct TCIFPReport
{
    QString Cycle;               // the header's data cycle, four digits
    QString Effective;           // the header's effective date, "28 Nov 2024"
    int Records = 0;             // standard records seen by the first pass
    int Legs = 0;                // legs of the procedure list after the second pass
    int Airports = 0;            // airports of the procedure list
    int Procedures = 0;          // procedures of the procedure list
    int LeftOutAirports = 0;     // airports the keep test refused
    int Unresolved = 0;          // legs whose named fix has no position
    int Unnamed = 0;             // procedure records without an airport or procedure identifier
    QStringList UnresolvedFixes; // the first MaxUnresolvedNamed of them: airport, procedure, fix
};

inline constexpr int MaxUnresolvedNamed = 50;

// Which airports' procedures to read (an empty function keeps all).
using TCIFPKeepFunc = std::function<bool(const QString& AAirport)>;
using TCIFPLineProc = std::function<void(const QString& ALine)>;
// Calls its argument once for every line of the data, in order; it can run
// more than once and delivers the same lines each time.
using TCIFPLineSource = std::function<void(const TCIFPLineProc& AOnLine)>;

// "N47261234" (2 degree digits) or "W122183456" (3): degrees, minutes,
// seconds and hundredths of seconds; south and west negative. No range test.
bool ParseCIFPCoordinate(QStringView AText, double& ADegrees);
// The trimmed text as a whole number divided by 10; NaN when not a number.
double ParseTenths(QStringView AText);

class TCIFPReader
{
public:
    // AProcedures receives the legs and is not owned.
    TCIFPReader(TProcedureList& AProcedures, TCIFPKeepFunc AKeep);
    virtual ~TCIFPReader();
    TCIFPReader(const TCIFPReader&) = delete;
    TCIFPReader& operator=(const TCIFPReader&) = delete;

    // The header and the points of one line.
    void FirstPass(const QString& ALine);
    // The leg of one procedure record; the legs wait, grouped by airport,
    // until AddLegs.
    void SecondPass(const QString& ALine);
    // Appends the waiting legs to the procedure list, each airport's legs
    // together in file order, airports in the order they were first met: the
    // list's index knows an airport by one run of legs, so an airport whose
    // records resume after another airport's would otherwise lose its first run.
    void AddLegs();

    // The key's place becomes the position when both texts parse (a later
    // record replaces an earlier one).
    void AddPlace(const QString& AKey, QStringView ALat, QStringView ALon);
    // The place of a point a leg names, by the point's section and subsection,
    // with the fallbacks of terminal waypoints and NDBs (any airport of the
    // region, then the en-route one).
    bool FindPlace(const QString& AAirport, QStringView AIdent, QStringView ARegion, QChar ASection,
                   QChar ASubsection, TPlace& APlace) const;

    bool IsCIFP() const { return FIsCIFP; }
    TCIFPReport& Report() { return FReport; }
    int LeftOutCount() const { return static_cast<int>(FLeftOut.size()); }
    // The variation stored for an airport, east positive; 0 when none.
    double Variation(const QString& AAirport) const { return FVariations.value(AAirport, 0.0); }

private:
    bool KeepAirport(const QString& AAirport);
    void AddLeg(TProcedureLeg&& ALeg);

    QHash<QString, TPlace> FPlaces;     // by place key, case kept
    QHash<QString, double> FVariations; // by airport
    QHash<QString, bool> FKept;         // keep answer per airport, asked once
    QHash<QString, bool> FLeftOut;      // airports refused
    bool FIsCIFP = false;
    TCIFPReport FReport;
    TProcedureList& FProcs;
    TCIFPKeepFunc FKeep;
    QHash<QString, int> FLegGroupOf;                    // airport in ASCII upper case -> index in FLegGroups
    std::vector<std::vector<TProcedureLeg>> FLegGroups; // waiting legs by airport
};

// Both passes over the source's lines into AProcedures (emptied first).
// True when the header named the FAA's CIFP; AReport is filled either way.
bool ReadPasses(const TCIFPLineSource& ASource, TProcedureList& AProcedures, const TCIFPKeepFunc& AKeep,
                TCIFPReport& AReport);
// ReadPasses over a file FAACIFP18, or over the entry FAACIFP18 (in any
// folder, any case) of a zip file; a zip without one gives no lines. Raises
// EInOutError when the file cannot be read.
bool ReadCIFP(const QString& AFileName, TProcedureList& AProcedures, const TCIFPKeepFunc& AKeep,
              TCIFPReport& AReport);
// The lines of a Windows-1252 stream, ended by CR, LF or CR LF, read in
// blocks of 64 KiB; a read error raises EInOutError.
void ReadCIFPLines(QIODevice& AStream, const TCIFPLineProc& AOnLine);
