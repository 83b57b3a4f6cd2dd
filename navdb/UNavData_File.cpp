// Loading and saving the navigation database file (the member formats are in
// UNavDataFile.cpp).
#include <QDir>
#include <memory>
#include <utility>

#include "foundation/CorDOMArena.h"
#include "foundation/CorZip.h"
#include "foundation/UExceptions.h"
#include "foundation/UFileSave.h"
#include "foundation/UFormat.h"
#include "foundation/ULogger.h"
#include "navdb/UNavData.h"
#include "navdb/UNavDataFile.h"
#include "navdb/UNavDataLock.h"

namespace {

QString ErrorMessage(const std::exception& E)
{
    if (const auto* e = dynamic_cast<const Exception*>(&E))
        return e->Message();
    return QString::fromLocal8Bit(E.what());
}

int CountOf(const INodePtr& AList)
{
    return AList->GetNodeList()->GetCount();
}

void LogBadLines(const QString& AFileName, const TNavFileReport& AReport)
{
    for (const TNavMemberReport& member : AReport.Members) {
        if (member.BadLines == 0)
            continue;
        const QString file = QDir::toNativeSeparators(AFileName);
        if (member.BadLines == 1)
            Log(FormatInv(
                u"WARNING: 1 line of %s in the navigation database \"%s\" could not be read and was "
                u"skipped.",
                {member.Member, file}));
        else
            Log(FormatInv(
                u"WARNING: %d lines of %s in the navigation database \"%s\" could not be read and were "
                u"skipped.",
                {member.BadLines, member.Member, file}));
        for (const QString& sample : member.BadSamples)
            Log(QStringLiteral("  ") + sample);
    }
}

} // namespace

// A database file read into a database of its own; Error says why not.
struct TNavDatabaseFileRead
{
    QString FileName;
    std::unique_ptr<TNavData> Staged; // null when the file could not be read
    TNavFileReport Report;
    QString Error; // the reason of a failed read (may be empty)
};

std::shared_ptr<TNavDatabaseFileRead> ReadNavDatabaseFile(const QString& FN)
{
    auto read = std::make_shared<TNavDatabaseFileRead>();
    read->FileName = FN;
    TNavFileReport& report = read->Report;
    // The start reads the database before any save of it: a temporary file
    // that a killed Save left beside it goes now (a save would remove it too).
    RemoveKilledSave(FN);
    try {
        IUnzipPtr unzip = NewUnzip();
        unzip->Open(FN);

        // Everything is read into a database of its own first, so that a file
        // that fails half way leaves the one it is loaded into whole.
        auto staged = std::make_unique<TNavData>();
        // The records stay together for the database's life: their nodes are
        // cut from slabs, with less overhead than from the heap.
        const cordom_arena::TParseScope arena;
        // The lines of a member; False when an optional member is missing.
        auto readMember = [&](const char* AMember, bool ANeeded, QStringList& ALines) {
            const QString name = QString::fromLatin1(AMember);
            if (!ANeeded && !unzip->Exists(name))
                return false;
            ALines = NavMemberLines(ReadNavMember(*unzip, name));
            return true;
        };
        auto newReport = [&](const char* AMember) -> TNavMemberReport& {
            TNavMemberReport& member = report.Members.emplace_back();
            member.Member = QString::fromLatin1(AMember);
            return member;
        };

        QStringList lines;
        readMember(NavMemberAirports, true, lines);
        staged->DB_Airports = NavReadAirports(lines, newReport(NavMemberAirports));
        readMember(NavMemberRunways, true, lines);
        NavReadRunways(lines, *staged, newReport(NavMemberRunways));
        readMember(NavMemberVORs, true, lines);
        staged->DB_VORs = NavReadVORs(lines, newReport(NavMemberVORs));
        readMember(NavMemberNDBs, true, lines);
        staged->DB_NDBs = NavReadNDBs(lines, newReport(NavMemberNDBs));
        readMember(NavMemberFIXes, true, lines);
        staged->DB_FIXes = NavReadFIXes(lines, newReport(NavMemberFIXes));
        readMember(NavMemberAirways, true, lines);
        staged->DB_Airways = NavReadAirways(lines, newReport(NavMemberAirways));
        if (readMember(NavMemberDMEs, false, lines))
            staged->DB_DMEs = NavReadDMEs(lines, newReport(NavMemberDMEs));
        if (readMember(NavMemberMarkers, false, lines))
            staged->DB_Markers = NavReadMarkers(lines, newReport(NavMemberMarkers));
        unzip->Close();
        read->Staged = std::move(staged);
    } catch (const std::exception& e) {
        read->Error = ErrorMessage(e);
    } catch (...) {
    }
    return read;
}

bool TNavData::LoadDatabase(const QString& FN, TNavFileReport* AReport)
{
    return LoadDatabase(ReadNavDatabaseFile(FN), AReport);
}

bool TNavData::LoadDatabase(const std::shared_ptr<TNavDatabaseFileRead>& ARead, TNavFileReport* AReport)
{
    const QString& FN = ARead->FileName;
    TNavFileReport& report = ARead->Report;
    bool loaded = false;
    if (TNavData* staged = ARead->Staged.get()) {
        // The old lists go with the staged database, which unpairs their
        // runway ends when it is freed. Download threads may be looking
        // airports up: they wait for the exchange.
        {
            TNavDataWriteLock writing;
            std::swap(DB_Airports, staged->DB_Airports);
            std::swap(DB_Runways, staged->DB_Runways);
            std::swap(DB_VORs, staged->DB_VORs);
            std::swap(DB_NDBs, staged->DB_NDBs);
            std::swap(DB_FIXes, staged->DB_FIXes);
            std::swap(DB_Airways, staged->DB_Airways);
            std::swap(DB_DMEs, staged->DB_DMEs);
            std::swap(DB_Markers, staged->DB_Markers);
            FProcedures->Clear();
            FProceduresRead = false;
            FFileName = FN;
            loaded = true;
        }
        ARead->Staged.reset();

        LogBadLines(FN, report);
        Log(FormatInv(
            u"Navigation database \"%s\" loaded: %d airports, %d runway ends, %d VORs, %d NDBs, %d fixes, "
            u"%d airways, %d DME stations, %d marker beacons; %d bad lines skipped.",
            {QDir::toNativeSeparators(FN), CountOf(DB_Airports), CountOf(DB_Runways), CountOf(DB_VORs),
             CountOf(DB_NDBs), CountOf(DB_FIXes), CountOf(DB_Airways), CountOf(DB_DMEs), CountOf(DB_Markers),
             report.BadLines()}));
    } else if (!ARead->Error.isEmpty())
        Log(FormatInv(
            u"WARNING: The navigation database \"%s\" could not be loaded; the database stays as it was: %s",
            {QDir::toNativeSeparators(FN), ARead->Error}));
    else
        Log(FormatInv(
            u"WARNING: The navigation database \"%s\" could not be loaded; the database stays as it was.",
            {QDir::toNativeSeparators(FN)}));
    if (AReport)
        *AReport = std::move(report);
    return loaded;
}

void TNavData::SaveDatabase(const QString& FN)
{
    // The procedures of the file about to be replaced must be in memory first.
    Procedures();
    QStringList procedureLines;
    FProcedures->SaveToStrings(procedureLines);
    const std::pair<const char*, QStringList> members[] = {
        {NavMemberAirports, NavAirportLines(DB_Airports)},
        {NavMemberRunways, NavRunwayLines(DB_Runways)},
        {NavMemberVORs, NavVORLines(DB_VORs)},
        {NavMemberNDBs, NavNDBLines(DB_NDBs)},
        {NavMemberFIXes, NavFIXLines(DB_FIXes)},
        {NavMemberAirways, NavAirwayLines(DB_Airways)},
        {NavMemberDMEs, NavDMELines(DB_DMEs)},
        {NavMemberMarkers, NavMarkerLines(DB_Markers)},
        {NavMemberProcedures, procedureLines},
    };

    // The archive is saved through the checked way (beside the target, renamed
    // over it when complete) only when Close is reached: a failure on the way
    // drops it, and the old file stays whole.
    IZipPtr zip = NewZip();
    zip->CreateZip(FN, true);
    for (const auto& [name, lines] : members) {
        const QByteArray bytes = NavMemberBytes(lines);
        zip->AddBytes(QString::fromLatin1(name), bytes.constData(), bytes.size());
    }
    zip->Close();
    FFileName = FN;
    Log(FormatInv(u"Navigation database saved to \"%s\".", {QDir::toNativeSeparators(FN)}));
}
