// The main window connected to the scripted simulator: the session, the
// aircraft's fixes on the track, the live aircraft, label and track on the
// map following it, the simulator's time on the clock and in the night
// shading, the quit and the stale handle's close; the folder and the file of
// a connection to another computer.
#include "MainWindowTest.h"

#include "livedata/ScriptedSimProcess.h"

#include "app/UMainClock.h"
#include "app/UMainNightTime.h"
#include "app/UMainOptions.h"
#include "app/UMainSimLink.h"
#include "app/UMainToolbar.h"
#include "app/UMainView.h"
#include "dialogs/FSimConnectConnect.h"
#include "foundation/UDateTime.h"

#include <QAction>
#include <QImage>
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

    static int Count(const QImage& AImage, QRgb AColor)
    {
        int n = 0;
        for (int y = 0; y < AImage.height(); ++y)
            for (int x = 0; x < AImage.width(); ++x)
            {
                const QRgb p = AImage.pixel(x, y);
                n += std::abs(qRed(p) - qRed(AColor)) < 40 && std::abs(qGreen(p) - qGreen(AColor)) < 40 &&
                     std::abs(qBlue(p) - qBlue(AColor)) < 40;
            }
        return n;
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
    EXPECT_GT(Count(frame, qRgb(0, 255, 255)), 30) << "aircraft";
    EXPECT_GT(Count(frame, qRgb(255, 128, 0)), 30) << "label";
    EXPECT_GT(Count(frame, qRgb(0, 255, 0)), 60) << "track";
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
    EXPECT_GE(Data->FlightTrack->Count(), 5);
    EXPECT_NEAR(Data->CurrPos.Latitude, 47.44, 1e-4);
    EXPECT_FALSE(Connect()->isChecked());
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
