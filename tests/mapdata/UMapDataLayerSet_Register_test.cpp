// Registering the layers of a map-data layer set: the registry's tree for
// files of one and of several levels, group masters, failed files; zoom
// ranges and choice lists of the parts; reading the levels that are drawn;
// and finding a file by its name.
#include "mapdata/UMapDataLayerSet.h"

#include "common/TestSupport.h"
#include "mapdata/MapDataLevelTesting.h"
#include "mapdata/MapDataRegistryTesting.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace leveltest;

namespace {

// Opens map data files written to a test folder, registers them as a tree of layers, and compares
// that tree, its zoom ranges, choice lists and file lookup with expected values. Open builds the
// set but leaves the registration to the test, because the lookup by name works without it. Tests
// of levels read on demand open the files deferred and then ask for the levels drawn at a zoom;
// the set reports such reads through a callback that counts them in FLevelsRead. Keys, options and
// texts are compared literally, so a change of wording or order in the registered layers shows up
// here.
class MapDataRegisterTest : public ::testing::Test, protected TLayerFolders
{
protected:
    // Fixed before a test builds its texts, so that the expected strings do not depend on the
    // language or number format of the machine.
    MapDataRegisterTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // The default locale belongs to the whole process, so it is put back to the C locale for the
    // tests that run afterwards.
    ~MapDataRegisterTest() override { QLocale::setDefault(QLocale::c()); }

    // Files that cannot be opened end up in failed and not in files, so the set's file indexes
    // count the opened ones only. With ADeferred the levels are left unread until ReadDrawnLevels
    // asks for them.
    std::unique_ptr<TMapDataLayerSet> Open(const QStringList& AFiles, bool ADeferred = false)
    {
        std::vector<TMapDataFileLayer> files;
        TFailedLayerFiles failed;
        OpenLayerFiles(files, FConfigFolder, AFiles, ADeferred, failed);
        auto set = std::make_unique<TMapDataLayerSet>(std::move(files));
        set->SetFailed(failed);
        // The callback captures the fixture. A test holds the set in a local variable, so the set
        // is gone before the fixture and its counter are.
        set->OnLevelsRead = [this]() { ++FLevelsRead; };
        return set;
    }

    // A file of several layers with root settings (its group).
    void WriteGrouped(const QString& AFileName, const QString& ATitle, const QString& AGroup,
                      std::vector<TMapDataLayer> ALayers)
    {
        TMapDataFile file;
        file.Metadata.Put(dcTitle, ATitle);
        // The group is a setting of the file itself, not of one of its layers. Together with the
        // title it decides whether the file heads the group.
        file.Metadata.AddMap("group", AGroup);
        file.Layers = std::move(ALayers);
        WriteMapDataFile(AFileName, file);
    }

    TMapRegistry FMap;
    // Counts calls of the callback, not levels: two levels read in one go add 1.
    int FLevelsRead = 0;
};

// An empty folder name makes the layer the root of its file, which gives a file of one level; a
// name makes it one level among several. Both points lie in every level built with it, so the
// expected trees show Features=2 and Points=2 throughout.
TMapDataLayer Towns(const QString& AFolder, const std::vector<std::pair<QString, QString>>& ASettings = {})
{
    return MakeLayer(AFolder, {"name", "value"}, {{"Alpha", "10"}, {"Beta", "20"}}, {PointAt(1, 1), PointAt(2, 2)},
                     ASettings);
}

} // namespace

TEST_F(MapDataRegisterTest, FilesOfOneAndOfThreeLevelsAndFailedFiles)
{
    // One level (a root layer), with rights and a creator.
    TMapDataLayer towns = Towns(QString(), {{"shown", "no"}});
    towns.Metadata.Put(dcTitle, "Towns");
    // The spaces around the name are there to be trimmed: the tree below expects Creator=Someone.
    towns.Metadata.Put(dcCreator, " Someone ");
    towns.Metadata.Put(dcRights, "CC-BY");
    WriteLayers(FOther + "towns.mapdata", {towns});
    // Three levels: areas, lines and points.
    WriteLayers(FOther + "world.mapdata",
                {MakeLayer("countries", {"id", "name"}, {{"A", "Aland"}}, {Square(0, 0)}),
                 MakeLayer("roads", {"name"}, {{"R1"}}, {Line({Pt(0, 0.5), Pt(1, 1)})}),
                 Towns("cities")},
                "World");
    // The folders are made first because opening a file for writing does not create them. Two
    // folders are needed so that two files can share the name roads.mapdata.
    QDir().mkpath(FOther + "a");
    QDir().mkpath(FOther + "b");
    for (const QString& folder : {QString("a/"), QString("b/")})
    {
        QFile bad(FOther + folder + "roads.mapdata");
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        // The bytes reach the disk when the QFile is destroyed at the end of the pass, before the
        // files are opened as map data.
        bad.write("not a zip archive");
    }
    auto set = Open({FOther + "towns.mapdata", FOther + "world.mapdata", FOther + "a/roads.mapdata",
                     FOther + "b/roads.mapdata"});
    // Checked before the registration, since the two failed entries of the tree depend on it. They
    // are told apart by a number: the second file of the same name gets -2 at the end of its key.
    ASSERT_EQ(set->Failed().size(), 2);
    set->RegisterLayers(FMap.Registry, FMap.Countries);

    // The opened files stand in the order they were given, between the country borders and the
    // failed files, with the grid last. A file of one level has its parts directly below it; a
    // file of three has a layer for each level in between. Names start at zoom 3.11 just where the
    // level has symbols, so those of countries and roads show no range.
    const QString expected =
        "[Map]\n"
        "base.countries \"Country borders\"\n"
        "map.towns \"Towns\" off persist {File=" + FOther + "towns.mapdata; Features=2; Points=2; All points=2; "
        "Creator=Someone; Rights=CC-BY}\n"
        "  map.towns.symbols \"Symbols\"\n"
        "  map.towns.outlines \"Outlines\"\n"
        "  map.towns.names \"Names\" zoom=3.11|max\n"
        "map.world \"World\" persist {File=" + FOther + "world.mapdata; Layers=3}\n"
        "  map.world.countries \"countries\" {Layer=countries; Features=1; Closed paths=1; All points=4}\n"
        "    map.world.countries.lines \"Lines\"\n"
        "    map.world.countries.fills \"Fills\"\n"
        "    map.world.countries.names \"Names\"\n"
        "  map.world.roads \"roads\" {Layer=roads; Features=1; Lines=1; All points=2}\n"
        "    map.world.roads.lines \"Lines\"\n"
        "    map.world.roads.names \"Names\"\n"
        "  map.world.cities \"cities\" {Layer=cities; Features=2; Points=2; All points=2}\n"
        "    map.world.cities.symbols \"Symbols\"\n"
        "    map.world.cities.outlines \"Outlines\"\n"
        "    map.world.cities.names \"Names\" zoom=3.11|max\n"
        "failed.roads-mapdata \"roads.mapdata\" off {File=" + FOther + "a/roads.mapdata}\n"
        "failed.roads-mapdata-2 \"roads.mapdata\" off {File=" + FOther + "b/roads.mapdata}\n"
        "base.grid \"Grid\"";
    // Compared as std::string, which the test library prints as text when the trees differ.
    EXPECT_EQ(RegistryTree(FMap.Registry).toStdString(), expected.toStdString());

    // The one-level file switched off through its own layer.
    EXPECT_EQ(set->Shown(), QList<bool>({false, true}));
    TLayer* world = FMap.Registry.Find("map.world");
    // Switching the file's layer off changes its own entry only; the layers of its three levels
    // are not touched.
    world->SetVisible(false);
    EXPECT_EQ(set->Shown(), QList<bool>({false, false}));
    EXPECT_EQ(world->OpenedFile(), FOther + "world.mapdata");
    EXPECT_EQ(world->Description(),
              "The layers of the map data file world.mapdata (countries, roads, cities), each below it with its own "
              "parts, listed in the configuration (opened with Map > Open Layer File..., or shipped with the "
              "program): it is a layer at every start, until Map > Close Layer File or Unload here closes it with "
              "all its layers. The pointer resting on a feature shows what the file says about it.");
    TLayer* failed = FMap.Registry.Find("failed.roads-mapdata-2");
    // The full path tells the two failed files apart, since both have the same name and caption.
    EXPECT_EQ(failed->OpenedFile(), FOther + "b/roads.mapdata");
    EXPECT_FALSE(failed->Problem().isEmpty());
    EXPECT_TRUE(failed->Description().startsWith("The file roads.mapdata is listed in the configuration"));
    failed->SetVisible(true);
    EXPECT_FALSE(failed->Visible()) << "a failed file cannot be switched on";

    // The parts' colours and fonts.
    TLayer* lines = FMap.Registry.Find("map.world.countries.lines");
    // The option is built from the level's key and the kind of colour, not from the part's key:
    // countries.lines stores its colour under countries.LineColor.
    EXPECT_EQ(lines->ColorOption(), "map.world.countries.LineColor");
    EXPECT_EQ(lines->MainColor() & 0xFFFFFF, RGBToColor(0x2E7D32)) << "the lines of a level with fills";
    // Without fills the default line colour is orange, not the green of area borders. The mask
    // drops the alpha byte, which RGBToColor leaves clear.
    EXPECT_EQ(FMap.Registry.Find("map.world.roads.lines")->MainColor() & 0xFFFFFF, RGBToColor(0xFF8C00));
    EXPECT_EQ(FMap.Registry.Find("map.world.cities.names")->MainColor() & 0xFFFFFF, RGBToColor(0xFFF59D));
    // The default colour of names depends on what they label: white beside lines, and the pale
    // yellow of the symbols beside points.
    EXPECT_EQ(FMap.Registry.Find("map.world.roads.names")->MainColor() & 0xFFFFFF, RGBToColor(0xFFFFFF));
    EXPECT_TRUE(FMap.Registry.Find("map.world.roads.names")->HasFont());
    EXPECT_EQ(FMap.Registry.Find("map.world.roads.names")->MainFont(), DefaultMapFont);
}

TEST_F(MapDataRegisterTest, AFileThatHeadsItsGroupBecomesItsMaster)
{
    // Title and group are the same and the file has several levels, so it heads the group. Its own
    // layer becomes the master, and its levels stand beside it in the group, not below it.
    WriteGrouped(FOther + "aviation.mapdata", "Aviation", "Aviation", {Towns("airports"), Towns("navaids")});
    // The title differs in case and has spaces around it and still counts as the group's name.
    // This file would be a second head; the first one opened keeps the place.
    WriteGrouped(FOther + "extra.mapdata", " aviation ", "Aviation", {Towns("fixes"), Towns("marks")});
    WriteGrouped(FOther + "single.mapdata", "Aviation", "Aviation", {Towns(QString())});
    auto set = Open({FOther + "aviation.mapdata", FOther + "extra.mapdata", FOther + "single.mapdata"});
    set->RegisterLayers(FMap.Registry, FMap.Countries);

    const QString tree = RegistryTree(FMap.Registry);
    // Cuts off the map's own group, which comes earlier in the tree, so that the comparison covers
    // this group alone.
    const QString aviation = tree.mid(tree.indexOf("[Aviation]"));
    const QString expected =
        "[Aviation] master=map.aviation\n"
        "map.aviation \"Aviation\" persist {File=" + FOther + "aviation.mapdata; Layers=2}\n"
        "map.aviation.airports \"airports\" persist {Layer=airports; File=" + FOther + "aviation.mapdata; "
        "Features=2; Points=2; All points=2}\n"
        "  map.aviation.airports.symbols \"Symbols\"\n"
        "  map.aviation.airports.outlines \"Outlines\"\n"
        "  map.aviation.airports.names \"Names\" zoom=3.11|max\n"
        "map.aviation.navaids \"navaids\" persist {Layer=navaids; File=" + FOther + "aviation.mapdata; "
        "Features=2; Points=2; All points=2}\n"
        "  map.aviation.navaids.symbols \"Symbols\"\n"
        "  map.aviation.navaids.outlines \"Outlines\"\n"
        "  map.aviation.navaids.names \"Names\" zoom=3.11|max\n"
        // Heads the group too, which already has a master: no layer of its own.
        "map.extra.fixes \"fixes\" persist {Layer=fixes; File=" + FOther + "extra.mapdata; Features=2; Points=2; "
        "All points=2}\n"
        "  map.extra.fixes.symbols \"Symbols\"\n"
        "  map.extra.fixes.outlines \"Outlines\"\n"
        "  map.extra.fixes.names \"Names\" zoom=3.11|max\n"
        "map.extra.marks \"marks\" persist {Layer=marks; File=" + FOther + "extra.mapdata; Features=2; Points=2; "
        "All points=2}\n"
        "  map.extra.marks.symbols \"Symbols\"\n"
        "  map.extra.marks.outlines \"Outlines\"\n"
        "  map.extra.marks.names \"Names\" zoom=3.11|max\n"
        // One level: a file layer of the group, not its head.
        "map.single \"Aviation\" persist {File=" + FOther + "single.mapdata; Features=2; Points=2; All points=2}\n"
        "  map.single.symbols \"Symbols\"\n"
        "  map.single.outlines \"Outlines\"\n"
        "  map.single.names \"Names\" zoom=3.11|max";
    EXPECT_EQ(aviation.toStdString(), expected.toStdString());
    // The second file has no layer of its own to switch, yet it has an entry and counts as shown.
    EXPECT_EQ(set->Shown(), QList<bool>({true, true, true}));

    // The master switches the whole group, also the file without a layer.
    const double zoom = 5;
    // The index counts levels across the files: aviation has 0 and 1, extra has 2 and 3. Index 2
    // is therefore fixes, a level of the file that got no layer. Zoom 5 lies inside the range of
    // its parts.
    EXPECT_TRUE(set->PartDrawn(2, mdpSymbols, zoom));
    FMap.Registry.Find("map.aviation")->SetVisible(false);
    // The layer of fixes is still switched on itself; it is the master's state that keeps its
    // symbols from being drawn.
    EXPECT_FALSE(set->PartDrawn(2, mdpSymbols, zoom));
    EXPECT_FALSE(set->PartDrawn(0, mdpSymbols, zoom));
}

TEST_F(MapDataRegisterTest, ZoomRangesAndChoices)
{
    // Names from factor 2 with symbols; a level zoom of 5 to 12; a label zoom
    // of its own; a value part of its own range; a value part no feature has.
    WriteLayers(FOther + "zooms.mapdata",
                {Towns("plain"), Towns("zoomed", {{"zoom-from", "5"}, {"zoom-to", "12"}}),
                 Towns("labelled", {{"zoom-from", "5"}, {"zoom-to", "12"}, {"label-zoom-from", "7"}}),
                 MakeLayer("kinds", {"name", "kind"}, {{"a", "big"}, {"b", "small"}}, {PointAt(1, 1), PointAt(2, 2)},
                           {{"value-column", "kind"}, {"big.value", "big"}, {"big.zoom-to", "9"},
                            {"big.title", "Big ones"}, {"tiny.value", "tiny"}, {"small.value", "small"}})});
    auto set = Open({FOther + "zooms.mapdata"});
    set->RegisterLayers(FMap.Registry, FMap.Countries);
    // Gives both ends as text, with min and max for an open end, and "none" for a key without a
    // layer. That lets the table below also state that a layer must not exist.
    const auto range = [&](const QString& AKey) {
        const TLayer* layer = FMap.Registry.Find(AKey);
        return layer ? ZoomLevelText(layer->ZoomMin()) + "|" + ZoomLevelText(layer->ZoomMax()) : QString("none");
    };
    // The level's range passes to its parts: zoomed starts its names at 5, not at the usual 3.11.
    // In labelled the names' own start of 7 replaces the 5, while the end of 12 still comes from
    // the level. The part big sets just an end, so its start stays open.
    const std::vector<std::pair<QString, QString>> cases{
        {"map.zooms.plain.names", "3.11|max"},  {"map.zooms.plain.symbols", "min|max"},
        {"map.zooms.zoomed.names", "5|12"},     {"map.zooms.zoomed.symbols", "5|12"},
        {"map.zooms.labelled.names", "7|12"},   {"map.zooms.kinds.big", "min|9"},
        {"map.zooms.kinds.small", "min|max"},   {"map.zooms.kinds.tiny", "none"},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(range(key), expected) << key.toStdString();
    // The text above is rounded to two digits, so the exact value is checked here. A zoom step is
    // a factor of 1.25, and 1.25 to the power of 3.106 is 2, the enlargement at which names of
    // symbols begin.
    EXPECT_NEAR(FMap.Registry.Find("map.zooms.plain.names")->ZoomMin(), std::log(2) / std::log(1.25), 1e-9);
    EXPECT_EQ(FMap.Registry.Find("map.zooms.kinds.big")->Name(), "Big ones");
    // A value part without a title is named after its key with a capital first letter; big has a
    // title and uses that.
    EXPECT_EQ(FMap.Registry.Find("map.zooms.kinds.small")->Name(), "Small");
    EXPECT_EQ(FMap.Registry.Find("map.zooms.kinds.big")->Description(),
              "The features whose kind is big: their symbols, lines and labels, drawn as the layer's parts draw "
              "them, in this color (the fill of their symbols, else their outlines; their lines), and only while "
              "this part is drawn too.");
    // Turns file 0, level 3 into the index that counts levels across the files, which the calls
    // for parts take.
    const int kinds = set->FlatIndexOf(0, 3);
    // Value parts count from 0 in the order of the settings: big, tiny, small. The unused part
    // keeps its number 1 and answers null, so small does not move up and callers must expect a
    // null here.
    EXPECT_EQ(set->ValuePartLayer(kinds, 1), nullptr) << "tiny: no feature has it";

    TLayer* symbols = FMap.Registry.Find("map.zooms.plain.symbols");
    // Captions and values are parallel lists, so the last of the 20 entries has the index 19 used
    // below.
    EXPECT_EQ(symbols->ChoiceCaptions().size(), 20);
    EXPECT_EQ(symbols->ChoiceValues()[10], "aviation:threshold");
    EXPECT_EQ(symbols->ChoiceValues()[19], "aviation:marker");

    // The opacity and width lists with the user's own values.
    const TMapStyle style = DefaultMapStyle();
    // Both lists are handed in again on each pass without being cleared. The call has to replace
    // their contents, or the joined text would grow from one pass to the next.
    QStringList captions, values;
    // The stored opacity is added at its sorted place if it is missing from the steps of ten: 35
    // goes between 30% and 40%. A value already listed, such as 40, is not repeated, and 0 is
    // accepted although the steps start at 10. Both 150, above the range, and 35.5, not a whole
    // number, leave the list as it is.
    const std::vector<std::pair<QString, QString>> opacities{
        {"35", "File's own (35%),10%,20%,30%,35%,40%,50%,60%,70%,80%,90%,100%"},
        {"40", "File's own (35%),10%,20%,30%,40%,50%,60%,70%,80%,90%,100%"},
        {"0", "File's own (35%),0%,10%,20%,30%,40%,50%,60%,70%,80%,90%,100%"},
        {"150", "File's own (35%),10%,20%,30%,40%,50%,60%,70%,80%,90%,100%"},
        {"35.5", "File's own (35%),10%,20%,30%,40%,50%,60%,70%,80%,90%,100%"},
    };
    for (const auto& [option, expected] : opacities)
    {
        // No layer has the key map.k. The choices depend on the option's prefix, the configuration
        // and the style passed in, so no file has to be opened for it.
        FConfig->WriteString("Global", "map.k.FillOpacity", option);
        OpacityChoices("map.k", style, captions, values);
        EXPECT_EQ(captions.join(","), expected) << option.toStdString();
        EXPECT_EQ(values.size(), captions.size());
    }
    TSymbolStyle symbolStyle;
    // A width that is not among the listed steps, so it can be seen in the first caption and
    // nowhere else in the list.
    symbolStyle.OutlineWidth = 1.5;
    // Unlike opacities, widths may have a fraction: 2.5 is added between 2 and 3. The list ends at
    // 10, so 11 is left out, and 0 goes to the front. The caption for 1 is in the singular.
    const std::vector<std::pair<QString, QString>> widths{
        {"2.5", "File's own (1.5 pixels),1 pixel,2 pixels,2.5 pixels,3 pixels,4 pixels,5 pixels,6 pixels,7 pixels,"
                "8 pixels,9 pixels,10 pixels"},
        {"1", "File's own (1.5 pixels),1 pixel,2 pixels,3 pixels,4 pixels,5 pixels,6 pixels,7 pixels,8 pixels,"
              "9 pixels,10 pixels"},
        {"0", "File's own (1.5 pixels),0 pixels,1 pixel,2 pixels,3 pixels,4 pixels,5 pixels,6 pixels,7 pixels,"
              "8 pixels,9 pixels,10 pixels"},
        {"11", "File's own (1.5 pixels),1 pixel,2 pixels,3 pixels,4 pixels,5 pixels,6 pixels,7 pixels,8 pixels,"
               "9 pixels,10 pixels"},
    };
    for (const auto& [option, expected] : widths)
    {
        FConfig->WriteString("Global", "map.k.OutlineWidth", option);
        WidthChoices("map.k", symbolStyle, captions, values);
        EXPECT_EQ(captions.join(","), expected) << option.toStdString();
    }
    // Written again because the loop above ends with 11 in the option.
    FConfig->WriteString("Global", "map.k.OutlineWidth", "2.5");
    WidthChoices("map.k", symbolStyle, captions, values);
    // Entry 0 is the file's own width, followed by 1 and 2, so the stored 2.5 is entry 3. The
    // value is the bare number, without the unit shown in its caption.
    EXPECT_EQ(values[3], "2.5");
}

TEST_F(MapDataRegisterTest, ReadDrawnLevelsReadsWhatIsDrawn)
{
    WriteLayers(FOther + "lazy.mapdata",
                {MakeLayer("areas", {"id", "name"}, {{"A", "Aland"}}, {Square(0, 0)}), Towns("towns"),
                 Towns("far", {{"zoom-from", "20"}})});
    // Opened deferred, so that Loaded tells whether a level was read by the calls below and not
    // while opening.
    auto set = Open({FOther + "lazy.mapdata"}, true);
    set->RegisterLayers(FMap.Registry, FMap.Countries);
    TLayer* file = FMap.Registry.Find("map.lazy");

    // All off: nothing read, no call.
    file->SetVisible(false);
    // The result tells whether this call read something, which is why it is false here and again
    // when the same zoom is asked for a second time.
    EXPECT_FALSE(set->ReadDrawnLevels(0));
    EXPECT_EQ(FLevelsRead, 0);
    // On: the two levels drawn at zoom 0 are read, with one call; the far
    // one waits for its zoom.
    file->SetVisible(true);
    EXPECT_TRUE(set->ReadDrawnLevels(0));
    EXPECT_EQ(FLevelsRead, 1);
    EXPECT_TRUE(set->Level(0, 0).Loaded);
    EXPECT_TRUE(set->Level(0, 1).Loaded);
    EXPECT_FALSE(set->Level(0, 2).Loaded);
    // A level that has been read stays loaded, so repeating the call for each frame costs no
    // further read and no further callback.
    EXPECT_FALSE(set->ReadDrawnLevels(0));
    EXPECT_EQ(FLevelsRead, 1);
    // The start of a range belongs to it: the far level has zoom-from 20 and is read at exactly
    // 20.
    EXPECT_TRUE(set->ReadDrawnLevels(20));
    EXPECT_EQ(FLevelsRead, 2);
}

TEST_F(MapDataRegisterTest, ReadAheadLevelsAreTheOnesAFrameDrawsAndItTakesThem)
{
    const QString name = FOther + "ahead.mapdata";
    // Kept in a variable because the same level is written again later. Just the two levels of
    // points differ between the two versions of the file.
    const TMapDataLayer square = MakeLayer("areas", {"id", "name"}, {{"A", "Aland"}}, {Square(0, 0)});
    WriteLayers(name, {square, Towns("towns"), Towns("far", {{"zoom-from", "20"}})});
    auto set = Open({name}, true);
    set->RegisterLayers(FMap.Registry, FMap.Countries);

    // Read ahead for a frame at zoom 0: nothing is built before the frame.
    set->ReadAheadDrawnLevels(0);
    // Reading ahead fetches the data but leaves the level unloaded, so a caller cannot take Loaded
    // as a sign that nothing is under way.
    EXPECT_FALSE(set->Level(0, 0).Loaded);
    EXPECT_FALSE(set->Level(0, 1).Loaded);
    // The reads run on threads of their own: the file is changed only after
    // they are done, whatever the machine's load.
    set->WaitForReadAhead();
    // The file changes after that (the towns gain a third one): the frame
    // builds the two drawn levels from what was read ahead, and the far
    // level, not read ahead, from the file as it is when it is drawn.
    const TMapDataLayer threeTowns = MakeLayer("towns", {"name", "value"}, {{"Alpha", "10"}, {"Beta", "20"}, {"Gamma", "30"}},
                                               {PointAt(1, 1), PointAt(2, 2), PointAt(3, 3)});
    const TMapDataLayer threeFar =
        MakeLayer("far", {"name", "value"}, {{"Alpha", "10"}, {"Beta", "20"}, {"Gamma", "30"}},
                  {PointAt(1, 1), PointAt(2, 2), PointAt(3, 3)}, {{"zoom-from", "20"}});
    // Replaces the file under the same name. From here on the number of features tells which
    // version a level was built from: 2 for the earlier one, 3 for this one.
    WriteLayers(name, {square, threeTowns, threeFar});
    EXPECT_TRUE(set->ReadDrawnLevels(0));
    // Building two levels from data read ahead is reported like a direct read, with one call for
    // both.
    EXPECT_EQ(FLevelsRead, 1);
    ASSERT_TRUE(set->Level(0, 0).Loaded);
    ASSERT_TRUE(set->Level(0, 1).Loaded);
    // Two features, although the file on disk now has three: the frame used what had been read
    // ahead and did not go back to the file.
    EXPECT_EQ(set->Level(0, 1).FeatureCount, 2);
    EXPECT_FALSE(set->Level(0, 2).Loaded);
    EXPECT_TRUE(set->ReadDrawnLevels(20));
    // Three features: this level was outside its zoom range when the others were read ahead, so it
    // is read from the file now.
    EXPECT_EQ(set->Level(0, 2).FeatureCount, 3);
}

TEST_F(MapDataRegisterTest, FilesAreFoundByTheirExpandedNames)
{
    QDir().mkpath(FOther + "Data");
    WriteLayers(FOther + "Data/Roads.mapdata", {Towns(QString())});
    auto set = Open({FOther + "Data/Roads.mapdata"});
    // The replacement works on a copy of the folder name, so FOther keeps its forward slashes for
    // the other cases.
    const QString back = QString(FOther).replace('/', '\\');
    // Names are compared after dots and parent folders are resolved and backslashes are taken as
    // separators. Case is kept: data/roads.MAPDATA is not the file Data/Roads.mapdata and gives
    // -1, as does a name that was never opened.
    const std::vector<std::pair<QString, int>> cases{
        {FOther + "Data/Roads.mapdata", 0},
        {FOther + "Data/../Data/./Roads.mapdata", 0},
        {back + "Data\\Roads.mapdata", 0},
        {FOther + "data/roads.MAPDATA", -1},
        {FOther + "Data/Other.mapdata", -1},
    };
    for (const auto& [name, index] : cases)
        EXPECT_EQ(set->IndexOfFile(name), index) << name.toStdString();
    // The key comes from the file name without its folder and ending, in lower case: Roads.mapdata
    // gives map.roads. The lookup expands the name just as IndexOfFile does.
    EXPECT_EQ(set->KeyOf(FOther + "Data/../Data/Roads.mapdata"), "map.roads");
    EXPECT_EQ(set->TitleOf(FOther + "Data/Roads.mapdata"), set->Files()[0].Title);
    // An unknown file gives an empty key and no error, so callers have to test for the empty
    // string.
    EXPECT_EQ(set->KeyOf(FOther + "nothing.mapdata"), QString());
    EXPECT_EQ(set->Count(), 1);
}
