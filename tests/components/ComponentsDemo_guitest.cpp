// components-demo draws its million-row grid, its tree and its name-value
// display as the reference pictures show them, and refuses values it cannot
// use.
#include "common/TestSupport.h"
#include "globe/ImageCompare.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct TDemoRun
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};

QString DemoPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/components-demo");
}

TDemoRun RunDemo(const QStringList& AArguments)
{
    QProcess process;
    process.start(DemoPath(), AArguments);
    TDemoRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.Err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace

TEST(ComponentsDemo, DrawsEachControlAsItsReferencePicture)
{
    ASSERT_TRUE(QFile::exists(DemoPath())) << DemoPath().toStdString();
    const QString folder = testsupport::TempFolder();
    struct Case
    {
        const char* Show;
        const char* Rows;
        const char* Reference;
    };
    const Case cases[] = {{"grid", "1000000", "components/demo-grid"},
                          {"tree", "20", "components/demo-tree"},
                          {"namevalue", "0", "components/demo-namevalue"}};
    for (const Case& c : cases) {
        const QString out = folder + QStringLiteral("/%1.png").arg(QLatin1String(c.Show));
        const TDemoRun run = RunDemo({QStringLiteral("--show"), QLatin1String(c.Show), QStringLiteral("--rows"),
                                      QLatin1String(c.Rows), QStringLiteral("--size"), QStringLiteral("640x360"),
                                      QStringLiteral("--out"), out});
        ASSERT_EQ(run.ExitCode, 0) << c.Show << ": " << run.Err.toStdString();
        EXPECT_TRUE(run.Out.contains(QStringLiteral("Wrote "))) << run.Out.toStdString();
        QImage picture;
        ASSERT_TRUE(picture.load(out)) << c.Show;
        EXPECT_TRUE(testsupport::MatchesFixtureImage(picture, QLatin1String(c.Reference), 600, 40)) << c.Show;
    }
}

TEST(ComponentsDemo, RefusesUnknownControlsAndBadSizes)
{
    const QStringList bad[] = {{QStringLiteral("--show"), QStringLiteral("nothing")},
                               {QStringLiteral("--size"), QStringLiteral("10x10")},
                               {QStringLiteral("--rows"), QStringLiteral("many")}};
    for (const QStringList& arguments : bad) {
        const TDemoRun run = RunDemo(arguments + QStringList{QStringLiteral("--out"), QStringLiteral("/dev/null")});
        EXPECT_EQ(run.ExitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("components-demo: --"))) << run.Err.toStdString();
    }
}
