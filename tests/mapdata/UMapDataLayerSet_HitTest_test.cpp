// What lies under the pointer in a map-data layer set: the passes of the
// hit test and their order, segment distances and ties, the edge of the
// reach, paths over the 180th meridian, areas that let the pointer through,
// value parts switched off; then the hints, ranks and properties of features
// and the lookups by layer key.
#include "mapdata/UMapDataLayerSet.h"

#include "mapdata/MapDataLevelTesting.h"
#include "mapdata/MapDataRegistryTesting.h"
#include "mapdata/ULayerFills.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace leveltest;

namespace {

// Fixture shared by the tests: each one writes its layers to a real file, opens it through Open
// and questions the resulting set. Tests then change FMap.Registry or FFills directly and ask
// again, so visibility and user fills have to be picked up without rebuilding the set.
class MapDataHitTest : public ::testing::Test, protected TLayerFolders
{
protected:
    // The default locale is global to the process, so it is pinned here for texts such as "1,197"
    // and put back to the C locale in the destructor, or it would leak into other tests.
    MapDataHitTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~MapDataHitTest() override { QLocale::setDefault(QLocale::c()); }

    // The position of a layer in ALayers becomes its flat index in the set, which is what the
    // tests compare against. ATitle is the name that hints show before the layer, as in "World:
    // ranked".
    TMapDataLayerSet& Open(std::vector<TMapDataLayer> ALayers, const QString& ATitle = "Test")
    {
        WriteLayers(FOther + "test.mapdata", std::move(ALayers), ATitle);
        std::vector<TMapDataFileLayer> files;
        files.push_back(OpenMapDataFile(FOther + "test.mapdata", false));
        // Keys have to be given while the layers are still in this vector, because the next line
        // moves them into the set. The tests later find parts by these keys, such as
        // "map.test.towns.symbols".
        GiveLayerKeys(files);
        FSet = std::make_unique<TMapDataLayerSet>(std::move(files));
        FSet->SetFills(&FFills);
        FSet->RegisterLayers(FMap.Registry, FMap.Countries);
        return *FSet;
    }

    // "flat:feature" of FeatureAt, or "none".
    QString At(double ALat, double ALon, double AMinKm, bool ASymbolsAndLines = true)
    {
        // One call asks either for symbols and lines together or for fills alone, so a fill can
        // never be the answer to the default query.
        TMapDataParts kinds;
        if (ASymbolsAndLines)
        {
            kinds.Include(mdpSymbols);
            kinds.Include(mdpLines);
        }
        else
            kinds.Include(mdpFills);
        int flat = 0, feature = 0;
        if (!FSet->FeatureAt(ALat, ALon, AMinKm, 0, 5, kinds, flat, feature))
        {
            // Both outputs start at 0, a valid index, so these checks prove that a miss really
            // writes -1 to them.
            EXPECT_EQ(flat, -1);
            EXPECT_EQ(feature, -1);
            return "none";
        }
        return QString::number(flat) + ":" + QString::number(feature);
    }

    TMapRegistry FMap;
    TLayerFills FFills;
    // Declared last so that it is destroyed first: the set was handed the address of FFills and
    // registered itself in FMap, and both must outlive it.
    std::unique_ptr<TMapDataLayerSet> FSet;
};

} // namespace

TEST_F(MapDataHitTest, FeatureAtFindsWhatIsDrawnInItsOrder)
{
    const double half = 0.5 * 111.195; // km of half a degree on the equator
    Open({
        // 0: a town, and under it (1) a road 0.01 degrees north.
        MakeLayer("towns", {"name", "value"}, {{"T", "1"}}, {PointAt(10, 10)}),
        MakeLayer("roads", {"name"}, {{"R"}}, {Line({Pt(10.01, 9), Pt(10.01, 11)})}),
        // 2: two lines half a degree either side of (30, 1), then a nearer one at (30, 5).
        MakeLayer("pairs", {"name"}, {{"south"}, {"north"}, {"far"}, {"near"}},
                  {Line({Pt(29.5, 0), Pt(29.5, 2)}), Line({Pt(30.5, 0), Pt(30.5, 2)}),
                   Line({Pt(30.3, 4), Pt(30.3, 6)}), Line({Pt(30.1, 4), Pt(30.1, 6)})}),
        // 3: a meridian segment half a degree east of (0, 10).
        MakeLayer("edge", {"name"}, {{"E"}}, {Line({Pt(-1, 10.5), Pt(1, 10.5)})}),
        // 4: a path over the 180th meridian.
        MakeLayer("dateline", {"name"}, {{"D"}}, {Line({Pt(50, 179.5), Pt(50, -179.5)})}),
        // 5: points in two value parts.
        MakeLayer("kinds", {"name", "kind"}, {{"a", "big"}, {"b", "small"}}, {PointAt(60, 0), PointAt(60, 2)},
                  {{"value-column", "kind"}, {"big.value", "big"}, {"small.value", "small"}}),
    });
    // Some distances: from (10.02, 10) the road is 0.01 degrees or 1.1 km away and the town 2.2
    // km, so a reach of 1.5 km leaves the road alone. At (30, 1) both lines are 55.6 km away and
    // the higher feature index wins. At longitude 179.9 a path taken the long way round would end
    // 0.4 degrees short, about 29 km at latitude 50, far outside the 5 km reach.
    const std::vector<std::tuple<double, double, double, QString, const char*>> cases{
        {10, 10, 5, "0:0", "a symbol of the lowest level beats a line of the top one"},
        {10.02, 10, 1.5, "1:0", "the road alone within reach"},
        {30, 1, 60, "2:1", "equally near segments: the later one"},
        {30, 5, 60, "2:3", "the nearer segment"},
        {0, 10, half, "3:0", "exactly at the reach"},
        {0, 10, half - 0.001, "none", "a metre short"},
        {50, 179.9, 5, "4:0", "east of the meridian"},
        {50, -179.9, 5, "4:0", "west of the meridian"},
        {60, 0, 5, "5:0", "a value part switched on"},
    };
    for (const auto& [lat, lon, km, expected, why] : cases)
        EXPECT_EQ(At(lat, lon, km).toStdString(), expected.toStdString()) << why;

    // The key ends in the prefix of the "small.value" property. Hiding one value part leaves the
    // feature numbering alone, so the other point is still feature 0.
    FMap.Registry.Find("map.test.kinds.small")->SetVisible(false);
    EXPECT_EQ(At(60, 2, 5), "none") << "its value part switched off";
    EXPECT_EQ(At(60, 0, 5), "5:0") << "the other part still answers";
    FMap.Registry.Find("map.test.towns.symbols")->SetVisible(false);
    FMap.Registry.Find("map.test.towns.outlines")->SetVisible(false);
    EXPECT_EQ(At(10, 10, 5), "1:0") << "without the symbols the road answers";
    // The roads layer's own switch is still on here; hiding the entry above it is enough to
    // silence it.
    FMap.Registry.Find("map.test")->SetVisible(false);
    EXPECT_EQ(At(10, 10, 5), "none") << "the file is off";
}

// The small square covers 1 to 2 degrees and lies inside the large one of 0 to 4. So (1.5, 1.5) is
// in both, while (3.5, 3.5) is only in the lower one.
TEST_F(MapDataHitTest, AnAreaThatIsNeitherOutlinedNorFilledLetsThePointerThrough)
{
    TMapDataLayerSet& set =
        Open({MakeLayer("under", {"id", "name"}, {{"U", "Under"}}, {Square(0, 0, 4)}),
              MakeLayer("clear", {"id", "name"}, {{"A", "Clear"}}, {Square(1, 1)},
                        {{"fill-color", "none"}, {"line-color", "none"}})});
    EXPECT_EQ(At(1.5, 1.5, 0, false), "0:0");
    EXPECT_EQ(At(3.5, 3.5, 0, false), "0:0");
    // The fill is stored under the layer's key and addresses the feature by its id, "A".
    FFills.Store("map.test.clear").FromText(u"A=FF0000");
    EXPECT_EQ(At(1.5, 1.5, 0, false), "1:0") << "filled by the user";
    FMap.Registry.Find("map.test.clear.fills")->SetVisible(false);
    EXPECT_EQ(At(1.5, 1.5, 0, false), "0:0") << "the user's fill is drawn by the fills part";

    // The fillable area under a point: the top level first.
    int flat = 0, feature = 0;
    // The upper layer is found although its fills part is hidden and its own colors are "none":
    // this lookup asks what could be filled, not what is drawn.
    EXPECT_TRUE(set.FillableAreaAt(1.5, 1.5, 5, flat, feature));
    EXPECT_EQ(flat, 1);
    EXPECT_TRUE(set.FillableAreaAt(3.5, 3.5, 5, flat, feature));
    EXPECT_EQ(flat, 0);
    EXPECT_FALSE(set.FillableAreaAt(30, 30, 5, flat, feature));
}

TEST_F(MapDataHitTest, HintsRanksAndProperties)
{
    std::vector<QStringList> rows;
    std::vector<TMapFeature> squares;
    for (int i = 0; i < 1200; ++i)
    {
        rows.push_back({QString::number(i), QString(), QString::number(i)});
        // The integer division comes first, giving rows of 40: feature 1197 is in row 29, column
        // 37. A side of 0.05 on a grid of 0.1 keeps the squares apart.
        squares.push_back(Square(i / 40 * 0.1, i % 40 * 0.1, 0.05));
    }
    rows[1197][1] = "Third"; // value 1197: the third largest
    TMapDataLayerSet& set = Open(
        {MakeLayer("ranked", {"id", "name", "value"}, rows, squares),
         MakeLayer("stops", {"name", "route"}, {{"A", "r1"}, {"B", "r1"}, {"C", "r2"}},
                   {PointAt(1, 1), PointAt(1, 2), PointAt(5, 5)}, {{"join-by", "route"}}),
         MakeLayer("places", {"name", "value"}, {{"Spot", "5"}, {"Nowhere", "7"}, {"Two", ""}},
                   {PointAt(12.5, -3.25), TMapFeature{}, TMapFeature{{Square(0, 0).Paths[0], Square(2, 2).Paths[0]}}})},
        "World");

    // The name, the shown columns, the rank and the layer.
    EXPECT_EQ(set.HoverText(0, 1197), "Third\r\nId: 1197\r\nValue: 1,197\r\nRank 3 of 1,200\r\nWorld: ranked");
    int rank = 0, count = 0;
    EXPECT_TRUE(set.FeatureRank(0, 1197, rank, count));
    EXPECT_EQ(rank, 3);
    EXPECT_EQ(count, 1200);
    // Without a name the feature is called by its index plus one, whereas the id is the stored
    // text.
    EXPECT_EQ(set.FeatureName(0, 4), "Feature 5");
    EXPECT_EQ(set.FeatureId(0, 4), "4");
    EXPECT_EQ(set.FeatureValue(0, 4, "value"), "4");

    // A join-by line: its value, its names, the layer.
    const TMapDataLevel& stops = set.FlatLevel(1);
    // Lines joined by a column are numbered after the layer's own features: with three stops,
    // index 3 is the first join value, "r1". The hint below relies on that, hence the ASSERT.
    ASSERT_EQ(stops.JoinValues.size(), 2);
    EXPECT_EQ(set.HoverText(1, 3), "r1\r\nA, B\r\nWorld: stops");

    const auto lines = [](const TFeatureProperties& AProps) {
        QStringList text;
        for (const TFeatureProperty& line : AProps.Lines)
            text.append(line.Caption + "=" + line.Value);
        return text;
    };
    TFeatureProperties spot = set.FeatureProperties(2, 0);
    EXPECT_EQ(spot.Name, "Spot");
    EXPECT_TRUE(spot.HasPlace);
    EXPECT_NEAR(spot.Lat, 12.5, 1e-6);
    const QStringList spotLines = lines(spot);
    EXPECT_TRUE(spotLines.contains(QString("Latitude=12.500000   (") + LatitudeToDMS(12.5, 0) + ")"))
        << spotLines.join("|").toStdString();
    EXPECT_TRUE(spotLines.contains("Geometry=A point"));
    EXPECT_TRUE(spotLines.contains("Layer=World: places"));
    EXPECT_TRUE(spotLines.contains("File=" + FOther + "test.mapdata"));
    // "Nowhere" has the larger value, 7, but no geometry, and "Two" has no value, so neither is
    // counted and Spot ranks 1 of 1.
    EXPECT_TRUE(spotLines.contains("Rank by value=1 of 1")) << spotLines.join("|").toStdString();
    const TFeatureProperties nowhere = set.FeatureProperties(2, 1);
    EXPECT_FALSE(nowhere.HasPlace);
    EXPECT_TRUE(lines(nowhere).contains("Geometry=None (the feature is not on the map)"));
    // Two squares of four corners each make 8 points; the closing edge adds none.
    EXPECT_TRUE(lines(set.FeatureProperties(2, 2)).contains("Geometry=2 paths (2 closed), 8 points"))
        << lines(set.FeatureProperties(2, 2)).join("|").toStdString();
    // An index past the last feature yields empty properties instead of failing.
    EXPECT_TRUE(set.FeatureProperties(2, 3).Name.isEmpty());
    // count still holds 1200 from the earlier call, so the 0 shows that a failed ranking clears
    // it.
    EXPECT_FALSE(set.FeatureRank(2, 2, rank, count));
    EXPECT_EQ(count, 0);
}

TEST_F(MapDataHitTest, LookupsByLayerKey)
{
    TMapDataLayerSet& set = Open({MakeLayer("areas", {"id", "name"}, {{"A", "Aland"}}, {Square(0, 0)}),
                                  MakeLayer("roads", {"name"}, {{"R"}}, {Line({Pt(0, 0.5), Pt(1, 1)})},
                                            {{"line-color", "#102030"}})});
    const TLogMark log;
    int feature = 0;
    EXPECT_TRUE(set.FeatureOfLayerAt("MAP.TEST.AREAS", 0.5, 0.5, feature));
    EXPECT_EQ(feature, 0);
    // The result tells whether the layer exists, and feature whether something was hit: a known
    // layer with nothing at the point gives true and -1.
    EXPECT_TRUE(set.FeatureOfLayerAt("map.test.areas", 5, 5, feature));
    EXPECT_EQ(feature, -1);
    const QString warning =
        "WARNING: No layer has the key map.gone (its file is not a layer now): nothing is looked up in it.";
    EXPECT_FALSE(set.FeatureOfLayerAt("map.gone", 0.5, 0.5, feature));
    // The same missing key in another case must not warn again, so the count stays at one for both
    // calls.
    EXPECT_FALSE(set.FeatureOfLayerAt("MAP.GONE", 0.5, 0.5, feature));
    EXPECT_EQ(log.Count(warning), 1);

    TColor color = 0;
    // Keys match in any case and must end in a part the layer has; a bare layer key or a bare part
    // name fails. The failing rows follow successful ones, so the expected 0 also proves that
    // color is reset.
    const std::vector<std::tuple<QString, bool, quint32>> cases{
        {"map.test.roads.lines", true, 0x102030},  {"MAP.TEST.AREAS.Fills", true, 0x81C784},
        {"map.test.roads.fills", false, 0},        {"map.test.roads", false, 0},
        {".lines", false, 0},                       {"map.test.areas.lines", true, 0x2E7D32},
    };
    for (const auto& [key, found, rgb] : cases)
    {
        EXPECT_EQ(set.PartDrawnColor(key, color), found) << key.toStdString();
        EXPECT_EQ(color, found ? RGBToColor(rgb) : 0) << key.toStdString();
    }

    FMap.Registry.Find("map.test.areas.fills")->SetVisible(false);
    FMap.Registry.Find("map.test.areas")->SetVisible(false);
    // Both the fills part and the layer above it were hidden, and showing the fills has to switch
    // on both, since a part under a hidden layer stays invisible.
    set.ShowFills("map.test.areas");
    EXPECT_TRUE(FMap.Registry.Find("map.test.areas.fills")->Visible());
    EXPECT_TRUE(FMap.Registry.Find("map.test.areas")->Visible());
    EXPECT_EQ(HoverPixels(), 8);
    // The new value is seen by the very next call, so the setting is not fixed at the first read.
    FConfig->WriteInt("Global", "HoverPixels", 12);
    EXPECT_EQ(HoverPixels(), 12);
    EXPECT_EQ(set.LayerKey(1), "map.test.roads");
    EXPECT_EQ(set.LayerKey(2), QString());
    // The layer has a single feature, so index 5 is out of range and gets the grey fallback color.
    EXPECT_EQ(set.FeatureMapColor(0, 5), RGBToColor(0x888888));
}
