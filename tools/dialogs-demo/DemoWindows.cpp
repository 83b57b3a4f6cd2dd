/*
 * Makes application windows filled with fixed demo data and shows them. DemoWindows() gives the
 * table; ShowDemoWindow() takes a row and a fixture, has the row's Make build and fill the window,
 * shows it, then runs the row's Shown for what has to wait until it is on the screen. The helpers
 * make the data: some return fresh nodes, others fill the globals Data and OnlineATCWorld or
 * statics that last for the whole run. Windows made in one run share those, so what one of them
 * changes there is seen by the next.
 */
#include "DemoWindows.h"

#include "dialogs/FAbout.h"
#include "dialogs/FAlertProperties.h"
#include "dialogs/FAirportProps.h"
#include "dialogs/FAreaList.h"
#include "dialogs/FATCList.h"
#include "dialogs/FATCProperties.h"
#include "dialogs/FPilotList.h"
#include "dialogs/FPilotProperties.h"
#include "dialogs/FCoords.h"
#include "dialogs/FDebug.h"
#include "dialogs/FDebugWatch.h"
#include "dialogs/FFlightPlanList.h"
#include "dialogs/FFlightPlanNew.h"
#include "dialogs/FFlightTrack.h"
#include "dialogs/FGenericProgress.h"
#include "dialogs/FGoto.h"
#include "dialogs/FNightTime.h"
#include "dialogs/FOrbit.h"
#include "dialogs/FProgress.h"
#include "dialogs/FSimConnectConnect.h"
#include "dialogs/FOptions.h"
#include "dialogs/FVORProperties.h"
#include "dialogs/MMain.h"
#include "foundation/UConfig.h"

#include "foundation/CorXML.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include "livedata/UOnlineNetworks.h"
#include "mapdata/UAreaStyle.h"
#include "mapdata/UCountries.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QWidget>

namespace {

TAboutTexts DemoAboutTexts(bool ANotices)
{
    TAboutTexts texts;
    texts.Version = QStringLiteral("2026.1.22.1230");
    texts.Build = QStringLiteral("2026.1.22.1230 (64-bit)");
    texts.Copyright = QStringLiteral("\u00A9 2026 Corvane");
    texts.Website = QString::fromLatin1(HalvexWebsite);
    texts.HasNotices = ANotices;
    return texts;
}

// Both the fixture name of the plan and tour rows and the path their Make loads; those rows end in
// true.
const QString DemoPlanFile = QStringLiteral("tests/data/dialogs/plan.xml");

// The plan file as the active plan, and the simulator connected with an
// aircraft climbing out.
void MakeDemoPlan(const QString& AFile)
{
    // Creates Data if no window has done so yet; the lines below write through it. They run on
    // each call, so a plan given later replaces the earlier one, while the fixes and progress
    // texts are kept.
    MakeDemoData();
    Data->FFlightPlan = TXMLParser::LoadFromFile(AFile);
    Data->FSXConnected = true;
    Data->SimData.IsOnTheGround = false;
    Data->CurrPos.GndSpeed = 452;
    Data->Aircraft.ATCType = QStringLiteral("Boeing");
    Data->Aircraft.ATCModel = QStringLiteral("B738");
    Data->Aircraft.Title = QStringLiteral("Demo 737-800");
    Data->Aircraft.NumEngines = 2;
    Data->Aircraft.EngineType = engJet;
    Data->Aircraft.MaxSpeedRedline = 340;
    Data->Environment.Temperature = -41;
    Data->Environment.Pressure = 29.92f;
    Data->Environment.Visibility = 10000;
    Data->Environment.WindDirection = 250;
    Data->Environment.WindSpeed = 35;
    Data->Environment.Headwind = 12;
    Data->Environment.Crosswind = -20;
}

std::unique_ptr<QWidget> MakePlanEditor(const QString& AFile, int APage)
{
    MakeDemoPlan(AFile);
    auto* window = new TFormFlightPlanNew();
    window->SetPlan(Data->FFlightPlan, true);
    // Shown gets only the widget and the fixture, so the page number travels on the window as a
    // dynamic property, which ShowPlanPage reads back: 0 for the details, 1 for the waypoints, 2
    // for the progress.
    window->setProperty("demoPage", APage);
    return Own(window);
}

// The page is chosen once the window is on the screen: showing it opens
// the first page.
void ShowPlanPage(QWidget* AWindow, const QString&)
{
    auto* window = static_cast<TFormFlightPlanNew*>(AWindow);
    // The day of the demo's other texts, not today: the same picture on any day.
    window->DateOfFlight->setDate(QDate(2026, 1, 22));
    window->Pages->setCurrentIndex(window->property("demoPage").toInt());
    window->UpdateProgressValues();
}

} // namespace

namespace {

// KSFO as a small database of the demo's own gives it: two runway ends, and
// an index of its charts stored as the chart service's current cycle, read
// without any request (the service is offline).
INodePtr DemoAirport()
{
    const auto element = [](const QString& AName, std::initializer_list<std::pair<const char16_t*, const char*>> AAttrs) {
        INodePtr node = NewNode(AName, ntElement);
        for (const auto& [name, value] : AAttrs)
            node->SetAttr(name, QString::fromUtf8(value));
        return node;
    };
    INodePtr airport = element(QStringLiteral("Airport"), {{u"ID", "KSFO"}, {u"Name", "San Francisco Intl"},
                                                          {u"City", "San Francisco"}, {u"Country", "US"},
                                                          {u"Lat", "37.618972"}, {u"Lon", "-122.374889"}});
    // Must stay the first child: the charts fixture takes item 0 as the runway whose charts it
    // opens, and the index in DemoCharts names two charts for 28L.
    airport->GetNodeList()->Add(element(QStringLiteral("Runway"),
                                        {{u"RwyNo", "28"}, {u"RwyOrd", "L"}, {u"TrueHeading", "298"},
                                         {u"Bearing", "284"}, {u"Len", "11870"}, {u"Elev", "13"},
                                         {u"Freq", "109.55"}, {u"LOC", "284"}, {u"Lat", "37.6117"},
                                         {u"Lon", "-122.3576"}}));
    // The opposite end of the same runway: the true headings are 180 degrees apart (298 and 118),
    // and each bearing is 14 below its heading. This end has no Freq or LOC, but sets ILSVisible.
    airport->GetNodeList()->Add(element(QStringLiteral("Runway"),
                                        {{u"RwyNo", "10"}, {u"RwyOrd", "R"}, {u"TrueHeading", "118"},
                                         {u"Bearing", "104"}, {u"Len", "11870"}, {u"Elev", "10"},
                                         {u"Lat", "37.6286"}, {u"Lon", "-122.3933"}, {u"ILSVisible", "-1"}}));
    return airport;
}

TTerminalCharts& DemoCharts()
{
    // The order of these two matters: static objects are destroyed in reverse, so charts goes
    // first and the folder, which QTemporaryDir deletes with its contents, after it.
    static QTemporaryDir folder;
    static TTerminalCharts charts(folder.path());
    static bool made = false;
    if (!made) {
        made = true;
        charts.SetOffline(true);
        // The cycle, the folder name below and the cycle attribute in the index have to agree; a
        // new number goes in all three.
        charts.SetCycleOverride(QStringLiteral("2602"));
        QDir().mkpath(folder.path() + QStringLiteral("/2602"));
        QFile index(folder.path() + QStringLiteral("/2602/d-tpp_Metafile.xml"));
        if (index.open(QIODevice::WriteOnly))
            index.write(
                "<digital_tpp cycle=\"2602\" from_edate=\"0901Z  02/19/26\" to_edate=\"0901Z  03/19/26\">"
                "<airport_name ID=\"SAN FRANCISCO INTL\" apt_ident=\"SFO\" icao_ident=\"KSFO\">"
                "<record><chart_code>APD</chart_code><chart_name>AIRPORT DIAGRAM</chart_name>"
                "<pdf_name>00375AD.PDF</pdf_name></record>"
                "<record><chart_code>IAP</chart_code><chart_name>ILS OR LOC RWY 28L</chart_name>"
                "<pdf_name>00375IL28L.PDF</pdf_name></record>"
                "<record><chart_code>IAP</chart_code><chart_name>RNAV (GPS) RWY 28L</chart_name>"
                "<pdf_name>00375R28L.PDF</pdf_name></record>"
                "<record><chart_code>DP</chart_code><chart_name>SAN FRANCISCO SIX</chart_name>"
                "<pdf_name>00375SFO6.PDF</pdf_name></record>"
                "<record><chart_code>STAR</chart_code><chart_name>BDEGA THREE (RNAV)</chart_name>"
                "<pdf_name>00375BDEGA.PDF</pdf_name></record></airport_name></digital_tpp>");
    }
    return charts;
}

// Six countries of our own making (squares on the globe, with a population
// and a palette number), some of them filled.
struct TDemoCountries
{
    TCountries Areas;
    TCountryFillStore Fills;
    TCountryListFile ListFile;
};

TDemoCountries& DemoCountries()
{
    // Built on the first call and never deleted: area lists are handed pointers to its members,
    // and those must hold for as long as a window may use them.
    static TDemoCountries* countries = [] {
        auto* demo = new TDemoCountries();
        // Id, name, ISO3, population and palette number, in the order of the markers %2 to %6
        // below.
        const char* const rows[][5] = {{"FR", "France", "FRA", "67750000", "1"}, {"DE", "Germany", "DEU", "84480000", "2"},
                                       {"IT", "Italy", "ITA", "58940000", "3"},  {"ES", "Spain", "ESP", "48370000", "4"},
                                       {"PL", "Poland", "POL", "36690000", "5"}, {"AT", "Austria", "AUT", "9130000", "6"}};
        QString text = QStringLiteral("{\"type\":\"FeatureCollection\",\"features\":[");
        // The six texts go in with one arg call, then the two numbers fill the lowest markers
        // left, %7 and %8. For i = 1 the feature starts with a comma and its square runs from 3 to
        // 5 east and from 40 to 42 north; the first corner is repeated to close the ring. Steps of
        // 3 leave a gap of one degree between neighbours.
        for (int i = 0; i < 6; ++i)
            text += QStringLiteral("%1{\"type\":\"Feature\",\"properties\":{\"id\":\"%2\",\"name\":\"%3\","
                                   "\"ISO3\":\"%4\",\"population\":\"%5\",\"palette\":\"%6\"},\"geometry\":"
                                   "{\"type\":\"Polygon\",\"coordinates\":[[[%7,40],[%8,40],[%8,42],[%7,42],[%7,40]]]}}")
                        .arg(i ? QStringLiteral(",") : QString(), QLatin1String(rows[i][0]), QLatin1String(rows[i][1]),
                             QLatin1String(rows[i][2]), QLatin1String(rows[i][3]), QLatin1String(rows[i][4]))
                        .arg(i * 3)
                        .arg(i * 3 + 2);
        text += QStringLiteral("]}");
        const QString path = QDir::tempPath() + QStringLiteral("/dialogs-demo-countries.geojson");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text.toUtf8());
        // Closing writes out what is still buffered, so it comes before the loader opens the same
        // path. The file only carries the text to LoadFromGeoJSON and is removed after it.
        file.close();
        demo->Areas.LoadFromGeoJSON(path);
        QFile::remove(path);
        // Two of the six areas are filled here; the areafills row fills the other four in this
        // same store.
        demo->Fills.SetFill(QStringLiteral("FR"), 0xB8742F);
        demo->Fills.SetFill(QStringLiteral("IT"), 0x33FFFF);
        return demo;
    }();
    return *countries;
}

// The project's own network data file of the tests, as a saved network.
void MakeDemoNetwork()
{
    // The pilot list and the controller list share one world, so the second of them does not load
    // the file again.
    if (OnlineATCWorld)
        return;
    OnlineATCWorld = new TOnlineATCWorld(nullptr);
    // Starts at the source directory compiled in, while DemoPlanFile is a relative path.
    const QString path = QStringLiteral(HALVEX_SOURCE_DIR "/tests/data/livedata/whazzup.txt");
    TOnlineATCNetwork* network = OnlineATCWorld->NewNetwork(QStringLiteral("whazzup.txt"), QString());
    network->SetLiveNetwork(false);
    network->LoadFromFile(path);
}

// A pilot on a long flight with a long route, as the traffic lists hand it
// to the pilot window.
INodePtr DemoPilot()
{
    // The figures are texts given by hand, not worked out from each other, so they have to be kept
    // in step: 2210 of 4417 still to go leaves 2207 flown, which is the 50 in PercDone.
    return DemoRecord(
        QStringLiteral("Pilot"),
        {{"Network", "VATSIM"}, {"Callsign", "DLH4AB"}, {"ClientID", "1234567"}, {"Name", "Anna Example EDDF"},
         {"Connected", "20250303120000"}, {"Server", "GERMANY"}, {"Aircraft", "A320"}, {"RawAircraft", "H/A320/L"},
         {"IFRVFR", "I"}, {"Squawk", "2200"}, {"Alt", "35000"}, {"Speed", "450"}, {"Heading", "270"},
         {"PlanAlt", "35000"}, {"PlanSpeed", "450"}, {"DeptID", "EDDF"}, {"DeptCity", "Frankfurt"},
         {"DeptCountry", "Germany"}, {"DestID", "KSEA"}, {"DestCity", "Seattle"}, {"DestCountry", "United States"},
         {"Dist", "4417"}, {"DistToGo", "2210"}, {"PercDone", "50"}, {"PlanDeptTime", "1400"}, {"PlanETE", "10:30"},
         {"Alternate", "KPDX"}, {"Lat", "50.0333"}, {"Lon", "8.5705"}, {"Remarks", "PBN/A1B1C1D1O1S1 DOF/250303 RMK/TCAS"},
         {"Route", "TOBAK Y163 NATOR DCT RAPET UN872 LIPMO UL610 AMLUH UN615 SUM DCT 61N020W 62N030W 62N040W 61N050W "
                   "DCT PRAWN DCT YDP J580 YWK DCT YYQ J504 YXC DCT SEA"}});
}

INodePtr DemoController()
{
    return DemoRecord(QStringLiteral("ATC"),
                        {{"Network", "VATSIM"}, {"Callsign", "EDDF_TWR"}, {"ClientID", "1111111"},
                         {"Name", "Carl Tower"}, {"Connected", "20250303110000"}, {"Server", "GERMANY"},
                         {"Role", "Tower"}, {"FIRName", "Langen"}, {"Freq", "119.900"}, {"Range", "50"},
                         {"Lat", "50.0333"}, {"Lon", "8.5705"},
                         {"ATIS", "Frankfurt Tower. Information Bravo. Runway 25C in use. QNH 1013."}});
}

} // namespace

void MakeDemoData()
{
    // Data is global and several Makes call this first. Without the check each call would replace
    // the Data that earlier windows may still use, and lose its plan and tour.
    if (Data)
        return;
    Data = new TData();
    TFlightData fix;
    fix.Time = 46044.5; // 2026-01-22 12:00 UTC
    fix.Latitude = 52.1753;
    fix.Longitude = 20.9642;
    fix.Altitude = 350;
    fix.GndSpeed = 452;
    // Five fixes, 10 seconds apart. Each is added before the values are stepped on, so the first
    // keeps the start values and the last is 40 seconds later, at latitude 52.2553 and altitude
    // 354, which goes with the 35,400 ft below.
    for (int i = 0; i < 5; ++i) {
        Data->FlightTrack->AddFix(fix);
        // Time counts in days, so ten seconds are 10/86400 of one. The 10.0 keeps the division
        // from being done in integers, which would give 0.
        fix.Time += 10.0 / 86400;
        fix.Latitude += 0.02;
        fix.Altitude += 1;
    }
    // Comes after the last fix, so that the statistics take in the whole track.
    Data->FlightTrack->ComputeStatistics();
    // Finished texts, not computed from the fixes above; a change to those does not reach them.
    Data->Progress[prLatitude] = QStringLiteral("N52\u00B017'55\"");
    Data->Progress[prLongitude] = QStringLiteral("E20\u00B057'51\"");
    Data->Progress[prAltitudeMSL] = QStringLiteral("35,400 ft");
    Data->Progress[prGroundSpeed] = QStringLiteral("452 kt");
    Data->Progress[prHeading] = QStringLiteral("271\u00B0");
}

// A row holds a name, a help text, its fixtures, Make, Shown and, where the fixture is a file, a
// final true. An unknown fixture is not rejected here: the Makes that compare it fall back to one
// choice, so airport shows the weather and flighttrack its first page.
const std::vector<TDemoWindow>& DemoWindows()
{
    static const std::vector<TDemoWindow> windows = {
        {QStringLiteral("progress"), QStringLiteral("the progress window of a long operation"),
         {QStringLiteral("step")},
         [](const QString&) {
             auto* window = new TFormShowProgress();
             window->setWindowTitle(QStringLiteral("Importing Nav Data"));
             return Own(window);
         },
         [](QWidget* AWindow, const QString&) {
             // Shown gets the very widget that Make returned, so in every row this cast must name
             // the class which that row's Make creates.
             auto* window = static_cast<TFormShowProgress*>(AWindow);
             window->UpdateStep(2, 5, QStringLiteral("Reading the navaids"));
             window->UpdateProgress(42.9, QStringLiteral("nav.dat"));
         }},
        {QStringLiteral("debug"), QStringLiteral("the debug log"), {QStringLiteral("lines")},
         [](const QString&) {
             TDebug::ShowForm();
             return Own(TDebug::Instance());
         },
         [](QWidget* AWindow, const QString&) {
             auto* window = static_cast<TDebug*>(AWindow);
             window->AppendText(QStringLiteral("Tiles: 12 requested,"), false);
             window->AppendText(QStringLiteral(" 9 drawn"), true);
             window->AppendText(QStringLiteral("Labels: 311 placed"), false);
         }},
        {QStringLiteral("watch"), QStringLiteral("the debug watch list"), {QStringLiteral("values")},
         [](const QString&) {
             auto* window = new TDebugWatchWindow();
             // The names, the %n marks and the numbers pair up in order, so Center.Lat gets
             // 52.1753 and Center.Lon gets 20.9642.
             TDebugWatch::SetValueFmt(QStringLiteral("Center.Lat,Center.Lon"), u"%n,%n", {52.1753, 20.9642});
             TDebugWatch::SetValueFmt(QStringLiteral("Tilt.Lat, Tilt.Lon"), u"%n,%n", {0.0, 0.0});
             return Own(window);
         },
         {}},
        {QStringLiteral("airport"), QStringLiteral("Airport Properties (weather, runways, charts)"),
         {QStringLiteral("KSFO"), QStringLiteral("charts"), QStringLiteral("runways")},
         [](const QString& AFixture) {
             MakeDemoData();
             TFormAirportProps::SetChartService(&DemoCharts());
             auto* window = new TFormAirportProps();
             const INodePtr airport = DemoAirport();
             window->PopulateForm(airport);
             // Make only picks the runway whose charts are wanted; the list is filled in Shown,
             // after the wait for the index.
             if (AFixture == QLatin1String("charts"))
                 window->ShowCharts(airport->GetNodeList()->GetItem(0));
             return Own(window);
         },
         [](QWidget* AWindow, const QString& AFixture) {
             auto* window = static_cast<TFormAirportProps*>(AWindow);
             if (AFixture == QLatin1String("charts")) {
                 DemoCharts().NeedIndex();
                 // Waits at most 500 times 10 ms, about 5 seconds, for the index and then goes on
                 // regardless. The loop only sleeps, so anything queued for this thread meanwhile
                 // is handled by processEvents, which therefore comes before the list is filled.
                 for (int i = 0; i < 500 && DemoCharts().Running() > 0; ++i)
                     QThread::msleep(10);
                 QCoreApplication::processEvents();
                 window->FillChartList();
                 return;
             }
             if (AFixture == QLatin1String("runways")) {
                 window->Pages->setCurrentWidget(window->PageRunways);
                 return;
             }
             window->Pages->setCurrentWidget(window->PageWeather);
             // The message carries the address of this local string, so it has to be handled by a
             // direct call; if it were posted, it would be read after the string is gone.
             const QString metar = QStringLiteral("KSFO 221756Z 29012KT 9999 FEW010 SCT200 17/12 A2990");
             window->HandleMessage(UM_ASYNCGETAIRPORTWEATHER, 0, LPARAM(&metar));
         }},
        {QStringLiteral("goto"), QStringLiteral("Center At (Lat,Lon)"), {QStringLiteral("centre")},
         [](const QString&) {
             auto* window = new TFormGoto();
             window->EdLat->setText(RegionalNumberText(45.5));
             window->EdLon->setText(RegionalNumberText(-73.25));
             return Own(window);
         },
         {}},
        {QStringLiteral("nighttime"), QStringLiteral("the night shading's date and time"), {QStringLiteral("custom")},
         [](const QString&) {
             auto* window = new TFormNightTime();
             // The day of the demo flight's first fix (46044.5 is noon), but at 18:00: the
             // fraction .75 is 18 of 24 hours.
             window->SetUTCTime(46044.75);
             return Own(window);
         },
         {}},
        {QStringLiteral("coords"), QStringLiteral("the coordinate converter"), {QStringLiteral("converted")},
         [](const QString&) {
             auto* window = new TFormCoordConvert();
             // The first fix of the demo flight in degrees, minutes and seconds: 52 + 10/60 +
             // 31.19/3600 is 52.1753. Each button's handler is called once the boxes for it are
             // filled.
             window->EdLat1->setText(QStringLiteral("N52\u00B0 10' 31.19\""));
             window->EdLon1->setText(QStringLiteral("E20\u00B0 57' 51.24\""));
             window->Button2Click();
             // The point the goto window shows in decimal degrees: 45 + 30/60 is 45.5, and west
             // makes 73 + 15/60 into -73.25.
             window->EdLatLonDMS->setText(QStringLiteral("N45 30, W73 15"));
             window->Button3Click();
             return Own(window);
         },
         {}},
        {QStringLiteral("orbit"), QStringLiteral("the orbit animation's parameters"), {QStringLiteral("iss")},
         [](const QString&) {
             auto* window = new TFormOrbit();
             window->EditInclination->setText(RegionalNumberText(51.6));
             window->EditPeriod->setText(RegionalNumberText(92.9));
             window->EditSpeedUp->setText(RegionalNumberText(200));
             return Own(window);
         },
         {}},
        {QStringLiteral("simconnect"), QStringLiteral("the simulator connection dialog"),
         {QStringLiteral("remote"), QStringLiteral("config")},
         [](const QString& AFixture) {
             auto* window = new TFormSimConnectConnect();
             // Only the first value depends on the fixture, 1 for remote and 2 otherwise; the rest
             // is the same for both.
             window->SetValues(AFixture == QLatin1String("remote") ? 1 : 2, QStringLiteral("10.0.0.5"), 50500,
                               QStringLiteral("IPv4"), 0);
             return Own(window);
         },
         {}},
        {QStringLiteral("flightprogress"), QStringLiteral("the flight progress rows"), {QStringLiteral("flying")},
         [](const QString&) {
             // The window is handed no data, so the global Data has to be there before it is made.
             MakeDemoData();
             return Own(new TFormProgress());
         },
         {}},
        {QStringLiteral("flighttrack"), QStringLiteral("the flight track and its statistics"),
         {QStringLiteral("analysis"), QStringLiteral("details")},
         [](const QString& AFixture) {
             MakeDemoData();
             auto* window = new TFormFlightTrack();
             window->Pages->setCurrentIndex(AFixture == QLatin1String("details") ? 1 : 0);
             return Own(window);
         },
         {}},
        {QStringLiteral("plan-editor"), QStringLiteral("the flight-plan editor's details (a plan file)"),
         {DemoPlanFile}, [](const QString& AFile) { return MakePlanEditor(AFile, 0); }, ShowPlanPage, true},
        {QStringLiteral("plan-waypoints"), QStringLiteral("the flight-plan editor's waypoints (a plan file)"),
         {DemoPlanFile}, [](const QString& AFile) { return MakePlanEditor(AFile, 1); }, ShowPlanPage, true},
        {QStringLiteral("plan-progress"), QStringLiteral("the flight-plan editor's flight progress (a plan file)"),
         {DemoPlanFile}, [](const QString& AFile) { return MakePlanEditor(AFile, 2); }, ShowPlanPage, true},
        {QStringLiteral("tour"), QStringLiteral("the tour window (a plan file and its way back)"), {DemoPlanFile},
         [](const QString& AFile) {
             MakeDemoPlan(AFile);
             Data->FTour->GetNodeList()->Add(Data->FFlightPlan);
             // Clone(true) copies the child nodes too, so reversing them turns this copy round and
             // leaves the outward plan in its order.
             const INodePtr back = Data->FFlightPlan->Clone(true);
             back->GetNodeList()->Reverse();
             Data->FTour->GetNodeList()->Add(back);
             Data->FTourFileName = QStringLiteral("/home/pilot/Tours/spring.tourx");
             return Own(new TFormFlightPlanList());
         },
         {}, true},
        {QStringLiteral("arealist"), QStringLiteral("the area list of a layer with fills"),
         {QStringLiteral("countries")},
         [](const QString&) {
             TDemoCountries& demo = DemoCountries();
             TAreaStyle style;
             // These are property names written by DemoCountries, as is palette below; a name
             // changed there has to be changed here.
             style.HoverColumns = QStringList{QStringLiteral("ISO3"), QStringLiteral("population")};
             TAreaListFills fills;
             fills.Store = &demo.Fills;
             fills.ListFile = &demo.ListFile;
             fills.MapColorColumn = QStringLiteral("palette");
             TFormAreaList* window = TFormAreaList::ShowAreaList(
                 nullptr, &demo.Areas, style, QStringLiteral("Countries"), [](double, double) {},
                 QStringLiteral("demo.countries"), [](const QString&, int) {}, fills, {});
             // ShowAreaList has already shown the window. Hiding it lets ShowDemoWindow set
             // WA_ShowWithoutActivating before the window is shown again, since the attribute
             // takes effect when a window is being shown.
             window->hide();
             return Own(window);
         },
         [](QWidget* AWindow, const QString&) { static_cast<TFormAreaList*>(AWindow)->SelectRows({1}); }},
        {QStringLiteral("pilotlist"), QStringLiteral("the pilot list of a network data file"),
         {QStringLiteral("whazzup")},
         [](const QString&) {
             MakeDemoNetwork();
             TFormPilotList* window = TFormPilotList::CreateAndShow(nullptr);
             // Hidden for the same reason as the area list: CreateAndShow has shown it before the
             // attribute is set.
             window->hide();
             return Own(window);
         },
         [](QWidget* AWindow, const QString&) { static_cast<TFormPilotList*>(AWindow)->SetSelectedRow(0); }},
        {QStringLiteral("about"), QStringLiteral("the About window"),
         {QStringLiteral("notices"), QStringLiteral("no-notices")},
         [](const QString& AFixture) {
             return Own(new TFormAbout(nullptr, DemoAboutTexts(AFixture == QLatin1String("notices"))));
         },
         {}},
        {QStringLiteral("alert"), QStringLiteral("the alert editor"), {QStringLiteral("clock"), QStringLiteral("altitude")},
         [](const QString& AFixture) {
             auto* window = new TFormAlertProperties();
             INodePtr alert = NewNode(QStringLiteral("Alert"), ntElement);
             const bool altitude = AFixture == QLatin1String("altitude");
             // Both fixtures set a clock time and an altitude; only Type tells them apart, 3 for
             // altitude and 1 for anything else.
             alert->SetAttr(u"Type", altitude ? QStringLiteral("3") : QStringLiteral("1"));
             alert->SetAttr(u"Message", QStringLiteral("Top of descent: call approach"));
             alert->SetAttr(u"Clock", QStringLiteral("2026-01-22 20:30:00"));
             alert->SetAttr(u"Alt", QStringLiteral("10000"));
             window->SetNode(alert);
             return Own(window);
         },
         {}},
        {QStringLiteral("options"), QStringLiteral("the options window on the default configuration"),
         {QStringLiteral("colors")},
         [](const QString&) {
             auto* window = new TFormOptions();
             // Loads the default configuration and not the user's own, so saved settings do not
             // change the picture.
             window->LoadData(TConfig::LoadDefaultConfig());
             return Own(window);
         },
         {}},
        {QStringLiteral("vor"), QStringLiteral("a VOR's property window"), {QStringLiteral("okc")},
         [](const QString&) {
             auto* window = new TFormVORProps();
             INodePtr vor = NewNode(QStringLiteral("VOR"), ntElement);
             // The first entry spells out std::pair because the element type is deduced from it;
             // the bare braces that follow are converted to that type.
             for (const auto& [name, value] : {std::pair{u"ID", "OKC"}, {u"Name", "Will Rogers"}, {u"Freq", "115.00"},
                                               {u"Class", "H"}, {u"DME", "D"}, {u"Lat", "35.3578"}, {u"Lon", "-97.6094"}})
                 vor->SetAttr(QStringView(name), QString::fromLatin1(value));
             window->PopulateForm(vor);
             return Own(window);
         },
         {}},
        {QStringLiteral("areafills"), QStringLiteral("the area list with ranks and every area filled"),
         {QStringLiteral("ranked")},
         [](const QString&) {
             TDemoCountries& demo = DemoCountries();
             // DemoCountries has filled FR and IT, so these four complete the six. They go into
             // the shared store and stay there, so an arealist made later in the same run gets
             // them too.
             for (const QString& id : {QStringLiteral("DE"), QStringLiteral("ES"), QStringLiteral("PL"),
                                       QStringLiteral("AT")})
                 demo.Fills.SetFill(id, 0x8DD3C7);
             TAreaListFills fills;
             fills.Store = &demo.Fills;
             fills.ListFile = &demo.ListFile;
             fills.MapColorColumn = QStringLiteral("palette");
             // Unlike arealist, this passes a default style, an id of its own and, last, one
             // number for each of the six areas.
             TFormAreaList* window = TFormAreaList::ShowAreaList(
                 nullptr, &demo.Areas, TAreaStyle(), QStringLiteral("Countries"), [](double, double) {},
                 QStringLiteral("demo.fills"), [](const QString&, int) {}, fills, {2, 1, 4, 3, 6, 5});
             window->hide();
             return Own(window);
         },
         [](QWidget* AWindow, const QString&) { static_cast<TFormAreaList*>(AWindow)->SelectRows({0, 2}); }},
        {QStringLiteral("atclist"), QStringLiteral("the controller list of a network data file"),
         {QStringLiteral("whazzup")},
         [](const QString&) {
             MakeDemoNetwork();
             TFormATCList* window = TFormATCList::CreateAndShow(nullptr);
             window->hide();
             return Own(window);
         },
         [](QWidget* AWindow, const QString&) { static_cast<TFormATCList*>(AWindow)->SetSelectedRow(0); }},
        {QStringLiteral("pilot"), QStringLiteral("a network pilot's window (a long route)"), {QStringLiteral("route")},
         [](const QString&) {
             auto* window = new TFormPilotProperties();
             // The record goes straight to the window, so no network has to be loaded for it.
             window->Populate(DemoPilot());
             return Own(window);
         },
         {}},
        {QStringLiteral("controller"), QStringLiteral("a network controller's window"), {QStringLiteral("tower")},
         [](const QString&) {
             auto* window = new TFormATCProperties();
             window->Populate(DemoController());
             return Own(window);
         },
         {}},
    };
    // Runs once, on the first call, after windows has been built. It works on a copy of the rows
    // above, to which the two functions add theirs; callers see only this longer list.
    static const std::vector<TDemoWindow> all = [] {
        std::vector<TDemoWindow> list = windows;
        AddDatabaseDemoWindows(list);
        AddMapAndToolDemoWindows(list);
        return list;
    }();
    return all;
}

INodePtr DemoRecord(const QString& AName, std::initializer_list<std::pair<const char*, const char*>> AAttrs)
{
    INodePtr node = NewNode(AName, ntElement);
    // Names are read as Latin-1 and values as UTF-8, so text beyond Latin-1 can stand in the
    // values alone.
    for (const auto& [name, value] : AAttrs)
        node->SetAttr(QLatin1String(name), QString::fromUtf8(value));
    return node;
}

// The caller takes over the window and has to keep the pointer for as long as the window is to be
// seen.
std::unique_ptr<QWidget> ShowDemoWindow(const TDemoWindow& AWindow, const QString& AFixture)
{
    std::unique_ptr<QWidget> window = AWindow.Make(AFixture);
    // Never the active window, so that its picture does not hang on when the
    // window system gets round to activating it (a focus frame drawn or not).
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->show();
    // Rows that give {} have nothing to do at this point. The others run only now, because showing
    // a window can undo what was set before it, such as the plan editor's page.
    if (AWindow.Shown)
        AWindow.Shown(window.get(), AFixture);
    // Let the window be mapped and laid out before anyone looks at it.
    for (int i = 0; i < 10; ++i) {
        // One call handles only what has arrived so far, and the window system answers later. Ten
        // rounds with a 10 ms sleep in each give it at least 100 ms.
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return window;
}
