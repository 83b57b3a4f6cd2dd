/*
 * Reads the lines of a network data text into a snapshot. ParseNetworkDataText walks them once,
 * remembers which section the last "!" line opened, and hands each following line to that
 * section's reader or drops it. ReadGeneralLine fills the general values and the client count,
 * while ReadClientLine splits a line and adds the pilot or controller that the client classes make
 * of it.
 */
#include "livedata/UNetworkDataText.h"

#include "foundation/UInvariantNumbers.h"
#include "foundation/UStrUtils.h"
#include "livedata/UOnlineClients.h"
#include "livedata/UOnlineNetworks.h"

namespace {

enum class TSection { None, General, Clients, Other };

TSection SectionOf(const QString& ALine)
{
    const QString name = ALine.left(8);
    if (SameTextAscii(name, QLatin1String("!GENERAL")))
        return TSection::General;
    if (SameTextAscii(name, QLatin1String("!CLIENTS")))
        return TSection::Clients;
    return TSection::Other; // voice servers, servers, prefiled plans, comments
}

int IntOr(const QString& AText, int ADefault)
{
    int value = 0;
    return TryStrToIntInv(AText, value) ? value : ADefault;
}

void ReadGeneralLine(const QString& ALine, TOnlineATCNetworkStatus& AStatus, TNetworkDataGeneral& AGeneral)
{
    const TStrArray pieces = SplitStr(ALine, u'=');
    if (pieces.size() < 2)
        return;
    const QString& key = pieces[0];
    const QString& value = pieces[1];
    // A key that occurs fills its optional even when its value is unreadable, while an absent key
    // leaves it empty. TOnlineATCNetwork::ParseData keeps its former value only for an absent key.
    if (SameTextAscii(key, QLatin1String("VERSION")))
        AGeneral.Version = IntOr(value, 0);
    else if (SameTextAscii(key, QLatin1String("RELOAD")))
        AGeneral.Reload = IntOr(value, -1);
    else if (SameTextAscii(key, QLatin1String("UPDATE")))
        AGeneral.Update = StampToDateTime(value);
    else if (SameTextAscii(key, QLatin1String("ATIS ALLOW MIN")))
        AGeneral.ATISAllowMin = IntOr(value, -1);
    else if (SameTextAscii(key, QLatin1String("CONNECTED CLIENTS")))
        AStatus.SetNumClients(IntOr(value, 0));
}

void ReadClientLine(const QString& ALine, TOnlineATCNetworkStatus& AStatus)
{
    if (ALine == QLatin1String(";"))
        return;
    const QStringList fields = SplitClientLine(ALine);
    if (fields.size() < 4)
        return;
    if (SameTextAscii(fields[3], QLatin1String("PILOT"))) {
        // NewPilot gives null for fewer than seven fields, so a line can pass the check for four
        // and still add no client.
        if (auto pilot = TOnlinePilotClient::NewPilot(&AStatus, fields))
            AStatus.AddPilot(std::move(pilot));
    } else if (SameTextAscii(fields[3], QLatin1String("ATC"))) {
        if (auto controller = TOnlineATCClient::NewATC(&AStatus, fields))
            AStatus.AddATC(std::move(controller));
    }
}

} // namespace

QStringList SplitClientLine(const QString& ALine)
{
    // Empty parts are kept because the client readers go by field number: "A::B" must give three
    // fields, with "B" as field 2.
    QStringList fields = ALine.split(u':');
    for (QString& field : fields)
        field = TrimmedText(field);
    return fields;
}

void ParseNetworkDataText(const QStringList& ALines, TOnlineATCNetworkStatus& AStatus,
                          TNetworkDataGeneral& AGeneral)
{
    TSection section = TSection::None;
    for (const QString& line : ALines) {
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'!')) {
            section = SectionOf(line);
            continue;
        }
        if (section == TSection::General)
            ReadGeneralLine(line, AStatus, AGeneral);
        else if (section == TSection::Clients)
            ReadClientLine(line, AStatus);
    }
}
