// The owner's vector lists (AddVectorLayer, the coast sets): whole-world
// point arrays of coastlines and borders with a colour per segment blended
// from the equator's to the pole's by latitude. Each is cut into the tiles of
// the area outlines and compiled per level of detail (UMapLineLayers'
// VectorListTileSegments: the lines simplified to the level's tolerance), so
// that a frame hands OpenGL only the tiles the view can show, with no more
// points than its scale needs.
#include "globe/CtrlWorldMapGL.h"

#include "globe/UMapLineLayers.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace {

// The outline tiles of all levels of one vector list.
constexpr GLsizei VectorListTileLists = GLsizei(AreaDetailLevels) * AreaOutlineTileCount;

} // namespace

void TBaseWorldMapGL::CompileVectorLayer(quint32 AListID, const TLatLon* ANodes, int ANodeCount, int ALineWidth,
                                         TColor AColorEqu, TColor AColorPol)
{
    DeleteVectorListTiles(AListID);
    TVectorListTiles& list = FVectorLists[AListID];
    list.Nodes.assign(ANodes, ANodes + std::max(ANodeCount, 0));
    list.LineWidth = ALineWidth;
    list.ColorEqu = AColorEqu;
    list.ColorPol = AColorPol;
    list.Lists = glGenLists(VectorListTileLists);
    list.Tiles.Caps.assign(size_t(VectorListTileLists), TMapCap());
    list.Tiles.Used.assign(size_t(VectorListTileLists), false);
    constexpr int full = AreaDetailLevels - 1;
    if (list.Lists != 0)
        BuildVectorListLevel(list, full);
    glNewList(AListID, GL_COMPILE);
    glLineWidth(GLfloat(ALineWidth));
    const size_t first = size_t(full) * AreaOutlineTileCount;
    for (size_t t = first; list.Lists != 0 && t < first + AreaOutlineTileCount; ++t)
        if (list.Tiles.Used[t])
            glCallList(list.Lists + quint32(t));
    glEndList();
    if (list.Lists == 0)
        FVectorLists.erase(AListID);
}

void TBaseWorldMapGL::BuildVectorListLevel(TVectorListTiles& AList, int ALevel)
{
    const TColorRGBA equ = ColorToRGBA(AList.ColorEqu);
    const TColorRGBA pol = ColorToRGBA(AList.ColorPol);
    // The pieces keep their length at every level: a long segment cut into
    // pieces shorter than a pixel rasterizes a wide line a little otherwise
    // than a few long pieces do, and the coarse levels must look the same.
    const std::span<const TLatLon> nodes(AList.Nodes);
    const std::vector<std::vector<TVectorSegment>> tiles =
        VectorListTileSegments(nodes, AreaDetailTolerance(ALevel));
    std::vector<float> ends;
    for (size_t t = 0; t < size_t(AreaOutlineTileCount); ++t) {
        const size_t index = size_t(ALevel) * AreaOutlineTileCount + t;
        ends.clear();
        glNewList(AList.Lists + quint32(index), GL_COMPILE);
        if (!tiles[t].empty()) {
            glBegin(GL_LINES);
            for (const auto& [from, to] : tiles[t]) {
                const TLatLon& p = nodes[size_t(from)];
                const TLatLon& q = nodes[size_t(to)];
                // The colour of the segment's second point, as the whole
                // list has always been drawn.
                const float f = float(std::fabs(q.Latitude) / 90.0);
                glColor4f(equ.R + f * (pol.R - equ.R), equ.G + f * (pol.G - equ.G), equ.B + f * (pol.B - equ.B),
                          1.0f);
                ForEachSphereSegmentVertex(
                    p.Latitude, p.Longitude, q.Latitude, q.Longitude,
                    [&ends](double x, double y, double z) {
                        glVertex3d(x, y, z);
                        ends.insert(ends.end(), {float(x), float(y), float(z)});
                    });
            }
            glEnd();
        }
        glEndList();
        AList.Tiles.Used[index] = !ends.empty();
        if (!ends.empty())
            AList.Tiles.Caps[index] = CapOfVertices(ends, 1);
    }
    AList.Tiles.Built[size_t(ALevel)] = true;
}

void TBaseWorldMapGL::DrawVectorList(quint32 AListID, const TTileView* AView)
{
    const auto found = FVectorLists.find(AListID);
    if (found == FVectorLists.end()) {
        glCallList(AListID);
        return;
    }
    TVectorListTiles& list = found->second;
    const int level = AreaDetailLevel(DetailScale());
    if (!list.Tiles.Built[size_t(level)])
        BuildVectorListLevel(list, level);
    glLineWidth(GLfloat(list.LineWidth));
    const size_t first = size_t(level) * AreaOutlineTileCount;
    for (size_t t = first; t < first + AreaOutlineTileCount; ++t)
        if (list.Tiles.Used[t] && (!AView || CapVisible(list.Tiles.Caps[t], *AView, 0, list.LineWidth + 2)))
            glCallList(list.Lists + quint32(t));
}

void TBaseWorldMapGL::DeleteVectorListTiles(quint32 AListID)
{
    const auto found = FVectorLists.find(AListID);
    if (found == FVectorLists.end())
        return;
    if (found->second.Lists != 0)
        glDeleteLists(found->second.Lists, VectorListTileLists);
    FVectorLists.erase(found);
}

void TBaseWorldMapGL::DeleteAllVectorListTiles()
{
    for (const auto& [id, list] : FVectorLists)
        if (list.Lists != 0)
            glDeleteLists(list.Lists, VectorListTileLists);
    FVectorLists.clear();
}
