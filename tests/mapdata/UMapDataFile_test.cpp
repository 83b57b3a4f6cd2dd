/*
 * Writes map data files, reads them back and feeds the readers archives built by hand, mostly in
 * memory through a QBuffer. The full read, the outline and the single-layer read get the same
 * bytes and have to agree on contents, warnings and error messages. Two sample layers serve most
 * tests: one with geometry and a table, one whose points come from its table alone. Later tests
 * change single header fields of a good archive, write real files to see what a failed write
 * leaves behind, and exchange archives with the zip and unzip programs.
 */
#include "mapdata/UMapDataFile.h"
#include "mapdata/UMapZip.h"

#include "common/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <functional>

namespace {

using TEntries = std::vector<std::pair<QString, QByteArray>>;

// Entries go in unchecked and in the given order, so tests can build archives that
// WriteMapDataFile would refuse. That order is also the directory order, on which the search for
// layers depends when there is no list.
QByteArray Zip(const TEntries& AEntries)
{
    TMapZipWriter zip;
    for (const auto& [name, data] : AEntries)
        zip.Add(name, data);
    return zip.Finish();
}

// Each name becomes one "layer" setting of the root document, unchanged, so that odd spellings and
// repeated names reach the reader.
QByteArray MetadataWithLayers(const QStringList& ALayers)
{
    TDataMetadata metadata;
    metadata.Put(dcTitle, QStringLiteral("Root"));
    for (const QString& layer : ALayers)
        metadata.AddMap(QStringLiteral("layer"), layer);
    return MetadataToXML(metadata);
}

// A valid geometry entry with no features, for cases where only the presence of the entry matters.
const QByteArray EmptyGeometry = WriteGeometry({});

// "Class: message" of what ACall raises.
std::string Raised(const std::function<void()>& ACall)
{
    // The base class is caught, and the class name goes into the text, because callers tell
    // EMapDataOlderFormat from EMapData by type and not just by wording.
    try
    {
        ACall();
    }
    catch (const Exception& e)
    {
        return std::string(e.ClassName()) + ": " + e.Message().toStdString();
    }
    return "(nothing raised)";
}

// The buffer points into AData, which is a by-value parameter and ends with this call. AReader
// must therefore return something that needs neither the stream nor the bytes afterwards; the
// plain auto return type makes a value of it.
template <typename F>
auto OnBytes(QByteArray AData, F AReader)
{
    QBuffer buffer(&AData);
    buffer.open(QIODevice::ReadOnly);
    return AReader(buffer);
}

TMapDataFile ReadBytes(const QByteArray& AData)
{
    return OnBytes(AData, [](QIODevice& AStream) { return ReadMapDataFile(AStream); });
}

TMapDataFileOutline OutlineBytes(const QByteArray& AData)
{
    return OnBytes(AData, [](QIODevice& AStream) { return ReadMapDataOutline(AStream); });
}

QByteArray WriteBytes(const TMapDataFile& AFile)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    WriteMapDataFile(buffer, AFile);
    return data;
}

// Names come in the order of the archive's directory, so comparisons with this list also fix the
// order in which the writer adds entries.
QStringList EntryNames(const QByteArray& AArchive)
{
    return OnBytes(AArchive, [](QIODevice& AStream) { return TMapArchive(AStream).Entries(); });
}

// Points are given as latitude, then longitude, in units of 1e-7 degrees: {515000000, -1234567} is
// 51.5 north and 0.1234567 west.
TMapPath Path(bool AClosed, std::vector<TMapPoint> APoints)
{
    return TMapPath{AClosed, std::move(APoints)};
}

// A layer of lines and rings with an id/name table.
TMapDataLayer RoadsLayer()
{
    TMapDataLayer layer;
    layer.Folder = QStringLiteral("roads");
    layer.HasGeometry = layer.HasTable = true;
    // One feature for each table row, since a layer with both parts needs equal counts. They are a
    // line, a ring across the 180th meridian together with a single point, and a feature without
    // paths. Adding or removing one changes the expected messages of LayerErrors and WriterChecks.
    layer.Features = {
        TMapFeature{{Path(false, {{515000000, -1234567}, {516000000, -1000000}, {517000000, 1000000}})}},
        TMapFeature{{Path(true, {{0, 1799000000}, {10000000, -1799000000}, {-10000000, -1795000000}}),
                     Path(false, {{1, 2}})}},
        TMapFeature{},
    };
    layer.Table.Columns = {QStringLiteral("id"), QStringLiteral("name")};
    // The ids have to differ even when case is ignored. The empty name and the letter outside
    // ASCII have to survive the round trip as well.
    layer.Table.SetRows({{QStringLiteral("A1"), QString::fromUtf8("K\xC3\xB6ln road")},
                        {QStringLiteral("A2"), QString()},
                        {QStringLiteral("a3"), QStringLiteral("end")}});
    layer.Metadata.Put(dcTitle, QStringLiteral("Roads"));
    layer.Metadata.AddMap(QStringLiteral("line-color"), QStringLiteral("#FF0000"));
    return layer;
}

// A table-only layer whose rows are points.
TMapDataLayer TownsLayer()
{
    TMapDataLayer layer;
    layer.Folder = QStringLiteral("towns");
    layer.HasTable = true;
    // The mixed capitals are deliberate input: the coordinate columns have to be found without
    // regard to case.
    layer.Table.Columns = {QStringLiteral("name"), QStringLiteral("Latitude"), QStringLiteral("longitude")};
    // The second row has a longitude of 200, beyond the limit of 180, so it yields a feature
    // without a point and a warning. The latitude 90 of the third row is exactly at its limit and
    // counts.
    layer.Table.SetRows({{QStringLiteral("Here"), QStringLiteral("12.5"), QStringLiteral("-3.25")},
                        {QStringLiteral("Nowhere"), QStringLiteral("12.5"), QStringLiteral("200")},
                        {QStringLiteral("Pole"), QStringLiteral("90"), QStringLiteral("0")}});
    return layer;
}

void ExpectSameLayer(const TMapDataLayer& AActual, const TMapDataLayer& AExpected)
{
    EXPECT_EQ(AActual.Folder, AExpected.Folder);
    EXPECT_EQ(AActual.HasGeometry, AExpected.HasGeometry);
    EXPECT_EQ(AActual.HasTable, AExpected.HasTable);
    EXPECT_EQ(AActual.Features, AExpected.Features);
    EXPECT_EQ(AActual.Table.Columns, AExpected.Table.Columns);
    EXPECT_EQ(AActual.Table.Rows(), AExpected.Table.Rows());
    EXPECT_EQ(AActual.Metadata.Values, AExpected.Metadata.Values);
    // The loop below indexes both lists by the same number, so unequal sizes must stop here.
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(AActual.Metadata.Map.size(), AExpected.Metadata.Map.size());
    for (qsizetype i = 0; i < AActual.Metadata.Map.size(); ++i)
    {
        EXPECT_EQ(AActual.Metadata.Map[i].Name, AExpected.Metadata.Map[i].Name);
        EXPECT_EQ(AActual.Metadata.Map[i].Value, AExpected.Metadata.Map[i].Value);
    }
}

// The outline must say what the full read says.
void ExpectOutlineMatches(const TMapDataLayerOutline& AOutline, const TMapDataLayer& ALayer)
{
    int points = 0, lines = 0, rings = 0, total = 0;
    // The totals come from the layer that was read in full, so the outline is measured against its
    // features and not against figures kept in the test.
    ALayer.Count(points, lines, rings, total);
    EXPECT_EQ(AOutline.FeatureCount(), ALayer.FeatureCount()) << ALayer.Folder.toStdString();
    EXPECT_EQ(AOutline.Points, points);
    EXPECT_EQ(AOutline.Lines, lines);
    EXPECT_EQ(AOutline.Rings, rings);
    EXPECT_EQ(AOutline.TotalPoints, total);
    // An outline carries counts and kinds in place of the features themselves; a filled list would
    // mean that it had done the work of a full read.
    EXPECT_TRUE(AOutline.Layer.Features.empty());
    EXPECT_EQ(AOutline.Layer.Table.Columns, ALayer.Table.Columns);
    EXPECT_EQ(AOutline.Layer.Warnings, ALayer.Warnings);
    EXPECT_EQ(AOutline.Layer.Metadata.Values, ALayer.Metadata.Values);
    for (int f = 0; f < ALayer.FeatureCount(); ++f)
    {
        // Kinds are bits joined over a feature's paths. A first single point sets 1 and a second
        // one makes it 3, so one point can be told from several. The second roads feature has a
        // ring and one point, giving MapKindRing | 1; a feature without paths stays 0.
        int kind = 0;
        int singles = 0;
        for (const TMapPath& path : ALayer.Features[std::size_t(f)].Paths)
            kind |= path.Closed ? MapKindRing : path.Points.size() == 1 ? (++singles > 1 ? 3 : 1) : MapKindLine;
        EXPECT_EQ(int(quint8(AOutline.Kinds[f])), kind) << "feature " << f;
    }
    if (ALayer.HasTable)
    {
        // The outline keeps the table as text, not as rows. Walking it with a cursor has to give
        // the same first column and the same number of rows as the full read.
        TMapTableCursor cursor;
        cursor.Start(AOutline.TableText);
        int row = 0;
        while (cursor.Next())
            EXPECT_EQ(cursor.Field(0), ALayer.Table.Value(row++, 0));
        EXPECT_EQ(row, ALayer.Table.RowCount());
    }
}

TEST(MapDataFile, FolderLayersRoundTrip)
{
    TMapDataFile file;
    file.Metadata.Put(dcTitle, QStringLiteral("  Test file "));
    file.Metadata.Put(dcRights, QStringLiteral("Free to use"));
    // The writer makes the list of layers itself. An old "layer" setting is dropped whatever its
    // capitals, or the file would list a folder that it does not have.
    file.Metadata.AddMap(QStringLiteral("LAYER"), QStringLiteral("stale"));
    file.Metadata.AddMap(QStringLiteral("label-font"), QStringLiteral("Arial"));
    file.Layers = {RoadsLayer(), TownsLayer()};

    const QByteArray bytes = WriteBytes(file);
    // The root document comes first, then each layer's geometry, table and metadata. The towns
    // layer has no metadata and gets no entry for it.
    EXPECT_EQ(EntryNames(bytes), (QStringList{"metadata.xml", "roads/geometry.i32", "roads/table.tsv",
                                              "roads/metadata.xml", "towns/table.tsv"}));

    const TMapDataFile back = ReadBytes(bytes);
    EXPECT_EQ(back.Title(), QStringLiteral("Test file"));
    // What is left is the font setting and one "layer" setting for each layer, in layer order; the
    // stale one would have made four.
    ASSERT_EQ(back.Metadata.Map.size(), 3);
    EXPECT_EQ(back.Metadata.Map[0].Name, QStringLiteral("label-font"));
    EXPECT_EQ(back.Metadata.Map[1].Value, QStringLiteral("roads"));
    EXPECT_EQ(back.Metadata.Map[2].Value, QStringLiteral("towns"));
    EXPECT_TRUE(back.Warnings.isEmpty());
    ASSERT_EQ(back.Layers.size(), 2u);
    ExpectSameLayer(back.Layers[0], file.Layers[0]);
    EXPECT_EQ(back.Layers[0].Title(), QStringLiteral("Roads"));
    EXPECT_TRUE(back.Layers[0].Warnings.isEmpty());

    // The table-only layer gets one point per readable row.
    const TMapDataLayer& towns = back.Layers[1];
    // Without a title of its own, a layer is called by its folder.
    EXPECT_EQ(towns.Title(), QStringLiteral("towns"));
    EXPECT_TRUE(towns.Metadata.IsEmpty());
    // The unreadable row still has its feature, so feature numbers and row numbers stay the same.
    ASSERT_EQ(towns.FeatureCount(), 3);
    // The cells 12.5 and -3.25 become 125000000 and -32500000.
    EXPECT_EQ(towns.Features[0].Paths, (std::vector<TMapPath>{Path(false, {{125000000, -32500000}})}));
    EXPECT_TRUE(towns.Features[1].Paths.empty());
    EXPECT_EQ(towns.Features[2].Paths, (std::vector<TMapPath>{Path(false, {{900000000, 0}})}));
    EXPECT_EQ(towns.Warnings,
              QStringList{QStringLiteral("the layer \"towns\": 1 rows have no latitude and longitude that can be read")});
    EXPECT_EQ(back.IndexOfLayer(u"TOWNS"), 1);
    EXPECT_EQ(back.IndexOfLayer(u"rivers"), -1);

    const TMapDataFileOutline outline = OutlineBytes(bytes);
    EXPECT_EQ(outline.Metadata.Values, back.Metadata.Values);
    ASSERT_EQ(outline.Layers.size(), 2u);
    ExpectOutlineMatches(outline.Layers[0], back.Layers[0]);
    ExpectOutlineMatches(outline.Layers[1], back.Layers[1]);

    // One layer alone, its folder given with slashes.
    const TMapDataLayer roads =
        OnBytes(bytes, [](QIODevice& AStream) { return ReadMapDataLayer(AStream, QStringLiteral("/roads/")); });
    ExpectSameLayer(roads, file.Layers[0]);
}

TEST(MapDataFile, SingleRootLayerRoundTrip)
{
    TMapDataLayer layer = RoadsLayer();
    // An empty folder puts the layer's entries at the root of the archive. Only a file with a
    // single layer may do this, as WriterChecks shows.
    layer.Folder.clear();
    // The layer's own metadata is cleared because a root layer shares the one metadata.xml of the
    // file; what comes back below is the root document.
    layer.Metadata = TDataMetadata();
    TMapDataFile file;
    file.Metadata.Put(dcTitle, QStringLiteral("Root and layer"));
    file.Metadata.AddMap(QStringLiteral("layer"), QStringLiteral("ignored"));
    file.Metadata.AddMap(QStringLiteral("line-width"), QStringLiteral("2"));
    file.Layers = {layer};

    const QByteArray bytes = WriteBytes(file);
    EXPECT_EQ(EntryNames(bytes), (QStringList{"metadata.xml", "geometry.i32", "table.tsv"}));
    const TMapDataFile back = ReadBytes(bytes);
    ASSERT_EQ(back.Layers.size(), 1u);
    EXPECT_EQ(back.Layers[0].Folder, QString());
    // The root document is the layer's metadata too; the "layer" setting is gone.
    ASSERT_EQ(back.Layers[0].Metadata.Map.size(), 1);
    EXPECT_EQ(back.Layers[0].Metadata.Map[0].Name, QStringLiteral("line-width"));
    EXPECT_EQ(back.Layers[0].Title(), QStringLiteral("Root and layer"));
    EXPECT_EQ(back.Layers[0].Features, layer.Features);
    EXPECT_EQ(back.Layers[0].Table.Rows(), layer.Table.Rows());
    ExpectOutlineMatches(OutlineBytes(bytes).Layers.at(0), back.Layers[0]);
}

TEST(MapDataFile, FindsLayerFolders)
{
    // Warnings and Error are separate because a search can fail after it has already collected
    // warnings.
    struct TCase
    {
        const char* Name;
        TEntries Entries;
        QStringList Folders;
        QStringList Warnings;
        std::string Error;
    };
    const QByteArray table("id\n");
    // Data at the root gives the single folder "" and ends the search. Otherwise a list is
    // followed exactly: "Roads" does not find roads/, and folders not listed are ignored. Without
    // a list, folders come in directory order and a later one that differs only in capitals is
    // left out, so Zeta gives way to zeta. A list that finds nothing is an error even when an
    // unlisted folder has a table.
    const TCase cases[] = {
        {"root data wins over folders",
         {{"metadata.xml", MetadataWithLayers({"roads"})}, {"table.tsv", table}, {"roads/table.tsv", table}},
         {""},
         {},
         ""},
        {"listed folders only, trimmed, once",
         {{"metadata.xml", MetadataWithLayers({" /roads/ ", "rivers", "ROADS", "/"})},
          {"roads/geometry.i32", EmptyGeometry},
          {"rivers/table.tsv", table},
          {"unlisted/table.tsv", table}},
         {"roads", "rivers"},
         {"the layer \"ROADS\" of the list is not in the file; it is left out",
          "the layer \"\" of the list is not in the file; it is left out"},
         ""},
        {"listed in other capitals",
         {{"metadata.xml", MetadataWithLayers({"Roads", "rivers"})},
          {"roads/table.tsv", table},
          {"rivers/table.tsv", table}},
         {"rivers"},
         {"the layer \"Roads\" of the list is not in the file; it is left out"},
         ""},
        {"listed folders all absent",
         {{"metadata.xml", MetadataWithLayers({"a", "b"})}, {"other/table.tsv", table}},
         {},
         {"the layer \"a\" of the list is not in the file; it is left out",
          "the layer \"b\" of the list is not in the file; it is left out"},
         "EMapData: It has no layer: no folder with geometry.i32 or table.tsv"},
        {"directory order without a list",
         {{"notes.txt", "x"},
          {"x/readme.txt", "x"},
          {"zeta/table.tsv", table},
          {"a/b/table.tsv", table},
          {"Zeta/geometry.i32", EmptyGeometry},
          {"alpha/geometry.i32", EmptyGeometry},
          {"/table.tsv.old", table}},
         {"zeta", "a/b", "alpha"},
         {},
         ""},
        {"nothing but notes", {{"notes.txt", "x"}}, {}, {}, "EMapData: It has no layer: no folder with geometry.i32 or table.tsv"},
    };
    for (const TCase& c : cases)
    {
        const QByteArray bytes = Zip(c.Entries);
        // These are declared outside the call so that they keep what was put into them before an
        // exception left Folders.
        TDataMetadata root;
        QStringList warnings;
        QStringList folders;
        const std::string error =
            Raised([&] { folders = OnBytes(bytes, [&](QIODevice& AStream) { return TMapArchive(AStream).Folders(root, warnings); }); });
        EXPECT_EQ(error, c.Error.empty() ? "(nothing raised)" : c.Error) << c.Name;
        EXPECT_EQ(folders, c.Folders) << c.Name;
        EXPECT_EQ(warnings, c.Warnings) << c.Name; // also those found before a failure
    }

    // The listed layers' warnings reach the file record.
    const TMapDataFile file = ReadBytes(Zip(cases[2].Entries));
    // Index 2 is the case of the other capitals, chosen because it has a warning and can still be
    // read. Inserting a case before it changes what is tested here.
    EXPECT_EQ(file.Warnings, cases[2].Warnings);
}

TEST(MapDataFile, OlderFormatsAndDamagedArchives)
{
    struct TCase
    {
        QByteArray Data;
        std::string Error;
    };
    QByteArray emptyZip = Zip({{"a", "b"}});
    // Just an end-of-directory record: 4 bytes of signature and 18 zero bytes. Such a file does
    // not begin with the signature of a local entry and is refused like one that is no zip at all.
    emptyZip = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'); // an archive without entries
    // One old entry name is enough, in whatever folder it lies and even beside a valid table.
    // Where points.i32 and circles.tsv both occur, the file is named a points file. The last case
    // begins like a zip, so it counts as damaged and gets the plain EMapData class.
    const TCase cases[] = {
        {QByteArray("MGEO\x01\x00", 6),
         "EMapDataOlderFormat: It is not a map data file (not a zip archive)"},
        {emptyZip,
         "EMapDataOlderFormat: It is not a map data file (not a zip archive)"},
        {Zip({{"roads/table.tsv", "id\n"}, {"old/areas.bin", "x"}}),
         "EMapDataOlderFormat: It is an older areas file, which Halvex no longer reads"},
        {Zip({{"points.i32", "x"}, {"circles.tsv", "x"}}),
         "EMapDataOlderFormat: It is an older points file, which Halvex no longer reads"},
        {Zip({{"x/circles.tsv", "x"}}), "EMapDataOlderFormat: It is an older circles file, which Halvex no longer reads"},
        {QByteArray("PK\x03\x04 and then nothing that a zip reader accepts"),
         "EMapData: The zip archive cannot be read: Not a zip archive"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Raised([&] { ReadBytes(c.Data); }), c.Error);
    // Case matters for the older entries.
    EXPECT_EQ(Raised([&] { ReadBytes(Zip({{"Points.I32", "x"}, {"table.tsv", "id\n"}})); }), "(nothing raised)");
}

TEST(MapDataFile, LayerErrors)
{
    // Three features, to be set against tables of two and of three rows.
    const QByteArray roadsGeometry = WriteGeometry(RoadsLayer().Features);
    struct TCase
    {
        const char* Name;
        TEntries Entries;
        std::string Error;
    };
    // Each message begins with the layer, which has no name when it lies at the root. The id
    // column is found as "ID" too, rows are numbered from 1, and a repeated id is shown as its
    // later row spells it: "A" and then "a" reports a.
    const TCase cases[] = {
        {"geometry damaged",
         {{"roads/geometry.i32", "MGEX\x01\x00\x00\x00\x00\x00\x00\x00"}},
         "EMapData: the layer \"roads\": geometry.i32 does not begin with MGEO"},
        {"root geometry damaged", {{"geometry.i32", "MGEO"}}, "EMapData: the layer: geometry.i32 does not begin with MGEO"},
        {"table empty", {{"roads/table.tsv", ""}}, "EMapData: the layer \"roads\": table.tsv is empty: it has no line of headings"},
        {"rows and features", {{"roads/geometry.i32", roadsGeometry}, {"roads/table.tsv", "id\nA\nB\n"}},
         "EMapData: the layer \"roads\": table.tsv has 2 rows for 3 features"},
        {"empty id", {{"roads/geometry.i32", roadsGeometry}, {"roads/table.tsv", "x\tID\n1\tA\n2\t \n3\tC\n"}},
         "EMapData: the layer \"roads\": the row 2 has an empty id"},
        {"repeated id", {{"roads/table.tsv", "id\nA\nb\na\n"}}, "EMapData: the layer \"roads\": the id a twice"},
        {"repeated id at the root", {{"table.tsv", "id\nA\nA\n"}}, "EMapData: the layer: the id A twice"},
    };
    for (const TCase& c : cases)
    {
        const QByteArray bytes = Zip(c.Entries);
        // The outline has to refuse what the full read refuses, in the same words, although it
        // keeps no features.
        EXPECT_EQ(Raised([&] { ReadBytes(bytes); }), c.Error) << c.Name;
        EXPECT_EQ(Raised([&] { OutlineBytes(bytes); }), c.Error) << c.Name << " (outline)";
    }

    // The archive itself is in order here; what fails is asking for a folder or an entry that it
    // does not have.
    const QByteArray bytes = Zip({{"roads/table.tsv", "id\n1\n"}});
    EXPECT_EQ(Raised([&] { OnBytes(bytes, [](QIODevice& AStream) { return ReadMapDataLayer(AStream, "rivers"); }); }),
              "EMapData: the layer \"rivers\" has neither geometry.i32 nor table.tsv");
    EXPECT_EQ(Raised([&] { OnBytes(bytes, [](QIODevice& AStream) { return TMapArchive(AStream).Read("x.txt"); }); }),
              "EMapData: The archive has no x.txt");
}

TEST(MapDataFile, TableOnlyLayerWarnings)
{
    // Of the four town rows only "1, 1" is usable: the first has a longitude beyond 180, the third
    // has two empty cells and the fourth has a letter for a latitude. The names table has one of
    // the two coordinate columns, which is as good as none.
    const QByteArray bytes = Zip({{"metadata.xml", MetadataWithLayers({"towns", "names"})},
                                  {"towns/table.tsv", "latitude\tlongitude\n12.5\t200\n1\t1\n\t\nx\t1\n"},
                                  {"names/table.tsv", "name\tlatitude\nA\t1\n"}});
    const TMapDataFile file = ReadBytes(bytes);
    ASSERT_EQ(file.Layers.size(), 2u);
    EXPECT_EQ(file.Layers[0].FeatureCount(), 4);
    EXPECT_TRUE(file.Layers[0].Features[0].Paths.empty());
    EXPECT_EQ(file.Layers[0].Features[1].Paths.size(), 1u);
    EXPECT_EQ(file.Layers[0].Warnings,
              QStringList{"the layer \"towns\": 3 rows have no latitude and longitude that can be read"});
    EXPECT_EQ(file.Layers[1].FeatureCount(), 1);
    EXPECT_TRUE(file.Layers[1].Features[0].Paths.empty());
    // With a column missing there is one warning for the whole layer in place of a count of rows.
    EXPECT_EQ(file.Layers[1].Warnings,
              QStringList{"the layer \"names\" has no geometry.i32 and no columns latitude and longitude: its rows have no points"});

    const TMapDataFileOutline outline = OutlineBytes(bytes);
    ExpectOutlineMatches(outline.Layers.at(0), file.Layers[0]);
    ExpectOutlineMatches(outline.Layers.at(1), file.Layers[1]);
}

// Offsets into the archive for hand-made damage: the entry's local header and
// its central directory record.
struct TEntryPlace
{
    // An offset of -1 means that the entry was not found; the values must not be used for patching
    // before that is ruled out.
    qsizetype Local = -1;
    qsizetype Central = -1;
    // First byte of the packed data, after the local header, the name and the extra field.
    qsizetype Data = -1;
    qsizetype CompressedSize = 0;
};

// Searches for the signatures directly instead of following the directory. Packed data could
// contain the same four bytes, so a hit counts only if the entry name follows it. Meant for
// complete archives: the length fields are read without a test of the array's end.
TEntryPlace FindEntry(const QByteArray& AArchive, const QByteArray& AName)
{
    TEntryPlace place;
    // Zip fields are little-endian; the detour through quint8 keeps bytes above 127 from becoming
    // negative.
    auto u16 = [&](qsizetype AAt) { return qsizetype(quint8(AArchive[AAt])) | qsizetype(quint8(AArchive[AAt + 1])) << 8; };
    for (qsizetype at = AArchive.indexOf("PK\x03\x04"); at >= 0; at = AArchive.indexOf("PK\x03\x04", at + 4))
        if (AArchive.mid(at + 30, u16(at + 26)) == AName)
        {
            place.Local = at;
            // A local header has 30 fixed bytes. The lengths of the name and of the extra field
            // stand at offsets 26 and 28.
            place.Data = at + 30 + u16(at + 26) + u16(at + 28);
            place.CompressedSize = u16(at + 18) | u16(at + 20) << 16;
            break;
        }
    // The directory record repeats the name, but with the length at offset 28 and the text at 46,
    // so it needs a search of its own.
    for (qsizetype at = AArchive.indexOf("PK\x01\x02"); at >= 0; at = AArchive.indexOf("PK\x01\x02", at + 4))
        if (AArchive.mid(at + 46, u16(at + 28)) == AName)
        {
            place.Central = at;
            break;
        }
    return place;
}

// Writes the lowest byte first, as zip headers need it: 0x12345678 becomes 78 56 34 12. It
// overwrites four existing bytes and moves nothing, so offsets from FindEntry stay valid.
void PutU32(QByteArray& AData, qsizetype AAt, quint32 AValue)
{
    for (int i = 0; i < 4; ++i)
        AData[AAt + i] = char(AValue >> (8 * i));
}

TEST(MapDataFile, EntriesThatCannotBeRead)
{
    QByteArray tableText("id\tvalue\n");
    // The changing second column keeps the packed data long enough for a stretch in its middle to
    // be damaged later.
    for (int i = 0; i < 2000; ++i)
        tableText += QByteArray::number(i) + '\t' + QByteArray::number(i * 7919 % 10007) + '\n';
    const QByteArray good = Zip({{"table.tsv", tableText}});
    // The undamaged archive has to be readable; otherwise the failures below would prove nothing
    // about the changed fields.
    ASSERT_EQ(ReadBytes(good).Layers.at(0).Table.RowCount(), 2000);
    const TEntryPlace place = FindEntry(good, "table.tsv");
    ASSERT_GE(place.Central, 0);

    // A declared size above the cap is refused before anything is inflated;
    // a table has a lower cap than other entries.
    QByteArray bomb = good;
    // The unpacked size is stored twice, at offset 22 of the local header and at 24 of the
    // directory record. Both are changed, so that the size itself is refused and not a difference
    // between the two.
    PutU32(bomb, place.Local + 22, 600u << 20);
    PutU32(bomb, place.Central + 24, 600u << 20);
    EXPECT_EQ(Raised([&] { ReadBytes(bomb); }),
              "EMapData: the layer: table.tsv cannot be read: Entry is larger than the limit of 128 MiB unpacked");
    QByteArray tableBomb = good;
    // 129 MiB is just above the limit of 128 MiB, while the 600 MiB before it is far above.
    PutU32(tableBomb, place.Local + 22, 129u << 20);
    PutU32(tableBomb, place.Central + 24, 129u << 20);
    EXPECT_EQ(Raised([&] { ReadBytes(tableBomb); }),
              "EMapData: the layer: table.tsv cannot be read: Entry is larger than the limit of 128 MiB unpacked");

    // More data than declared stops at the declared size.
    QByteArray understated = good;
    PutU32(understated, place.Local + 22, 100);
    PutU32(understated, place.Central + 24, 100);
    // rfind with position 0 looks only at the start of the text, so this is a prefix test. The
    // rest of the message depends on how unpacking fails and is left open.
    EXPECT_EQ(Raised([&] { ReadBytes(understated); }).rfind("EMapData: the layer: table.tsv cannot be read: ", 0), 0u)
        << Raised([&] { ReadBytes(understated); });

    // Damaged deflate data or a wrong checksum.
    QByteArray damaged = good;
    // Flips bits from a third to a half of the packed data, leaving the headers and the start of
    // the stream intact, so the failure comes while unpacking is under way.
    for (qsizetype i = place.Data + place.CompressedSize / 3; i < place.Data + place.CompressedSize / 2; ++i)
        damaged[i] = char(damaged[i] ^ 0x5A);
    EXPECT_EQ(Raised([&] { ReadBytes(damaged); }).rfind("EMapData: the layer: table.tsv cannot be read: ", 0), 0u)
        << Raised([&] { ReadBytes(damaged); });
    QByteArray badCrc = good;
    // The checksum stands at offset 14 of the local header and at 16 of the directory record. The
    // data still unpacks in full, so only the comparison at the end can notice the change.
    PutU32(badCrc, place.Local + 14, 0x12345678);
    PutU32(badCrc, place.Central + 16, 0x12345678);
    EXPECT_EQ(Raised([&] { ReadBytes(badCrc); }), "EMapData: the layer: table.tsv cannot be read: CRC error");
}

TEST(MapDataFile, FirstLineLayer)
{
    TMapDataLayer points;
    points.Folder = QStringLiteral("points");
    points.HasGeometry = true;
    // A path of one point is not a line, so this layer has to be passed over although it comes
    // first.
    points.Features = {TMapFeature{{Path(false, {{1, 1}})}}};
    TMapDataLayer lines = RoadsLayer();
    TMapDataFile file;
    file.Metadata.Add(dcRights, QStringLiteral("Rights one"));
    file.Metadata.Add(dcRights, QStringLiteral("Rights two"));
    file.Layers = {points, lines};

    const TMapDataLayer first =
        OnBytes(WriteBytes(file), [](QIODevice& AStream) { return ReadFirstLineLayer(AStream); });
    EXPECT_EQ(first.Folder, QStringLiteral("roads"));
    // The roads layer has no rights of its own and takes over those of the file, both values in
    // their order.
    EXPECT_EQ(first.Metadata.Values[dcRights], (QStringList{"Rights one", "Rights two"}));

    // Rights of the layer's own replace those of the file; the two lists are not joined.
    file.Layers[1].Metadata.Put(dcRights, QStringLiteral("Own rights"));
    const TMapDataLayer own = OnBytes(WriteBytes(file), [](QIODevice& AStream) { return ReadFirstLineLayer(AStream); });
    EXPECT_EQ(own.Metadata.Values[dcRights], QStringList{"Own rights"});

    file.Layers = {points};
    EXPECT_EQ(Raised([&] { OnBytes(WriteBytes(file), [](QIODevice& AStream) { return ReadFirstLineLayer(AStream); }); }),
              "EMapData: It has no layer of lines");
}

TEST(MapDataFile, WriterChecks)
{
    auto layer = [](const char* AFolder) {
        TMapDataLayer l;
        l.Folder = QString::fromUtf8(AFolder);
        l.HasTable = true;
        l.Table.Columns = {QStringLiteral("name")};
        return l;
    };
    // Clearing HasTable leaves a layer with no data at all, since the lambda does not set
    // HasGeometry.
    TMapDataLayer neither = layer("empty");
    neither.HasTable = false;
    TMapDataLayer mismatch = RoadsLayer();
    // Dropping one row leaves two rows for three features.
    std::vector<QStringList> rows = mismatch.Table.Rows();
    rows.pop_back();
    mismatch.Table.SetRows(rows);
    TMapDataLayer badPath = RoadsLayer();
    // The bad path goes into the feature that had none, so the counts still match and the path
    // itself is what gets refused.
    badPath.Features[2].Paths.push_back(Path(true, {{0, 0}, {1, 1}}));
    TMapDataLayer rootOnly = layer("");

    struct TCase
    {
        const char* Name;
        std::vector<TMapDataLayer> Layers;
        std::string Error;
    };
    // Some cases fix the order of the checks. A bad folder name is reported before a duplicate, so
    // "ROADS" after "roads" is called a wrong name. Layers are taken one after the other, so
    // missing data in the first is reported before the capital in the second. The empty folder
    // passes only when its layer is the sole one.
    const TCase cases[] = {
        {"no layer", {}, "EMapData: A map data file needs a layer"},
        {"empty folder among several", {layer("a"), layer("")}, "EMapData: The folder \"\" is not lower-case letters, digits, - and _"},
        {"capitals before duplicates", {layer("roads"), layer("ROADS")},
         "EMapData: The folder \"ROADS\" is not lower-case letters, digits, - and _"},
        {"slash", {layer("a/b")}, "EMapData: The folder \"a/b\" is not lower-case letters, digits, - and _"},
        {"duplicate", {layer("roads_1-x"), layer("roads_1-x")}, "EMapData: Two layers in the folder \"roads_1-x\""},
        {"neither", {layer("a"), neither}, "EMapData: The layer \"empty\" has neither geometry nor a table"},
        {"neither first", {neither, layer("A")}, "EMapData: The layer \"empty\" has neither geometry nor a table"},
        {"rows", {mismatch}, "EMapData: The layer \"roads\" has 2 rows for 3 features"},
        {"path", {badPath}, "EMapData: A closed path has fewer than 3 points"},
        {"single root layer", {rootOnly}, "(nothing raised)"},
    };
    for (const TCase& c : cases)
    {
        TMapDataFile file;
        file.Layers = c.Layers;
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_EQ(Raised([&] { WriteMapDataFile(buffer, file); }), c.Error) << c.Name;
        if (c.Error != "(nothing raised)")
        {
            EXPECT_TRUE(data.isEmpty()) << c.Name; // nothing written on a failure
        }
    }
}

TEST(MapDataFile, FilesAreReplacedOnlyWhenComplete)
{
    const QString folder = testsupport::TempFolder();
    const QString name = folder + QStringLiteral("/roads.mapdata");
    TMapDataFile file;
    file.Layers = {RoadsLayer()};
    WriteMapDataFile(name, file);
    QFile written(name);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Kept as bytes, because a file that was rewritten with equal contents in another form should
    // also be noticed.
    const QByteArray before = written.readAll();
    written.close();
    ExpectSameLayer(ReadMapDataFile(name).Layers.at(0), file.Layers[0]);
    ExpectSameLayer(ReadMapDataLayer(name, QStringLiteral("roads")), file.Layers[0]);
    EXPECT_EQ(ReadMapDataOutline(name).Layers.at(0).FeatureCount(), 3);

    // A failure while writing leaves the old file and nothing else.
    TMapDataFile bad = file;
    // The path without points is refused only when the geometry is written, at a time when the
    // target file already exists.
    bad.Layers[0].Features[0].Paths.push_back(Path(false, {}));
    EXPECT_EQ(Raised([&] { WriteMapDataFile(name, bad); }), "EMapData: A path has no points");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), before);
    written.close();
    // Hidden files are listed too, so a temporary file left behind would be seen whatever its
    // name.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"roads.mapdata"});

    // Where there was no file before, a failed write must not leave an empty or partial one.
    EXPECT_THROW(WriteMapDataFile(folder + QStringLiteral("/new.mapdata"), bad), EMapData);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"roads.mapdata"});

    // One layer written alone carries its title as the file's.
    const QString single = folder + QStringLiteral("/single.mapdata");
    WriteMapDataLayerFile(single, RoadsLayer());
    const TMapDataFile back = ReadMapDataFile(single);
    EXPECT_EQ(back.Title(), QStringLiteral("Roads"));
    // The root document lists only the folder; the line colour stays in the layer's own metadata.
    EXPECT_TRUE(back.Metadata.Map.size() == 1 && back.Metadata.Map[0].Value == QStringLiteral("roads"));
    ExpectSameLayer(back.Layers.at(0), RoadsLayer());

    // A file that cannot be opened raises another class than a damaged one. Only the beginning is
    // compared, so the test does not depend on the rest of the text.
    EXPECT_EQ(Raised([&] { ReadMapDataFile(folder + QStringLiteral("/missing.mapdata")); })
                  .rfind("EFileNotFoundException: Cannot open file", 0),
              0u);
}

// The archive against the zip and unzip programs.
class MapDataZipTools : public ::testing::Test
{
protected:
    // The skip returns from here and the test body does not run, so the bodies may rely on both
    // programs and the folder being there.
    void SetUp() override
    {
        FZip = QStandardPaths::findExecutable(QStringLiteral("zip"));
        FUnzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
        if (FZip.isEmpty() || FUnzip.isEmpty())
            GTEST_SKIP() << "zip and unzip are needed (tools/setup.sh installs them)";
        FFolder = testsupport::TempFolder();
    }

    // Runs a program in the test folder and returns its standard output. Without AExitCode a
    // nonzero exit code fails the test and its error output is shown; with it the caller judges
    // the code.
    QByteArray Run(const QString& AProgram, const QStringList& AArguments, int* AExitCode = nullptr)
    {
        QProcess process;
        process.setWorkingDirectory(FFolder);
        process.start(AProgram, AArguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        if (AExitCode)
            *AExitCode = process.exitCode();
        else
            EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
        return process.readAllStandardOutput();
    }

    void WriteFile(const QString& AName, const QByteArray& AData)
    {
        // Creates the folders on the way first, as opening a file for writing does not create
        // them.
        QDir(FFolder).mkpath(QFileInfo(FFolder + u'/' + AName).path());
        QFile file(FFolder + u'/' + AName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when the function returns, so its contents are complete before
        // another program reads them.
        file.write(AData);
    }

    QString FZip, FUnzip, FFolder;
};

TEST_F(MapDataZipTools, UnzipReadsOurFiles)
{
    TMapDataFile file;
    file.Metadata.Put(dcTitle, QStringLiteral("For unzip"));
    file.Layers = {RoadsLayer(), TownsLayer()};
    WriteMapDataFile(FFolder + QStringLiteral("/ours.mapdata"), file);

    // unzip unpacks every entry and compares checksums; a mismatch gives a nonzero exit code,
    // which Run turns into a failure.
    Run(FUnzip, {QStringLiteral("-tq"), QStringLiteral("ours.mapdata")});
    EXPECT_EQ(QString::fromUtf8(Run(FUnzip, {QStringLiteral("-Z1"), QStringLiteral("ours.mapdata")})).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"metadata.xml", "roads/geometry.i32", "roads/table.tsv", "roads/metadata.xml", "towns/table.tsv"}));
    const QString verbose = QString::fromUtf8(Run(FUnzip, {QStringLiteral("-v"), QStringLiteral("ours.mapdata")}));
    // All five entries have to be marked as deflated; a stored one would be listed in another way
    // and make the count smaller.
    EXPECT_EQ(verbose.count(QStringLiteral("Defl:")), 5) << verbose.toStdString();
    // The contents go to standard output without added text, so they can be compared byte for byte
    // with what the single writers produce.
    EXPECT_EQ(Run(FUnzip, {QStringLiteral("-p"), QStringLiteral("ours.mapdata"), QStringLiteral("roads/geometry.i32")}),
              WriteGeometry(file.Layers[0].Features));
    EXPECT_EQ(Run(FUnzip, {QStringLiteral("-p"), QStringLiteral("ours.mapdata"), QStringLiteral("towns/table.tsv")}),
              WriteTable(file.Layers[1].Table));
}

TEST_F(MapDataZipTools, OurReaderReadsZipsFiles)
{
    const TMapDataLayer roads = RoadsLayer();
    // The root list fixes the order of the layers, whatever order zip gives its entries.
    WriteFile(QStringLiteral("src/metadata.xml"), MetadataWithLayers({"roads", "towns"}));
    WriteFile(QStringLiteral("src/roads/geometry.i32"), WriteGeometry(roads.Features));
    WriteFile(QStringLiteral("src/roads/table.tsv"), WriteTable(roads.Table));
    WriteFile(QStringLiteral("src/roads/metadata.xml"), MetadataToXML(roads.Metadata));
    WriteFile(QStringLiteral("src/towns/table.tsv"), WriteTable(TownsLayer().Table));
    // Deflated entries with folder entries among them, then one stored entry added.
    QProcess zip;
    // zip stores paths as they are given, so it has to run inside src; from the folder above, each
    // name would begin with "src/".
    zip.setWorkingDirectory(FFolder + QStringLiteral("/src"));
    zip.start(FZip, {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("../theirs.mapdata"), QStringLiteral("metadata.xml"),
                     QStringLiteral("roads")});
    ASSERT_TRUE(zip.waitForFinished(30000));
    ASSERT_EQ(zip.exitCode(), 0);
    // The second run adds to the archive of the first, so deflated and stored entries stand side
    // by side in one file. It may start only after the first has finished, as both use the same
    // process object and the same archive.
    zip.start(FZip, {QStringLiteral("-q"), QStringLiteral("-0"), QStringLiteral("../theirs.mapdata"), QStringLiteral("towns/table.tsv")});
    ASSERT_TRUE(zip.waitForFinished(30000));
    ASSERT_EQ(zip.exitCode(), 0);

    const TMapDataFile file = ReadMapDataFile(FFolder + QStringLiteral("/theirs.mapdata"));
    ASSERT_EQ(file.Layers.size(), 2u);
    ExpectSameLayer(file.Layers[0], roads);
    EXPECT_EQ(file.Layers[1].Table.Rows(), TownsLayer().Table.Rows());
    // The geometry is built from the three table rows, including the one whose longitude cannot be
    // used.
    EXPECT_EQ(file.Layers[1].FeatureCount(), 3);
}

} // namespace
