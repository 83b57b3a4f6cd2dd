// The online networks in the main window: the Networks box, network data
// files opened and saved through the Network menu, and the network layers
// drawn over the map.
#include "MainWindowTest.h"

#include "app/UMainNetworks.h"
#include "app/UMainView.h"
#include "livedata/UOnlineClients.h"
#include "livedata/UOnlineNetworks.h"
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

TEST_F(NetworksTest, EverySaveHasOneHeaderAndTheNetworksTextKeepsNone)
{
    StartWithoutDatabase();
    const QString source = WriteTestFile(QStringLiteral("Saved.txt"), FixtureNetwork());
    const QString folder = QFileInfo(source).absolutePath();
    TOnlineATCNetwork* net = OpenThroughMenu(source);
    ASSERT_TRUE(net);
    const QStringList original = net->Data();
    QString target;
    TMainNetworks::SetFileDialogFuncs([&target](QWidget*, const QString&, const QString&) { return target; }, nullptr);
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
