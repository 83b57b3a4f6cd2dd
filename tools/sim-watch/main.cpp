// sim-watch: opens a simulator session through the client library binding
// as the main window's link holds it (open, the aircraft's data definition,
// a data request once a second with changed values only and tags, a
// dispatch at each UM_SIMCONNECT, the weather at a station, close), prints
// each position and the station's METAR, and draws the aircraft as a fleet
// unit on the globe. For people and for tests; needs a display (xvfb-run -a
// sim-watch ... where there is none).
//
//   scripted-sim & sim-watch                  the built-in circuit on this computer
//   sim-watch --port 50600 --station KBFI     a simulator at another port
//   sim-watch --seconds 20 --out circuit.png  stops after 20 s and writes the view
//
// With --port it opens entry 0 of a SimConnect.cfg that it writes in a
// folder of its own, as the main window does for a simulator on another
// computer; without, the simulator on this computer at the default port.
#include "globe/CtrlWorldMapGL.h"
#include "globe/Textures.h"
#include "livedata/USimConnect.h"
#include "platform/UMessages.h"
#include "tools/common/MapHost.h"
#include "tools/common/ToolOutput.h"

#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Datum ids as the main window tags them.
enum : DWORD
{
    // The gaps do no harm: ReadData recognises a value by its tag and not by its place.
    tagVs = 0,
    tagLat = 1,
    tagLon = 2,
    tagAlt = 3,
    tagGs = 4,
    tagAgl = 5,
    tagHdg = 7,
    tagIas = 11,
    tagZulu = 30,
    tagGround = 33,
    tagFlaps = 35,
    tagTitle = 68
};

// One row of the data definition. Epsilon is how far a value must move before it is sent again.
struct TVariable
{
    const char* Name;
    const char* Unit;
    DWORD Type;
    float Epsilon;
    DWORD Tag;
};

// Types and units must agree with ReadData, which takes FLOAT32 for granted except for the ground
// flag and the title, and converts feet per second, radians and the flaps fraction itself. A row
// of another size, such as FLOAT64, would put it out of step for the rest of the record.
const TVariable Variables[] = {
    {"Vertical Speed", "Feet per second", SIMCONNECT_DATATYPE_FLOAT32, 0.1f, tagVs},
    {"Plane Latitude", "degrees", SIMCONNECT_DATATYPE_FLOAT32, 0.00001f, tagLat},
    {"Plane Longitude", "degrees", SIMCONNECT_DATATYPE_FLOAT32, 0.00001f, tagLon},
    {"Plane Altitude", "feet", SIMCONNECT_DATATYPE_FLOAT32, 1, tagAlt},
    {"Ground Velocity", "knots", SIMCONNECT_DATATYPE_FLOAT32, 0.5f, tagGs},
    {"Plane Alt Above Ground", "feet", SIMCONNECT_DATATYPE_FLOAT32, 1, tagAgl},
    {"Airspeed Indicated", "knots", SIMCONNECT_DATATYPE_FLOAT32, 1, tagIas},
    {"Plane Heading Degrees True", "radians", SIMCONNECT_DATATYPE_FLOAT32, 0, tagHdg},
    {"ZULU TIME", "seconds", SIMCONNECT_DATATYPE_FLOAT32, 1, tagZulu},
    {"SIM ON GROUND", "Bool", SIMCONNECT_DATATYPE_INT32, 0, tagGround},
    {"FLAPS HANDLE PERCENT", nullptr, SIMCONNECT_DATATYPE_FLOAT32, 0, tagFlaps},
    {"TITLE", nullptr, SIMCONNECT_DATATYPE_STRING256, 0, tagTitle},
};

// The last known state. A data record brings only the values that have changed, so the others must
// stay here from one record to the next.
struct TAircraft
{
    // After conversion: degrees, feet, knots, feet per minute, seconds of the day, and percent for
    // the flaps.
    double Lat = 0, Lon = 0, Alt = 0, Agl = 0, Gs = 0, Ias = 0, Hdg = 0, Vs = 0, Zulu = 0, Flaps = 0;
    bool Ground = false;
    QString Title;
};

// Holds the session and the map. The library announces news with UM_SIMCONNECT, HandleMessage has
// it call Dispatch, and Handle_ sorts the records by kind; data records go on through ReadData to
// ShowPosition.
class TWatchWindow : public TMessageReceiver<QWidget>
{
public:
    TWatchWindow(const QString& AStation) : FStation(AStation.toLatin1()), FLink(this)
    {
        setWindowTitle(QStringLiteral("sim-watch"));
        Map = new TWorldMapGL(this);
        Map->OnNeedTexture = [](TBaseWorldMapGL&, TMapTextureCat AChoice, quint32& ATexture) {
            ATexture = LoadShippedEarthTexture(AChoice == mtcNight);
        };
    }

    TWorldMapGL* Map = nullptr;
    HANDLE Handle = nullptr;
    // Set by a QUIT record and polled by the timer in Run, so the session is not closed from
    // inside the library's callback.
    bool Ended = false;
    int Positions = 0;

    bool Open(DWORD AConfigIndex, const QString& AFolder)
    {
        // The current folder belongs to the whole process, so it is changed just for the call that
        // looks for SimConnect.cfg and put back before the result is tested, on failure too.
        const QString old = QDir::currentPath();
        if (!AFolder.isEmpty())
            QDir::setCurrent(AFolder);
        const HRESULT result =
            SimConnect_Open(&Handle, "sim-watch", FLink.Handle(), UM_SIMCONNECT, nullptr, AConfigIndex);
        QDir::setCurrent(old);
        if (result < 0)
            return false;
        for (const TVariable& v : Variables)
            SimConnect_AddToDataDefinition(Handle, 0, v.Name, v.Unit, v.Type, v.Epsilon, v.Tag);
        // Request 0 for definition 0. CHANGED leaves out values that have not moved and TAGGED
        // puts the tag before each value; ReadData needs the tags because any value may be
        // missing.
        SimConnect_RequestDataOnSimObject(
            Handle, 0, 0, SIMCONNECT_OBJECT_ID_USER, SIMCONNECT_PERIOD_SECOND,
            SIMCONNECT_DATA_REQUEST_FLAG_CHANGED | SIMCONNECT_DATA_REQUEST_FLAG_TAGGED, 0, 0, 0);
        return true;
    }

    void Close()
    {
        if (Handle)
            SimConnect_Close(Handle);
        // Makes a second Close harmless and lets HandleMessage ignore a message that comes late.
        Handle = nullptr;
    }

    LRESULT HandleMessage(unsigned AMsg, WPARAM, LPARAM) override
    {
        if (AMsg == UM_SIMCONNECT && Handle)
            SimConnect_CallDispatch(Handle, &TWatchWindow::Dispatch, this);
        return 0;
    }

private:
    static void Dispatch(SIMCONNECT_RECV* AData, DWORD ASize, void* AContext)
    {
        static_cast<TWatchWindow*>(AContext)->Handle_(AData, ASize);
    }

    void Handle_(SIMCONNECT_RECV* AData, DWORD ASize)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(AData);
        // AData points to the common head; dwID tells which larger record it really is.
        switch (AData->dwID) {
        case SIMCONNECT_RECV_ID_OPEN: {
            const auto* open = reinterpret_cast<const SIMCONNECT_RECV_OPEN*>(AData);
            PrintLine(QStringLiteral("Connected to %1.")
                          .arg(QString::fromLatin1(open->szApplicationName,
                                                   qsizetype(strnlen(open->szApplicationName, 256)))));
            // Asked once, when the session is confirmed. Id 1 keeps it apart from the data
            // request, which has id 0.
            SimConnect_WeatherRequestObservationAtStation(Handle, 1, FStation.constData());
            break;
        }
        case SIMCONNECT_RECV_ID_QUIT:
            PrintLine(QStringLiteral("The simulator has ended the session."));
            Ended = true;
            break;
        case SIMCONNECT_RECV_ID_EXCEPTION:
            PrintLine(
                QStringLiteral("The simulator has no METAR for %1.").arg(QString::fromLatin1(FStation)));
            break;
        case SIMCONNECT_RECV_ID_WEATHER_OBSERVATION: {
            const auto* weather = reinterpret_cast<const SIMCONNECT_RECV_WEATHER_OBSERVATION*>(AData);
            // The text has no fixed length: it runs to a zero byte or to the end of the record,
            // which is ASize less the part before szMetar.
            const std::size_t room = ASize - offsetof(SIMCONNECT_RECV_WEATHER_OBSERVATION, szMetar);
            PrintLine(
                QStringLiteral("METAR %1: %2")
                    .arg(QString::fromLatin1(FStation),
                         QString::fromLatin1(weather->szMetar, qsizetype(strnlen(weather->szMetar, room)))));
            break;
        }
        case SIMCONNECT_RECV_ID_SIMOBJECT_DATA:
            ReadData(bytes, ASize);
            break;
        default:
            break;
        }
    }

    // The tagged values of a data record, as the main window reads them.
    void ReadData(const unsigned char* ABytes, DWORD ASize)
    {
        DWORD count = 0;
        // The head is ten 4-byte words: three common to all records, six of the data record, then
        // at 36 the number of values. The values start at 40.
        std::memcpy(&count, ABytes + 36, 4);
        std::size_t at = 40;
        // Copies four bytes if the record still has them. The position moves on either way, so at
        // a cut record the loop's test fails and the walk ends.
        auto word = [&](void* AValue) {
            if (at + 4 <= ASize)
                std::memcpy(AValue, ABytes + at, 4);
            at += 4;
        };
        // Two changed floats have their tags at 40 and 48 and their values at 44 and 52, and the
        // walk ends at 56.
        for (DWORD i = 0; i < count && at + 4 <= ASize; ++i) {
            DWORD tag = 0;
            word(&tag);
            // The title takes 256 bytes whatever its length, so all of them are skipped even when
            // the text is short.
            if (tag == tagTitle) {
                if (at + 256 <= ASize)
                    FAircraft.Title = QString::fromLatin1(
                        reinterpret_cast<const char*>(ABytes + at),
                        qsizetype(strnlen(reinterpret_cast<const char*>(ABytes + at), 256)));
                at += 256;
                continue;
            }
            // The one value defined as INT32; its four bytes must not be read as a float.
            if (tag == tagGround) {
                std::int32_t v = 0;
                word(&v);
                FAircraft.Ground = v != 0;
                continue;
            }
            float v = 0;
            word(&v);
            switch (tag) {
            case tagVs:
                FAircraft.Vs = v * 60;
                break;
            case tagLat:
                FAircraft.Lat = v;
                break;
            case tagLon:
                FAircraft.Lon = v;
                break;
            case tagAlt:
                FAircraft.Alt = v;
                break;
            case tagGs:
                FAircraft.Gs = v;
                break;
            case tagAgl:
                FAircraft.Agl = v;
                break;
            case tagIas:
                FAircraft.Ias = v;
                break;
            case tagHdg:
                FAircraft.Hdg = v * 180 / M_PI;
                break;
            case tagZulu:
                FAircraft.Zulu = v;
                break;
            case tagFlaps:
                // A fraction comes in, as no unit was named: 0.25 gives 25.
                FAircraft.Flaps = v * 100;
                break;
            default:
                break;
            }
        }
        // Once per record and after its last value, so that the latitude and longitude of the same
        // record appear together.
        ShowPosition();
    }

    void ShowPosition()
    {
        ++Positions;
        // Seconds since midnight: 50525 is printed as 14:02:05Z.
        const int seconds = int(FAircraft.Zulu);
        // The last % 360 is for headings that round up: 359.6 becomes 360 and is printed as 000.
        // The 360 added first brings a small negative heading into range, -90 to 270.
        PrintLine(FormatInv(
            u"%.2d:%.2d:%.2dZ  %.5f %.5f  %5.0f ft (%4.0f AGL)  %3.0f kt  hdg %.3d  vs %5.0f fpm  "
            u"flaps %3.0f%%  %s",
            {seconds / 3600 % 24, seconds / 60 % 60, seconds % 60, FAircraft.Lat, FAircraft.Lon,
             FAircraft.Alt, FAircraft.Agl, FAircraft.Gs,
             int(std::lround(std::fmod(FAircraft.Hdg + 360, 360))) % 360, FAircraft.Vs, FAircraft.Flaps,
             FAircraft.Ground ? QStringLiteral("on the ground") : QStringLiteral("airborne")}));
        TMapUnit unit;
        unit.Lat = FAircraft.Lat;
        unit.Lon = FAircraft.Lon;
        unit.Course = FAircraft.Hdg;
        unit.Kind = mukAircraft;
        unit.Color = 0xFF0000FF; // red
        unit.Name = FAircraft.Title;
        Map->SetFleetUnits({unit});
        // Only the first position centres the map; afterwards the view stays and the aircraft
        // moves across it.
        if (!FCentered) {
            Map->SetCenterAt(FAircraft.Lat, FAircraft.Lon);
            FCentered = true;
        }
    }

    QByteArray FStation;
    TSimConnectWindow FLink;
    TAircraft FAircraft;
    bool FCentered = false;
};

// Returns 2 for bad arguments, 1 when the library, the map, the session or a file fails, else 0.
// The order matters: the library is loaded before the first SimConnect call and the map is shown
// before data arrives.
int Run(QApplication& AApp)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Watches a simulator session on the globe."));
    parser.addHelpOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("The simulator's port on 127.0.0.1."), QStringLiteral("N"));
    const QCommandLineOption stationOption(
        QStringLiteral("station"), QStringLiteral("The station whose METAR is asked for. Default: KSEA."),
        QStringLiteral("ICAO"), QStringLiteral("KSEA"));
    const QCommandLineOption secondsOption(
        QStringLiteral("seconds"),
        QStringLiteral("Stop after this many seconds (else when the simulator ends)."), QStringLiteral("N"));
    const QCommandLineOption outOption(QStringLiteral("out"),
                                       QStringLiteral("Write the last view to this PNG file."),
                                       QStringLiteral("FILE.png"));
    const QCommandLineOption zoomOption(QStringLiteral("zoom"),
                                        QStringLiteral("Zoom level, -25 to 100. Default: 29."),
                                        QStringLiteral("Z"), QStringLiteral("29"));
    for (const QCommandLineOption& o : {portOption, stationOption, secondsOption, outOption, zoomOption})
        parser.addOption(o);
    parser.process(AApp);

    // For port and seconds 0 means not given; it cannot clash with a value because their checks
    // start at 1.
    int port = 0, seconds = 0, zoom = 0;
    if (parser.isSet(portOption) &&
        (!TryStrToIntInv(parser.value(portOption), port) || port < 1 || port > 65535)) {
        PrintLine(QStringLiteral("sim-watch: --port needs a number from 1 to 65535."), stderr);
        return 2;
    }
    if (parser.isSet(secondsOption) &&
        (!TryStrToIntInv(parser.value(secondsOption), seconds) || seconds < 1)) {
        PrintLine(QStringLiteral("sim-watch: --seconds needs a whole number of 1 or more."), stderr);
        return 2;
    }
    if (!TryStrToIntInv(parser.value(zoomOption), zoom) || zoom < -25 || zoom > 100) {
        PrintLine(QStringLiteral("sim-watch: --zoom needs a whole number from -25 to 100."), stderr);
        return 2;
    }
    const QString station = parser.value(stationOption).toUpper();

    if (!LoadSimConnect()) {
        PrintLine(QStringLiteral("sim-watch: the client library %1 could not be loaded.")
                      .arg(QString::fromLatin1(SimConnectLibraryName)),
                  stderr);
        return 1;
    }
    PrintLine(QStringLiteral("Client library: %1").arg(SimConnectModuleName));

    TWatchWindow window(station);
    if (!ShowMapWindow(window, *window.Map, QSize(800, 600))) {
        PrintLine(QStringLiteral("sim-watch: the map control got no OpenGL context."), stderr);
        return 1;
    }
    window.Map->SetZoom(zoom);

    // A simulator at a port of its own: through entry 0 of a SimConnect.cfg
    // written into a folder that is current while the session opens.
    QTemporaryDir folder;
    DWORD index = SIMCONNECT_OPEN_CONFIGINDEX_LOCAL;
    if (port != 0) {
        // The folder and this file last until Run returns, when QTemporaryDir removes them.
        QFile cfg(folder.filePath(QStringLiteral("SimConnect.cfg")));
        if (!folder.isValid() || !cfg.open(QIODevice::WriteOnly)) {
            PrintLine(QStringLiteral("sim-watch: cannot write a SimConnect.cfg."), stderr);
            return 1;
        }
        cfg.write(
            QStringLiteral(
                "[SimConnect]\r\nProtocol=IPv4\r\nAddress=127.0.0.1\r\nPort=%1\r\nMaxReceiveSize=4096\r\n"
                "DisableNagle=0\r\n")
                .arg(port)
                .toLatin1());
        // Closed here so that the text is written out when Open makes the library read it.
        cfg.close();
        index = 0;
    }
    if (!window.Open(index, port != 0 ? folder.path() : QString())) {
        PrintLine(QStringLiteral("sim-watch: no simulator answers at 127.0.0.1:%1.")
                      .arg(port != 0 ? port : SIMCONNECT_DEFAULT_PORT),
                  stderr);
        return 1;
    }

    QTimer check;
    QElapsedTimer running;
    running.start();
    // 1000LL makes the product 64 bits wide: 3000000 seconds in milliseconds would overflow an
    // int. With seconds at 0 the elapsed time does not count.
    QObject::connect(&check, &QTimer::timeout, &AApp, [&] {
        if (window.Ended || (seconds > 0 && running.elapsed() >= seconds * 1000LL))
            AApp.quit();
    });
    check.start(50);
    AApp.exec();

    int result = 0;
    // The picture is taken while the window still exists; a failure is kept in result so that the
    // session is closed all the same.
    if (parser.isSet(outOption)) {
        QImage frame;
        window.Map->CopyFrameToBitmap(frame);
        if (frame.isNull() || !frame.save(parser.value(outOption), "PNG")) {
            PrintLine(QStringLiteral("sim-watch: cannot write \"%1\".").arg(parser.value(outOption)), stderr);
            result = 1;
        } else {
            PrintLine(QStringLiteral("Wrote %1.").arg(parser.value(outOption)));
        }
    }
    window.Close();
    PrintLine(QStringLiteral("%1 positions.").arg(window.Positions));
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before any widget, so it is made ahead of Run.
    QApplication app(argc, argv);
    try {
        return Run(app);
    } catch (const std::exception& e) {
        PrintLine(QStringLiteral("sim-watch: ") + QString::fromUtf8(e.what()), stderr);
        return 1;
    }
}
