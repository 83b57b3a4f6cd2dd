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
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace {

INodePtr Airport(const char* AId, double ALat, double ALon)
{
    const INodePtr airport = NewNode(QStringLiteral("Airport"), ntElement);
    airport->SetAttr(u"ID", QString::fromLatin1(AId));
    airport->SetAttr(u"Lat", QString::number(ALat));
    airport->SetAttr(u"Lon", QString::number(ALon));
    return airport;
}

struct TStation
{
    const char* Code;
    double Lat, Lon;
};

class WeatherTest : public MainWindowTest
{
protected:
    // Starts the main window connected to a simulator playing AScript
    // (empty: the built-in circuit).
    void StartConnected(const QString& AScript)
    {
        FSim = std::make_unique<TScriptedSim>(AScript);
        ASSERT_NE(FSim->Port, 0) << FSim->ErrorText().toStdString();
        const quint16 port = FSim->Port;
        WriteConfig(QString(), [port](TConfig& C) {
            NoDatabaseNorShippedLayerFiles(C);
            C.WriteInt(QStringLiteral("Global"), QStringLiteral("SimConnectMode"), 1);
            C.WriteInt(QStringLiteral("Global"), QStringLiteral("SimConnectPort"), port);
        });
        Start();
        Form->findChild<QAction*>(QStringLiteral("CmdConnectToFSX"))->trigger();
        QElapsedTimer time;
        time.start();
        while (time.elapsed() < 20000 && !Data->IsFSXConnected())
            QTest::qWait(20);
        ASSERT_TRUE(Data->IsFSXConnected());
    }

    // Opens an airport window for each station in turn, on its Weather tab,
    // and checks that each shows the observation of its own station, raw
    // and as a page: every weather subscriber is handed each observation the
    // simulator sends, whichever window asked.
    void ExpectEachWindowShowsItsOwnMetar(const std::vector<TStation>& AStations)
    {
        struct TWindow
        {
            const char* Station;
            TFormAirportProps* Window;
        };
        std::vector<TWindow> windows;
        QElapsedTimer time;
        time.start();
        for (const TStation& station : AStations)
        {
            auto* window = new TFormAirportProps(Form.get());
            window->PopulateForm(Airport(station.Code, station.Lat, station.Lon));
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            // The Weather tab asks for the station's observation.
            QTabBar* tabs = window->Pages->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {},
                              tabs->tabRect(window->Pages->indexOf(window->PageWeather)).center());
            ASSERT_EQ(window->Pages->currentWidget(), window->PageWeather);
            windows.push_back({station.Code, window});
            // The answer to this window comes before the next one asks.
            while (time.elapsed() < 30000 && window->EdMetar->toPlainText().isEmpty())
                QTest::qWait(20);
        }
        // Time for a stray answer to arrive.
        QTest::qWait(300);
        for (const TWindow& w : windows)
        {
            const QString raw = w.Window->EdMetar->toPlainText();
            EXPECT_TRUE(raw.contains(QRegularExpression(QStringLiteral("^(METAR )?") + QLatin1String(w.Station) +
                                                        QStringLiteral("[ &]"))))
                << w.Station << ": " << raw.toStdString();
            ASSERT_NE(w.Window->FBrowser, nullptr) << w.Station;
            const QString page = w.Window->FBrowser->toPlainText();
            EXPECT_FALSE(page.trimmed().isEmpty()) << w.Station;
            // A station the decoder reads names the page.
            const QString code = QLatin1String(w.Station);
            if (code.size() == 4 && code[0].isLetter()) {
                EXPECT_TRUE(page.contains(QStringLiteral("METAR FOR ") + code)) << w.Station << ": " << page.toStdString();
            }
        }
        for (const TWindow& w : windows)
            delete w.Window;
    }

    std::unique_ptr<TScriptedSim> FSim;
};

} // namespace

// Two windows ask in turn; each keeps only the answer of its own station.
TEST_F(WeatherTest, EachAirportWindowShowsItsOwnStationsMetar)
{
    // The built-in circuit has METARs for KSEA (the simulator's extended
    // form) and KBFI.
    StartConnected(QString());
    ExpectEachWindowShowsItsOwnMetar({{"KSEA", 47.449, -122.309}, {"KBFI", 47.530, -122.302}});
    Close();
}

// Airfields whose codes the decoder does not take for stations (a US field's
// three characters, a private strip's leading digits) get their reports too,
// beside an ICAO station.
TEST_F(WeatherTest, AnAirfieldWithAnyCodeShowsItsMetar)
{
    StartConnected(QStringLiteral(
        "metar S43 METAR S43 271653Z 18005KT 10SM SCT035 09/04 A3002\n"
        "metar 00AA 00AA 271650Z 34008KT 9999 FEW040 12/07 Q1018\n"
        "metar KBFI KBFI 271653Z 33006KT 10SM FEW040 BKN080 11/06 A3006\n"
        "at 0 lat=47.449 lon=-122.309 alt=433\n"
        "at 600 lat=47.449 lon=-122.309\n"));
    ExpectEachWindowShowsItsOwnMetar(
        {{"S43", 47.907, -122.104}, {"00AA", 38.704, -101.473}, {"KBFI", 47.530, -122.302}});
    Close();
}
