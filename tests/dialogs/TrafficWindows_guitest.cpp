// The controller and pilot lists over the networks' snapshots, and the
// client property windows.
#include "common/TestSupport.h"
#include "tools/common/RecordingMainWindowServices.h"

#include "dialogs/FATCList.h"
#include "dialogs/FATCProperties.h"
#include "dialogs/FPilotList.h"
#include "dialogs/FPilotProperties.h"

#include "livedata/UOnlineClients.h"
#include "livedata/UOnlineNetworks.h"

#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks the pilot and controller lists over text snapshots loaded from files, and the client
// property windows over nodes built by hand. The fixture creates the global OnlineATCWorld with
// one network; the lists read their cells from it but keep the row count of their last refresh. A
// list's commands and its opening and closing reach the main window as messages, which the
// recording services collect. The property windows need no network: Populate fills their labels
// from a node's attributes, and the tests read them back by name. The US locale fixes the digit
// grouping that the expected texts contain.
const QLocale EnglishUS(QLocale::English, QLocale::UnitedStates);

// Returns the path for LoadFromFile. The file is closed when the function returns, so the text is
// complete before anyone reads it. EXPECT is used because ASSERT can't be used in a function that
// returns a value.
QString WriteData(const QString& AName, const QByteArray& AText)
{
    const QString path = testsupport::TempFolder() + u'/' + AName;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(AText);
    return path;
}

// Pilots: one with a plan, one without, one with a heading past 359.
const QByteArray ThreePilots =
    "!CLIENTS:\n"
    "DLH1:1:Anna <b>x</b>:PILOT::50.0:8.5:35000:450:A320:450:EDDF:35000:KSEA:S:100:1:2200:0:0:2:I:1400:1400:01:30:02:"
    "45:KPDX:RMK:ROUTE:::::::20250303120000:359.7:29.92:1013:\n"
    "N2:2:Bob:PILOT::51.0:9.5:0:0:::::::::::::::::::::::::::::::::360:\n"
    "N3:3:Cid:PILOT::52.0:10.5:1000:100:::::::::::::::::::::::::::::::::-1:\n";

// Each test gets a new world, network and recorder. The members are built before the constructor's
// body and destroyed after the destructor's, so the recorder still exists when the destructor
// closes the lists.
struct TTrafficFixture : ::testing::Test
{
    testsupport::LocaleScope Locale{EnglishUS};
    std::shared_ptr<TRecordingMainWindowServices> Services = TRecordingMainWindowServices::Install();
    TOnlineATCNetwork* Network = nullptr;

    TTrafficFixture()
    {
        OnlineATCWorld = new TOnlineATCWorld(nullptr);
        Network = OnlineATCWorld->NewNetwork(QStringLiteral("saved"), QString());
        Network->SetLiveNetwork(false);
        Network->LoadFromFile(WriteData(QStringLiteral("pilots.txt"), ThreePilots));
    }
    ~TTrafficFixture() override
    {
        // The lists go before the world they read from. Instance has to be null once a test has
        // closed its list itself, or this would delete it twice; deleting null does nothing.
        delete TFormPilotList::Instance();
        delete TFormATCList::Instance();
        delete OnlineATCWorld;
        OnlineATCWorld = nullptr;
    }
};

} // namespace

TEST_F(TTrafficFixture, PilotCellsAndRowColours)
{
    TFormPilotList* list = TFormPilotList::CreateAndShow(nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(TFormPilotList::CreateAndShow(nullptr), list) << "one window";
    ASSERT_EQ(list->RowCount(), 3);
    // 359.7 is cut to 359, not rounded to 360. Headings outside 0 to 359 leave the cell empty, as
    // the next two rows show with 360 and -1.
    EXPECT_EQ(list->CellText(0, 11), QStringLiteral("359"));
    EXPECT_EQ(list->CellText(1, 11), QString()) << "360";
    EXPECT_EQ(list->CellText(2, 11), QString()) << "-1";
    EXPECT_EQ(list->CellText(0, 12), QStringLiteral("IFR"));
    EXPECT_EQ(list->CellText(0, 10), QStringLiteral("35,000"));
    EXPECT_EQ(list->CellText(1, 10), QStringLiteral("0")) << "an altitude of 0 shows 0";
    EXPECT_EQ(list->CellText(1, 6), QString()) << "a distance of 0 shows nothing";
    EXPECT_EQ(list->CellText(0, 14), QStringLiteral("Anna <b>x</b>"));
    EXPECT_EQ(list->PositionText(), QStringLiteral("   Pilot 0 of 3"));
    const auto shown = Services->MessagesOf(UM_SHOWFORMNOTIFY);
    // CreateAndShow was called twice but reports once, since the second call returned the open
    // window. LParam is 1 for opening and 0 for closing.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].WParam, FORMID_PILOTLIST);
    EXPECT_EQ(shown[0].LParam, 1);

    TColor background = 0;
    TColor text = 0;
    bool bold = false;
    // The arguments are row, column and whether the row is selected, then the colours and the bold
    // flag, which the call may change. Row 1 is the pilot without a plan, and column 0 is the bold
    // one.
    list->RowColors(1, 0, false, background, text, bold);
    EXPECT_EQ(text, 0xC0C0C0u) << "no departure: silver";
    EXPECT_EQ(background, 0xFFF0FFu) << "odd rows shaded";
    EXPECT_TRUE(bold);
    // Set beforehand as the grid would, to show that the call leaves the text colour of a selected
    // row alone.
    text = clHighlightText;
    list->RowColors(1, 1, true, background, text, bold);
    EXPECT_EQ(text, clHighlightText) << "a selected row keeps the grid's colours";
    EXPECT_FALSE(bold);
    // The text variable still holds the highlight colour, so the call itself has to set the normal
    // one for this unselected row.
    list->RowColors(0, 1, false, background, text, bold);
    EXPECT_EQ(text, clWindowText);
}

TEST_F(TTrafficFixture, ASnapshotShrinkingUnderTheListEmptiesItsRowsAndItsCommandsDoNothing)
{
    TFormPilotList* list = TFormPilotList::CreateAndShow(nullptr);
    list->SetSelectedRow(2);
    Network->LoadFromFile(WriteData(QStringLiteral("one.txt"), "!CLIENTS:\nP1:1:a:PILOT:0:50.0:8.0:1000:\n"));
    EXPECT_EQ(list->RowCount(), 3) << "the count of the last refresh";
    EXPECT_EQ(list->CellText(2, 0), QString());
    // Row 2 is still selected but no longer has a pilot behind it, so both commands must find
    // nothing and send nothing.
    list->CmdCenterMapOnExecute();
    list->CmdPropsExecute();
    EXPECT_TRUE(Services->MessagesOf(UM_CENTERMAP).empty());
    EXPECT_TRUE(Services->MessagesOf(UM_PROPERTIES).empty());
    list->RefreshRows();
    EXPECT_EQ(list->RowCount(), 1);
    // The old selection lay past the end of the single row left, so a valid row is chosen before
    // the command is tried again.
    list->SetSelectedRow(0);
    list->CmdPropsExecute();
    ASSERT_EQ(Services->MessagesOf(UM_PROPERTIES).size(), 1u);
    // The message carries the address of the list that sent it.
    EXPECT_EQ(Services->MessagesOf(UM_PROPERTIES)[0].LParam, reinterpret_cast<LPARAM>(list));
    delete list;
    const auto notes = Services->MessagesOf(UM_SHOWFORMNOTIFY);
    EXPECT_EQ(notes.back().LParam, 0) << "closing tells the main window";
}

TEST_F(TTrafficFixture, ControllerCellsAndTheListsNeedNetworks)
{
    Network->LoadFromFile(WriteData(
        QStringLiteral("atc.txt"),
        "!CLIENTS:\nEDDF_TWR:1:Carl:ATC:119.900:50.0:8.5:0:0::::::S:100:5::4:40::::::::::::::::::ATIS::20250303110000:\n"));
    TFormATCList* list = TFormATCList::CreateAndShow(nullptr);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->RowCount(), 1);
    EXPECT_EQ(list->CellText(0, 0), QStringLiteral("EDDF_TWR"));
    EXPECT_EQ(list->CellText(0, 3), QStringLiteral("40nm"));
    EXPECT_EQ(list->CellText(0, 1), QString()) << "no FIR";
    // The list is closed before its world is deleted. From here on Network must not be used, as
    // its world is gone; the fixture's destructor deletes the new, empty world.
    delete list;
    delete OnlineATCWorld;
    OnlineATCWorld = new TOnlineATCWorld(nullptr);
    EXPECT_EQ(TFormATCList::CreateAndShow(nullptr), nullptr) << "no networks, no list";
    EXPECT_EQ(TFormPilotList::CreateAndShow(nullptr), nullptr);
}

TEST(ClientWindows, APilotsTextsAreShownAsPlainText)
{
    const testsupport::LocaleScope locale(EnglishUS);
    const INodePtr pilot = NewNode(QStringLiteral("Pilot"), ntElement);
    pilot->SetAttr("Callsign", QStringLiteral("DLH1"));
    pilot->SetAttr("ClientID", QStringLiteral("42"));
    pilot->SetAttr("Remarks", QStringLiteral("<b>x</b>"));
    pilot->SetAttr("Dist", QStringLiteral("1234.6"));
    pilot->SetAttr("DistToGo", QStringLiteral("234.6"));
    pilot->SetAttr("PlanAlt", QStringLiteral("0"));
    pilot->SetAttr("IFRVFR", QStringLiteral("v"));
    pilot->SetAttr("Connected", QStringLiteral("20250303120530"));
    TFormPilotProperties window;
    window.Populate(pilot);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Network Pilot Client"));
    EXPECT_EQ(window.Label(QStringLiteral("LblRemarks"))->textFormat(), Qt::PlainText);
    EXPECT_EQ(window.LabelText(QStringLiteral("LblRemarks")), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(window.LabelText(QStringLiteral("LblDistance")), QStringLiteral("1,235"));
    // Flown is the distance less the distance to go: 1234.6 - 234.6 = 1000. The total itself is
    // rounded, from 1234.6 to 1,235.
    EXPECT_EQ(window.LabelText(QStringLiteral("LblDistFlown")), QStringLiteral("1,000"));
    // A planned altitude of 0 shows nothing, unlike the altitude column of the pilot list, which
    // shows 0.
    EXPECT_EQ(window.LabelText(QStringLiteral("LblPlanAltitude")), QString());
    EXPECT_EQ(window.LabelText(QStringLiteral("LblIFRVFR")), QStringLiteral("VFR"));
    EXPECT_EQ(window.LabelText(QStringLiteral("LblPilot")), QStringLiteral("Pilot 42:"));
    // Only the time part is shown, the last six digits of 20250303120530.
    EXPECT_EQ(window.LabelText(QStringLiteral("LblConnSince")), QStringLiteral("120530"));
    // One entry for each of the eight attributes set above; values worked out for the labels, such
    // as the distance flown, add none.
    EXPECT_EQ(window.RawData().size(), 8);

    pilot->SetAttr("ADSB", QStringLiteral("1"));
    // The same window is filled a second time, so texts from the first fill, such as 1,235 for the
    // distance, have to be replaced and not left standing.
    window.Populate(pilot);
    EXPECT_EQ(window.LabelText(QStringLiteral("LblName")), QStringLiteral("Registration not known"));
    EXPECT_EQ(window.LabelText(QStringLiteral("LblPilot")), QStringLiteral("Aircraft 42:"));
    for (const char* na : {"LblDistance", "LblPlanETE", "LblDeptID", "LblConnSince"})
        EXPECT_EQ(window.LabelText(QString::fromUtf8(na)), QStringLiteral("n/a")) << na;
    EXPECT_EQ(window.LabelText(QStringLiteral("LblDeptCity")), QString());
}

TEST(ClientWindows, AControllerWithoutFIR)
{
    const INodePtr atc = NewNode(QStringLiteral("ATC"), ntElement);
    atc->SetAttr("Callsign", QStringLiteral("EDDF_TWR"));
    atc->SetAttr("ClientID", QStringLiteral("7"));
    atc->SetAttr("Range", QStringLiteral("1,000"));
    atc->SetAttr("ATIS", QStringLiteral("<i>info</i>"));
    atc->SetAttr("Raw:Data0", QStringLiteral("EDDF_TWR"));
    TFormATCProperties window;
    window.Populate(atc);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Network ATC Client"));
    EXPECT_EQ(window.LabelText(QStringLiteral("LblPilot")), QStringLiteral("Controller 7:"));
    EXPECT_EQ(window.LabelText(QStringLiteral("LblFIR")), QString());
    EXPECT_EQ(window.LabelText(QStringLiteral("LblRange")), QStringLiteral("1,000"));
    EXPECT_EQ(window.LabelText(QStringLiteral("LblATIS")), QStringLiteral("<i>info</i>"));
    EXPECT_EQ(window.LabelText(QStringLiteral("LblConnSince")), QString()) << "no Connected";
    EXPECT_EQ(window.RawData().back(), qMakePair(QStringLiteral("Raw:Data0"), QStringLiteral("EDDF_TWR")));

    // How long a controller has been connected is not known: neither the
    // line's value nor its caption shows.
    window.show();
    // Children of a window that isn't shown are never visible, so without this wait the checks for
    // hidden labels would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(window.Label(QStringLiteral("LblConnFor"))->isVisible());
    // The caption is looked for by its text, among all labels of the window.
    for (const QLabel* label : window.findChildren<QLabel*>())
        EXPECT_FALSE(label->isVisible() && label->text() == u"Connected For:");
    // This value is empty too but stays visible, so an empty text alone doesn't hide a label.
    EXPECT_TRUE(window.Label(QStringLiteral("LblConnSince"))->isVisible());
}

// A route longer than the screen is high: the window grows only as far as
// the screen holds it with its title bar and frame; its lines scroll.
TEST(ClientWindows, APilotWithAVeryLongRouteFitsOnTheScreenWithItsFrame)
{
    const INodePtr pilot = NewNode(QStringLiteral("Pilot"), ntElement);
    pilot->SetAttr("Callsign", QStringLiteral("DLH1"));
    QStringList route;
    // Gives 1500 pairs such as FIX901 UL1, joined into one text with blanks between them.
    for (int i = 0; i < 1500; ++i)
        route << QStringLiteral("FIX%1 UL%2").arg(i).arg(i % 900);
    pilot->SetAttr("Route", route.join(u' '));
    TFormPilotProperties window;
    window.Populate(pilot);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window's height leaves out the title bar and frame, so their allowance is added before
    // comparing with the free height of the screen.
    const QMargins frame = WindowFrameAllowance(&window);
    EXPECT_LE(window.height() + frame.top() + frame.bottom(), window.screen()->availableGeometry().height());
    // Without this lower bound, a window that never grew would pass the check above as well.
    EXPECT_GT(window.height(), window.screen()->availableGeometry().height() / 2) << "it grew for its lines";
}
