// The configurable grid: the sets read from and written to "GridLines", the
// parts' own styles and the defaults of the Global grid options, the layers
// of the sets registered anew at every change of the list with their states
// kept, the older fixed sets carried over, and the array for the map.
#include "mapdata/UGridLines.h"

#include "mapdata/ULayers.h"

#include "foundation/UConfigColors.h"

#include "MapDataTestConfig.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each item reads "id kind spacing from to", with "min" and "max" for the ends of the zoom range
// and levels rounded to six decimals. The sets come in pairs of parallels and meridians, and each
// pair begins at the level where the coarser one ends.
const QString DefaultSetsText = QStringLiteral(
    "1 parallels 10 min 10.318851; 2 meridians 10 min 10.318851; 3 parallels 5 10.318851 13.425135; "
    "4 meridians 5 10.318851 13.425135; 5 parallels 1 13.425135 max; 6 meridians 1 13.425135 max");

QByteArray ConfigWith(const QByteArray& ASections)
{
    return "<Config>" + ASections + "</Config>";
}

// AValue is not escaped, so it must hold no quote, ampersand or angle bracket, or the config would
// no longer be valid XML.
QByteArray Option(const char* AName, const QString& AValue)
{
    return QByteArray("<Option Name=\"") + AName + "\" Type=\"String\" Value=\"" + AValue.toUtf8() + "\"/>";
}

QByteArray Section(const char* AName, const QByteArray& AOptions)
{
    return QByteArray("<Options Name=\"") + AName + "\">" + AOptions + "</Options>";
}

// The registry as the main window builds it: the grid layer with its
// special-lines part, and a layer of another kind whose state must survive.
struct TGridFixture
{
    // Declared before Lines and so destroyed after it, because Lines is built on this registry and
    // its layers.
    TLayerRegistry Registry;
    TLayer* Grid;
    TLayer* Special;
    TLayer* Other;
    std::unique_ptr<TGridLines> Lines;
    // Counts the calls of the change callback. The callback captures this, so a fixture must not
    // be copied or moved.
    int Changes = 0;

    // Takes its settings from the current configuration, which is why each test creates its
    // TTestConfig before the fixture.
    TGridFixture()
    {
        TLayerGroup* map = Registry.AddGroup(QStringLiteral("Map"));
        Other = Registry.AddGroupLayer(map, lkBuiltIn, QStringLiteral("base.countries"), QStringLiteral("Countries"),
                                       ltLines, QString());
        Grid = Registry.AddGroupLayer(map, lkBuiltIn, QStringLiteral("base.grid"), QStringLiteral("Grid"), ltLines,
                                      QString());
        Special = Registry.AddChild(Grid, QStringLiteral("base.grid.special"), QStringLiteral("Special Lines"),
                                    ltLines, QString());
        Lines = std::make_unique<TGridLines>(Registry, Grid, Special, Special);
        // Set after construction, so whatever the constructor does to build the sets is not
        // counted.
        Lines->SetOnChange([this]() { ++Changes; });
        // Comes last, once the layers of the sets and the special lines are registered, so that
        // one load covers them too.
        Registry.LoadFromConfig();
    }
    // Keys in list order, which need not be the order of the ids once a copy has been put in the
    // middle.
    QStringList SetKeys() const
    {
        QStringList keys;
        for (int i = 0; i < Lines->SetCount(); ++i)
            keys << Lines->Sets(i)->Key();
        return keys;
    }
    // Finds a set by id, not by position, and gives nullptr when there is none. It searches anew
    // on every call, so a test need not hold a part across a change of the list.
    TGridPart* Set(int AId) const
    {
        for (int i = 0; i < Lines->SetCount(); ++i)
            if (Lines->Sets(i)->Id() == AId)
                return Lines->Sets(i);
        return nullptr;
    }
};

} // namespace

TEST(GridLines, WithoutSetsMakesTheSixDefaultSetsAndWritesThemInTheListForm)
{
    TTestConfig config;
    TGridFixture f;
    ASSERT_EQ(f.Lines->SetCount(), 6);
    EXPECT_TRUE(f.Lines->SetsAreDefault());
    // The limits are zoom factors turned into levels: factor 10 is level 10.318851 and factor 20
    // is 13.425135, so doubling the factor adds about 3.106. They are compared here unrounded.
    const double ten = ZoomLevelOfFactor(10), twenty = ZoomLevelOfFactor(20);
    const struct
    {
        TGridLineKind Kind;
        double Spacing, From, To;
        const char* Name;
    } expected[6] = {{gkParallels, 10, LayerZoomMin, ten, "Parallels Every 10 Degrees"},
                     {gkMeridians, 10, LayerZoomMin, ten, "Meridians Every 10 Degrees"},
                     {gkParallels, 5, ten, twenty, "Parallels Every 5 Degrees"},
                     {gkMeridians, 5, ten, twenty, "Meridians Every 5 Degrees"},
                     {gkParallels, 1, twenty, LayerZoomMax, "Parallels Every Degree"},
                     {gkMeridians, 1, twenty, LayerZoomMax, "Meridians Every Degree"}};
    for (int i = 0; i < 6; ++i)
    {
        const TGridPart* set = f.Lines->Sets(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(set->Id(), i + 1);
        EXPECT_EQ(set->Kind(), expected[i].Kind);
        EXPECT_EQ(set->Spacing(), expected[i].Spacing);
        ASSERT_NE(set->Layer(), nullptr);
        // The key is built from the id, not from kind or spacing, so a set can be redefined and
        // still find its saved state.
        EXPECT_EQ(set->Layer()->Key(), QStringLiteral("base.grid.set%1").arg(i + 1));
        EXPECT_EQ(set->Layer()->Name(), QLatin1String(expected[i].Name));
        EXPECT_EQ(set->Layer()->Kind(), lkGridLines);
        // The set's range serves as the default range of its layer; the user's own range is kept
        // apart from it by the layer.
        EXPECT_DOUBLE_EQ(set->Layer()->ZoomDefaultMin(), expected[i].From);
        EXPECT_DOUBLE_EQ(set->Layer()->ZoomDefaultMax(), expected[i].To);
        EXPECT_EQ(TGridLines::PartOf(set->Layer()), set);
        EXPECT_EQ(set->Layer()->Parent(), f.Grid);
    }
    EXPECT_EQ(TGridLines::PartOf(f.Other), nullptr);
    EXPECT_EQ(TGridLines::PartOf(f.Grid), nullptr); // its model is the grid object
    // Meridians stop before they crowd together at the poles: with 10 degrees they end at latitude
    // 80, and with 1 degree at 89.
    EXPECT_TRUE(f.Set(2)->Layer()->Description().startsWith(
        QStringLiteral("Lines of longitude every 10 degrees from the prime meridian, ending 10 degrees short")));
    EXPECT_TRUE(f.Set(6)->Layer()->Description().contains(QStringLiteral("ending 1 degrees short of the poles")));

    // The special lines after the sets, under the special-lines layer.
    ASSERT_EQ(f.Lines->Order().size(), 10u);
    const QStringList specialKeys{"base.grid.special.equator", "base.grid.special.tropics", "base.grid.special.polar",
                                  "base.grid.special.cardinal"};
    for (int k = 0; k < 4; ++k)
    {
        // The six sets take positions 0 to 5, so the special lines start at 6.
        const TGridPart* part = f.Lines->Order()[size_t(6 + k)];
        // Relies on the special kinds following one another in the enum from gkEquator on, in the
        // same order as the keys above. Inserting or moving a kind there breaks this arithmetic.
        EXPECT_EQ(part->Kind(), TGridLineKind(gkEquator + k));
        EXPECT_EQ(part->Layer()->Key(), specialKeys[k]);
        EXPECT_EQ(part->Layer()->Kind(), lkBuiltIn);
        EXPECT_EQ(part->Layer()->Parent(), f.Special);
    }
    EXPECT_EQ(f.Lines->Specials(gkTropics)->Layer()->Name(), QStringLiteral("Tropics"));

    // Any change of the list writes "Sets" in its exact form.
    f.Lines->SetDefinition(f.Set(1), gkParallels, 10.0000000001); // not a change
    // A difference of 0.0000000001 degree counts as no change, so the option stays unwritten and
    // the callback is not called.
    EXPECT_TRUE(config.Raw("GridLines", "Sets").isEmpty());
    EXPECT_EQ(f.Changes, 0);
    // Without a set to copy, AddSet appends 10-degree parallels for the full zoom range and
    // returns the key of the new layer.
    const QString key = f.Lines->AddSet();
    EXPECT_EQ(key, QStringLiteral("base.grid.set7"));
    EXPECT_EQ(config.Raw("GridLines", "Sets"), DefaultSetsText + QStringLiteral("; 7 parallels 10 min max"));
    f.Lines->DeleteSet(f.Set(7));
    EXPECT_EQ(config.Raw("GridLines", "Sets"), DefaultSetsText);
    // The text equals the six defaults again, but the list has now been written out. Whether sets
    // are default is thus not decided by comparing their content.
    EXPECT_FALSE(f.Lines->SetsAreDefault());
    // One call for adding and one for deleting.
    EXPECT_EQ(f.Changes, 2);
}

TEST(GridLines, ReadsTheSetsItemByItemAndSkipsWhatItCannotUse)
{
    // In the expected strings kind 0 is parallels and 1 is meridians, and -25 and 100 are the ends
    // of the zoom range. Spacing is clamped by kind: 200 gives 90 for parallels, 400 gives 180 for
    // meridians, and 0.01 is raised to 0.1. An id that is 0 or no number, an unknown kind, or an
    // unreadable spacing or level drops that item alone.
    const struct
    {
        const char* Sets;
        QStringList Expected; // id kind spacing from to
    } cases[] = {
        {"none", {}},
        {"1 parallels 15 min max;2 meridians", {"1 0 15 -25 100"}},
        // Four words skipped, capitals read, 200 clamped, a repeated id dropped.
        {"1 parallels 10 min; 2 Parallels 20 3 max ; 3  PARALLELS 200 min 5.5; 3 meridians 1 min max",
         {"2 0 20 3 100", "3 0 90 -25 5.5"}},
        {"4 meridians 400 0 max; 0 parallels 5 min max; x parallels 5 min max; 5 lines 5 min max; "
         "6 parallels five min max; 7 parallels 5 low max; 8 meridians 0.01 min max",
         {"4 1 180 0 100", "8 1 0.1 -25 100"}},
        {";;", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Sets);
        // The sets are read while the fixture is built, so every case needs its own configuration
        // and its own fixture.
        TTestConfig config(ConfigWith(Section("GridLines", Option("Sets", QLatin1String(c.Sets)))));
        TGridFixture f;
        QStringList got;
        for (int i = 0; i < f.Lines->SetCount(); ++i)
        {
            const TGridPart* s = f.Lines->Sets(i);
            // The zoom limits also go through GridSpacingText, because GridZoomText would turn -25
            // and 100 into "min" and "max".
            got << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(s->Id())
                       .arg(int(s->Kind()))
                       .arg(GridSpacingText(s->Spacing()))
                       .arg(GridSpacingText(s->ZoomFrom()))
                       .arg(GridSpacingText(s->ZoomTo()));
        }
        EXPECT_EQ(got, c.Expected);
        // Holds even for the cases that yield no sets: an option that is present but empty of
        // usable items means no sets, and the defaults do not come back.
        EXPECT_FALSE(f.Lines->SetsAreDefault());
        // The special lines are always there.
        EXPECT_EQ(f.Lines->MapLines().size(), size_t(c.Expected.size() + 4));
    }
}

TEST(GridLines, OwnStyleWordsAndTheDefaultsOfTheGlobalOptions)
{
    // Sets a plain width of 3 and no stipple, one readable and one unreadable colour, and leaves
    // GridColorPolar out, so that given, faulty and missing options are all covered.
    const QByteArray global = QByteArray("<Options Name=\"Global\">") +
                              "<Option Name=\"GridLineWidth\" Type=\"Integer\" Value=\"3\"/>"
                              "<Option Name=\"GridStipple\" Type=\"Boolean\" Value=\"0\"/>"
                              "<Option Name=\"GridColorEquatorial\" Type=\"Color\" Value=\"11223300\"/>"
                              "<Option Name=\"GridColorEquator\" Type=\"Color\" Value=\"not-a-colour\"/>"
                              "</Options>";
    // Each style is a row of name=value words, read one by one. For set 1 the width 15 is cut to
    // 10 and DASHED is accepted in capitals, while the two-digit colour, the word without "=" and
    // the one without a name are ignored.
    const QByteArray grid =
        Section("GridLines", Option("Sets", QStringLiteral("1 parallels 10 min max; 2 meridians 10 min max")) +
                                 Option("base.grid.set1", QStringLiteral("width=15 line=DASHED color=ab junk =x")) +
                                 Option("base.grid.set2", QStringLiteral("COLOR=aabbcc00 color=00ff00ff "
                                                                         "pole-color=0000FF00 width=0 line=dots")) +
                                 Option("base.grid.special.tropics", QStringLiteral("pole-color=00ff0000")));
    TTestConfig config(ConfigWith(global + grid));
    TGridFixture f;
    const TGridPart* one = f.Set(1);
    EXPECT_TRUE(one->OwnParts().Contains(gspWidth));
    EXPECT_EQ(one->Own().Width, 10);
    EXPECT_TRUE(one->OwnParts().Contains(gspDash));
    EXPECT_EQ(one->Own().Dash, gdDashed);
    // The unreadable colour leaves no own part behind, so the equator colour below still comes
    // from the Global options.
    EXPECT_FALSE(one->OwnParts().Contains(gspEquatorColor));
    // Style lays the set's own parts over the defaults: width and dash come from the set, both
    // colours from the defaults.
    const TGridLineStyle s1 = f.Lines->Style(one);
    EXPECT_EQ(s1.EquatorColor, ConfigTextToColor(QStringLiteral("11223300")));
    EXPECT_EQ(s1.PoleColor, 0xFF990000u); // GridColorPolar missing: opaque blue

    const TGridPart* two = f.Set(2);
    const TGridLineStyle s2 = f.Lines->Style(two);
    EXPECT_EQ(s2.EquatorColor, ConfigTextToColor(QStringLiteral("00ff00ff"))); // the later word wins
    EXPECT_EQ(s2.PoleColor, ConfigTextToColor(QStringLiteral("0000ff00")));
    EXPECT_EQ(s2.Width, 1); // width=0 clamped
    EXPECT_EQ(s2.Dash, gdSolid); // "dots" is no dash word; GridStipple false
    EXPECT_FALSE(f.Lines->StyleIsDefault(two));

    // The equator: an unreadable colour gives the default; width + 1.
    const TGridLineStyle eq = f.Lines->Style(f.Lines->Specials(gkEquator));
    // Colours are held as alpha, blue, green, red from the highest byte down, so this is an opaque
    // dark green.
    EXPECT_EQ(eq.EquatorColor, 0xFF009900u);
    EXPECT_EQ(eq.PoleColor, eq.EquatorColor);
    // The equator is drawn one wider than the grid width, 3 + 1 = 4. The cardinal meridians get
    // the same extra, but the polar circles keep 3.
    EXPECT_EQ(eq.Width, 4);
    EXPECT_EQ(f.Lines->Style(f.Lines->Specials(gkCardinalMeridians)).Width, 4);
    EXPECT_EQ(f.Lines->Style(f.Lines->Specials(gkPolarCircles)).Width, 3);
    // A one-colour line takes no pole colour of its own.
    const TGridPart* tropics = f.Lines->Specials(gkTropics);
    const TGridLineStyle st = f.Lines->Style(tropics);
    // The configuration does give the tropics a pole colour, yet the equator colour is used for
    // both.
    EXPECT_EQ(st.PoleColor, st.EquatorColor);

    // The array for the map follows the effective styles.
    const std::vector<TMapGridLines> lines = f.Lines->MapLines();
    // Two sets and the four special lines; sets come first, in list order.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].Kind, mgkParallels);
    EXPECT_EQ(lines[0].Width, 10.0f);
    // A 16-bit pattern with eight bits on and eight off, the dashed line of set 1.
    EXPECT_EQ(lines[0].Stipple, 0x00FF);
    EXPECT_EQ(lines[1].Kind, mgkMeridians);
    EXPECT_EQ(lines[2].Kind, mgkEquator);
    EXPECT_EQ(lines[5].Kind, mgkCardinalMeridians);
    // A pattern of 0 stands for a solid line, which follows from GridStipple being false.
    EXPECT_EQ(lines[5].Stipple, 0);
}

TEST(GridLines, EquatorWidthIsTheGridWidthPlusOneAtMostTen)
{
    // Each pair is the configured width and the equator's width. The width is clamped to 1 to 10
    // first, then one is added, and the sum is capped at 10: 0 becomes 1 and then 2, while 40
    // becomes 10 and stays 10. The first element names std::pair so that the braces after it have
    // a type.
    for (const auto& [width, equator] : {std::pair{1, 2}, {9, 10}, {10, 10}, {40, 10}, {0, 2}})
    {
        SCOPED_TRACE(width);
        TTestConfig config(ConfigWith(
            QByteArray("<Options Name=\"Global\"><Option Name=\"GridLineWidth\" Type=\"Integer\" Value=\"") +
            QByteArray::number(width) + "\"/></Options>"));
        TGridFixture f;
        EXPECT_EQ(f.Lines->DefaultStyle(f.Lines->Specials(gkEquator)).Width, equator);
        EXPECT_EQ(f.Lines->DefaultStyle(f.Lines->Sets(0)).Width, std::clamp(width, 1, 10));
        // No GridStipple option is given here, and the default is then dotted, not solid.
        EXPECT_EQ(f.Lines->DefaultStyle(f.Lines->Sets(0)).Dash, gdDotted);
    }
}

TEST(GridLines, SetStyleKeepsOnlyWhatDiffersAndWritesTheWordsInOrder)
{
    TTestConfig config;
    TGridFixture f;
    TGridPart* set = f.Set(3);
    // Taken before any change, to show below that the signature follows the effective style and
    // not the number of calls.
    const QString signature = f.Lines->Signature();
    // Equal to the default: no own parts and, without an option, nothing written.
    f.Lines->SetStyle(set, f.Lines->DefaultStyle(set));
    EXPECT_TRUE(f.Lines->StyleIsDefault(set));
    EXPECT_FALSE(config.Has("GridLines", "base.grid.set3"));
    EXPECT_EQ(f.Lines->Signature(), signature);
    // The callback runs even though the style stayed the same and nothing was written.
    EXPECT_EQ(f.Changes, 1);

    TGridLineStyle style = f.Lines->DefaultStyle(set);
    style.PoleColor = 0xFF00FF00;
    // Above the limit on purpose: 10 is what gets written.
    style.Width = 12;
    style.Dash = gdDashDot;
    f.Lines->SetStyle(set, style);
    // Three parts differ from the default and are written in a fixed order. The equator colour was
    // left equal, so no "color" word appears and that part goes on following the Global options.
    EXPECT_EQ(config.Raw("GridLines", "base.grid.set3"), QStringLiteral("pole-color=00FF0000 width=10 line=dash-dot"));
    EXPECT_NE(f.Lines->Signature(), signature);
    // Position 2 is set 3. Read from the lowest bit, the pattern is 8 on, 3 off, 2 on, 3 off: a
    // dash and a dot.
    EXPECT_EQ(f.Lines->MapLines()[2].Stipple, 0x18FF);

    // A one-colour line never keeps an own pole colour.
    TGridPart* equator = f.Lines->Specials(gkEquator);
    TGridLineStyle red = f.Lines->DefaultStyle(equator);
    // Red is the lowest byte in memory but comes first in the text, and the opaque alpha FF is
    // written as 00 at the end. So 0xFF0000FF becomes "FF000000".
    red.EquatorColor = 0xFF0000FF;
    red.PoleColor = 0xFF123456;
    f.Lines->SetStyle(equator, red);
    EXPECT_EQ(config.Raw("GridLines", "base.grid.special.equator"), QStringLiteral("color=FF000000"));
    EXPECT_EQ(f.Lines->Style(equator).PoleColor, 0xFF0000FFu);

    f.Lines->ResetStyle(set);
    EXPECT_TRUE(f.Lines->StyleIsDefault(set));
    // Resetting empties the option but does not remove it. Before the first own style it did not
    // exist at all, and both states mean the default style.
    EXPECT_TRUE(config.Has("GridLines", "base.grid.set3"));
    EXPECT_TRUE(config.Raw("GridLines", "base.grid.set3").isEmpty());
    // Three calls of SetStyle and one of ResetStyle.
    EXPECT_EQ(f.Changes, 4);
}

TEST(GridLines, ChangesOfTheListKeepTheStatesOfOtherLayersAndOfSetsByKey)
{
    TTestConfig config;
    TGridFixture f;
    // Gives layers of three sorts a state of their own: one outside the grid, two sets and a
    // special line. Each change of the list registers the set layers anew, and these states have
    // to come through.
    f.Other->SetVisible(false);
    f.Set(1)->Layer()->SetVisible(false);
    f.Set(4)->Layer()->SetZoomRange(2, 8);
    f.Set(4)->Layer()->SetPinned(true);
    // Kept as a pointer on purpose: expectKept compares it later to show that the special lines
    // still have the very same layer.
    TLayer* tropics = f.Lines->Specials(gkTropics)->Layer();
    tropics->SetVisible(false);
    TGridLineStyle style = f.Lines->DefaultStyle(f.Set(4));
    style.Width = 5;
    f.Lines->SetStyle(f.Set(4), style);

    // A copy of the 5-degree meridians right after them, with the next free
    // id; the stale settings of that id's key are cleared first.
    config->WriteString(QStringLiteral("Layers"), QStringLiteral("base.grid.set7"), QStringLiteral("0"));
    config->WriteString(QStringLiteral("Layers"), QStringLiteral("base.grid.set7.Zoom"), QStringLiteral("1|2"));
    config->WriteString(QStringLiteral("GridLines"), QStringLiteral("base.grid.set7"), QStringLiteral("width=9"));
    // Copies kind, spacing and style from set 4 and places the copy behind it. The id is 7, not 5,
    // since ids are unique across the list and do not follow the position.
    const QString key = f.Lines->AddSet(f.Set(4));
    EXPECT_EQ(key, QStringLiteral("base.grid.set7"));
    EXPECT_EQ(f.SetKeys(), (QStringList{"base.grid.set1", "base.grid.set2", "base.grid.set3", "base.grid.set4",
                                        "base.grid.set7", "base.grid.set5", "base.grid.set6"}));
    const TGridPart* copy = f.Set(7);
    EXPECT_EQ(copy->Kind(), gkMeridians);
    EXPECT_EQ(copy->Spacing(), 5);
    EXPECT_EQ(f.Lines->Style(copy).Width, 5);
    // The stale "width=9" is gone and replaced by the width copied from set 4.
    EXPECT_EQ(config.Raw("GridLines", "base.grid.set7"), QStringLiteral("width=5"));
    EXPECT_TRUE(copy->Layer()->Visible());
    // The state of the layer is not copied: set 4 is pinned and limited to levels 2 to 8, but the
    // copy starts unpinned with the full range. The range "1|2" left under its key has no effect
    // either.
    EXPECT_DOUBLE_EQ(copy->Layer()->ZoomMin(), LayerZoomMin);
    EXPECT_DOUBLE_EQ(copy->Layer()->ZoomMax(), LayerZoomMax);
    EXPECT_FALSE(copy->Layer()->Pinned());
    // The set layers sit before the special lines.
    EXPECT_LT(f.Grid->Group()->IndexOf(copy->Layer()), f.Grid->Group()->IndexOf(f.Special));

    // Looks the sets up again at every call, so it stays usable after their layers have been
    // replaced.
    auto expectKept = [&]() {
        EXPECT_FALSE(f.Other->Visible());
        EXPECT_FALSE(f.Set(1)->Layer()->Visible());
        EXPECT_DOUBLE_EQ(f.Set(4)->Layer()->ZoomMin(), 2);
        EXPECT_DOUBLE_EQ(f.Set(4)->Layer()->ZoomMax(), 8);
        EXPECT_TRUE(f.Set(4)->Layer()->Pinned());
        EXPECT_FALSE(tropics->Visible());
        EXPECT_EQ(f.Lines->Specials(gkTropics)->Layer(), tropics); // the special lines keep their layers
    };
    expectKept();

    // Changes kind and spacing but keeps the id, and with it the key under which visibility, zoom
    // range, pin and style are found again. Only the name follows the new definition.
    f.Lines->SetDefinition(f.Set(4), gkParallels, 2.5);
    EXPECT_EQ(f.Set(4)->Kind(), gkParallels);
    EXPECT_EQ(f.Set(4)->Layer()->Name(), QStringLiteral("Parallels Every 2.5 Degrees"));
    EXPECT_EQ(f.Lines->Style(f.Set(4)).Width, 5);
    expectKept();
    // A special line is no set.
    const int changes = f.Changes;
    f.Lines->SetDefinition(f.Lines->Specials(gkEquator), gkParallels, 3);
    f.Lines->DeleteSet(f.Lines->Specials(gkEquator));
    // Neither call may reach the callback, as the special lines are fixed parts that can be
    // neither redefined nor deleted.
    EXPECT_EQ(f.Changes, changes);

    // Pinned first, so that the deletion has a pin to remove. If it stayed, a later set given id 7
    // would start out pinned.
    f.Set(7)->Layer()->SetPinned(true);
    f.Lines->DeleteSet(f.Set(7));
    EXPECT_EQ(f.Set(7), nullptr);
    EXPECT_FALSE(config.Raw("Layers", "Pinned").contains(QStringLiteral("base.grid.set7")));
    EXPECT_TRUE(config.Raw("GridLines", "base.grid.set7").isEmpty());
    expectKept();
    EXPECT_EQ(f.Registry.Find(QStringLiteral("base.grid.set7")), nullptr);

    // Set 1 is still hidden when it is deleted. Restoring must bring it back under the same id,
    // but visible.
    f.Lines->DeleteSet(f.Set(1));
    f.Lines->RestoreDefaults();
    EXPECT_TRUE(f.Lines->SetsAreDefault());
    EXPECT_EQ(f.SetKeys().size(), 6);
    // The options of the sets are emptied; pins and other layers stay.
    EXPECT_TRUE(f.Set(1)->Layer()->Visible());
    // The range 2 to 8 that survived every change so far is dropped here, and the limits of the
    // default set apply again.
    EXPECT_DOUBLE_EQ(f.Set(4)->Layer()->ZoomMin(), f.Set(4)->Layer()->ZoomDefaultMin());
    EXPECT_TRUE(f.Lines->StyleIsDefault(f.Set(4)));
    // The redefinition as 2.5-degree parallels is undone as well.
    EXPECT_EQ(f.Set(4)->Kind(), gkMeridians);
    EXPECT_TRUE(f.Set(4)->Layer()->Pinned());
    EXPECT_FALSE(f.Other->Visible());
    EXPECT_FALSE(tropics->Visible());
}

TEST(GridLines, DrawnFollowsTheLayersAndIsFalseOutsideTheOrder)
{
    TTestConfig config;
    TGridFixture f;
    // The valid positions are 0 to count - 1, here 0 to 9, so both neighbours of that range are
    // tried.
    const int count = int(f.Lines->Order().size());
    EXPECT_FALSE(f.Lines->Drawn(-1, 0));
    EXPECT_FALSE(f.Lines->Drawn(count, 0));
    // At level 0 the 10-degree sets and the special lines are drawn.
    EXPECT_TRUE(f.Lines->Drawn(0, 0));
    // The first argument is a position in Order, not an id, and the second is the zoom level.
    // Position 2, the 5-degree parallels, starts only at 10.318851 and is off at level 0; position
    // 4, the 1-degree parallels, starts at 13.425135 and is on at 20.
    EXPECT_TRUE(f.Lines->Drawn(1, 0));
    EXPECT_FALSE(f.Lines->Drawn(2, 0));
    EXPECT_TRUE(f.Lines->Drawn(4, 20));
    EXPECT_TRUE(f.Lines->Drawn(6, 0));
    f.Lines->Specials(gkEquator)->Layer()->SetVisible(false);
    EXPECT_FALSE(f.Lines->Drawn(6, 0));
    // Set 1 is itself still visible; hiding the grid layer above it is enough to stop it being
    // drawn.
    f.Grid->SetVisible(false);
    EXPECT_FALSE(f.Lines->Drawn(0, 0));
}

TEST(GridLines, TheOlderFixedSetsCarryOverToTheSetsThatReplacedThem)
{
    // One key, "base.grid.lines5", stands for parallels and meridians together, so its settings
    // have to go to both sets 3 and 4. Set 4 already has a visibility of its own here, but no zoom
    // range.
    const QByteArray layers =
        Section("Layers", Option("base.grid.lines5", QStringLiteral("0")) +
                              Option("base.grid.lines5.Zoom", QStringLiteral("2|9")) +
                              Option("base.grid.set4", QStringLiteral("-1")) +
                              Option("base.grid.special.Zoom", QStringLiteral("1|5")) +
                              Option("Pinned", QStringLiteral("base.countries,base.grid.lines5")));
    TTestConfig config(ConfigWith(layers));
    TGridFixture f;
    // Takes over the "0" of the older key, which means hidden.
    EXPECT_FALSE(f.Set(3)->Layer()->Visible());
    EXPECT_TRUE(f.Set(4)->Layer()->Visible()); // its own setting stays
    EXPECT_TRUE(f.Set(3)->Layer()->Pinned());
    EXPECT_TRUE(f.Set(4)->Layer()->Pinned());
    // Each setting is carried over by itself: set 4 keeps its own visibility and still receives
    // the older zoom range "2|9".
    EXPECT_DOUBLE_EQ(f.Set(4)->Layer()->ZoomMin(), 2);
    EXPECT_DOUBLE_EQ(f.Set(4)->Layer()->ZoomMax(), 9);
    // The older options are emptied once they are carried over, so they cannot override later
    // changes of the new sets.
    EXPECT_TRUE(config.Raw("Layers", "base.grid.lines5").isEmpty());
    EXPECT_TRUE(config.Raw("Layers", "base.grid.lines5.Zoom").isEmpty());
    // The older key is replaced in place by the keys of both sets, and the pin of the other layer
    // stays where it was.
    EXPECT_EQ(config.Raw("Layers", "Pinned"), QStringLiteral("base.countries,base.grid.set3,base.grid.set4"));
    // The range moves from the special-lines layer down to its parts, as shown here for the polar
    // circles.
    EXPECT_TRUE(config.Raw("Layers", "base.grid.special.Zoom").isEmpty());
    EXPECT_EQ(config.Raw("Layers", "base.grid.special.polar.Zoom"), QStringLiteral("1|5"));
    EXPECT_DOUBLE_EQ(f.Lines->Specials(gkPolarCircles)->Layer()->ZoomMax(), 5);
    // Set 1 has no older settings in this configuration and so keeps its defaults.
    EXPECT_TRUE(f.Set(1)->Layer()->Visible());
    EXPECT_FALSE(f.Set(1)->Layer()->Pinned());
}

TEST(GridLines, TextsOfSpacingsZoomsAndColours)
{
    // At most four decimals and no trailing zeros, so 0.33333 becomes "0.3333" and 10.0 becomes
    // "10".
    for (const auto& [value, text] : {std::pair{10.0, "10"}, {2.5, "2.5"}, {0.33333, "0.3333"}, {0.1, "0.1"}})
        EXPECT_EQ(GridSpacingText(value), QLatin1String(text));
    // Levels at or beyond the ends of the range become words, as -30 does, and others keep up to
    // six decimals. This is the form used in the "Sets" option.
    for (const auto& [value, text] :
         {std::pair{-25.0, "min"}, {-30.0, "min"}, {100.0, "max"}, {10.3188511, "10.318851"}, {3.0, "3"}, {-2.5, "-2.5"}})
        EXPECT_EQ(GridZoomText(value), QLatin1String(text));
    TColor color = 0;
    // Exactly eight hex digits are needed, in capitals or small letters.
    EXPECT_TRUE(TryGridColorText(QStringLiteral("aaBB0000"), color));
    EXPECT_EQ(color, ConfigTextToColor(QStringLiteral("AABB0000")));
    // Covers wrong lengths, with seven and nine digits just beside the limit, and a letter past f.
    // The last two have eight characters but start with a sign or a blank, which a general number
    // parser might accept.
    for (const char* bad : {"", "abc", "0000000", "000000000", "0000000g", "+0000000", " 0000000"})
        EXPECT_FALSE(TryGridColorText(QLatin1String(bad), color)) << bad;
    EXPECT_EQ(GridDashCaption(gdDashDot), QStringLiteral("Dash-dot"));
}
