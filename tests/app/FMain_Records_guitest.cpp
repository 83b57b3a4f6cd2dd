// The main window's record windows: an airport's window by UM_PROPERTIES
// and on its charts, and the database search.
#include "MainWindowTest.h"

#include "dialogs/FAirportProps.h"
#include "dialogs/FSearchResults.h"
#include "dialogs/UMainWindowServices.h"

#include <QAction>
#include <QTabWidget>

#include "components/VGrids.h"

namespace {

INodePtr AddSanFrancisco()
{
    INodePtr airport = NewNode(QStringLiteral("Airport"), ntElement);
    airport->SetAttr(u"ID", QStringLiteral("KSFO"));
    airport->SetAttr(u"Name", QStringLiteral("San Francisco Intl"));
    airport->SetAttr(u"Country", QStringLiteral("US"));
    airport->SetAttr(u"Lat", QStringLiteral("37.619"));
    airport->SetAttr(u"Lon", QStringLiteral("-122.375"));
    EXPECT_TRUE(NavData->AddAirport(airport));
    return NavData->FindAirport(QStringLiteral("KSFO"));
}

} // namespace

TEST_F(MainWindowTest, AnAirportsWindowOpensOnceAndOnItsCharts)
{
    TTerminalCharts charts(testsupport::TempFolder() + QStringLiteral("/charts"));
    charts.SetOffline(true);
    TFormAirportProps::SetChartService(&charts);
    Start();
    const INodePtr sfo = AddSanFrancisco();
    EXPECT_EQ(SendMessage(Form.get(), UM_PROPERTIES, WPARAM(sfo.get()), 0), 0);
    EXPECT_EQ(SendMessage(Form.get(), UM_PROPERTIES, WPARAM(sfo.get()), 0), 0);
    ASSERT_EQ(Form->Records().FPropertyWindows.size(), 1);
    auto* window = dynamic_cast<TFormAirportProps*>(Form->Records().FPropertyWindows.value(sfo.get()).data());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Airport(), sfo);

    ASSERT_NE(MainWindowServices(), nullptr);
    EXPECT_EQ(MainWindowReceiver(), Form.get());
    MainWindowServices()->ShowAirportCharts(sfo, nullptr);
    EXPECT_EQ(Form->Records().FPropertyWindows.size(), 1);
    EXPECT_EQ(window->Pages->currentWidget(), window->PageCharts);
    window->close();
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
    QString asked = QStringLiteral("unset");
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
        AText = QStringLiteral(" ksfo ");
        return true;
    };
    SendMessage(Form.get(), UM_SEARCHDB, 0);
    ASSERT_NE(TFormSearchResults::Instance(), nullptr);
    EXPECT_EQ(TFormSearchResults::Instance()->windowTitle(), QStringLiteral("Search Results for: \"ksfo\""));
    EXPECT_TRUE(previous->isEnabled());
    EXPECT_NEAR(Form->MapCtrl()->MapCenter().Latitude, 37.619, 1e-3) << "one result: the map is centred on it";
    TFormSearchResults::Instance()->close();
    QTest::qWait(20);
    previous->trigger();
    ASSERT_NE(TFormSearchResults::Instance(), nullptr);
    EXPECT_EQ(TFormSearchResults::Instance()->List->NumRows(), 1);
    Close();
}
