// The map control's grid lines and drawing helpers on the screen: where the
// lines land, which set draws the equator and the prime meridian, and a
// reference picture of the graticule on the globe.
#include "globe/CtrlWorldMapGL.h"
#include "globe/UMapGridLines.h"

#include "common/ImageCompare.h"
#include "MapWindow.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <cmath>

namespace {

constexpr TColor kRed = 0xFF0000FF;
constexpr TColor kGreen = 0xFF00FF00;
constexpr TColor kYellow = 0xFF00FFFF;
constexpr TColor kMagenta = 0xFFFF00FF;

// The map as a child filling a window, with the gradient globe (no
// textures) and no cross-hairs unless a test asks for them.
class TGridView : public testsupport::TMapWindowOf<TWorldMapGL>
{
public:
    explicit TGridView(int AWidth = 400, int AHeight = 400)
        : TMapWindowOf(AWidth, AHeight, {moShowSurface, moShowGrid},
                       [](TWorldMapGL& AMap) { AMap.SetMapTexture(mtcGradient); })
    {
    }
};

QRgb Rgb(TColor AColor)
{
    return qRgb(int(AColor & 0xFF), int((AColor >> 8) & 0xFF), int((AColor >> 16) & 0xFF));
}

int ChannelDelta(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Whether a pixel within ARadius of the point has the colour.
bool ColorNear(const QImage& AImage, const QPointF& AAt, TColor AColor, int ARadius = 1, int ATolerance = 40)
{
    const int cx = int(std::lround(AAt.x())), cy = int(std::lround(AAt.y()));
    for (int y = cy - ARadius; y <= cy + ARadius; ++y)
        for (int x = cx - ARadius; x <= cx + ARadius; ++x)
            if (AImage.valid(x, y) && ChannelDelta(AImage.pixel(x, y), Rgb(AColor)) <= ATolerance)
                return true;
    return false;
}

TMapGridLines Set(TMapGridKind AKind, double ASpacing, TColor AColor, float AWidth = 1)
{
    TMapGridLines s;
    s.Kind = AKind;
    s.Spacing = ASpacing;
    s.EquatorColor = AColor;
    s.PoleColor = AColor;
    s.Width = AWidth;
    return s;
}

} // namespace

TEST(MapGridLines, GraticuleOnTheGlobeMatchesReference)
{
    TGridView view;
    view.Map->SetCenter({30, 20});
    TMapGridLines parallels = Set(mgkParallels, 30, kGreen);
    parallels.PoleColor = 0xFF808000; // teal towards the poles
    view.Map->SetGridLines({parallels, Set(mgkMeridians, 30, kGreen), Set(mgkEquator, 0, kRed, 2),
                            Set(mgkTropics, 0, kYellow), Set(mgkCardinalMeridians, 0, kMagenta, 2)});
    const QImage image = view.Frame();
    ASSERT_EQ(image.size(), QSize(400, 400));
    EXPECT_TRUE(testsupport::MatchesReference(image, QStringLiteral("grid-30-20"), 60, 24));

    // The special lines are drawn in their own colours, over the set's.
    EXPECT_TRUE(ColorNear(image, view.Client(0, 45), kRed));
    EXPECT_TRUE(ColorNear(image, view.Client(10, 0), kMagenta));
    EXPECT_TRUE(ColorNear(image, view.Client(23.4395, 45), kYellow));
    // A third of the way to the pole colour at 30 degrees.
    EXPECT_TRUE(ColorNear(image, view.Client(30, 45), 0xFF2BD500));
    EXPECT_TRUE(ColorNear(image, view.Client(45, 30), kGreen));
    // Meridians stop 10 degrees short of the pole; the cardinal ones do not.
    EXPECT_FALSE(ColorNear(image, view.Client(85, 30), kGreen, 1, 60));
    EXPECT_TRUE(ColorNear(image, view.Client(85, 0), kMagenta));
    // No line between them.
    EXPECT_FALSE(ColorNear(image, view.Client(15, 15), kGreen, 2, 60));
}

TEST(MapGridLines, AxisLinesWhenNoSpecialLineIsDrawn)
{
    TGridView view(300, 300);
    view.Map->SetCenter({20, 20});
    view.Map->SetGridLines({Set(mgkParallels, 30, kGreen), Set(mgkMeridians, 45, kGreen),
                            Set(mgkEquator, 0, kRed), Set(mgkCardinalMeridians, 0, kMagenta)});
    bool specialDrawn = false;
    view.Map->GridLinesDrawn = [&](int AIndex) { return AIndex < 2 || specialDrawn; };
    QImage image = view.Frame();
    // The sets draw the equator and the prime meridian themselves.
    EXPECT_TRUE(ColorNear(image, view.Client(0, 30), kGreen));
    EXPECT_TRUE(ColorNear(image, view.Client(30, 0), kGreen));

    specialDrawn = true;
    image = view.Frame();
    EXPECT_TRUE(ColorNear(image, view.Client(0, 30), kRed));
    EXPECT_FALSE(ColorNear(image, view.Client(0, 30), kGreen, 0, 60));
    EXPECT_TRUE(ColorNear(image, view.Client(30, 0), kMagenta));

    // Without moShowGrid nothing of it is drawn; fewer sets drop the rest.
    view.Map->SetOptions({moShowSurface});
    image = view.Frame();
    EXPECT_FALSE(ColorNear(image, view.Client(0, 30), kRed, 1, 60));
    view.Map->SetOptions({moShowSurface, moShowGrid});
    view.Map->SetGridLines({Set(mgkParallels, 30, kGreen)});
    image = view.Frame();
    EXPECT_TRUE(ColorNear(image, view.Client(0, 30), kGreen)); // the parallels' own equator again
    EXPECT_FALSE(ColorNear(image, view.Client(30, 0), kMagenta, 1, 60));
    // A changed record is compiled again.
    view.Map->SetGridLines({Set(mgkParallels, 30, kYellow)});
    image = view.Frame();
    EXPECT_TRUE(ColorNear(image, view.Client(30, 10), kYellow));
}

TEST(MapGridLines, WidthZeroAndStippleDrawWithoutError)
{
    TGridView view(300, 300);
    view.Map->SetCenter({20, 10});
    // Width 0 is no width OpenGL takes: drawn 1 pixel wide instead of
    // failing the frame.
    TMapGridLines dashed = Set(mgkMeridians, 30, kYellow, 0);
    dashed.Stipple = 0x0FFF;
    view.Map->SetGridLines({dashed});
    std::vector<std::string> errors;
    TBaseWorldMapGL::SetExceptionHandler([&](const std::exception& E) { errors.push_back(E.what()); });
    const QImage image = view.Frame();
    TBaseWorldMapGL::SetExceptionHandler(nullptr);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? std::string() : errors.front());
    // (Mesa's software renderer starts the pattern afresh at every segment
    // of a strip, so only the pattern's first bits show there.)
    int on = 0;
    for (double lat = -40; lat <= 40; lat += 0.5)
        on += ColorNear(image, view.Client(lat, 30), kYellow, 1, 60) ? 1 : 0;
    EXPECT_GT(on, 20);
}

namespace {

// The grid drawn from one display list of the sets' lines with a colour on
// every vertex: what the control's lists must draw. (A list, as the
// control's: Mesa compiles a strip into separate segments, each starting
// the stipple pattern afresh, where immediate mode runs it along the strip.)
void DrawGridWithVertexColors(const std::vector<TMapGridLines>& ASets)
{
    const auto drawLines = [](const TMapGridLines& ASet, const std::vector<TGridPolyline>& ALines) {
        if (ALines.empty())
            return;
        glLineWidth(ASet.Width > 0 ? ASet.Width : 1.0f);
        if (ASet.Stipple != 0) {
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(GLint(GridStippleFactor(ASet)), GLushort(ASet.Stipple));
        } else
            glDisable(GL_LINE_STIPPLE);
        for (const TGridPolyline& line : ALines) {
            glBegin(GL_LINE_STRIP);
            for (const TLatLon& p : line) {
                const TColorRGBA c = GridVertexColor(ASet, p.Latitude);
                glColor4f(c.R, c.G, c.B, c.A);
                glVertex3d(SphereX(p.Latitude, p.Longitude), SphereY(p.Latitude, p.Longitude),
                           SphereZ(p.Latitude, p.Longitude));
            }
            glEnd();
        }
        glDisable(GL_LINE_STIPPLE);
        glLineWidth(1);
    };
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    for (const TGridDrawStep& step : GridDrawPlan(ASets, std::vector<bool>(ASets.size(), true))) {
        const TMapGridLines& set = ASets[size_t(step.Index)];
        drawLines(set, GridMainPolylines(set));
        if (step.WithAxis)
            drawLines(set, GridAxisPolylines(set));
    }
    glEndList();
    glDepthFunc(GL_ALWAYS);
    glCallList(list);
    glDepthFunc(GL_LEQUAL);
    glDeleteLists(list, 1);
}

} // namespace

TEST(MapGridLines, ListsDrawWhatAColourOnEveryVertexDraws)
{
    // Sets of two colours (the meridians' colour runs with the latitude, the
    // parallels' does not), see-through ones blended over each other, wide
    // and dashed lines, special lines over the sets, with smoothing on.
    TMapGridLines tenParallels = Set(mgkParallels, 10, 0xFF00CC00);
    tenParallels.PoleColor = 0x80CC0000;
    tenParallels.Stipple = 0x5555; // dotted, as the main window's sets are
    TMapGridLines tenMeridians = Set(mgkMeridians, 10, 0xFF00CC00);
    tenMeridians.PoleColor = 0x80CC0000;
    TMapGridLines fine = Set(mgkParallels, 1, 0x6000FFFF, 2);
    fine.PoleColor = 0x60FF00FF;
    TMapGridLines fineMeridians = Set(mgkMeridians, 1, 0x6000FFFF);
    fineMeridians.PoleColor = 0x60FF00FF;
    fineMeridians.Stipple = 0x00FF;
    TMapGridLines tropics = Set(mgkTropics, 0, kYellow, 3);
    tropics.Stipple = 0x18FF;
    const std::vector<TMapGridLines> sets = {tenParallels,  tenMeridians,
                                             fine,          fineMeridians,
                                             Set(mgkEquator, 0, kRed, 2), tropics,
                                             Set(mgkPolarCircles, 0, kMagenta), Set(mgkCardinalMeridians, 0, kMagenta, 2)};
    const TMapCtrlOptions options{moShowSurface, moShowGrid, moSmooth};
    const auto texture = [](TWorldMapGL& AMap) { AMap.SetMapTexture(mtcGradient); };
    testsupport::TMapWindowOf<TWorldMapGL> lists(400, 400, options, texture);
    testsupport::TMapWindowOf<TWorldMapGL> vertices(400, 400, options, texture);
    lists.Map->SetGridLines(sets);
    vertices.Map->OnDrawMap = [&sets](TBaseWorldMapGL&) { DrawGridWithVertexColors(sets); };
    struct TView
    {
        TLatLon Center;
        int Zoom;
    };
    // The whole globe, near the pole where the meridians crowd, and a deep
    // zoom where a few lines cross the window.
    for (const TView& v : {TView{{30, 20}, 0}, TView{{80, 40}, 8}, TView{{40.5, -74}, 22}}) {
        for (auto* window : {&lists, &vertices}) {
            window->Map->SetCenter(v.Center);
            window->Map->SetZoom(v.Zoom);
        }
        const QImage expected = vertices.Frame();
        const QImage actual = lists.Frame();
        ASSERT_EQ(actual.size(), expected.size());
        int maxDelta = 0;
        EXPECT_LE(testsupport::CountDifferingPixels(actual, expected, 24, &maxDelta), 60)
            << "zoom " << v.Zoom << ", largest difference " << maxDelta;
        EXPECT_EQ(testsupport::CountDifferingPixels(actual, expected, 0), 0) << "zoom " << v.Zoom;
    }
}

TEST(MapDrawingHelpers, RoutesCirclesAndCrosshairsLandWhereProjected)
{
    TGridView view(400, 400);
    view.Map->SetOptions({moShowSurface, moShowCenter});
    view.Map->SetCrossHairColor(0x0000FFFF); // yellow, its alpha ignored
    view.Map->SetCenter({46, -37});
    const TLatLon london{51.5, -0.1}, newYork{40.6, -73.8};
    view.Map->OnAfterDrawMap = [&](TBaseWorldMapGL& M) {
        glLineWidth(3);
        M.GLSetColor(kRed, 1);
        M.DrawGCRoute(london, newYork, 1.0003);
        M.GLSetColor(kGreen, 1);
        M.DrawCirclePerimeter({40, -20}, 300, clNone); // the current colour
        M.DrawPoint({30, -50}, kMagenta, 7, 1.001);
        glLineWidth(1);
    };
    const QImage image = view.Frame();
    // The route passes the geodesic's midpoint, north of the plain
    // latitude-longitude line between the ends.
    EXPECT_TRUE(ColorNear(image, view.Client(52.298286, -41.179634), kRed));
    EXPECT_FALSE(ColorNear(image, view.Client(46.05, -36.95), kRed, 2, 60));
    // The circle of 300 NM (5 degrees of arc) around (40, -20).
    EXPECT_TRUE(ColorNear(image, view.Client(45, -20), kGreen));
    EXPECT_TRUE(ColorNear(image, view.Client(35, -20), kGreen));
    EXPECT_FALSE(ColorNear(image, view.Client(40, -20), kGreen, 2, 60));
    EXPECT_TRUE(ColorNear(image, view.Client(30, -50), kMagenta, 2));
    // The cross: 9 by 9 pixels, 1 thick, at the centre.
    EXPECT_TRUE(ColorNear(image, QPointF(200, 200), kYellow, 0));
    EXPECT_TRUE(ColorNear(image, QPointF(200, 196), kYellow, 0));
    EXPECT_TRUE(ColorNear(image, QPointF(204, 200), kYellow, 0));
    EXPECT_FALSE(ColorNear(image, QPointF(206, 200), kYellow, 0));
    EXPECT_FALSE(ColorNear(image, QPointF(202, 202), kYellow, 0));
}

TEST(MapDrawingHelpers, FilledCirclesAndRings)
{
    TGridView view(400, 400);
    view.Map->SetOptions({moShowSurface});
    view.Map->SetCenter({20, -20});
    view.Map->OnAfterDrawMap = [&](TBaseWorldMapGL& M) {
        // Opaque red in the middle fading out towards the rim.
        M.DrawFilledCircle({20, -20}, 600, 0xFF0000FF, 0x000000FF);
        M.DrawFilledRing({30, 0}, 1, 2, 0xFF00FF00, 1.001);
    };
    const QImage image = view.Frame();
    EXPECT_TRUE(ColorNear(image, view.Client(20, -20), kRed, 0, 10));
    // Half way out it is half red over the globe; past the rim no red.
    const QRgb half = image.pixel(view.Client(25, -20).toPoint());
    EXPECT_GT(qRed(half), 100);
    EXPECT_LT(qRed(half), 200);
    EXPECT_LT(qRed(image.pixel(view.Client(31, -20).toPoint())), 60);
    // The ring covers 1 to 2 degrees around its centre, not the middle.
    EXPECT_TRUE(ColorNear(image, view.Client(31.5, 0), kGreen, 0, 10));
    EXPECT_TRUE(ColorNear(image, view.Client(28.5, 0), kGreen, 0, 10));
    EXPECT_FALSE(ColorNear(image, view.Client(30, 0), kGreen, 1, 60));
    EXPECT_FALSE(ColorNear(image, view.Client(32.8, 0), kGreen, 1, 60));
}
