// The display lists of the layers' tiles within their budget: a pan over the
// whole world at a close zoom keeps no list for every tile it passed, and a
// view whose lists went draws as it did.
#include "globe/CtrlWorldMapGL.h"

#include "MapWindow.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace {

class TBudgetMap : public TWorldMapGL
{
public:
    using TWorldMapGL::TWorldMapGL;
    const std::vector<TSymbolTileCache>& SymbolTiles() const { return FSymbolTiles; }
};

class TBudgetView : public testsupport::TMapWindowOf<TBudgetMap>
{
public:
    TBudgetView()
        : TMapWindowOf(300, 300, {moShowSurface}, [](TBudgetMap& AMap) {
              AMap.SetMapTexture(mtcFlat);
              AMap.CirclePartDrawn = [](int, TCirclePart) { return true; };
          })
    {
    }
};

// 2,000 symbols on a grid over the whole globe, a tile each.
TMapCircleLayer GridLayer()
{
    TMapCircleLayer layer;
    for (int i = 0; i < 2000; ++i) {
        TMapSymbol s;
        s.Lat = -87.5 + 5 * ((i / 72) % 36);
        s.Lon = -177.5 + 5 * (i % 72);
        s.RadiusPx = 4;
        s.Symbol = csyCircle;
        layer.Symbols.append(s);
    }
    layer.FillColor = 0xFF0000FF;
    layer.OutlineColor = 0xFFFFFFFF;
    layer.Style.FillColor.Kind = sckColor;
    layer.Style.OutlineColor.Kind = sckColor;
    layer.Style.OutlineWidth = 1;
    layer.FillOpacity = 1;
    return layer;
}

} // namespace

TEST(MapTileLists, APanOverTheWorldStaysWithinTheBudget)
{
    TBudgetView v;
    v.Map->SetCircleLayers({GridLayer()});
    v.Map->SetZoom(12);
    v.Map->SetCenterAt(40, 0);
    const QImage first = v.Frame();
    const int oneView = v.Map->TileListsInUse();
    ASSERT_GT(oneView, 0);
    ASSERT_LT(oneView, 40) << "the zoom shows a few tiles only";
    const int tiles = TileCount(v.Map->SymbolTiles()[0].Tiles);
    ASSERT_GT(tiles, 1000);

    constexpr int Budget = 60;
    v.Map->SetTileListBudget(Budget);
    int most = 0;
    for (int lat = -60; lat <= 60; lat += 30)
        for (int lon = -180; lon < 180; lon += 15) {
            v.Map->SetCenterAt(lat, lon);
            v.Frame();
            most = std::max(most, v.Map->TileListsInUse());
        }
    // Lists go before a frame that finds more than the budget; a frame adds
    // at most one view's.
    EXPECT_LE(most, Budget + 2 * oneView);
    EXPECT_GT(most, Budget / 2) << "the lists are kept between frames up to the budget";

    // The first view, its lists made again, looks as it did.
    v.Map->SetCenterAt(40, 0);
    EXPECT_EQ(v.Frame(), first);
}

// A view that needs more lists than the budget keeps them: they are not
// freed and made again frame after frame.
TEST(MapTileLists, AViewNeedingMoreThanTheBudgetKeepsItsLists)
{
    TBudgetView v;
    v.Map->SetCircleLayers({GridLayer()});
    v.Map->SetTileListBudget(10);
    v.Map->SetCenterAt(0, 0);
    const QImage first = v.Frame();
    const int whole = v.Map->TileListsInUse();
    ASSERT_GT(whole, 100);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(v.Frame(), first);
    // Kept: the budget never goes below twice what one frame needs.
    const std::vector<quint32> after = v.Map->SymbolTiles()[0].Lists;
    for (int i = 0; i < 2; ++i)
        v.Frame();
    EXPECT_EQ(v.Map->SymbolTiles()[0].Lists, after);
    EXPECT_LE(v.Map->TileListsInUse(), whole);
}
