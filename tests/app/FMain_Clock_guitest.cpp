// The main window's 400 ms tick: the alerts looked at one bin a tick, their
// rules on an injected clock, and the clock's text; the clock at the
// toolbar's end as the window's width changes, and a click on the toolbar's
// free space switching it between real and simulator time.
#include "MainWindowTest.h"

#include "app/UMainClock.h"
#include "app/UMainNightTime.h"
#include "app/UMainOptions.h"
#include "app/UMainToolbar.h"
#include "app/UMainView.h"
#include "dialogs/FAlertProperties.h"

#include <QFontMetrics>
#include <QLabel>
#include <QToolBar>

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

// The right edge of the last widget on the toolbar other than the clock.
static int LastButtonRight(QToolBar* ABar, const QLabel* AClock)
{
    int right = 0;
    for (QAction* action : ABar->actions())
        if (QWidget* w = ABar->widgetForAction(action); w && w->isVisible() && w != AClock)
            right = std::max(right, w->geometry().right());
    return right;
}

// A widget's rectangle in the main window's coordinates.
static QRect InWindow(const QWidget* AWidget, const QWidget* AWindow)
{
    return QRect(AWidget->mapTo(AWindow, QPoint(0, 0)), AWidget->size());
}

TEST_F(ClockTest, TheClockFollowsTheWindowsWidthAndHidesRatherThanCoverAButton)
{
    // No tick runs (the timer is stopped): only the resizes place the clock.
    QToolBar* bar = Form->Toolbar().ToolBar();
    QLabel* clock = Form->Clock().LblTime();
    QWidget* play = Form->Toolbar().PlayButton();
    ASSERT_TRUE(bar && clock && play && bar->isVisible());
    const QString text = clock->text();
    ASSERT_FALSE(text.isEmpty()) << "the text is there before the first tick";
    // Measured in a window as wide as the screen, which shows the whole
    // toolbar (a new user's window may start narrower, restored from its
    // maximised state).
    Form->showNormal();
    Form->resize(Form->screen()->availableGeometry().width(), Form->height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return play->isVisible(); }, 10000));
    // What the user sees, measured apart from the clock's own placing: the
    // text's width in the clock's font, the play button (the toolbar's last)
    // in the window. The clock stands 10 px from the window's right edge and
    // shows when that leaves 5 px free after the play button (the least
    // width: ShellTest.TheToolbarEndsWithTheConnectionAndThePlayButton...).
    const int textWidth = QFontMetrics(clock->font()).horizontalAdvance(text);
    const int playRight = InWindow(play, Form.get()).right();
    const int buttons = LastButtonRight(bar, clock);
    const int least = playRight + 1 + 5 + textWidth + 10;
    struct TCase
    {
        const char* Name;
        int FormWidth;
        bool Shown;
    };
    const TCase cases[] = {
        {"room to spare", least + 150, true},
        {"wider still", least + 250, true},
        {"the clock would cover the play button", least - 40, false},
        {"room again", least + 60, true},
    };
    for (const TCase& c : cases)
    {
        Form->resize(c.FormWidth, Form->height());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form->width() == c.FormWidth; }, 10000)) << c.Name;
        // The clock is placed again once the toolbar's layout has run.
        EXPECT_TRUE(QTest::qWaitFor([&] { return clock->isVisible() == c.Shown; }, 10000)) << c.Name;
        EXPECT_EQ(InWindow(play, Form.get()).right(), playRight) << c.Name;
        EXPECT_EQ(LastButtonRight(bar, clock), buttons) << c.Name;
        if (!c.Shown)
            continue;
        const QRect placed = InWindow(clock, Form.get());
        EXPECT_EQ(placed.right(), c.FormWidth - 1 - 10) << c.Name << ": 10 px from the window's right edge";
        EXPECT_GE(placed.width(), textWidth) << c.Name << ": the whole text";
        EXPECT_TRUE(InWindow(bar, Form.get()).contains(placed)) << c.Name;
        for (QAction* action : bar->actions())
            if (QWidget* w = bar->widgetForAction(action); w && w->isVisible() && w != clock) {
                EXPECT_FALSE(InWindow(w, Form.get()).intersects(placed)) << c.Name << ": covers "
                                                                         << w->objectName().toStdString();
            }
    }
    EXPECT_EQ(clock->text(), text);
    Close();
}

TEST_F(ClockTest, AClickOnTheToolbarsFreeSpaceSwitchesToSimulatorTimeWhileConnected)
{
    QToolBar* bar = Form->Toolbar().ToolBar();
    QLabel* clock = Form->Clock().LblTime();
    ASSERT_TRUE(bar && clock);
    Form->resize(LastButtonRight(bar, clock) + clock->sizeHint().width() + 200, Form->height());
    ASSERT_TRUE(QTest::qWaitFor([clock] { return clock->isVisible(); }, 10000));
    QWidget* firstButton = bar->widgetForAction(Form->Command(QStringLiteral("CmdZoom1x")));
    ASSERT_NE(firstButton, nullptr);
    const QPoint onButton = firstButton->geometry().center();
    // On the clock itself: it lets the click through to the toolbar.
    const QPoint freeSpace = clock->geometry().center();
    auto click = [bar](QPoint AAt) {
        QWidget* target = bar->childAt(AAt);
        if (!target)
            target = bar;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(bar, AAt));
    };
    struct TCase
    {
        const char* Name;
        bool Connected;
        QPoint At;
        bool SimTime;
    };
    const TCase cases[] = {
        {"not connected: stays on real time", false, freeSpace, false},
        {"a button's click is the button's", true, onButton, false},
        {"connected: simulator time", true, freeSpace, true},
        {"and back", true, freeSpace, false},
        {"simulator time again", true, freeSpace, true},
    };
    Data->SimOffsetToZULU = -18000;
    for (const TCase& c : cases)
    {
        Data->SetIsFSXConnected(c.Connected);
        Data->HSimConnect = c.Connected ? 1 : 0;
        // A chosen night-shading time is given up by a click that switches.
        Form->NightTime().SetNightCustomTime(46000.25);
        Form->Clock().UpdateShadePanel();
        ASSERT_TRUE(Form->View().Panel(7)->text().startsWith(u"Shade: 2025-12-09 06:00:00")) << Form->View().Panel(7)->text().toStdString();
        click(c.At);
        EXPECT_EQ(Form->Clock().ReportSimTime(), c.SimTime) << c.Name;
        EXPECT_EQ(Form->Options().NightSimTime(), c.SimTime) << c.Name;
        EXPECT_EQ(Config->ReadBool(QStringLiteral("Global"), QStringLiteral("NightShadeSimTime"), !c.SimTime),
                  c.SimTime)
            << c.Name;
        EXPECT_EQ(clock->text().startsWith(c.SimTime ? u"    SIM | " : u" REAL | "), true)
            << c.Name << ": " << clock->text().toStdString();
        const bool onFreeSpace = c.At == freeSpace;
        EXPECT_EQ(Form->NightTime().NightCustomTime() == 0, onFreeSpace) << c.Name;
        EXPECT_EQ(Form->View().Panel(7)->text().isEmpty(), onFreeSpace) << c.Name;
    }
    Data->HSimConnect = 0;
    Close();
}
