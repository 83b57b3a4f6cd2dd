// The main window connected to the scripted simulator: the session, the
// aircraft's fixes on the track, the live aircraft, label and track on the
// map following it, the simulator's time on the clock and in the night
// shading, the quit and the stale handle's close; the folder and the file of
// a connection to another computer.
#include "MainWindowTest.h"

#include "common/DocumentsFolder.h"
#include "livedata/ScriptedSimProcess.h"

#include "app/UMainClock.h"
#include "app/UMainNightTime.h"
#include "app/UMainOptions.h"
#include "app/UMainSimLink.h"
#include "app/UMainToolbar.h"
#include "app/UMainView.h"
#include "dialogs/FSimConnectConnect.h"
#include "foundation/UAppFolder.h"
#include "foundation/UDateTime.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QDir>
#include <QImage>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QLabel>
#include <QToolBar>

class SimLinkTest : public MainWindowTest
{
protected:
    // The simulator on another computer at the scripted simulator's port.
    void StartAt(int APort, const std::function<void(TConfig&)>& AMore = {})
    {
        WriteConfig(QString(), [APort, &AMore](TConfig& C) {
            NoDatabaseNorShippedLayerFiles(C);
            C.WriteInt(QStringLiteral("Global"), QStringLiteral("SimConnectMode"), 1);
            C.WriteInt(QStringLiteral("Global"), QStringLiteral("SimConnectPort"), APort);
            if (AMore)
                AMore(C);
        });
        Start();
    }

    QAction* Connect() const { return Form->findChild<QAction*>(QStringLiteral("CmdConnectToFSX")); }
};

TEST_F(SimLinkTest, AFlightOnTheMapAndTheClockAndTheQuitLeavesTheHandleToClose)
{
    // Five positions a simulation second apart, then the aircraft waits
    // long enough for the checks of the live session.
    TScriptedSim sim(QStringLiteral("start 2026-06-21T03:00:00Z\n"
                                    "utc-offset -5\n"
                                    "at 0 lat=47.40 lon=-122.30 alt=433 hdg=340 gs=80\n"
                                    "at 1 lat=47.41 lon=-122.31\n"
                                    "at 2 lat=47.42 lon=-122.32\n"
                                    "at 3 lat=47.43 lon=-122.33\n"
                                    "at 4 lat=47.44 lon=-122.34\n"
                                    "at 24 lat=47.44 lon=-122.34\n"),
                     {QStringLiteral("--speed"), QStringLiteral("4")});
    ASSERT_NE(sim.Port, 0) << sim.ErrorText().toStdString();
    StartAt(sim.Port, [](TConfig& C) {
        // Plain colours that nothing else on the globe has.
        C.WriteString(QStringLiteral("Global"), QStringLiteral("AirplaneFillColor"), QStringLiteral("00FFFF00"));
        C.WriteString(QStringLiteral("Global"), QStringLiteral("AirplaneLabelColor"), QStringLiteral("FF800000"));
        C.WriteString(QStringLiteral("Global"), QStringLiteral("FlightTrackColor"), QStringLiteral("00FF0000"));
        C.WriteBool(QStringLiteral("Global"), QStringLiteral("NightShadeAutoSim"), true);
    });
    ASSERT_TRUE(Connect() && Connect()->isEnabled());
    Form->Command(QStringLiteral("CmdFollowAircraft"))->trigger();
    Connect()->trigger();
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(Form->View().Panel(0)->text(), QStringLiteral("Connected to FSX"));
    EXPECT_TRUE(Connect()->isChecked());
    QElapsedTimer time;
    time.start();
    while (time.elapsed() < 20000 && (Data->FlightTrack->Count() < 5 || Data->CurrPos.Latitude < 47.44 - 1e-4))
        QTest::qWait(20);
    ASSERT_TRUE(Data->IsFSXConnected());
    QTest::qWait(50);

    // The live aircraft, its label and its track, the map on the aircraft.
    TWorldMapGL* map = Form->MapCtrl();
    map->SetZoom(24);
    QImage frame;
    map->CopyFrameToBitmap(frame);
    EXPECT_GT(CountColor(frame, qRgb(0, 255, 255)), 30) << "aircraft";
    EXPECT_GT(CountColor(frame, qRgb(255, 128, 0)), 30) << "label";
    EXPECT_GT(CountColor(frame, qRgb(0, 255, 0)), 60) << "track";
    const TLatLon centre = map->MapCenter();
    EXPECT_NEAR(centre.Latitude, 47.44, 1e-3);
    EXPECT_NEAR(centre.Longitude, -122.34, 1e-3);

    // The first data made the night shading follow the simulator's time;
    // a click on the toolbar's free space puts that time on the clock.
    EXPECT_TRUE(Form->Options().NightSimTime());
    EXPECT_TRUE(Config->ReadBool(QStringLiteral("Global"), QStringLiteral("NightShadeSimTime"), false));
    TDateTime simStart = 0;
    ASSERT_TRUE(TryEncodeDateTime(2026, 6, 21, 3, 0, 0, 0, simStart));
    EXPECT_NEAR(Form->NightTime().NightShadeBaseTime(), simStart, 60.0 / 86400) << "within the script's minute";
    QToolBar* bar = Form->Toolbar().ToolBar();
    const QPoint freeSpace(bar->width() - 3, bar->height() / 2);
    QWidget* target = bar->childAt(freeSpace);
    ASSERT_TRUE(target == nullptr) << "free space at the toolbar's end";
    QTest::mouseClick(bar, Qt::LeftButton, {}, freeSpace);
    ASSERT_TRUE(Form->Clock().ReportSimTime());
    Form->Clock().AlertTimerTimer();
    const QString clock = Form->Clock().LblTime()->text();
    EXPECT_TRUE(clock.startsWith(u"    SIM | 03:00 UTC (22:00 local)")) << clock.toStdString();
    EXPECT_TRUE(clock.endsWith(u"(UTC-5)")) << clock.toStdString();

    // The simulator quits: the handle stays until the first Connect closes it.
    while (time.elapsed() < 30000 && Data->IsFSXConnected())
        QTest::qWait(20);
    EXPECT_FALSE(Data->IsFSXConnected());
    EXPECT_NE(Form->View().Panel(0)->text(), QStringLiteral("Connected to FSX")) << "the simulator quit";
    EXPECT_GE(Data->FlightTrack->Count(), 5);
    EXPECT_NEAR(Data->CurrPos.Latitude, 47.44, 1e-4);
    EXPECT_FALSE(Connect()->isChecked());
    EXPECT_TRUE(Form->SimLink().IsConnectedToFSX());
    Connect()->trigger();
    EXPECT_FALSE(Form->SimLink().IsConnectedToFSX());
    EXPECT_TRUE(Boxes.isEmpty());
    Close();
}

TEST_F(SimLinkTest, ARemoteConnectionLeavesTheUsersOwnSimConnectCfgAlone)
{
    TScriptedSim sim(QStringLiteral("at 0 lat=47.40 lon=-122.30 alt=433 hdg=340 gs=80\n"
                                    "at 120 lat=47.40 lon=-122.30\n"));
    ASSERT_NE(sim.Port, 0) << sim.ErrorText().toStdString();
    // The user's own file, with a comment and two entries of their own.
    const testsupport::DocumentsFolderScope documents;
    const QString own = QDir(documents.Folder()).filePath(QStringLiteral("SimConnect.cfg"));
    const QByteArray ownBytes = QStringLiteral("; my two simulators\r\n[SimConnect]\r\nProtocol=IPv4\r\n"
                                               "Address=192.0.2.1\r\nPort=500\r\n[SimConnect.1]\r\n"
                                               "Protocol=IPv4\r\nAddress=127.0.0.1\r\nPort=%1\r\n")
                                    .arg(sim.Port)
                                    .toLatin1();
    {
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ownBytes);
    }
    WriteConfig(QString(), NoDatabaseNorShippedLayerFiles);
    Start();
    EXPECT_EQ(TMainSimLink::SimConnectCfgFileName(), own) << "the file of Help > Edit SimConnect.cfg...";
    // Through the dialog: a simulator on another computer, at the port.
    auto connectThrough = [this](const std::function<void(TFormSimConnectConnect*)>& AChoose) {
        QTimer::singleShot(50, [AChoose] {
            auto* dialog = dynamic_cast<TFormSimConnectConnect*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            AChoose(dialog);
            QTest::mouseClick(dialog->BtnConnect, Qt::LeftButton);
        });
        Form->Command(QStringLiteral("CmdConnectToSimConnect"))->trigger();
    };
    const quint16 port = sim.Port;
    connectThrough([port](TFormSimConnectConnect* ADialog) {
        QTest::mouseClick(ADialog->RbRemote, Qt::LeftButton);
        ADialog->EdAddress->setText(QStringLiteral("127.0.0.1"));
        ADialog->EdPort->setText(QString::number(port));
    });
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_TRUE(Form->SimLink().IsConnectedToFSX());
    EXPECT_EQ(Form->View().Panel(0)->text(), QStringLiteral("Connected to FSX"));
    // The user's file is as it was; the remote entry has a file of its own.
    QFile file(own);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), ownBytes);
    file.close();
    QFile remote(QDir(UserDataFolder()).filePath(QStringLiteral("SimConnect.cfg")));
    ASSERT_TRUE(remote.open(QIODevice::ReadOnly));
    EXPECT_EQ(remote.readAll(), QStringLiteral("[SimConnect]\r\nProtocol=IPv4\r\nAddress=127.0.0.1\r\nPort=%1\r\n"
                                               "MaxReceiveSize=4096\r\nDisableNagle=0\r\n")
                                    .arg(sim.Port)
                                    .toLatin1());
    // A disconnect says so in the status bar at once.
    Connect()->trigger();
    EXPECT_FALSE(Form->SimLink().IsConnectedToFSX());
    EXPECT_NE(Form->View().Panel(0)->text(), QStringLiteral("Connected to FSX"));
    // The user's own entry 1 still reaches the simulator.
    connectThrough([](TFormSimConnectConnect* ADialog) {
        QTest::mouseClick(ADialog->RbConfig, Qt::LeftButton);
        ADialog->EdIndex->setText(QStringLiteral("1"));
    });
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_TRUE(Form->SimLink().IsConnectedToFSX());
    Connect()->trigger();
    Close();
}

TEST_F(SimLinkTest, APortOutOfRangeIsRefusedBeforeTheFileIsWritten)
{
    StartAt(70000);
    const QString before = QDir::currentPath();
    Connect()->trigger();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(u"Failure opening connection to the simulator (SimConnect)"));
    EXPECT_TRUE(Boxes[0].contains(u"70000"));
    EXPECT_FALSE(Form->SimLink().IsConnectedToFSX());
    EXPECT_FALSE(QFile::exists(QDir(UserDataFolder()).filePath(QStringLiteral("SimConnect.cfg"))));
    EXPECT_EQ(QDir::currentPath(), before);
    TSimConnectSettings bad{1, QStringLiteral("10.0.0.1\r\nPort=1"), 500, QStringLiteral("IPv4"), 0};
    EXPECT_THROW(CheckSimConnectSettings(bad), EArgumentException);
    bad.Address = QStringLiteral("::1");
    bad.Protocol = QStringLiteral("IPv6");
    EXPECT_NO_THROW(CheckSimConnectSettings(bad));
    bad.Protocol = QStringLiteral("IPX");
    EXPECT_THROW(CheckSimConnectSettings(bad), EArgumentException);
    Close();
}

namespace {

// What the library was asked to open with, and what it found.
struct TOpenCall
{
    int Calls = 0;
    DWORD Index = 0;
    QString Folder;
    QByteArray CfgBytes; // SimConnect.cfg of the current folder; empty: none
};
TOpenCall LastOpen;

// A loopback port that was free a moment ago: bound, looked at, let go.
int FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

HRESULT RecordingOpen(HANDLE*, const char*, HWND, DWORD, HANDLE, DWORD AConfigIndex)
{
    ++LastOpen.Calls;
    LastOpen.Index = AConfigIndex;
    LastOpen.Folder = QDir::currentPath();
    QFile cfg(QStringLiteral("SimConnect.cfg"));
    LastOpen.CfgBytes = cfg.open(QIODevice::ReadOnly) ? cfg.readAll() : QByteArray();
    return E_FAIL;
}

} // namespace

TEST_F(SimLinkTest, EachModeOpensWithItsIndexAndFolderAndTheFolderIsBackAfterAFailedOpen)
{
    StartAt(500);
    // The library's entry point and the process's folder are back after
    // the test, whatever happens.
    struct TRestore
    {
        TSimConnect_Open Open = SimConnect_Open;
        QString Folder = QDir::currentPath();
        ~TRestore()
        {
            SimConnect_Open = Open;
            QDir::setCurrent(Folder);
        }
    } restore;
    const QString user = QDir(UserDataFolder()).canonicalPath();
    QDir::setCurrent(testsupport::TempFolder());
    const QString before = QDir::currentPath();
    ASSERT_NE(QDir(before).canonicalPath(), user);
    QFile::remove(QDir(user).filePath(QStringLiteral("SimConnect.cfg")));
    struct TCase
    {
        const char* Name;
        int Mode;
        const char* Address;
        int Port;
        const char* Protocol;
        int Index;
        DWORD OpenIndex;
        bool InUserFolder;
        QByteArray Cfg; // the file the library finds in the folder; empty: none
    };
    const TCase cases[] = {
        {"this computer", 0, "127.0.0.1", 500, "IPv4", 3, DWORD(-1), false, {}},
        {"another computer", 1, "192.168.1.20", 500, "IPv4", 3, 0, true,
         "[SimConnect]\r\nProtocol=IPv4\r\nAddress=192.168.1.20\r\nPort=500\r\nMaxReceiveSize=4096\r\n"
         "DisableNagle=0\r\n"},
        {"another computer over IPv6", 1, "fe80::1", 50500, "IPv6", 0, 0, true,
         "[SimConnect]\r\nProtocol=IPv6\r\nAddress=fe80::1\r\nPort=50500\r\nMaxReceiveSize=4096\r\n"
         "DisableNagle=0\r\n"},
        {"an entry of the user's file", 2, "127.0.0.1", 500, "IPv4", 3, 3, false, {}},
        {"an unknown mode is an entry too", 7, "127.0.0.1", 500, "IPv4", 4, 4, false, {}},
    };
    ASSERT_NE(restore.Open, nullptr);
    SimConnect_Open = &RecordingOpen;
    for (const TCase& c : cases)
    {
        WriteSimConnectSettings(*Config, {c.Mode, QString::fromLatin1(c.Address), c.Port,
                                          QString::fromLatin1(c.Protocol), c.Index});
        LastOpen = {};
        Boxes.clear();
        Connect()->trigger();
        ASSERT_EQ(LastOpen.Calls, 1) << c.Name;
        EXPECT_EQ(LastOpen.Index, c.OpenIndex) << c.Name;
        EXPECT_EQ(QDir(LastOpen.Folder).canonicalPath(), c.InUserFolder ? user : QDir(before).canonicalPath())
            << c.Name;
        EXPECT_EQ(LastOpen.CfgBytes, c.Cfg) << c.Name;
        EXPECT_EQ(QDir::currentPath(), before) << c.Name;
        ASSERT_EQ(Boxes.size(), 1) << c.Name;
        EXPECT_TRUE(Boxes[0].startsWith(u"Unable to connect via SimConnect.")) << c.Name;
        EXPECT_FALSE(Form->SimLink().IsConnectedToFSX()) << c.Name;
    }
    SimConnect_Open = restore.Open;

    // The library itself, with nobody listening at the port.
    const int closedPort = FreeLoopbackPort();
    ASSERT_GT(closedPort, 0);
    WriteSimConnectSettings(*Config, {1, QStringLiteral("127.0.0.1"), closedPort, QStringLiteral("IPv4"), 0});
    Boxes.clear();
    Connect()->trigger();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(u"Unable to connect via SimConnect."));
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_FALSE(Form->SimLink().IsConnectedToFSX());
    Close();
}
