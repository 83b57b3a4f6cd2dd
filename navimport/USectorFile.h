#pragma once
// Sector files of an outside ATC client (".sct", also packed in a zip): the
// VORs, NDBs, fixes, airports and runways of their sections read into a
// "Sector" element of lists, and the navaids the database lacks merged in.
// Nothing here takes the database's lock: the caller holds the writer lock
// around the merge.
#include "foundation/CorDOM.h"

#include <QString>
#include <QStringList>

class IProgressIndicator;
class TNavData;

// What a read gave: lines read into records, and bad lines passed over.
struct TSectorReadCounts
{
    int Records = 0;
    int BadLines = 0;
};

// Reads the lines into ASector (lists made once and reused). A line a record
// cannot be made of (too few fields, a position that is neither a number nor
// a hemisphere letter with degrees, minutes and seconds as in
// "N047.27.43.000" or "N47:27:29") is passed over, counted and logged (at
// most 1000 such lines per read, ASource naming the file). Numbers are read with a decimal
// point and written the same way.
void ParseSectorLines(const QStringList& ALines, const INodePtr& ASector, TSectorReadCounts& ACounts,
                      const QString& ASource);
// A new "Sector" element of the file (its byte-order mark chooses the
// encoding, else the ANSI code page). Raises when the file cannot be read.
INodePtr ReadSectorFile(const QString& AFileName, TSectorReadCounts& ACounts);
// A new "Sector" element of every entry of the zip, one after the other.
INodePtr ReadZippedSectorFiles(const QString& AFileName, TSectorReadCounts& ACounts);
// Appends the VORs, NDBs and fixes of ASector whose IDs the database lacks
// (compared as SearchDBForVORByID and its kin compare them, records added
// earlier in the merge included); the number appended. AProgress, when
// given, is told the share of records done.
int MergeSectorData(TNavData& ANavData, const INodePtr& ASector, IProgressIndicator* AProgress = nullptr);
