#pragma once
// The members of the navigation database file: a zip archive of text members,
// one record per line, its fields separated by ":".
//
//   airports.dat  ID:Name:City:Country:Lat:Lon:Disabled
//   runways.dat   ID:RwyNo:RwyOrd:Len:Elev:Lat:Lon:Bearing:Freq:LOC
//                 [:TrueHeading[:GlideSlope[:Displaced[:ILSDme[:Width]]]]]
//   vors.dat      ID:Freq:Lat:Lon:Name:Class:DME
//   ndbs.dat      ID:Freq:Lat:Lon:Name
//   fixes.dat     ID:Lat:Lon[:Name]
//   airways.dat   airway ID:sequence from 0:fix ID:Lat:Lon
//   dmes.dat      ID:Freq:Lat:Lon:Name:Type:Channel:Elev
//   markers.dat   Airport:RwyName:Type:Lat:Lon:TrueHeading:ID
//   procedures.dat  the procedure store's own lines
//
// Text is Windows-1252 with CR LF after every line; a member with characters
// the code page lacks is written as UTF-8 behind its byte-order mark. A
// reader follows a UTF-8 or UTF-16 byte-order mark when there is one (else
// Windows-1252) and takes CR, LF and CR LF as line ends. Fields are
// trimmed of blanks and control characters; values are kept as text.
//
// The readers never stop at a bad line: a line with too few fields is
// skipped and counted in the member's report; a line that is empty after
// trimming is no record and is not counted. A ":" at the end of a line adds
// no field; where a record ends in a value the writer may leave empty (a
// runway end's LOC, a fix's Lon), the readers of runways, VORs, NDBs, fixes
// and airways count such a ":" for the empty field after it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "foundation/CorDOM.h"

class IUnzip;
class TNavData;

// The largest member that the reader takes, in bytes unpacked and in lines.
// The members of a world database have a few MB and some 100,000 lines; a
// record in memory costs some hundred bytes, far more than its line, so the
// lines are what is counted. The procedures' member is larger and its legs
// are smaller in memory.
inline constexpr qint64 NavMemberMaxBytes = qint64(64) * 1024 * 1024;
inline constexpr qint64 NavMemberMaxLines = 2000000;
inline constexpr qint64 NavProceduresMaxBytes = qint64(256) * 1024 * 1024;
inline constexpr qint64 NavProceduresMaxLines = 4000000;

// The member names, in the order the writer puts them into the archive.
inline constexpr const char* NavMemberAirports = "airports.dat";
inline constexpr const char* NavMemberRunways = "runways.dat";
inline constexpr const char* NavMemberVORs = "vors.dat";
inline constexpr const char* NavMemberNDBs = "ndbs.dat";
inline constexpr const char* NavMemberFIXes = "fixes.dat";
inline constexpr const char* NavMemberAirways = "airways.dat";
inline constexpr const char* NavMemberDMEs = "dmes.dat";
inline constexpr const char* NavMemberMarkers = "markers.dat";
inline constexpr const char* NavMemberProcedures = "procedures.dat";

// What reading one member gave.
struct TNavMemberReport
{
    QString Member;         // "runways.dat"
    int Lines = 0;          // lines of the member, empty ones included
    int Records = 0;        // records made
    int BadLines = 0;       // lines skipped because they could not be read
    QStringList BadSamples; // the first few of them, as "line 12: <text>"
};

// What reading a database file gave, member by member in reading order.
struct TNavFileReport
{
    std::vector<TNavMemberReport> Members;
    // The bad lines of all members together.
    int BadLines() const;
    // The report of a member, or null when it was not read.
    const TNavMemberReport* Find(const QString& AMember) const;
};

// ---- member text ----

// The bytes of a member of an open archive. Raises EZipException when it is
// missing, damaged or larger than AMaxBytes unpacked, and EInOutError when it
// has more than AMaxLines lines (refused before a line is made).
QByteArray ReadNavMember(IUnzip& AZip, const QString& AMember, qint64 AMaxBytes = NavMemberMaxBytes,
                         qint64 AMaxLines = NavMemberMaxLines);
// The lines of a member's bytes (see above for code page and line ends); a
// final line end gives no empty last line.
QStringList NavMemberLines(const QByteArray& ABytes);
// The bytes of a member: every line in Windows-1252 followed by CR LF; a
// member with a character the code page lacks, or whose bytes would then
// begin like a byte-order mark, is written in UTF-8 behind the UTF-8 mark
// instead, so that it reads back the same.
QByteArray NavMemberBytes(const QStringList& ALines);
// The fields of a line, trimmed; "a::b" has an empty middle field, a ":" at
// the end adds no field.
QStringList NavLineFields(const QString& ALine);
// A record's fields joined by ":". A ":" or line break inside a value would
// move the fields after it when read back, so each becomes a blank.
QString NavJoinFields(const QStringList& AFields);

// ---- writers: the lines of one list ----

QStringList NavAirportLines(const INodePtr& AList);
// An end without a partner (no data pointer) keeps its TrueHeading in field
// 11; a paired end leaves it empty, since the reader computes it from the
// thresholds.
QStringList NavRunwayLines(const INodePtr& AList);
QStringList NavVORLines(const INodePtr& AList);
QStringList NavNDBLines(const INodePtr& AList);
// The fix name goes into field 4 when the fix has one.
QStringList NavFIXLines(const INodePtr& AList);
QStringList NavAirwayLines(const INodePtr& AList);
QStringList NavDMELines(const INodePtr& AList);
QStringList NavMarkerLines(const INodePtr& AList);

// ---- readers: a new list element from the lines of one member ----

// Sorted by line (ASCII case ignored), then stably by ID (ordinal), the order
// the airport search relies on. A line needs six fields and an ID of 3 or 4
// characters.
INodePtr NavReadAirports(const QStringList& ALines, TNavMemberReport& AReport);
// Appends the runway ends to ATarget's DB_Runways in file order, pairing them
// against ATarget's airports and computing TrueHeading where an end of a
// pair has none. A line needs ten fields.
void NavReadRunways(const QStringList& ALines, TNavData& ATarget, TNavMemberReport& AReport);
// Sorted by line; a line needs four fields.
INodePtr NavReadVORs(const QStringList& ALines, TNavMemberReport& AReport);
INodePtr NavReadNDBs(const QStringList& ALines, TNavMemberReport& AReport);
// Sorted by line; a line needs three fields.
INodePtr NavReadFIXes(const QStringList& ALines, TNavMemberReport& AReport);
// In file order; a line needs five fields. A line starts a new airway when its
// sequence is 0 (or no number) or its airway name differs from the previous
// line's; every later fix of an airway gets Dist, the leg from the previous
// fix in whole NM.
INodePtr NavReadAirways(const QStringList& ALines, TNavMemberReport& AReport);
// Sorted by line; a line needs four fields.
INodePtr NavReadDMEs(const QStringList& ALines, TNavMemberReport& AReport);
// In file order; a line needs five fields.
INodePtr NavReadMarkers(const QStringList& ALines, TNavMemberReport& AReport);
