// The map-data layer set: its flat and slot tables, lazy reading of levels
// when first needed (and of their parents first), files that went away, and
// feature filters set on lazy and on loaded levels, with a recording
// stand-in for the area list windows.
#include "mapdata/UMapDataLayerSet.h"

#include "common/TestSupport.h"
#include "mapdata/MapDataLevelTesting.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace leveltest;

namespace {

// Records the area list refreshes the set asks for.
class TRecordingWindows : public IMapDataWindows
{
public:
    // One refresh as it was asked for. The count is taken at the time of the call, because Areas
    // is a bare pointer and a later rebuild replaces the object behind it.
    struct TRefresh
    {
        QString Key;
        const TCountries* Areas = nullptr;
        int AreaCount = 0;
        QString Title;
        QList<int> Ranks;
    };
    QList<TRefresh> Refreshes;

    void ShowAreaList(QWidget*, const TCountries*, const TAreaStyle&, const QString&, const TCenterMapProc&,
                      const QString&, const TAreaPropertiesProc&, const TAreaListFills&, const QList<int>&) override
    {
    }
    void RefreshAreaList(const QString& AKey, const TCountries* AAreas, const TAreaStyle&, const QString& ATitle,
                         const TAreaListFills&, const QList<int>& ARanks) override
    {
        // A count of -1 stands for a null area list, 0 for an empty one.
        Refreshes.append(TRefresh{AKey, AAreas, AAreas ? AAreas->Count() : -1, ATitle, ARanks});
    }
    void CloseAreaList(const QString&) override {}
    void ShowProperties(QWidget*, const TFeatureProperties&, const TCenterMapProc&) override {}
};

// Each test starts with an empty recorder and a count of zero. The sets are locals of the test
// bodies and so are gone before the fixture that their callback points to.
class MapDataLayerSetTest : public ::testing::Test, protected TLayerFolders
{
protected:
    MapDataLayerSetTest()
    {
        FWindows = std::make_shared<TRecordingWindows>();
        SetMapDataWindows(FWindows);
    }
    // Without this the recorder of a finished test would stay installed for the next one.
    ~MapDataLayerSetTest() override { SetMapDataWindows(nullptr); }

    // Makes a set that knows only the outlines of its files and counts its levels-read calls in
    // FLevelsRead. The callback holds the fixture's this pointer, so the set must not outlive the
    // test.
    std::unique_ptr<TMapDataLayerSet> Lazy(const QStringList& AFiles)
    {
        auto set = TMapDataLayerSet::CreateDeferred(FConfigFolder, AFiles);
        set->OnLevelsRead = [this]() { ++FLevelsRead; };
        return set;
    }

    std::shared_ptr<TRecordingWindows> FWindows;
    // Counts calls of the callback, not levels: a state level that brings its countries along adds
    // 1, not 2.
    int FLevelsRead = 0;
};

// Countries with values 5, 7, 7 and none, and states that name their country.
void WriteCountriesAndStates(const QString& AFileName)
{
    // The parent column of the states holds ids of the countries (A and B), which ties the two
    // levels together. Tests rely on the order: countries are level 0, states level 1.
    WriteLayers(AFileName,
                {MakeLayer("countries", {"id", "name", "value"},
                           {{"A", "Aland", "5"}, {"B", "Bland", "7"}, {"C", "Cland", "7"}, {"D", "Dland", ""}},
                           {Square(0, 0), Square(0, 2), Square(0, 4), Square(0, 6)}),
                 MakeLayer("states", {"id", "name", "parent"}, {{"A1", "North A", "A"}, {"B1", "North B", "B"}},
                           {Square(0.2, 0.2, 0.5), Square(0.2, 2.2, 0.5)})},
                "World");
}

} // namespace

TEST_F(MapDataLayerSetTest, FlatAndSlotTables)
{
    // Areas; points with three value parts of which the first and third are
    // present; points and lines without value parts; rings drawn as lines.
    WriteLayers(FOther + "mixed.mapdata",
                {MakeLayer("areas", {"name"}, {{"a"}}, {Square(0, 0)}),
                 MakeLayer("towns", {"name", "size"}, {{"a", "big"}, {"b", "small"}, {"c", "big"}},
                           {PointAt(1, 1), PointAt(2, 2), PointAt(3, 3)},
                           {{"value-column", "size"}, {"big.value", "big"}, {"mid.value", "mid"},
                            {"small.value", "small"}}),
                 MakeLayer("roads", {"name"}, {{""}, {""}}, {PointAt(1, 1), Line({Pt(0, 0.5), Pt(1, 1)})}),
                 MakeLayer("rings", {"name"}, {{""}}, {Square(0, 0)}, {{"fill-closed", "no"}})});
    // The set is built from opened files and not through CreateDeferred, so its levels are loaded
    // from the start.
    std::vector<TMapDataFileLayer> files;
    files.push_back(OpenMapDataFile(FOther + "mixed.mapdata", false));
    const TMapDataLayerSet set(std::move(files));

    ASSERT_EQ(set.Flat().size(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(set.Flat()[i].FileIndex, 0);
        EXPECT_EQ(set.Flat()[i].Level, i);
    }
    EXPECT_EQ(set.Shown(), QList<bool>({true}));
    EXPECT_EQ(set.CircleFlat(), QList<int>({1, 1, 1, 2}));
    // Set 0 belongs to no value part, and the others are the place of the value part counted from
    // 1: big gives 1 and small gives 3, while 2 is left out because no town is "mid". The roads
    // have no value parts and get a single slot with -1.
    EXPECT_EQ(set.CircleSet(), QList<int>({0, 1, 3, -1}));
    EXPECT_EQ(set.LineFlat(), QList<int>({2, 3})) << "an area level without lines gives no line layer";
    EXPECT_EQ(set.LineSet(), QList<int>({-1, -1}));
    // The rings are closed paths too, but their fill-closed setting turns them into lines, so they
    // take a line slot and no area slot.
    EXPECT_EQ(set.AreaFlat(), QList<int>({0}));
    // Own labels per slot of the areas and the towns.
    EXPECT_EQ(set.LabelFlat(), QList<int>({0, 1, 1, 1}));
    EXPECT_EQ(set.LabelPart(), QList<int>({-1, -1, -1, -1}));
    // Numbered like the circle sets, with -1 for the areas, which have no value parts. The roads
    // and rings have no label slots since their names are empty.
    EXPECT_EQ(set.LabelSet(), QList<int>({-1, 0, 1, 3}));
    EXPECT_FALSE(set.Deferred());

    // A level always loaded: reading only answers.
    TMapDataLayerSet& mutableSet = const_cast<TMapDataLayerSet&>(set);
    EXPECT_TRUE(mutableSet.ReadLevel(0, 1));
    // The four levels are 0 to 3, so 4 is just past the end; an index out of range is answered
    // with false.
    EXPECT_FALSE(mutableSet.ReadLevel(0, 4));
    EXPECT_FALSE(mutableSet.ReadLevel(-1, 0));
}

TEST_F(MapDataLayerSetTest, LazyLevelsAreReadOnceWhenFirstNeeded)
{
    WriteCountriesAndStates(FOther + "world.mapdata");
    // Marked before the set is made, because the line about the outline is logged while the set
    // opens its files.
    const TLogMark log;
    auto set = Lazy({FOther + "world.mapdata"});
    ASSERT_TRUE(set->Deferred());
    ASSERT_EQ(set->Files().size(), 1u);
    // Both references are used again after the reads, so reading has to fill the levels in place
    // and must not move them.
    const TMapDataLevel& countries = set->Level(0, 0);
    const TMapDataLevel& states = set->Level(0, 1);
    EXPECT_FALSE(countries.Loaded);
    EXPECT_EQ(countries.Areas, nullptr);
    EXPECT_TRUE(countries.Data.Features.empty()) << "only the outline at opening";
    EXPECT_EQ(log.Count("World: countries: 4 features (0 points, 0 lines, 4 closed paths), 16 points in all, in \"" +
                        FOther + "world.mapdata, countries\": read when it is first drawn, listed or asked for."),
              1);

    // The child reads its parent first, and its areas know the parent's.
    EXPECT_TRUE(set->ReadLevel(0, 1));
    // Two levels were read, but the callback comes once, after the whole request.
    EXPECT_EQ(FLevelsRead, 1);
    EXPECT_TRUE(countries.Loaded);
    EXPECT_TRUE(states.Loaded);
    ASSERT_NE(states.Areas, nullptr);
    EXPECT_EQ(states.Areas->ParentAreas(), countries.Areas.get());
    EXPECT_EQ(countries.Data.FeatureCount(), 4);
    // The duration changes from run to run, so the line is matched by a pattern. The path is
    // escaped because its dots would otherwise match any character.
    const QRegularExpression line(
        "World: states: 2 features \\(0 points, 0 lines, 2 closed paths\\), 8 points in all, read from \"" +
        QRegularExpression::escape(FOther + "world.mapdata, states") +
        "\" in \\d+ ms, when it was first needed\\.\r\n");
    EXPECT_EQ(log.Text().count(line), 1);
    EXPECT_FALSE(countries.Reading);

    // Read once.
    EXPECT_TRUE(set->ReadLevel(0, 1));
    EXPECT_TRUE(set->ReadLevel(0, 0));
    EXPECT_EQ(FLevelsRead, 1);
    EXPECT_EQ(log.Text().count(line), 1);
    // Just past the last level, then just past the last file.
    EXPECT_FALSE(set->ReadLevel(0, 2));
    EXPECT_FALSE(set->ReadLevel(1, 0));
}

TEST_F(MapDataLayerSetTest, AParentChainThatLeadsBackEnds)
{
    // Two layers, each the other's parent, both with a "parent" column.
    WriteLayers(FOther + "loop.mapdata",
                {MakeLayer("east", {"id", "parent"}, {{"E", "W"}}, {Square(0, 0)}, {{"parent-layer", "west"}}),
                 MakeLayer("west", {"id", "parent"}, {{"W", "E"}}, {Square(0, 2)}, {{"parent-layer", "east"}})},
                "Loop");
    auto set = Lazy({FOther + "loop.mapdata"});
    // Both parents are known from the outline, before either level is read.
    EXPECT_EQ(set->Level(0, 0).Parent, 1);
    EXPECT_EQ(set->Level(0, 1).Parent, 0);
    // Level 0 asks for its parent, level 1, whose own parent is level 0 again, already under way.
    // The read has to stop there, or the two would call each other without end.
    EXPECT_TRUE(set->ReadLevel(0, 0));
    EXPECT_TRUE(set->Level(0, 1).Loaded) << "the parent was read first";
    // Only this direction is checked: level 1 was finished first, so its areas were there for
    // level 0 to refer to.
    EXPECT_EQ(set->Level(0, 0).Areas->ParentAreas(), set->Level(0, 1).Areas.get());
    EXPECT_FALSE(set->Level(0, 0).Reading);
    EXPECT_FALSE(set->Level(0, 1).Reading);
    EXPECT_EQ(FLevelsRead, 1);
}

TEST_F(MapDataLayerSetTest, ALevelWhoseFileWentFailsForGood)
{
    WriteCountriesAndStates(FOther + "world.mapdata");
    auto set = Lazy({FOther + "world.mapdata"});
    // The file goes only after the set has taken its outline, so the level exists but its data can
    // no longer be read.
    ASSERT_TRUE(QFile::remove(FOther + "world.mapdata"));
    const TLogMark log;
    EXPECT_FALSE(set->ReadLevel(0, 0));
    // The second call must answer from the recorded failure without trying the file again; the
    // single warning counted below shows that.
    EXPECT_FALSE(set->ReadLevel(0, 0));
    EXPECT_TRUE(set->Level(0, 0).Failed);
    EXPECT_FALSE(set->Level(0, 0).Reading);
    // No new arrays came about, so there is nothing to tell the map.
    EXPECT_EQ(FLevelsRead, 0);
    // The cause in the middle of the message depends on the reader, so only its beginning and its
    // end are compared.
    const QString warning = "WARNING: World: countries: could not read \"" + FOther +
                            "world.mapdata, countries\" when it was first needed: ";
    EXPECT_EQ(log.Text().count(warning), 1);
    EXPECT_TRUE(log.Contains("; it stays empty (its file changed or went since the start).\r\n"));
}

TEST_F(MapDataLayerSetTest, AFileChangedSinceTheStartKeepsItsParts)
{
    WriteLayers(FOther + "towns.mapdata", {MakeLayer({}, {"name"}, {{"a"}}, {PointAt(1, 1)})}, "Towns");
    // The parts are settled here, from the outline: one named point gives symbols and names, but
    // no lines.
    auto set = Lazy({FOther + "towns.mapdata"});
    // The same layer now holds a line and no labels.
    WriteLayers(FOther + "towns.mapdata", {MakeLayer({}, {"name"}, {{""}}, {Line({Pt(0, 0.5), Pt(1, 1)})})},
                "Towns");
    const TLogMark log;
    EXPECT_TRUE(set->ReadLevel(0, 0));
    const TMapDataLevel& level = set->Level(0, 0);
    // The data now hold a line and no label, yet the parts stay those of the outline, since the
    // layers were made from them. The log says so once.
    EXPECT_TRUE(level.Parts.Contains(mdpSymbols));
    EXPECT_TRUE(level.Parts.Contains(mdpNames));
    EXPECT_FALSE(level.Parts.Contains(mdpLines));
    EXPECT_EQ(log.Count("WARNING: Towns: its file changed since the start, and its parts with it: they are as they "
                        "were until the layers are made again."),
              1);
}

TEST_F(MapDataLayerSetTest, FilterOfALazyLevelAppliesWhenItIsRead)
{
    WriteCountriesAndStates(FOther + "world.mapdata");
    auto set = Lazy({FOther + "world.mapdata"});
    // A cleared filter for a key that never had one adds no entry.
    set->SetFeatureFilter("map.world.nowhere", nullptr);
    EXPECT_TRUE(set->FilterKeys().isEmpty());

    int calls = 0;
    // The filter refuses Bland only, and counts how often it is asked.
    set->SetFeatureFilter("map.world.countries", [&](const TMapTable& ATable, int ARow) {
        ++calls;
        return ATable.Value(ARow, 0) != "B";
    });
    EXPECT_EQ(set->FilterKeys(), QStringList({"map.world.countries"}));
    EXPECT_EQ(FLevelsRead, 0) << "nothing to rebuild yet";
    EXPECT_FALSE(set->Level(0, 0).Loaded);
    EXPECT_TRUE(FWindows->Refreshes.isEmpty());

    const TLogMark log;
    EXPECT_TRUE(set->ReadLevel(0, 0));
    const TMapDataLevel& level = set->Level(0, 0);
    EXPECT_TRUE(level.Filtered);
    // Asked once for each of the four rows, during the read and not when the filter was set.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(level.Data.FeatureCount(), 3);
    EXPECT_EQ(level.Areas->Count(), 3);
    // AllData holds the complete layer beside the filtered Data, 4 features against 3. The counts
    // and the log line describe the complete one.
    EXPECT_EQ(level.AllData.FeatureCount(), 4);
    EXPECT_EQ(level.FeatureCount, 4) << "the counts of the whole layer";
    EXPECT_EQ(level.ClosedPaths, 4);
    EXPECT_TRUE(log.Contains("World: countries: 4 features (0 points, 0 lines, 4 closed paths), 16 points in all, "
                             "read from"));
}

TEST_F(MapDataLayerSetTest, FiltersOnALoadedLevelRebuildIt)
{
    WriteCountriesAndStates(FOther + "world.mapdata");
    auto set = Lazy({FOther + "world.mapdata"});
    ASSERT_TRUE(set->ReadLevel(0, 1)); // the countries with it
    // Reading the states has already called back once; from here on only rebuilds count.
    FLevelsRead = 0;
    const TMapDataLevel& countries = set->Level(0, 0);
    const TMapDataLevel& states = set->Level(0, 1);
    // The two sevens share rank 1, the 5 comes third, and the country without a value gets 0.
    EXPECT_EQ(set->FeatureRanks(0), QList<int>({3, 1, 1, 0}));

    // The old areas stay alive until the new arrays were handed on.
    // (AddressSanitizer reports a freed object read here.)
    const TCountries* before = countries.Areas.get();
    // The callback captures this count and the pointer by reference. Both must be set to the
    // present areas ahead of each filter change, or the callback would look at areas that an
    // earlier rebuild has freed.
    int beforeCount = 4;
    // Runs in the middle of a rebuild, when the level already has its new areas and the old ones
    // are not yet freed. A map that still draws the old areas can change over here.
    set->OnLevelsRead = [&]() {
        ++FLevelsRead;
        EXPECT_EQ(before->Count(), beforeCount);
        EXPECT_NE(countries.Areas.get(), before);
    };
    set->SetFeatureFilter("map.world.countries",
                          [](const TMapTable& ATable, int ARow) { return ATable.Value(ARow, 0) != "C"; });
    EXPECT_EQ(FLevelsRead, 1);
    EXPECT_TRUE(countries.Filtered);
    EXPECT_EQ(countries.Areas->Count(), 3);
    EXPECT_EQ(states.Areas->ParentAreas(), countries.Areas.get()) << "the children follow the new areas";
    ASSERT_EQ(FWindows->Refreshes.size(), 1);
    EXPECT_EQ(FWindows->Refreshes[0].Key, "map.world.countries");
    // The list still holds every country (the map draws the accepted ones),
    // without the map's ranks.
    EXPECT_EQ(FWindows->Refreshes[0].Areas, set->ListedAreas(0));
    // Four in the list against three on the map, where Cland is filtered out.
    EXPECT_EQ(set->ListedAreas(0)->Count(), 4);
    EXPECT_EQ(FWindows->Refreshes[0].Title, "World: countries");
    EXPECT_EQ(FWindows->Refreshes[0].Ranks, QList<int>());
    // Without Cland the 7 stands alone at rank 1, so the 5 moves up from 3 to 2.
    EXPECT_EQ(set->FeatureRanks(0), QList<int>({2, 1, 0})) << "the map ranks the accepted areas";

    // A second filter replaces the first: one entry per key.
    before = countries.Areas.get();
    beforeCount = 3;
    set->SetFeatureFilter("map.world.countries",
                          [](const TMapTable& ATable, int ARow) { return ATable.Value(ARow, 0) == "D"; });
    EXPECT_EQ(set->FilterKeys().size(), 1);
    EXPECT_EQ(countries.Areas->Count(), 1);
    EXPECT_EQ(countries.Areas->Items(0).Id, "D");
    EXPECT_TRUE(countries.Parts.Contains(mdpNames));
    EXPECT_EQ(FLevelsRead, 2);

    // Cleared: the complete layer again.
    before = countries.Areas.get();
    beforeCount = 1;
    // All four countries return although the last filter had left one, so a rebuild starts from
    // the complete layer and not from what was shown. AllData is empty afterwards, as Data is
    // complete again.
    set->SetFeatureFilter("map.world.countries", nullptr);
    EXPECT_FALSE(countries.Filtered);
    EXPECT_EQ(countries.Areas->Count(), 4);
    EXPECT_EQ(countries.AllData.FeatureCount(), 0);
    EXPECT_EQ(set->FilterKeys().size(), 1) << "entries are never removed";
    EXPECT_EQ(FLevelsRead, 3);
    // One refresh for each of the three filter changes, the clearing included.
    EXPECT_EQ(FWindows->Refreshes.size(), 3);

    // Nothing to rebuild for a level neither filtered nor with a filter.
    set->Refilter("map.world.countries");
    // A key that belongs to no level is passed over.
    set->Refilter("map.nowhere");
    EXPECT_EQ(FLevelsRead, 3);
}

TEST_F(MapDataLayerSetTest, AFilteredLevelKeepsItsPartsAndSlots)
{
    // One layer with two points of different sizes and a line whose row has no size, so that a
    // filter can empty the symbols, the labels and both value parts at once.
    WriteLayers(FOther + "towns.mapdata",
                {MakeLayer({}, {"name", "size"}, {{"a", "big"}, {"b", "small"}, {""}},
                           {PointAt(1, 1), PointAt(2, 2), Line({Pt(0, 0.5), Pt(1, 1)})},
                           {{"value-column", "size"}, {"big.value", "big"}, {"small.value", "small"}})},
                "Towns");
    auto set = Lazy({FOther + "towns.mapdata"});
    ASSERT_TRUE(set->ReadLevel(0, 0));
    // Keep only the line: no symbols, no labels, no value part left.
    set->SetFeatureFilter("map.towns", [](const TMapTable& ATable, int ARow) { return ATable.Value(ARow, 0).isEmpty(); });
    const TMapDataLevel& level = set->Level(0, 0);
    // The drawn circles follow the filter, while the parts and the present values still describe
    // the whole layer.
    EXPECT_TRUE(level.Circles.isEmpty());
    EXPECT_TRUE(level.Parts.Contains(mdpSymbols));
    EXPECT_TRUE(level.Parts.Contains(mdpNames));
    EXPECT_EQ(level.ValuePresent, QList<bool>({true, true}));
    // Big and small keep their sets 1 and 2 though no town is left to draw. If slots went away
    // with their features, the numbers of those behind them would shift.
    EXPECT_EQ(set->CircleSet(), QList<int>({0, 1, 2}));
}

// Rows and features are matched by index alone, so a refused feature must take its row with it, or
// each later feature would get its neighbour's row.
TEST(MapDataLayerSetFilters, FilterLayerKeepsRowsAndFeaturesTogether)
{
    TMapDataLayer layer = MakeLayer("x", {"id"}, {{"a"}, {"b"}, {"c"}}, {PointAt(1, 1), PointAt(2, 2), PointAt(3, 3)});
    // Four features now stand against three rows, so index 3 has no row.
    layer.Features.push_back(PointAt(4, 4)); // a feature without a row
    layer.Warnings = {"a warning"};
    QList<int> asked;
    const TMapDataLayer kept = TMapDataLayerSet::FilterLayer(layer, [&](const TMapTable&, int ARow) {
        asked.append(ARow);
        return ARow != 1;
    });
    // The filter is asked about the feature without a row too, with index 3, so a filter may be
    // given an index past the end of the table.
    EXPECT_EQ(asked, QList<int>({0, 1, 2, 3}));
    ASSERT_EQ(kept.FeatureCount(), 3);
    // Dropping index 1 moves the features behind it down by one: 2 becomes 1 and 3 becomes 2.
    EXPECT_EQ(kept.Features[1], layer.Features[2]);
    EXPECT_EQ(kept.Features[2], layer.Features[3]);
    // Rows "a" and "c" remain for three features; the feature without a row is kept and no row is
    // made up for it.
    ASSERT_EQ(kept.Table.RowCount(), 2);
    EXPECT_EQ(kept.Table.Row(1), QStringList({"c"}));
    EXPECT_EQ(kept.Table.Columns, layer.Table.Columns);
    EXPECT_EQ(kept.Warnings, layer.Warnings);
    EXPECT_EQ(kept.Folder, "x");
}
