// The Database menu: its commands wait for the database, open, save and
// clear it; a damaged file keeps the database and the name opened at start.
#include "MainWindowTest.h"

#include "app/UMainDatabase.h"
#include "dialogs/FDatabase.h"
#include "dialogs/FGenericProgress.h"
#include "navdb/NavDataRecords.h"
#include "navdb/UNavData.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>

using namespace navdbtest;

namespace {

QString SaveFixture(const QString& AName, const char* AAirport)
{
    const QString file = testsupport::TempFolder() + u'/' + AName;
    TNavData fixture;
    fixture.AddAirport(Record("Airport", {{"ID", AAirport}, {"Name", "Fixture"}, {"Lat", "40.0"}, {"Lon", "-75.0"}}));
    fixture.SaveDatabase(file);
    return file;
}

// The sector-file import command once the database lets it run. The
// commands of the database wait for it; on a busy machine the window may
// show before their next update.
QAction* EnabledImportCommand(TFormMain& AForm)
{
    QAction* import = AForm.Command(QStringLiteral("CmdDataImportFile"));
    QElapsedTimer waited;
    waited.start();
    for (AForm.View().ActionsUpdate(); !import->isEnabled() && waited.elapsed() < 10000; AForm.View().ActionsUpdate())
        QTest::qWait(20);
    return import;
}

QString NavDatabaseName()
{
    return Config->ReadString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), QString());
}

} // namespace

TEST_F(MainWindowTest, TheDatabaseMenuOpensSavesAndClearsTheDatabase)
{
    const QString first = SaveFixture(QStringLiteral("first.navdb"), "KAAA");
    WriteConfig(QStringLiteral("database"), [&first](TConfig& AConfig) {
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), first);
    });
    Start(QStringLiteral("database"));
    ASSERT_TRUE(Form->NavDataReady());
    QMenu* menu = Form->findChild<QMenu*>(QStringLiteral("Database1"));
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            captions << action->text();
    for (const char* caption : {"&Search...", "Airports...", "Centers/FIRs...", "Open...", "&Save", "Save As...",
                                "Clear..."})
        EXPECT_TRUE(captions.contains(QString::fromLatin1(caption))) << caption;
    Form->View().ActionsUpdate();
    EXPECT_TRUE(Form->Command(QStringLiteral("CmdDataOpen"))->isEnabled());
    EXPECT_EQ(Form->Command(QStringLiteral("CmdMapSearch"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));

    // A second database replaces the first and is opened at the next start.
    const QString second = SaveFixture(QStringLiteral("second.navdb"), "KBBB");
    QString chosen = second;
    Form->Database().ChooseFile = [&chosen](bool, const QString&) { return chosen; };
    Boxes.clear();
    SendMessage(Form.get(), UM_DATABASEOPEN, 0, 0);
    EXPECT_NE(NavData->FindAirport(QStringLiteral("KBBB")), nullptr);
    EXPECT_EQ(NavDatabaseName(), second);

    // A damaged file: the database stays, and so does the name.
    const QString damaged = testsupport::TempFolder() + QStringLiteral("/damaged.navdb");
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PK\x03\x04 not a whole archive");
    }
    chosen = damaged;
    Boxes.clear();
    Form->Command(QStringLiteral("CmdDataOpen"))->trigger();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(QStringLiteral("Unable to fully load Nav database file: "))) << Boxes[0].toStdString();
    EXPECT_EQ(NavDatabaseName(), second);
    EXPECT_NE(NavData->FindAirport(QStringLiteral("KBBB")), nullptr);

    // Save As into a folder that is not there: a box, and the name stays.
    chosen = testsupport::TempFolder() + QStringLiteral("/no/such/folder/x.navdb");
    Boxes.clear();
    SendMessage(Form.get(), UM_DATABASESAVEAS, 0, 0);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(QStringLiteral("The navigation database could not be saved"))) << Boxes[0].toStdString();
    EXPECT_EQ(NavDatabaseName(), second);
    // And into a good place: the saved file is the one opened next.
    chosen = testsupport::TempFolder() + QStringLiteral("/third.navdb");
    SendMessage(Form.get(), UM_DATABASESAVEAS, 0, 0);
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_EQ(NavDatabaseName(), chosen);

    // Clear asks first; No keeps everything.
    Answers = {QMessageBox::No};
    Form->Command(QStringLiteral("CmdDatabaseClear"))->trigger();
    EXPECT_NE(NavData->FindAirport(QStringLiteral("KBBB")), nullptr);
    Answers = {QMessageBox::Yes};
    Form->Command(QStringLiteral("CmdDatabaseClear"))->trigger();
    EXPECT_EQ(NavData->FindAirport(QStringLiteral("KBBB")), nullptr);

    // The list windows open on their tab.
    Form->Command(QStringLiteral("CmdViewNDBList"))->trigger();
    auto* lists = Form->findChild<TFormDatabase*>();
    ASSERT_NE(lists, nullptr);
    lists->close();
    Close();
}

TEST_F(MainWindowTest, PropertiesOfUnknownKindsRaiseAndFIRsWithoutObjectAnswerTwo)
{
    Start();
    EXPECT_EQ(SendMessage(Form.get(), UM_PROPERTIES, 0, 0), 2);
    const INodePtr odd = NewNode(QStringLiteral("Gate"), ntElement);
    EXPECT_THROW(Form->Records().UMProperties(WPARAM(odd.get()), 0), Exception);
    Close();
}

TEST_F(MainWindowTest, ASectorFileImportAddsItsNavaidsOnceAndSaysWhatItRead)
{
    Start();
    const QString file = testsupport::FixturePath(QStringLiteral("navimport/sector/test.sct"));
    int filter = 0;
    Form->Database().ChooseImportFiles = [&](const QString& ATitle, const QStringList&, const QString&, bool,
                                             int& AFilter) {
        EXPECT_EQ(ATitle, QStringLiteral("Import Navaid Data"));
        AFilter = filter;
        return QStringList{file};
    };
    QAction* import = EnabledImportCommand(*Form);
    ASSERT_TRUE(import->isEnabled()) << "NavDataReady " << Form->NavDataReady();
    Boxes.clear();
    import->trigger();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].contains(QStringLiteral("7 new navaids"))) << Boxes[0].toStdString();
    EXPECT_TRUE(Boxes[0].contains(QStringLiteral("5 lines could not be read"))) << Boxes[0].toStdString();
    EXPECT_NE(NavData->SearchDBForVORByID(QStringLiteral("KLO")), nullptr);
    EXPECT_EQ(NavData->SearchDBForVORByID(QStringLiteral("KLO"))->GetAttr(u"Freq"), QStringLiteral("114.3"));

    Boxes.clear();
    Form->Command(QStringLiteral("CmdDataImportFile"))->trigger();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].contains(QStringLiteral("0 new navaids"))) << Boxes[0].toStdString();
    EXPECT_EQ(NavData->DB_VORs->GetNodeList()->GetCount(), 4);

    // "All files" is refused.
    filter = 2;
    Boxes.clear();
    Form->Command(QStringLiteral("CmdDataImportFile"))->trigger();
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("Importing arbitrary files is not supported yet.")});
    Close();
}

// The zipped form, packed by the zip tool, through the same command.
TEST_F(MainWindowTest, AZippedSectorFileImportsItsNavaids)
{
    Start();
    const QString zip = testsupport::TempFolder() + QStringLiteral("/sector.zip");
    QFile::remove(zip);
    QProcess packer;
    packer.start(QStringLiteral("zip"),
                 {QStringLiteral("-j"), QStringLiteral("-q"), zip,
                  testsupport::FixturePath(QStringLiteral("navimport/sector/test.sct"))});
    ASSERT_TRUE(packer.waitForFinished(30000) && packer.exitCode() == 0) << packer.readAllStandardError().toStdString();
    Form->Database().ChooseImportFiles = [&](const QString&, const QStringList&, const QString&, bool,
                                             int& AFilter) {
        AFilter = 1;
        return QStringList{zip};
    };
    QAction* import = EnabledImportCommand(*Form);
    ASSERT_TRUE(import->isEnabled()) << "NavDataReady " << Form->NavDataReady();
    Boxes.clear();
    import->trigger();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(QStringLiteral("10 records were read, 7 new navaids"))) << Boxes[0].toStdString();
    EXPECT_NE(NavData->SearchDBForFIXByID(QStringLiteral("DMSFX")), nullptr);
    Close();
}

TEST_F(MainWindowTest, ANavDataImportOfNothingKnownShowsItsReport)
{
    Start();
    const QString folder = testsupport::TempFolder();
    const QString file = folder + QStringLiteral("/unknown.txt");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("nothing an importer knows\n");
    }
    Form->Database().ChooseImportFiles = [&](const QString& ATitle, const QStringList&, const QString&, bool AMany,
                                             int&) {
        EXPECT_EQ(ATitle, QStringLiteral("Import Navigation Data Files"));
        EXPECT_TRUE(AMany);
        return QStringList{file};
    };
    Boxes.clear();
    Form->Database().CmdDataImportNavDataExecute();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Config->ReadString(QStringLiteral("Global"), QStringLiteral("NavDataFolder"), QString()),
              QFileInfo(folder).absoluteFilePath());
    Close();
}

namespace {

// Records, while it is installed, the texts the progress window painted and
// how often the main window painted.
class TOpenWatch : public QObject
{
public:
    explicit TOpenWatch(QWidget* AMain) : FMain(AMain) { qApp->installEventFilter(this); }
    ~TOpenWatch() override { qApp->removeEventFilter(this); }

    int MainPaints = 0;
    QStringList Texts;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::Paint || !AObject->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(AObject)->window();
        if (window == FMain)
            ++MainPaints;
        else if (auto* progress = dynamic_cast<TFormShowProgress*>(window))
            for (const QString& text : {progress->LblStep->text(), progress->LblDetail->text()})
                if (!text.isEmpty() && !Texts.contains(text))
                    Texts << text;
        return false;
    }

private:
    QWidget* FMain;
};

} // namespace

// Opening a database holds the main thread for seconds with a world
// database: the progress window names each step as it comes, and the main
// window goes on repainting meanwhile.
TEST_F(MainWindowTest, OpeningADatabaseShowsItsStepsWhileTheWindowRepaints)
{
    Start(QStringLiteral("open-progress"));
    ASSERT_TRUE(Form->NavDataReady());
    const QString file = SaveFixture(QStringLiteral("opened.navdb"), "KCCC");
    Form->Database().ChooseFile = [&file](bool, const QString&) { return file; };
    // The database commands are enabled by the window's next update of its commands.
    QAction* open = Form->Command(QStringLiteral("CmdDataOpen"));
    ASSERT_TRUE(QTest::qWaitFor([open] { return open->isEnabled(); }, 10000));
    TOpenWatch watch(Form.get());
    Form->MapCtrl()->update(); // as a file dialog closing over the map leaves it
    Boxes.clear();
    open->trigger();
    ASSERT_NE(NavData->FindAirport(QStringLiteral("KCCC")), nullptr)
        << NavData->FileName().toStdString() << " " << Boxes.join(u'|').toStdString();
    EXPECT_GT(watch.MainPaints, 0);
    const QString texts = watch.Texts.join(u'|');
    for (const char* text : {"Step 1 of 3: Reading the navigation database", "Step 2 of 3: Loading the navigation database",
                             "Step 3 of 3: Writing the aviation map data", "Writing the map layer \"Airports\""})
        EXPECT_TRUE(watch.Texts.contains(QString::fromUtf8(text))) << text << " in " << texts.toStdString();
}
