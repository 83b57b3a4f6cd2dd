// The web feeds (VATSIM and IVAO JSON, ADS-B "ac" lists, OpenSky states)
// and their conversion into the network data text, read back by the
// network text reader: whatever a feed holds, only the two section lines of
// the converted text begin with "!", every client line has its 41 fields,
// and the reader finds no more clients than lines were written.
#include "FuzzSupport.h"
#include "foundation/UExceptions.h"
#include "foundation/UStrUtils.h"
#include "livedata/UFeedConverters.h"
#include "livedata/UNetworkDataText.h"
#include "livedata/UOnlineNetworks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    QString text;
    try {
        text = JsonFeedToWhazzup(QString::fromUtf8(FuzzInput(AData, ASize)), QStringLiteral("Net"));
    } catch (const EConvertError&) {
        return 0; // a VATSIM or IVAO list entry that is no object
    }
    if (text.isEmpty())
        return 0;
    const TStrArray lines = SplitLines(text);
    int clientLines = 0;
    bool inClients = false;
    for (const QString& line : lines) {
        if (line.startsWith(u'!')) {
            FuzzCheck(line == u"!GENERAL:" || line == u"!CLIENTS:", "a feed entry opened a section");
            inClients = line == u"!CLIENTS:";
        } else if (inClients) {
            FuzzCheck(line.count(u':') == 41, "a client line without its 41 fields");
            ++clientLines;
        }
    }
    FuzzCheck(text.count(u'\n') == text.count(QStringLiteral("\r\n")), "a line break inside a field");
    TOnlineATCNetworkStatus status(nullptr);
    TNetworkDataGeneral general;
    ParseNetworkDataText(lines, status, general);
    FuzzCheck(status.NumPilots() + status.NumATC() <= clientLines, "more clients read than written");
    return 0;
}
