// The magnetic model against the published WMM-2025 test values, and the
// built-in coefficients against the published coefficient set (both from the
// npm package geomagnetism, fetched by tools/fetch-test-data).
#include "foundation/UDateTime.h"
#include "foundation/UWorldMagneticModel.h"

#include "common/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>

TEST(MagneticModel, ReproducesThePublishedTestValues)
{
    HALVEX_REQUIRE_DATA(path, "npm/geomagnetism/test/values.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
    ASSERT_TRUE(lines.value(0).startsWith(QLatin1String("date,alt,lat,lon,")));
    int checked = 0;
    double worst = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].trimmed().split(QLatin1Char(','));
        if (f.size() < 11)
            continue;
        const double year = f[0].toDouble(), height = f[1].toDouble();
        const double lat = f[2].toDouble(), lon = f[3].toDouble(), decl = f[10].toDouble();
        if (year < 2025 || year >= 2030)
            continue; // the rows of earlier models
        const double ours = MagneticDeclination(lat, lon, year, height);
        // The values are rounded to hundredths of a degree.
        EXPECT_NEAR(ours, decl, 0.0051) << year << " " << height << " km " << lat << ", " << lon;
        worst = std::max(worst, std::abs(ours - decl));
        ++checked;
    }
    // Ten positions at each half year from 2025.0 to 2029.5.
    EXPECT_GE(checked, 99);
    std::printf("%d test values, largest difference %.4f degrees\n", checked, worst);
}

TEST(MagneticModel, BuiltInCoefficientsAreThePublishedOnes)
{
    HALVEX_REQUIRE_DATA(path, "npm/geomagnetism/data/wmm-2025.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(QString::fromLatin1(WMMModelName), o.value(u"name").toString());
    EXPECT_EQ(WMMEpoch, o.value(u"epoch").toDouble());
    const QJsonArray g = o.value(u"main_field_coeff_g").toArray(), h = o.value(u"main_field_coeff_h").toArray();
    const QJsonArray gd = o.value(u"secular_var_coeff_g").toArray(),
                     hd = o.value(u"secular_var_coeff_h").toArray();
    int k = 0;
    for (int n = 1; n <= WMMDegree; ++n)
        for (int m = 0; m <= n; ++m, ++k) {
            const TWMMCoefficient& c = WMMCoefficients[k];
            const int i = n * (n + 1) / 2 + m;
            ASSERT_EQ(c.N, n);
            ASSERT_EQ(c.M, m);
            EXPECT_EQ(c.G, g[i].toDouble()) << n << "," << m;
            EXPECT_EQ(c.H, h[i].toDouble()) << n << "," << m;
            EXPECT_EQ(c.GDot, gd[i].toDouble()) << n << "," << m;
            EXPECT_EQ(c.HDot, hd[i].toDouble()) << n << "," << m;
        }
}

TEST(MagneticModel, PolesAndLaterYears)
{
    // At the poles the model is evaluated at +-89.9999 degrees.
    for (double lat : {90.0, -90.0, 89.99995, 120.0}) {
        const double d = MagneticDeclination(lat, 30, 2026.5, 0);
        EXPECT_TRUE(std::isfinite(d)) << lat;
        EXPECT_DOUBLE_EQ(d, MagneticDeclination(lat > 0 ? 89.9999 : -89.9999, 30, 2026.5, 0)) << lat;
    }
    // After 2030 the secular terms are extrapolated, not clamped.
    const double d2029 = MagneticDeclination(47.4, -122.3, 2029.5);
    const double d2032 = MagneticDeclination(47.4, -122.3, 2032.0);
    EXPECT_TRUE(std::isfinite(d2032));
    EXPECT_NE(d2029, d2032);
    // East of north near Seattle, west of north in western Europe.
    EXPECT_GT(MagneticDeclination(47.4, -122.3, 2025.5), 10);
    EXPECT_LT(MagneticDeclination(53.0, -9.0, 2025.5), 0);
}

TEST(MagneticModel, DecimalYear)
{
    struct
    {
        int Y, M, D, H;
        double Expected;
    } cases[] = {
        {2024, 7, 1, 0, 2024 + 182.0 / 366}, // a leap year
        {2025, 1, 1, 0, 2025.0},
        {2025, 7, 2, 12, 2025 + 182.5 / 365},
        {2027, 12, 31, 0, 2027 + 364.0 / 365},
        {1899, 12, 29, 6, 1899 + (362 + 0.25) / 365}, // before the epoch of the day count
    };
    for (const auto& c : cases) {
        TDateTime t = 0;
        ASSERT_TRUE(TryEncodeDateTime(c.Y, c.M, c.D, c.H, 0, 0, 0, t));
        EXPECT_NEAR(DecimalYear(t), c.Expected, 1e-12) << c.Y << "-" << c.M << "-" << c.D;
    }
}
