// Building map-data levels: small layers written to real files with the
// map-data writer, opened and built, and the drawing arrays, styles, labels,
// value slots and warnings checked; and every level of the Natural Earth
// countries and land converted from npm world-atlas kept to the invariants.
#include "mapdata/UMapDataFileLayers.h"
#include "mapdata/UMapDataLevels.h"
#include "mapdata/UTopoJSON.h"

#include "common/TestSupport.h"
#include "mapdata/MapDataLevelTesting.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>

using namespace leveltest;

namespace {

// A file of one root layer titled "Test layer", opened and built at once.
TMapDataFileLayer Built(TMapDataLayer ALayer)
{
    // TempFolder gives a new folder on every call, so the same file name can be used by each Built
    // without one test's file replacing another's.
    const QString file = testsupport::TempFolder() + QStringLiteral("/level.mapdata");
    // An empty folder makes this the root layer, so the level is named by the title given to
    // WriteLayers and not by a folder name.
    ALayer.Folder.clear();
    WriteLayers(file, {std::move(ALayer)}, QStringLiteral("Test layer"));
    // The result owns the levels. Callers keep it in a variable of their own, because the tests
    // take references into its Levels.
    return OpenMapDataFile(file, false);
}

// Has to equal the title written in Built: the invariant check is given it as the level's expected
// name, and the expected log lines begin with the same words.
const QString Name = QStringLiteral("Test layer");

} // namespace

TEST(MapDataLevels, PointValuesAndTheirWarning)
{
    // Without a "value" column every point has the value 1.0 and the symbols
    // are screen-sized and unscaled.
    {
        // Two features with a name column and no settings, so what is checked here are the
        // builder's defaults.
        const TMapDataFileLayer file =
            Built(MakeLayer({}, {"name"}, {{"a"}, {"b"}}, {PointAt(10, 20), PointAt(-5, 30)}));
        // A reference into file, valid as long as file lives. The inner block ends both before the
        // second file is built.
        const TMapDataLevel& level = file.Levels.at(0);
        ExpectLevelInvariants(level, Name);
        ASSERT_EQ(level.Circles.size(), 2);
        for (const TMapSymbol& symbol : level.Circles)
            EXPECT_EQ(symbol.Value, 1.0);
        EXPECT_EQ(level.CircleStyle.Size, csScreen);
        EXPECT_EQ(level.CircleStyle.Scale, cscNone);
        // Symbols, outlines and names are there because the layer has points with names; lines are
        // missing because no feature has a path of two or more points.
        EXPECT_TRUE(level.Parts.Contains(mdpSymbols));
        EXPECT_TRUE(level.Parts.Contains(mdpOutlines));
        EXPECT_TRUE(level.Parts.Contains(mdpNames));
        EXPECT_FALSE(level.Parts.Contains(mdpLines));
        // FeatureCircle is indexed by feature and holds an index into Circles. With equal values
        // the symbols stay in feature order, hence 0, 1.
        EXPECT_EQ(level.FeatureCircle, QList<int>({0, 1}));
    }
    // With one, an empty or lettered value leaves the point without symbol
    // and label, and the level's log names their number.
    const TLogMark log;
    // Two good values, one empty and one of letters: the two ways a point can end without a
    // symbol, side by side with points that have one.
    const TMapDataFileLayer file =
        Built(MakeLayer({}, {"name", "value"}, {{"a", "5"}, {"b", ""}, {"c", "many"}, {"d", "2.5"}},
                        {PointAt(1, 1), PointAt(2, 2), PointAt(3, 3), PointAt(4, 4)}));
    const TMapDataLevel& level = file.Levels.at(0);
    ExpectLevelInvariants(level, Name);
    ASSERT_EQ(level.Circles.size(), 2);
    EXPECT_EQ(level.Circles[0].Name, "a"); // largest value first
    EXPECT_EQ(level.Circles[1].Name, "d");
    // Feature 0 (value 5) is circle 0 and feature 3 (value 2.5) is circle 1; the features "b" and
    // "c" have no circle and hold -1. Code that goes from a feature to its symbol has to test for
    // -1 first.
    EXPECT_EQ(level.FeatureCircle, QList<int>({0, -1, -1, 1}));
    // A value column turns the symbol size from screen units to ground units, compared with
    // csScreen in the block above.
    EXPECT_EQ(level.CircleStyle.Size, csGround);
    // The empty cell and "many" are counted together in one line, not reported point by point.
    EXPECT_EQ(log.Count("WARNING: Test layer: 2 points have no value that is a number; they have no symbol."), 1);
    ASSERT_EQ(level.Labels.size(), 2);
    EXPECT_EQ(level.Labels[0].Text, "a");
    EXPECT_EQ(level.Labels[1].Text, "d");
    // PointPaths counts the four points read, although two of them were left without a symbol.
    EXPECT_EQ(level.PointPaths, 4) << "the counts describe all features";
}

TEST(MapDataLevels, ClosedPathsAreAreasOrLines)
{
    // A null FillClosed leaves the setting out, which has to give the same result as "yes".
    struct TCase
    {
        const char* FillClosed;
        bool Area;
    } cases[] = {{"yes", true}, {"no", false}, {nullptr, true}};
    for (const TCase& c : cases)
    {
        // SCOPED_TRACE must not be given the null pointer, so the default case gets a text of its
        // own.
        SCOPED_TRACE(c.FillClosed ? c.FillClosed : "default");
        std::vector<std::pair<QString, QString>> settings;
        if (c.FillClosed)
            settings.push_back({"fill-closed", c.FillClosed});
        const TMapDataFileLayer file =
            Built(MakeLayer({}, {"id", "name"}, {{"A", "Square"}}, {Square(10, 10)}, settings));
        const TMapDataLevel& level = file.Levels.at(0);
        ExpectLevelInvariants(level, Name);
        EXPECT_EQ(level.Parts.Contains(mdpFills), c.Area);
        EXPECT_TRUE(level.Parts.Contains(mdpLines)) << "an area's outline is its lines part";
        // The area item exists in both cases, since Items(0) is read either way; a closed path
        // drawn as a line leaves it without a polygon.
        EXPECT_EQ(level.Areas->Items(0).Polygons.size(), c.Area ? 1u : 0u);
        ASSERT_EQ(level.Labels.size(), 1);
        if (c.Area)
        {
            // The lines part is switched on for an area, yet Lines is empty: that array holds the
            // vertices of line features, not of area outlines.
            EXPECT_TRUE(level.Lines.isEmpty());
            EXPECT_EQ(level.Labels[0].Kind, mlkArea);
            EXPECT_EQ(level.Labels[0].Items, QList<int>({0}));
        }
        else
        {
            // Four corners, the first again, the separator.
            ASSERT_EQ(level.Lines.size(), 6);
            // The first corner is stored again at index 4, so a drawing routine that joins
            // neighbouring vertices closes the square. Index 5 is the separator.
            EXPECT_EQ(level.Lines[4].Latitude, level.Lines[0].Latitude);
            EXPECT_EQ(level.Lines[4].Longitude, level.Lines[0].Longitude);
            EXPECT_EQ(level.Labels[0].Kind, mlkLine);
        }
    }
}

// A separator is a vertex at latitude 0, longitude 0. This test covers what follows from that: a
// real vertex at that place must be moved, and each line ends with one separator.
TEST(MapDataLevels, LineVerticesSeparatorsAndBoxes)
{
    // A line through (0, 0) and one across the antimeridian.
    const TMapDataFileLayer file =
        Built(MakeLayer({}, {"name"}, {{"zero"}, {"dateline"}},
                        {Line({Pt(-1, -1), Pt(0, 0), Pt(1, 1)}), Line({Pt(10, 179.5), Pt(11, -179.5)})}));
    const TMapDataLevel& level = file.Levels.at(0);
    ExpectLevelInvariants(level, Name);
    // Three vertices and a separator, then two vertices and a separator: 3 + 1 + 2 + 1 = 7.
    ASSERT_EQ(level.Lines.size(), 7);
    EXPECT_EQ(level.Lines[1].Latitude, 0);
    // The real vertex at (0, 0) gets a longitude of a billionth of a degree. Unmoved, it would
    // read as a separator and cut the line in two.
    EXPECT_EQ(level.Lines[1].Longitude, 0.000000001);
    EXPECT_TRUE(IsZeroLatLon(level.Lines[3]));
    EXPECT_DOUBLE_EQ(level.Lines[5].Longitude, -179.5) << "vertices stay within -180..180";
    EXPECT_EQ(level.LineFeatures, QList<int>({0, 1}));
    // Boxes in hundredths of a degree, one beyond each end; the dateline
    // line's box follows its continuous longitudes past 180.
    EXPECT_EQ(level.LineBoxes[0].Left, -101);
    // The longitude 1 is 100 hundredths, plus one is 101. The margin of one keeps rounded vertices
    // inside the box.
    EXPECT_EQ(level.LineBoxes[0].Right, 101);
    EXPECT_EQ(level.LineBoxes[0].Top, -101);
    EXPECT_EQ(level.LineBoxes[0].Bottom, 101);
    // 179.5 degrees is 17950, less one is 17949. The far end, -179.5, is taken as 180.5, so Right
    // is 18050 + 1 = 18051 and the box stays narrow instead of spanning the globe.
    EXPECT_EQ(level.LineBoxes[1].Left, 17949);
    EXPECT_EQ(level.LineBoxes[1].Right, 18051);
    // Top holds the smaller latitude: 10 degrees gives 1000 - 1 = 999, and Bottom gets 11 degrees
    // as 1100 + 1 = 1101.
    EXPECT_EQ(level.LineBoxes[1].Top, 999);
    EXPECT_EQ(level.LineBoxes[1].Bottom, 1101);
    EXPECT_DOUBLE_EQ(level.Style.LineWidth, 1.5) << "a level of lines only";
}

// The column named by join-by groups the points; a group of two or more becomes a line through its
// points in feature order, stored beside the line features.
TEST(MapDataLevels, JoinByGroupsPointsIntoLines)
{
    // Three points of route "R1", one of "R2", and a line feature; a value
    // part so that the slots show where the join line goes.
    const TMapDataFileLayer file = Built(MakeLayer(
        {}, {"name", "route", "width", "kind"},
        {{"P1", "R1", "4", "x"}, {"P2", "R1", "7", "x"}, {"Q", "R2", "7", "x"}, {"P3", "R1", "9", "x"}, {"L", "", "2", "x"}},
        {PointAt(1, 1), PointAt(2, 2), PointAt(5, 5), PointAt(3, 3), Line({Pt(8, 8), Pt(9, 9)})},
        {{"join-by", "route"}, {"line-width", "width"}, {"value-column", "kind"}, {"major.value", "x"}}));
    const TMapDataLevel& level = file.Levels.at(0);
    ExpectLevelInvariants(level, Name);
    EXPECT_EQ(level.Circles.size(), 4) << "the points keep their symbols";
    // The values stand in the order they first occur. The empty route of "L" makes no group. In
    // LineFeatures, a number from the feature count (5) upwards means a join line: 5 + 0 is the
    // group at index 0 here.
    EXPECT_EQ(level.JoinValues, QStringList({"R1", "R2"}));
    EXPECT_EQ(level.JoinNames, QStringList({"P1, P2, P3", "Q"}));
    // The line feature first, then the join line of R1 (R2 has one point).
    ASSERT_EQ(level.LineFeatures, QList<int>({4, 5 + 0}));
    // The feature "L" takes two vertices and a separator, the join line of R1 three vertices and a
    // separator.
    ASSERT_EQ(level.Lines.size(), 3 + 4);
    EXPECT_DOUBLE_EQ(level.Lines[3].Latitude, 1);
    EXPECT_DOUBLE_EQ(level.Lines[4].Latitude, 2);
    EXPECT_DOUBLE_EQ(level.Lines[5].Latitude, 3);
    // One width per line, in the order of LineFeatures: 2 from "L", then 4 from "P1". The widths 7
    // and 9 of "P2" and "P3" are not used.
    EXPECT_EQ(level.LineWidths, QList<float>({2, 4})) << "the join line takes its first feature's width";
    // Every feature is of value part 0 (slot 1); the join line is in slot 0.
    ASSERT_EQ(level.ValueSets.size(), 2);
    // Slot 0 is for what belongs to no value part. The join line lands there with its 3 vertices
    // and separator, although its points are all of part 0.
    EXPECT_EQ(level.ValueSets[0].Lines.size(), 4);
    EXPECT_EQ(level.ValueSets[0].LineWidths, QList<float>({4}));
    EXPECT_EQ(level.ValueSets[1].Lines.size(), 3);
    // The four points are found by index in slot 1, while line vertices are copied into the slot,
    // as the sizes 4 and 3 above show.
    EXPECT_EQ(level.ValueSets[1].CircleIndexes.size(), 4);
    // ValuePresent has one entry per value part and none for slot 0, so it is one shorter than
    // ValueSets.
    EXPECT_EQ(level.ValuePresent, QList<bool>({true}));
    for (const TMapLabel& label : level.Labels)
        EXPECT_LT(label.Feature, 5) << "a join line has no label of its own";
}

TEST(MapDataLevels, LineWidthsAndDefaults)
{
    // Widths from a column: outside 0..10 or unreadable gives the style's width.
    {
        // Five lines, one per kind of cell: too large, negative, zero, good, and not a number.
        const TMapDataFileLayer file =
            Built(MakeLayer({}, {"w"}, {{"12"}, {"-1"}, {"0"}, {"3.5"}, {"wide"}},
                            {Line({Pt(0, 1), Pt(1, 1)}), Line({Pt(0, 2), Pt(1, 2)}), Line({Pt(0, 3), Pt(1, 3)}),
                             Line({Pt(0, 4), Pt(1, 4)}), Line({Pt(0, 5), Pt(1, 5)})},
                            {{"line-width", "w"}}));
        const TMapDataLevel& level = file.Levels.at(0);
        ExpectLevelInvariants(level, Name);
        // 12, -1 and "wide" fall back to 1.5, the style's width for a level of lines. Zero is
        // inside the range and is kept as a width, not treated as missing.
        EXPECT_EQ(level.LineWidths, QList<float>({1.5, 1.5, 0, 3.5, 1.5}));
    }
    // The default width: 1.5 for lines only, 1.0 with points or areas, the
    // setting's width when given.
    struct TCase
    {
        const char* Label;
        std::vector<TMapFeature> Features;
        // Null leaves the line-width setting out. A number here is a fixed width, while the block
        // above gives the setting a column's name.
        const char* Width;
        double Expected;
    } cases[] = {
        {"lines", {Line({Pt(0, 0.5), Pt(1, 1)})}, nullptr, 1.5},
        {"lines and points", {Line({Pt(0, 0.5), Pt(1, 1)}), PointAt(3, 3)}, nullptr, 1.0},
        {"areas", {Square(5, 5)}, nullptr, 1.0},
        {"given", {Line({Pt(0, 0.5), Pt(1, 1)})}, "2.25", 2.25},
    };
    // Not a const reference, because the features are moved out of the case below.
    for (TCase& c : cases)
    {
        SCOPED_TRACE(c.Label);
        std::vector<std::pair<QString, QString>> settings;
        if (c.Width)
            settings.push_back({"line-width", c.Width});
        // One row per feature. The rows are made before the features are moved away, since their
        // number comes from c.Features.
        std::vector<QStringList> rows(c.Features.size(), QStringList{"x"});
        const TMapDataFileLayer file = Built(MakeLayer({}, {"name"}, rows, std::move(c.Features), settings));
        EXPECT_DOUBLE_EQ(file.Levels.at(0).Style.LineWidth, c.Expected);
        // The outline of areas follows the same default as lines, so both styles are compared with
        // one number.
        EXPECT_DOUBLE_EQ(file.Levels.at(0).AreaStyle.OutlineWidth, c.Expected);
    }
}

TEST(MapDataLevels, LabelTextsAndPriority)
{
    // Two label columns: a point label breaks the line, a line label puts a
    // space; a feature whose label cells are all empty gets none.
    const TMapDataFileLayer file = Built(
        MakeLayer({}, {"name", "ref", "rank", "value"},
                  {{"Alpha", "A1", "2", "10"}, {"Beta", "", "", "30"}, {"Gamma", "G7", "1", "20"},
                   {"", " ", "1", "40"}, {"Delta", "D", "2", "50"}, {"Road", "R66", "", ""}},
                  {PointAt(1, 1), PointAt(2, 2), PointAt(3, 3), PointAt(4, 4), PointAt(5, 5),
                   Line({Pt(6, 6), Pt(7, 7)})},
                  {{"label-column", "name, ref"}}));
    // Feature 3 has rank 1 and the largest value but one, yet its cells are empty and blank, so it
    // must not show up among the labels.
    const TMapDataLevel& level = file.Levels.at(0);
    ExpectLevelInvariants(level, Name);
    // Ranks 1, then 2 (larger value first), then none; the road has no value.
    QStringList texts;
    // Texts and features are gathered in label order, so that the two comparisons below check the
    // whole order at once.
    QList<int> features;
    for (const TMapLabel& label : level.Labels)
    {
        texts.append(label.Text);
        features.append(label.Feature);
    }
    // Gamma has rank 1. Delta and Alpha share rank 2, and 50 goes before 10. Beta has no rank but
    // a value, and the road has neither, so it is last.
    EXPECT_EQ(texts, QStringList({"Gamma\nG7", "Delta\nD", "Alpha\nA1", "Beta", "Road R66"}));
    EXPECT_EQ(features, QList<int>({2, 4, 0, 1, 5}));
    EXPECT_EQ(level.Labels[0].Kind, mlkPoint);
    EXPECT_EQ(level.Labels[0].Value, 20);
    ASSERT_EQ(level.Labels[0].Items.size(), 1);
    // A point label's item is an index into Circles, which is sorted by value. Going through
    // Circles leads back to feature 2; the item itself is not the feature number.
    EXPECT_EQ(level.Circles[level.Labels[0].Items[0]].Feature, 2);
    EXPECT_EQ(level.Labels[4].Kind, mlkLine);
    EXPECT_EQ(level.Labels[4].Items, QList<int>({0}));
    // An empty rank cell is kept as NaN. Comparing it with < gives false both ways, so sorting
    // code has to test for it.
    EXPECT_TRUE(std::isnan(level.Labels[4].Rank));
    // The indexes follow the order of the given list, not of the table: ref is column 1, name is
    // column 0, and the unknown name is passed over.
    EXPECT_EQ(LabelColumnIndexes(level, "ref, missing, name"), QList<int>({1, 0}));
    EXPECT_TRUE(LevelLabels(level, "missing").isEmpty());
}

TEST(MapDataLevels, ValuePartsAndOverlays)
{
    // Value parts "big" and "small"; no feature matches "none"; "x" matches
    // both big and small and takes the first.
    const TMapDataFileLayer file = Built(MakeLayer(
        {}, {"name", "class", "flag"},
        {{"a", "B", "y"}, {"b", "s", ""}, {"c", "x", ""}, {"d", "", "y"}},
        {PointAt(1, 1), PointAt(2, 2), PointAt(3, 3), PointAt(4, 4)},
        {{"value-column", "class"}, {"big.value", "b, x"}, {"small.value", "s, x"}, {"gone.value", "none"},
         {"overlay-symbol", "star"}, {"overlay-symbol-column", "flag"}}));
    const TMapDataLevel& level = file.Levels.at(0);
    ExpectLevelInvariants(level, Name);
    // "B" matches "b" regardless of case, "x" goes to the first part that lists it, and the empty
    // class of feature 3 gives -1.
    EXPECT_EQ(level.FeatureValue, QList<int>({0, 1, 0, -1}));
    EXPECT_EQ(level.ValuePresent, QList<bool>({true, true, false}));
    // One slot for features without a value part plus one for each of the three parts, "gone"
    // included. The slot of part n is therefore n + 1.
    ASSERT_EQ(level.ValueSets.size(), 4);
    // Slot 0 holds "d" alone; slot 1, the part "big", holds "a" and "c".
    EXPECT_EQ(level.ValueSets[0].CircleIndexes.size(), 1);
    EXPECT_EQ(level.ValueSets[1].CircleIndexes.size(), 2);
    EXPECT_EQ(level.ValueSets[1].LabelIndexes.size(), 2);
    // "a" and "d" have a flag and get a star. "d" is of no value part, so overlays don't depend on
    // the value parts.
    ASSERT_EQ(level.Overlays.size(), 2);
    for (const TMapSymbol& overlay : level.Overlays)
        EXPECT_EQ(overlay.Symbol, csyStar);

    // An overlay symbol "none" makes no overlays.
    const TMapDataFileLayer none = Built(MakeLayer({}, {"flag"}, {{"y"}}, {PointAt(1, 1)},
                                                   {{"overlay-symbol", "none"}, {"overlay-symbol-column", "flag"}}));
    EXPECT_TRUE(none.Levels.at(0).Overlays.isEmpty());
}

TEST(MapDataLevels, SymbolCellsSizesAndTheirWarning)
{
    // Made before the file is built, so that the warning written while building falls after the
    // mark.
    const TLogMark log;
    const TMapDataFileLayer file = Built(MakeLayer(
        {}, {"symbol", "angle", "size"},
        {{"square", "45", "2 nm"}, {"no-such", "east", "big"}, {"", "", ""}, {"aviation:vor", "inf", "3 px"}},
        {PointAt(1, 1), PointAt(2, 2), PointAt(3, 3), PointAt(4, 4)},
        {{"symbol", "diamond"}, {"symbol-size", "size"}, {"symbol-min-size", "4 px"}}));
    const TMapDataLevel& level = file.Levels.at(0);
    ExpectLevelInvariants(level, Name);
    ASSERT_EQ(level.Circles.size(), 4);
    // The symbols are reached through FeatureCircle, so the test doesn't depend on their order in
    // Circles.
    const TMapSymbol& square = level.Circles[level.FeatureCircle[0]];
    const TMapSymbol& unknown = level.Circles[level.FeatureCircle[1]];
    const TMapSymbol& vor = level.Circles[level.FeatureCircle[3]];
    EXPECT_EQ(square.Symbol, csySquare);
    EXPECT_EQ(square.Angle, 45);
    // Two nautical miles of 1.852 km make 3.704 km.
    EXPECT_NEAR(square.RadiusKm, 2 * 1.852, 1e-9);
    // A size sets one of the two radii and leaves the other at 0: kilometres for ground units,
    // pixels for "px".
    EXPECT_EQ(square.RadiusPx, 0);
    EXPECT_EQ(unknown.Symbol, csyDiamond) << "the layer's symbol";
    // "east" is not a number and gives angle 0; "inf" further down does too, so an infinite angle
    // doesn't reach the drawing.
    EXPECT_EQ(unknown.Angle, 0);
    EXPECT_EQ(vor.Symbol, csyVor);
    EXPECT_EQ(vor.Angle, 0);
    // The cell's 3 px is stored as it is, although the layer's smallest size is 4 px.
    EXPECT_EQ(vor.RadiusPx, 3);
    EXPECT_EQ(vor.RadiusKm, 0);
    // "big" is counted; the empty size cell of the third point is not, because an empty cell is no
    // mistake.
    EXPECT_EQ(log.Count("WARNING: Test layer: 1 points have a size in the column size that is not a size with "
                        "its unit (2.5 nm, 160 m, 3 px); they keep the layer's size."),
              1);
}

TEST(MapDataLevels, DerivedStylesAndCredits)
{
    TMapDataLayer layer =
        MakeLayer({}, {"id", "name", "label-latitude", "parent", "area-km2"}, {{"A", "Alpha", "1", "", "12"}},
                  {Square(0, 0)}, {{"outline-color", "#ff0000"}, {"value-name", "GDP"}, {"fill-by", "name"}});
    // The spaces around the creator must be gone in About, as must the line breaks of the
    // description, where "\r\n" and "\n" each become one space.
    layer.Metadata.Add(dcCreator, " Someone ");
    layer.Metadata.Add(dcDescription, "two\r\nlines\nhere");
    layer.Metadata.Add(dcRights, "CC BY 4.0 Example");
    const TMapDataFileLayer file = Built(layer);
    const TMapDataLevel& level = file.Levels.at(0);
    EXPECT_EQ(level.CircleStyle.OutlineColor.Kind, sckColor);
    // The setting's text is red, green, blue, while the colour value has red in its lowest byte,
    // so #ff0000 becomes 0x0000FF.
    EXPECT_EQ(level.CircleStyle.OutlineColor.Color, 0x0000FFu);
    EXPECT_EQ(level.CircleStyle.ValueName, "GDP");
    // No setting names the group here, so this is the default text.
    EXPECT_EQ(level.CircleStyle.GroupName, "Group");
    EXPECT_EQ(level.CircleStyle.Title, "Test layer");
    // The credit is the layer's rights entry, which also appears in About with its label.
    EXPECT_EQ(level.CircleStyle.Credit, "CC BY 4.0 Example");
    EXPECT_EQ(level.CircleStyle.About,
              QStringList({"Creator=Someone", "Description=two lines here", "Rights=CC BY 4.0 Example"}));
    EXPECT_EQ(level.AreaStyle.FillBy, "name");
    // Of the five columns, name, label-latitude and parent are left out of the hover text.
    EXPECT_EQ(level.AreaStyle.HoverColumns, QStringList({"id", "area-km2"}));

    // Symbols have no outline unless one is given.
    const TMapDataFileLayer plain = Built(MakeLayer({}, {"name"}, {{"a"}}, {PointAt(1, 1)}));
    EXPECT_EQ(plain.Levels.at(0).CircleStyle.OutlineColor.Kind, sckNone);
}

TEST(MapDataLevels, EveryBuildHasANewSerial)
{
    const TMapDataFileLayer a = Built(MakeLayer({}, {"name"}, {{"a"}}, {PointAt(1, 1)}));
    const TMapDataFileLayer b = Built(MakeLayer({}, {"name"}, {{"a"}}, {PointAt(1, 1)}));
    // The two files have the same content, so the serial comes from the build and not from the
    // data. It can tell a rebuilt level from the one before it.
    EXPECT_GT(b.Levels.at(0).Serial, a.Levels.at(0).Serial);
}

TEST(MapDataLevels, NaturalEarthLevelsKeepTheInvariants)
{
    HALVEX_REQUIRE_DATA(folder, "npm/world-atlas");
    for (const char* name : {"countries-50m", "land-110m"})
    {
        QFile json(folder + u'/' + QString::fromUtf8(name) + ".json");
        ASSERT_TRUE(json.open(QIODevice::ReadOnly));
        const QString target = testsupport::TempFolder() + u'/' + QString::fromUtf8(name) + ".mapdata";
        // The TopoJSON is converted, written and then opened again, so the levels checked below
        // have gone through the file format too.
        WriteMapDataFile(target, TopoJSONToMapData(ReadTopoJSON(json.readAll()), QString::fromUtf8(name)));
        const TMapDataFileLayer file = OpenMapDataFile(target, false);
        // Without levels the loop below would check nothing and the test would pass.
        ASSERT_FALSE(file.Levels.empty());
        for (std::size_t i = 0; i < file.Levels.size(); ++i)
        {
            const TMapDataLevel& level = file.Levels[i];
            // A file can hold several levels, and each is checked under its own display name.
            ExpectLevelInvariants(level, LevelDisplayName(file, int(i)));
            EXPECT_TRUE(level.Parts.Contains(mdpFills));
            // A floor that catches a conversion which keeps the layers but loses their geometry.
            EXPECT_GT(level.AllPoints, 1000);
        }
    }
}
