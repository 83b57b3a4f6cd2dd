// The settings of the older built-in layers carried over to the map-data
// layers that replaced them, on configurations as older releases wrote them
// (tests/data/mapdata/carry): what moves where, what goes and is named, the
// pins, the options page, the log lines, and that a second start finds
// nothing.
#include "mapdata/ULayerCarry.h"

#include "mapdata/MapDataLevelTesting.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace leveltest;

namespace {

// Returns a value, so it can only use EXPECT and not ASSERT: a fixture that cannot be opened marks
// the test as failed, but the test runs on with empty bytes as its configuration. Look for the
// first failure, the one that prints the file name.
QByteArray CarryConfig(const char* AName)
{
    QFile file(QStringLiteral(HALVEX_SOURCE_DIR "/tests/data/mapdata/carry/") + QLatin1String(AName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << AName;
    return file.readAll();
}

// An opened file with levels of those folders (none: one level with the file's key).
TMapDataFileLayer OpenedFile(const QString& AName, const QStringList& AFolders = {})
{
    TMapDataFileLayer file;
    file.FileName = QStringLiteral("/data/") + AName;
    // The keys come from the same functions the program uses, so "cities.mapdata" gets the key
    // "map.cities" that the tests below expect in settings and pins.
    file.Key = MapDataFileKey(AName);
    if (AFolders.isEmpty())
    {
        file.Levels.emplace_back();
        file.Levels.back().Key = file.Key;
    }
    for (const QString& folder : AFolders)
    {
        file.Levels.emplace_back();
        file.Levels.back().Folder = folder;
        // A level's key is the file's key, a dot and the part made from the folder: "airways" in
        // aviation.mapdata gives "map.aviation.airways". The carry records find their target layer
        // by such a key.
        file.Levels.back().Key = file.Key + u'.' + LayerKeyPart(folder);
    }
    return file;
}

// The files open at an ordinary start. The aviation folders must include those that the navigation
// records name, or the carry logs its warning about a missing layer and the tests that expect no
// such line fail.
std::vector<TMapDataFileLayer> StartFiles()
{
    std::vector<TMapDataFileLayer> files;
    files.push_back(OpenedFile("cities.mapdata"));
    files.push_back(OpenedFile("natural-earth-countries.mapdata"));
    files.push_back(OpenedFile("aviation.mapdata", {"airports", "runways", "approaches", "vors", "ndbs", "fixes",
                                                    "airways"}));
    return files;
}

// The carry-over as the main window runs it; whether the navigation records carried anything.
QList<bool> RunStartCarry(const std::vector<TMapDataFileLayer>& AFiles)
{
    // The positions matter to the callers: 0 is the cities, 1 the country fills, and from 2 on
    // come the navigation records in the order of CarryNavLayerPack. CarryConvertedFileLayers runs
    // between them but adds no entry.
    QList<bool> results;
    results << ApplyLayerCarry(CarryCitiesLayer(), AFiles) << ApplyLayerCarry(CarryCountryFillsLayer(), AFiles);
    CarryConvertedFileLayers({}, AFiles);
    for (const TBuiltInLayerCarry& record : CarryNavLayerPack())
        results << ApplyLayerCarry(record, AFiles);
    return results;
}

// Two single records and eight navigation records. The comparison includes the length, so a record
// added to CarryNavLayerPack makes each test that uses this constant fail until the number here is
// raised.
const QList<bool> NothingCarried(10, false);

} // namespace

TEST(LayerCarry, AConfigurationWithoutOldKeysIsLeftAlone)
{
    TTestConfig config;
    config->WriteString("Layers", "Pinned", "base.countries");
    // Created after the configuration is set up, because the mark covers only what is logged from
    // here on. An empty text thus shows that the carry itself stayed silent.
    const TLogMark mark;
    EXPECT_EQ(RunStartCarry(StartFiles()), NothingCarried);
    EXPECT_EQ(config.Raw("Layers", "Pinned"), QStringLiteral("base.countries"));
    EXPECT_TRUE(mark.Text().isEmpty()) << mark.Text().toStdString();
    EXPECT_EQ(config.Raw("Global", "ILSConeColor"), QStringLiteral("00AA0000")) << "kept: still read";
}

TEST(LayerCarry, TheCitiesAtTheirDefaultsAreOnlyPinned)
{
    TTestConfig config(CarryConfig("cities-default.config"));
    const TLogMark mark;
    // The result is true although no setting moves: dropping the old keys and pinning the new
    // layer already count as a carry. A value equal to the old default is deleted without writing
    // a new key, so the new layer keeps its own default.
    EXPECT_TRUE(ApplyLayerCarry(CarryCitiesLayer(), StartFiles()));
    EXPECT_FALSE(config.Has("Global", "CityColor"));
    EXPECT_FALSE(config.Has("Global", "map.cities.SymbolColor"));
    EXPECT_EQ(config.Raw("Layers", "Pinned"), QStringLiteral("base.countries,map.cities"));
    EXPECT_TRUE(mark.Has("The settings of the layer base.cities went to the layer of cities.mapdata (map.cities), "
                         "once: nothing (they were the defaults, or the layer had settings of its own); it is pinned "
                         "to the Layers button."))
        << mark.Text().toStdString();

    // A fresh mark, as the first one still shows the line of the first carry. The second run must
    // neither repeat that line nor add "map.cities" to the pins again.
    const TLogMark second;
    EXPECT_EQ(RunStartCarry(StartFiles()), NothingCarried);
    EXPECT_EQ(config.Raw("Layers", "Pinned"), QStringLiteral("base.countries,map.cities"));
    EXPECT_TRUE(second.Text().isEmpty());
}

TEST(LayerCarry, ChangedCitySettingsMoveOnceAndTheOldPageGoes)
{
    TTestConfig config(CarryConfig("cities-changed.config"));
    const TLogMark mark;
    EXPECT_TRUE(ApplyLayerCarry(CarryCitiesLayer(), StartFiles()));
    EXPECT_EQ(config.Raw("Global", "map.cities.SymbolColor"), QStringLiteral("FF000000"));
    // Raw gives only the value, so the option's node is looked up in the tree to check that its
    // Type attribute is "Color" under the new name too.
    EXPECT_EQ(config->Root()->GetNodeList()->FindByAttr(u"Name", QStringLiteral("Global"), false)
                  ->GetNodeList()->FindByAttr(u"Name", QStringLiteral("map.cities.SymbolColor"), false)
                  ->GetAttr(u"Type"),
              QStringLiteral("Color"));
    EXPECT_FALSE(config.Has("Global", "CityLabelColor")) << "its default; transparency is not compared";
    EXPECT_FALSE(config.Has("Global", "map.cities.LabelColor"));
    // The user's own value under the new key stays.
    EXPECT_FALSE(config.Has("Layers", "base.cities"));
    // The old visibility key is dropped in favour of this value, and the log line below
    // accordingly does not list Layers/map.cities among the settings that moved.
    EXPECT_EQ(config.Raw("Layers", "map.cities"), QStringLiteral("-1"));
    EXPECT_EQ(config.Raw("Layers", "map.cities.names.Zoom"), QStringLiteral("3|9"));
    EXPECT_EQ(config.Raw("Layers", "Pinned"), QStringLiteral("base.countries,map.cities"));
    // The page and its tree node go; others stay.
    const INodePtr root = config->Root();
    // Pages and Tree are separate parts of the configuration that both refer to an options page.
    // Both have to lose the entry, or one of them would refer to a page that the other no longer
    // has.
    const INodePtr pages = root->GetNodeList()->GetItem(root->GetNodeList()->IndexOf(u"Pages"));
    EXPECT_EQ(pages->GetNodeList()->GetCount(), 1);
    EXPECT_EQ(pages->GetNodeList()->GetItem(0)->GetAttr(u"Name"), QStringLiteral("ToolColors"));
    const INodePtr tree = root->GetNodeList()->GetItem(root->GetNodeList()->IndexOf(u"Tree"));
    const INodePtr colors = tree->GetNodeList()->GetItem(0);
    // ASSERT, since the next line takes item 0 and must not do so on an empty list.
    ASSERT_EQ(colors->GetNodeList()->GetCount(), 1);
    EXPECT_EQ(colors->GetNodeList()->GetItem(0)->GetAttr(u"Name"), QStringLiteral("ToolColors"));
    EXPECT_TRUE(mark.Has("The settings of the layer base.cities went to the layer of cities.mapdata (map.cities), "
                         "once: Layers/map.cities.names.Zoom, Global/map.cities.SymbolColor; it is pinned to the "
                         "Layers button."))
        << mark.Text().toStdString();
    // The old keys went with the first call, so the same record has nothing left to act on and
    // reports false.
    EXPECT_FALSE(ApplyLayerCarry(CarryCitiesLayer(), StartFiles()));
}

TEST(LayerCarry, TheNavigationLayersCarryZoomsDropRadiiAndKeepAMalformedColour)
{
    // The carry functions take no configuration argument and work on the one that is in place. The
    // block below therefore uses a second TTestConfig of its own and closes it before the mark, so
    // that this one is still uncarried when RunStartCarry gets to it.
    TTestConfig config(CarryConfig("navigation.config"));
    {
        // The start's run in one call says that the aviation records carried.
        TTestConfig again(CarryConfig("navigation.config"));
        EXPECT_TRUE(CarryOlderBuiltInLayers(StartFiles(), {}));
    }
    const TLogMark mark;
    const QList<bool> results = RunStartCarry(StartFiles());
    // Positions 0 and 1, the cities and the country fills, carry nothing. The three true entries
    // all belong to navigation records and fit the three subjects of the log lines below:
    // NavLayerPack, nav.airways and nav.vors.
    EXPECT_EQ(results, (QList<bool>{false, false, true, true, false, true, false, false, false, false}));
    // A zoom range is stored as lowest and highest joined by a bar, with "max" in place of a
    // number where there is no upper limit.
    EXPECT_EQ(config.Raw("Layers", "map.aviation.airways.lines.Zoom"), QStringLiteral("3|max"));
    EXPECT_FALSE(config.Has("Layers", "map.aviation.airways.names.Zoom")) << "the old defaults";
    // The old keys must be gone whatever became of their values. VORRadius, for one, has no new
    // place and is named in the warning with its value 3.
    for (const char* gone : {"NavLayerPack", "AirwayMinZoom", "AirwayMaxZoom", "AirwayLabelMinZoom",
                             "AirwayLabelMaxZoom", "AirwayLineWidth", "VORRadius", "VORHighAltRadius",
                             "VORCircleColor", "VORCenterColor", "VORHighAltCenterColor"})
        EXPECT_FALSE(config.Has("Global", gone)) << gone;
    // A colour that is no colour is carried as it stands.
    EXPECT_EQ(config.Raw("Global", "map.aviation.vors.OutlineColor"), QStringLiteral("red"));
    EXPECT_FALSE(config.Has("Layers", "nav.vors.points"));
    EXPECT_EQ(config.Raw("Layers", "Pinned"), QStringLiteral("map.aviation.airways,map.aviation.vors"));

    EXPECT_TRUE(mark.Has("WARNING: These settings have no place in the layer of aviation.mapdata and went: "
                         "Global/NavLayerPack = 1."))
        << mark.Text().toStdString();
    EXPECT_TRUE(mark.Has("The settings of the layer nav.airways went to the layer of aviation.mapdata "
                         "(map.aviation.airways), once: Layers/map.aviation.airways.lines.Zoom; it is pinned to the "
                         "Layers button."));
    EXPECT_TRUE(mark.Has("The settings of the layer nav.vors went to the layer of aviation.mapdata "
                         "(map.aviation.vors), once: Global/map.aviation.vors.OutlineColor; it is pinned to the "
                         "Layers button."));
    // A setting that cannot move is logged with its old value, so that the user can still read
    // what was lost. The entries of Layers come before those of Global.
    EXPECT_TRUE(mark.Has("WARNING: These settings of the layer nav.vors have no place in the layer of "
                         "aviation.mapdata and went: Layers/nav.vors.points = 0; Global/VORCenterColor = blue; "
                         "Global/VORRadius = 3."));
    // "missing" is the word of the warning about a target layer that is not open. StartFiles has
    // both the airways and the vors level, so it must not appear.
    EXPECT_FALSE(mark.Contains("missing"));

    const TLogMark second;
    EXPECT_EQ(RunStartCarry(StartFiles()), NothingCarried);
    // Both ways to run the carry, record by record and in one call, have to agree that nothing is
    // left.
    EXPECT_FALSE(CarryOlderBuiltInLayers(StartFiles(), {}));
    EXPECT_TRUE(second.Text().isEmpty()) << second.Text().toStdString();
}

TEST(LayerCarry, DefaultsWrittenWithADecimalCommaGoSilentlyAndAMissingFileIsNamed)
{
    TTestConfig config(CarryConfig("navigation-radius.config"));
    const TLogMark mark;
    // The aviation file is not a layer at this start.
    std::vector<TMapDataFileLayer> files;
    // Only the cities are open, so no navigation record finds its target level.
    files.push_back(OpenedFile("cities.mapdata"));
    for (const TBuiltInLayerCarry& record : CarryNavLayerPack())
        ApplyLayerCarry(record, files);
    EXPECT_FALSE(config.Has("Global", "VORRadius"));
    EXPECT_FALSE(config.Has("Global", "AirwayMinZoom"));
    EXPECT_FALSE(config.Has("Layers", "map.aviation.airways.lines.Zoom"));
    EXPECT_FALSE(config.Has("Layers", "nav.vors.points"));
    // Values that equal the old defaults are dropped without a warning. This needs the comparison
    // to be by number, as a text with a decimal comma would not equal one with a point.
    EXPECT_FALSE(mark.Contains("have no place")) << mark.Text().toStdString();
    EXPECT_TRUE(mark.Has("WARNING: The settings of the layer nav.airways go to the layer of aviation.mapdata "
                         "(map.aviation.airways), which is missing: its file is not a layer now, or has no layer "
                         "airways."))
        << mark.Text().toStdString();
    EXPECT_TRUE(mark.Has("WARNING: The settings of the layer nav.vors go to the layer of aviation.mapdata "
                         "(map.aviation.vors), which is missing: its file is not a layer now, or has no layer vors."));
    // A missing target does not hold the carry up: the same layer gets the warning above and this
    // line, its old keys go and its pin is written. The settings are therefore ready when the file
    // is a layer again.
    EXPECT_TRUE(mark.Has("The settings of the layer nav.airways went to the layer of aviation.mapdata "
                         "(map.aviation.airways), once: nothing (they were the defaults, or the layer had settings "
                         "of its own); it is pinned to the Layers button."));
}

TEST(LayerCarry, ConvertedFilesCarryTheirPartsAndPinOnlyWhenPinned)
{
    // Two older layers: areas.regions has a colour and a switched-off part but no pin, lines.roads
    // has a zoom range and a pin. The differences decide the last check.
    TTestConfig config(QByteArray("<Config><Options Name=\"Global\">"
                                  "<Option Name=\"areas.regions.FillColor\" Type=\"Color\" Value=\"FFFFFF00\"/>"
                                  "</Options><Options Name=\"Layers\">"
                                  "<Option Name=\"areas.regions.outlines\" Type=\"Boolean\" Value=\"0\"/>"
                                  "<Option Name=\"lines.roads.Zoom\" Type=\"String\" Value=\"2|7\"/>"
                                  "<Option Name=\"Pinned\" Type=\"String\" Value=\"lines.roads\"/>"
                                  "</Options></Config>"));
    std::vector<TMapDataFileLayer> files;
    files.push_back(OpenedFile("regions.mapdata"));
    files.push_back(OpenedFile("roads.mapdata"));
    // The extension and the base name of each older file lead to its old keys: regions.areas to
    // "areas.regions", roads.lines to "lines.roads". Both roads files end at map.roads, and the
    // points file, which has no settings here, must not disturb what the lines file carries.
    CarryConvertedFileLayers({"/old/regions.areas", "/old/roads.points", "/old/roads.lines"}, files);
    // The part is renamed on the way: "outlines" of an area layer is "lines" in the map-data
    // layer.
    EXPECT_EQ(config.Raw("Layers", "map.regions.lines"), QStringLiteral("0"));
    EXPECT_EQ(config.Raw("Global", "map.regions.FillColor"), QStringLiteral("FFFFFF00")) << "any colour carried";
    EXPECT_EQ(config.Raw("Layers", "map.roads.lines.Zoom"), QStringLiteral("2|7"));
    EXPECT_FALSE(config.Has("Layers", "lines.roads.Zoom"));
    // The pin lines.roads is replaced by map.roads in the list. Nothing there named areas.regions,
    // so map.regions is not added.
    EXPECT_EQ(config.Raw("Layers", "Pinned"), QStringLiteral("map.roads")) << "the areas were not pinned";
}
