// The import driver on one file of any content: the first byte picks the
// name it is picked under (X-Plane's, OurAirports', the FAA's, the CIFP's,
// a zip), the rest is the file. Recognition and the import must end without
// a fault, and a file refused is reported.
#include "FuzzSupport.h"
#include "navdb/UNavData.h"
#include "navimport/UImportNavData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    static const char* const Names[] = {"nav.dat",      "earth_fix.dat", "awy.dat",      "apt.dat",
                                        "airports.csv", "runways.csv",   "navaids.csv",  "APT_BASE.csv",
                                        "NAV_BASE.csv", "FAACIFP18",     "CIFP_2412.zip", "APT_CSV.zip",
                                        "other.txt"};
    constexpr int NameCount = int(sizeof(Names) / sizeof(Names[0]));
    if (ASize < 1)
        return 0;
    const QString file = FuzzTempFile(Names[AData[0] % NameCount]);
    if (!FuzzWriteFile(file, FuzzInput(AData + 1, ASize - 1)))
        return 0;
    const TNavDataFile recognised = RecognizeNavDataFile(file);
    TNavData db;
    const INodePtr report = NewNode(QStringLiteral("Info"), ntElement);
    ImportNavDataFiles(db, {file}, report, nullptr);
    FuzzCheck(report->GetNodeList()->GetCount() > 0, "an import without a line in its report");
    FuzzCheck(recognised.Problem.isEmpty() || report->GetAttr(u"Error") == QLatin1String("-1"),
              "a refused file imported");
    return 0;
}
