#include "globe/USpherePatches.h"

#include "globe/CtrlWorldMapUtils.h"

#include <GL/gl.h>
#include <algorithm>

namespace {

// Patches of some 30 degrees a side: at the whole globe about half of them
// face the viewer, at a deep zoom one to four are in view, and a frame makes
// no more than a few dozen list calls.
constexpr int kPatchDegrees = 30;

int CellsPerPatch(double ACellDegrees)
{
    return std::max(1, int(kPatchDegrees / ACellDegrees));
}

} // namespace

std::vector<TGridPatch> GridPatches(int ARows, int ACols, int APatchRows, int APatchCols)
{
    std::vector<TGridPatch> patches;
    const int rows = std::max(APatchRows, 1), cols = std::max(APatchCols, 1);
    for (int r = 0; r < ARows; r += rows)
        for (int c = 0; c < ACols; c += cols)
            patches.push_back(TGridPatch{r, std::min(r + rows, ARows), c, std::min(c + cols, ACols)});
    return patches;
}

void CompileSpherePatches(TSpherePatches& APatches, const std::vector<TGridPatch>& AGrid, double ARadius,
                          const TSpherePatchEmitter& AEmit)
{
    DeleteSpherePatches(APatches);
    std::vector<float> xyz;
    for (const TGridPatch& patch : AGrid) {
        xyz.clear();
        const GLuint list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        AEmit(patch, xyz);
        glEndList();
        if (xyz.empty()) {
            glDeleteLists(list, 1);
            continue;
        }
        APatches.push_back(TSpherePatch{list, CapOfVertices(xyz, ARadius)});
    }
}

bool SpherePatchDrawn(const TSpherePatch& APatch, const TTileView* AView)
{
    return !AView || CapVisible(APatch.Cap, *AView, 0, 0);
}

void DrawSpherePatches(const TSpherePatches& APatches, const TTileView* AView)
{
    for (const TSpherePatch& patch : APatches)
        if (SpherePatchDrawn(patch, AView))
            glCallList(patch.List);
}

void DeleteSpherePatches(TSpherePatches& APatches)
{
    for (const TSpherePatch& patch : APatches)
        glDeleteLists(patch.List, 1);
    APatches.clear();
}

void CompileTexturedSpherePatches(TSpherePatches& APatches, int ASlices, TColor AColor)
{
    const auto strips = TexturedSphereStrips(0, 0, 0, 1.0f, ASlices);
    if (strips.empty()) {
        DeleteSpherePatches(APatches);
        return;
    }
    // Strip i is stack i of the grid; its vertex pair t the left edge of cell t.
    const int rows = int(strips.size());
    const int cols = int(strips.front().size() / 2) - 1;
    const double cellDegrees = 360.0 / cols;
    const TColorRGBA c = ColorToRGBA(AColor);
    CompileSpherePatches(APatches, GridPatches(rows, cols, CellsPerPatch(cellDegrees), CellsPerPatch(cellDegrees)),
                         1.0, [&](const TGridPatch& APatch, std::vector<float>& AXYZ) {
                             // The patch's rows are one quad strip: each row after
                             // the first is joined on by the pairs (last, last) and
                             // (first, first), whose quads have no area and draw
                             // nothing. Every cell keeps its four corners in the
                             // same places of its quad, so it is cut into the same
                             // triangles. One primitive a patch instead of one a
                             // row saves a software rasterizer's work per primitive.
                             const auto vertex = [](const TSphereVertex& v) {
                                 glTexCoord2f(v.S, v.T);
                                 glVertex3f(v.X, v.Y, v.Z);
                             };
                             const size_t first = size_t(2 * APatch.Col0), end = size_t(2 * APatch.Col1 + 2);
                             glColor4f(c.R, c.G, c.B, 1.0f);
                             glBegin(GL_QUAD_STRIP);
                             for (int i = APatch.Row0; i < APatch.Row1; ++i) {
                                 const auto& strip = strips[size_t(i)];
                                 if (i > APatch.Row0) {
                                     const TSphereVertex& last = strips[size_t(i - 1)][end - 1];
                                     vertex(last);
                                     vertex(last);
                                     vertex(strip[first]);
                                     vertex(strip[first]);
                                 }
                                 for (size_t k = first; k < end; ++k) {
                                     const TSphereVertex& v = strip[k];
                                     vertex(v);
                                     AXYZ.insert(AXYZ.end(), {v.X, v.Y, v.Z});
                                 }
                             }
                             glEnd();
                         });
}

void CompileGradientSpherePatches(TSpherePatches& APatches, int ASteps, TColor AColorEqu, TColor AColorPol)
{
    const int steps = std::max(ASteps, 1);
    const int latStep = std::max(90 / steps, 1);
    const int lonStep = std::max(180 / steps, 1);
    const TColorRGBA equ = ColorToRGBA(AColorEqu);
    const TColorRGBA pol = ColorToRGBA(AColorPol);
    auto colorAt = [&](double lat) {
        const float f = float(std::fabs(lat / 90.0));
        glColor4f(equ.R + f * (pol.R - equ.R), equ.G + f * (pol.G - equ.G), equ.B + f * (pol.B - equ.B), 1.0f);
    };
    // The cells' rows start at -90 and their columns at -180, as many whole
    // steps as fit below the pole and the date line.
    const int rows = (180 - latStep) / latStep + 1;
    const int cols = (360 - lonStep) / lonStep + 1;
    const auto grid = GridPatches(rows, cols, CellsPerPatch(latStep), CellsPerPatch(lonStep));
    // Each cell is a four-cornered polygon; one quads primitive per patch
    // holds them all.
    CompileSpherePatches(APatches, grid, 1.0, [&](const TGridPatch& APatch, std::vector<float>& AXYZ) {
        auto vertex = [&](double lat, double lon) {
            const double x = SphereX(lat, lon), y = SphereY(lat, lon), z = SphereZ(lat, lon);
            glVertex3d(x, y, z);
            AXYZ.insert(AXYZ.end(), {float(x), float(y), float(z)});
        };
        glBegin(GL_QUADS);
        for (int r = APatch.Row0; r < APatch.Row1; ++r) {
            const int lat = -90 + r * latStep;
            const int upper = lat + latStep;
            for (int col = APatch.Col0; col < APatch.Col1; ++col) {
                const int lon = -180 + col * lonStep;
                const int east = lon + lonStep;
                colorAt(upper);
                vertex(upper, lon);
                vertex(upper, east);
                colorAt(lat);
                vertex(lat, east);
                vertex(lat, lon);
            }
        }
        glEnd();
    });
}
