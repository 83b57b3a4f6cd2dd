// The demo's windows of the navigation database: the database window and its
// records, search results, the waypoint editor, the plan text import and the
// alerts, on a small database of the demo's own around San Francisco.
#include "DemoWindows.h"

#include "components/VGrids.h"
#include "dialogs/FAirwayProperties.h"
#include "dialogs/FAlertList.h"
#include "dialogs/FDatabase.h"
#include "dialogs/FFIRDetails.h"
#include "dialogs/FFixProperties.h"
#include "dialogs/FImportPlanText.h"
#include "dialogs/FNDBProperties.h"
#include "dialogs/FSearchResults.h"
#include "dialogs/FShowAlert.h"
#include "dialogs/FWaypoint.h"
#include "dialogs/MMain.h"
#include "navdb/UFlightInfoRegions.h"
#include "navdb/UNavData.h"

#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QWidget>

namespace {

// The airway V25 over three fixes of the database.
INodePtr DemoAirway()
{
    // Each call builds a fresh tree, so the copy filed under DB_Airways and the one given to the
    // airway window are separate nodes. A change made through one does not reach the other.
    INodePtr airway = DemoRecord(QStringLiteral("Airway"), {{"ID", "V25"}, {"Type", "Low"}});
    // The columns are ID, Lat, Lon and Dist, kept as text because DemoRecord takes attribute
    // values as C strings. Dist is the length of the leg from the row before, not a running total:
    // it is 0 at SFO, 14 to PORTE, 29 to SKUNK and then 22 to SANTY.
    const char* const fixes[][4] = {{"SFO", "37.619", "-122.374", "0"},
                                    {"PORTE", "37.409", "-122.558", "14"},
                                    {"SKUNK", "37.171", "-122.046", "29"},
                                    {"SANTY", "36.837", "-121.823", "22"}};
    // The rows become child nodes in table order, so the order of the table is the order of the
    // points along the airway.
    for (const auto& fix : fixes)
        airway->GetNodeList()->Add(DemoRecord(QStringLiteral("FIX"), {{"ID", fix[0]}, {"Lat", fix[1]}, {"Lon", fix[2]},
                                                                  {"Dist", fix[3]}}));
    return airway;
}

// Three airports, navaids, fixes, an airway, two FIRs and two alerts, as the
// navigation database and FIR list of the program.
void MakeDemoDatabase()
{
    // This comes before the test below, so it runs on every call, even when the database already
    // stands.
    MakeDemoData();
    // NavData doubles as the "already built" mark. A window's Make can call this freely: the
    // second call returns here, so no airport, fix or alert is added twice. FIRList has no test of
    // its own and is made only together with NavData.
    if (NavData)
        return;
    NavData = new TNavData();
    // Airports go in through AddAirport, while the other kinds below are appended straight to
    // their node lists. DemoSearchResults later asks for this one by its ID, so KSFO has to stay.
    // Positions are decimal degrees, with west negative.
    NavData->AddAirport(DemoRecord(QStringLiteral("Airport"),
                               {{"ID", "KSFO"}, {"Name", "San Francisco Intl"}, {"City", "San Francisco"},
                                {"Country", "US"}, {"Lat", "37.618972"}, {"Lon", "-122.374889"}, {"Elev", "13"}}));
    NavData->AddAirport(DemoRecord(QStringLiteral("Airport"),
                               {{"ID", "KOAK"}, {"Name", "Metropolitan Oakland Intl"}, {"City", "Oakland"},
                                {"Country", "US"}, {"Lat", "37.721278"}, {"Lon", "-122.220722"}, {"Elev", "9"}}));
    NavData->AddAirport(DemoRecord(QStringLiteral("Airport"),
                               {{"ID", "KSJC"}, {"Name", "Norman Y. Mineta San Jose Intl"}, {"City", "San Jose"},
                                {"Country", "US"}, {"Lat", "37.362598"}, {"Lon", "-121.929001"}, {"Elev", "62"}}));
    // SFO has to stay the first VOR, since DemoSearchResults takes item 0 of this list as its hit
    // for "SFO".
    NavData->DB_VORs->GetNodeList()->Add(DemoRecord(QStringLiteral("VOR"), {{"ID", "SFO"}, {"Name", "San Francisco"},
                                                                        {"Freq", "115.80"}, {"DME", "1"},
                                                                        {"Lat", "37.619"}, {"Lon", "-122.374"}}));
    NavData->DB_VORs->GetNodeList()->Add(DemoRecord(QStringLiteral("VOR"), {{"ID", "OAK"}, {"Name", "Oakland"},
                                                                        {"Freq", "116.80"}, {"DME", "1"},
                                                                        {"Lat", "37.726"}, {"Lon", "-122.224"}}));
    // The ndb window shows item 0 of this list, which is this record.
    NavData->DB_NDBs->GetNodeList()->Add(DemoRecord(QStringLiteral("NDB"), {{"ID", "PY"}, {"Name", "Pyramid"},
                                                                        {"Freq", "379"}, {"Lat", "37.598"},
                                                                        {"Lon", "-122.510"}}));
    // The first element spells out std::pair because it alone gives the list its element type; the
    // bare braces after it are converted to that. Only the ID and latitude vary, and the longitude
    // is -122.3 for all three. PORTE comes first because the fix window opens item 0.
    for (const auto& fix : {std::pair{"PORTE", "37.409"}, {"SKUNK", "37.171"}, {"SANTY", "36.837"}})
        NavData->DB_FIXes->GetNodeList()->Add(
            DemoRecord(QStringLiteral("FIX"), {{"ID", fix.first}, {"Lat", fix.second}, {"Lon", "-122.3"}}));
    NavData->DB_Airways->GetNodeList()->Add(DemoAirway());
    // This alert has to be added before the next one: the alertpopup window takes item 0, and its
    // fixture is called "timer". It carries Minutes and Start, where the second alert carries an
    // Altitude instead.
    NavData->DB_Alerts->GetNodeList()->Add(DemoRecord(QStringLiteral("Alert"),
                                                  {{"Type", "0"}, {"Enabled", "-1"}, {"Speak", "0"},
                                                   {"Minutes", "20"}, {"Start", "2026-01-22 12:05:00"},
                                                   {"Message", "Stretch your legs"}}));
    NavData->DB_Alerts->GetNodeList()->Add(DemoRecord(QStringLiteral("Alert"),
                                                  {{"Type", "3"}, {"Enabled", "-1"}, {"Speak", "0"},
                                                   {"Altitude", "10000"}, {"Message", "Ten thousand: lights"}}));
    FIRList = new TFlightInfoRegionList();
    // One region per line, its fields parted by colons: code, name, country and then three
    // numbers. These regions serve the program's list; the fir window uses the separate one from
    // DemoFIR.
    QByteArray firs("KZOA:Oakland Oceanic:US:37:-127:2\nKZLA:Los Angeles:US:35:-118:1\n");
    // QBuffer works on the byte array it is pointed at and does not copy it, so firs must outlive
    // buffer. Declaring firs first ensures that, and the buffer has to be open before it can be
    // read.
    QBuffer buffer(&firs);
    buffer.open(QIODevice::ReadOnly);
    FIRList->LoadFIRList(buffer);
}

// The search for "SFO": the airport, the VOR and a pilot of a network.
INodePtr DemoSearchResults()
{
    // NavData is used below without a test, so MakeDemoDatabase must have run before this is
    // called, as the searchresults entry does.
    INodePtr results = NewNode(QStringLiteral("SearchResults"), ntElement);
    results->SetAttr(u"Text", QStringLiteral("SFO"));
    // The airport and the VOR are looked up, not built anew, so an edit to their records in
    // MakeDemoDatabase shows in the results too. The pilot has no place in the database and is
    // made on the spot.
    results->GetNodeList()->Add(NavData->FindAirport(QStringLiteral("KSFO")));
    results->GetNodeList()->Add(NavData->DB_VORs->GetNodeList()->GetItem(0));
    results->GetNodeList()->Add(DemoRecord(QStringLiteral("Pilot"), {{"ID", "1"}, {"Callsign", "UAL1549"},
                                                                 {"Network", "VATSIM"}, {"Lat", "37.6"},
                                                                 {"Lon", "-122.262987"}}));
    return results;
}

// The FIR of the FIR window: a boundary of five points.
TFlightInfoRegion& DemoFIR()
{
    // Built on the first call and kept for the life of the process, so the address handed to a
    // window stays good. It has to come before fir, whose initializer uses it; being static, it
    // needs no capture there.
    static TFlightInfoRegionVector* vector = [] {
        auto* points = new TFlightInfoRegionVector(1);
        // Latitude comes first in each pair. The points run clockwise from the north-west corner
        // at 40, -127, and the first is not repeated at the end.
        for (const auto& [lat, lon] : {std::pair{40.0, -127.0}, {40.0, -120.5}, {35.5, -120.5}, {30.0, -124.0},
                                       {30.0, -127.0}})
            points->AddPoint(MakeLatLon(lat, lon));
        return points;
    }();
    static TFlightInfoRegion* fir = [] {
        auto* region = new TFlightInfoRegion();
        region->SetICAO(QStringLiteral("KZOA"));
        region->SetName(QStringLiteral("Oakland Oceanic"));
        region->SetCountry(QStringLiteral("United States"));
        region->SetVector(vector);
        // The position is set by hand, not worked out from the points. It lies inside them: at
        // latitude 37 the boundary spans longitudes -127 to -120.5. Keep it inside if the points
        // change.
        region->SetLatLon(MakeLatLon(37, -124.5));
        return region;
    }();
    return *fir;
}

} // namespace

// Each entry lists name, help, fixtures, Make and Shown in the order of TDemoWindow's fields. A
// closing {} leaves Shown an empty function, which must be tested before it is called.
// FixtureIsFile is left out and keeps its default of false. Data is made inside Make, so merely
// listing the windows builds no database.
void AddDatabaseDemoWindows(std::vector<TDemoWindow>& AWindows)
{
    AWindows.push_back(
        {QStringLiteral("database"), QStringLiteral("the database window, one page per fixture"),
         {QStringLiteral("airports"), QStringLiteral("vors"), QStringLiteral("ndbs"), QStringLiteral("fixes"),
          QStringLiteral("airways"), QStringLiteral("firs")},
         [](const QString& AFixture) {
             MakeDemoDatabase();
             // The page number is the fixture's position in this list, so "ndbs" opens page 2. The
             // order must match both the window's pages and the Fixtures above. A name that is not
             // in the list would give -1; main turns such names down before Make is called.
             const int page = QStringList{"airports", "vors", "ndbs", "fixes", "airways", "firs"}.indexOf(AFixture);
             TFormDatabase* window = TFormDatabase::CreateAndShow(nullptr, page);
             // CreateAndShow has already put the window up. It is hidden again so that
             // ShowDemoWindow does the showing, as for the windows that are merely constructed.
             window->hide();
             return Own(window);
         },
         [](QWidget* AWindow, const QString&) { static_cast<TFormDatabase*>(AWindow)->ActiveList()->SetItemIndex(0); }});
    AWindows.push_back({QStringLiteral("searchresults"), QStringLiteral("the search results for \"SFO\""),
                        {QStringLiteral("sfo")},
                        [](const QString&) {
                            MakeDemoDatabase();
                            TFormSearchResults* window = TFormSearchResults::CreateAndShow(nullptr, DemoSearchResults());
                            window->hide();
                            return Own(window);
                        },
                        {}});
    AWindows.push_back({QStringLiteral("fir"), QStringLiteral("a FIR's property window on its points"), {QStringLiteral("oakland")},
                        [](const QString&) {
                            // No call to MakeDemoDatabase is needed for the data here, since
                            // DemoFIR builds its region without NavData or FIRList.
                            auto* window = new TFormFIRProperties();
                            window->PopulateForm(&DemoFIR());
                            return Own(window);
                        },
                        [](QWidget* AWindow, const QString&) {
                            // The cast holds because Shown is only meant for the window that Make
                            // of the same entry returned. Keep the two types in step.
                            auto* window = static_cast<TFormFIRProperties*>(AWindow);
                            window->ListCellClick(1, 0);
                            // Tabs count from 0, so this brings up the second one, after the cell
                            // click above has been handled.
                            window->Pages->setCurrentIndex(1);
                        }});
    AWindows.push_back({QStringLiteral("ndb"), QStringLiteral("an NDB's property window"), {QStringLiteral("py")},
                        [](const QString&) {
                            MakeDemoDatabase();
                            auto* window = new TFormNDBProps();
                            window->PopulateForm(NavData->DB_NDBs->GetNodeList()->GetItem(0));
                            return Own(window);
                        },
                        {}});
    AWindows.push_back({QStringLiteral("fix"), QStringLiteral("an intersection's property window"),
                        {QStringLiteral("porte")},
                        [](const QString&) {
                            MakeDemoDatabase();
                            auto* window = new TFormFixProps();
                            window->PopulateForm(NavData->DB_FIXes->GetNodeList()->GetItem(0));
                            return Own(window);
                        },
                        {}});
    AWindows.push_back({QStringLiteral("airway"), QStringLiteral("an airway's property window (its fixes)"),
                        {QStringLiteral("v25"), QStringLiteral("fixes")},
                        [](const QString&) {
                            MakeDemoDatabase();
                            auto* window = new TFormAirwayProps();
                            // A fresh airway is passed, not the node in DB_Airways, so the window
                            // works on a record of its own.
                            window->PopulateForm(DemoAirway());
                            return Own(window);
                        },
                        [](QWidget* AWindow, const QString& AFixture) {
                            // The default fixture "v25" leaves the window on the page it opened
                            // with; only "fixes" turns to the second tab.
                            if (AFixture == QLatin1String("fixes"))
                                static_cast<TFormAirwayProps*>(AWindow)->Pages->setCurrentIndex(1);
                        }});
    AWindows.push_back({QStringLiteral("waypoint"), QStringLiteral("the waypoint editor of a plan"),
                        {QStringLiteral("user")},
                        [](const QString&) {
                            MakeDemoDatabase();
                            auto* window = new TFormWaypoint();
                            // The waypoint is made for this window alone and belongs to no plan or
                            // database list.
                            window->SetNode(DemoRecord(QStringLiteral("Waypoint"),
                                                   {{"Type", "User"}, {"ID", "TOP"}, {"Name", "Top of climb"},
                                                    {"Lat", "37.8"}, {"Lon", "-122.9"}, {"Alt", "35000"}}));
                            return Own(window);
                        },
                        {}});
    AWindows.push_back({QStringLiteral("importplan"), QStringLiteral("the plan text import"), {QStringLiteral("route")},
                        [](const QString&) {
                            MakeDemoDatabase();
                            auto* window = new TFormImportPlanText();
                            // The names in the route match the demo database: two airports, the
                            // SFO VOR, and V25 flown from its first point, SFO, to its last,
                            // SANTY. Renaming one there means changing this text too. The text is
                            // only placed in the box; no import is started here.
                            window->Memo1->setPlainText(QStringLiteral("KSFO SFO V25 SANTY KSJC"));
                            return Own(window);
                        },
                        {}});
    AWindows.push_back({QStringLiteral("alertlist"), QStringLiteral("the alert list"), {QStringLiteral("two")},
                        [](const QString&) {
                            MakeDemoDatabase();
                            TFormAlerts* window = TFormAlerts::CreateAndShow(nullptr);
                            window->hide();
                            return Own(window);
                        },
                        {}});
    AWindows.push_back({QStringLiteral("alertpopup"), QStringLiteral("an alert's pop-up"), {QStringLiteral("timer")},
                        [](const QString&) {
                            MakeDemoDatabase();
                            auto* window = new TFormAlert();
                            // Item 0 is the 20-minute alert, "Stretch your legs".
                            window->SetAlert(NavData->DB_Alerts->GetNodeList()->GetItem(0));
                            return Own(window);
                        },
                        {}});
}
