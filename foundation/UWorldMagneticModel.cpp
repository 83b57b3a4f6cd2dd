/*
 * Computes magnetic declination, the angle from true north to the horizontal magnetic field, by
 * summing a spherical-harmonic model, and turns a TDateTime into the decimal year that model
 * takes. The coefficients are first copied, once per process, into shared triangular tables beside
 * their normalisation factors; after that the tables are only read. Each call moves the geodetic
 * position to a geocentric one, builds the Legendre functions there, sums the field components and
 * turns the north component back into the geodetic frame. Angles are in degrees with east
 * positive, heights in kilometres.
 */
#include "UWorldMagneticModel.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kEllipsoidA = 6378.137;              // WGS-84 semi-major axis, km
constexpr double kEllipsoidE2 = 0.0066943799901413165; // first eccentricity squared
constexpr double kReferenceRadius = 6371.2;           // the model's reference radius, km
// Keeps the cosine of the latitude above zero, because the east component is divided by it.
constexpr double kLatitudeLimit = 89.9999;

constexpr int N = WMMDegree;
constexpr int TableSize = (N + 1) * (N + 2) / 2; // index n(n+1)/2 + m, 0 unused

// Packs the triangle row by row: (1, 0) is 1, (1, 1) is 2, (2, 0) is 3. Outside 0 <= m <= n the
// result lands in another row.
constexpr int Index(int n, int m)
{
    return n * (n + 1) / 2 + m;
}

// The working tables: coefficients by (n, m) and the Schmidt
// semi-normalisation factors.
struct TModelTables
{
    double G[TableSize] = {};
    double H[TableSize] = {};
    double GDot[TableSize] = {};
    double HDot[TableSize] = {};
    double Schmidt[TableSize] = {};
};

TModelTables Tables;
std::once_flag TablesPrepared;

void FillTables()
{
    for (const TWMMCoefficient& c : WMMCoefficients) {
        // A row outside the triangle would overwrite another term or write past the tables.
        if (c.N < 1 || c.N > N || c.M < 0 || c.M > c.N)
            continue;
        const int i = Index(c.N, c.M);
        Tables.G[i] = c.G;
        Tables.H[i] = c.H;
        Tables.GDot[i] = c.GDot;
        Tables.HDot[i] = c.HDot;
    }
    Tables.Schmidt[0] = 1;
    for (int n = 1; n <= N; ++n) {
        // For example (2, 0) is 1 * 3 / 2 = 1.5 and (2, 1) is 1.5 * sqrt(2 * 2 / 3) = 1.732. The
        // doubling enters at m = 1 and reaches the higher orders through the product.
        Tables.Schmidt[Index(n, 0)] = Tables.Schmidt[Index(n - 1, 0)] * (2 * n - 1) / n;
        for (int m = 1; m <= n; ++m) {
            const double k = m == 1 ? 2 : 1;
            Tables.Schmidt[Index(n, m)] =
                Tables.Schmidt[Index(n, m - 1)] * std::sqrt(k * (n - m + 1) / double(n + m));
        }
    }
}

} // namespace

void PrepareMagneticModel()
{
    // Once, also when the first calls come from several threads at a time.
    std::call_once(TablesPrepared, FillTables);
}

double MagneticDeclination(double Latitude, double Longitude, double DecimalYear, double HeightKm)
{
    PrepareMagneticModel();
    const double phi = std::clamp(Latitude, -kLatitudeLimit, kLatitudeLimit) * kDegToRad;
    const double lambda = Longitude * kDegToRad;

    // The geocentric position of the geodetic one.
    const double sinPhi = std::sin(phi);
    const double Rc = kEllipsoidA / std::sqrt(1 - kEllipsoidE2 * sinPhi * sinPhi);
    const double p = (Rc + HeightKm) * std::cos(phi);
    const double z = (Rc * (1 - kEllipsoidE2) + HeightKm) * sinPhi;
    const double r = std::sqrt(p * p + z * z);
    const double phiC = std::asin(z / r);
    const double s = std::sin(phiC);
    const double c = std::sqrt((1 - s) * (1 + s));

    // Associated Legendre functions of s and their derivatives, Schmidt
    // semi-normalised.
    double P[TableSize] = {};
    double D[TableSize] = {};
    P[0] = 1;
    D[0] = 0;
    for (int n = 1; n <= N; ++n) {
        for (int m = 0; m <= n; ++m) {
            const int i = Index(n, m);
            if (m == n) {
                const int j = Index(n - 1, n - 1);
                P[i] = c * P[j];
                D[i] = c * D[j] + s * P[j];
            } else if ((n == 1 && m == 0) || m == n - 1) {
                const int j = Index(n - 1, m);
                P[i] = s * P[j];
                D[i] = s * D[j] - c * P[j];
            } else {
                // Order n - 1 must not get here, as degree n - 2 has no such term. For (2, 0), K
                // is 1/3 and P is s * s - 1/3, which the factor 1.5 turns into (3 s^2 - 1) / 2.
                const int j = Index(n - 1, m);
                const int k2 = Index(n - 2, m);
                const double K = double((n - 1) * (n - 1) - m * m) / double((2 * n - 1) * (2 * n - 3));
                P[i] = s * P[j] - K * P[k2];
                D[i] = s * D[j] - c * P[j] - K * D[k2];
            }
        }
    }
    for (int i = 1; i < TableSize; ++i) {
        P[i] *= Tables.Schmidt[i];
        // The recursion differentiates by colatitude; the minus sign makes it the derivative by
        // latitude.
        D[i] *= -Tables.Schmidt[i];
    }

    double sinM[N + 1], cosM[N + 1];
    for (int m = 0; m <= N; ++m) {
        sinM[m] = std::sin(m * lambda);
        cosM[m] = std::cos(m * lambda);
    }
    const double t = DecimalYear - WMMEpoch;

    double X = 0, Y = 0, Z = 0;
    const double ratio = kReferenceRadius / r;
    double q = ratio * ratio; // (a / r)^(n + 2), raised once per degree below
    for (int n = 1; n <= N; ++n) {
        q *= ratio;
        for (int m = 0; m <= n; ++m) {
            const int i = Index(n, m);
            // Each coefficient drifts linearly, by its yearly rate times the years since the
            // epoch.
            const double G = Tables.G[i] + t * Tables.GDot[i];
            const double H = Tables.H[i] + t * Tables.HDot[i];
            const double A = G * cosM[m] + H * sinM[m];
            X -= q * A * D[i];
            Y += q * (G * sinM[m] - H * cosM[m]) * m * P[i];
            Z -= q * A * (n + 1) * P[i];
        }
    }
    Y /= std::cos(phiC);
    // North component in the geodetic frame.
    const double psi = phiC - phi;
    const double Xg = X * std::cos(psi) - Z * std::sin(psi);
    return std::atan2(Y, Xg) * kRadToDeg;
}

double DecimalYear(TDateTime Value)
{
    // Checked before the cast to qint64, which is undefined for NaN or values out of range. The
    // result 0 means no usable date.
    if (!std::isfinite(Value) || std::abs(Value) > 1e9)
        return 0;
    // The whole part is the day, the magnitude of the fraction the time of day
    // (also before 1899-12-30).
    const double day = std::trunc(Value);
    // For -1.25 the day is -1 and the time 0.25, so 06:00 on the day before the epoch.
    const double timeOfDay = std::abs(Value - day);
    const QDate date = QDate::fromJulianDay(qint64(day) + kDateTimeEpochJulianDay);
    if (!date.isValid())
        return 0;
    return date.year() + (date.dayOfYear() - 1 + timeOfDay) / date.daysInYear();
}
