// PMDG waypoint files: a file of any content imports (bad lines skipped and
// counted) or raises; the imported database saves and loads back. The first
// byte picks the file.
#include "FuzzSupport.h"
#include "navdb/UNavData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    if (ASize < 1)
        return 0;
    static const char* const names[] = {"wpNavFIX.txt", "wpNavAID.txt", "wpNavAPT.txt", "wpNavRTE.txt"};
    const QString file = FuzzTempFile(names[AData[0] % 4]);
    FuzzCheck(FuzzWriteFile(file, FuzzInput(AData + 1, ASize - 1)), "the PMDG file cannot be written");
    TNavData db;
    const INodePtr messages = NewNode(QStringLiteral("Messages"), ntElement);
    try {
        db.DBImportNavDataFiles({file}, messages, nullptr);
    } catch (const Exception&) {
        QFile::remove(file);
        return 0;
    }
    QFile::remove(file);
    const QString saved = FuzzTempFile("pmdg.navdb");
    db.SaveDatabase(saved);
    TNavData back;
    FuzzCheck(back.LoadDatabase(saved), "an imported database does not load back");
    return 0;
}
