// The bookmarks on the map without a window: picking a user bookmark under a
// client point with the camera's conversions, the selection kept across new
// arrays, the limits of the look, the dots' client positions under the
// camera's projection and the circles and colours they are drawn with.
#include "globe/UMapBookmarks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// A 400 x 400 client area at zoom 6 centred on (20, 10): the globe covers it.
TMapCamera ZoomedCamera()
{
    TMapCamera camera;
    camera.SetClientSize(400, 400);
    camera.SetMapCenter(MakeLatLon(20, 10));
    camera.SetZoom(6);
    return camera;
}

TBookmark At(const TMapCamera& ACamera, const char* AName, double AX, double AY, bool ATemporary = false)
{
    double lat = 0, lon = 0;
    EXPECT_TRUE(ACamera.ClientToLatLon(AX, AY, lat, lon)) << AName;
    TBookmark b = MakeBookmark(QString::fromLatin1(AName), lat, lon, QString());
    b.Temporary = ATemporary;
    return b;
}

} // namespace

TEST(MapBookmarkRules, UserCountAndTheSelectionAcrossNewArrays)
{
    TBookmarkArray list{MakeBookmark("a", 1, 1, {}), MakeBookmark("b", 2, 2, {}),
                        MakeBookmark("m", 3, 3, {})};
    list[2].Temporary = true;
    EXPECT_EQ(UserBookmarkCount(list), 2);
    EXPECT_EQ(UserBookmarkCount({}), 0);

    struct Case
    {
        int selected, oldUsers, newUsers;
        bool survives;
    } cases[] = {
        {1, 2, 2, true},  // same number of user bookmarks
        {0, 3, 3, true},  // the same again
        {-1, 2, 5, true}, // nothing selected: nothing to clear
        {0, 2, 3, false}, // one more user bookmark
        {0, 3, 2, false}, // one fewer
        {2, 2, 2, false}, // a temporary one was selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << " " << c.oldUsers << " -> " << c.newUsers);
        EXPECT_EQ(BookmarkSelectionSurvives(c.selected, c.oldUsers, c.newUsers), c.survives);
    }
}

TEST(MapBookmarkRules, PickToleranceIsEightPixelsOnTheGlobe)
{
    const TMapCamera camera = ZoomedCamera();
    double km = 0;
    ASSERT_TRUE(BookmarkPickToleranceKm(camera, 200, 200, km));
    // At the centre 8 pixels are 8 / pixels-per-radian of the sphere's radius.
    EXPECT_NEAR(km, 8 / camera.PixelsPerRadian() * 3440.07 * 1.852, km * 1e-3);

    // Near the right rim of a small globe the point to the right is off the
    // globe, and the one to the left gives the tolerance.
    TMapCamera small;
    small.SetClientSize(400, 400);
    small.SetMapCenter(MakeLatLon(0, 0));
    const int rim = 200 + int(small.PixelsPerRadian()) - 3;
    ASSERT_TRUE(BookmarkPickToleranceKm(small, rim, 200, km));
    EXPECT_GT(km, 500);
    // Off the globe, and on a globe smaller than the offset, there is none.
    EXPECT_FALSE(BookmarkPickToleranceKm(small, 5, 5, km));
    EXPECT_EQ(km, 0);
    small.SetZoom(-25); // under a pixel across
    ASSERT_LT(small.PixelsPerRadian(), 4);
    EXPECT_FALSE(BookmarkPickToleranceKm(small, 200, 200, km));
}

TEST(MapBookmarkRules, PickedIsTheNearestUserBookmarkWithinTheTolerance)
{
    const TMapCamera camera = ZoomedCamera();
    const TBookmarkArray list{
        At(camera, "a", 200, 200),
        At(camera, "b", 211, 200),
        At(camera, "c", 300, 120),
        At(camera, "measure a", 150, 300, true),
        At(camera, "measure b", 302, 120, true),
    };
    struct Case
    {
        int x, y, expected;
    } cases[] = {
        {200, 200, 0},  {206, 200, 1}, // nearer to b
        {204, 200, 0},  {200, 207, 0}, // within 8 pixels
        {200, 210, -1},                // beyond
        {150, 300, -1},                // a temporary point is never picked
        {303, 120, 2},                 // the user bookmark beside a nearer temporary one
        {380, 20, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(BookmarkAtClient(camera, list, c.x, c.y), c.expected);
    }
    EXPECT_EQ(BookmarkAtClient(camera, {}, 200, 200), -1);

    // Off the globe nothing is picked, even a bookmark whose position the
    // conversion would give there.
    TMapCamera small;
    small.SetClientSize(400, 400);
    double lat = 0, lon = 0;
    EXPECT_FALSE(small.ClientToLatLon(2, 2, lat, lon));
    const TBookmarkArray beside{MakeBookmark("x", lat, lon, {})};
    EXPECT_EQ(BookmarkAtClient(small, beside, 2, 2), -1);
}

TEST(MapBookmarkRules, DotsLandWhereTheCameraPutsTheirPositions)
{
    struct Case
    {
        const char* name;
        int width, height;
        std::function<void(TMapCamera&)> set;
    } cases[] = {
        {"home", 400, 400, [](TMapCamera&) {}},
        {"wide and zoomed", 640, 360, [](TMapCamera& c) { c.SetZoom(7); }},
        {"tall", 300, 500, [](TMapCamera& c) { c.SetMapCenter(MakeLatLon(-35, 150)); }},
        {"tilted", 400, 400, [](TMapCamera& c) { c.SetMapTilt(MakeLatLon(20, -25)); }},
        {"north down", 400, 400, [](TMapCamera& c) { c.SetNorthDown(true); }},
        {"free rotation", 400, 400,
         [](TMapCamera& c) {
             c.SetFreeRotation(true);
             c.OrbitStep(30, 10);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMapCamera camera;
        camera.SetClientSize(c.width, c.height);
        c.set(camera);
        const TGLMatrix m = camera.ProjectionMatrix(true);
        TBookmarkArray list;
        for (int lat = -80; lat <= 80; lat += 20)
            for (int lon = -180; lon < 180; lon += 30)
                list.append(MakeBookmark("p", lat, lon, {}));
        const std::vector<TBookmarkDot> dots = BookmarkDots(m, c.width, c.height, list);
        ASSERT_EQ(dots.size(), size_t(list.size()));
        int seen = 0;
        for (qsizetype i = 0; i < list.size(); ++i) {
            double x = 0, y = 0;
            const bool faces = camera.LatLonToClient(list[i].Lat, list[i].Lon, x, y);
            SCOPED_TRACE(testing::Message() << list[i].Lat << ", " << list[i].Lon);
            EXPECT_EQ(dots[size_t(i)].Visible, faces);
            if (faces) {
                ++seen;
                EXPECT_NEAR(dots[size_t(i)].X, x, 1e-6);
                EXPECT_NEAR(dots[size_t(i)].Y, y, 1e-6);
            }
        }
        EXPECT_GT(seen, 10);
        EXPECT_LT(seen, list.size());
    }
}

TEST(MapBookmarkRules, LimitsOfTheLook)
{
    EXPECT_EQ(ClampBookmarkSelectWidth(12), 8);
    EXPECT_EQ(ClampBookmarkSelectWidth(0), 1);
    EXPECT_EQ(ClampBookmarkSelectWidth(-4), 1);
    EXPECT_EQ(ClampBookmarkSelectWidth(5), 5);
    EXPECT_EQ(ClampBookmarkOpacity(1.5f), 1.0f);
    EXPECT_EQ(ClampBookmarkOpacity(-0.2f), 0.0f);
    EXPECT_EQ(ClampBookmarkOpacity(0.4f), 0.4f);
    EXPECT_EQ(ClampBookmarkOpacity(std::numeric_limits<float>::quiet_NaN()), 0.0f);

    struct Case
    {
        float a, b;
        bool same;
    } cases[] = {
        {0.85f, 0.85f, true},      {0.85f, 0.85005f, true}, {0.85f, 0.8502f, false},
        {0.0f, 0.00009f, true},    {0.0f, 0.0002f, false},  {1000.0f, 1000.05f, true}, // relative above 1
        {1000.0f, 1000.2f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        EXPECT_EQ(SameBookmarkOpacity(c.a, c.b), c.same);
        EXPECT_EQ(SameBookmarkOpacity(c.b, c.a), c.same);
    }
    EXPECT_DOUBLE_EQ(BookmarkRingRadius(2), 9);
    EXPECT_DOUBLE_EQ(BookmarkRingRadius(5), 10.5);
}

TEST(MapBookmarkRules, CirclesAndColoursOfTheDots)
{
    const std::vector<TPlanePoint> rim = BookmarkCirclePoints(100, 50, 5.5);
    ASSERT_EQ(rim.size(), 24u);
    EXPECT_NEAR(rim[0].X, 105.5, 1e-12);
    EXPECT_NEAR(rim[0].Y, 50, 1e-12);
    EXPECT_NEAR(rim[6].X, 100, 1e-12); // a quarter turn on
    EXPECT_NEAR(rim[6].Y, 55.5, 1e-12);
    for (const TPlanePoint& p : rim)
        EXPECT_NEAR(std::hypot(p.X - 100, p.Y - 50), 5.5, 1e-12);
    EXPECT_DOUBLE_EQ(BookmarkDotRadius(false), 5.5);
    EXPECT_DOUBLE_EQ(BookmarkDotRadius(true), 2.75);
    EXPECT_FLOAT_EQ(BookmarkRimWidth(false), 1.5f);
    EXPECT_FLOAT_EQ(BookmarkRimWidth(true), 1.0f);

    // The default colour (red 229, green 57, blue 53); its alpha byte is not used.
    const TColor color = 0x803539E5;
    const TColorRGBA userFill = BookmarkFillColor(color, 0.85f, false);
    EXPECT_FLOAT_EQ(userFill.R, 229 / 255.0f);
    EXPECT_FLOAT_EQ(userFill.G, 57 / 255.0f);
    EXPECT_FLOAT_EQ(userFill.B, 53 / 255.0f);
    EXPECT_FLOAT_EQ(userFill.A, 0.85f);
    const TColorRGBA userRim = BookmarkRimColor(color, 0.85f, false);
    EXPECT_FLOAT_EQ(userRim.R, 0.45f * 229 / 255.0f);
    EXPECT_FLOAT_EQ(userRim.B, 0.45f * 53 / 255.0f);
    EXPECT_FLOAT_EQ(userRim.A, 0.85f);
    const TColorRGBA tempFill = BookmarkFillColor(color, 0.5f, true);
    EXPECT_FLOAT_EQ(tempFill.R, 229 / 255.0f);
    EXPECT_FLOAT_EQ(tempFill.A, 0.15f);
    const TColorRGBA tempRim = BookmarkRimColor(color, 0.5f, true);
    EXPECT_FLOAT_EQ(tempRim.G, 57 / 255.0f);
    EXPECT_FLOAT_EQ(tempRim.A, 0.5f);
}
