// OurAirports' and the FAA's CSV tables, imported together: the first byte
// picks the set (OurAirports' airports, runways and apt.dat, or its navaids;
// the FAA's airport tables, or its navaids, fixes and airways), the rest is
// split at NUL bytes into the set's files. The CSV reader itself reads the
// whole input too.
#include "FuzzSupport.h"
#include "navdb/UNavData.h"
#include "navimport/UImportCSV.h"
#include "navimport/UImportNavData.h"
#include "navimport/UImportReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    static const std::vector<std::vector<const char*>> Sets = {
        {"airports.csv", "runways.csv", "apt.dat"},
        {"navaids.csv"},
        {"APT_BASE.csv", "APT_RWY.csv", "APT_RWY_END.csv", "ILS_BASE.csv", "ILS_GS.csv", "ILS_MKR.csv",
         "ILS_DME.csv"},
        {"NAV_BASE.csv", "FIX_BASE.csv", "AWY_SEG_ALT.csv"}};
    if (ASize < 1)
        return 0;
    const std::vector<const char*>& set = Sets[AData[0] % Sets.size()];
    const QByteArray input = FuzzInput(AData + 1, ASize - 1);
    const QList<QByteArray> parts = input.split('\0');
    QStringList files;
    for (size_t i = 0; i < set.size() && i < size_t(parts.size()); ++i) {
        const QString file = FuzzTempFile(set[i]);
        if (!FuzzWriteFile(file, parts[qsizetype(i)]))
            return 0;
        files.append(file);
    }
    TNavData db;
    ImportNavDataFiles(db, files, NewNode(QStringLiteral("Info"), ntElement), nullptr);

    TCSVRows rows;
    const QString missing = ParseCSV(DecodeText(parts[0]), {QStringLiteral("ident"), QStringLiteral("type")}, rows);
    FuzzCheck(missing.isEmpty() || rows.empty(), "rows of a table that lacks a column");
    for (const TCSVRow& row : rows)
        FuzzCheck(row.size() == 2, "a row without one cell per wanted column");
    return 0;
}
