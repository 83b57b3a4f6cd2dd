// The circle and symbol layers of the map control: each layer's symbols and
// overlays sorted into the tiles of its cache, each visible tile one batch of
// vertex arrays per mode (fills, outlines, both) in model space; a layer
// hands its visible tiles' batches to OpenGL as one: the triangles of all
// with the disk texture, then their lines and points. A tile whose symbols
// are all small and screen-sized is made from the shared unit shapes, each
// placed on the CPU by the matrix that puts it on the globe at the frame's
// pixels per radian; every other tile is exact geometry on the sphere. A batch is made again
// when the pixels per radian change. What is drawn and how large is decided
// in UMapSymbolShapes; this file hands it to OpenGL.
#include "globe/CtrlWorldMapGL.h"
#include "globe/UMapSymbolShapes.h"
#include "globe/Textures.h"

#include <GL/gl.h>
#include <algorithm>
#include <utility>

namespace {

void DrawIndexed(GLenum AMode, const std::vector<quint32>& AIndices, int AVertexCount)
{
    if (!AIndices.empty())
        glDrawRangeElements(AMode, 0, GLuint(AVertexCount - 1), GLsizei(AIndices.size()), GL_UNSIGNED_INT,
                            AIndices.data());
}

void SymbolArrays(const TSymbolBatch& ABatch, bool ATextured)
{
    glVertexPointer(3, GL_FLOAT, 0, ABatch.Xyz.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, ABatch.Rgba.data());
    if (ATextured)
        glTexCoordPointer(2, GL_FLOAT, 0, ABatch.Uv.data());
}

// The batches of a layer in one: the vertices of all one after the other,
// the indices of each moved by where its vertices begin. OpenGL pays for
// every draw far more than for the vertices copied here.
void MergeSymbolBatches(const std::vector<const TSymbolBatch*>& ABatches, TSymbolBatch& AInto)
{
    AInto.Clear();
    const auto append = [](std::vector<quint32>& AInto, const std::vector<quint32>& AFrom, quint32 AFirst) {
        const size_t at = AInto.size();
        AInto.resize(at + AFrom.size());
        std::transform(AFrom.begin(), AFrom.end(), AInto.begin() + qsizetype(at),
                       [AFirst](quint32 AIndex) { return AIndex + AFirst; });
    };
    for (const TSymbolBatch* batch : ABatches) {
        const quint32 first = quint32(AInto.VertexCount());
        AInto.Xyz.insert(AInto.Xyz.end(), batch->Xyz.begin(), batch->Xyz.end());
        AInto.Rgba.insert(AInto.Rgba.end(), batch->Rgba.begin(), batch->Rgba.end());
        AInto.Uv.insert(AInto.Uv.end(), batch->Uv.begin(), batch->Uv.end());
        append(AInto.Triangles, batch->Triangles, first);
        append(AInto.Lines, batch->Lines, first);
        append(AInto.Points, batch->Points, first);
    }
}

// A layer's batch: first its triangles with the disk texture, then its
// lines and points without (the client arrays of vertices and colours are
// enabled and the texture bound by the caller).
void DrawSymbolBatch(const TSymbolBatch& ABatch)
{
    if (!ABatch.Triangles.empty()) {
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        SymbolArrays(ABatch, true);
        DrawIndexed(GL_TRIANGLES, ABatch.Triangles, ABatch.VertexCount());
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
    }
    if (!ABatch.Lines.empty() || !ABatch.Points.empty()) {
        SymbolArrays(ABatch, false);
        DrawIndexed(GL_LINES, ABatch.Lines, ABatch.VertexCount());
        DrawIndexed(GL_POINTS, ABatch.Points, ABatch.VertexCount());
    }
}

// The size of the disk texture: a texel is 1/256 of the radius.
constexpr int DiskTextureSize = 512;

// The fill colour of symbol AIndex under a look, and whether it is filled
// when fills are drawn.
bool SymbolFill(const TSymbolLook& ALook, int AIndex, TColor& AColor)
{
    if (ALook.FillColors.isEmpty()) {
        AColor = ALook.FillColor;
        return true;
    }
    AColor = ALook.FillColors.at(AIndex);
    return AColor != NoFillColor;
}

// The symbols of AItems that AMode draws something of, each handed to ADraw
// with the shape it is drawn as, whether it is filled and its fill colour.
template <class TDraw>
void ForDrawnSymbols(const TSymbolTileCache& ACache, const std::vector<int>& AItems, int AMode, TDraw ADraw)
{
    const TSymbolLook& look = ACache.Look;
    const bool fills = ModeFills(AMode);
    const bool outlines = ModeOutlines(AMode);
    for (int index : AItems) {
        const TMapSymbol& symbol = ACache.Symbols.at(index);
        TColor color = 0;
        const bool filled = SymbolFill(look, index, color) && fills;
        if (!filled && !outlines)
            continue;
        ADraw(symbol, DrawnShapeOf(symbol, look.Choice), filled, color);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// The layers of a frame

void TBaseWorldMapGL::DrawCircleLayers(bool AOverLines)
{
    if (!CirclePartDrawn)
        return;
    const QList<TMapCircleLayer>& layers = FCircleLayers;
    for (qsizetype i = 0; i < layers.size(); ++i) {
        const TMapCircleLayer& layer = layers.at(i);
        if (layer.Symbols.isEmpty() || layer.OverLines != AOverLines || IntInArray(int(i), FHiddenCircleLayers))
            continue;
        const bool fills = CirclePartDrawn(int(i), cpCircles);
        const bool outlines = CirclePartDrawn(int(i), cpOutlines);
        if (!fills && !outlines)
            continue;
        DrawCircleLayer(int(i), false, fills, outlines);
        if (!layer.Overlays.isEmpty())
            DrawCircleLayer(int(i), true, fills, outlines);
    }
}

void TBaseWorldMapGL::AddCircleLayerCredits()
{
    if (!CirclePartDrawn)
        return;
    const QList<TMapCircleLayer>& layers = FCircleLayers;
    for (qsizetype i = 0; i < layers.size(); ++i) {
        const TMapCircleLayer& layer = layers.at(i);
        if (layer.Symbols.isEmpty() || layer.Style.Credit.isEmpty())
            continue;
        const int index = int(i);
        if (CirclePartDrawn(index, cpCircles) || CirclePartDrawn(index, cpOutlines) ||
            CirclePartDrawn(index, cpNames))
            AddFrameCredit(layer.Style.Credit);
    }
}

void TBaseWorldMapGL::DrawCircleLayer(int ALayer, bool AOverlays, bool AFills, bool AOutlines)
{
    if (ALayer < 0 || ALayer >= FCircleLayers.size())
        return;
    const TMapCircleLayer& layer = std::as_const(FCircleLayers).at(ALayer);
    const TMapSymbols& symbols = AOverlays ? layer.Overlays : layer.Symbols;
    if (symbols.isEmpty())
        return;
    // The caches follow the layer count (PrepareCircleLayers trims them).
    std::vector<TSymbolTileCache>& caches = AOverlays ? FOverlayTiles : FSymbolTiles;
    if (caches.size() < size_t(FCircleLayers.size()))
        caches.resize(size_t(FCircleLayers.size()));
    TSymbolTileCache& cache = caches[size_t(ALayer)];
    TTileView view;
    if (!MakeTileView(view))
        return;
    const double p = view.Scale;

    const TSymbolLook look = MakeSymbolLook(layer, AOverlays);
    const bool fills = SymbolFillsDrawn(layer, look, AFills);
    const bool outlines = SymbolOutlinesDrawn(layer, AOutlines);
    const int mode = SymbolListMode(fills, outlines);
    if (mode < 0)
        return;
    UpdateSymbolTileCache(cache, symbols, look, AOverlays ? QList<int>() : layer.Picked, caches);

    const bool blending = glIsEnabled(GL_BLEND);
    const bool culling = glIsEnabled(GL_CULL_FACE);
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    GLfloat lineWidth = 1;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);

    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const bool joins = outlines && cache.Look.JoinWidth > 0;
    if (outlines) {
        glLineWidth(GLfloat(layer.Style.OutlineWidth));
        if (joins)
            BeginRoundJoins(cache.Look.JoinWidth);
    }
    // The disk texture modulates the vertex colour's alpha: 0 round the disk,
    // which the blending leaves as it was.
    GLint texture = 0, envMode = GL_MODULATE;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    glBindTexture(GL_TEXTURE_2D, DiskTexture());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);

    const TMapTiles& tiles = cache.Tiles;
    if (cache.Groups.size() != size_t(TileCount(tiles)))
        cache.Groups.assign(size_t(TileCount(tiles)), {});
    const int choice = cache.Look.Choice;
    const double margin = layer.Style.OutlineWidth + 2;
    std::vector<int> seen;
    std::vector<int> inView; // what cache.InViewItems holds, for this frame
    std::vector<const TSymbolBatch*> drawn;
    const auto add = [&](const std::vector<int>& AItems, bool ASmall, TSymbolBatch& ABatch) {
        if (ASmall)
            AddScreenSymbols(cache, AItems, mode, p, ABatch);
        else
            AddGroundSymbols(cache, AItems, mode, p, ABatch);
        ABatch.Px = p;
    };
    for (int t = 0; t < TileCount(tiles); ++t) {
        const double reach = TileReachFactor(tiles, t, choice);
        const double radius = TileSymbolRadius(tiles, t, p);
        if (!CapVisible(tiles.Caps[size_t(t)], view, radius * reach, margin))
            continue;
        if (TileMuchLargerThanView(tiles.Caps[size_t(t)], view)) {
            // Zoomed in deep, a tile reaches far beyond the window, and
            // handing OpenGL all of its symbols would cost more the deeper
            // the zoom: only those that can be seen are drawn, each as the
            // tile's batch would draw it, all such tiles' in one batch.
            // Their groups of neighbours spare testing those far away.
            std::vector<TSymbolGroup>& groups = cache.Groups[size_t(t)];
            if (groups.empty())
                groups = GroupTileSymbols(cache.Symbols, *cache.Points, tiles.Items[size_t(t)]);
            SymbolGroupsInView(cache.Symbols, *cache.Points, groups, view, p, reach, margin, seen);
            if (!seen.empty()) {
                inView.push_back(-1 - t);
                inView.insert(inView.end(), seen.begin(), seen.end());
            }
            continue;
        }
        TSymbolBatch& batch = cache.Batches[size_t(t) * 3 + size_t(mode)];
        if (batch.Px != p) {
            // The budget counts the memory the batches keep: a batch made
            // again keeps its memory, and grows it when the new zoom needs
            // more vertices (symbols on the ground take more the deeper the
            // zoom), which counts as a new batch does.
            const qint64 held = batch.HeldVertices();
            batch.Clear();
            add(tiles.Items[size_t(t)], IsSmallSymbolTile(tiles, t, reach, p), batch);
            FSymbolBatchVertices += batch.HeldVertices() - held;
        }
        if (!batch.Empty())
            drawn.push_back(&batch);
    }
    // While the view turns a little the same symbols stay in view: their
    // batch holds until that or the zoom changes.
    if (inView.empty())
        cache.InView = TSymbolBatch{};
    else if (inView != cache.InViewItems || cache.InView.Px != p || cache.InViewMode != mode) {
        cache.InView.Clear();
        for (size_t k = 0; k < inView.size();) {
            const int t = -1 - inView[k++];
            seen.clear();
            while (k < inView.size() && inView[k] >= 0)
                seen.push_back(inView[k++]);
            add(seen, IsSmallSymbolTile(tiles, t, TileReachFactor(tiles, t, choice), p), cache.InView);
        }
    }
    cache.InViewItems = std::move(inView);
    cache.InViewMode = mode;
    if (!cache.InView.Empty())
        drawn.push_back(&cache.InView);
    if (drawn.size() == 1)
        DrawSymbolBatch(*drawn.front());
    else if (!drawn.empty()) {
        MergeSymbolBatches(drawn, FSymbolFrame);
        DrawSymbolBatch(FSymbolFrame);
    }

    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    if (joins)
        EndRoundJoins();
    glLineWidth(lineWidth);
    glDepthMask(depthWrites);
    if (culling)
        glEnable(GL_CULL_FACE);
    if (!blending)
        glDisable(GL_BLEND);
}

// ---------------------------------------------------------------------------
// Tile batches

void TBaseWorldMapGL::AddScreenSymbols(const TSymbolTileCache& ACache, const std::vector<int>& AItems, int AMode,
                                       double APixelsPerRadian, TSymbolBatch& ABatch)
{
    const TSymbolLook& look = ACache.Look;
    const bool outlines = ModeOutlines(AMode);
    const double alpha = EffectiveSymbolOpacity(look.FillAlpha);
    const TSymbolRgba outlineColor = SymbolRgba(look.OutlineColor, 1);
    const double p = APixelsPerRadian;
    const auto place = [&](const TShapeGeometry& AShape, const std::array<double, 16>& AMatrix, double AScale,
                           const TSymbolRgba& AColor) {
        for (const TShapePrimitive& primitive : AShape)
            AddPlacedPrimitive(ABatch, primitive, AMatrix, p, AScale, AColor);
    };
    const auto draw = [&](const TMapSymbol& symbol, TCircleSymbol shape, bool filled, TColor color) {
        if (shape == csyNone)
            return;
        const double r = symbol.RadiusPx;
        const int n = ShapeSegments(r);
        const double dot = CenterDotRadiusPx(shape);
        const double figure = VorFigureRadiusPx(r);
        const std::array<double, 16> matrix =
            ScreenSymbolMatrix(symbol.Lat, symbol.Lon, symbol.Angle, shape != csyCircle, r);
        if (filled) {
            if (IsDiskFill(shape, n))
                AddPlacedDisk(ABatch, matrix, p, 1, SymbolRgba(color, alpha));
            else
                place(SymbolShape(shape, n, false, 0), matrix, 1, SymbolRgba(color, alpha));
            if (dot > 0) {
                const int dotSegments = ShapeSegments(dot);
                if (IsDiskFill(csyCircle, dotSegments))
                    AddPlacedDisk(ABatch, matrix, p, dot / r, SymbolRgba(color, 1));
                else
                    place(SymbolShape(csyCircle, dotSegments, false, 0), matrix, dot / r, SymbolRgba(color, 1));
            }
        }
        if (outlines) {
            place(SymbolShape(shape, n, true, ShapeJoinStep(shape, r, n, look.JoinWidth)), matrix, 1, outlineColor);
            if (figure > 0)
                place(SymbolFigure(shape, look.JoinWidth > 0), matrix, figure / r, outlineColor);
        }
    };
    ForDrawnSymbols(ACache, AItems, AMode, draw);
}

void TBaseWorldMapGL::AddGroundSymbols(const TSymbolTileCache& ACache, const std::vector<int>& AItems, int AMode,
                                       double APixelsPerRadian, TSymbolBatch& ABatch)
{
    const TSymbolLook& look = ACache.Look;
    const bool outlines = ModeOutlines(AMode);
    const double alpha = EffectiveSymbolOpacity(look.FillAlpha);
    const TSymbolRgba outlineColor = SymbolRgba(look.OutlineColor, 1);
    const double p = APixelsPerRadian;
    const auto draw = [&](const TMapSymbol& symbol, TCircleSymbol shape, bool filled, TColor color) {
        // A ground symbol of a few pixels is one fan of the disk's segments
        // (GroundSymbolGeometry), which the disk texture draws as well, as
        // long as the unit shapes' curving to second order holds.
        const double h = SymbolAngularRadius(symbol, p);
        if (filled && h <= SmallSymbolTileRadius && IsDiskFill(shape, GroundSegments(h, p))) {
            AddPlacedDisk(ABatch, ScreenSymbolMatrix(symbol.Lat, symbol.Lon, 0, false, h * p), p, 1,
                          SymbolRgba(color, alpha));
            filled = false;
        }
        const TShapeGeometry geometry = GroundSymbolGeometry(symbol, shape, p, filled, outlines, look.JoinWidth);
        const TSymbolRgba fill = SymbolRgba(color, alpha);
        const TSymbolRgba dot = SymbolRgba(color, 1);
        for (const TShapePrimitive& primitive : geometry)
            AddShapePrimitive(ABatch, primitive,
                              primitive.Paint == spnFill ? fill : primitive.Paint == spnDot ? dot : outlineColor);
    };
    ForDrawnSymbols(ACache, AItems, AMode, draw);
}

// ---------------------------------------------------------------------------
// Shared shapes

const TShapeGeometry& TBaseWorldMapGL::SymbolShape(TCircleSymbol AShape, int ASegments, bool AOutline,
                                                   int AJoinStep)
{
    const int key = SymbolShapeKey(AShape, ASegments, AOutline, AJoinStep);
    auto found = FShapeGeometry.find(key);
    if (found == FShapeGeometry.end())
        found = FShapeGeometry.emplace(key, SymbolShapeGeometry(AShape, ASegments, AOutline, AJoinStep)).first;
    return found->second;
}

const TShapeGeometry& TBaseWorldMapGL::SymbolFigure(TCircleSymbol AShape, bool AJoins)
{
    const int key = SymbolFigureKey(AShape, AJoins);
    auto found = FShapeGeometry.find(key);
    if (found == FShapeGeometry.end())
        found = FShapeGeometry.emplace(key, SymbolFigureGeometry(AShape, AJoins)).first;
    return found->second;
}

quint32 TBaseWorldMapGL::DiskTexture()
{
    if (FDiskTexture != 0)
        return FDiskTexture;
    // Nearest texels: a pixel is in the disk when its centre is, as for the
    // fan's edges; no mipmaps, so that small disks stay whole.
    const std::vector<quint8> alpha = DiskTextureAlpha(DiskTextureSize, DiskSegments);
    FDiskTexture = MakeAlphaTexture(DiskTextureSize, DiskTextureSize, alpha.data(), 0, false);
    return FDiskTexture;
}

// ---------------------------------------------------------------------------
// Round joins

void TBaseWorldMapGL::BeginRoundJoins(float AWidth)
{
    glGetFloatv(GL_POINT_SIZE, &FJoinsPointSize);
    FJoinsPointSmooth = glIsEnabled(GL_POINT_SMOOTH);
    glPointSize(AWidth);
    glEnable(GL_POINT_SMOOTH);
}

void TBaseWorldMapGL::EndRoundJoins()
{
    glPointSize(FJoinsPointSize);
    if (!FJoinsPointSmooth)
        glDisable(GL_POINT_SMOOTH);
}
