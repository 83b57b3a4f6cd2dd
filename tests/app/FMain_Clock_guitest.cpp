// The main window's 400 ms tick: the alerts looked at one bin a tick, their
// rules on an injected clock, and the clock's text.
#include "MainWindowTest.h"

#include "app/UMainClock.h"
#include "dialogs/FAlertProperties.h"

#include <QLabel>

class ClockTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        WriteConfig(QString(), NoDatabaseNorShippedLayerFiles);
        Start();
        Form->Clock().StopTimers();
        Form->Clock().Now = [this] { return FNow; };
        Form->Clock().OnTrigger = [this](WPARAM AType, const INodePtr& AAlert) {
            Raised.push_back({int(AType), AAlert});
        };
        if (!NavData->DB_Alerts)
            NavData->DB_Alerts = NewNode(QStringLiteral("Alerts"), ntElement);
    }

    INodePtr Alert(int AType, std::initializer_list<std::pair<const char16_t*, QString>> AAttrs)
    {
        INodePtr a = NavData->DB_Alerts->GetNodeList()->AddNew(QStringLiteral("Alert"), ntElement);
        a->SetAttr(u"Type", QString::number(AType));
        a->SetAttr(u"Enabled", QStringLiteral("-1"));
        for (const auto& [name, value] : AAttrs)
            a->SetAttr(name, value);
        return a;
    }

    TDateTime FNow = 46000.5;
    std::vector<std::pair<int, INodePtr>> Raised;
};

TEST_F(ClockTest, SevenAlertsInThreeBinsAreLookedAtInTurn)
{
    std::vector<INodePtr> alerts;
    for (int i = 0; i < 7; ++i)
        alerts.push_back(Alert(1, {{u"Clock", AlertDateTimeText(FNow - 1.0 / 1440)}}));
    const std::vector<std::vector<int>> turns = {{0, 3, 6}, {1, 4}, {2, 5}};
    for (int bin = 0; bin < 3; ++bin)
    {
        const std::vector<int>& turn = turns[std::size_t(bin)];
        Raised.clear();
        Form->Clock().ProcessAlertBin(bin);
        ASSERT_EQ(Raised.size(), turn.size());
        for (std::size_t k = 0; k < turn.size(); ++k)
            EXPECT_EQ(Raised[k].second, alerts[std::size_t(turn[k])]);
    }
    // Three ticks of the timer look at every alert once.
    Raised.clear();
    for (int tick = 0; tick < 3; ++tick)
        Form->Clock().AlertTimerTimer();
    EXPECT_EQ(Raised.size(), 7u);
    Close();
}

TEST_F(ClockTest, MinuteClockDistanceAndAltitudeRules)
{
    const INodePtr minutes = Alert(0, {{u"Start", AlertDateTimeText(FNow)}, {u"Minutes", QStringLiteral("1")}});
    const INodePtr never = Alert(0, {{u"Start", AlertDateTimeText(FNow)}, {u"Minutes", QStringLiteral("0")}});
    const INodePtr later = Alert(1, {{u"Clock", AlertDateTimeText(FNow + 1.0 / 24)}});
    const INodePtr distance = Alert(2, {{u"DistRem", QStringLiteral("50")}});
    const INodePtr altitude = Alert(3, {{u"Alt", QStringLiteral("1000")}, {u"UpDown", QStringLiteral("3")}});
    TMainClock& clock = Form->Clock();
    auto look = [&] {
        Raised.clear();
        for (int bin = 0; bin < 3; ++bin)
            clock.ProcessAlertBin(bin);
    };
    look();
    EXPECT_TRUE(Raised.empty());
    FNow += 1.01 / 1440; // just over a minute
    look();
    ASSERT_EQ(Raised.size(), 1u);
    EXPECT_EQ(Raised[0].second, minutes);
    look();
    EXPECT_TRUE(Raised.empty()) << "the next minute starts now";
    // Connected, but the distance to the destination is not known yet.
    Data->HSimConnect = 1;
    Data->GPS.DistDestination = 0;
    look();
    EXPECT_TRUE(Raised.empty());
    Data->GPS.DistDestination = 49;
    FNow += 1.0 / 24;
    look();
    std::vector<int> types;
    for (const auto& r : Raised)
        types.push_back(r.first);
    // Bin 0 holds alerts 0 and 3, bin 2 alert 2.
    EXPECT_EQ(types, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(distance->GetAttr(u"Enabled"), QStringLiteral("0"));
    look();
    EXPECT_EQ(Raised.size(), 1u) << "the clock alert fires until dismissed; the distance alert once";
    Data->HSimConnect = 0;
    (void)never;
    (void)later;
    (void)altitude;
    Close();
}

TEST_F(ClockTest, ClockTextEndsWithTheOffset)
{
    Data->FComputerOffsetToZulu = 0;
    EXPECT_TRUE(Form->Clock().ClockText().endsWith(u"(UTC0)")) << Form->Clock().ClockText().toStdString();
    EXPECT_TRUE(Form->Clock().ClockText().startsWith(u" REAL | "));
    // Simulator time with an offset of -18000 s.
    Data->SetIsFSXConnected(true);
    Data->HSimConnect = 1;
    Data->SimOffsetToZULU = -18000;
    Form->Clock().ToolBarClick();
    ASSERT_TRUE(Form->Clock().ReportSimTime());
    EXPECT_TRUE(Form->Clock().ClockText().endsWith(u"(UTC+5)")) << Form->Clock().ClockText().toStdString();
    Data->HSimConnect = 0;
    Close();
}
