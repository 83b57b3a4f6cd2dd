// The main window connected to the scripted simulator: the session, the
// aircraft's fixes on the track, the map following, the quit and the stale
// handle's close.
#include "MainWindowTest.h"

#include "livedata/ScriptedSimProcess.h"

#include "app/UMainSimLink.h"
#include "dialogs/FSimConnectConnect.h"

#include <QAction>
#include <QLabel>

class SimLinkTest : public MainWindowTest
{
protected:
    // The simulator on another computer at the scripted simulator's port.
    void StartAt(int APort)
    {
        WriteConfig(QString(), [APort](TConfig& C) {
            NoDatabaseNorShippedLayerFiles(C);
            C.WriteInt(QStringLiteral("Global"), QStringLiteral("SimConnectMode"), 1);
            C.WriteInt(QStringLiteral("Global"), QStringLiteral("SimConnectPort"), APort);
        });
        Start();
    }
    QAction* Connect() const { return Form->findChild<QAction*>(QStringLiteral("CmdConnectToFSX")); }
};

TEST_F(SimLinkTest, FiveRecordsMakeFiveFixesAndTheQuitLeavesTheHandleToClose)
{
    TScriptedSim sim(QStringLiteral("at 0 lat=47.40 lon=-122.30 alt=433 hdg=340 gs=80\n"
                                    "at 1 lat=47.41 lon=-122.31\n"
                                    "at 2 lat=47.42 lon=-122.32\n"
                                    "at 3 lat=47.43 lon=-122.33\n"
                                    "at 4 lat=47.44 lon=-122.34\n"),
                     {QStringLiteral("--speed"), QStringLiteral("4")});
    ASSERT_NE(sim.Port, 0) << sim.ErrorText().toStdString();
    StartAt(sim.Port);
    ASSERT_TRUE(Connect() && Connect()->isEnabled());
    Form->Command(QStringLiteral("CmdFollowAircraft"))->trigger();
    Connect()->trigger();
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(Form->View().Panel(0)->text(), QStringLiteral("Connected to FSX"));
    EXPECT_TRUE(Connect()->isChecked());
    QElapsedTimer time;
    time.start();
    while (time.elapsed() < 20000 && Data->IsFSXConnected() == false)
        QTest::qWait(20);
    while (time.elapsed() < 20000 && Data->IsFSXConnected())
        QTest::qWait(20);
    EXPECT_FALSE(Data->IsFSXConnected());
    EXPECT_GE(Data->FlightTrack->Count(), 5);
    EXPECT_NEAR(Data->CurrPos.Latitude, 47.44, 1e-4);
    const TLatLon centre = Form->MapCtrl()->MapCenter();
    EXPECT_NEAR(centre.Latitude, 47.44, 1e-3);
    EXPECT_FALSE(Connect()->isChecked());
    // The handle stays until the first Connect closes it.
    EXPECT_TRUE(Form->SimLink().IsConnectedToFSX());
    Connect()->trigger();
    EXPECT_FALSE(Form->SimLink().IsConnectedToFSX());
    EXPECT_TRUE(Boxes.isEmpty());
    Close();
}

TEST_F(SimLinkTest, APortOutOfRangeIsRefusedBeforeTheFileIsWritten)
{
    StartAt(70000);
    Connect()->trigger();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(u"Failure opening connection to the simulator (SimConnect)"));
    EXPECT_TRUE(Boxes[0].contains(u"70000"));
    EXPECT_FALSE(Form->SimLink().IsConnectedToFSX());
    TSimConnectSettings bad{1, QStringLiteral("10.0.0.1\r\nPort=1"), 500, QStringLiteral("IPv4"), 0};
    EXPECT_THROW(CheckSimConnectSettings(bad), EArgumentException);
    bad.Address = QStringLiteral("::1");
    bad.Protocol = QStringLiteral("IPv6");
    EXPECT_NO_THROW(CheckSimConnectSettings(bad));
    bad.Protocol = QStringLiteral("IPX");
    EXPECT_THROW(CheckSimConnectSettings(bad), EArgumentException);
    Close();
}
