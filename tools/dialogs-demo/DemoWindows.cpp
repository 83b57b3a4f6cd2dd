#include "DemoWindows.h"

#include "dialogs/FAbout.h"
#include "dialogs/FAreaList.h"
#include "dialogs/FPilotList.h"
#include "dialogs/FCoords.h"
#include "dialogs/FDebug.h"
#include "dialogs/FDebugWatch.h"
#include "dialogs/FFlightTrack.h"
#include "dialogs/FGenericProgress.h"
#include "dialogs/FGoto.h"
#include "dialogs/FNightTime.h"
#include "dialogs/FOrbit.h"
#include "dialogs/FProgress.h"
#include "dialogs/FSimConnectConnect.h"
#include "dialogs/MMain.h"
#include "livedata/UOnlineNetworks.h"
#include "mapdata/UAreaStyle.h"
#include "mapdata/UCountries.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QWidget>

namespace {

template <class T>
std::unique_ptr<QWidget> Own(T* AWindow)
{
    return std::unique_ptr<QWidget>(AWindow);
}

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
    static TDemoCountries* countries = [] {
        auto* demo = new TDemoCountries();
        const char* const rows[][5] = {{"FR", "France", "FRA", "67750000", "1"}, {"DE", "Germany", "DEU", "84480000", "2"},
                                       {"IT", "Italy", "ITA", "58940000", "3"},  {"ES", "Spain", "ESP", "48370000", "4"},
                                       {"PL", "Poland", "POL", "36690000", "5"}, {"AT", "Austria", "AUT", "9130000", "6"}};
        QString text = QStringLiteral("{\"type\":\"FeatureCollection\",\"features\":[");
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
        file.close();
        demo->Areas.LoadFromGeoJSON(path);
        QFile::remove(path);
        demo->Fills.SetFill(QStringLiteral("FR"), 0xB8742F);
        demo->Fills.SetFill(QStringLiteral("IT"), 0x33FFFF);
        return demo;
    }();
    return *countries;
}

} // namespace

void MakeDemoData()
{
    if (Data)
        return;
    Data = new TData();
    TFlightData fix;
    fix.Time = 46044.5; // 2026-01-22 12:00 UTC
    fix.Latitude = 52.1753;
    fix.Longitude = 20.9642;
    fix.Altitude = 350;
    fix.GndSpeed = 452;
    for (int i = 0; i < 5; ++i) {
        Data->FlightTrack->AddFix(fix);
        fix.Time += 10.0 / 86400;
        fix.Latitude += 0.02;
        fix.Altitude += 1;
    }
    Data->FlightTrack->ComputeStatistics();
    Data->Progress[prLatitude] = QStringLiteral("N52\u00B017'55\"");
    Data->Progress[prLongitude] = QStringLiteral("E20\u00B057'51\"");
    Data->Progress[prAltitudeMSL] = QStringLiteral("35,400 ft");
    Data->Progress[prGroundSpeed] = QStringLiteral("452 kt");
    Data->Progress[prHeading] = QStringLiteral("271\u00B0");
}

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
             TDebugWatch::SetValueFmt(QStringLiteral("Center.Lat,Center.Lon"), u"%n,%n", {52.1753, 20.9642});
             TDebugWatch::SetValueFmt(QStringLiteral("Tilt.Lat, Tilt.Lon"), u"%n,%n", {0.0, 0.0});
             return Own(window);
         },
         {}},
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
             window->SetUTCTime(46044.75);
             return Own(window);
         },
         {}},
        {QStringLiteral("coords"), QStringLiteral("the coordinate converter"), {QStringLiteral("converted")},
         [](const QString&) {
             auto* window = new TFormCoordConvert();
             window->EdLat1->setText(QStringLiteral("N52\u00B0 10' 31.19\""));
             window->EdLon1->setText(QStringLiteral("E20\u00B0 57' 51.24\""));
             window->Button2Click();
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
             window->SetValues(AFixture == QLatin1String("remote") ? 1 : 2, QStringLiteral("10.0.0.5"), 50500,
                               QStringLiteral("IPv4"), 0);
             return Own(window);
         },
         {}},
        {QStringLiteral("flightprogress"), QStringLiteral("the flight progress rows"), {QStringLiteral("flying")},
         [](const QString&) {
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
        {QStringLiteral("arealist"), QStringLiteral("the area list of a layer with fills"),
         {QStringLiteral("countries")},
         [](const QString&) {
             TDemoCountries& demo = DemoCountries();
             TAreaStyle style;
             style.HoverColumns = QStringList{QStringLiteral("ISO3"), QStringLiteral("population")};
             TAreaListFills fills;
             fills.Store = &demo.Fills;
             fills.ListFile = &demo.ListFile;
             fills.MapColorColumn = QStringLiteral("palette");
             TFormAreaList* window = TFormAreaList::ShowAreaList(
                 nullptr, &demo.Areas, style, QStringLiteral("Countries"), [](double, double) {},
                 QStringLiteral("demo.countries"), [](const QString&, int) {}, fills, {});
             window->hide();
             return Own(window);
         },
         [](QWidget* AWindow, const QString&) { static_cast<TFormAreaList*>(AWindow)->SelectRows({1}); }},
        {QStringLiteral("pilotlist"), QStringLiteral("the pilot list of a network data file"),
         {QStringLiteral("whazzup")},
         [](const QString&) {
             if (!OnlineATCWorld) {
                 OnlineATCWorld = new TOnlineATCWorld(nullptr);
                 const QString path = QStringLiteral(HALVEX_SOURCE_DIR "/tests/data/livedata/whazzup.txt");
                 TOnlineATCNetwork* network = OnlineATCWorld->NewNetwork(QStringLiteral("whazzup.txt"), QString());
                 network->SetLiveNetwork(false);
                 network->LoadFromFile(path);
             }
             TFormPilotList* window = TFormPilotList::CreateAndShow(nullptr);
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
    };
    return windows;
}
