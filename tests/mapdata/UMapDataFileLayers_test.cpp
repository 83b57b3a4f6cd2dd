// Opening layer files into levels: layer keys, titles, parents, failures,
// GeoJSON area files, and lazy levels prepared from a file's outline, whose
// parts must be those a build finds.
#include "mapdata/UMapDataFileLayers.h"

#include "common/TestSupport.h"
#include "mapdata/MapDataLevelTesting.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace leveltest;

namespace {

// GoogleTest makes a new fixture object for each test, so the failure list starts empty every
// time.
class MapDataFileLayersTest : public ::testing::Test, protected TLayerFolders
{
protected:
    // Opens the listed files plus those found in the config folder. With ADeferred, levels from
    // layer files are only prepared from the outline; without it they are built at once.
    std::vector<TMapDataFileLayer> Open(const QStringList& AListed, bool ADeferred = true)
    {
        std::vector<TMapDataFileLayer> files;
        OpenLayerFiles(files, FConfigFolder, AListed, ADeferred, FFailed);
        return files;
    }

    // Filled by Open; a test reads it afterwards to see which files were reported as failures and
    // why.
    TFailedLayerFiles FFailed;
};

// The smallest useful layer: one named point. Without a title, the layer is shown under its
// AFolder name.
TMapDataLayer PointsLayer(const QString& AFolder, const QString& ATitle = QString())
{
    return MakeLayer(AFolder, {"name"}, {{"a"}}, {PointAt(1, 2)}, {}, ATitle);
}

// The ASSERT needs a void function and leaves only this helper, not the calling test. The file is
// flushed and closed when it goes out of scope, so callers can open it right away.
void WriteText(const QString& AFileName, const QByteArray& AText)
{
    QFile file(AFileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AText);
}

} // namespace

// A key is the file name without folder and last extension, in lower case, with each character
// other than a-z and 0-9 turned into one dash. Runs are not merged: the accented letter and the
// underscore in the fourth case give two dashes. Backslashes count as folder separators too.
TEST(MapDataLayerKeys, KeyParts)
{
    struct TCase
    {
        const char* File;
        const char* Key;
    } cases[] = {
        {"/data/Cities.mapdata", "map.cities"},
        {"Natural Earth (2020).mapdata", "map.natural-earth--2020-"},
        {"/x/roads.v2.mapdata", "map.roads-v2"},
        {"/x/Caf\xc3\xa9_1.MAPDATA", "map.caf--1"},
        {"C:\\Maps\\FIRs.mapdata", "map.firs"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(MapDataFileKey(QString::fromUtf8(c.File)), QString::fromUtf8(c.Key)) << c.File;
    EXPECT_EQ(LayerKeyPart("Roads_and Rails"), "roads-and-rails");
}

// Key numbering does not follow the order of the result. The file found in the config folder comes
// last yet keeps map.towns, while the listed files of that name take -2 and -3 in list order.
TEST_F(MapDataFileLayersTest, FoundFilesKeepThePlainKeys)
{
    WriteLayers(FConfigFolder + "Towns.mapdata", {PointsLayer({})});
    WriteLayers(FOther + "towns.mapdata", {PointsLayer({})});
    // A folder of its own keeps TOWNS.mapdata apart from towns.mapdata where file names ignore
    // case.
    QDir().mkpath(FOther + "more");
    WriteLayers(FOther + "more/TOWNS.mapdata", {PointsLayer({})});
    // A file of two layers, the second named by its own title.
    WriteLayers(FOther + "Transport.mapdata", {PointsLayer("roads", "Roads"), PointsLayer("rails")},
                "Transport network");

    // The listed files come first, the found one after them.
    const std::vector<TMapDataFileLayer> files =
        Open({FOther + "towns.mapdata", FOther + "Transport.mapdata", FOther + "more/TOWNS.mapdata"});
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].Key, "map.towns-2");
    EXPECT_TRUE(files[0].Opened);
    EXPECT_EQ(files[2].Key, "map.towns-3");
    EXPECT_EQ(files[3].FileName, FConfigFolder + "Towns.mapdata");
    EXPECT_EQ(files[3].Key, "map.towns");
    EXPECT_FALSE(files[3].Opened);
    // The only level of a file takes the file's key as it is; levels of a file with several add
    // their own part, as in map.transport.roads.
    EXPECT_EQ(files[0].Levels.at(0).Key, "map.towns-2") << "a file of one level";

    const TMapDataFileLayer& transport = files[1];
    EXPECT_EQ(transport.Title, "Transport network");
    ASSERT_EQ(transport.Levels.size(), 2u);
    EXPECT_EQ(transport.Levels[0].Key, "map.transport.roads");
    EXPECT_EQ(transport.Levels[1].Key, "map.transport.rails");
    EXPECT_EQ(LevelDisplayName(transport, 0), "Transport network: Roads");
    EXPECT_EQ(LevelDisplayName(transport, 1), "Transport network: rails");
    EXPECT_EQ(transport.Levels[0].Parent, -1);
    EXPECT_EQ(transport.Levels[1].Parent, 0) << "the layer before it";
    EXPECT_TRUE(FFailed.isEmpty());
}

// Covers the fallbacks: a blank title gives way to the file name, the last group wins and is
// trimmed, and a layer without rights of its own takes the file's.
TEST_F(MapDataFileLayersTest, TitlesGroupsRightsAndParents)
{
    TMapDataFile file;
    file.Metadata.Put(dcTitle, "  ");
    file.Metadata.Put(dcRights, "CC BY 4.0 Mapmakers");
    file.Metadata.AddMap("group", "Old");
    file.Metadata.AddMap("group", " Borders ");
    file.Layers = {MakeLayer("countries", {"name"}, {{"a"}}, {Square(0, 0)}),
                   MakeLayer("states", {"name"}, {{"b"}}, {Square(0, 0)}, {{"parent-layer", "COUNTRIES"}}),
                   MakeLayer("towns", {"name"}, {{"c"}}, {PointAt(1, 1)}, {{"parent-layer", "nowhere"}})};
    file.Layers[1].Metadata.Put(dcRights, "Own rights");
    WriteMapDataFile(FOther + "borders.mapdata", file);
    // A file of one layer shows the layer's title.
    WriteLayers(FOther + "single.mapdata", {PointsLayer("only", " Only layer ")}, "File title");

    const TLogMark log;
    // Built at once, because the area objects and the "loaded from" log line checked below come
    // from a build.
    const std::vector<TMapDataFileLayer> files = Open({FOther + "borders.mapdata", FOther + "single.mapdata"}, false);
    ASSERT_EQ(files.size(), 2u);
    const TMapDataFileLayer& borders = files[0];
    EXPECT_EQ(borders.Title, "borders") << "the file name without its empty title";
    EXPECT_EQ(borders.Group, "Borders");
    EXPECT_EQ(borders.Levels[0].Data.Metadata.First(dcRights), "CC BY 4.0 Mapmakers");
    EXPECT_EQ(borders.Levels[1].Data.Metadata.First(dcRights), "Own rights");
    EXPECT_EQ(borders.Levels[0].CircleStyle.Credit, "CC BY 4.0 Mapmakers");
    // The parent is found although its name is written in capitals.
    EXPECT_EQ(borders.Levels[1].Parent, 0);
    // An unknown parent-layer leaves the level without a parent; it does not fall back to the
    // layer before it.
    EXPECT_EQ(borders.Levels[2].Parent, -1);
    EXPECT_EQ(log.Count("WARNING: borders: towns: its parent-layer \"nowhere\" is not a layer of the file."), 1);
    // The child refers to the very object its parent level holds, not to an equal one.
    EXPECT_EQ(borders.Levels[1].Areas->ParentAreas(), borders.Levels[0].Areas.get());
    EXPECT_EQ(log.Count("borders: states: 1 features (0 points, 0 lines, 1 closed paths), 4 points in all, loaded "
                        "from \"" + FOther + "borders.mapdata, states\"."),
              1);

    EXPECT_EQ(files[1].Title, "Only layer");
    EXPECT_EQ(files[1].Levels[0].Title, "Only layer");
}

// A listed file that fails is logged with a hint on how to remove it and is added to FFailed; a
// file merely found in the folder gets the log line alone.
TEST_F(MapDataFileLayersTest, FilesThatCannotBeRead)
{
    WriteText(FConfigFolder + "broken.mapdata", "not a zip archive");
    // The content says nothing about a format, so the refusal has to come from the file's
    // extension.
    WriteText(FOther + "old.circles", "whatever");
    const QString missing = FOther + "gone.mapdata";
    const TLogMark log;
    const std::vector<TMapDataFileLayer> files = Open({missing, FOther + "old.circles"});
    EXPECT_TRUE(files.empty());

    const QString listedTail =
        QStringLiteral("; it has no layer (Map > Close Layer File takes it out of the list of layer files).");
    EXPECT_EQ(log.Count("WARNING: Could not read \"" + missing + "\": the file is missing" + listedTail), 1);
    const QString circles = QStringLiteral("it is a points, area or circle file, which is not read");
    EXPECT_EQ(log.Count("WARNING: Could not read \"" + FOther + "old.circles\": " + circles + listedTail), 1);
    // A file found in a folder is only logged.
    EXPECT_TRUE(log.Contains("WARNING: Could not read \"" + FConfigFolder + "broken.mapdata\": "));
    EXPECT_FALSE(log.Contains(FConfigFolder + "broken.mapdata\": the file is missing"));
    ASSERT_EQ(FFailed.size(), 2);
    EXPECT_EQ(FFailed[0].FileName, missing);
    // The stored problem is the bare reason; the menu hint belongs to the log line only.
    EXPECT_EQ(FFailed[0].Problem, "the file is missing");
    EXPECT_EQ(FFailed[1].Problem, circles);
}

// The shipped files that the program folder lacks (a build without their
// data; the aviation file before a database wrote it) are no layers and no
// failures: the user did not list them and has nothing to mend. A shipped
// file elsewhere, or in place, is as any other.
TEST_F(MapDataFileLayersTest, AShippedFileThatIsNotThereIsNoFailure)
{
    WriteLayers(FProgram + "Data/natural-earth-countries.mapdata", {PointsLayer("countries")});
    const QString cities = FProgram + "Data/cities.mapdata", aviation = FProgram + "Data/aviation.mapdata";
    // Same file name as a shipped file but in another folder: the full path decides, so this one
    // counts as a failure.
    const QString elsewhere = FOther + "cities.mapdata";
    const TLogMark log;
    const std::vector<TMapDataFileLayer> files =
        Open({aviation, cities, FProgram + "Data/natural-earth-countries.mapdata", elsewhere});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].Key, "map.natural-earth-countries");
    ASSERT_EQ(FFailed.size(), 1);
    EXPECT_EQ(FFailed[0].FileName, elsewhere);
    for (const QString& file : {aviation, cities}) {
        EXPECT_EQ(log.Count("The shipped layer file \"" + file + "\" is not there: it has no layer."), 1);
        EXPECT_FALSE(log.Contains("Could not read \"" + file));
    }
}

// Area files have no outline to prepare from, so their level is complete even though Open defers
// by default.
TEST_F(MapDataFileLayersTest, GeoJSONAreaFilesAreBuiltAtOnce)
{
    WriteText(FOther + "Regions.json", R"({"type": "FeatureCollection", "features": [
        {"type": "Feature", "properties": {"id": "N", "name": "North"},
         "geometry": {"type": "Polygon", "coordinates": [[[0, 10], [10, 10], [10, 20], [0, 20], [0, 10]]]}},
        {"type": "Feature", "properties": {"id": "S", "name": "South"},
         "geometry": {"type": "MultiPolygon", "coordinates": [[[[0, -20], [10, -20], [10, -10], [0, -10]]],
                                                              [[[20, -20], [30, -20], [30, -10]]]]}}]})");
    // Valid GeoJSON, but without any area it yields no layer and is reported as a failure.
    WriteText(FOther + "empty.geojson", R"({"type": "FeatureCollection", "features": []})");
    const std::vector<TMapDataFileLayer> files = Open({FOther + "Regions.json", FOther + "empty.geojson"});
    ASSERT_EQ(files.size(), 1u);
    const TMapDataFileLayer& file = files[0];
    EXPECT_TRUE(file.GeoJSON);
    EXPECT_EQ(file.Key, "map.regions");
    EXPECT_EQ(file.Title, "Regions");
    ASSERT_EQ(file.Levels.size(), 1u);
    const TMapDataLevel& level = file.Levels[0];
    EXPECT_EQ(level.Key, "map.regions");
    EXPECT_TRUE(level.Loaded) << "even in a lazy set";
    EXPECT_EQ(level.Data.FeatureCount(), 2);
    // The two polygons of the MultiPolygon become two paths of one feature, so they share one id
    // and name.
    EXPECT_EQ(level.Data.Features[1].Paths.size(), 2u);
    EXPECT_EQ(level.Data.Features[0].Paths[0].Points[1], Pt(10, 10)) << "1e-7 degree";
    EXPECT_TRUE(level.Parts.Contains(mdpFills));
    EXPECT_TRUE(level.Parts.Contains(mdpNames));
    EXPECT_EQ(level.Areas->Items(1).Id, "S");
    ASSERT_EQ(FFailed.size(), 1);
    EXPECT_EQ(FFailed[0].Problem, "it has no Polygon or MultiPolygon features (0 other ones)");
}

// Opens one file both ways and compares level by level: the parts promised by the outline and
// table must be those a build produces. The later checks go by index, so they depend on the order
// of the layers here.
TEST_F(MapDataFileLayersTest, PreparedLevelsHaveTheBuiltParts)
{
    // Layers whose parts depend on the table: labels only where a feature is
    // shown, value parts, join-by groups, closed paths drawn as lines.
    std::vector<TMapDataLayer> layers{
        MakeLayer("unlabelled", {"name", "value"}, {{"a", "many"}, {"", "3"}}, {PointAt(1, 1), PointAt(2, 2)}),
        MakeLayer("labelled", {"name", "value"}, {{"", "many"}, {"b", "3"}}, {PointAt(1, 1), PointAt(2, 2)}),
        MakeLayer("classes", {"name", "kind"}, {{"a", "x"}, {"b", "z"}, {"c", "y"}},
                  {PointAt(1, 1), Line({Pt(0, 0.5), Pt(1, 1)}), Square(3, 3)},
                  {{"value-column", "kind"}, {"p.value", "x"}, {"q.value", "y"}, {"r.value", "z"}}),
        MakeLayer("joined", {"route"}, {{"A"}, {"B"}, {"A"}}, {PointAt(1, 1), PointAt(2, 2), PointAt(3, 3)},
                  {{"join-by", "route"}}),
        MakeLayer("lonely", {"route"}, {{"A"}, {"B"}}, {PointAt(1, 1), PointAt(2, 2)}, {{"join-by", "route"}}),
        MakeLayer("rings", {"ref"}, {{"r"}}, {Square(0, 0)}, {{"fill-closed", "no"}, {"label-column", "ref"}}),
        MakeLayer("parts", {"name", "ref"}, {{"a", ""}, {"b", ""}}, {PointAt(1, 1), PointAt(2, 2)},
                  {{"refs.label-column", "ref"}, {"titles.label-column", "name"}}),
    };
    // Gives the second A feature two one-point paths, so a joined group also has a feature with
    // more than one point.
    layers[3].Features[2].Paths.push_back(TMapPath{false, {Pt(4, 4)}});
    WriteLayers(FOther + "kinds.mapdata", layers, "Kinds");

    const std::vector<TMapDataFileLayer> deferred = Open({FOther + "kinds.mapdata"}, true);
    const std::vector<TMapDataFileLayer> built = Open({FOther + "kinds.mapdata"}, false);
    ASSERT_EQ(deferred.size(), 1u);
    ASSERT_EQ(built.size(), 1u);
    ASSERT_EQ(deferred[0].Levels.size(), layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i)
    {
        ExpectPreparedAsBuilt(deferred[0].Levels[i], built[0].Levels[i]);
    }
    // The named row has the value "many" and the row with a number has no name, so no shown
    // feature carries a label. The next layer swaps the names, and "b" with value 3 brings the
    // labels back.
    EXPECT_FALSE(deferred[0].Levels[0].Parts.Contains(mdpNames));
    EXPECT_TRUE(deferred[0].Levels[1].Parts.Contains(mdpNames));
    // In the order p, q, r: the point has x and the line has z, but the only y is on the square,
    // and a closed path does not make a value part present.
    EXPECT_EQ(deferred[0].Levels[2].ValuePresent, QList<bool>({true, false, true}));
    // Route A occurs on two features, so there is something to join with a line; in the next layer
    // every route occurs once and no line arises.
    EXPECT_TRUE(deferred[0].Levels[3].HasLines);
    EXPECT_FALSE(deferred[0].Levels[4].HasLines);
    // Both label parts are listed even though the ref column is empty in every row.
    EXPECT_EQ(deferred[0].Levels[6].LabelParts.size(), 2);
}
