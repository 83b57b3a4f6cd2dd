/*
 * Supplies the outlines of map units and the arithmetic that places them on the screen. Shapes
 * live in a small frame whose first axis points forwards. FleetUnitClient projects a position to
 * client pixels, FleetHeading turns the course into a screen direction, and FleetShapePoint
 * combines both with the size from FleetShapeUnit. The matrix is column-major, and its third row
 * must be negative for points facing the viewer.
 */
#include "globe/UMapFleetUnits.h"

#include <cmath>

namespace {

std::vector<TPlanePoint> Points(std::initializer_list<TPlanePoint> APoints)
{
    return std::vector<TPlanePoint>(APoints);
}

TFleetShape AircraftShape()
{
    TFleetShape shape;
    // The silhouette is concave, so it is split into convex polygons. Outline follows the outside
    // only, without the seams; a changed corner must be changed in both.
    shape.Pieces = {
        Points({{1, 0}, {0.8, 0.1}, {-0.95, 0.1}, {-0.95, -0.1}, {0.8, -0.1}}),  // fuselage
        Points({{0.3, 0.1}, {-0.05, 0.95}, {-0.25, 0.95}, {-0.2, 0.1}}),         // left wing
        Points({{0.3, -0.1}, {-0.2, -0.1}, {-0.25, -0.95}, {-0.05, -0.95}}),     // right wing
        Points({{-0.65, 0.1}, {-0.85, 0.42}, {-1.0, 0.42}, {-0.95, 0.1}}),       // left tail
        Points({{-0.65, -0.1}, {-0.95, -0.1}, {-1.0, -0.42}, {-0.85, -0.42}}),   // right tail
    };
    shape.Outline = Points({{1, 0},         {0.8, 0.1},    {0.3, 0.1},     {-0.05, 0.95}, {-0.25, 0.95},
                            {-0.2, 0.1},    {-0.65, 0.1},  {-0.85, 0.42},  {-1.0, 0.42},  {-0.95, 0.1},
                            {-0.95, -0.1},  {-1.0, -0.42}, {-0.85, -0.42}, {-0.65, -0.1}, {-0.2, -0.1},
                            {-0.25, -0.95}, {-0.05, -0.95}, {0.3, -0.1},   {0.8, -0.1}});
    return shape;
}

TFleetShape OnePiece(std::vector<TPlanePoint> APoints)
{
    TFleetShape shape;
    // Copied here before the next line moves the points away; the reverse order would leave Pieces
    // with a moved-from vector.
    shape.Pieces = {APoints};
    shape.Outline = std::move(APoints);
    return shape;
}

TFleetShape OtherShape()
{
    TFleetShape shape;
    // The notch at (-0.35, 0) makes the arrowhead concave, so it is cut along the line from nose
    // to notch.
    shape.Pieces = {Points({{1, 0}, {-0.7, 0.6}, {-0.35, 0}}), Points({{1, 0}, {-0.35, 0}, {-0.7, -0.6}})};
    shape.Outline = Points({{1, 0}, {-0.7, 0.6}, {-0.35, 0}, {-0.7, -0.6}});
    return shape;
}

TFleetShape CircleShape()
{
    std::vector<TPlanePoint> circle(20);
    for (int i = 0; i < 20; ++i) {
        const double a = 2 * 3.14159265358979323846 * i / 20;
        circle[size_t(i)] = TPlanePoint{0.5 * std::cos(a), 0.5 * std::sin(a)};
    }
    return OnePiece(std::move(circle));
}

double Row(std::span<const double, 16> M, int ARow, double X, double Y, double Z)
{
    // Leaves out the translation, which makes it fit for directions as well as positions;
    // FleetUnitClient adds elements 12 and 13 itself.
    return M[size_t(ARow)] * X + M[size_t(ARow + 4)] * Y + M[size_t(ARow + 8)] * Z;
}

} // namespace

const TFleetShape& FleetUnitShape(TMapUnitKind AKind, bool AHasCourse)
{
    // Built once on the first call, so the returned references stay valid while the program runs.
    static const TFleetShape aircraft = AircraftShape();
    static const TFleetShape ship =
        OnePiece(Points({{1, 0}, {0.45, 0.36}, {-0.95, 0.3}, {-0.95, -0.3}, {0.45, -0.36}}));
    static const TFleetShape vehicle =
        OnePiece(Points({{0.6, 0}, {0.28, 0.38}, {-0.6, 0.38}, {-0.6, -0.38}, {0.28, -0.38}}));
    static const TFleetShape other = OtherShape();
    static const TFleetShape circle = CircleShape();
    // Without a course no shape may suggest a direction, so the kind is ignored.
    if (!AHasCourse)
        return circle;
    switch (AKind) {
    case mukAircraft:
        return aircraft;
    case mukShip:
        return ship;
    case mukVehicle:
        return vehicle;
    case mukOther:
        break;
    }
    return other;
}

double FleetUnitPPI(int AFontsPPI)
{
    return AFontsPPI < 1 ? 96.0 : double(AFontsPPI);
}

double FleetShapeUnit(int AFontsPPI)
{
    // Sizes are given for 96 pixels per inch: 144 turns 9 into 13.5 and the name margin of 4 into
    // 6.
    return FleetUnitPPI(AFontsPPI) * 9 / 96;
}

double FleetNameMargin(int AFontsPPI)
{
    return FleetUnitPPI(AFontsPPI) * 4 / 96;
}

float FleetUnitAlpha(bool AFaded)
{
    return AFaded ? 0.4f : 1.0f;
}

bool FleetUnitClient(std::span<const double, 16> AMatrix, double AWidth, double AHeight, double ALat, double ALon,
                     double& AX, double& AY)
{
    const TVec3 p = LatLonToVec3(TLatLon{ALat, ALon});
    // A point on the horizon, or one that is not a number, is refused as well, and AX and AY then
    // keep their old values.
    if (!(Row(AMatrix, 2, p.X, p.Y, p.Z) < 0))
        return false;
    const double size = std::max(AWidth, AHeight);
    // Both axes scale by the larger side, as in the camera's square viewport. For 800 by 600, a
    // projected (0.5, 0.5) becomes pixel (600, 100).
    AX = AWidth / 2 + (Row(AMatrix, 0, p.X, p.Y, p.Z) + AMatrix[12]) * size / 2;
    AY = AHeight / 2 - (Row(AMatrix, 1, p.X, p.Y, p.Z) + AMatrix[13]) * size / 2;
    return true;
}

TPlanePoint FleetHeading(std::span<const double, 16> AMatrix, double ALat, double ALon, double ACourse)
{
    const TPlanePoint up{0, -1};
    if (!std::isfinite(ACourse))
        return up;
    const double phi = ALat * kDegToRad, lambda = ALon * kDegToRad, c = ACourse * kDegToRad;
    const TVec3 east{std::cos(lambda), 0, -std::sin(lambda)};
    const TVec3 north{-std::sin(phi) * std::sin(lambda), std::cos(phi), -std::sin(phi) * std::cos(lambda)};
    // The course blends the local north and east tangents. At (0, 0) these are (0, 1, 0) and (1,
    // 0, 0), so course 90 gives (1, 0, 0).
    const TVec3 t{std::cos(c) * north.X + std::sin(c) * east.X, std::cos(c) * north.Y + std::sin(c) * east.Y,
                  std::cos(c) * north.Z + std::sin(c) * east.Z};
    const double dx = Row(AMatrix, 0, t.X, t.Y, t.Z);
    const double dy = -Row(AMatrix, 1, t.X, t.Y, t.Z);
    const double len = std::hypot(dx, dy);
    // A course running along the line of sight has no length on the screen; dividing by it would
    // give a meaningless direction, so up is used. Otherwise the division also removes the zoom.
    if (!(len > 1e-9))
        return up;
    return TPlanePoint{dx / len, dy / len};
}

TPlanePoint FleetShapePoint(double AX, double AY, double AUnit, const TPlanePoint& AHeading, double A, double B)
{
    // Turns the frame so that its first axis lies along AHeading, which must have unit length or
    // the shape changes size. With heading (0, -1) and unit 9, the nose (1, 0) lands 9 pixels
    // above the position.
    return TPlanePoint{AX + AUnit * (A * AHeading.X - B * AHeading.Y), AY + AUnit * (A * AHeading.Y + B * AHeading.X)};
}

TPlanePoint FleetNamePosition(double AX, double AY, int AFontsPPI)
{
    const double m = FleetNameMargin(AFontsPPI);
    // Starts clear of the shape's forward reach of one unit: at 96 pixels per inch the name stands
    // 13 to the right and 4 below.
    return TPlanePoint{AX + FleetShapeUnit(AFontsPPI) + m, AY + m};
}
