// The layers a map-data layer set hands to the map control: the file's own
// colours against the user's, lines that draw nothing, value slots switched
// on their own, the user's fills, arrays shared with the level, and the
// drawn callbacks at the ends of their tables.
#include "mapdata/UMapDataLayerSet.h"

#include "foundation/UConfigColors.h"
#include "mapdata/MapDataLevelTesting.h"
#include "mapdata/MapDataRegistryTesting.h"
#include "mapdata/ULayerFills.h"

#include <gtest/gtest.h>

using namespace leveltest;

namespace {

// Writes small map data files to a test folder, reads them back as a layer set registered with a
// map, and checks the draw lists the set returns. A test calls Open first, since the registry and
// the set stay empty until then. It then changes a colour, font, fill or visibility through the
// configuration or a registered layer and asks the set for its lists again. That second call is
// what shows the change, because a list fetched earlier is a value that stays as it was. Sharing
// checks compare a list's array with the level's by identity, not by content.
class MapDataLayersTest : public ::testing::Test, protected TLayerFolders
{
protected:
    // The returned reference points into FSet, so it lasts until the next Open or the end of the
    // fixture. The file name test.mapdata is where the "map.test" at the start of the layer keys
    // and options comes from.
    TMapDataLayerSet& Open(std::vector<TMapDataLayer> ALayers)
    {
        WriteLayers(FOther + "test.mapdata", std::move(ALayers));
        std::vector<TMapDataFileLayer> files;
        files.push_back(OpenMapDataFile(FOther + "test.mapdata", false));
        // The keys are given while the files are still in this vector, before the set takes them
        // over and registers layers under them.
        GiveLayerKeys(files);
        FSet = std::make_unique<TMapDataLayerSet>(std::move(files));
        FSet->RegisterLayers(FMap.Registry, FMap.Countries);
        return *FSet;
    }
    // Takes the colour as 0xRRGGBB and writes the option straight to the configuration, past the
    // layer's own setter. A test that uses it therefore also shows that the set reads the option
    // when its lists are asked for.
    void SetColor(const QString& AOption, quint32 ARGB)
    {
        FConfig->WriteString("Global", AOption, ColorToConfigText(RGBToColor(ARGB)));
    }
    // Find gives null for a key that has no layer, so a wrong key has to be caught by an assertion
    // before the result is used.
    TLayer* Layer(const QString& AKey) { return FMap.Registry.Find(AKey); }

    TMapRegistry FMap;
    // Declared after FMap, so it is destroyed first: the registry and countries it was registered
    // with still exist while the set goes away.
    std::unique_ptr<TMapDataLayerSet> FSet;
};

// Four points whose kinds cover the cases of value parts: a and c are big, b is small, and d has
// an empty kind that matches no part. The values 10 to 40 all differ, which gives a ramp distinct
// ends and the symbols a definite order.
TMapDataLayer Points(const std::vector<std::pair<QString, QString>>& ASettings, const QString& AFolder = "points")
{
    return MakeLayer(AFolder, {"name", "value", "kind"},
                     {{"a", "10", "big"}, {"b", "20", "small"}, {"c", "30", "big"}, {"d", "40", ""}},
                     {PointAt(1, 1), PointAt(2, 2), PointAt(3, 3), PointAt(4, 4)}, ASettings);
}

} // namespace

TEST_F(MapDataLayersTest, ARampGivesEverySymbolItsColourUntilTheUserPicksOne)
{
    TMapDataLayerSet& set = Open({Points({{"fill-color", "ramp"}})});
    // value(0) gives a default-built layer if the list is empty, so a missing layer shows up as
    // failed expectations and not as an access out of range.
    TMapCircleLayer layer = set.MapCircleLayers().value(0);
    EXPECT_EQ(layer.Style.FillColor.Kind, sckColor);
    // With a ramp the layer still carries one plain colour, the default symbol fill; the ramp
    // itself is in FillColors, with one entry for each of the four symbols.
    EXPECT_EQ(layer.FillColor, RGBToColor(0xFFF59D));
    ASSERT_EQ(layer.FillColors.size(), 4);
    EXPECT_NE(layer.FillColors[0], layer.FillColors[3]) << "the ramp runs from the lowest to the highest value";
    EXPECT_TRUE(layer.Symbols.isSharedWith(set.Level(0, 0).Circles)) << "the control knows the array by identity";

    SetColor("map.test.SymbolColor", 0x123456);
    layer = set.MapCircleLayers().value(0);
    // The user's colour replaces the ramp as a whole. If the array stayed filled, the layer would
    // hold two competing answers for a symbol's colour.
    EXPECT_TRUE(layer.FillColors.isEmpty());
    EXPECT_EQ(layer.FillColor, RGBToColor(0x123456));
    EXPECT_EQ(layer.Style.FillColor.Color, RGBToColor(0x123456));
}

// A level whose lines are not drawn still keeps its place in the list, with an empty point array.
// The positions 0, 1 and 2 therefore go on matching the levels none, thin and own, and a later
// change of colour can fill the array again.
TEST_F(MapDataLayersTest, LinesThatDrawNothingHandOutNoPoints)
{
    TMapDataLayerSet& set = Open(
        {MakeLayer("none", {"name"}, {{"a"}}, {Line({Pt(0, 0.5), Pt(1, 1)})}, {{"line-color", "none"}}),
         MakeLayer("thin", {"name"}, {{"a"}}, {Line({Pt(0, 0.5), Pt(1, 1)})}, {{"line-width", "0"}}),
         MakeLayer("own", {"name"}, {{"a"}}, {Line({Pt(0, 0.5), Pt(1, 1)})}, {{"line-color", "#102030"}})});
    QList<TMapLineLayer> lines = set.MapLineLayers();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].Points.isEmpty()) << "colour none";
    EXPECT_TRUE(lines[1].Points.isEmpty()) << "width 0 without widths per line";
    // The drawn lines come as the level's own array, not a copy. Equal content in a second array
    // would not pass this check.
    EXPECT_TRUE(lines[2].Points.isSharedWith(set.Level(0, 2).Lines));
    EXPECT_EQ(lines[2].Color, RGBToColor(0x102030));

    SetColor("map.test.none.LineColor", 0xAA0000);
    lines = set.MapLineLayers();
    // Three is the number of array entries, not of vertices: the line has two.
    EXPECT_EQ(lines[0].Points.size(), 3) << "the user's colour draws the lines";
    EXPECT_EQ(lines[0].Color, RGBToColor(0xAA0000));
    EXPECT_EQ(set.LineColor(0, 2), RGBToColor(0x102030));
    EXPECT_EQ(set.LineColor(0, 0), RGBToColor(0xAA0000));
    // There is no file 5, and the answer is the default line colour, the same one a line level
    // without a colour of its own gets.
    EXPECT_EQ(set.LineColor(5, 0), RGBToColor(0xFF8C00));
}

// The map draws a part's colour without its alpha, and in the file's own
// colour while the option holds the default: the part's layer shows, and
// its colour picks store, the colour drawn.
TEST_F(MapDataLayersTest, APartsLayerShowsAndStoresTheColourItIsDrawnIn)
{
    TMapDataLayerSet& set =
        Open({MakeLayer("own", {"name"}, {{"a"}}, {Line({Pt(0, 0.5), Pt(1, 1)})}, {{"line-color", "#102030"}}),
              MakeLayer("plain", {"name"}, {{"a"}}, {Line({Pt(0, 0.5), Pt(1, 1)})}, {})});
    TLayer* own = Layer("map.test.own.lines");
    TLayer* plain = Layer("map.test.plain.lines");
    ASSERT_TRUE(own && plain);
    // RGBToColor leaves the alpha byte clear, while a layer reports its drawn colour with alpha
    // FF. The expected values are therefore joined with this mask, but the colours in the map's
    // lists are compared without it.
    const TColor opaque = 0xFF000000;
    EXPECT_EQ(own->DrawnColor(), opaque | RGBToColor(0x102030));
    EXPECT_EQ(own->DrawnDefaultColor(), opaque | RGBToColor(0x102030));
    EXPECT_EQ(plain->DrawnColor(), opaque | RGBToColor(0xFF8C00));
    EXPECT_EQ(plain->DrawnDefaultColor(), opaque | RGBToColor(0xFF8C00));
    EXPECT_EQ(set.MapLineLayers()[0].Color, RGBToColor(0x102030));

    // Red, opaque or not, is stored opaque and drawn.
    for (TColor picked : {opaque | RGBToColor(0xFF0000), RGBToColor(0xFF0000)})
    {
        // Green comes first so that the pick of red is a real change in both passes. Without it
        // the second pass would start with red already stored and would pass even if the pick did
        // nothing.
        plain->SetMainColor(RGBToColor(0x00FF00));
        plain->SetMainColor(picked);
        // The option text is the red, green and blue pairs followed by a pair that is 00 for
        // opaque: red gives FF0000 and then 00. In the text written further down, 0000FFFF, the
        // last pair FF marks blue as transparent.
        EXPECT_EQ(FConfig->ReadString("Global", "map.test.plain.LineColor", QString()), "FF000000");
        EXPECT_EQ(plain->DrawnColor(), opaque | RGBToColor(0xFF0000));
        EXPECT_EQ(set.MapLineLayers()[1].Color, RGBToColor(0xFF0000));
    }
    // A colour stored transparent by an earlier version still reads opaque.
    FConfig->WriteString("Global", "map.test.plain.LineColor", "0000FFFF");
    EXPECT_EQ(plain->DrawnColor(), opaque | RGBToColor(0x0000FF));

    own->SetMainColor(opaque | RGBToColor(0xFF0000));
    EXPECT_EQ(own->DrawnColor(), opaque | RGBToColor(0xFF0000));
    EXPECT_EQ(set.MapLineLayers()[0].Color, RGBToColor(0xFF0000));
    // Picking the file's own colour gives the default back: the map follows
    // the file's colour again.
    own->SetMainColor(opaque | RGBToColor(0x102030));
    EXPECT_TRUE(own->ColorIsDefault());
    EXPECT_EQ(set.MapLineLayers()[0].Color, RGBToColor(0x102030));
}

// A part whose file gives its own colour, drawn in it while the option holds
// the default: the user's pick of the option's default colour is what the
// map draws (the configuration holds it as a pick); Reset to Default and a
// pick of the file's own colour give the file's colour back. For symbols,
// names, a label part of its own, fills, area outlines and lines.
TEST_F(MapDataLayersTest, ThePickOfTheOptionsDefaultColourIsDrawnOverTheFilesOwn)
{
    const TColor opaque = 0xFF000000;
    TMapDataLayerSet& set = Open(
        {Points({{"fill-color", "#102030"},
                 {"label-color", "#203040"},
                 {"code.label-column", "kind"},
                 {"code.label-color", "#304050"}}),
         MakeLayer("zones", {"name"}, {{"a"}}, {Square(10, 10, 2)}, {{"fill-color", "#405060"}, {"line-color", "#506070"}}),
         MakeLayer("roads", {"name"}, {{"a"}}, {Line({Pt(0, 0.5), Pt(1, 1)})}, {{"line-color", "#607080"}})});
    // The label layer of the points whose labels hold the text.
    const auto labelColor = [&set](const char* AText) {
        for (const TMapLabelLayer& label : set.MapLabelLayers())
            for (const TMapLabel& one : label.Labels)
                if (one.Text == QLatin1String(AText))
                    return label.Color;
        return TColor(0);
    };
    // Each row pairs a layer key with a way to fetch the colour the map would draw for it. Drawn
    // is a function and not a value because it has to ask the set anew after every pick and reset.
    const struct
    {
        const char* Key;
        std::function<TColor()> Drawn;
        // The file's colour as 0xRRGGBB. The six rows use six different colours, so a part that
        // took its colour from a neighbour's setting would fail.
        quint32 Own;
    } cases[] = {
        {"map.test.points.symbols", [&set] { return set.MapCircleLayers().value(0).Style.FillColor.Color; }, 0x102030},
        {"map.test.points.names", [&] { return labelColor("a"); }, 0x203040},
        {"map.test.points.code", [&] { return labelColor("small"); }, 0x304050},
        {"map.test.zones.fills", [&set] { return set.MapAreaLayers().value(0).FillColor; }, 0x405060},
        {"map.test.zones.lines", [&set] { return set.MapAreaLayers().value(0).OutlineColor; }, 0x506070},
        {"map.test.roads.lines", [&set] { return set.MapLineLayers().value(0).Color; }, 0x607080},
    };
    // A pass ends with the layer back at its default, so the rows do not influence one another
    // through the configuration.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        TLayer* layer = Layer(QString::fromLatin1(c.Key));
        ASSERT_NE(layer, nullptr);
        const TColor own = RGBToColor(c.Own), fallback = layer->DefaultColor() & 0xFFFFFF;
        // The test depends on the two colours being different. If they were equal, a pick of the
        // default could not be told from a pick of the file's own colour.
        ASSERT_NE(own, fallback);
        EXPECT_EQ(c.Drawn(), own);
        EXPECT_EQ(layer->DrawnColor(), opaque | own);

        layer->SetMainColor(opaque | fallback);
        // The option's default colour, once picked, counts as a choice of the user. If it were
        // taken for "nothing chosen", the map would go on drawing the file's colour and this pick
        // would have no effect.
        EXPECT_FALSE(layer->ColorIsDefault());
        EXPECT_FALSE(layer->StyleIsDefault()) << "Reset to Default has something to reset";
        EXPECT_EQ(layer->MainColor(), opaque | fallback);
        EXPECT_EQ(layer->DrawnColor(), opaque | fallback);
        EXPECT_EQ(c.Drawn(), fallback) << "the pick is drawn";

        layer->ResetStyle();
        EXPECT_TRUE(layer->ColorIsDefault());
        EXPECT_EQ(c.Drawn(), own);
        // The default colour is picked again first, because after the reset the layer already
        // follows the file. The pick of the file's colour then has a stored choice to remove.
        layer->SetMainColor(opaque | fallback);
        layer->SetMainColor(opaque | own);
        EXPECT_TRUE(layer->ColorIsDefault());
        EXPECT_EQ(c.Drawn(), own);
    }
}

TEST_F(MapDataLayersTest, ValueSlotsAreSwitchedOnTheirOwn)
{
    TMapDataLayerSet& set = Open({Points({{"value-column", "kind"},
                                          {"big.value", "big"},
                                          {"big.color", "#FF0000"},
                                          {"small.value", "small"}})});
    const QList<TMapCircleLayer> circles = set.MapCircleLayers();
    // One level gives three circle layers: slot 0 for features that match no value part, then big
    // and small in the order of the settings. With the points above, d falls in slot 0, a and c in
    // slot 1, and b in slot 2.
    ASSERT_EQ(circles.size(), 3);
    EXPECT_EQ(set.CircleSet(), QList<int>({0, 1, 2}));
    // Each slot picks its symbols from the level's one array.
    for (const TMapCircleLayer& layer : circles)
        EXPECT_TRUE(layer.Symbols.isSharedWith(circles[0].Symbols));
    EXPECT_EQ(circles[0].Picked.size(), 1) << "the feature of no value part";
    EXPECT_EQ(circles[1].Picked.size(), 2);
    EXPECT_EQ(circles[1].FillColor, RGBToColor(0xFF0000)) << "the value part's own colour";
    EXPECT_TRUE(circles[1].FillColors.isEmpty());
    EXPECT_EQ(circles[2].Picked.size(), 1);
    // The part small names no colour, so it falls back to the layer's default symbol fill.
    EXPECT_EQ(circles[2].FillColor, RGBToColor(0xFFF59D));
    QList<int> entries, lines;
    // Starts at 0, a valid index, so that the -1 expected below must have been written by the
    // call. It means that the level has no area layer.
    int area = 0;
    set.LevelIndexes(0, 0, entries, lines, area);
    EXPECT_EQ(entries, QList<int>({0, 1, 2}));
    EXPECT_EQ(area, -1);

    // One digit for each circle layer in slot order, asked at zoom 0: "110" means that slot 2 is
    // not drawn.
    const auto drawn = [&]() {
        QString text;
        for (int i = 0; i < 3; ++i)
            text += set.CirclePartDrawn(i, cpCircles, 0) ? '1' : '0';
        return text;
    };
    EXPECT_EQ(drawn(), "111");
    Layer("map.test.small")->SetVisible(false);
    EXPECT_EQ(drawn(), "110");
    Layer("map.test.small")->SetVisible(true);
    // The symbols part governs the value slots as well. Switching it off hides big and small
    // although their own layers are still on.
    Layer("map.test.symbols")->SetVisible(false);
    EXPECT_EQ(drawn(), "000");
}

TEST_F(MapDataLayersTest, ValueSlotsPickTheSymbolsAndLabelsOfTheirSlot)
{
    // A ramp, so that each slot's symbols keep their own colours.
    TMapDataLayerSet& set = Open({Points({{"value-column", "kind"},
                                          {"fill-color", "ramp"},
                                          {"big.value", "big"},
                                          {"small.value", "small"},
                                          {"none.value", "none"}})});
    const TMapDataLevel& level = set.Level(0, 0);
    const QList<TMapCircleLayer> circles = set.MapCircleLayers();
    const QList<TMapLabelLayer> labels = set.MapLabelLayers();
    // The slot of "none" has no symbols and no layers.
    ASSERT_EQ(set.CircleSet(), QList<int>({0, 1, 2}));
    ASSERT_EQ(set.LabelSet(), QList<int>({0, 1, 2}));
    const QList<QStringList> names = {{"d"}, {"c", "a"}, {"b"}}; // largest value first
    for (int slot = 0; slot < 3; ++slot)
    {
        SCOPED_TRACE(slot);
        const TMapCircleLayer& symbols = circles[slot];
        QStringList drawn;
        // Picked holds indexes into the shared symbol array, so a slot's symbols are reached
        // through it. Walking Symbols directly would give the symbols of all slots.
        for (const int i : symbols.Picked)
        {
            drawn << symbols.Symbols[i].Name;
            EXPECT_EQ(LevelValueSlot(level, symbols.Symbols[i].Feature), slot);
        }
        EXPECT_EQ(drawn, names[slot]);
        EXPECT_TRUE(symbols.Symbols.isSharedWith(level.Circles));
        // The size is that of the whole array, not of the slot's picks, since one index serves
        // both arrays. Slot 2 draws one symbol and still carries four colours.
        ASSERT_EQ(symbols.FillColors.size(), symbols.Symbols.size()) << "the colours follow the array";

        const TMapLabelLayer& layer = labels[slot];
        QStringList texts;
        // The count and the label are fetched through these helpers because Labels is the level's
        // whole array, shared by the slots. The helpers give just the labels of this slot: one for
        // slot 0, two for slot 1.
        for (qsizetype k = 0; k < LayerLabelCount(layer); ++k)
        {
            const TMapLabel& label = LayerLabel(layer, k);
            texts << label.Text;
            // The label's first item is an index into the whole symbol array, not into Picked.
            // Both ends must name the same feature, or a name would stand beside another feature's
            // symbol.
            EXPECT_EQ(symbols.Symbols.value(label.Items.first()).Feature, label.Feature) << "anchored on its symbol";
        }
        EXPECT_EQ(texts, names[slot]);
        EXPECT_TRUE(layer.Labels.isSharedWith(level.Labels));
    }
    // Every slot reads its symbols' ramp colours at their indexes in the level.
    ASSERT_EQ(circles[1].FillColors.size(), 4);
    EXPECT_EQ(circles[1].FillColors, circles[0].FillColors);
    EXPECT_NE(circles[1].FillColors[0], circles[1].FillColors[3]);
}

TEST_F(MapDataLayersTest, UserFillsTakeTheirAreasFromTheLayersFill)
{
    TMapDataLayerSet& set = Open({MakeLayer(
        "areas", {"id", "name"}, {{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}, {"E", "e"}},
        {Square(0, 0), Square(0, 2), Square(0, 4), Square(0, 6), Square(0, 8)})});
    TLayerFills fills;
    // The set is given the address, and the fills are stored after that. The area list still shows
    // them, so they are looked up when the list is made; the object must exist for as long as
    // lists are asked for.
    set.SetFills(&fills);
    fills.Store("map.test").FromText(u"B=FF0000;D=00FF00;E=0000FF");
    const TMapAreaLayer layer = set.MapAreaLayers().value(0);
    EXPECT_TRUE(layer.Filled);
    EXPECT_EQ(layer.Serial, set.Level(0, 0).Serial);
    const TColor own = RGBToColor(0x81C784);
    // One entry for each area, A to E. B, D and E have user fills and get NoFillColor here, so the
    // layer's own fill leaves them out; A and C keep the default green.
    EXPECT_EQ(layer.FillColors, QList<TColor>({own, NoFillColor, own, NoFillColor, NoFillColor}));
    ASSERT_EQ(layer.UserFills.size(), 3);
    // The index is the area's place in the level, found by its id: B is the second area, so 1.
    EXPECT_EQ(layer.UserFills[0].CountryIndex, 1);
    EXPECT_EQ(layer.UserFills[0].Color, RGBToColor(0xFF0000));

    EXPECT_TRUE(set.AreaPartDrawn(0, apOutlines, 0));
    Layer("map.test.lines")->SetVisible(false);
    EXPECT_FALSE(set.AreaPartDrawn(0, apOutlines, 0)) << "area edges follow the lines part";
    EXPECT_TRUE(set.AreaPartDrawn(0, apFills, 0));
}

TEST_F(MapDataLayersTest, LabelLayersFollowTheirLayersAndFonts)
{
    TMapDataLayerSet& set = Open({Points({{"label-color", "#00FF00"}})});
    Layer("map.test.names")->SetMainFont(TMapFont{"DejaVu Sans", 12, true, false});
    const QList<TMapLabelLayer> labels = set.MapLabelLayers();
    ASSERT_EQ(labels.size(), 1);
    // The indexes tie the labels to the layer they belong to. One of the three is set, here the
    // first circle layer, and -1 stands for no such layer.
    EXPECT_EQ(labels[0].CircleLayer, 0);
    EXPECT_EQ(labels[0].LineLayer, -1);
    EXPECT_EQ(labels[0].AreaLayer, -1);
    EXPECT_EQ(labels[0].Color, RGBToColor(0x00FF00));
    EXPECT_EQ(labels[0].Font.Face, "DejaVu Sans");
    EXPECT_TRUE(labels[0].Labels.isSharedWith(set.Level(0, 0).Labels));
    EXPECT_FALSE(set.LabelLayerDrawn(0, 0)) << "names of symbols start at zoom 3.1";
    // The names start where the map is enlarged twofold, and a zoom step is a factor of 1.25: four
    // steps give about 2.44, while three give 1.95 and would not be enough.
    EXPECT_TRUE(set.LabelLayerDrawn(0, 4));
}

TEST_F(MapDataLayersTest, EveryCallbackIsFalseOutsideItsTable)
{
    TMapDataLayerSet& set = Open({Points({}), MakeLayer("areas", {"id", "name"}, {{"A", "a"}}, {Square(0, 0)}),
                                  MakeLayer("roads", {"name"}, {{"a"}}, {Line({Pt(0, 0.5), Pt(1, 1)})})});
    const int circles = int(set.MapCircleLayers().size());
    const int lines = int(set.MapLineLayers().size());
    const int areas = int(set.MapAreaLayers().size());
    const int labels = int(set.MapLabelLayers().size());
    // The sizes must be above zero for the checks at the end, which use size - 1 as the last valid
    // index; with an empty list that would be -1, an index expected to give false.
    ASSERT_GT(circles, 0);
    ASSERT_GT(lines, 0);
    ASSERT_GT(areas, 0);
    ASSERT_GT(labels, 0);
    // The two passes try both ends: -1 is used as it is, and 0 stands for the index just past the
    // end, which is the size of the respective list.
    for (const int at : {-1, 0})
    {
        EXPECT_FALSE(set.CirclePartDrawn(at < 0 ? at : circles, cpCircles, 10));
        EXPECT_FALSE(set.LineDrawn(at < 0 ? at : lines, 10));
        EXPECT_FALSE(set.AreaPartDrawn(at < 0 ? at : areas, apFills, 10));
        EXPECT_FALSE(set.LabelLayerDrawn(at < 0 ? at : labels, 10));
    }
    // The same zoom, 10, gives true at the last valid index. The false results above therefore
    // come from the index and not from a zoom range or a hidden part.
    EXPECT_TRUE(set.CirclePartDrawn(circles - 1, cpCircles, 10));
    EXPECT_TRUE(set.LineDrawn(lines - 1, 10));
    EXPECT_TRUE(set.AreaPartDrawn(areas - 1, apFills, 10));
    EXPECT_TRUE(set.LabelLayerDrawn(labels - 1, 10));
}
