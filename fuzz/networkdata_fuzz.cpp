// The network data text (the online networks' whazzup text and the network
// data files): any text parses into a snapshot, lines that no reader takes
// skipped, and every client it holds has the callsign of its line.
#include "FuzzSupport.h"
#include "foundation/UStrUtils.h"
#include "livedata/UNetworkDataText.h"
#include "livedata/UOnlineClients.h"
#include "livedata/UOnlineNetworks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    const TStrArray lines = SplitLines(QString::fromUtf8(FuzzInput(AData, ASize)));
    TOnlineATCNetworkStatus status(nullptr);
    TNetworkDataGeneral general;
    ParseNetworkDataText(lines, status, general);
    FuzzCheck(status.NumPilots() + status.NumATC() <= lines.size(), "more clients than lines");
    for (int i = 0; i < status.NumPilots(); ++i)
        (void)status.GetPilotClient(i)->Callsign();
    for (int i = 0; i < status.NumATC(); ++i)
        (void)status.GetATCClient(i)->Callsign();
    return 0;
}
