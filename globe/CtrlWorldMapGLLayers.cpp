// The layer records the control accepts from its owner, the hidden sets, the
// display-list pool of the layer caches and the tile view that the drawing of
// the layers culls with. How each kind of layer is drawn is in its own part.
#include "globe/CtrlWorldMapGL.h"

#include "foundation/USysUtils.h"

#include <GL/gl.h>
#include <algorithm>

// ---------------------------------------------------------------------------
// Layer properties: the caller's arrays are shared, not copied; a cache that
// was built from an array recognises it by identity.

void TBaseWorldMapGL::SetCircleLayers(const QList<TMapCircleLayer>& AValue)
{
    FCircleLayers = AValue;
    Repaint();
}

void TBaseWorldMapGL::SetLineLayers(const QList<TMapLineLayer>& AValue)
{
    FLineLayers = AValue;
    Repaint();
}

void TBaseWorldMapGL::SetAreaLayers(const QList<TMapAreaLayer>& AValue)
{
    FAreaLayers = AValue;
    Repaint();
}

void TBaseWorldMapGL::SetLabelLayers(const QList<TMapLabelLayer>& AValue)
{
    FLabelLayers = AValue;
    // The caches of the first layers stay; new layers start with empty ones.
    const size_t count = size_t(FLabelLayers.size());
    FLineLabels.resize(count);
    FLabelTiles.resize(count);
    Repaint();
}

void TBaseWorldMapGL::SetFleetUnits(const QList<TMapUnit>& AValue)
{
    FFleetUnits = AValue;
    Repaint();
}

// ---------------------------------------------------------------------------
// Hidden sets (copies: QList's copy on write keeps the caller's later changes
// out of them)

void TBaseWorldMapGL::SetHiddenLineLayers(const QList<int>& AValue)
{
    FHiddenLineLayers = AValue;
    Repaint();
}

void TBaseWorldMapGL::SetHiddenAreaLayer(int AValue)
{
    if (AValue == FHiddenAreaLayer)
        return;
    FHiddenAreaLayer = AValue;
    Repaint();
}

void TBaseWorldMapGL::SetHiddenCircleLayers(const QList<int>& AValue)
{
    FHiddenCircleLayers = AValue;
    Repaint();
}

bool TBaseWorldMapGL::LabelLayerHiddenAt(int AIndex) const
{
    if (AIndex < 0 || AIndex >= FLabelLayers.size())
        return true;
    return LabelLayerHidden(FLabelLayers[AIndex], FHiddenLineLayers, FHiddenAreaLayer, FHiddenCircleLayers);
}

// ---------------------------------------------------------------------------
// Display-list pool

quint32 TBaseWorldMapGL::AllocTileList()
{
    // Lists numbered by the GL name generator may lie among the pool's
    // numbers; those are passed over.
    return FTileLists.Alloc([](quint32 AList) { return glIsList(AList) == GL_TRUE; });
}

void TBaseWorldMapGL::FreeTileList(quint32& ASlot)
{
    if (const quint32 list = FTileLists.Release(ASlot))
        glDeleteLists(list, 1);
}

void TBaseWorldMapGL::BoundTileLists()
{
    // The most one frame made since they last went is what a view draws:
    // the budget never goes below twice that, so that a view that needs more
    // keeps what it made instead of making it frame after frame.
    const auto overBudget = [](qint64 AInUse, qint64& AOneFrame, qint64& ABefore, qint64 ABudget) {
        AOneFrame = std::max(AOneFrame, AInUse - ABefore);
        ABefore = AInUse;
        return AInUse > std::max(ABudget, 2 * AOneFrame);
    };
    const bool lists = overBudget(TileListsInUse(), FTileListsOneFrame, FTileListsBefore, FTileListBudget);
    const bool batches =
        overBudget(FSymbolBatchVertices, FSymbolVerticesOneFrame, FSymbolVerticesBefore, FSymbolBatchBudget);
    if (!lists && !batches) {
        // The frames' temporaries (label layouts, the vertices handed to
        // OpenGL, lists compiled and freed) leave freed heap that the C
        // library keeps; it goes back now and then, not each frame.
        if (!FFreedMemoryClock.isValid() || FFreedMemoryClock.elapsed() > 60000) {
            ReturnFreedMemory();
            FFreedMemoryClock.start();
        }
        return;
    }
    if (lists) {
        const TFreeTileListProc free = [this](quint32& ASlot) { FreeTileList(ASlot); };
        for (TLineTileCache& cache : FLineTiles)
            FreeTileLists(cache.Lists, free);
        FTileListsOneFrame = 0;
        FTileListsBefore = TileListsInUse();
    }
    if (batches) {
        for (std::vector<TSymbolTileCache>* caches : {&FSymbolTiles, &FOverlayTiles})
            for (TSymbolTileCache& cache : *caches)
                ReleaseSymbolBatches(cache.Batches);
        FSymbolBatchVertices = 0;
        FSymbolVerticesOneFrame = 0;
        FSymbolVerticesBefore = 0;
    }
    ReturnFreedMemory();
    FFreedMemoryClock.start();
}

// Drops the symbol and overlay caches of circle layers that are gone; keeps
// the tile lists and batches within their budget before the layers draw.
void TBaseWorldMapGL::PrepareCircleLayers()
{
    BoundTileLists();
    const size_t count = size_t(FCircleLayers.size());
    for (std::vector<TSymbolTileCache>* caches : {&FSymbolTiles, &FOverlayTiles})
        caches->resize(count);
}

void TBaseWorldMapGL::ForgetLayerCaches()
{
    FTileLists.Reset();
    FSymbolTiles.clear();
    FOverlayTiles.clear();
    FLineTiles.clear();
    ForgetAreaLists();
}

// ---------------------------------------------------------------------------
// Tile view

bool TBaseWorldMapGL::MakeTileViewOf(std::span<const double> AMatrix, double AWidth, double AHeight,
                                     double AZoomFactor, bool ASurfaceShown, TTileView& AView)
{
    const double pixelsPerRadian = std::max(AWidth, AHeight) / 2 * AZoomFactor;
    if (!InitTileView(AMatrix, AWidth, AHeight, pixelsPerRadian, AView))
        return false;
    // Without the surface the far side shows through: nothing lies behind the globe.
    AView.SeeThrough = !ASurfaceShown;
    return true;
}

bool TBaseWorldMapGL::MakeTileView(TTileView& AView)
{
    // The projection matrix that InitProjectionMode loads holds the whole
    // view transform.
    const bool surface = SurfaceShown();
    const TGLMatrix matrix = Camera().ProjectionMatrix(surface);
    return MakeTileViewOf(matrix, width(), height(), ZoomFactor(), surface, AView);
}
