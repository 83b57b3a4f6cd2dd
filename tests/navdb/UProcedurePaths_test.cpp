// Procedure paths: the geometry of each kind of leg checked against
// GeographicLib's geodesics on the same sphere, the cutting into sequences,
// segments, the fixes with their procedures and altitudes, display names and
// the selection of the legs that serve a runway.
#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>
#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "common/TestSupport.h"
#include "navdb/UProcedurePaths.h"

namespace {

// Stands for a number that was not given: a coordinate in Leg, or the distance or minutes of a
// hold in CheckHold. NaN is unequal even to itself, so it has to be tested with std::isnan and not
// with ==.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Flattening 0 makes the ellipsoid a sphere, and the radius is the one the path code uses, so
// GeographicLib's results come in the same unit, nautical miles. The static local is built at the
// first call and then shared by the helpers below.
const GeographicLib::Geodesic& Sphere()
{
    static const GeographicLib::Geodesic sphere(ProcedureEarthRadius, 0);
    return sphere;
}

double Dist(const TProcedurePoint& A, const TProcedurePoint& B)
{
    double s12 = 0;
    Sphere().Inverse(A.Lat, A.Lon, B.Lat, B.Lon, s12);
    return s12;
}

// Initial bearing A to B, 0 up to 360.
double Brg(const TProcedurePoint& A, const TProcedurePoint& B)
{
    // This overload of Inverse also yields the azimuth at B, which is not used here. GeographicLib
    // gives azimuths from -180 to 180, so a western bearing such as -90 is turned into 270.
    double s12 = 0, azi1 = 0, azi2 = 0;
    Sphere().Inverse(A.Lat, A.Lon, B.Lat, B.Lon, s12, azi1, azi2);
    return azi1 < 0 ? azi1 + 360 : azi1;
}

// Expected positions in these tests come from here and not from GreatCirclePoint, so an error in
// the path code's own routines cannot hide by appearing on both sides of a comparison.
TProcedurePoint Dest(const TProcedurePoint& A, double ABearing, double ADistance)
{
    TProcedurePoint r;
    Sphere().Direct(A.Lat, A.Lon, ABearing, ADistance, r.Lat, r.Lon);
    return r;
}

// Difference of two bearings, -180 up to 180.
double AngleDiff(double A, double B)
{
    // fmod keeps the sign of its first operand and leaves a value strictly between -360 and 360,
    // so one correction is enough: 350 against 10 gives 340 and then -20, 10 against 350 gives
    // -340 and then 20. Exactly -180 becomes 180.
    double d = std::fmod(A - B, 360.0);
    if (d > 180)
        d -= 360;
    if (d <= -180)
        d += 360;
    return d;
}

// Signed distance of X from the great circle through A towards B: positive
// on the right.
double CrossTrack(const TProcedurePoint& A, const TProcedurePoint& B, const TProcedurePoint& X)
{
    // Dividing by the radius gives the angle at the earth's centre. The right spherical triangle
    // then yields sin(cross track) = sin(distance) * sin(angle between the two bearings at A),
    // which is scaled back to nautical miles.
    const double d13 = Dist(A, X) / ProcedureEarthRadius;
    const double t = (Brg(A, X) - Brg(A, B)) * M_PI / 180;
    return std::asin(std::sin(d13) * std::sin(t)) * ProcedureEarthRadius;
}

// Distance of X along the great circle through A towards B.
double AlongTrack(const TProcedurePoint& A, const TProcedurePoint& B, const TProcedurePoint& X)
{
    const double d13 = Dist(A, X) / ProcedureEarthRadius;
    const double xt = CrossTrack(A, B, X) / ProcedureEarthRadius;
    // In the same triangle cos(distance) = cos(along) * cos(cross). When X lies abeam A the
    // quotient is about 1, and rounding may push it just above; acos would then return NaN, hence
    // the clamp.
    const double at = std::acos(std::clamp(std::cos(d13) / std::cos(xt), -1.0, 1.0)) * ProcedureEarthRadius;
    // acos cannot tell ahead from behind, so the sign comes from the bearings: X is behind A when
    // its bearing differs from the track by more than 90 degrees.
    return std::cos((Brg(A, X) - Brg(A, B)) * M_PI / 180) < 0 ? -at : at;
}

TProcedurePoint Pt(double ALat, double ALon)
{
    return MakeProcedurePoint(ALat, ALon);
}

// A leg of path terminator APathTerm; with a fix position when both numbers
// are given.
TProcedureLeg Leg(const QString& APathTerm, const QString& AFix = QString(), double ALat = NaN,
                  double ALon = NaN)
{
    TProcedureLeg leg;
    leg.PathTerm = APathTerm;
    leg.Fix = AFix;
    leg.Lat = ALat;
    leg.Lon = ALon;
    // One missing coordinate is enough to leave the leg without a fix. Leg("TF", "LOST") thus has
    // a fix name but no position, a combination the tests use on purpose.
    leg.HasFix = !std::isnan(ALat) && !std::isnan(ALon);
    return leg;
}

TProcedureLeg Leg(const QString& APathTerm, const QString& AFix, const TProcedurePoint& P)
{
    return Leg(APathTerm, AFix, P.Lat, P.Lon);
}

// Both course fields get the same value, so tests using this helper cannot tell which one the path
// code reads. The store test at the end can: its legs carry 282 and 270, and the dashes must
// follow 270.
TProcedureLeg WithCourse(TProcedureLeg ALeg, double ACourse)
{
    ALeg.Course = ACourse;
    ALeg.CourseMag = ACourse;
    return ALeg;
}

// The leg is taken by value and returned, as in WithCourse and WithAlt, so the helpers can be
// nested around a Leg call without changing a leg the test still holds.
TProcedureLeg WithArc(TProcedureLeg ALeg, const TProcedurePoint& ACentre, QChar ATurn)
{
    ALeg.HasCenter = true;
    ALeg.CenterLat = ACentre.Lat;
    ALeg.CenterLon = ACentre.Lon;
    ALeg.Turn = ATurn;
    return ALeg;
}

TProcedureLeg WithAlt(TProcedureLeg ALeg, QChar ADesc, const QString& AAlt1, const QString& AAlt2 = QString())
{
    ALeg.AltDesc = ADesc;
    ALeg.Alt1 = AAlt1;
    ALeg.Alt2 = AAlt2;
    return ALeg;
}

// The legs as one route of a procedure: identity filled in, sequence
// numbers 10, 20, 30...
std::vector<TProcedureLeg> Route(std::vector<TProcedureLeg> ALegs, TProcedureKind AKind = pkApproach,
                                 const QString& AIdent = QStringLiteral("I27L"),
                                 const QString& ATransition = QString(), QChar ARouteType = u'I',
                                 const QString& AAirport = QStringLiteral("KTST"))
{
    // The numbers have to rise within a route, because a number that does not rise starts a new
    // sequence without a current point. Each call starts at 10 again, so routes put together with
    // Join also differ in their numbers where they meet.
    int seq = 10;
    for (TProcedureLeg& leg : ALegs) {
        leg.Airport = AAirport;
        leg.Kind = AKind;
        leg.Ident = AIdent;
        leg.Transition = ATransition;
        leg.RouteType = ARouteType;
        leg.Seq = seq;
        seq += 10;
    }
    return ALegs;
}

std::vector<TProcedureLeg> Join(std::vector<TProcedureLeg> A, const std::vector<TProcedureLeg>& B)
{
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

struct TBuilt
{
    std::vector<TProcedurePath> Paths;
    std::vector<TProcedureFix> Fixes;
};

// Starts from empty lists on each call, so the counts in a test belong to that one build. Without
// a second argument the runway end function is empty, and a departure's runway end counts as
// unknown.
TBuilt Build(const std::vector<TProcedureLeg>& ALegs, const TRunwayEndFunc& ARunwayEnd = TRunwayEndFunc())
{
    TBuilt b;
    BuildProcedurePaths(ALegs, ARunwayEnd, b.Paths, b.Fixes);
    return b;
}

// Compares by distance on the sphere and not by coordinates, so longitudes 180 and -180 count as
// the same place and a longitude error near a pole is not overrated. The default 1e-6 NM is about
// 2 mm.
void ExpectNear(const TProcedurePoint& A, const TProcedurePoint& B, double ANM = 1e-6)
{
    EXPECT_LT(Dist(A, B), ANM) << A.Lat << "," << A.Lon << " vs " << B.Lat << "," << B.Lon;
}

// Places the tests run at: mid-latitude, on the antimeridian, near a pole.
const TProcedurePoint Places[] = {Pt(40.5, -75.25), Pt(-17.75, 180), Pt(78.2, 15.5)};

} // namespace

// ---------------------------------------------------------------------------
// Spherical routines

TEST(ProcedurePaths, SphericalRoutinesAgreeWithGeodesicsOnTheSphere)
{
    // The pairs cover a plain case, the antimeridian crossed in both directions, a long route
    // between hemispheres, a path over the pole (89.5 north on opposite meridians, 1 degree apart)
    // and a very short distance.
    struct
    {
        TProcedurePoint A, B;
    } const cases[] = {
        {Pt(40, -75), Pt(41, -74)},   {Pt(10, 179.5), Pt(10.2, -179.3)}, {Pt(-33.9, 151.2), Pt(51.5, -0.45)},
        {Pt(89.5, 0), Pt(89.5, 180)}, {Pt(0, 0), Pt(0, 0.0001)},         {Pt(-10, -179.9), Pt(-10, 179.9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.A.Lat << "," << c.A.Lon << " -> " << c.B.Lat << "," << c.B.Lon);
        const double d = GreatCircleDistance(c.A.Lat, c.A.Lon, c.B.Lat, c.B.Lon);
        // The tolerance has a fixed part for short distances and a relative part for long ones: at
        // 10000 NM the latter adds 1e-8 NM for rounding.
        EXPECT_NEAR(d, Dist(c.A, c.B), 1e-6 + 1e-12 * d);
        const double b = GreatCircleBearing(c.A.Lat, c.A.Lon, c.B.Lat, c.B.Lon);
        EXPECT_GE(b, 0);
        EXPECT_LT(b, 360);
        // The bearings go through AngleDiff because a value just below 360 and one just above 0
        // are nearly the same direction, while their plain difference is almost 360.
        EXPECT_NEAR(AngleDiff(b, Brg(c.A, c.B)), 0, 1e-7);
        for (double dist : {0.5, 30.0, 1000.0}) {
            const TProcedurePoint p = GreatCirclePoint(c.A.Lat, c.A.Lon, b, dist);
            ExpectNear(p, Dest(c.A, b, dist));
            EXPECT_GT(p.Lon, -180);
            EXPECT_LE(p.Lon, 180);
        }
    }
    // Longitudes are brought into (-180, 180]: -180 itself becomes 180.
    EXPECT_EQ(GreatCirclePoint(10, -180, 90, 0).Lon, 180);
    // The distance is the radius times 0.2 degrees in radians, since 60 / 10800 is 1 / 180. Going
    // east along the equator from 179.9 gives 180.1, which has to come back as -179.9.
    EXPECT_NEAR(GreatCirclePoint(0, 179.9, 90, 0.2 * 60.0 * ProcedureEarthRadius * M_PI / 10800).Lon, -179.9,
                1e-9);
}

// ---------------------------------------------------------------------------
// Straight legs

TEST(ProcedurePaths, StraightLegsGetAVertexEvery30NMAlongTheGreatCircle)
{
    for (const TProcedurePoint& start : Places) {
        for (double course : {0.0, 90.0, 211.5}) {
            SCOPED_TRACE(testing::Message() << start.Lat << "," << start.Lon << " course " << course);
            // 65 NM needs three pieces to stay within 30 NM each, so the leg has four vertices
            // 21.67 NM apart. The 20 NM leg that follows fits in one piece and has just its two
            // ends.
            const TProcedurePoint a = Dest(start, course, 65);
            const TProcedurePoint b = Dest(a, course, 20);
            const TBuilt built = Build(Route(
                {Leg("IF", "START", start), Leg("TF", "AAA", a), Leg("CF", "BBB", b), Leg("DF", "BBB", b)}));
            ASSERT_EQ(built.Paths.size(), 2u); // the DF to the same fix adds no path
            const auto& p65 = built.Paths[0].Points;
            ASSERT_EQ(p65.size(), 4u);
            const double bearing = Brg(start, a);
            for (std::size_t k = 0; k < p65.size(); ++k) {
                EXPECT_NEAR(Dist(start, p65[k]), 65.0 * k / 3, 1e-6);
                // The first vertex is the start itself, and there is no meaningful bearing from a
                // point to itself, so only its distance is checked.
                if (k == 0)
                    continue;
                EXPECT_NEAR(AngleDiff(Brg(start, p65[k]), bearing), 0, 1e-6);
                EXPECT_GT(p65[k].Lon, -180);
                EXPECT_LE(p65[k].Lon, 180);
            }
            // Compared exactly, not within a tolerance: the end vertices carry the coordinates
            // given with the fixes, so that neighbouring legs meet in the very same point.
            EXPECT_EQ(p65.front().Lat, start.Lat);
            EXPECT_EQ(p65.back().Lon, a.Lon);
            const auto& p20 = built.Paths[1].Points;
            ASSERT_EQ(p20.size(), 2u);
            EXPECT_NEAR(Dist(p20[0], p20[1]), 20, 1e-6);
        }
    }
}

// The fixes lie 1.2 degrees of longitude apart across the 180 meridian. A path interpolated on
// plain longitudes would go round the other side of the earth.
TEST(ProcedurePaths, StraightLegAcrossTheAntimeridianTakesTheShortWay)
{
    const TProcedurePoint a = Pt(10, 179.5);
    const TProcedurePoint b = Pt(10.2, -179.3);
    const double d = Dist(a, b); // about 71 NM: three pieces
    const TBuilt built = Build(Route({Leg("IF", "WEST", a), Leg("TF", "EAST", b)}));
    ASSERT_EQ(built.Paths.size(), 1u);
    const auto& pts = built.Paths[0].Points;
    // 71 NM over 30 is 2.4, rounded up to three pieces, and the number of vertices is one more
    // than that.
    ASSERT_EQ(pts.size(), static_cast<std::size_t>(std::ceil(d / 30)) + 1);
    for (std::size_t k = 1; k < pts.size(); ++k)
        EXPECT_NEAR(Dist(pts[k - 1], pts[k]), d / (pts.size() - 1), 1e-6);
    // The steps are about 0.4 degrees of longitude: 179.5, 179.9, then 180.3, which is written as
    // -179.7. The sign therefore changes between the second and the third vertex.
    EXPECT_GT(pts[1].Lon, 179.5);
    EXPECT_LT(pts[2].Lon, 0);
}

TEST(ProcedurePaths, LegsWithoutAFixOrTooShortDrawNothing)
{
    const TProcedurePoint a = Pt(40, -75);
    const TProcedurePoint b = Dest(a, 45, 10);
    const TProcedurePoint c = Dest(b, 45, 10);
    // Legs of the fix-ending groups without a fix keep the current point.
    TProcedureLeg rfNoFix = WithArc(Leg("RF", "ARC"), b, u'R');
    // Traced through: the first TF only sets the current point, the legs without a position change
    // nothing, BBB draws the first line from a, NEAR is too close to draw and CCC draws the
    // second. The RF has a centre but no end position, so it is passed over as well.
    const TBuilt built = Build(Route({Leg("TF", "AAA", a), // no current point yet
                                      Leg("IF", "NOPOS"), Leg("IF", "AAA", a), Leg("TF", "LOST"), Leg("CF"),
                                      Leg("DF", "X"), rfNoFix, Leg("HF", "HLD"), Leg("TF", "BBB", b),
                                      Leg("TF", "NEAR", Dest(b, 45, 0.005)), Leg("TF", "CCC", c)}));
    ASSERT_EQ(built.Paths.size(), 2u);
    ExpectNear(built.Paths[0].Points.front(), a);
    ExpectNear(built.Paths[0].Points.back(), b);
    // The 0.005 NM line was dropped, yet it moved the current point.
    ExpectNear(built.Paths[1].Points.front(), Dest(b, 45, 0.005));
    ExpectNear(built.Paths[1].Points.back(), c);
    // Fixes without a position are not listed.
    ASSERT_EQ(built.Fixes.size(), 4u);
    // AAA is named by two legs and listed once, in the place of its first appearance. NEAR is
    // listed although its line was too short to draw, so drawing and listing a fix are
    // independent.
    EXPECT_EQ(built.Fixes[0].Fix, "AAA");
    EXPECT_EQ(built.Fixes[1].Fix, "BBB");
    EXPECT_EQ(built.Fixes[2].Fix, "NEAR");
    EXPECT_EQ(built.Fixes[3].Fix, "CCC");
}

// ---------------------------------------------------------------------------
// Arcs

namespace {

// One arc about a centre, given in polar form so that the same case can be laid out at any of the
// places. The sweep is positive clockwise, to the right, and negative to the left.
struct TArcCase
{
    double From, To; // bearings from the centre
    double R1, R2;   // radii at the start and the end
    QChar Turn;
    double Sweep; // expected signed sweep
    // The sweep divided by 5 degrees and rounded up gives the pieces, at least two, and the
    // vertices are one more: 179 degrees make 36 pieces and 37 points, 4 degrees make 2 pieces and
    // 3 points.
    std::size_t PointCount;
};

void CheckArc(const TProcedurePoint& O, const TArcCase& c, const QString& APathTerm)
{
    SCOPED_TRACE(testing::Message() << APathTerm.toStdString() << " at " << O.Lat << "," << O.Lon << " from "
                                    << c.From << " to " << c.To << " turn " << char(c.Turn.unicode()));
    const TProcedurePoint start = Dest(O, c.From, c.R1);
    const TProcedurePoint end = Dest(O, c.To, c.R2);
    const TBuilt built =
        Build(Route({Leg("IF", "ARCST", start), WithArc(Leg(APathTerm, "ARCEN", end), O, c.Turn),
                     Leg("TF", "AFTER", Dest(end, 0, 5))}));
    // Three legs but two paths: the IF only sets the start, the arc is the first path and the TF
    // the second.
    ASSERT_EQ(built.Paths.size(), 2u);
    const auto& pts = built.Paths[0].Points;
    ASSERT_EQ(pts.size(), c.PointCount);
    EXPECT_EQ(pts.front().Lat, start.Lat);
    EXPECT_EQ(pts.back().Lat, end.Lat);
    EXPECT_EQ(pts.back().Lon, end.Lon);
    // n is the number of pieces, by which radius and bearing are interpolated below. For the case
    // from 200 to 290 with radii 8 and 12, n is 18, and vertex 9 is expected 10 NM from the centre
    // at bearing 245.
    const std::size_t n = pts.size() - 1;
    for (std::size_t k = 0; k <= n; ++k) {
        // The radius about the centre changes linearly from R1 to R2, the
        // bearing in equal steps in the turn's direction.
        EXPECT_NEAR(Dist(O, pts[k]), c.R1 + (c.R2 - c.R1) * k / n, 1e-6) << k;
        EXPECT_NEAR(AngleDiff(Brg(O, pts[k]), c.From + c.Sweep * k / n), 0, 1e-6) << k;
        // The two ends are the fixes' own coordinates and keep the longitude Dest returned. Only
        // the vertices in between are computed by the path code, so only they have to obey its
        // longitude range.
        if (k > 0 && k < n) {
            EXPECT_GT(pts[k].Lon, -180);
            EXPECT_LE(pts[k].Lon, 180);
        }
    }
    // The next leg starts at the arc's end.
    ExpectNear(built.Paths[1].Points.front(), end);
}

} // namespace

// The turn letter decides which way round the arc goes, not just its sign: from 350 to 10 is 20
// degrees through north without a direction but 340 degrees to the left. From 0 to 181 the shorter
// way is 179 degrees to the left.
TEST(ProcedurePaths, ArcsKeepTheirRadiusAboutTheCentreAndTurnAsTold)
{
    const TArcCase cases[] = {
        {10, 100, 4, 4, u'R', 90, 19},   // a quarter circle: 18 pieces of 5 degrees
        {100, 10, 4, 4, u'L', -90, 19},  //
        {30, 34, 6, 6, u'R', 4, 3},      // a small turn still has two pieces
        {350, 10, 5, 5, u' ', 20, 5},    // no direction: the short way, through north
        {350, 10, 5, 5, u'L', -340, 69}, // left: the long way round
        {10, 350, 5, 5, u'R', 340, 69},  //
        {200, 290, 8, 12, u'R', 90, 19}, // the radius grows along the arc
        {0, 181, 3, 3, u'X', -179, 37},  // an unknown direction takes the short way
    };
    for (const TProcedurePoint& O : Places)
        for (const TArcCase& c : cases)
            CheckArc(O, c, QStringLiteral("RF"));
    // A DME arc about its recommended navaid is drawn the same way.
    CheckArc(Places[0], {270, 0, 12, 12, u'R', 90, 19}, QStringLiteral("AF"));
}

// An arc needs a centre, a radius at both ends and a sweep other than zero. Where one of these is
// missing the leg is still drawn, as a straight line to its fix, so the route has no gap.
TEST(ProcedurePaths, ArcsWithoutACentreOrTurnBecomeLines)
{
    const TProcedurePoint O = Pt(40, -75);
    const TProcedurePoint start = Dest(O, 20, 5);
    struct
    {
        const char* What;
        TProcedureLeg Arc;
    } const cases[] = {
        {"no centre", Leg("RF", "END", Dest(O, 110, 5))},
        {"end on the start bearing, right", WithArc(Leg("RF", "END", Dest(O, 20, 7)), O, u'R')},
        {"end on the start bearing, left", WithArc(Leg("RF", "END", Dest(O, 20, 7)), O, u'L')},
        {"centre on the start", WithArc(Leg("RF", "END", Dest(O, 110, 5)), start, u'R')},
        {"centre on the end", WithArc(Leg("AF", "END", Dest(O, 110, 5)), Dest(O, 110, 5), u'L')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const TBuilt built = Build(Route({Leg("IF", "START", start), c.Arc}));
        ASSERT_EQ(built.Paths.size(), 1u);
        const auto& pts = built.Paths[0].Points;
        // The line from bearing 20 to bearing 110 at 5 NM is a chord of about 7 NM, well below 30,
        // so it has only its ends. An arc over the same 90 degrees would have 19 points.
        ASSERT_EQ(pts.size(), 2u);
        ExpectNear(pts[0], start);
        ExpectNear(pts[1], MakeProcedurePoint(c.Arc.Lat, c.Arc.Lon));
    }
}

// ---------------------------------------------------------------------------
// Holds

namespace {

// Lays out one hold and checks its racetrack vertex by vertex, then as a whole by its extent along
// and across the inbound course. AExpectedLength is the length of the inbound leg that should
// follow from ADistance and AMinutes.
void CheckHold(const TProcedurePoint& P, double ACourse, QChar ATurn, double ADistance, double AMinutes,
               double AExpectedLength, const QString& APathTerm)
{
    SCOPED_TRACE(testing::Message() << APathTerm.toStdString() << " at " << P.Lat << "," << P.Lon
                                    << " course " << ACourse << " turn " << char(ATurn.unicode())
                                    << " length " << AExpectedLength);
    TProcedureLeg hold = WithCourse(Leg(APathTerm, "HOLDX", P), ACourse);
    hold.Turn = ATurn;
    hold.Distance = ADistance;
    hold.Minutes = AMinutes;
    // The hold is drawn without a current point too: only the racetrack.
    const TBuilt built = Build(Route({hold, Leg("TF", "NEXT", Dest(P, ACourse, 10))}, pkArrival, "ARR1"));
    ASSERT_EQ(built.Paths.size(), 2u);
    const auto& pts = built.Paths[0].Points;
    EXPECT_EQ(built.Paths[0].Segment, psRoute);
    // The order of the vertices is fixed: 0 is the start Q of the inbound leg, 1 the fix, 2 to 13
    // the turn at the fix, 14 the end of the outbound leg and 15 to 26 the turn back to Q.
    ASSERT_EQ(pts.size(), 27u);

    // Only L turns left; a blank, like R, turns right. The side is the angle to add to the course
    // to point at the middle of the turns.
    const double side = ATurn == u'L' ? -90 : 90;
    const TProcedurePoint q = pts[0];
    // The inbound leg: from Q along the course to the fix.
    EXPECT_EQ(pts[1].Lat, P.Lat);
    EXPECT_EQ(pts[1].Lon, P.Lon);
    EXPECT_NEAR(Dist(P, q), AExpectedLength, 1e-6);
    // The inbound course leads towards the fix, so Q lies on the reverse bearing. The sum may
    // exceed 360, as 273 + 180 = 453 does; AngleDiff folds it back to 93.
    EXPECT_NEAR(AngleDiff(Brg(P, q), ACourse + 180), 0, 1e-6);
    // The turn at the fix: a half circle of 1 NM about a point abeam the fix.
    const TProcedurePoint a = Dest(P, ACourse + side, 1);
    for (int k = 2; k <= 13; ++k)
        EXPECT_NEAR(Dist(a, pts[k]), 1, 1e-6) << k;
    // The tolerance is wider here, about 9 m, because a bearing taken at the fix is not quite the
    // same direction at the turn's centre 1 NM away, and the difference grows towards the poles.
    EXPECT_NEAR(Dist(pts[13], Dest(P, ACourse + side, 2)), 0, 5e-3);
    // The outbound leg ends 2 NM abeam Q; the turn back ends at Q.
    EXPECT_NEAR(Dist(q, pts[14]), 2, 1e-6);
    EXPECT_NEAR(AngleDiff(Brg(q, pts[14]), ACourse + side), 0, 1e-6);
    const TProcedurePoint cq = Dest(q, ACourse + side, 1);
    for (int k = 15; k <= 26; ++k)
        EXPECT_NEAR(Dist(cq, pts[k]), 1, 1e-6) << k;
    // The racetrack has to come back to Q, but only within the wider tolerance: the last vertex is
    // not required to be an exact copy of the first.
    EXPECT_LT(Dist(pts[26], q), 5e-3);
    // The racetrack lies on the turn's side of the inbound course: 2 NM wide,
    // reaching 1 NM beyond the fix and 1 NM before Q.
    double minXt = 0, maxXt = 0, minAt = 0, maxAt = 0;
    for (const TProcedurePoint& p : pts) {
        // The sign is flipped for left turns so that the turn's side is positive in either case
        // and the limits below serve both.
        const double xt = CrossTrack(q, P, p) * (side > 0 ? 1 : -1);
        const double at = AlongTrack(q, P, p);
        minXt = std::min(minXt, xt);
        maxXt = std::max(maxXt, xt);
        minAt = std::min(minAt, at);
        maxAt = std::max(maxAt, at);
    }
    // (The far turn is laid out with the course at the fix, so towards the
    // poles the meridians' convergence shifts it by some metres.)
    EXPECT_GT(minXt, -5e-3);
    EXPECT_NEAR(maxXt, 2, 1e-2);
    EXPECT_NEAR(minAt, -1, 1e-2);
    // With an inbound leg of 5 NM the racetrack extends from -1 to 6 NM along the course, the
    // radius of a turn being added at each end.
    EXPECT_NEAR(maxAt, AExpectedLength + 1, 1e-2);
    // The hold leaves the current point at its fix.
    ExpectNear(built.Paths[1].Points.front(), P);
}

} // namespace

// The length is the distance if that is above zero, otherwise 3 NM for each minute if the time is
// above zero, otherwise 4 NM. Zero, negative and NaN values count as not given.
TEST(ProcedurePaths, HoldsAreRacetracksOfTheirLengthOnTheTurnSide)
{
    for (const TProcedurePoint& P : Places) {
        CheckHold(P, 273, u'R', 5, NaN, 5, "HM");
        CheckHold(P, 273, u'L', 5, 2, 5, "HF");     // distance before time
        CheckHold(P, 45, u' ', NaN, 1.0, 3, "HA");  // 1 minute: 3 NM
        CheckHold(P, 180, u'L', 0, 1.5, 4.5, "HM"); // distance 0 is not given
        CheckHold(P, 0, u'R', NaN, NaN, 4, "HF");   // neither: 4 NM
        CheckHold(P, 359.5, u'R', -2, -1, 4, "HF");
    }
}

// A hold has two parts with different needs: the line needs a current point and a fix, the
// racetrack a fix and a course. Without a course only the 12 NM line remains.
TEST(ProcedurePaths, HoldDrawsTheLineToItsFixFirstAndNothingWithoutACourse)
{
    const TProcedurePoint a = Pt(40, -75);
    const TProcedurePoint p = Dest(a, 90, 12);
    TProcedureLeg hold = Leg("HM", "HOLDX", p);
    const TBuilt noCourse = Build(Route({Leg("IF", "AAA", a), hold}));
    ASSERT_EQ(noCourse.Paths.size(), 1u);
    EXPECT_EQ(noCourse.Paths[0].Points.size(), 2u);

    const TBuilt withCourse = Build(Route({Leg("IF", "AAA", a), WithCourse(hold, 270)}));
    ASSERT_EQ(withCourse.Paths.size(), 2u);
    EXPECT_EQ(withCourse.Paths[0].Points.size(), 2u);
    ExpectNear(withCourse.Paths[0].Points.back(), p);
    EXPECT_EQ(withCourse.Paths[1].Points.size(), 27u);
}

// ---------------------------------------------------------------------------
// Course dashes

namespace {

// Checks the four dashes of a course leg, which are four separate paths of two points each,
// starting at index AFirst. They are marked psOpen whatever segment the route is in.
void ExpectDashes(const std::vector<TProcedurePath>& APaths, std::size_t AFirst, const TProcedurePoint& AFrom,
                  double ACourse)
{
    // A failed ASSERT leaves this helper only, and the calling test goes on. Here it keeps the
    // loop from reading beyond the end of the list.
    ASSERT_GE(APaths.size(), AFirst + 4);
    // Dashes of 0.5 NM with gaps of 0.3 NM, so each starts 0.8 NM after the one before. The last
    // ends at 2.9 NM, while the next leg goes on from 3 NM.
    const double ends[4][2] = {{0, 0.5}, {0.8, 1.3}, {1.6, 2.1}, {2.4, 2.9}};
    for (int i = 0; i < 4; ++i) {
        const TProcedurePath& dash = APaths[AFirst + i];
        EXPECT_EQ(dash.Segment, psOpen);
        ASSERT_EQ(dash.Points.size(), 2u);
        ExpectNear(dash.Points[0], Dest(AFrom, ACourse, ends[i][0]));
        ExpectNear(dash.Points[1], Dest(AFrom, ACourse, ends[i][1]));
    }
}

} // namespace

// Without a fix before its first leg, a departure takes its start from the runway end function.
// The VA leg then has a current point to dash from, and the DF leg a point to begin its line at.
TEST(ProcedurePaths, DepartureFromAKnownRunwayEndDashesItsCourseLeg)
{
    const TProcedurePoint rwy = Pt(-17.76, 179.999); // just west of the antimeridian
    const TProcedurePoint df = Dest(rwy, 120, 15);
    // The lambda writes its arguments here, to show that it is asked with the airport and the
    // transition just as the legs have them.
    QString askedAirport, askedTransition;
    const TRunwayEndFunc runwayEnd = [&](const QString& AAirport, const QString& ATransition, double& ALat,
                                         double& ALon) {
        askedAirport = AAirport;
        askedTransition = ATransition;
        ALat = rwy.Lat;
        ALon = rwy.Lon;
        return true;
    };
    const auto legs = Route({WithCourse(Leg("VA"), 95), Leg("DF", "DFFIX", df)}, pkDeparture, "DEP1", "RW27L",
                            u'5', "NFFN");
    const TBuilt built = Build(legs, runwayEnd);
    EXPECT_EQ(askedAirport, "NFFN");
    EXPECT_EQ(askedTransition, "RW27L");
    ASSERT_EQ(built.Paths.size(), 5u);
    ExpectDashes(built.Paths, 0, rwy, 95);
    // From 179.999 the last dash ends 2.9 NM further east, about 0.05 degrees of longitude, which
    // is 180.05 and has to be written as -179.95.
    EXPECT_GT(built.Paths[3].Points[1].Lon, -180);
    EXPECT_LT(built.Paths[3].Points[1].Lon, -179); // the dashes cross the antimeridian
    // The DF leg starts 3 NM out along the course.
    const TProcedurePath& line = built.Paths[4];
    EXPECT_EQ(line.Segment, psRoute);
    ExpectNear(line.Points.front(), Dest(rwy, 95, 3));
    ExpectNear(line.Points.back(), df);
    for (const TProcedurePath& p : built.Paths) {
        EXPECT_EQ(p.Ident, "DEP1");
        EXPECT_EQ(p.Name, "DEP1");
        EXPECT_EQ(p.Transition, "RW27L");
        EXPECT_EQ(p.Kind, pkDeparture);
        EXPECT_EQ(p.Airport, "NFFN");
    }
}

// A runway end is unknown when no function was given or when it returns false. The VA leg then has
// nowhere to start and is left out, the DF leg only sets the current point, and the TF leg draws
// the single line.
TEST(ProcedurePaths, DepartureFromAnUnknownRunwayEndStartsAtItsFirstFix)
{
    const TProcedurePoint df = Pt(33, -117);
    const TProcedurePoint next = Dest(df, 10, 8);
    const auto legs = Route({WithCourse(Leg("VA"), 95), Leg("DF", "DFFIX", df), Leg("TF", "NEXT", next)},
                            pkDeparture, "DEP1", "rw27l");
    int asked = 0;
    const TRunwayEndFunc unknown = [&](const QString&, const QString&, double&, double&) {
        ++asked;
        return false;
    };
    // The list holds copies of the functions, but the copied lambda still counts in the same
    // variable, as it captured it by reference. The empty function adds nothing, so one call is
    // expected in the end.
    for (const TRunwayEndFunc& f : {TRunwayEndFunc(), unknown}) {
        const TBuilt built = Build(legs, f);
        ASSERT_EQ(built.Paths.size(), 1u);
        ExpectNear(built.Paths[0].Points.front(), df);
        ExpectNear(built.Paths[0].Points.back(), next);
    }
    EXPECT_EQ(asked, 1); // "rw" in any case is a runway transition
    // Arrivals and routes not from a runway never ask.
    Build(Route({WithCourse(Leg("VA"), 95)}, pkArrival, "ARR1", "RW27L"), unknown);
    // Neither route calls the function: the first is an arrival although its transition names a
    // runway, the second a departure whose transition does not. Both conditions have to be met.
    Build(Route({WithCourse(Leg("VA"), 95)}, pkDeparture, "DEP1", "ABCDE"), unknown);
    EXPECT_EQ(asked, 1);
}

TEST(ProcedurePaths, CourseLegsOfEveryKindDashFromTheCurrentPoint)
{
    const TProcedurePoint a = Pt(51.4, -0.45);
    const TProcedurePoint f = Dest(a, 200, 6);
    // Legs from a fix: a line to the fix, then the dashes from it.
    for (const char* pt : {"FA", "FC", "FD", "FM", "PI"}) {
        SCOPED_TRACE(pt);
        const TBuilt built =
            Build(Route({Leg("IF", "AAA", a), WithCourse(Leg(pt, "FFF", f), 311), Leg("TF", "AAA", a)}));
        // Six paths: the line to the fix, four dashes and the line back. The last one starts at
        // the end of the dashed course, 3 NM from the fix, not at the fix itself.
        ASSERT_EQ(built.Paths.size(), 6u);
        ExpectNear(built.Paths[0].Points.back(), f);
        ExpectDashes(built.Paths, 1, f, 311);
        ExpectNear(built.Paths[5].Points.front(), Dest(f, 311, 3));
    }
    // Legs ending at an altitude, a radial, a distance, an intercept or
    // manual termination, and terminators this system does not know: dashes
    // from the current point even when the leg has a fix.
    for (const char* pt : {"VA", "VD", "VI", "VM", "VR", "CA", "CD", "CI", "CR", "ZZ", "", "tf"}) {
        // Terminators are matched exactly, so "tf" in lower case is not a TF leg and is drawn as
        // dashes like an unknown one. Runway transitions, by contrast, are recognised in either
        // case.
        SCOPED_TRACE(pt);
        const TBuilt built =
            Build(Route({Leg("IF", "AAA", a), WithCourse(Leg(pt, "FFF", f), 311), Leg("TF", "BBB", f)}));
        ASSERT_EQ(built.Paths.size(), 5u);
        ExpectDashes(built.Paths, 0, a, 311);
        ExpectNear(built.Paths[4].Points.front(), Dest(a, 311, 3));
    }
    // Without a course the leg draws nothing and the current point stays.
    const TBuilt noCourse =
        Build(Route({Leg("IF", "AAA", a), Leg("VM"), Leg("FM", "FFF", f), Leg("CA"), Leg("TF", "AAA", a)}));
    // VM and CA without a course leave no trace, but FM still draws the line to its fix and moves
    // the current point there. That is why the last line starts at f and not at a.
    ASSERT_EQ(noCourse.Paths.size(), 2u);
    ExpectNear(noCourse.Paths[0].Points.front(), a);
    ExpectNear(noCourse.Paths[1].Points.front(), f);
    // Without a current point the dashes are left out but a fix still counts.
    const TBuilt noStart = Build(Route({WithCourse(Leg("CA"), 90), WithCourse(Leg("FA", "FFF", f), 90)}));
    ExpectDashes(noStart.Paths, 0, f, 90);
    EXPECT_EQ(noStart.Paths.size(), 4u);
}

// ---------------------------------------------------------------------------
// Sequences and segments

TEST(ProcedurePaths, ApproachSegmentsTransitionFinalAndMissed)
{
    const TProcedurePoint p0 = Pt(40, -75);
    std::vector<TProcedurePoint> p;
    for (int i = 0; i < 6; ++i)
        p.push_back(Dest(p0, 90, 5.0 * i));
    // A transition stays a transition even where its description says the
    // missed approach starts; the flag does not carry into the next sequence.
    TProcedureLeg t1 = Leg("TF", "T1", p[1]);
    // What counts is an M in the third place of the description. The leg belongs to a transition,
    // so the mark has no effect here.
    t1.Desc = QStringLiteral("E M ");
    const auto transition = Route({Leg("IF", "T0", p[0]), t1}, pkApproach, "I27L", "ALPHA", u'A');
    TProcedureLeg map = Leg("TF", "RW27L", p[3]);
    // Here the M stands in the fourth place, which does not start the missed approach, so the leg
    // to the runway stays final.
    map.Desc = QStringLiteral("GY M");
    TProcedureLeg missed = Leg("TF", "M1", p[4]);
    missed.Desc = QStringLiteral("E M ");
    TProcedureLeg missedAgain = Leg("TF", "M2", p[5]);
    // This leg has no mark of its own. It is still missed, because the segment, once changed,
    // holds for the rest of the sequence.
    missedAgain.Desc = QStringLiteral("E   ");
    const auto final = Route({Leg("IF", "T1", p[1]), Leg("TF", "FAF", p[2]), map, missed, missedAgain});
    const TBuilt built = Build(Join(transition, final));
    std::vector<TProcedureSegment> segments;
    for (const TProcedurePath& path : built.Paths)
        segments.push_back(path.Segment);
    // Seven legs give five paths, since the IF leg of each route only sets the start. The marked
    // leg itself is the first missed one, not the leg after it.
    EXPECT_EQ(segments, (std::vector<TProcedureSegment>{psTransition, psFinal, psFinal, psMissed, psMissed}));
    EXPECT_EQ(built.Paths[0].Transition, "ALPHA");
    EXPECT_EQ(built.Paths[1].Transition, "");
    for (const TProcedurePath& path : built.Paths)
        EXPECT_EQ(path.Name, "ILS RWY 27L");
    EXPECT_STREQ(ProcedureSegmentNames[psTransition], "transition");
    EXPECT_STREQ(ProcedureSegmentNames[psFinal], "final");
    EXPECT_STREQ(ProcedureSegmentNames[psMissed], "missed");
    EXPECT_STREQ(ProcedureSegmentNames[psRoute], "route");
    EXPECT_STREQ(ProcedureSegmentNames[psOpen], "open");
}

TEST(ProcedurePaths, LegsAreCutIntoSequencesByRouteAndSequenceNumber)
{
    const TProcedurePoint a = Pt(40, -75);
    const TProcedurePoint b = Dest(a, 0, 10);
    const TProcedurePoint c = Dest(b, 0, 10);
    // 10, 20, 20: the second 20 starts anew without a current point.
    auto legs = Route({Leg("IF", "AAA", a), Leg("TF", "BBB", b), Leg("TF", "CCC", c), Leg("TF", "AAA", a)},
                      pkArrival, "ARR1", "ENR1");
    // The numbers now run 10, 20, 20, 30. An equal number already ends the sequence, so no line
    // joins BBB to CCC: CCC is only the start of the second one, which is drawn to AAA.
    legs[2].Seq = 20;
    legs[3].Seq = 30;
    TBuilt built = Build(legs);
    ASSERT_EQ(built.Paths.size(), 2u);
    ExpectNear(built.Paths[0].Points.back(), b);
    ExpectNear(built.Paths[1].Points.front(), c);
    ExpectNear(built.Paths[1].Points.back(), a);

    // Any change of airport, kind, identifier, route type or transition cuts
    // the sequence too; the texts are compared exactly.
    const auto base = Route({Leg("IF", "AAA", a), Leg("TF", "BBB", b)}, pkArrival, "ARR1", "ENR1", u'1');
    // Five copies of a route of two legs, each with one field of its second leg changed. Cut in
    // two, neither leg has a partner to draw a line with, so no path at all may result.
    auto variants = std::vector<std::vector<TProcedureLeg>>(5, base);
    variants[0][1].Airport = "ktst";
    variants[1][1].Kind = pkDeparture;
    variants[2][1].Ident = "ARR2";
    variants[3][1].RouteType = u'2';
    variants[4][1].Transition = "enr1";
    for (const auto& v : variants) {
        EXPECT_FALSE(SameSequence(v[0], v[1]));
        EXPECT_TRUE(Build(v).Paths.empty());
    }
    EXPECT_TRUE(SameSequence(base[0], base[1]));
    EXPECT_EQ(Build(base).Paths.size(), 1u);

    // The lists are appended to, never cleared; nothing at all for no legs.
    BuildProcedurePaths({}, TRunwayEndFunc(), built.Paths, built.Fixes);
    EXPECT_EQ(built.Paths.size(), 2u);
    BuildProcedurePaths(base, TRunwayEndFunc(), built.Paths, built.Fixes);
    // Two paths left from the first build plus the one of base. A caller that wants a fresh result
    // has to empty the lists itself.
    EXPECT_EQ(built.Paths.size(), 3u);
}

TEST(ProcedurePaths, SequenceDrawsItsRangeOfLegs)
{
    const TProcedurePoint a = Pt(40, -75);
    const auto legs = Route({Leg("IF", "AAA", a), Leg("TF", "BBB", Dest(a, 0, 10)),
                             Leg("TF", "CCC", Dest(a, 0, 20)), Leg("TF", "DDD", Dest(a, 0, 30))});
    std::vector<TProcedurePath> paths;
    std::vector<TProcedureFix> fixes;
    TPathBuilder builder(paths, fixes, TRunwayEndFunc());
    // Both numbers are indexes and both legs are included: 1 and 2 are BBB and CCC. BBB has no
    // current point before it and serves as the start, and AAA and DDD are neither drawn nor
    // listed as fixes.
    builder.Sequence(legs, 1, 2);
    ASSERT_EQ(paths.size(), 1u);
    ExpectNear(paths[0].Points.front(), Dest(a, 0, 10));
    ExpectNear(paths[0].Points.back(), Dest(a, 0, 20));
    ASSERT_EQ(fixes.size(), 2u);
    EXPECT_EQ(fixes[0].Fix, "BBB");
}

// ---------------------------------------------------------------------------
// Fixes

TEST(ProcedurePaths, FixesListTheirProceduresAndAltitudesOnce)
{
    const TProcedurePoint a = Pt(40, -75);
    const TProcedurePoint b = Dest(a, 0, 10);
    const TProcedurePoint rw = Dest(b, 0, 5);
    // AAA comes from three procedures: here with 05000, in rnav in lower case, 1 NM off and with
    // 5000, and in star with another restriction. The two spellings of the altitude have to end up
    // as one entry.
    const auto ils = Route({WithAlt(Leg("IF", "AAA", a), u'+', "05000"),
                            WithAlt(Leg("TF", "BBB", b), u'B', "08000", "05000"), Leg("TF", "RW27L", rw)},
                           pkApproach, "I27L");
    const auto rnav = Route({WithAlt(Leg("IF", "aaa", Dest(a, 0, 1)), u'+', "5000"),
                             WithAlt(Leg("TF", "BBB", b), u' ', "FL180"), Leg("TF", "rw27l", rw)},
                            pkApproach, "R27L-Y");
    const auto star =
        Route({WithAlt(Leg("IF", "AAA", a), u'-', "12000"), Leg("TF", "BBB", b)}, pkArrival, "STAR1", "ENR");
    const TBuilt built = Build(Join(Join(ils, rnav), star));
    // The runway fixes are drawn to.
    ExpectNear(built.Paths[1].Points.back(), rw);
    // Three fixes are drawn to but two are listed: the runway fix is left out in either case.
    // Names are matched without regard to case, and the first leg's spelling and position are
    // kept.
    ASSERT_EQ(built.Fixes.size(), 2u);
    const TProcedureFix& fa = built.Fixes[0];
    EXPECT_EQ(fa.Airport, "KTST");
    EXPECT_EQ(fa.Fix, "AAA");
    EXPECT_EQ(fa.Lat, a.Lat); // as the first leg gave it
    EXPECT_EQ(fa.Lon, a.Lon);
    EXPECT_EQ(fa.Procedures, "ILS RWY 27L, RNAV (GPS) Y RWY 27L, STAR1");
    EXPECT_EQ(fa.Altitudes, "5000+, 12000-");
    const TProcedureFix& fb = built.Fixes[1];
    EXPECT_EQ(fb.Fix, "BBB");
    EXPECT_EQ(fb.Procedures, "ILS RWY 27L, RNAV (GPS) Y RWY 27L, STAR1");
    // Of a pair the lower altitude comes first in the text although the leg gives the higher one
    // first. The same fix's FL180 from the second procedure is added after it.
    EXPECT_EQ(fb.Altitudes, "5000-8000, FL180");

    // Merging is per call: a second call appends the fix again.
    std::vector<TProcedurePath> paths;
    std::vector<TProcedureFix> fixes;
    BuildProcedurePaths(star, TRunwayEndFunc(), paths, fixes);
    BuildProcedurePaths(star, TRunwayEndFunc(), paths, fixes);
    // Two fixes from each call. Merging looks only at what the current call has added, not at
    // entries already in the list.
    EXPECT_EQ(fixes.size(), 4u);
    // Fixes of different airports are different fixes.
    const TBuilt two =
        Build(Join(star, Route({Leg("IF", "AAA", a)}, pkArrival, "STAR1", "ENR", u'I', "KOTH")));
    ASSERT_EQ(two.Fixes.size(), 3u);
    EXPECT_EQ(two.Fixes[2].Airport, "KOTH");
}

// A text of digits loses its leading zeros, others such as FL180 or 1500A stay as they are. Plus
// and minus are put behind it, B joins two altitudes with the lower first, and other descriptions
// add nothing. Without a first altitude the text is empty, even if there is a second.
TEST(ProcedurePaths, AltitudeTexts)
{
    struct
    {
        QChar Desc;
        const char *Alt1, *Alt2, *Text;
    } const cases[] = {
        {u'+', "05000", "", "5000+"},
        {u'-', "03000", "", "3000-"},
        {u'B', "08000", "05000", "5000-8000"},
        {u'B', "FL240", "FL180", "FL180-FL240"},
        {u'B', "08000", "", "8000"},
        {u' ', "FL180", "", "FL180"},
        {u'+', "fl090", "", "fl090+"},
        {u'@', "2500", "", "2500"},
        {u'+', "", "05000", ""},
        {u'G', "00000", "", "0"},
        {u'+', "1500A", "", "1500A+"},
        {u' ', "99999999999", "", "99999999999"},
    };
    for (const auto& c : cases) {
        TProcedureLeg leg;
        leg.AltDesc = c.Desc;
        leg.Alt1 = QString::fromLatin1(c.Alt1);
        leg.Alt2 = QString::fromLatin1(c.Alt2);
        EXPECT_EQ(LegAltitudeText(leg), QString::fromLatin1(c.Text)) << c.Alt1 << " " << c.Alt2;
    }
    EXPECT_EQ(AltitudeNumberText("-0200"), "-200");
    EXPECT_EQ(AltitudeNumberText("$10"), "$10");
    EXPECT_EQ(AppendListItem("", "A"), "A");
    EXPECT_EQ(AppendListItem("A, B", "B"), "A, B");
    // Items are compared whole, not as parts of the text: B occurs inside AB but is not yet an
    // item, so it is added. An empty item leaves the list unchanged.
    EXPECT_EQ(AppendListItem("AB, C", "B"), "AB, C, B");
    EXPECT_EQ(AppendListItem("A", ""), "A");
}

// ---------------------------------------------------------------------------
// Names and runway selection

TEST(ProcedurePaths, DisplayNames)
{
    struct
    {
        TProcedureKind Kind;
        const char *Ident, *Name;
    } const cases[] = {
        {pkApproach, "I27L", "ILS RWY 27L"},
        {pkApproach, "R09-Y", "RNAV (GPS) Y RWY 09"},
        {pkApproach, "H22LZ", "RNAV (RNP) Z RWY 22L"},
        {pkApproach, "VDMA", "VOR/DME-A"},
        {pkApproach, "LBC-B", "LOC BC-B"},
        {pkApproach, "L16", "LOC RWY 16"},
        {pkApproach, "Q36-Z", "NDB/DME Z RWY 36"},
        {pkApproach, "X04RZ", "LDA Z RWY 04R"},
        {pkApproach, "K12", "K RWY 12"},
        {pkApproach, "B27", "LOC/DME BC RWY 27"},
        {pkApproach, "S09C", "VOR/DME RWY 09C"},
        {pkApproach, "rnvb", "RNAV (GPS)-b"},
        {pkApproach, "ABCD", "ABC-D"},
        {pkApproach, "NDB", "NDB"},
        {pkApproach, "XY", "XY"},
        {pkApproach, "-A", "-A"},
        {pkApproach, "", ""},
        {pkDeparture, "I27L", "I27L"},
        {pkArrival, "VDMA", "VDMA"},
    };
    // With two digits after the first letter the name is the type, the suffix if any, and the
    // runway: H22LZ splits into H, 22L and Z. Otherwise an identifier of three letters and a last
    // one gives the type and that letter, with or without a hyphen. Unknown types keep their own
    // letters, and departures and arrivals their identifier.
    for (const auto& c : cases) {
        TProcedureLeg leg;
        leg.Kind = c.Kind;
        leg.Ident = QString::fromLatin1(c.Ident);
        EXPECT_EQ(ProcedureDisplayName(leg), QString::fromLatin1(c.Name)) << c.Ident;
    }
    // Fixes the size of the table of type names, so an entry added to or removed from it needs a
    // change here too.
    EXPECT_EQ(std::size(ApproachTypeNames), 11u);
}

TEST(ProcedurePaths, RunwayTexts)
{
    EXPECT_EQ(ApproachRunway("I27L"), "27L");
    EXPECT_EQ(ApproachRunway("R09-Y"), "09");
    EXPECT_EQ(ApproachRunway("H22LZ"), "22L");
    // The side letter is accepted only in upper case here, so the lower case l is not taken as
    // part of the runway. Two digits are required as well, which is why I2 gives nothing.
    EXPECT_EQ(ApproachRunway("I27l"), "27");
    EXPECT_EQ(ApproachRunway("VORA"), "");
    EXPECT_EQ(ApproachRunway("I2"), "");
    EXPECT_TRUE(IsRunwayTransition("RW27L"));
    EXPECT_TRUE(IsRunwayTransition("rw09"));
    EXPECT_FALSE(IsRunwayTransition("RW9"));
    EXPECT_FALSE(IsRunwayTransition("RWXY"));
    EXPECT_FALSE(IsRunwayTransition("ALL"));
    struct
    {
        const char *Transition, *Runway;
        bool Serves;
    } const serves[] = {
        {"RW27B", "27L", true},  {"RW27B", "27R", true},  {"RW27B", "27C", true}, {"RW27B", "27", true},
        {"rw27b", "27l", true},  {"RW27B", "09L", false}, {"RW27L", "27L", true}, {"RW27L", "27l", true},
        {"RW27L", "27R", false}, {"RW27L", "27", false},  {"RW27", "27", true},   {"RW27", "27L", false},
        {"RW27L", "", false},    {"RWY27", "27", false},
    };
    // A transition ending in B serves each runway of that number, with or without a side letter.
    // Otherwise number and side have to match apart from case: RW27L does not serve 27, nor RW27
    // the runway 27L.
    for (const auto& c : serves)
        EXPECT_EQ(RunwayTransitionServes(c.Transition, c.Runway), c.Serves)
            << c.Transition << " " << c.Runway;
}

TEST(ProcedurePaths, SelectingTheLegsThatServeARunway)
{
    // The fix name is made of identifier and transition, so the text from fixesOf shows which legs
    // were chosen and also that they keep their order.
    const auto dep = [](const char* AIdent, const char* ATransition) {
        TProcedureLeg leg = Leg("TF", QString::fromLatin1(AIdent) + u'-' + QString::fromLatin1(ATransition));
        leg.Kind = pkDeparture;
        leg.Ident = AIdent;
        leg.Transition = ATransition;
        return leg;
    };
    // The kind is left at its default, which the selection below treats as approach.
    const auto app = [](const char* AIdent) {
        TProcedureLeg leg = Leg("TF", AIdent);
        leg.Ident = AIdent;
        return leg;
    };
    TProcedureLeg arrival = dep("STAR1", "RW27R");
    arrival.Kind = pkArrival;
    const std::vector<TProcedureLeg> legs = {
        dep("BOTH1", "RW09L"),
        dep("BOTH1", ""),
        dep("BOTH1", "RW27B"),
        dep("BOTH1", "ENR1"),
        dep("ONLY09", "RW09L"),
        dep("ONLY09", ""),
        dep("PLAIN", ""),
        dep("PLAIN", "ENR2"),
        app("I27R"),
        app("I09L"),
        app("VORA"),
        arrival,
    };
    const auto fixesOf = [](const std::vector<TProcedureLeg>& ALegs) {
        QStringList fixes;
        for (const TProcedureLeg& leg : ALegs)
            fixes << leg.Fix;
        return fixes.join(' ');
    };
    // BOTH1 loses only its transition for 09L; its common and enroute legs stay because RW27B
    // serves 27R. ONLY09 goes entirely, common leg included, since none of its runway transitions
    // serves 27R. PLAIN has no runway transitions and so serves every runway.
    EXPECT_EQ(fixesOf(SelectProcedureLegs(legs, pkDeparture, "27R")),
              "BOTH1- BOTH1-RW27B BOTH1-ENR1 PLAIN- PLAIN-ENR2");
    EXPECT_EQ(fixesOf(SelectProcedureLegs(legs, pkDeparture, "09L")),
              "BOTH1-RW09L BOTH1- BOTH1-ENR1 ONLY09-RW09L ONLY09- PLAIN- PLAIN-ENR2");
    // I27R and I09L name a runway in their identifier and are compared with the one asked for.
    // VORA names none and is kept for any runway.
    EXPECT_EQ(fixesOf(SelectProcedureLegs(legs, pkApproach, "27R")), "I27R VORA");
    EXPECT_EQ(fixesOf(SelectProcedureLegs(legs, pkArrival, "27r")), "STAR1-RW27R");
    EXPECT_EQ(fixesOf(SelectProcedureLegs(legs, pkArrival, "27L")), "");
    // No runway: only what serves every runway.
    EXPECT_EQ(fixesOf(SelectProcedureLegs(legs, pkDeparture, "")), "PLAIN- PLAIN-ENR2");
    EXPECT_EQ(fixesOf(SelectProcedureLegs(legs, pkApproach, "")), "VORA");
}

// ---------------------------------------------------------------------------
// From the store

TEST(ProcedurePaths, AnApproachReadFromTheStoreBecomesItsPathsAndFixes)
{
    const QStringList lines = {
        "KTST:A:R27:A:ALPHA:10:IF:ALPHA:40.100000:-74.600000:E___::::::+:06000:::::::::",
        "KTST:A:R27:A:ALPHA:20:RF:CHRLI:40.003417:-74.730469:E___:L::::::::::40.000000:-74.600000:6.004:::",
        "KTST:A:R27:R::10:IF:CHRLI:40.003417:-74.730469:E___::::::B:05000:03000::::::::",
        "KTST:A:R27:R::20:TF:DELTA:40.000000:-74.900000:E__F::::::+:02500:::::::::",
        "KTST:A:R27:R::30:TF:RW27:40.000000:-75.000000:GY_M::::::::::::::::",
        "KTST:A:R27:R::40:CA::::__M_::282.0:270.0:::+:01000:::::::::",
        "KTST:A:R27:R::50:DF:HOLDX:40.100000:-75.200000:E___::::::::::::::::",
        "KTST:A:R27:R::60:HM:HOLDX:40.100000:-75.200000:E__H:R:102.0:90.0:4.0::+:04000:::::::::",
        "KOTH:D:OTH1:5:RW09:10:VA::::::95.0:90.0:::+:01000:::::::::",
    };
    // The lines are joined with carriage return and line feed, so reading also has to cope with
    // that line end. The buffer only refers to the byte array, which therefore has to live as long
    // as the buffer is read.
    QByteArray text = lines.join("\r\n").toLatin1();
    QBuffer buffer(&text);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    TProcedureList store;
    store.LoadFromStream(&buffer);
    // The airport is found without regard to case, and the ninth line, which belongs to KOTH, is
    // not among the eight legs returned.
    const std::vector<TProcedureLeg> legs = store.LegsOf("ktst");
    ASSERT_EQ(legs.size(), 8u);

    const TBuilt built = Build(legs);
    std::vector<TProcedureSegment> segments;
    for (const TProcedurePath& path : built.Paths) {
        segments.push_back(path.Segment);
        EXPECT_EQ(path.Name, "RNAV (GPS) RWY 27");
        EXPECT_EQ(path.Airport, "KTST");
    }
    // The CA leg starts the missed approach, yet its four dashes are open; only the DF line and
    // the racetrack after them count as missed. The HM leg adds no line of its own, as the DF leg
    // already ended at the same fix.
    EXPECT_EQ(segments, (std::vector<TProcedureSegment>{psTransition, psFinal, psFinal, psOpen, psOpen,
                                                        psOpen, psOpen, psMissed, psMissed}));
    // The transition's arc: a left turn of 88 degrees about its centre.
    const TProcedurePoint centre = Pt(40, -74.6);
    const auto& arc = built.Paths[0].Points;
    // 88 degrees over 5 is 17.6, so 18 pieces and 19 points. The tolerances below are wider than
    // elsewhere because the coordinates in the text have only six decimals.
    ASSERT_EQ(arc.size(), 19u);
    for (const TProcedurePoint& p : arc)
        EXPECT_NEAR(Dist(centre, p), 6.004, 1e-3);
    EXPECT_NEAR(AngleDiff(Brg(centre, arc[1]), -88.0 / 18), 0, 1e-3);
    // The missed approach climbs out along 270 true from the runway, then
    // turns direct to the holding fix and holds there.
    const TProcedurePoint runway = Pt(40, -75);
    ExpectDashes(built.Paths, 3, runway, 270);
    ExpectNear(built.Paths[7].Points.front(), Dest(runway, 270, 3));
    EXPECT_EQ(built.Paths[8].Points.size(), 27u);
    // The racetrack's first vertex is the start of its inbound leg, so this distance is the length
    // given in the HM line, 4.0.
    EXPECT_NEAR(Dist(built.Paths[8].Points[0], Pt(40.1, -75.2)), 4, 1e-6);

    ASSERT_EQ(built.Fixes.size(), 4u);
    // CHRLI is first met in the transition without an altitude and gets its text from the second
    // route; HOLDX likewise gets its own from the HM leg and not from the DF leg. RW27 is missing
    // because runway fixes are not listed.
    const char* const expected[4][2] = {
        {"ALPHA", "6000+"}, {"CHRLI", "3000-5000"}, {"DELTA", "2500+"}, {"HOLDX", "4000+"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(built.Fixes[i].Fix, expected[i][0]);
        EXPECT_EQ(built.Fixes[i].Altitudes, expected[i][1]);
        EXPECT_EQ(built.Fixes[i].Procedures, "RNAV (GPS) RWY 27");
    }
}
