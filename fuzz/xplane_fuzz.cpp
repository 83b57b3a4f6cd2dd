// X-Plane's nav.dat, fix.dat and awy.dat (the first byte picks which; the
// rest is the file after a header of a known version), imported into an
// empty database; the records imported are written as the database writes
// them and read back to the same lines.
#include "FuzzSupport.h"
#include "navdb/UNavData.h"
#include "navdb/UNavDataFile.h"
#include "navimport/UImportNavData.h"

namespace {

// The member's lines as written, read back and written again: the same.
void CheckRoundTrip(const QStringList& AWritten, const std::function<QStringList(const QStringList&)>& AReadWrite)
{
    QStringList written = AWritten;
    QStringList again = AReadWrite(NavMemberLines(NavMemberBytes(written)));
    // The first save may change records (a character that the code page
    // lacks becomes "?"); from then on a save and a load change nothing.
    written = again;
    again = AReadWrite(NavMemberLines(NavMemberBytes(written)));
    written.sort();
    again.sort();
    FuzzCheck(again == written, "imported records read back otherwise");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    struct TKind
    {
        const char* Name;
        const char* Header;
    };
    static const TKind Kinds[] = {{"nav.dat", "I\n1150 Version\n"}, {"nav.dat", "I\n810 Version\n"},
                                  {"fix.dat", "I\n1101 Version\n"}, {"fix.dat", "I\n600 Version\n"},
                                  {"awy.dat", "I\n1100 Version\n"}, {"awy.dat", "I\n640 Version\n"}};
    if (ASize < 1)
        return 0;
    const TKind& kind = Kinds[AData[0] % 6];
    const QString file = FuzzTempFile(kind.Name);
    if (!FuzzWriteFile(file, QByteArray(kind.Header) + FuzzInput(AData + 1, ASize - 1)))
        return 0;
    TNavData db;
    ImportNavDataFiles(db, {file}, NewNode(QStringLiteral("Info"), ntElement), nullptr);
    TNavMemberReport report;
    CheckRoundTrip(NavVORLines(db.DB_VORs), [&](const QStringList& L) { return NavVORLines(NavReadVORs(L, report)); });
    CheckRoundTrip(NavNDBLines(db.DB_NDBs), [&](const QStringList& L) { return NavNDBLines(NavReadNDBs(L, report)); });
    CheckRoundTrip(NavDMELines(db.DB_DMEs), [&](const QStringList& L) { return NavDMELines(NavReadDMEs(L, report)); });
    CheckRoundTrip(NavFIXLines(db.DB_FIXes),
                   [&](const QStringList& L) { return NavFIXLines(NavReadFIXes(L, report)); });
    return 0;
}
