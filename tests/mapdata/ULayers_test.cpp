// Layers, layer groups and the layer registry without window actions: zoom
// helpers, comma text, drawing rules, building and removing, the drawing
// sequence, change detection, events, the owner's hooks and the settings in
// the configuration. Layers switched by actions and the pinned-layers menu
// are in ULayers_guitest.cpp.
#include "mapdata/ULayers.h"

#include "foundation/UConfigColors.h"
#include "foundation/UExceptions.h"

#include "MapDataTestConfig.h"
#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A registry whose events are counted in the order they fire.
struct TCountedRegistry
{
    // Declared before Events, so it is built first and destroyed last. The handlers write into
    // Events, and a registry that moved or outlived this struct would write into a dead list.
    TLayerRegistry Registry;
    QStringList Events;

    // The handlers capture this, so the struct has to stay at the address where it was built. The
    // tests hold it as a local variable or as a member of another local.
    TCountedRegistry()
    {
        // Besides noting the event, this handler checks that the registry passes itself as the
        // sender, so a wrong reference fails in whichever test first causes a change.
        Registry.SetOnChange([this](TLayerRegistry& ASender) {
            EXPECT_EQ(&ASender, &Registry);
            Events << QStringLiteral("change");
        });
        Registry.SetOnColorChange([this](TLayerRegistry&) { Events << QStringLiteral("color"); });
        Registry.SetOnToolbarChange([this](TLayerRegistry&) { Events << QStringLiteral("toolbar"); });
    }
    // For tests where the number of events matters and not their order. An event that never fired
    // gives 0. Tests that care about order compare Events as a whole, for example "color" before
    // "change".
    int Count(const char* AEvent) const { return int(Events.count(QString::fromLatin1(AEvent))); }
};

// Turns layers into their keys, so that a failed comparison prints readable names instead of
// pointers. It keeps the order it is given, which makes it fit for checking DrawingSequence.
QStringList Keys(const QList<TLayer*>& ALayers)
{
    QStringList keys;
    for (const TLayer* layer : ALayers)
        keys << layer->Key();
    return keys;
}

// Reads the group's own list, in which parts stand below their parent. That order differs from the
// order of registration (RegistryKeys) and from the order of drawing (Keys of DrawingSequence),
// and the tests compare the three separately.
QStringList GroupKeys(const TLayerGroup* AGroup)
{
    QStringList keys;
    for (int i = 0; i < AGroup->Count(); ++i)
        keys << AGroup->Layers(i)->Key();
    return keys;
}

// Lists direct parts and does not descend: a layer with part a, which itself has part a1, gives
// just "a". GroupKeys shows the whole depth.
QStringList PartKeys(const TLayer* ALayer)
{
    QStringList keys;
    for (int i = 0; i < ALayer->ChildCount(); ++i)
        keys << ALayer->Children(i)->Key();
    return keys;
}

// The registry's list grows at its end whatever place a layer gets in its group, so this order
// tells when layers were added, not where they are shown.
QStringList RegistryKeys(const TLayerRegistry& ARegistry)
{
    QStringList keys;
    for (int i = 0; i < ARegistry.LayerCount(); ++i)
        keys << ARegistry.Layers(i)->Key();
    return keys;
}

// Comparisons with NaN are false, so a range test written as "below the minimum or above the
// maximum" would let it through. The zoom tests pass it to pin down what happens instead.
const double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// ---------------------------------------------------------------------------
// Zoom helpers and comma text

TEST(LayerZoom, LevelTexts)
{
    struct Case
    {
        double Level;
        const char* Text;
    };
    // The limits are tested before rounding: 100 gives "max", while 99.999 lies below the limit
    // and rounds to the plain number "100". Two decimals are kept at most and trailing zeros
    // dropped, so 3.5 stays "3.5". The value -0.001 rounds to zero and must lose its sign, or the
    // text would be "-0".
    const Case cases[] = {{-25, "min"},  {-30, "min"},   {100, "max"},   {250, "max"},   {-0.001, "0"}, {7.126, "7.13"},
                          {3.5, "3.5"},  {7, "7"},       {-3.25, "-3.25"}, {0.1, "0.1"}, {99.999, "100"}, {-24.5, "-24.5"}};
    for (const Case& c : cases)
        EXPECT_EQ(ZoomLevelText(c.Level), QString::fromLatin1(c.Text)) << c.Level;
    // A decimal point whatever the user's locale.
    const QLocale saved;
    // The default locale belongs to the whole process. German writes a decimal comma, so a
    // conversion that follows the locale would give "7,5" here. The saved locale is put back
    // below, or later tests would run with the German one.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ZoomLevelText(7.5), QStringLiteral("7.5"));
    QLocale::setDefault(saved);
}

TEST(LayerZoom, ParsesLevelTexts)
{
    struct Case
    {
        const char* Text;
        bool Ok;
        double Level;
    };
    // Blanks and letter case are ignored, a comma or a point may mark the decimals, and numbers
    // beyond the limits are pulled in: 150 becomes 100 and -30 becomes -25. A second separator
    // makes the text invalid. "nan" and "inf" are listed because Qt's own number conversion
    // accepts them, so they need a refusal of their own.
    const Case cases[] = {{" MAX ", true, 100}, {"Min", true, -25}, {"7,5", true, 7.5},  {"7.5", true, 7.5},
                          {"150", true, 100},   {"-30", true, -25}, {" 3 ", true, 3},    {"1,5,0", false, 0},
                          {"abc", false, 0},    {"", false, 0},     {"7.5.1", false, 0}, {"nan", false, 0},
                          {"inf", false, 0}};
    for (const Case& c : cases)
    {
        // A value outside the range of levels, so no successful parse could produce it. If it is
        // still there after a refused text, the function has not written to its output.
        double level = 1234;
        EXPECT_EQ(TryParseZoomLevel(QString::fromLatin1(c.Text), level), c.Ok) << c.Text;
        if (c.Ok)
            EXPECT_DOUBLE_EQ(level, c.Level) << c.Text;
        else
            EXPECT_EQ(level, 1234) << c.Text << ": the level is left alone";
    }
}

TEST(LayerZoom, FactorsAndLevels)
{
    // Zero, negative numbers and NaN have no usable logarithm. They give the lowest level instead
    // of minus infinity or NaN, which would spoil later range tests.
    EXPECT_EQ(ZoomLevelOfFactor(0), -25);
    EXPECT_EQ(ZoomLevelOfFactor(-3), -25);
    EXPECT_EQ(ZoomLevelOfFactor(NaN), -25);
    // One level is a factor of 1.25: level 0 is 1, level 1 is 1.25 and level 2 is 1.25 * 1.25 =
    // 1.5625. By the same rule the factor 1e-6 further down lies at about level -61.9.
    EXPECT_DOUBLE_EQ(ZoomLevelOfFactor(1), 0);
    EXPECT_DOUBLE_EQ(ZoomLevelOfFactor(1.25), 1);
    EXPECT_DOUBLE_EQ(ZoomFactorOfLevel(2), 1.5625);
    // Not clamped: a tiny factor gives a level below -25.
    EXPECT_LT(ZoomLevelOfFactor(1e-6), -25);
    // The way there and back goes through a power and a logarithm, so the result may differ in the
    // last digits. The tolerance absorbs that, and the fractional levels show that nothing is
    // rounded to whole steps.
    for (double level : {-25.0, -3.5, 0.0, 7.0, 42.25, 100.0})
        EXPECT_NEAR(ZoomLevelOfFactor(ZoomFactorOfLevel(level)), level, 1e-9);
}

TEST(LayerCommaText, ReadsEntries)
{
    struct Case
    {
        const char* Text;
        QStringList List;
    };
    // A blank separates entries just as a comma does, but blanks around a comma add no entry of
    // their own: "  a ,  b " has two entries, not four. A comma at either end, or two in a row,
    // does stand for an empty entry. An empty or blank text is a list without entries, while a
    // pair of quotes is a list with one empty entry. Inside quotes a doubled quote means one
    // quote.
    const Case cases[] = {
        {"a,b", {"a", "b"}},
        {"a b", {"a", "b"}},
        {"  a ,  b ", {"a", "b"}},
        {"\"a b\",c", {"a b", "c"}},
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"a,,b", {"a", "", "b"}},
        {"", {}},
        {"   ", {}},
        {"\"\"", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommaTextToList(QString::fromLatin1(c.Text)), c.List) << c.Text;
}

TEST(LayerCommaText, WritesAndReadsBack)
{
    // Holds one entry for each reason to quote: a blank, a quote, an empty text and a comma. The
    // first and last entries need none and must be written bare.
    const QStringList list{"map.cities", "with blank", "quote\"d", "", "comma,inside", "plain"};
    const QString text = ListToCommaText(list);
    // The empty entry is written as a pair of quotes. Without them a list holding just one empty
    // text would be written as an empty text and read back as a list with no entries.
    EXPECT_EQ(text, QStringLiteral("map.cities,\"with blank\",\"quote\"\"d\",\"\",\"comma,inside\",plain"));
    EXPECT_EQ(CommaTextToList(text), list);
    EXPECT_EQ(ListToCommaText({}), QString());
}

// ---------------------------------------------------------------------------
// Layers and groups

TEST(Layer, TypeAndKindTexts)
{
    // Indexed by the enum value, so the texts must stand in the order of TLayerType with ltLines
    // as 0. A type inserted before ltLive shifts the later texts and makes the loop run past the
    // array; one added after ltLive is not reached by the loop. The kinds below depend on
    // TLayerKind in the same way.
    const char* types[] = {"Lines", "Points", "Circles", "Polygons", "Labels", "Raster", "Live"};
    for (int t = ltLines; t <= ltLive; ++t)
        EXPECT_EQ(LayerTypeText(TLayerType(t)), QString::fromLatin1(types[t]));
    const char* kinds[] = {"Built-in",  "Data set",  "User layer", "Circle file",
                           "Line file", "Area file", "Grid lines", "Map data file"};
    for (int k = lkBuiltIn; k <= lkMapDataFile; ++k)
        EXPECT_EQ(LayerKindText(TLayerKind(k)), QString::fromLatin1(kinds[k]));
}

// Fixes the starting state that the other tests and the callers of AddLayer build on: visible,
// persisted, neither pinned nor on the toolbar, and with the full zoom range present but not in
// use.
TEST(Layer, CreationValues)
{
    TLayerRegistry registry;
    TLayerGroup* group = registry.AddGroup(QStringLiteral("Base"));
    TLayer* layer = registry.AddLayer(group, QStringLiteral("base.grid"), QStringLiteral("Grid"), ltLines, nullptr,
                                      QStringLiteral("The graticule"));
    EXPECT_EQ(layer->Group(), group);
    EXPECT_EQ(layer->Registry(), &registry);
    EXPECT_EQ(layer->Kind(), lkBuiltIn);
    EXPECT_EQ(layer->DataOrigin(), ldoNone);
    EXPECT_TRUE(layer->Persist());
    EXPECT_TRUE(layer->Visible());
    EXPECT_FALSE(layer->Pinned());
    EXPECT_FALSE(layer->OnToolbar());
    EXPECT_EQ(layer->ZoomMin(), -25);
    EXPECT_EQ(layer->ZoomMax(), 100);
    // The limits already read -25 and 100, yet they are not in use until SetDefaultZoomRange is
    // called. Drawn relies on this flag and not on the numbers, as the test of the drawing rules
    // shows.
    EXPECT_FALSE(layer->ZoomUsed());
    EXPECT_FALSE(layer->ZoomReadOnly());
    EXPECT_FALSE(layer->HasColor());
    EXPECT_FALSE(layer->HasFont());
    EXPECT_FALSE(layer->HasChoice());
    EXPECT_EQ(layer->ChildCount(), 0);
    EXPECT_TRUE(layer->Details().isEmpty());
    EXPECT_EQ(layer->TypeName(), QStringLiteral("Lines"));
    EXPECT_EQ(layer->KindName(), QStringLiteral("Built-in"));
    EXPECT_TRUE(layer->Locked());
    EXPECT_TRUE(layer->CanPin());
    EXPECT_EQ(layer->SwitchText(), QString());
    // Details hands out the layer's own list and not a copy, so the builder of a layer can append
    // lines to it after the layer was added.
    layer->Details() << QStringLiteral("one line");
    EXPECT_EQ(layer->Details().size(), 1);
}

TEST(Layer, VisibleByOwnFlagFiresOnlyOnChange)
{
    TCountedRegistry r;
    TLayer* layer = r.Registry.AddLayer(r.Registry.AddGroup(QStringLiteral("G")), QStringLiteral("g.a"),
                                        QStringLiteral("A"), ltLines, nullptr, QString());
    layer->SetVisible(true);
    EXPECT_TRUE(r.Events.isEmpty()) << "setting the present value fires nothing";
    layer->SetVisible(false);
    EXPECT_FALSE(layer->Visible());
    EXPECT_EQ(r.Events, QStringList{"change"});
    layer->SetVisible(false);
    EXPECT_EQ(r.Count("change"), 1);
}

TEST(Layer, VisibleThroughCallbacks)
{
    // Here the visibility lives in a variable outside the layer. The layer asks the first callback
    // when it is read and calls the second when it is set, and keeps no flag that could go out of
    // step.
    TCountedRegistry r;
    bool shown = true;
    int calls = 0;
    TLayer* layer = r.Registry.AddLayerBound(
        r.Registry.AddGroup(QStringLiteral("Live")), lkUser, QStringLiteral("net.pilots"), QStringLiteral("Pilots"),
        ltLive, [&] { return shown; },
        [&](bool AValue) {
            ++calls;
            shown = AValue;
        },
        QStringLiteral("Online pilots"), QStringLiteral("The pilots switch of the network list"));
    EXPECT_FALSE(layer->Persist());
    EXPECT_EQ(layer->Kind(), lkUser);
    EXPECT_EQ(layer->SwitchText(), QStringLiteral("The pilots switch of the network list"));
    // Changed behind the layer's back, as another control of the same switch would do. The layer
    // shows the new value at its next read, and no event is counted for it.
    shown = false;
    EXPECT_FALSE(layer->Visible()) << "the callback answers";
    // SetVisible compares with what the callback answers now, not with the last value set through
    // the layer. The answer is already false, so the setter is not called; a repeated call of a
    // real switch could have side effects.
    layer->SetVisible(false);
    EXPECT_EQ(calls, 0);
    layer->SetVisible(true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(r.Count("change"), 1);
}

TEST(Layer, OnToolbarFiresItsEvent)
{
    TCountedRegistry r;
    TLayer* layer = r.Registry.AddLayer(r.Registry.AddGroup(QStringLiteral("G")), QStringLiteral("g.a"),
                                        QStringLiteral("A"), ltLines, nullptr, QString());
    // A new layer is off the toolbar, so this sets the present value and must stay silent. Of the
    // three calls just the first one with true changes something, hence a single event. It is the
    // toolbar event alone, without a general change event.
    layer->SetOnToolbar(false);
    EXPECT_TRUE(r.Events.isEmpty());
    layer->SetOnToolbar(true);
    layer->SetOnToolbar(true);
    EXPECT_EQ(r.Events, QStringList{"toolbar"});
}

TEST(Layer, DrawnFollowsZoomRangeAndParents)
{
    TLayerRegistry registry;
    TLayer* parent = registry.AddLayer(registry.AddGroup(QStringLiteral("Map")), QStringLiteral("map.roads"),
                                       QStringLiteral("Roads"), ltLines, nullptr, QString());
    TLayer* part = registry.AddChild(parent, QStringLiteral("map.roads.names"), QStringLiteral("Names"), ltLabels,
                                     QString());
    // The parent allows -25 to 5 and the part 3 to 10, and a part needs both. That leaves 3 to 5:
    // level 4 passes, level 6 fails at the parent and level 2 fails at the part itself.
    parent->SetDefaultZoomRange(-25, 5, false, QString());
    part->SetDefaultZoomRange(3, 10, false, QString());
    EXPECT_TRUE(part->Drawn(4));
    EXPECT_TRUE(part->Drawn(3)) << "bounds are inclusive";
    EXPECT_TRUE(part->Drawn(5));
    EXPECT_FALSE(part->Drawn(6)) << "inside its own range, outside its parent's";
    EXPECT_FALSE(part->Drawn(2));
    // With a range in use, a level that is no number counts as outside. The layer at the end of
    // this test has no range in use and is drawn even for NaN, because its limits are not
    // consulted.
    EXPECT_FALSE(part->Drawn(NaN));
    parent->SetVisible(false);
    EXPECT_FALSE(part->Drawn(4)) << "a hidden parent hides its parts";
    parent->SetVisible(true);
    part->SetVisible(false);
    EXPECT_FALSE(part->Drawn(4));
    // The dependence runs one way: a hidden part does not keep its parent from being drawn.
    EXPECT_TRUE(parent->Drawn(4));

    // A range the user set on a layer whose range is not in use does not limit drawing.
    TLayer* free = registry.AddLayer(registry.Groups(0), QStringLiteral("map.free"), QStringLiteral("Free"), ltLines,
                                     nullptr, QString());
    // SetZoomRange stores the limits but does not put the range in use; SetDefaultZoomRange does
    // that. So ZoomMax answers 5 while the layer is still drawn at level 50.
    free->SetZoomRange(0, 5);
    EXPECT_EQ(free->ZoomMax(), 5);
    EXPECT_TRUE(free->Drawn(50));
    EXPECT_TRUE(free->Drawn(NaN));
}

TEST(Layer, MasterSwitchesTheWholeGroup)
{
    TLayerRegistry registry;
    TLayerGroup* group = registry.AddGroup(QStringLiteral("Network"));
    // The last argument asks for the layer to become the group's master. The next call asks for
    // the same, and pilots stays an ordinary layer, which is why it is counted below.
    TLayer* master = registry.AddLayer(group, QStringLiteral("net.master"), QStringLiteral("Network"), ltLive,
                                       nullptr, QString(), true);
    TLayer* pilots = registry.AddLayer(group, QStringLiteral("net.pilots"), QStringLiteral("Pilots"), ltLive, nullptr,
                                       QString(), true);
    TLayer* ctr = registry.AddLayer(group, QStringLiteral("net.ctr"), QStringLiteral("Centres"), ltLive, nullptr,
                                    QString());
    EXPECT_EQ(group->Master(), master) << "a second AsMaster does not replace the first";
    EXPECT_TRUE(group->Active());
    EXPECT_EQ(registry.DrawnCount(0), 2) << "the master is not counted";
    // The other layers keep their own visible flags; Drawn also asks whether their group is
    // active. Showing the master again therefore brings back what was visible before, without
    // storing it anywhere.
    master->SetVisible(false);
    EXPECT_FALSE(group->Active());
    EXPECT_FALSE(pilots->Drawn(0));
    EXPECT_FALSE(ctr->Drawn(0));
    EXPECT_EQ(registry.DrawnCount(0), 0);
    TLayerGroup* other = registry.AddGroup(QStringLiteral("Other"));
    EXPECT_TRUE(other->Active()) << "a group without a master is active";
}

TEST(Layer, ZoomRangeSetResetAndReadOnly)
{
    TCountedRegistry r;
    TLayer* layer = r.Registry.AddLayer(r.Registry.AddGroup(QStringLiteral("G")), QStringLiteral("g.a"),
                                        QStringLiteral("A"), ltLines, nullptr, QString());
    // This replaces the present range together with the default one and puts the range in use. It
    // is meant for building the layer, so it fires no event.
    layer->SetDefaultZoomRange(2, 9, false, QStringLiteral("note"));
    EXPECT_TRUE(r.Events.isEmpty()) << "setting the default is not a change";
    EXPECT_TRUE(layer->ZoomUsed());
    EXPECT_EQ(layer->ZoomNote(), QStringLiteral("note"));
    // What a user sets is clamped to the levels from -25 to 100. The default range, set by code,
    // is not, as the end of this test shows.
    layer->SetZoomRange(-40, 150);
    EXPECT_EQ(layer->ZoomMin(), -25);
    EXPECT_EQ(layer->ZoomMax(), 100);
    EXPECT_FALSE(layer->ZoomIsDefault());
    layer->SetZoomRange(8, 3);
    EXPECT_EQ(layer->ZoomMin(), 8) << "the order is not checked";
    EXPECT_EQ(layer->ZoomMax(), 3);
    // The limits differ from 2 and 9 by 0.00005, which is under the tolerance of 0.0001. The
    // tolerance matters because a range may come back from a text or a logarithm with small
    // differences.
    layer->SetZoomRange(2.00005, 8.99995);
    EXPECT_TRUE(layer->ZoomIsDefault()) << "within 0.0001";
    layer->ResetZoomRange();
    EXPECT_EQ(layer->ZoomMin(), 2);
    EXPECT_EQ(layer->ZoomMax(), 9);
    // Three calls of SetZoomRange and one of ResetZoomRange. The reset counts too, although the
    // range before it already passed as the default: it still moved the limits from 2.00005 and
    // 8.99995 to 2 and 9.
    EXPECT_EQ(r.Count("change"), 4);

    // The third argument makes the range read-only. The new default also takes effect at once as
    // the present range, so ZoomMin changes from 2 to -200 without any reset.
    layer->SetDefaultZoomRange(-200, 300, true, QString());
    EXPECT_EQ(layer->ZoomMin(), -200) << "the default range is not clamped";
    r.Events.clear();
    layer->SetZoomRange(0, 1);
    layer->ResetZoomRange();
    EXPECT_EQ(layer->ZoomMin(), -200);
    EXPECT_TRUE(r.Events.isEmpty()) << "a read-only range does not change";
}

TEST(Layer, FilesProblemsAndAncestors)
{
    TLayerRegistry registry;
    TLayerGroup* group = registry.AddGroup(QStringLiteral("Files"));
    TLayer* file = registry.AddGroupLayer(group, lkMapDataFile, QStringLiteral("map.file"), QStringLiteral("File"),
                                          ltLines, QString());
    TLayer* part = registry.AddChild(file, QStringLiteral("map.file.roads"), QStringLiteral("Roads"), ltLines,
                                     QString());
    TLayer* sub = registry.AddChild(part, QStringLiteral("map.file.roads.names"), QStringLiteral("Names"), ltLabels,
                                    QString());
    // A part has no file of its own at first and looks for one up through its parents. None is set
    // yet, so the search ends at the top without a result.
    EXPECT_FALSE(sub->Unloadable());
    file->SetOpenedFile(QStringLiteral("/data/roads.mapdata"));
    EXPECT_EQ(sub->UnloadFile(), QStringLiteral("/data/roads.mapdata"));
    EXPECT_TRUE(sub->Unloadable());
    // From here two layers above sub have a file. The search starts at the layer itself and stops
    // at the first file found, so this one hides the file of the top layer.
    part->SetOpenedFile(QStringLiteral("/data/own.mapdata"));
    EXPECT_EQ(sub->UnloadFile(), QStringLiteral("/data/own.mapdata")) << "the nearest file counts";
    EXPECT_EQ(sub->TopLayer(), file);
    EXPECT_EQ(file->TopLayer(), file);
    // Being locked is decided for the layer itself and not taken over from its top layer: the
    // file's layer is free while the part below it is locked.
    EXPECT_FALSE(file->Locked());
    EXPECT_TRUE(part->Locked());
    EXPECT_TRUE(file->CanPin());
    // Setting a problem text is what marks the layer as failed. A failed layer loses the right to
    // be pinned that it had a line earlier.
    file->SetProblem(QStringLiteral("The file was not found"));
    EXPECT_TRUE(file->Failed());
    EXPECT_FALSE(file->CanPin());
    TLayer* set = registry.AddGroupLayer(group, lkDataSet, QStringLiteral("base.coastlines.data.1"),
                                         QStringLiteral("Set"), ltLines, QString());
    EXPECT_FALSE(set->CanPin()) << "data sets are never pinned";
}

TEST(Layer, IndexesOutsideTheListsRaise)
{
    TLayerRegistry registry;
    TLayerGroup* group = registry.AddGroup(QStringLiteral("G"));
    TLayer* layer = registry.AddLayer(group, QStringLiteral("g.a"), QStringLiteral("A"), ltLines, nullptr, QString());
    // The indexes tried are the count itself, the first one past the end, and -1. They have to
    // raise an exception rather than read outside the list, for layers, groups and the registry
    // alike.
    EXPECT_THROW(layer->Children(0), EArgumentOutOfRangeException);
    EXPECT_THROW(group->Layers(1), EArgumentOutOfRangeException);
    EXPECT_THROW(group->Layers(-1), EArgumentOutOfRangeException);
    EXPECT_THROW(registry.Layers(1), EArgumentOutOfRangeException);
    EXPECT_THROW(registry.Groups(1), EArgumentOutOfRangeException);
    EXPECT_EQ((*group)[0], layer);
    EXPECT_EQ(registry[0], layer);
}

// ---------------------------------------------------------------------------
// Building and removing

TEST(LayerRegistry, DuplicateKeysAddNothing)
{
    TLayerRegistry registry;
    TLayerGroup* group = registry.AddGroup(QStringLiteral("Base"));
    TLayer* grid = registry.AddLayer(group, QStringLiteral("base.grid"), QStringLiteral("Grid"), ltLines, nullptr,
                                     QString());
    // Taken before the attempts, since a refused call must leave this counter alone too. A user of
    // the registry that watches the counter would otherwise rebuild its list for nothing.
    const int structure = registry.Structure();
    // Differs from the registered "base.grid" in letter case, so the calls below also prove that
    // keys are compared without regard to case. The message must quote the key as the caller wrote
    // it.
    const QString key = QStringLiteral("Base.Grid");
    // Runs one way of adding a layer and expects it to fail. A try block is used because the
    // message is checked as well as the type. The counts are compared afterwards, so a method that
    // inserts the layer into some list first and tests the key later is caught even though it
    // throws.
    auto expectDuplicate = [&](const std::function<void()>& AAdd, const char* AWhat) {
        try
        {
            AAdd();
            ADD_FAILURE() << AWhat << " added a duplicate";
        }
        catch (const EArgumentException& e)
        {
            EXPECT_EQ(e.Message(), QStringLiteral("Duplicate layer key \"Base.Grid\"")) << AWhat;
        }
        EXPECT_EQ(registry.LayerCount(), 1) << AWhat;
        EXPECT_EQ(group->Count(), 1) << AWhat;
        EXPECT_EQ(grid->ChildCount(), 0) << AWhat;
        EXPECT_EQ(registry.Structure(), structure) << AWhat;
    };
    expectDuplicate([&] { registry.AddLayer(group, key, {}, ltLines, nullptr, {}); }, "AddLayer");
    expectDuplicate([&] { registry.AddGroupLayer(group, lkUser, key, {}, ltLines, {}); }, "AddGroupLayer");
    expectDuplicate([&] { registry.AddLayerBound(group, lkUser, key, {}, ltLines, nullptr, nullptr, {}, {}); },
                    "AddLayerBound");
    expectDuplicate([&] { registry.AddLayerAfter(grid, lkUser, key, {}, ltLines, nullptr, nullptr, {}, {}); },
                    "AddLayerAfter");
    expectDuplicate([&] { registry.AddLayerActionAfter(grid, key, {}, ltLines, nullptr, {}); }, "AddLayerActionAfter");
    expectDuplicate([&] { registry.AddChild(grid, key, {}, ltLines, {}); }, "AddChild");
    expectDuplicate([&] { registry.AddChildBefore(grid, nullptr, lkUser, key, {}, ltLines, {}); }, "AddChildBefore");
    expectDuplicate([&] { registry.AddPart(grid, key, {}, ltLines, {}, 1, 2); }, "AddPart");
    expectDuplicate([&] { registry.AddSwitchPart(grid, lkUser, key, {}, ltLines, nullptr, nullptr, {}, {}); },
                    "AddSwitchPart");
    // Adding a part normally makes the parent's zoom range read-only. AddChild and AddPart were
    // refused above, so the key must be tested before the parent is touched.
    EXPECT_FALSE(grid->ZoomReadOnly()) << "a refused part leaves its parent alone";
    EXPECT_EQ(registry.Find(QStringLiteral("BASE.GRID")), grid);
    EXPECT_EQ(registry.Find(QStringLiteral("base.grids")), nullptr);
}

TEST(LayerRegistry, PartsGoAfterTheLastDescendant)
{
    TLayerRegistry registry;
    TLayerGroup* group = registry.AddGroup(QStringLiteral("Map"));
    TLayer* p = registry.AddLayer(group, "p", "P", ltLines, nullptr, {});
    TLayer* tail = registry.AddLayer(group, "tail", "Tail", ltLines, nullptr, {});
    // The group holds p and tail at this point. Part a has to go between them: appending it to the
    // group's list would place it under tail, where it no longer looks like a part of p.
    TLayer* a = registry.AddChild(p, "a", "A", ltLines, {});
    TLayer* b = registry.AddChild(p, "b", "B", ltLines, {});
    registry.AddChild(a, "a1", "A1", ltLines, {});
    EXPECT_EQ(GroupKeys(group), (QStringList{"p", "a", "a1", "b", "tail"}));
    // The last part of p is b, so c goes behind b. When a2 is added to a below, it goes behind a1
    // and before b, because the search for the place covers the whole subtree of the parent and
    // nothing beyond it.
    registry.AddChild(p, "c", "C", ltLines, {});
    EXPECT_EQ(GroupKeys(group), (QStringList{"p", "a", "a1", "b", "c", "tail"}));
    registry.AddChild(a, "a2", "A2", ltLines, {});
    EXPECT_EQ(GroupKeys(group), (QStringList{"p", "a", "a1", "a2", "b", "c", "tail"}));
    // The new layer is placed directly before a in two lists, the group's list and the list of p's
    // parts. Both must agree, or the shown order and the drawing order of the parts would differ.
    TLayer* first = registry.AddChildBefore(p, a, lkUser, "first", "First", ltLines, {});
    EXPECT_EQ(GroupKeys(group), (QStringList{"p", "first", "a", "a1", "a2", "b", "c", "tail"}));
    EXPECT_EQ(PartKeys(p), (QStringList{"first", "a", "b", "c"}));
    EXPECT_EQ(first->Kind(), lkUser);
    EXPECT_EQ(first->Parent(), p);
    // A "before" layer that is not a part of the parent: placed as AddChild.
    registry.AddChildBefore(p, tail, lkUser, "last", "Last", ltLines, {});
    EXPECT_EQ(GroupKeys(group), (QStringList{"p", "first", "a", "a1", "a2", "b", "c", "last", "tail"}));
    EXPECT_EQ(PartKeys(p).last(), QStringLiteral("last"));
    EXPECT_EQ(PartKeys(b), QStringList());
    // Registration order is always appended.
    EXPECT_EQ(RegistryKeys(registry), (QStringList{"p", "tail", "a", "b", "a1", "c", "a2", "first", "last"}));
    // A side effect of AddChild: the parent's own range can no longer be set, and it gets a note
    // telling the user why. AddSwitchPart does not do this, as the next test shows.
    EXPECT_TRUE(p->ZoomReadOnly());
    EXPECT_EQ(p->ZoomNote(), QStringLiteral("This layer is drawn through its parts, shown below it in the list. Each "
                                            "part has its own zoom range: select the part to change it."));
}

TEST(LayerRegistry, PartKindsZoomsAndSwitches)
{
    TLayerRegistry registry;
    TLayerGroup* group = registry.AddGroup(QStringLiteral("Map"));
    TLayer* p = registry.AddLayer(group, "p", "P", ltLines, nullptr, {});
    // AddPart takes scale factors and stores levels. The factor 1.25 to the power of 2 is 1.5625
    // and becomes level 2 again, with a tolerance for the logarithm.
    TLayer* part = registry.AddPart(p, "p.part", "Part", ltLines, {}, ZoomFactorOfLevel(2), ZoomFactorOfLevel(10));
    EXPECT_NEAR(part->ZoomDefaultMin(), 2, 1e-9);
    EXPECT_NEAR(part->ZoomDefaultMax(), 10, 1e-9);
    EXPECT_NEAR(part->ZoomMin(), 2, 1e-9);
    EXPECT_TRUE(part->ZoomUsed());
    EXPECT_FALSE(part->ZoomReadOnly());
    EXPECT_EQ(part->ZoomNote(), QString());
    // A factor of zero or less means that side has no limit. The same kind of value therefore
    // gives different ends: 0 as the minimum becomes -25, and -1 as the maximum becomes 100.
    TLayer* open = registry.AddPart(p, "p.open", "Open", ltLines, {}, 0, -1);
    EXPECT_EQ(open->ZoomDefaultMin(), -25);
    EXPECT_EQ(open->ZoomDefaultMax(), 100);

    TLayer* q = registry.AddLayer(group, "q", "Q", ltLines, nullptr, {});
    q->SetDefaultZoomRange(1, 2, false, QStringLiteral("own note"));
    bool shown = false;
    // A switched part reads and writes its visibility through callbacks, as AddLayerBound does,
    // and so is not persisted. Whatever owns the switch has to remember its state.
    TLayer* sw = registry.AddSwitchPart(q, lkUser, "q.switch", "Switch", ltLines, [&] { return shown; },
                                        [&](bool AValue) { shown = AValue; }, {}, QStringLiteral("the Q switch"));
    EXPECT_FALSE(q->ZoomReadOnly()) << "a switched part keeps its parent's zoom settings";
    EXPECT_EQ(q->ZoomNote(), QStringLiteral("own note"));
    EXPECT_FALSE(sw->Persist());
    EXPECT_EQ(sw->SwitchText(), QStringLiteral("the Q switch"));
    EXPECT_FALSE(sw->Visible());
    sw->SetVisible(true);
    EXPECT_TRUE(shown);
}

TEST(LayerRegistry, StructureCountsChangesOfTheList)
{
    TLayerRegistry registry;
    TLayerGroup* group = registry.AddGroup(QStringLiteral("G"));
    TLayer* a = registry.AddLayer(group, "a", "A", ltLines, nullptr, {});
    EXPECT_EQ(registry.Structure(), 0) << "AddGroup and AddLayer do not count";
    registry.AddGroupLayer(group, lkUser, "b", "B", ltLines, {});
    registry.AddLayerBound(group, lkUser, "c", "C", ltLines, nullptr, nullptr, {}, {});
    registry.AddLayerAfter(a, lkUser, "d", "D", ltLines, nullptr, nullptr, {}, {});
    registry.AddLayerActionAfter(a, "e", "E", ltLines, nullptr, {});
    registry.AddChild(a, "f", "F", ltLines, {});
    registry.AddChildBefore(a, nullptr, lkUser, "g", "G", ltLines, {});
    registry.AddPart(a, "h", "H", ltLines, {}, 0, 0);
    registry.AddSwitchPart(a, lkUser, "i", "I", ltLines, nullptr, nullptr, {}, {});
    // One for each call from "b" to "i". The layer a and its group were added by the two calls
    // that do not count.
    EXPECT_EQ(registry.Structure(), 8);
    registry.SetMaster(group, a);
    EXPECT_EQ(group->Master(), a);
    EXPECT_EQ(registry.Structure(), 9);
    registry.SetDrawOrder({"x"});
    EXPECT_EQ(registry.Structure(), 10);
    // The layers of this kind are b, c, d, g and i. Each removal counts by itself, which takes the
    // counter from 10 to 15.
    registry.RemoveLayersOfKind(lkUser);
    EXPECT_EQ(registry.Structure(), 15) << "one for each of the five layers removed";
}

TEST(LayerRegistry, SetMasterOnlyForAGroupWithout)
{
    TLayerRegistry registry;
    TLayerGroup* g1 = registry.AddGroup(QStringLiteral("One"));
    TLayerGroup* g2 = registry.AddGroup(QStringLiteral("Two"));
    TLayer* a = registry.AddLayer(g1, "a", "A", ltLines, nullptr, {});
    TLayer* b = registry.AddLayer(g2, "b", "B", ltLines, nullptr, {});
    // The layer belongs to the second group. Accepting it would let a switch in one group hide the
    // layers of another, so the call is ignored without an error.
    registry.SetMaster(g1, b);
    EXPECT_EQ(g1->Master(), nullptr) << "not a layer of that group";
    registry.SetMaster(g1, a);
    // The group has a master by now, and a later call does not replace it, just as with the last
    // argument of AddLayer.
    registry.SetMaster(g1, registry.AddLayer(g1, "c", "C", ltLines, nullptr, {}));
    EXPECT_EQ(g1->Master(), a);
}

TEST(LayerRegistry, AddLayerAfterPlacesAndDraws)
{
    TLayerRegistry registry;
    TLayerGroup* group = registry.AddGroup(QStringLiteral("Base"));
    TLayer* coast = registry.AddLayer(group, "base.coastlines", "Coastlines", ltLines, nullptr, {});
    registry.AddLayer(group, "base.grid", "Grid", ltLines, nullptr, {});
    registry.AddChild(coast, "base.coastlines.part", "Part", ltLines, {});
    registry.AddLayerAfter(coast, lkUser, "base.edit", "Edit", ltLines, nullptr, nullptr, {}, {});
    EXPECT_EQ(GroupKeys(group), (QStringList{"base.coastlines", "base.edit", "base.coastlines.part", "base.grid"}))
        << "right after the layer it follows in the group's list";
    EXPECT_EQ(Keys(registry.DrawingSequence()),
              (QStringList{"base.coastlines", "base.coastlines.part", "base.edit", "base.grid"}))
        << "drawn after the layer and its parts";
}

TEST(LayerRegistry, RemovesLayersOfAKindWithTheirParts)
{
    TCountedRegistry r;
    TLayerRegistry& registry = r.Registry;
    TLayerGroup* base = registry.AddGroup(QStringLiteral("Base"));
    TLayerGroup* files = registry.AddGroup(QStringLiteral("Files"));
    TLayer* coast = registry.AddLayer(base, "base.coastlines", "Coastlines", ltLines, nullptr, {});
    TLayer* fileA = registry.AddGroupLayer(files, lkMapDataFile, "map.a", "A", ltLines, {});
    // Makes a layer that is about to be removed the master of its group, to see that the group
    // lets go of it.
    registry.SetMaster(files, fileA);
    registry.AddChild(fileA, "map.a.roads", "Roads", ltLines, {});
    registry.AddChild(registry.Find("map.a.roads"), "map.a.roads.names", "Names", ltLabels, {});
    TLayer* fileB = registry.AddGroupLayer(files, lkLineFile, "map.b", "B", ltLines, {});
    // This layer is drawn after fileA but is of another kind and no part of it, so it must survive
    // the removal of fileA.
    registry.AddLayerAfter(fileA, lkUser, "map.after-a", "After A", ltLines, nullptr, nullptr, {}, {});
    // With a null "before" layer the new part goes behind the other parts. This one sits under a
    // built-in layer that stays, so the removal must also take it out of that parent's list of
    // parts.
    TLayer* setPart = registry.AddChildBefore(coast, nullptr, lkMapDataFile, "base.coastlines.file", "File part",
                                              ltLines, {});
    registry.AddChild(setPart, "base.coastlines.file.sub", "Sub", ltLines, {});
    registry.AddChild(coast, "base.coastlines.keep", "Keep", ltLines, {});
    const int structure = registry.Structure();

    // Five layers go: map.a with map.a.roads and the names below it, and base.coastlines.file with
    // its part. Parts go with their parent, since they would otherwise point to a parent that no
    // longer exists.
    registry.RemoveLayersOfKind(lkMapDataFile);
    EXPECT_EQ(RegistryKeys(registry), (QStringList{"base.coastlines", "map.b", "map.after-a", "base.coastlines.keep"}));
    EXPECT_EQ(registry.Structure(), structure + 5);
    // The master was removed, so the pointer must be cleared. A stale one would be used the next
    // time the group is asked whether it is active.
    EXPECT_EQ(files->Master(), nullptr);
    // The two orders differ on purpose. In the group, map.after-a was inserted right behind map.a
    // and so stands before map.b, while in the registry it was added after map.b.
    EXPECT_EQ(GroupKeys(files), (QStringList{"map.after-a", "map.b"}));
    EXPECT_EQ(GroupKeys(base), (QStringList{"base.coastlines", "base.coastlines.keep"}));
    EXPECT_EQ(PartKeys(coast), QStringList{"base.coastlines.keep"});
    EXPECT_EQ(registry.Find("map.a.roads.names"), nullptr);
    // The follower of a removed layer lost its link and is drawn in registration order.
    EXPECT_EQ(Keys(registry.DrawingSequence()),
              (QStringList{"base.coastlines", "base.coastlines.keep", "map.b", "map.after-a"}));
    EXPECT_EQ(fileB->Group(), files);
    registry.RemoveLayersOfKind(lkGridLines);
    EXPECT_EQ(registry.LayerCount(), 4) << "nothing of that kind";
    // Neither building nor removing fires an event here. The change can be seen from Structure,
    // which a user of the list has to compare for itself.
    EXPECT_TRUE(r.Events.isEmpty());
}

// ---------------------------------------------------------------------------
// Drawing order and change detection

TEST(LayerRegistry, DrawingSequence)
{
    TLayerRegistry registry;
    TLayerGroup* base = registry.AddGroup(QStringLiteral("Base"));
    TLayerGroup* net = registry.AddGroup(QStringLiteral("Network"));
    registry.AddLayer(net, "net.master", "Network", ltLive, nullptr, {}, true);
    registry.AddLayer(net, "net.pilots", "Pilots", ltLive, nullptr, {});
    TLayer* grid = registry.AddLayer(base, "base.grid", "Grid", ltLines, nullptr, {});
    registry.AddLayer(base, "base.coastlines", "Coastlines", ltLines, nullptr, {});
    registry.AddLayer(base, "globe.surface", "Surface", ltRaster, nullptr, {});
    registry.AddChild(grid, "base.grid.special", "Special", ltLines, {});
    registry.AddLayerActionAfter(grid, "base.grid.labels", "Labels", ltLabels, nullptr, {});

    // Each layer is followed by its parts and then by the layers added after it. So base.grid
    // brings its part and its labels along, although both were registered after the coastlines and
    // the surface.
    const QStringList unordered{"net.pilots", "base.grid", "base.grid.special", "base.grid.labels",
                                "base.coastlines", "globe.surface"};
    EXPECT_EQ(Keys(registry.DrawingSequence()), unordered) << "registration order, the master left out";
    // The layers named here come first, in this order, and base.grid takes its part and its labels
    // with it. What the list does not name, here net.pilots, follows in registration order.
    registry.SetDrawOrder({"globe.surface", "no.such.layer", "base.coastlines", "base.grid"});
    EXPECT_EQ(Keys(registry.DrawingSequence()),
              (QStringList{"globe.surface", "base.coastlines", "base.grid", "base.grid.special", "base.grid.labels",
                           "net.pilots"}));
    registry.SetDrawOrder({"globe.surface", "base.coastlines", "base.grid"});
    const QStringList withoutMissing = Keys(registry.DrawingSequence());
    registry.SetDrawOrder({"globe.surface", "no.such.layer", "base.coastlines", "base.grid"});
    EXPECT_EQ(Keys(registry.DrawingSequence()), withoutMissing) << "a key that finds nothing changes nothing";
    registry.SetDrawOrder({"net.master", "BASE.GRID"});
    EXPECT_EQ(Keys(registry.DrawingSequence()).first(), QStringLiteral("base.grid"))
        << "a master is never drawn, keys ignore case";
    // Seven layers are registered and the master is left out, even when the drawing order names
    // it. The list must neither lose a layer nor contain one twice.
    EXPECT_EQ(registry.DrawingSequence().size(), 6);
}

TEST(LayerRegistry, MainDrawOrderPutsTheMapLayersLast)
{
    const QStringList keys = MainLayerDrawOrder();
    // Guards the length of the fixed list. A key added or removed there has to be matched here,
    // which makes such a change a deliberate one. ASSERT stops the test, because first and last
    // may not be called on an empty list.
    ASSERT_EQ(keys.size(), 24);
    EXPECT_EQ(keys.first(), QStringLiteral("globe.surface"));
    EXPECT_EQ(keys.last(), QStringLiteral("base.center"));
    TLayerRegistry registry;
    TLayerGroup* group = registry.AddGroup(QStringLiteral("All"));
    // Registered first, so plain registration order would draw it first. It ends up last because
    // the drawing order does not name it, and unnamed layers come after the named ones.
    registry.AddGroupLayer(group, lkMapDataFile, "map.cities", "Cities", ltPoints, {});
    registry.AddLayer(group, "base.center", "Centre", ltLines, nullptr, {});
    registry.AddLayer(group, "base.grid", "Grid", ltLines, nullptr, {});
    registry.AddLayer(group, "globe.surface", "Surface", ltRaster, nullptr, {});
    registry.SetDrawOrder(keys);
    EXPECT_EQ(Keys(registry.DrawingSequence()),
              (QStringList{"globe.surface", "base.grid", "base.center", "map.cities"}));
}

TEST(LayerRegistry, Signatures)
{
    TTestConfig config;
    TLayerRegistry registry;
    TLayerGroup* group = registry.AddGroup(QStringLiteral("G"));
    EXPECT_EQ(registry.Signature(), QString());
    EXPECT_EQ(registry.ColorSignature(), QString());
    TLayer* a = registry.AddLayer(group, "a", "A", ltLines, nullptr, {});
    registry.AddLayer(group, "b", "B", ltLines, nullptr, {})->SetVisible(false);
    TLayer* c = registry.AddLayer(group, "c", "C", ltLines, nullptr, {});
    // One digit for each layer in order of registration, 1 for visible and 0 for hidden. Comparing
    // two such texts tells whether the picture has to be drawn again.
    EXPECT_EQ(registry.Signature(), QStringLiteral("101"));
    EXPECT_EQ(registry.ColorSignature(), QString());
    // Stored before the layer is given its option. Layer a must then report this colour and not
    // its default of 0, while layer c has nothing stored and reports its default.
    config->WriteColor(QStringLiteral("Global"), QStringLiteral("TestColorA"), 0xFF0080FF);
    a->SetColorOption(QStringLiteral("TestColorA"), 0, {});
    c->SetColorOption(QStringLiteral("TestColorC"), 0x12345678, {});
    // Eight hexadecimal digits and a comma for each layer that has a colour option. Layer b has
    // none and leaves no gap, so the text does not tell which layers the colours belong to.
    EXPECT_EQ(registry.ColorSignature(), QStringLiteral("FF0080FF,12345678,"));
    a->SetMainColor(0xFF000001);
    EXPECT_EQ(registry.ColorSignature(), QStringLiteral("FF000001,12345678,"));
}

// ---------------------------------------------------------------------------
// Colours, fonts and choices

TEST(LayerStyle, ColorOption)
{
    TTestConfig config;
    TCountedRegistry r;
    TLayer* layer = r.Registry.AddLayer(r.Registry.AddGroup(QStringLiteral("G")), "base.coastlines", "Coastlines",
                                        ltLines, nullptr, {});
    const QString option = QStringLiteral("CoastlineColorPolar");
    const TColor builtIn = config->ReadDefaultColor(QStringLiteral("Global"), option, 0);
    // ASSERT, because 0 is also what the read returns for an option it does not find. The
    // comparisons below would then no longer tell the built-in default from a missing one.
    ASSERT_NE(builtIn, TColor(0)) << "the built-in default has the option";
    // The colour passed here differs from the built-in one on purpose. The checks that follow show
    // that the built-in configuration wins, and that the layer's own value is a fallback for
    // options missing there.
    layer->SetColorOption(option, 0xFF010203, QStringLiteral("The colour near the poles"));
    EXPECT_TRUE(layer->HasColor());
    EXPECT_EQ(layer->MainColor(), builtIn);
    EXPECT_EQ(layer->DefaultColor(), builtIn);
    EXPECT_TRUE(layer->ColorIsDefault());
    EXPECT_TRUE(layer->StyleIsDefault());

    layer->SetMainColor(builtIn);
    EXPECT_TRUE(r.Events.isEmpty()) << "the same colour writes nothing";
    // The colour is written to the configuration at once, without SaveToConfig. The colour event
    // comes before the general change event, and both fire once.
    layer->SetMainColor(0xFF0000FF);
    EXPECT_EQ(r.Events, (QStringList{"color", "change"}));
    EXPECT_EQ(config.Raw(QStringLiteral("Global"), option), ColorToConfigText(0xFF0000FF));
    EXPECT_FALSE(layer->ColorIsDefault());
    EXPECT_FALSE(layer->StyleIsDefault());

    r.Events.clear();
    // A reset is a change like any other and fires the same pair of events, but just when there is
    // something to reset: the second call stays silent.
    layer->ResetStyle();
    EXPECT_EQ(layer->MainColor(), builtIn);
    EXPECT_EQ(r.Events, (QStringList{"color", "change"}));
    r.Events.clear();
    layer->ResetStyle();
    EXPECT_TRUE(r.Events.isEmpty()) << "nothing to reset";

    // An option that the built-in default lacks: the layer's default.
    TLayer* other = r.Registry.AddLayer(r.Registry.Groups(0), "other", "Other", ltLines, nullptr, {});
    other->SetColorOption(QStringLiteral("NoSuchColorOption"), 0xFF112233, {});
    EXPECT_EQ(other->MainColor(), TColor(0xFF112233));
    EXPECT_EQ(other->DefaultColor(), TColor(0xFF112233));
    EXPECT_FALSE(config.Has(QStringLiteral("Global"), QStringLiteral("NoSuchColorOption")))
        << "reading does not add the option";
}

TEST(LayerStyle, FontOption)
{
    TTestConfig config;
    TCountedRegistry r;
    const QString key = QStringLiteral("map.aviation.airports.names");
    TLayer* layer = r.Registry.AddLayer(r.Registry.AddGroup(QStringLiteral("G")), key, "Names", ltLabels, nullptr, {});
    EXPECT_EQ(layer->MainFont(), TMapFont{}) << "no font: the empty default";
    // The font passed is the layer's fallback. The built-in configuration names a font for this
    // key, so DefaultFont answers with that one instead.
    layer->SetFontOption(DefaultMapFont);
    EXPECT_TRUE(layer->HasFont());
    const TMapFont configured{QStringLiteral("Lucida Console"), 13.5, true, false};
    EXPECT_EQ(layer->DefaultFont(), configured) << "the built-in configuration's font of the key";
    EXPECT_EQ(layer->MainFont(), configured);
    EXPECT_TRUE(layer->FontIsDefault());

    const TMapFont arial{QStringLiteral("Arial"), 9.5, false, true};
    layer->SetMainFont(arial);
    // The stored form is name, size and styles, separated by semicolons. The font here is not bold
    // but italic, so one style word follows the size.
    EXPECT_EQ(config.Raw(QStringLiteral("LayerFonts"), key), QStringLiteral("Arial;9.5;italic"));
    EXPECT_EQ(layer->MainFont(), arial);
    EXPECT_EQ(r.Events, (QStringList{"color", "change"}));
    r.Events.clear();
    layer->SetMainFont(arial);
    EXPECT_TRUE(r.Events.isEmpty());

    // Two different defaults meet here. The font equal to DefaultMapFont is stored as an empty
    // text, and an empty text reads back as that font. The layer's default is the configured
    // Lucida Console, so the layer now counts as changed.
    layer->SetMainFont(DefaultMapFont);
    EXPECT_EQ(config.Raw(QStringLiteral("LayerFonts"), key), QString()) << "the built-in default is stored empty";
    EXPECT_EQ(layer->MainFont(), DefaultMapFont);
    EXPECT_FALSE(layer->FontIsDefault());
    layer->ResetMainFont();
    EXPECT_EQ(layer->MainFont(), configured);

    // Written past the layer, as an edited configuration would have it. A text that cannot be read
    // as a font falls back to DefaultMapFont, not to the font configured for the key.
    config->WriteString(QStringLiteral("LayerFonts"), key, QStringLiteral("no font at all"));
    EXPECT_EQ(layer->MainFont(), DefaultMapFont) << "an invalid text leaves the built-in default";
    // A key that the built-in configuration does not name.
    TLayer* plain = r.Registry.AddLayer(r.Registry.Groups(0), "map.plain", "Plain", ltLabels, nullptr, {});
    plain->SetFontOption(ArialBoldMapFont);
    EXPECT_EQ(plain->DefaultFont(), ArialBoldMapFont);
    EXPECT_TRUE(plain->FontIsDefault());
    r.Events.clear();
    TLayer* none = r.Registry.AddLayer(r.Registry.Groups(0), "map.none", "None", ltLabels, nullptr, {});
    none->SetMainFont(arial);
    EXPECT_TRUE(r.Events.isEmpty()) << "a layer without a font ignores fonts";
}

TEST(LayerStyle, ChoiceOption)
{
    TTestConfig config;
    TCountedRegistry r;
    TLayer* layer = r.Registry.AddLayer(r.Registry.AddGroup(QStringLiteral("G")), "map.style", "Style", ltLines,
                                        nullptr, {});
    const QString option = QStringLiteral("TestMapStyle");
    EXPECT_EQ(layer->ChoiceIndex(), 0);
    // Two captions but one value. The option is refused as a whole, since a choice without a value
    // could not be stored.
    layer->SetChoiceOption(option, QStringLiteral("Style"), {"Standard", "Dark"}, {"std"});
    EXPECT_FALSE(layer->HasChoice()) << "as many values as captions are needed";
    layer->SetChoiceOption(option, QStringLiteral("Style"), {"Standard", "Dark", "Light"}, {"std", "dark", "light"});
    ASSERT_TRUE(layer->HasChoice());
    EXPECT_EQ(layer->ChoiceIndex(), 0);

    struct Case
    {
        const char* Stored;
        int Index;
    };
    // Stored values are compared without blanks around them and without regard to case, so " LIGHT
    // " finds index 2. An unknown or empty value gives choice 0, so a value from elsewhere can
    // never lead to an index outside the list.
    for (const Case& c : {Case{"dark", 1}, Case{" LIGHT ", 2}, Case{"std", 0}, Case{"other", 0}, Case{"", 0}})
    {
        config->WriteString(QStringLiteral("Global"), option, QString::fromLatin1(c.Stored));
        EXPECT_EQ(layer->ChoiceIndex(), c.Index) << c.Stored;
    }
    layer->SetChoiceIndex(2);
    EXPECT_EQ(config.Raw(QStringLiteral("Global"), option), QStringLiteral("light"));
    // These are the first events of the test. The texts written straight to the configuration
    // above fired none, since the registry is told of changes made through the layer and does not
    // watch the options.
    EXPECT_EQ(r.Events, (QStringList{"color", "change"}));
    r.Events.clear();
    // Index 2 is the present choice, and 3 and -1 lie outside the valid 0 to 2. None of the three
    // may write or fire, and the last two are ignored without an error.
    layer->SetChoiceIndex(2);
    layer->SetChoiceIndex(3);
    layer->SetChoiceIndex(-1);
    EXPECT_TRUE(r.Events.isEmpty());
    EXPECT_FALSE(layer->StyleIsDefault());
    // Index 0 stands for the default. With an empty option the layer follows whatever value is
    // first in the list, and the option reads the same as one that was never set.
    layer->SetChoiceIndex(0);
    EXPECT_EQ(config.Raw(QStringLiteral("Global"), option), QString()) << "choice 0 is stored empty";
    layer->SetChoiceIndex(1);
    r.Events.clear();
    layer->ResetStyle();
    EXPECT_EQ(layer->ChoiceIndex(), 0);
    EXPECT_EQ(r.Events, (QStringList{"color", "change"}));
}

TEST(LayerStyle, NoConfigurationReadsDefaults)
{
    // Config is global, so it is put back at the end. Use EXPECT and not ASSERT in between: a test
    // that returns early would leave the null pointer for the tests after it.
    TConfig* saved = Config;
    Config = nullptr;
    TLayerRegistry registry;
    TLayer* layer = registry.AddLayer(registry.AddGroup(QStringLiteral("G")), "map.aviation.airports.names", "N",
                                      ltLabels, nullptr, {});
    layer->SetColorOption(QStringLiteral("CoastlineColorPolar"), 7, {});
    layer->SetFontOption(DefaultMapFont);
    // Without a configuration the present colour is the value given to SetColorOption, while
    // DefaultColor still finds the built-in one. The two can therefore differ here although the
    // user changed nothing.
    EXPECT_EQ(layer->MainColor(), TColor(7));
    EXPECT_NE(layer->DefaultColor(), TColor(7)) << "the built-in default is still read";
    EXPECT_EQ(layer->MainFont(), DefaultMapFont);
    // This call and the two after it have nothing to write to or read from. They must return
    // quietly instead of using the null pointer, and reaching the next check is the proof.
    layer->SetMainColor(9);
    registry.SaveToConfig();
    registry.LoadFromConfig();
    EXPECT_EQ(TLayerRegistry::ToolbarListText(), QStringLiteral("map.cities"));
    Config = saved;
}

// ---------------------------------------------------------------------------
// The owner's hooks

TEST(LayerRegistry, ZoomSourceUnloadMoveAndEditHooks)
{
    TLayerRegistry registry;
    EXPECT_EQ(registry.CurrentZoomLevel(), 0);
    double zoom = 6.5;
    registry.SetZoomLevelSource([&] { return zoom; });
    EXPECT_EQ(registry.CurrentZoomLevel(), 6.5);

    TLayerGroup* files = registry.AddGroup(QStringLiteral("Files"));
    TLayer* file = registry.AddGroupLayer(files, lkMapDataFile, "map.roads", "Roads", ltLines, {});
    TLayer* part = registry.AddChild(file, "map.roads.names", "Names", ltLabels, {});
    TLayer* other = registry.AddGroupLayer(files, lkMapDataFile, "map.rivers", "Rivers", ltLines, {});
    TLayer* lines = registry.AddGroupLayer(files, lkLineFile, "map.lines", "Lines", ltLines, {});
    TLayer* builtIn = registry.AddLayer(files, "base.grid", "Grid", ltLines, nullptr, {});
    file->SetOpenedFile(QStringLiteral("/maps/roads.mapdata"));
    other->SetOpenedFile(QStringLiteral("/maps/rivers.mapdata"));
    lines->SetOpenedFile(QStringLiteral("/maps/lines.dat"));

    QStringList unloaded;
    EXPECT_FALSE(registry.CanUnload(part)) << "without OnUnload";
    // Nothing is listening yet, so the request is dropped. It is not kept for later either: the
    // list checked below has one entry, from the call made after the hook was set.
    registry.Unload(part);
    registry.SetOnUnload([&](const QString& AFile) { unloaded << AFile; });
    EXPECT_TRUE(registry.CanUnload(part));
    EXPECT_FALSE(registry.CanUnload(builtIn));
    EXPECT_FALSE(registry.CanUnload(nullptr));
    // The part has no file of its own, so the hook receives the one of its parent. The owner is
    // given a file name and not a layer, since one file may stand for several layers.
    registry.Unload(part);
    registry.Unload(builtIn);
    EXPECT_EQ(unloaded, QStringList{"/maps/roads.mapdata"});

    QList<QPair<TLayer*, TLayer*>> moves;
    EXPECT_FALSE(registry.CanMoveLayer(file, other)) << "without OnMoveLayer";
    registry.SetOnMoveLayer([&](TLayer* ALayer, TLayer* ATarget) { moves.append(qMakePair(ALayer, ATarget)); });
    EXPECT_EQ(registry.MovableOf(part), file);
    EXPECT_EQ(registry.MovableOf(builtIn), nullptr);
    EXPECT_EQ(registry.MovableOf(nullptr), nullptr);
    EXPECT_TRUE(registry.CanMoveLayer(file, other));
    // A null target asks whether the layer can be moved at all. It needs another layer to change
    // places with: this file has the rivers, while the data set set3 further down has no partner
    // and gives false.
    EXPECT_TRUE(registry.CanMoveLayer(file, nullptr));
    EXPECT_FALSE(registry.CanMoveLayer(part, other)) << "a part is dragged with its file";
    EXPECT_FALSE(registry.CanMoveLayer(file, part)) << "onto its own file";
    EXPECT_FALSE(registry.CanMoveLayer(file, lines)) << "another kind";
    EXPECT_FALSE(registry.CanMoveLayer(file, builtIn));
    // Three requests, one move. The first is passed on, with the part replaced by the layer of its
    // file. The second has no target and does nothing, although CanMoveLayer allows it. The third
    // is refused because the kinds differ.
    registry.MoveLayer(other, part);
    registry.MoveLayer(file, nullptr);
    registry.MoveLayer(file, lines);
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves[0].first, other);
    EXPECT_EQ(moves[0].second, file) << "the target's movable layer";

    // Data sets move among sets of exactly the same zoom range.
    TLayer* coast = registry.AddLayer(registry.AddGroup(QStringLiteral("Base")), "base.coastlines", "Coastlines",
                                      ltLines, nullptr, {});
    TLayer* set1 = registry.AddChildBefore(coast, nullptr, lkDataSet, "base.coastlines.data.1", "1", ltLines, {});
    TLayer* set2 = registry.AddChildBefore(coast, nullptr, lkDataSet, "base.coastlines.data.2", "2", ltLines, {});
    TLayer* set3 = registry.AddChildBefore(coast, nullptr, lkDataSet, "base.coastlines.data.3", "3", ltLines, {});
    // The sets are parts of the coastlines, yet each can be moved by itself, unlike the part of a
    // file. The first two share the range -25 to 7 and may change places; the third covers 8 to
    // 100 and may not join them.
    set1->SetDefaultZoomRange(-25, 7, true, {});
    set2->SetDefaultZoomRange(-25, 7, true, {});
    set3->SetDefaultZoomRange(8, 100, true, {});
    EXPECT_EQ(registry.MovableOf(set1), set1);
    EXPECT_TRUE(registry.CanMoveLayer(set1, set2));
    EXPECT_FALSE(registry.CanMoveLayer(set1, set3));
    EXPECT_TRUE(registry.CanMoveLayer(set1, nullptr));
    EXPECT_FALSE(registry.CanMoveLayer(set3, nullptr)) << "no other set of its range";
    EXPECT_FALSE(registry.CanMoveLayer(set1, set1));
    moves.clear();
    registry.MoveLayer(set2, set1);
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves[0].second, set1);

    TLayer* edited = nullptr;
    EXPECT_FALSE(registry.EditPointsAvailable());
    registry.SetOnEditPoints([&](TLayer* ALayer) { edited = ALayer; });
    EXPECT_FALSE(registry.CanEditPoints(file)) << "both callbacks are needed";
    registry.SetCanEditPointsFunc([&](TLayer* ALayer) { return ALayer->Kind() == lkLineFile; });
    EXPECT_TRUE(registry.EditPointsAvailable());
    // The callback set above uses the layer without testing it, so the registry has to answer for
    // a null pointer before it calls.
    EXPECT_FALSE(registry.CanEditPoints(nullptr));
    // EditPoints asks the same question as CanEditPoints. This layer is not a line file, so the
    // request stops in the registry and the hook is not called.
    registry.EditPoints(file);
    EXPECT_EQ(edited, nullptr);
    registry.EditPoints(lines);
    EXPECT_EQ(edited, lines);

    bool asked = false;
    registry.SetLayerCommandsFunc([&](TLayer*) {
        asked = true;
        return QList<TLayerCommand>{{QStringLiteral("-"), true, nullptr}};
    });
    // The registry hands the function back and the caller runs it, so the commands are made when
    // they are asked for and can depend on the layer.
    EXPECT_EQ(registry.LayerCommandsFunc()(file).size(), 1);
    EXPECT_TRUE(asked);
}

TEST(LayerRegistry, UnloadQueuedByTheOwnerRemovesLaterAndSafely)
{
    // The owner closes a file after the current event has returned, so the
    // layer that asked stays valid while the caller still uses it.
    TLayerRegistry registry;
    TLayerGroup* files = registry.AddGroup(QStringLiteral("Files"));
    TLayer* file = registry.AddGroupLayer(files, lkAreaFile, "map.areas", "Areas", ltPolygons, {});
    TLayer* part = registry.AddChild(file, "map.areas.names", "Names", ltLabels, {});
    file->SetOpenedFile(QStringLiteral("/maps/areas.json"));
    QStringList closed;
    // The context of the timer: when it is destroyed, a timer still waiting is dropped. It is
    // declared after the registry and the list, so it goes first, and the queued code cannot run
    // with references to dead objects.
    QObject owner;
    registry.SetOnUnload([&](const QString& AFile) {
        // The file name is captured by value because the reference passed to the hook may be gone
        // when the timer fires. The delay of 0 means the next turn of the event loop, after the
        // current call has returned.
        QTimer::singleShot(0, &owner, [&, AFile] {
            closed << AFile;
            registry.RemoveLayersOfKind(lkAreaFile);
        });
    });
    registry.Unload(part);
    EXPECT_EQ(part->Name(), QStringLiteral("Names")) << "still there after the request";
    EXPECT_EQ(registry.LayerCount(), 2);
    // Runs the waiting timer. After this the pointers file and part are no longer valid, which is
    // why the checks below use the registry and not the layers.
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, QStringList{"/maps/areas.json"});
    EXPECT_EQ(registry.LayerCount(), 0);
}

// ---------------------------------------------------------------------------
// The configuration

TEST(LayerConfig, MergeLayerKeyList)
{
    struct Case
    {
        const char* Stored;
        QStringList All;
        QStringList Chosen;
        const char* Result;
    };
    // All holds the registered keys and Chosen those now switched on. Stored keys that are not
    // registered stay, registered ones stay just when chosen, and the chosen ones follow the order
    // of Chosen. With "x,b,y" and b and n chosen, x and y are kept and the new n goes behind b:
    // "x,b,n,y". Doubles and empty entries are dropped, and a key takes the spelling of the
    // registered one.
    const Case cases[] = {
        {"map.x,map.cities", {"map.cities", "base.grid"}, {"base.grid"}, "base.grid,map.x"},
        {"a,b,c", {"a", "b", "c", "d"}, {"d", "b"}, "d,b"},
        {"x,b,y", {"b", "n"}, {"b", "n"}, "x,b,n,y"},
        {"MAP.CITIES", {"map.cities"}, {"map.cities"}, "map.cities"},
        {" a , a,A,, b", {"a"}, {"a"}, "a,b"},
        {"", {"a", "b"}, {"b", "a"}, "b,a"},
        {"keep.me", {"a"}, {}, "keep.me"},
        {"\"odd key\",a", {"a"}, {}, "\"odd key\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TLayerRegistry::MergeLayerKeyList(QString::fromLatin1(c.Stored), c.All, c.Chosen),
                  QString::fromLatin1(c.Result))
            << c.Stored;
}

namespace {

// The built-in layers of a small map, as the main window might build them.
struct TSmallMap
{
    // The registry owns the layers that the pointers below refer to. They stay valid as long as
    // the struct does, since none of the tests that use it removes a layer.
    TCountedRegistry R;
    TLayer* Cities;
    TLayer* Countries;
    TLayer* CountryNames;
    TLayer* Grid;
    TLayer* Special;
    TLayer* Pilots;
    TLayer* DataSet;
    bool PilotsShown = true;

    // The callbacks of the pilots layer capture this, so the struct must not be moved after it was
    // built.
    TSmallMap()
    {
        TLayerRegistry& registry = R.Registry;
        TLayerGroup* map = registry.AddGroup(QStringLiteral("Map"));
        TLayerGroup* base = registry.AddGroup(QStringLiteral("Base"));
        Cities = registry.AddGroupLayer(map, lkMapDataFile, "map.cities", "Cities", ltPoints, {});
        Countries = registry.AddGroupLayer(map, lkMapDataFile, "map.natural-earth-countries", "Countries",
                                           ltPolygons, {});
        // Both factors are 0, which means no limit, so the part starts with -25 to 100. Adding it
        // also makes the range of the countries read-only. The same happens to the grid with its
        // special lines.
        CountryNames = registry.AddPart(Countries, "map.natural-earth-countries.names", "Names", ltLabels, {}, 0, 0);
        Grid = registry.AddLayer(base, "base.grid", "Grid", ltLines, nullptr, {});
        Special = registry.AddPart(Grid, "base.grid.special", "Special lines", ltLines, {}, 0, 0);
        Pilots = registry.AddLayerBound(base, lkUser, "net.pilots", "Pilots", ltLive, [this] { return PilotsShown; },
                                        [this](bool AValue) { PilotsShown = AValue; }, {}, {});
        // The inner call adds the coastlines first, as the parent of the data set. The set is here
        // for the rule that such a layer can never be pinned.
        DataSet = registry.AddChildBefore(registry.AddLayer(base, "base.coastlines", "Coastlines", ltLines, nullptr,
                                                            {}),
                                          nullptr, lkDataSet, "base.coastlines.data.1", "Set 1", ltLines, {});
    }
};

} // namespace

TEST(LayerConfig, LoadsTheBuiltInDefaults)
{
    TTestConfig config;
    TSmallMap m;
    // Needed before loading: without layer buttons the toolbar list is not read, and the cities
    // would stay off the toolbar.
    m.R.Registry.SetLayerButtons(true);
    m.R.Registry.LoadFromConfig();
    EXPECT_TRUE(m.Cities->Pinned());
    EXPECT_TRUE(m.Countries->Pinned());
    EXPECT_FALSE(m.Grid->Pinned());
    EXPECT_TRUE(m.Cities->OnToolbar());
    EXPECT_FALSE(m.Countries->OnToolbar());
    EXPECT_FALSE(m.CountryNames->Visible()) << "the built-in default hides that part";
    EXPECT_TRUE(m.Countries->Visible());
    // Loading touches several layers but reports once for each sort of change, after the work, so
    // that a listener does not rebuild its view for every layer.
    EXPECT_EQ(m.R.Events, (QStringList{"toolbar", "change"}));
    EXPECT_FALSE(config.Has(QStringLiteral("Layers"), QStringLiteral("base.grid"))) << "reads add no options";
}

TEST(LayerConfig, LoadsStoredSettings)
{
    TTestConfig config(QByteArrayLiteral(
        "<Config><Options Name=\"Layers\">"
        "<Option Name=\"Pinned\" Type=\"String\" Value=\"BASE.GRID, base.coastlines.data.1,unknown\"/>"
        "<Option Name=\"Toolbar\" Type=\"String\" Value=\"\"/>"
        "<Option Name=\"base.grid\" Type=\"Boolean\" Value=\"0\"/>"
        "<Option Name=\"net.pilots\" Type=\"Boolean\" Value=\"0\"/>"
        "<Option Name=\"map.cities\" Type=\"Boolean\" Value=\"maybe\"/>"
        "<Option Name=\"map.cities.Zoom\" Type=\"String\" Value=\"3,5|max\"/>"
        "<Option Name=\"base.grid.special.Zoom\" Type=\"String\" Value=\"9|2\"/>"
        "<Option Name=\"map.natural-earth-countries.names.Zoom\" Type=\"String\" Value=\"1|2|3\"/>"
        "<Option Name=\"base.grid.Zoom\" Type=\"String\" Value=\"1|5\"/>"
        "</Options></Config>"));
    TSmallMap m;
    // Puts the layer on the toolbar first, so that the check below proves that loading takes it
    // off. Otherwise it would pass even if the list were not read at all. The event of this call
    // is then cleared.
    m.Cities->SetOnToolbar(true);
    m.R.Events.clear();
    m.R.Registry.SetLayerButtons(true);
    m.R.Registry.LoadFromConfig();
    EXPECT_TRUE(m.Grid->Pinned()) << "keys ignore case";
    EXPECT_FALSE(m.DataSet->Pinned()) << "a data set cannot be pinned";
    EXPECT_FALSE(m.Cities->OnToolbar()) << "an empty stored toolbar list is not the default";
    EXPECT_FALSE(m.Grid->Visible());
    EXPECT_TRUE(m.PilotsShown) << "layers switched from outside are not persisted";
    EXPECT_TRUE(m.Cities->Visible()) << "an invalid Boolean reads as the present value";
    // The two sides of the stored text are read like typed zoom levels, so a decimal comma and the
    // word "max" are accepted.
    EXPECT_DOUBLE_EQ(m.Cities->ZoomMin(), 3.5);
    EXPECT_EQ(m.Cities->ZoomMax(), 100);
    EXPECT_EQ(m.Special->ZoomMin(), 9) << "taken as stored, without an order test";
    EXPECT_EQ(m.Special->ZoomMax(), 2);
    EXPECT_EQ(m.CountryNames->ZoomMin(), -25) << "three pieces are ignored";
    EXPECT_EQ(m.Grid->ZoomMax(), 100) << "a parent's read-only range is not read";
    EXPECT_EQ(m.R.Events, (QStringList{"toolbar", "change"})) << "no event for zoom ranges";
}

TEST(LayerConfig, SavesAndReadsBack)
{
    TTestConfig config(QByteArrayLiteral(
        "<Config><Options Name=\"Layers\">"
        "<Option Name=\"Pinned\" Type=\"String\" Value=\"map.gone,map.cities\"/>"
        "<Option Name=\"base.grid.special.Zoom\" Type=\"String\" Value=\"1|2\"/>"
        "<Option Name=\"Pane\" Type=\"Boolean\" Value=\"-1\"/>"
        "</Options></Config>"));
    {
        TSmallMap m;
        m.R.Registry.SetLayerButtons(true);
        m.R.Registry.LoadFromConfig();
        EXPECT_EQ(m.Special->ZoomMax(), 2);
        // This range has a stored option, "1|2". Saving has to neutralise it, or the old range
        // would come back with the next load.
        m.Special->ResetZoomRange();
        m.CountryNames->SetZoomRange(-25, 7);
        m.Cities->SetPinned(false);
        m.Grid->SetPinned(true);
        m.Grid->SetOnToolbar(true);
        // Has no effect: the key of the data set does not show up in the saved list below.
        m.DataSet->SetPinned(true);
        m.Countries->SetVisible(false);
        // Pins, toolbar, visibility and zoom ranges reach the configuration with this call.
        // Colours, fonts and choices are different, as they are written the moment they are set.
        m.R.Registry.SaveToConfig();
    }
    // The stored list was "map.gone,map.cities". The cities are registered and no longer pinned,
    // so they are dropped, while map.gone may belong to a file that is not loaded now and is kept
    // for it.
    EXPECT_EQ(config.Raw("Layers", "Pinned"), QStringLiteral("base.grid,map.gone"))
        << "the unregistered key stays, the unpinned one goes, the new one comes first";
    EXPECT_EQ(config.Raw("Layers", "Toolbar"), QStringLiteral("map.cities,base.grid"))
        << "map.cities came from the built-in default list";
    EXPECT_EQ(config.Raw("Layers", "map.natural-earth-countries"), QStringLiteral("0"));
    EXPECT_EQ(config.Raw("Layers", "base.grid"), QStringLiteral("-1"));
    EXPECT_FALSE(config.Has("Layers", "net.pilots")) << "not persisted";
    // Limits are written as zoom level texts, so -25 becomes "min" and 7 stays a plain number.
    EXPECT_EQ(config.Raw("Layers", "map.natural-earth-countries.names.Zoom"), QStringLiteral("min|7"));
    EXPECT_TRUE(config.Has("Layers", "base.grid.special.Zoom"));
    EXPECT_EQ(config.Raw("Layers", "base.grid.special.Zoom"), QString()) << "a default range empties its option";
    EXPECT_FALSE(config.Has("Layers", "map.cities.Zoom")) << "a default range adds no option";
    EXPECT_FALSE(config.Has("Layers", "base.grid.Zoom")) << "a read-only range is not written";
    EXPECT_EQ(config.Raw("Layers", "Pane"), QStringLiteral("-1")) << "the pane's own options stay";

    // A fresh map has none of the settings made above, so whatever differs from its defaults must
    // have come through the configuration.
    TSmallMap again;
    again.R.Registry.SetLayerButtons(true);
    again.R.Registry.LoadFromConfig();
    EXPECT_TRUE(again.Grid->Pinned());
    EXPECT_TRUE(again.Grid->OnToolbar());
    EXPECT_FALSE(again.Cities->Pinned());
    EXPECT_FALSE(again.Countries->Visible());
    EXPECT_EQ(again.CountryNames->ZoomMax(), 7);
    // The option is present but empty, and that reads as no stored range.
    EXPECT_TRUE(again.Special->ZoomIsDefault());
}

TEST(LayerConfig, ToolbarListIsKeptOnlyWithLayerButtons)
{
    TTestConfig config(QByteArrayLiteral("<Config><Options Name=\"Layers\"/></Config>"));
    EXPECT_EQ(TLayerRegistry::ToolbarListText(), QStringLiteral("map.cities")) << "no option: the built-in default";
    TSmallMap m;
    // Layer buttons are off in a new registry. The default list names the cities, but it is not
    // applied, and no toolbar event is fired.
    m.R.Registry.LoadFromConfig();
    EXPECT_FALSE(m.Cities->OnToolbar());
    EXPECT_EQ(m.R.Count("toolbar"), 0);
    m.Grid->SetOnToolbar(true);
    m.R.Registry.SaveToConfig();
    EXPECT_FALSE(config.Has("Layers", "Toolbar"));
    m.R.Registry.SetLayerButtons(true);
    // No list is stored, so the built-in "map.cities" is the one merged with the present choice,
    // which is the grid alone.
    m.R.Registry.SaveToConfig();
    EXPECT_EQ(config.Raw("Layers", "Toolbar"), QStringLiteral("base.grid"))
        << "map.cities is registered and not chosen, so it goes";
}

TEST(LayerConfig, ForgetPin)
{
    TTestConfig config(QByteArrayLiteral(
        "<Config><Options Name=\"Layers\">"
        "<Option Name=\"Pinned\" Type=\"String\" Value=\"map.old, MAP.OLD,base.grid,map.cities\"/>"
        "<Option Name=\"Toolbar\" Type=\"String\" Value=\"map.old,map.cities\"/>"
        "</Options></Config>"));
    TSmallMap m;
    m.R.Registry.SetLayerButtons(true);
    m.R.Registry.LoadFromConfig();
    m.R.Events.clear();
    // Both spellings of the key are removed, since keys are compared without case. The lists are
    // written at once, with no call of SaveToConfig.
    m.R.Registry.ForgetPin(QStringLiteral("map.old"));
    EXPECT_EQ(config.Raw("Layers", "Pinned"), QStringLiteral("base.grid,map.cities")) << "a key no layer has";
    EXPECT_EQ(config.Raw("Layers", "Toolbar"), QStringLiteral("map.cities"));
    EXPECT_TRUE(m.R.Events.isEmpty());
    // ASSERT, because the toolbar event expected below can fire just when the layer was on the
    // toolbar before.
    ASSERT_TRUE(m.Cities->OnToolbar());
    m.R.Registry.ForgetPin(QStringLiteral("map.cities"));
    EXPECT_FALSE(m.Cities->Pinned());
    EXPECT_FALSE(m.Cities->OnToolbar());
    // One event for leaving the toolbar. The lost pin fires none, so a view that shows pins has to
    // be refreshed by the caller.
    EXPECT_EQ(m.R.Events, QStringList{"toolbar"});
    EXPECT_EQ(config.Raw("Layers", "Pinned"), QStringLiteral("base.grid"));
    EXPECT_EQ(config.Raw("Layers", "Toolbar"), QString());
    // Saving merges the flags of the layers into the stored list. If ForgetPin had cleaned the
    // list and left the flag on the layer, this call would bring the key back.
    m.R.Registry.SaveToConfig();
    EXPECT_EQ(config.Raw("Layers", "Pinned"), QStringLiteral("base.grid"));
}
