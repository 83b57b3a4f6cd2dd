#include "livedata/UOnlineNetworks.h"

#include "LiveDataTestSupport.h"
#include "TileTestServer.h"
#include "foundation/UConfig.h"
#include "livedata/UOnlineClients.h"
#include "mapdata/MapDataTestConfig.h"
#include "tools/common/GeneratedNetwork.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <atomic>
#include <cmath>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A configuration with only the "Global" options given ("Name=Value" pairs).
QByteArray GlobalConfig(std::initializer_list<std::pair<const char*, const char*>> AOptions)
{
    QByteArray text = "<Config><Options Name=\"Global\">";
    for (const auto& [name, value] : AOptions)
        text += QByteArray("<Option Name=\"") + name + "\" Type=\"String\" Value=\"" + value + "\"/>";
    return text + "</Options></Config>";
}

// The fixture feeds served as they would be by the networks.
TTestAnswer Json(const QString& AFixture)
{
    TTestAnswer answer;
    answer.Body = LiveFixtureText(AFixture).toUtf8();
    answer.Headers = {{"Content-Type", "application/json"}};
    return answer;
}

TTestAnswer Body(const QByteArray& ABody, int AStatus = 200)
{
    TTestAnswer answer;
    answer.Status = AStatus;
    answer.Body = ABody;
    return answer;
}

// A registry without configured networks, its window and the loopback server.
struct TRegistryFixture
{
    TRegistryFixture() : Config(GlobalConfig({{"ATCNetworks", ""}, {"AdsbNetworksOffered", "True"}}))
    {
        World = std::make_unique<TOnlineATCWorld>(&Window);
    }

    TOnlineATCNetwork* Add(const QString& AName, const QString& APath)
    {
        return World->NewNetwork(AName, APath.startsWith(u'/') ? Server.BaseUrl() + APath : APath);
    }
    // Update with a callback that counts on the window; waits for the message.
    bool Refresh(TOnlineATCNetwork* ANetwork)
    {
        const qsizetype before = Window.Updates.size();
        ANetwork->Update([this] { ++Window.Notified; });
        return Window.WaitForUpdates(int(before) + 1);
    }

    TTestConfig Config;
    TTileTestServer Server;
    TNetworkWindow Window;
    std::unique_ptr<TOnlineATCWorld> World;
};

// A network whose parse fails when the text names the section "!BROKEN",
// and that can hold a parse until released.
class TTestNetwork : public TOnlineATCNetwork
{
public:
    using TOnlineATCNetwork::TOnlineATCNetwork;
    static std::shared_ptr<TOnlineATCNetwork> Make(const QString& AName, const QString& ALocator,
                                                   std::shared_ptr<TOnlineATCWorldLink> ALink)
    {
        return std::make_shared<TTestNetwork>(AName, ALocator, std::move(ALink));
    }
    std::promise<void> Entered;
    std::shared_future<void> Release;

protected:
    void FillStatus(const QStringList& ALines, TOnlineATCNetworkStatus& AStatus,
                    TNetworkDataGeneral& AGeneral) override
    {
        if (Release.valid()) {
            Entered.set_value();
            Release.wait();
        }
        if (ALines.contains("!BROKEN"))
            throw EConvertError("The test text cannot be read");
        TOnlineATCNetwork::FillStatus(ALines, AStatus, AGeneral);
    }
};

} // namespace

TEST(OnlineNetworks, InitAllNetworks)
{
    struct TCase
    {
        QByteArray Config;
        const char* List;
        QStringList Networks;
    };
    const TCase cases[] = {
        // A list that predates the area feeds is offered them once.
        {GlobalConfig({{"ATCNetworks", "VATSIM,IVAO"}, {"VATSIM.Locator", "https://v/status.json"},
                       {"IVAO.Locator", "https://i/whazzup"}, {"OpenSky.Locator", "https://o/s?{bbox}"}}),
         "VATSIM,IVAO,OpenSky,AdsbFeedA,AdsbFeedB",
         {"VATSIM", "IVAO", "OpenSky"}},
        // An area feed written in other letter case counts as present.
        {GlobalConfig({{"ATCNetworks", "VATSIM, opensky"}, {"VATSIM.Locator", "https://v/status.json"}}),
         "VATSIM, opensky,AdsbFeedA,AdsbFeedB",
         {"VATSIM"}},
        // Once offered, a list stays as the user left it.
        {GlobalConfig({{"ATCNetworks", "IVAO"}, {"AdsbNetworksOffered", "True"}, {"IVAO.Locator", "https://i/w"}}),
         "IVAO",
         {"IVAO"}},
        {GlobalConfig({{"ATCNetworks", ""}, {"AdsbNetworksOffered", "-1"}}), "", {}},
        // Old addresses are replaced, in the network and in the configuration.
        {GlobalConfig({{"ATCNetworks", "VATSIM"}, {"AdsbNetworksOffered", "True"},
                       {"VATSIM.Locator", "http://www.vatsim.net/data/status.txt"}}),
         "VATSIM",
         {"VATSIM"}},
    };
    for (const TCase& c : cases) {
        TTestConfig config(c.Config);
        TOnlineATCWorld world(nullptr);
        EXPECT_EQ(config.Raw("Global", "ATCNetworks"), c.List) << c.Config.constData();
        EXPECT_TRUE(config->ReadBool("Global", "AdsbNetworksOffered", false));
        QStringList names;
        for (int i = 0; i < world.Count(); ++i) {
            names << world.GetNetwork(i)->NetworkName();
            EXPECT_TRUE(world.GetNetwork(i)->LiveNetwork());
            EXPECT_EQ(world.GetNetwork(i)->QuotaRemaining(), -1);
        }
        EXPECT_EQ(names, c.Networks) << c.Config.constData();
    }
    TTestConfig migrated(cases[4].Config);
    TOnlineATCWorld world(nullptr);
    EXPECT_EQ(world.GetNetwork(0)->NetworkLocator(), "https://status.vatsim.net/status.json");
    EXPECT_EQ(migrated.Raw("Global", "VATSIM.Locator"), "https://status.vatsim.net/status.json");
    EXPECT_EQ(world.FindNetwork("vatsim"), world.GetNetwork(0));
    EXPECT_EQ(world.EnsureNetwork("Vatsim", "x"), world.GetNetwork(0));
    EXPECT_EQ(world.FindLocator("HTTPS://STATUS.VATSIM.NET/status.json"), world.GetNetwork(0));
    EXPECT_EQ(world.FindNetwork("IVAO"), nullptr);
    EXPECT_TRUE(world.GetNetwork(0)->AreaFeed() == false);
}

// The built-in default lists the five networks, three of them area feeds.
TEST(OnlineNetworks, DefaultConfigurationGivesFiveNetworks)
{
    TTestConfig config;
    TOnlineATCWorld world(nullptr);
    ASSERT_EQ(world.Count(), 5);
    EXPECT_FALSE(world.FindNetwork("VATSIM")->AreaFeed());
    EXPECT_FALSE(world.FindNetwork("IVAO")->AreaFeed());
    for (const char* feed : {"OpenSky", "AdsbFeedA", "AdsbFeedB"})
        EXPECT_TRUE(world.FindNetwork(feed)->AreaFeed()) << feed;
}

// A JSON status with two v3 addresses: read once, then each download picks
// one of them at random; the text status of older servers gives url0 only.
TEST(OnlineNetworks, StatusDocumentsAndDataAddresses)
{
    TRegistryFixture f;
    const QByteArray base = f.Server.BaseUrl().toUtf8();
    f.Server.Serve("/status.json", Body(R"({"data":{"v3":[")" + base + R"(/a.json",")" + base + R"(/b.json"]}})"));
    f.Server.Serve("/a.json", Json("vatsim.json"));
    f.Server.Serve("/b.json", Json("vatsim.json"));
    TOnlineATCNetwork* vatsim = f.Add("VATSIM", "/status.json");
    for (int i = 0; i < 40 && (f.Server.RequestCount("/a.json") == 0 || f.Server.RequestCount("/b.json") == 0); ++i)
        ASSERT_TRUE(f.Refresh(vatsim));
    EXPECT_GT(f.Server.RequestCount("/a.json"), 0);
    EXPECT_GT(f.Server.RequestCount("/b.json"), 0);
    EXPECT_EQ(f.Server.RequestCount("/status.json"), 1);
    EXPECT_EQ(vatsim->DataURLs().size(), 2);
    EXPECT_EQ(vatsim->LastError(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.Window.Notified == f.Window.Updates.size(); }, 5000));
    vatsim->Lock();
    EXPECT_EQ(vatsim->NetStat()->NumPilots(), 2);
    EXPECT_EQ(vatsim->NetStat()->NumATC(), 3);
    EXPECT_EQ(vatsim->NetStat()->NumClients(), 5);
    vatsim->Unlock();
    EXPECT_EQ(vatsim->LastDataVersion(), 8);
    EXPECT_EQ(vatsim->NextInMinutes(), 1);
    EXPECT_NEAR(vatsim->NextTime() - vatsim->LastTime(), 1.0 / 1440, 1e-9);
    EXPECT_GT(vatsim->LastDownload(), 0);

    f.Server.Serve("/status.txt", Body("; old status\nurl0=" + base + "/a.json\nurl1=" + base + "/b.json\n"));
    TOnlineATCNetwork* old = f.Add("Old", "/status.txt");
    ASSERT_TRUE(f.Refresh(old));
    EXPECT_EQ(old->DataURLs(), QStringList({f.Server.BaseUrl() + "/a.json"}));
    EXPECT_EQ(old->LastLocation(), f.Server.BaseUrl() + "/a.json");
}

// A status that is itself the IVAO feed gives one address, and the first
// download uses the document already fetched.
TEST(OnlineNetworks, StatusThatIsTheDataFeedIsFetchedOnce)
{
    TRegistryFixture f;
    f.Server.Serve("/v2/tracker/whazzup", Json("ivao.json"));
    TOnlineATCNetwork* ivao = f.Add("IVAO", "/v2/tracker/whazzup");
    ASSERT_TRUE(f.Refresh(ivao));
    EXPECT_EQ(f.Server.RequestCount("/v2/tracker/whazzup"), 1);
    EXPECT_EQ(ivao->DataURLs(), QStringList({ivao->NetworkLocator()}));
    EXPECT_EQ(ivao->LastError(), 0);
    ivao->Lock();
    EXPECT_EQ(ivao->NetStat()->NumPilots(), 3);
    EXPECT_EQ(ivao->NetStat()->NumATC(), 1);
    ivao->Unlock();
    ASSERT_TRUE(f.Refresh(ivao));
    EXPECT_EQ(f.Server.RequestCount("/v2/tracker/whazzup"), 2);
}

// Failures of the status read and the data download: the codes and texts,
// the message posted every time, the old snapshot kept, no callback.
TEST(OnlineNetworks, FailuresKeepTheSnapshotAndSayWhy)
{
    TRegistryFixture f;
    const QString base = f.Server.BaseUrl();
    f.Server.Serve("/good.json", Json("vatsim.json"));
    f.Server.Serve("/status.json", Body(R"({"data":{"v3":[")" + base.toUtf8() + R"(/good.json"]}})"));
    TOnlineATCNetwork* good = f.Add("Good", "/status.json");
    ASSERT_TRUE(f.Refresh(good));
    ASSERT_EQ(good->LastError(), 0);

    struct TCase
    {
        const char* Path;
        TTestAnswer Answer;
        int Error;
        QString Text;
    };
    const TCase cases[] = {
        // The status read's own codes give way to 101 (no data address),
        // its text stays.
        {"/empty-status", Body(""), 101, base + "/empty-status returned nothing"},
        {"/missing-status", Body("gone", 404), 101, base + "/missing-status answered 404 Not Found"},
        {"/no-feed-status", Body(R"({"data":{"v2":[]}})"), 101, "The status " + base + "/no-feed-status lists no data feed"},
        {"/text-status", Body("url1=x\n"), 101, "No data address for Net"},
        {"/big-status", Body(QByteArray(1024 * 1024 + 1, 'x')), 101,
         "The status " + base + "/big-status is larger than 1 MiB"},
    };
    for (const TCase& c : cases) {
        f.Server.Serve(c.Path, c.Answer);
        TOnlineATCNetwork* net = f.Add("Net", c.Path);
        ASSERT_TRUE(f.Refresh(net)) << c.Path;
        EXPECT_EQ(net->LastError(), c.Error) << c.Path;
        EXPECT_EQ(net->LastErrorText(), c.Text) << c.Path;
        EXPECT_EQ(f.Window.Updates.last(), WPARAM(net)) << c.Path;
        EXPECT_TRUE(net->DataURLs().isEmpty()) << c.Path;
    }

    // The data feed of a working network breaks in three ways.
    const int notified = f.Window.Notified;
    const struct
    {
        TTestAnswer Answer;
        QString Text;
    } broken[] = {
        {Body("", 200), "The data from " + base + "/good.json is empty or in a format Halvex does not know"},
        {Body(R"({"pilots":)"), "The data from " + base + "/good.json is empty or in a format Halvex does not know"},
        {Body(R"({"pilots":[7]})"), "Entry 0 of \"pilots\" in the feed is not an object"},
        {Body("down", 503), base + "/good.json answered 503 Service Unavailable"},
    };
    for (const auto& b : broken) {
        f.Server.Serve("/good.json", b.Answer);
        ASSERT_TRUE(f.Refresh(good));
        EXPECT_EQ(good->LastError(), 105);
        EXPECT_EQ(good->LastErrorText(), b.Text);
        good->Lock();
        EXPECT_EQ(good->NetStat()->NumPilots(), 2);
        good->Unlock();
    }
    QTest::qWait(50);
    EXPECT_EQ(f.Window.Notified, notified);
}

// An area feed: the area in the address, the rate-limit headers copied, 429
// and other statuses as failures with their texts.
TEST(OnlineNetworks, AreaFeedAndItsLimits)
{
    TRegistryFixture f;
    TOnlineATCNetwork* feed = f.Add("AdsbFeedA", "/v2/point/{lat}/{lon}/{radius}");
    feed->SetArea(50.5, 8.25, 99.5);
    TTestAnswer answer = Json("adsb.json");
    answer.Headers.append(qMakePair(QByteArray("X-Rate-Limit-Remaining"), QByteArray("4")));
    f.Server.Serve("/v2/point/50.5000/8.2500/100", answer);
    ASSERT_TRUE(f.Refresh(feed));
    EXPECT_EQ(feed->LastError(), 0) << feed->LastErrorText().toStdString();
    EXPECT_EQ(feed->QuotaRemaining(), 4);
    EXPECT_EQ(feed->LastLocation(), f.Server.BaseUrl() + "/v2/point/50.5000/8.2500/100");
    feed->Lock();
    ASSERT_EQ(feed->NetStat()->NumPilots(), 3);
    EXPECT_EQ(feed->NetStat()->GetPilotClient(0)->AsNode()->GetAttr("ADSB"), "1");
    EXPECT_EQ(feed->NetStat()->GetPilotClient(0)->Server(), "AdsbFeedA");
    feed->Unlock();

    TTestAnswer limited = Body("{}", 429);
    limited.Headers = {{"Retry-After", "120"}, {"X-RateLimit-Remaining", "0"}};
    f.Server.Serve("/v2/point/50.5000/8.2500/100", limited);
    ASSERT_TRUE(f.Refresh(feed));
    EXPECT_EQ(feed->LastError(), 105);
    EXPECT_EQ(feed->LastErrorText(), "the limit of requests is reached (429), the service asks to wait 120 s");
    EXPECT_EQ(feed->RetryAfterSeconds(), 120);
    EXPECT_EQ(feed->QuotaRemaining(), 0);

    f.Server.Serve("/v2/point/50.5000/8.2500/100", Body("{}", 429));
    ASSERT_TRUE(f.Refresh(feed));
    EXPECT_EQ(feed->LastErrorText(), "the limit of requests is reached (429)");
    EXPECT_EQ(feed->RetryAfterSeconds(), 0);
    feed->Lock();
    EXPECT_EQ(feed->NetStat()->NumPilots(), 3);
    feed->Unlock();
}

// A text that cannot be parsed is a failed update: 105 with its message,
// the old snapshot kept, the message still posted, no callback.
TEST(OnlineNetworks, FailedParseIsAFailedUpdate)
{
    TRegistryFixture f;
    f.Server.Serve("/data.txt", Body("!GENERAL:\r\nVERSION = 8\r\n!CLIENTS:\r\nA:1:n:PILOT:0:1:2:\r\n"));
    TOnlineATCNetwork* net = f.World->GetNetwork(
        f.World->AddNetwork(&TTestNetwork::Make, "Text", f.Server.BaseUrl() + "/status.txt"));
    f.Server.Serve("/status.txt", Body("url0=" + f.Server.BaseUrl().toUtf8() + "/data.txt\n"));
    ASSERT_TRUE(f.Refresh(net));
    ASSERT_EQ(net->LastError(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Window.Notified == 1; }, 5000));

    f.Server.Serve("/data.txt", Body("!BROKEN\r\n!CLIENTS:\r\n"));
    ASSERT_TRUE(f.Refresh(net));
    EXPECT_EQ(net->LastError(), 105);
    EXPECT_EQ(net->LastErrorText(), "The test text cannot be read");
    net->Lock();
    EXPECT_EQ(net->NetStat()->NumPilots(), 1);
    net->Unlock();
    QTest::qWait(50);
    EXPECT_EQ(f.Window.Notified, 1);
}

// A second parse while one runs returns at once and posts nothing.
TEST(OnlineNetworks, OneParseAtATime)
{
    TRegistryFixture f;
    auto* net = static_cast<TTestNetwork*>(f.World->GetNetwork(f.World->AddNetwork(&TTestNetwork::Make, "T", "x")));
    std::promise<void> release;
    net->Release = release.get_future().share();
    auto first = std::async(std::launch::async, [net] { return net->ParseData(); });
    net->Entered.get_future().wait();
    EXPECT_FALSE(net->ParseData());
    release.set_value();
    EXPECT_TRUE(first.get());
    ASSERT_TRUE(f.Window.WaitForUpdates(1));
    QTest::qWait(20);
    EXPECT_EQ(f.Window.Updates.size(), 1);
}

// Files: loaded and parsed on the calling thread; Update of a network that
// is not live reloads its file without a callback.
TEST(OnlineNetworks, NetworkDataFiles)
{
    TRegistryFixture f;
    const QString path = testsupport::TempFolder() + "/saved.txt";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF!CLIENTS:\r\nZ\xC3\xBCRICH:1:J\xC3\xBCrg:PILOT:0:47.4:8.5:3000\r\n");
    file.close();
    TOnlineATCNetwork* net = f.World->NewNetwork("saved", path);
    net->SetLiveNetwork(false);
    net->LoadFromFile(path);
    EXPECT_EQ(net->FileName(), path);
    ASSERT_TRUE(f.Window.WaitForUpdates(1));
    net->Lock();
    ASSERT_EQ(net->NetStat()->NumPilots(), 1);
    EXPECT_EQ(net->NetStat()->GetPilotClient(0)->Callsign(), QStringLiteral("Z\u00fcRICH"));
    net->Unlock();
    net->Update([&f] { ++f.Window.Notified; });
    ASSERT_TRUE(f.Window.WaitForUpdates(2));
    QTest::qWait(20);
    EXPECT_EQ(f.Window.Notified, 0);
    EXPECT_THROW(net->LoadFromFile(path + ".missing"), EInOutError);

    // Nearby clients: pilots within 5 NM at least, controllers within 10.
    QFile near(testsupport::TempFolder() + "/near.txt");
    ASSERT_TRUE(near.open(QIODevice::WriteOnly));
    near.write("!CLIENTS:\n"
               "P1:1:a:PILOT:0:50.0:8.0:1000:\n"
               "P2:2:b:PILOT:0:50.12:8.0:1000:\n"
               "C1:3:c:ATC:0:50.12:8.0:\n"
               "C2:4:d:ATC:0:50.2:8.0:\n");
    near.close();
    net->LoadFromFile(near.fileName());
    const INodePtr result = NewNode("SearchResults", ntElement);
    net->FindNearest(result, MakeLatLon(50.0, 8.0), 3);
    QStringList found;
    for (int i = 0; i < result->GetNodeList()->GetCount(); ++i)
        found << result->GetNodeList()->GetItem(i)->GetAttr("Callsign");
    EXPECT_EQ(found, QStringList({"P1", "C1"}));
    net->Clear();
    net->Lock();
    EXPECT_EQ(net->NetStat()->NumPilots(), 0);
    net->Unlock();
}

// The pilot under the pointer: the nearest within the radius, the later of
// two at the same distance (drawn over the earlier), pilots beyond the
// radius in latitude passed over, and distances across the pole and the
// antimeridian as on the globe.
TEST(OnlineNetworks, NearestPilotWithinARadius)
{
    using generatednetwork::PilotLine;
    const double degree = EarthRadiusNM * M_PI / 180; // NM per degree of latitude
    const struct
    {
        const char* Case;
        TLatLon At;
        double RadiusNM;
        std::vector<std::pair<const char*, TLatLon>> Pilots;
        const char* Expected; // null: none
    } cases[] = {
        {"a tie picks the later", {50, 8}, 5, {{"FIRST", {50, 8}}, {"LATER", {50, 8}}}, "LATER"},
        {"the nearer before the later", {50, 8}, 5, {{"NEAR", {50.01, 8}}, {"FAR", {50.03, 8}}}, "NEAR"},
        {"just inside in latitude", {50, 8}, 10, {{"EDGE", {50 + 0.999 * 10 / degree, 8}}}, "EDGE"},
        {"just outside in latitude", {50, 8}, 10, {{"EDGE", {50 + 1.001 * 10 / degree, 8}}}, nullptr},
        {"far in latitude, near in longitude", {50, 8}, 10, {{"NORTH", {60, 8}}, {"CLOSE", {50.1, 8.1}}}, "CLOSE"},
        {"south just inside", {-50, 8}, 10, {{"SOUTH", {-50 - 0.999 * 10 / degree, 8}}}, "SOUTH"},
        {"across the pole", {89.95, 0}, 10, {{"POLAR", {89.95, 180}}}, "POLAR"},
        {"across the antimeridian", {0, 179.99}, 2, {{"DATELINE", {0, -179.99}}}, "DATELINE"},
        {"no radius", {50, 8}, 0, {{"HERE", {50, 8}}}, nullptr},
    };
    const QString path = testsupport::TempFolder() + "/pilots.txt";
    for (const auto& c : cases) {
        QStringList lines;
        for (const auto& [callsign, at] : c.Pilots)
            lines << PilotLine(QString::fromLatin1(callsign), at.Latitude, at.Longitude, 300, 90);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(generatednetwork::NetworkText(lines));
        file.close();
        const auto net = std::make_shared<TOnlineATCNetwork>(QStringLiteral("pilots"), QString());
        net->LoadFromFile(path);
        const INodePtr found = net->NearestPilot(c.At, c.RadiusNM);
        if (c.Expected)
            EXPECT_EQ(found ? found->GetAttr(u"Callsign") : QStringLiteral("none"), QString::fromLatin1(c.Expected))
                << c.Case;
        else
            EXPECT_EQ(found, nullptr) << c.Case;
    }
}

// A reader that holds the lock while it walks the snapshot sees whole
// snapshots through 200 refreshes. (Also run once under ThreadSanitizer.)
TEST(OnlineNetworks, ReaderThreadThroughManyRefreshes)
{
    TRegistryFixture f;
    const QString path = testsupport::TempFolder() + "/whazzup.txt";
    ASSERT_TRUE(QFile::copy(testsupport::FixturePath("livedata/whazzup.txt"), path));
    TOnlineATCNetwork* net = f.World->NewNetwork("file", path);
    net->SetLiveNetwork(false);
    std::atomic<bool> done{false};
    std::atomic<int> passes{0};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (!done) {
            net->Lock();
            TOnlineATCNetworkStatus* status = net->NetStat();
            const int pilots = status->NumPilots();
            if (pilots != 0 && pilots != 2)
                ++wrong;
            for (int i = 0; i < pilots; ++i)
                if (status->GetPilotClient(i)->AsNode()->GetAttr("Callsign") != "DLH4AB")
                    ++wrong;
            net->Unlock();
            ++passes;
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 200; ++i)
        net->Update(nullptr);
    done = true;
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(passes.load(), 0);
    EXPECT_TRUE(f.Window.WaitForUpdates(200));
}

// Freeing the registry while a download is held: the download is cut short,
// the destructor returns well before its bound, and nothing is posted.
TEST(OnlineNetworks, RegistryFreedDuringAHeldDownload)
{
    TRegistryFixture f;
    TTestAnswer held = Json("vatsim.json");
    held.Hold = true;
    f.Server.Serve("/held.json", held);
    TOnlineATCNetwork* net = f.Add("VATSIM", "/held.json");
    net->Update([&f] { ++f.Window.Notified; });
    ASSERT_TRUE(f.Server.WaitForRequests(1));
    QElapsedTimer timer;
    timer.start();
    f.World.reset();
    EXPECT_LT(timer.elapsed(), TOnlineATCWorld::StopWaitMs);
    f.Server.ReleaseHeld();
    QTest::qWait(100);
    EXPECT_TRUE(f.Window.Updates.isEmpty());
    EXPECT_EQ(f.Window.Notified, 0);
}
