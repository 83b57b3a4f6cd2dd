/*
 * Turns the trimmed fields of one client line into a controller or a pilot, and describes either
 * as an element. NewATC and NewPilot copy fields by fixed position and then derive what the line
 * does not say from the navigation data, under its read lock. For a controller the order matters:
 * the callsign gives the role, the role decides whether an airport or a FIR is looked up, and the
 * one found supplies a position when the line has none. AsNode later writes out the stored values
 * and asks the owner for the network's name.
 */
#include "livedata/UOnlineClients.h"

#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/UStrUtils.h"
#include "livedata/UOnlineNetworks.h"
#include "navdb/UFlightInfoRegions.h"
#include "navdb/UNavData.h"
#include "navdb/UNavDataLock.h"

#include <algorithm>
#include <cmath>

namespace {

// Fields beyond the end of a line read as empty text.
QString Field(const QStringList& AData, int AIndex)
{
    // Only the upper end is checked, so AIndex must not be negative.
    return AIndex < AData.size() ? AData[AIndex] : QString();
}

// The line's numbers are written with a decimal point by every feed and
// converter; reading them through the user's locale would put all traffic
// at 0/0 under a comma-decimal locale.
double Number(const QStringList& AData, int AIndex, double ADefault = 0)
{
    double value = 0;
    // Text that is not a number gives ADefault. That is 0 for positions, speeds and altitudes, but
    // the heading passes -1, because 0 is a real heading (north).
    return TryStrToFloatInv(Field(AData, AIndex), value) ? value : ADefault;
}

QString NumberText(double AValue)
{
    return FloatToStrShortest(AValue);
}

TATCRole RoleOfCallsign(const QString& ACallsign)
{
    // The role comes from the last four characters, ignoring case: "EDDF_N_TWR" ends in "_TWR" and
    // is a tower, whatever stands between. The observer test further down differs: it finds "_OBS"
    // anywhere in the callsign, in capitals only.
    const QString tail = RightPart(ACallsign, 4);
    auto is = [&tail](const char* ASuffix) { return SameTextAscii(tail, QLatin1String(ASuffix)); };
    if (is("_DEL") || is("_GND"))
        return atcGndDel;
    if (is("_TWR"))
        return atcTower;
    if (is("_DEP") || is("_APP") || is("-ACH"))
        return atcAppDep;
    if (is("_CTR"))
        return atcCenter;
    if (is("_FSS"))
        return atcFSS;
    if (is("ATIS"))
        return atcATIS;
    return ACallsign.contains(QStringLiteral("_OBS")) ? atcObserver : atcUnknown;
}

QString NetworkName(const TOnlineATCNetworkStatus* AOwner)
{
    // Both the owner and its network may be null; the name is then empty.
    return AOwner && AOwner->Network() ? AOwner->Network()->NetworkName() : QString();
}

QString AttrOf(const INodePtr& ANode, const char* AName)
{
    return ANode ? ANode->GetAttr(QLatin1String(AName)) : QString();
}

} // namespace

QString ATCRoleText(int ARole)
{
    switch (ARole) {
    case atcUnknown: return QStringLiteral("Unknown");
    case atcObserver: return QStringLiteral("Observer");
    case atcStaff: return QStringLiteral("Staff");
    case atcATIS: return QStringLiteral("ATIS");
    case atcGndDel: return QStringLiteral("Gnd/ClrDel");
    case atcTower: return QStringLiteral("Tower");
    case atcAppDep: return QStringLiteral("App/Dep");
    case atcCenter: return QStringLiteral("Center");
    case atcFSS: return QStringLiteral("FSS");
    default: return QStringLiteral("???");
    }
}

QString AircraftTypeOf(const QString& ARawAircraft)
{
    if (!ARawAircraft.contains(u'/'))
        return ARawAircraft;
    for (const QString& part : ARawAircraft.split(u'/')) {
        const QString trimmed = TrimmedText(part);
        // One-character parts are passed over. A text such as "A/B" has no longer part and comes
        // back whole.
        if (trimmed.size() > 1)
            return trimmed;
    }
    return ARawAircraft;
}

// ---------------------------------------------------------------------------
// Controllers

TOnlineATCClient::TOnlineATCClient(TOnlineATCNetworkStatus* AOwner) : FOwner(AOwner) {}

std::unique_ptr<TOnlineATCClient> TOnlineATCClient::NewATC(TOnlineATCNetworkStatus* ANetStat, const QStringList& Data)
{
    // Fields 0 to 6 are read below by plain index, which this check allows. Later fields go
    // through Field or a size test of their own, so a short line leaves those members at their
    // defaults.
    if (Data.size() < 7)
        return nullptr;
    auto client = std::make_unique<TOnlineATCClient>(ANetStat);
    TOnlineATCClient& c = *client;
    c.FRawData = Data;
    c.FCallsign = Data[0];
    c.FClientID = Data[1];
    c.FName = Data[2];
    c.FFrequency = Data[4];
    c.FRealLatLon = MakeLatLon(Number(Data, 5), Number(Data, 6));
    c.FServer = Field(Data, 14);
    if (Data.size() >= 20)
        c.FRange = Number(Data, 19);
    if (Data.size() >= 36)
        c.FATIS = Data[35];
    if (Data.size() >= 38)
        c.FConnected = Data[37];
    if (Data.size() >= 40) {
        c.FSoftware = Data[38];
        c.FVersion = Data[39];
    }
    c.FRole = RoleOfCallsign(c.FCallsign);

    // "EDDF_N_TWR" becomes "EDDF", "N" and "TWR". The first part is taken as the airport for now,
    // unless it is shorter than two characters; the switch below confirms, replaces or clears it.
    QStringList parts = c.FCallsign.split(u'_');
    for (QString& part : parts)
        part = TrimmedText(part);
    const QString first = parts.value(0);
    c.FICAO = first.size() < 2 ? QString() : first;

    // Held to the end of the method, since the lookups in NavData and FIRList as well as the
    // reading of the FIR's position at the end need it.
    TNavDataReadLock reading;
    switch (c.FRole) {
    case atcGndDel:
    case atcTower:
    case atcAppDep: {
        TLatLon position;
        // A three-letter ID may be an airport whose full ID has a prefix: for "JFK_TWR" this tries
        // "KJFK", then "PJFK", and keeps the first that exists with a position.
        if (c.FICAO.size() == 3) {
            for (const QString& prefix : {QStringLiteral("K"), QStringLiteral("P")})
                if (c.AirportExists(prefix + c.FICAO, position)) {
                    c.FICAO = prefix + c.FICAO;
                    break;
                }
        }
        // This lookup settles the ID whichever way it came about: four letters as written, three
        // with a prefix found above, or three bare ones when no prefix matched. An ID without a
        // positioned airport is cleared, so for these roles a non-empty FICAO names an airport of
        // the database.
        if (c.AirportExists(c.FICAO, position))
            c.FFacilityLatLon = position;
        else
            c.FICAO.clear();
        break;
    }
    case atcCenter:
    case atcFSS:
        // Here FICAO is simply the first part of the callsign, even a single character, and need
        // not be an airport.
        c.FICAO = first;
        c.FFIR = nullptr;
        if (FIRList) {
            // The FIR is sought from the most exact name to the least: "ZNY_E_CTR" tries "ZNY_E",
            // then "ZNY", then "KZNY". With only two parts the joined name would equal the first
            // part, so that step is left out.
            if (parts.size() > 2)
                c.FFIR = FIRList->Find(parts.mid(0, parts.size() - 1).join(u'_'));
            if (!c.FFIR)
                c.FFIR = FIRList->Find(first);
            if (!c.FFIR && first.size() == 3)
                c.FFIR = FIRList->Find(QStringLiteral("K") + first);
        }
        break;
    // The other roles keep the first part unchecked: "EDDF_ATIS" has the ICAO "EDDF" but no
    // facility position.
    default:
        break;
    }

    // A position of 0/0 counts as none. The airport's position stands in for it, or the FIR's for
    // a center or flight service station; with neither, the controller stays at 0/0 and
    // Positioned() is false.
    if (IsZeroLatLon(c.FRealLatLon)) {
        if (!IsZeroLatLon(c.FFacilityLatLon))
            c.FRealLatLon = c.FFacilityLatLon;
        else if (c.FFIR)
            c.FRealLatLon = c.FFIR->LatLon();
    }
    return client;
}

QString TOnlineATCClient::RoleStr() const
{
    return ATCRoleText(FRole);
}

// Takes no lock itself, so the caller must hold TNavDataReadLock. ALatLon is untouched when no
// airport is found, but is overwritten by a zero position when the airport has none; use it only
// after a result of true.
bool TOnlineATCClient::AirportExists(const QString& ID, TLatLon& ALatLon) const
{
    if (!NavData || ID.isEmpty())
        return false;
    const INodePtr airport = NavData->FindAirport(UpperAscii(ID));
    if (!airport)
        return false;
    ALatLon = GetNodeLatLon(airport);
    return !IsZeroLatLon(ALatLon);
}

QString TOnlineATCClient::FullName() const
{
    return FFIR ? FFIR->Name() : QString();
}

void TOnlineATCClient::HideFIR()
{
    // The flag belongs to the FIR object of the list, not to this controller, so other controllers
    // that point to the same FIR are affected too.
    if (FFIR)
        FFIR->SetVisible(false);
}

void TOnlineATCClient::ShowFIR()
{
    if (FFIR)
        FFIR->SetVisible(true);
}

void TOnlineATCClient::GetRawData(QStringList& AStrings) const
{
    for (int i = 0; i < FRawData.size(); ++i) {
        const QString name = QStringLiteral("Raw:Data%1").arg(i);
        const QString entry = name + u'=' + FRawData[i];
        // The search includes the "=", without which "Raw:Data1" would also match the entry of
        // "Raw:Data10". An entry found is replaced in place, so repeated calls with the same list
        // add no duplicates.
        const auto found = std::find_if(AStrings.begin(), AStrings.end(),
                                        [&name](const QString& AEntry) { return AEntry.startsWith(name + u'='); });
        if (found != AStrings.end())
            *found = entry;
        else
            AStrings.append(entry);
    }
}

INodePtr TOnlineATCClient::AsNode() const
{
    INodePtr node = NewNode(QStringLiteral("ATC"), ntElement);
    node->SetAttr("Network", NetworkName(FOwner));
    node->SetAttr("Lat", NumberText(FRealLatLon.Latitude));
    node->SetAttr("Lon", NumberText(FRealLatLon.Longitude));
    node->SetAttr("ID", FICAO);
    node->SetAttr("Callsign", FCallsign);
    node->SetAttr("ClientID", FClientID);
    node->SetAttr("Name", FName);
    node->SetAttr("Server", FServer);
    node->SetAttr("Connected", FConnected);
    node->SetAttr("Range", Format(u"%.0n", {FRange}));
    node->SetAttr("Rank", QString::number(FRank));
    node->SetAttr("SupAdmin", QString::number(FSupAdmin));
    node->SetAttr("Role", RoleStr());
    node->SetAttr("Freq", FFrequency);
    node->SetAttr("ATIS", FATIS);
    // These two attributes are missing altogether without a FIR, while the other named ones are
    // written even when empty.
    if (FFIR) {
        node->SetAttr("FIRName", FFIR->Name());
        node->SetAttr("FIRCountry", FFIR->Country());
    }
    node->SetAttr("Software", FSoftware);
    node->SetAttr("version", FVersion);
    for (int i = 0; i < FRawData.size(); ++i)
        node->SetAttr(QStringLiteral("Raw:Data%1").arg(i), FRawData[i]);
    return node;
}

// ---------------------------------------------------------------------------
// Pilots

TOnlinePilotClient::TOnlinePilotClient(TOnlineATCNetworkStatus* AOwner) : FOwner(AOwner) {}

std::unique_ptr<TOnlinePilotClient> TOnlinePilotClient::NewPilot(TOnlineATCNetworkStatus* ANetStat,
                                                                 const QStringList& Data)
{
    if (Data.size() < 7)
        return nullptr;
    auto client = std::make_unique<TOnlinePilotClient>(ANetStat);
    TOnlinePilotClient& p = *client;
    p.FCallsign = Data[0];
    p.FClientID = Data[1];
    p.FName = Data[2];
    // The home is the last four characters of the name field, so a name ending in "KBOS" gives
    // "KBOS". It is not checked against the airports.
    p.FHome = RightPart(p.FName, 4);
    p.FRealLatLon = MakeLatLon(Number(Data, 5), Number(Data, 6));
    // Values out of range are pulled to the nearest limit: an altitude of -50 becomes 0 and 120000
    // becomes 99999.
    p.FAltitude = std::clamp(Number(Data, 7), 0.0, 99999.0);
    p.FSpeed = std::clamp(Number(Data, 8), 0.0, 9999.0);
    p.FRawAircraft = Field(Data, 9);
    p.FAircraft = AircraftTypeOf(p.FRawAircraft);
    p.FPlanSpeed = std::clamp(Number(Data, 10), 0.0, 9999.0);
    p.FDeptID = Field(Data, 11);
    p.FPlanAltitude = Number(Data, 12);
    p.FDestID = Field(Data, 13);
    p.FServer = Field(Data, 14);
    p.FSquawk = Field(Data, 17);
    p.FIFRVFR = Field(Data, 21);
    p.FPlanDepartTime = Field(Data, 22);
    p.FPlanETE = Field(Data, 24) + u':' + Field(Data, 25);
    p.FPlanAlternate = Field(Data, 28);
    p.FPlanRemarks = Field(Data, 29);
    p.FPlanRoute = Field(Data, 30);
    p.FConnected = Field(Data, 37);
    p.FSoftware = Field(Data, 38);
    p.FVersion = Field(Data, 39);
    // IVAO's own text names the pilot software in field 38 and keeps the
    // heading in field 45.
    const QString software = Field(Data, 38);
    // Field 38 has two meanings. "270" there is the heading itself; empty or "IvAp" sends the
    // reader to field 45, which exists only in lines of 46 fields or more. Without a readable
    // number the heading is -1, meaning unknown.
    if (software.isEmpty() || SameTextAscii(software, QLatin1String("IvAp")))
        p.FHeading = Data.size() >= 46 ? Number(Data, 45, -1) : -1;
    else
        p.FHeading = Number(Data, 38, -1);
    p.FBearing = -1;

    TLatLon departure;
    TLatLon destination;
    {
        // The lock covers only the two lookups; the distances below work on the copied positions.
        TNavDataReadLock reading;
        if (NavData) {
            if (!p.FDeptID.isEmpty())
                p.FDeptNode = NavData->SearchDBForAirportByID(p.FDeptID, &departure);
            if (!p.FDestID.isEmpty())
                p.FDestNode = NavData->SearchDBForAirportByID(p.FDestID, &destination);
        }
    }
    // Both airports are needed. If either is unknown, both distances stay 0 and PercentDone gives
    // 0.
    if (p.FDeptNode && p.FDestNode) {
        p.FDistance = LatLonDistance(departure, destination, EarthRadiusNM);
        p.FDistToGo = LatLonDistance(p.FRealLatLon, destination, EarthRadiusNM);
    }
    return client;
}

int TOnlinePilotClient::PercentDone() const
{
    // Also avoids a division by zero when departure and destination are the same place.
    if (FDistance <= 0)
        return 0;
    // With 400 to fly and 100 to go this is 75; with 500 to go it is -25. A distance of 200 with
    // 75 to go gives 62.5, which rounds to 62.
    return int(std::nearbyint(100 - FDistToGo / FDistance * 100));
}

QString TOnlinePilotClient::DepartureCity() const
{
    return AttrOf(FDeptNode, "City");
}

QString TOnlinePilotClient::DepartureCountry() const
{
    return AttrOf(FDeptNode, "Country");
}

QString TOnlinePilotClient::DestinationCity() const
{
    return AttrOf(FDestNode, "City");
}

QString TOnlinePilotClient::DestinationCountry() const
{
    return AttrOf(FDestNode, "Country");
}

INodePtr TOnlinePilotClient::AsNode() const
{
    INodePtr node = NewNode(QStringLiteral("Pilot"), ntElement);
    node->SetAttr("Network", NetworkName(FOwner));
    node->SetAttr("Callsign", FCallsign);
    node->SetAttr("ClientID", FClientID);
    node->SetAttr("Name", FName);
    node->SetAttr("Home", FHome);
    node->SetAttr("Lat", NumberText(FRealLatLon.Latitude));
    node->SetAttr("Lon", NumberText(FRealLatLon.Longitude));
    node->SetAttr("Alt", NumberText(FAltitude));
    node->SetAttr("Speed", NumberText(FSpeed));
    node->SetAttr("Heading", NumberText(FHeading));
    node->SetAttr("Squawk", FSquawk);
    node->SetAttr("RawAircraft", FRawAircraft);
    node->SetAttr("Aircraft", FAircraft);
    node->SetAttr("DeptID", FDeptID);
    node->SetAttr("DeptCity", DepartureCity());
    node->SetAttr("DeptCountry", DepartureCountry());
    node->SetAttr("DestID", FDestID);
    node->SetAttr("DestCity", DestinationCity());
    node->SetAttr("DestCountry", DestinationCountry());
    node->SetAttr("Dist", NumberText(FDistance));
    node->SetAttr("DistToGo", NumberText(FDistToGo));
    node->SetAttr("PercDone", QString::number(PercentDone()));
    node->SetAttr("IFRVFR", FIFRVFR);
    node->SetAttr("Alternate", FPlanAlternate);
    node->SetAttr("PlanSpeed", NumberText(FPlanSpeed));
    node->SetAttr("PlanAlt", NumberText(FPlanAltitude));
    node->SetAttr("PlanDeptTime", FPlanDepartTime);
    node->SetAttr("PlanETA", FPlanETA);
    node->SetAttr("PlanETE", FPlanETE);
    node->SetAttr("Remarks", FPlanRemarks);
    node->SetAttr("Route", FPlanRoute);
    node->SetAttr("Bearing", NumberText(FBearing));
    node->SetAttr("Server", FServer);
    node->SetAttr("Connected", FConnected);
    // The attribute exists only for networks with an area locator; its absence means that the
    // aircraft does not come from such a feed.
    if (FOwner && FOwner->Network() && FOwner->Network()->AreaFeed())
        node->SetAttr("ADSB", QStringLiteral("1"));
    return node;
}
