// The members of the navigation database one by one, without the archive:
// any text reads (bad lines counted), and the records read are written and
// read back to the same lines. The first byte picks the member.
#include "FuzzSupport.h"
#include "navdb/UNavData.h"
#include "navdb/UNavDataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    if (ASize < 1)
        return 0;
    const int member = AData[0] % 8;
    const QStringList lines = NavMemberLines(FuzzInput(AData + 1, ASize - 1));
    // Reads the lines as the member, and gives the lines its records write.
    const auto readAndWrite = [member](const QStringList& ALines) {
        TNavMemberReport report;
        switch (member) {
        case 0:
            return NavAirportLines(NavReadAirports(ALines, report));
        case 1: {
            TNavData db;
            NavReadRunways(ALines, db, report);
            return NavRunwayLines(db.DB_Runways);
        }
        case 2:
            return NavVORLines(NavReadVORs(ALines, report));
        case 3:
            return NavNDBLines(NavReadNDBs(ALines, report));
        case 4:
            return NavFIXLines(NavReadFIXes(ALines, report));
        case 5:
            return NavAirwayLines(NavReadAirways(ALines, report));
        case 6:
            return NavDMELines(NavReadDMEs(ALines, report));
        default:
            return NavMarkerLines(NavReadMarkers(ALines, report));
        }
    };
    // The first save may change records (a character that the code page
    // lacks becomes "?"); from then on a save and a load change nothing.
    QStringList written = readAndWrite(NavMemberLines(NavMemberBytes(readAndWrite(lines))));
    QStringList again = readAndWrite(NavMemberLines(NavMemberBytes(written)));
    // The readers that sort by line sort the written lines, whose fields are
    // trimmed, and may so give the same records in another order.
    if (member != 1 && member != 5 && member != 7) {
        written.sort();
        again.sort();
    }
    FuzzCheck(again == written, "written records read back otherwise");
    return 0;
}
