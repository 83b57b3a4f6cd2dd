// globe-demo with map-data layer files, as a new user tries them: the
// Natural Earth countries converted from the world-atlas package and an
// aviation file written from a generated navigation database, drawn through
// a layer set and a registry as the main window does, against a reference
// picture; and the hint of the country under a point.
#include "common/TestSupport.h"
#include "common/ImageCompare.h"
#include "mapdata/UMapDataFile.h"
#include "mapdata/UTopoJSON.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"
#include "tools/common/GeneratedNavData.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>


TEST(GlobeDemoLayers, DrawsFilledCountriesWithAirportsAndAirwaysAndNamesTheCountryUnderAPoint)
{
    HALVEX_REQUIRE_DATA(topology, "npm/world-atlas/countries-110m.json");
    const QString folder = testsupport::TempFolder();
    const QString countries = folder + QStringLiteral("/countries.mapdata");
    QFile json(topology);
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    // The countries alone (the topology also holds the land).
    TMapDataFile converted = TopoJSONToMapData(ReadTopoJSON(json.readAll()), QStringLiteral("Countries"));
    std::erase_if(converted.Layers, [](const TMapDataLayer& ALayer) { return ALayer.Folder != "countries"; });
    ASSERT_EQ(converted.Layers.size(), 1u);
    WriteMapDataFile(countries, converted);
    const QString aviation = folder + QStringLiteral("/aviation.mapdata");
    {
        TNavData db;
        FillGeneratedNavData(db, TGeneratedNavDataSize{3000, 6000, 400, 400, 200});
        TAviationMapDataCounts counts;
        WriteAviationMapData(db, aviation, counts);
    }

    const QString out = folder + QStringLiteral("/map.png");
    const testsupport::TProgramRun run = testsupport::RunProgram(
        QStringLiteral(HALVEX_GLOBE_DEMO),
        {QStringLiteral("--size"), QStringLiteral("480x360"), QStringLiteral("--texture"), QStringLiteral("none"),
         QStringLiteral("--center"), QStringLiteral("48,10"), QStringLiteral("--zoom"), QStringLiteral("6"),
         QStringLiteral("--layer-file"), countries, QStringLiteral("--layer-file"), aviation,
         // The airways are off until the user switches them on.
         QStringLiteral("--show-layer"), QStringLiteral("map.aviation.airways"),
         QStringLiteral("--hover"), QStringLiteral("46.8,2.5"), QStringLiteral("--hover"), QStringLiteral("-40,-140"),
         QStringLiteral("--out"), out});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const testsupport::TProgramRun unknown = testsupport::RunProgram(
        QStringLiteral(HALVEX_GLOBE_DEMO), {QStringLiteral("--layer-file"), countries, QStringLiteral("--show-layer"),
                                            QStringLiteral("map.nothing"), QStringLiteral("--out"), out + ".x.png"});
    EXPECT_EQ(unknown.ExitCode, 2);
    EXPECT_TRUE(unknown.Err.contains(QStringLiteral("no layer file has a layer of the key \"map.nothing\"")))
        << unknown.Err.toStdString();
    EXPECT_FALSE(run.Err.contains(QStringLiteral("globe-demo:"))) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("Hover at 46.8,2.5:\n  France\n"))) << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("Hover at -40,-140: nothing.\n"))) << run.Out.toStdString();

    QImage image;
    ASSERT_TRUE(image.load(out));
    EXPECT_TRUE(testsupport::MatchesReference(image, QStringLiteral("globe-demo-layer-files"), 1500, 48));
}
