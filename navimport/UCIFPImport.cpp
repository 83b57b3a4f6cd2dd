/*
 * Replaces the procedures of the navigation database by those of one CIFP file. The codes of the
 * database's airports become the filter that the reader asks about each airport. The legs are
 * gathered in a local list and handed to the database only after both passes have succeeded, so an
 * early return leaves its procedures as they were. The reader's counts then become Info lines in
 * the messages and in the log.
 */
#include "navimport/UCIFPImport.h"

#include <QFileInfo>
#include <QSet>

#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"
#include "foundation/ULogger.h"
#include "navdb/UNavData.h"
#include "navimport/UCIFPReader.h"

namespace {

const QString LogPrefix = QStringLiteral("Import of the FAA's CIFP: ");

void AddReportLine(const INodePtr& AMessages, const QString& AKind, const QString& AText)
{
    AMessages->GetNodeList()->AddNew(AKind, ntElement)->SetAttr(u"Text", AText);
}

void AddInfoAndLog(const INodePtr& AMessages, const QString& AText)
{
    AddReportLine(AMessages, QStringLiteral("Info"), AText);
    Log(LogPrefix + AText);
}

} // namespace

bool ImportCIFP(TNavData& ANavData, const TNavDataFile& AFile, const INodePtr& AMessages,
                const IProgressIndicatorPtr& AProgress)
{
    // The progress indicator may be null here, so it is tested before use.
    if (AProgress)
        AProgress->UpdateProgress(0, QStringLiteral("Reading the FAA's procedures (CIFP)"));
    // The codes are stored in upper case and looked up in upper case, so the case used by either
    // side does not matter.
    QSet<QString> airports;
    const INodeCollectionPtr airportList = ANavData.DB_Airports->GetNodeList();
    for (int i = 0; i < airportList->GetCount(); ++i)
        airports.insert(airportList->GetItem(i)->GetAttr(u"ID").toUpper());
    const TCIFPKeepFunc keep = [&](const QString& AAirport) { return airports.contains(AAirport.toUpper()); };

    const QString name = QFileInfo(AFile.FileName).fileName();
    // ReadCIFP empties the list it is given before it reads a line. Passing the database's own
    // list would lose the old procedures when the file turns out to be unreadable or of another
    // kind.
    TProcedureList read;
    TCIFPReport report;
    try {
        // False also covers a zip without a FAACIFP18 entry: it delivers no lines, so no header is
        // ever recognised.
        if (!ReadCIFP(AFile.FileName, read, keep, report)) {
            AddReportLine(AMessages, QStringLiteral("Error"),
                          name + QStringLiteral(" is not imported: it is not the FAA's CIFP"));
            return false;
        }
    } catch (const Exception& e) {
        AddReportLine(AMessages, QStringLiteral("Error"),
                      name + QStringLiteral(" is not imported: it cannot be read (") + e.Message() + u')');
        Log(LogPrefix + AFile.FileName + QStringLiteral(" cannot be read: ") + e.Message());
        return false;
    }
    ANavData.Procedures().TakeFrom(read);

    AddInfoAndLog(
        AMessages,
        FormatInv(u"%s: the FAA's procedures (CIFP) of cycle %s, effective %s: %d approaches, departures "
                  u"and arrivals with %d legs at %d %s, in the place of the database's",
                  {name, report.Cycle, report.Effective, report.Procedures, report.Legs, report.Airports,
                   report.Airports == 1 ? QStringLiteral("airport") : QStringLiteral("airports")}));
    if (report.LeftOutAirports == 1)
        AddInfoAndLog(
            AMessages,
            QStringLiteral("1 airport of the CIFP is not in the database: its procedures are left out"));
    else if (report.LeftOutAirports > 1)
        AddInfoAndLog(AMessages,
                      FormatInv(u"%d airports of the CIFP are not in the database: their procedures are "
                                u"left out",
                                {report.LeftOutAirports}));
    if (report.Unnamed == 1)
        AddInfoAndLog(AMessages, QStringLiteral("1 procedure record of the CIFP is left out: it names no airport "
                                                "or no procedure"));
    else if (report.Unnamed > 1)
        AddInfoAndLog(AMessages,
                      FormatInv(u"%d procedure records of the CIFP are left out: they name no airport or no "
                                u"procedure",
                                {report.Unnamed}));
    // The list stops at MaxUnresolvedNamed entries while the count goes on, so with 70 unresolved
    // legs the message says 70 and names 50.
    const QString fixes = report.UnresolvedFixes.join(QStringLiteral("; "));
    if (report.Unresolved == 1)
        AddInfoAndLog(
            AMessages,
            FormatInv(u"1 leg ends at a fix whose place the CIFP does not give (%s): it is kept without it",
                      {fixes}));
    else if (report.Unresolved > 1)
        AddInfoAndLog(AMessages,
                      FormatInv(u"%d legs end at a fix whose place the CIFP does not give (%s): they are "
                                u"kept without it",
                                {report.Unresolved, fixes}));
    return true;
}

bool ImportCIFPFiles(TNavData& ANavData, const std::vector<TNavDataFile>& AFiles, const INodePtr& AMessages,
                     const IProgressIndicatorPtr& AProgress)
{
    // The test for an empty list must come first, since back() of an empty vector is undefined.
    // With no files the result is false and no message is added.
    return !AFiles.empty() && ImportCIFP(ANavData, AFiles.back(), AMessages, AProgress);
}
