// The simulator's weather in the airport windows: each window asks the main
// window for its station's observation, and the scripted simulator answers.
#include "MainWindowTest.h"

#include "livedata/ScriptedSimProcess.h"

#include "dialogs/FAirportProps.h"

#include <QAction>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>

namespace {

INodePtr Airport(const char* AId, double ALat, double ALon)
{
    const INodePtr airport = NewNode(QStringLiteral("Airport"), ntElement);
    airport->SetAttr(u"ID", QString::fromLatin1(AId));
    airport->SetAttr(u"Lat", QString::number(ALat));
    airport->SetAttr(u"Lon", QString::number(ALon));
    return airport;
}

} // namespace

// Two windows ask in turn; the simulator's answers reach every subscriber,
// and each window keeps only the one of its own station.
TEST_F(MainWindowTest, EachAirportWindowShowsItsOwnStationsMetar)
{
    // The built-in circuit has METARs for KSEA and KBFI.
    TScriptedSim sim{QString()};
    ASSERT_NE(sim.Port, 0) << sim.ErrorText().toStdString();
    WriteConfig(QString(), [&sim](TConfig& C) {
        NoDatabaseNorShippedLayerFiles(C);
        C.WriteInt(QStringLiteral("Global"), QStringLiteral("SimConnectMode"), 1);
        C.WriteInt(QStringLiteral("Global"), QStringLiteral("SimConnectPort"), sim.Port);
    });
    Start();
    Form->findChild<QAction*>(QStringLiteral("CmdConnectToFSX"))->trigger();
    QElapsedTimer time;
    time.start();
    while (time.elapsed() < 20000 && !Data->IsFSXConnected())
        QTest::qWait(20);
    ASSERT_TRUE(Data->IsFSXConnected());

    struct TWindow
    {
        const char* Station;
        TFormAirportProps* Window;
    };
    std::vector<TWindow> windows;
    for (const auto& [station, lat, lon] : {std::tuple{"KSEA", 47.449, -122.309}, {"KBFI", 47.530, -122.302}})
    {
        auto* window = new TFormAirportProps(Form.get());
        window->PopulateForm(Airport(station, lat, lon));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The Weather tab asks for the station's observation.
        QTabBar* tabs = window->Pages->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(window->Pages->indexOf(window->PageWeather)).center());
        ASSERT_EQ(window->Pages->currentWidget(), window->PageWeather);
        windows.push_back({station, window});
        // The answer to this window comes before the next one asks.
        while (time.elapsed() < 30000 && window->EdMetar->toPlainText().isEmpty())
            QTest::qWait(20);
    }
    // Time for a stray answer to arrive.
    QTest::qWait(300);
    for (const TWindow& w : windows)
    {
        const QString raw = w.Window->EdMetar->toPlainText();
        EXPECT_TRUE(raw.startsWith(QLatin1String(w.Station))) << w.Station << ": " << raw.toStdString();
        ASSERT_NE(w.Window->FBrowser, nullptr) << w.Station;
        EXPECT_TRUE(w.Window->FBrowser->toPlainText().contains(QStringLiteral("METAR FOR ") + QLatin1String(w.Station)))
            << w.Station << ": " << w.Window->FBrowser->toPlainText().toStdString();
    }
    Close();
}
