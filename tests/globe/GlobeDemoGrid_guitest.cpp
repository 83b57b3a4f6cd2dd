// globe-demo's grid: the default sets and special lines of the built-in
// configuration against a reference picture, and the sets of a configuration
// file drawn in its colours (none when it has no sets), through the grid-line
// sets and their layers as the main window builds them.
#include "common/TestSupport.h"
#include "common/ImageCompare.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QString DemoPath()
{
    return testsupport::ProgramBesideTests(QStringLiteral("globe-demo"));
}

// Callers append further options after the value of --out. The list already holds --grid, so the
// check for a missing --grid below has to build its own arguments.
QStringList View(const QString& AOut)
{
    return {QStringLiteral("--size"), QStringLiteral("320x240"), QStringLiteral("--texture"), QStringLiteral("none"),
            QStringLiteral("--center"), QStringLiteral("30,20"), QStringLiteral("--zoom"), QStringLiteral("-2"),
            QStringLiteral("--grid"), QStringLiteral("--out"), AOut};
}

int RedPixels(const QImage& AImage)
{
    int n = 0;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
        {
            const QRgb p = AImage.pixel(x, y);
            // The margins admit red that is darkened or blended at a line's edge: (200, 60, 60)
            // counts, while (255, 90, 0) fails on green and white fails on green and blue.
            n += qRed(p) > 150 && qGreen(p) < 80 && qBlue(p) < 80 ? 1 : 0;
        }
    return n;
}

} // namespace

TEST(GlobeDemoGrid, DrawsTheDefaultSetsAndSpecialLinesOfTheBuiltInConfiguration)
{
    const QString out = testsupport::TempFolder() + QStringLiteral("/grid.png");
    const testsupport::TProgramRun run = testsupport::RunProgram(DemoPath(), View(out));
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    QImage image;
    ASSERT_TRUE(image.load(out));
    EXPECT_TRUE(testsupport::MatchesReference(image, QStringLiteral("globe-demo-grid-default"), 400, 48));
}

TEST(GlobeDemoGrid, DrawsTheSetsOfAConfigurationFile)
{
    const QString folder = testsupport::TempFolder();
    // Opaque red solid meridians every 30 degrees; the special lines off.
    const QByteArray global = "<Options Name=\"Global\">"
                              "<Option Name=\"GridColorEquatorial\" Type=\"Color\" Value=\"FF000000\"/>"
                              "<Option Name=\"GridColorPolar\" Type=\"Color\" Value=\"FF000000\"/>"
                              "<Option Name=\"GridStipple\" Type=\"Boolean\" Value=\"0\"/>"
                              "<Option Name=\"GridLineWidth\" Type=\"Integer\" Value=\"3\"/></Options>"
                              "<Options Name=\"Layers\"><Option Name=\"base.grid.special\" Type=\"Boolean\" "
                              "Value=\"0\"/></Options>";
    // With the special lines off, red is expected from Sets alone, so "none" is the counter-check:
    // the same colour options must then leave no red pixel at all.
    const struct
    {
        const char* Sets;
        bool Drawn;
    } cases[] = {{"1 meridians 30 min max", true}, {"none", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Sets);
        const QString config = folder + QStringLiteral("/grid.config");
        QFile file(config);
        // Both cases write to this path and the text for "none" is the shorter one; truncating
        // keeps the tail of the first XML out of the second file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<Config>" + global + "<Options Name=\"GridLines\"><Option Name=\"Sets\" Type=\"String\" Value=\"" +
                   QByteArray(c.Sets) + "\"/></Options></Config>");
        // Closing flushes the buffered text, so the program started below reads the complete file.
        file.close();
        const QString out = folder + QStringLiteral("/configured.png");
        const testsupport::TProgramRun run =
            testsupport::RunProgram(DemoPath(), View(out) + QStringList{QStringLiteral("--config"), config});
        // Checked before loading, since a failed second run could leave the first case's red
        // picture under the same name.
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        QImage image;
        ASSERT_TRUE(image.load(out));
        // 600 is under one percent of the 320 by 240 view (76800 pixels), so lines must be present
        // but their exact shape is left open.
        if (c.Drawn)
            EXPECT_GT(RedPixels(image), 600);
        else
            EXPECT_EQ(RedPixels(image), 0);
    }
    // grid.config still exists from the loop, so the refusal comes from the absent --grid and not
    // from an unreadable file.
    const testsupport::TProgramRun alone = testsupport::RunProgram(
        DemoPath(), {QStringLiteral("--config"), folder + QStringLiteral("/grid.config"), QStringLiteral("--out"),
                     folder + QStringLiteral("/x.png")});
    EXPECT_EQ(alone.ExitCode, 2);
    EXPECT_TRUE(alone.Err.contains(QStringLiteral("--config needs --grid"))) << alone.Err.toStdString();
    // Here --grid is given and only the file is absent, which separates this refusal from the one
    // above although both exit with 2.
    const testsupport::TProgramRun missing = testsupport::RunProgram(
        DemoPath(), View(folder + QStringLiteral("/y.png")) +
                        QStringList{QStringLiteral("--config"), folder + QStringLiteral("/missing.config")});
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_TRUE(missing.Err.contains(QStringLiteral("cannot read the configuration"))) << missing.Err.toStdString();
}
