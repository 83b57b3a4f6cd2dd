/*
 * Builds controller and pilot clients from lines of text fields and checks what they derive from
 * them: roles, airports, FIRs, limits, route progress and the attributes of their elements.
 * Helpers make a line of a chosen length by field index, so a test can cut it just before or after
 * the field it is about. The fixture supplies a small navigation database and a network status,
 * and the clients are created against that status. Expected positions, cities and FIR names
 * therefore come from the fixture's entries unless the line or the test gives its own.
 */
#include "livedata/UOnlineClients.h"

#include "LiveDataTestSupport.h"
#include "foundation/UInvariantNumbers.h"
#include "livedata/UOnlineNetworks.h"

#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

namespace {

// A client line of ACount fields: the given ones (those within the count),
// the rest empty.
QStringList Line(std::initializer_list<std::pair<int, const char*>> AFields, int ACount)
{
    // The list starts with ACount empty strings, so the assignments below can go by index in any
    // order.
    QStringList fields(ACount);
    // Indexes at or past the count are dropped, so one set of fields serves lines of every length:
    // with ACount 7 only fields 0 to 6 keep their values and 14, 19 and the rest vanish.
    for (const auto& [index, value] : AFields)
        if (index < ACount)
            fields[index] = QString::fromUtf8(value);
    return fields;
}

// The default position of 0, 0 stands for "no position in the line", which leaves the client to
// take one from the database.
QStringList Controller(const char* ACallsign, const char* ALat = "0", const char* ALon = "0", int ACount = 41)
{
    // The tests read these back by index: 14 as the server, 19 as the range, 35 as the ATIS, 37 as
    // the connection time and 39 as the version.
    return Line({{0, ACallsign}, {1, "1111111"}, {2, "Carl"}, {3, "ATC"}, {4, "119.900"}, {5, ALat}, {6, ALon},
                 {14, "GERMANY"}, {19, "50"}, {35, "Tower"}, {37, "20250303110000"}, {38, "0"}, {39, "29.92"}},
                ACount);
}

// The element's attributes as "name=value", in their order.
QStringList Attributes(const INodePtr& ANode)
{
    // The order is kept because the tests compare whole lists, so a moved attribute fails just as
    // a wrong value does.
    QStringList attributes;
    const IAttributeCollectionPtr list = ANode->GetAttrList();
    for (int i = 0; i < list->GetCount(); ++i)
        attributes << list->GetItemName(i) + u'=' + list->GetItemValue(i);
    return attributes;
}

// Member order matters: Status takes the raw pointer of Network, so Network has to be declared
// first, which also makes it outlive Status on destruction.
class OnlineClients : public ::testing::Test
{
protected:
    OnlineClients()
    {
        // The two American airports are there for callsigns that use three letters: SEA has to
        // find KSEA and ANC has to find PANC.
        Nav.AddAirport("EDDF", 50.0333, 8.5706, "Frankfurt", "Germany");
        Nav.AddAirport("KSEA", 47.4490, -122.3093, "Seattle", "United States");
        Nav.AddAirport("PANC", 61.1743, -149.9963, "Anchorage", "United States");
        // EDWW_B and EDWW share a prefix but differ in name and position, so a lookup that settled
        // for the shorter identifier would show up as "Bremen" at 53.5 instead of "Bremen B" at
        // 53.1.
        Nav.AddFIRs("EDWW_B:Bremen B:Germany:53.1:9.1:1\n"
                    "EDWW:Bremen:Germany:53.5:9.5:2\n"
                    "KZSE:Seattle Center:United States:47:-121:3\n");
    }

    TTestNavData Nav;
    std::shared_ptr<TOnlineATCNetwork> Network = NewOnlineATCNetwork("VATSIM", "https://x/status.json", nullptr);
    TOnlineATCNetworkStatus Status{Network.get()};
};

} // namespace

TEST_F(OnlineClients, ControllerRolesAirportsAndFIRs)
{
    // The FIR column is compared with FullName, so it holds the name of the FIR and is empty for
    // roles that find none.
    struct TCase
    {
        const char* Callsign;
        TATCRole Role;
        const char* ICAO;
        const char* FIR;
        double Lat, Lon;
    };
    // For a found airport ICAO becomes the database's identifier when a letter was added (SEA
    // gives KSEA) but keeps the callsign's letter case (eddf). A center keeps its own first part:
    // ZSE finds the entry KZSE, yet ICAO stays ZSE. EDDF_ATIS keeps EDDF without taking the
    // airport's position.
    const TCase cases[] = {
        {"EDDF_TWR", atcTower, "EDDF", "", 50.0333, 8.5706},
        {"eddf_del", atcGndDel, "eddf", "", 50.0333, 8.5706},
        {"SEA_APP", atcAppDep, "KSEA", "", 47.4490, -122.3093},
        {"ANC_DEP", atcAppDep, "PANC", "", 61.1743, -149.9963},
        {"LFPG_GND", atcGndDel, "", "", 0, 0}, // airport not in the database
        {"EDDF-ACH", atcAppDep, "", "", 0, 0}, // the first "_"-part is the whole callsign
        {"EDWW_B_CTR", atcCenter, "EDWW", "Bremen B", 53.1, 9.1},
        {"EDWW_CTR", atcCenter, "EDWW", "Bremen", 53.5, 9.5},
        {"ZSE_CTR", atcCenter, "ZSE", "Seattle Center", 47, -121},
        {"X_FSS", atcFSS, "X", "", 0, 0},
        {"JOHN_OBS", atcObserver, "JOHN", "", 0, 0},
        {"JOHN_obs", atcUnknown, "JOHN", "", 0, 0},
        {"EDDF_ATIS", atcATIS, "EDDF", "", 0, 0},
    };
    for (const TCase& c : cases) {
        const auto client = TOnlineATCClient::NewATC(&Status, Controller(c.Callsign));
        ASSERT_TRUE(client) << c.Callsign;
        EXPECT_EQ(client->Role(), c.Role) << c.Callsign;
        EXPECT_EQ(client->ICAO(), c.ICAO) << c.Callsign;
        EXPECT_EQ(client->FullName(), c.FIR) << c.Callsign;
        EXPECT_DOUBLE_EQ(client->RealLatLon().Latitude, c.Lat) << c.Callsign;
        EXPECT_DOUBLE_EQ(client->RealLatLon().Longitude, c.Lon) << c.Callsign;
        // Latitude alone can stand for "has a position" because no located case in the table lies
        // at latitude 0.
        EXPECT_EQ(client->Positioned(), c.Lat != 0) << c.Callsign;
    }
    // A position in the line wins over the airport's.
    const auto placed = TOnlineATCClient::NewATC(&Status, Controller("EDDF_TWR", "50.1", "8.7"));
    // The line's position does not replace the facility's: the client reports 50.1 as its own
    // latitude and still 50.0333 for the airport.
    EXPECT_DOUBLE_EQ(placed->RealLatLon().Latitude, 50.1);
    EXPECT_DOUBLE_EQ(placed->FacilityLatLon().Latitude, 50.0333);
    // Without a database nothing is found.
    NavData = nullptr;
    // This stays last in the test, since controllers created after the database is taken away find
    // no airport.
    EXPECT_EQ(TOnlineATCClient::NewATC(&Status, Controller("EDDF_TWR"))->ICAO(), "");
}

TEST_F(OnlineClients, ControllerFieldsByLineLength)
{
    // Six fields end at index 5, before the longitude, so no client is made; seven are the least
    // that give one.
    EXPECT_FALSE(TOnlineATCClient::NewATC(&Status, Controller("EDDF_TWR", "0", "0", 6)));
    const auto shortest = TOnlineATCClient::NewATC(&Status, Controller("EDDF_TWR", "0", "0", 7));
    ASSERT_TRUE(shortest);
    EXPECT_EQ(shortest->Server(), "");
    // The range is field 19: a line of 19 fields ends at index 18 and gives 0, one more field
    // gives 50.
    EXPECT_EQ(TOnlineATCClient::NewATC(&Status, Controller("EDDF_TWR", "0", "0", 19))->Range(), 0);
    EXPECT_EQ(TOnlineATCClient::NewATC(&Status, Controller("EDDF_TWR", "0", "0", 20))->Range(), 50);
    // With 39 fields the last index is 38, so the ATIS (35) and connection time (37) are present
    // and the version (39) is not.
    const auto noSoftware = TOnlineATCClient::NewATC(&Status, Controller("EDDF_TWR", "0", "0", 39));
    EXPECT_EQ(noSoftware->ATIS(), "Tower");
    EXPECT_EQ(noSoftware->Connected(), "20250303110000");
    EXPECT_EQ(noSoftware->Version(), "");
    EXPECT_EQ(TOnlineATCClient::NewATC(&Status, Controller("EDDF_TWR", "0", "0", 40))->Version(), "29.92");
}

TEST_F(OnlineClients, PilotLimitsAndHeading)
{
    // Numbers outside the limits are clamped, 120000 to 99999, -5 to 0 and 12000 to 9999, while
    // "FL350" is no number and gives 0. The home is the last word of the name, and the heading is
    // -1 because field 38 is empty and the line has no field 45.
    const auto limited = TOnlinePilotClient::NewPilot(
        &Status, Line({{0, "A"}, {2, "Pilot Name"}, {5, "1.5"}, {6, "2.5"}, {7, "120000"}, {8, "-5"}, {10, "12000"},
                       {12, "FL350"}, {9, "H/B773/L"}},
                      41));
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->Altitude(), 99999);
    EXPECT_EQ(limited->Speed(), 0);
    EXPECT_EQ(limited->PlanSpeed(), 9999);
    EXPECT_EQ(limited->PlanAltitude(), 0);
    EXPECT_EQ(limited->Aircraft(), "B773");
    EXPECT_EQ(limited->Home(), "Name");
    EXPECT_EQ(limited->Heading(), -1);
    EXPECT_EQ(limited->Bearing(), -1);

    struct THeading
    {
        const char* Field38;
        int Count;
        double Heading;
    };
    // The heading comes from field 38 unless that is empty or "IvAp" in any letter case; then
    // field 45 is read, and a line of 45 fields, ending at index 44, gives -1. Other text that is
    // no number also gives -1.
    for (const THeading c : {THeading{"IvAp", 46, 123}, THeading{"ivap", 46, 123}, THeading{"IvAp", 45, -1},
                             THeading{"", 46, 123}, THeading{"270", 46, 270}, THeading{"abc", 46, -1}}) {
        QStringList fields = Line({{0, "B"}, {38, c.Field38}}, c.Count);
        if (c.Count > 45)
            fields[45] = "123";
        EXPECT_EQ(TOnlinePilotClient::NewPilot(&Status, fields)->Heading(), c.Heading) << c.Field38 << " " << c.Count;
    }
    EXPECT_FALSE(TOnlinePilotClient::NewPilot(&Status, Line({{0, "C"}}, 6)));

    // With two parts the type is the first, with three the middle one, trimmed of spaces. A middle
    // part of a single character is not taken as a type, and the text comes back whole.
    EXPECT_EQ(AircraftTypeOf("B738/L"), "B738");
    EXPECT_EQ(AircraftTypeOf("A320"), "A320");
    EXPECT_EQ(AircraftTypeOf("H/B/L"), "H/B/L");
    EXPECT_EQ(AircraftTypeOf(" H / B744 /L"), "B744");
}

TEST_F(OnlineClients, PilotProgressBetweenKnownAirports)
{
    // All three points lie on one meridian: the destination 400 NM north of the departure, the
    // aircraft 100 NM back south of it. So 300 of 400 NM are flown, which is 75 percent.
    const TLatLon departure = MakeLatLon(10, 20);
    const TLatLon destination = LatLonDestination(departure, 0, 400, EarthRadiusNM);
    const TLatLon position = LatLonDestination(destination, 180, 100, EarthRadiusNM);
    Nav.AddAirport("AAAA", departure.Latitude, departure.Longitude, "Aton", "Aland");
    Nav.AddAirport("BBBB", destination.Latitude, destination.Longitude, "Bton", "Bland");
    // Seventeen significant digits carry a double through text unchanged; the default six could
    // shift the position by thousandths of a mile, more than the 1e-6 allowed below.
    const QString lat = QString::number(position.Latitude, 'g', 17);
    const QString lon = QString::number(position.Longitude, 'g', 17);
    // The departure is in lower case to show that airports are found ignoring letter case.
    QStringList fields = Line({{0, "P1"}, {11, "aaaa"}, {13, "BBBB"}}, 41);
    fields[5] = lat;
    fields[6] = lon;
    const auto pilot = TOnlinePilotClient::NewPilot(&Status, fields);
    EXPECT_NEAR(pilot->Distance(), 400, 1e-6);
    EXPECT_NEAR(pilot->DistToGo(), 100, 1e-6);
    EXPECT_EQ(pilot->PercentDone(), 75);
    EXPECT_EQ(pilot->DepartureCity(), "Aton");
    EXPECT_EQ(pilot->DestinationCountry(), "Bland");

    // Without a destination the distance is 0, and the percentage has to come out as 0 too rather
    // than as the result of a division by it.
    const auto noDestination = TOnlinePilotClient::NewPilot(&Status, Line({{0, "P2"}, {11, "AAAA"}}, 41));
    EXPECT_EQ(noDestination->Distance(), 0);
    EXPECT_EQ(noDestination->DistToGo(), 0);
    EXPECT_EQ(noDestination->PercentDone(), 0);
    EXPECT_EQ(noDestination->DestinationCity(), "");
}

TEST_F(OnlineClients, ElementsInAttributeOrder)
{
    // The line's own position is 0, 0, so Lat and Lon come from the FIR "Bremen B", while the raw
    // fields Data5 and Data6 still show "0".
    const auto controller = TOnlineATCClient::NewATC(&Status, Controller("EDWW_B_CTR", "0", "0", 41));
    const INodePtr atc = controller->AsNode();
    EXPECT_EQ(atc->GetNodeName(), "ATC");
    QStringList expectedAtc = {
        "Network=VATSIM", "Lat=53.1", "Lon=9.1", "ID=EDWW", "Callsign=EDWW_B_CTR", "ClientID=1111111", "Name=Carl",
        "Server=GERMANY", "Connected=20250303110000", "Range=50", "Rank=0", "SupAdmin=0", "Role=Center",
        "Freq=119.900", "ATIS=Tower", "FIRName=Bremen B", "FIRCountry=Germany", "Software=0", "version=29.92"};
    // Each field of the line follows as a raw attribute, empty ones included, so 41 of them come
    // after the 19 named ones.
    for (int i = 0; i < 41; ++i)
        expectedAtc << QStringLiteral("Raw:Data%1=%2").arg(i).arg(controller->RawData()[i]);
    EXPECT_EQ(Attributes(atc), expectedAtc);

    // Fields 24 and 25, "1" and "30", join to PlanETE=1:30, and the last word of the name becomes
    // Home.
    const auto pilot = TOnlinePilotClient::NewPilot(
        &Status, Line({{0, "DLH4AB"}, {1, "1234567"}, {2, "Anna Example EDDF"}, {5, "50.5"}, {6, "-8.25"},
                       {7, "35000"}, {8, "450"}, {9, "H/A320/L"}, {10, "450"}, {11, "EDDF"}, {12, "35000"},
                       {13, "KSEA"}, {14, "GERMANY"}, {17, "2200"}, {21, "I"}, {22, "1400"}, {24, "1"},
                       {25, "30"}, {28, "KPDX"}, {29, "RMK"}, {30, "TOBAK"}, {37, "20250303120000"}, {38, "270"}},
                      41));
    const INodePtr node = pilot->AsNode();
    EXPECT_EQ(node->GetNodeName(), "Pilot");
    const QStringList expectedPilot = {
        "Network=VATSIM", "Callsign=DLH4AB", "ClientID=1234567", "Name=Anna Example EDDF", "Home=EDDF",
        "Lat=50.5", "Lon=-8.25", "Alt=35000", "Speed=450", "Heading=270", "Squawk=2200", "RawAircraft=H/A320/L",
        "Aircraft=A320", "DeptID=EDDF", "DeptCity=Frankfurt", "DeptCountry=Germany", "DestID=KSEA",
        "DestCity=Seattle", "DestCountry=United States", "Dist=" + FloatToStrShortest(pilot->Distance()),
        "DistToGo=" + FloatToStrShortest(pilot->DistToGo()), QStringLiteral("PercDone=%1").arg(pilot->PercentDone()),
        "IFRVFR=I", "Alternate=KPDX", "PlanSpeed=450", "PlanAlt=35000", "PlanDeptTime=1400", "PlanETA=",
        "PlanETE=1:30", "Remarks=RMK", "Route=TOBAK", "Bearing=-1", "Server=GERMANY", "Connected=20250303120000"};
    EXPECT_EQ(Attributes(node), expectedPilot);
    // The expected Dist is built from the pilot's own Distance and would match even a wrong value,
    // so the size of the route is checked separately.
    EXPECT_GT(pilot->Distance(), 4000);
    // The element is XML as the writer makes it.
    EXPECT_TRUE(node->GetXMLText().contains(R"(Name="Anna Example EDDF")"));

    // The VATSIM pilot above has no ADSB attribute; a pilot of this network gets it, after all the
    // others.
    const auto feed = NewOnlineATCNetwork("OpenSky", "https://x/states?{bbox}", nullptr);
    TOnlineATCNetworkStatus feedStatus(feed.get());
    const INodePtr aircraft = TOnlinePilotClient::NewPilot(&feedStatus, Line({{0, "X"}}, 41))->AsNode();
    EXPECT_EQ(Attributes(aircraft).last(), "ADSB=1");
}

// The line's numbers have a decimal point; a comma-decimal locale changes
// neither what is read nor the element's positions.
TEST_F(OnlineClients, SamePositionsUnderACommaDecimalLocale)
{
    // Both locales belong to the whole process, so they are saved here and put back for the tests
    // that follow.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The text is copied because the next setlocale call may overwrite the storage that the
    // returned pointer refers to.
    const std::string savedC = previous ? previous : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing; QLocale decides Format's separators
    // Reading the line and writing the element both happen while the German locale is set, as
    // either step could bring in a comma.
    const auto pilot = TOnlinePilotClient::NewPilot(
        &Status, Line({{0, "P"}, {5, "50.5"}, {6, "-8.25"}, {7, "1234.5"}, {38, "90.5"}}, 41));
    const auto controller = TOnlineATCClient::NewATC(&Status, Controller("EDWW_CTR", "0", "0", 41));
    const INodePtr pilotNode = pilot->AsNode();
    const INodePtr atcNode = controller->AsNode();
    // The locales are restored before the first check, so a failed one cannot leave them changed.
    std::setlocale(LC_ALL, savedC.c_str());
    QLocale::setDefault(saved);

    EXPECT_DOUBLE_EQ(pilot->RealLatLon().Latitude, 50.5);
    EXPECT_DOUBLE_EQ(pilot->RealLatLon().Longitude, -8.25);
    EXPECT_DOUBLE_EQ(pilot->Altitude(), 1234.5);
    EXPECT_DOUBLE_EQ(pilot->Heading(), 90.5);
    // The attributes are compared as text, since a comma ("50,5") would be visible only there.
    EXPECT_EQ(pilotNode->GetAttr("Lat"), "50.5");
    EXPECT_EQ(pilotNode->GetAttr("Alt"), "1234.5");
    EXPECT_EQ(atcNode->GetAttr("Lat"), "53.5");
    const TLatLon readBack = GetNodeLatLon(pilotNode);
    EXPECT_DOUBLE_EQ(readBack.Latitude, 50.5);
    EXPECT_DOUBLE_EQ(readBack.Longitude, -8.25);
}

TEST_F(OnlineClients, RawDataAndFIRVisibility)
{
    // Eight fields give eight raw entries. Data1 is already in the list and is replaced in place,
    // so the two strings grow by seven to nine, and "Other=x" stays.
    const auto controller = TOnlineATCClient::NewATC(&Status, Controller("EDWW_CTR", "0", "0", 8));
    QStringList strings = {"Raw:Data1=old", "Other=x"};
    controller->GetRawData(strings);
    EXPECT_EQ(strings.size(), 9);
    EXPECT_EQ(strings[0], "Raw:Data1=1111111");
    EXPECT_TRUE(strings.contains("Raw:Data0=EDWW_CTR"));
    // The checks below dereference the FIR, so the test stops here if none was found.
    ASSERT_TRUE(controller->FIR());
    controller->ShowFIR();
    EXPECT_TRUE(controller->FIR()->Visible());
    controller->HideFIR();
    EXPECT_FALSE(controller->FIR()->Visible());
    EXPECT_EQ(ATCRoleText(atcStaff), "Staff");
    EXPECT_EQ(ATCRoleText(42), "???");
}
