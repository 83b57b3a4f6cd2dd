// Replacing the layer set when its list of layer files changed: the layers'
// states, the callbacks, filters and fills carried over, levels read again,
// open area lists refreshed or closed, the layers pane's bracket, and the
// list-menu commands moved to the same place; opening the files a user
// chose with its reports; and the warning about circle files.
#include "mapdata/UMapDataLayerSet.h"

#include "mapdata/MapDataLevelTesting.h"
#include "mapdata/MapDataRegistryTesting.h"
#include "mapdata/ULayerFills.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

using namespace leveltest;

namespace {

// Records the refreshes, closes and openings of the area lists.
class TRecordingWindows : public IMapDataWindows
{
public:
    QStringList Calls;

    void ShowAreaList(QWidget*, const TCountries*, const TAreaStyle&, const QString& ATitle, const TCenterMapProc&,
                      const QString& AKey, const TAreaPropertiesProc&, const TAreaListFills&,
                      const QList<int>&) override
    {
        Calls.append(QStringLiteral("show %1 \"%2\"").arg(AKey, ATitle));
    }
    void RefreshAreaList(const QString& AKey, const TCountries* AAreas, const TAreaStyle&, const QString& ATitle,
                         const TAreaListFills&, const QList<int>&) override
    {
        Calls.append(QStringLiteral("refresh %1 \"%2\" areas=%3").arg(AKey, ATitle).arg(AAreas ? AAreas->Count() : -1));
    }
    void CloseAreaList(const QString& AKey) override { Calls.append(QStringLiteral("close ") + AKey); }
    void ShowProperties(QWidget*, const TFeatureProperties&, const TCenterMapProc&) override {}
};

class ReloadTest : public ::testing::Test, protected TLayerFolders
{
protected:
    ReloadTest() : FWindows(std::make_shared<TRecordingWindows>())
    {
        SetMapDataWindows(FWindows);
        SetLayersChangeHooks({[this]() { FEvents << "begin"; }, [this]() { FEvents << "end"; }});
        SetSpecialLayerFiles({"firs.mapdata"}, nullptr);
    }
    ~ReloadTest() override
    {
        SetMapDataWindows(nullptr);
        SetLayersChangeHooks({});
        SetSpecialLayerFiles({}, nullptr);
    }
    QString WriteCountries(const QString& AName, const QString& ATitle, int ACount)
    {
        std::vector<QStringList> rows;
        std::vector<TMapFeature> features;
        for (int i = 0; i < ACount; ++i)
        {
            rows.push_back({QString(QChar(u'A' + i)), QStringLiteral("Land %1").arg(i)});
            features.push_back(Square(0, 2 * i));
        }
        const QString file = FOther + AName;
        WriteLayers(file, {MakeLayer("countries", {"id", "name"}, rows, features)}, ATitle);
        return file;
    }
    QString WriteRoads(const QString& AName)
    {
        const QString file = FOther + AName;
        WriteLayers(file, {MakeLayer(QString(), {"name"}, {{"R"}}, {Line({Pt(0, 0.5), Pt(1, 1)})})});
        return file;
    }

    std::shared_ptr<TRecordingWindows> FWindows;
    QStringList FEvents;
};

} // namespace

TEST_F(ReloadTest, CarriesStatesCallbacksAndMenuCommandsAndFollowsTheNewLevels)
{
    const QString world = WriteCountries("world.mapdata", "World & Sea", 3);
    const QString roads = WriteRoads("roads.mapdata");
    WriteListedLayerFiles({world, roads});
    auto set = TMapDataLayerSet::CreateDeferred(FConfigFolder, ListedMapLayerFiles());
    TMapRegistry map;
    set->RegisterLayers(map.Registry, map.Countries);
    map.Registry.LoadFromConfig();
    int levelsRead = 0;
    set->OnLevelsRead = [&levelsRead]() { ++levelsRead; };
    set->PropertiesProc = [](const QString&, int) {};
    TLayerFills fills;
    set->SetFills(&fills);
    set->SetFeatureFilter(QStringLiteral("map.world"),
                          [](const TMapTable& ATable, int ARow) { return ATable.Row(ARow)[0] != "B"; });

    QWidget owner;
    QMenu menu;
    menu.addAction(QStringLiteral("First"));
    menu.addAction(QStringLiteral("Last"));
    set->AddListMenuItems(&menu, 1, &owner, [](double, double) {}, QStringLiteral("List "));
    ASSERT_EQ(set->ListItems().size(), 2);
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("List World && Sea..."));
    EXPECT_EQ(menu.actions()[1]->data().toInt(), 0);
    EXPECT_EQ(menu.actions()[3]->text(), QStringLiteral("Last"));
    menu.actions()[1]->trigger();
    EXPECT_EQ(FWindows->Calls, QStringList{"show map.world \"World & Sea\""});
    FWindows->Calls.clear();

    // The user's changes: the roads off, the world pinned with its own zoom.
    TLayer* worldLayer = map.Registry.Find("map.world");
    TLayer* roadsLayer = map.Registry.Find("map.roads");
    ASSERT_TRUE(worldLayer && roadsLayer);
    roadsLayer->SetVisible(false);
    worldLayer->SetPinned(true);
    TLayer* fillsLayer = set->PartLayer(0, mdpFills);
    ASSERT_NE(fillsLayer, nullptr);
    fillsLayer->SetZoomRange(2, 9);
    ASSERT_TRUE(set->FlatLevel(0).Loaded);
    EXPECT_EQ(set->FlatLevel(0).Areas->Count(), 2); // "B" filtered out
    levelsRead = 0;

    // The world grows a country; a third file comes; the list is reloaded.
    WriteCountries("world.mapdata", "World & Sea", 4);
    const QString more = WriteCountries("more.mapdata", "More", 1);
    WriteListedLayerFiles({world, roads, more});
    std::unique_ptr<TMapDataLayerSet> fresh = set->Reload(map.Registry, map.Countries, FConfigFolder);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->Deferred());
    EXPECT_EQ(fresh->Count(), 3);
    EXPECT_EQ(FEvents, (QStringList{"begin", "end"}));
    EXPECT_EQ(levelsRead, 0) << "the reload reads without the levels-read call";
    fresh->OnLevelsRead();
    EXPECT_EQ(levelsRead, 1) << "the same callback";
    EXPECT_TRUE(bool(fresh->PropertiesProc));
    EXPECT_EQ(fresh->Fills(), &fills);
    EXPECT_EQ(fresh->FilterKeys(), QStringList{"map.world"});

    // The level read before is read again at once, filtered; the others stay lazy.
    ASSERT_TRUE(fresh->FlatLevel(0).Loaded);
    EXPECT_EQ(fresh->FlatLevel(0).Areas->Count(), 3);
    EXPECT_FALSE(fresh->FlatLevel(1).Loaded);
    // Its list holds every country, also those the filter keeps off the map.
    EXPECT_EQ(FWindows->Calls, (QStringList{"refresh map.world \"World & Sea\" areas=4", "close map.roads"}));

    // The new layers have the old ones' settings.
    TLayer* newWorld = map.Registry.Find("map.world");
    ASSERT_NE(newWorld, worldLayer);
    EXPECT_TRUE(newWorld->Pinned());
    ASSERT_NE(fresh->PartLayer(0, mdpFills), fillsLayer);
    EXPECT_DOUBLE_EQ(fresh->PartLayer(0, mdpFills)->ZoomMin(), 2);
    EXPECT_DOUBLE_EQ(fresh->PartLayer(0, mdpFills)->ZoomMax(), 9);
    EXPECT_FALSE(map.Registry.Find("map.roads")->Visible());
    EXPECT_TRUE(map.Registry.Find("map.more")->Visible());

    // The old set keeps its data (the control may still draw it) but gave up its commands.
    EXPECT_TRUE(set->ListItems().isEmpty());
    EXPECT_EQ(set->FlatLevel(0).Areas->Count(), 2);
    ASSERT_EQ(fresh->ListItems().size(), 3);
    QStringList captions;
    for (QAction* action : menu.actions())
        captions << action->text();
    EXPECT_EQ(captions, (QStringList{"First", "List World && Sea...", "List roads...", "List More...", "Last"}));
    set.reset();

    // A level whose file left the list closes its list windows.
    FWindows->Calls.clear();
    FEvents.clear();
    WriteListedLayerFiles({world, more});
    std::unique_ptr<TMapDataLayerSet> third = fresh->Reload(map.Registry, map.Countries, FConfigFolder);
    // (Levels never read have no windows; closing them is harmless.)
    EXPECT_EQ(FWindows->Calls,
              (QStringList{"refresh map.world \"World & Sea\" areas=4", "close map.roads", "close map.more"}));
    EXPECT_EQ(map.Registry.Find("map.roads"), nullptr);
    EXPECT_EQ(third->ListItems().size(), 2);
    EXPECT_EQ(menu.actions().size(), 4);
}

TEST_F(ReloadTest, InPlaceTheNewArraysReachTheMapBeforeTheOldSetIsFreed)
{
    const QString world = WriteCountries("world.mapdata", "World", 2);
    WriteListedLayerFiles({world});
    std::unique_ptr<TMapDataLayerSet> set = TMapDataLayerSet::CreateDeferred(FConfigFolder, ListedMapLayerFiles());
    TMapRegistry map;
    set->RegisterLayers(map.Registry, map.Countries);
    ASSERT_TRUE(set->ReadLevel(0, 0));
    // What the map control holds: the old set's areas.
    QList<TMapAreaLayer> drawn = set->MapAreaLayers();
    ASSERT_EQ(drawn.size(), 1);
    const TMapDataLayerSet* old = set.get();
    QStringList events;
    ReloadLayerSetInPlace(set, map.Registry, map.Countries, FConfigFolder, [&]() {
        // The old areas are still alive here (the sanitizers would see them freed).
        events << QStringLiteral("old areas %1").arg(drawn[0].Areas->Count());
        EXPECT_NE(set.get(), old) << "the new set is in place";
        drawn = set->MapAreaLayers();
        events << QStringLiteral("new arrays %1").arg(drawn.size());
    });
    EXPECT_EQ(events, (QStringList{"old areas 2", "new arrays 1"}));
    EXPECT_EQ(drawn[0].Areas->Count(), 2);
    EXPECT_EQ(map.Registry.Find("map.world")->Kind(), lkMapDataFile);
}

TEST_F(ReloadTest, ListCommandsGoWhereTheyAreToldAndANullMenuStillKeepsThePlace)
{
    const QString world = WriteCountries("world.mapdata", "A&B", 1);
    TMapDataLayer plain = MakeLayer("plain", {}, {}, {Square(0, 0)});
    plain.HasTable = false;
    WriteLayers(FOther + "two.mapdata", {plain, MakeLayer("named", {"name"}, {{"N"}}, {Square(5, 5)})}, "Two");
    WriteListedLayerFiles({world, FOther + "two.mapdata"});
    auto set = TMapDataLayerSet::CreateDeferred(FConfigFolder, ListedMapLayerFiles());
    TMapRegistry map;
    set->RegisterLayers(map.Registry, map.Countries);

    QWidget owner;
    QMenu menu;
    menu.addAction(QStringLiteral("Only"));
    // A position past the end appends, in flat order; levels without a table get none.
    set->AddListMenuItems(&menu, 7, &owner, nullptr, QString());
    QStringList captions;
    for (QAction* action : menu.actions())
        captions << action->text() + QLatin1Char('=') + action->data().toString();
    EXPECT_EQ(captions, (QStringList{"Only=", "A&&B...=0", "Two: named...=2"}));
    set->AddListMenuItems(nullptr, 0, &owner, nullptr, QString());

    // A null menu inserts nothing; the next set gets the same (null) place.
    auto fresh = set->Reload(map.Registry, map.Countries, FConfigFolder);
    EXPECT_TRUE(fresh->ListItems().isEmpty());
    FWindows->Calls.clear();
    fresh->ShowList(0);
    EXPECT_EQ(FWindows->Calls, QStringList{"show map.world \"A&B\""}) << "the owner form passed on";
}

TEST_F(ReloadTest, OpenMapDataFilesReportsRefusesAndSwitchesOn)
{
    const QString world = WriteCountries("world.mapdata", "World", 2);
    const QString roads = WriteRoads("roads.mapdata");
    QDir().mkpath(FOther + "deep");
    const QString firs = FOther + "deep/FIRS.mapdata"; // only the name counts
    WriteRoads("deep/FIRS.mapdata");
    const QString broken = FOther + "broken.mapdata";
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a map-data file");
    }
    WriteListedLayerFiles({world});
    std::unique_ptr<TMapDataLayerSet> set = TMapDataLayerSet::CreateDeferred(FConfigFolder, ListedMapLayerFiles());
    TMapRegistry map;
    set->RegisterLayers(map.Registry, map.Countries);
    map.Registry.LoadFromConfig();
    map.Registry.Find("map.world")->SetVisible(false);
    const QString specialText = QStringLiteral(
        "These files have the name of a file that the program shows in a layer of its own (Halvex's FIRs), from the "
        "file that its configuration lists (section LayerFiles): they are not opened as layers:\r\n") + firs;

    struct TCase
    {
        const char* Name;
        QStringList Files;
        bool Reloads;
        QString Report;
    };
    const TCase cases[] = {
        {"nothing chosen", {}, false, QString()},
        {"only a special file", {firs}, false, specialText},
        {"only layers already", {world}, false, "These files are layers already:\r\n" + world},
        {"a special file and a new one", {firs, roads}, true, specialText},
        {"a special file and one that cannot be read", {broken, firs}, true,
         "These files could not be opened as layers:\r\n" + broken +
             ": It is not a map data file (not a zip archive)\r\n\r\n" + specialText},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TMapDataLayerSet* before = set.get();
        std::unique_ptr<TMapDataLayerSet> replaced;
        const QString report = OpenMapDataFiles(set, c.Files, map.Registry, map.Countries, FConfigFolder, replaced);
        EXPECT_EQ(report, c.Report);
        EXPECT_EQ(replaced.get() == before, c.Reloads);
        EXPECT_EQ(set.get() != before, c.Reloads);
        EXPECT_EQ(replaced == nullptr, !c.Reloads);
    }
    // The new file is a layer and switched on; the old one kept its state;
    // the file that could not be read is not kept in the list.
    ASSERT_NE(map.Registry.Find("map.roads"), nullptr);
    EXPECT_TRUE(map.Registry.Find("map.roads")->Visible());
    EXPECT_FALSE(map.Registry.Find("map.world")->Visible());
    EXPECT_EQ(ListedMapLayerFiles(), (QStringList{world, roads}));
}

TEST_F(ReloadTest, CircleFilesInTheFolderAreWarnedAboutIgnoringTheCaseOfTheirExtension)
{
    const QString folder = FOther + "circles/";
    QDir().mkpath(folder + "sub");
    for (const char* name : {"a.circles", "B.CIRCLES", "c.circlesx", "d.mapdata", "sub/e.circles"})
    {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString text = QStringLiteral("\" is a circle file, which is not read (a map data file in this folder is a "
                                        "layer at every start).");
    const TLogMark mark;
    WarnCircleFilesIn(QString());
    WarnCircleFilesIn(folder + "missing");
    EXPECT_FALSE(mark.Contains("circle file"));
    WarnCircleFilesIn(folder);
    EXPECT_EQ(mark.Count("WARNING: \"" + QDir(folder).absoluteFilePath("a.circles") + text), 1);
    EXPECT_EQ(mark.Count("WARNING: \"" + QDir(folder).absoluteFilePath("B.CIRCLES") + text), 1);
    EXPECT_FALSE(mark.Contains("c.circlesx"));
    EXPECT_FALSE(mark.Contains("e.circles"));
}
