// What the layers keep per tile stays within its budget: a pan over the whole
// world at a close zoom keeps no batch for every tile it passed, zooming in
// and out keeps no batch at the size of the deepest zoom it was made for,
// and a view whose batches went draws as it did.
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

// A layer of ASymbols, filled and outlined in colours of its own.
TMapCircleLayer SymbolLayer(const TMapSymbols& ASymbols)
{
    TMapCircleLayer layer;
    layer.Symbols = ASymbols;
    layer.FillColor = 0xFF0000FF;
    layer.OutlineColor = 0xFFFFFFFF;
    layer.Style.FillColor.Kind = sckColor;
    layer.Style.OutlineColor.Kind = sckColor;
    layer.Style.OutlineWidth = 1;
    layer.FillOpacity = 1;
    return layer;
}

// 2,000 symbols on a grid over the whole globe, a tile each.
TMapCircleLayer GridLayer()
{
    TMapSymbols symbols;
    for (int i = 0; i < 2000; ++i) {
        TMapSymbol s;
        s.Lat = -87.5 + 5 * ((i / 72) % 36);
        s.Lon = -177.5 + 5 * (i % 72);
        s.RadiusPx = 4;
        s.Symbol = csyCircle;
        symbols.append(s);
    }
    return SymbolLayer(symbols);
}

// Where each tile's batches keep their vertices (null: none kept).
std::vector<const float*> BatchMemory(const TSymbolTileCache& ACache)
{
    std::vector<const float*> memory;
    for (const TSymbolBatch& batch : ACache.Batches)
        memory.push_back(batch.Xyz.capacity() ? batch.Xyz.data() : nullptr);
    return memory;
}

// 9,600 symbols of 25 km on the ground, half a degree apart over Europe:
// a few pixels at a far zoom, rings of many vertices at a close one.
TMapCircleLayer GroundLayer()
{
    TMapSymbols symbols;
    for (int i = 0; i < 9600; ++i) {
        TMapSymbol s;
        s.Lat = 20 + 0.5 * (i / 120);
        s.Lon = -20 + 0.5 * (i % 120);
        s.RadiusKm = 25;
        s.Symbol = csyCircle;
        symbols.append(s);
    }
    return SymbolLayer(symbols);
}

// The vertices the batches of a layer's tiles keep memory for, whatever they
// hold now.
qint64 HeldVertices(const TSymbolTileCache& ACache)
{
    qint64 held = 0;
    for (const TSymbolBatch& batch : ACache.Batches)
        held += batch.HeldVertices();
    return held;
}

} // namespace

TEST(MapTileBatches, APanOverTheWorldStaysWithinTheBudget)
{
    TBudgetView v;
    v.Map->SetCircleLayers({GridLayer()});
    v.Map->SetZoom(12);
    v.Map->SetCenterAt(40, 0);
    const QImage first = v.Frame();
    const qint64 oneView = v.Map->SymbolBatchVertices();
    ASSERT_GT(oneView, 0);
    const int tiles = TileCount(v.Map->SymbolTiles()[0].Tiles);
    ASSERT_GT(tiles, 1000);

    const qint64 budget = 4 * oneView;
    v.Map->SetSymbolBatchBudget(budget);
    qint64 most = 0;
    for (int lat = -60; lat <= 60; lat += 30)
        for (int lon = -180; lon < 180; lon += 15) {
            v.Map->SetCenterAt(lat, lon);
            v.Frame();
            most = std::max(most, HeldVertices(v.Map->SymbolTiles()[0]));
        }
    // Batches go before a frame that finds more than the budget; a frame
    // adds about one view's (views near the poles and the equator differ).
    EXPECT_LE(most, budget + 3 * oneView);
    EXPECT_GT(most, budget / 2) << "the batches are kept between frames up to the budget";

    // The first view, its batches made again, looks as it did.
    v.Map->SetCenterAt(40, 0);
    EXPECT_EQ(v.Frame(), first);
}

// A view that needs more than the budget keeps its batches: they are not
// freed and made again frame after frame.
TEST(MapTileBatches, AViewNeedingMoreThanTheBudgetKeepsItsBatches)
{
    TBudgetView v;
    v.Map->SetCircleLayers({GridLayer()});
    v.Map->SetSymbolBatchBudget(10);
    v.Map->SetCenterAt(0, 0);
    const QImage first = v.Frame();
    const qint64 whole = v.Map->SymbolBatchVertices();
    ASSERT_GT(whole, 100);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(v.Frame(), first);
    // Kept: the budget never goes below twice what one frame needs.
    const std::vector<const float*> after = BatchMemory(v.Map->SymbolTiles()[0]);
    for (int i = 0; i < 2; ++i)
        v.Frame();
    EXPECT_EQ(BatchMemory(v.Map->SymbolTiles()[0]), after);
    EXPECT_EQ(v.Map->SymbolBatchVertices(), whole);
}

// Symbols sized on the ground take more vertices the deeper the zoom: a
// batch made again at a deeper zoom keeps the larger memory, and that counts
// against the budget as a new batch does, or a session that zooms in and out
// over the same places would keep every batch at its largest.
TEST(MapTileBatches, ZoomingInAndOutStaysWithinTheBudget)
{
    TBudgetView v;
    v.Map->SetCircleLayers({GroundLayer()});
    v.Map->SetZoom(12);
    v.Map->SetCenterAt(40, 10);
    v.Frame();
    const qint64 oneView = HeldVertices(v.Map->SymbolTiles()[0]);
    ASSERT_GT(oneView, 0);
    const qint64 budget = oneView;
    v.Map->SetSymbolBatchBudget(budget);

    // Over the places of the layer, each seen from afar and from close by.
    qint64 most = 0, largestFrame = oneView;
    for (int lat = 25; lat <= 55; lat += 10)
        for (int lon = -15; lon <= 30; lon += 15)
            for (int zoom : {12, 20, 16}) {
                v.Map->SetCenterAt(lat, lon);
                v.Map->SetZoom(zoom);
                const qint64 before = HeldVertices(v.Map->SymbolTiles()[0]);
                v.Frame();
                const qint64 held = HeldVertices(v.Map->SymbolTiles()[0]);
                largestFrame = std::max(largestFrame, held - before);
                most = std::max(most, held);
                // What the control counts is what the batches keep.
                EXPECT_EQ(v.Map->SymbolBatchVertices(), held) << lat << ", " << lon << " at zoom " << zoom;
            }
    // The budget never goes below twice what one frame needs; a frame adds
    // at most one frame's.
    EXPECT_LE(most, std::max(budget, 2 * largestFrame) + largestFrame);
    EXPECT_GT(most, budget / 2) << "the batches are kept between frames up to the budget";
}
