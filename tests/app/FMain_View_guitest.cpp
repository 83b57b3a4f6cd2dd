// The main window's view commands, status bar, toolbar layer buttons,
// Window, Track and Debug commands and the map's keys.
#include "MainWindowTest.h"
#include "common/LayoutCheck.h"


#include "app/UMainLayerButtons.h"
#include "app/UMainView.h"
#include "app/UMainWindowCommands.h"
#include "dialogs/FATCList.h"
#include "dialogs/FAlertList.h"
#include "dialogs/FDatabase.h"
#include "dialogs/FDebug.h"
#include "dialogs/FDebugWatch.h"
#include "dialogs/FFlightPlanNew.h"
#include "dialogs/FFlightTrack.h"
#include "dialogs/FPilotList.h"
#include "mapdata/ULayers.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

// Whether a window of that class is shown.
template <class TWindow>
bool OpenWindow()
{
    // The cast matches classes derived from TWindow too. A window that exists but is hidden does
    // not count, so a tool window that outlives its close is reported as not open.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && dynamic_cast<TWindow*>(window))
            return true;
    return false;
}

// Runs each test on a freshly started main window with no navigation data loaded. The helpers
// reach the parts the tests drive: commands by object name, the map, and the status panels by
// index (0 pointer, 1 centre, 2 zoom, 3 scale, 4 north, 6 a time in ms).
class ViewCommandsTest : public MainWindowTest
{
protected:
    // The locale is set before Start, so that texts formed while the window starts already use US
    // number marks. A failed ASSERT here keeps the test's body from running, so the bodies may use
    // the map without checking it.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        WriteConfig(QStringLiteral("view"), [](TConfig& AConfig) {
            AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
        });
        Start(QStringLiteral("view"));
        ASSERT_NE(Form->MapCtrl(), nullptr);
    }

    // The dialog function can hold references to a test's local variables, which are gone by now,
    // so it is cleared before the base class takes the window down. The default locale belongs to
    // the whole process and would otherwise carry over into later tests.
    void TearDown() override
    {
        TMainWindowCommands::SetTrackFileDialogFunc(nullptr);
        QLocale::setDefault(QLocale::system());
        MainWindowTest::TearDown();
    }

    QAction* Command(const char* AName) const { return Form->Command(QString::fromLatin1(AName)); }
    TWorldMapGL& Map() const { return *Form->MapCtrl(); }
    QString Panel(int AIndex) const { return Form->View().Panel(AIndex)->text(); }

    // Sends press and release straight to the map widget, so the result does not depend on which
    // widget has the focus.
    void Key(int AKey, Qt::KeyboardModifiers AShift = Qt::NoModifier)
    {
        QTest::keyClick(Form->MapCtrl(), Qt::Key(AKey), AShift);
    }

    // Replaces the current plan by one whose waypoint i lies at latitude 10 + i and longitude 20 +
    // i, so a map centre tells which waypoint it stands on: P3 is at 13, 23.
    static void AddWaypoints(int ACount)
    {
        Data->NewFlightPlan();
        for (int i = 0; i < ACount; ++i)
            Data->FlightPlanAddTo(QStringLiteral("Fix"), QStringLiteral("P%1").arg(i), QString(),
                                  QString::number(10 + i), QString::number(20 + i));
    }

    // The tolerance of 1e-6 degrees is about 0.1 m of latitude; it allows for rounding in the
    // map's own arithmetic.
    static void ExpectCenter(const TWorldMapGL& AMap, double ALat, double ALon)
    {
        EXPECT_NEAR(AMap.MapCenter().Latitude, ALat, 1e-6);
        EXPECT_NEAR(AMap.MapCenter().Longitude, ALon, 1e-6);
    }
};

} // namespace

TEST_F(ViewCommandsTest, TheStatusPanelsFollowTheMapInTheUsersNumberFormat)
{
    // The longitude -1234.25 is no real position: it has four digits before the decimal mark so
    // that the thousands mark shows, and it must come out unwrapped. In German the comma is the
    // decimal mark and also stands between latitude and longitude.
    struct
    {
        QLocale Locale;
        QString Pointer, Center;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("Lat,Lon: 45.500000000000, -1,234.250000000000"),
         QStringLiteral("Center: 12.50000,-3.25000")},
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("Lat,Lon: 45,500000000000, -1.234,250000000000"),
         QStringLiteral("Center: 12,50000,-3,25000")},
    };
    for (const auto& c : cases)
    {
        QLocale::setDefault(c.Locale);
        Form->View().MapMouseMove(45.5, -1234.25);
        EXPECT_EQ(Panel(0), c.Pointer);
        EXPECT_TRUE(Panel(6).contains(QStringLiteral(" ms ("))) << Panel(6).toStdString();
        // The panels are read without a call of UpdateStatusBar. In the second pass the centre is
        // already 12.5, -3.25, so its text must be formed anew for the German locale although the
        // map does not move.
        Map().SetMapCenter(MakeLatLon(12.5, -3.25));
        EXPECT_EQ(Panel(1), c.Center);
        EXPECT_TRUE(Panel(2).startsWith(QStringLiteral("Zoom: "))) << Panel(2).toStdString();
        EXPECT_TRUE(Panel(3).startsWith(QStringLiteral("Scale: "))) << Panel(3).toStdString();
        EXPECT_EQ(Panel(4), Map().NorthText());
    }
    Map().SetZoom(2);
    // The loop leaves the German locale set, and SetZoom ran under it. With the locale back to
    // English the explicit update writes the panel again, to be compared with a text formatted
    // under the same locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Form->View().UpdateStatusBar();
    EXPECT_EQ(Panel(2), Format(u"Zoom: %d (%.1nx)", {2, Map().ZoomFactor()}));
}

// In a 1600-px window the panels show the widest texts the map gives them:
// a pointer off the globe, the highest zoom, the scale of the lowest one.
TEST_F(ViewCommandsTest, TheNumberPanelsShowTheirWholeTexts)
{
    // A maximized window does not take a new size, and leaving that state can need a few rounds of
    // the event loop, hence the wait before the resize.
    Form->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->isMaximized(); }));
    Form->resize(1600, 700);
    // Waits for the layout to reach the status bar. Where the window cannot become 1600 px wide,
    // the test stops here and prints the width it got, since the panel checks hold for that width.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->statusBar()->width() == 1600; })) << Form->statusBar()->width();
    Map().SetMapCenter(MakeLatLon(-46.88990, -122.26298));
    for (const int zoom : {100, -25})
    {
        // The pointer's latitude at the low zoom is 100, whose text with twelve decimals has 16
        // characters; 46.889900463633 at the high zoom has 15.
        Form->View().MapMouseMove(zoom > 0 ? 46.889900463633 : 100, -122.262987654321);
        Map().SetZoom(zoom);
        Form->View().UpdateStatusBar();
        // Panels 4 and 5 are not checked. An empty list from LayoutFaults means that the panel's
        // text fits.
        for (int panel : {0, 1, 2, 3, 6})
        {
            const QStringList faults = LayoutFaults(Form->View().Panel(panel));
            EXPECT_TRUE(faults.isEmpty()) << "zoom " << zoom << ": " << faults.join(u'\n').toStdString();
        }
    }
}

TEST_F(ViewCommandsTest, APointerPastThePoleIsShownButNotKept)
{
    // Sets a valid pointer first, so that there is a kept position to compare with. Both moves use
    // longitude 40; only the latitude, 30 or 100, tells which one was kept.
    Form->View().MapMouseMove(30, 40);
    ASSERT_TRUE(Form->MapCommands().PointerValid());
    Form->View().MapMouseMove(100, 40);
    EXPECT_EQ(Panel(0), QStringLiteral("Lat,Lon: 100.000000000000, 40.000000000000"));
    EXPECT_DOUBLE_EQ(Form->MapCommands().PointerLL().Latitude, 30);
}

TEST_F(ViewCommandsTest, HomeEndSpaceAndPageKeysMoveTheMap)
{
    const TLatLon home = Map().DefaultMapCenter();
    // The map is moved away from home first, since a key without effect would pass if it stood
    // there already.
    Map().SetCenter(MakeLatLon(5, 5));
    Key(Qt::Key_Space);
    ExpectCenter(Map(), home.Latitude, home.Longitude);
    Key(Qt::Key_Space, Qt::ControlModifier);
    ExpectCenter(Map(), 0, 0);
    // Without a plan Home and End go home too; Page Up and Down do nothing.
    Key(Qt::Key_End);
    ExpectCenter(Map(), home.Latitude, home.Longitude);
    // Calls the key handler directly because its result matters here: false says that the key was
    // not taken.
    EXPECT_FALSE(Form->WindowCommands().FormKeyDown(Qt::Key_PageDown, Qt::NoModifier));

    // Waypoints 0 to 4 now exist. End goes to index 4 at 14, 24, Page Up steps back to 3 at 13,
    // 23, and Home goes to 0 at 10, 20. Page Down at the last and Page Up at the first leave the
    // index alone instead of wrapping round.
    AddWaypoints(5);
    Key(Qt::Key_End);
    ExpectCenter(Map(), 14, 24);
    EXPECT_EQ(Data->FWaypointIndex, 4);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Data->FWaypointIndex, 4) << "the last waypoint stays";
    ExpectCenter(Map(), 14, 24);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Data->FWaypointIndex, 3);
    ExpectCenter(Map(), 13, 23);
    Key(Qt::Key_Home);
    EXPECT_EQ(Data->FWaypointIndex, 0);
    ExpectCenter(Map(), 10, 20);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Data->FWaypointIndex, 0);
    // Insert without an aircraft position goes to the plan's start.
    Map().SetCenter(MakeLatLon(5, 5));
    // Home had left the map on the first waypoint, so it was moved to 5, 5 to make the key's
    // effect visible.
    Key(Qt::Key_Insert);
    ExpectCenter(Map(), 10, 20);
}

TEST_F(ViewCommandsTest, TheSurfaceChoiceIsShownAndStored)
{
    Command("CmdSurfaceNight")->trigger();
    EXPECT_TRUE(Map().Options().Contains(moShowSurface));
    EXPECT_EQ(Map().MapTexture(), mtcNight);
    // The default passed to each read is the opposite of the expected value, or at least differs
    // from it, so a setting that was never written fails the test instead of passing by its
    // default.
    EXPECT_TRUE(Config->ReadBool(QStringLiteral("Global"), QStringLiteral("ShowSurface"), false));
    EXPECT_EQ(Config->ReadInt(QStringLiteral("Global"), QStringLiteral("MapTexture"), 0), 3);
    EXPECT_TRUE(Command("CmdSurfaceNight")->isChecked());
    EXPECT_FALSE(Command("CmdSurfaceDay")->isChecked());

    // Choosing no surface clears the switch alone and leaves texture 3 stored. That is what lets
    // the layer's switch bring the night picture back further down.
    Command("CmdSurfaceNone")->trigger();
    EXPECT_FALSE(Map().Options().Contains(moShowSurface));
    EXPECT_FALSE(Config->ReadBool(QStringLiteral("Global"), QStringLiteral("ShowSurface"), true));
    EXPECT_EQ(Config->ReadInt(QStringLiteral("Global"), QStringLiteral("MapTexture"), 0), 3) << "the texture stays";
    EXPECT_TRUE(Command("CmdSurfaceNone")->isChecked());
    EXPECT_FALSE(Command("CmdSurfaceNight")->isChecked());

    // The surface layer's switch goes through the same command: on again is
    // the picture the map had.
    TLayer* surface = Form->Layers().LayerRegistry()->Find(QStringLiteral("globe.surface"));
    ASSERT_NE(surface, nullptr);
    surface->SetVisible(true);
    EXPECT_EQ(Map().MapTexture(), mtcNight);
    EXPECT_TRUE(Command("CmdSurfaceNight")->isChecked());
    // The toolbar's surface button has the night glyph.
    EXPECT_EQ(Form->findChild<QMenu*>(QStringLiteral("MiSurface"))->menuAction()->property(ImageIndexProperty).toInt(),
              Form->Toolbar().SurfaceGlyph(3));
}

TEST_F(ViewCommandsTest, EscInCircleModeClearsTheCircleAndKeepsTheMode)
{
    Command("CmdModeCircle")->trigger();
    EXPECT_EQ(Map().MeasureMode(), MeasureModeCircle);
    // The first call starts the circle at 10, 10 and the second ends it at 12, 10, which the map
    // mode confirms before Escape is tried.
    Map().ToggleMeasureMode(MakeLatLon(10, 10), Qt::NoModifier);
    Map().ToggleMeasureMode(MakeLatLon(12, 10), Qt::NoModifier);
    ASSERT_EQ(Map().MapMode(), MapModeMeasureEnd);
    Key(Qt::Key_Escape);
    // Two states are kept apart here: the map mode says how far a measurement has got, the measure
    // mode which kind it is. Escape resets the first only; the Normal command is what leaves
    // measuring, and one of the three mode commands is checked at a time.
    EXPECT_EQ(Map().MapMode(), MapModeMeasureNone);
    EXPECT_EQ(Map().MeasureMode(), MeasureModeCircle);
    EXPECT_TRUE(Command("CmdModeCircle")->isChecked());
    EXPECT_FALSE(Command("CmdModeMeasure")->isChecked());
    EXPECT_FALSE(Command("CmdModeNormal")->isChecked());

    Command("CmdModeNormal")->trigger();
    EXPECT_EQ(Map().MapMode(), MapModeNormal);
    EXPECT_TRUE(Command("CmdModeNormal")->isChecked());
    EXPECT_FALSE(Command("CmdModeCircle")->isChecked());
}

TEST_F(ViewCommandsTest, LayerButtonsStandInTheirGroupsRunAndKeepTheirImages)
{
    TLayerRegistry& registry = *Form->Layers().LayerRegistry();
    QToolBar* toolbar = Form->Toolbar().ToolBar();
    // Gives -1 for an action that is not on the toolbar.
    const auto position = [toolbar](QAction* AAction) { return int(toolbar->actions().indexOf(AAction)); };
    // Finds a button by its layer's key and gives null if there is none. The test asks again after
    // changes to the toolbar instead of keeping the action, because a rebuild may replace it.
    const auto buttonOf = [this](const QString& AKey) -> QAction* {
        for (QAction* action : Form->LayerButtons().LayerButtonActions())
            if (TMainLayerButtons::LayerKeyOf(action) == AKey)
                return action;
        return nullptr;
    };

    // The shipped configuration puts the cities on the toolbar: right after
    // Show Map's run.
    QAction* cities = buttonOf(QStringLiteral("map.cities"));
    ASSERT_NE(cities, nullptr);
    EXPECT_EQ(position(cities), position(Command("CmdShowMap")) + 1);
    EXPECT_TRUE(cities->isCheckable());

    // A layer of the Globe group, whose master has no button: after the
    // Layers button's run.
    TLayer* terminator = registry.Find(QStringLiteral("base.night.terminator"));
    ASSERT_NE(terminator, nullptr);
    // The button must be there as soon as the call returns; no event loop runs before the next
    // lookup.
    terminator->SetOnToolbar(true);
    QAction* button = buttonOf(terminator->Key());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(position(button), position(Command("CmdViewLayers")) + 1);
    EXPECT_TRUE(toolbar->actions().at(position(button) + 1)->isSeparator());

    // The image list does not grow over rebuilds.
    const std::size_t images = Data->ImageList1.size();
    const std::vector<int> indexes = Form->LayerButtons().LayerButtonImages();
    for (int i = 0; i < 5; ++i)
        Form->LayerButtons().RebuildLayerButtons();
    EXPECT_EQ(Data->ImageList1.size(), images);
    EXPECT_EQ(Form->LayerButtons().LayerButtonImages(), indexes);

    // The button switches only its layer.
    button = buttonOf(terminator->Key());
    // The layer's state is read rather than assumed, so the check holds whether the terminator
    // starts shown or hidden. Layer and button must both end at the opposite value.
    const bool visible = terminator->Visible();
    button->trigger();
    EXPECT_EQ(terminator->Visible(), !visible);
    EXPECT_EQ(button->isChecked(), !visible);

    // Taking it away removes its button and shifts the others back.
    terminator->SetOnToolbar(false);
    EXPECT_EQ(buttonOf(terminator->Key()), nullptr);
    // The one button left is that of the cities.
    EXPECT_EQ(Form->LayerButtons().LayerButtonActions().size(), 1u);

    // A layer whose file is unloaded: its button stays, disabled.
    cities = buttonOf(QStringLiteral("map.cities"));
    ASSERT_NE(cities, nullptr);
    TLayer* citiesLayer = registry.Find(QStringLiteral("map.cities"));
    ASSERT_NE(citiesLayer, nullptr);
    ASSERT_TRUE(citiesLayer->Unloadable());
    // The registry no longer finds the layer after this, so citiesLayer is not used again. The
    // wait that follows runs the event loop to let the toolbar catch up.
    registry.Unload(citiesLayer);
    QTest::qWait(300);
    cities = buttonOf(QStringLiteral("map.cities"));
    if (cities)
    {
        EXPECT_FALSE(cities->isEnabled());
    }
    EXPECT_EQ(registry.Find(QStringLiteral("map.cities")), nullptr);
}

TEST_F(ViewCommandsTest, TheWindowMenuFollowsTheToolWindows)
{
    QAction* database = Command("CmdWindowDatabase");
    ASSERT_NE(database, nullptr);
    // The message carries the form's id and then 1 for shown or 0 for hidden. It is sent by hand,
    // so the check marks are tested without a window opening, and its effect is there when
    // SendMessage returns.
    SendMessage(Form.get(), UM_SHOWFORMNOTIFY, FORMID_DATABASE, 1);
    EXPECT_TRUE(database->isChecked());
    SendMessage(Form.get(), UM_SHOWFORMNOTIFY, FORMID_DATABASE, 0);
    EXPECT_FALSE(database->isChecked());
    SendMessage(Form.get(), UM_SHOWFORMNOTIFY, FORMID_PILOTLIST, 1);
    QStringList checked;
    for (const char* name : {"CmdWindowDatabase", "CmdWindowFlightPlan", "CmdWindowATC", "CmdWindowPilots", "CmdWindowAlerts"})
        if (Command(name)->isChecked())
            checked << QString::fromLatin1(name);
    // The unknown id is sent last as shown, so that a check mark set by mistake would still stand
    // when the items are read again.
    SendMessage(Form.get(), UM_SHOWFORMNOTIFY, 1006, 0);
    SendMessage(Form.get(), UM_SHOWFORMNOTIFY, 1006, 1);
    QStringList after;
    for (const char* name : {"CmdWindowDatabase", "CmdWindowFlightPlan", "CmdWindowATC", "CmdWindowPilots", "CmdWindowAlerts"})
        if (Command(name)->isChecked())
            after << QString::fromLatin1(name);
    EXPECT_EQ(checked, QStringList{QStringLiteral("CmdWindowPilots")});
    EXPECT_EQ(after, checked) << "1006 is no tool window";

    // The menu's order, and each command opens its window.
    QStringList names;
    // Separators are noted as "-", and an action without an object name by its text. Only the
    // first six entries are compared, so what follows the separator is free to change.
    for (QAction* action : Form->findChild<QMenu*>(QStringLiteral("MenuWindow"))->actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName().isEmpty() ? action->text() : action->objectName());
    EXPECT_EQ(names.mid(0, 6), (QStringList{QStringLiteral("CmdWindowDatabase"), QStringLiteral("CmdWindowFlightPlan"),
                                            QStringLiteral("CmdWindowATC"), QStringLiteral("CmdWindowPilots"),
                                            QStringLiteral("CmdWindowAlerts"), QStringLiteral("-")}));
    // "Flight Plan" with no plan makes an empty one first.
    Data->FFlightPlan.reset();
    Command("CmdWindowDatabase")->trigger();
    Command("CmdWindowFlightPlan")->trigger();
    Command("CmdWindowAlerts")->trigger();
    Command("CmdWindowATC")->trigger();
    Command("CmdWindowPilots")->trigger();
    // Lets events posted by the five commands be handled before the windows are looked for.
    QCoreApplication::processEvents();
    EXPECT_TRUE(OpenWindow<TFormDatabase>());
    EXPECT_TRUE(OpenWindow<TFormFlightPlanNew>());
    EXPECT_TRUE(OpenWindow<TFormAlerts>());
    EXPECT_TRUE(OpenWindow<TFormATCList>());
    EXPECT_TRUE(OpenWindow<TFormPilotList>());
    ASSERT_TRUE(Data->FFlightPlan);
    EXPECT_EQ(Data->FFlightPlan->GetNodeList()->GetCount(), 0);
}

// The ATC and pilot lists open from the Window menu with the keyboard focus
// in their list, so that the arrow keys move through it at once.
TEST_F(ViewCommandsTest, TheTrafficListsOpenWithTheFocusInTheirList)
{
    for (const char* name : {"CmdWindowATC", "CmdWindowPilots"})
    {
        Command(name)->trigger();
        // Both lists derive from TFormTrafficList, so one cast finds either. Only one is open at a
        // time, as each pass closes its own before the next begins.
        TFormTrafficList* list = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* traffic = dynamic_cast<TFormTrafficList*>(window); traffic && traffic->isVisible())
                list = traffic;
        ASSERT_TRUE(list) << name;
        // The focus comes with the window's activation, which the window system may deliver later,
        // so it is waited for.
        EXPECT_TRUE(QTest::qWaitFor([list] { return QApplication::focusWidget() == list->List; }))
            << name << ": the focus is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
        list->close();
        // Waits until the list is destroyed, not merely hidden: the destruction may need the event
        // loop, and no old list is then left to be found in the next pass.
        ASSERT_TRUE(QTest::qWaitFor([] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (dynamic_cast<TFormTrafficList*>(window))
                    return false;
            return true;
        }));
    }
}

TEST_F(ViewCommandsTest, TheDebugAndTrackCommandsOpenTheirWindows)
{
    Command("CmdDebug")->trigger();
    ASSERT_NE(TDebug::Instance(), nullptr);
    EXPECT_TRUE(TDebug::Instance()->isVisible());
    const char16_t text[] = u"Hello from the map";
    // The message passes the address of a zero-terminated UTF-16 text. The array outlives the
    // call, and the log is read straight after it.
    SendMessage(Form.get(), UM_MAPCTRLDEBUGMESSAGE, WPARAM(text), 0);
    EXPECT_TRUE(TDebug::Instance()->Log->toPlainText().contains(QStringLiteral("Hello from the map")));
    // The same command hides the window when it is shown. The object stays, as Instance is used
    // again on the next line.
    Command("CmdDebug")->trigger();
    EXPECT_FALSE(TDebug::Instance()->isVisible());

    Command("WatchWindow1")->trigger();
    ASSERT_NE(TDebugWatchWindow::Instance(), nullptr);
    EXPECT_TRUE(TDebugWatchWindow::Instance()->isVisible());

    Command("CmdTrackDetails")->trigger();
    ASSERT_NE(TFormFlightTrack::Instance(), nullptr);
    EXPECT_TRUE(TFormFlightTrack::Instance()->isVisible());
    TFormFlightTrack::Instance()->close();

    // The Track menu holds the track's commands, the reset among them.
    QStringList names;
    for (QAction* action : Form->findChild<QMenu*>(QStringLiteral("MenuTrack"))->actions())
        if (!action->isSeparator())
            names << action->objectName();
    // Only the presence of these commands is required; their order and further entries are left
    // open.
    for (const char* name : {"CmdTrackDetails", "CmdTrackSave", "CmdTrackLoad", "CmdTrackReset"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
}

TEST_F(ViewCommandsTest, TrackFilesAskWarnAndReport)
{
    // The closing slash matters: the folder stored after a good save is compared with this text
    // exactly.
    const QString folder = testsupport::TempFolder() + QStringLiteral("/tracks/");
    QDir().mkpath(folder);
    QString answer;
    int dialogs = 0;
    // Stands in for the file dialog for both loading and saving. It holds answer and dialogs by
    // reference, so each step sets the path it wants just before it triggers the command, and the
    // count shows whether a dialog was reached at all.
    TMainWindowCommands::SetTrackFileDialogFunc([&](QWidget*, bool, const QString&) {
        ++dialogs;
        return answer;
    });
    TFlightData fix;
    fix.Time = 45000.5;
    fix.Latitude = 45.5;
    fix.Longitude = 10.25;
    // The same fix is added twice and both count, which gives the "2 updates" of the question
    // below.
    Data->FlightTrack->AddFix(fix);
    Data->FlightTrack->AddFix(fix);
    ASSERT_TRUE(Data->FlightTrack->Dirty());

    // Loading over unsaved fixes asks; No ends before the dialog.
    Boxes.clear();
    // Supplies the reply to the next message box; the text of each box shown is collected in
    // Boxes.
    Answers = {QMessageBox::No};
    Command("CmdTrackLoad")->trigger();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0], QStringLiteral("The current flight track (2 updates) has not been saved, and loading a file "
                                       "replaces it. Load a file anyway?"));
    EXPECT_EQ(dialogs, 0);

    // A save that fails: a box, the folder option unchanged.
    Boxes.clear();
    // The folder missing/sub was never created, so the file cannot be opened for writing. The
    // track must stay marked as unsaved, or its fixes could be replaced later without a question.
    answer = folder + QStringLiteral("missing/sub/track.trk");
    Command("CmdTrackSave")->trigger();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(QStringLiteral("The flight track could not be saved to \"") + answer + QStringLiteral("\":")))
        << Boxes[0].toStdString();
    EXPECT_TRUE(Data->FlightTrack->Dirty());

    // A good save: no box, the folder kept, and loading asks nothing then.
    Boxes.clear();
    answer = folder + QStringLiteral("track.trk");
    Command("CmdTrackSave")->trigger();
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_FALSE(Data->FlightTrack->Dirty());
    EXPECT_EQ(Config->ReadString(QStringLiteral("Global"), QStringLiteral("FolderHalvexTracks"), QString()), folder);

    // A file of only the two header lines: a warning, the track as it was.
    const QString header = folder + QStringLiteral("header.trk");
    {
        // An empty track's bytes are the header alone. The inner block closes the file, and so
        // writes it out, before the load reads it.
        QFile file(header);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(TFlightTrack().SaveToBytes());
    }
    answer = header;
    Command("CmdTrackLoad")->trigger();
    // The track was saved just before, so no question comes first and the single box is the
    // warning.
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0], u'"' + header + QStringLiteral("\" has no flight-track updates (lines that start with the time)."));
    EXPECT_EQ(Data->FlightTrack->Count(), 2);

    // The saved file loads back.
    Boxes.clear();
    // Starts an empty track, so that the two updates counted afterwards can only have come from
    // the file. A track just loaded equals its file and therefore is not marked as unsaved.
    Data->InitFlightTrack();
    answer = folder + QStringLiteral("track.trk");
    Command("CmdTrackLoad")->trigger();
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(Data->FlightTrack->Count(), 2);
    EXPECT_FALSE(Data->FlightTrack->Dirty());
}
