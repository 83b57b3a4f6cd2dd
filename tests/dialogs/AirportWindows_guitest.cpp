// The airport window with its weather and charts pages, the database window
// and the search results window, on a small database of the test.
#include "common/TestSupport.h"
#include "common/TileTestServer.h"
#include "tools/common/RecordingMainWindowServices.h"

#include "dialogs/FAirportProps.h"
#include "dialogs/FDatabase.h"
#include "dialogs/FGoto.h"
#include "dialogs/FSearchResults.h"
#include "dialogs/MMain.h"

#include "components/VGrids.h"
#include "navdb/UFlightInfoRegions.h"
#include "navdb/UNavData.h"
#include "platform/UHttpClient.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QStackedWidget>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Handling one event may post another, for example a message followed by a deferred delete, so
// several passes are made. It does not wait for timers or for other threads; WaitFor is there for
// that.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Polls the condition while events keep running, because answers reach the windows through the
// event loop of this same thread. A condition that already holds returns without waiting, but is
// still followed by Settle, so that messages queued along with it are delivered before the caller
// checks anything. On a timeout it returns false and the caller has to assert on it.
bool WaitFor(const std::function<bool()>& ACondition, int ATimeoutMs = 15000)
{
    QDeadlineTimer deadline(ATimeoutMs);
    while (!ACondition()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
    Settle();
    return true;
}

// Values go in as plain text without a check, so a test can also build elements with numbers that
// cannot be read.
INodePtr Element(const QString& AName, std::initializer_list<std::pair<const char16_t*, const char*>> AAttrs)
{
    INodePtr node = NewNode(AName, ntElement);
    for (const auto& [name, value] : AAttrs)
        node->SetAttr(name, QString::fromUtf8(value));
    return node;
}

// The data module, a small navigation database and a FIR list, global for a test.
class WorldScope
{
public:
    // The windows find their data through the three global pointers, which are aimed at this
    // object's members here. A test therefore creates the world before any window, so that the
    // windows are destroyed first, and only one world may exist at a time.
    WorldScope()
    {
        Data = &FData;
        NavData = &FNav;
        FIRList = &FFIRs;
        for (const char* id : {"KJFA", "KJFK", "KLAX", "KJFX", "KSFO"})
            Airport(id);
        // The airport is already in the database with the default position of Airport(), which is
        // overwritten here. Tests read edits back through this same pointer.
        Sfo = FNav.FindAirport(QStringLiteral("KSFO"));
        Sfo->SetAttr(u"Country", QStringLiteral("US"));
        Sfo->SetAttr(u"Name", QStringLiteral("San Francisco Intl"));
        Sfo->SetAttr(u"Lat", QStringLiteral("37.619"));
        Sfo->SetAttr(u"Lon", QStringLiteral("-122.375"));
        // The two runways are opposites on purpose: this one has readable values throughout, the
        // next has a heading that is no number and a frequency of 0, whose cells must stay empty.
        Rwy28L = Element(QStringLiteral("Runway"), {{u"RwyNo", "28"}, {u"RwyOrd", "L"}, {u"TrueHeading", "5"},
                                                     {u"Len", "11870"}, {u"Freq", "109.55"}, {u"LOC", "284"},
                                                     {u"Lat", "37.61"}, {u"Lon", "-122.35"}});
        Rwy10R = Element(QStringLiteral("Runway"), {{u"RwyNo", "10"}, {u"RwyOrd", "R"}, {u"TrueHeading", "x"},
                                                     {u"Freq", "0"}, {u"LOC", "104"}});
        Sfo->GetNodeList()->Add(Rwy28L);
        Sfo->GetNodeList()->Add(Rwy10R);
        // The order matters to the database window's test: row 0 is the VOR at 0, 0 and row 1 the
        // one with a position and a DME.
        FNav.DB_VORs->GetNodeList()->Add(
            Element(QStringLiteral("VOR"), {{u"ID", "ZZZ"}, {u"Freq", "113.90"}, {u"Lat", "0"}, {u"Lon", "0"}}));
        FNav.DB_VORs->GetNodeList()->Add(
            Element(QStringLiteral("VOR"), {{u"ID", "SFO"}, {u"Freq", "115.80"}, {u"DME", "1"}, {u"Lat", "37.6"},
                                            {u"Lon", "-122.3"}}));
        // QBuffer works on the byte array itself, so the array has to outlive it, and it has to be
        // open before the list is read from it.
        QByteArray firs("EGTT:London:UK:51:0:1\nKZOA:Oakland:US:37:-122:2\n");
        QBuffer buffer(&firs);
        buffer.open(QIODevice::ReadOnly);
        FFIRs.LoadFIRList(buffer);
    }
    // The body runs before the members are destroyed, so the globals never point at a dead object.
    ~WorldScope()
    {
        Data = nullptr;
        NavData = nullptr;
        FIRList = nullptr;
    }
    void Airport(const char* AId)
    {
        FNav.AddAirport(Element(QStringLiteral("Airport"), {{u"ID", AId}, {u"Lat", "40"}, {u"Lon", "-73"}}));
    }

    TData FData;
    TNavData FNav;
    TFlightInfoRegionList FFIRs;
    INodePtr Sfo, Rwy28L, Rwy10R;
};

// EXPECT is used because ASSERT cannot stand in a function that returns a value. If the file
// cannot be opened, the test is marked failed and goes on with empty bytes.
QByteArray Fixture(const QString& AName)
{
    QFile file(testsupport::FixturePath(QStringLiteral("livedata/charts/") + AName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A held answer stays back until ReleaseHeld is called on the server, which lets a test look at a
// window while it is still waiting.
TTestAnswer Answer(const QByteArray& ABody, bool AHold = false)
{
    TTestAnswer answer;
    answer.Body = ABody;
    answer.Hold = AHold;
    return answer;
}

// A chart service of the test over the loopback TLS server.
class ChartsScope
{
public:
    // The server's certificate authority is registered before the service exists, so that its
    // first request can already succeed. The chart service and the opener are static hooks of the
    // window class and apply to every airport window made while this scope lives.
    ChartsScope()
    {
        SetHttpTestCaFile(TTileTestServer::TestCaFileName());
        Service = std::make_unique<TTerminalCharts>(testsupport::TempFolder() + QStringLiteral("/charts"),
                                                    Server.BaseUrl() + QStringLiteral("/d-tpp/"));
        // Pins the cycle, so the addresses served below do not depend on the day the test runs.
        Service->SetCycleOverride(QStringLiteral("2602"));
        TFormAirportProps::SetChartService(Service.get());
        // Records the file instead of starting a viewer.
        TFormAirportProps::SetChartOpener([this](const QString& AFile) { Opened << AFile; });
    }
    // Held answers are released first, otherwise Close could spend its 15 seconds waiting for one
    // that never comes. The window class is then detached before the service is destroyed, and the
    // certificate setting is put back for the tests that follow.
    ~ChartsScope()
    {
        Server.ReleaseHeld();
        Service->Close(15000);
        TFormAirportProps::SetChartService(nullptr);
        TFormAirportProps::SetChartOpener(nullptr);
        SetHttpTestCaFile(QString());
    }
    // The fixture's index; AExtraHafCharts more approaches of HAF (its
    // airport runs to the end of the text).
    void ServeIndex(bool AHold = false, int AExtraHafCharts = 0)
    {
        // One arg call replaces both %1 of a record, so the first extra chart is RNAV RWY 1 with
        // HAF1.PDF. The fixture has one HAF chart of its own; 11 extra ones make 12.
        QByteArray index = Fixture(QStringLiteral("d-tpp_Metafile.xml"));
        for (int i = 0; i < AExtraHafCharts; ++i)
            index += QStringLiteral("<record><chart_code>IAP</chart_code><chart_name>RNAV RWY %1</chart_name>"
                                    "<pdf_name>HAF%1.PDF</pdf_name></record>\n")
                         .arg(i + 1)
                         .toUtf8();
        Server.Serve(QStringLiteral("/d-tpp/2602/xml_data/d-tpp_Metafile.xml"), Answer(index, AHold));
    }

    // Declared before Service and so destroyed after it: the service never outlives the server it
    // talks to.
    TTileTestServer Server{TTestServerMode::Tls};
    std::unique_ptr<TTerminalCharts> Service;
    QStringList Opened;
};

// The names come in list order, not in the order in which they were selected.
QStringList SelectedCharts(const TFormAirportProps& AWindow)
{
    QStringList names;
    for (int row = 0; row < AWindow.LstCharts->topLevelItemCount(); ++row)
        if (AWindow.LstCharts->topLevelItem(row)->isSelected())
            names << AWindow.LstCharts->topLevelItem(row)->text(0);
    return names;
}

} // namespace

TEST(AirportWindow, RunwayCellsAndStatus)
{
    WorldScope world;
    auto services = TRecordingMainWindowServices::Install();
    TFormAirportProps window;
    // An airport without a runway list must not trip the window: the page says so and the three
    // procedure buttons are disabled, while the ILS button stays enabled.
    INodePtr empty = Element(QStringLiteral("Airport"), {{u"ID", "XNONE"}});
    window.PopulateForm(empty);
    window.show();
    Settle();
    window.Pages->setCurrentWidget(window.PageRunways);
    EXPECT_EQ(window.LblRunways->text(), QStringLiteral("No runways are defined for this airport"));
    EXPECT_TRUE(window.BtnShowILS->isEnabled());
    EXPECT_FALSE(window.BtnShowProcs->isEnabled());
    EXPECT_FALSE(window.BtnShowDeps->isEnabled());
    EXPECT_FALSE(window.BtnShowArrs->isEnabled());

    EXPECT_EQ(TFormAirportProps::RunwayCellText(world.Rwy28L, 0), QStringLiteral("28L"));
    // The heading is padded to three digits, 5 becoming 005.
    EXPECT_EQ(TFormAirportProps::RunwayCellText(world.Rwy28L, 1), QStringLiteral("005"));
    // The frequency is shown in the user's number format, so the expected text is built with the
    // same locale and not written out.
    EXPECT_EQ(TFormAirportProps::RunwayCellText(world.Rwy28L, 5), QLocale().toString(109.55, 'f', 2));
    EXPECT_EQ(TFormAirportProps::RunwayCellText(world.Rwy28L, 6), QStringLiteral("284"));
    // A heading that cannot be read gives an empty cell rather than 000, and a frequency of 0
    // counts as none.
    EXPECT_EQ(TFormAirportProps::RunwayCellText(world.Rwy10R, 1), QString());
    EXPECT_EQ(TFormAirportProps::RunwayCellText(world.Rwy10R, 4), QString());
    EXPECT_EQ(TFormAirportProps::RunwayCellText(world.Rwy10R, 5), QString());
    EXPECT_EQ(TFormAirportProps::RunwayCellText(world.Rwy10R, 6), QString()) << "no frequency: no course";

    // The same window on KSFO; Show APCH twice restores the switch.
    TFormAirportProps sfo;
    sfo.PopulateForm(world.Sfo);
    // The runway is chosen before the window is shown, and that choice decides both the page it
    // opens on and the current row. Row 1 is counted from zero, hence "Runway 2 of 2".
    sfo.SelectRunway(world.Rwy10R);
    sfo.show();
    Settle();
    EXPECT_EQ(sfo.Pages->currentWidget(), sfo.PageRunways);
    EXPECT_EQ(sfo.LstRwys->ItemIndex(), 1);
    EXPECT_EQ(sfo.LblRunways->text(), QStringLiteral("Runway 2 of 2"));
    // The switch lives in the runway's node, not in the window, so the cell text can be read
    // without one. The value from before is kept because the second click has to bring back
    // exactly that.
    const QString before = TFormAirportProps::RunwayCellText(world.Rwy10R, 7);
    sfo.BtnShowILS->click();
    EXPECT_EQ(TFormAirportProps::RunwayCellText(world.Rwy10R, 7), QStringLiteral("Yes"));
    sfo.BtnShowILS->click();
    EXPECT_EQ(TFormAirportProps::RunwayCellText(world.Rwy10R, 7), before);
    EXPECT_EQ(services->MessagesOf(UM_REDRAWMAP).size(), 0u) << "posted, not yet delivered";
    Settle();
    // Each click posts its own redraw; the two are not merged.
    EXPECT_EQ(services->MessagesOf(UM_REDRAWMAP).size(), 2u);
}

TEST(AirportWindow, SaveStoresNumbersAndAddToPlanHandsThemOn)
{
    WorldScope world;
    auto services = TRecordingMainWindowServices::Install();
    TFormAirportProps window;
    window.PopulateForm(world.Sfo);
    window.show();
    Settle();
    window.EdLat->setText(QStringLiteral("N37 37 08"));
    window.EdLon->setText(QStringLiteral("W122 22 30"));
    // Adding to the plan takes the edited texts: N37 37 08 is 37 + 37 / 60 + 8 / 3600 = 37.6189.
    // The airport in the database keeps its old 37.619 until SaveForm is called.
    window.Button3->click();
    ASSERT_TRUE(world.FData.FFlightPlan);
    const INodePtr point = world.FData.FFlightPlan->GetNodeList()->GetItem(0);
    EXPECT_EQ(point->GetAttr(u"ID"), QStringLiteral("KSFO"));
    double lat = 0;
    // The plan holds the position as a number in regional form, so it is read back with the
    // matching function and compared with a tolerance, not as text.
    ASSERT_TRUE(ReadRegionalNumber(point->GetAttr(u"Lat"), lat)) << point->GetAttr(u"Lat").toStdString();
    EXPECT_NEAR(lat, 37.6189, 1e-3);
    EXPECT_EQ(world.Sfo->GetAttr(u"Lat"), QStringLiteral("37.619")) << "the database is not changed";
    EXPECT_EQ(services->MessagesOf(UM_PLANEXTERNALLYCHANGED).size(), 1u);

    window.EdICAO->setText(QStringLiteral("  "));
    window.Validate();
    // An ident of blanks counts as empty. It is restored before the next check, so that the
    // latitude alone is the reason for the second refusal.
    EXPECT_FALSE(window.Validate());
    window.EdICAO->setText(QStringLiteral("KSFO"));
    window.EdLat->setText(QStringLiteral("north"));
    EXPECT_FALSE(window.Validate());
    window.EdLat->setText(QStringLiteral("N37 37 08"));
    ASSERT_TRUE(window.Validate());
    // Runs only after Validate has accepted the edits. The degrees, minutes and seconds that were
    // typed are stored as decimal numbers: W122 22 30 becomes -122.375, negative for west.
    window.SaveForm();
    EXPECT_TRUE(world.Sfo->GetAttr(u"Lat").startsWith(QStringLiteral("37.61"))) << world.Sfo->GetAttr(u"Lat").toStdString();
    EXPECT_TRUE(world.Sfo->GetAttr(u"Lon").startsWith(QStringLiteral("-122.375")));
}

TEST(AirportWindow, WeatherAskedWhileConnectedAndReplacedByTheNextAnswer)
{
    WorldScope world;
    auto services = TRecordingMainWindowServices::Install();
    TFormAirportProps window;
    window.PopulateForm(world.Sfo);
    window.show();
    Settle();
    window.Pages->setCurrentWidget(window.PageWeather);
    EXPECT_TRUE(services->MessagesOf(UM_ASYNCGETAIRPORTWEATHER).empty()) << "not connected: nothing asked";
    // A value other than 0 is what the window takes for a connection. Opening the page before this
    // asked for nothing; the button now does.
    world.FData.HSimConnect = 1;
    window.BtnGetSimMetar->click();
    ASSERT_EQ(services->MessagesOf(UM_ASYNCGETAIRPORTWEATHER).size(), 1u);
    // The message carries the address of the QObject part of the window. The cast is needed
    // because that address may differ from the window's own, and the receiver has to get back the
    // same pointer type.
    EXPECT_EQ(services->MessagesOf(UM_ASYNCGETAIRPORTWEATHER)[0].LParam, LPARAM(static_cast<QObject*>(&window)));

    // Both reports go to the subscribers one after the other, and the second must replace the
    // first instead of being added to it. The report at 1756Z may then no longer be found in
    // either view.
    world.FData.UpdateMETARSubscribers(QStringLiteral("KSFO 221756Z 29012KT 10SM FEW010 17/12 A2990 <b>x</b>"));
    world.FData.UpdateMETARSubscribers(QStringLiteral("KSFO 221856Z 30015G25KT 10SM CLR 18/11 A2991"));
    EXPECT_EQ(window.EdMetar->toPlainText(), QStringLiteral("KSFO 221856Z 30015G25KT 10SM CLR 18/11 A2991"));
    ASSERT_NE(window.FBrowser, nullptr);
    // The report is text from outside, so the browser neither follows links itself nor passes them
    // on to the system.
    EXPECT_FALSE(window.FBrowser->openLinks());
    EXPECT_FALSE(window.FBrowser->openExternalLinks());
    EXPECT_FALSE(window.FBrowser->toPlainText().contains(QStringLiteral("221756Z")));
    EXPECT_TRUE(window.FBrowser->toPlainText().contains(QStringLiteral("KSFO")));
    window.CheckBoxRaw->setChecked(true);
    EXPECT_EQ(window.NotebookMetarSim->currentWidget(), window.EdMetar);
}

TEST(AirportWindow, ChartsListedSelectedFetchedAndOpened)
{
    WorldScope world;
    auto services = TRecordingMainWindowServices::Install();
    ChartsScope charts;
    // The index is held back, so the text shown while it is being read can be checked without a
    // race.
    charts.ServeIndex(true);
    TFormAirportProps window;
    window.PopulateForm(world.Sfo);
    // The runway is handed over before any chart is known. The window has to remember it and
    // select the matching approach once the index has arrived.
    window.ShowCharts(world.Rwy28L);
    window.show();
    Settle();
    EXPECT_EQ(window.Pages->currentWidget(), window.PageCharts);
    EXPECT_TRUE(window.LblCharts->text().startsWith(QStringLiteral("Reading the FAA's index of the charts of cycle 2602")));
    charts.Server.ReleaseHeld();
    ASSERT_TRUE(WaitFor([&] { return window.ListedCharts().size() == 6; }));
    EXPECT_TRUE(window.LblCharts->text().startsWith(QStringLiteral("6 charts of the FAA, cycle 2602 (19 Feb 2026 to 19 Mar 2026).")));
    EXPECT_EQ(SelectedCharts(window), (QStringList{"ILS OR LOC RWY 28L"}));
    EXPECT_TRUE(window.BtnOpenChart->isEnabled());

    // Not on disk: fetched, then opened once its download ended.
    const TTestAnswer pdf = Answer(Fixture(QStringLiteral("00375il28l.pdf")));
    // The index names the file in capitals, 00375IL28L.PDF, while the address and the file on disk
    // use small letters.
    charts.Server.Serve(QStringLiteral("/d-tpp/2602/00375il28l.pdf"), pdf);
    // The second click comes while the first download is still under way. It must neither list the
    // chart twice nor fetch or open it twice, which the three counts of 1 below confirm.
    window.BtnOpenChart->click();
    window.BtnOpenChart->click();
    EXPECT_EQ(window.OpenWanted(), QStringList{"00375IL28L.PDF"});
    ASSERT_TRUE(WaitFor([&] { return !charts.Opened.isEmpty(); }));
    EXPECT_EQ(charts.Opened.size(), 1);
    EXPECT_TRUE(charts.Opened[0].endsWith(QStringLiteral("/2602/00375il28l.pdf")));
    EXPECT_EQ(charts.Server.RequestCount(QStringLiteral("/d-tpp/2602/00375il28l.pdf")), 1);
    EXPECT_TRUE(window.OpenWanted().isEmpty());

    // Another window's download is not opened here; a failure is told.
    charts.Opened.clear();
    // Asked of the service directly, so the chart is not on the window's own list of wanted ones
    // and the window must not react to its end.
    charts.Service->FetchChart(window.ListedCharts()[0]);
    ASSERT_TRUE(WaitFor([&] { return charts.Service->Running() == 0; }));
    EXPECT_TRUE(charts.Opened.isEmpty());
    // The approach opened before is still selected and would be opened along with the new one.
    window.LstCharts->clearSelection();
    // No answer is set up for this chart, so its download fails. The entry must leave the wanted
    // list all the same, or the window would wait for it for ever.
    window.LstCharts->topLevelItem(0)->setSelected(true);
    window.OpenSelectedCharts();
    ASSERT_TRUE(WaitFor([&] { return window.OpenWanted().isEmpty(); }));
    EXPECT_TRUE(window.StatBar->currentMessage().startsWith(QStringLiteral("The chart 00375AD.PDF could not be fetched: ")))
        << window.StatBar->currentMessage().toStdString();
}

TEST(AirportWindow, ChartsOutsideTheUSAndTheTenChartLimit)
{
    WorldScope world;
    auto services = TRecordingMainWindowServices::Install();
    ChartsScope charts;
    charts.ServeIndex(false, 11);
    TFormAirportProps window;
    INodePtr foreign = Element(QStringLiteral("Airport"), {{u"ID", "EGLL"}, {u"Country", "GB"}});
    window.PopulateForm(foreign);
    window.show();
    window.ShowCharts(nullptr);
    // This wait sees the service ready, but the window is told later through the event loop, so
    // its label needs a wait of its own.
    ASSERT_TRUE(WaitFor([&] { return charts.Service->State() == tcsReady; }));
    // The window hears of the index through a queued message.
    const QString foreignText =
        QStringLiteral("Charts are available only for the airports of the United States: they are the FAA's.");
    EXPECT_TRUE(WaitFor([&] { return window.LblCharts->text() == foreignText; })) << window.LblCharts->text().toStdString();
    EXPECT_EQ(window.LstCharts->topLevelItemCount(), 0);

    // The edit's text, not the stored ident, chooses; 12 charts selected:
    // the first 10 are handled.
    window.EdICAO->setText(QStringLiteral("haf"));
    window.FillChartList();
    ASSERT_EQ(window.ListedCharts().size(), 12);
    // Offline, each fetch ends with an error and without the server, so the limit can be tested
    // without serving a single chart.
    charts.Service->SetOffline(true);
    window.LstCharts->selectAll();
    window.OpenSelectedCharts();
    EXPECT_EQ(window.OpenWanted().size(), 10);
    // The fixture's own chart comes first, followed by HAF1 to HAF9, which makes ten. HAF10 and
    // HAF11 are left out.
    EXPECT_EQ(window.OpenWanted().last(), QStringLiteral("HAF9.PDF"));
    // Both conditions are needed: the downloads may have ended while the messages that clear the
    // window's list are still queued.
    ASSERT_TRUE(WaitFor([&] { return charts.Service->Running() == 0 && window.OpenWanted().isEmpty(); }));
    EXPECT_TRUE(window.StatBar->currentMessage().endsWith(QStringLiteral("could not be fetched: not fetched (offline)")));
}

TEST(DatabaseWindow, LookupKeysCentreAndFIRs)
{
    WorldScope world;
    auto services = TRecordingMainWindowServices::Install();
    TFormDatabase* window = TFormDatabase::CreateAndShow(nullptr, 0);
    ASSERT_NE(window, nullptr);
    Settle();
    TVirtGrid* list = window->List(TFormDatabase::pgAirports);
    EXPECT_EQ(window->StatusText(), QStringLiteral("5 airports"));
    ASSERT_EQ(services->MessagesOf(UM_SHOWFORMNOTIFY).size(), 1u);
    // The last parameter is 1 when the window opens and 0 when it closes, as the end of this test
    // checks.
    EXPECT_EQ(services->MessagesOf(UM_SHOWFORMNOTIFY)[0].LParam, 1);
    list->setFocus();
    // Keys typed into the list are collected in capitals in the lookup edit, and each one searches
    // again with the whole text: KJ finds KJFA, and after two more letters KJFK is found.
    QTest::keyClicks(list, QStringLiteral("kj"));
    EXPECT_EQ(window->EdLookup->text(), QStringLiteral("KJ"));
    EXPECT_EQ(window->CellText(TFormDatabase::pgAirports, list->ItemIndex(), 0), QStringLiteral("KJFA"));
    QTest::keyClicks(list, QStringLiteral("fk"));
    EXPECT_EQ(window->CellText(TFormDatabase::pgAirports, list->ItemIndex(), 0), QStringLiteral("KJFK"));
    EXPECT_EQ(window->StatusText(), QStringLiteral("Airport 2 of 5"));
    // From a later row the search wraps to the start.
    list->SetItemIndex(4);
    // Typing adds to the text in the edit, so the old KJFK has to go first or the search would be
    // for KJFKKJFK.
    window->EdLookup->clear();
    QTest::keyClicks(list, QStringLiteral("KJFK"));
    EXPECT_EQ(list->ItemIndex(), 1);
    // Nothing found: the selection stays.
    QTest::keyClick(list, Qt::Key_Q);
    EXPECT_EQ(list->ItemIndex(), 1);
    // Space empties the lookup instead of adding a blank to it, so a new search can begin.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(window->EdLookup->text().isEmpty());

    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(services->MessagesOf(UM_PROPERTIES).size(), 1u);
    // The message carries a bare pointer to the node. It stays valid here because the database
    // still holds the airport.
    EXPECT_EQ(reinterpret_cast<INode*>(services->MessagesOf(UM_PROPERTIES)[0].WParam)->GetAttr(u"ID"),
              QStringLiteral("KJFK"));

    // A VOR at 0, 0 is never centred on; one with a position is.
    window->Pages->setCurrentIndex(TFormDatabase::pgVORs);
    EXPECT_TRUE(window->EdLookup->text().isEmpty());
    TVirtGrid* vors = window->List(TFormDatabase::pgVORs);
    EXPECT_EQ(window->CellText(TFormDatabase::pgVORs, 1, 3), QStringLiteral("DME"));
    vors->SetItemIndex(0);
    // A position of 0, 0 is taken as not known, so nothing is sent at all.
    window->CmdCenterOnObjectExecute();
    EXPECT_TRUE(services->MessagesOf(UM_CENTERMAP).empty());
    vors->SetItemIndex(1);
    QTest::keyClick(vors, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(services->MessagesOf(UM_CENTERMAP).size(), 1u);

    // "Visble" flips the FIR and redraws the map; another cell only selects.
    window->Pages->setCurrentIndex(TFormDatabase::pgFIRs);
    Settle();
    TVirtGrid* firs = window->List(TFormDatabase::pgFIRs);
    ASSERT_EQ(firs->NumRows(), 2);
    // The first argument is the column. The click goes to the middle of the cell, so it does not
    // depend on exact widths or on the column edges.
    const TRect visible = firs->GridRect(1, 0);
    QTest::mouseClick(firs->viewport(), Qt::LeftButton, {}, QPoint((visible.Left + visible.Right) / 2, (visible.Top + visible.Bottom) / 2));
    Settle();
    EXPECT_EQ(window->CellText(TFormDatabase::pgFIRs, 0, 1), QStringLiteral("YES"));
    EXPECT_EQ(services->MessagesOf(UM_REDRAWMAP).size(), 1u);
    const TRect name = firs->GridRect(3, 0);
    QTest::mouseClick(firs->viewport(), Qt::LeftButton, {}, QPoint((name.Left + name.Right) / 2, (name.Top + name.Bottom) / 2));
    Settle();
    EXPECT_EQ(window->CellText(TFormDatabase::pgFIRs, 0, 1), QStringLiteral("YES"));
    // A hidden FIR has an empty cell, not a NO.
    window->ToggleFIRVisible(0);
    EXPECT_EQ(window->CellText(TFormDatabase::pgFIRs, 0, 1), QString());

    // The page is remembered at close.
    window->close();
    Settle();
    // The window is gone once the events have been handled, so the pointer kept in this test must
    // not be used from here on.
    EXPECT_EQ(TFormDatabase::Instance(), nullptr);
    EXPECT_EQ(world.FNav.DatabaseIndex(), int(TFormDatabase::pgFIRs));
    EXPECT_EQ(services->MessagesOf(UM_SHOWFORMNOTIFY).back().LParam, 0);
}

TEST(DatabaseWindow, DetailsAddressAndRefusedNewAirport)
{
    // The ident is encoded before it goes into the address: the slashes become %2F and the blank
    // %20, so it stays a single path segment. The dots need no encoding.
    EXPECT_EQ(TFormDatabase::AirportDetailsAddress(QStringLiteral("https://x.example/main/data/airport/icao/[$icao]"),
                                                   QStringLiteral("K/../a b")),
              QStringLiteral("https://x.example/main/data/airport/icao/K%2F..%2Fa%20b"));
    // A placeholder with another name is left as it stands.
    EXPECT_EQ(TFormDatabase::AirportDetailsAddress(QStringLiteral("https://x.example/[$ID]"), QStringLiteral("KJFK")),
              QStringLiteral("https://x.example/[$ID]"));

    WorldScope world;
    auto services = TRecordingMainWindowServices::Install();
    TFormDatabase* window = TFormDatabase::CreateAndShow(nullptr, 0);
    Settle();
    // The first try names an ident that exists: said so, the dialog comes
    // again with what was typed; the second is added.
    int round = 0;
    QStringList seenIds;
    // CmdAirportNewExecute blocks in the dialog's own event loop, so the answers have to come from
    // a timer that runs inside that loop. If no airport dialog is up yet, the function tries again
    // after 20 ms. It refers to itself and to the locals by reference, which holds because the
    // command returns before they go out of scope.
    std::function<void()> answer = [&] {
        auto* dialog = dynamic_cast<TFormAirportProps*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(20, answer);
            return;
        }
        // Notes the ident the dialog opens with: empty the first time, and KJFK the second time,
        // as typed before the refusal.
        seenIds << dialog->EdICAO->text();
        dialog->EdICAO->setText(round == 0 ? QStringLiteral("KJFK") : QStringLiteral("KNEW"));
        dialog->EdLat->setText(QStringLiteral("40.5"));
        dialog->EdLon->setText(QStringLiteral("-73.5"));
        ++round;
        dialog->Button1->click();
        if (round < 2)
            QTimer::singleShot(20, answer);
    };
    // Has to be started before the command, which does not return until the dialogs are done.
    QTimer::singleShot(20, answer);
    window->CmdAirportNewExecute();
    EXPECT_EQ(round, 2);
    EXPECT_EQ(seenIds, (QStringList{QString(), QStringLiteral("KJFK")}));
    ASSERT_EQ(services->Boxes.size(), 1u);
    // The services record the message box instead of showing it, so no second modal window waits
    // for an answer.
    EXPECT_EQ(services->Boxes[0].Text, QStringLiteral("An airport with the ID KJFK is already in the database."));
    ASSERT_TRUE(world.FNav.FindAirport(QStringLiteral("KNEW")));
    EXPECT_EQ(world.FNav.FindAirport(QStringLiteral("KNEW"))->GetAttr(u"Lat"), QStringLiteral("40.5"));
    // Only the accepted airport is added, 5 + 1, and the open list shows it without being opened
    // again.
    EXPECT_EQ(window->List(TFormDatabase::pgAirports)->NumRows(), 6);
    window->close();
    Settle();
}

TEST(SearchResults, CaptionsCellsAndTheModalPick)
{
    WorldScope world;
    auto services = TRecordingMainWindowServices::Install();
    INodePtr results = NewNode(QStringLiteral("SearchResults"), ntElement);
    results->SetAttr(u"Text", QStringLiteral("SFO"));
    // A value of -1 in Disabled marks the airport as closed, which the description cell shows as
    // [INACTIVE].
    INodePtr closed = Element(QStringLiteral("Airport"), {{u"ID", "KOLD"}, {u"Name", "Old"}, {u"City", "Town"},
                                                         {u"Country", "US"}, {u"Disabled", "-1"}});
    results->GetNodeList()->Add(world.Sfo);
    results->GetNodeList()->Add(closed);
    results->GetNodeList()->Add(Element(QStringLiteral("Pilot"), {{u"ID", "1"}, {u"Callsign", "UAL1"}, {u"Network", "VATSIM"}}));
    TFormSearchResults* window = TFormSearchResults::CreateAndShow(nullptr, results);
    Settle();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Search Results for: \"SFO\""));
    EXPECT_EQ(world.FData.LastSearch, results);
    EXPECT_EQ(window->List->NumRows(), 3);
    EXPECT_EQ(TFormSearchResults::CellText(closed, 3), QStringLiteral("Old, Town, US [INACTIVE]"));
    // For a pilot, the ident column shows the callsign and not the ID.
    EXPECT_EQ(TFormSearchResults::CellText(results->GetNodeList()->GetItem(2), 1), QStringLiteral("UAL1"));
    EXPECT_EQ(TFormSearchResults::CellText(results->GetNodeList()->GetItem(2), 0), QStringLiteral("Pilot"));

    INodePtr near = NewNode(QStringLiteral("SearchResults"), ntElement);
    near->SetAttr(u"Dist", QStringLiteral("25.0"));
    near->GetNodeList()->Add(closed);
    // One results window serves all searches: a second call returns the same window with the new
    // node. The title follows the attributes, with Dist giving the distance form and Text the
    // quoted one.
    EXPECT_EQ(TFormSearchResults::CreateAndShow(nullptr, near), window) << "the open window is reused";
    Settle();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Objects within 25.0NM"));

    // The pick has a window of its own; OK appends the picked element,
    // Cancel leaves the caller's element as it was.
    INodePtr receiver = NewNode(QStringLiteral("Result"), ntElement);
    // The runner takes the place of the modal loop: it acts on the window as a user would, and the
    // value it returns counts as the dialog's result. Without it the call would block the test.
    TFormSearchResults::SetModalRunner([&](TFormSearchResults& APick) {
        EXPECT_NE(&APick, window);
        EXPECT_TRUE(APick.PanelButtons->isVisibleTo(&APick));
        // No row has been picked yet, so OK must be disabled after this click. Row 1, chosen next,
        // is the closed airport KOLD.
        APick.BtnOK->click();
        EXPECT_FALSE(APick.BtnOK->isEnabled());
        APick.List->SetItemIndex(1);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(TFormSearchResults::CreateAndShowModal(nullptr, results, receiver));
    ASSERT_EQ(receiver->GetNodeList()->GetCount(), 1);
    EXPECT_EQ(receiver->GetNodeList()->GetItem(0)->GetAttr(u"ID"), QStringLiteral("KOLD"));
    TFormSearchResults::SetModalRunner([](TFormSearchResults& APick) {
        // A row is chosen here too, so it is the result Rejected alone that keeps the receiver at
        // one element.
        APick.List->SetItemIndex(0);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(TFormSearchResults::CreateAndShowModal(nullptr, results, receiver));
    EXPECT_EQ(receiver->GetNodeList()->GetCount(), 1);
    // The runner is static and would otherwise stay in force for later tests, with references to
    // locals of this one.
    TFormSearchResults::SetModalRunner(nullptr);
    // The pick window must not take the place of the open results window, which also still shows
    // the second search.
    EXPECT_EQ(TFormSearchResults::Instance(), window);
    EXPECT_EQ(window->Node(), near);

    QTest::keyClick(window->List, Qt::Key_Escape);
    Settle();
    EXPECT_EQ(TFormSearchResults::Instance(), nullptr);
}
