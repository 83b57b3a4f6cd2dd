// The main window's record windows: an airport's window by UM_PROPERTIES
// and on its charts, with names in letters outside Windows-1252 as imported,
// and the database search.
#include "MainWindowTest.h"

#include "dialogs/FAirportProps.h"
#include "dialogs/FSearchResults.h"
#include "dialogs/UMainWindowServices.h"
#include "navimport/UImportNavData.h"

#include <QAction>
#include <QLineEdit>
#include <QTabWidget>

#include "components/VGrids.h"

namespace {

// Both callers run Start() first, because the airport goes into the global NavData. A failed add
// is recorded but does not end the test here.
INodePtr AddSanFrancisco()
{
    INodePtr airport = NewNode(QStringLiteral("Airport"), ntElement);
    airport->SetAttr(u"ID", QStringLiteral("KSFO"));
    airport->SetAttr(u"Name", QStringLiteral("San Francisco Intl"));
    airport->SetAttr(u"Country", QStringLiteral("US"));
    airport->SetAttr(u"Lat", QStringLiteral("37.619"));
    airport->SetAttr(u"Lon", QStringLiteral("-122.375"));
    EXPECT_TRUE(NavData->AddAirport(airport));
    // Looked up again by ID, so the tests hold the node that the database itself finds. The
    // property windows are keyed by node pointer.
    return NavData->FindAirport(QStringLiteral("KSFO"));
}

} // namespace

TEST_F(MainWindowTest, AnAirportsWindowOpensOnceAndOnItsCharts)
{
    // Declared before Start() and handed over as a plain pointer, so it has to outlive the main
    // window's use of it. The service is reset to null after Close(), before this object goes out
    // of scope.
    TTerminalCharts charts(testsupport::TempFolder() + QStringLiteral("/charts"));
    charts.SetOffline(true);
    TFormAirportProps::SetChartService(&charts);
    Start();
    const INodePtr sfo = AddSanFrancisco();
    // SendMessage returns only after the message is handled, so the window can be checked at once.
    // The second identical message must find the first window: the count stays 1.
    EXPECT_EQ(SendMessage(Form.get(), UM_PROPERTIES, WPARAM(sfo.get()), 0), 0);
    EXPECT_EQ(SendMessage(Form.get(), UM_PROPERTIES, WPARAM(sfo.get()), 0), 0);
    ASSERT_EQ(Form->Records().FPropertyWindows.size(), 1);
    // A missing key gives a null pointer and another window type fails the cast, so the one null
    // check below covers both.
    auto* window = dynamic_cast<TFormAirportProps*>(Form->Records().FPropertyWindows.value(sfo.get()).data());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Airport(), sfo);
    // Modeless as modal, the window opens at its designed size (grown with
    // its font), not shrunk to the least its layout needs.
    {
        TFormAirportProps modal;
        modal.PopulateForm(sfo);
        modal.show();
        EXPECT_EQ(window->size(), modal.size());
    }

    ASSERT_NE(MainWindowServices(), nullptr);
    EXPECT_EQ(MainWindowReceiver(), Form.get());
    MainWindowServices()->ShowAirportCharts(sfo, nullptr);
    EXPECT_EQ(Form->Records().FPropertyWindows.size(), 1);
    EXPECT_EQ(window->Pages->currentWidget(), window->PageCharts);
    window->close();
    // Lets the event loop run, so that a deletion put off by close() can happen before the entry
    // is checked.
    QTest::qWait(20);
    EXPECT_TRUE(Form->Records().FPropertyWindows.value(sfo.get()).isNull());
    Close();
    TFormAirportProps::SetChartService(nullptr);
}

TEST_F(MainWindowTest, TheDatabaseSearchShowsItsResultsAndKeepsThem)
{
    Start();
    AddSanFrancisco();
    QAction* previous = Form->Command(QStringLiteral("CmdMapPrevSearchResults"));
    ASSERT_NE(previous, nullptr);
    EXPECT_FALSE(previous->isEnabled());
    // A start value that differs from the text expected below, so the check also fails if the
    // input function is never called.
    QString asked = QStringLiteral("unset");
    // Replaces the input dialog: AText brings in the proposed text and takes back the answer, and
    // true accepts it. The spaces around "nowhere" must be gone in the message.
    Form->Records().SearchTextInput = [&](QWidget*, QString& AText) {
        asked = AText;
        AText = QStringLiteral("  nowhere ");
        return true;
    };
    Boxes.clear();
    SendMessage(Form.get(), UM_SEARCHDB, 0);
    EXPECT_EQ(asked, QString());
    EXPECT_EQ(Boxes, QStringList{"\"nowhere\" was not found in the database."});
    EXPECT_EQ(TFormSearchResults::Instance(), nullptr);

    Form->Records().SearchTextInput = [](QWidget*, QString& AText) {
        // Lower case and padded: the search must still find KSFO, while the title keeps "ksfo" as
        // typed, without the spaces.
        AText = QStringLiteral(" ksfo ");
        return true;
    };
    SendMessage(Form.get(), UM_SEARCHDB, 0);
    ASSERT_NE(TFormSearchResults::Instance(), nullptr);
    EXPECT_EQ(TFormSearchResults::Instance()->windowTitle(), QStringLiteral("Search Results for: \"ksfo\""));
    EXPECT_TRUE(previous->isEnabled());
    EXPECT_NEAR(Form->MapCtrl()->MapCenter().Latitude, 37.619, 1e-3) << "one result: the map is centred on it";
    // The window is closed first, so the command has to bring the one-row result back rather than
    // find it still open.
    TFormSearchResults::Instance()->close();
    QTest::qWait(20);
    previous->trigger();
    ASSERT_NE(TFormSearchResults::Instance(), nullptr);
    EXPECT_EQ(TFormSearchResults::Instance()->List->NumRows(), 1);
    Close();
}

// OurAirports' names in Turkish and Polish letters, imported into a database
// that is saved and read at start-up, reach the airport's window as they are
// spelled.
TEST_F(MainWindowTest, AnAirportsWindowShowsItsNameInItsOwnLetters)
{
    HALVEX_REQUIRE_DATA(airports, "ourairports/airports.csv");
    HALVEX_REQUIRE_DATA(runways, "ourairports/runways.csv");
    const QString database = testsupport::TempFolder() + QStringLiteral("/letters.navdb");
    {
        // A separate database, gone before Start(), so the names checked later have been through
        // the saved file.
        TNavData imported;
        const INodePtr report = NewNode(QStringLiteral("Report"), ntElement);
        ImportNavDataFiles(imported, {airports, runways}, report, nullptr);
        imported.SaveDatabase(database);
    }
    WriteConfig(QStringLiteral("letters"), [&database](TConfig& AConfig) {
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), database);
    });
    Start(QStringLiteral("letters"));
    ASSERT_TRUE(Form->NavDataReady());
    // The names are UTF-8 bytes: \xC5\x81 is the Polish capital L with stroke. Some literals are
    // split because a hex escape takes in every hex digit after it: unsplit, \xB3 followed by d
    // would be read as \xB3d.
    const struct
    {
        const char* ID;
        const char* Name;
        const char* City;
    } expected[] = {
        {"LTBA", "\xC4\xB0stanbul Atat\xC3\xBCrk Airport", "Bak\xC4\xB1rk\xC3\xB6y, Istanbul"},
        {"EPLL", "\xC5\x81\xC3\xB3" "d\xC5\xBA W\xC5\x82" "adys\xC5\x82" "aw Reymont Airport", "\xC5\x81\xC3\xB3" "d\xC5\xBA"},
    };
    for (const auto& airport : expected) {
        const INodePtr node = NavData->FindAirport(QString::fromLatin1(airport.ID));
        ASSERT_TRUE(node) << airport.ID;
        EXPECT_EQ(SendMessage(Form.get(), UM_PROPERTIES, WPARAM(node.get()), 0), 0);
        auto* window = dynamic_cast<TFormAirportProps*>(Form->Records().FPropertyWindows.value(node.get()).data());
        ASSERT_NE(window, nullptr) << airport.ID;
        EXPECT_EQ(window->EdName->text(), QString::fromUtf8(airport.Name)) << airport.ID;
        EXPECT_EQ(window->EdCity->text(), QString::fromUtf8(airport.City)) << airport.ID;
        // No wait is needed here: the next round looks up its window under another node.
        window->close();
    }
    Close();
}
