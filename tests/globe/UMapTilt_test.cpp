/*
 * Checks 3x3 rotation matrices, the conversion between latitude/longitude and direction vectors,
 * and the tilt that moves a point and can be undone. Expected values are mostly axis vectors or
 * the input itself after a round trip. Vectors are compared component by component, points by the
 * angle between them. That angle goes through LatLonToVec, so the tilt round trips rest on this
 * conversion too. The caption test changes the process-wide default locale and leaves it at C.
 */
#include "globe/UMapTilt.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <random>

namespace {

// The tolerance is absolute and applies to each component; 0 demands exact equality.
void ExpectVecNear(const TVec3& a, const TVec3& b, double tol)
{
    EXPECT_NEAR(a.X, b.X, tol);
    EXPECT_NEAR(a.Y, b.Y, tol);
    EXPECT_NEAR(a.Z, b.Z, tol);
}

// Result in radians. atan2 of cross and dot product stays accurate for tiny angles, where an
// arccosine near 1 cannot resolve anything below about 1e-8 and would defeat the 1e-12 limits
// below. Comparing directions also makes longitudes 180 and -180 equal.
double AngleBetween(const TLatLon& a, const TLatLon& b)
{
    const TVec3 u = LatLonToVec(a.Latitude, a.Longitude), v = LatLonToVec(b.Latitude, b.Longitude);
    return std::atan2(Vec3Length(Vec3Cross(u, v)), Vec3Dot(u, v));
}

} // namespace

TEST(Mat3, RotationsAndProducts)
{
    // The rotations turn as their matrices say: x by 90 degrees takes y to z.
    ExpectVecNear(Mat3MulVec(Mat3RotX(90), {0, 1, 0}), {0, 0, 1}, 1e-15);
    ExpectVecNear(Mat3MulVec(Mat3RotY(90), {0, 0, 1}), {1, 0, 0}, 1e-15);
    ExpectVecNear(Mat3MulVec(Mat3RotZ(90), {1, 0, 0}), {0, 1, 0}, 1e-15);
    // The transpose undoes a rotation.
    const TMat3 m = Mat3Mul(Mat3RotX(31), Mat3Mul(Mat3RotY(-47), Mat3RotZ(12)));
    const TVec3 v{0.3, -0.5, 0.81};
    ExpectVecNear(Mat3TMulVec(m, Mat3MulVec(m, v)), v, 1e-15);
    ExpectVecNear(Mat3MulVec(Mat3Identity(), v), v, 0);
}

TEST(Mat3, LatLonBringsThePointToTheViewCentre)
{
    for (const TLatLon p : {TLatLon{43, 88}, TLatLon{0, 180}, TLatLon{-89.5, -120}, TLatLon{12, -3}})
        ExpectVecNear(Mat3MulVec(Mat3LatLon(p.Latitude, p.Longitude), LatLonToVec(p.Latitude, p.Longitude)),
                      {0, 0, 1}, 1e-15);
}

TEST(Mat3, RotateOnto)
{
    const TVec3 a = LatLonToVec(10, 20), b = LatLonToVec(-35, 140);
    ExpectVecNear(Mat3MulVec(Mat3RotateOnto(a, b), a), b, 1e-14);
    // Equal vectors: identity; opposite ones: a half turn.
    const TMat3 same = Mat3RotateOnto(a, a);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_NEAR(same[i], Mat3Identity()[i], 1e-15);
    // The cross product of opposite vectors is zero and gives no axis, so the half turn needs some
    // other perpendicular one.
    const TVec3 minusA{-a.X, -a.Y, -a.Z};
    ExpectVecNear(Mat3MulVec(Mat3RotateOnto(a, minusA), a), minusA, 1e-14);
    const TVec3 x{1, 0, 0}, minusX{-1, 0, 0};
    ExpectVecNear(Mat3MulVec(Mat3RotateOnto(x, minusX), x), minusX, 1e-14);
}

TEST(Mat3, OrthonormalizeRepairsDrift)
{
    TMat3 m = Mat3Mul(Mat3RotX(20), Mat3RotY(30));
    for (double& e : m)
        e *= 1.001;
    // Scaling alone keeps the rows perpendicular; changing one element skews them as well.
    m[1] += 0.002;
    Mat3Orthonormalize(m);
    const TMat3 mt{m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]};
    // Holds the dot products of the rows, so identity means unit length and right angles. A
    // mirrored matrix would pass too, hence the cross product check after it.
    const TMat3 p = Mat3Mul(m, mt);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_NEAR(p[i], Mat3Identity()[i], 1e-14);
    // A proper rotation: the third row is the cross product of the others.
    EXPECT_NEAR(Vec3Dot(Vec3Cross({m[0], m[1], m[2]}, {m[3], m[4], m[5]}), {m[6], m[7], m[8]}), 1, 1e-14);
}

TEST(LatLonVectors, RoundTripAndPoleFallback)
{
    const TLatLon p = VecToLatLon(LatLonToVec(-33.5, 151.25), {});
    EXPECT_NEAR(p.Latitude, -33.5, 1e-12);
    EXPECT_NEAR(p.Longitude, 151.25, 1e-12);
    // Longitude is undefined at the pole, so it comes from the second argument; that argument's
    // latitude, 10, is ignored.
    const TLatLon pole = VecToLatLon({0, 1, 0}, {10, 77});
    EXPECT_EQ(pole.Latitude, 90);
    EXPECT_EQ(pole.Longitude, 77);
    EXPECT_EQ(VecToLatLon({0, 1.0000001, 0}, {}).Latitude, 90); // clamped
}

TEST(LatLonVectors, NormalizeAndClamp)
{
    struct Case
    {
        // The result range is -180 exclusive to 180 inclusive: -180 becomes 180, and 725 - 720
        // gives 5.
        double in, out;
    } cases[] = {{180, 180}, {-180, 180}, {-179.5, -179.5}, {190, -170}, {-190, 170},
                 {360, 0},   {540, 180},  {-540, 180},     {725, 5},    {0, 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NormalizeLon(c.in), c.out) << c.in;

    TLatLon p{95, 200};
    // With true the longitude wraps, 200 - 360 = -160; with false it stops at 180. Latitude is
    // clamped either way.
    ClampLatLon(p, true);
    EXPECT_EQ(p.Latitude, 90);
    EXPECT_EQ(p.Longitude, -160);
    p = TLatLon{-95, 200};
    ClampLatLon(p, false);
    EXPECT_EQ(p.Latitude, -90);
    EXPECT_EQ(p.Longitude, 180);
}

TEST(Tilt, UntiltUndoesTilt)
{
    // The fixed seed repeats the same points on each run, so a reported index can be looked up
    // again.
    std::mt19937 rng(8);
    std::uniform_real_distribution<double> lat(-89, 89), lon(-180, 180), tlat(-90, 90);
    for (int i = 0; i < 2000; ++i) {
        const TLatLon p{lat(rng), lon(rng)};
        const TLatLon t{tlat(rng), lon(rng)};
        const TLatLon back = UntiltLatLon(TiltLatLon(p, t), t);
        ASSERT_LT(AngleBetween(back, p), 1e-12) << i;
        // The opposite order is checked too, as each function must invert the other.
        const TLatLon forth = TiltLatLon(UntiltLatLon(p, t), t);
        ASSERT_LT(AngleBetween(forth, p), 1e-12) << i;
    }
    // No tilt leaves the point as it is, bit for bit.
    const TLatLon p{12.3456789, -98.7654321};
    // Exact comparison: a detour through sines and cosines could alter the last digits.
    EXPECT_EQ(TiltLatLon(p, {0, 0}).Latitude, p.Latitude);
    EXPECT_EQ(UntiltLatLon(p, {0, 0}).Longitude, p.Longitude);
}

TEST(Tilt, TurnsAboutTheScreenAxes)
{
    // A pure longitude tilt turns about the screen's vertical axis: along the
    // equator, by the tilt, the other way.
    const TLatLon a = TiltLatLon({0, 0}, {0, 30});
    EXPECT_NEAR(a.Latitude, 0, 1e-12);
    EXPECT_NEAR(a.Longitude, -30, 1e-12);
    // A pure latitude tilt moves the point at (0, 0) north by the tilt.
    const TLatLon b = TiltLatLon({0, 0}, {20, 0});
    EXPECT_NEAR(b.Latitude, 20, 1e-12);
    EXPECT_NEAR(b.Longitude, 0, 1e-12);
}

TEST(Tilt, TiltedAndCaption)
{
    // The captions follow the default locale, so it is pinned before a decimal point is expected.
    QLocale::setDefault(QLocale::c());
    EXPECT_FALSE(IsTilted({0.04, 0}));
    EXPECT_FALSE(IsTilted({0, -0.05})); // a half tenth rounds to even: no tilt
    EXPECT_TRUE(IsTilted({0.06, 0}));
    // 1.5 tenths round to the even 2, so this counts as a tilt.
    EXPECT_TRUE(IsTilted({0, -0.15}));

    struct Case
    {
        // Positive latitude shows an up arrow, positive longitude a left one. The number carries
        // no sign, and a part that rounds to zero is dropped, as -0.04 is beside 12.04.
        TLatLon t;
        const char16_t* text;
    } cases[] = {
        {{0.04, 0}, u""},
        {{5, 0}, u"Tilt \u21915\u00B0"},
        {{-2.5, 0}, u"Tilt \u21932.5\u00B0"},
        {{0, 10}, u"Tilt \u219010\u00B0"},
        {{0, -3.26}, u"Tilt \u21923.3\u00B0"},
        {{12.04, -0.04}, u"Tilt \u219112\u00B0"},
        {{-90, 180}, u"Tilt \u219390\u00B0 \u2190180\u00B0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TiltCaption(c.t), QString::fromUtf16(c.text)) << c.t.Latitude << "," << c.t.Longitude;
    // The given symbol is used whatever the sign; 2.5 tenths round to the even 2.
    EXPECT_EQ(TiltPartText(QStringLiteral("x"), -0.25), QStringLiteral(" x0.2\u00B0"));

    // The user's regional settings give the decimal separator.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(TiltCaption({-2.5, 0}), QString::fromUtf16(u"Tilt \u21932,5\u00B0"));
    // Later tests in the same process would otherwise format numbers with a decimal comma.
    QLocale::setDefault(QLocale::c());
}
