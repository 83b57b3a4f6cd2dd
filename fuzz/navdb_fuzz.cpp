// The navigation database file: an archive of any content loads or is
// refused (the database then stays as it was); a database that loads saves,
// and what it saved loads and saves to the same members.
#include "FuzzSupport.h"
#include "foundation/CorZip.h"
#include "navdb/UNavData.h"
#include "navdb/UNavDataFile.h"

#include <QStringList>

namespace {

QByteArray Members(const QString& AFileName)
{
    IUnzipPtr unzip = NewUnzip();
    unzip->Open(AFileName);
    QStringList names;
    unzip->ListEntries(names);
    QByteArray all;
    for (const QString& name : names)
        all += name.toUtf8() + '\0' + unzip->ReadBytes(name, NavProceduresMaxBytes) + '\0';
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    const QString file = FuzzTempFile("input.navdb");
    FuzzCheck(FuzzWriteFile(file, FuzzInput(AData, ASize)), "the database file cannot be written");
    TNavData db;
    if (!db.LoadDatabase(file))
        return 0;
    db.Procedures();
    const QString first = FuzzTempFile("first.navdb"), second = FuzzTempFile("second.navdb");
    db.SaveDatabase(first);
    TNavData back;
    FuzzCheck(back.LoadDatabase(first), "a saved database does not load");
    back.SaveDatabase(second);
    FuzzCheck(Members(second) == Members(first), "a saved database loads back otherwise");
    return 0;
}
