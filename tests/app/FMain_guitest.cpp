// The program's start-up and close, run in the test process as the main block
// runs them: the data modules, a splash, the main window with its own data
// folder, and the navigation database loaded on the loader thread.
#include "MainWindowTest.h"
#include "app/FMain.h"

#include "common/TestSupport.h"
#include "common/ZipMembers.h"
#include "dialogs/MMain.h"
#include "app/UApplication.h"
#include "app/USplash.h"
#include "components/ColorPicker.h"
#include "components/ColorPicker_Dialog.h"
#include "components/FDlgBase.h"
#include "components/UToggleCaptions.h"
#include "dialogs/FAreaList.h"
#include "dialogs/FBookmarkList.h"
#include "dialogs/FBookmarkProps.h"
#include "dialogs/FMapData.h"
#include "dialogs/UMainWindowServices.h"
#include "foundation/CorZip.h"
#include "foundation/UAppFolder.h"
#include "foundation/UConfig.h"
#include "foundation/UExceptions.h"
#include "foundation/ULogger.h"
#include "mapdata/ULayerFiles.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataFile.h"
#include "mapdata/UMapDataFileLayers.h"
#include "mapdata/UMapDataLayerSet.h"
#include "mapdata/UBookmarks.h"
#include "mapdata/UMapDataSets.h"
#include "globe/URasterTileView.h"
#include "platform/UMessages.h"
#include "navdb/UAviationMapData.h"
#include "RegistryDump.h"
#include "navdb/UFlightInfoRegions.h"
#include "navdb/UNavData.h"
#include "navdb/UNavDataLock.h"
#include "mapdata/UMapFonts.h"
#include "livedata/UOnlineNetworks.h"
#include "livedata/USimConnect.h"

#include <GL/gl.h>

#include <QApplication>
#include <QTreeWidget>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// A property window whose edit box the user typed into, for the close
// query: its OK button is the default one and counts how often it applied.
class TEditedWindow : public TFormBaseDialog
{
public:
    // The window must be shown before the key is typed, because the simulated key press is what
    // makes it count as edited. The close-query test asserts Edited() straight after construction,
    // with no event loop in between.
    explicit TEditedWindow(const QString& ACaption)
    {
        setWindowTitle(ACaption);
        auto* edit = new QLineEdit(this);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        // There is no layout here, and child widgets start at (0, 0). Without the move the button
        // would lie on top of the edit box.
        ok->move(0, 30);
        ok->setDefault(true);
        SetButtonModalResult(ok, mrOk);
        // The handler raises the count through the shared pointer. A test that copied Applied
        // beforehand can therefore still read the result after OK has closed the window and the
        // window has been deleted.
        OnClick(ok, [this] { ++*Applied; });
        ShowModeless();
        QTest::keyClicks(edit, QStringLiteral("x"));
    }
    // Outlives the window, which deletes itself when OK closes it.
    std::shared_ptr<int> Applied = std::make_shared<int>(0);
};

// A square area of a FIR layer, in 1e-7 degrees.
TMapFeature SquareArea(double ALat, double ALon, double ASize)
{
    // The lambda turns degrees into whole units: 47 becomes 470000000 and -90 becomes -900000000.
    // A qint32 reaches 2147483647, about 214.7 degrees, so latitudes and longitudes up to 180 fit
    // without overflow.
    auto p = [](double ALat2, double ALon2) { return TMapPoint{qint32(qRound(ALat2 * 1e7)), qint32(qRound(ALon2 * 1e7))}; };
    // ALat and ALon name the south-west corner, and the path runs from there to the south-east,
    // north-east and north-west. SquareArea(47, 8, 3) gives (47, 8), (47, 11), (50, 11), (50, 8);
    // the first corner is not repeated at the end. Tests that look up an area by position depend
    // on these bounds.
    return TMapFeature{{TMapPath{true, {p(ALat, ALon), p(ALat, ALon + ASize), p(ALat + ASize, ALon + ASize),
                                        p(ALat + ASize, ALon)}}}};
}

// The airport record of the fixture databases.
INodePtr FrankfurtAirport()
{
    // Two tests build their databases on this record: the one that reads a fixture database, and
    // those that go through WriteSmallDatabase. The first centres the map near it at (50, 8.5).
    const INodePtr airport = NewNode(QStringLiteral("Airport"), ntElement);
    airport->SetAttr(u"ID", QStringLiteral("EDDF"));
    airport->SetAttr(u"Lat", QStringLiteral("50.033"));
    airport->SetAttr(u"Lon", QStringLiteral("8.570"));
    return airport;
}

} // namespace

// Runs the whole life of the program with no prepared configuration and checks it in three ways:
// by the boxes and splash steps, by the pixels of the first picture, and by the order of the log
// lines after the close.
TEST_F(MainWindowTest, StartsUpAndEndsAsTheLogSays)
{
    Start();
    // Ready does not mean that a file was read. With the database missing, the compile step still
    // runs, on data without a file, and the log markers below expect its line after the error
    // line.
    ASSERT_TRUE(Form->NavDataReady());
    // The default database is not there: the box names it, and the start-up goes on.
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(QStringLiteral("Nav database file \""))) << Boxes[0].toStdString();
    EXPECT_TRUE(Boxes[0].endsWith(QStringLiteral("\" not found."))) << Boxes[0].toStdString();
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Halvex 2.0"));
    EXPECT_FALSE(Form->Aviation().AviationPackCarried()) << "a new user has no older settings";

    // The error box closed the splash at 86 %: no later step reaches it.
    EXPECT_EQ(Percents.last(), 86);
    EXPECT_FALSE(SplashActive());

    // The started window: the textured globe fills the middle, the corners
    // show the background.
    const QImage picture = Form->MapCtrl()->grabFramebuffer();
    // A null picture has no pixels to compare, so the test stops here and does not go on to read
    // colours from it.
    ASSERT_FALSE(picture.isNull());
    const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    const QColor corner = picture.pixelColor(2, 2);
    EXPECT_NE(centre, corner);
    // Counts samples on a grid of 8 pixels over the middle half of the picture in both directions.
    // A picture of 800 x 600 gives 50 columns and 38 rows, 1900 samples, of which more than 100
    // must differ from the corner. One differing centre pixel alone would not show that the globe
    // fills the middle.
    int differentFromCorner = 0;
    for (int y = picture.height() / 4; y < picture.height() * 3 / 4; y += 8)
        for (int x = picture.width() / 4; x < picture.width() * 3 / 4; x += 8)
            differentFromCorner += picture.pixelColor(x, y) != corner;
    EXPECT_GT(differentFromCorner, 100);

    // The close comes before the log is read, because the last markers looked for below are
    // written while the program shuts down.
    Close();
    const QStringList lines = LogLines();
    // Without a texture archive the day picture comes from the program's Data folder.
    EXPECT_GE(Find(lines, QStringLiteral("The day globe texture was loaded in ")), 0);
    // A new user's map comes from the shipped project, and the layer files it lists are all shipped.
    EXPECT_GE(Find(lines, QStringLiteral("The new configuration has the map of the shipped project \"")), 0);
    const QStringList unread = lines.filter(QStringLiteral("could not be read"));
    EXPECT_TRUE(unread.isEmpty()) << unread.join(u'\n').toStdString();
    // Index of the line where the last marker was found. Each search resumes at that same line and
    // not after it, so two markers may share a line but none may come in an earlier one. A marker
    // that is not found leaves the index as it was, so one miss is reported alone and the later
    // markers are still checked in order.
    int at = 0;
    for (const char* marker :
         {"LOG START:", " 2.0 started at ", "Executable: ", "User \"", "Halvex 2.0 main window initialization complete.",
          "@@@ END Main Window Create", "Displaying the main window...", "Main window displayed.",
          "Map-control created. Initializing...", "OpenGL Vendor: ", "Attempting to load map data from internal resources...",
          " nodes loaded.", "Map data loaded from internal resources.", "WARNING: There are no FIRs",
          "ERROR: Nav database file \"", "Nav data successfully compiled (", "### Application is up and running at ",
          "@@@ SHUTTING DOWN", "Main window gracefully finalized.", "THE END."})
    {
        const int found = Find(lines, QString::fromLatin1(marker), at);
        EXPECT_GE(found, 0) << marker;
        if (found >= 0)
            at = found;
    }
}

TEST_F(MainWindowTest, ReadsAFixtureDatabaseAndAnswersItsMessages)
{
    // A database of one airport and one alert, written by the database module.
    const QString file = testsupport::TempFolder() + QStringLiteral("/fixture.navdb.zip");
    {
        // The writer lives in a block of its own and is gone before the program starts. What the
        // test later finds in NavData has therefore come through the file.
        TNavData fixture;
        fixture.AddAirport(FrankfurtAirport());
        fixture.SaveDatabase(file);
    }
    // The name given to WriteConfig must be the one given to Start below, since it selects the
    // configuration file. With another name the start would not see this database.
    WriteConfig(QStringLiteral("fixture"), [&file](TConfig& AConfig) {
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), file);
    });
    Start(QStringLiteral("fixture"));
    ASSERT_TRUE(Form->NavDataReady());
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    // The splash's steps, never falling; the FIR step is left out (no firs.mapdata).
    for (int i = 1; i < Percents.size(); ++i)
        EXPECT_GE(Percents[i], Percents[i - 1]) << i;
    // Step 84 belongs to the loading of the FIRs; the test that lists a FIR file expects it to be
    // there.
    EXPECT_FALSE(Percents.contains(84));
    for (const int step : {10, 14, 18, 72, 80, 86, 92, 97, 100})
        EXPECT_TRUE(Percents.contains(step)) << step;
    // NavData is the program's own database object, not the fixture written above: the one airport
    // shows that the file was read back.
    EXPECT_EQ(NavData->DB_Airports->GetNodeList()->GetCount(), 1);
    const QStringList lines = LogLines();
    EXPECT_GE(Find(lines, QStringLiteral("Loading nav data from \"") + file + QStringLiteral("\".")), 0);
    EXPECT_GE(Find(lines, QStringLiteral("  1 airports.")), 0);
    // A database of airports alone is drawn: its aviation file is written
    // with the airport and opened.
    const QString aviation = Form->Aviation().AviationFileName();
    ASSERT_GE(Find(lines, u'"' + aviation + QStringLiteral("\" written: 1 airports")), 0);
    EXPECT_EQ(ReadMapDataFile(aviation).Layers.at(alAirports).FeatureCount(), 1);
    EXPECT_GE(Form->Layers().MapDataLayers()->IndexOfFile(aviation), 0);

    // UM_CENTERMAP: a position sent by value moves the map; 0 changes nothing.
    const TLatLon target = MakeLatLon(50, 8.5);
    // The message carries the address of a local variable. That works because the handler has
    // moved the map by the time SendMessage returns, as the checks right below show. A message
    // that is handled later would have to own its position.
    SendMessage(Form.get(), UM_CENTERMAP, WPARAM(&target));
    EXPECT_NEAR(Form->MapCtrl()->MapCenter().Latitude, 50, 1e-6);
    EXPECT_NEAR(Form->MapCtrl()->MapCenter().Longitude, 8.5, 1e-6);
    // A null pointer is a valid message here and must leave the centre where the message before it
    // put it.
    SendMessage(Form.get(), UM_CENTERMAP, 0);
    EXPECT_NEAR(Form->MapCtrl()->MapCenter().Latitude, 50, 1e-6);

    // UM_ALERTDELETE: an index that names no alert is ignored.
    NavData->DB_Alerts->GetNodeList()->AddNew(QStringLiteral("Alert"), ntElement);
    // One alert was added, so 0 is the only index that names one. 1 lies just past the end, and -1
    // passes through the cast to the message parameter; both must leave the count at 1 before 0
    // brings it to 0.
    SendMessage(Form.get(), UM_ALERTDELETE, 1);
    SendMessage(Form.get(), UM_ALERTDELETE, WPARAM(-1));
    EXPECT_EQ(NavData->DB_Alerts->GetNodeList()->GetCount(), 1);
    SendMessage(Form.get(), UM_ALERTDELETE, 0);
    EXPECT_EQ(NavData->DB_Alerts->GetNodeList()->GetCount(), 0);
}

// With LoadNavData off the start-up has no database step. The test proves an absence: no
// readiness, no box, no "up and running" line and no step 86, which the start-ups with that option
// on do report.
TEST_F(MainWindowTest, WithoutDatabaseLoadingTheStartUpEndsAfterTheStaticData)
{
    WriteConfig(QStringLiteral("nonav"), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
    });
    Start(QStringLiteral("nonav"));
    EXPECT_FALSE(SplashActive());
    // Lets the event loop run for a while, so that a load started by mistake would have time to
    // show itself before the checks below.
    QTest::qWait(200);
    EXPECT_FALSE(Form->NavDataReady());
    EXPECT_TRUE(Boxes.isEmpty());
    EXPECT_EQ(Find(LogLines(), QStringLiteral("### Application is up and running")), -1);
    EXPECT_FALSE(Percents.contains(86));
}

TEST_F(MainWindowTest, AStoredPlacementLargerThanTheScreenIsFittedOnIt)
{
    // The shipped default places a 2237 x 1741 window at (845, 82): on a
    // smaller screen the window opens maximised, its title bar and frame on
    // the screen's work area (beside a window manager, which has framed the
    // window once the start-up has ended).
    Start(QStringLiteral("newuser"));
    // The area is taken from the window's own screen after the start, not from the primary one,
    // since these can differ when there are several screens.
    const QRect area = Form->screen()->availableGeometry();
    EXPECT_TRUE(Form->isMaximized());
    EXPECT_TRUE(area.contains(Form->geometry())) << Form->geometry().width() << "x" << Form->geometry().height();
    const QRect frame = Form->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();

    // Restored, it is smaller than the work area, with room for its frame.
    Form->showNormal();
    // The condition is polled and not checked once, because a window manager can carry out the
    // restore after showNormal has returned. The strict comparisons leave room for the frame, and
    // the frame as a whole must lie in the work area.
    const auto restored = [&] {
        return !Form->isMaximized() && Form->width() < area.width() && Form->height() < area.height() &&
               area.contains(Form->frameGeometry());
    };
    ASSERT_TRUE(QTest::qWaitFor(restored))
        << Form->frameGeometry().x() << "," << Form->frameGeometry().y() << " " << Form->frameGeometry().width()
        << "x" << Form->frameGeometry().height() << " on " << area.width() << "x" << area.height();
}

// A window closed maximised comes back maximised, also beside a window
// manager, and the closes keep its normal placement.
TEST_F(MainWindowTest, TheWindowComesBackWhereItWas)
{
    // All the starts and closes of this test share one configuration, so each start reads what the
    // close before it stored.
    const QString name = QStringLiteral("placement");
    // A placement that fits the screen, a laptop's too.
    const int height = std::min(700, QGuiApplication::primaryScreen()->availableGeometry().height() - 200);
    // With 768 usable lines the height is min(700, 568) = 568 and the window ends at 130 + 568 =
    // 698, which leaves 70 lines for the frame. With 1080 usable lines it is 700.
    const QRect placed(120, 130, 900, height);
    // WriteConfig serves here for reading. The defaults can never match: -1 for the numbers and,
    // for Maximized, the opposite of the expected value. A key that was not stored therefore fails
    // the check and cannot pass by its default.
    const auto expectStored = [&name, height](bool AMaximized) {
        WriteConfig(name, [AMaximized, height](TConfig& AConfig) {
            EXPECT_EQ(AConfig.ReadInt(QStringLiteral("MainForm"), QStringLiteral("Left"), -1), 120);
            EXPECT_EQ(AConfig.ReadInt(QStringLiteral("MainForm"), QStringLiteral("Top"), -1), 130);
            EXPECT_EQ(AConfig.ReadInt(QStringLiteral("MainForm"), QStringLiteral("Width"), -1), 900);
            EXPECT_EQ(AConfig.ReadInt(QStringLiteral("MainForm"), QStringLiteral("Height"), -1), height);
            EXPECT_EQ(AConfig.ReadBool(QStringLiteral("MainForm"), QStringLiteral("Maximized"), !AMaximized),
                      AMaximized);
        });
    };
    Start(name);
    Form->showNormal();
    Form->setGeometry(placed);
    // The close stores the geometry that the window has at that moment, so the test first waits
    // until the window system has applied the one asked for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->geometry() == placed; }))
        << Form->geometry().x() << "," << Form->geometry().y() << " " << Form->geometry().width() << "x" << Form->geometry().height();
    Close();
    // The placement read for the splash adds nothing to the configuration.
    expectStored(false);

    Start(name);
    EXPECT_EQ(Form->geometry(), placed);
    EXPECT_FALSE(Form->isMaximized());
    Form->setWindowState(Qt::WindowMaximized);
    // As above, the state must have arrived before the close, or the window would be stored as not
    // maximised.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->isMaximized(); }));
    Close();
    // The same four numbers are expected as after the first close: the size of the maximised
    // window must not replace the normal placement.
    expectStored(true);

    // Twice: a window that lost its maximised state at the start stores the
    // size it had as its normal placement at the next close.
    for (int i = 0; i < 2; ++i)
    {
        Start(name);
        EXPECT_TRUE(Form->isMaximized()) << "start " << i;
        // The first round closes the window and the second leaves it open, because the restore
        // after the loop works on the window of the second start.
        if (i == 0)
            Close();
    }
    expectStored(true);
    Form->setWindowState(Qt::WindowNoState);
    // The normal placement was last set two closes ago. Getting it back exactly shows that it went
    // through both maximised closes and the starts between them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->geometry() == placed; }))
        << Form->geometry().x() << "," << Form->geometry().y() << " " << Form->geometry().width() << "x" << Form->geometry().height();
}

TEST_F(MainWindowTest, TheLogoFillsTheClientAreaUntilTheMapCoversIt)
{
    struct TCase
    {
        QSize Client;
        QRect Picture;
    };
    // The picture takes the width less 40 % and 2/9 of that as its height, centred in whole
    // numbers. For 1000 x 700 that is 600 wide, 133.3 rounded to 133 high, at ((1000 - 600) / 2,
    // (700 - 133) / 2) = (200, 283). For 800 x 600 it is 480 wide, 106.7 rounded to 107 high, at
    // (160, 246). An empty client area gives an empty picture.
    const TCase cases[] = {
        {QSize(1000, 700), QRect(200, 283, 600, 133)},
        {QSize(800, 600), QRect(160, 246, 480, 107)},
        // 7 - 7 x 40 / 100 in whole numbers is 5; 5 x 2 / 9 rounds to 1.
        {QSize(7, 5), QRect(1, 2, 5, 1)},
        {QSize(0, 0), QRect(0, 0, 0, 0)},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TFormMain::SplashPictureRect(c.Client), c.Picture) << c.Client.width() << " x " << c.Client.height();

    WriteConfig(QStringLiteral("logo"),
                [](TConfig& AConfig) { AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false); });
    // The window is constructed directly and not through Start, so that it can be looked at in the
    // state before the map control exists, when the logo is still the central widget.
    Form = std::make_unique<TFormMain>(QStringLiteral("logo"));
    ASSERT_NE(Form->centralWidget(), nullptr);
    EXPECT_EQ(Form->centralWidget()->objectName(), QStringLiteral("Splash"));
    // The first window goes before Start makes another one, so that two main windows never exist
    // together.
    Form.reset();
    Start(QStringLiteral("logo"));
    // The map has taken the logo's place as central widget, and the lookup below shows that the
    // logo widget is gone and not just hidden behind it.
    EXPECT_EQ(Form->centralWidget(), Form->MapCtrl());
    EXPECT_EQ(Form->findChild<QWidget*>(QStringLiteral("Splash")), nullptr);
}

TEST_F(MainWindowTest, TwoEditedWindowsAskTwiceAndCancelKeepsItRunning)
{
    Form = std::make_unique<TFormMain>();
    // QPointer turns null by itself when its window is deleted, which happens below to the one
    // whose edits are applied. A plain pointer would be left dangling.
    QPointer<TEditedWindow> first = new TEditedWindow(QStringLiteral("Airport EDDF"));
    QPointer<TEditedWindow> second = new TEditedWindow(QStringLiteral("VOR FFM"));
    ASSERT_TRUE(first->Edited() && second->Edited());
    // The counts are copied while both windows exist. After the close query one window may be
    // gone, and its Applied member with it.
    const std::shared_ptr<int> firstApplied = first->Applied, secondApplied = second->Applied;
    // The close query finds its windows in this table. The real entries are keyed by the record
    // shown; these windows have none, so their own addresses serve as distinct keys.
    Form->Records().FPropertyWindows.insert(first.data(), first.data());
    Form->Records().FPropertyWindows.insert(second.data(), second.data());
    // One answer for each box, in order: the first window applies its edits and the second
    // question is cancelled. Which window is asked first is left open, so the checks add up both
    // counts and expect 1 in total.
    Answers = {QMessageBox::Yes, QMessageBox::Cancel};
    EXPECT_FALSE(Form->FormCloseQuery());
    ASSERT_EQ(Boxes.size(), 2);
    EXPECT_EQ(*firstApplied + *secondApplied, 1);
    // The window that applied its edits closed, and is gone once the event
    // loop has deleted it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The deletion is deferred and no event loop runs in this test, so the pending deletions had
    // to be sent by hand before the pointers are counted.
    EXPECT_EQ(int(first.isNull()) + int(second.isNull()), 1);
    for (const QString& box : Boxes)
        EXPECT_TRUE(box.startsWith(QStringLiteral("Apply the changes in the window \""))) << box.toStdString();

    // Once nothing waits, the close goes on, also when the settings cannot be
    // saved; the user is told so.
    Answers = {QMessageBox::No};
    // No folder can be created under /proc, so saving is bound to fail, whatever rights the test
    // runs with. The box count of 4 is made of the two earlier questions, the one for the window
    // still edited, answered No, and the warning about the settings.
    Config->SetFileName(QStringLiteral("/proc/halvex-test/none.config"));
    EXPECT_TRUE(Form->FormCloseQuery());
    ASSERT_EQ(Boxes.size(), 4);
    EXPECT_TRUE(Boxes[3].startsWith(QStringLiteral("The settings of this session could not be saved"))) << Boxes[3].toStdString();
    EXPECT_GE(Find(LogLines(), QStringLiteral("WARNING: The window and layer settings could not be saved: ")), 0);
    // A pointer whose window is already gone is null, and deleting null does nothing, so both can
    // be deleted without asking which one is left.
    delete first.data();
    delete second.data();
}

TEST_F(MainWindowTest, AnExceptionOfAnEventHandlerIsLoggedAndTheProgramGoesOn)
{
    Form = std::make_unique<TFormMain>();
    // DeliverGuarded passes the handler's own result on and turns an exception into false. The
    // test tries an exception type of the program, a handler that succeeds in between, and a
    // standard exception. Each of the two exceptions must appear in the log with its type name and
    // its message.
    EXPECT_FALSE(THalvexApplication::DeliverGuarded(
        []() -> bool { throw EConvertError(QStringLiteral("'x' is not a valid floating point value")); }));
    EXPECT_FALSE(SplashActive());
    EXPECT_TRUE(THalvexApplication::DeliverGuarded([] { return true; }));
    EXPECT_FALSE(THalvexApplication::DeliverGuarded([]() -> bool { throw std::runtime_error("disk full"); }));
    EXPECT_GE(Find(LogLines(), QStringLiteral("*** UNHANDLED EXCEPTION: std::runtime_error with message: disk full")), 0);
    EXPECT_GE(Find(LogLines(), QStringLiteral("*** UNHANDLED EXCEPTION: EConvertError with message: 'x' is not a "
                                              "valid floating point value")),
              0);
}

TEST_F(MainWindowTest, AnOlderConfigurationsNavigationLayersAreCarriedAtStartUp)
{
    // The user's file as an older release wrote it.
    const QString fileName = TConfig::UserConfigFileName(QStringLiteral("older"));
    // QFile::copy creates no folders and does not overwrite. The configuration folder must
    // therefore exist first, and the assertion below would also catch a file already there.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    ASSERT_TRUE(QFile::copy(testsupport::FixturePath(QStringLiteral("mapdata/carry/navigation.config")), fileName));
    // This changes the file copied above, which bears the same configuration name; the older
    // release's settings stay in it beside the new option.
    WriteConfig(QStringLiteral("older"), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
    });

    Start(QStringLiteral("older"));
    EXPECT_TRUE(Form->Aviation().AviationPackCarried());
    EXPECT_GE(Find(LogLines(), QStringLiteral("The settings of the layer nav.vors went to the layer of aviation.mapdata "
                                              "(map.aviation.vors), once: Global/map.aviation.vors.OutlineColor")),
              0);
    // The carried settings reach the file when the window closes, so the file is read only after
    // that.
    Close();

    // The old keys are gone from the saved file, and a second start finds nothing to carry.
    TConfig saved;
    // A separate TConfig reads the file from disk. The program's own object could still hold
    // values that were never saved.
    saved.LoadFromFile(fileName);
    EXPECT_EQ(saved.ReadString(QStringLiteral("Global"), QStringLiteral("map.aviation.vors.OutlineColor"), QString()),
              QStringLiteral("red"));
    // The default text "gone" comes back only when the key is missing, which tells a removed key
    // from one that is still there with a value.
    EXPECT_EQ(saved.ReadString(QStringLiteral("Global"), QStringLiteral("VORRadius"), QStringLiteral("gone")),
              QStringLiteral("gone"));
    Start(QStringLiteral("older"));
    // The carry depends on finding old keys. The first close saved the file without them, so the
    // second start has nothing to do, and values the user sets later under the new keys are not
    // overwritten.
    EXPECT_FALSE(Form->Aviation().AviationPackCarried());
}

TEST_F(MainWindowTest, LoadsTheFIRsOfTheListedFileOnce)
{
    // The user lists a FIR file of their own (no FIR file is shipped); it
    // lies in the configuration folder.
    TMapDataLayer layer;
    layer.Folder = QStringLiteral("europe");
    layer.HasGeometry = layer.HasTable = true;
    layer.Table.Columns = {QStringLiteral("id"), QStringLiteral("name")};
    // Table rows belong to the features by position: EDMM is the square from (47, 8) to (50, 11),
    // LFFF the one from (43, -1) to (48, 4). The number and order of the rows set below must
    // follow this list.
    layer.Features = {SquareArea(47, 8, 3), SquareArea(43, -1, 5)};
    layer.Table.SetRows({{QStringLiteral("EDMM"), QStringLiteral("Munich")}, {QStringLiteral("LFFF"), QStringLiteral("Paris")}});
    TMapDataFile file;
    file.Metadata.Put(dcTitle, QStringLiteral("Flight information regions"));
    file.Layers = {layer};
    const QString name = UserDataFolder() + QStringLiteral("firs.mapdata");
    WriteMapDataFile(name, file);
    WriteConfig(QStringLiteral("firs"), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
        AConfig.WriteInt(QStringLiteral("LayerFiles"), QStringLiteral("Count"), 1);
        // The list holds the bare file name and the file lies in the user's data folder. That
        // FIRSource() equals the full path below shows that a bare name is looked up there.
        AConfig.WriteString(QStringLiteral("LayerFiles"), QStringLiteral("File1"), QStringLiteral("firs.mapdata"));
    });

    Start(QStringLiteral("firs"));
    EXPECT_TRUE(Percents.contains(84));
    ASSERT_NE(FIRList, nullptr);
    EXPECT_EQ(FIRList->Count(), 2);
    EXPECT_EQ(Form->StaticData().FIRSource(), name);
    const QStringList lines = LogLines();
    EXPECT_GE(Find(lines, QStringLiteral("  2 FIRs (2 boundaries in 1 layers) loaded from \"") + name + u'"'), 0);
    EXPECT_EQ(Find(lines, QStringLiteral("There are no FIRs")), -1);

    // The same file again: nothing changes, nothing is logged.
    Form->StaticData().LoadFIRs();
    // Comparing the number of log lines catches a second load even when it would end with the same
    // two FIRs.
    EXPECT_EQ(LogLines().size(), lines.size());
    EXPECT_EQ(FIRList->Count(), 2);

    // Their display lists are made on first use, in the map's context.
    Form->MapCtrl()->makeCurrent();
    Form->StaticData().CallFIRList(0, 0);
    Form->StaticData().CallFIRList(1, 1);
    // The second argument is the index of the FIR. With two FIRs loaded, 7 is past the end and the
    // call must pass over it.
    Form->StaticData().CallFIRList(0, 7); // no such FIR

    // The labels are drawn with the glyphs of their layer's font (the list
    // base their display list sets), and made anew when that font changes.
    TLayer* labels = Form->Layers().LayerRegistry()->Find(QStringLiteral("net.firs.labels"));
    ASSERT_NE(labels, nullptr);
    // Tells which font the label list draws with. The base is set to 0 first, so a value found
    // afterwards must come from the list that was called: the list base is state of the context
    // and stays after the call. The initial -1 would remain if the query wrote nothing.
    const auto labelListBase = [this] {
        glListBase(0);
        Form->StaticData().CallFIRList(1, 1);
        GLint base = -1;
        glGetIntegerv(GL_LIST_BASE, &base);
        return quint32(base);
    };
    EXPECT_EQ(labelListBase(), Form->MapCtrl()->FontList(labels->MainFont()));
    // The first comparison alone would also hold if the layer used the map's default font. This
    // one makes sure that the two fonts have different glyph lists, so that the test can tell them
    // apart.
    EXPECT_NE(labelListBase(), Form->MapCtrl()->FontList(DefaultMapFont));
    // The number of the compiled list is kept to show that a new font leads to a new list. An old
    // list would go on setting the old font's base, since the commands in a compiled list are
    // fixed.
    const quint32 before = Form->StaticData().CompiledFIRList(1, 1);
    labels->SetMainFont(TMapFont{QStringLiteral("DejaVu Serif"), 17, false, true});
    // The call inside labelListBase is the first use after the font change, and with it the label
    // list is made anew; nothing else asks for that here.
    EXPECT_EQ(labelListBase(), Form->MapCtrl()->FontList(labels->MainFont()));
    EXPECT_EQ(labelListBase(), Form->Layers().LayerFontList(labels));
    EXPECT_NE(Form->StaticData().CompiledFIRList(1, 1), before);
    Form->MapCtrl()->doneCurrent();
    Form->StaticData().FreeFIRLists();
}

// ---------------------------------------------------------------------------
// The layer registry of the main window

namespace {

// Counts the messages AMsg posted to the watched object.
class TMessageCounter : public QObject
{
public:
    // Meant to be installed as an event filter on the window that receives the messages. It counts
    // just the one message number given here and ignores other messages and events.
    explicit TMessageCounter(unsigned AMsg) : FMsg(AMsg) {}
    int Count = 0;

protected:
    // Returns false in every case, so the watched window still receives and handles the message:
    // counting does not change what is counted. The event type is tested before the cast, which
    // would be invalid for an event of another class.
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() == TMessageEvent::EventType() && static_cast<TMessageEvent*>(AEvent)->Msg == FMsg)
            ++Count;
        return false;
    }

private:
    unsigned FMsg;
};

} // namespace

TEST_F(MainWindowTest, TheLayerRegistryHoldsTheBuiltInTree)
{
    WriteConfig(QStringLiteral("registry"), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
        // Only the built-in layers: no layer file.
        AConfig.WriteInt(QStringLiteral("LayerFiles"), QStringLiteral("Count"), 0);
        // The empty list above is not enough, since a start adds shipped files that the
        // configuration does not know yet. Naming them all as already added, separated by "|",
        // keeps the list empty.
        AConfig.WriteString(QStringLiteral("LayerFiles"), QStringLiteral("ShippedAdded"),
                            ShippedLayerFiles().join(u'|'));
    });
    Start(QStringLiteral("registry"));
    const QString dump = RegistryDump(*Form->Layers().LayerRegistry());
    const QString golden = testsupport::FixturePath(QStringLiteral("app/layer-registry.txt"));
    QFile file(golden);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << golden.toStdString();
    const QString expected = QString::fromUtf8(file.readAll());
    // The comparison covers the whole text at once. On a difference the actual dump is written to
    // the temporary folder, where it can be compared with the fixture or take its place after a
    // wanted change. The failure is reported also when that file cannot be written.
    if (dump != expected)
    {
        QDir().mkpath(QDir::tempPath() + QStringLiteral("/halvex-image-diffs"));
        QFile actual(QDir::tempPath() + QStringLiteral("/halvex-image-diffs/layer-registry.actual.txt"));
        if (actual.open(QIODevice::WriteOnly))
            actual.write(dump.toUtf8());
        ADD_FAILURE() << "the registry differs from " << golden.toStdString() << "; it is written to "
                      << actual.fileName().toStdString();
    }
}

TEST_F(MainWindowTest, TheMapAsksTheLayersWhichOfItsPartsItDraws)
{
    // The three options are set apart on purpose: night shading and tiles on, terminator off. Each
    // layer below must show the value of its own option, which layers that all followed one switch
    // could not do.
    WriteConfig(QStringLiteral("parts"), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("NightShading"), true);
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("NightTerminator"), false);
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("OSMTiles"), true);
    });
    Start(QStringLiteral("parts"));
    TLayerRegistry& registry = *Form->Layers().LayerRegistry();
    TWorldMapGL& map = *Form->MapCtrl();
    // Nothing in "Layers" about them: the charts are off, borders and bookmarks
    // on, the night, terminator and tiles follow their own options.
    for (const char* key : {"charts.sectional", "charts.terminal", "charts.ifrlow", "charts.ifrhigh"})
        EXPECT_FALSE(registry.Find(QString::fromLatin1(key))->Visible()) << key;
    EXPECT_TRUE(registry.Find(QStringLiteral("base.countries"))->Visible());
    EXPECT_TRUE(registry.Find(QStringLiteral("base.bookmarks"))->Visible());
    EXPECT_TRUE(registry.Find(QStringLiteral("base.night"))->Visible());
    EXPECT_FALSE(registry.Find(QStringLiteral("base.night.terminator"))->Visible());
    EXPECT_TRUE(registry.Find(QStringLiteral("base.osm"))->Visible());

    // One question to the layers: with the map at this zoom and the master layer on or off, is
    // this part drawn?
    struct TRow
    {
        int Zoom;
        bool MapOn;
        TMapPart Part;
        bool Drawn;
    };
    // The rows come in pairs around the limits. The borders are drawn at 0 and not at -1, the
    // tiles at 12 and not at 11. The terminator stays off at a zoom where the other parts show,
    // because its option is off.
    const TRow rows[] = {
        {0, true, mpCountries, true},    {-1, true, mpCountries, false}, {12, true, mpOSMTiles, true},
        {11, true, mpOSMTiles, false},   {5, true, mpCoastlines, true},  {5, true, mpCenter, true},
        {5, true, mpBookmarks, true},    {5, true, mpNightShade, true},  {5, true, mpTerminator, false},
        {5, true, mpSurface, true},      {5, true, mpMapGroup, true},    {5, true, mpFleetUnits, true},
        // The map's master off: its layers go, the globe's stay.
        {12, false, mpCountries, false}, {12, false, mpOSMTiles, false}, {5, false, mpCoastlines, false},
        {5, false, mpCenter, false},     {5, false, mpBookmarks, false}, {5, false, mpMapGroup, false},
        {5, false, mpSurface, true},     {5, false, mpNightShade, true},
    };
    // Each row sets both the master and the zoom, so no row depends on the one before it. The last
    // rows leave the master off, and the check of the map command at the end of the test relies on
    // that.
    for (const TRow& row : rows)
    {
        registry.Find(QStringLiteral("base.map"))->SetVisible(row.MapOn);
        map.SetZoom(row.Zoom);
        EXPECT_EQ(Form->Layers().MapPartDrawn(map, row.Part), row.Drawn)
            << "part " << int(row.Part) << " at zoom " << row.Zoom << (row.MapOn ? "" : " without the map");
    }
    // Labels of the centre controllers from level 8.03 on.
    const TLayer* labels = registry.Find(QStringLiteral("net.ctr.labels"));
    // The two levels lie on either side of 8.03 and avoid the limit itself, where the rounding of
    // a floating-point number could decide the result.
    EXPECT_FALSE(labels->Drawn(8.02));
    EXPECT_TRUE(labels->Drawn(8.04));
    // The Map menu's command is the master's switch.
    EXPECT_FALSE(Form->Command(QStringLiteral("CmdShowMap"))->isChecked());
}

TEST_F(MainWindowTest, AColorChangeAppliesTheOptionsOnce)
{
    WriteConfig(QStringLiteral("color"),
                [](TConfig& AConfig) { AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false); });
    Start(QStringLiteral("color"));
    TMessageCounter counter(UM_APPLYNEWOPTIONS);
    // The filter is installed after the start, so the messages of the start-up itself are not
    // counted.
    Form->installEventFilter(&counter);
    Form->Layers().LayerRegistry()->Find(QStringLiteral("base.coastlines"))->SetMainColor(0xFF123456);
    // The message is posted and not sent, so it arrives only once the event loop runs. Without the
    // wait the count would still be 0, and a second message could go unnoticed.
    QTest::qWait(50);
    Form->removeEventFilter(&counter);
    EXPECT_EQ(counter.Count, 1);
}

TEST_F(MainWindowTest, FilesOfOtherKindsAreNamedAndNothingIsOpened)
{
    WriteConfig(QStringLiteral("kinds"),
                [](TConfig& AConfig) { AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false); });
    Start(QStringLiteral("kinds"));
    // The list of files and the number of layers are taken before the call. Both must be the same
    // after it, since a refused file may leave nothing behind.
    const QStringList listed = ListedLayerFiles();
    const int layers = Form->Layers().LayerRegistry()->LayerCount();
    const QString message =
        Form->Layers().OpenLayerFiles({QStringLiteral("/data/zones.areas"), QStringLiteral("/data/notes.xyz")});
    EXPECT_TRUE(message.contains(QStringLiteral("not of a kind that Halvex can show as a layer"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("\n/data/notes.xyz"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("which Halvex does not read"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("\n/data/zones.areas"))) << message.toStdString();
    // The files were passed the other way round: the message groups them by reason, with the
    // unknown kinds before the kind that is known but not read.
    EXPECT_LT(message.indexOf(QStringLiteral("notes.xyz")), message.indexOf(QStringLiteral("zones.areas")));
    EXPECT_EQ(ListedLayerFiles(), listed);
    EXPECT_EQ(Form->Layers().LayerRegistry()->LayerCount(), layers);
}

TEST_F(MainWindowTest, EveryLayerFileThatIsNotOpenedNamesItsCause)
{
    WriteConfig(QStringLiteral("refusals"), NoDatabaseNorShippedLayerFiles);
    // A map-data file in the configuration folder is a layer at every start,
    // in the place of the program folder's file of that name.
    TMapDataLayer layer;
    layer.Folder = QStringLiteral("zones");
    layer.HasGeometry = true;
    layer.Features = {SquareArea(40, -90, 5)};
    TMapDataFile zones;
    zones.Layers = {layer};
    WriteMapDataFile(UserDataFolder() + QStringLiteral("zones.mapdata"), zones);
    Start(QStringLiteral("refusals"));
    // A program folder made just for this test. The shipped file in its Data subfolder has the
    // same name and content as the one in the configuration folder, so only the clash of names can
    // be the cause of its refusal.
    const QString program = testsupport::TempFolder() + QStringLiteral("/program/");
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("Data")));
    const QString shipped = program + QStringLiteral("Data/zones.mapdata");
    WriteMapDataFile(shipped, zones);
    const QString firs = testsupport::TempFolder() + QStringLiteral("/firs.mapdata");
    WriteMapDataFile(firs, zones);
    const QString notZip = WriteTestFile(QStringLiteral("notes.mapdata"), "plain text, no zip archive");
    // Cut short after its first polygon: taken for an area file.
    const QString cutAreas = WriteTestFile(QStringLiteral("cut.geojson"),
                                   "{\"type\": \"FeatureCollection\", \"features\": [\n"
                                   " {\"type\": \"Feature\", \"geometry\": {\"type\": \"Polygon\",\n"
                                   "  \"coordinates\": [[[0, 0], [1, 0], [1, 1]]]}}\n");
    // Broken before any polygon: not even taken for an area file.
    const QString broken = WriteTestFile(QStringLiteral("broken.geojson"),
                                 "{\"type\": \"FeatureCollection\",\n \"features\": [\n  {\"type\": \"Feature\",}\n]}");
    const QStringList listed = ListedLayerFiles();

    // The override holds for the whole process. It is set just around the call under test and
    // taken back with an empty string, so that later lookups use the real program folder again.
    SetLayerFilesProgramFolder(program);
    // The five files are passed in one call, and each must be refused for its own cause; one
    // refusal must not end the work on the files after it.
    const QString message = Form->Layers().OpenLayerFiles({shipped, notZip, cutAreas, broken, firs});
    SetLayerFilesProgramFolder(QString());
    const QStringList causes = {
        shipped + QStringLiteral(": a file of the same name is open already: ") + UserDataFolder() +
            QStringLiteral("zones.mapdata (the configuration folder's file takes the place of the program "
                           "folder's)"),
        notZip + QStringLiteral(": It is not a map data file (not a zip archive)"),
        cutAreas + QStringLiteral(": it is not valid JSON: parse error at line 4, column 1: syntax error while "
                                  "parsing array - unexpected end of input; expected ']'"),
        broken + QStringLiteral(": it is not valid JSON: parse error at line 3, column 22: syntax error while "
                                "parsing object key - unexpected '}'; expected string literal"),
        firs + QStringLiteral(": it has the name of a file that Halvex shows in a layer of its own (its FIRs) from "
                              "the file that the configuration lists (section LayerFiles)"),
    };
    for (const QString& cause : causes)
        EXPECT_TRUE(message.contains(cause)) << cause.toStdString() << "\nin\n" << message.toStdString();
    // The causes must stand in the message itself; it may not send the user to the log for them.
    EXPECT_FALSE(message.contains(QStringLiteral("log"))) << message.toStdString();
    EXPECT_EQ(ListedLayerFiles(), listed);
}

TEST_F(MainWindowTest, AMapDataFileOpensAndClosesFromItsOwnLayer)
{
    WriteConfig(QStringLiteral("open"), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
        AConfig.WriteInt(QStringLiteral("LayerFiles"), QStringLiteral("Count"), 0);
        AConfig.WriteString(QStringLiteral("LayerFiles"), QStringLiteral("ShippedAdded"),
                            ShippedLayerFiles().join(u'|'));
    });
    Start(QStringLiteral("open"));
    TMapDataLayer layer;
    layer.Folder = QStringLiteral("zones");
    layer.HasGeometry = true;
    layer.Features = {SquareArea(40, -90, 5)};
    TMapDataFile file;
    file.Metadata.Put(dcTitle, QStringLiteral("Test zones"));
    file.Layers = {layer};
    const QString name = testsupport::TempFolder() + QStringLiteral("/zones.mapdata");
    WriteMapDataFile(name, file);

    // An empty text means that every file was opened; otherwise it names the causes.
    EXPECT_EQ(Form->Layers().OpenLayerFiles({name}), QString());
    EXPECT_EQ(ListedLayerFiles(), QStringList({name}));
    TLayerRegistry& registry = *Form->Layers().LayerRegistry();
    TLayer* opened = registry.Find(QStringLiteral("map.zones"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Form->Layers().LayerFileTitle(name), QStringLiteral("Test zones"));
    // A frame is drawn while the layer is open, and another after it has closed. The second would
    // fail if drawing still reached into the freed layer.
    Form->MapCtrl()->grabFramebuffer();

    // The pane's close command runs from the layer that the close frees: the
    // work waits until the caller has returned.
    registry.Unload(opened);
    EXPECT_EQ(registry.Find(QStringLiteral("map.zones")), opened);
    QTest::qWait(50);
    // The pointer in "opened" is dangling from here on; the layer may be asked for only by its
    // key.
    EXPECT_EQ(registry.Find(QStringLiteral("map.zones")), nullptr);
    EXPECT_TRUE(ListedLayerFiles().isEmpty());
    // No stale entry is left to come back when the next file is opened.
    EXPECT_FALSE(Config->OptionNames(QStringLiteral("LayerFiles")).contains(QStringLiteral("File1")));
    Form->MapCtrl()->grabFramebuffer();
}

namespace {

// A database of one airport and one VOR, so that it is not empty; its file.
QString WriteSmallDatabase()
{
    const QString database = testsupport::TempFolder() + QStringLiteral("/aviation.navdb.zip");
    TNavData fixture;
    fixture.AddAirport(FrankfurtAirport());
    const INodePtr vor = NewNode(QStringLiteral("VOR"), ntElement);
    // The first pair fixes the element type of the list, and the plain braces after it are
    // converted to that type. The values are texts, coordinates and frequency included, because
    // they go into attributes.
    for (const auto& [name, value] : {std::pair{u"ID", "FFM"}, {u"Name", "FRANKFURT"}, {u"Freq", "114.20"},
                                      {u"Lat", "50.05"}, {u"Lon", "8.63"}})
        vor->SetAttr(name, QString::fromLatin1(value));
    // The record is put into the node list directly, while the airport went through AddAirport.
    // SaveDatabase takes both into the file.
    fixture.DB_VORs->GetNodeList()->Add(vor);
    fixture.SaveDatabase(database);
    return database;
}

} // namespace

TEST_F(MainWindowTest, TheAviationMapDataAreWrittenWhenOutOfDateOnly)
{
    const QString database = WriteSmallDatabase();
    WriteConfig(QStringLiteral("aviation"), [&database](TConfig& AConfig) {
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), database);
    });
    Start(QStringLiteral("aviation"));
    ASSERT_TRUE(Form->NavDataReady());
    const QString file = Form->Aviation().AviationFileName();
    // Counts over the whole log, so the expected number grows through the test: 1 after the first
    // start, 2 after the newer database. The quoted full path keeps lines about other files out.
    auto writtenLines = [&file]() { return LogLines().filter(u'"' + file + QStringLiteral("\" written: ")).size(); };
    // A new user's start writes the file and draws it: no warning.
    EXPECT_EQ(writtenLines(), 1);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    ASSERT_NE(Form->Layers().LayerRegistry()->Find(QStringLiteral("map.aviation.vors")), nullptr);
    ASSERT_GE(Form->Layers().MapDataLayers()->IndexOfFile(file), 0);

    // Up to date: nothing is written or logged.
    const int lines = LogLines().size();
    // Nothing has changed since the start, so the call must find the file current. The unchanged
    // number of log lines shows that it did no work at all.
    Form->Aviation().UpdateAviationMapData(false);
    EXPECT_EQ(LogLines().size(), lines);

    // A newer database: written anew and read again.
    QFile touched(database);
    // The time of an open file can be set, so it is opened without changing its content. One
    // minute ahead makes the database newer than the aviation file even where the file system
    // stores times coarsely.
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    // Kept for the comparison of addresses only: the update puts a new layer set in the place of
    // this one, so the old pointer must not be followed afterwards.
    const TMapDataLayerSet* before = Form->Layers().MapDataLayers();
    Form->Aviation().UpdateAviationMapData(false);
    EXPECT_EQ(writtenLines(), 2);
    EXPECT_NE(Form->Layers().MapDataLayers(), before);
    EXPECT_NE(Form->Layers().LayerRegistry()->Find(QStringLiteral("map.aviation.vors")), nullptr);

    // Not open any more: the warning is logged each time, shown once.
    QStringList none;
    WriteListedLayerFiles(none);
    // Taking the file off the list is not enough, since a map-data file in the configuration
    // folder is a layer without being listed. It has to be deleted, and the reload below then
    // makes a set without it.
    QFile::remove(file);
    Form->Layers().ReloadLayersOfKind(lfkMapData);
    Form->Aviation().CheckAviationLayers();
    Form->Aviation().CheckAviationLayers();
    // The box is shown from the event loop and not inside CheckAviationLayers, so the test waits
    // before it counts. Two checks must give two log lines and one box.
    QTest::qWait(50);
    EXPECT_EQ(LogLines().filter(QStringLiteral("WARNING: The map data file aviation.mapdata")).size(), 2);
    EXPECT_EQ(Boxes.filter(QStringLiteral("is not a layer now")).size(), 1) << Boxes.join(u'\n').toStdString();
}

TEST_F(MainWindowTest, AnOlderAnEditedAndALayerShortAviationFile)
{
    const QString database = WriteSmallDatabase();
    WriteConfig(QStringLiteral("aviation-kinds"), [&database](TConfig& AConfig) {
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), database);
    });
    Start(QStringLiteral("aviation-kinds"));
    ASSERT_TRUE(Form->NavDataReady());
    const QString file = Form->Aviation().AviationFileName();
    // No listed files: only the aviation file, found in the configuration
    // folder, is read again at each step below.
    WriteListedLayerFiles({});
    // The prefix of the layer keys, as in "map.aviation.vors" with the table name behind the last
    // point.
    const QString prefix = MapDataFileKey(QStringLiteral("aviation.mapdata")) + u'.';
    // Runs a step on each procedure layer. The layers are looked up by key at each call and never
    // kept, because an update of the aviation file can replace the layer objects. A failed
    // assertion ends this lambda only, not the test around it.
    auto procedureLayers = [&](const std::function<void(TLayer&, const QString&)>& AStep) {
        for (int bit = 0; bit < AviationLayerCount; ++bit)
            if (ProcedureLayerMask & AviationLayerBit(bit)) {
                // A bit number serves both as the position in the mask and as the index into the
                // names, so the two tables must keep the same order.
                const QString key = prefix + AviationLayerNames[std::size_t(bit)];
                TLayer* layer = Form->Layers().LayerRegistry()->Find(key);
                ASSERT_NE(layer, nullptr) << key.toStdString();
                AStep(*layer, key);
            }
    };

    // A file of version 20 drew every procedure: its procedure layers are
    // switched on once it is written anew; a newer file or none leaves them.
    struct TVersionCase
    {
        int Version; // 0: no file
        bool SwitchedOn;
    };
    // Version 20 must end with the procedure layers on. With 21, or with no file at all, they were
    // off before the update and must stay off, since that was then the user's own choice.
    const TVersionCase versions[] = {{20, true}, {21, false}, {0, false}};
    for (const TVersionCase& c : versions)
    {
        // The layers are switched off in the registry and in the configuration. The update makes
        // new layer objects, and a setting made in the old ones alone would not tell what the new
        // ones start with.
        procedureLayers([](TLayer& ALayer, const QString& AKey) {
            ALayer.SetVisible(false);
            Config->WriteBool(QStringLiteral("Layers"), AKey, false);
        });
        if (c.Version == 0)
            ASSERT_TRUE(QFile::remove(file));
        else
            testsupport::EditMembers(file, [&c](testsupport::TMembers& AMembers) {
                // The file keeps its content, and only the version line of its manifest is
                // rewritten. The assertion makes sure that the line is there, for otherwise the
                // replacement would do nothing and the case would test a current file.
                QByteArray& record = testsupport::Member(AMembers, AviationManifestName);
                const QByteArray current = "version\t" + QByteArray::number(AviationMapDataFormatVersion) + '\n';
                ASSERT_TRUE(record.contains(current));
                record.replace(current, "version\t" + QByteArray::number(c.Version) + '\n');
            });
        Form->Aviation().UpdateAviationMapData(true);
        procedureLayers([&c](TLayer& ALayer, const QString& AKey) {
            EXPECT_EQ(ALayer.Visible(), c.SwitchedOn) << AKey.toStdString() << " after version " << c.Version;
        });
    }

    // A file changed in an editor is kept beside the new one, and said so once.
    testsupport::EditMembers(file, [](testsupport::TMembers& AMembers) {
        // One more line in a table makes the content differ from what was written, while the
        // manifest stays as it was. That is what the check for edited files has to notice.
        testsupport::Member(AMembers, QStringLiteral("vors/table.tsv")).append("X\n");
    });
    Boxes.clear();
    Form->Aviation().UpdateAviationMapData(true);
    QTest::qWait(50);
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(file).absolutePath() + QStringLiteral("/Kept/aviation.edited.mapdata")));
    QString reason;
    // Asked about the new file, the answer must be no: the edited one was moved aside and did not
    // mix with it.
    EXPECT_FALSE(AviationMapDataEdited(file, reason)) << reason.toStdString();
    EXPECT_EQ(Boxes.filter(QStringLiteral("had been changed since Halvex wrote it")).size(), 1)
        << Boxes.join(u'\n').toStdString();

    // A file without the marker beacons: warned in the log each time, in a box once.
    TAviationMapDataCounts counts;
    // All layers but one: the bit of the markers is cleared from the full mask. The cast is needed
    // because the bit operations yield an int.
    WriteAviationMapData(*NavData, file, counts, TAviationLayerMask(AviationFullMask & ~AviationLayerBit(alMarkers)));
    Form->Layers().ReloadLayersOfKind(lfkMapData);
    Boxes.clear();
    // The log already holds the lines of the earlier steps, so the count below starts at the last
    // line there was before the two checks.
    const int before = LogLines().size();
    Form->Aviation().CheckAviationLayers();
    Form->Aviation().CheckAviationLayers();
    QTest::qWait(50);
    EXPECT_EQ(LogLines().mid(before - 1).filter(QStringLiteral("has no layer markers")).size(), 2);
    EXPECT_EQ(Boxes.filter(QStringLiteral("has no layer markers")).size(), 1) << Boxes.join(u'\n').toStdString();
}

// ---------------------------------------------------------------------------
// Options and the Tools menu

TEST_F(MainWindowTest, OptionsAreAppliedWithTheirDefaultsAndClamps)
{
    WriteConfig(QStringLiteral("options"), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
    });
    Start(QStringLiteral("options"));
    // A blank section gains every option of the table at the first apply
    // (but the two of type Float, which reads never add).
    const INodeCollectionPtr children = Config->Root()->GetNodeList();
    for (int i = 0; i < children->GetCount(); ++i)
        if (children->GetItem(i)->GetNodeName() == QStringLiteral("Options") &&
            children->GetItem(i)->GetAttr(u"Name") == QStringLiteral("Global"))
            while (children->GetItem(i)->GetNodeList()->GetCount() > 0)
                children->GetItem(i)->GetNodeList()->Delete(0);
    Form->Options().ApplyOptions();
    const char* const names[] = {
        "MapSmoothing", "MapTexture", "ShowSurface", "BackgroundColor", "GlobeColorBackground", "GlobeColorPolar",
        "GlobeColorEquatorial", "NorthDown", "FreeRotation", "AnimationReverse", "NightShading", "NightShadeColor",
        "NightShadeOpacity", "NightTerminatorColor", "NightTerminator",
        "BookmarkColor", "BookmarkOpacity", "BookmarkSelectColor", "BookmarkSelectWidth", "NightShadeSimTime",
        "NightShadeAutoSim", "OSMTiles", "CrossHairColor", "CrossHairLineWidth", "CrossHairSize", "MeasureLineColor"};
    for (const char* name : names)
        EXPECT_FALSE(Config->ReadString(QStringLiteral("Global"), QString::fromLatin1(name), QStringLiteral("<none>"))
                         .startsWith(u'<'))
            << name;

    struct TRow
    {
        int Opacity, Width, Texture;
        float WantOpacity;
        int WantWidth;
        TMapTextureCat WantTexture;
    };
    // The opacity is a percentage held to 0 to 100 and then divided by 100: 150 gives 1.0, -5
    // gives 0.0 and 40 gives 0.4. The width is held to 1 to 8: 0 gives 1, 20 gives 8, and 3 passes
    // unchanged. The texture numbers are translated into the map's own values.
    const TRow rows[] = {{150, 0, 0, 1.0f, 1, mtcGradient}, {-5, 20, 3, 0.0f, 8, mtcNight}, {40, 3, 4, 0.4f, 3, mtcDay}};
    for (const TRow& row : rows)
    {
        Config->WriteInt(QStringLiteral("Global"), QStringLiteral("BookmarkOpacity"), row.Opacity);
        Config->WriteInt(QStringLiteral("Global"), QStringLiteral("BookmarkSelectWidth"), row.Width);
        Config->WriteInt(QStringLiteral("Global"), QStringLiteral("MapTexture"), row.Texture);
        Config->WriteBool(QStringLiteral("Global"), QStringLiteral("ShowSurface"), true);
        Form->Options().ApplyOptions();
        EXPECT_FLOAT_EQ(Form->MapCtrl()->BookmarkOpacity(), row.WantOpacity) << row.Opacity;
        EXPECT_EQ(Form->MapCtrl()->BookmarkSelectWidth(), row.WantWidth) << row.Width;
        EXPECT_EQ(Form->MapCtrl()->MapTexture(), row.WantTexture) << row.Texture;
    }
    Config->WriteInt(QStringLiteral("Global"), QStringLiteral("NightShadeOpacity"), 150);
    Form->Options().ApplyOptions();
    EXPECT_FLOAT_EQ(Form->MapCtrl()->NightShadeOpacity(), 1.0f);
}

TEST_F(MainWindowTest, ToolsRunWithTheirArgumentsAndNoShell)
{
    // The working folder of every tool. The arguments of the first tool are relative names, so the
    // files it makes appear here and prove that the folder was used.
    const QString folder = testsupport::TempFolder() + QStringLiteral("/tool-work");
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteConfig(QStringLiteral("tools"), [&folder](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
        const INodePtr tools = AConfig.Root()->GetNodeList()->ForceChild(QStringLiteral("Tools"));
        // The second tool has no command and keeps its place in the list, so the numbers of the
        // tools after it do not shift. Five entries therefore give five menu items.
        const std::pair<const char*, const char*> rows[] = {
            {"/usr/bin/touch", "\"a; b\" plain"}, {"", ""}, {"/usr/bin/true", ""}, {"/usr/bin/true", ""},
            {"/usr/bin/true", ""}};
        int n = 0;
        for (const auto& [command, params] : rows)
        {
            const INodePtr tool = tools->GetNodeList()->AddNew(QStringLiteral("Tool"), ntElement);
            tool->SetAttr(u"Caption", QStringLiteral("Tool %1").arg(++n));
            tool->SetAttr(u"Command", QString::fromLatin1(command));
            tool->SetAttr(u"Params", QString::fromLatin1(params));
            tool->SetAttr(u"Folder", folder);
        }
    });
    Start(QStringLiteral("tools"));
    // Options..., Manage Tools..., Convert Coordinates..., the separator and
    // five tools.
    ASSERT_EQ(Form->Options().ToolsMenu()->actions().size(), 9);
    ASSERT_EQ(Form->Options().ToolItems().size(), 5);
    // Three commands and the separator take the indices 0 to 3, so the tools start at 4.
    QAction* first = Form->Options().ToolsMenu()->actions()[4];
    EXPECT_EQ(first->text(), QStringLiteral("Tool 1"));
    EXPECT_EQ(first->toolTip(), QStringLiteral("/usr/bin/touch \"a; b\" plain"));
    // "a; b" is one argument: no shell splits it at the semicolon.
    EXPECT_TRUE(Form->Options().CmdToolExecute(0));
    // The tool runs as a process of its own, and CmdToolExecute returns without waiting for it.
    // The test polls for the file for up to ten seconds.
    QElapsedTimer time;
    time.start();
    while (!QFile::exists(folder + QStringLiteral("/a; b")) && time.elapsed() < 10000)
        QTest::qWait(20);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/a; b")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/plain")));
    // A shell would have ended the command at the semicolon, and a split at blanks would have cut
    // the quoted name. Either could leave a file with another name, such as this one.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/a")));
    // A tool without a command, and an index past the tools, do nothing.
    EXPECT_FALSE(Form->Options().CmdToolExecute(1));
    // The valid indices are 0 to 4.
    EXPECT_FALSE(Form->Options().CmdToolExecute(9));
    // Built again: the fixed items stay, the tools are not doubled.
    Form->Options().BuildToolsMenu();
    EXPECT_EQ(Form->Options().ToolsMenu()->actions().size(), 9);
    // The first tool is again at index 4 and the list of tools holds the items now in the menu,
    // not those of the menu before.
    EXPECT_EQ(Form->Options().ToolItems().first(), Form->Options().ToolsMenu()->actions()[4]);
}

TEST_F(MainWindowTest, DataSetPartsAreReplacedOnlyWhenTheirNumberOrTitlesChange)
{
    WriteConfig(QStringLiteral("datasets"),
                [](TConfig& AConfig) { AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false); });
    Start(QStringLiteral("datasets"));
    TLayerRegistry& registry = *Form->Layers().LayerRegistry();
    TMapDataSets& sets = *Form->DataSets().MapDataSets();
    ASSERT_EQ(sets.Count(), 2);
    // Lists the data set layers as "key=name" in registry order. The keys are numbered from 1
    // while the sets are indexed from 0, so "data.1" belongs to sets[0].
    auto parts = [&registry]() {
        QStringList keys;
        for (int i = 0; i < registry.LayerCount(); ++i)
            if (registry.Layers(i)->Kind() == lkDataSet)
                keys << registry.Layers(i)->Key() + u'=' + registry.Layers(i)->Name();
        return keys;
    };
    EXPECT_EQ(parts(), (QStringList{QStringLiteral("data.1=") + sets[0]->Title(),
                                    QStringLiteral("data.2=") + sets[1]->Title()}));
    EXPECT_TRUE(registry.Find(QStringLiteral("data.2"))->Details().contains(QStringLiteral("Zoom levels=8 to max")));

    // Zoom levels and colours only: the same parts, their details refreshed.
    int structure = registry.Structure();
    // Neither change touches the number of sets or a title, so the registry keeps its parts.
    // Structure() must stay the same, while the detail lines and the lowest zoom of the part
    // follow the set.
    sets[1]->FromZoom = 9;
    sets[1]->UseColor = true;
    Form->DataSets().ApplyMapDataSets(false);
    EXPECT_EQ(registry.Structure(), structure);
    const QStringList& details = registry.Find(QStringLiteral("data.2"))->Details();
    EXPECT_TRUE(details.contains(QStringLiteral("Zoom levels=9 to max"))) << details.join(u'\n').toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("Color=its own color")));
    EXPECT_EQ(registry.Find(QStringLiteral("data.2"))->ZoomMin(), 9);

    // A set more, or a title changed: every part anew.
    struct TCase
    {
        const char* What;
        std::function<void()> Change;
    };
    const QString missing = testsupport::TempFolder() + QStringLiteral("/gone.mapdata");
    // The cases build on each other: the first adds a third set whose file does not exist, the
    // second gives that same set another source and with it another title. Both leave three parts,
    // and they cannot be run in the other order.
    const TCase cases[] = {
        {"a set added", [&] { sets.Add(std::make_unique<TMapDataSet>(missing, 12, 100)); }},
        {"a title changed", [&] { sets[2]->Source = missing + QStringLiteral("2"); }},
    };
    for (const TCase& c : cases)
    {
        // The number is read anew in each round, because it grows with every replacement and the
        // case before has already raised it.
        structure = registry.Structure();
        Boxes.clear();
        c.Change();
        Form->DataSets().ApplyMapDataSets(false);
        EXPECT_GT(registry.Structure(), structure) << c.What;
        ASSERT_EQ(parts().size(), 3) << c.What;
        EXPECT_EQ(parts()[2], QStringLiteral("data.3=") + sets[2]->Title()) << c.What;
        // The missing file's warning at once, and its problem on its layer.
        EXPECT_EQ(Boxes.size(), 1) << c.What;
        EXPECT_TRUE(registry.Find(QStringLiteral("data.3"))->Failed()) << c.What;
    }

    // Switched off in the Layers pane: saved, and the warning of the broken
    // set only after the click was handled.
    Boxes.clear();
    // The switch of the layer works through to the set: the set is disabled and its line in the
    // configuration is written at once.
    registry.Find(QStringLiteral("data.1"))->SetVisible(false);
    EXPECT_FALSE(sets[0]->Enabled);
    EXPECT_FALSE(registry.Find(QStringLiteral("data.1"))->Visible());
    EXPECT_EQ(Config->ReadString(QStringLiteral("MapData"), QStringLiteral("DataSet1"), QString()), sets[0]->Encode());
    // The encoded text of a set begins with its switch, 0 for off. Comparing with Encode() alone
    // would not show that the stored state is the one switched off.
    EXPECT_TRUE(Config->ReadString(QStringLiteral("MapData"), QStringLiteral("DataSet1"), QString()).startsWith(u'0'));
    EXPECT_TRUE(Boxes.isEmpty());
    // The broken third set raises its warning again when the sets are applied, but from the event
    // loop. Right after the switch there is no box yet; after the wait there is exactly one.
    QTest::qWait(50);
    EXPECT_EQ(Boxes.size(), 1);
}

TEST_F(MainWindowTest, BookmarksAreAddedAtTheCentreOrThePointerAndOnlyUserOnesMove)
{
    WriteConfig(QStringLiteral("bookmarks"),
                [](TConfig& AConfig) { AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false); });
    Start(QStringLiteral("bookmarks"));
    TBookmarkStore& store = *Form->MapCommands().Bookmarks();
    TWorldMapGL& map = *Form->MapCtrl();
    store.Clear();
    QStringList captions;
    // The edit function below reads this through its reference, so the test can switch between
    // Cancel and OK without installing another function.
    bool accept = false;
    // The function is static and stays installed beyond this window. It refers to local variables
    // of the test, which is why it is removed at the end.
    TMainMapCommands::SetBookmarkEditFunc([&](QWidget*, TBookmark& ABookmark, const QString& ACaption) {
        captions << ACaption + u':' + ABookmark.Name;
        return accept;
    });

    // No pointer position yet: only the message.
    Boxes.clear();
    Form->MapCommands().NewBookmarkAtPointer(false);
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("Point the mouse at the globe first, or use Add Bookmark at Map Center.")});
    EXPECT_TRUE(captions.isEmpty());

    // Cancelled: nothing added, the bookmarks stay hidden.
    Form->Command(QStringLiteral("CmdShowBookmarks"))->setChecked(false);
    map.SetCenterAt(10, 20);
    Form->Command(QStringLiteral("CmdBookmarkAtCenter"))->trigger();
    // The name offered was made before the user decided. Since the dialog was cancelled, nothing
    // was stored, and the next bookmark is numbered from the store again.
    EXPECT_EQ(captions, QStringList{QStringLiteral("New Bookmark:Bookmark 1")});
    EXPECT_EQ(store.Count(), 0);
    EXPECT_FALSE(map.ShowBookmarks());
    // Accepted: added at the centre and the bookmarks shown.
    accept = true;
    // Accepting also ticks the command that shows the bookmarks, which was switched off above;
    // otherwise a new bookmark would stay invisible.
    Form->Command(QStringLiteral("CmdBookmarkAtCenter"))->trigger();
    ASSERT_EQ(store.Count(), 1);
    EXPECT_NEAR(store.GetItem(0).Lat, 10, 1e-6);
    EXPECT_NEAR(store.GetItem(0).Lon, 20, 1e-6);
    EXPECT_TRUE(Form->Command(QStringLiteral("CmdShowBookmarks"))->isChecked());
    EXPECT_TRUE(map.ShowBookmarks());
    EXPECT_EQ(map.Bookmarks().size(), 1);

    // The menu's command takes the last position the map reported.
    const QPoint centre(map.width() / 2, map.height() / 2);
    // Away from the centre, so that a bookmark wrongly placed at the map's centre would fail the
    // position checks.
    const QPoint offCentre = centre + QPoint(40, 30);
    // The event is handed to the map directly and needs no real pointer. It sets the last position
    // reported, which the menu command uses.
    QMouseEvent move(QEvent::MouseMove, QPointF(offCentre), QPointF(map.mapToGlobal(offCentre)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&map, &move);
    double lat = 0;
    double lon = 0;
    ASSERT_TRUE(map.ClientToLatLon(offCentre.x(), offCentre.y(), lat, lon));
    Form->Command(QStringLiteral("CmdBookmarkAtPointer"))->trigger();
    ASSERT_EQ(store.Count(), 2);
    EXPECT_EQ(store.GetItem(1).Name, QStringLiteral("Bookmark 2"));
    EXPECT_NEAR(store.GetItem(1).Lat, lat, 1e-6);
    EXPECT_NEAR(store.GetItem(1).Lon, lon, 1e-6);

    // Ctrl+B takes the pointer where it is now, over the globe (the window
    // brought onto the screen first; without a real pointer it is skipped).
    Form->move(0, 0);
    QTest::qWait(100);
    QCursor::setPos(map.mapToGlobal(centre));
    QTest::qWait(50);
    auto* shortcut = Form->findChild<QShortcut*>(QStringLiteral("ShortcutBookmarkAtPointer"));
    ASSERT_TRUE(shortcut);
    EXPECT_EQ(shortcut->key(), QKeySequence(QStringLiteral("Ctrl+B")));
    // Some platforms do not let a program move the pointer, and another window may cover the map.
    // The shortcut is tried only when the pointer really is over the map; otherwise its result
    // would say nothing.
    if (QCursor::pos() == map.mapToGlobal(centre) && QApplication::widgetAt(QCursor::pos()) == &map)
    {
        emit shortcut->activated();
        ASSERT_EQ(store.Count(), 3);
        // Half a degree is allowed, since the middle pixel need not lie exactly on the map's
        // centre.
        EXPECT_NEAR(store.GetItem(2).Lat, map.MapCenter().Latitude, 0.5);
        EXPECT_NEAR(store.GetItem(2).Lon, map.MapCenter().Longitude, 0.5);
    }

    // A measure point (a temporary bookmark) moved changes no bookmark; a
    // user bookmark moved is stored.
    store.SetTemporary({MakeBookmark(QStringLiteral("M1"), 1, 2, QString())});
    const TBookmarkArray before = store.All();
    const int user = store.UserCount();
    Form->MapCommands().MapBookmarkMoved(user, 30, 40);
    Form->MapCommands().MapBookmarkMoved(-1, 30, 40);
    const TBookmarkArray after = store.All();
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < int(after.size()); ++i)
        EXPECT_TRUE(after[i].Lat == before[i].Lat && after[i].Lon == before[i].Lon) << i;
    Form->MapCommands().MapBookmarkMoved(0, 30, 40);
    // Exact equality is right here, as the numbers are stored as they were given and not computed
    // from pixels.
    EXPECT_EQ(store.GetItem(0).Lat, 30);
    EXPECT_EQ(store.GetItem(0).Lon, 40);
    EXPECT_EQ(map.Bookmarks()[0].Lat, 30);
    // Takes the function away before the variables that it refers to go out of scope.
    TMainMapCommands::SetBookmarkEditFunc(nullptr);
}

TEST_F(MainWindowTest, ChartTilesFollowTheirLayersAndOptions)
{
    WriteConfig(QStringLiteral("charts"), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("ChartTileHost"), QStringLiteral("tiles.example"));
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("ChartTileAccount"), QStringLiteral("acct"));
    });
    Start(QStringLiteral("charts"));
    TWorldMapGL& map = *Form->MapCtrl();
    TLayerRegistry& registry = *Form->Layers().LayerRegistry();
    // An assertion and not an expectation, because the loop below uses the indices 0 to 3.
    ASSERT_EQ(map.TileLayers().size(), 4u);
    struct TRow
    {
        const char* Key;
        const char* Service;
        int Min;
        int Max;
    };
    // The rows follow the order of the map's tile layers, since they are compared by index. The
    // last two numbers are the lowest and highest tile levels.
    const TRow rows[] = {{"charts.sectional", "VFR_Sectional", 8, 12},
                         {"charts.terminal", "VFR_Terminal", 10, 12},
                         {"charts.ifrlow", "IFR_AreaLow", 7, 12},
                         {"charts.ifrhigh", "IFR_High", 5, 9}};
    for (int i = 0; i < 4; ++i)
    {
        const TMapTileLayer& tiles = *map.TileLayers()[i];
        const QString service = QString::fromLatin1(rows[i].Service);
        EXPECT_EQ(tiles.UrlTemplate, QStringLiteral("https://tiles.example/tiles/acct/arcgis/rest/services/") + service +
                                         QStringLiteral("/MapServer/tile/{z}/{y}/{x}"));
        EXPECT_EQ(tiles.Folder, UserDataFolder() + QStringLiteral("ChartTiles/") + service);
        EXPECT_EQ(tiles.MinLevel, rows[i].Min) << rows[i].Key;
        EXPECT_EQ(tiles.MaxLevel, rows[i].Max) << rows[i].Key;
        EXPECT_EQ(tiles.MaxAgeDays, 28);
        // Off in the registry: not drawn.
        EXPECT_FALSE(tiles.Drawn()) << rows[i].Key;
    }
    TLayer* sectional = registry.Find(QStringLiteral("charts.sectional"));
    const TMapTileLayer& tiles = *map.TileLayers()[0];
    sectional->SetVisible(true);
    // The lowest tile level of this chart is 8, yet it is drawn at map zoom 5: tile levels and the
    // map's zoom are different scales and must not be compared with each other.
    map.SetZoom(5);
    EXPECT_EQ(tiles.Drawn(), sectional->Drawn(registry.CurrentZoomLevel()));
    EXPECT_TRUE(tiles.Drawn());

    // The choices go from opaque down in steps of a quarter: index 2 gives 1.0 - 2 x 0.25 = 0.5.
    const std::pair<int, double> choices[] = {{0, 1.0}, {1, 0.75}, {2, 0.5}, {3, 0.25}};
    for (const auto& [index, opacity] : choices)
    {
        sectional->SetChoiceIndex(index);
        EXPECT_DOUBLE_EQ(tiles.FrameOpacity(), opacity) << sectional->ChoiceCaptions()[index].toStdString();
    }
    // A value that is no number reads as opaque.
    Config->WriteString(QStringLiteral("Global"), QStringLiteral("charts.sectional.Opacity"), QStringLiteral("dim"));
    // Nothing was applied after the text was written, so the opacity is looked up in the
    // configuration whenever it is asked for, and a change there shows without a further call.
    EXPECT_DOUBLE_EQ(tiles.FrameOpacity(), 1.0);
    // Applied again: no second set of tile layers.
    Form->Options().ApplyOptions();
    EXPECT_EQ(map.TileLayers().size(), 4u);
}

TEST_F(MainWindowTest, OrientationCommandsKeepTheMapAndTheOptionsInStep)
{
    WriteConfig(QStringLiteral("orientation"),
                [](TConfig& AConfig) { AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false); });
    Start(QStringLiteral("orientation"));
    TWorldMapGL& map = *Form->MapCtrl();
    // The default is false, so a true result proves that the command wrote the option.
    auto option = [](const char* AName) { return Config->ReadBool(QStringLiteral("Global"), QString::fromLatin1(AName), false); };
    QAction* northDown = Form->Command(QStringLiteral("CmdMapNorthDown"));
    QAction* free = Form->Command(QStringLiteral("CmdMapFreeRotation"));
    ASSERT_TRUE(northDown && free);
    EXPECT_EQ(northDown->shortcut(), QKeySequence());
    EXPECT_EQ(Form->Command(QStringLiteral("CmdViewLayers"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    EXPECT_EQ(Form->Command(QStringLiteral("CmdViewBookmarks"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+B")));

    northDown->trigger();
    EXPECT_TRUE(map.NorthDown());
    EXPECT_TRUE(option("NorthDown"));
    free->trigger();
    EXPECT_TRUE(map.FreeRotation());
    EXPECT_TRUE(option("FreeRotation"));
    // The same command a second time switches back, and the map and the option must both follow.
    free->trigger();
    EXPECT_FALSE(map.FreeRotation());
    EXPECT_FALSE(option("FreeRotation"));

    // The map's north arrow turned the map: the command and the option follow.
    map.SetNorthDown(false);
    Form->MapCommands().MapNorthArrowClick();
    EXPECT_FALSE(northDown->isChecked());
    EXPECT_FALSE(option("NorthDown"));
    // Already in step: nothing changes.
    Form->MapCommands().MapNorthArrowClick();
    EXPECT_FALSE(northDown->isChecked());

    // The Layers button's menu: the pinned layers' hint, then the Layers command.
    QMenu menu;
    Form->MapCommands().PopupLayersPopup(&menu);
    ASSERT_FALSE(menu.actions().isEmpty());
    EXPECT_EQ(menu.actions().last(), Form->Command(QStringLiteral("CmdViewLayers")));
}

namespace {

// The lines of the log from the last start of the main window on.
QStringList LinesOfLastStart(const QStringList& ALines)
{
    // The log holds the lines of every start made in this process, so the search runs from the end
    // to the last start line. The index is a signed type, which lets the loop end below 0. Without
    // a start line the result is an empty list.
    for (qsizetype i = ALines.size() - 1; i >= 0; --i)
        if (ALines[i].contains(QStringLiteral("LOG START:")))
            return ALines.mid(i);
    return {};
}

} // namespace

TEST_F(MainWindowTest, TheSwitchCommandsTellTheirStateInTheirMenus)
{
    Form = std::make_unique<TFormMain>();
    const TToggleCaptions& captions = *Form->Toolbar().ToggleCaptions();
    // Every switch command that the window has takes part.
    for (const char* name : {"CmdDrawGrid", "CmdShowFlightPlan", "CmdShowNetworkData", "CmdShowMap",
                             "CmdMapNightTerminator", "CmdMapNorthDown"})
    {
        QAction* action = Form->Command(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_NE(std::find(captions.Items().begin(), captions.Items().end(), action), captions.Items().end()) << name;
    }
    QAction* grid = Form->Command(QStringLiteral("CmdDrawGrid"));
    EXPECT_EQ(grid->text(), QStringLiteral("Show Grid (On)"));
    grid->setChecked(false);
    // The caption follows setChecked too, not just a click by the user.
    EXPECT_EQ(grid->text(), QStringLiteral("Show Grid (Off)"));
    // The toolbar and the layer descriptions keep the caption alone.
    EXPECT_EQ(grid->iconText(), QStringLiteral("Show Grid"));
    EXPECT_TRUE(Form->Layers().LayerRegistry()->Find(QStringLiteral("base.grid"))->SwitchText().startsWith(
        QStringLiteral("The command \"Show Grid\":")));
    grid->setChecked(true);
    EXPECT_EQ(grid->text(), QStringLiteral("Show Grid (On)"));
    QAction* northDown = Form->Command(QStringLiteral("CmdMapNorthDown"));
    // The state at the start depends on the configuration, so the expected caption is worked out
    // from the command itself.
    EXPECT_EQ(northDown->text(), northDown->isChecked() ? QStringLiteral("North Down (On)")
                                                        : QStringLiteral("North Down (Off)"));
    // Commands that are no switches keep their captions.
    EXPECT_EQ(Form->Command(QStringLiteral("CmdMapData"))->text(), QStringLiteral("Map &Data..."));
}

TEST_F(MainWindowTest, CommandsShowTheirImagesOfTheDataModule)
{
    Form = std::make_unique<TFormMain>();
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    // The list has one image, so index 0 is the only valid one. The second command below asks for
    // index 1, just past the end, and must be left with an empty icon and no error.
    Data->ImageList1 = {red};
    QAction* grid = Form->Command(QStringLiteral("CmdDrawGrid"));
    QAction* tour = Form->Command(QStringLiteral("CmdShowTour"));
    grid->setProperty(ImageIndexProperty, 0);
    tour->setProperty(ImageIndexProperty, 1); // no such image
    Form->Toolbar().UpdateToolbarImages();
    ASSERT_FALSE(grid->icon().isNull());
    EXPECT_EQ(grid->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(255, 0, 0));
    EXPECT_TRUE(tour->icon().isNull());
    // At this screen's density the data module's images serve as they are.
    EXPECT_EQ(&Form->Toolbar().CommandImages(), &Data->ImageList1);
    // Data is not part of the window, so the list is emptied again and the red image does not stay
    // in it.
    Data->ImageList1.clear();
}

TEST_F(MainWindowTest, CreationLoadsTheSimulatorLibraryAndMakesTheNetworkRegistryDestructionFreesThem)
{
    struct TCase
    {
        const char* Configured; // null: the configuration's own
        bool Loads;
    };
    // No entry in the configuration means the default name. A Windows path with that file name
    // loads as well, from the program's own folder, as the log line with the loaded path shows. An
    // unknown name fails, and the window must come up all the same.
    const TCase cases[] = {{nullptr, true}, {"NoSuchClientLibrary.so", false}, {"C:\\FSX\\SimConnect.dll", true}};
    for (const TCase& c : cases)
    {
        const QString name = QString::fromLatin1(c.Configured ? c.Configured : "SimConnect.dll");
        // All rounds use the same configuration, so a name written in one round is still there in
        // the next. The case without an entry therefore has to come first.
        WriteConfig(QStringLiteral("simlib"), [&c, &name](TConfig& AConfig) {
            if (c.Configured)
                AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("SimConnectDLL"), name);
        });
        Form = std::make_unique<TFormMain>(QStringLiteral("simlib"));
        EXPECT_EQ(SimConnectLoaded(), c.Loads) << c.Configured;
        ASSERT_NE(OnlineATCWorld, nullptr);
        EXPECT_EQ(OnlineATCWorld->HWnd(), Form.get());
        EXPECT_GT(OnlineATCWorld->Count(), 0);
        EXPECT_NE(MainWindowServices(), nullptr);

        // The rounds before have left the same lines in the log, so only the part from the last
        // start on is searched.
        const QStringList lines = LinesOfLastStart(LogLines());
        const int init = Find(lines, QStringLiteral("Initializing SimConnect library \"") + name + QStringLiteral("\"."));
        ASSERT_GE(init, 0) << c.Configured;
        EXPECT_GT(init, Find(lines, QStringLiteral("LOG START:")));
        if (c.Loads)
        {
            // The path is made canonical because the log names the file that was really loaded,
            // which may differ when a link is involved.
            const QString loaded = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("SimConnect.so"));
            EXPECT_EQ(Find(lines, QStringLiteral("SimConnect DLL: \"") + QFileInfo(loaded).canonicalFilePath() +
                                      QStringLiteral("\".")),
                      init + 1)
                << c.Configured;
            EXPECT_EQ(Find(lines, QStringLiteral("SimConnect initialized successfully.")), init + 2) << c.Configured;
            EXPECT_LT(Find(lines, QStringLiteral("WARNING: Failed to initialize SimConnect.")), 0);
        }
        else
        {
            // The warning must follow directly after the attempt. Together with the missing
            // success line this shows that no other library was tried in between.
            EXPECT_EQ(Find(lines, QStringLiteral("WARNING: Failed to initialize SimConnect.")), init + 1);
            EXPECT_LT(Find(lines, QStringLiteral("SimConnect initialized successfully.")), 0);
        }
        EXPECT_LT(init, Find(lines, QStringLiteral(" main window initialization complete.")));

        // Destroying the window must undo what its construction set up: the network registry, the
        // library and the services. The next round then starts from nothing, and its checks are
        // not met by leftovers.
        Form.reset();
        EXPECT_EQ(OnlineATCWorld, nullptr);
        EXPECT_FALSE(SimConnectLoaded());
        EXPECT_EQ(MainWindowServices(), nullptr);
        const QStringList after = LinesOfLastStart(LogLines());
        EXPECT_GT(Find(after, QStringLiteral("THE END.")), Find(after, QStringLiteral("@@@ SHUTTING DOWN")));
    }
}

TEST_F(MainWindowTest, TheMapsSetUpKeepsTheRecentColorsTheContextItemsAndIsDoneOnce)
{
    WriteConfig(QStringLiteral("mapsetup"), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("RecentColors"), QString());
    });
    Start(QStringLiteral("mapsetup"));
    ASSERT_NE(Form->MapCtrl(), nullptr);
    EXPECT_TRUE(RecentColorList.isEmpty());

    // Two confirmed picks: the newest first, joined by ",".
    const auto pick = [this](TAlphaColor AColor) {
        // PickAlphaColor runs a modal dialog and does not return before it is closed. The timer
        // has to be started beforehand; it fires inside the dialog's own event loop and confirms
        // it there.
        QTimer::singleShot(0, [AColor] {
            auto* dialog = dynamic_cast<TColorPickerDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->SetColor(AColor);
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        });
        TAlphaColor color = 0xFF000000;
        EXPECT_TRUE(PickAlphaColor(Form.get(), QStringLiteral("Fill"), color));
    };
    pick(0xFF112233);
    EXPECT_EQ(Config->ReadString(QStringLiteral("Global"), QStringLiteral("RecentColors"), QString()),
              QStringLiteral("#FF112233"));
    pick(0x80FF0000);
    // The list is written at once after each pick, as alpha, red, green and blue in hexadecimal.
    // The half-transparent red picked last stands first.
    EXPECT_EQ(Config->ReadString(QStringLiteral("Global"), QStringLiteral("RecentColors"), QString()),
              QStringLiteral("#80FF0000,#FF112233"));

    // The main window's context items, hidden until the menu pops up over
    // what they apply to; the nearby, web-map and bookmark items always show.
    QMenu* popup = Form->Picking().PopupMenuMap();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Form->MapCtrl()->PopupMenu(), popup);
    QStringList captions;
    const QStringList always{QStringLiteral("Properties..."), QStringLiteral("Show in Google Maps"),
                             QStringLiteral("Show in Open Street Maps"),
                             QStringLiteral("Add Bookmark at Mouse Pointer...")};
    for (QAction* action : popup->actions())
    {
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        // The caption "Properties..." occurs twice in this menu, so the text alone does not
        // decide. The flight's item is told apart by its pointer and must be hidden, while
        // Nearest1 is expected to show whatever its caption is.
        const bool shown = action == Form->Picking().Nearest1 || (!action->isSeparator() && always.contains(action->text()) &&
                                                                  action != Form->Picking().FFlightPropsItem);
        if (!action->isSeparator()) {
            EXPECT_EQ(action->isVisible(), shown) << action->text().toStdString();
        }
    }
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Properties..."), QStringLiteral("Show Approach Cone"),
                                     QStringLiteral("Show Approach Procedures"),
                                     QStringLiteral("Show Departure Procedures"),
                                     QStringLiteral("Show Arrival Procedures"), QStringLiteral("Charts..."),
                                     QStringLiteral("-"), QStringLiteral("Properties..."), QStringLiteral("-"),
                                     QStringLiteral("Show in Google Maps"), QStringLiteral("Show in Open Street Maps"),
                                     QStringLiteral("-"), QStringLiteral("Add Bookmark at Mouse Pointer..."),
                                     QStringLiteral("-"), QStringLiteral("Fill..."), QStringLiteral("Clear the Fill")}));

    // A second set-up changes nothing.
    TWorldMapGL* map = Form->MapCtrl();
    TBookmarkStore* bookmarks = Form->MapCommands().Bookmarks();
    const QList<QAction*> items = popup->actions();
    map->SetCenterAt(12, 34);
    const TLatLon centre = map->MapCenter();
    const QStringList recent = RecentColorList;
    // Everything compared below was noted before this call. The pointers show that nothing was
    // made a second time, and the list of actions that no menu items were added twice.
    Form->InitMapControl();
    EXPECT_EQ(Form->MapCtrl(), map);
    EXPECT_EQ(Form->MapCommands().Bookmarks(), bookmarks);
    EXPECT_EQ(Form->Picking().PopupMenuMap(), popup);
    EXPECT_EQ(popup->actions(), items);
    // Compared exactly, since a second set-up may not move the map even by a rounding error.
    EXPECT_EQ(map->MapCenter().Latitude, centre.Latitude);
    EXPECT_EQ(map->MapCenter().Longitude, centre.Longitude);
    EXPECT_EQ(RecentColorList, recent);
}

TEST_F(MainWindowTest, TheSecondaryWindowsReachTheMainWindowThroughItsServices)
{
    WriteConfig(QStringLiteral("services"),
                [](TConfig& AConfig) { AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false); });
    Start(QStringLiteral("services"));
    // The secondary windows do not know the main window's class and go through this interface. It
    // is null before a main window exists and after it is gone.
    IMainWindowServices* services = MainWindowServices();
    ASSERT_NE(services, nullptr);
    TWorldMapGL& map = *Form->MapCtrl();
    const int zoom = map.Zoom();
    services->BookmarkCenterMap(47.5, 19.25);
    EXPECT_NEAR(map.MapCenter().Latitude, 47.5, 1e-9);
    EXPECT_NEAR(map.MapCenter().Longitude, 19.25, 1e-9);
    services->LayerListCenterMap(-33.9, 151.2);
    EXPECT_NEAR(map.MapCenter().Latitude, -33.9, 1e-9);
    EXPECT_NEAR(map.MapCenter().Longitude, 151.2, 1e-9);
    // Both ways of centring must leave the zoom alone.
    EXPECT_EQ(map.Zoom(), zoom);

    // A new bookmark at the centre, edited in its window first.
    QWidget* asked = nullptr;
    TMainMapCommands::SetBookmarkEditFunc([&asked](QWidget* AOwner, TBookmark&, const QString& ACaption) {
        asked = AOwner;
        EXPECT_EQ(ACaption, QStringLiteral("New Bookmark"));
        return true;
    });
    const int before = Form->MapCommands().Bookmarks()->Count();
    // No owner is passed, and the edit function must still be given the main window as its owner.
    services->NewBookmarkDialog(nullptr);
    TMainMapCommands::SetBookmarkEditFunc(nullptr);
    EXPECT_EQ(asked, Form.get());
    // The function returned true, which counts as OK, so there is exactly one bookmark more.
    ASSERT_EQ(Form->MapCommands().Bookmarks()->Count(), before + 1);

    // The Tools menu made anew from the configuration's tools.
    const int toolItems = Form->Options().ToolsMenu()->actions().size();
    services->BuildToolsMenu();
    // The number of items is compared before and after: a rebuild that only appended the tools
    // would raise it.
    EXPECT_EQ(Form->Options().ToolsMenu()->actions().size(), toolItems);

    Form.reset();
    EXPECT_EQ(MainWindowServices(), nullptr);
}

TEST_F(MainWindowTest, ACoastlineDataSetThatCannotBeReadIsReportedAfterTheSplashAndTheStartUpGoesOn)
{
    const QString bad = testsupport::TempFolder() + QStringLiteral("/bad-coast.mapdata");
    {
        // The file lives in a block of its own, so it is closed and its content written out before
        // the start-up reads it.
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no map-data file at all");
    }
    // Two different failures with the same outcome: a file that does not exist, and one that
    // exists but is no map-data file.
    const QString cases[] = {testsupport::TempFolder() + QStringLiteral("/missing-coast.mapdata"), bad};
    for (const QString& source : cases)
    {
        WriteConfig(QStringLiteral("coastsets"), [&source](TConfig& AConfig) {
            AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
            WriteDataSetsWith(AConfig, source);
        });
        QStringList shown;
        // Installed anew in each round, because it refers to the list of that round. The checks
        // inside run at the moment the box appears, which is the only time when it can be seen
        // whether the splash is still up.
        TFormMain::SetMessageBoxFunc([&shown](QWidget*, QMessageBox::Icon AIcon, const QString&, const QString& AText,
                                              QMessageBox::StandardButtons AButtons) {
            EXPECT_EQ(AIcon, QMessageBox::Warning);
            EXPECT_EQ(AButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
            EXPECT_FALSE(SplashActive()) << "the box waits for the splash to close";
            shown << AText;
            return QMessageBox::Ok;
        });
        Start(QStringLiteral("coastsets"));
        ASSERT_EQ(shown.size(), 1) << source.toStdString();
        EXPECT_TRUE(shown[0].contains(QFileInfo(source).fileName())) << shown[0].toStdString();
        // The sets that read are drawn, the borders and the FIRs follow.
        EXPECT_TRUE(Form->DataSets().MapDataSets()->Items(0)->Loaded);
        // The set with the bad source has index 2. That index 0 is loaded shows that one bad set
        // does not hold up the others.
        EXPECT_FALSE(Form->DataSets().MapDataSets()->Items(2)->Loaded);
        const QStringList lines = LinesOfLastStart(LogLines());
        EXPECT_GT(Find(lines, QStringLiteral("Map data loaded from internal resources.")), 0);
        EXPECT_GT(Find(lines, QStringLiteral("There are no FIRs")), 0);
        Form.reset();
    }
}

TEST_F(MainWindowTest, ACoastlineBoxWaitsUntilTheStaticDataAreLoaded)
{
    // The FIRs load after the coastlines, inside the same start-up step.
    TMapDataLayer layer;
    layer.Folder = QStringLiteral("europe");
    layer.HasGeometry = layer.HasTable = true;
    layer.Table.Columns = {QStringLiteral("id"), QStringLiteral("name")};
    layer.Features = {SquareArea(47, 8, 3)};
    layer.Table.SetRows({{QStringLiteral("EDMM"), QStringLiteral("Munich")}});
    TMapDataFile firs;
    firs.Layers = {layer};
    WriteMapDataFile(UserDataFolder() + QStringLiteral("firs.mapdata"), firs);
    const QString bad = WriteTestFile(QStringLiteral("unreadable-coast.mapdata"), "this is no map-data file at all");
    WriteConfig(QStringLiteral("coastfirs"), [&bad](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
        AConfig.WriteInt(QStringLiteral("LayerFiles"), QStringLiteral("Count"), 1);
        AConfig.WriteString(QStringLiteral("LayerFiles"), QStringLiteral("File1"), QStringLiteral("firs.mapdata"));
        WriteDataSetsWith(AConfig, bad);
    });
    // What was true while the box was on the screen. After the start these values are the final
    // ones and would no longer show when the box came.
    struct TShown
    {
        QString Text;
        bool WriterLocked;
        int FIRs;
        int Percent;
    };
    std::vector<TShown> shown;
    TFormMain::SetMessageBoxFunc([&](QWidget*, QMessageBox::Icon, const QString&, const QString& AText,
                                     QMessageBox::StandardButtons) {
        // -1 stands for no FIR list at all, which tells a box that came before the FIRs were
        // loaded from one that came with an empty list.
        shown.push_back({AText, NavDataWriteLockHeld(), FIRList ? FIRList->Count() : -1,
                         Percents.isEmpty() ? 0 : Percents.back()});
        return QMessageBox::Ok;
    });
    Start(QStringLiteral("coastfirs"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].Text.contains(QStringLiteral("unreadable-coast.mapdata"))) << shown[0].Text.toStdString();
    // Not inside the FIRs' reload, and not before it: after the step.
    EXPECT_FALSE(shown[0].WriterLocked);
    EXPECT_EQ(shown[0].FIRs, 1);
    EXPECT_GE(shown[0].Percent, 84);
    EXPECT_EQ(FIRList->Count(), 1);
}

TEST_F(MainWindowTest, TheGlobesTexturesAreTakenFromTheTextureArchiveFirst)
{
    // The day picture as the surface, so that the map asks for it.
    WriteConfig(QStringLiteral("texturezip"), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
        AConfig.WriteInt(QStringLiteral("Global"), QStringLiteral("MapTexture"), 4);
    });
    Start(QStringLiteral("texturezip"));

    QImage picture(256, 128, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    // The picture is encoded in memory, so the test needs no image file of its own. The inner
    // block ends the buffer before the bytes are used.
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "JPG"));
    }
    // The text starts like a JPEG file but has no picture behind it: the entry is found in the
    // archive, and only its decoding fails.
    const QByteArray broken("\xFF\xD8 not a picture");
    // Writes an archive with one entry and returns its path. The archive is closed before the path
    // is handed out, since the program opens the file anew.
    auto archive = [](const QString& AName, const QString& AEntry, const QByteArray& ABytes) {
        const QString file = testsupport::TempFolder() + u'/' + AName;
        const IZipPtr zip = NewZip();
        zip->CreateZip(file);
        zip->AddBytes(AEntry, ABytes.constData(), ABytes.size());
        zip->Close();
        return file;
    };
    const QString day = QStringLiteral("textures/earth_no_clouds_8k.jpg");
    struct TCase
    {
        QString Zip;
        QString Line; // the day texture's log line
    };
    const QString good = archive(QStringLiteral("good.zip"), day, jpeg);
    const QString bad = archive(QStringLiteral("bad.zip"), day, broken);
    const QString other = archive(QStringLiteral("other.zip"), QStringLiteral("textures/something.jpg"), jpeg);
    // Three outcomes: the entry is used, the entry is there but cannot be read, and the archive
    // lacks the entry. Only the last one goes on to the shipped picture. The texts stop before the
    // load time, which differs from run to run.
    const TCase cases[] = {
        {good, QStringLiteral("The day globe texture was loaded from \"") + good + QStringLiteral("\" in ")},
        {bad, QStringLiteral("WARNING: The day globe texture could not be read from \"") + bad + QStringLiteral("\".")},
        // Without the entry, the shipped picture.
        {other, QStringLiteral("The day globe texture was loaded in ")},
    };
    for (const TCase& c : cases)
    {
        // The start has already logged the line that the third case expects, because the day
        // picture was loaded then too. The search therefore begins at the last line there was
        // before the archive changed.
        const int before = LogLines().count() ;
        Form->StaticData().SetTextureZip(c.Zip);
        QElapsedTimer time;
        time.start();
        int found = -1;
        // The picture is not there when SetTextureZip returns, so the log is polled for up to 15
        // seconds with the event loop running in between.
        while (found < 0 && time.elapsed() < 15000)
        {
            QTest::qWait(20);
            found = Find(LogLines(), c.Line, before - 1);
        }
        EXPECT_GE(found, 0) << c.Line.toStdString();
    }
}

// ---------------------------------------------------------------------------
// The map-data files' windows, the user's fills, the layer fonts and the
// options at start-up

namespace {

// Two square areas with ids and names, and their file listed as a layer
// file of the configuration AName: the file the tests below fill and list.
QString WriteZonesConfig(const QString& AName)
{
    const QString file = testsupport::TempFolder() + QStringLiteral("/zones.mapdata");
    TMapDataLayer layer;
    layer.Folder = QStringLiteral("zones");
    layer.HasGeometry = true;
    layer.HasTable = true;
    // The first square covers longitude -90 to -85 and the second -80 to -75, both at latitude 40
    // to 45. The gap between them leaves no doubt which area a position belongs to. The rows below
    // give them their names in the same order.
    layer.Features = {SquareArea(40, -90, 5), SquareArea(40, -80, 5)};
    layer.Table.Columns = {QStringLiteral("id"), QStringLiteral("name")};
    layer.Table.SetRows({{QStringLiteral("A"), QStringLiteral("Alpha")}, {QStringLiteral("B"), QStringLiteral("Beta")}});
    TMapDataFile data;
    data.Metadata.Put(dcTitle, QStringLiteral("Test zones"));
    data.Layers = {layer};
    WriteMapDataFile(file, data);

    // The configuration is loaded, changed and saved here, so this must run before the main window
    // starts under the same name. Settings already stored under that name are kept.
    TConfig config;
    config.LoadUserConfig(AName);
    config.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
    config.WriteInt(QStringLiteral("LayerFiles"), QStringLiteral("Count"), 1);
    config.WriteString(QStringLiteral("LayerFiles"), QStringLiteral("File1"), file);
    config.WriteString(QStringLiteral("LayerFiles"), QStringLiteral("ShippedAdded"),
                       ShippedLayerFiles().join(u'|'));
    config.SaveUserConfig();
    return file;
}

// The flat index of the first level of AFile in the set; -1.
int FlatOfFile(const TMapDataLayerSet& ASet, const QString& AFile)
{
    const int file = ASet.IndexOfFile(AFile);
    // IndexOfFile is negative for a file that is not in the set, and this is passed on as -1; a
    // negative file index must not go into FlatIndexOf.
    return file < 0 ? -1 : ASet.FlatIndexOf(file, 0);
}

// The user fills the map's first area layer draws.
QList<TCountryFill> MapUserFills(const TWorldMapGL& AMap)
{
    // A map without area layers has no first element, so it gives an empty list.
    return AMap.AreaLayers().isEmpty() ? QList<TCountryFill>() : AMap.AreaLayers().first().UserFills;
}

// The windows of the map-data files, recording what they were asked to show.
class TRecordingWindows : public IMapDataWindows
{
public:
    // Keeps the owner, the title and the centring callback, so that a test can check them and
    // later call the callback as a list window would. The real windows are not opened.
    void ShowAreaList(QWidget* AOwner, const TCountries*, const TAreaStyle&, const QString& ATitle,
                      const TCenterMapProc& ACenterMap, const QString&, const TAreaPropertiesProc&,
                      const TAreaListFills&, const QList<int>&) override
    {
        Owner = AOwner;
        Lists << ATitle;
        CenterMap = ACenterMap;
    }
    // Refreshing and closing leave no trace, so the recorded titles stand for the lists that were
    // really opened.
    void RefreshAreaList(const QString&, const TCountries*, const TAreaStyle&, const QString&, const TAreaListFills&,
                         const QList<int>&) override
    {
    }
    void CloseAreaList(const QString&) override {}
    void ShowProperties(QWidget* AOwner, const TFeatureProperties& AProps, const TCenterMapProc&) override
    {
        Owner = AOwner;
        Properties << AProps.Name;
    }
    QWidget* Owner = nullptr;
    QStringList Lists, Properties;
    TCenterMapProc CenterMap;
};

} // namespace

TEST_F(MainWindowTest, FillAndClearTheAreaUnderTheContextMenu)
{
    const QString file = WriteZonesConfig(QStringLiteral("fills"));
    Start(QStringLiteral("fills"));
    TMapDataLayerSet& set = *Form->Layers().MapDataLayers();
    TWorldMapGL& map = *Form->MapCtrl();
    // The listed file was opened lazily, and only map layer files were.
    EXPECT_TRUE(set.Deferred());
    EXPECT_TRUE(set.Failed().isEmpty());
    int flat = -1, feature = -1;
    // (42, -78) lies in the second square, so the feature found must be the one with the id B. The
    // zoom matters as well, because an area can be hidden at some levels.
    ASSERT_TRUE(set.FillableAreaAt(42, -78, map.Zoom(), flat, feature));
    EXPECT_EQ(flat, FlatOfFile(set, file));
    EXPECT_EQ(set.FeatureId(flat, feature), QStringLiteral("B"));
    const QString key = set.LayerKey(flat);
    TLayer* fillsLayer = set.PartLayer(flat, mdpFills);
    ASSERT_NE(fillsLayer, nullptr);
    // Switched off beforehand to show that adding a fill switches the fills on again; otherwise
    // the new colour would not be seen.
    fillsLayer->SetVisible(false);

    QList<TColor> offered;
    // Stands for the user's choice in the dialog: a colour means OK, no value means Cancel.
    std::optional<TColor> answer;
    TMainLayers::SetFillColorFunc([&](QWidget* AOwner, TColor& AColor) {
        EXPECT_EQ(AOwner, Form.get());
        offered << AColor;
        if (!answer)
            return false;
        AColor = *answer;
        return true;
    });

    // Nothing under the menu: no dialog.
    Form->Layers().SetPopupFill(-1, -1);
    Form->Layers().FillItemClick();
    Form->Layers().FillClearItemClick();
    EXPECT_TRUE(offered.isEmpty());

    // The first fill starts from the area's map colour; the fills show at once.
    Form->Layers().SetPopupFill(flat, feature);
    answer = 0x123456;
    Form->Layers().FillItemClick();
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0], set.FeatureMapColor(flat, feature));
    TColor stored = 0;
    // The fills are stored under the id of the area and not under its index, so the lookup is made
    // with "B".
    ASSERT_TRUE(set.FillStore(flat)->Find(u"B", stored));
    EXPECT_EQ(stored, 0x123456u);
    EXPECT_TRUE(fillsLayer->Visible()) << "a fill added switches the fills on";
    ASSERT_EQ(MapUserFills(map).size(), 1) << "the map got the new area layers";
    EXPECT_EQ(MapUserFills(map)[0].CountryIndex, feature);
    // The fill is in the configuration right after the click, under the key of the layer, without
    // waiting for the close.
    EXPECT_FALSE(Config->ReadString(QStringLiteral("LayerFills"), key, QString()).isEmpty());

    // The next one starts from the fill; Cancel changes nothing.
    answer.reset();
    // The colour offered is now the stored fill and no longer the map's own colour. Cancel must
    // leave the stored fill untouched.
    Form->Layers().FillItemClick();
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[1], 0x123456u);
    ASSERT_TRUE(set.FillStore(flat)->Find(u"B", stored));
    EXPECT_EQ(stored, 0x123456u);

    // Clearing the fill takes it off the map; the fills stay switched on.
    Form->Layers().FillClearItemClick();
    // The search fails once the fill is removed; the value in "stored" is left over from the check
    // before and means nothing here.
    EXPECT_FALSE(set.FillStore(flat)->Find(u"B", stored));
    EXPECT_TRUE(MapUserFills(map).isEmpty());
    EXPECT_TRUE(fillsLayer->Visible());
    map.grabFramebuffer();
    TMainLayers::SetFillColorFunc(nullptr);

    // The main window's windows go with it.
    ASSERT_NE(MapDataWindows(), nullptr);
    Close();
    EXPECT_EQ(MapDataWindows(), nullptr);
}

TEST_F(MainWindowTest, TheAreaListsAndPropertiesReachTheMapAndTheSet)
{
    const QString file = WriteZonesConfig(QStringLiteral("lists"));
    Start(QStringLiteral("lists"));
    ASSERT_NE(MapDataWindows(), nullptr) << "the main window installs its windows";
    auto windows = std::make_shared<TRecordingWindows>();
    // Put in after the start, because the main window installs its own windows while it starts and
    // would replace these.
    SetMapDataWindows(windows);
    TMapDataLayerSet& set = *Form->Layers().MapDataLayers();
    TWorldMapGL& map = *Form->MapCtrl();
    const int flat = FlatOfFile(set, file);
    ASSERT_GE(flat, 0);

    // Centring keeps the zoom.
    map.SetZoom(7);
    Form->Layers().LayerListCenterMap(10, 20);
    EXPECT_NEAR(map.MapCenter().Latitude, 10, 1e-9);
    EXPECT_NEAR(map.MapCenter().Longitude, 20, 1e-9);
    EXPECT_EQ(map.Zoom(), 7);

    // The properties through the main window and through the set's callback.
    Form->Layers().MapFeaturePropertiesOf(set.LayerKey(flat), 0);
    ASSERT_TRUE(set.PropertiesProc);
    // The callback that the set keeps must lead to the same window as the direct call above. The
    // call after it has a key that no layer has and may record nothing, so two names are expected,
    // not three.
    set.PropertiesProc(set.LayerKey(flat), 1);
    Form->Layers().MapFeaturePropertiesOf(QStringLiteral("map.none"), 0);
    EXPECT_EQ(windows->Properties, QStringList({QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    EXPECT_EQ(windows->Owner, Form.get());

    // The Database menu starts with the level's area list; its centring is the main window's.
    QMenu* database = Form->Layers().DatabaseMenu();
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->objectName(), QStringLiteral("Database1"));
    ASSERT_FALSE(database->actions().isEmpty());
    EXPECT_EQ(database->actions().first()->text(), QStringLiteral("Test zones..."));
    database->actions().first()->trigger();
    EXPECT_EQ(windows->Lists, QStringList({QStringLiteral("Test zones")}));
    ASSERT_TRUE(windows->CenterMap);
    // The callback that was handed to the list is called as the list would do it. It must move the
    // map and, like the direct centring, keep the zoom.
    windows->CenterMap(-30, 40);
    EXPECT_NEAR(map.MapCenter().Latitude, -30, 1e-9);
    EXPECT_EQ(map.Zoom(), 7);

    // The windows of a test are not the main window's to remove.
    Close();
    // On closing, the main window takes away only the windows it installed itself. Those of the
    // test must still be there, so the test removes them on its own.
    EXPECT_EQ(MapDataWindows(), windows.get());
    SetMapDataWindows(nullptr);
}

TEST_F(MainWindowTest, LayerFontsAreTheMapsListsOfTheLayersFonts)
{
    WriteConfig(QStringLiteral("fonts"), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
    });
    Start(QStringLiteral("fonts"));
    TWorldMapGL& map = *Form->MapCtrl();
    TLayerRegistry& registry = *Form->Layers().LayerRegistry();
    TLayer* noFont = registry.Find(QStringLiteral("base.coastlines"));
    TLayer* defaultFont = registry.Find(QStringLiteral("net.ctr.labels"));
    TLayer* firs = registry.Find(QStringLiteral("net.firs.labels"));
    TLayer* pilots = registry.Find(QStringLiteral("net.pilotlabels"));
    ASSERT_TRUE(noFont && defaultFont && firs && pilots);

    // The cast gives the null the same pointer type as the other element, which the loop's list
    // requires. No layer and a layer without a font must give the same result.
    for (const TLayer* layer : {static_cast<TLayer*>(nullptr), noFont})
    {
        EXPECT_EQ(Form->Layers().LayerFontList(layer), 64700u);
        EXPECT_EQ(Form->Layers().LayerFontLineHeight(layer), 0);
    }
    // A layer's built-in font: the map's lists of it, and no line height of
    // its own while the user keeps it.
    EXPECT_EQ(Form->Layers().LayerFontList(defaultFont), 64700u) << "the map's default label font";
    EXPECT_EQ(Form->Layers().LayerFontLineHeight(defaultFont), 0);
    // The layer keeps its built-in font, so it has glyph lists of its own but still reports a line
    // height of 0.
    EXPECT_EQ(Form->Layers().LayerFontList(firs), map.FontList(firs->MainFont()));
    EXPECT_NE(Form->Layers().LayerFontList(firs), 64700u);
    EXPECT_EQ(Form->Layers().LayerFontLineHeight(firs), 0);

    // A font the user chose is made before the next frame draws.
    const TMapFont chosen{QStringLiteral("DejaVu Serif"), 15, false, true};
    pilots->SetMainFont(chosen);
    auto known = [&map, &chosen]() {
        return std::find(map.LayerFonts().begin(), map.LayerFonts().end(), chosen) != map.LayerFonts().end();
    };
    // Choosing the font does not make its glyphs yet. They are made when the next frame is
    // prepared, so the font must be unknown here and known after the picture has been grabbed.
    EXPECT_FALSE(known());
    map.grabFramebuffer();
    EXPECT_TRUE(known()) << "the draw event prepares the layer fonts";
    EXPECT_EQ(Form->Layers().LayerFontList(pilots), map.FontList(chosen));
    EXPECT_NE(Form->Layers().LayerFontList(pilots), 64700u);
    // Only now, with a font of the user's choice, does the layer report a height, and it is the
    // map's height for that very font.
    EXPECT_EQ(Form->Layers().LayerFontLineHeight(pilots), map.FontLineHeight(chosen));
    EXPECT_GT(Form->Layers().LayerFontLineHeight(pilots), 0);
}

TEST_F(MainWindowTest, AtStartUpCircleFilesAreNamedAndOnlyMapLayerFilesListedAreOpened)
{
    const QString folder = UserDataFolder();
    // The subfolder is needed for the second file. The first file's ending is in capitals, so the
    // search must not depend on the case of the letters.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("older")));
    for (const QString& name : {QStringLiteral("Old.CIRCLES"), QStringLiteral("older/deep.circles"),
                                QStringLiteral("fleet.csv")})
    {
        QFile touch(folder + name);
        ASSERT_TRUE(touch.open(QIODevice::WriteOnly));
        touch.write("x\n");
    }
    const QString zones = WriteZonesConfig(QStringLiteral("circles"));
    // Builds on the configuration that WriteZonesConfig has just saved under the same name: File1
    // stays, and the count is raised for the second entry. The two calls cannot change places.
    WriteConfig(QStringLiteral("circles"), [&](TConfig& AConfig) {
        AConfig.WriteInt(QStringLiteral("LayerFiles"), QStringLiteral("Count"), 2);
        AConfig.WriteString(QStringLiteral("LayerFiles"), QStringLiteral("File2"), folder + QStringLiteral("fleet.csv"));
    });
    Start(QStringLiteral("circles"));
    const QStringList lines = LogLines();
    EXPECT_EQ(lines.filter(QStringLiteral("WARNING: \"") + folder + QStringLiteral("Old.CIRCLES\" is a circle file")).size(), 1);
    EXPECT_TRUE(lines.filter(QStringLiteral("deep.circles")).isEmpty()) << "subfolders are not looked at";
    // The fleet file stays listed but is no layer.
    EXPECT_EQ(ListedLayerFiles().size(), 2);
    const TMapDataLayerSet& set = *Form->Layers().MapDataLayers();
    EXPECT_GE(set.IndexOfFile(zones), 0);
    // A file that is listed but is no map layer file is skipped, not refused: it is missing from
    // the set and from its list of failures, and the log does not name it.
    EXPECT_LT(set.IndexOfFile(folder + QStringLiteral("fleet.csv")), 0);
    EXPECT_TRUE(set.Failed().isEmpty());
    EXPECT_TRUE(lines.filter(QStringLiteral("fleet.csv")).isEmpty()) << lines.filter(QStringLiteral("fleet")).join(u'\n').toStdString();
}

TEST_F(MainWindowTest, TheOptionsAreAppliedAtStartUp)
{
    // A new user's start applies the shipped project: the day picture.
    Start();
    EXPECT_EQ(Form->MapCtrl()->MapTexture(), mtcDay);
    EXPECT_TRUE(Form->MapCtrl()->Options().Contains(moShowSurface));
    // The background is compared with the stored option and not with a fixed colour, so the test
    // holds for whatever the shipped project sets.
    EXPECT_EQ(Form->MapCtrl()->Color(), Config->ReadColor(QStringLiteral("Global"), QStringLiteral("BackgroundColor"), 0));
    Close();

    // A configuration of the user's own keeps its surface.
    WriteConfig(QStringLiteral("surface"), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
        // The number 2 gives the gradient surface, which differs from the day picture that a new
        // user gets. The shipped project therefore did not overwrite it.
        AConfig.WriteInt(QStringLiteral("Global"), QStringLiteral("MapTexture"), 2);
    });
    Start(QStringLiteral("surface"));
    EXPECT_EQ(Form->MapCtrl()->MapTexture(), mtcGradient);
}

TEST_F(MainWindowTest, TheMenusAndTheMapOpenTheRealWindows)
{
    const QString file = WriteZonesConfig(QStringLiteral("windows"));
    Start(QStringLiteral("windows"));
    TMapDataLayerSet& set = *Form->Layers().MapDataLayers();
    const int flat = FlatOfFile(set, file);
    ASSERT_GE(flat, 0);

    // The Database menu's area list.
    Form->Layers().DatabaseMenu()->actions().first()->trigger();
    // The open area lists are kept in a list of the class itself. One entry means that the menu
    // opened the window and opened it once.
    ASSERT_EQ(TFormAreaList::Windows().size(), 1);
    TFormAreaList* list = TFormAreaList::Windows().first();
    EXPECT_EQ(list->Key(), set.LayerKey(flat));
    EXPECT_TRUE(list->windowTitle().startsWith(QStringLiteral("List of Test zones")));
    EXPECT_GT(list->RowCount(), 0);

    // The map's Fill... asks the area list's colour dialog.
    int asked = 0;
    // Takes the place of the colour dialog, which would wait for a user. It is static, so it is
    // removed as soon as the fill is done.
    TFormAreaList::SetChooseColorFunc([&](QWidget*, TColor& AColor) {
        ++asked;
        AColor = 0x00FF00;
        return true;
    });
    int fillFlat = -1, feature = -1;
    ASSERT_TRUE(set.FillableAreaAt(42, -78, Form->MapCtrl()->Zoom(), fillFlat, feature));
    Form->Layers().SetPopupFill(fillFlat, feature);
    Form->Layers().FillItemClick();
    TFormAreaList::SetChooseColorFunc(nullptr);
    EXPECT_EQ(asked, 1);

    // "Map Data..." edits the data sets in the map data window.
    QString mapData;
    // Replaces the modal run of the window, which would block the test. Returning false ends it
    // without accepting, so the data sets stay as they are.
    TFormMapData::RunHook = [&](TFormMapData& AWindow) {
        mapData = AWindow.windowTitle();
        return false;
    };
    Form->Command(QStringLiteral("CmdMapData"))->trigger();
    TFormMapData::RunHook = nullptr;
    EXPECT_EQ(mapData, QStringLiteral("Map Data"));

    // "Bookmarks/Pins..." and "Add Bookmark at Map Center...".
    Form->Command(QStringLiteral("CmdViewBookmarks"))->trigger();
    ASSERT_NE(TFormBookmarkList::Instance(), nullptr);
    EXPECT_TRUE(TFormBookmarkList::Instance()->isVisible());
    QString caption;
    // Returning berOK accepts the dialog with the values it was opened with, so the bookmark is
    // added under its proposed name.
    TFormBookmarkProps::RunHook = [&](TFormBookmarkProps& ADialog) {
        caption = ADialog.windowTitle();
        return berOK;
    };
    const int before = Form->MapCommands().Bookmarks()->UserCount();
    Form->Command(QStringLiteral("CmdBookmarkAtCenter"))->trigger();
    EXPECT_EQ(caption, QStringLiteral("New Bookmark"));
    EXPECT_EQ(Form->MapCommands().Bookmarks()->UserCount(), before + 1);
    // The open list window is not told about the new bookmark by the test. It must have followed
    // the store by itself.
    EXPECT_EQ(TFormBookmarkList::Instance()->ListBookmarks->topLevelItemCount(),
              Form->MapCommands().Bookmarks()->Count())
        << "the list follows the store";
    // A bookmark picked on the map is edited in the same dialog.
    Form->MapCommands().EditBookmark(before);
    // "before" was the number of the user's bookmarks, and so it is the index of the one just
    // added. The caption tells editing from adding.
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Bookmark - ")));
    TFormBookmarkProps::RunHook = nullptr;

    // A pilot's element opens its window.
    const INodePtr pilot = NewNode(QStringLiteral("Pilot"), ntElement);
    pilot->SetAttr("Callsign", QStringLiteral("DLH1"));
    // The message carries the plain address of the element, so "pilot" has to stay in scope while
    // the message is handled and while the element serves as the key of the window.
    EXPECT_EQ(Form->Records().UMProperties(reinterpret_cast<WPARAM>(pilot.get()), 0), 2);
    QPointer<QWidget> window = Form->Records().FPropertyWindows.value(pilot.get());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Network Pilot Client"));

    // The bookmark list lets go of the store before the store goes.
    Close();
    EXPECT_EQ(TFormBookmarkList::Instance(), nullptr);
}
