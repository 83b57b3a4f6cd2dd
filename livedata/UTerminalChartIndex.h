#pragma once
// The FAA's digital terminal-procedure publication: which 28-day cycle is
// current, the cycle's index file "d-tpp_Metafile.xml" read into a table of
// charts by airport ident, the chart kinds' names and order, the country
// codes the FAA charts, and which approach charts serve a runway.
//
// Pure computation on texts and dates: no files, no threads, no locks.
//
// The index comes from the network and its PDF names become local file
// names and parts of addresses, so a record whose PDF name is not a plain
// file name (IsSafeChartPdfName) is dropped when the index is read.
#include "foundation/UDateTime.h"

#include <QHash>
#include <QString>
#include <QVector>

struct TTerminalChart
{
    // The kind code as the index gives it ("APD", "IAP", "DP", ...).
    QString Code;
    // The title (an approach's names its runway after "RWY ").
    QString Name;
    // The PDF's file name on the FAA's server, as the index gives it.
    QString PdfName;
};
using TTerminalChartArray = QVector<TTerminalChart>;

// The cycle's name (four digits) of a UTC time; FirstDay is the date of the
// cycle's first day, NextFirstDay the next cycle's (FirstDay + 28). A cycle
// begins at 09:01 UTC of its first day.
QString ChartCycle(TDateTime AUtcTime, TDateTime& FirstDay, TDateTime& NextFirstDay);
QString ChartCycle(TDateTime AUtcTime);

// True when the trimmed code is one of the countries whose airports the FAA
// charts (US, PR, VI, GU, AS, MP, UM), ignoring case.
bool IsUSCountryCode(const QString& ACode);

// The order class of a kind code: 0 diagram, 1 approaches, 2 departures,
// 3 arrivals, 4 minimums, 5 everything else.
int ChartKindOrder(const QString& ACode);
// "Airport diagram", "Approach", ... or the code itself for other kinds.
QString ChartKindName(const TTerminalChart& AChart);

// True when the chart is an approach chart (IAP) of the runway ("9L", "09L",
// "27"): its title names "RWY " and the runway, with or without a leading
// zero, not followed by a digit or a letter.
bool ChartMatchesRunway(const TTerminalChart& AChart, const QString& ARunway);

// A PDF name that may become a local file name and a part of an address:
// letters, digits, "_", "." and "-", not starting with ".", ending in ".pdf"
// (any case), at most 200 characters.
bool IsSafeChartPdfName(const QString& APdfName);

class TTerminalChartIndex
{
public:
    // Reads a whole index text, replacing the table; false (and an empty
    // table) when it has no root "<digital_tpp". One forward scan.
    bool Load(const QString& AXml);
    // The charts of an airport by its FAA or ICAO ident (trimmed, any case);
    // empty when unknown.
    TTerminalChartArray ChartsOf(const QString& AIdent) const;

    const QString& Cycle() const { return FCycle; }
    const QString& ValidFrom() const { return FFrom; }
    const QString& ValidTo() const { return FTo; }
    // Airports read with at least one chart.
    int AirportCount() const { return FAirports; }
    // Records left out by the last Load because their PDF name is no plain
    // file name.
    int UnsafeRecords() const { return FUnsafe; }

private:
    QString FCycle;
    QString FFrom;
    QString FTo;
    QHash<QString, TTerminalChartArray> FCharts;
    int FAirports = 0;
    int FUnsafe = 0;
};
