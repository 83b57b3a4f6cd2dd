// The program's start-up and close, run in the test process as the main block
// runs them: the data modules, a splash, the main window with its own data
// folder, and the navigation database loaded on the loader thread.
#include "app/FMain.h"

#include "common/TestSupport.h"
#include "app/MMain.h"
#include "app/UApplication.h"
#include "app/USplash.h"
#include "components/FDlgBase.h"
#include "foundation/UAppFolder.h"
#include "foundation/UConfig.h"
#include "foundation/UExceptions.h"
#include "foundation/ULogger.h"
#include "mapdata/UMapDataFile.h"
#include "navdb/UFlightInfoRegions.h"
#include "navdb/UNavData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <memory>

namespace {

// A property window whose edit box the user typed into, for the close
// query: its OK button is the default one and counts how often it applied.
class TEditedWindow : public TFormBaseDialog
{
public:
    explicit TEditedWindow(const QString& ACaption)
    {
        setWindowTitle(ACaption);
        auto* edit = new QLineEdit(this);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->move(0, 30);
        ok->setDefault(true);
        SetButtonModalResult(ok, mrOk);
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
    auto p = [](double ALat2, double ALon2) { return TMapPoint{qint32(qRound(ALat2 * 1e7)), qint32(qRound(ALon2 * 1e7))}; };
    return TMapFeature{{TMapPath{true, {p(ALat, ALon), p(ALat, ALon + ASize), p(ALat + ASize, ALon + ASize),
                                        p(ALat + ASize, ALon)}}}};
}

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test starts as a new user in a data folder of its own.
        qputenv("XDG_DATA_HOME", QFile::encodeName(testsupport::TempFolder()));
        ResetAppFolders();
        Data = new TData;
        NavData = new TNavData;
        TFormMain::SetMessageBoxFunc([this](QWidget*, QMessageBox::Icon, const QString&, const QString& AText,
                                            QMessageBox::StandardButtons) {
            Boxes << AText;
            if (Answers.empty())
                return QMessageBox::Ok;
            const QMessageBox::StandardButton answer = Answers.front();
            Answers.erase(Answers.begin());
            return answer;
        });
        ShowSplash(QStringLiteral("Halvex"), QStringLiteral("Version"), QStringLiteral("Copyright"));
        SetSplashStatusObserver([this](const QString&, int APercent) {
            if (APercent >= 0)
                Percents << APercent;
        });
    }

    void TearDown() override
    {
        Form.reset();
        SetSplashStatusObserver(nullptr);
        CloseSplash();
        TFormMain::SetMessageBoxFunc(nullptr);
        delete NavData;
        NavData = nullptr;
        delete Data;
        Data = nullptr;
    }

    // Writes the user configuration AName with the changes AEdit makes to
    // the default one, before the window reads it.
    static void WriteConfig(const QString& AName, const std::function<void(TConfig&)>& AEdit)
    {
        TConfig config;
        config.LoadUserConfig(AName);
        AEdit(config);
        config.SaveUserConfig();
    }

    // Creates and shows the main window and waits until the start-up has ended.
    void Start(const QString& AName = QString())
    {
        Form = std::make_unique<TFormMain>(AName);
        Form->show();
        QElapsedTimer time;
        time.start();
        while (time.elapsed() < 60000 &&
               !(Form->MapCtrl() && !SplashActive() &&
                 (Form->NavDataReady() || !Form->NavLoadOptions().LoadNavData)))
            QTest::qWait(20);
        QTest::qWait(50);
    }

    void Close()
    {
        ASSERT_TRUE(Form->close());
        Form.reset();
    }

    static QStringList LogLines()
    {
        QFile file(LogFileName());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    }

    // The index of the first line from AFrom on that holds AText; -1 when none.
    static int Find(const QStringList& ALines, const QString& AText, int AFrom = 0)
    {
        for (int i = AFrom; i < ALines.size(); ++i)
            if (ALines[i].contains(AText))
                return i;
        return -1;
    }

    std::unique_ptr<TFormMain> Form;
    QStringList Boxes;
    std::vector<QMessageBox::StandardButton> Answers;
    QList<int> Percents;
};

} // namespace

TEST_F(MainWindowTest, StartsUpAndEndsAsTheLogSays)
{
    Start();
    ASSERT_TRUE(Form->NavDataReady());
    // The default database is not there: the box names it, and the start-up goes on.
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(QStringLiteral("Nav database file \""))) << Boxes[0].toStdString();
    EXPECT_TRUE(Boxes[0].endsWith(QStringLiteral("\" not found."))) << Boxes[0].toStdString();
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Halvex 2.0"));

    // The error box closed the splash at 86 %: no later step reaches it.
    EXPECT_EQ(Percents.last(), 86);
    EXPECT_FALSE(SplashActive());

    // The started window: the textured globe fills the middle, the corners
    // show the background.
    const QImage picture = Form->MapCtrl()->grabFramebuffer();
    ASSERT_FALSE(picture.isNull());
    const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    const QColor corner = picture.pixelColor(2, 2);
    EXPECT_NE(centre, corner);
    int differentFromCorner = 0;
    for (int y = picture.height() / 4; y < picture.height() * 3 / 4; y += 8)
        for (int x = picture.width() / 4; x < picture.width() * 3 / 4; x += 8)
            differentFromCorner += picture.pixelColor(x, y) != corner;
    EXPECT_GT(differentFromCorner, 100);

    Close();
    const QStringList lines = LogLines();
    // Without a texture archive the day picture comes from the program's Data folder.
    EXPECT_GE(Find(lines, QStringLiteral("The day globe texture was loaded in ")), 0);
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
        TNavData fixture;
        const INodePtr airport = NewNode(QStringLiteral("Airport"), ntElement);
        airport->SetAttr(u"ID", QStringLiteral("EDDF"));
        airport->SetAttr(u"Lat", QStringLiteral("50.033"));
        airport->SetAttr(u"Lon", QStringLiteral("8.570"));
        fixture.AddAirport(airport);
        fixture.SaveDatabase(file);
    }
    WriteConfig(QStringLiteral("fixture"), [&file](TConfig& AConfig) {
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), file);
    });
    Start(QStringLiteral("fixture"));
    ASSERT_TRUE(Form->NavDataReady());
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    // The splash's steps, never falling; the FIR step is left out (no firs.mapdata).
    for (int i = 1; i < Percents.size(); ++i)
        EXPECT_GE(Percents[i], Percents[i - 1]) << i;
    EXPECT_FALSE(Percents.contains(84));
    for (const int step : {10, 14, 18, 72, 80, 86, 92, 97, 100})
        EXPECT_TRUE(Percents.contains(step)) << step;
    EXPECT_EQ(NavData->DB_Airports->GetNodeList()->GetCount(), 1);
    const QStringList lines = LogLines();
    EXPECT_GE(Find(lines, QStringLiteral("Loading nav data from \"") + file + QStringLiteral("\".")), 0);
    EXPECT_GE(Find(lines, QStringLiteral("  1 airports.")), 0);

    // UM_CENTERMAP: a position sent by value moves the map; 0 changes nothing.
    const TLatLon target = MakeLatLon(50, 8.5);
    SendMessage(Form.get(), UM_CENTERMAP, WPARAM(&target));
    EXPECT_NEAR(Form->MapCtrl()->MapCenter().Latitude, 50, 1e-6);
    EXPECT_NEAR(Form->MapCtrl()->MapCenter().Longitude, 8.5, 1e-6);
    SendMessage(Form.get(), UM_CENTERMAP, 0);
    EXPECT_NEAR(Form->MapCtrl()->MapCenter().Latitude, 50, 1e-6);

    // UM_ALERTDELETE: an index that names no alert is ignored.
    NavData->DB_Alerts->GetNodeList()->AddNew(QStringLiteral("Alert"), ntElement);
    SendMessage(Form.get(), UM_ALERTDELETE, 1);
    SendMessage(Form.get(), UM_ALERTDELETE, WPARAM(-1));
    EXPECT_EQ(NavData->DB_Alerts->GetNodeList()->GetCount(), 1);
    SendMessage(Form.get(), UM_ALERTDELETE, 0);
    EXPECT_EQ(NavData->DB_Alerts->GetNodeList()->GetCount(), 0);
}

TEST_F(MainWindowTest, WithoutDatabaseLoadingTheStartUpEndsAfterTheStaticData)
{
    WriteConfig(QStringLiteral("nonav"), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
    });
    Start(QStringLiteral("nonav"));
    EXPECT_FALSE(SplashActive());
    QTest::qWait(200);
    EXPECT_FALSE(Form->NavDataReady());
    EXPECT_TRUE(Boxes.isEmpty());
    EXPECT_EQ(Find(LogLines(), QStringLiteral("### Application is up and running")), -1);
    EXPECT_FALSE(Percents.contains(86));
}

TEST_F(MainWindowTest, TheWindowComesBackWhereItWas)
{
    const QString name = QStringLiteral("placement");
    const QRect placed(120, 130, 900, 700);
    Start(name);
    Form->setGeometry(placed);
    QTest::qWait(50);
    Close();
    // The placement read for the splash adds nothing to the configuration.
    WriteConfig(name, [](TConfig& AConfig) {
        EXPECT_EQ(AConfig.ReadInt(QStringLiteral("MainForm"), QStringLiteral("Left"), -1), 120);
        EXPECT_EQ(AConfig.ReadInt(QStringLiteral("MainForm"), QStringLiteral("Width"), -1), 900);
        EXPECT_FALSE(AConfig.ReadBool(QStringLiteral("MainForm"), QStringLiteral("Maximized"), true));
    });

    Start(name);
    EXPECT_EQ(Form->geometry(), placed);
    Form->setWindowState(Qt::WindowMaximized);
    QTest::qWait(100);
    Close();

    Start(name);
    EXPECT_TRUE(Form->windowState().testFlag(Qt::WindowMaximized));
    Form->setWindowState(Qt::WindowNoState);
    QTest::qWait(100);
    EXPECT_EQ(Form->geometry(), placed);
}

TEST_F(MainWindowTest, TwoEditedWindowsAskTwiceAndCancelKeepsItRunning)
{
    Form = std::make_unique<TFormMain>();
    QPointer<TEditedWindow> first = new TEditedWindow(QStringLiteral("Airport EDDF"));
    QPointer<TEditedWindow> second = new TEditedWindow(QStringLiteral("VOR FFM"));
    ASSERT_TRUE(first->Edited() && second->Edited());
    const std::shared_ptr<int> firstApplied = first->Applied, secondApplied = second->Applied;
    Form->FPropertyWindows.insert(first.data(), first.data());
    Form->FPropertyWindows.insert(second.data(), second.data());
    Answers = {QMessageBox::Yes, QMessageBox::Cancel};
    EXPECT_FALSE(Form->FormCloseQuery());
    ASSERT_EQ(Boxes.size(), 2);
    EXPECT_EQ(*firstApplied + *secondApplied, 1);
    // The window that applied its edits closed, and is gone once the event
    // loop has deleted it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(int(first.isNull()) + int(second.isNull()), 1);
    for (const QString& box : Boxes)
        EXPECT_TRUE(box.startsWith(QStringLiteral("Apply the changes in the window \""))) << box.toStdString();

    // Once nothing waits, the close goes on, also when the settings cannot be saved.
    Answers = {QMessageBox::No};
    Config->SetFileName(QStringLiteral("/proc/halvex-test/none.config"));
    EXPECT_TRUE(Form->FormCloseQuery());
    EXPECT_EQ(Boxes.size(), 3);
    EXPECT_GE(Find(LogLines(), QStringLiteral("WARNING: The window and layer settings could not be saved: ")), 0);
    delete first.data();
    delete second.data();
}

TEST_F(MainWindowTest, AnExceptionOfAnEventHandlerIsLoggedAndTheProgramGoesOn)
{
    Form = std::make_unique<TFormMain>();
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

TEST_F(MainWindowTest, LoadsTheFIRsOfTheListedFileOnce)
{
    // The default configuration lists "Data\firs.mapdata"; a file of that
    // name in the configuration folder stands in for it.
    TMapDataLayer layer;
    layer.Folder = QStringLiteral("europe");
    layer.HasGeometry = layer.HasTable = true;
    layer.Table.Columns = {QStringLiteral("id"), QStringLiteral("name")};
    layer.Features = {SquareArea(47, 8, 3), SquareArea(43, -1, 5)};
    layer.Table.Rows = {{QStringLiteral("EDMM"), QStringLiteral("Munich")}, {QStringLiteral("LFFF"), QStringLiteral("Paris")}};
    TMapDataFile file;
    file.Metadata.Put(dcTitle, QStringLiteral("Flight information regions"));
    file.Layers = {layer};
    const QString name = UserDataFolder() + QStringLiteral("firs.mapdata");
    WriteMapDataFile(name, file);
    WriteConfig(QStringLiteral("firs"), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
    });

    Start(QStringLiteral("firs"));
    EXPECT_TRUE(Percents.contains(84));
    ASSERT_NE(FIRList, nullptr);
    EXPECT_EQ(FIRList->Count(), 2);
    EXPECT_EQ(Form->FIRSource(), name);
    const QStringList lines = LogLines();
    EXPECT_GE(Find(lines, QStringLiteral("  2 FIRs (2 boundaries in 1 layers) loaded from \"") + name + u'"'), 0);
    EXPECT_EQ(Find(lines, QStringLiteral("There are no FIRs")), -1);

    // The same file again: nothing changes, nothing is logged.
    Form->LoadFIRs();
    EXPECT_EQ(LogLines().size(), lines.size());
    EXPECT_EQ(FIRList->Count(), 2);

    // Their display lists are made on first use, in the map's context.
    Form->MapCtrl()->makeCurrent();
    Form->CallFIRList(0, 0);
    Form->CallFIRList(1, 1);
    Form->CallFIRList(0, 7); // no such FIR
    Form->MapCtrl()->doneCurrent();
    Form->FreeFIRLists();
}
