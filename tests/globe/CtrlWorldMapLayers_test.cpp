#include "globe/CtrlWorldMapLayers.h"

#include <gtest/gtest.h>
#include <set>
#include <tuple>
#include <vector>

namespace {

using TRun = std::tuple<int, qsizetype, qsizetype>; // line number, first index, count

std::vector<TRun> LayerLines(const QList<TLatLon>& APoints)
{
    std::vector<TRun> runs;
    ForEachLayerLine(APoints, [&](int n, qsizetype f, qsizetype c) { runs.emplace_back(n, f, c); });
    return runs;
}

std::vector<TRun> LabelLines(const QList<TLatLon>& APoints)
{
    std::vector<TRun> runs;
    ForEachLabelLine(APoints, [&](int n, qsizetype f, qsizetype c) { runs.emplace_back(n, f, c); });
    return runs;
}

} // namespace

TEST(LayerLines, SeparatorsSplitAndNumberLines)
{
    // Two lines: no segment joins (2, 2) and (3, 3).
    const QList<TLatLon> two{{1, 1}, {2, 2}, {0, 0}, {3, 3}, {4, 4}};
    EXPECT_EQ(LayerLines(two), (std::vector<TRun>{{0, 0, 2}, {1, 3, 2}}));

    // Line layers number by the separators before a point: a doubled or a
    // leading separator skips a number; label lines count only the runs.
    const QList<TLatLon> gaps{{0, 0}, {1, 1}, {2, 2}, {0, 0}, {0, 0}, {3, 3}, {0, 0}};
    EXPECT_EQ(LayerLines(gaps), (std::vector<TRun>{{1, 1, 2}, {3, 5, 1}}));
    EXPECT_EQ(LabelLines(gaps), (std::vector<TRun>{{0, 1, 2}, {1, 5, 1}}));

    EXPECT_TRUE(LayerLines({}).empty());
    EXPECT_TRUE(LayerLines({{0, 0}, {0, 0}}).empty());
    // Only both coordinates zero separate: (0, 5) is a point.
    EXPECT_EQ(LayerLines({{0, 5}, {1, 5}}), (std::vector<TRun>{{0, 0, 2}}));
}

TEST(LayerLines, WidthsByLineNumber)
{
    TMapLineLayer layer;
    layer.Width = 2;
    layer.Widths = {1.5f, 4};
    EXPECT_EQ(LineWidthOf(layer, 0), 1.5f);
    EXPECT_EQ(LineWidthOf(layer, 1), 4);
    EXPECT_EQ(LineWidthOf(layer, 2), 2); // no entry: the layer's width
    EXPECT_EQ(LineWidthOf(layer, -1), 2);
    EXPECT_EQ(EffectiveFillOpacity(0), 0.35f);
    EXPECT_EQ(EffectiveFillOpacity(-1), 0.35f);
    EXPECT_EQ(EffectiveFillOpacity(0.8f), 0.8f);
}

TEST(ArrayCacheKey, RecognisesTheSameArrayNotEqualContents)
{
    QList<TLatLon> points{{1, 2}, {3, 4}};
    TMapLineLayer layer;
    layer.Points = points; // shared, not copied
    TArrayCacheKey<TLatLon> key;
    EXPECT_FALSE(key.Matches(layer.Points));
    key.Hold(layer.Points);
    EXPECT_TRUE(key.Matches(layer.Points));
    EXPECT_TRUE(key.Matches(points));

    // A new array with equal contents is another array: the cache rebuilds.
    const QList<TLatLon> equal{{1, 2}, {3, 4}};
    EXPECT_FALSE(key.Matches(equal));

    // Writing to a shared array makes it a new one; the held block lives on.
    const TLatLon* held = layer.Points.constData();
    points[0] = TLatLon{9, 9};
    EXPECT_FALSE(key.Matches(points));
    EXPECT_TRUE(key.Matches(layer.Points));
    layer.Points = QList<TLatLon>{{5, 5}};
    points = QList<TLatLon>{{6, 6}};
    // Nothing can take the held block's address while the key holds it.
    for (int i = 0; i < 100; ++i) {
        const QList<TLatLon> fresh{{double(i), 1}, {2, 3}};
        EXPECT_NE(fresh.constData(), held);
    }
    key.Reset();
    EXPECT_FALSE(key.Valid());
}

TEST(TileListPool, NumbersAreReusedLastFreedFirst)
{
    TTileListPool pool;
    quint32 a = pool.Alloc(), b = pool.Alloc(), c = pool.Alloc();
    EXPECT_EQ(a, 2000000u);
    EXPECT_EQ(b, 2000001u);
    EXPECT_EQ(c, 2000002u);
    EXPECT_EQ(pool.Release(a), 2000000u);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(pool.Release(a), 0u); // an empty slot is left alone
    EXPECT_EQ(pool.Release(c), 2000002u);
    EXPECT_EQ(pool.FreeCount(), 2);
    EXPECT_EQ(pool.Alloc(), 2000002u);
    EXPECT_EQ(pool.Alloc(), 2000000u);
    EXPECT_EQ(pool.Alloc(), 2000003u);
    pool.Reset();
    EXPECT_EQ(pool.Alloc(), 2000000u);
    EXPECT_EQ(pool.FreeCount(), 0);
}

// Numbers that already name a list (of the GL name generator, say) are
// passed over, from the counter as from the freed numbers, and forgotten.
TEST(TileListPool, NumbersInUseAreSkipped)
{
    TTileListPool pool;
    std::set<quint32> inUse;
    const auto used = [&inUse](quint32 AList) { return inUse.count(AList) > 0; };
    quint32 a = pool.Alloc(used), b = pool.Alloc(used);
    EXPECT_EQ(a, 2000000u);
    EXPECT_EQ(b, 2000001u);
    inUse = {2000002u, 2000003u, 2000005u};
    EXPECT_EQ(pool.Alloc(used), 2000004u);
    EXPECT_EQ(pool.Alloc(used), 2000006u);
    pool.Release(a);
    pool.Release(b);
    inUse.insert(2000000u); // taken by someone else after it was freed
    EXPECT_EQ(pool.Alloc(used), 2000001u);
    EXPECT_EQ(pool.Alloc(used), 2000007u) << "the taken number is not handed out";
    EXPECT_EQ(pool.FreeCount(), 0);
}

TEST(HiddenSets, IntInArray)
{
    EXPECT_TRUE(IntInArray(3, {1, 3}));
    EXPECT_FALSE(IntInArray(2, {1, 3}));
    EXPECT_FALSE(IntInArray(0, {}));
}

TEST(AreaLayers, FillColorsOnlyWhenOnePerArea)
{
    TMapAreaLayer layer;
    layer.FillColor = 0x112233;
    layer.FillColors = {1, NoFillColor, 3};
    EXPECT_EQ(AreaFillColorOf(layer, 0, 3), 1u);
    EXPECT_EQ(AreaFillColorOf(layer, 1, 3), NoFillColor); // that area is left unfilled
    EXPECT_EQ(AreaFillColorOf(layer, 2, 3), 3u);
    // One entry short (or long) of the areas: every area takes the layer's colour.
    for (int area = 0; area < 4; ++area) {
        EXPECT_EQ(AreaFillColorOf(layer, area, 4), 0x112233u);
        EXPECT_EQ(AreaFillColorOf(layer, area, 2), 0x112233u);
    }
    EXPECT_EQ(AreaFillColorOf(layer, -1, 3), 0x112233u);
    layer.FillColors.clear();
    EXPECT_EQ(AreaFillColorOf(layer, 0, 0), 0x112233u);
}

TEST(HiddenSets, LabelLayersGoWithTheirLayers)
{
    struct Case
    {
        int CircleLayer, LineLayer, AreaLayer;
        bool Hidden;
    };
    // Hidden: line layer 2, area layer 1, circle layers 0 and 4.
    const Case cases[] = {
        {-1, -1, -1, false}, {-1, 2, -1, true},  {-1, 3, -1, false}, {-1, -1, 1, true},  {-1, -1, 0, false},
        {0, -1, -1, true},   {4, -1, -1, true},  {2, -1, -1, false}, {1, 1, 2, false},   {3, 2, 0, true},
    };
    for (const Case& c : cases) {
        TMapLabelLayer layer;
        layer.CircleLayer = c.CircleLayer;
        layer.LineLayer = c.LineLayer;
        layer.AreaLayer = c.AreaLayer;
        EXPECT_EQ(LabelLayerHidden(layer, {2}, 1, {0, 4}), c.Hidden)
            << c.CircleLayer << " " << c.LineLayer << " " << c.AreaLayer;
    }
    // -1 means "none": it is never hidden, even when -1 is in a list or is
    // the hidden area layer.
    TMapLabelLayer none;
    EXPECT_FALSE(LabelLayerHidden(none, {-1}, -1, {-1}));
}

TEST(ArrayCacheKey, SameArrayIsIdentity)
{
    const QList<int> a{1, 2, 3};
    const QList<int> shared = a;
    const QList<int> equal{1, 2, 3};
    EXPECT_TRUE(SameArray(a, shared));
    EXPECT_FALSE(SameArray(a, equal));
    // A record copied with its arrays still holds the same arrays.
    TMapLabelLayer layer;
    layer.Labels = {TMapLabel{}};
    const TMapLabelLayer copy = layer;
    EXPECT_TRUE(SameArray(layer.Labels, copy.Labels));
    // Const reading keeps the identity; writing through operator[] makes a copy.
    const TMapLabel& first = std::as_const(layer.Labels)[0];
    (void)first;
    EXPECT_TRUE(SameArray(layer.Labels, copy.Labels));
    layer.Labels[0].Rank = 2;
    EXPECT_FALSE(SameArray(layer.Labels, copy.Labels));
    EXPECT_EQ(copy.Labels[0].Rank, 0);
}
