// Fleet units as the map control draws them: shapes, sizes at a font
// resolution, the heading on the screen under the camera's projection, and
// where shapes and names land.
#include "globe/UMapCamera.h"
#include "globe/UMapFleetUnits.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The projection of a north-up camera on a client area, as the control loads it.
TGLMatrix Projection(double ALat, double ALon, int AWidth = 400, int AHeight = 300)
{
    TMapCamera camera;
    camera.SetClientSize(AWidth, AHeight);
    camera.SetMapCenter(MakeLatLon(ALat, ALon));
    return camera.ProjectionMatrix(true);
}

TEST(FleetUnits, Shapes)
{
    // Without a course every kind is a circle of 20 points and radius 0.5.
    for (TMapUnitKind kind : {mukOther, mukVehicle, mukShip, mukAircraft}) {
        const TFleetShape& circle = FleetUnitShape(kind, false);
        ASSERT_EQ(circle.Outline.size(), 20u) << kind;
        ASSERT_EQ(circle.Pieces.size(), 1u);
        for (const TPlanePoint& p : circle.Outline)
            EXPECT_NEAR(std::hypot(p.X, p.Y), 0.5, 1e-12);
    }
    const TFleetShape& aircraft = FleetUnitShape(mukAircraft, true);
    EXPECT_EQ(aircraft.Pieces.size(), 5u);
    EXPECT_EQ(aircraft.Outline.size(), 19u);
    EXPECT_EQ(aircraft.Outline[0].X, 1); // the nose points along the heading
    EXPECT_EQ(aircraft.Outline[0].Y, 0);
    const TFleetShape& ship = FleetUnitShape(mukShip, true);
    EXPECT_EQ(ship.Pieces.size(), 1u);
    EXPECT_EQ(ship.Outline.size(), 5u);
    EXPECT_EQ(FleetUnitShape(mukVehicle, true).Outline[0].X, 0.6);
    const TFleetShape& other = FleetUnitShape(mukOther, true);
    EXPECT_EQ(other.Pieces.size(), 2u);
    EXPECT_EQ(other.Outline.size(), 4u);
}

TEST(FleetUnits, SizesFollowTheFontResolution)
{
    EXPECT_DOUBLE_EQ(FleetShapeUnit(96), 9);
    EXPECT_DOUBLE_EQ(FleetShapeUnit(144), 13.5);
    EXPECT_DOUBLE_EQ(FleetShapeUnit(0), 9); // no resolution yet: 96
    EXPECT_DOUBLE_EQ(FleetNameMargin(144), 6);
    // At 144 dots per inch the name starts 13.5 + 6 pixels right of and 6 below the point.
    const TPlanePoint at = FleetNamePosition(100, 50, 144);
    EXPECT_DOUBLE_EQ(at.X, 119.5);
    EXPECT_DOUBLE_EQ(at.Y, 56);
    EXPECT_EQ(FleetUnitAlpha(true), 0.4f);
    EXPECT_EQ(FleetUnitAlpha(false), 1.0f);
}

TEST(FleetUnits, HeadingOnTheScreen)
{
    const TGLMatrix m = Projection(30, 10);
    struct Case
    {
        double Course, DX, DY;
    };
    // North up: 0 points up, 90 right, 180 down, 270 left (y grows downwards).
    for (const Case c : {Case{0, 0, -1}, Case{90, 1, 0}, Case{180, 0, 1}, Case{270, -1, 0}, Case{NaN, 0, -1}}) {
        const TPlanePoint h = FleetHeading(m, 30, 10, c.Course);
        EXPECT_NEAR(h.X, c.DX, 1e-9) << c.Course;
        EXPECT_NEAR(h.Y, c.DY, 1e-9) << c.Course;
    }
    // At the pole the course's tangent is still defined by the longitude;
    // a heading is always a unit vector.
    const TPlanePoint h = FleetHeading(m, 80, 40, 45);
    EXPECT_NEAR(std::hypot(h.X, h.Y), 1, 1e-9);

    // An aircraft heading 90 degrees at the centre points to the right:
    // its nose lies s pixels right of the point, its left wing tip below it
    // (90 degrees clockwise of the heading).
    const TPlanePoint right = FleetHeading(m, 30, 10, 90);
    const TPlanePoint nose = FleetShapePoint(200, 150, 9, right, 1, 0);
    EXPECT_NEAR(nose.X, 209, 1e-9);
    EXPECT_NEAR(nose.Y, 150, 1e-9);
    const TPlanePoint wing = FleetShapePoint(200, 150, 9, right, -0.05, 0.95);
    EXPECT_NEAR(wing.X, 200 - 0.45, 1e-9);
    EXPECT_NEAR(wing.Y, 150 + 8.55, 1e-9);
}

TEST(FleetUnits, PositionAndFarSide)
{
    const TGLMatrix m = Projection(30, 10);
    double x = 0, y = 0;
    ASSERT_TRUE(FleetUnitClient(m, 400, 300, 30, 10, x, y));
    EXPECT_NEAR(x, 200, 1e-9);
    EXPECT_NEAR(y, 150, 1e-9);
    // The same place as the camera's own mapping.
    TMapCamera camera;
    camera.SetClientSize(400, 300);
    camera.SetMapCenter(MakeLatLon(30, 10));
    double cx = 0, cy = 0;
    ASSERT_TRUE(camera.LatLonToClient(35, 20, cx, cy));
    ASSERT_TRUE(FleetUnitClient(m, 400, 300, 35, 20, x, y));
    EXPECT_NEAR(x, cx, 1e-6);
    EXPECT_NEAR(y, cy, 1e-6);
    // The antipode lies on the far side.
    EXPECT_FALSE(FleetUnitClient(m, 400, 300, -30, -170, x, y));
}

} // namespace
