#include "UWGS84.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kOneMinusF = 0.9966471893352525;
constexpr double kOneMinusFPi = 3.131059488236545; // (1 - f) * pi: the longest equatorial geodesic

struct TReduced
{
    double Sin = 0;
    double Cos = 1;
};

// The reduced latitude U of a geodetic latitude: tan U = (1 - f) tan phi.
TReduced ReducedLatitude(double LatDeg)
{
    const double phi = LatDeg * kDegToRad;
    const double t = kOneMinusF * std::sin(phi);
    const double c = std::cos(phi);
    const double n = std::hypot(t, c);
    return {t / n, c / n};
}

// Vincenty's series terms in u^2 = cos^2(alpha) * e'^2.
double SeriesA(double u2)
{
    return 1 + u2 / 16384 * (4096 + u2 * (-768 + u2 * (320 - 175 * u2)));
}

double SeriesB(double u2)
{
    return u2 / 1024 * (256 + u2 * (-128 + u2 * (74 - 47 * u2)));
}

double DeltaSigma(double B, double SinSigma, double CosSigma, double Cos2SigmaM)
{
    const double c2 = Cos2SigmaM * Cos2SigmaM;
    return B * SinSigma *
           (Cos2SigmaM + B / 4 *
                             (CosSigma * (2 * c2 - 1) -
                              B / 6 * Cos2SigmaM * (4 * SinSigma * SinSigma - 3) * (4 * c2 - 3)));
}

// The difference between the longitude on the auxiliary sphere and on the
// ellipsoid along an arc sigma of a geodesic with equatorial azimuth alpha.
double LongitudeCorrection(double SinAlpha, double Cos2Alpha, double Sigma, double SinSigma, double CosSigma,
                           double Cos2SigmaM)
{
    const double C = WGS84_F / 16 * Cos2Alpha * (4 + WGS84_F * (4 - 3 * Cos2Alpha));
    return (1 - C) * WGS84_F * SinAlpha *
           (Sigma + C * SinSigma * (Cos2SigmaM + C * CosSigma * (2 * Cos2SigmaM * Cos2SigmaM - 1)));
}

// One geodesic from point 1 at a start azimuth, followed to the latitude of
// point 2 (on its way north).
struct TGeodesicTrace
{
    double Lambda = 0;        // longitude difference reached on the ellipsoid, radians
    double Sigma1 = 0;        // arc from the equator crossing to point 1
    double Sigma2 = 0;        // arc from the equator crossing to point 2
    double Sigma = 0;         // Sigma2 - Sigma1
    double SinAlpha0 = 0;     // azimuth at the equator
    double Cos2Alpha0 = 1;
    double CosAlpha2CosU2 = 0;
};

// The start azimuth is given by its sine and cosine: near 90 degrees the
// cosine of a rounded angle would lose most of its digits, and with them the
// arc to a point close to the equator.
TGeodesicTrace ShootGeodesic(const TReduced& U1, const TReduced& U2, double sinA1, double cosA1)
{
    TGeodesicTrace t;
    t.SinAlpha0 = sinA1 * U1.Cos;
    t.Cos2Alpha0 = 1 - t.SinAlpha0 * t.SinAlpha0;
    t.Sigma1 = std::atan2(U1.Sin, cosA1 * U1.Cos);
    const double k = (cosA1 * U1.Cos) * (cosA1 * U1.Cos) + (U1.Sin - U2.Sin) * (U1.Sin + U2.Sin);
    t.CosAlpha2CosU2 = k < 0 ? 0 : std::sqrt(k);
    t.Sigma2 = std::atan2(U2.Sin, t.CosAlpha2CosU2);
    double sigma = t.Sigma2 - t.Sigma1;
    if (sigma < -1e-12)
        sigma += 2 * kPi;
    else if (sigma < 0)
        sigma = 0;
    t.Sigma = sigma;

    double omega = std::atan2(t.SinAlpha0 * std::sin(t.Sigma2), std::cos(t.Sigma2)) -
                   std::atan2(t.SinAlpha0 * std::sin(t.Sigma1), std::cos(t.Sigma1));
    omega -= 2 * kPi * std::floor(omega / (2 * kPi));
    if (sigma == 0 || (omega > 2 * kPi - 1e-12 && sigma < kPi))
        omega = 0;
    t.Lambda = omega - LongitudeCorrection(t.SinAlpha0, t.Cos2Alpha0, sigma, std::sin(sigma), std::cos(sigma),
                                           std::cos(t.Sigma1 + t.Sigma2));
    return t;
}

double TraceLength(const TGeodesicTrace& t)
{
    const double u2 = t.Cos2Alpha0 * WGS84_EP2;
    const double A = SeriesA(u2);
    const double B = SeriesB(u2);
    const double ds = DeltaSigma(B, std::sin(t.Sigma), std::cos(t.Sigma), std::cos(t.Sigma1 + t.Sigma2));
    return WGS84_B * A * (t.Sigma - ds);
}

// Vincenty's iteration on lambda, the longitude difference on the auxiliary
// sphere. Fails for coincident points, when lambda runs past pi, when the
// start azimuth comes out negative, or after 20 passes (the nearly antipodal
// cases where it converges slowly or not at all).
bool VincentyIteration(const TReduced& U1, const TReduced& U2, double L, double& SinAlpha1, double& CosAlpha1)
{
    double lambda = L;
    for (int pass = 0; pass < 20; ++pass) {
        const double sinLambda = std::sin(lambda);
        const double cosLambda = std::cos(lambda);
        const double sinSigma =
            std::hypot(U2.Cos * sinLambda, U1.Cos * U2.Sin - U1.Sin * U2.Cos * cosLambda);
        if (sinSigma == 0)
            return false;
        const double cosSigma = U1.Sin * U2.Sin + U1.Cos * U2.Cos * cosLambda;
        const double sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = U1.Cos * U2.Cos * sinLambda / sinSigma;
        const double cos2Alpha = 1 - sinAlpha * sinAlpha;
        const double cos2SigmaM = cos2Alpha > 0 ? cosSigma - 2 * U1.Sin * U2.Sin / cos2Alpha : 0;
        const double next =
            L + LongitudeCorrection(sinAlpha, cos2Alpha, sigma, sinSigma, cosSigma, cos2SigmaM);
        if (next > kPi)
            return false;
        if (std::abs(next - lambda) < 1e-13) {
            const double sinNext = std::sin(next);
            const double cosNext = std::cos(next);
            // alpha1 = atan2(y, x), kept as its sine and cosine; it is >= 0
            // exactly when y >= 0.
            const double y = U2.Cos * sinNext;
            const double x = U1.Cos * U2.Sin - U1.Sin * U2.Cos * cosNext;
            const double h = std::hypot(y, x);
            if (y < 0 || h == 0)
                return false;
            SinAlpha1 = y / h;
            CosAlpha1 = x / h;
            return true;
        }
        lambda = next;
    }
    return false;
}

// Brent's method (the zeroin form of Forsythe, Malcolm and Moler) for the
// start azimuth in [0, pi] whose geodesic reaches the longitude difference L.
double SolveAzimuthBrent(const TReduced& U1, const TReduced& U2, double L)
{
    auto miss = [&](double alpha) { return ShootGeodesic(U1, U2, std::sin(alpha), std::cos(alpha)).Lambda - L; };

    double a = 0, b = kPi;
    double fa = miss(a), fb = miss(b);
    if (fa >= 0)
        return 0;
    if (fb <= 0)
        return kPi;

    constexpr double eps = 2.2e-16;
    constexpr double tol = 1e-15;
    double c = a, fc = fa;
    double d = b - a, e = d;
    for (int step = 0; step < 200; ++step) {
        if ((fb > 0 && fc > 0) || (fb < 0 && fc < 0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::abs(fc) < std::abs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tol1 = 2 * eps * std::abs(b) + 0.5 * tol;
        const double xm = 0.5 * (c - b);
        if (std::abs(xm) <= tol1 || fb == 0)
            return b;
        if (std::abs(e) >= tol1 && std::abs(fa) > std::abs(fb)) {
            // Interpolation: secant with two points, inverse quadratic with three.
            double p, q;
            const double s = fb / fa;
            if (a == c) {
                p = 2 * xm * s;
                q = 1 - s;
            } else {
                const double qa = fa / fc;
                const double r = fb / fc;
                p = s * (2 * xm * qa * (qa - r) - (b - a) * (r - 1));
                q = (qa - 1) * (r - 1) * (s - 1);
            }
            if (p > 0)
                q = -q;
            else
                p = -p;
            if (2 * p < std::min(3 * xm * q - std::abs(tol1 * q), std::abs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = xm;
                e = d;
            }
        } else {
            d = xm;
            e = d;
        }
        a = b;
        fa = fb;
        b += std::abs(d) > tol1 ? d : (xm > 0 ? tol1 : -tol1);
        fb = miss(b);
    }
    return b;
}

} // namespace

double WrapDegrees360(double Angle)
{
    double r = Angle - 360 * std::floor(Angle / 360);
    if (r >= 360)
        r = 0;
    return r;
}

double WrapDegrees180(double Angle)
{
    const double r = WrapDegrees360(Angle);
    return r > 180 ? r - 360 : r;
}

TGeodesicMethod WGS84InverseMethod(double Lat1, double Lon1, double Lat2, double Lon2, double& Distance,
                                   double& Azimuth1, double& Azimuth2)
{
    Lat1 = std::clamp(Lat1, -90.0, 90.0);
    Lat2 = std::clamp(Lat2, -90.0, 90.0);
    if (std::abs(Lat1) < 1e-7)
        Lat1 = 0;
    if (std::abs(Lat2) < 1e-7)
        Lat2 = 0;
    double L = WrapDegrees180(Lon2 - Lon1);
    const double lonSign = L >= 0 ? 1 : -1;

    // Canonical order: point 1 is the one farther from the equator, in the
    // southern hemisphere, and point 2 lies east of it.
    const bool swapped = std::abs(Lat2) > std::abs(Lat1);
    if (swapped)
        std::swap(Lat1, Lat2);
    const double swapSign = swapped ? -1 : 1;
    const double latSign = Lat1 < 0 ? 1 : -1;
    Lat1 *= latSign;
    Lat2 *= latSign;

    if (Lat1 == Lat2 && (L == 0 || Lat1 == -90)) {
        Distance = 0;
        Azimuth1 = 0;
        Azimuth2 = 0;
        return gmCoincident;
    }

    const TReduced U1 = ReducedLatitude(Lat1);
    const TReduced U2 = ReducedLatitude(Lat2);
    L = std::abs(L) * kDegToRad;

    TGeodesicMethod method;
    double sinA1, cosA1, sinA2, cosA2;
    if (Lat1 == -90) {
        // From a pole every direction is south; the meridian of the target
        // names the azimuth.
        method = gmPole;
        Distance = TraceLength(ShootGeodesic(U1, U2, 0, 1));
        sinA1 = std::sin(L);
        cosA1 = std::cos(L);
        sinA2 = 0;
        cosA2 = 1;
    } else if (Lat1 == 0 && Lat2 == 0 && L <= kOneMinusFPi) {
        method = gmEquator;
        Distance = WGS84_A * L;
        sinA1 = sinA2 = 1;
        cosA1 = cosA2 = 0;
    } else {
        TGeodesicTrace trace;
        bool found = VincentyIteration(U1, U2, L, sinA1, cosA1);
        if (found) {
            trace = ShootGeodesic(U1, U2, sinA1, cosA1);
            found = std::abs(trace.Lambda - L) <= 1e-11;
        }
        method = gmVincenty;
        if (!found) {
            method = gmRootFinder;
            const double alpha1 = SolveAzimuthBrent(U1, U2, L);
            sinA1 = std::sin(alpha1);
            cosA1 = std::cos(alpha1);
            trace = ShootGeodesic(U1, U2, sinA1, cosA1);
        }
        Distance = TraceLength(trace);
        const double h = std::hypot(trace.SinAlpha0, trace.CosAlpha2CosU2);
        if (h == 0) {
            sinA2 = 0;
            cosA2 = 1;
        } else {
            sinA2 = trace.SinAlpha0 / h;
            cosA2 = trace.CosAlpha2CosU2 / h;
        }
    }

    if (swapped) {
        std::swap(sinA1, sinA2);
        std::swap(cosA1, cosA2);
    }
    const double w = swapped ? -lonSign : lonSign;
    Azimuth1 = WrapDegrees360(std::atan2(sinA1 * swapSign * w, cosA1 * swapSign * latSign) * kRadToDeg);
    Azimuth2 = WrapDegrees360(std::atan2(sinA2 * swapSign * w, cosA2 * swapSign * latSign) * kRadToDeg);
    return method;
}

void WGS84Inverse(double Lat1, double Lon1, double Lat2, double Lon2, double& Distance, double& Azimuth1,
                  double& Azimuth2)
{
    WGS84InverseMethod(Lat1, Lon1, Lat2, Lon2, Distance, Azimuth1, Azimuth2);
}

double WGS84Distance(double Lat1, double Lon1, double Lat2, double Lon2)
{
    double distance, az1, az2;
    WGS84InverseMethod(Lat1, Lon1, Lat2, Lon2, distance, az1, az2);
    return distance;
}

double WGS84Azimuth(double Lat1, double Lon1, double Lat2, double Lon2)
{
    double distance, az1, az2;
    WGS84InverseMethod(Lat1, Lon1, Lat2, Lon2, distance, az1, az2);
    return az1;
}

void WGS84Direct(double Lat1, double Lon1, double Azimuth1, double Distance, double& Lat2, double& Lon2,
                 double& Azimuth2)
{
    Lat1 = std::clamp(Lat1, -90.0, 90.0);
    const TReduced U1 = ReducedLatitude(Lat1);
    const double alpha1 = Azimuth1 * kDegToRad;
    const double sinA1 = std::sin(alpha1);
    const double cosA1 = std::cos(alpha1);

    // sigma1 = atan2(sin U1, cos alpha1 cos U1), kept as its sine and cosine:
    // cos(2 sigma1 + sigma) then needs no further cosine in the loop.
    const double h1 = std::hypot(U1.Sin, cosA1 * U1.Cos);
    const double sinSigma1 = h1 == 0 ? 0 : U1.Sin / h1;
    const double cosSigma1 = h1 == 0 ? 1 : cosA1 * U1.Cos / h1;
    const double sin2Sigma1 = 2 * sinSigma1 * cosSigma1;
    const double cos2Sigma1 = cosSigma1 * cosSigma1 - sinSigma1 * sinSigma1;
    const double sinAlpha = U1.Cos * sinA1;
    const double cos2Alpha = 1 - sinAlpha * sinAlpha;
    const double u2 = cos2Alpha * WGS84_EP2;
    const double A = SeriesA(u2);
    const double B = SeriesB(u2);

    const double s0 = Distance / (WGS84_B * A);
    double sigma = s0;
    double sinSigma = std::sin(sigma), cosSigma = std::cos(sigma);
    double cos2SigmaM = cos2Sigma1 * cosSigma - sin2Sigma1 * sinSigma; // cos(2 sigma1 + sigma)
    for (int pass = 0; pass < 100; ++pass) {
        const double next = s0 + DeltaSigma(B, sinSigma, cosSigma, cos2SigmaM);
        const bool done = std::abs(next - sigma) < 1e-14;
        sigma = next;
        sinSigma = std::sin(sigma);
        cosSigma = std::cos(sigma);
        cos2SigmaM = cos2Sigma1 * cosSigma - sin2Sigma1 * sinSigma;
        if (done)
            break;
    }

    const double t = U1.Sin * sinSigma - U1.Cos * cosSigma * cosA1;
    Lat2 = std::atan2(U1.Sin * cosSigma + U1.Cos * sinSigma * cosA1, kOneMinusF * std::hypot(sinAlpha, t)) *
           kRadToDeg;
    const double lambda = std::atan2(sinSigma * sinA1, U1.Cos * cosSigma - U1.Sin * sinSigma * cosA1);
    const double L =
        lambda - LongitudeCorrection(sinAlpha, cos2Alpha, sigma, sinSigma, cosSigma, cos2SigmaM);
    Lon2 = WrapDegrees180(Lon1 + L * kRadToDeg);
    Azimuth2 = WrapDegrees360(std::atan2(sinAlpha, -t) * kRadToDeg);
}
