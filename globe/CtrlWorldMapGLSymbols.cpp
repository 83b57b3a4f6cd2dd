// The circle and symbol layers of the map control: each layer's symbols and
// overlays sorted into the tiles of its cache, each visible tile one cached
// display list per mode (fills, outlines, both). A tile whose symbols are all
// small and screen-sized is compiled from the shared unit shapes, each placed
// by a matrix and scaled by the one scale list, so that its list holds at
// every zoom; every other tile is exact geometry on the sphere, compiled
// again when the pixels per radian change. What is drawn and how large is
// decided in UMapSymbolShapes; this file turns it into OpenGL.
#include "globe/CtrlWorldMapGL.h"
#include "globe/UMapSymbolShapes.h"

#include <GL/gl.h>
#include <utility>

namespace {

GLenum PrimitiveMode(TShapePrimitiveKind AKind)
{
    switch (AKind) {
    case spkLineLoop:
        return GL_LINE_LOOP;
    case spkLines:
        return GL_LINES;
    case spkPoints:
        return GL_POINTS;
    case spkTriangleFan:
        return GL_TRIANGLE_FAN;
    case spkTriangleStrip:
        return GL_TRIANGLE_STRIP;
    }
    return GL_POINTS;
}

void EmitPrimitive(const TShapePrimitive& APrimitive)
{
    if (APrimitive.Vertices.empty())
        return;
    glBegin(PrimitiveMode(APrimitive.Kind));
    for (const TVec3& v : APrimitive.Vertices)
        glVertex3d(v.X, v.Y, v.Z);
    glEnd();
}

void ShapeColor(TColor AColor, double AAlpha)
{
    glColor4d((AColor & 0xFF) / 255.0, ((AColor >> 8) & 0xFF) / 255.0, ((AColor >> 16) & 0xFF) / 255.0, AAlpha);
}

// A uniform scale of the unit shapes' plane (x and y by AScale, the drop z
// by its square).
void ScaleShape(double AScale)
{
    glScaled(AScale, AScale, AScale * AScale);
}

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
    UpdateSymbolTileCache(cache, symbols, look, [this](quint32& ASlot) { FreeTileList(ASlot); });

    const bool blending = glIsEnabled(GL_BLEND);
    const bool culling = glIsEnabled(GL_CULL_FACE);
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    GLfloat lineWidth = 1;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    GLint matrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);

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
    glMatrixMode(GL_MODELVIEW);
    SetShapeScale(p);

    const TMapTiles& tiles = cache.Tiles;
    const int choice = cache.Look.Choice;
    std::vector<int> seen;
    for (int t = 0; t < TileCount(tiles); ++t) {
        const double reach = TileReachFactor(tiles, t, choice);
        const double radius = TileSymbolRadius(tiles, t, p);
        if (!CapVisible(tiles.Caps[size_t(t)], view, radius * reach, layer.Style.OutlineWidth + 2))
            continue;
        const bool small = IsSmallSymbolTile(tiles, t, reach, p);
        if (TileMuchLargerThanView(tiles.Caps[size_t(t)], view)) {
            // Zoomed in deep, a tile reaches far beyond the window, and
            // handing OpenGL all of its symbols would cost more the deeper
            // the zoom: only those that can be seen are drawn, each as its
            // list would draw it.
            SymbolsInView(cache.Symbols, cache.Points, tiles.Items[size_t(t)], view, p, reach,
                          layer.Style.OutlineWidth + 2, seen);
            if (seen.empty())
                continue;
            if (small) {
                DrawScreenSymbols(cache, seen, mode, true);
                DrawScreenSymbols(cache, seen, mode, false);
            } else
                DrawGroundSymbols(cache, seen, mode, p);
            continue;
        }
        const double stamp = SymbolTileStamp(small, p);
        const size_t slot = size_t(t) * 3 + size_t(mode);
        const std::vector<int>& items = tiles.Items[size_t(t)];
        if (SymbolTileStale(cache.Lists[slot], cache.ListPx[slot], stamp)) {
            // Lists cannot be made while another one is being compiled: the
            // shapes first.
            if (small)
                DrawScreenSymbols(cache, items, mode, true);
            if (cache.Lists[slot] == 0)
                cache.Lists[slot] = AllocTileList();
            glNewList(cache.Lists[slot], GL_COMPILE);
            if (small)
                DrawScreenSymbols(cache, items, mode, false);
            else
                DrawGroundSymbols(cache, items, mode, p);
            glEndList();
            cache.ListPx[slot] = stamp;
        }
        glCallList(cache.Lists[slot]);
    }

    glMatrixMode(GLenum(matrixMode));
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
// Tile lists

void TBaseWorldMapGL::DrawScreenSymbols(const TSymbolTileCache& ACache, const std::vector<int>& AItems, int AMode,
                                        bool APrepare)
{
    const TSymbolLook& look = ACache.Look;
    const bool outlines = ModeOutlines(AMode);
    const double alpha = EffectiveSymbolOpacity(look.FillAlpha);
    const auto draw = [&](const TMapSymbol& symbol, TCircleSymbol shape, bool filled, TColor color) {
        if (shape == csyNone)
            return;
        const double r = symbol.RadiusPx;
        const int n = ShapeSegments(r);
        const double dot = CenterDotRadiusPx(shape);
        const double figure = VorFigureRadiusPx(r);
        const quint32 fillList = filled ? SymbolShapeList(shape, n, false, 0) : 0;
        const quint32 dotList = filled && dot > 0 ? SymbolShapeList(csyCircle, ShapeSegments(dot), false, 0) : 0;
        const quint32 outlineList =
            outlines ? SymbolShapeList(shape, n, true, ShapeJoinStep(shape, r, n, look.JoinWidth)) : 0;
        const quint32 figureList = outlines && figure > 0 ? SymbolFigureList(shape, look.JoinWidth > 0) : 0;
        if (APrepare)
            return;

        const std::array<double, 16> matrix =
            ScreenSymbolMatrix(symbol.Lat, symbol.Lon, symbol.Angle, shape != csyCircle, r);
        glPushMatrix();
        glMultMatrixd(matrix.data());
        glCallList(FShapeScaleList);
        if (fillList) {
            ShapeColor(color, alpha);
            glCallList(fillList);
        }
        if (dotList) {
            ShapeColor(color, 1);
            glPushMatrix();
            ScaleShape(dot / r);
            glCallList(dotList);
            glPopMatrix();
        }
        if (outlineList) {
            ShapeColor(look.OutlineColor, 1);
            glCallList(outlineList);
        }
        if (figureList) {
            glPushMatrix();
            ScaleShape(figure / r);
            glCallList(figureList);
            glPopMatrix();
        }
        glPopMatrix();
    };
    ForDrawnSymbols(ACache, AItems, AMode, draw);
}

void TBaseWorldMapGL::DrawGroundSymbols(const TSymbolTileCache& ACache, const std::vector<int>& AItems, int AMode,
                                        double APixelsPerRadian)
{
    const TSymbolLook& look = ACache.Look;
    const bool outlines = ModeOutlines(AMode);
    const double alpha = EffectiveSymbolOpacity(look.FillAlpha);
    const auto draw = [&](const TMapSymbol& symbol, TCircleSymbol shape, bool filled, TColor color) {
        const TShapeGeometry geometry =
            GroundSymbolGeometry(symbol, shape, APixelsPerRadian, filled, outlines, look.JoinWidth);
        for (const TShapePrimitive& primitive : geometry) {
            switch (primitive.Paint) {
            case spnFill:
                ShapeColor(color, alpha);
                break;
            case spnDot:
                ShapeColor(color, 1);
                break;
            case spnOutline:
                ShapeColor(look.OutlineColor, 1);
                break;
            }
            EmitPrimitive(primitive);
        }
    };
    ForDrawnSymbols(ACache, AItems, AMode, draw);
}

// ---------------------------------------------------------------------------
// Shared shapes

void TBaseWorldMapGL::SetShapeScale(double APixelsPerRadian)
{
    const bool fresh = FShapeScaleList == 0;
    if (fresh)
        FShapeScaleList = AllocTileList();
    if (!fresh && APixelsPerRadian == FShapeListsPx)
        return;
    glNewList(FShapeScaleList, GL_COMPILE);
    glScaled(1 / APixelsPerRadian, 1 / APixelsPerRadian, 1 / (APixelsPerRadian * APixelsPerRadian));
    glEndList();
    FShapeListsPx = APixelsPerRadian;
}

quint32 TBaseWorldMapGL::SymbolShapeList(TCircleSymbol AShape, int ASegments, bool AOutline, int AJoinStep)
{
    const int key = SymbolShapeKey(AShape, ASegments, AOutline, AJoinStep);
    if (const auto found = FShapeLists.constFind(key); found != FShapeLists.constEnd())
        return found.value();
    const quint32 list = AllocTileList();
    glNewList(list, GL_COMPILE);
    for (const TShapePrimitive& primitive : SymbolShapeGeometry(AShape, ASegments, AOutline, AJoinStep))
        EmitPrimitive(primitive);
    glEndList();
    FShapeLists.insert(key, list);
    return list;
}

quint32 TBaseWorldMapGL::SymbolFigureList(TCircleSymbol AShape, bool AJoins)
{
    const int key = SymbolFigureKey(AShape, AJoins);
    if (const auto found = FShapeLists.constFind(key); found != FShapeLists.constEnd())
        return found.value();
    const quint32 list = AllocTileList();
    glNewList(list, GL_COMPILE);
    for (const TShapePrimitive& primitive : SymbolFigureGeometry(AShape, AJoins))
        EmitPrimitive(primitive);
    glEndList();
    FShapeLists.insert(key, list);
    return list;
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
