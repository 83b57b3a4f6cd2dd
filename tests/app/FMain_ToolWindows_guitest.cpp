// The main window's helper and tool windows: the program's end with the
// debug windows open, the Database and Flight Track windows (above their
// owner, on the screen, closed by Escape), the plan editor kept by Escape,
// the Window menu's check marks, which record windows a database change
// closes, and what counts as an edit in a record window.
#include "MainWindowTest.h"

#include "common/ModalWindow.h"

#include "dialogs/FAirportProps.h"
#include "dialogs/FDatabase.h"
#include "dialogs/FDebug.h"
#include "dialogs/FDebugWatch.h"
#include "dialogs/FFlightPlanNew.h"
#include "dialogs/FFlightTrack.h"
#include "dialogs/FVORProperties.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

namespace {

INodePtr RecordNode(const char* AKind, std::initializer_list<std::pair<const char*, const char*>> AAttrs)
{
    const INodePtr node = NewNode(QString::fromLatin1(AKind), ntElement);
    for (const auto& [name, value] : AAttrs)
        node->SetAttr(QString::fromLatin1(name), QString::fromLatin1(value));
    return node;
}

} // namespace

TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheProgramWhileTheDebugWindowsAreOpen)
{
    for (const bool closedFirst : {false, true}) {
        SCOPED_TRACE(closedFirst ? "debug windows closed before" : "debug windows open");
        WriteConfig(QString(), [](TConfig& AConfig) {
            NoDatabaseNorShippedLayerFiles(AConfig);
            AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("ShowDebugMenu"), true);
        });
        Start();
        Form->Command(QStringLiteral("CmdDebug"))->trigger();
        Form->Command(QStringLiteral("WatchWindow1"))->trigger();
        ASSERT_TRUE(TDebug::Instance() && TDebug::Instance()->isVisible());
        ASSERT_TRUE(TDebugWatchWindow::Instance() && TDebugWatchWindow::Instance()->isVisible());
        if (closedFirst) {
            TDebug::Instance()->close();
            TDebugWatchWindow::Instance()->close();
        }
        // The user closes the main window while the program runs its loop:
        // the loop ends at once, not when the watchdog gives up.
        QTimer close;
        close.setSingleShot(true);
        QObject::connect(&close, &QTimer::timeout, Form.get(), [this] { Form->close(); });
        close.start(100);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(15000);
        EXPECT_EQ(QApplication::exec(), 0);
        Form.reset();
        EXPECT_EQ(TDebug::Instance(), nullptr);
        EXPECT_EQ(TDebugWatchWindow::Instance(), nullptr);
    }
}

TEST_F(MainWindowTest, TheDatabaseAndTrackWindowsStayAboveTheMainWindowOnTheScreenAndEscapeClosesThem)
{
    WriteConfig(QString(), NoDatabaseNorShippedLayerFiles);
    Start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The main window partly beyond the screen's bottom right corner: a
    // window centred over it would run off the screen.
    Form->setGeometry(screen.right() - 500, screen.bottom() - 350, 640, 420);
    QTest::qWait(50);
    struct TCase
    {
        const char* Command;
        std::function<QWidget*()> Window;
    };
    const TCase cases[] = {
        {"CmdWindowDatabase", [] { return static_cast<QWidget*>(TFormDatabase::Instance()); }},
        {"CmdTrackDetails", [] { return static_cast<QWidget*>(TFormFlightTrack::Instance()); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Command);
        QAction* command = Form->Command(QString::fromLatin1(c.Command));
        ASSERT_NE(command, nullptr);
        command->trigger();
        QPointer<QWidget> window = c.Window();
        ASSERT_TRUE(window && window->isVisible());
        // A tool window of the main window: it stays above its owner.
        EXPECT_EQ(window->windowType(), Qt::Tool);
        EXPECT_EQ(window->parentWidget(), Form.get());
        EXPECT_TRUE(screen.contains(window->geometry())) << window->x() << "," << window->y() << " "
                                                        << window->width() << "x" << window->height();
        // Esc goes to the window once it is the active one itself (a tool
        // window counts as active while its owner is).
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&window] { return QApplication::activeWindow() == window; }, 10000));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.data(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull() || !window->isVisible());
    }
    // A dialog centred over the main window opens on the screen too.
    QRect options;
    testsupport::WithModal([this] { Form->Command(QStringLiteral("CmdOptions"))->trigger(); },
                           [&options](QWidget* AWindow) { options = AWindow->geometry(); });
    EXPECT_TRUE(screen.contains(options)) << options.x() << "," << options.y() << " " << options.width() << "x"
                                          << options.height();
    Close();
}

TEST_F(MainWindowTest, EscapeLeavesThePlanEditorOpen)
{
    WriteConfig(QString(), NoDatabaseNorShippedLayerFiles);
    Start();
    Form->Command(QStringLiteral("CmdWindowFlightPlan"))->trigger();
    QPointer<TFormFlightPlanNew> editor = Form->findChild<TFormFlightPlanNew*>();
    ASSERT_TRUE(editor && editor->isVisible());
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&editor] { return QApplication::activeWindow() == editor; }, 10000));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : editor.data(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->isVisible());
    editor->close();
    Close();
}

TEST_F(MainWindowTest, AListOpenedFromTheWindowMenuIsCheckedThere)
{
    WriteConfig(QString(), NoDatabaseNorShippedLayerFiles);
    Start();
    for (const char* name : {"CmdWindowAlerts", "CmdWindowDatabase", "CmdWindowFlightPlan"}) {
        SCOPED_TRACE(name);
        QAction* item = Form->Command(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isChecked());
        item->trigger();
        EXPECT_TRUE(item->isChecked()) << "checked while the window is open";
    }
    Close();
}

TEST_F(MainWindowTest, ClearingTheDatabaseClosesOnlyTheDatabaseRecordsWindows)
{
    const QString database = WriteOneAirportDatabase(QStringLiteral("clear.navdb.zip"));
    WriteConfig(QString(), [&database](TConfig& AConfig) {
        NoDatabaseNorShippedLayerFiles(AConfig);
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), true);
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), database);
    });
    Start();
    ASSERT_TRUE(Form->NavDataReady());
    const INodePtr vor = RecordNode("VOR", {{"ID", "OKC"}, {"Lat", "35.3"}, {"Lon", "-97.6"}});
    const INodePtr pilot = RecordNode("Pilot", {{"Callsign", "DLH400"}, {"Lat", "50.0"}, {"Lon", "8.5"}});
    const INodePtr atc = RecordNode("ATC", {{"Callsign", "EDDF_TWR"}, {"Lat", "50.0"}, {"Lon", "8.5"}});
    for (const INodePtr& node : {vor, pilot, atc})
        SendMessage(Form.get(), UM_PROPERTIES, WPARAM(node.get()), 0);
    QPointer<QWidget> vorWindow = Form->Records().FPropertyWindows.value(vor.get());
    QPointer<QWidget> pilotWindow = Form->Records().FPropertyWindows.value(pilot.get());
    QPointer<QWidget> atcWindow = Form->Records().FPropertyWindows.value(atc.get());
    ASSERT_TRUE(vorWindow && pilotWindow && atcWindow);
    // The database commands are enabled by the window's next update of its commands.
    QAction* clear = Form->Command(QStringLiteral("CmdDatabaseClear"));
    ASSERT_TRUE(QTest::qWaitFor([clear] { return clear->isEnabled(); }, 10000));
    Answers = {QMessageBox::Yes};
    Form->Command(QStringLiteral("CmdDatabaseClear"))->trigger();
    ASSERT_EQ(Boxes.size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vorWindow.isNull() || !vorWindow->isVisible());
    ASSERT_TRUE(pilotWindow && atcWindow);
    EXPECT_TRUE(pilotWindow->isVisible());
    EXPECT_TRUE(atcWindow->isVisible());
    pilotWindow->close();
    atcWindow->close();
    Close();
}

TEST_F(MainWindowTest, AMetarArrivingOrRawDataShownIsNoEditOfTheAirport)
{
    WriteConfig(QString(), NoDatabaseNorShippedLayerFiles);
    Start();
    const INodePtr airport = RecordNode("Airport", {{"ID", "KSFO"}, {"Name", "San Francisco"}, {"Lat", "37.6"}, {"Lon", "-122.4"}});
    SendMessage(Form.get(), UM_PROPERTIES, WPARAM(airport.get()), 0);
    QPointer<TFormAirportProps> window =
        dynamic_cast<TFormAirportProps*>(Form->Records().FPropertyWindows.value(airport.get()).data());
    ASSERT_TRUE(window && window->isVisible());
    window->Pages->setCurrentWidget(window->PageWeather);
    // The simulator's answer, as the window receives it.
    const QString metar = QStringLiteral("KSFO 221856Z 30015G25KT 10SM CLR 18/11 A2991");
    SendMessage(window.data(), UM_ASYNCGETAIRPORTWEATHER, 0, LPARAM(&metar));
    EXPECT_EQ(window->EdMetar->toPlainText(), QStringLiteral("KSFO 221856Z 30015G25KT 10SM CLR 18/11 A2991"));
    QTest::mouseClick(window->CheckBoxRaw, Qt::LeftButton);
    EXPECT_TRUE(window->CheckBoxRaw->isChecked());
    EXPECT_FALSE(window->Edited());
    // The close asks nothing.
    Close();
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}
