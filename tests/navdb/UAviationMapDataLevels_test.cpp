// The aviation map-data file as the map opens it: every layer written from a
// generated database becomes a level that keeps the build's invariants, a
// lazy level prepared from the outline has the parts its build finds, and
// mapdata-info --levels describes the file.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include "common/TestSupport.h"
#include "mapdata/MapDataLevelTesting.h"
#include "mapdata/UMapDataFileLayers.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"
#include "tools/common/GeneratedNavData.h"

namespace {

// Writes all layers of a generated database to a file in a temporary folder and returns its path.
// The sizes given here are the ones the symbol count below is worked out from, so the two change
// together.
QString WriteGeneratedAviationFile()
{
    TNavData db;
    FillGeneratedNavData(db, TGeneratedNavDataSize{300, 1200, 40, 40, 12});
    const QString fn = QDir(testsupport::TempFolder()).filePath("aviation.mapdata");
    TAviationMapDataCounts counts;
    WriteAviationMapData(db, fn, counts);
    return fn;
}

} // namespace

TEST(AviationMapDataLevels, EveryLevelKeepsTheInvariants)
{
    const QString fn = WriteGeneratedAviationFile();
    // The file is opened twice: with false its levels are built at once, with true they are left
    // lazy, to be prepared and compared with the built ones.
    const TMapDataFileLayer built = OpenMapDataFile(fn, false);
    const TMapDataFileLayer lazy = OpenMapDataFile(fn, true);
    ASSERT_GE(built.Levels.size(), 6u);
    // A fatal check, because the loop uses one index for both lists.
    ASSERT_EQ(lazy.Levels.size(), built.Levels.size());
    int symbols = 0, lines = 0;
    for (std::size_t i = 0; i < built.Levels.size(); ++i)
    {
        const TMapDataLevel& level = built.Levels[i];
        leveltest::ExpectLevelInvariants(level, LevelDisplayName(built, int(i)));
        symbols += int(level.Circles.size());
        lines += int(level.LineFeatures.size());
        leveltest::ExpectPreparedAsBuilt(lazy.Levels[i], level);
    }
    // A lower bound, 300 + 1200 + 40 + 40 = 1580, taken from the generated sizes. Levels with
    // further symbols may raise the sum.
    EXPECT_GE(symbols, 300 + 1200 + 40 + 40);
    EXPECT_GT(lines, 300) << "runways and airway legs";
}

TEST(AviationMapDataLevels, MapDataInfoListsTheLevels)
{
    const QString fn = WriteGeneratedAviationFile();
    QProcess process;
    process.start(QStringLiteral(HALVEX_MAPDATA_INFO), {QStringLiteral("--levels"), fn});
    // The output is read only after the program has ended. If it cannot start or runs longer than
    // a minute, the test stops here.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(process.readAllStandardOutput());

    // The expected title, folders and counts come from opening the same file in this process, so
    // no number is written down twice.
    const TMapDataFileLayer file = OpenMapDataFile(fn, false);
    EXPECT_TRUE(out.startsWith(fn + QStringLiteral(": \"") + file.Title + QStringLiteral("\", key map.aviation, ")))
        << out.toStdString();
    for (const TMapDataLevel& level : file.Levels)
    {
        const QString key = QStringLiteral("map.aviation.") + LayerKeyPart(level.Folder);
        // The leading line break ties the match to the start of a line, and the space and quote
        // after the key keep a longer key with the same beginning from matching.
        EXPECT_TRUE(out.contains(QStringLiteral("\nlevel ") + key + QStringLiteral(" \""))) << key.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("  drawn: %1 symbols, %2 lines of ")
                                     .arg(level.Circles.size())
                                     .arg(level.LineFeatures.size())))
            << key.toStdString();
    }
}
