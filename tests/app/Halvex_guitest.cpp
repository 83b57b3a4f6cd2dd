// The program as a user starts it: the executable with a configuration name,
// in a data folder of its own, saving its started window and quitting
// (HALVEX_SCREENSHOT).
#include "common/TestSupport.h"
#include "foundation/UConfig.h"
#include "common/ImageCompare.h"
#include "mapdata/UMapProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

TEST(Program, StartsShowsTheGlobeAndEnds)
{
    const QString home = testsupport::TempFolder();
    const QString folder = home + QStringLiteral("/Corvane/halvex/");
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        // A new user's configuration, as the first start makes it (the
        // embedded default with the shipped map project applied), with a
        // window of a known size.
        TConfig config;
        config.SetRoot(TConfig::LoadDefaultConfig());
        ASSERT_TRUE(config.Root());
        const QString programFolder = QFileInfo(QStringLiteral(HALVEX_EXECUTABLE)).absolutePath() + u'/';
        const QString project = programFolder + QStringLiteral("Data/Halvex.mapproj");
        TMapProject::LoadFromFile(project, MakeProjectFolders(project, programFolder, folder))
            ->ApplyTo(config.Root(), TConfig::LoadDefaultConfig());
        config.SetFileName(folder + QStringLiteral("halvex.startup.config"));
        // The night shade and the terminator line move with the clock: off,
        // so the picture stays.
        config.WriteBool(QStringLiteral("Global"), QStringLiteral("NightShading"), false);
        config.WriteBool(QStringLiteral("Global"), QStringLiteral("NightTerminator"), false);
        // No web access from a test.
        config.WriteBool(QStringLiteral("Global"), QStringLiteral("CheckForNewVersionAtStart"), false);
        for (const auto& [name, value] : {std::pair{"Left", 0}, {"Top", 0}, {"Width", 800}, {"Height", 600}})
            config.WriteInt(QStringLiteral("MainForm"), QString::fromLatin1(name), value);
        config.WriteBool(QStringLiteral("MainForm"), QStringLiteral("Maximized"), false);
        config.SaveUserConfig();
    }
    const QString picture = home + QStringLiteral("/started.png");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home);
    environment.insert(QStringLiteral("HALVEX_SCREENSHOT"), picture);
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(HALVEX_EXECUTABLE), {QStringLiteral("startup")});
    ASSERT_TRUE(program.waitForFinished(90000));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
    // Nobody answers boxes in this mode: the missing database is reported on the error output.
    EXPECT_TRUE(errors.contains(QStringLiteral("halvex: Error: Nav database file \""))) << errors.toStdString();

    QFile log(folder + QStringLiteral("halvex.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(log.readAll()).trimmed().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral(": LOG START:"))) << lines.first().toStdString();
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(": THE END."))) << lines.last().toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("### Application is up and running at ")).size() == 1);

    // The started window: the Map, View, Track, Database, Window, Tools and
    // Help menus, the toolbar with its buttons and painted glyphs, the globe
    // with the day picture and coastlines on the white background of the
    // default colours, the center marker, the shipped
    // country layer (outlines over a light fill), the shipped cities layer
    // (its largest places named, the GeoNames credit), and the status bar
    // with the centre, the zoom and the scale.
    const QImage started(picture);
    ASSERT_FALSE(started.isNull());
    EXPECT_EQ(started.size(), QSize(800, 600));
    EXPECT_TRUE(testsupport::MatchesReference(started.convertToFormat(QImage::Format_RGB32), QStringLiteral("app-startup"),
                                              started.width() * started.height() / 100, 24));
}
