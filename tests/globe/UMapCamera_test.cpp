/*
 * Builds cameras in a range of views and checks their conversions, zoom, scrolling, tilt, free
 * rotation and dragging against each other or against figures worked out by hand. MakeCamera turns
 * a TView into a camera, and kViews lists the views that the round trip, projection and drag tests
 * go through. Project repeats OpenGL's arithmetic outside the camera, so the matrix and
 * LatLonToClient can be compared point by point. The tests share only this constant table, and
 * each one makes its own cameras, because most of the calls change the camera they are made on.
 */
#include "globe/UMapCamera.h"

#include <QLocale>
#include <QPointF>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>

namespace {

// An aggregate filled by position in kViews, so a new or moved field changes what every row there
// means.
struct TView
{
    // Printed through SCOPED_TRACE or the failure message, to tell which view a failed check
    // belongs to.
    const char* Name;
    int Zoom;
    TLatLon Center;
    TLatLon Tilt;
    bool NorthDown;
    bool Free;
    // May be nullptr: that gives an empty std::function, which MakeCamera tests before it calls
    // it.
    std::function<void(TMapCamera&)> Extra; // further turns under free rotation
};

// Center goes in through MoveCenter, which sets the centre before the tilt. In a tilted view the
// middle of the screen is therefore not Center, and tests that need the middle ask MapCenter for
// it.
TMapCamera MakeCamera(const TView& v, int w = 800, int h = 600)
{
    TMapCamera c;
    c.SetClientSize(w, h);
    c.SetZoom(v.Zoom);
    c.SetNorthDown(v.NorthDown);
    c.MoveCenter(v.Center);
    c.SetMapTilt(v.Tilt);
    // Switched on after the tilt, since the switch takes the tilt into the orientation and sets it
    // to zero. The "free" view relies on this: its tilt of (10, 5) becomes part of the orientation
    // that Extra then turns.
    if (v.Free)
        c.SetFreeRotation(true);
    // Comes last because Extra multiplies the orientation that the steps above have built up.
    if (v.Extra)
        v.Extra(c);
    return c;
}

// Between them the rows have zooms on both sides of 0, centres at and near the 180 degree
// meridian, both signs of latitude, and north down with and without tilt and free rotation.
const TView kViews[] = {
    {"plain", 0, {43, 88}, {0, 0}, false, false, nullptr},
    {"zoomed", 6, {-33.9, 151.2}, {0, 0}, false, false, nullptr},
    {"zoomed out", -3, {0, 180}, {0, 0}, false, false, nullptr},
    {"tilted", 4, {51.5, -0.1}, {25, -40}, false, false, nullptr},
    {"north down", 2, {-60, 20}, {0, 0}, true, false, nullptr},
    {"north down tilted", 3, {10, -170}, {-15, 30}, true, false, nullptr},
    {"free", 1, {30, 60}, {10, 5}, false, true,
     [](TMapCamera& c) {
         // The new rotation is the left factor, so it acts after the present orientation, in view
         // space: RotZ turns the picture about the line of sight. As everywhere in these tests,
         // OrientChanged follows SetOrient before the camera is used.
         c.SetOrient(Mat3Mul(Mat3RotZ(37), c.Orient()));
         c.OrientChanged();
     }},
    {"free north down", 5, {-70, -45}, {0, 0}, true, true,
     [](TMapCamera& c) {
         c.SetOrient(Mat3Mul(Mat3RotX(12), c.Orient()));
         c.OrientChanged();
     }},
};

// Where OpenGL puts a model point: the projection matrix, then the viewport,
// in client pixels (y down) and the depth in normalised device coordinates.
void Project(const TMapCamera& c, bool surface, double lat, double lon, double& x, double& y, double& depth)
{
    const TGLMatrix m = c.ProjectionMatrix(surface);
    const TVec3 p = LatLonToVec(lat, lon);
    double clip[4];
    // The matrix is stored by columns, so row r is made of elements r, 4 + r, 8 + r and 12 + r.
    // The last one is added unscaled because the point's fourth coordinate is 1.
    for (int r = 0; r < 4; ++r)
        clip[r] = m[size_t(r)] * p.X + m[size_t(4 + r)] * p.Y + m[size_t(8 + r)] * p.Z + m[size_t(12 + r)];
    const TGLViewport v = c.ProjectionViewport(1.0);
    // After the division by clip[3] the range -1 to 1 is spread over the viewport: 0 lands in its
    // middle and -1 on its left edge, v.X, which is negative when the client area is taller than
    // wide.
    x = v.X + (clip[0] / clip[3] + 1) / 2 * v.Width;
    const double yUp = v.Y + (clip[1] / clip[3] + 1) / 2 * v.Height;
    // OpenGL measures y from the bottom edge and the client area from the top, hence the
    // subtraction.
    y = c.ClientHeight() - yUp;
    depth = clip[2] / clip[3];
}

} // namespace

TEST(MapCamera, StartsAtHome)
{
    TMapCamera c;
    EXPECT_EQ(c.StoredCenter().Latitude, 43);
    EXPECT_EQ(c.StoredCenter().Longitude, 88);
    EXPECT_EQ(c.Zoom(), 0);
    EXPECT_EQ(c.ZoomFactor(), 1);
    EXPECT_EQ(c.ZoomIncrement(), 1.25);
    // Compared exactly below, so the starting orientation has to equal what Mat3LatLon gives for
    // the starting centre, without rounding differences.
    const TMat3 home = Mat3LatLon(43, 88);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(c.Orient()[i], home[i]);
}

TEST(MapCamera, ClientAndLatLonRoundTrip)
{
    for (const TView& view : kViews) {
        const TMapCamera c = MakeCamera(view);
        SCOPED_TRACE(view.Name);
        // The point in the middle of the screen is MapCenter.
        double x = 0, y = 0;
        const TLatLon mid = c.MapCenter();
        ASSERT_TRUE(c.LatLonToClient(mid.Latitude, mid.Longitude, x, y));
        EXPECT_NEAR(x, 400, 1e-6);
        EXPECT_NEAR(y, 300, 1e-6);

        // The radius of the disc in pixels. For the view at zoom 6 it is 400 * 1.25^6, about 1526,
        // so many of the positions tried lie outside the 800 x 600 client area and still have to
        // convert.
        const double r = c.PixelsPerRadian();
        for (double fx = -0.9; fx <= 0.9; fx += 0.3)
            for (double fy = -0.9; fy <= 0.9; fy += 0.3) {
                // Drops positions off the disc or close to its rim. (0.9, 0.3) gives 0.90 and is
                // tried, (0.9, 0.6) gives 1.17 and is not.
                if (fx * fx + fy * fy > 0.95)
                    continue;
                const double px = 400 + fx * r, py = 300 + fy * r;
                double lat = 0, lon = 0;
                ASSERT_TRUE(c.ClientToLatLon(px, py, lat, lon)) << fx << "," << fy;
                ASSERT_TRUE(c.LatLonToClient(lat, lon, x, y)) << fx << "," << fy;
                EXPECT_NEAR(x, px, 1e-6) << fx << "," << fy;
                EXPECT_NEAR(y, py, 1e-6) << fx << "," << fy;
            }
    }
}

TEST(MapCamera, ProjectionMatrixAgreesWithLatLonToClient)
{
    // The client area is taller than wide here, so the square viewport sticks out at the left and
    // right, unlike in the 800 x 600 tests.
    for (const TView& view : kViews) {
        const TMapCamera c = MakeCamera(view, 640, 900);
        SCOPED_TRACE(view.Name);
        for (double lat = -80; lat <= 80; lat += 20)
            for (double lon = -180; lon < 180; lon += 30) {
                double x = 0, y = 0, px = 0, py = 0, depth = 0;
                // The result only tells whether the point faces the viewer. x and y are compared
                // below in both cases, so LatLonToClient has to fill them in for the far side too.
                const bool front = c.LatLonToClient(lat, lon, x, y);
                Project(c, true, lat, lon, px, py, depth);
                EXPECT_NEAR(px, x, 1e-6);
                EXPECT_NEAR(py, y, 1e-6);
                // With the surface shown only the front hemisphere lies
                // between the near and far planes; without it the back shows.
                if (front) {
                    EXPECT_LE(std::fabs(depth), 1.0);
                } else if (std::fabs(depth - 1.0) > 1e-9) {
                    // Points on the limb have depth 1 give or take rounding and may fall on either
                    // side, so they are left out. The view centred on (0, 180) has such points at
                    // longitudes 90 and -90.
                    EXPECT_GT(depth, 1.0);
                }
                Project(c, false, lat, lon, px, py, depth);
                // The whole sphere is required to fit between the planes only up to factor 1,
                // which here means the views at zoom 0 and -3.
                if (c.ZoomFactor() <= 1) {
                    EXPECT_LE(std::fabs(depth), 1.0 + 1e-12);
                }
            }
    }
}

TEST(MapCamera, ViewportIsASquareOnTheLongerSide)
{
    TMapCamera c;
    c.SetClientSize(800, 601);
    const TGLViewport v = c.ProjectionViewport(1.0);
    EXPECT_EQ(v.X, 0);
    EXPECT_EQ(v.Y, -99); // (601 - 800) div 2, truncated toward zero
    EXPECT_EQ(v.Width, 800);
    EXPECT_EQ(v.Height, 800);
    // An odd height is halved downwards: 601 gives 300.
    EXPECT_EQ(c.ClientCenter(), QPoint(400, 300));
    const TGLViewport d = c.ProjectionViewport(2.0);
    EXPECT_EQ(d.Width, 1600);
    // The client viewport keeps the true height, 601 * 2, while the projection's viewport is
    // square.
    EXPECT_EQ(c.ClientViewport(2.0).Height, 1202);
}

TEST(MapCamera, ClientMatrixMapsPixels)
{
    TMapCamera c;
    c.SetClientSize(300, 200);
    // Applies just the x and y part of a matrix stored by columns; elements 12 and 13 are the
    // shift.
    auto apply = [](const TGLMatrix& m, double x, double y) {
        return std::pair<double, double>{m[0] * x + m[4] * y + m[12], m[1] * x + m[5] * y + m[13]};
    };
    // Origin (0, 0): pixel (0, 0) is the top left corner, y grows downwards.
    auto [x0, y0] = apply(c.ClientMatrix(0, 0), 0, 0);
    EXPECT_DOUBLE_EQ(x0, -1);
    EXPECT_DOUBLE_EQ(y0, 1);
    auto [x1, y1] = apply(c.ClientMatrix(0, 0), 300, 200);
    EXPECT_DOUBLE_EQ(x1, 1);
    EXPECT_DOUBLE_EQ(y1, -1);
    // Origin (width, height): pixel p sits at coordinate 2p - size.
    auto [x2, y2] = apply(c.ClientMatrix(300, 200), 2 * 75 - 300, 2 * 50 - 200);
    // Pixel (75, 50) of 300 x 200 is a quarter of the way in from the left and from the top, which
    // is -0.5 and 0.5 in OpenGL's range.
    EXPECT_DOUBLE_EQ(x2, -0.5);
    EXPECT_DOUBLE_EQ(y2, 0.5);
}

TEST(MapCamera, PointsOffTheDisc)
{
    TMapCamera c;
    c.SetClientSize(800, 600);
    double lat = 0, lon = 0;
    // Just outside the disc: false, with the formulas' position on the rim.
    EXPECT_FALSE(c.ClientToLatLon(400 + 405, 300, lat, lon));
    EXPECT_LT(lat, 90);
    EXPECT_NE(lat, 100);
    // Well outside at a small zoom factor the formulas fail: (100, 400).
    c.SetZoom(-10);
    // At zoom -10 the radius is about 43 pixels and the corner is 500 away. The values 100 and 400
    // lie outside the ranges of latitude and longitude, so they cannot be taken for a real
    // position.
    EXPECT_FALSE(c.ClientToLatLon(0, 0, lat, lon));
    EXPECT_EQ(lat, 100);
    EXPECT_EQ(lon, 400);
    // The same holds tilted: the tilt is not applied to "no point".
    c.SetMapTilt({20, 20});
    EXPECT_FALSE(c.ClientToLatLon(0, 0, lat, lon));
    EXPECT_EQ(lat, 100);
}

TEST(MapCamera, DiscCoversTheClientWhenEveryCornerIsOnIt)
{
    // Checked against ClientToLatLon: the disc covers the client area when
    // each corner, moved outwards by the margin along the diagonal, is on it.
    struct TCase
    {
        int Width, Height, Zoom;
        TLatLon Tilt;
    };
    // Several sizes sit at the limit. At zoom 1, 800 x 600 has a radius of 500 and corners exactly
    // 500 from the middle. With margin 2 the corners of 400 x 292 reach 249.6, inside the radius
    // of 250, while those of 400 x 294 reach 250.2, outside it.
    const TCase cases[] = {
        {800, 600, 0, {0, 0}},   {800, 600, 1, {0, 0}}, {800, 600, 2, {0, 0}},  {800, 600, 35, {0, 0}},
        {400, 292, 1, {0, 0}},   {400, 294, 1, {0, 0}}, {300, 900, 1, {0, 0}},  {300, 900, 2, {40, 10}},
        {1920, 1008, 8, {0, 0}}, {1, 1, 0, {0, 0}},     {800, 600, -3, {0, 0}},
    };
    int covered = 0, open = 0;
    for (const TCase& t : cases)
        for (double margin : {0.0, 2.0, 30.0}) {
            SCOPED_TRACE(testing::Message()
                         << t.Width << "x" << t.Height << " zoom " << t.Zoom << " margin " << margin);
            TMapCamera c;
            c.SetClientSize(t.Width, t.Height);
            c.SetZoom(t.Zoom);
            c.SetMapTilt(t.Tilt);
            const double cx = t.Width / 2.0, cy = t.Height / 2.0, half = std::hypot(cx, cy);
            // Stretches the half diagonal by the margin: for 800 x 600 and margin 30 the factor is
            // 530 / 500, which moves corner (0, 0) to (-24, -18).
            const double out = (half + margin) / half;
            double lat = 0, lon = 0;
            bool onDisc = true;
            for (const QPointF corner :
                 {QPointF(0, 0), QPointF(t.Width, 0), QPointF(0, t.Height), QPointF(t.Width, t.Height)})
                onDisc = onDisc && c.ClientToLatLon(cx + (corner.x() - cx) * out,
                                                    cy + (corner.y() - cy) * out, lat, lon);
            EXPECT_EQ(c.DiscCoversClient(1.0, margin), onDisc);
            (onDisc ? covered : open) += 1;
        }
    // Makes sure both answers occur often enough, so a function that gave the same answer each
    // time could not pass.
    EXPECT_GT(covered, 6);
    EXPECT_GT(open, 6);
    // A smaller sphere's disc is smaller: the limb case of 400 x 292 at zoom
    // 1 (the disc 250 pixels round, the corners 247.6 from the middle).
    TMapCamera c;
    c.SetClientSize(400, 292);
    c.SetZoom(1);
    // The first argument scales the radius: 0.999 * 250 is 249.75, still beyond the corners, and
    // 0.98 * 250 is 245, short of them.
    EXPECT_TRUE(c.DiscCoversClient(0.999, 0));
    EXPECT_FALSE(c.DiscCoversClient(0.98, 0));
    TMapCamera empty;
    // Without a client size there is nothing to cover, and the answer has to be false.
    EXPECT_FALSE(empty.DiscCoversClient(1.0, 0));
}

TEST(MapCamera, PoleUnderTheCentreIsAPosition)
{
    TMapCamera c;
    c.SetClientSize(800, 600);
    c.MoveCenter({90, 0});
    double lat = 0, lon = 0;
    EXPECT_TRUE(c.ClientToLatLon(400, 300, lat, lon));
    // Only the latitude is checked, since every longitude names the same point at a pole.
    EXPECT_NEAR(lat, 90, 1e-9);
}

TEST(MapCamera, ZoomLimitsAndFactor)
{
    TMapCamera c;
    int steps = 0;
    // Ends only because ZoomIn returns false at the upper limit and leaves the level alone.
    while (c.ZoomIn())
        ++steps;
    EXPECT_EQ(steps, 100);
    EXPECT_EQ(c.Zoom(), 100);
    // Compared as a ratio because the factor is about 4.9e9, where an absolute tolerance of 1e-12
    // would be finer than a double can hold.
    EXPECT_NEAR(c.ZoomFactor() / std::pow(1.25, 100), 1, 1e-12);
    EXPECT_FALSE(c.ZoomIn());
    EXPECT_EQ(c.Zoom(), 100);

    c.SetZoom(-25);
    EXPECT_FALSE(c.ZoomOut());
    EXPECT_EQ(c.Zoom(), -25);
    c.SetZoom(-24);
    EXPECT_TRUE(c.ZoomOut());
    EXPECT_EQ(c.Zoom(), -25);

    // SetZoom takes any level.
    c.SetZoom(150);
    // The limits of 100 and -25 bind ZoomIn and ZoomOut, not SetZoom.
    EXPECT_EQ(c.Zoom(), 150);
    EXPECT_DOUBLE_EQ(c.ZoomFactor(), std::pow(1.25, 150));

    // A new increment waits for the next zoom change.
    c.SetZoom(2);
    c.SetZoomIncrement(2);
    EXPECT_DOUBLE_EQ(c.ZoomFactor(), 1.5625);
    c.ZoomIn();
    // ZoomIn multiplies the present factor by the new increment, 1.5625 * 2. SetZoom below works
    // the factor out afresh as 2^3, so level 3 can go with 3.125 or with 8, depending on how it
    // was reached.
    EXPECT_DOUBLE_EQ(c.ZoomFactor(), 3.125);
    c.SetZoom(3);
    EXPECT_DOUBLE_EQ(c.ZoomFactor(), 8);

    // Each level shows the globe 1.25 times larger: level 0 fits the larger side.
    TMapCamera d;
    d.SetClientSize(800, 600);
    EXPECT_EQ(d.PixelsPerRadian(), 400);
    d.ZoomIn();
    EXPECT_EQ(d.PixelsPerRadian(), 500);
}

TEST(MapCamera, ScrollSteps)
{
    struct Case
    {
        int zoom;
        double degrees, expected;
    } cases[] = {{0, 0, 5}, {-3, 0, 5}, {-3, 2, 2}, {6, 0, 5 / std::pow(1.25, 6)}, {3, 10, 10 / 1.953125}};
    // A step of 0 stands for 5 degrees. Above zoom 0 the step is divided by the zoom factor, so 10
    // degrees at zoom 3 become 5.12; at zoom 0 and below it is used whole, which is why 2 stays 2
    // at zoom -3.
    for (const Case& k : cases) {
        TMapCamera c;
        c.SetZoom(k.zoom);
        c.MoveCenter({10, 20});
        c.ScrollUp(k.degrees);
        EXPECT_NEAR(c.StoredCenter().Latitude, 10 + k.expected, 1e-12) << k.zoom;
        c.ScrollLeft(k.degrees);
        EXPECT_NEAR(c.StoredCenter().Longitude, 20 - k.expected, 1e-12) << k.zoom;
        c.ScrollDown(k.degrees);
        c.ScrollRight(k.degrees);
        EXPECT_NEAR(c.StoredCenter().Latitude, 10, 1e-12);
        EXPECT_NEAR(c.StoredCenter().Longitude, 20, 1e-12);
    }
}

TEST(MapCamera, ScrollingAtTheEdges)
{
    TMapCamera c;
    c.MoveCenter({88, 178});
    c.ScrollUp(5);
    // Latitude stops at the pole, 88 + 5 giving 90, while longitude below wraps round, 178 + 5
    // giving -177.
    EXPECT_EQ(c.StoredCenter().Latitude, 90);
    c.ScrollRight(5);
    EXPECT_NEAR(c.StoredCenter().Longitude, -177, 1e-12);
    c.ScrollLeft(5);
    EXPECT_NEAR(c.StoredCenter().Longitude, 178, 1e-12);
    // North down turns the directions.
    c.SetNorthDown(true);
    c.MoveCenter({0, 0});
    c.ScrollUp(5);
    c.ScrollLeft(5);
    EXPECT_NEAR(c.StoredCenter().Latitude, -5, 1e-12);
    EXPECT_NEAR(c.StoredCenter().Longitude, 5, 1e-12);
}

TEST(MapCamera, ScrollingUnderFreeRotationFollowsTheScreen)
{
    // Left at zoom 0, so the 10 degree steps below are not divided by a zoom factor.
    TMapCamera c;
    c.SetClientSize(800, 600);
    c.MoveCenter({0, 0});
    c.SetFreeRotation(true);
    // Turn the view so that north points to the screen's right.
    c.SetOrient(Mat3Mul(Mat3RotZ(-90), c.Orient()));
    c.OrientChanged();
    c.ScrollUp(10); // towards the screen's top: west
    EXPECT_NEAR(c.StoredCenter().Latitude, 0, 1e-9);
    EXPECT_NEAR(c.StoredCenter().Longitude, -10, 1e-9);
    c.ScrollLeft(10); // towards the screen's left: south
    EXPECT_NEAR(c.StoredCenter().Latitude, -10, 1e-6);
}

TEST(MapCamera, TiltSteps)
{
    TMapCamera c;
    // For the vertical steps both -2 and 0 give the default of 5 degrees. For the horizontal ones
    // only 0 does: TiltLeft(-2) uses -2 as it stands, and TiltRight(0) then takes off 5 to reach
    // -7.
    c.TiltUp(-2);
    EXPECT_EQ(c.MapTilt().Latitude, 5);
    c.TiltDown(0);
    EXPECT_EQ(c.MapTilt().Latitude, 0);
    c.TiltLeft(-2);
    EXPECT_EQ(c.MapTilt().Longitude, -2);
    c.TiltRight(0);
    EXPECT_EQ(c.MapTilt().Longitude, -7);
    // Clamped, not wrapped.
    c.SetMapTilt({120, -300});
    EXPECT_EQ(c.MapTilt().Latitude, 90);
    // Wrapping would have turned -300 into 60.
    EXPECT_EQ(c.MapTilt().Longitude, -180);

    c.SetMapTilt({0.04, 0});
    // A tilt as small as 0.04 degrees counts as none, so the text falls back to the plain
    // direction of north.
    EXPECT_FALSE(c.Tilted());
    EXPECT_EQ(c.TiltText(), QString());
    EXPECT_EQ(c.NorthText(), QStringLiteral("North up"));
}

TEST(MapCamera, SetMapCenterUnderTiltPutsThePointInTheMiddle)
{
    TMapCamera c;
    c.SetClientSize(800, 600);
    c.SetMapTilt({30, -20});
    // Unlike MoveCenter, SetMapCenter allows for the tilt: the stored centre has to be one that
    // the tilt carries to the requested point. The tilt is therefore set first.
    c.SetMapCenter({48.85, 2.35});
    EXPECT_NEAR(c.MapCenter().Latitude, 48.85, 1e-9);
    EXPECT_NEAR(c.MapCenter().Longitude, 2.35, 1e-9);
    double x = 0, y = 0;
    ASSERT_TRUE(c.LatLonToClient(48.85, 2.35, x, y));
    EXPECT_NEAR(x, 400, 1e-6);
    EXPECT_NEAR(y, 300, 1e-6);
}

TEST(MapCamera, FreeRotationKeepsTheCentreAndDropsTheTilt)
{
    for (bool northDown : {false, true}) {
        TMapCamera c;
        c.SetClientSize(800, 600);
        c.SetNorthDown(northDown);
        c.MoveCenter({40, -100});
        c.SetMapTilt({15, 25});
        const TLatLon before = c.MapCenter();
        ASSERT_TRUE(c.SetFreeRotation(true));
        // The result says whether the mode changed, so asking again for the same mode gives false.
        EXPECT_FALSE(c.SetFreeRotation(true));
        EXPECT_EQ(c.MapTilt().Latitude, 0);
        EXPECT_NEAR(c.MapCenter().Latitude, before.Latitude, 1e-9);
        EXPECT_NEAR(c.MapCenter().Longitude, before.Longitude, 1e-9);
        ASSERT_TRUE(c.SetFreeRotation(false));
        EXPECT_NEAR(c.MapCenter().Latitude, before.Latitude, 1e-9);
        EXPECT_NEAR(c.MapCenter().Longitude, before.Longitude, 1e-9);
        // Switching back does not restore the old tilt; the point in the middle is kept by the
        // centre alone.
        EXPECT_FALSE(c.Tilted());
    }
}

TEST(MapCamera, NorthOnScreenAndText)
{
    // Fixes the decimal sign, since the tilt text contains "2.5" and another locale could write it
    // with a comma.
    QLocale::setDefault(QLocale::c());
    struct Case
    {
        const char* name;
        std::function<void(TMapCamera&)> set;
        const char16_t* text;
    } cases[] = {
        {"default", [](TMapCamera&) {}, u"North up"},
        {"north down", [](TMapCamera& c) { c.SetNorthDown(true); }, u"North down"},
        {"tilted", [](TMapCamera& c) { c.SetMapTilt({5, -2.5}); }, u"Tilt \u21915\u00B0 \u21922.5\u00B0"},
        {"free, north up", [](TMapCamera& c) { c.SetFreeRotation(true); }, u"North up"},
        {"free, north right",
         [](TMapCamera& c) {
             c.SetFreeRotation(true);
             // North's direction is counted clockwise from the top of the screen, so a turn of -90
             // about the line of sight reads as 090.
             c.SetOrient(Mat3Mul(Mat3RotZ(-90), c.Orient()));
             c.OrientChanged();
         },
         u"N \u2192 090\u00B0"},
        {"free, north at 200",
         [](TMapCamera& c) {
             c.SetFreeRotation(true);
             c.SetOrient(Mat3Mul(Mat3RotZ(-200), c.Orient()));
             c.OrientChanged();
         },
         u"N \u2193 200\u00B0"},
        {"free, 359.6", [](TMapCamera& c) {
             c.SetFreeRotation(true);
             // Gives a direction of 359.6, which rounds to a full circle and has to read as north
             // up, not as 360.
             c.SetOrient(Mat3Mul(Mat3RotZ(0.4), c.Orient()));
             c.OrientChanged();
         },
         u"North up"},
        {"free, at a pole",
         [](TMapCamera& c) {
             c.SetFreeRotation(true);
             // So close to a pole north has no useful direction on the screen, and the text says
             // so instead of giving an angle.
             c.MoveCenter({89.995, 10});
         },
         u"At pole"},
    };
    for (const Case& k : cases) {
        TMapCamera c;
        c.SetClientSize(800, 600);
        k.set(c);
        EXPECT_EQ(c.NorthText(), QString::fromUtf16(k.text)) << k.name;
    }

    TMapCamera c;
    c.SetFreeRotation(true);
    c.SetOrient(Mat3Mul(Mat3RotZ(-45), c.Orient()));
    c.OrientChanged();
    // Starts as true so that the check below proves NorthOnScreen writes it.
    bool atPole = true;
    EXPECT_NEAR(c.NorthOnScreen(atPole), 45, 1e-9);
    EXPECT_FALSE(atPole);
}

TEST(MapCamera, TurnGlobe)
{
    TMapCamera c;
    c.MoveCenter({10, 175});
    // Without free rotation the centre's longitude moves, 175 + 10 wrapping to -175, and the
    // result is false. Under free rotation it is true. The sun pointer may be null in both modes.
    EXPECT_FALSE(c.TurnGlobe(10, nullptr));
    EXPECT_NEAR(c.StoredCenter().Longitude, -175, 1e-12);

    // Under free rotation the sun vector keeps its place in view space.
    c.SetFreeRotation(true);
    TVec3 sun = LatLonToVec(5, -160);
    // Taken before the turn, because TurnGlobe changes both the orientation and the vector.
    const TVec3 seen = Mat3MulVec(c.ViewOrient(), sun);
    EXPECT_TRUE(c.TurnGlobe(15, &sun));
    const TVec3 after = Mat3MulVec(c.ViewOrient(), sun);
    EXPECT_NEAR(after.X, seen.X, 1e-12);
    EXPECT_NEAR(after.Y, seen.Y, 1e-12);
    EXPECT_NEAR(after.Z, seen.Z, 1e-12);
    // North up at the equator: the turn moves the centre along the equator.
    TMapCamera e;
    e.MoveCenter({0, 0});
    e.SetFreeRotation(true);
    e.TurnGlobe(15, nullptr);
    EXPECT_NEAR(e.StoredCenter().Longitude, 15, 1e-9);
}

TEST(MapCamera, OrbitNeedsFreeRotation)
{
    TMapCamera c;
    EXPECT_FALSE(c.OrbitStep(1, 1));
    EXPECT_FALSE(c.SetOrbitStart(30, 51.6));
    // A refused call must leave the starting centre as it was.
    EXPECT_EQ(c.StoredCenter().Longitude, 88);
    c.SetFreeRotation(true);
    ASSERT_TRUE(c.SetOrbitStart(30, 51.6));
    EXPECT_NEAR(c.StoredCenter().Latitude, 0, 1e-9);
    EXPECT_NEAR(c.StoredCenter().Longitude, 30, 1e-9);
    // The ground track heads 51.6 degrees from the equator: one orbit step
    // moves the centre north-east.
    ASSERT_TRUE(c.OrbitStep(1, 0));
    // On a great circle that leaves the equator at angle i, sin(lat) = sin(step) * sin(i). Solving
    // for i after a step of 1 degree, which reaches about 0.78 degrees north, has to give back
    // 51.6.
    EXPECT_NEAR(std::asin(std::sin(c.StoredCenter().Latitude * kDegToRad) / std::sin(1 * kDegToRad)) / kDegToRad,
                51.6, 0.01);
}

TEST(MapCamera, ArcballUnderThePointer)
{
    TMapCamera c;
    c.SetClientSize(800, 600);
    bool inside = false;
    TVec3 v = c.ClientToArcball(400, 300, inside);
    EXPECT_TRUE(inside);
    EXPECT_EQ(v.Z, 1);
    // 800 pixels is two radii from the middle. The vector is brought back to the rim, with length
    // 1 and no depth, and inside reports that the pointer was off the disc.
    v = c.ClientToArcball(400 + 800, 300, inside);
    EXPECT_FALSE(inside);
    EXPECT_DOUBLE_EQ(v.X, 1);
    EXPECT_EQ(v.Z, 0);
}

TEST(MapCamera, ResetGoesToZero)
{
    TMapCamera c;
    c.SetZoom(7);
    c.SetMapTilt({10, 10});
    c.Reset();
    // Reset goes to (0, 0), not to the centre (43, 88) that a new camera starts with.
    EXPECT_EQ(c.StoredCenter().Latitude, 0);
    EXPECT_EQ(c.StoredCenter().Longitude, 0);
    EXPECT_EQ(c.Zoom(), 0);
    EXPECT_EQ(c.ZoomFactor(), 1);
    EXPECT_FALSE(c.Tilted());
}

TEST(MapCamera, DragCentrePutsTheGrabbedPointUnderThePointer)
{
    // For views without free rotation: a point grabbed somewhere, the
    // pointer somewhere else on the disc; the centre found puts the point
    // (before the tilt, as ScreenToGlobe gives it) under the pointer.
    const QPointF grabs[] = {{420, 310}, {650, 120}, {150, 500}, {400, 60}};
    const QPointF pointers[] = {{300, 330}, {560, 200}, {220, 420}, {420, 90}};
    int checked = 0;
    for (const TView& v : kViews) {
        if (v.Free)
            continue;
        for (const QPointF& g : grabs)
            for (const QPointF& p : pointers) {
                // A new camera for each pair, because MoveCenter below would otherwise change the
                // view for the next pointer.
                TMapCamera c = MakeCamera(v);
                double lat = 0, lon = 0;
                // Some grabs miss the disc: at zoom -3 its radius is about 205 pixels, and (650,
                // 120) is 308 from the middle.
                if (!c.ScreenToGlobe(g.x(), g.y(), lat, lon))
                    continue;
                TLatLon centre;
                if (!c.DragCenter(MakeLatLon(lat, lon), p.x(), p.y(), centre))
                    continue;
                c.MoveCenter(centre);
                double glat = 0, glon = 0;
                ASSERT_TRUE(c.ScreenToGlobe(p.x(), p.y(), glat, glon)) << v.Name;
                EXPECT_NEAR(glat, lat, 1e-7) << v.Name << " " << g.x() << "," << g.y() << " to " << p.x();
                // The difference is normalised so that longitudes just either side of 180 count as
                // close.
                EXPECT_NEAR(NormalizeLon(glon - lon), 0, 1e-7) << v.Name << " " << g.x() << " to " << p.x();
                ++checked;
            }
    }
    // Guards against the two skips above leaving out nearly everything; six views with 16 pairs
    // each give at most 96.
    EXPECT_GT(checked, 50);
    // None for a pointer off the disc, or farther sideways than the grabbed
    // parallel reaches (grabbed at 80 degrees north, pulled to the rim).
    TMapCamera c;
    c.SetClientSize(800, 600);
    TLatLon centre;
    EXPECT_FALSE(c.DragCenter(MakeLatLon(43, 88), 5, 5, centre));
    c.MoveCenter(MakeLatLon(80, 0));
    // The parallel of 80 degrees has a radius of 400 * cos(80), about 69 pixels, so it cannot
    // reach a pointer 380 pixels to the side. The 10 pixels tried next are within reach.
    EXPECT_FALSE(c.DragCenter(MakeLatLon(80, 0), 780, 300, centre));
    // A small pull stays near the present centre.
    ASSERT_TRUE(c.DragCenter(MakeLatLon(80, 0), 410, 300, centre));
    EXPECT_NEAR(centre.Latitude, 80, 2);
}
