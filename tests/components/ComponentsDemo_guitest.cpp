// components-demo draws its million-row grid, its tree, its name-value
// display, its property grid and its dialog window as the reference pictures
// show them, and refuses values it cannot use.
#include "common/TestSupport.h"
#include "common/ImageCompare.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// The demo is run as a separate program, so these tests see just its exit code, its output texts
// and the files it writes.
QString DemoPath()
{
    return testsupport::ProgramBesideTests(QStringLiteral("components-demo"));
}

testsupport::TProgramRun RunDemo(const QStringList& AArguments)
{
    return testsupport::RunProgram(DemoPath(), AArguments);
}

} // namespace

TEST(ComponentsDemo, DrawsEachControlAsItsReferencePicture)
{
    // Checked first so that a demo that was not built is reported by its path and not as a failed
    // run.
    ASSERT_TRUE(QFile::exists(DemoPath())) << DemoPath().toStdString();
    const QString folder = testsupport::TempFolder();
    struct Case
    {
        const char* Show;
        const char* Rows;
        const char* Reference;
    };
    // The rows are passed for all five controls to keep one command line; those that do not use a
    // row count get 0.
    const Case cases[] = {{"grid", "1000000", "components/demo-grid"},
                          {"tree", "20", "components/demo-tree"},
                          {"namevalue", "0", "components/demo-namevalue"},
                          {"propgrid", "0", "components/demo-propgrid"},
                          {"dialog", "0", "components/demo-dialog"}};
    for (const Case& c : cases) {
        const QString out = folder + QStringLiteral("/%1.png").arg(QLatin1String(c.Show));
        // The size is given explicitly because the picture is compared with a stored one of fixed
        // dimensions.
        const testsupport::TProgramRun run = RunDemo({QStringLiteral("--show"), QLatin1String(c.Show), QStringLiteral("--rows"),
                                      QLatin1String(c.Rows), QStringLiteral("--size"), QStringLiteral("640x360"),
                                      QStringLiteral("--out"), out});
        // A failed run ends the whole test, since there is no picture to load. A picture that
        // differs is only noted, so the remaining controls are still compared.
        ASSERT_EQ(run.ExitCode, 0) << c.Show << ": " << run.Err.toStdString();
        EXPECT_TRUE(run.Out.contains(QStringLiteral("Wrote "))) << run.Out.toStdString();
        QImage picture;
        ASSERT_TRUE(picture.load(out)) << c.Show;
        EXPECT_TRUE(testsupport::MatchesFixtureImage(picture, QLatin1String(c.Reference), 600, 40)) << c.Show;
    }
}

TEST(ComponentsDemo, RefusesUnknownControlsAndBadSizes)
{
    // Each entry has one bad argument: an unknown control, a size that is too small and a row
    // count that is not a number.
    const QStringList bad[] = {{QStringLiteral("--show"), QStringLiteral("nothing")},
                               {QStringLiteral("--size"), QStringLiteral("10x10")},
                               {QStringLiteral("--rows"), QStringLiteral("many")}};
    for (const QStringList& arguments : bad) {
        // An output is always named, so a missing one cannot be the reason for the refusal, and
        // /dev/null leaves no file behind if a bad value were accepted.
        const testsupport::TProgramRun run = RunDemo(arguments + QStringList{QStringLiteral("--out"), QStringLiteral("/dev/null")});
        EXPECT_EQ(run.ExitCode, 2) << arguments.join(u' ').toStdString();
        // The message must begin with the program's name and go on with an option, so that the
        // user learns which argument was refused.
        EXPECT_TRUE(run.Err.contains(QStringLiteral("components-demo: --"))) << run.Err.toStdString();
    }
}

TEST(ComponentsDemo, ShowsTheColourPickerInEachLookAndPrintsASampleReport)
{
    const QString folder = testsupport::TempFolder();
    for (const char* look : {"light", "dark", "classic"}) {
        // The look is part of the file name because the three runs share one folder; with a common
        // name, a run that wrote nothing could pass on the picture of the run before.
        const QString out = folder + QStringLiteral("/picker-%1.png").arg(QLatin1String(look));
        const testsupport::TProgramRun run = RunDemo({QStringLiteral("--show"), QStringLiteral("colorpicker"),
                                                      QStringLiteral("--look"), QLatin1String(look),
                                                      QStringLiteral("--out"), out});
        ASSERT_EQ(run.ExitCode, 0) << look << ": " << run.Err.toStdString();
        QImage picture;
        ASSERT_TRUE(picture.load(out)) << look;
        EXPECT_TRUE(testsupport::MatchesFixtureImage(picture, QStringLiteral("components/colorpicker-%1")
                                                                  .arg(QLatin1String(look)), 600, 40))
            << look;
    }
    // No --show is given: an unknown look has to be refused even when the control is left at its
    // default.
    const testsupport::TProgramRun bad = RunDemo({QStringLiteral("--look"), QStringLiteral("purple"),
                                                  QStringLiteral("--out"), QStringLiteral("/dev/null")});
    EXPECT_EQ(bad.ExitCode, 2);
    EXPECT_TRUE(bad.Err.contains(QStringLiteral("components-demo: --look"))) << bad.Err.toStdString();

    const QString pdf = folder + QStringLiteral("/sample.pdf");
    // Printing needs neither --show nor --out; the path follows the option itself.
    const testsupport::TProgramRun run = RunDemo({QStringLiteral("--print-sample"), pdf});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("(2 pages)"))) << run.Out.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file starts with these five bytes, so an empty file or one of another format fails
    // here.
    EXPECT_TRUE(file.read(5) == "%PDF-");
    const QStringList leftovers = QDir(folder).entryList(QDir::Files);
    // The dot at the end matters: the finished sample.pdf is followed by a space or by the end of
    // the joined text, so only a name with a further suffix matches.
    EXPECT_FALSE(leftovers.join(u' ').contains(QStringLiteral("sample.pdf.")))
        << "the temporary file of the report stays behind";
}
