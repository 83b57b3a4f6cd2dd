#pragma once
// The globe's surface meshes (the plain and the textured sphere, the night
// shade) are grids of latitude/longitude cells. Compiled as one display list
// each, every frame handed all their vertices to OpenGL: the far side and, at
// a deep zoom, everything but a few cells out of view still went through the
// vertex stage. Here a mesh is split into patches of the grid, each its own
// display list with the cap that holds it, and a frame calls only the
// patches that CapVisible lets through: the same triangles, in the same
// order, wherever they can be seen.
#include "foundation/UColor.h"
#include "globe/UMapTiles.h"

#include <QtGlobal>
#include <functional>
#include <vector>

// Cells [Row0, Row1) x [Col0, Col1) of a grid.
struct TGridPatch
{
    int Row0 = 0;
    int Row1 = 0;
    int Col0 = 0;
    int Col1 = 0;
};

// The grid of ARows x ACols cells cut into patches of at most APatchRows x
// APatchCols cells, row by row; together they hold every cell once. Empty for
// an empty grid; a patch size below 1 counts as 1.
std::vector<TGridPatch> GridPatches(int ARows, int ACols, int APatchRows, int APatchCols);

struct TSpherePatch
{
    quint32 List = 0;
    TMapCap Cap;
};
using TSpherePatches = std::vector<TSpherePatch>;

// Issues the GL calls of one patch's cells (inside the patch's glNewList) and
// appends the positions of the vertices it drew (x, y, z) to AXYZ.
using TSpherePatchEmitter = std::function<void(const TGridPatch& APatch, std::vector<float>& AXYZ)>;

// Compiles a display list for each patch of AGrid through AEmit (which needs
// a current GL context) into APatches, deleting the lists it held before. A
// patch that draws no vertex gets no list. ARadius is the largest distance of
// the mesh's points from the centre (their caps grow by ARadius - 1).
void CompileSpherePatches(TSpherePatches& APatches, const std::vector<TGridPatch>& AGrid, double ARadius,
                          const TSpherePatchEmitter& AEmit);
// Calls the lists of the patches that can be on the screen of AView; all of
// them without a view.
void DrawSpherePatches(const TSpherePatches& APatches, const TTileView* AView);
// Whether a patch is drawn in AView (null: always).
bool SpherePatchDrawn(const TSpherePatch& APatch, const TTileView* AView);
void DeleteSpherePatches(TSpherePatches& APatches);

// The globe's spheres as patches of their cells (radius 1 about the centre):
// the textured sphere of ASlices slices (the cells and texture coordinates
// of TexturedSphereStrips, colour AColor with alpha 1), and the sphere of
// 90 div ASteps by 180 div ASteps degree cells coloured by latitude from the
// equator colour to the pole colour.
void CompileTexturedSpherePatches(TSpherePatches& APatches, int ASlices, TColor AColor);
void CompileGradientSpherePatches(TSpherePatches& APatches, int ASteps, TColor AColorEqu, TColor AColorPol);
