// The aviation map data at a new user's first start: the file that the
// database's maker laid beside the database is copied when its record names
// that very database file, and gives the same layers as the file the window
// writes itself.
#include "MainWindowTest.h"
#include "RegistryDump.h"

#include "app/UMainAviation.h"
#include "app/UMainLayers.h"
#include "dialogs/FAreaList.h"
#include "mapdata/ULayerFiles.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataLayerSet.h"
#include "mapdata/UMapSymbols.h"
#include "navdb/UAviationMapData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace {

// A database of two airports, two VORs and a fix, saved as
// AFolder/halvex.navdb.zip; its file name.
QString SaveDatabase(const QString& AFolder)
{
    TNavData db;
    auto record = [](const char* AKind, std::initializer_list<std::pair<const char16_t*, const char*>> AAttrs) {
        const INodePtr node = NewNode(QString::fromLatin1(AKind), ntElement);
        for (const auto& [name, value] : AAttrs)
            node->SetAttr(name, QString::fromLatin1(value));
        return node;
    };
    db.AddAirport(record("Airport", {{u"ID", "EDDF"}, {u"Name", "Frankfurt"}, {u"Lat", "50.0333"}, {u"Lon", "8.5706"}}));
    db.AddAirport(record("Airport", {{u"ID", "EDDM"}, {u"Name", "Munich"}, {u"Lat", "48.3538"}, {u"Lon", "11.7861"}}));
    db.DB_VORs->GetNodeList()->Add(record("VOR", {{u"ID", "FFM"}, {u"Freq", "114.20"}, {u"Lat", "50.05"}, {u"Lon", "8.63"}}));
    db.DB_VORs->GetNodeList()->Add(record("VOR", {{u"ID", "MUN"}, {u"Freq", "112.30"}, {u"Lat", "48.18"}, {u"Lon", "11.82"}}));
    db.DB_FIXes->GetNodeList()->Add(record("FIX", {{u"ID", "RIDSU"}, {u"Lat", "49.93"}, {u"Lon", "9.06"}}));
    QDir().mkpath(AFolder);
    const QString file = AFolder + QStringLiteral("/halvex.navdb.zip");
    db.SaveDatabase(file);
    return file;
}

} // namespace

TEST_F(MainWindowTest, ANewUserStartCopiesTheAviationFileOfTheSameDatabase)
{
    // The same database twice: once with the file its maker wrote beside it
    // (from the saved database, as the build's import does), once without.
    const QString shippedFolder = testsupport::TempFolder() + QStringLiteral("/shipped");
    const QString database = SaveDatabase(shippedFolder);
    const QString shipped = shippedFolder + QStringLiteral("/aviation.mapdata");
    {
        TNavData saved;
        ASSERT_TRUE(saved.LoadDatabase(database));
        TAviationMapDataCounts counts;
        WriteAviationMapData(saved, shipped, counts, AviationFullMask, database);
    }
    const QString bareFolder = testsupport::TempFolder() + QStringLiteral("/bare");
    QDir().mkpath(bareFolder);
    const QString bare = bareFolder + QStringLiteral("/halvex.navdb.zip");
    ASSERT_TRUE(QFile::copy(database, bare));

    struct TRun
    {
        QString Name;
        QString Database;
        QString Dump;
        QStringList Log;
        QString File;
    };
    TRun runs[] = {{QStringLiteral("copied"), database, {}, {}, {}}, {QStringLiteral("written"), bare, {}, {}, {}}};
    for (TRun& run : runs)
    {
        WriteConfig(run.Name, [&run](TConfig& AConfig) {
            AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), run.Database);
        });
        ShowSplash(QStringLiteral("Halvex"), QStringLiteral("Version"), QStringLiteral("Copyright"));
        Start(run.Name);
        ASSERT_TRUE(Form->NavDataReady()) << run.Name.toStdString();
        run.File = Form->Aviation().AviationFileName();
        // Drawn from the first frames on when copied, after the rewrite when written.
        EXPECT_GE(Form->Layers().MapDataLayers()->IndexOfFile(run.File), 0) << run.Name.toStdString();
        run.Dump = RegistryDump(*Form->Layers().LayerRegistry());
        run.Log = LogLines();
        Close();
        ASSERT_TRUE(QFile::remove(run.File));
    }
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();

    const TRun& copied = runs[0];
    const TRun& written = runs[1];
    EXPECT_GE(Find(copied.Log, u'"' + copied.File + QStringLiteral("\" copied from \"") +
                                   QFileInfo(shipped).absoluteFilePath() +
                                   QStringLiteral("\", which was written from the same database (")),
              0);
    EXPECT_LT(Find(copied.Log, u'"' + copied.File + QStringLiteral("\" written: ")), 0);
    // Copied before the layer files were opened: not read a second time.
    EXPECT_LT(Find(copied.Log, QStringLiteral("Aviation: VORs: 2 features"), Find(copied.Log, QStringLiteral("### Application is up"))), 0);
    EXPECT_GE(Find(written.Log, u'"' + written.File + QStringLiteral("\" written: ")), 0);
    EXPECT_LT(Find(written.Log, QStringLiteral("\" copied from \"")), 0);

    EXPECT_NE(copied.Dump.indexOf(QStringLiteral("map.aviation.vors|")), -1);
    EXPECT_EQ(copied.Dump.toStdString(), written.Dump.toStdString());
}

TEST_F(MainWindowTest, TheAviationFileOfAnotherDatabaseIsNotCopied)
{
    // The maker's file names the database as it was; the database was then
    // saved anew with another fix.
    const QString folder = testsupport::TempFolder() + QStringLiteral("/changed");
    const QString database = SaveDatabase(folder);
    {
        TNavData saved;
        ASSERT_TRUE(saved.LoadDatabase(database));
        TAviationMapDataCounts counts;
        WriteAviationMapData(saved, folder + QStringLiteral("/aviation.mapdata"), counts, AviationFullMask, database);
        const INodePtr fix = NewNode(QStringLiteral("FIX"), ntElement);
        fix->SetAttr(u"ID", QStringLiteral("NEWFX"));
        fix->SetAttr(u"Lat", QStringLiteral("49.5"));
        fix->SetAttr(u"Lon", QStringLiteral("9.5"));
        saved.DB_FIXes->GetNodeList()->Add(fix);
        saved.SaveDatabase(database);
    }
    WriteConfig(QStringLiteral("changed"), [&database](TConfig& AConfig) {
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), database);
    });
    Start(QStringLiteral("changed"));
    ASSERT_TRUE(Form->NavDataReady());
    const QString file = Form->Aviation().AviationFileName();
    const QStringList lines = LogLines();
    EXPECT_LT(Find(lines, QStringLiteral("\" copied from \"")), 0);
    const int written = Find(lines, u'"' + file + QStringLiteral("\" written: 2 airports"));
    ASSERT_GE(written, 0);
    EXPECT_TRUE(lines[written].contains(QStringLiteral(", 2 fixes,"))) << lines[written].toStdString();
}

// The aviation file is the first of the shipped layer files, so that the
// cities' names are placed before its labels; the configuration folder's
// copy, which the window writes, takes the place of the shipped one. Map >
// Close Layer File names it by its title, and closed there it stays a layer,
// after the other files.
TEST_F(MainWindowTest, TheAviationFileIsTheFirstLayerFileAndStaysALayerWhenClosed)
{
    const QString database = SaveDatabase(testsupport::TempFolder() + QStringLiteral("/first"));
    WriteConfig(QStringLiteral("first"), [&database](TConfig& AConfig) {
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), database);
    });
    Start(QStringLiteral("first"));
    ASSERT_TRUE(Form->NavDataReady());
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    const QString file = Form->Aviation().AviationFileName();
    const auto set = [this] { return Form->Layers().MapDataLayers(); };
    ASSERT_EQ(set()->IndexOfFile(file), 0) << "the first layer file";
    EXPECT_EQ(ListedLayerFiles().value(0), ProgramFolder() + QStringLiteral("Data/aviation.mapdata"));

    QMenu* closeMenu = nullptr;
    for (QMenu* menu : Form->findChildren<QMenu*>())
        if (menu->title() == QStringLiteral("Clos&e Layer File"))
            closeMenu = menu;
    ASSERT_NE(closeMenu, nullptr);
    ASSERT_FALSE(closeMenu->actions().isEmpty());
    EXPECT_EQ(closeMenu->actions().front()->text(), QStringLiteral("Aviation  (aviation.mapdata)"));

    closeMenu->actions().front()->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return !ListedLayerFiles().contains(ProgramFolder() + QStringLiteral("Data/aviation.mapdata")); }, 5000))
        << "the close took the listed file off the list";
    ASSERT_TRUE(QTest::qWaitFor([&] { return set()->IndexOfFile(file) > 0; }, 5000));
    EXPECT_EQ(set()->IndexOfFile(file), set()->Count() - 1) << "found in the configuration folder";
    EXPECT_NE(Form->Layers().LayerRegistry()->Find(QStringLiteral("map.aviation.airports")), nullptr);
    Close();
}

// The aviation layers' lists in the Database menu, as a user opens them: the
// approaches of every runway end (the map shows only the chosen ones), the
// runways' lengths as numbers, the airways by their names.
TEST_F(MainWindowTest, TheAviationListsShowEveryApproachPlainLengthsAndAirwayNames)
{
    const QString folder = testsupport::TempFolder() + QStringLiteral("/lists");
    QDir().mkpath(folder);
    const QString database = folder + QStringLiteral("/halvex.navdb.zip");
    {
        TNavData db;
        auto record = [](const char* AKind,
                         std::initializer_list<std::pair<const char16_t*, const char*>> AAttrs) {
            const INodePtr node = NewNode(QString::fromLatin1(AKind), ntElement);
            for (const auto& [name, value] : AAttrs)
                node->SetAttr(name, QString::fromLatin1(value));
            return node;
        };
        db.AddAirport(record("Airport", {{u"ID", "KSEA"}, {u"Name", "Seattle"}, {u"Lat", "47.449"}, {u"Lon", "-122.309"}}));
        // Lengths as the importers store them: five digits, zero-padded.
        db.AddRunwayEnd(record("Runway", {{u"ID", "KSEA"}, {u"RwyNo", "16"}, {u"RwyOrd", "L"}, {u"Len", "03094"},
                                          {u"Lat", "47.4638"}, {u"Lon", "-122.3079"}, {u"Bearing", "180"},
                                          {u"Freq", "110.30"}, {u"LOC", "180"}}),
                        true);
        db.AddRunwayEnd(record("Runway", {{u"ID", "KSEA"}, {u"RwyNo", "34"}, {u"RwyOrd", "R"}, {u"Len", "03094"},
                                          {u"Lat", "47.4500"}, {u"Lon", "-122.3080"}, {u"Bearing", "000"}}),
                        true);
        const INodePtr airway = record("Airway", {{u"ID", "1AW1"}});
        airway->GetNodeList()->Add(record("FIX", {{u"ID", "AAA"}, {u"Lat", "47.0"}, {u"Lon", "-122.0"}}));
        airway->GetNodeList()->Add(record("FIX", {{u"ID", "BBB"}, {u"Lat", "47.5"}, {u"Lon", "-121.5"}}));
        db.DB_Airways->GetNodeList()->Add(airway);
        db.SaveDatabase(database);
    }
    WriteConfig(QStringLiteral("lists"), [&database](TConfig& AConfig) {
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), database);
    });
    Start(QStringLiteral("lists"));
    ASSERT_TRUE(Form->NavDataReady());

    // The list that the Database menu's command opens.
    const auto open = [this](const QString& ATitle) -> TFormAreaList* {
        for (TFormAreaList* window : TFormAreaList::Windows())
            window->close();
        QTest::qWait(20);
        for (QAction* action : Form->Layers().DatabaseMenu()->actions())
            if (action->text() == QStringLiteral("Aviation: ") + ATitle + QStringLiteral("...")) {
                action->trigger();
                for (TFormAreaList* window : TFormAreaList::Windows())
                    if (window->isVisible() && window->windowTitle().startsWith(QStringLiteral("List of Aviation: ") + ATitle))
                        return window;
            }
        ADD_FAILURE() << "no list " << ATitle.toStdString();
        return nullptr;
    };
    const auto headings = [](const TFormAreaList& AList) {
        QStringList texts;
        for (int c = 0; c < AList.ColumnCount(); ++c)
            texts << AList.HeadingText(c).remove(QStringLiteral(" \u25B2")).remove(QStringLiteral(" \u25BC"));
        return texts;
    };

    // No runway was chosen: the map shows no cone, the list every end.
    TFormAreaList* approaches = open(QStringLiteral("Approaches"));
    ASSERT_TRUE(approaches);
    EXPECT_EQ(approaches->RowCount(), 2);
    EXPECT_EQ(approaches->CountText(), QStringLiteral("2 features"));
    QStringList names;
    for (int r = 0; r < approaches->RowCount(); ++r)
        names << approaches->CellText(r, approaches->NameColumn());
    names.sort();
    EXPECT_EQ(names, QStringList({QStringLiteral("16L"), QStringLiteral("34R")}));

    TFormAreaList* runways = open(QStringLiteral("Runways"));
    ASSERT_TRUE(runways);
    const int length = int(headings(*runways).indexOf(QStringLiteral("Length ft")));
    ASSERT_GE(length, 0) << headings(*runways).join(u',').toStdString();
    QStringList lengths;
    for (int r = 0; r < runways->RowCount(); ++r)
        if (!runways->CellText(r, length).isEmpty())
            lengths << runways->CellText(r, length);
    ASSERT_FALSE(lengths.isEmpty());
    for (const QString& text : lengths)
        EXPECT_FALSE(text.startsWith(u'0')) << text.toStdString();
    EXPECT_TRUE(lengths.contains(FormatSymbolValue(3094))) << lengths.join(u',').toStdString();

    TFormAreaList* airways = open(QStringLiteral("Airways"));
    ASSERT_TRUE(airways);
    ASSERT_EQ(airways->RowCount(), 1);
    EXPECT_EQ(airways->CellText(0, airways->NameColumn()), QStringLiteral("1AW1"));
    for (int c = 0; c < airways->ColumnCount(); ++c)
        EXPECT_NE(airways->CellText(0, c), QStringLiteral("[1AW1]")) << headings(*airways).join(u',').toStdString();
}
