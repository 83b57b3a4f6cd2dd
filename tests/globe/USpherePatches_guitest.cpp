// The globe's surface drawn in patches, those out of view left out: the frame
// is the same, pixel for pixel, as with every patch drawn, at the whole globe
// (the limb all round), over a pole, at deep zooms over a patch's corner and
// edge, in the twilight on the date line and near the south pole, and tilted
// towards the horizon; the plain and the flat sphere, with the night shade
// on. (The terminator is left out: it is one list, not patched, and its
// stipple's phase is not the same from one frame to the next.)
#include "common/ImageCompare.h"
#include "MapWindow.h"

#include "foundation/UDateTime.h"
#include "globe/USpherePatches.h"

#include <GL/gl.h>

using testsupport::TMapWindow;

namespace {

struct TPatchView
{
    const char* Name;
    TLatLon Centre;
    int Zoom;
    TLatLon Tilt;
};

// At the solstice noon the sun stands over (23.44 N, 0): (62.06 N, 180) and
// (71.06 S, 0) lie in the middle of the twilight, 94.5 degrees from it.
const TPatchView PatchViews[] = {
    {"whole globe", {0, 0}, 0, {0, 0}},
    {"over the north pole", {89.9, 30}, 0, {0, 0}},
    {"twilight on the date line", {62.06, 180}, 0, {0, 0}},
    {"twilight on the date line, zoomed", {62.06, 180}, 8, {0, 0}},
    {"twilight on the date line, deep", {62.06, 180}, 35, {0, 0}},
    {"southern twilight on a patch edge", {-71.06, 0}, 20, {0, 0}},
    {"southern twilight, deep", {-71.06, 0}, 35, {0, 0}},
    {"deep over a patch corner", {60, 30}, 35, {0, 0}},
    {"deep beside a patch corner", {59.9999, 29.9999}, 30, {0, 0}},
    {"deep over New York", {40.71, -74}, 35, {0, 0}},
    {"tilted to the horizon", {62.06, 180}, 6, {60, 0}},
    {"deep and tilted", {-71.06, 0}, 25, {70, 20}},
};

double SolsticeNoon()
{
    double t = 0;
    EXPECT_TRUE(TryEncodeDateTime(2024, 6, 21, 12, 0, 0, 0, t));
    return t;
}

} // namespace

TEST(SpherePatches, CulledSurfaceIsTheSamePictureAsTheWholeSphere)
{
    TMapWindow view(360, 240);
    view.Map->SetNightTime(SolsticeNoon());
    view.Map->SetNightShading(true);
    int views = 0;
    for (TMapTextureCat texture : {mtcGradient, mtcFlat}) {
        view.Map->SetMapTexture(texture);
        for (const TPatchView& v : PatchViews) {
            SCOPED_TRACE(testing::Message() << v.Name << (texture == mtcFlat ? " (flat)" : " (gradient)"));
            view.Map->SetMapTilt(v.Tilt);
            view.Map->SetZoom(v.Zoom);
            view.Map->SetCenter(v.Centre);
            view.Map->SetCullSurface(false);
            const QImage whole = view.Frame();
            view.Map->SetCullSurface(true);
            const QImage culled = view.Frame();
            int maxDelta = 0;
            EXPECT_EQ(testsupport::CountDifferingPixels(culled, whole, 0, &maxDelta), 0) << "max delta " << maxDelta;
            ++views;
        }
    }
    EXPECT_EQ(views, 24);
}

TEST(SpherePatches, FewPatchesAreDrawnAtADeepZoomAndAboutHalfAtTheWholeGlobe)
{
    TMapWindow view(360, 240);
    view.Map->makeCurrent();
    TSpherePatches patches;
    CompileGradientSpherePatches(patches, 180, 0xFF403000, 0xFF3E0700);
    ASSERT_EQ(patches.size(), 72u);
    const auto drawn = [&](const TLatLon& ACentre, int AZoom) {
        view.Map->SetZoom(AZoom);
        view.Map->SetCenter(ACentre);
        TTileView tileView;
        EXPECT_TRUE(view.Map->MakeTileView(tileView));
        int n = 0;
        for (const TSpherePatch& patch : patches)
            n += SpherePatchDrawn(patch, &tileView) ? 1 : 0;
        EXPECT_GT(n, 0) << "no patch for the view";
        return n;
    };
    const int globe = drawn({0, 15}, 0);
    EXPECT_GE(globe, 24);
    EXPECT_LE(globe, 48);
    EXPECT_LE(drawn({40.71, -74}, 35), 2);
    // Over a patch corner the four around it.
    EXPECT_EQ(drawn({60, 30}, 35), 4);
    EXPECT_TRUE(SpherePatchDrawn(patches.front(), nullptr));
    view.Map->makeCurrent();
    DeleteSpherePatches(patches);
    EXPECT_TRUE(patches.empty());
    view.Map->doneCurrent();
}
