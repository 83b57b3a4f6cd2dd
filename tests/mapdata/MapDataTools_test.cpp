// The map-data tools as a user runs them: topojson-to-mapdata converts the
// world-atlas topologies, mapdata-info describes the files it wrote.
#include "mapdata/UMapDataFile.h"
#include "mapdata/UMapDataFileLayers.h"
#include "mapdata/UTopoJSON.h"

#include "common/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct TRun
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};

TRun RunTool(const QString& AProgram, const QStringList& AArguments)
{
    QProcess process;
    process.start(AProgram, AArguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << AProgram.toStdString();
    return TRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

const QString TopoJSONToMapDataTool = QStringLiteral(HALVEX_TOPOJSON_TO_MAPDATA);
const QString MapDataInfoTool = QStringLiteral(HALVEX_MAPDATA_INFO);

TEST(MapDataTools, ConvertNaturalEarthAndDescribeIt)
{
    HALVEX_REQUIRE_DATA(folder, "npm/world-atlas");
    const QString out = testsupport::TempFolder();
    for (const char* name : {"countries-110m", "land-50m"})
    {
        const QString source = folder + u'/' + QString::fromUtf8(name) + QStringLiteral(".json");
        const QString target = out + u'/' + QString::fromUtf8(name) + QStringLiteral(".mapdata");
        const TRun convert =
            RunTool(TopoJSONToMapDataTool, {QStringLiteral("--rights"), QStringLiteral("Public domain (Natural Earth)"), source, target});
        ASSERT_EQ(convert.ExitCode, 0) << convert.Err.toStdString();

        // The tool writes what the library makes of the topology.
        QFile json(source);
        ASSERT_TRUE(json.open(QIODevice::ReadOnly));
        const TMapDataFile expected = TopoJSONToMapData(ReadTopoJSON(json.readAll()), QString::fromUtf8(name));
        const TMapDataFile written = ReadMapDataFile(target);
        EXPECT_EQ(written.Title(), QString::fromUtf8(name));
        EXPECT_EQ(written.Metadata.First(dcRights), QStringLiteral("Public domain (Natural Earth)"));
        EXPECT_EQ(written.Metadata.First(dcSource), QString::fromUtf8(name) + QStringLiteral(".json"));
        ASSERT_EQ(written.Layers.size(), expected.Layers.size());
        int features = 0, totalPoints = 0;
        for (std::size_t l = 0; l < written.Layers.size(); ++l)
        {
            EXPECT_EQ(written.Layers[l].Folder, expected.Layers[l].Folder);
            EXPECT_EQ(written.Layers[l].Features, expected.Layers[l].Features) << name;
            EXPECT_EQ(written.Layers[l].Table.Columns, expected.Layers[l].Table.Columns);
            EXPECT_EQ(written.Layers[l].Table.Rows, expected.Layers[l].Table.Rows);
            int points = 0, lines = 0, rings = 0, total = 0;
            written.Layers[l].Count(points, lines, rings, total);
            features += written.Layers[l].FeatureCount();
            totalPoints += total;
        }
        const QString layers = written.Layers.size() == 1 ? QStringLiteral("1 layer")
                                                          : QStringLiteral("%1 layers").arg(written.Layers.size());
        EXPECT_EQ(convert.Out, QStringLiteral("%1: %2, %3 features, %4 points\n").arg(target, layers).arg(features).arg(totalPoints));

        // mapdata-info: one block per layer with kinds, counts and columns.
        const TRun info = RunTool(MapDataInfoTool, {target});
        ASSERT_EQ(info.ExitCode, 0) << info.Err.toStdString();
        QString text = QStringLiteral("%1: \"%2\", %3\n").arg(target, QString::fromUtf8(name), layers);
        for (const TMapDataLayer& layer : written.Layers)
        {
            int points = 0, lines = 0, rings = 0, total = 0;
            layer.Count(points, lines, rings, total);
            text += QStringLiteral("layer \"%1\" (%2): geometry%3, metadata\n")
                        .arg(layer.Folder, layer.Title(), layer.HasTable ? QStringLiteral(", table") : QString());
            // Every Natural Earth feature is made of rings only.
            text += QStringLiteral("  features %1: ring %1\n").arg(layer.FeatureCount());
            text += QStringLiteral("  paths: points %1, lines %2, rings %3; %4 points in all\n")
                        .arg(points)
                        .arg(lines)
                        .arg(rings)
                        .arg(total);
            if (layer.HasTable)
                text += QStringLiteral("  columns %1: %2\n").arg(layer.Table.Columns.size()).arg(layer.Table.Columns.join(QStringLiteral(", ")));
        }
        EXPECT_EQ(info.Out, text);
    }
}

TEST(MapDataTools, LevelsOfTheConvertedCountries)
{
    HALVEX_REQUIRE_DATA(folder, "npm/world-atlas");
    const QString target = testsupport::TempFolder() + QStringLiteral("/countries-110m.mapdata");
    const TRun convert = RunTool(TopoJSONToMapDataTool, {folder + QStringLiteral("/countries-110m.json"), target});
    ASSERT_EQ(convert.ExitCode, 0) << convert.Err.toStdString();

    // The levels as the map builds them, keyed as the map keys them.
    const TMapDataFileLayer file = OpenMapDataFile(target, false);
    ASSERT_EQ(file.Levels.size(), 2u);
    QString text = QStringLiteral("%1: \"countries-110m\", key map.countries-110m, 2 levels\n").arg(target);
    for (std::size_t i = 0; i < file.Levels.size(); ++i)
    {
        const TMapDataLevel& level = file.Levels[i];
        text += QStringLiteral("level map.countries-110m.%1 \"countries-110m: %1\" (parent %2): lines, fills%3\n")
                    .arg(level.Folder)
                    .arg(level.Parent)
                    .arg(level.Labels.isEmpty() ? QString() : QStringLiteral(", names"));
        text += QStringLiteral("  features %1 (points 0, lines 0, closed paths %2), %3 points in all\n")
                    .arg(level.FeatureCount)
                    .arg(level.ClosedPaths)
                    .arg(level.AllPoints);
        text += QStringLiteral("  drawn: 0 symbols, 0 lines of 0 vertices, %1 areas (%1 with polygons), %2 labels\n")
                    .arg(level.Areas->Count())
                    .arg(level.Labels.size());
    }
    const TRun info = RunTool(MapDataInfoTool, {QStringLiteral("--levels"), target});
    ASSERT_EQ(info.ExitCode, 0) << info.Err.toStdString();
    EXPECT_EQ(info.Out, text);
    EXPECT_EQ(file.Levels[0].Labels.size(), 177) << "every country named";
}

TEST(MapDataTools, FailuresAndUsage)
{
    const QString folder = testsupport::TempFolder();
    const QString notZip = folder + QStringLiteral("/old.mapdata");
    QFile file(notZip);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("MGEO old data");
    file.close();

    // One unreadable file makes the exit status 1; the others are still listed.
    TMapDataLayer layer;
    layer.HasTable = true;
    layer.Table.Columns = {QStringLiteral("name"), QStringLiteral("latitude"), QStringLiteral("longitude")};
    layer.Table.Rows = {{QStringLiteral("Here"), QStringLiteral("1.5"), QStringLiteral("2")},
                        {QStringLiteral("Nowhere"), QStringLiteral("x"), QStringLiteral("2")}};
    TMapDataFile towns;
    towns.Layers = {layer};
    const QString good = folder + QStringLiteral("/towns.mapdata");
    WriteMapDataFile(good, towns);
    const TRun info = RunTool(MapDataInfoTool, {notZip, good});
    EXPECT_EQ(info.ExitCode, 1);
    EXPECT_EQ(info.Err, QStringLiteral("mapdata-info: %1: It is not a map data file (not a zip archive): an older file is "
                                       "converted with %2\n")
                            .arg(notZip, MapDataConversionCommand()));
    EXPECT_EQ(info.Out, QStringLiteral("%1: 1 layer\n"
                                       "layer \"\" (): table\n"
                                       "  features 2: empty 1, point 1\n"
                                       "  paths: points 1, lines 0, rings 0; 1 points in all\n"
                                       "  columns 3: name, latitude, longitude\n"
                                       "  warning: the layer: 1 rows have no latitude and longitude that can be read\n")
                            .arg(good));

    EXPECT_EQ(RunTool(MapDataInfoTool, {}).ExitCode, 2);
    EXPECT_EQ(RunTool(TopoJSONToMapDataTool, {notZip}).ExitCode, 2);
    const TRun convert = RunTool(TopoJSONToMapDataTool, {notZip, folder + QStringLiteral("/out.mapdata")});
    EXPECT_EQ(convert.ExitCode, 1);
    EXPECT_TRUE(convert.Err.startsWith(QStringLiteral("topojson-to-mapdata: "))) << convert.Err.toStdString();
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/out.mapdata")));
}

} // namespace
