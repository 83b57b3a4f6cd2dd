// globe-demo's measuring options: --measure draws the measurement with the
// tool of --mode, and values it cannot use are refused.
#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QString MeasureDemoPath()
{
    // applicationDirPath needs a living QCoreApplication, so this may be called from a running
    // test but not from a static initialiser.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/globe-demo");
}

// Runs globe-demo; the exit code (-1 when it did not end) and its error text.
int RunMeasureDemo(const QStringList& AArguments, QString& AErr)
{
    QProcess process;
    process.start(MeasureDemoPath(), AArguments);
    // The wait also returns false when the program could not be started. AErr is left untouched on
    // this path, so a caller then prints whatever text it held before.
    if (!process.waitForFinished(60000)) {
        process.kill();
        // The second wait lets the killed process end before the QProcess is destroyed.
        process.waitForFinished();
        return -1;
    }
    AErr = QString::fromLocal8Bit(process.readAllStandardError());
    // exitCode means something only after a normal exit. A crash becomes -1, which no test can
    // mistake for success (0) or a refusal (2).
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Pixels near the measuring colour (red 255, green 178, blue 0).
int MeasurePixels(const QImage& AImage, int AHeight)
{
    int n = 0;
    for (int y = 0; y < AHeight; ++y)
        for (int x = 0; x < AImage.width(); ++x) {
            const QRgb c = AImage.pixel(x, y);
            // The ranges are red 215 to 255, green 138 to 218 and blue 0 to 60. So (240, 170, 30)
            // counts, while pure yellow (255, 255, 0) does not, its green being 77 away.
            n += std::abs(qRed(c) - 255) <= 40 && std::abs(qGreen(c) - 178) <= 40 && qBlue(c) <= 60 ? 1 : 0;
        }
    return n;
}

} // namespace

TEST(GlobeDemo, MeasuresWithTheToolOfMode)
{
    ASSERT_TRUE(QFile::exists(MeasureDemoPath())) << MeasureDemoPath().toStdString();
    const QString folder = testsupport::TempFolder();
    const QStringList view{QStringLiteral("--size"), QStringLiteral("320x240"),   QStringLiteral("--center"),
                           QStringLiteral("20,10"),  QStringLiteral("--texture"), QStringLiteral("none")};
    QString err;
    const QString bare = folder + QStringLiteral("/bare.png");
    ASSERT_EQ(RunMeasureDemo(view + QStringList{QStringLiteral("--out"), bare}, err), 0) << err.toStdString();
    QImage bareImage;
    ASSERT_TRUE(bareImage.load(bare));
    // Above the result text at the bottom.
    const int rows = 240 - 60;
    // The bare view sets the baseline: with no such pixel in these rows, the counts below come
    // from the measurement and not from the globe.
    EXPECT_EQ(MeasurePixels(bareImage, rows), 0);

    int previous = 0;
    for (const char* mode : {"line", "radius", "area"}) {
        SCOPED_TRACE(mode);
        const QString out = folder + QStringLiteral("/") + QLatin1String(mode) + QStringLiteral(".png");
        // Radius accepts exactly two points, while area needs three or more; line and area share
        // the same three.
        const QString points = QLatin1String(mode) == QLatin1String("radius")
                                   ? QStringLiteral("20,10;40,10")
                                   : QStringLiteral("30,-10;30,30;5,20");
        ASSERT_EQ(RunMeasureDemo(view + QStringList{QStringLiteral("--mode"), QLatin1String(mode),
                                                    QStringLiteral("--measure"), points,
                                                    QStringLiteral("--out"), out},
                                 err),
                  0)
            << err.toStdString();
        QImage image;
        ASSERT_TRUE(image.load(out));
        const int n = MeasurePixels(image, rows);
        EXPECT_GT(n, 100);
        // Each count is compared with the mode before it: radius with line, then area with radius.
        // Line and area are not compared with each other.
        EXPECT_NE(n, previous);
        previous = n;
    }
}

TEST(GlobeDemo, RefusesMeasurementsItCannotUse)
{
    ASSERT_TRUE(QFile::exists(MeasureDemoPath())) << MeasureDemoPath().toStdString();
    const QString out = testsupport::TempFolder() + QStringLiteral("/never.png");
    // Each case breaks one rule and names the text that identifies it, so a refusal for another
    // reason fails. For example, 91 exceeds the greatest latitude, 90, and "1,1;x" has a second
    // point that is no coordinate pair.
    struct Case
    {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{QStringLiteral("--mode"), QStringLiteral("volume")}, "is not line, radius or area"},
        {{QStringLiteral("--measure"), QStringLiteral("10,10")}, "needs at least 2 points"},
        {{QStringLiteral("--mode"), QStringLiteral("area"), QStringLiteral("--measure"),
          QStringLiteral("1,1;2,2")},
         "needs at least 3 points"},
        {{QStringLiteral("--mode"), QStringLiteral("radius"), QStringLiteral("--measure"),
          QStringLiteral("1,1;2,2;3,3")},
         "takes two points"},
        {{QStringLiteral("--measure"), QStringLiteral("91,0;1,1")}, "are not LAT,LON;LAT,LON;... in degrees"},
        {{QStringLiteral("--measure"), QStringLiteral("1,1;x")}, "are not LAT,LON;LAT,LON;... in degrees"},
    };
    for (const Case& c : cases) {
        QString err;
        EXPECT_EQ(RunMeasureDemo(c.arguments + QStringList{QStringLiteral("--out"), out}, err), 2)
            << c.message;
        EXPECT_TRUE(err.contains(QLatin1String(c.message))) << err.toStdString();
        // The cases share one output path, so a picture written by one would also fail the cases
        // after it.
        EXPECT_FALSE(QFile::exists(out)) << c.message;
    }
}
