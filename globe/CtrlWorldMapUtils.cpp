/*
 * Turns latitudes and longitudes into points, ribbons, areas and filled meshes on a sphere, and
 * holds the small colour, scale, rounding and keyboard helpers beside them. The geometry shares
 * the axes of SpherePoint: north is +Y, longitude 0 is +Z and 90 east is +X. Nothing is kept
 * between calls, so the order of calls is free. The two Draw functions only issue vertices, so the
 * caller opens and closes the glBegin block around them.
 */
#include "globe/CtrlWorldMapUtils.h"

#include "foundation/UFormat.h"

#include <QDate>
#include <QGuiApplication>
#include <GL/gl.h>
#include <algorithm>
#include <array>

namespace {

constexpr double kPi = 3.14159265358979323846;

TVec3 Cross(const TVec3& A, const TVec3& B)
{
    return TVec3{A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}

double Length(const TVec3& A)
{
    return std::sqrt(A.X * A.X + A.Y * A.Y + A.Z * A.Z);
}

float Channel(TColor AColor, int AShift)
{
    return float((AColor >> AShift) & 0xFF) / 255.0f;
}

} // namespace

quint8 AlphaOf(TColor AColor)
{
    return quint8(AColor >> 24);
}

// Red is the lowest byte and alpha the highest: 0x80FF0000 gives blue 1, alpha about 0.5. A colour
// with an empty top byte comes out with alpha 0, so callers that want it opaque set the alpha
// themselves.
TColorRGBA ColorToRGBA(TColor AColor)
{
    return TColorRGBA{Channel(AColor, 0), Channel(AColor, 8), Channel(AColor, 16), Channel(AColor, 24)};
}

TColorRGBA RGBAWithAlpha(const TColorRGBA& AColor, float AAlpha)
{
    TColorRGBA result = AColor;
    result.A = AAlpha;
    return result;
}

void SpherePoint(double ALat, double ALon, double& X, double& Y, double& Z, double R)
{
    const double lat = ALat * kDegToRad, lon = ALon * kDegToRad;
    const double c = std::cos(lat);
    X = R * c * std::sin(lon);
    Y = R * std::sin(lat);
    Z = R * c * std::cos(lon);
}

TVec3 LatLonToVec3(const TLatLon& P)
{
    TVec3 v;
    SpherePoint(P.Latitude, P.Longitude, v.X, v.Y, v.Z, 1.0);
    return v;
}

double Vec3Dot(const TVec3& A, const TVec3& B)
{
    return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
}

void SubsolarPoint(double AUtc, double& ALat, double& ALon)
{
    // Day of the year from 0 and hours of the day. The whole part of the date
    // is the day (also before 1899-12-30, where the fraction's magnitude is
    // the time of day).
    const double whole = std::trunc(AUtc);
    const double h = std::fabs(AUtc - whole) * 24.0;
    const QDate epoch(1899, 12, 30);
    // For AUtc = -1.25 the day is 1899-12-29 and h is 6.
    const QDate date = epoch.addDays(qint64(whole));
    const double d = double(QDate(date.year(), 1, 1).daysTo(date));

    // The angle of the year in radians, 0 at noon on January 1st; both series below are evaluated
    // at it.
    const double g = (d + (h - 12.0) / 24.0) * 0.01721420632103996;
    const double decl = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) - 0.006758 * std::cos(2 * g)
                        + 0.000907 * std::sin(2 * g) - 0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
    const double eqTime = 229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g)
                                    - 0.014615 * std::cos(2 * g) - 0.040849 * std::sin(2 * g));
    ALat = decl * 180.0 / kPi;
    // The sun stands over longitude 0 at 12:00 and moves 15 degrees west an hour, so 18:00 gives
    // -90; eqTime, in minutes, shifts this by a few degrees. The loops bring the result into
    // (-180, 180].
    double lon = (12.0 - h - eqTime / 60.0) * 15.0;
    while (lon > 180)
        lon -= 360;
    while (lon <= -180)
        lon += 360;
    ALon = lon;
}

// The signed way round the shorter side, east positive: from 170 to -170 the difference of -340
// becomes 20. One correction is enough for longitudes within -180 to 180; a difference of exactly
// 180 keeps its sign.
double ShortLonDelta(double ALon1, double ALon2)
{
    double dLon = ALon2 - ALon1;
    if (dLon > 180)
        dLon -= 360;
    else if (dLon < -180)
        dLon += 360;
    return dLon;
}

int SphereSegmentPieces(double ALat1, double ALon1, double ALat2, double ALon2, double APieceDeg)
{
    const double dLon = ShortLonDelta(ALon1, ALon2);
    const double minLat = std::min(std::fabs(ALat1), std::fabs(ALat2));
    // A flat estimate in degrees. The cosine is taken at the end nearer the equator, where a
    // degree of longitude is longer, so the estimate leans towards more pieces. Along the equator
    // from 0 to 10 with pieces of 3 degrees the result is 4; two equal points give 0.
    const double len = std::hypot(ALat2 - ALat1, dLon * std::cos(minLat * kDegToRad));
    return int(std::ceil(len / APieceDeg));
}

// The corners run round the quad from the left of the first point, counter-clockwise seen from
// outside. AHalfWidth is in units of the sphere's radius. The corners are not pulled back to the
// sphere, so they lie slightly outside it.
bool RibbonQuad(double ALat1, double ALon1, double ALat2, double ALon2, double AHalfWidth, TVec3& C1,
                TVec3& C2, TVec3& C3, TVec3& C4)
{
    const TVec3 p1 = LatLonToVec3(MakeLatLon(ALat1, ALon1));
    const TVec3 p2 = LatLonToVec3(MakeLatLon(ALat2, ALon2));
    const TVec3 n = Cross(p1, p2);
    const double m = Length(n);
    // Equal or opposite points define no single great circle, so there is no sideways direction;
    // the corners are left untouched and the caller must heed the false.
    if (m <= 1e-12)
        return false;
    const TVec3 w{n.X / m * AHalfWidth, n.Y / m * AHalfWidth, n.Z / m * AHalfWidth};
    C1 = TVec3{p1.X + w.X, p1.Y + w.Y, p1.Z + w.Z};
    C2 = TVec3{p1.X - w.X, p1.Y - w.Y, p1.Z - w.Z};
    C3 = TVec3{p2.X - w.X, p2.Y - w.Y, p2.Z - w.Z};
    C4 = TVec3{p2.X + w.X, p2.Y + w.Y, p2.Z + w.Z};
    return true;
}

void DrawSphereSegment(double ALat1, double ALon1, double ALat2, double ALon2, double APieceDeg)
{
    ForEachSphereSegmentVertex(
        ALat1, ALon1, ALat2, ALon2, [](double x, double y, double z) { glVertex3d(x, y, z); }, APieceDeg);
}

void DrawSphereRibbon(double ALat1, double ALon1, double ALat2, double ALon2, double AHalfWidth)
{
    ForEachSphereRibbonVertex(ALat1, ALon1, ALat2, ALon2, AHalfWidth,
                              [](const TVec3& v) { glVertex3d(v.X, v.Y, v.Z); });
}

// Bands from the south pole upwards, each a strip alternating upper and lower vertices: 4 slices
// give 2 bands of 10 vertices. The sign of radius and slices is ignored; fewer than 4 slices or a
// zero radius give no strips.
std::vector<std::vector<TSphereVertex>> TexturedSphereStrips(float ACx, float ACy, float ACz, float ARadius,
                                                             int ASlices)
{
    std::vector<std::vector<TSphereVertex>> strips;
    const float radius = std::fabs(ARadius);
    const int slices = std::abs(ASlices);
    if (slices < 4 || radius == 0.0f)
        return strips;
    const float pi = float(kPi);
    const float n = float(slices);
    strips.reserve(size_t(slices / 2));
    for (int i = 0; i < slices / 2; ++i) {
        const float v1 = float(2 * i + 2) * pi / n - pi / 2;
        const float v0 = float(2 * i) * pi / n - pi / 2;
        std::vector<TSphereVertex> strip;
        strip.reserve(size_t(2 * (slices + 1)));
        // The last column repeats the first one's position, but its s is 1 lower, so the texture
        // closes without running backwards across the seam.
        for (int t = 0; t <= slices; ++t) {
            const float w = 2.0f * pi * float(t) / n;
            // Matches the axes of SpherePoint: w = 0 is 90 east with s = 0.75, a quarter turn on
            // is longitude 0 with s = 0.5. From there s falls to -0.25, so the texture has to
            // repeat in s.
            const float s = 1.0f - float(t) / n - 0.25f;
            strip.push_back(TSphereVertex{s, float(2 * i + 2) / n, ACx + radius * std::cos(v1) * std::cos(w),
                                          ACy + radius * std::sin(v1), ACz + radius * std::cos(v1) * std::sin(w)});
            strip.push_back(TSphereVertex{s, float(2 * i) / n, ACx + radius * std::cos(v0) * std::cos(w),
                                          ACy + radius * std::sin(v0), ACz + radius * std::cos(v0) * std::sin(w)});
        }
        strips.push_back(std::move(strip));
    }
    return strips;
}

double SphericalCapArea(double D, double R)
{
    if (D <= 0 || R <= 0)
        return 0;
    // D is measured along the surface, so D / R is the cap's angle; beyond pi the cap is the whole
    // sphere. The squared half-angle sine equals (1 - cos) / 2 but keeps its precision for tiny
    // caps.
    const double theta = std::min(D / R, kPi);
    const double s = std::sin(theta / 2);
    return 4 * kPi * R * R * s * s;
}

// Adds up the signed areas of the triangles between the north pole and each edge. For the corners
// (0, 0), (0, 90) and (90, 0) only the equator edge counts, with 2 * atan2(1, 1) = pi / 2, an
// eighth of the sphere. Longitude differences need no wrapping, since only their sine and cosine
// are used.
double SphericalPolygonArea(const TLatLonPoints& APoints, double R)
{
    const size_t n = APoints.size();
    if (n < 3)
        return 0;
    double sum = 0;
    const TLatLon* prev = &APoints[n - 1];
    for (const TLatLon& p : APoints) {
        const double t = std::tan((kPi / 2 - p.Latitude * kDegToRad) / 2);
        const double tp = std::tan((kPi / 2 - prev->Latitude * kDegToRad) / 2);
        const double dLon = (p.Longitude - prev->Longitude) * kDegToRad;
        sum += 2 * std::atan2(t * tp * std::sin(dLon), t * tp * std::cos(dLon) + 1);
        prev = &p;
    }
    double s = std::fabs(sum);
    // An outline bounds two regions; whole spheres are taken off and the smaller region is
    // answered, whichever way the points run.
    s -= std::floor(s / (4 * kPi)) * 4 * kPi;
    if (s > 2 * kPi)
        s = 4 * kPi - s;
    return s * R * R;
}

// Twice the signed area of the triangle: positive when C lies left of the line from A to B.
double PlaneCross(const TPlanePoint& A, const TPlanePoint& B, const TPlanePoint& C)
{
    return (B.X - A.X) * (C.Y - A.Y) - (B.Y - A.Y) * (C.X - A.X);
}

// Expects a counter-clockwise triangle; points on its edges count as inside.
bool PointInTriangle(const TPlanePoint& P, const TPlanePoint& A, const TPlanePoint& B, const TPlanePoint& C)
{
    return PlaneCross(A, B, P) >= 0 && PlaneCross(B, C, P) >= 0 && PlaneCross(C, A, P) >= 0;
}

bool SameLatLonPoint(const TLatLon& A, const TLatLon& B)
{
    return std::fabs(A.Latitude - B.Latitude) < 1e-9 && std::fabs(A.Longitude - B.Longitude) < 1e-9;
}

// Fills AResult with nine doubles per triangle, three corners of X, Y, Z. An outline that cannot
// be filled leaves it empty, so callers can tell by its size.
void BuildSphericalPolygonMesh(std::vector<double>& AResult, const TLatLonPoints& APoints, double R,
                               double APieceDegrees)
{
    AResult.clear();

    // 1. Drop repeated points and a closing copy of the first point.
    TLatLonPoints pts;
    pts.reserve(APoints.size());
    for (const TLatLon& p : APoints)
        if (pts.empty() || !SameLatLonPoint(p, pts.back()))
            pts.push_back(p);
    while (pts.size() > 1 && SameLatLonPoint(pts.back(), pts.front()))
        pts.pop_back();

    // 2. At least three distinct points.
    int distinct = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j)
            seen = SameLatLonPoint(pts[i], pts[j]);
        if (!seen)
            ++distinct;
    }
    // Step 1 only compares neighbours, so an outline going back and forth between two places gets
    // this far and is stopped here.
    if (distinct <= 2)
        return;

    // 3. The centre: the direction of the sum of the unit vectors.
    std::vector<TVec3> vecs;
    vecs.reserve(pts.size());
    TVec3 sum;
    for (const TLatLon& p : pts) {
        const TVec3 v = LatLonToVec3(p);
        vecs.push_back(v);
        sum.X += v.X;
        sum.Y += v.Y;
        sum.Z += v.Z;
    }
    const double sumLen = Length(sum);
    // Points spread evenly round the sphere cancel out and leave no direction for a centre.
    if (sumLen < 1e-9)
        return;
    const TVec3 c{sum.X / sumLen, sum.Y / sumLen, sum.Z / sumLen};

    // 4. Every point within 85 degrees of the centre, or the gnomonic
    // projection below would stretch beyond use.
    for (const TVec3& v : vecs)
        if (Vec3Dot(v, c) < 0.0871557)
            return;

    // 5. Tangent basis at the centre.
    const double b = std::sqrt(c.Z * c.Z + c.X * c.X);
    // u points east and v north. At a pole east is undefined and b would divide by almost zero, so
    // the X axis is taken instead.
    const TVec3 u = (b < 1e-9) ? TVec3{1, 0, 0} : TVec3{c.Z / b, 0, -c.X / b};
    const TVec3 v = Cross(c, u);

    // 6. Gnomonic projection.
    std::vector<TPlanePoint> plane;
    plane.reserve(vecs.size());
    for (const TVec3& p : vecs) {
        // Step 4 keeps pc well above 0. This projection turns great circles into straight lines,
        // so the outline's edges stay straight and plane triangulation applies.
        const double pc = Vec3Dot(p, c);
        plane.push_back(TPlanePoint{Vec3Dot(p, u) / pc, Vec3Dot(p, v) / pc});
    }

    // 7. Counter-clockwise order.
    double area = 0;
    for (size_t i = 0; i < plane.size(); ++i) {
        const TPlanePoint& a = plane[i];
        const TPlanePoint& n = plane[(i + 1) % plane.size()];
        area += a.X * n.Y - n.X * a.Y;
    }
    // Indices into both plane and vecs, reversed when the outline runs clockwise: the ear test
    // takes a positive PlaneCross as a convex corner.
    std::vector<int> ring(plane.size());
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i] = int(area >= 0 ? i : ring.size() - 1 - i);

    // 8. Ear clipping; a walk without an ear cuts off the first corner, so the
    // loop always ends with n - 2 triangles.
    std::vector<std::array<int, 3>> triangles;
    while (ring.size() > 3) {
        const size_t m = ring.size();
        bool found = false;
        for (size_t i = 0; i < m && !found; ++i) {
            const int ip = ring[(i + m - 1) % m], ic = ring[i], in = ring[(i + 1) % m];
            // Skips hollow corners, and straight ones too, which would give a triangle without
            // area.
            if (PlaneCross(plane[ip], plane[ic], plane[in]) <= 0)
                continue;
            bool empty = true;
            for (int other : ring) {
                // The candidate's own corners lie on its edges and would otherwise always count as
                // inside.
                if (other == ip || other == ic || other == in)
                    continue;
                if (PointInTriangle(plane[other], plane[ip], plane[ic], plane[in])) {
                    empty = false;
                    break;
                }
            }
            if (empty) {
                triangles.push_back({ip, ic, in});
                ring.erase(ring.begin() + long(i));
                found = true;
            }
        }
        if (!found) {
            triangles.push_back({ring[m - 1], ring[0], ring[1]});
            ring.erase(ring.begin());
        }
    }
    triangles.push_back({ring[0], ring[1], ring[2]});

    // 9. Subdivision from the longest edge.
    double largest = 0;
    for (const auto& t : triangles)
        for (int e = 0; e < 3; ++e) {
            // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN.
            const double d = std::clamp(Vec3Dot(vecs[size_t(t[size_t(e)])], vecs[size_t(t[size_t((e + 1) % 3)])]),
                                        -1.0, 1.0);
            largest = std::max(largest, std::acos(d));
        }
    const double piece = std::max(APieceDegrees, 0.1) * kDegToRad;
    // One k for all triangles, so neighbours split their shared edge at the same points and no
    // gaps open. A longest edge of 10 degrees with pieces of 3 gives k = 4; the cap of 48 bounds
    // the mesh size, so pieces may then be longer than asked.
    const int k = std::clamp(int(std::ceil(largest / piece)), 1, 48);

    // 10, 11. k * k small triangles each, back on the sphere of radius R.
    AResult.reserve(triangles.size() * size_t(k * k) * 9);
    for (const auto& t : triangles) {
        const TPlanePoint& A = plane[size_t(t[0])];
        const TPlanePoint& B = plane[size_t(t[1])];
        const TPlanePoint& C = plane[size_t(t[2])];
        // Corner i steps from A towards B and j steps towards C, spaced evenly in the plane, then
        // scaled to length R, which undoes the projection.
        auto emitCorner = [&](int i, int j) {
            const double x = A.X + double(i) / k * (B.X - A.X) + double(j) / k * (C.X - A.X);
            const double y = A.Y + double(i) / k * (B.Y - A.Y) + double(j) / k * (C.Y - A.Y);
            TVec3 p{c.X + x * u.X + y * v.X, c.Y + x * u.Y + y * v.Y, c.Z + x * u.Z + y * v.Z};
            const double len = Length(p);
            AResult.push_back(p.X / len * R);
            AResult.push_back(p.Y / len * R);
            AResult.push_back(p.Z / len * R);
        };
        for (int i = 0; i < k; ++i)
            for (int j = 0; j <= k - 1 - i; ++j) {
                emitCorner(i, j);
                emitCorner(i + 1, j);
                emitCorner(i, j + 1);
                // The upside-down triangle beside the upright one; the last cell of each row has
                // none. With k = 4 that makes 10 + 6 = 16.
                if (i + j < k - 1) {
                    emitCorner(i + 1, j);
                    emitCorner(i + 1, j + 1);
                    emitCorner(i, j + 1);
                }
            }
    }
}

double MapScaleDenominator(double APixelsPerRadian, double APixelsPerInch)
{
    if (APixelsPerRadian <= 0 || APixelsPerInch <= 0)
        return 0;
    // Metres of ground per pixel over metres of screen per pixel: 1000 pixels per radian at 96 per
    // inch give about 24.08 million.
    return 6371009.64 / APixelsPerRadian / (0.0254 / APixelsPerInch);
}

double RoundToSignificant(double AValue, int ADigits)
{
    if (AValue <= 0 || ADigits < 1)
        return AValue;
    // The value of the last digit kept: 24079406 with 2 digits has step 1000000 and gives
    // 24000000. With the default rounding mode ties go to the even digit, so 2500 with 1 digit
    // gives 2000.
    const double step = std::pow(10.0, std::floor(std::log10(AValue)) - ADigits + 1);
    return std::nearbyint(AValue / step) * step;
}

QString Format3Digits(double AValue)
{
    return Format(u"%.3d", {qint64(std::nearbyint(AValue))});
}

namespace {
// Asks for the keys held at this moment rather than those of the last event handled. Before the
// application object exists the answer is false as well.
bool ModifierDown(Qt::KeyboardModifier AModifier)
{
    // Only a GUI application knows the keyboard; a console one has no keys down.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::queryKeyboardModifiers() & AModifier;
}
} // namespace

bool CtrlKeyDown()
{
    return ModifierDown(Qt::ControlModifier);
}

bool ShiftKeyDown()
{
    return ModifierDown(Qt::ShiftModifier);
}

bool AltKeyDown()
{
    return ModifierDown(Qt::AltModifier);
}
