/*
 * Checks the run-time binding to the SimConnect library, then that library's sessions with a
 * simulator over TCP. The binding tests load, replace and unload the library and look at the
 * shared entry points and module name it leaves. The session tests start a scripted simulator or a
 * bare QTcpServer, write a SimConnect.cfg with its port, and open a session whose notifications
 * reach a TRecordWindow. That window copies every dispatched record, and the tests judge the
 * copies once the quit record has come. The entry points are globals, so a library must be loaded
 * before a session opens, and the fixtures unload it after each test.
 */
#include "livedata/USimConnect.h"

#include "ScriptedSimProcess.h"
#include "common/TestSupport.h"
#include "foundation/USysUtils.h"
#include "platform/UMessages.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// ---- the binding ----

class SimConnectBinding : public ::testing::Test
{
protected:
    // The entry points and SimConnectModuleName outlive a test, so unloading here keeps one test's
    // library from answering in the next. It also runs when an ASSERT has ended the test early.
    void TearDown() override { UnloadSimConnect(); }
};

// Looks at the entry points both ways they can be reached: by index in the table and through the
// global function pointers the program calls. A pointer left set after an unload would lead into a
// library that is gone.
bool AllEntryPointsEmpty()
{
    for (int i = 0; i < SimConnectEntryPointCount(); ++i)
        if (SimConnectEntryPoint(i))
            return false;
    return !SimConnect_Open && !SimConnect_Close && !SimConnect_AddToDataDefinition &&
           !SimConnect_RequestDataOnSimObject && !SimConnect_CallDispatch &&
           !SimConnect_WeatherRequestObservationAtStation;
}

} // namespace

TEST_F(SimConnectBinding, LoadsTheProgramFoldersLibraryOnce)
{
    ASSERT_TRUE(LoadSimConnect());
    EXPECT_TRUE(SimConnectLoaded());
    // The expected path is built from the folder of the running test program, not from the current
    // folder, which other tests change.
    const QString expected =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("SimConnect.so"));
    EXPECT_EQ(SimConnectModuleName, expected);
    // A second call answers at once: it loads nothing and leaves the name.
    void* open = SimConnectEntryPoint("SimConnect_Open");
    // A marker in place of the path: a second real load would write the library's path over it, so
    // finding it unchanged shows that nothing was loaded.
    SimConnectModuleName = QStringLiteral("kept");
    ASSERT_TRUE(LoadSimConnect());
    EXPECT_EQ(SimConnectModuleName, u"kept");
    EXPECT_EQ(SimConnectEntryPoint("SimConnect_Open"), open);
    EXPECT_EQ(SimConnectEntryPointCount(), 65);
    for (int i = 0; i < SimConnectEntryPointCount(); ++i)
        EXPECT_NE(SimConnectEntryPoint(i), nullptr) << SimConnectEntryPointName(i);
    // The names the program does not call answer that they are not there.
    auto stub = reinterpret_cast<HRESULT (*)(HANDLE)>(SimConnectEntryPoint("SimConnect_MenuAddItem"));
    // The stub is cast to a function of one HANDLE only so that it can be called; it answers
    // E_NOTIMPL for a null handle too.
    EXPECT_EQ(stub(nullptr), E_NOTIMPL);
    UnloadSimConnect();
    EXPECT_FALSE(SimConnectLoaded());
    EXPECT_TRUE(AllEntryPointsEmpty());
}

TEST_F(SimConnectBinding, UnloadWithoutLibraryOnlyClears)
{
    UnloadSimConnect();
    EXPECT_FALSE(SimConnectLoaded());
    EXPECT_TRUE(AllEntryPointsEmpty());
}

TEST_F(SimConnectBinding, LibraryLackingNamesLeavesThemEmpty)
{
    ASSERT_TRUE(LoadSimConnectFrom(QStringLiteral(HALVEX_PARTIAL_SIMCONNECT)));
    // The module name is the absolute path of the file loaded, also when the load was asked for by
    // a relative one.
    EXPECT_EQ(SimConnectModuleName, QFileInfo(QStringLiteral(HALVEX_PARTIAL_SIMCONNECT)).absoluteFilePath());
    EXPECT_NE(SimConnect_Open, nullptr);
    EXPECT_NE(SimConnect_Close, nullptr);
    // Goes through the whole table, so that just the two names this library has are filled and
    // each other one is null. A missing name does not make the load fail, so callers must check
    // the pointer they need.
    for (int i = 0; i < SimConnectEntryPointCount(); ++i) {
        const QString name = QString::fromLatin1(SimConnectEntryPointName(i));
        const bool present = name == u"SimConnect_Open" || name == u"SimConnect_Close";
        EXPECT_EQ(SimConnectEntryPoint(i) != nullptr, present) << name.toStdString();
    }
    EXPECT_EQ(SimConnect_CallDispatch, nullptr);
    // LoadSimConnect keeps what is loaded; a load by name replaces it.
    ASSERT_TRUE(LoadSimConnect());
    // Still null although LoadSimConnect answered true: true means that some library is loaded,
    // not that it has every name.
    EXPECT_EQ(SimConnect_CallDispatch, nullptr);
    // A bare file name is accepted as well and ends up as a full path in SimConnectModuleName.
    ASSERT_TRUE(LoadSimConnectFrom(QStringLiteral("SimConnect.so")));
    EXPECT_NE(SimConnect_CallDispatch, nullptr);
    EXPECT_TRUE(SimConnectModuleName.endsWith(u"/SimConnect.so"));
}

TEST_F(SimConnectBinding, NoLibraryGivesFalseAndNoName)
{
    // Starts from a loaded library so that the first failing load also shows that the earlier
    // library is dropped, not kept as a fallback.
    ASSERT_TRUE(LoadSimConnect());
    // A full path, a bare name and an empty name, which fail alike: false, no module name and no
    // entry points.
    for (const char* path : {"/nonexistent/SimConnect.so", "NoSuchSimConnectLibrary.so", ""}) {
        EXPECT_FALSE(LoadSimConnectFrom(QString::fromLatin1(path))) << path;
        EXPECT_TRUE(SimConnectModuleName.isEmpty()) << path;
        EXPECT_FALSE(SimConnectLoaded()) << path;
        EXPECT_TRUE(AllEntryPointsEmpty()) << path;
    }
}

TEST(SimConnectLibraryFile, TheWindowsNameMeansOurLibrary)
{
    // Pairs of configured name and resulting file. Only the last path part counts, after a slash
    // or a backslash and in any letter case, and the folder is dropped with it. The whole part
    // must match: MySimConnect.dll stays as it is, as does a path to some other library.
    const std::pair<const char*, const char*> cases[] = {
        {"SimConnect.dll", "SimConnect.so"},
        {"simconnect.DLL", "SimConnect.so"},
        {"C:\\Program Files\\Sim\\SimConnect.dll", "SimConnect.so"},
        {"/opt/sim/SimConnect.dll", "SimConnect.so"},
        {"SimConnect.so", "SimConnect.so"},
        {"/opt/sim/libclient.so", "/opt/sim/libclient.so"},
        {"MySimConnect.dll", "MySimConnect.dll"},
        {"", ""},
    };
    for (const auto& [configured, file] : cases)
        EXPECT_EQ(SimConnectLibraryFile(QString::fromLatin1(configured)), QString::fromLatin1(file)) << configured;
}

// ---- the library and the scripted simulator as processes ----

namespace {

// A copy of one received record.
struct TReceived
{
    // A copy, because the tests read the records long after the dispatch callback that delivered
    // them has returned.
    std::vector<unsigned char> Bytes;
    // A record starts with three 32-bit words: size at byte 0, version at 4 and kind at 8. The
    // record must therefore hold at least 12 bytes. Copying with memcpy avoids a misaligned read
    // through a cast pointer.
    DWORD Kind() const
    {
        DWORD id = 0;
        std::memcpy(&id, Bytes.data() + 8, 4);
        return id;
    }
    // Reads a 32-bit word at a byte offset counted from the start of the record, header included.
    // The caller must keep AOffset + 4 within Bytes.
    DWORD Word(std::size_t AOffset) const
    {
        DWORD v = 0;
        std::memcpy(&v, Bytes.data() + AOffset, 4);
        return v;
    }
    float Float(std::size_t AOffset) const
    {
        float v = 0;
        std::memcpy(&v, Bytes.data() + AOffset, 4);
        return v;
    }
    // Reads up to the first zero byte, so the text in the record must be terminated.
    std::string Text(std::size_t AOffset) const
    {
        return std::string(reinterpret_cast<const char*>(Bytes.data() + AOffset));
    }
};

// The window that the library's notifications reach: it dispatches the
// waiting records on UM_SIMCONNECT, as the main window does.
class TRecordWindow : public TMessageReceiver<QObject>
{
public:
    LRESULT HandleMessage(unsigned AMsg, WPARAM, LPARAM) override
    {
        // Without a handle there is no session to dispatch from. A test that has closed its
        // session sets Handle to null, so a notification still waiting in the queue does nothing.
        if (AMsg == UM_SIMCONNECT && Handle) {
            ++Notifications;
            SimConnect_CallDispatch(Handle, &TRecordWindow::Dispatch, this);
        }
        return 0;
    }
    // Static because the library takes a plain function pointer; the window comes back through
    // AContext. One CallDispatch may call this several times, so Records can grow faster than
    // Notifications.
    static void Dispatch(SIMCONNECT_RECV* AData, DWORD ASize, void* AContext)
    {
        auto* self = static_cast<TRecordWindow*>(AContext);
        EXPECT_EQ(AData->dwSize, ASize);
        EXPECT_EQ(AData->dwVersion, SIMCONNECT_RECV_VERSION);
        const auto* bytes = reinterpret_cast<const unsigned char*>(AData);
        self->Records.push_back({std::vector<unsigned char>(bytes, bytes + ASize)});
    }
    int Count(DWORD AKind) const
    {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const TReceived& r : Records)
            n += r.Kind() == AKind;
        return n;
    }
    // Lets events happen until the test holds or the time is up.
    bool WaitFor(const std::function<bool()>& ADone, int AMs = 10000)
    {
        // Notifications are handled only while events are processed, so a plain sleep would wait
        // in vain. The condition is tested once more at the end, so one that came true in the last
        // round still counts although the time is up.
        QDeadlineTimer deadline(AMs);
        while (!ADone() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        return ADone();
    }

    // Filled by SimConnect_Open, which gets its address, and null as long as no open has
    // succeeded. HandleMessage relies on that.
    HANDLE Handle = nullptr;
    int Notifications = 0;
    std::vector<TReceived> Records;
};

// Makes a folder with a SimConnect.cfg current for the open, as the main
// window does for a simulator on another computer, and goes back after.
class TCurrentFolderWithConfig
{
public:
    // The old folder is noted in the initialiser, before setCurrent changes it, for the destructor
    // to go back to.
    explicit TCurrentFolderWithConfig(const QString& AConfig) : FOld(QDir::currentPath())
    {
        const QString folder = testsupport::TempFolder();
        QFile cfg(QDir(folder).filePath(QStringLiteral("SimConnect.cfg")));
        EXPECT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(AConfig.toLatin1());
        // Closed before the folder becomes current, so that the library finds the complete text
        // and not one still in a buffer.
        cfg.close();
        QDir::setCurrent(folder);
    }
    // The current folder belongs to the whole process, so it must be put back on each way out of
    // the scope. Nested objects unwind in reverse order.
    ~TCurrentFolderWithConfig() { QDir::setCurrent(FOld); }

private:
    QString FOld;
};

// Gives one section of a SimConnect.cfg. Index 0 has the plain name and others carry a suffix:
// ConfigFor(5000) starts with [SimConnect], ConfigFor(5000, 2) with [SimConnect.2]. Sections can
// be joined into one file.
QString ConfigFor(quint16 APort, int AIndex = 0)
{
    return QStringLiteral(
               "[SimConnect%1]\r\nProtocol=IPv4\r\nAddress=127.0.0.1\r\nPort=%2\r\nMaxReceiveSize=4096\r\n"
               "DisableNagle=0\r\n")
        .arg(AIndex == 0 ? QString() : QStringLiteral(".%1").arg(AIndex))
        .arg(APort);
}

// Opens a session with entry AIndex of a configuration naming APort.
HRESULT OpenSession(TRecordWindow& AWindow, TSimConnectWindow& ALink, quint16 APort, int AIndex = 0)
{
    // Lives until the return expression has been evaluated, so the configuration folder is current
    // during the open and no longer.
    TCurrentFolderWithConfig folder(ConfigFor(APort, AIndex));
    return SimConnect_Open(&AWindow.Handle, "Halvex", ALink.Handle(), UM_SIMCONNECT, nullptr, DWORD(AIndex));
}

// Latitude and longitude rise 5 degrees and altitude 500 feet in five script seconds, so each
// second adds 1 degree and 100 feet. The second line names only what changes; speed, heading and
// the rest keep their values. The tests below compute their expected numbers from this.
const QString FlightScript =
    QStringLiteral("# five seconds north-east\n"
                   "title Test Flyer\n"
                   "metar EDDF EDDF 271650Z 09005KT 9999 FEW030 05/01 Q1022\n"
                   "at 0 lat=10 lon=20 alt=1000 ias=100 gs=100 hdg=45 ground=0 flaps=0\n"
                   "at 5 lat=15 lon=25 alt=1500\n");

// Datum ids as the main window tags them.
enum : DWORD
{
    // The tags come back in front of each value and tell ReadTagged how to read it: tagTitle is a
    // text of 256 bytes, tagGround a signed integer, the others floats. A new datum of another
    // type needs its own branch there.
    tagLat = 1,
    tagLon = 2,
    tagAlt = 3,
    tagGs = 4,
    tagHdg = 7,
    tagGround = 33,
    tagTitle = 68
};

// Builds definition 0, which the data requests in the tests name, so this must run before them.
// The heading is asked for in radians, although the script gives it in degrees.
void DefineAircraft(HANDLE AHandle)
{
    struct Var
    {
        const char* Name;
        const char* Unit;
        DWORD Type;
        float Epsilon;
        DWORD Tag;
    };
    const Var vars[] = {
        {"Plane Latitude", "degrees", SIMCONNECT_DATATYPE_FLOAT32, 0.00001f, tagLat},
        {"Plane Longitude", "degrees", SIMCONNECT_DATATYPE_FLOAT32, 0.00001f, tagLon},
        {"Plane Altitude", "feet", SIMCONNECT_DATATYPE_FLOAT32, 1, tagAlt},
        {"Ground Velocity", "knots", SIMCONNECT_DATATYPE_FLOAT32, 0.5f, tagGs},
        {"Plane Heading Degrees True", "radians", SIMCONNECT_DATATYPE_FLOAT32, 0, tagHdg},
        {"SIM ON GROUND", "Bool", SIMCONNECT_DATATYPE_INT32, 0, tagGround},
        {"TITLE", nullptr, SIMCONNECT_DATATYPE_STRING256, 0, tagTitle},
    };
    for (const Var& v : vars)
        EXPECT_EQ(SimConnect_AddToDataDefinition(AHandle, 0, v.Name, v.Unit, v.Type, v.Epsilon, v.Tag), S_OK)
            << v.Name;
}

// The tagged values of a data record by tag (numbers; the title apart).
struct TTaggedValues
{
    // Indexing with a tag that is absent adds it with the value 0, so a test that depends on a tag
    // being there should check the size first.
    std::map<DWORD, double> Numbers;
    std::string Title;
};

TTaggedValues ReadTagged(const TReceived& ARecord)
{
    TTaggedValues values;
    // The count of values is the word at byte 36 and the values start at 40, each as a 4-byte tag
    // followed by its data. Three changed floats make a record of 40 + 3 * 8 = 64 bytes.
    const DWORD count = ARecord.Word(36);
    std::size_t at = 40;
    // Eight bytes are a tag and the smallest value, so the loop stops at a record cut short
    // instead of reading its next tag past the end.
    for (DWORD i = 0; i < count && at + 8 <= ARecord.Bytes.size(); ++i) {
        const DWORD tag = ARecord.Word(at);
        at += 4;
        if (tag == tagTitle) {
            values.Title = ARecord.Text(at);
            at += 256;
        } else if (tag == tagGround) {
            // Read as signed, since the datum is defined as INT32; as a DWORD, -1 would become
            // 4294967295.
            values.Numbers[tag] = std::int32_t(ARecord.Word(at));
            at += 4;
        } else {
            values.Numbers[tag] = ARecord.Float(at);
            at += 4;
        }
    }
    // Catches both kinds of mismatch: bytes left over after the counted values and values that
    // would reach beyond the record.
    EXPECT_EQ(at, ARecord.Bytes.size());
    return values;
}

// Loads the library for tests that open sessions. ASSERT in SetUp keeps the test body from
// running, so it does not call through null entry points.
class SimLinkSession : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(LoadSimConnect()); }
    void TearDown() override { UnloadSimConnect(); }
};

} // namespace

TEST_F(SimLinkSession, FlightDataWeatherAndTheSimulatorsEnd)
{
    TScriptedSim sim(FlightScript, {QStringLiteral("--speed"), QStringLiteral("5")});
    ASSERT_NE(sim.Port, 0) << sim.ErrorText().toStdString();
    TRecordWindow window;
    // Declared after the window it forwards to, so it is destroyed first and does not outlive its
    // target.
    TSimConnectWindow link(&window);
    ASSERT_EQ(OpenSession(window, link, sim.Port), S_OK);
    ASSERT_NE(window.Handle, nullptr);
    DefineAircraft(window.Handle);
    ASSERT_EQ(SimConnect_RequestDataOnSimObject(
                  window.Handle, 0, 0, SIMCONNECT_OBJECT_ID_USER, SIMCONNECT_PERIOD_SECOND,
                  SIMCONNECT_DATA_REQUEST_FLAG_CHANGED | SIMCONNECT_DATA_REQUEST_FLAG_TAGGED, 0, 0, 0),
              S_OK);
    ASSERT_EQ(SimConnect_WeatherRequestObservationAtStation(window.Handle, 1, "EDDF"), S_OK);
    // The unknown station is accepted here as well: the library cannot judge it, and the refusal
    // comes later as an exception record.
    ASSERT_EQ(SimConnect_WeatherRequestObservationAtStation(window.Handle, 2, "ZZZZ"), S_OK);
    // What the library refuses before it reaches the simulator.
    EXPECT_EQ(SimConnect_WeatherRequestObservationAtStation(window.Handle, 3, "ED\tDF"), E_INVALIDARG);
    // Three refusals follow: 99 is no data type, tagLat is already used in definition 0, and
    // definition 77 does not exist. None may disturb the session, which the single exception
    // record checked below confirms.
    EXPECT_EQ(SimConnect_AddToDataDefinition(window.Handle, 0, "Plane Latitude", "degrees", 99, 0, 90),
              E_INVALIDARG);
    EXPECT_EQ(SimConnect_AddToDataDefinition(window.Handle, 0, "Again", "degrees",
                                             SIMCONNECT_DATATYPE_FLOAT32, 0, tagLat),
              E_INVALIDARG);
    EXPECT_EQ(
        SimConnect_RequestDataOnSimObject(window.Handle, 5, 77, 0, SIMCONNECT_PERIOD_SECOND, 0, 0, 0, 0),
        E_INVALIDARG);

    // The script's end brings the quit record, so after this wait the records are complete and can
    // be judged in order.
    ASSERT_TRUE(window.WaitFor([&] { return window.Count(SIMCONNECT_RECV_ID_QUIT) > 0; }, 20000))
        << sim.ErrorText().toStdString();
    EXPECT_TRUE(sim.Finished(5000));
    EXPECT_EQ(sim.ExitCode(), 0);

    // Open first, the end last and once.
    ASSERT_FALSE(window.Records.empty());
    EXPECT_EQ(window.Records.front().Kind(), SIMCONNECT_RECV_ID_OPEN);
    EXPECT_EQ(window.Records.front().Text(12), "Scripted Simulator");
    EXPECT_EQ(window.Records.back().Kind(), SIMCONNECT_RECV_ID_QUIT);
    EXPECT_EQ(window.Count(SIMCONNECT_RECV_ID_QUIT), 1);
    EXPECT_GE(window.Notifications, 1);

    std::vector<TTaggedValues> data;
    for (const TReceived& r : window.Records) {
        if (r.Kind() == SIMCONNECT_RECV_ID_WEATHER_OBSERVATION) {
            EXPECT_EQ(r.Word(12), 1u);
            EXPECT_EQ(r.Text(16), "EDDF 271650Z 09005KT 9999 FEW030 05/01 Q1022");
        } else if (r.Kind() == SIMCONNECT_RECV_ID_EXCEPTION) {
            // The word at byte 16 ties the exception to its cause; here it is 2, the number given
            // with the request for ZZZZ.
            EXPECT_EQ(r.Word(16), 2u) << "the unknown station's request";
        } else if (r.Kind() == SIMCONNECT_RECV_ID_SIMOBJECT_DATA) {
            EXPECT_EQ(r.Word(12), 0u);
            data.push_back(ReadTagged(r));
        }
    }
    EXPECT_EQ(window.Count(SIMCONNECT_RECV_ID_WEATHER_OBSERVATION), 1);
    EXPECT_EQ(window.Count(SIMCONNECT_RECV_ID_EXCEPTION), 1);

    // The first record has every value; later ones only what changed: one
    // record a script second, with the script's interpolated values.
    ASSERT_GE(data.size(), 3u);
    EXPECT_EQ(data.front().Title, "Test Flyer");
    // Six numbers, as the title is kept apart. Checked before any indexing, which would add a
    // missing tag as 0 and let the ground check pass.
    EXPECT_EQ(data.front().Numbers.size(), 6u);
    EXPECT_EQ(data.front().Numbers[tagGround], 0);
    // The script's 45 degrees arrive as radians: 45 * pi / 180 = pi / 4.
    EXPECT_NEAR(data.front().Numbers[tagHdg], M_PI / 4, 1e-6);
    EXPECT_EQ(data.front().Numbers[tagGs], 100);
    for (std::size_t i = 1; i < data.size(); ++i) {
        EXPECT_TRUE(data[i].Title.empty());
        EXPECT_EQ(data[i].Numbers.size(), 3u) << "latitude, longitude and altitude change";
        // Neighbouring records are compared, so the test does not depend on which script second
        // the first one caught. At latitude 12 the next two lines expect longitude 22 and altitude
        // 1000 + 100 * 2 = 1200.
        EXPECT_NEAR(data[i].Numbers[tagLat] - data[i - 1].Numbers[tagLat], 1, 1e-4);
        EXPECT_NEAR(data[i].Numbers[tagLon], data[i].Numbers[tagLat] + 10, 1e-4);
        EXPECT_NEAR(data[i].Numbers[tagAlt], 1000 + 100 * (data[i].Numbers[tagLat] - 10), 1e-2);
    }
    EXPECT_NEAR(data.back().Numbers[tagLat], 15, 1e-5);

    // The session stays until it is closed; then the handle is gone.
    EXPECT_EQ(SimConnect_CallDispatch(window.Handle, &TRecordWindow::Dispatch, &window), S_OK);
    EXPECT_LT(SimConnect_WeatherRequestObservationAtStation(window.Handle, 1, "EDDF"), 0);
    EXPECT_EQ(SimConnect_Close(window.Handle), S_OK);
    EXPECT_EQ(SimConnect_Close(window.Handle), E_FAIL);
    EXPECT_EQ(SimConnect_CallDispatch(window.Handle, &TRecordWindow::Dispatch, &window), E_FAIL);
}

// Without a script the simulator flies a circuit: off the runway, round the
// airport at circuit height and down again, with the airport's own METAR.
TEST_F(SimLinkSession, BuiltInCircuit)
{
    TScriptedSim sim(QString(), {QStringLiteral("--speed"), QStringLiteral("100")});
    ASSERT_NE(sim.Port, 0) << sim.ErrorText().toStdString();
    TRecordWindow window;
    TSimConnectWindow link(&window);
    ASSERT_EQ(OpenSession(window, link, sim.Port), S_OK);
    DefineAircraft(window.Handle);
    // Without the CHANGED flag every record carries all the values, so each fix below can be
    // indexed by any tag.
    ASSERT_EQ(SimConnect_RequestDataOnSimObject(window.Handle, 0, 0, SIMCONNECT_OBJECT_ID_USER,
                                                SIMCONNECT_PERIOD_SECOND, SIMCONNECT_DATA_REQUEST_FLAG_TAGGED,
                                                0, 0, 0),
              S_OK);
    ASSERT_EQ(SimConnect_WeatherRequestObservationAtStation(window.Handle, 1, "KSEA"), S_OK);
    ASSERT_TRUE(window.WaitFor([&] { return window.Count(SIMCONNECT_RECV_ID_QUIT) > 0; }, 30000));
    std::vector<TTaggedValues> fixes;
    for (const TReceived& r : window.Records) {
        if (r.Kind() == SIMCONNECT_RECV_ID_SIMOBJECT_DATA)
            fixes.push_back(ReadTagged(r));
        if (r.Kind() == SIMCONNECT_RECV_ID_WEATHER_OBSERVATION) {
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(r.Text(16).rfind("KSEA&A", 0), 0u) << "the simulator's extended METAR";
        }
    }
    EXPECT_EQ(window.Count(SIMCONNECT_RECV_ID_WEATHER_OBSERVATION), 1);
    ASSERT_GT(fixes.size(), 300u) << "one fix a script second for six minutes";
    EXPECT_EQ(fixes.front().Title, "Scripted Circuit Trainer");
    EXPECT_EQ(fixes.front().Numbers[tagGround], 1);
    EXPECT_EQ(fixes.back().Numbers[tagGround], 1);
    double top = 0, farthest = 0;
    const double lat0 = fixes.front().Numbers[tagLat], lon0 = fixes.front().Numbers[tagLon];
    std::set<int> headings;
    for (TTaggedValues& f : fixes) {
        top = std::max(top, f.Numbers[tagAlt]);
        // A degree of latitude is about 111.2 km; a degree of longitude shrinks with the cosine of
        // the latitude, to about 75 km at 47.4 degrees. This flat reckoning is good enough for the
        // few kilometres of a circuit.
        const double north = (f.Numbers[tagLat] - lat0) * 111.2;
        const double east = (f.Numbers[tagLon] - lon0) * 111.2 * std::cos(lat0 * M_PI / 180);
        farthest = std::max(farthest, std::hypot(north, east));
        // Rounded to whole degrees for the exact look-up of the legs below; the remainder turns a
        // rounded 360 into 0.
        headings.insert(int(std::lround(f.Numbers[tagHdg] * 180 / M_PI)) % 360);
    }
    EXPECT_NEAR(lat0, 47.431, 0.01);
    EXPECT_NEAR(lon0, -122.308, 0.01);
    EXPECT_NEAR(top, 433 + 1000, 1) << "circuit height over the airport";
    EXPECT_GT(farthest, 2.0) << "kilometres";
    EXPECT_LT(farthest, 8.0) << "kilometres";
    // The four legs of the circuit.
    for (int heading : {340, 250, 160, 70})
        EXPECT_TRUE(headings.count(heading)) << heading;
    // It lands back on the runway's line.
    const double north = (fixes.back().Numbers[tagLat] - lat0) * 111.2;
    const double east = (fixes.back().Numbers[tagLon] - lon0) * 111.2 * std::cos(lat0 * M_PI / 180);
    // The part of the offset at right angles to heading 340. A point 1 km straight along it has
    // north 0.940 and east -0.342, which gives 0.940 * -0.342 + 0.342 * 0.940 = 0, so landing
    // further down the line costs nothing.
    const double across = north * std::sin(340 * M_PI / 180) - east * std::cos(340 * M_PI / 180);
    EXPECT_LT(std::fabs(across), 0.15) << "kilometres off the runway's line";
    EXPECT_EQ(SimConnect_Close(window.Handle), S_OK);
}

TEST_F(SimLinkSession, ConfigurationEntriesChooseTheSimulator)
{
    TScriptedSim sim(FlightScript, {QStringLiteral("--loop")});
    ASSERT_NE(sim.Port, 0) << sim.ErrorText().toStdString();
    // Entry 2 of a file with entries 0 and 2.
    TRecordWindow window;
    TSimConnectWindow link(&window);
    {
        // Entry 0 names port 1 instead of the simulator's, so the open record can only come if
        // entry 2 was used.
        TCurrentFolderWithConfig folder(ConfigFor(1, 0) + ConfigFor(sim.Port, 2));
        ASSERT_EQ(SimConnect_Open(&window.Handle, "Halvex", link.Handle(), UM_SIMCONNECT, nullptr, 2), S_OK);
    }
    EXPECT_TRUE(window.WaitFor([&] { return window.Count(SIMCONNECT_RECV_ID_OPEN) == 1; }));
    // The client closes: no quit record follows.
    EXPECT_EQ(SimConnect_Close(window.Handle), S_OK);
    // Cleared before the events run, so a notification left in the queue is not dispatched on the
    // closed handle.
    window.Handle = nullptr;
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Count(SIMCONNECT_RECV_ID_QUIT), 0);
    // A port that is not a port fails the open.
    TCurrentFolderWithConfig folder(QStringLiteral("[SimConnect]\nPort=70000\n"));
    // Starts as null and must still be null afterwards: a failed open hands out no handle. 70000
    // is above 65535, the highest port.
    HANDLE handle = nullptr;
    EXPECT_LT(SimConnect_Open(&handle, "Halvex", nullptr, UM_SIMCONNECT, nullptr, 0), 0);
    EXPECT_EQ(handle, nullptr);
}

TEST_F(SimLinkSession, RefusedConnectionFailsOpen)
{
    quint16 port = 0;
    {
        // Listening on port 0 lets the system pick a free port. The server closes at the end of
        // the block, so the number is known but nobody answers there.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    TRecordWindow window;
    TSimConnectWindow link(&window);
    EXPECT_LT(OpenSession(window, link, port), 0);
    EXPECT_EQ(window.Handle, nullptr);
}

// The library opens the SimConnect.cfg of the documents folder that the
// program's Help > Edit SimConnect.cfg... opens, whatever the user's folder
// list holds: both read the list with one reader.
TEST_F(SimLinkSession, TheLibraryReadsTheProgramsDocumentsFolder)
{
    // The home and configuration folders are the test's own until its end.
    struct TEnvironment
    {
        // The values are taken when the object is made, before the first qputenv, and put back by
        // the destructor, also when an ASSERT leaves the test early. HadConfig is needed because
        // an unset variable and an empty one both read as an empty array.
        QByteArray Home = qgetenv("HOME"), Config = qgetenv("XDG_CONFIG_HOME");
        bool HadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        ~TEnvironment()
        {
            qputenv("HOME", Home);
            if (HadConfig)
                qputenv("XDG_CONFIG_HOME", Config);
            else
                qunsetenv("XDG_CONFIG_HOME");
        }
    } const environment;
    const QString base = testsupport::TempFolder();
    const QString home = base + QStringLiteral("/home"), config = base + QStringLiteral("/config");
    const QString mine = base + QStringLiteral("/Mine"), other = base + QStringLiteral("/Other");
    const QString quoted = base + QStringLiteral("/Mine \"quoted\"");
    struct
    {
        const char* Name;
        QString List; // user-dirs.dirs
        QString Expected;
    } cases[] = {
        {"plain", QStringLiteral("XDG_DOCUMENTS_DIR=\"%1\"\n").arg(mine), mine},
        {"indented", QStringLiteral("  XDG_DOCUMENTS_DIR=\"%1\"\n").arg(mine), mine},
        {"indented by a tab, CR LF", QStringLiteral("\tXDG_DOCUMENTS_DIR=\"%1\"\r\n").arg(mine), mine},
        {"the last line counts",
         QStringLiteral("XDG_DOCUMENTS_DIR=\"%1\"\nXDG_DOCUMENTS_DIR=\"%2\"\n").arg(other, mine), mine},
        {"below $HOME", QStringLiteral("XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"), home + QStringLiteral("/Docs")},
        {"escaped quotes", QStringLiteral("XDG_DOCUMENTS_DIR=\"%1/Mine \\\"quoted\\\"\"\n").arg(base), quoted},
        {"another folder only", QStringLiteral("XDG_DESKTOP_DIR=\"%1\"\n").arg(other),
         home + QStringLiteral("/Documents")},
        {"a comment", QStringLiteral("# XDG_DOCUMENTS_DIR=\"%1\"\n").arg(other), home + QStringLiteral("/Documents")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Paths that exist already are no error, so the cases can share folders. The list is
        // written to config, and both SimConnect.cfg files need their folder.
        for (const QString& folder : {home, config, c.Expected, other})
            QDir().mkpath(folder);
        QFile list(config + QStringLiteral("/user-dirs.dirs"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(c.List.toUtf8());
        list.close();
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));

        // The program's documents folder.
        EXPECT_EQ(MyDocumentsFolder(), c.Expected + u'/');
        // A simulator named in that folder's file, and a port that fails the
        // open in the other folder's.
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        // Reading the wrong folder cannot pass unnoticed: its port 70000 makes the open fail,
        // while the expected folder leads to the server listening here. Each file is closed at the
        // end of its round, before the open reads it.
        for (const auto& [folder, port] : {std::pair{c.Expected, int(server.serverPort())}, std::pair{other, 70000}}) {
            QFile cfg(QDir(folder).filePath(QStringLiteral("SimConnect.cfg")));
            ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
            cfg.write(QStringLiteral("[SimConnect]\r\nProtocol=IPv4\r\nAddress=127.0.0.1\r\nPort=%1\r\n").arg(port).toLatin1());
        }
        // No SimConnect.cfg in the current folder.
        const QString old = QDir::currentPath();
        QDir::setCurrent(testsupport::TempFolder());
        TRecordWindow window;
        TSimConnectWindow link(&window);
        const HRESULT opened =
            SimConnect_Open(&window.Handle, "Halvex", link.Handle(), UM_SIMCONNECT, nullptr, 0);
        QDir::setCurrent(old);
        EXPECT_EQ(opened, S_OK);
        // The first condition spares the ten-second wait when the open has failed. This server
        // sends nothing, so the open succeeds without waiting for a welcome.
        EXPECT_TRUE(opened == S_OK && server.waitForNewConnection(10000)) << "the library reached the simulator";
        if (window.Handle) {
            EXPECT_EQ(SimConnect_Close(window.Handle), S_OK);
        }
        // Both files go before the next case, which may expect another folder; a file left behind
        // could answer in its place.
        QFile::remove(QDir(c.Expected).filePath(QStringLiteral("SimConnect.cfg")));
        QFile::remove(QDir(other).filePath(QStringLiteral("SimConnect.cfg")));
    }
}

// Whatever a server sends, the session ends with one quit record.
TEST_F(SimLinkSession, GarbageFromTheServerEndsTheSession)
{
    // Apart from the first two, the cases begin with a valid welcome, so it is the line after it
    // that ends the session. The binary case gives its length because it contains a zero byte, at
    // which a plain string would stop. The long line has no line end at all.
    const std::pair<const char*, QByteArray> cases[] = {
        {"not a welcome", QByteArray("HTTP/1.1 200 OK\r\n\r\n")},
        {"wrong version", QByteArray("WELCOME\t2\tSim\n")},
        {"binary", QByteArray("WELCOME\t1\tSim\n") + QByteArray("\x00\xff\x01\n\x7f", 5)},
        {"data without a request", QByteArray("WELCOME\t1\tSim\nDATA\t0\t0\n")},
        {"data of a bad number", QByteArray("WELCOME\t1\tSim\nDATA\tx\t0\t0\n")},
        {"metar of a bad station", QByteArray("WELCOME\t1\tSim\nMETAR\t1\tK SEA\tKSEA 1\n")},
        {"line too long", QByteArray("WELCOME\t1\tSim\n") + QByteArray(70000, 'A')},
        {"quit", QByteArray("WELCOME\t1\tSim\nQUIT\n")},
    };
    for (const auto& [name, bytes] : cases) {
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        TRecordWindow window;
        TSimConnectWindow link(&window);
        // The open succeeds before the server has sent a byte, so bad input shows up as a quit
        // record and not as a failed open.
        ASSERT_EQ(OpenSession(window, link, server.serverPort()), S_OK) << name;
        ASSERT_TRUE(server.waitForNewConnection(5000)) << name;
        QTcpSocket* peer = server.nextPendingConnection();
        peer->write(bytes);
        peer->waitForBytesWritten(5000);
        EXPECT_TRUE(window.WaitFor([&] { return window.Count(SIMCONNECT_RECV_ID_QUIT) > 0; })) << name;
        // One more round of events gives a second quit record the chance to appear before the
        // count is taken.
        QCoreApplication::processEvents();
        EXPECT_EQ(window.Count(SIMCONNECT_RECV_ID_QUIT), 1) << name;
        EXPECT_EQ(window.Records.back().Kind(), SIMCONNECT_RECV_ID_QUIT) << name;
        // The client still owns the handle after the server's end and must close it.
        EXPECT_EQ(SimConnect_Close(window.Handle), S_OK) << name;
    }
}

// The simulator checks what clients send: a line that breaks the protocol
// ends that client's connection, and the simulator serves on.
TEST(ScriptedSim, RefusesClientsThatBreakTheProtocol)
{
    TScriptedSim sim(FlightScript, {QStringLiteral("--loop")});
    ASSERT_NE(sim.Port, 0) << sim.ErrorText().toStdString();
    // Where a hello is valid, the connection must end because of the line after it. All the cases
    // run against one simulator, so each also shows that it survived the one before.
    const std::pair<const char*, QByteArray> cases[] = {
        {"no hello", QByteArray("WEATHER\t1\tEDDF\n")},
        {"wrong version", QByteArray("HELLO\t9\tx\n")},
        {"bad type", QByteArray("HELLO\t1\tx\nDEFINE\t0\t0\t77\tPlane Latitude\tdegrees\n")},
        {"request of no definition", QByteArray("HELLO\t1\tx\nREQUEST\t0\t5\t0\t4\n")},
        {"bad station", QByteArray("HELLO\t1\tx\nWEATHER\t1\t../../etc\n")},
        {"unknown word", QByteArray("HELLO\t1\tx\nFLY\tAWAY\n")},
        {"line too long", QByteArray("HELLO\t1\tx\n") + QByteArray(70000, 'A')},
    };
    for (const auto& [name, bytes] : cases) {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, sim.Port);
        ASSERT_TRUE(client.waitForConnected(5000)) << name;
        client.write(bytes);
        client.waitForBytesWritten(5000);
        QDeadlineTimer deadline(10000);
        // No event loop runs here; waitForReadyRead is what lets the socket notice the disconnect
        // and change its state. Short waits in a loop are needed because a welcome may arrive
        // before the connection ends.
        while (client.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired())
            client.waitForReadyRead(100);
        EXPECT_NE(client.state(), QAbstractSocket::ConnectedState) << name;
    }
    // A well-behaved client is still served.
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, sim.Port);
    ASSERT_TRUE(client.waitForConnected(5000));
    // A station in small letters: the answer repeats request number 7 and the station as sent, but
    // carries the report that the script lists under EDDF.
    client.write("HELLO\t1\tx\nWEATHER\t7\teddf\n");
    QByteArray answer;
    QDeadlineTimer deadline(10000);
    // Two line ends mean that both the welcome and the report are there. TCP may deliver them in
    // pieces, so one read is not enough.
    while (answer.count('\n') < 2 && !deadline.hasExpired() && client.waitForReadyRead(200))
        answer += client.readAll();
    answer += client.readAll();
    EXPECT_EQ(answer, QByteArray("WELCOME\t1\tScripted Simulator\nMETAR\t7\teddf\tEDDF 271650Z 09005KT 9999 "
                                 "FEW030 05/01 Q1022\n"));
}
