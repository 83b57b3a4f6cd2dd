// The list of layer files: kinds, the dialog filter, stored and expanded
// paths, the "LayerFiles" section (and the older "CircleFiles"), candidates
// in the configuration folder, gathering from the Data and configuration
// folders, converted older files, moves, the shipped files added once, and
// the message after picking files.
#include "mapdata/ULayerFiles.h"

#include "foundation/CorZip.h"
#include "foundation/ULogger.h"

#include "MapDataTestConfig.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Creates the folder first, since QFile does not create missing folders. A failed ASSERT leaves
// only this helper, not the calling test, which then runs on without the file.
void WriteFile(const QString& AFileName, const QByteArray& AText)
{
    QDir().mkpath(QFileInfo(AFileName).absolutePath());
    QFile file(AFileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << AFileName.toStdString();
    file.write(AText);
}

// A zip archive with the given entries (empty contents).
void WriteZip(const QString& AFileName, const QStringList& AEntries)
{
    // Each entry gets a single byte, so the tests built on these archives depend on the entry
    // names and not on valid contents.
    QDir().mkpath(QFileInfo(AFileName).absolutePath());
    const IZipPtr zip = NewZip();
    zip->CreateZip(AFileName);
    for (const QString& entry : AEntries)
        zip->AddBytes(entry, "x", 1);
    zip->Close();
}

// The geometry entry is what sets this archive apart from a table-only one.
void WriteGeometryMapData(const QString& AFileName)
{
    WriteZip(AFileName, {"metadata.xml", "places/geometry.i32", "places/table.tsv"});
}

// The upper-case file name is deliberate input: the table entry has to be found in any letter case
// and in any folder of the archive.
void WriteTableOnlyMapData(const QString& AFileName)
{
    WriteZip(AFileName, {"metadata.xml", "Stats/TABLE.TSV"});
}

// Reads what was logged after an offset from LogSize. A log that cannot be opened gives an empty
// text, so that the check on it fails. The bytes are taken as Latin-1, so texts to search for
// should be plain ASCII.
QString LogSince(qint64 AStart)
{
    QFile file(LogFileName());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    file.seek(AStart);
    return QString::fromLatin1(file.readAll());
}

// Call it before the action under test. Without a log file the size is 0, and LogSince then reads
// the file from its beginning.
qint64 LogSize()
{
    return QFileInfo(LogFileName()).size();
}

// A program folder and a configuration folder of the test's own, and a
// configuration from the given text (an empty tree by default).
class LayerFilesTest : public ::testing::Test
{
protected:
    // TEST_F constructs the fixture without arguments, so its tests start from the empty tree and
    // write what they need.
    explicit LayerFilesTest(const QByteArray& AConfig = "<Config/>") : FConfig(AConfig)
    {
        const QString root = testsupport::TempFolder();
        // Both folders end with a slash because the tests append file names directly to them.
        FProgram = root + "/halvex/";
        FConfigFolder = root + "/user/";
        QDir().mkpath(FProgram + "Data");
        QDir().mkpath(FConfigFolder);
        SetLayerFilesProgramFolder(FProgram);
    }
    // The program folder and the special files outlive the fixture, as they are held by the
    // process. The destructor also runs after a failed ASSERT, so a failing test does not pass its
    // folders on to the next one.
    ~LayerFilesTest() override
    {
        SetLayerFilesProgramFolder(QString());
        SetSpecialLayerFiles({}, nullptr);
    }

    // Writes the texts exactly as given, so that a test can store backslashes, blanks or relative
    // paths. The numbering starts at File1. Entries above the new count stay in the configuration
    // and are merely no longer counted.
    void List(const QStringList& AStored)
    {
        FConfig->WriteInt("LayerFiles", "Count", int(AStored.size()));
        for (int i = 0; i < AStored.size(); ++i)
            FConfig->WriteString("LayerFiles", "File" + QString::number(i + 1), AStored[i]);
    }

    // Functions such as ListedLayerFiles take no configuration, they read the one this member puts
    // in place. The arrow reaches the configuration's own methods, the dot the test helpers Has
    // and Raw.
    TTestConfig FConfig;
    QString FProgram;
    QString FConfigFolder;
};

} // namespace

TEST(LayerFileKinds, KindByExtensionAndContent)
{
    const QString folder = testsupport::TempFolder();
    // For JSON the extension does not decide, so these files must exist with real content: a
    // polygon makes the file map data.
    WriteFile(folder + "/areas.json", R"({"type":"FeatureCollection","features":[{"type":"Feature",
        "geometry":{"type":"Polygon","coordinates":[[[0,0],[1,0],[1,1],[0,0]]]}}]})");
    // The blank before the colon and the mixed-case extension check that neither the spelling of
    // the JSON nor that of the name matters.
    WriteFile(folder + "/multi.GeoJSON", R"({"type" : "MultiPolygon", "coordinates": []})");
    // A JSON file with points only is taken as a fleet file.
    WriteFile(folder + "/points.json", R"({"type":"FeatureCollection","features":[{"type":"Feature",
        "geometry":{"type":"Point","coordinates":[0,0]}}]})");
    // The names under /x/ and C: need no file, as their extension alone decides, in any letter
    // case. A JSON file that cannot be read counts as a fleet file. In "/x.mapdata/file" the dot
    // belongs to the folder, so the file has no extension and is unknown.
    const struct
    {
        QString Name;
        TLayerFileKind Kind;
    } cases[] = {
        {"/x/cities.mapdata", lfkMapData},
        {"/x/CITIES.MapData", lfkMapData},
        {"C:\\maps\\old.circles", lfkCircles},
        {"/x/route.points", lfkLines},
        {"/x/regions.Areas", lfkAreas},
        {"/x/fleet.csv", lfkFleet},
        {"/x/fleet.TXT", lfkFleet},
        {folder + "/areas.json", lfkMapData},
        {folder + "/multi.GeoJSON", lfkMapData},
        {folder + "/points.json", lfkFleet},
        {folder + "/missing.geojson", lfkFleet},
        {"/x/picture.png", lfkUnknown},
        {"/x/noextension", lfkUnknown},
        {"/x.mapdata/file", lfkUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayerFileKindOf(c.Name), c.Kind) << c.Name.toStdString();
}

TEST(LayerFileKinds, DialogFilter)
{
    // The text alternates titles and patterns, separated by bars. First comes a group with the
    // patterns of all the kinds asked for, then one group for each kind, and at the end all files.
    EXPECT_EQ(LayerFileFilter({lfkMapData}),
              "Layer files (*.mapdata;*.geojson)|*.mapdata;*.geojson|Map data files (*.mapdata;*.geojson)|"
              "*.mapdata;*.geojson|All files (*.*)|*.*");
    // Kinds come in enumeration order whatever order the set was written in.
    EXPECT_EQ(LayerFileFilter({lfkFleet, lfkCircles}),
              "Layer files (*.circles;*.csv;*.txt;*.geojson;*.json)|*.circles;*.csv;*.txt;*.geojson;*.json"
              "|Circle files (*.circles)|*.circles|Fleet files (*.csv;*.txt;*.geojson;*.json)|"
              "*.csv;*.txt;*.geojson;*.json|All files (*.*)|*.*");
    // The unknown kind has no patterns and no group of its own. The joint group remains with empty
    // brackets and an empty pattern, hence the two bars in a row.
    EXPECT_EQ(LayerFileFilter({lfkUnknown}), "Layer files ()||All files (*.*)|*.*");
}

TEST(LayerFilePaths, RelativeTexts)
{
    // Texts from Windows configurations are judged by the same rules on each platform: a leading
    // slash or backslash or a drive letter makes a path not relative, even "c:x.mapdata" without a
    // slash. An empty text is not relative either, so it is never joined to a folder.
    const struct
    {
        QString Text;
        bool Relative;
    } cases[] = {
        {"Data\\cities.mapdata", true},
        {"Data/cities.mapdata", true},
        {"cities.mapdata", true},
        {"../x.mapdata", true},
        {"", false},
        {"\\Data\\x.mapdata", false},
        {"/home/u/x.mapdata", false},
        {"C:\\maps\\x.mapdata", false},
        {"c:x.mapdata", false},
        {"\\\\server\\share\\x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRelativeLayerPath(c.Text), c.Relative) << c.Text.toStdString();
}

TEST(LayerFilePaths, ExpandAndStore)
{
    // Blanks around the text are cut off and backslashes become slashes. The next check shows that
    // the program folder may come without its closing slash.
    EXPECT_EQ(ExpandLayerFilePath("  Data\\cities.mapdata ", "/opt/halvex/"),
              "/opt/halvex/Data/cities.mapdata");
    EXPECT_EQ(ExpandLayerFilePath("Data/cities.mapdata", "/opt/halvex"), "/opt/halvex/Data/cities.mapdata");
    // Dots are resolved after joining: /opt/halvex/../maps/./x.mapdata becomes
    // /opt/maps/x.mapdata, which lies outside the program folder.
    EXPECT_EQ(ExpandLayerFilePath("..\\maps\\.\\x.mapdata", "/opt/halvex/"), "/opt/maps/x.mapdata");
    EXPECT_EQ(ExpandLayerFilePath("/home/u/x.mapdata", "/opt/halvex/"), "/home/u/x.mapdata");
    EXPECT_EQ(ExpandLayerFilePath("\\home\\u\\x.mapdata", "/opt/halvex/"), "/home/u/x.mapdata");
    EXPECT_EQ(ExpandLayerFilePath("C:\\Maps\\x.mapdata", "/opt/halvex/"), "C:/Maps/x.mapdata");
    // A network path keeps its backslashes and is returned as it stands.
    EXPECT_EQ(ExpandLayerFilePath("\\\\server\\share\\x.mapdata", "/opt/halvex/"),
              "\\\\server\\share\\x.mapdata");
    EXPECT_EQ(ExpandLayerFilePath("   ", "/opt/halvex/"), "");
    // Without a program folder a relative name is taken against the current folder.
    EXPECT_EQ(ExpandLayerFilePath("x.mapdata", ""), QDir::cleanPath(QDir::currentPath() + "/x.mapdata"));

    // The way back from ExpandLayerFilePath: a file under the program folder is stored relative to
    // it, so the entry still fits when the program folder is moved.
    EXPECT_EQ(StoredLayerFilePath("/opt/halvex/Data/cities.mapdata", "/opt/halvex/"), "Data/cities.mapdata");
    // The path is cleaned before the comparison: Data/../x.mapdata is x.mapdata directly in the
    // program folder.
    EXPECT_EQ(StoredLayerFilePath("/opt/halvex/Data/../x.mapdata", "/opt/halvex"), "x.mapdata");
    EXPECT_EQ(StoredLayerFilePath("/home/u/x.mapdata", "/opt/halvex/"), "/home/u/x.mapdata");
    // The folder has to match as a whole. "/opt/halvex2" begins with the same characters as
    // "/opt/halvex" but is another folder.
    EXPECT_EQ(StoredLayerFilePath("/opt/halvex2/x.mapdata", "/opt/halvex/"), "/opt/halvex2/x.mapdata");
    // Another letter case is another folder here: the path stays absolute,
    // so that it still names the same file when read back.
    EXPECT_EQ(StoredLayerFilePath("/opt/Halvex/x.mapdata", "/opt/halvex/"), "/opt/Halvex/x.mapdata");
    EXPECT_EQ(StoredLayerFilePath("/opt/halvex/x.mapdata", ""), "/opt/halvex/x.mapdata");

    EXPECT_TRUE(IsUnderFolder("/opt/halvex/Data/x.mapdata", "/opt/halvex"));
    // This test ignores letter case, unlike StoredLayerFilePath above. The two can thus disagree
    // on one file: /opt/Halvex/x.mapdata is under the folder here and still stored as an absolute
    // path.
    EXPECT_TRUE(IsUnderFolder("/OPT/Halvex/x.mapdata", "/opt/halvex/"));
    EXPECT_FALSE(IsUnderFolder("/opt/halvex2/x.mapdata", "/opt/halvex"));
    // No file lies under an empty folder name, otherwise an unset folder would match each path.
    EXPECT_FALSE(IsUnderFolder("/opt/halvex/x.mapdata", ""));

    // The searched path is cleaned to /b/cities.MAPDATA and compared without letter case. It fits
    // the entries 1 and 2, and the first one wins.
    EXPECT_EQ(IndexOfLayerFile({"/a/x.mapdata", "/b/CITIES.mapdata", "/b/cities.mapdata"},
                               "/b/x/../cities.MAPDATA"),
              1);
    EXPECT_EQ(IndexOfLayerFile({"/a/x.mapdata"}, "/a/y.mapdata"), -1);
}

TEST_F(LayerFilesTest, ReadsSkipsBlanksAndExpandsAgainstTheProgramFolder)
{
    // The blank entry is skipped and leaves no gap in the result, so a position in this list need
    // not be the number of the stored entry.
    List({"Data\\cities.mapdata", "   ", "/home/u/mine.mapdata"});
    EXPECT_EQ(ListedLayerFiles(), QStringList({FProgram + "Data/cities.mapdata", "/home/u/mine.mapdata"}));
    // Reading adds nothing to the configuration.
    EXPECT_FALSE(FConfig.Has("LayerFiles", "ShippedAdded"));

    FConfig->WriteInt("LayerFiles", "Count", 5); // File4 and File5 are missing
    EXPECT_EQ(ListedLayerFiles().size(), 2);
    // Asking for a missing entry must not create it with a default value.
    EXPECT_FALSE(FConfig.Has("LayerFiles", "File4"));
}

TEST_F(LayerFilesTest, OlderCircleFilesSectionIsReadUntilTheListIsWritten)
{
    // The count is written as a text here and still has to be read as a number.
    FConfig->WriteString("CircleFiles", "Count", "2");
    FConfig->WriteString("CircleFiles", "File1", "old\\a.circles");
    FConfig->WriteString("CircleFiles", "File2", "/home/u/b.mapdata");
    // The newer section exists now but has no count. It is the count and not the section that
    // decides which list is read.
    FConfig->WriteString("LayerFiles", "ShippedAdded", "x"); // a section without a count
    EXPECT_EQ(ListedLayerFiles(), QStringList({FProgram + "old/a.circles", "/home/u/b.mapdata"}));

    // Writing sets the count of LayerFiles, which wins from then on. The older section is left
    // untouched, as the check of its count shows.
    WriteListedLayerFiles({"/home/u/b.mapdata"});
    EXPECT_EQ(FConfig.Raw("LayerFiles", "Count"), "1");
    EXPECT_EQ(ListedLayerFiles(), QStringList({"/home/u/b.mapdata"}));
    EXPECT_EQ(FConfig.Raw("CircleFiles", "Count"), "2");

    // A negative count is treated as no count, so the two entries of the older section are read
    // again.
    FConfig->WriteInt("LayerFiles", "Count", -1);
    EXPECT_EQ(ListedLayerFiles().size(), 2);
}

TEST_F(LayerFilesTest, WritesStoredFormsAndRemovesHigherNumbers)
{
    // Files under the program folder are stored relative and with slashes, the others in full.
    // Four entries are written so that the shorter list below has two to remove.
    WriteListedLayerFiles(
        {FProgram + "Data/a.mapdata", FProgram + "b.mapdata", "/srv/c.mapdata", "/srv/d.mapdata"});
    EXPECT_EQ(FConfig.Raw("LayerFiles", "File1"), "Data/a.mapdata");
    EXPECT_EQ(FConfig.Raw("LayerFiles", "File2"), "b.mapdata");
    EXPECT_EQ(FConfig.Raw("LayerFiles", "File3"), "/srv/c.mapdata");

    WriteListedLayerFiles({"/srv/d.mapdata", FProgram + "Data/a.mapdata"});
    EXPECT_EQ(FConfig.Raw("LayerFiles", "Count"), "2");
    EXPECT_EQ(FConfig.Raw("LayerFiles", "File1"), "/srv/d.mapdata");
    EXPECT_EQ(FConfig.Raw("LayerFiles", "File2"), "Data/a.mapdata");
    // No stale entry comes back when the list grows again.
    EXPECT_FALSE(FConfig.Has("LayerFiles", "File3"));
    EXPECT_FALSE(FConfig.Has("LayerFiles", "File4"));
    EXPECT_EQ(ListedLayerFiles(), QStringList({"/srv/d.mapdata", FProgram + "Data/a.mapdata"}));
    // Raising the count by hand would bring File3 and File4 back if they had only been left
    // uncounted. They were removed, so the list stays at two.
    FConfig->WriteInt("LayerFiles", "Count", 4);
    EXPECT_EQ(ListedLayerFiles(), QStringList({"/srv/d.mapdata", FProgram + "Data/a.mapdata"}));
}

TEST_F(LayerFilesTest, MapLayerFilesLeaveOutFleetAndUnknownFiles)
{
    // None of these files exists, so the extension decides. That includes g.json: it cannot be
    // read, counts as a fleet file and is left out like b.csv.
    List({"a.mapdata", "b.csv", "c.circles", "d.points", "e.areas", "f.png", "g.json"});
    EXPECT_EQ(ListedMapLayerFiles(), QStringList({FProgram + "a.mapdata", FProgram + "c.circles",
                                                  FProgram + "d.points", FProgram + "e.areas"}));
}

TEST_F(LayerFilesTest, AFileInTheConfigurationFolderReplacesAShippedOne)
{
    const QString shipped = FProgram + "Data/cities.mapdata";
    EXPECT_EQ(LayerFileCandidates("Data\\cities.mapdata", FProgram, FConfigFolder),
              QStringList({QDir::cleanPath(QDir::currentPath() + "/Data/cities.mapdata")}))
        << "a relative name is taken against the current folder";
    // The order is the priority: the copy in the configuration folder comes before the shipped
    // file. The candidates are only names, nothing exists on disk yet.
    EXPECT_EQ(LayerFileCandidates(shipped, FProgram, FConfigFolder),
              QStringList({FConfigFolder + "cities.mapdata", shipped}));
    // A file outside the program folder has no replacement, even if its name equals that of a
    // shipped file.
    EXPECT_EQ(LayerFileCandidates("/srv/cities.mapdata", FProgram, FConfigFolder),
              QStringList({"/srv/cities.mapdata"}));
    // Without a configuration folder only the file itself is left.
    EXPECT_EQ(LayerFileCandidates(shipped, FProgram, ""), QStringList({shipped}));
    // A configuration folder inside the program folder: no second candidate.
    EXPECT_EQ(LayerFileCandidates(FProgram + "cities.mapdata", FProgram, FProgram),
              QStringList({FProgram + "cities.mapdata"}));

    List({"Data\\cities.mapdata", "Data\\firs.mapdata"});
    // With no file on disk the shipped path comes back rather than an empty text, so a caller
    // still has a name to report.
    EXPECT_EQ(ResolveLayerFile(shipped, FProgram, FConfigFolder), shipped) << "neither exists";
    // The search goes by file name without letter case and returns the full path, even though the
    // file does not exist yet.
    EXPECT_EQ(FindListedLayerFile("CITIES.mapdata", FConfigFolder), shipped);
    // The files are created one after the other on purpose: with the shipped file alone it is
    // chosen, and once the copy in the configuration folder exists, that one takes over without
    // any change to the list.
    WriteGeometryMapData(shipped);
    EXPECT_EQ(ResolveLayerFile(shipped, FProgram, FConfigFolder), shipped);
    WriteGeometryMapData(FConfigFolder + "cities.mapdata");
    EXPECT_EQ(ResolveLayerFile(shipped, FProgram, FConfigFolder), FConfigFolder + "cities.mapdata");
    EXPECT_EQ(FindListedLayerFile("cities.mapdata", FConfigFolder), FConfigFolder + "cities.mapdata");
    EXPECT_EQ(ListedLayerFileCandidates("firs.mapdata", FConfigFolder),
              QStringList({FConfigFolder + "firs.mapdata", FProgram + "Data/firs.mapdata"}));
    // Neither candidate for firs.mapdata exists, so the result falls back to the listed path.
    EXPECT_EQ(FindListedLayerFile("firs.mapdata", FConfigFolder), FProgram + "Data/firs.mapdata");
    // A name that is not in the list gives an empty text, which differs from a listed file that
    // does not exist.
    EXPECT_EQ(FindListedLayerFile("other.mapdata", FConfigFolder), "");
    EXPECT_TRUE(ListedLayerFileCandidates("other.mapdata", FConfigFolder).isEmpty());
}

TEST(LayerFileNames, SameFileNameIgnoresFolderAndCase)
{
    // The entries may be stored texts with backslashes. Only the part after the last slash or
    // backslash is compared.
    EXPECT_TRUE(SameFileNameIn("/x/y/FIRS.mapdata", {"Data\\firs.mapdata"}));
    EXPECT_TRUE(SameFileNameIn("firs.mapdata", {"a.mapdata", "/q/Firs.MapData"}));
    // The whole name has to match, extension included: "firs.mapdata.bak" is another file.
    EXPECT_FALSE(SameFileNameIn("/x/firs.mapdata.bak", {"firs.mapdata"}));
    EXPECT_FALSE(SameFileNameIn("/x/firs.mapdata", {}));
}

TEST(LayerFileNames, TableOnlyMapData)
{
    const QString folder = testsupport::TempFolder();
    WriteTableOnlyMapData(folder + "/stats.mapdata");
    WriteGeometryMapData(folder + "/places.mapdata");
    // An archive without a table is not table-only, even though it has no geometry either.
    WriteZip(folder + "/meta.mapdata", {"metadata.xml"});
    // A file that is no archive and one that does not exist both give false, so neither is
    // mistaken for a table-only file.
    WriteFile(folder + "/text.mapdata", "not a zip archive");
    EXPECT_TRUE(IsTableOnlyMapData(folder + "/stats.mapdata"));
    EXPECT_FALSE(IsTableOnlyMapData(folder + "/places.mapdata"));
    EXPECT_FALSE(IsTableOnlyMapData(folder + "/meta.mapdata"));
    EXPECT_FALSE(IsTableOnlyMapData(folder + "/text.mapdata"));
    EXPECT_FALSE(IsTableOnlyMapData(folder + "/missing.mapdata"));
}

TEST_F(LayerFilesTest, GathersListedFilesThenFoundFilesByName)
{
    const QString data = FProgram + "Data/";
    WriteGeometryMapData(data + "cities.mapdata");                   // shipped name
    WriteTableOnlyMapData(data + "natural-earth-countries.mapdata"); // shipped name, table-only
    WriteGeometryMapData(data + "drawn.mapdata");                    // has geometry
    WriteTableOnlyMapData(data + "zstats.mapdata");                  // table-only: gathered
    WriteTableOnlyMapData(data + "both.mapdata");                    // also in the configuration folder
    WriteGeometryMapData(FConfigFolder + "both.mapdata");
    WriteGeometryMapData(FConfigFolder + "Alpha.MAPDATA");
    // An archive inside but with another extension: the scan goes by the name and passes it over.
    WriteGeometryMapData(FConfigFolder + "notes.txt");
    // A folder whose name ends in .mapdata must not be taken for a file, and the scan does not go
    // into subfolders, so deep.mapdata below is not found.
    QDir().mkpath(FConfigFolder + "sub.mapdata");
    WriteGeometryMapData(FConfigFolder + "sub/deep.mapdata");
    // Lies beside the two folders, outside both, so it can only come in through the list.
    WriteGeometryMapData(QDir::cleanPath(FConfigFolder + "../listed.mapdata"));

    TLayerFileRules rules = MakeLayerFileRules(FConfigFolder);
    EXPECT_EQ(rules.ExeFolder, FProgram);
    EXPECT_EQ(rules.DataFolder, FProgram + "Data");
    EXPECT_EQ(rules.Shipped.size(), 3) << "the embedded default's list";
    rules.Special = {"firs.mapdata"};
    // Stands for files that are in use elsewhere. Unlike the special names, a listed file refused
    // by this callback is reported to the caller in the excluded list.
    const QStringList uses = {QDir::cleanPath(FConfigFolder + "../listed2.mapdata")};
    rules.IsExcluded = [&](const QString& AFile) { return uses.contains(AFile, Qt::CaseInsensitive); };

    const QString listed = QDir::cleanPath(FConfigFolder + "../listed.mapdata");
    // Filled beforehand to check that the call replaces the list rather than adding to it.
    QStringList excluded = {"stale"};
    // Of the listed files the blank one, the special firs.mapdata, the excluded listed2.mapdata
    // and the upper-case repeat of listed.mapdata drop out. both.mapdata is listed too, but lies
    // in the configuration folder and comes out with the files found there.
    const TFoundLayerFiles files =
        GatherLayerFiles(rules,
                         {FProgram + "Data/cities.mapdata", "  ", FProgram + "Data/firs.mapdata", listed,
                          QDir::cleanPath(FConfigFolder + "../listed2.mapdata"),
                          FConfigFolder + "both.mapdata", listed.toUpper()},
                         excluded);
    QStringList names;
    QList<TLayerFileSource> sources;
    for (const TFoundLayerFile& file : files) {
        names.append(file.FileName);
        sources.append(file.Source);
    }
    // Listed files keep their order, then come those of the configuration folder by name, then
    // those of Data. From Data only zstats.mapdata is added: drawn.mapdata has geometry, the
    // countries have a shipped name, and both.mapdata was already taken from the configuration
    // folder.
    EXPECT_EQ(names, QStringList({FProgram + "Data/cities.mapdata", listed, FConfigFolder + "Alpha.MAPDATA",
                                  FConfigFolder + "both.mapdata", data + "zstats.mapdata"}));
    EXPECT_EQ(sources, QList<TLayerFileSource>(
                           {lfsListed, lfsListed, lfsConfigFolder, lfsConfigFolder, lfsDataFolder}));
    // Neither "stale" nor firs.mapdata is here: special files are left out without being reported.
    EXPECT_EQ(excluded, QStringList({QDir::cleanPath(FConfigFolder + "../listed2.mapdata")}));
}

TEST_F(LayerFilesTest, ListedShippedFileIsTakenFromTheConfigurationFolder)
{
    WriteGeometryMapData(FProgram + "Data/natural-earth-countries.mapdata");
    WriteGeometryMapData(FConfigFolder + "natural-earth-countries.mapdata");
    QStringList excluded;
    // The file in the configuration folder carries the shipped name, so the
    // scan passes it over and the listed entry resolves to it.
    const TFoundLayerFiles files = GatherLayerFiles(
        MakeLayerFileRules(FConfigFolder), {FProgram + "Data/natural-earth-countries.mapdata"}, excluded);
    // One entry and not two: the same file must not come in once through the list and once through
    // the scan. The ASSERT guards the access to item 0 below.
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].FileName, FConfigFolder + "natural-earth-countries.mapdata");
    EXPECT_EQ(files[0].Source, lfsListed);

    // Missing or empty folders are skipped.
    TLayerFileRules rules = MakeLayerFileRules(FConfigFolder + "missing/");
    rules.DataFolder.clear();
    EXPECT_EQ(GatherLayerFiles(rules, {}, excluded).size(), 0);
}

TEST_F(LayerFilesTest, SpecialFilesAreKeptOutOfTheLayers)
{
    // Two separate ways to keep a file out: by file name, and by a callback that sees the full
    // path.
    SetSpecialLayerFiles({"firs.mapdata"},
                         [](const QString& AFile) { return AFile.endsWith("used.mapdata"); });
    EXPECT_TRUE(IsSpecialLayerFile("/x/Data/FIRS.mapdata"));
    EXPECT_FALSE(IsSpecialLayerFile("/x/Data/cities.mapdata"));
    // The rules take over both settings when they are made, so the special files have to be set
    // before this call.
    const TLayerFileRules rules = MakeLayerFileRules(FConfigFolder);
    EXPECT_EQ(rules.Special, QStringList({"firs.mapdata"}));
    // ASSERT, so that a missing callback ends the test here rather than at the call in the next
    // line.
    ASSERT_TRUE(bool(rules.IsExcluded));
    EXPECT_TRUE(rules.IsExcluded("/a/used.mapdata"));

    SetSpecialLayerFiles({}, nullptr);
    EXPECT_FALSE(IsSpecialLayerFile("/x/Data/firs.mapdata"));
    // A null callback has to arrive as an empty one, which tells the gathering that nothing is to
    // be asked.
    EXPECT_FALSE(bool(MakeLayerFileRules(FConfigFolder).IsExcluded));
}

TEST_F(LayerFilesTest, OlderFilesAreReplacedByTheMapDataFileBesideThem)
{
    const QStringList listed = {"/m/a.circles", "/m/b.points",  "/m/c.areas",
                                "/m/d.circles", "/m/B.mapdata", "/m/e.mapdata"};
    // Existence is answered from this set, so the first half of the test needs no files on disk.
    const QSet<QString> exists = {"/m/a.mapdata", "/m/b.mapdata", "/m/c.mapdata"};
    QStringList converted;
    // a.circles and c.areas are replaced in their places, and d.circles stays because nothing lies
    // beside it. b.points leaves the list without a successor, yet it is still named in the
    // converted files.
    const QStringList list = ConvertedLayerFiles(
        listed, [&](const QString& AFile) { return exists.contains(AFile); }, converted);
    // b.mapdata is listed already (as B.mapdata): it is not listed twice.
    EXPECT_EQ(list,
              QStringList({"/m/a.mapdata", "/m/c.mapdata", "/m/d.circles", "/m/B.mapdata", "/m/e.mapdata"}));
    EXPECT_EQ(converted, QStringList({"/m/a.circles", "/m/b.points", "/m/c.areas"}));

    // Through the configuration and the file system, with the log lines.
    WriteFile(FProgram + "old.circles", "");
    WriteGeometryMapData(FProgram + "old.mapdata");
    WriteFile(FProgram + "lone.areas", "");
    // Only old.circles has a map data file beside it. lone.areas shows that an older file without
    // one stays in the list.
    List({"old.circles", "lone.areas"});
    // Taken just before the call, so that only its own log lines are searched.
    const qint64 start = LogSize();
    // The result names the older files that went, not the ones that took their place.
    EXPECT_EQ(TakeConvertedLayerFiles(), QStringList({FProgram + "old.circles"}));
    EXPECT_EQ(ListedLayerFiles(), QStringList({FProgram + "old.mapdata", FProgram + "lone.areas"}));
    EXPECT_EQ(FConfig.Raw("LayerFiles", "File1"), "old.mapdata");
    EXPECT_TRUE(
        LogSince(start).contains("The layer file \"" + FProgram +
                                 "old.circles\" is a points, area or circle file, which is not read: the "
                                 "map data file beside it, old.mapdata, takes its place in the list of "
                                 "layer files."));
    // Nothing more to convert: nothing written.
    FConfig->WriteString("LayerFiles", "File1", "Old.mapdata");
    EXPECT_TRUE(TakeConvertedLayerFiles().isEmpty());
    EXPECT_EQ(FConfig.Raw("LayerFiles", "File1"), "Old.mapdata");
}

TEST_F(LayerFilesTest, MovesOnlyBetweenListedFilesOfOneKind)
{
    // None of these files is created: a move works on the list alone and judges the kind by the
    // extension.
    List({"a.mapdata", "b.mapdata", "c.points", "d.mapdata"});
    const QString a = FProgram + "a.mapdata", b = FProgram + "b.mapdata", c = FProgram + "c.points",
                  d = FProgram + "d.mapdata";
    // Map data and points are different kinds. The next two calls are refused as well, for a
    // target that is not listed and for a file moved onto itself.
    EXPECT_FALSE(MoveListedLayerFile(a, c));
    EXPECT_FALSE(MoveListedLayerFile(a, "/elsewhere/x.mapdata"));
    EXPECT_FALSE(MoveListedLayerFile(a, a));
    EXPECT_EQ(FConfig.Raw("LayerFiles", "File1"), "a.mapdata") << "a refused move writes nothing";

    // Down: lands right after its target.
    EXPECT_TRUE(MoveListedLayerFile(a, b.toUpper()));
    EXPECT_EQ(ListedLayerFiles(), QStringList({b, a, c, d}));
    // The points file between the two does not stand in the way: only the moved file and its
    // target have to be of one kind.
    EXPECT_TRUE(MoveListedLayerFile(b, d));
    EXPECT_EQ(ListedLayerFiles(), QStringList({a, c, d, b}));
    // Up: lands right before its target.
    EXPECT_TRUE(MoveListedLayerFile(b, a));
    EXPECT_EQ(ListedLayerFiles(), QStringList({b, a, c, d}));
}

TEST_F(LayerFilesTest, ShippedFilesAreAddedOnce)
{
    // The blanks around the second entry and the empty fourth one are deliberate: entries are
    // trimmed, and empty ones are neither added nor recorded.
    const QStringList shipped = {"Data\\cities.mapdata", " Data\\natural-earth-countries.mapdata ",
                                 "Data\\firs.mapdata", "", "Data\\geographic-regions.mapdata"};
    // These come from the embedded default configuration. The steps below use the list above
    // instead, so they do not depend on what is shipped.
    EXPECT_EQ(ShippedLayerFiles(), QStringList({"Data\\aviation.mapdata", "Data\\cities.mapdata",
                                                "Data\\natural-earth-countries.mapdata"}));

    // A user's list with one shipped file, one replaced in the configuration
    // folder (listed by its replacement), and a file of their own. A new
    // file goes before the shipped files that follow it, else at the end.
    List({"Data/cities.mapdata", FConfigFolder + "firs.mapdata", "/srv/mine.mapdata"});
    const qint64 start = LogSize();
    const QStringList added = AddShippedLayerFilesFrom(shipped, FConfigFolder);
    // cities.mapdata is listed already, though with a slash, and firs.mapdata counts as listed
    // through its replacement of the same name. That leaves two to add.
    EXPECT_EQ(added, QStringList({FProgram + "Data/natural-earth-countries.mapdata",
                                  FProgram + "Data/geographic-regions.mapdata"}));
    // The countries go before firs.mapdata, the next shipped file that is listed. No listed file
    // follows the geographic regions in the shipped order, so they go to the end, after the user's
    // own file.
    EXPECT_EQ(ListedLayerFiles(),
              QStringList({FProgram + "Data/cities.mapdata", FProgram + "Data/natural-earth-countries.mapdata",
                           FConfigFolder + "firs.mapdata", "/srv/mine.mapdata",
                           FProgram + "Data/geographic-regions.mapdata"}));
    // All four are recorded, also the two that were listed already. Otherwise closing one of those
    // would bring it back at the next start.
    EXPECT_EQ(FConfig.Raw("LayerFiles", "ShippedAdded"),
              "Data\\cities.mapdata|Data\\natural-earth-countries.mapdata|Data\\firs.mapdata|"
              "Data\\geographic-regions.mapdata");
    EXPECT_TRUE(LogSince(start).contains("The shipped layer file \"" + FProgram +
                                         "Data/geographic-regions.mapdata\" was added to the configuration's "
                                         "layer files (section LayerFiles), once."));

    // The user closes two of them: they are never added again.
    List({"/srv/mine.mapdata"});
    EXPECT_TRUE(AddShippedLayerFilesFrom(shipped, FConfigFolder).isEmpty());
    EXPECT_EQ(ListedLayerFiles(), QStringList({"/srv/mine.mapdata"}));

    // Entries done in another letter case count as done; a new shipped entry
    // is added once and recorded.
    FConfig->WriteString("LayerFiles", "ShippedAdded", "DATA\\CITIES.MAPDATA||data\\firs.mapdata");
    // Only new.mapdata is unknown to the record. On writing, the old entries keep their spelling,
    // the empty part between the two bars is dropped, and the new entry is appended.
    EXPECT_EQ(AddShippedLayerFilesFrom({"Data\\cities.mapdata", "Data\\firs.mapdata", "Data\\new.mapdata"},
                                       FConfigFolder),
              QStringList({FProgram + "Data/new.mapdata"}));
    EXPECT_EQ(FConfig.Raw("LayerFiles", "ShippedAdded"),
              "DATA\\CITIES.MAPDATA|data\\firs.mapdata|Data\\new.mapdata");
    // Nothing new: neither the list nor "ShippedAdded" is written.
    FConfig->WriteString("LayerFiles", "ShippedAdded", "a|Data\\cities.mapdata");
    EXPECT_TRUE(AddShippedLayerFilesFrom({"data\\Cities.mapdata"}, FConfigFolder).isEmpty());
    EXPECT_EQ(FConfig.Raw("LayerFiles", "ShippedAdded"), "a|Data\\cities.mapdata");
    EXPECT_TRUE(AddShippedLayerFilesFrom({}, FConfigFolder).isEmpty());
}

TEST(LayerFilesShipped, FirstStartWithTheDefaultConfiguration)
{
    // A configuration made from the embedded default lists the shipped files
    // already: nothing is added, and all of them are recorded as done.
    TTestConfig config;
    const QStringList before = ListedLayerFiles();
    EXPECT_EQ(before.size(), 3);
    // The configuration folder need not exist: a path without any file behind it simply offers no
    // replacements.
    EXPECT_TRUE(AddShippedLayerFiles("/nonexistent/user/").isEmpty());
    EXPECT_EQ(ListedLayerFiles(), before);
    // Recorded although nothing was added, so a shipped file that the user closes later is not
    // added again.
    EXPECT_EQ(config.Raw("LayerFiles", "ShippedAdded"),
              "Data\\aviation.mapdata|Data\\cities.mapdata|Data\\natural-earth-countries.mapdata");
}

// The aviation file comes first among the shipped files, under the cities:
// the labels of a later layer claim their place first, and the cities' names
// have only their one place beside the city, where the aviation labels may
// lie over other layers' names anyway. A configuration of before, which has
// the cities and the countries and not the aviation file, gets it in that
// place, its copy in the configuration folder (which the program writes)
// taking the place of the shipped one.
TEST_F(LayerFilesTest, TheAviationFileIsAddedUnderTheCitiesOfAConfigurationOfBefore)
{
    WriteGeometryMapData(FProgram + "Data/cities.mapdata");
    WriteGeometryMapData(FProgram + "Data/natural-earth-countries.mapdata");
    WriteGeometryMapData(FProgram + "Data/aviation.mapdata");
    // The copy that should become the layer. The shipped file above exists as well, so the result
    // shows a choice and not the only file there is.
    WriteGeometryMapData(FConfigFolder + "aviation.mapdata");
    // The shipped files are the embedded default configuration's.
    List({"Data\\cities.mapdata", "Data\\natural-earth-countries.mapdata", "/srv/mine.mapdata"});
    // The record lacks the aviation file, and that alone makes it count as new.
    FConfig->WriteString("LayerFiles", "ShippedAdded", "Data\\cities.mapdata|Data\\natural-earth-countries.mapdata");
    // The shipped path is added and returned, not the copy. The copy takes over only when the
    // files are gathered.
    EXPECT_EQ(AddShippedLayerFiles(FConfigFolder), QStringList({FProgram + "Data/aviation.mapdata"}));
    EXPECT_EQ(ListedLayerFiles(),
              QStringList({FProgram + "Data/aviation.mapdata", FProgram + "Data/cities.mapdata",
                           FProgram + "Data/natural-earth-countries.mapdata", "/srv/mine.mapdata"}));
    QStringList excluded;
    QStringList layers;
    // The same path as at a start: listed files, then the rules, then the layers. Nothing here
    // creates /srv/mine.mapdata, and it is still gathered, as listed files are not checked for
    // existence.
    for (const TFoundLayerFile& file : GatherLayerFiles(MakeLayerFileRules(FConfigFolder), ListedMapLayerFiles(), excluded))
        layers.append(file.FileName);
    EXPECT_EQ(layers, QStringList({FConfigFolder + "aviation.mapdata", FProgram + "Data/cities.mapdata",
                                   FProgram + "Data/natural-earth-countries.mapdata", "/srv/mine.mapdata"}));

    // The layer's file is the configuration folder's copy: its close and its
    // moves find the listed file that it stands for.
    EXPECT_EQ(ListedLayerFileOf(FConfigFolder + "aviation.mapdata", FConfigFolder),
              FProgram + "Data/aviation.mapdata");
    EXPECT_EQ(ListedLayerFileOf(FProgram + "Data/cities.mapdata", FConfigFolder), FProgram + "Data/cities.mapdata");
    // A file that stands for no entry comes back unchanged.
    EXPECT_EQ(ListedLayerFileOf("/srv/other.mapdata", FConfigFolder), "/srv/other.mapdata");
    // Both arguments go through the same translation, which changes nothing for the cities, as
    // they have no copy.
    EXPECT_TRUE(MoveListedLayerFile(ListedLayerFileOf(FConfigFolder + "aviation.mapdata", FConfigFolder),
                                    ListedLayerFileOf(FProgram + "Data/cities.mapdata", FConfigFolder)));
    EXPECT_EQ(ListedLayerFiles(),
              QStringList({FProgram + "Data/cities.mapdata", FProgram + "Data/aviation.mapdata",
                           FProgram + "Data/natural-earth-countries.mapdata", "/srv/mine.mapdata"}));

    // Taken off the list (Map > Close Layer File), the program's own file of
    // the configuration folder is still a layer, with the files found there.
    List({"Data\\cities.mapdata", "Data\\natural-earth-countries.mapdata", "/srv/mine.mapdata"});
    layers.clear();
    for (const TFoundLayerFile& file : GatherLayerFiles(MakeLayerFileRules(FConfigFolder), ListedMapLayerFiles(), excluded))
        layers.append(file.FileName);
    // The copy is now an ordinary find of the configuration folder, so it moves from the first
    // place to the last, after the listed files.
    EXPECT_EQ(layers, QStringList({FProgram + "Data/cities.mapdata", FProgram + "Data/natural-earth-countries.mapdata",
                                   "/srv/mine.mapdata", FConfigFolder + "aviation.mapdata"}));
}

TEST_F(LayerFilesTest, PickedFilesMessage)
{
    List({"a.mapdata"});
    // Stands for the layers now open. The reload callback below adds only good.mapdata, which
    // makes bad.mapdata a file that failed to open.
    QSet<QString> layers = {"/p/layer.mapdata"};
    int reloads = 0;
    QStringList opened;
    // layer.mapdata is a layer already and is only reported. The other two are added to the list,
    // which then has three entries, and the reload decides which of them stays.
    const QString message = AddLayerFiles(
        {"/p/layer.mapdata", "/p/good.mapdata", "/p/bad.mapdata"},
        [&](const QString& AFile) { return layers.contains(AFile); },
        [&]() {
            // One reload serves all the picked files, however many there are.
            ++reloads;
            EXPECT_EQ(ListedLayerFiles().size(), 3) << "the list is written before reloading";
            layers.insert("/p/good.mapdata");
        },
        [&](const QString& AFile) { opened.append(AFile); },
        [&](const QString& AFile) {
            // The reason is asked for while the failed file is still listed. It is taken off only
            // afterwards, which leaves the two entries checked below.
            EXPECT_EQ(ListedLayerFiles().size(), 3) << "asked after the reload";
            return AFile + " is broken";
        });
    // The paragraphs are separated by an empty line, and a file that failed is followed by a colon
    // and its reason.
    EXPECT_EQ(message, "These files are layers already:\r\n/p/layer.mapdata\r\n\r\n"
                       "These files could not be opened as layers:\r\n/p/bad.mapdata: /p/bad.mapdata is broken");
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(opened, QStringList({"/p/good.mapdata"}));
    EXPECT_EQ(ListedLayerFiles(), QStringList({FProgram + "a.mapdata", "/p/good.mapdata"}));

    // Only layers already: no reload, no write.
    EXPECT_EQ(AddLayerFiles(
                  {"/p/good.mapdata"}, [&](const QString& AFile) { return layers.contains(AFile); },
                  [&]() { ++reloads; }, nullptr),
              "These files are layers already:\r\n/p/good.mapdata");
    EXPECT_EQ(reloads, 1);
    // All well: an empty message.
    EXPECT_EQ(AddLayerFiles(
                  {"/p/new.mapdata"}, [&](const QString& AFile) { return layers.contains(AFile); },
                  [&]() { layers.insert("/p/new.mapdata"); }, nullptr),
              "");
    EXPECT_EQ(ListedLayerFiles(), QStringList({FProgram + "a.mapdata", "/p/good.mapdata", "/p/new.mapdata"}));
}

TEST_F(LayerFilesTest, OpenDialogFolder)
{
    // The shipped files the first time, where they are.
    ASSERT_TRUE(QDir(FProgram + "Data").removeRecursively());
    EXPECT_EQ(LayerFilesFolder(), "");
    QDir().mkpath(FProgram + "Data");
    EXPECT_EQ(LayerFilesFolder(), FProgram + "Data");
    QDir().mkpath(FProgram + "Samples");
    // Samples goes before Data when both exist.
    EXPECT_EQ(LayerFilesFolder(), FProgram + "Samples");
    // The folder in the configuration goes before both. It is trimmed, and it is returned although
    // this test does not create it.
    FConfig->WriteString("Global", "FolderLayerFiles", " /home/u/maps ");
    EXPECT_EQ(LayerFilesFolder(), "/home/u/maps");
    EXPECT_EQ(ProgramFolder(), FProgram);
}

TEST(LayerFilesMenu, EscapesAmpersands)
{
    // Each ampersand is doubled, also those that stand in pairs: "&&" becomes "&&&&". Applying it
    // twice would therefore show too many, so a text must pass through it only once.
    EXPECT_EQ(EscapeMenuAmpersands("Rivers & Lakes &&"), "Rivers && Lakes &&&&");
    EXPECT_EQ(EscapeMenuAmpersands(""), "");
}
