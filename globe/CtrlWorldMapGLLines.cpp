// The line layers and area layers of the map control, and the fills that the
// user gave single areas.
//
// Line layers are cut into the tiles of the tile grid; each visible tile is
// drawn from a display list of the pool, compiled when the tile is first
// seen, so that a large layer costs one list call per visible tile. Lines
// with a width on the ground are ribbons drawn every frame. Area layers are
// compiled into fill lists, one per area and drawn only when the area's cap
// can be seen, and outline lists cut into tiles, each drawn only when its cap
// can be seen (names from the GL name generator), rebuilt only when the
// layer's Serial, its FillColors or the joins of its outline change; the
// fills are the areas' triangle meshes (UCountryMesh). Line tiles, fills and
// outlines have a list per level of detail (UCountryMesh: simplified rings,
// longer pieces of line), picked by the map's scale; a level's lists are
// compiled when they are first drawn, so a zoom compiles at most once per
// level. User fills are one list per area, kept until the layer's Serial
// changes. What is drawn and when a list is stale is worked out in
// UMapLineLayers.
#include "globe/CtrlWorldMapGL.h"

#include "foundation/UFormat.h"
#include "foundation/ULogger.h"
#include "globe/UCountryMesh.h"
#include "globe/UMapLineLayers.h"

#include <QThread>

#include <GL/gl.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <future>
#include <utility>

namespace {

// The outline lists of an area layer: its tiles at every level of detail.
constexpr GLsizei AreaOutlineListCount = GLsizei(AreaDetailLevels) * AreaOutlineTileCount;

std::span<const TLatLon> PointSpan(const QList<TLatLon>& APoints)
{
    return std::span<const TLatLon>(APoints.constData(), size_t(APoints.size()));
}

void SphereVertexOf(const TLatLon& APoint)
{
    double x = 0, y = 0, z = 0;
    SpherePoint(APoint.Latitude, APoint.Longitude, x, y, z);
    glVertex3d(x, y, z);
}

// The round joins of one line tile (inside its list): smooth points at the
// corners of wide lines, the point size switched where the width changes.
void DrawLineJoins(std::span<const TLatLon> APoints, const TMapLineLayer& ALayer,
                   const std::vector<int>& ALineOf, const std::vector<int>& AItems)
{
    for (const TJoinBatch& batch : LineTileJoins(APoints, ALayer, ALineOf, AItems)) {
        if (batch.SetSize)
            glPointSize(batch.Size);
        glBegin(GL_POINTS);
        for (int s : batch.Points)
            SphereVertexOf(APoints[size_t(s)]);
        glEnd();
    }
}

// Draws a triangle mesh (three floats a vertex) from the vertex array; inside
// a list the vertices are copied into it.
void DrawMesh(const std::vector<float>& AMesh)
{
    if (AMesh.size() < 9)
        return;
    glVertexPointer(3, GL_FLOAT, 0, AMesh.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(AMesh.size() / 3));
}

// The fill state of the area fills and user fills, restored afterwards:
// blending with source alpha, no face culling, no depth writes.
class TFillState
{
public:
    void Begin()
    {
        if (FActive)
            return;
        FActive = true;
        glDisable(GL_TEXTURE_2D);
        FBlend = glIsEnabled(GL_BLEND);
        FCull = glIsEnabled(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
    }
    void End()
    {
        if (!FActive)
            return;
        FActive = false;
        glDepthMask(GL_TRUE);
        if (FCull)
            glEnable(GL_CULL_FACE);
        if (!FBlend)
            glDisable(GL_BLEND);
    }

private:
    bool FActive = false;
    GLboolean FBlend = GL_FALSE;
    GLboolean FCull = GL_FALSE;
};

// Lines and joins on the unit sphere are drawn without the depth test: a
// wide line has the depth of its middle across its whole width, so that the
// half of it on the side where the globe rises towards the viewer would sink
// into the surface (and lines of a pixel, cut into pieces shorter than a
// pixel, break up on it). The far half of the globe lies beyond the far
// plane of the projection when the surface is shown, so nothing behind the
// globe shows; without the surface the far side shows through anyway.
class TLinesOverSurface
{
public:
    TLinesOverSurface()
    {
        glGetIntegerv(GL_DEPTH_FUNC, &FDepthFunc);
        glDepthFunc(GL_ALWAYS);
    }
    ~TLinesOverSurface() { glDepthFunc(GLenum(FDepthFunc)); }
    TLinesOverSurface(const TLinesOverSurface&) = delete;
    TLinesOverSurface& operator=(const TLinesOverSurface&) = delete;

private:
    GLint FDepthFunc = GL_LESS;
};

// An area's fill mesh at one level of detail and the cap around its full
// detail, as the worker threads hand them to the list compiler.
struct TAreaMeshResult
{
    std::vector<float> Mesh;
    TMapCap Cap;
    bool Filled = false; // the full detail has a triangle
};

// Makes the meshes of a layer's areas on worker threads while the main thread
// takes them in order: each area's result comes through its own future, so
// an area can be used as soon as its mesh is made. Tessellating a world of
// countries takes a few hundred milliseconds on one core. The destructor
// waits for the workers.
class TAreaMeshMaker
{
public:
    TAreaMeshMaker(size_t ACount, std::function<TAreaMeshResult(size_t)> AMake) : FMake(std::move(AMake))
    {
        FResults.resize(ACount);
        FFutures.reserve(ACount);
        for (std::promise<TAreaMeshResult>& result : FResults)
            FFutures.push_back(result.get_future());
        const size_t workers = std::min(ACount, size_t(std::clamp(QThread::idealThreadCount(), 1, 4)));
        for (size_t w = 0; w < workers; ++w)
            FWorkers.push_back(std::async(std::launch::async, [this] { Work(); }));
    }
    ~TAreaMeshMaker()
    {
        FNext = FResults.size();
        FWorkers.clear();
    }
    TAreaMeshMaker(const TAreaMeshMaker&) = delete;
    TAreaMeshMaker& operator=(const TAreaMeshMaker&) = delete;

    // The result of the AOrder-th area, waited for; what the maker raised is
    // raised again.
    TAreaMeshResult Take(size_t AOrder) { return FFutures[AOrder].get(); }

private:
    void Work()
    {
        for (size_t i = FNext++; i < FResults.size(); i = FNext++) {
            try {
                FResults[i].set_value(FMake(i));
            } catch (...) {
                FResults[i].set_exception(std::current_exception());
            }
        }
    }

    std::function<TAreaMeshResult(size_t)> FMake;
    std::vector<std::promise<TAreaMeshResult>> FResults;
    std::vector<std::future<TAreaMeshResult>> FFutures;
    std::atomic<size_t> FNext = 0;
    std::vector<std::future<void>> FWorkers;
};

} // namespace

// ---------------------------------------------------------------------------
// Line layers

void TBaseWorldMapGL::DrawLineLayers()
{
    const TFreeTileListProc free = [this](quint32& ASlot) { FreeTileList(ASlot); };
    const size_t count = size_t(FLineLayers.size());
    for (size_t i = count; i < FLineTiles.size(); ++i)
        FreeTileLists(FLineTiles[i].Lists, free);
    FLineTiles.resize(count);
    if (!LineLayerDrawn || count == 0)
        return;
    TTileView view;
    const bool viewValid = MakeTileView(view);

    for (int i = 0; i < int(count); ++i) {
        if (IntInArray(i, FHiddenLineLayers) || !LineLayerDrawn(i))
            continue;
        const TMapLineLayer& layer = std::as_const(FLineLayers)[i];
        TLineTileCache& cache = FLineTiles[size_t(i)];
        UpdateLineTileCache(cache, layer, free);

        float w = layer.Width;
        if (!layer.Widths.isEmpty() || !layer.GroundWidths.isEmpty()) {
            if (cache.LineOf.empty())
                cache.LineOf = LineNumbersOf(PointSpan(cache.Points));
            w = LayerReachWidth(layer);
        }

        if (!layer.GroundWidths.isEmpty()) {
            if (viewValid)
                DrawGroundWidthLines(layer, cache, view);
            AddFrameCredit(layer.Credit);
            continue;
        }

        const bool joins = IsWideLine(w);
        SetLineTileJoins(cache, joins, free);
        if (joins)
            BeginRoundJoins(layer.Width);
        GLSetColor(layer.Color, 1);
        glLineWidth(layer.Width);
        if (viewValid) {
            const TLinesOverSurface over;
            const std::span<const TLatLon> points = PointSpan(cache.Points);
            const TMapTiles& tiles = cache.Tiles;
            // Each tile has a list per level of detail: the lines in longer
            // pieces where the scale allows.
            const int level = AreaDetailLevel(DetailScale());
            const double piece = LineDetailPieceDeg(level);
            const size_t tileCount = size_t(TileCount(tiles));
            if (cache.Lists.size() != tileCount * AreaDetailLevels)
                cache.Lists.resize(tileCount * AreaDetailLevels, 0);
            for (int t = 0; t < TileCount(tiles); ++t) {
                if (!CapVisible(tiles.Caps[size_t(t)], view, 0, w + 2))
                    continue;
                quint32& list = cache.Lists[size_t(level) * tileCount + size_t(t)];
                if (list == 0) {
                    list = AllocTileList();
                    const std::vector<int>& items = tiles.Items[size_t(t)];
                    glNewList(list, GL_COMPILE);
                    for (const TLineBatch& batch : LineTileBatches(layer, cache.LineOf, items)) {
                        if (batch.SetWidth)
                            glLineWidth(batch.Width);
                        glBegin(GL_LINES);
                        for (int s : batch.Segments) {
                            const TLatLon& a = points[size_t(s - 1)];
                            const TLatLon& b = points[size_t(s)];
                            DrawSphereSegment(a.Latitude, a.Longitude, b.Latitude, b.Longitude, piece);
                        }
                        glEnd();
                    }
                    if (joins)
                        DrawLineJoins(points, layer, cache.LineOf, items);
                    glEndList();
                }
                glCallList(list);
                if (!layer.Widths.isEmpty())
                    glLineWidth(layer.Width);
            }
        }
        if (joins)
            EndRoundJoins();
        AddFrameCredit(layer.Credit);
    }
    glLineWidth(1);
}

void TBaseWorldMapGL::DrawGroundWidthLines(const TMapLineLayer& ALayer, const TLineTileCache& ACache,
                                           const TTileView& AView)
{
    const double p = std::max(width(), height()) / 2.0 * ZoomFactor();
    if (!(p > 0))
        return;
    const double reach = GroundReachPixels(ALayer, p);
    GLSetColor(ALayer.Color, 1);
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    const std::span<const TLatLon> points = PointSpan(ACache.Points);
    const TMapTiles& tiles = ACache.Tiles;
    for (int t = 0; t < TileCount(tiles); ++t) {
        if (!CapVisible(tiles.Caps[size_t(t)], AView, 0, reach + 2))
            continue;
        glBegin(GL_QUADS);
        for (int s : tiles.Items[size_t(t)]) {
            const TLatLon& a = points[size_t(s - 1)];
            const TLatLon& b = points[size_t(s)];
            DrawSphereRibbon(a.Latitude, a.Longitude, b.Latitude, b.Longitude,
                             RibbonHalfWidth(ALayer, ACache.LineOf, s, p));
        }
        glEnd();
    }
    if (culling)
        glEnable(GL_CULL_FACE);
}

// ---------------------------------------------------------------------------
// Area layers

std::vector<float> TBaseWorldMapGL::AreaMesh(const TCountry& AArea)
{
    return BuildCountryMesh(AArea);
}

void TBaseWorldMapGL::DrawAreaLayers()
{
    const size_t count = size_t(FAreaLayers.size());
    for (size_t i = count; i < FAreaFillLists.size(); ++i) {
        DeleteAreaFillLists(i);
        if (FAreaOutlineLists[i])
            glDeleteLists(FAreaOutlineLists[i], AreaOutlineListCount);
    }
    FAreaFillLists.resize(count, 0);
    FAreaFillPieces.resize(count);
    FAreaOutlineLists.resize(count, 0);
    FAreaOutlineTiles.resize(count);
    FAreaFillSerials.resize(count, 0);
    FAreaOutlineSerials.resize(count, 0);
    FAreaOutlineJoins.resize(count, false);
    FAreaListColors.resize(count);
    if (!AreaPartDrawn || count == 0)
        return;

    std::vector<bool> fills(count, false), outlines(count, false);
    for (int i = 0; i < int(count); ++i) {
        const TMapAreaLayer& layer = std::as_const(FAreaLayers)[i];
        const size_t k = size_t(i);
        fills[k] = AreaFillDrawn(layer, i, FHiddenAreaLayer, AreaPartDrawn);
        outlines[k] = AreaOutlineDrawn(layer, i, FHiddenAreaLayer, AreaPartDrawn);
        if (fills[k] && AreaFillStale(FAreaFillLists[k], FAreaFillSerials[k], FAreaListColors[k], layer))
            BuildAreaFillList(i);
        if (outlines[k] &&
            AreaOutlineStale(FAreaOutlineLists[k], FAreaOutlineSerials[k], FAreaOutlineJoins[k], layer))
            BuildAreaOutlineList(i);
    }

    if (std::find(fills.begin(), fills.end(), true) != fills.end()) {
        // Only the areas that can be seen are handed to OpenGL, each in the
        // colour the whole layer's drawing would give it.
        TTileView view;
        const bool culled = MakeTileView(view);
        const int level = AreaDetailLevel(DetailScale());
        TFillState state;
        state.Begin();
        for (size_t k = 0; k < count; ++k) {
            if (!fills[k] || FAreaFillLists[k] == 0)
                continue;
            const TMapAreaLayer& layer = std::as_const(FAreaLayers)[qsizetype(k)];
            const double opacity = EffectiveFillOpacity(layer.FillOpacity);
            std::vector<TAreaFillPiece>& pieces = FAreaFillPieces[k];
            std::vector<size_t> shown, uncompiled;
            for (size_t a = 0; a < pieces.size(); ++a) {
                const TAreaFillPiece& piece = pieces[a];
                if (!piece.Filled || (culled && !CapVisible(piece.Cap, view, 0, 1)))
                    continue;
                shown.push_back(a);
                if (!piece.Compiled[size_t(level)])
                    uncompiled.push_back(a);
            }
            if (!uncompiled.empty())
                CompileAreaFills(k, level, uncompiled);
            bool colored = false;
            TColor last = 0;
            for (const size_t a : shown) {
                const TAreaFillPiece& piece = pieces[a];
                const quint32 list = AreaFillList(k, a, level);
                const TColor color = piece.Custom ? piece.Color : layer.FillColor;
                if (!colored || color != last)
                    GLSetColor(color, opacity);
                colored = true;
                last = color;
                glCallList(list);
            }
        }
        state.End();
    }

    if (std::find(outlines.begin(), outlines.end(), true) != outlines.end()) {
        GLfloat lineWidth = 1;
        glGetFloatv(GL_LINE_WIDTH, &lineWidth);
        const TLinesOverSurface over;
        TTileView view;
        const bool culled = MakeTileView(view);
        const int level = AreaDetailLevel(DetailScale());
        for (size_t k = 0; k < count; ++k) {
            if (!outlines[k] || FAreaOutlineLists[k] == 0)
                continue;
            const TMapAreaLayer& layer = std::as_const(FAreaLayers)[qsizetype(k)];
            TAreaOutlineTiles& tiles = FAreaOutlineTiles[k];
            if (!tiles.Built[size_t(level)])
                BuildAreaOutlineLevel(k, level);
            glLineWidth(layer.OutlineWidth);
            GLSetColor(layer.OutlineColor, 1);
            const bool joins = FAreaOutlineJoins[k];
            if (joins)
                BeginRoundJoins(layer.OutlineWidth);
            const size_t first = size_t(level) * AreaOutlineTileCount;
            for (size_t t = first; t < first + AreaOutlineTileCount; ++t)
                if (tiles.Used[t] && (!culled || CapVisible(tiles.Caps[t], view, 0, layer.OutlineWidth + 2)))
                    glCallList(FAreaOutlineLists[k] + quint32(t));
            if (joins)
                EndRoundJoins();
        }
        glLineWidth(lineWidth);
    }
}

void TBaseWorldMapGL::BuildAreaFillList(int ALayer)
{
    const size_t k = size_t(ALayer);
    const TMapAreaLayer& layer = std::as_const(FAreaLayers)[ALayer];
    const TCountries& areas = *layer.Areas;
    const int n = areas.Count();
    // The lists keep their numbers while the number of areas stays.
    if (FAreaFillLists[k] == 0 || FAreaFillPieces[k].size() != size_t(n)) {
        DeleteAreaFillLists(k);
        FAreaFillLists[k] = n > 0 ? glGenLists(n * AreaDetailLevels) : 0;
    }
    FAreaFillSerials[k] = layer.Serial;
    FAreaListColors[k] = layer.FillColors;
    if (FAreaFillLists[k] == 0)
        return;
    std::vector<TAreaFillPiece>& pieces = FAreaFillPieces[k];
    pieces.assign(size_t(n), TAreaFillPiece());
    int failed = 0;
    QString failure;
    // An area without a colour of its own keeps the colour last set, as
    // when all areas were drawn in order.
    TAreaFillPiece current;
    std::vector<int> meshed;
    std::vector<TAreaFillPiece> looks;
    for (int a = 0; a < n; ++a) {
        bool custom = false;
        TColor color = 0;
        if (!AreaListColor(layer, a, n, custom, color))
            continue;
        if (custom) {
            current.Custom = true;
            current.Color = color;
        }
        meshed.push_back(a);
        looks.push_back(current);
    }
    // The meshes are made on worker threads; the lists are compiled here, in
    // order, as the meshes come. The full detail is the area's own mesh
    // (AreaMesh), made for its cap and to know whether it has a fill at all;
    // only the level the view shows now is kept and compiled.
    const int now = AreaDetailLevel(DetailScale());
    TAreaMeshMaker maker(meshed.size(), [this, &areas, &meshed, now](size_t AOrder) {
        TAreaMeshResult result;
        const TCountry& area = areas.Items(meshed[AOrder]);
        std::vector<float> full = AreaMesh(area);
        if (full.size() < 9)
            return result;
        result.Filled = true;
        result.Cap = CapOfVertices(full, CountryMeshRadius);
        result.Mesh = now == AreaDetailLevels - 1 ? std::move(full) : AreaLevelMesh(area, now);
        return result;
    });
    size_t order = 0;
    for (int a = 0; a < n; ++a) {
        // What an earlier build left in the area's lists goes.
        for (int level = 0; level < AreaDetailLevels; ++level) {
            glNewList(AreaFillList(k, size_t(a), level), GL_COMPILE);
            glEndList();
        }
        if (order >= meshed.size() || meshed[order] != a)
            continue;
        const TAreaFillPiece look = looks[order];
        TAreaMeshResult made;
        try {
            made = maker.Take(order++);
        } catch (const std::exception& e) {
            if (failed++ == 0)
                failure = QString::fromUtf8(e.what());
            continue;
        }
        if (!made.Filled)
            continue;
        TAreaFillPiece& piece = pieces[size_t(a)];
        piece = look;
        piece.Filled = true;
        piece.Cap = made.Cap;
        CompileAreaFill(piece, now, AreaFillList(k, size_t(a), now), made.Mesh);
    }
    if (failed > 0)
        Log(Format(u"WARNING: %d areas of area layer %d are not filled: %s", {failed, ALayer, failure}));
}

quint32 TBaseWorldMapGL::AreaFillList(size_t ALayer, size_t AArea, int ALevel) const
{
    return FAreaFillLists[ALayer] + quint32(size_t(ALevel) * FAreaFillPieces[ALayer].size() + AArea);
}

std::vector<float> TBaseWorldMapGL::AreaLevelMesh(const TCountry& AArea, int ALevel)
{
    return ALevel >= AreaDetailLevels - 1 ? AreaMesh(AArea) : BuildCountryMesh(AArea, AreaDetailTolerance(ALevel));
}

void TBaseWorldMapGL::CompileAreaFill(TAreaFillPiece& APiece, int ALevel, quint32 AList,
                                      const std::vector<float>& AMesh)
{
    if (AMesh.size() >= 9) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glNewList(AList, GL_COMPILE);
        DrawMesh(AMesh);
        glEndList();
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    APiece.Compiled[size_t(ALevel)] = true;
}

void TBaseWorldMapGL::CompileAreaFills(size_t ALayer, int ALevel, const std::vector<size_t>& AAreas)
{
    const TCountries& areas = *std::as_const(FAreaLayers)[qsizetype(ALayer)].Areas;
    TAreaMeshMaker maker(AAreas.size(), [this, &areas, &AAreas, ALevel](size_t AOrder) {
        TAreaMeshResult result;
        result.Mesh = AreaLevelMesh(areas.Items(int(AAreas[AOrder])), ALevel);
        return result;
    });
    int failed = 0;
    QString failure;
    std::vector<TAreaFillPiece>& pieces = FAreaFillPieces[ALayer];
    for (size_t order = 0; order < AAreas.size(); ++order) {
        const size_t a = AAreas[order];
        TAreaMeshResult made;
        try {
            made = maker.Take(order);
        } catch (const std::exception& e) {
            if (failed++ == 0)
                failure = QString::fromUtf8(e.what());
        }
        // An area that fails stays unfilled at the level rather than being
        // tried again every frame.
        CompileAreaFill(pieces[a], ALevel, AreaFillList(ALayer, a, ALevel), made.Mesh);
    }
    if (failed > 0)
        Log(Format(u"WARNING: %d areas of area layer %d are not filled at detail level %d: %s",
                   {failed, int(ALayer), ALevel, failure}));
}

double TBaseWorldMapGL::DetailScale() const
{
    return std::max(width(), height()) / 2.0 * ZoomFactor() * devicePixelRatioF();
}

void TBaseWorldMapGL::BuildAreaOutlineList(int ALayer)
{
    const size_t k = size_t(ALayer);
    const TMapAreaLayer& layer = std::as_const(FAreaLayers)[ALayer];
    if (FAreaOutlineLists[k] == 0)
        FAreaOutlineLists[k] = glGenLists(AreaOutlineListCount);
    FAreaOutlineSerials[k] = layer.Serial;
    FAreaOutlineJoins[k] = IsWideLine(layer.OutlineWidth);
    TAreaOutlineTiles& tiles = FAreaOutlineTiles[k];
    tiles.Built.fill(false);
    tiles.Caps.assign(AreaOutlineListCount, TMapCap());
    tiles.Used.assign(AreaOutlineListCount, false);
    if (FAreaOutlineLists[k] == 0)
        return;
    BuildAreaOutlineLevel(k, AreaDetailLevel(DetailScale()));
}

void TBaseWorldMapGL::BuildAreaOutlineLevel(size_t ALayer, int ALevel)
{
    const TMapAreaLayer& layer = std::as_const(FAreaLayers)[qsizetype(ALayer)];
    const TCountries& areas = *layer.Areas;
    const double tolerance = AreaDetailTolerance(ALevel);
    const double piece = LineDetailPieceDeg(ALevel);
    const bool joins = FAreaOutlineJoins[ALayer];
    // The edges and join points of each tile, then one list per tile.
    std::vector<std::vector<std::pair<TLatLon, TLatLon>>> edges(AreaOutlineTileCount);
    std::vector<std::vector<TLatLon>> joinPoints(joins ? AreaOutlineTileCount : 0);
    for (int a = 0; a < areas.Count(); ++a)
        for (const TCountryPolygon& polygon : areas.Items(a).Polygons)
            for (const TCountryRing& full : polygon.Rings) {
                TCountryRing simplified;
                if (tolerance > 0)
                    simplified = SimplifyRing(full, tolerance);
                const TCountryRing& ring = tolerance > 0 ? simplified : full;
                ForEachRingEdge(ring, [&edges](const TCountryPoint& P, const TCountryPoint& Q) {
                    edges[size_t(AreaOutlineTile(P))].emplace_back(CountryPointLatLon(P), CountryPointLatLon(Q));
                });
                if (joins)
                    for (const TCountryPoint& p : RingJoinPoints(ring))
                        joinPoints[size_t(AreaOutlineTile(p))].push_back(CountryPointLatLon(p));
            }
    TAreaOutlineTiles& tiles = FAreaOutlineTiles[ALayer];
    std::vector<float> ends;
    const auto addEnd = [&ends](const TLatLon& APoint) {
        double x = 0, y = 0, z = 0;
        SpherePoint(APoint.Latitude, APoint.Longitude, x, y, z);
        ends.insert(ends.end(), {float(x), float(y), float(z)});
    };
    for (size_t t = 0; t < size_t(AreaOutlineTileCount); ++t) {
        const size_t index = size_t(ALevel) * AreaOutlineTileCount + t;
        ends.clear();
        glNewList(FAreaOutlineLists[ALayer] + quint32(index), GL_COMPILE);
        if (!edges[t].empty()) {
            glBegin(GL_LINES);
            for (const auto& [p, q] : edges[t]) {
                DrawSphereSegment(p.Latitude, p.Longitude, q.Latitude, q.Longitude, piece);
                addEnd(p);
                addEnd(q);
            }
            glEnd();
        }
        if (joins && !joinPoints[t].empty()) {
            glBegin(GL_POINTS);
            for (const TLatLon& p : joinPoints[t]) {
                SphereVertexOf(p);
                addEnd(p);
            }
            glEnd();
        }
        glEndList();
        tiles.Used[index] = !ends.empty();
        if (!ends.empty())
            tiles.Caps[index] = CapOfVertices(ends, 1);
    }
    tiles.Built[size_t(ALevel)] = true;
}

void TBaseWorldMapGL::DeleteAreaFillLists(size_t ALayer)
{
    if (ALayer >= FAreaFillLists.size())
        return;
    if (FAreaFillLists[ALayer] && ALayer < FAreaFillPieces.size() && !FAreaFillPieces[ALayer].empty())
        glDeleteLists(FAreaFillLists[ALayer], GLsizei(FAreaFillPieces[ALayer].size() * AreaDetailLevels));
    FAreaFillLists[ALayer] = 0;
    if (ALayer < FAreaFillPieces.size())
        FAreaFillPieces[ALayer].clear();
}

void TBaseWorldMapGL::DeleteAreaLists()
{
    for (size_t k = 0; k < FAreaFillLists.size(); ++k)
        DeleteAreaFillLists(k);
    for (quint32& list : FAreaOutlineLists) {
        if (list)
            glDeleteLists(list, AreaOutlineListCount);
        list = 0;
    }
    FAreaOutlineTiles.clear();
}

void TBaseWorldMapGL::ForgetAreaLists()
{
    FAreaFillLists.clear();
    FAreaFillPieces.clear();
    FAreaOutlineLists.clear();
    FAreaOutlineTiles.clear();
    FAreaFillSerials.clear();
    FAreaOutlineSerials.clear();
    FAreaOutlineJoins.clear();
    FAreaListColors.clear();
    FUserFillLists.clear();
    FUserFillSerials.clear();
}

// ---------------------------------------------------------------------------
// User fills

namespace {

void DeleteFillLists(QHash<int, quint32>& ALists)
{
    for (quint32 list : std::as_const(ALists))
        if (list)
            glDeleteLists(list, 1);
    ALists.clear();
}

} // namespace

void TBaseWorldMapGL::DrawUserFills()
{
    const size_t count = size_t(FAreaLayers.size());
    for (size_t i = count; i < FUserFillLists.size(); ++i)
        DeleteFillLists(FUserFillLists[i]);
    FUserFillLists.resize(count);
    FUserFillSerials.resize(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const int serial = std::as_const(FAreaLayers)[qsizetype(i)].Serial;
        if (FUserFillSerials[i] != serial) {
            DeleteFillLists(FUserFillLists[i]);
            FUserFillSerials[i] = serial;
        }
    }
    if (!AreaPartDrawn)
        return;

    TFillState state;
    for (int i = 0; i < int(count); ++i) {
        const TMapAreaLayer& layer = std::as_const(FAreaLayers)[i];
        if (!UserFillsDrawn(layer, i, FHiddenAreaLayer, AreaPartDrawn))
            continue;
        state.Begin();
        QHash<int, quint32>& lists = FUserFillLists[size_t(i)];
        const int n = layer.Areas->Count();
        const double opacity = EffectiveFillOpacity(layer.FillOpacity);
        for (const TCountryFill& fill : layer.UserFills) {
            if (!UserFillInRange(fill, n))
                continue;
            auto found = lists.constFind(fill.CountryIndex);
            quint32 list = 0;
            if (found == lists.constEnd()) {
                list = BuildUserFillList(layer.Areas->Items(fill.CountryIndex));
                lists.insert(fill.CountryIndex, list);
            } else
                list = *found;
            if (list == 0)
                continue;
            GLSetColor(fill.Color, opacity);
            glCallList(list);
        }
    }
    state.End();
}

quint32 TBaseWorldMapGL::BuildUserFillList(const TCountry& AArea)
{
    std::vector<float> mesh;
    try {
        mesh = AreaMesh(AArea);
    } catch (const std::exception& e) {
        Log(Format(u"WARNING: The area %s is not filled: %s", {AArea.Id, QString::fromUtf8(e.what())}));
        return 0;
    }
    if (mesh.size() < 9)
        return 0;
    const quint32 list = glGenLists(1);
    if (list == 0)
        return 0;
    glNewList(list, GL_COMPILE);
    glEnableClientState(GL_VERTEX_ARRAY);
    DrawMesh(mesh);
    glDisableClientState(GL_VERTEX_ARRAY);
    glEndList();
    return list;
}

void TBaseWorldMapGL::ClearUserFillLists()
{
    for (QHash<int, quint32>& lists : FUserFillLists)
        DeleteFillLists(lists);
}
