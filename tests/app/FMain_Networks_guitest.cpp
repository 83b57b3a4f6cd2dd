// The online networks in the main window: the Networks box, network data
// files opened and saved through the Network menu, an area feed kept fresh
// from the loopback server, the network layers drawn over the map and the
// points marked in a FIR window.
#include "MainWindowTest.h"

#include "TileTestServer.h"
#include "app/UMainNetworks.h"
#include "app/UMainView.h"
#include "dialogs/FFIRDetails.h"
#include "livedata/UOnlineClients.h"
#include "livedata/UOnlineNetworks.h"
#include "navdb/UFlightInfoRegions.h"
#include "platform/UMessages.h"
#include "tools/common/GeneratedNetwork.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>

#include <atomic>
#include <thread>

namespace {

using generatednetwork::ControllerLine;
using generatednetwork::PilotLine;

// A network data text around the map's home with every kind of controller
// and pilots below and at the trail's speed (written by this test).
QByteArray FixtureNetwork()
{
    return generatednetwork::NetworkText(
        {ControllerLine(QStringLiteral("EDGG_CTR"), 50.0, 8.5, 300),
         ControllerLine(QStringLiteral("EDDF_APP"), 50.03, 8.57, 60),
         ControllerLine(QStringLiteral("EDDF_TWR"), 50.03, 8.57, 150),
         ControllerLine(QStringLiteral("EDDF_GND"), 50.04, 8.56, 5),
         ControllerLine(QStringLiteral("EDDF_ATIS"), 50.03, 8.57, 5),
         ControllerLine(QStringLiteral("EDGG_FSS"), 49.5, 9.0, 200),
         ControllerLine(QStringLiteral("XX_OBS"), 51.0, 7.0, 100), PilotLine(QStringLiteral("SLOW49"), 50.2, 8.2, 49, 90),
         PilotLine(QStringLiteral("FAST50"), 50.4, 8.9, 50, 180)});
}

class NetworksTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        TMainNetworks::SetFileDialogFuncs(nullptr, nullptr);
        MainWindowTest::TearDown();
    }

    void StartWithoutDatabase()
    {
        WriteConfig(QString(), NoDatabaseNorShippedLayerFiles);
        Start();
        ASSERT_TRUE(Form->MapCtrl());
        Form->MapCtrl()->SetCenter(MakeLatLon(50, 8.5));
    }

    // Opens the file through Network > Open Network Data File....
    TOnlineATCNetwork* OpenThroughMenu(const QString& AFile)
    {
        TMainNetworks::SetFileDialogFuncs(nullptr, [AFile](QWidget*, const QString&) { return QStringList{AFile}; });
        Form->Command(QStringLiteral("CmdNetworkOpenData"))->trigger();
        QTest::qWait(50);
        return Form->Networks().CurrATCNet();
    }

    TMainNetworks& Networks() const { return Form->Networks(); }
};

} // namespace

TEST_F(NetworksTest, TheBoxListsTheRegistryAndAnOpenedFileDrawsItsTraffic)
{
    StartWithoutDatabase();
    QComboBox* box = Networks().LstNetworks();
    ASSERT_TRUE(box);
    // Filled when the window was first shown, the first network chosen.
    ASSERT_EQ(box->count(), OnlineATCWorld->Count());
    ASSERT_GT(box->count(), 0);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(box->itemText(0), OnlineATCWorld->GetNetwork(0)->NetworkName());
    EXPECT_TRUE(Form->Command(QStringLiteral("CmdNetworkGetData"))->isEnabled());

    const QImage before = Form->MapCtrl()->grabFramebuffer();
    const QString file = WriteTestFile(QStringLiteral("Sample.2024.txt"), FixtureNetwork());
    TOnlineATCNetwork* net = OpenThroughMenu(file);
    ASSERT_TRUE(net);
    EXPECT_EQ(net->NetworkName(), QStringLiteral("Sample.2024"));
    EXPECT_EQ(box->currentText(), QStringLiteral("Sample.2024"));
    EXPECT_FALSE(net->LiveNetwork());
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    // Every kind has its list in the slot of the chosen item.
    for (int kind = 0; kind < TMainNetworks::nlKindCount; ++kind)
        EXPECT_NE(Networks().SlotList(box->currentIndex(), kind), 0u) << kind;
    EXPECT_NE(Form->View().Panel(5)->text().indexOf(QStringLiteral("Sample.2024")), -1);

    const QImage traffic = Form->MapCtrl()->grabFramebuffer();
    ASSERT_EQ(traffic.size(), before.size());
    int changed = 0;
    for (int y = 0; y < traffic.height(); y += 2)
        for (int x = 0; x < traffic.width(); x += 2)
            changed += traffic.pixel(x, y) != before.pixel(x, y);
    EXPECT_GT(changed, 100) << "the network's traffic changed no pixel";

    // Switching Show Network Data off draws the map as before.
    Form->Command(QStringLiteral("CmdShowNetworkData"))->setChecked(false);
    const QImage hidden = Form->MapCtrl()->grabFramebuffer();
    int differs = 0;
    for (int y = 0; y < hidden.height(); y += 2)
        for (int x = 0; x < hidden.width(); x += 2)
            differs += hidden.pixel(x, y) != before.pixel(x, y);
    EXPECT_LT(differs, changed / 10);

    // Opening the same file again reuses its network.
    const int count = box->count();
    EXPECT_EQ(OpenThroughMenu(file), net);
    EXPECT_EQ(box->count(), count);

    // Clearing deletes the slot's lists; drawing the cleared slot is harmless.
    Form->Command(QStringLiteral("CmdClearDataSingleNetwork"))->trigger();
    for (int kind = 0; kind < TMainNetworks::nlKindCount; ++kind)
        EXPECT_EQ(Networks().SlotList(box->currentIndex(), kind), 0u) << kind;
    Form->Command(QStringLiteral("CmdShowNetworkData"))->setChecked(true);
    Form->MapCtrl()->grabFramebuffer();
}

// Network > Clear Data for Single Network leaves nothing of the cleared data:
// the status bar no longer gives the time of the data, nor of the next
// ones, also when the network is chosen again.
TEST_F(NetworksTest, ClearingANetworksDataClearsItsStatus)
{
    StartWithoutDatabase();
    QByteArray text = FixtureNetwork();
    text.replace("UPDATE = 20250303140509\r\n", "UPDATE = 20250303140509\r\nRELOAD = 2\r\n");
    TOnlineATCNetwork* net = OpenThroughMenu(WriteTestFile(QStringLiteral("Sample.2025.txt"), text));
    ASSERT_TRUE(net);
    QLabel* status = Form->View().Panel(5);
    EXPECT_EQ(status->text(), QStringLiteral("Sample.2025 1405Z (1407Z)"));

    Form->Command(QStringLiteral("CmdClearDataSingleNetwork"))->trigger();
    EXPECT_EQ(status->text(), QStringLiteral("Sample.2025 N0 DATA"));
    QComboBox* box = Networks().LstNetworks();
    const int cleared = box->currentIndex();
    box->setCurrentIndex(cleared == 0 ? 1 : 0);
    box->setCurrentIndex(cleared);
    EXPECT_EQ(status->text(), QStringLiteral("Sample.2025 N0 DATA"));
}

TEST_F(NetworksTest, AFastPilotHasASpeedTrailBehindItAndASlowOneNone)
{
    StartWithoutDatabase();
    // Both fly east: their trails, when they have one, lie to the west.
    const QString file = WriteTestFile(
        QStringLiteral("Trails.txt"),
        generatednetwork::NetworkText({PilotLine(QStringLiteral("FAST45"), 50.0, 8.0, 450, 90),
                                       PilotLine(QStringLiteral("SLOW10"), 50.0, 9.5, 10, 90)}));
    TWorldMapGL* map = Form->MapCtrl();
    map->SetZoom(12);
    map->SetCenter(MakeLatLon(50.0, 8.7));
    Form->Command(QStringLiteral("CmdShowNetworkData"))->setChecked(false);
    const QImage bare = map->grabFramebuffer();
    ASSERT_TRUE(OpenThroughMenu(file));
    Form->Command(QStringLiteral("CmdShowNetworkData"))->setChecked(true);
    const QImage traffic = map->grabFramebuffer();
    ASSERT_EQ(traffic.size(), bare.size());
    const double ratio = traffic.devicePixelRatio();
    // The pixels from 0.15 to 0.45 degrees behind a pilot that the traffic changed.
    auto changedBehind = [&](double ALon) {
        int changed = 0;
        for (double lon = ALon - 0.45; lon <= ALon - 0.15; lon += 0.01)
        {
            double x = 0, y = 0;
            if (!map->LatLonToClient(50.0, lon, x, y))
                continue;
            for (int dy = -1; dy <= 1; ++dy)
            {
                const QPoint at(int(x * ratio), int(y * ratio) + dy);
                if (traffic.rect().contains(at))
                    changed += traffic.pixel(at) != bare.pixel(at);
            }
        }
        return changed;
    };
    EXPECT_GT(changedBehind(8.0), 30) << "no trail behind the pilot at 450 kt";
    EXPECT_EQ(changedBehind(9.5), 0) << "a trail behind the pilot at 10 kt";
}

TEST_F(NetworksTest, AFileNetworkIsReadAgainOnRefreshNeverFetched)
{
    StartWithoutDatabase();
    const QString file = WriteTestFile(QStringLiteral("Local.txt"), FixtureNetwork());
    TOnlineATCNetwork* net = OpenThroughMenu(file);
    ASSERT_TRUE(net);
    // The file changes on disk; Refresh reads it again.
    QByteArray changed = FixtureNetwork();
    changed.replace("FAST50", "NEW050");
    {
        QFile rewrite(file);
        ASSERT_TRUE(rewrite.open(QIODevice::WriteOnly | QIODevice::Truncate));
        rewrite.write(changed);
    }
    QAction* refresh = Form->Command(QStringLiteral("CmdNetworkGetData"));
    refresh->trigger();
    QTest::qWait(100);
    EXPECT_FALSE(net->LiveNetwork());
    EXPECT_EQ(net->LastError(), 0) << net->LastErrorText().toStdString();
    EXPECT_TRUE(refresh->isEnabled());
    EXPECT_FALSE(refresh->isChecked());
    net->Lock();
    QStringList callsigns;
    for (int i = 0; i < net->NetStat()->NumPilots(); ++i)
        callsigns << net->NetStat()->GetPilotClient(i)->Callsign();
    net->Unlock();
    EXPECT_TRUE(callsigns.contains(QStringLiteral("NEW050"))) << callsigns.join(u' ').toStdString();
}

TEST_F(NetworksTest, TwoFilesWhoseNamesDifferInLetterCaseAreTwoNetworks)
{
    StartWithoutDatabase();
    const QString lower = WriteTestFile(QStringLiteral("traffic.txt"), FixtureNetwork());
    QByteArray other = FixtureNetwork();
    other.replace("FAST50", "UPPER5");
    // In the same folder: the names differ in letter case only.
    const QString upper = QFileInfo(lower).absolutePath() + QStringLiteral("/TRAFFIC.txt");
    {
        QFile file(upper);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(other);
    }
    TOnlineATCNetwork* first = OpenThroughMenu(lower);
    const int count = Networks().LstNetworks()->count();
    TOnlineATCNetwork* second = OpenThroughMenu(upper);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(Networks().LstNetworks()->count(), count + 1);
    EXPECT_EQ(second->NetworkLocator(), upper);
    // Refresh reads the file of the network shown, not the other one.
    Form->Command(QStringLiteral("CmdNetworkGetData"))->trigger();
    QTest::qWait(100);
    const auto callsigns = [](TOnlineATCNetwork* ANet) {
        ANet->Lock();
        QStringList list;
        for (int i = 0; i < ANet->NetStat()->NumPilots(); ++i)
            list << ANet->NetStat()->GetPilotClient(i)->Callsign();
        ANet->Unlock();
        return list;
    };
    EXPECT_TRUE(callsigns(second).contains(QStringLiteral("UPPER5")));
    EXPECT_TRUE(callsigns(first).contains(QStringLiteral("FAST50")));
    EXPECT_FALSE(callsigns(first).contains(QStringLiteral("UPPER5")));
}

TEST_F(NetworksTest, EverySaveHasOneHeaderAndTheNetworksTextKeepsNone)
{
    StartWithoutDatabase();
    const QString source = WriteTestFile(QStringLiteral("Saved.txt"), FixtureNetwork());
    const QString folder = QFileInfo(source).absolutePath();
    TOnlineATCNetwork* net = OpenThroughMenu(source);
    ASSERT_TRUE(net);
    const QStringList original = net->Data();
    QString target;
    const auto answerTarget = [&target](QWidget*, const QString&, const QString&) { return target; };
    TMainNetworks::SetFileDialogFuncs(answerTarget, nullptr);
    for (const char* name : {"first.txt", "second.txt"})
    {
        target = folder + u'/' + QString::fromLatin1(name);
        Form->Command(QStringLiteral("CmdNetworkSaveDataAs"))->trigger();
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
        EXPECT_TRUE(lines.front().startsWith(QStringLiteral("; Saved at "))) << lines.front().toStdString();
        EXPECT_TRUE(lines.front().endsWith(QStringLiteral(" UTC by Halvex 2.0")));
        EXPECT_EQ(lines.filter(QStringLiteral("; Saved at")).size(), 1) << name;
        EXPECT_EQ(lines.mid(1, original.size()), original);
    }
    EXPECT_EQ(net->Data(), original);
    EXPECT_TRUE(Boxes.isEmpty());

    // A saved file opened and saved again: its old header gives way to the
    // new one; a comment of its own in the first line stays below it.
    auto saveAgain = [&](const QString& AFrom, const char* ATo) {
        TOnlineATCNetwork* reopened = OpenThroughMenu(AFrom);
        TMainNetworks::SetFileDialogFuncs(answerTarget, nullptr);
        target = folder + u'/' + QString::fromLatin1(ATo);
        Form->Command(QStringLiteral("CmdNetworkSaveDataAs"))->trigger();
        QFile file(target);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << ATo;
        return std::make_pair(reopened ? reopened->Data() : QStringList(),
                              QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n")));
    };
    const auto [resaved, lines] = saveAgain(folder + QStringLiteral("/first.txt"), "again.txt");
    ASSERT_FALSE(resaved.isEmpty());
    EXPECT_TRUE(resaved.front().startsWith(QStringLiteral("; Saved at ")));
    EXPECT_EQ(lines.filter(QStringLiteral("; Saved at")).size(), 1);
    EXPECT_EQ(lines.mid(1, original.size()), original);
    const QString commented =
        WriteTestFile(QStringLiteral("Commented.txt"), "; Saved at home by hand\r\n" + FixtureNetwork());
    const auto [own, commentLines] = saveAgain(commented, "commented-copy.txt");
    ASSERT_GE(commentLines.size(), 2);
    EXPECT_TRUE(commentLines[0].endsWith(QStringLiteral(" UTC by Halvex 2.0")));
    EXPECT_EQ(commentLines[1], QStringLiteral("; Saved at home by hand"));
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(Config->ReadString(QStringLiteral("Global"), QStringLiteral("FolderNetworkData"), QString()),
              folder);

    // A file that cannot be written: a box, and the folder option stays.
    target = folder + QStringLiteral("/no/such/folder/third.txt");
    Form->Command(QStringLiteral("CmdNetworkSaveDataAs"))->trigger();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_NE(Boxes.front().indexOf(QStringLiteral("third.txt")), -1) << Boxes.front().toStdString();
    // A file that cannot be read: a box too.
    OpenThroughMenu(folder + QStringLiteral("/missing.txt"));
    EXPECT_EQ(Boxes.size(), 2);
}

TEST_F(NetworksTest, DrawingWhileAThreadReplacesTheDataIsSafe)
{
    StartWithoutDatabase();
    TOnlineATCNetwork* net = OpenThroughMenu(WriteTestFile(QStringLiteral("Busy.txt"), FixtureNetwork()));
    ASSERT_TRUE(net);
    std::atomic<bool> stop{false};
    std::thread swapper([net, &stop] {
        while (!stop.load())
        {
            net->Clear();
            net->ParseData();
        }
    });
    for (int i = 0; i < 20; ++i)
    {
        Networks().RebuildNetworkLayers();
        Form->MapCtrl()->grabFramebuffer();
    }
    stop = true;
    swapper.join();
    QTest::qWait(50);
}

TEST_F(NetworksTest, ThePointsMarkedInAnOpenFIRWindowAreDrawnInRed)
{
    StartWithoutDatabase();
    TWorldMapGL* map = Form->MapCtrl();
    map->SetZoom(20);
    TFlightInfoRegionVector vector(1);
    for (const TLatLon& p : {MakeLatLon(49.8, 8.2), MakeLatLon(49.8, 8.8), MakeLatLon(50.2, 8.8), MakeLatLon(50.2, 8.2)})
        vector.AddPoint(p);
    TFlightInfoRegion fir;
    fir.SetICAO(QStringLiteral("EDGG"));
    fir.SetVector(&vector);
    fir.SetLatLon(MakeLatLon(50, 8.5));
    // The FIR window opens through the records' message, as the database window opens it.
    ASSERT_EQ(SendMessage(Form.get(), UM_PROPERTIES, 0, LPARAM(&fir)), 0);
    ASSERT_EQ(TFormFIRProperties::OpenWindows().size(), 1u);
    TFormFIRProperties* window = TFormFIRProperties::OpenWindows().front();
    ASSERT_TRUE(window->isVisible());

    auto red = [](const QImage& AFrame) {
        int n = 0;
        for (int y = 0; y < AFrame.height(); ++y)
            for (int x = 0; x < AFrame.width(); ++x)
            {
                const QRgb p = AFrame.pixel(x, y);
                n += qRed(p) > 220 && qGreen(p) < 40 && qBlue(p) < 40;
            }
        return n;
    };
    const int before = red(map->grabFramebuffer());
    EXPECT_EQ(Networks().SelectedFIRPointsDrawn(), 0);
    window->ListCellClick(0, 0);
    window->ListCellClick(2, 0);
    window->ListCellClick(3, 1); // not the "Selected" column
    struct TCase
    {
        const char* Step;
        std::function<void()> Do;
        int Points;
    };
    const TCase cases[] = {
        {"two marked", [] {}, 2},
        {"network data hidden", [this] { Form->Command(QStringLiteral("CmdShowNetworkData"))->setChecked(false); }, 0},
        {"shown again", [this] { Form->Command(QStringLiteral("CmdShowNetworkData"))->setChecked(true); }, 2},
        {"one unmarked", [window] { window->ListCellClick(0, 0); }, 1},
        {"the FIR retired by a reload", [&fir] { fir.SetVector(nullptr); }, 0},
        {"its vector back", [&fir, &vector] { fir.SetVector(&vector); }, 1},
        {"the window closed", [window] { window->close(); }, 0},
    };
    for (const TCase& c : cases)
    {
        c.Do();
        const QImage frame = map->grabFramebuffer();
        EXPECT_EQ(Networks().SelectedFIRPointsDrawn(), c.Points) << c.Step;
        // Each point is 4 x 4 pixels of red.
        if (c.Points > 0)
        {
            EXPECT_GE(red(frame) - before, 12 * c.Points) << c.Step;
        }
        else
        {
            EXPECT_LE(red(frame) - before, 2) << c.Step;
        }
    }
    fir.SetVector(nullptr);
}

namespace {

// An area feed of the loopback server, kept fresh by the window's own timer
// on a clock the test moves.
class AreaFeedTest : public NetworksTest
{
protected:
    void SetUp() override
    {
        NetworksTest::SetUp();
        TMainNetworks::SetTickCountFunc([this] { return Now.load(); });
    }

    void TearDown() override
    {
        NetworksTest::TearDown();
        TMainNetworks::SetTickCountFunc(nullptr);
    }

    void StartWithFeed()
    {
        const QString locator = Server.BaseUrl() + QStringLiteral("/v2/point/{lat}/{lon}/{radius}");
        WriteConfig(QString(), [locator](TConfig& C) {
            NoDatabaseNorShippedLayerFiles(C);
            const QString global = QStringLiteral("Global");
            C.WriteString(global, QStringLiteral("ATCNetworks"), QStringLiteral("AdsbFeedA"));
            C.WriteBool(global, QStringLiteral("AdsbNetworksOffered"), true);
            C.WriteString(global, QStringLiteral("AdsbFeedA.Locator"), locator);
            C.WriteInt(global, QStringLiteral("AdsbFeedA.AutoRefreshSeconds"), 15);
            // The aircraft in a colour nothing else on the globe has.
            for (const char* option : {"PilotPositionColor", "NetAirplaneBorderColor", "NetAirplaneFillColor"})
                C.WriteString(global, QString::fromLatin1(option), QStringLiteral("FF00FF00"));
        });
        Start();
        ASSERT_TRUE(Form->MapCtrl());
        Form->MapCtrl()->SetZoom(12);
        Form->MapCtrl()->SetCenter(MakeLatLon(50, 8.5));
        ASSERT_EQ(Networks().LstNetworks()->currentText(), QStringLiteral("AdsbFeedA"));
        Feed = Networks().ItemNetwork(0);
        ASSERT_TRUE(Feed && Feed->AreaFeed());
    }

    // What the feed answers from now on.
    void Answer(int AStatus, QList<QPair<QByteArray, QByteArray>> AHeaders = {})
    {
        TTestAnswer answer;
        answer.Status = AStatus;
        answer.Headers = std::move(AHeaders);
        answer.Headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        answer.Body = AStatus != 200 ? QByteArray("{}") : QByteArray(R"({"ac": [
            {"hex": "3c6444", "flight": "DLH9MA", "alt_baro": 35000, "gs": 451, "track": 271, "lat": 50.1,
             "lon": 8.6, "seen_pos": 0.5},
            {"hex": "3c6445", "flight": "DLH1AB", "alt_baro": 12000, "gs": 280, "track": 90, "lat": 49.9,
             "lon": 8.4, "seen_pos": 0.5}],
            "now": 1741010709123, "total": 2})");
        Server.ServePrefix(QStringLiteral("/v2/point/"), answer);
    }

    // The area requests so far.
    QStringList AreaRequests() const { return Server.Requests().filter(QStringLiteral("/v2/point/")); }

    // Moves the clock on; the timer then asks (within its second) or not.
    // The path of the new request, or empty when none came.
    QString Advance(int ASeconds, bool AExpectRequest = true)
    {
        const qsizetype before = AreaRequests().size();
        Now += quint64(ASeconds) * 1000;
        const bool asked = QTest::qWaitFor([&] { return AreaRequests().size() > before; }, AExpectRequest ? 5000 : 1600);
        if (!asked)
            return QString();
        // The answer is handled when the window's busy flag drops.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Networks().AdsbBusy(); }, 10000));
        QTest::qWait(20);
        return AreaRequests().last();
    }

    // The centre and radius of an area request's path.
    static void Area(const QString& APath, double& ALat, double& ALon, int& ARadius)
    {
        const QStringList parts = APath.section(QStringLiteral("/v2/point/"), 1).split(u'/');
        ASSERT_EQ(parts.size(), 3) << APath.toStdString();
        ALat = parts[0].toDouble();
        ALon = parts[1].toDouble();
        ARadius = parts[2].toInt();
    }

    int Pilots() const
    {
        Feed->Lock();
        const int n = Feed->NetStat()->NumPilots();
        Feed->Unlock();
        return n;
    }

    static int Magenta(const QImage& AFrame)
    {
        int n = 0;
        for (int y = 0; y < AFrame.height(); ++y)
            for (int x = 0; x < AFrame.width(); ++x)
            {
                const QRgb p = AFrame.pixel(x, y);
                n += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) > 200;
            }
        return n;
    }

    QString Status() const { return Form->View().Panel(5)->text(); }

    std::atomic<quint64> Now{10'000'000};
    TTileTestServer Server;
    TOnlineATCNetwork* Feed = nullptr;
};

} // namespace

TEST_F(AreaFeedTest, TheTimerAsksForTheViewsAreaAndTheAircraftAreDrawn)
{
    StartWithFeed();
    Answer(200);
    const int before = Magenta(Form->MapCtrl()->grabFramebuffer());
    QAction* refresh = Form->Command(QStringLiteral("CmdNetworkGetData"));
    refresh->trigger();
    ASSERT_TRUE(Server.WaitForRequests(1));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Networks().CurrATCNet() == Feed; }, 10000));
    QTest::qWait(50);
    double lat = 0, lon = 0;
    int radius = 0;
    Area(AreaRequests().last(), lat, lon, radius);
    EXPECT_NEAR(lat, 50, 0.05);
    EXPECT_NEAR(lon, 8.5, 0.05);
    EXPECT_GE(radius, 10);
    EXPECT_LE(radius, 250);
    EXPECT_EQ(Pilots(), 2);
    EXPECT_EQ(Networks().AdsbNet(), Feed);
    EXPECT_FALSE(refresh->isChecked());
    EXPECT_TRUE(refresh->isEnabled());
    EXPECT_TRUE(Status().startsWith(QStringLiteral("AdsbFeedA "))) << Status().toStdString();
    EXPECT_NE(Status().indexOf(QStringLiteral("Z, 2 aircraft within ")), -1) << Status().toStdString();
    EXPECT_GT(Magenta(Form->MapCtrl()->grabFramebuffer()) - before, 6) << "the two aircraft";

    // The view moves by more than a quarter of the radius: asked again once
    // a third of the interval (5 s) has passed, for the new centre.
    Form->MapCtrl()->SetCenter(MakeLatLon(52, 8.5));
    EXPECT_TRUE(Advance(3, false).isEmpty()) << "too soon after the last request";
    const QString moved = Advance(3);
    ASSERT_FALSE(moved.isEmpty());
    Area(moved, lat, lon, radius);
    EXPECT_NEAR(lat, 52, 0.05);
    // Unmoved, the interval of 15 s makes the next request due.
    const QString due = Advance(15);
    ASSERT_FALSE(due.isEmpty());
    const QStringList log = LogLines();
    EXPECT_GE(Find(log, QStringLiteral("(the view changed).")), 0);
    EXPECT_GE(Find(log, QStringLiteral("(the refresh time).")), 0);
    EXPECT_GE(Find(log, QStringLiteral("(Get Data).")), 0);
}

// An area feed cleared by Network > Clear All Network Data has no data yet.
TEST_F(AreaFeedTest, ClearingTheFeedsDataClearsItsStatus)
{
    StartWithFeed();
    Answer(200);
    Form->Command(QStringLiteral("CmdNetworkGetData"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Networks().CurrATCNet() == Feed && !Networks().AdsbBusy(); }, 10000));
    ASSERT_NE(Status().indexOf(QStringLiteral("Z, 2 aircraft within ")), -1) << Status().toStdString();
    Form->Command(QStringLiteral("CmdClearDataAllNetworks"))->trigger();
    EXPECT_EQ(Pilots(), 0);
    EXPECT_EQ(Status(), QStringLiteral("AdsbFeedA: no data yet"));
}

TEST_F(AreaFeedTest, FailuresBackOffAsTheServiceAsksAndANearlyUsedQuotaStops)
{
    StartWithFeed();
    Answer(200);
    Form->Command(QStringLiteral("CmdNetworkGetData"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Networks().CurrATCNet() == Feed; }, 10000));
    QTest::qWait(50);

    struct TStep
    {
        const char* What;
        int Seconds;     // the clock moved on by
        bool Asks;       // the timer asks
        int Status;      // what the feed answers next
        QList<QPair<QByteArray, QByteArray>> Headers;
        int Backoff;     // after the answer
        const char* StatusEnds;
        bool StillFresh; // the timer keeps the feed
    };
    const TStep steps[] = {
        {"429 with Retry-After 900", 15, true, 429, {{"Retry-After", "900"}}, 900,
         ": the limit of requests is reached (429), the service asks to wait 900 s; next try in 900 s", true},
        {"within the service's wait", 899, false, 503, {}, 900, nullptr, true},
        {"503 after the wait: doubled, capped at 600", 2, true, 503, {}, 600, "; next try in 600 s", true},
        {"success with 6 left", 601, true, 200, {{"X-RateLimit-Remaining", "6"}}, 0, ", 6 requests left", true},
        {"success with 5 left", 15, true, 200, {{"X-RateLimit-Remaining", "5"}}, 0,
         "AdsbFeedA: the limit of requests of the day is nearly reached; Get Data asks again", false},
        {"stopped", 100, false, 200, {}, 0, nullptr, false},
    };
    for (const TStep& s : steps)
    {
        // The answer for this step's request (the one before stays for a step
        // that expects none).
        if (s.Asks)
            Answer(s.Status, s.Headers);
        const QString path = Advance(s.Seconds, s.Asks);
        EXPECT_EQ(!path.isEmpty(), s.Asks) << s.What;
        EXPECT_EQ(Networks().AdsbBackoffSeconds(), s.Backoff) << s.What;
        if (s.StatusEnds)
        {
            EXPECT_TRUE(Status().endsWith(QString::fromLatin1(s.StatusEnds))) << s.What << ": " << Status().toStdString();
        }
        EXPECT_EQ(Networks().AdsbNet() == Feed, s.StillFresh) << s.What;
        // The aircraft shown before a failure stay.
        EXPECT_EQ(Pilots(), 2) << s.What;
        EXPECT_EQ(Networks().CurrATCNet(), Feed) << s.What;
    }
    // Get Data asks again.
    Answer(200);
    const qsizetype asked = AreaRequests().size();
    Form->Command(QStringLiteral("CmdNetworkGetData"))->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return AreaRequests().size() > asked; }, 5000));
    EXPECT_EQ(Networks().AdsbNet(), Feed);
}
