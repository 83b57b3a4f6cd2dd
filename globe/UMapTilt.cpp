/*
 * Does the rotation arithmetic for the globe view on plain values, with no shared state.
 * Latitude/longitude pairs become unit vectors, are turned, and go back through VecToLatLon.
 * TiltLatLon and UntiltLatLon write their two turns out by hand instead of building matrices, and
 * must stay exact mirrors of each other. The caption functions share one rounding test, so whether
 * a tilt counts as visible and what its text says cannot disagree.
 */
#include "globe/UMapTilt.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

TVec3 MakeVec3(double X, double Y, double Z)
{
    return TVec3{X, Y, Z};
}

TVec3 Vec3Cross(const TVec3& A, const TVec3& B)
{
    return TVec3{A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}

double Vec3Length(const TVec3& A)
{
    return std::sqrt(A.X * A.X + A.Y * A.Y + A.Z * A.Z);
}

TMat3 Mat3Identity()
{
    return TMat3{1, 0, 0, 0, 1, 0, 0, 0, 1};
}

TMat3 Mat3Mul(const TMat3& A, const TMat3& B)
{
    // Row i of A times column j of B, so in a product applied to a vector B acts first.
    TMat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[size_t(i * 3 + j)] = A[size_t(i * 3)] * B[size_t(j)] + A[size_t(i * 3 + 1)] * B[size_t(3 + j)]
                                   + A[size_t(i * 3 + 2)] * B[size_t(6 + j)];
    return r;
}

TVec3 Mat3MulVec(const TMat3& M, const TVec3& V)
{
    return TVec3{M[0] * V.X + M[1] * V.Y + M[2] * V.Z, M[3] * V.X + M[4] * V.Y + M[5] * V.Z,
                 M[6] * V.X + M[7] * V.Y + M[8] * V.Z};
}

TVec3 Mat3TMulVec(const TMat3& M, const TVec3& V)
{
    return TVec3{M[0] * V.X + M[3] * V.Y + M[6] * V.Z, M[1] * V.X + M[4] * V.Y + M[7] * V.Z,
                 M[2] * V.X + M[5] * V.Y + M[8] * V.Z};
}

TMat3 Mat3RotX(double ADegrees)
{
    const double c = std::cos(ADegrees * kDegToRad), s = std::sin(ADegrees * kDegToRad);
    // A positive angle turns y towards z; Mat3RotY turns z towards x and Mat3RotZ turns x towards
    // y.
    return TMat3{1, 0, 0, 0, c, -s, 0, s, c};
}

TMat3 Mat3RotY(double ADegrees)
{
    const double c = std::cos(ADegrees * kDegToRad), s = std::sin(ADegrees * kDegToRad);
    return TMat3{c, 0, s, 0, 1, 0, -s, 0, c};
}

TMat3 Mat3RotZ(double ADegrees)
{
    const double c = std::cos(ADegrees * kDegToRad), s = std::sin(ADegrees * kDegToRad);
    return TMat3{c, -s, 0, s, c, 0, 0, 0, 1};
}

TMat3 Mat3LatLon(double ALat, double ALon)
{
    // The right factor acts first: it turns the point's meridian to longitude 0, then the x turn
    // lowers its latitude to 0. Swapping the factors would miss the centre.
    return Mat3Mul(Mat3RotX(ALat), Mat3RotY(-ALon));
}

TMat3 Mat3RotateOnto(const TVec3& A, const TVec3& B)
{
    const TVec3 c = Vec3Cross(A, B);
    const double d = Vec3Dot(A, B);
    const double s = Vec3Dot(c, c);
    // s is the squared sine of the angle between unit vectors. Near zero the axis c has no usable
    // direction and the division by s below would blow up, so the sign of d decides between equal
    // and opposite.
    if (s < 1e-18) {
        if (d >= 0)
            return Mat3Identity();
        // Opposite vectors: a half turn about an axis at right angles to A,
        // found with the x axis (or the y axis when A lies near the x axis).
        const TVec3 helper = std::fabs(A.X) < 0.9 ? TVec3{1, 0, 0} : TVec3{0, 1, 0};
        TVec3 n = Vec3Cross(A, helper);
        const double len = Vec3Length(n);
        n = TVec3{n.X / len, n.Y / len, n.Z / len};
        // 2 n n^T - I
        return TMat3{2 * n.X * n.X - 1, 2 * n.X * n.Y,     2 * n.X * n.Z,
                     2 * n.Y * n.X,     2 * n.Y * n.Y - 1, 2 * n.Y * n.Z,
                     2 * n.Z * n.X,     2 * n.Z * n.Y,     2 * n.Z * n.Z - 1};
    }
    // Rodrigues: I + [c]x + [c]x^2 * (1 - d) / s
    const TMat3 k{0, -c.Z, c.Y, c.Z, 0, -c.X, -c.Y, c.X, 0};
    const TMat3 k2 = Mat3Mul(k, k);
    // For x onto y: c = (0, 0, 1), d = 0, s = 1, so f = 1 and the result is a quarter turn about
    // z.
    const double f = (1 - d) / s;
    TMat3 r = Mat3Identity();
    for (size_t i = 0; i < 9; ++i)
        r[i] += k[i] + k2[i] * f;
    return r;
}

void Mat3Orthonormalize(TMat3& M)
{
    // Row 0 keeps its direction and the old row 2 is ignored. Rows 0 and 1 must be non-zero and
    // not parallel, or the divisions by length fail.
    TVec3 r0{M[0], M[1], M[2]};
    TVec3 r1{M[3], M[4], M[5]};
    double len = Vec3Length(r0);
    r0 = TVec3{r0.X / len, r0.Y / len, r0.Z / len};
    const double d = Vec3Dot(r1, r0);
    r1 = TVec3{r1.X - d * r0.X, r1.Y - d * r0.Y, r1.Z - d * r0.Z};
    len = Vec3Length(r1);
    r1 = TVec3{r1.X / len, r1.Y / len, r1.Z / len};
    const TVec3 r2 = Vec3Cross(r0, r1);
    M = TMat3{r0.X, r0.Y, r0.Z, r1.X, r1.Y, r1.Z, r2.X, r2.Y, r2.Z};
}

TVec3 LatLonToVec(double ALat, double ALon)
{
    TVec3 v;
    SpherePoint(ALat, ALon, v.X, v.Y, v.Z, 1.0);
    return v;
}

TLatLon VecToLatLon(const TVec3& V, const TLatLon& AFallback)
{
    TLatLon r;
    // atan2 rather than arcsin: the same angle, without arcsin's loss of
    // precision near the poles.
    r.Latitude = std::atan2(V.Y, std::hypot(V.X, V.Z)) / kDegToRad;
    if (std::fabs(V.X) < 1e-12 && std::fabs(V.Z) < 1e-12)
        r.Longitude = AFallback.Longitude;
    else
        r.Longitude = std::atan2(V.X, V.Z) / kDegToRad;
    return r;
}

double NormalizeLon(double X)
{
    if (X > -180 && X <= 180)
        return X;
    // 190 gives 190 - 360 = -170. 540 gives 540 - 720 = -180, which the next step lifts to 180,
    // because -180 is outside the range.
    double r = X - std::floor((X + 180) / 360) * 360;
    if (r <= -180)
        r += 360;
    return r;
}

void ClampLatLon(TLatLon& P, bool AWrap)
{
    P.Latitude = std::clamp(P.Latitude, -90.0, 90.0);
    if (AWrap)
        P.Longitude = NormalizeLon(P.Longitude);
    else
        P.Longitude = std::clamp(P.Longitude, -180.0, 180.0);
}

TLatLon TiltLatLon(const TLatLon& P, const TLatLon& T)
{
    // An exact zero skips the trigonometry and returns P without rounding. A tilt of 0.03 is still
    // applied, although IsTilted reports false for it.
    if (T.Latitude == 0 && T.Longitude == 0)
        return P;
    const TVec3 v = LatLonToVec(P.Latitude, P.Longitude);
    const double a = T.Latitude * kDegToRad, b = T.Longitude * kDegToRad;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    // The x turn comes first, then the y turn. P = (0, 0) with T = (10, 0) lands on latitude 10;
    // with T = (0, 10) on longitude -10.
    const double c = -sa * v.Y + ca * v.Z;
    const TVec3 w{cb * v.X - sb * c, ca * v.Y + sa * v.Z, sb * v.X + cb * c};
    return VecToLatLon(w, P);
}

TLatLon UntiltLatLon(const TLatLon& P, const TLatLon& T)
{
    if (T.Latitude == 0 && T.Longitude == 0)
        return P;
    const TVec3 v = LatLonToVec(P.Latitude, P.Longitude);
    const double a = T.Latitude * kDegToRad, b = T.Longitude * kDegToRad;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    // Undoes the turns in reverse order, y first and then x, each with the opposite sign.
    const TVec3 u{cb * v.X + sb * v.Z, v.Y, -sb * v.X + cb * v.Z};
    const TVec3 w{u.X, ca * u.Y - sa * u.Z, sa * u.Y + ca * u.Z};
    return VecToLatLon(w, P);
}

namespace {
bool ShowsTenth(double X)
{
    // 0.06 rounds to one tenth and shows; 0.04 rounds to none.
    return std::nearbyint(std::fabs(X) * 10) > 0;
}
} // namespace

bool IsTilted(const TLatLon& T)
{
    return ShowsTenth(T.Latitude) || ShowsTenth(T.Longitude);
}

QString TiltPartText(const QString& AArrow, double X)
{
    // The sign is dropped because the caller's arrow carries it: -2.5 gives 2.5.
    const double tenths = std::nearbyint(std::fabs(X) * 10) / 10;
    return QStringLiteral(" ") + AArrow + QLocale().toString(tenths, 'g', QLocale::FloatingPointShortest)
           + QChar(0x00B0);
}

QString TiltCaption(const TLatLon& T)
{
    if (!IsTilted(T))
        return QString();
    QString text = QStringLiteral("Tilt");
    if (ShowsTenth(T.Latitude))
        text += TiltPartText(QString(QChar(T.Latitude > 0 ? 0x2191 : 0x2193)), T.Latitude);
    if (ShowsTenth(T.Longitude))
        text += TiltPartText(QString(QChar(T.Longitude > 0 ? 0x2190 : 0x2192)), T.Longitude);
    return text;
}
