// The coastline data sets: their configuration lines, zoom ranges and checks,
// names and paths, their data (map-data files and the built-in coastlines),
// the node checks, the configuration section "MapData", and the hand-over to
// a map control that records its coast sets.
#include "mapdata/UMapDataSets.h"

#include "foundation/ULogger.h"

#include "MapDataTestConfig.h"
#include "common/TestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A map control that records its coast sets.
struct TRecordedCoastSets : ICoastSetTarget
{
    // What one AddCoastSet call was given. The layer itself is reduced to its node count.
    struct TSet
    {
        int Nodes;
        int LineWidth;
        int From;
        int To;
        TColor Equ;
        TColor Pol;
        QString Credit;
    };
    std::vector<TSet> Sets;
    // Tests lower this to make the control refuse sets: 1 lets the first one in, 0 refuses from
    // the start.
    std::size_t Capacity = MaxMapDataSets;
    // Counts the calls, so that a test can tell a control cleared once from one cleared for each
    // set.
    int Clears = 0;

    void ClearCoastSets() override
    {
        Sets.clear();
        ++Clears;
    }
    bool AddCoastSet(TMapLayer& ALayer, int ALineWidth, int AFromZoom, int AToZoom, TColor AColorEqu,
                     TColor AColorPol, const QString& ACredit) override
    {
        // A refused set is not recorded. LoadInto has to turn this false into a problem text or a
        // warning.
        if (Sets.size() >= Capacity)
            return false;
        // The node count is read during the call and no pointer to the layer is kept, so the
        // caller is free to release the layer afterwards.
        Sets.push_back({ALayer.GetNodeCount(), ALineWidth, AFromZoom, AToZoom, AColorEqu, AColorPol, ACredit});
        return true;
    }
};

TMapPath Path(std::initializer_list<std::pair<double, double>> APoints, bool AClosed = false)
{
    TMapPath path;
    path.Closed = AClosed;
    for (const auto& [lat, lon] : APoints)
        path.Points.push_back({qint32(std::lround(lat * 1e7)), qint32(std::lround(lon * 1e7))});
    return path;
}

// One layer with a single feature that holds the given paths, titled like its folder.
TMapDataLayer Layer(const QString& AFolder, std::vector<TMapPath> APaths, const QString& ARights = QString())
{
    TMapDataLayer layer;
    layer.Folder = AFolder;
    // Set by hand because the layer is put together without the reader or a converter.
    layer.HasGeometry = true;
    TMapFeature feature;
    feature.Paths = std::move(APaths);
    layer.Features.push_back(feature);
    // The entry is left out, not stored empty, so that a layer without rights takes the file's
    // rights when it is read.
    if (!ARights.isEmpty())
        layer.Metadata.Put(dcRights, ARights);
    layer.Metadata.Put(dcTitle, AFolder);
    return layer;
}

// A file of three layers: single points, a line, and a ring with rights of its own.
QString WriteThreeLayerFile(const QString& AFileName)
{
    // The layer order matters to the tests: "points" comes first but has no line, so reading
    // without a layer name has to pass it and take "roads".
    TMapDataFile file;
    file.Metadata.Put(dcTitle, QStringLiteral("Test shapes"));
    file.Metadata.Put(dcRights, QStringLiteral("Root rights"));
    file.Layers.push_back(Layer(QStringLiteral("points"), {Path({{1, 1}}), Path({{2, 2}})}));
    file.Layers.push_back(Layer(QStringLiteral("roads"), {Path({{10, 10}, {11, 11}, {12, 10}})}));
    // The ring crosses the antimeridian between 179.5 and -179.5, and its first point is not
    // repeated here; the reader has to add it.
    file.Layers.push_back(Layer(QStringLiteral("coast"), {Path({{-5, 170}, {-6, 179.5}, {-7, -179.5}}, true)},
                                QStringLiteral("Coast rights")));
    // The file gets a new folder on each call, so tests that want it elsewhere copy it from the
    // returned path.
    const QString path = testsupport::TempFolder() + u'/' + AFileName;
    WriteMapDataFile(path, file);
    return path;
}

// The raw form that CheckCoastlineNodes takes: one TLatLon of two doubles after another, 16 bytes
// a node, with (0, 0) as the separator between lines.
QByteArray Nodes(std::initializer_list<std::pair<double, double>> ANodes)
{
    QByteArray bytes;
    for (const auto& [lat, lon] : ANodes)
    {
        const TLatLon node{lat, lon};
        bytes.append(reinterpret_cast<const char*>(&node), sizeof node);
    }
    return bytes;
}

// Gives the message of the failed check, or an empty string when the nodes pass. An exception of
// another type is not caught and fails the test.
QString CheckMessage(const QByteArray& ANodes)
{
    try
    {
        CheckCoastlineNodes(ANodes);
        return QString();
    }
    catch (const EMapData& e)
    {
        return e.Message();
    }
}

// An unreadable or missing file gives no bytes, not an error, so a comparison of two results needs
// at least one side known to exist.
QByteArray ReadBytes(const QString& APath)
{
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The log's lines written since the object was made.
class TLogWatch
{
public:
    // Remembers how long the log file is now. Make the object before the call whose lines are
    // wanted, or those lines are cut off.
    TLogWatch() : FStart(QFileInfo(LogFileName()).size()) {}
    // Reads the file anew on each call, so a later call also sees the lines written since the
    // earlier one.
    QString Text() const { return QString::fromLatin1(ReadBytes(LogFileName()).mid(FStart)); }

private:
    qint64 FStart;
};

// Returned as an owning pointer because TMapDataSets::Add takes the set over.
std::unique_ptr<TMapDataSet> Set(const QString& ASource, int AFrom, int ATo, bool AEnabled = true)
{
    auto set = std::make_unique<TMapDataSet>(ASource, AFrom, ATo);
    set->Enabled = AEnabled;
    return set;
}

// The message for the user is put together with these line ends on every platform, so the tests
// spell them out.
const QString CrLf = QStringLiteral("\r\n");

} // namespace

// ---------------------------------------------------------------------------
// Lines, ranges and checks

TEST(MapDataSet, CreationValues)
{
    const TMapDataSet set(QStringLiteral("x.mapdata"), 1, 2);
    EXPECT_TRUE(set.Enabled);
    EXPECT_EQ(set.Layer, QString());
    EXPECT_FALSE(set.UseColor);
    // The colour has a value even while UseColor is off: 0x80 in the second byte, a medium green.
    EXPECT_EQ(set.Color, TColor(0x8000));
    // Loaded, Nodes and Metadata are results. They stay empty until data has been read or counted.
    EXPECT_FALSE(set.Loaded);
    EXPECT_EQ(set.Nodes, 0);
    EXPECT_TRUE(set.Metadata.IsEmpty());
}

TEST(MapDataSet, DecodesLines)
{
    // The fields are enabled, from zoom, to zoom, colour and source. The colour text is red,
    // green, blue, while the value has red in its lowest byte, as the three masks below check.
    std::unique_ptr<TMapDataSet> set = TMapDataSet::Decode(QStringLiteral("0|8|100|0080FF|builtin:Coastlines"));
    ASSERT_TRUE(set);
    EXPECT_FALSE(set->Enabled);
    EXPECT_TRUE(set->IsBuiltIn());
    EXPECT_TRUE(set->UseColor);
    EXPECT_EQ(set->Color & 0xFF, 0x00u) << "red";
    EXPECT_EQ((set->Color >> 8) & 0xFF, 0x80u) << "green";
    EXPECT_EQ((set->Color >> 16) & 0xFF, 0xFFu) << "blue";
    // Encoding the decoded set gives the same line, so saving the configuration doesn't alter a
    // valid entry.
    EXPECT_EQ(set->Encode(), QStringLiteral("0|8|100|0080FF|builtin:Coastlines"));

    // Zooms outside -25..100 are moved to the nearest end, not refused, and the corrected numbers
    // are what gets saved.
    set = TMapDataSet::Decode(QStringLiteral("1|-30|120|-|x.mapdata"));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->FromZoom, -25);
    EXPECT_EQ(set->ToZoom, 100);
    EXPECT_TRUE(set->Enabled);
    EXPECT_FALSE(set->UseColor);
    EXPECT_EQ(set->Encode(), QStringLiteral("1|-25|100|-|x.mapdata"));

    struct Case
    {
        const char* Line;
        const char* Encoded; // null: not a valid line
    };
    // A missing or blank source and a zoom that is no whole number make a line invalid. A bad
    // colour just becomes "-". The first field disables the set when it is exactly "0"; "yes" and
    // " 0" both enable it. The source is the rest of the line, so it may contain "|". A range such
    // as 9 to 2 is kept as written.
    const Case cases[] = {
        {"1|2|3|-", nullptr},
        {"1|2|3|-|  ", nullptr},
        {"1|a|3|-|x", nullptr},
        {"1|2|3.5|-|x", nullptr},
        {"", nullptr},
        {"1|0|5|12345|x", "1|0|5|-|x"},
        {"1|0|5|GGGGGG|x", "1|0|5|-|x"},
        {"1|0|5|00ff80|x", "1|0|5|00FF80|x"},
        {"yes|0|5|-| a|b.mapdata ", "1|0|5|-|a|b.mapdata"},
        {" 0|1|2|-|x", "1|1|2|-|x"},
        {"0| 3 |4|-|x", "0|3|4|-|x"},
        {"1|9|2|-|Data\\natural-earth-overview.mapdata", "1|9|2|-|Data\\natural-earth-overview.mapdata"},
    };
    for (const Case& c : cases)
    {
        set = TMapDataSet::Decode(QString::fromLatin1(c.Line));
        if (!c.Encoded)
            EXPECT_FALSE(set) << c.Line;
        else
        {
            // EXPECT instead of ASSERT lets the remaining lines be tried; the null test below then
            // keeps a failed decode from being dereferenced.
            EXPECT_TRUE(set) << c.Line;
            if (set)
            {
                EXPECT_EQ(set->Encode(), QString::fromLatin1(c.Encoded)) << c.Line;
            }
        }
    }
}

TEST(MapDataSet, EncodesOnlyTheColoursRGB)
{
    TMapDataSet set(QStringLiteral("a.mapdata"), -25, 7);
    set.UseColor = true;
    // The top byte FF has to be dropped. The rest is blue 12, green 34, red 56, written red first
    // as 563412.
    set.Color = 0xFF123456;
    EXPECT_EQ(set.Encode(), QStringLiteral("1|-25|7|563412|a.mapdata"));
    set.UseColor = false;
    // Turning the colour off hides it from the line, although the set still holds its value.
    EXPECT_EQ(set.Encode(), QStringLiteral("1|-25|7|-|a.mapdata"));
}

TEST(MapDataSet, ZoomIntText)
{
    // The ends of the zoom range are shown as words. Numbers beyond them get the same word; the
    // neighbours -24 and 99 stay numbers.
    EXPECT_EQ(ZoomIntText(-25), QStringLiteral("min"));
    EXPECT_EQ(ZoomIntText(-100), QStringLiteral("min"));
    EXPECT_EQ(ZoomIntText(-24), QStringLiteral("-24"));
    EXPECT_EQ(ZoomIntText(0), QStringLiteral("0"));
    EXPECT_EQ(ZoomIntText(99), QStringLiteral("99"));
    EXPECT_EQ(ZoomIntText(100), QStringLiteral("max"));
    EXPECT_EQ(ZoomIntText(150), QStringLiteral("max"));
}

TEST(MapDataSets, OverlapsAndCoverage)
{
    TMapDataSets sets;
    // Both ends of a range belong to it, so a set ending at 7 and one starting at 7 share a level.
    sets.Add(Set(QStringLiteral("a.mapdata"), -25, 7));
    sets.Add(Set(QStringLiteral("b.mapdata"), 7, 100));
    EXPECT_EQ(sets.OverlapText(0), QStringLiteral("Overlaps b.mapdata")) << "level 7 is in both";
    EXPECT_EQ(sets.OverlapText(1), QStringLiteral("Overlaps a.mapdata"));
    EXPECT_TRUE(sets.HasOverlaps());
    // Starting at 8 removes the overlap and leaves no gap: -25..7 and 8..100 together cover the
    // whole range.
    sets[1]->FromZoom = 8;
    EXPECT_EQ(sets.OverlapText(0), QString());
    EXPECT_FALSE(sets.HasOverlaps());
    EXPECT_EQ(sets.UncoveredZooms(), QString());

    sets.Add(Set(QStringLiteral("c.mapdata"), 0, 50));
    sets[2]->Layer = QStringLiteral("coast");
    // The names come in list order. A set with a layer is named with it, as "c.mapdata: coast" on
    // the next line shows.
    EXPECT_EQ(sets.OverlapText(2), QStringLiteral("Overlaps a.mapdata, b.mapdata"));
    EXPECT_EQ(sets.OverlapText(0), QStringLiteral("Overlaps c.mapdata: coast"));
    // Disabled sets, sets with a problem and empty ranges take no part.
    sets[2]->Enabled = false;
    EXPECT_EQ(sets.OverlapText(0), QString());
    EXPECT_EQ(sets.OverlapText(2), QString());
    sets[2]->Enabled = true;
    // Set by hand here; LoadInto writes this text when a set fails. Such a set is not shown, so it
    // can't overlap.
    sets[2]->Problem = QStringLiteral("The file was not found");
    EXPECT_FALSE(sets.HasOverlaps());
    sets[2]->Problem.clear();
    // From 60 to 50 holds no level. Both numbers lie inside the 8..100 of set 1, so a plain
    // comparison of ends without the test for an empty range would report an overlap.
    sets[2]->FromZoom = 60;
    sets[2]->ToZoom = 50;
    EXPECT_TRUE(sets[2]->EmptyRange());
    EXPECT_FALSE(sets[2]->Shown());
    EXPECT_FALSE(sets[2]->Overlaps(*sets[1]));
    EXPECT_FALSE(sets.HasOverlaps());
    // The list has three sets, so 3 is the first index past the end.
    EXPECT_THROW(sets.OverlapText(3), EArgumentOutOfRangeException);
    EXPECT_THROW(sets.OverlapText(-1), EArgumentOutOfRangeException);
}

TEST(MapDataSets, UncoveredZooms)
{
    // Text is what UncoveredZooms gives for the ranges: runs as "4 to 5", single levels as a bare
    // number, several gaps joined by commas, and nothing when there is no gap.
    struct Case
    {
        std::vector<std::pair<int, int>> Ranges;
        const char* Text;
    };
    // In the third case 4 lies between 3 and 5, and 10 between 9 and 11, which gives "4, 10". The
    // range 10 to 5 is empty and covers nothing, so the whole of -25 to 100 is reported.
    const Case cases[] = {
        {{{-25, 3}, {6, 100}}, "4 to 5"},
        {{{0, 100}}, "-25 to -1"},
        {{{-25, 3}, {5, 9}, {11, 100}}, "4, 10"},
        {{}, "-25 to 100"},
        {{{-25, 99}}, "100"},
        {{{-24, 100}}, "-25"},
        {{{10, 5}}, "-25 to 100"},
        {{{-25, 7}, {8, 100}}, ""},
    };
    for (const Case& c : cases)
    {
        TMapDataSets sets;
        for (const auto& [from, to] : c.Ranges)
            sets.Add(Set(QStringLiteral("x.mapdata"), from, to));
        EXPECT_EQ(sets.UncoveredZooms(), QString::fromLatin1(c.Text)) << c.Text;
    }
    TMapDataSets sets;
    sets.Add(Set(QStringLiteral("x.mapdata"), -25, 100, false));
    EXPECT_EQ(sets.UncoveredZooms(), QStringLiteral("-25 to 100")) << "a disabled set covers nothing";
}

TEST(MapDataSets, SortAssignSameAsAndMove)
{
    TMapDataSets sets;
    sets.Add(Set(QStringLiteral("c"), 8, 100));
    sets.Add(Set(QStringLiteral("a"), -25, 7));
    sets.Add(Set(QStringLiteral("b"), 8, 50));
    sets.Add(Set(QStringLiteral("d"), -25, 7));
    // Sorted by the first zoom, then by the last: "b" (8 to 50) goes before "c" (8 to 100). "a"
    // and "d" have equal ranges and keep the order they were added in.
    sets.SortByZoom();
    QStringList order;
    for (int i = 0; i < sets.Count(); ++i)
        order << sets[i]->Source;
    EXPECT_EQ(order, (QStringList{"a", "d", "b", "c"})) << "stable for equal ranges";

    TMapDataSets copy;
    // This set must be gone after Assign, which replaces the list and doesn't add to it.
    copy.Add(Set(QStringLiteral("old"), 0, 1));
    sets[0]->Metadata.Put(dcRights, QStringLiteral("R"));
    copy.Assign(sets);
    ASSERT_EQ(copy.Count(), 4);
    // The pointers are compared. Shared sets would let an edit in the copy change the original and
    // be freed by two lists.
    EXPECT_NE(copy[0], sets[0]) << "clones, not shared sets";
    EXPECT_EQ(copy[0]->Metadata.First(dcRights), QStringLiteral("R"));
    EXPECT_TRUE(copy.SameAs(sets));
    // Problem and Nodes come from loading, not from the user's choices, so they must not make a
    // list count as changed.
    copy[1]->Problem = QStringLiteral("results are not compared");
    copy[1]->Nodes = 12;
    EXPECT_TRUE(copy.SameAs(sets));
    copy[1]->Layer = QStringLiteral("coast");
    EXPECT_FALSE(copy.SameAs(sets));
    // Puts the layer back, so that the next difference found is the one of UseColor.
    copy[1]->Layer.clear();
    copy[2]->UseColor = true;
    EXPECT_FALSE(copy.SameAs(sets));
    copy.Delete(3);
    EXPECT_FALSE(copy.SameAs(sets));
    // Three sets are left after the first Delete, so the same index is now out of range.
    EXPECT_THROW(copy.Delete(3), EArgumentOutOfRangeException);

    // What the main window does when a data-set layer is dragged onto another.
    EXPECT_EQ(DataSetIndexOfLayerKey(QStringLiteral("base.coastlines.data.2")), 2);
    // The number after "data." counts, also with further parts behind it. Keys without such a
    // number give 0, which is free to mean "no data set" because the keys count from 1.
    EXPECT_EQ(DataSetIndexOfLayerKey(QStringLiteral("base.coastlines.data.12.names")), 12);
    EXPECT_EQ(DataSetIndexOfLayerKey(QStringLiteral("base.coastlines")), 0);
    EXPECT_EQ(DataSetIndexOfLayerKey(QStringLiteral("base.data.x")), 0);
    // The keys count from 1 and the list from 0, hence the -1 on both. The set at 0 moves to 1:
    // "a", "d" becomes "d", "a".
    sets.Move(DataSetIndexOfLayerKey(QStringLiteral("base.coastlines.data.1")) - 1,
              DataSetIndexOfLayerKey(QStringLiteral("base.coastlines.data.2")) - 1);
    EXPECT_EQ(sets[0]->Source, QStringLiteral("d"));
    EXPECT_EQ(sets[1]->Source, QStringLiteral("a"));
    EXPECT_THROW(sets.Move(0, 4), EArgumentOutOfRangeException);
}

// ---------------------------------------------------------------------------
// Names and paths

TEST(MapDataSet, NamesOfBuiltInSources)
{
    // Taken at run time, because the description names the running program, which here is the
    // test's own.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // This source has a title and a file name that differ from its own spelling: "Overview" for
    // the user, the lower-case name for the stored file.
    TMapDataSet overview(QStringLiteral("builtin:SimpleCoast"), -25, 7);
    EXPECT_TRUE(overview.IsBuiltIn());
    EXPECT_EQ(overview.Title(), QStringLiteral("Built-in Overview"));
    EXPECT_EQ(overview.DataFileName(), QStringLiteral("simplecoast.mapdata"));
    EXPECT_EQ(overview.Describe(), QStringLiteral("Built-in, embedded in ") + program +
                                       QStringLiteral(" (simplecoast.mapdata)"));
    overview.Layer = QStringLiteral("simplecoast");
    // A chosen layer is appended to the title, so two sets from one source can be told apart.
    EXPECT_EQ(overview.Title(), QStringLiteral("Built-in Overview: simplecoast"));
    EXPECT_TRUE(overview.Describe().endsWith(QStringLiteral("(simplecoast.mapdata), the layer simplecoast")));

    // The prefix and the name are matched regardless of case. A name that isn't known still gets a
    // title in its own spelling; that it has no data shows when it is opened.
    EXPECT_EQ(TMapDataSet(QStringLiteral("BUILTIN:coastlines"), 0, 1).Title(), QStringLiteral("Built-in Detail"));
    EXPECT_EQ(TMapDataSet(QStringLiteral("builtin:Rivers"), 0, 1).Title(), QStringLiteral("Built-in Rivers"));
    EXPECT_EQ(TMapDataSet(QStringLiteral("builtin:Rivers"), 0, 1).DataFileName(), QStringLiteral("rivers.mapdata"));
    // The prefix needs its colon and has to stand at the very start. Anything else is a file path.
    EXPECT_FALSE(TMapDataSet(QStringLiteral("builtin"), 0, 1).IsBuiltIn());
    EXPECT_FALSE(TMapDataSet(QStringLiteral("Data/builtin:x"), 0, 1).IsBuiltIn());
}

TEST(MapDataSet, PathsOfFileSources)
{
    // Ends with a slash, so the paths below are made by plain concatenation.
    const QString program = DataSetProgramFolder();
    ASSERT_TRUE(program.endsWith(u'/'));
    EXPECT_EQ(program, QCoreApplication::applicationDirPath() + u'/');
    TMapDataSet shipped(QStringLiteral("Data\\natural-earth-overview.mapdata"), -25, 7);
    EXPECT_FALSE(shipped.IsBuiltIn());
    // A relative source is resolved from the program's folder, not the current one, and
    // backslashes are read as separators on this platform too.
    EXPECT_EQ(shipped.FilePath(), program + QStringLiteral("Data/natural-earth-overview.mapdata"));
    EXPECT_EQ(shipped.Title(), QStringLiteral("natural-earth-overview.mapdata"));
    EXPECT_EQ(shipped.DataFileName(), QStringLiteral("natural-earth-overview.mapdata"));
    EXPECT_EQ(shipped.Describe(), shipped.FilePath());
    shipped.Layer = QStringLiteral("land");
    EXPECT_EQ(shipped.Describe(), shipped.FilePath() + QStringLiteral(", the layer land"));

    // The ".." and "." parts are resolved, so two spellings of one file give one path.
    EXPECT_EQ(TMapDataSet(QStringLiteral("/maps/../maps/./coast.mapdata"), 0, 1).FilePath(),
              QStringLiteral("/maps/coast.mapdata"));
    // A leading backslash makes the source absolute, just as a leading slash does; the program's
    // folder is not put in front.
    EXPECT_EQ(TMapDataSet(QStringLiteral("\\maps\\coast.mapdata"), 0, 1).FilePath(), QStringLiteral("/maps/coast.mapdata"));
    // An empty source gives an empty path. Resolved like the others it would name the program's
    // folder.
    EXPECT_EQ(TMapDataSet(QString(), 0, 1).FilePath(), QString());

    // The opposite of FilePath: the program's folder is cut off, so a saved source still fits when
    // the program is moved.
    EXPECT_EQ(ProgramRelativePath(program + QStringLiteral("Data/x.mapdata")), QStringLiteral("Data/x.mapdata"));
    EXPECT_EQ(ProgramRelativePath(program.toUpper() + QStringLiteral("Data/x.mapdata")), QStringLiteral("Data/x.mapdata"))
        << "the folder is compared ignoring case";
    // A file outside the program's folder keeps its full path.
    EXPECT_EQ(ProgramRelativePath(QStringLiteral("/elsewhere/x.mapdata")), QStringLiteral("/elsewhere/x.mapdata"));

    TMapDataSets sets;
    sets.Add(Set(QStringLiteral("Data\\Coast.mapdata"), 0, 1));
    sets.Add(Set(QStringLiteral("builtin:SimpleCoast"), 0, 1));
    // The source is spelled "Coast" with a backslash; the question asks for "coast" with a slash.
    // Both are resolved and compared regardless of case.
    EXPECT_TRUE(sets.UsesFile(program + QStringLiteral("Data/coast.mapdata")));
    EXPECT_TRUE(sets.UsesFile(program + QStringLiteral("Data/../Data/Coast.mapdata")));
    EXPECT_FALSE(sets.UsesFile(program + QStringLiteral("Data/other.mapdata")));
    // A built-in source is no file, so even its exact text doesn't match.
    EXPECT_FALSE(sets.UsesFile(QStringLiteral("builtin:SimpleCoast")));
}

// ---------------------------------------------------------------------------
// Data

TEST(MapDataSet, CoastlineNodeChecks)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        QByteArray Nodes;
        const char* Message;
    };
    // The limits 90 and 180 themselves are valid. A segment needs two neighbouring nodes with no
    // separator between them, so four nodes split into single points fail, while a leading
    // separator does no harm. A single node is too short, and two nodes plus 8 bytes are 40 bytes,
    // no multiple of 16.
    const Case cases[] = {
        {Nodes({{1, 2}, {3, 4}}), ""},
        {Nodes({{90, 180}, {-90, -180}}), ""},
        {Nodes({{1, 2}, {0, 0}}), "Coastline file contains no line segments"},
        {Nodes({{1, 2}, {0, 0}, {3, 4}, {0, 0}}), "Coastline file contains no line segments"},
        {Nodes({{0, 0}, {1, 2}, {3, 4}, {0, 0}}), ""},
        {Nodes({{1, 2}}), "Invalid coastline file size"},
        {QByteArray(), "Invalid coastline file size"},
        {Nodes({{1, 2}, {3, 4}}) + QByteArray(8, '\0'), "Invalid coastline file size"},
        {Nodes({{1, 2}, {nan, 4}}), "Invalid coastline coordinate"},
        {Nodes({{1, inf}, {3, 4}}), "Invalid coastline coordinate"},
        {Nodes({{90.5, 2}, {3, 4}}), "Coastline coordinate outside geographic bounds"},
        {Nodes({{1, 2}, {3, -180.01}}), "Coastline coordinate outside geographic bounds"},
    };
    // The case number is added to the message because several cases expect the same text.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(CheckMessage(cases[i].Nodes), QString::fromLatin1(cases[i].Message)) << "case " << i;
}

TEST(MapDataSet, ReadsLayersOfAFile)
{
    const QString path = WriteThreeLayerFile(QStringLiteral("shapes.mapdata"));
    // "points" is missing from the list, since its paths have one point each.
    EXPECT_EQ(MapDataLineLayers(path), (QStringList{"roads", "coast"}));
    EXPECT_THROW(MapDataLineLayers(path + QStringLiteral(".missing")), Exception);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An empty name asks for the first layer with lines. "roads" has no rights entry of its own
    // and therefore gets the one of the file.
    TMapDataLayer first = ReadDataSetLayer(file, QString());
    EXPECT_EQ(first.Folder, QStringLiteral("roads")) << "the first layer holding lines";
    EXPECT_EQ(first.Metadata.Values[dcRights], QStringList{"Root rights"}) << "the file's rights";
    // Reading has moved the position of the device, so it goes back to the start before each
    // further read.
    file.seek(0);
    // Layer names are matched regardless of case, while the result has the name as stored.
    TMapDataLayer coast = ReadDataSetLayer(file, QStringLiteral("COAST"));
    EXPECT_EQ(coast.Folder, QStringLiteral("coast"));
    EXPECT_EQ(coast.Metadata.Values[dcRights], QStringList{"Coast rights"}) << "its own rights";
    file.seek(0);
    try
    {
        ReadDataSetLayer(file, QStringLiteral("rivers"));
        // Reached when nothing was thrown. The catch is written out, rather than EXPECT_THROW
        // used, because the message is checked as well.
        ADD_FAILURE() << "no such layer";
    }
    catch (const EMapData& e)
    {
        EXPECT_EQ(e.Message(), QStringLiteral("It has no layer \"rivers\""));
    }

    TMapDataSet set(path, 0, 10);
    set.Layer = QStringLiteral("coast");
    // The device gives the layer as coastline nodes, not the bytes of the file, and stands at its
    // start, ready to be read.
    std::unique_ptr<QIODevice> data = set.OpenData();
    EXPECT_EQ(data->pos(), 0);
    // Each node takes 16 bytes: 3 points + 1 closing point + 1 separator = 5 nodes, 80 bytes.
    EXPECT_EQ(data->size(), 5 * 16) << "three points, the ring's closing point and the separator";
    // OpenData has filled the set's Metadata on the way.
    EXPECT_EQ(set.Metadata.First(dcRights), QStringLiteral("Coast rights"));
    EXPECT_EQ(set.ReadCredit(), QStringLiteral("Coast rights"));
    EXPECT_EQ(set.CountNodes(), 5);
    std::unique_ptr<TMapLayer> layer = set.LoadLayer();
    EXPECT_EQ(layer->ClassType()->TypeName(), QStringLiteral("Vector"));
    EXPECT_EQ(layer->GetParent(), nullptr);
    ASSERT_EQ(layer->GetNodeCount(), 5);
    // Node 2 is the point across the antimeridian. It is stored as -179.5, not as the continuous
    // 180.5.
    EXPECT_NEAR(layer->GetNodes()[2].Longitude, -179.5, 1e-9) << "longitudes stay within 180 degrees";
    // The last node is the separator.
    EXPECT_EQ(layer->GetNodes()[4].Latitude, 0);

    // Single points are left out of the nodes, so nothing remains and the node check fails on the
    // size.
    set.Layer = QStringLiteral("points");
    try
    {
        set.LoadLayer();
        ADD_FAILURE() << "a layer of single points has no lines";
    }
    catch (const EMapData& e)
    {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid coastline file size"));
    }
    set.Source = path + QStringLiteral(".missing");
    // Counting treats a missing file as 0 nodes, because it also serves sets that are just listed;
    // opening the same file throws.
    EXPECT_EQ(set.CountNodes(), 0);
    EXPECT_THROW(set.OpenStored(), EFileNotFoundException);
}

TEST(MapDataSet, BuiltInCoastlines)
{
    // The two spellings also check that built-in names are found regardless of case.
    for (const char* name : {"builtin:SimpleCoast", "builtin:COASTLINES"})
    {
        TMapDataSet set(QString::fromLatin1(name), -25, 100);
        std::unique_ptr<TMapLayer> layer = set.LoadLayer();
        EXPECT_GT(layer->GetNodeCount(), 5000) << name;
        // CountNodes opens the source by itself and must agree with the layer that was loaded,
        // separators included.
        EXPECT_EQ(set.CountNodes(), layer->GetNodeCount()) << name;
        // The rights are known, as the next check shows, but a text that says public domain is not
        // turned into a credit.
        EXPECT_EQ(set.ReadCredit(), QString()) << name << ": public domain, no credit on the map";
        EXPECT_TRUE(set.Metadata.First(dcRights).startsWith(QStringLiteral("Public domain"))) << name;
        // Real coastlines: the nodes span the globe.
        double minLat = 90, maxLat = -90;
        for (int i = 0; i < layer->GetNodeCount(); ++i)
        {
            const TLatLon& node = layer->GetNodes()[i];
            // Separators are no places on the map, so they take no part in the extremes.
            if (node.Latitude == 0 && node.Longitude == 0)
                continue;
            minLat = std::min(minLat, node.Latitude);
            maxLat = std::max(maxLat, node.Latitude);
        }
        // Checks that the nodes are decoded as degrees: a wrong scale or swapped fields would not
        // reach both polar regions.
        EXPECT_LT(minLat, -80) << name << ": Antarctica";
        EXPECT_GT(maxLat, 80) << name << ": the Arctic islands";
    }
    EXPECT_EQ(TMapDataSet(QStringLiteral("builtin:SimpleCoast"), 0, 1).OpenLayer().Folder, QStringLiteral("simplecoast"));
    EXPECT_EQ(TMapDataSet(QStringLiteral("builtin:Coastlines"), 0, 1).OpenLayer().Folder, QStringLiteral("coastlines"));
    EXPECT_LT(TMapDataSet(QStringLiteral("builtin:SimpleCoast"), 0, 1).CountNodes(),
              TMapDataSet(QStringLiteral("builtin:Coastlines"), 0, 1).CountNodes())
        << "the overview is coarser than the detail";
    try
    {
        TMapDataSet(QStringLiteral("builtin:Rivers"), 0, 1).OpenStored();
        ADD_FAILURE() << "an unknown built-in name";
    }
    catch (const EMapData& e)
    {
        EXPECT_EQ(e.Message(), QStringLiteral("Unknown built-in data \"Rivers\""));
    }
    // An unknown built-in name is counted as 0 nodes, like a missing file, although opening it
    // throws.
    EXPECT_EQ(TMapDataSet(QStringLiteral("builtin:Rivers"), 0, 1).CountNodes(), 0);
}

TEST(MapDataSet, SavesTheStoredBytes)
{
    const QString folder = testsupport::TempFolder();
    const QString target = folder + QStringLiteral("/copy.mapdata");
    TMapDataSet builtIn(QStringLiteral("builtin:SimpleCoast"), 0, 1);
    builtIn.SaveToFile(target);
    // OpenStored gives the data in the form it is kept in, so it can be compared byte for byte
    // with the saved file; OpenData would give nodes.
    const std::unique_ptr<QIODevice> stored = builtIn.OpenStored();
    EXPECT_EQ(ReadBytes(target), stored->readAll());
    EXPECT_EQ(TMapDataSet(target, 0, 1).CountNodes(), builtIn.CountNodes()) << "the copy is a map-data file";

    // This file lands in another temporary folder, so the listing at the end still expects a
    // single name.
    const QString source = WriteThreeLayerFile(QStringLiteral("source.mapdata"));
    TMapDataSet file(source, 0, 1);
    file.SaveToFile(target);
    EXPECT_EQ(ReadBytes(target), ReadBytes(source)) << "an existing file is replaced";

    // Kept to show that a failed save doesn't touch the target. Emptying the target before the
    // source has been opened would break this.
    const QByteArray before = ReadBytes(target);
    TMapDataSet missing(folder + QStringLiteral("/missing.mapdata"), 0, 1);
    EXPECT_THROW(missing.SaveToFile(target), EInOutError);
    EXPECT_EQ(ReadBytes(target), before) << "a failure leaves the old file";
    // Here the source is good and the target can't be made; the error type is the same as for a
    // missing source.
    EXPECT_THROW(file.SaveToFile(folder + QStringLiteral("/no/such/folder/x.mapdata")), EInOutError);
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed. Both
    // failures above must have removed theirs.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"copy.mapdata"})
        << "no temporary file is left";
}

TEST(MapDataSet, TakesRenamedFiles)
{
    const QString folder = testsupport::TempFolder();
    // Just the renamed file is in the folder; no coast.DAT exists there. That is the state in
    // which a set has to change its source.
    QFile(WriteThreeLayerFile(QStringLiteral("shapes.mapdata"))).copy(folder + QStringLiteral("/coast.mapdata"));
    TLogWatch log;

    TMapDataSet renamed(folder + QStringLiteral("/coast.DAT"), 0, 1);
    // The old extension is matched regardless of case, and the source changes because a .mapdata
    // file of the same base name lies beside it.
    EXPECT_TRUE(renamed.TakeRenamedFile());
    EXPECT_EQ(renamed.Source, folder + QStringLiteral("/coast.mapdata"));
    EXPECT_TRUE(log.Text().contains(QStringLiteral("Map data set \"") + folder +
                                    QStringLiteral("/coast.DAT\": the file is now coast.mapdata.")));

    TMapDataSet points(folder + QStringLiteral("/lonely.points"), 0, 1);
    // No lonely.mapdata exists, so the source stays as it was and the log has a warning in place
    // of the rename.
    EXPECT_FALSE(points.TakeRenamedFile());
    EXPECT_EQ(points.Source, folder + QStringLiteral("/lonely.points"));
    EXPECT_TRUE(log.Text().contains(QStringLiteral("WARNING: Map data set \"") + folder +
                                    QStringLiteral("/lonely.points\" is a points file, which is not read.")));

    // A built-in source is left alone even when its name ends in .dat, and so are other extensions
    // and none.
    for (const char* source : {"builtin:coast.dat", "Data\\coast.txt", "Data\\coast"})
    {
        TMapDataSet other(QString::fromLatin1(source), 0, 1);
        EXPECT_FALSE(other.TakeRenamedFile()) << source;
        EXPECT_EQ(other.Source, QString::fromLatin1(source));
    }

    // A relative source stays relative, in its own spelling.
    const QString twin = QStringLiteral("Data/halvex-test-twin-%1").arg(QCoreApplication::applicationPid());
    // The twin has to lie in the program's Data folder, since relative sources are resolved there.
    // The process number in its name keeps test runs at the same time apart.
    ASSERT_TRUE(QFile(folder + QStringLiteral("/coast.mapdata")).copy(DataSetProgramFolder() + twin + ".mapdata"));
    // mid(5) drops the five characters of "Data/", so the source can be spelled with a backslash
    // instead.
    TMapDataSet relative(QStringLiteral("Data\\") + twin.mid(5) + QStringLiteral(".points"), 0, 1);
    EXPECT_TRUE(relative.TakeRenamedFile());
    // The extension is replaced in the source's own text. Saving the resolved path would turn the
    // slash round and make the source absolute.
    EXPECT_EQ(relative.Source, QStringLiteral("Data\\") + twin.mid(5) + QStringLiteral(".mapdata"));
    // The file is outside the temporary folders, so the test removes it itself.
    QFile::remove(DataSetProgramFolder() + twin + ".mapdata");
}

// ---------------------------------------------------------------------------
// Loading into the map control

TEST(MapDataSets, LoadIntoGivesEveryEnabledSet)
{
    const QString path = WriteThreeLayerFile(QStringLiteral("shapes.mapdata"));
    TMapDataSets sets;
    // Add returns a plain pointer for the test's use; the list owns the set, so the pointer lasts
    // as long as the list does.
    TMapDataSet* coast = sets.Add(Set(path, 0, 10));
    coast->Layer = QStringLiteral("coast");
    coast->UseColor = true;
    coast->Color = 0x00FF00;
    // Without a layer name this set takes the first layer with lines, "roads".
    TMapDataSet* roads = sets.Add(Set(path, 11, 100));
    TMapDataSet* off = sets.Add(Set(QStringLiteral("builtin:SimpleCoast"), -25, -1, false));
    // Loading has to clear this, also for a set that is disabled and therefore not loaded.
    off->Problem = QStringLiteral("an old problem");
    TRecordedCoastSets map;
    TLogWatch log;
    // An empty result means that no enabled set failed. The last two arguments are the colours for
    // sets without one of their own.
    EXPECT_EQ(sets.LoadInto(map, 2, 0xFF0000FF, 0xFFFF0000), QString());
    // The control is cleared once, before the sets are added. Clearing per set would leave just
    // the last one.
    EXPECT_EQ(map.Clears, 1);
    ASSERT_EQ(map.Sets.size(), 2u);
    EXPECT_EQ(map.Sets[0].Nodes, 5);
    EXPECT_EQ(map.Sets[0].LineWidth, 2);
    EXPECT_EQ(map.Sets[0].From, 0);
    EXPECT_EQ(map.Sets[0].To, 10);
    EXPECT_EQ(map.Sets[0].Equ, TColor(0x00FF00)) << "the set's own colour at the equator and the poles";
    EXPECT_EQ(map.Sets[0].Pol, TColor(0x00FF00));
    EXPECT_EQ(map.Sets[0].Credit, QStringLiteral("Coast rights"));
    EXPECT_EQ(map.Sets[1].Equ, TColor(0xFF0000FF));
    EXPECT_EQ(map.Sets[1].Pol, TColor(0xFFFF0000));
    // The credit shown on the map follows the same rule as the rights: the file's text stands in
    // when the layer has none.
    EXPECT_EQ(map.Sets[1].Credit, QStringLiteral("Root rights"));
    EXPECT_TRUE(coast->Loaded);
    EXPECT_EQ(coast->Nodes, 5);
    EXPECT_EQ(coast->Credit, QStringLiteral("Coast rights"));
    EXPECT_TRUE(roads->Loaded);
    // Three points and a separator. The line is open, so no closing point is added, unlike the
    // ring with its 5 nodes.
    EXPECT_EQ(roads->Nodes, 4);
    EXPECT_FALSE(off->Loaded);
    EXPECT_EQ(off->Problem, QString());
    EXPECT_EQ(off->Nodes, TMapDataSet(QStringLiteral("builtin:SimpleCoast"), 0, 1).CountNodes())
        << "a disabled set is counted, not loaded";
    const QString text = log.Text();
    // The log names the set by Describe, with path and layer, and gives the range as ZoomIntText
    // does, hence "max" in the last check.
    EXPECT_TRUE(text.contains(QStringLiteral("Map data set \"") + path +
                              QStringLiteral(", the layer coast\" loaded: 5 nodes, zoom 0 to 10.")));
    EXPECT_TRUE(text.contains(QStringLiteral("  Its credit, shown on the map: \"Coast rights\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("\" loaded: 4 nodes, zoom 11 to max.")));
}

TEST(MapDataSets, LoadIntoReportsTheSetsThatFail)
{
    const QString folder = testsupport::TempFolder();
    const QString good = WriteThreeLayerFile(QStringLiteral("shapes.mapdata"));
    const QString garbage = folder + QStringLiteral("/garbage.mapdata");
    {
        // The inner block closes the file, so its bytes are on disk before the set is loaded.
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no map data file");
    }
    TMapDataSets sets;
    sets.Add(Set(good, -25, 100));
    // Two different failures are lined up after a good set: a file that can't be found, and one
    // that opens but can't be read.
    TMapDataSet* missing = sets.Add(Set(folder + QStringLiteral("/missing.mapdata"), 0, 5));
    TMapDataSet* broken = sets.Add(Set(garbage, 0, 5));
    TRecordedCoastSets map;
    TLogWatch log;
    // A failing set doesn't stop the others: the good one reaches the map, and the returned text
    // tells the user about the rest.
    const QString message = sets.LoadInto(map, 1, 1, 2);
    EXPECT_EQ(map.Sets.size(), 1u);
    EXPECT_EQ(missing->Problem, QStringLiteral("The file was not found"));
    EXPECT_FALSE(broken->Problem.isEmpty());
    EXPECT_NE(broken->Problem, QStringLiteral("The file was not found")) << "the reader's own message";
    // One paragraph per failed set, in list order: title, path in brackets, then the problem. The
    // full stop is added here, so Problem texts are kept without one.
    EXPECT_EQ(message, QStringLiteral("These map data sets could not be loaded:") + CrLf + CrLf +
                           QStringLiteral("missing.mapdata (") + missing->FilePath() + u')' + CrLf +
                           QStringLiteral("The file was not found.") + CrLf + CrLf + QStringLiteral("garbage.mapdata (") +
                           garbage + u')' + CrLf + broken->Problem + u'.' + CrLf + CrLf +
                           QStringLiteral("The other data sets are shown. Choose existing files, or remove the data "
                                          "sets, in Map > Map Data."));
    EXPECT_TRUE(log.Text().contains(QStringLiteral("WARNING: Could not load the map data set \"") +
                                    missing->FilePath() + QStringLiteral("\": The file was not found.")));
    // The problem alone hides the set; it is still enabled, so a later load tries it again.
    EXPECT_FALSE(missing->Shown()) << "a set with a problem is not shown";
}

TEST(MapDataSets, LoadIntoFallsBackToTheBuiltInCoastlines)
{
    const QString folder = testsupport::TempFolder();
    TMapDataSets sets;
    sets.Add(Set(folder + QStringLiteral("/missing.mapdata"), -25, 100));
    TMapDataSet* noLayer = sets.Add(Set(WriteThreeLayerFile(QStringLiteral("shapes.mapdata")), 0, 5));
    // The file is there but the layer isn't, so this set fails while being read and not while
    // being opened.
    noLayer->Layer = QStringLiteral("rivers");
    TRecordedCoastSets map;
    const QString message = sets.LoadInto(map, 3, 0x111111, 0x222222);
    EXPECT_EQ(noLayer->Problem, QStringLiteral("It has no layer \"rivers\""));
    // No enabled set could be loaded, so the two built-in ones take over with the split of the
    // defaults, -25 to 7 and 8 to 100.
    ASSERT_EQ(map.Sets.size(), 2u);
    EXPECT_EQ(map.Sets[0].From, -25);
    EXPECT_EQ(map.Sets[0].To, 7);
    EXPECT_EQ(map.Sets[1].From, 8);
    EXPECT_EQ(map.Sets[1].To, 100);
    // The built-in sets have no colour of their own and get the colours passed in.
    EXPECT_EQ(map.Sets[1].Equ, TColor(0x111111));
    EXPECT_EQ(map.Sets[1].Pol, TColor(0x222222));
    EXPECT_EQ(map.Sets[0].Credit, QString());
    // The user's list keeps its two failed sets, so a temporary fault doesn't replace the choice
    // when the list is saved.
    EXPECT_EQ(sets.Count(), 2) << "the built-in sets are not added to the list";
    EXPECT_TRUE(message.endsWith(QStringLiteral("The built-in coastlines are shown instead. Choose existing files, or "
                                                "remove the data sets, in Map > Map Data.")));

    // When even those cannot be given to the control, the log says so.
    TRecordedCoastSets full;
    // Refuses every set, so the fallback fails as well.
    full.Capacity = 0;
    TLogWatch log;
    const QString nothing = sets.LoadInto(full, 3, 0, 0);
    EXPECT_TRUE(full.Sets.empty());
    // The message must not claim that the built-in coastlines are shown when they are not.
    EXPECT_FALSE(nothing.contains(QStringLiteral("instead")));
    EXPECT_TRUE(nothing.endsWith(QStringLiteral(".\r\n\r\nChoose existing files, or remove the data sets, in Map > Map Data.")));
    EXPECT_TRUE(log.Text().contains(
        QStringLiteral("WARNING: Could not load the built-in coastlines: At most 64 data sets can be shown")));
}

TEST(MapDataSets, LoadIntoStopsAtTheControlsLimit)
{
    TMapDataSets sets;
    sets.Add(Set(QStringLiteral("builtin:SimpleCoast"), -25, 7));
    TMapDataSet* second = sets.Add(Set(QStringLiteral("builtin:Coastlines"), 8, 100));
    TMapDataSets onlyDisabled;
    // A disabled set whose source can't be found: it may be counted as 0 nodes but must not give a
    // message.
    onlyDisabled.Add(Set(QStringLiteral("builtin:Nope"), 0, 1, false));
    TRecordedCoastSets map;
    // The control accepts one set, so the second fails for lack of room although its data is good.
    map.Capacity = 1;
    const QString message = sets.LoadInto(map, 1, 0, 0);
    // The text names the fixed limit of 64, not the capacity of this recorder.
    EXPECT_EQ(second->Problem, QStringLiteral("At most 64 data sets can be shown"));
    EXPECT_FALSE(second->Loaded);
    EXPECT_TRUE(message.contains(QStringLiteral("Built-in Detail (Built-in, embedded in ")));
    EXPECT_TRUE(message.contains(QStringLiteral("The other data sets are shown. ")));
    // A list without an enabled set is a choice, not a failure: no message and no fallback. The
    // control is still cleared, so the set left from the load above is gone.
    EXPECT_EQ(onlyDisabled.LoadInto(map, 1, 0, 0), QString());
    EXPECT_TRUE(map.Sets.empty());
    EXPECT_EQ(onlyDisabled[0]->Nodes, 0);
}

TEST(MapDataSets, ShippedDefaultsLoad)
{
    TMapDataSets sets;
    sets.SetDefaults();
    ASSERT_EQ(sets.Count(), 2);
    // The shipped defaults keep the backslash in their source; FilePath turns it when the file is
    // opened.
    EXPECT_EQ(sets[0]->Encode(), QStringLiteral("1|-25|7|-|Data\\natural-earth-overview.mapdata"));
    EXPECT_EQ(sets[1]->Encode(), QStringLiteral("1|8|100|-|Data\\natural-earth-detail.mapdata"));
    TRecordedCoastSets map;
    // Needs the shipped files in the Data folder beside the test program.
    EXPECT_EQ(sets.LoadInto(map, 1, 0, 0), QString()) << "the build lays the shipped files beside the program";
    EXPECT_EQ(map.Sets.size(), 2u);
    // The defaults meet at 7 and 8, so they leave neither a gap nor a shared level.
    EXPECT_EQ(sets.UncoveredZooms(), QString());
    EXPECT_FALSE(sets.HasOverlaps());
    sets.SetBuiltInDefaults();
    // The built-in defaults replace the list and have the same two ranges, so the split doesn't
    // depend on where the data comes from.
    EXPECT_EQ(sets[0]->Encode(), QStringLiteral("1|-25|7|-|builtin:SimpleCoast"));
    EXPECT_EQ(sets[1]->Encode(), QStringLiteral("1|8|100|-|builtin:Coastlines"));
}

// ---------------------------------------------------------------------------
// The configuration

TEST(MapDataConfig, FirstStartTakesTheShippedFiles)
{
    // LoadFromConfig and SaveToConfig take no configuration as an argument, so this object has to
    // exist before they are called and stay alive meanwhile.
    TTestConfig config;
    TMapDataSets sets;
    // Loading starts from an empty list, so this set must not survive.
    sets.Add(Set(QStringLiteral("left over"), 0, 1));
    sets.LoadFromConfig();
    ASSERT_EQ(sets.Count(), 2);
    EXPECT_EQ(sets[0]->Source, QStringLiteral("Data\\natural-earth-overview.mapdata"));
    // Without a "MapData" section the defaults are also written out, so the next start reads them
    // as ordinary lines.
    EXPECT_EQ(config.Raw("MapData", "DataSetCount"), QStringLiteral("2"));
    EXPECT_EQ(config.Raw("MapData", "DataSet1"), QStringLiteral("1|-25|7|-|Data\\natural-earth-overview.mapdata"));
    EXPECT_EQ(config.Raw("MapData", "DataSet2"), QStringLiteral("1|8|100|-|Data\\natural-earth-detail.mapdata"));
    // The layer option is made just for a set that has a layer.
    EXPECT_FALSE(config.Has("MapData", "DataSet1Layer"));
}

TEST(MapDataConfig, FirstStartWithBuiltInDataOrOlderOptions)
{
    {
        // A true value is written as -1 here.
        TTestConfig config(QByteArrayLiteral("<Config><Options Name=\"Global\">"
                                             "<Option Name=\"UseBuiltInData\" Type=\"Boolean\" Value=\"-1\"/>"
                                             "</Options></Config>"));
        TMapDataSets sets;
        sets.LoadFromConfig();
        EXPECT_EQ(config.Raw("MapData", "DataSet1"), QStringLiteral("1|-25|7|-|builtin:SimpleCoast"));
        EXPECT_EQ(config.Raw("MapData", "DataSet2"), QStringLiteral("1|8|100|-|builtin:Coastlines"));
    }
    const QString folder = testsupport::TempFolder();
    // The older option names old.dat, while the folder holds old.mapdata, so taking the option
    // over and renaming it are checked together.
    QFile(WriteThreeLayerFile(QStringLiteral("shapes.mapdata"))).copy(folder + QStringLiteral("/old.mapdata"));
    const QByteArray text = QStringLiteral("<Config><Options Name=\"Global\">"
                                           "<Option Name=\"OverviewCoastlineFile\" Type=\"String\" Value=\"%1/old.dat\"/>"
                                           "<Option Name=\"DetailCoastlineFile\" Type=\"String\" Value=\" \"/>"
                                           "</Options></Config>")
                                .arg(folder)
                                .toUtf8();
    TTestConfig config(text);
    TMapDataSets sets;
    sets.LoadFromConfig();
    ASSERT_EQ(sets.Count(), 2);
    EXPECT_EQ(sets[0]->Source, folder + QStringLiteral("/old.mapdata")) << "the older option, renamed";
    // Each of the two options is judged by itself: the blank one leaves the default in place
    // without affecting the other.
    EXPECT_EQ(sets[1]->Source, QStringLiteral("Data\\natural-earth-detail.mapdata")) << "a blank option is not taken";
    // The line is saved with the new name, so the rename is not needed again at the next start.
    EXPECT_EQ(config.Raw("MapData", "DataSet1"), QStringLiteral("1|-25|7|-|") + folder + QStringLiteral("/old.mapdata"));
}

TEST(MapDataConfig, ReadsValidLinesAndSkipsOthers)
{
    const QString folder = testsupport::TempFolder();
    QFile(WriteThreeLayerFile(QStringLiteral("shapes.mapdata"))).copy(folder + QStringLiteral("/coast.mapdata"));
    // Four lines are announced: one with a layer and a colour, one whose file was renamed, a
    // missing third and a malformed fourth. They are not in zoom order.
    const QByteArray text =
        QStringLiteral("<Config><Options Name=\"MapData\">"
                       "<Option Name=\"DataSetCount\" Type=\"Integer\" Value=\"4\"/>"
                       "<Option Name=\"DataSet1\" Type=\"String\" Value=\"1|8|100|00FF00|b.mapdata\"/>"
                       "<Option Name=\"DataSet1Layer\" Type=\"String\" Value=\" roads \"/>"
                       "<Option Name=\"DataSet2\" Type=\"String\" Value=\"1|-25|7|-|%1/coast.dat\"/>"
                       "<Option Name=\"DataSet4\" Type=\"String\" Value=\"not a line\"/>"
                       "</Options></Config>")
            .arg(folder)
            .toUtf8();
    TTestConfig config(text);
    TLogWatch log;
    TMapDataSets sets;
    sets.LoadFromConfig();
    ASSERT_EQ(sets.Count(), 2);
    EXPECT_EQ(sets[0]->Source, folder + QStringLiteral("/coast.mapdata")) << "sorted by zoom, renamed";
    EXPECT_EQ(sets[1]->Source, QStringLiteral("b.mapdata"));
    // The spaces around the layer's name are trimmed, as those around a source are.
    EXPECT_EQ(sets[1]->Layer, QStringLiteral("roads"));
    EXPECT_TRUE(sets[1]->UseColor);
    const QString text2 = log.Text();
    // The number in the warning is the option's number, counted from 1, so the user can find the
    // line. A missing option is reported like a malformed one.
    EXPECT_TRUE(text2.contains(QStringLiteral("WARNING: The map data set 3 in the configuration is not valid; ignored.")));
    EXPECT_TRUE(text2.contains(QStringLiteral("WARNING: The map data set 4 in the configuration is not valid; ignored.")));
    // The rename saved the list again, in the order read.
    EXPECT_EQ(config.Raw("MapData", "DataSetCount"), QStringLiteral("2"));
    // The saved numbers close the gap left by the ignored lines. This line is still first although
    // the list above has it second, so saving happens before sorting.
    EXPECT_EQ(config.Raw("MapData", "DataSet1"), QStringLiteral("1|8|100|00FF00|b.mapdata"));
    EXPECT_EQ(config.Raw("MapData", "DataSet2"), QStringLiteral("1|-25|7|-|") + folder + QStringLiteral("/coast.mapdata"));
    // The malformed line lies beyond the new count and has been emptied.
    EXPECT_EQ(config.Raw("MapData", "DataSet4"), QString());
}

TEST(MapDataConfig, CountOfTwoWithOneLine)
{
    // The count promises one line more than there is.
    TTestConfig config(QByteArrayLiteral("<Config><Options Name=\"MapData\">"
                                         "<Option Name=\"DataSetCount\" Type=\"Integer\" Value=\"2\"/>"
                                         "<Option Name=\"DataSet1\" Type=\"String\" Value=\"1|0|100|-|a.mapdata\"/>"
                                         "</Options></Config>"));
    TLogWatch log;
    TMapDataSets sets;
    sets.LoadFromConfig();
    EXPECT_EQ(sets.Count(), 1);
    EXPECT_EQ(log.Text().count(QStringLiteral("in the configuration is not valid; ignored.")), 1);
    // Reading alone doesn't write. A faulty configuration keeps its count and lines until the user
    // saves or a file was renamed.
    EXPECT_FALSE(config.Has("MapData", "DataSet2")) << "nothing was renamed, so nothing is saved";
}

TEST(MapDataConfig, ReadsAtMost64Lines)
{
    // The count and the lines both go past the limit, so it is the limit that stops the reading.
    QString text = QStringLiteral("<Config><Options Name=\"MapData\">"
                                  "<Option Name=\"DataSetCount\" Type=\"Integer\" Value=\"70\"/>");
    for (int i = 1; i <= 70; ++i)
        text += QStringLiteral("<Option Name=\"DataSet%1\" Type=\"String\" Value=\"1|0|1|-|s%1.mapdata\"/>").arg(i);
    text += QStringLiteral("</Options></Config>");
    TTestConfig config(text.toUtf8());
    TMapDataSets sets;
    sets.LoadFromConfig();
    EXPECT_EQ(sets.Count(), 64);
    // The ranges are equal, so sorting keeps the order read and the last set is the 64th line.
    EXPECT_EQ(sets[63]->Source, QStringLiteral("s64.mapdata"));
}

TEST(MapDataConfig, SavingFewerSetsEmptiesTheRest)
{
    // Four old lines, two of them with a layer, are overwritten by two sets. What remains of the
    // old ones must not come back at a later load.
    TTestConfig config(QByteArrayLiteral(
        "<Config><Options Name=\"MapData\">"
        "<Option Name=\"DataSetCount\" Type=\"Integer\" Value=\"4\"/>"
        "<Option Name=\"DataSet1\" Type=\"String\" Value=\"1|0|1|-|a.mapdata\"/>"
        "<Option Name=\"DataSet1Layer\" Type=\"String\" Value=\"old\"/>"
        "<Option Name=\"DataSet2\" Type=\"String\" Value=\"1|0|1|-|b.mapdata\"/>"
        "<Option Name=\"DataSet3\" Type=\"String\" Value=\"1|0|1|-|c.mapdata\"/>"
        "<Option Name=\"DataSet3Layer\" Type=\"String\" Value=\"coast\"/>"
        "<Option Name=\"DataSet4\" Type=\"String\" Value=\"1|0|1|-|d.mapdata\"/>"
        "</Options></Config>"));
    TMapDataSets sets;
    sets.Add(Set(QStringLiteral("x.mapdata"), -25, 7));
    sets.Add(Set(QStringLiteral("y.mapdata"), 8, 100));
    sets[1]->Layer = QStringLiteral("land");
    sets.SaveToConfig();
    EXPECT_EQ(config.Raw("MapData", "DataSetCount"), QStringLiteral("2"));
    EXPECT_EQ(config.Raw("MapData", "DataSet1"), QStringLiteral("1|-25|7|-|x.mapdata"));
    EXPECT_EQ(config.Raw("MapData", "DataSet1Layer"), QString()) << "a layer option that held a value is emptied";
    EXPECT_EQ(config.Raw("MapData", "DataSet2Layer"), QStringLiteral("land"));
    // An option beyond the new count is emptied, not removed: it still exists but holds no text.
    EXPECT_TRUE(config.Has("MapData", "DataSet3"));
    EXPECT_EQ(config.Raw("MapData", "DataSet3"), QString());
    EXPECT_EQ(config.Raw("MapData", "DataSet3Layer"), QString());
    EXPECT_EQ(config.Raw("MapData", "DataSet4"), QString());
    // DataSet4 had no layer option before, and emptying the rest must not create one.
    EXPECT_FALSE(config.Has("MapData", "DataSet4Layer")) << "an option without a value is not made";

    // A new list reads the two saved lines back. The emptied options lie beyond the count and are
    // not read as invalid lines.
    TMapDataSets back;
    back.LoadFromConfig();
    EXPECT_TRUE(back.SameAs(sets));
}

TEST(MapDataConfig, RemovesTheOldCoastlinePage)
{
    // The page stands in two places, as a node of the tree and as a page with its options, and
    // both have to go together.
    const QByteArray old = QByteArrayLiteral(
        "<Config><Tree><Node Name=\"Colors\"/><Node Name=\"Data\"/></Tree>"
        "<Pages><Page Name=\"Colors\"><Option Name=\"BackgroundColor\"/></Page>"
        "<Page Name=\"Data\"><Option Name=\"OverviewCoastlineFile\"/><Option Name=\"DetailCoastlineFile\"/></Page>"
        "</Pages></Config>");
    {
        TTestConfig config(old);
        RemoveOldCoastlinePage(config->Root());
        const QString xml = config->Root()->GetXMLText();
        // The quoted name would be found in the node as well as in the page, so one check covers
        // both.
        EXPECT_FALSE(xml.contains(QStringLiteral("\"Data\""))) << xml.toStdString();
        EXPECT_TRUE(xml.contains(QStringLiteral("BackgroundColor")));
        EXPECT_TRUE(xml.contains(QStringLiteral("<Node Name=\"Colors\"")));
    }
    {
        // A page that holds more is the user's own and stays.
        QByteArray more = old;
        // One option besides the two old ones is enough to keep the page and its tree node.
        more.replace("<Option Name=\"DetailCoastlineFile\"/>",
                     "<Option Name=\"DetailCoastlineFile\"/><Option Name=\"Other\"/>");
        TTestConfig config(more);
        RemoveOldCoastlinePage(config->Root());
        EXPECT_TRUE(config->Root()->GetXMLText().contains(QStringLiteral("<Page Name=\"Data\"")));
        EXPECT_TRUE(config->Root()->GetXMLText().contains(QStringLiteral("<Node Name=\"Data\"")));
    }
    {
        TTestConfig config(QByteArrayLiteral("<Config><Tree><Node Name=\"Data\"/></Tree>"
                                             "<Pages><Page Name=\"Data\"/></Pages></Config>"));
        TMapDataSets sets;
        // Loading the sets removes the old page by itself, without a direct call.
        sets.LoadFromConfig();
        EXPECT_FALSE(config->Root()->GetXMLText().contains(QStringLiteral("\"Data\""))) << "an empty page goes too";
    }
    // A null node is accepted and nothing happens; the call must not crash.
    RemoveOldCoastlinePage(INodePtr());
    TTestConfig noPages(QByteArrayLiteral("<Config><Tree><Node Name=\"Data\"/></Tree></Config>"));
    RemoveOldCoastlinePage(noPages->Root());
    // Without a page to judge by, the tree node is left in place.
    EXPECT_TRUE(noPages->Root()->GetXMLText().contains(QStringLiteral("<Node Name=\"Data\"")));
}
