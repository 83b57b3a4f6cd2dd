/*
 * Checks that country fills and list-file settings, held per map key, are read from, written to
 * and removed from the "LayerFills" section of the configuration. The tests build a TTestConfig
 * before the TLayerFills, because TLayerFills is handed no configuration and works through the
 * global Config. Asking for a key's store or list file loads it from its options, and changing the
 * object writes them back without a separate save. Store changes are also reported through
 * OnChange, which TChanges records. Checks on the raw option text stand beside checks on the
 * objects, so a read that writes, or a change that is not written, shows up.
 */
#include "mapdata/ULayerFills.h"

#include "MapDataTestConfig.h"
#include "common/TestSupport.h"
#include "foundation/UConfig.h"
#include "mapdata/ULayerFiles.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Colours are red in the low byte: the text "2255CC" is 0xCC5522.
constexpr TColor Red = 0x0000FF;
// Blue is in the high byte, so its stored text is "0000FF". Reading that text as a plain hex
// number would give Red instead.
constexpr TColor Blue = 0xFF0000;
constexpr TColor C2255CC = 0xCC5522;

// Must stay equal to the section name spelled out in ConfigWith, or the raw checks look in a
// different place from the prepared options.
const QString Section = QStringLiteral("LayerFills");
const QString Countries = QStringLiteral("map.natural-earth-countries");

// A configuration with a "LayerFills" section of the given options.
QByteArray ConfigWith(const QByteArray& AOptions)
{
    // The options are pasted in as raw XML, so values have to be escaped by the caller. Empty
    // options give a section that exists but holds nothing.
    return "<Config><Options Name=\"Global\"/><Options Name=\"LayerFills\">" + AOptions +
           "</Options></Config>";
}

// The change calls of one TLayerFills.
struct TChanges
{
    std::vector<std::pair<QString, bool>> Calls;
    // The handler keeps a pointer to this object, so a TChanges must stay alive and in place for
    // as long as the watched fills can change.
    void Watch(TLayerFills& AFills)
    {
        AFills.OnChange = [this](const QString& AKey, bool AAdded) { Calls.emplace_back(AKey, AAdded); };
    }
};

} // namespace

TEST(LayerFills, StoreIsMadeOnceAndLoadedSilently)
{
    // One malformed entry among good ones: dropped on reading, still in the
    // option until the next write.
    TTestConfig config(ConfigWith("<Option Name=\"map.natural-earth-countries\" Type=\"String\" "
                                  "Value=\"FR=0000FF; bad ;DE=2255CC;IT=12345\"/>"));
    TLayerFills fills;
    TChanges changes;
    changes.Watch(fills);

    TCountryFillStore& store = fills.Store(Countries);
    EXPECT_EQ(&store, &fills.Store(Countries));
    // " bad " has no "=" and "12345" has five digits instead of six, so both entries are dropped
    // while the good ones keep their order.
    EXPECT_EQ(store.ToText(), "FR=0000FF;DE=2255CC");
    TColor color = 0;
    // Ids are found whatever their case: "de" finds the entry stored as "DE".
    ASSERT_TRUE(store.Find(u"de", color));
    EXPECT_EQ(color, C2255CC);
    EXPECT_TRUE(changes.Calls.empty());
    EXPECT_EQ(config.Raw(Section, Countries), "FR=0000FF; bad ;DE=2255CC;IT=12345");

    // The next change writes the normal form.
    store.SetFill("ES", Red);
    EXPECT_EQ(config.Raw(Section, Countries), "FR=0000FF;DE=2255CC;ES=FF0000");
}

TEST(LayerFills, MissingKeysGiveEmptyObjectsAndWriteNothing)
{
    TTestConfig config(QByteArray("<Config><Options Name=\"Global\"/></Config>"));
    TLayerFills fills;
    EXPECT_EQ(fills.Store("map.none").Count(), 0);
    EXPECT_TRUE(fills.ListFile("map.none").FileName().isEmpty());
    EXPECT_TRUE(fills.ListFile("map.none").Folder().isEmpty());
    EXPECT_FALSE(config.Has(Section, "map.none"));
    // Checks the section itself as well as the option, since an empty section left behind by
    // reading would also be a write.
    EXPECT_EQ(config->Root()->GetNodeList()->FindByAttr(u"Name", Section, false), nullptr);

    // The first write makes the section.
    fills.Store("map.none").SetFill("X", Blue);
    EXPECT_EQ(config.Raw(Section, "map.none"), "X=0000FF");
}

TEST(LayerFills, AddedFlagFollowsTheFillText)
{
    TTestConfig config(ConfigWith("<Option Name=\"map.a\" Type=\"String\" Value=\"FR=0000FF;DE=2255CC\"/>"));
    TLayerFills fills;
    TChanges changes;
    changes.Watch(fills);
    TCountryFillStore& store = fills.Store("map.a");

    struct TStep
    {
        const char* What;
        std::function<void()> Change;
        // True when the new text has an entry that the old one lacked, ignoring case. Recolouring
        // FR turns FR=0000FF into FR=FF0000, which is a new entry and so counts as added;
        // "fr=FF0000" after "FR=FF0000" does not.
        bool Added;
        // Null means that the option must be gone, which is not the same as an option with an
        // empty value.
        const char* Text;
    };
    // The steps share one store and run in order, each starting from the text the one before it
    // left. A step put in between changes what the later ones expect.
    const std::vector<TStep> steps = {
        {"new fill", [&] { store.SetFill("IT", Red); }, true, "FR=0000FF;DE=2255CC;IT=FF0000"},
        {"colour changed", [&] { store.SetFill("fr", Red); }, true, "FR=FF0000;DE=2255CC;IT=FF0000"},
        {"one of several removed", [&] { store.Clear(u"DE"); }, false, "FR=FF0000;IT=FF0000"},
        {"same text again", [&] { store.FromText(u"FR=FF0000;IT=FF0000"); }, false, "FR=FF0000;IT=FF0000"},
        {"only the case of an id", [&] { store.FromText(u"fr=FF0000;IT=ff0000"); }, false,
         "fr=FF0000;IT=FF0000"},
        {"all cleared", [&] { store.ClearAll(); }, false, nullptr},
        {"first fill again", [&] { store.SetFill("DE", Blue); }, true, "DE=0000FF"},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.What);
        changes.Calls.clear();
        step.Change();
        // Exactly one call is expected even when the text stays the same. The assertion stops the
        // test here because the next lines read the first call.
        ASSERT_EQ(changes.Calls.size(), 1u);
        EXPECT_EQ(changes.Calls[0].first, "map.a");
        EXPECT_EQ(changes.Calls[0].second, step.Added);
        if (step.Text)
            EXPECT_EQ(config.Raw(Section, "map.a"), step.Text);
        else
            EXPECT_FALSE(config.Has(Section, "map.a"));
    }
}

TEST(LayerFills, IdsWithSeparatorsReadBackWhole)
{
    // An id holding ";" or "=" is written quoted; a new quoted entry counts as added.
    TTestConfig config(ConfigWith(""));
    TLayerFills fills;
    TChanges changes;
    changes.Watch(fills);
    fills.Store("map.a").SetFill("A;B", Red);
    ASSERT_EQ(changes.Calls.size(), 1u);
    EXPECT_TRUE(changes.Calls[0].second);
    fills.Store("map.a").SetFill("C=D", Blue);
    EXPECT_TRUE(changes.Calls.back().second);
    // The quotes go round the whole entry, colour included. In "C=D=0000FF" the colour follows the
    // last "=", so the id is "C=D".
    EXPECT_EQ(config.Raw(Section, "map.a"), "\"A;B=FF0000\";\"C=D=0000FF\"");

    // A second object has to load from the option text, where the first would just hand back the
    // store it already holds.
    TLayerFills again;
    TCountryFillStore& store = again.Store("map.a");
    ASSERT_EQ(store.Count(), 2);
    EXPECT_EQ(store.IdAt(0), "A;B");
    EXPECT_EQ(store.IdAt(1), "C=D");
}

TEST(LayerFills, KeysAreKeptApart)
{
    // Levels of one file, a reloaded file whose key got a clash number, and
    // keys differing in case each have their own objects; options of keys
    // never asked for stay as they are.
    TTestConfig config(
        ConfigWith("<Option Name=\"map.x\" Type=\"String\" Value=\"A=000001\"/>"
                   "<Option Name=\"map.x.roads\" Type=\"String\" Value=\"B=000002\"/>"
                   "<Option Name=\"map.gone\" Type=\"String\" Value=\"Z=00FF00\"/>"
                   "<Option Name=\"map.gone.ListFile\" Type=\"String\" Value=\"/z/z.countrylist\"/>"));
    TLayerFills fills;
    TChanges changes;
    changes.Watch(fills);
    EXPECT_EQ(fills.Store("map.x").ToText(), "A=000001");
    EXPECT_EQ(fills.Store("map.x.roads").ToText(), "B=000002");
    EXPECT_EQ(fills.Store("map.x-2").Count(), 0);
    // Keys are told apart by exact case, unlike the country ids inside a store.
    EXPECT_NE(&fills.Store("map.x"), &fills.Store("MAP.X"));
    EXPECT_NE(&fills.Store("map.x"), &fills.Store("map.x-2"));

    fills.Store("map.x-2").SetFill("C", Red);
    // "map.x" is a prefix of this key, so the checks below also make sure that clearing one level
    // leaves the fills of the other.
    fills.Store("map.x.roads").ClearAll();
    ASSERT_EQ(changes.Calls.size(), 2u);
    EXPECT_EQ(changes.Calls[0], std::make_pair(QStringLiteral("map.x-2"), true));
    EXPECT_EQ(changes.Calls[1], std::make_pair(QStringLiteral("map.x.roads"), false));
    EXPECT_EQ(config.Raw(Section, "map.x"), "A=000001");
    EXPECT_EQ(config.Raw(Section, "map.x-2"), "C=FF0000");
    EXPECT_FALSE(config.Has(Section, "map.x.roads"));
    EXPECT_EQ(config.Raw(Section, "map.gone"), "Z=00FF00");
    EXPECT_EQ(config.Raw(Section, "map.gone.ListFile"), "/z/z.countrylist");
}

TEST(LayerFills, ForeignObjectsAreIgnored)
{
    TTestConfig config(ConfigWith(""));
    TLayerFills fills;
    TChanges changes;
    changes.Watch(fills);
    // Makes the key's own store first, so the copy's change is ignored although its key is known.
    fills.Store("map.a");

    // A copy of a handed-out store carries its change event but is not one of ours.
    TCountryFillStore copy = fills.Store("map.a");
    // The copied event still fires, so the sender has to be recognised as the object held for the
    // key and not by the event it carries.
    copy.SetFill("X", Red);
    TCountryListFile file = fills.ListFile("map.a");
    file.SetFileName("/tmp/x.countrylist");
    EXPECT_TRUE(changes.Calls.empty());
    EXPECT_FALSE(config.Has(Section, "map.a"));
    EXPECT_FALSE(config.Has(Section, "map.a.ListFile"));
}

TEST(LayerFills, ListFileNameAndFolder)
{
    const QString folder = testsupport::TempFolder();
    TTestConfig config(ConfigWith(""));
    TLayerFills fills;
    TChanges changes;
    changes.Watch(fills);
    TCountryListFile& file = fills.ListFile(Countries);
    EXPECT_EQ(&file, &fills.ListFile(Countries));

    // The full name is stored as chosen, also under the program folder.
    SetLayerFilesProgramFolder(folder);
    file.SetFileName(folder + "/Data/europe.countrylist");
    // The program folder is set by a free function and outlives this test's objects, so it is
    // emptied again before anything else can depend on it.
    SetLayerFilesProgramFolder(QString());
    EXPECT_EQ(config.Raw(Section, Countries + ".ListFile"), folder + "/Data/europe.countrylist");
    // Setting a name also stores the folder part of it, here without a SetFolder call.
    EXPECT_EQ(config.Raw(Section, Countries + ".ListFolder"), folder + "/Data");

    file.SetFolder("/home/user/lists");
    EXPECT_EQ(config.Raw(Section, Countries + ".ListFolder"), "/home/user/lists");

    // Clearing the name keeps the folder it had.
    file.SetFileName(QString());
    // An empty name removes the option instead of storing an empty value.
    EXPECT_FALSE(config.Has(Section, Countries + ".ListFile"));
    EXPECT_EQ(config.Raw(Section, Countries + ".ListFolder"), "/home/user/lists");

    file.SetFolder(QString());
    EXPECT_FALSE(config.Has(Section, Countries + ".ListFolder"));
    // OnChange reports fills; none of the list-file changes above may reach it.
    EXPECT_TRUE(changes.Calls.empty());
}

TEST(LayerFills, ListFileReadsNameThenFolder)
{
    TTestConfig config(
        ConfigWith("<Option Name=\"map.a.ListFile\" Type=\"String\" Value=\"/data/lists/a.countrylist\"/>"
                   "<Option Name=\"map.a.ListFolder\" Type=\"String\" Value=\"/home/user/other\"/>"
                   "<Option Name=\"map.b.ListFile\" Type=\"String\" Value=\"  /data/lists/b.countrylist \"/>"
                   "<Option Name=\"map.c.ListFolder\" Type=\"String\" Value=\"/only/folder\"/>"));
    TLayerFills fills;
    EXPECT_EQ(fills.ListFile("map.a").FileName(), "/data/lists/a.countrylist");
    // A stored folder wins over the file's own, which would be /data/lists here.
    EXPECT_EQ(fills.ListFile("map.a").Folder(), "/home/user/other");
    // No stored folder: the file's own.
    EXPECT_EQ(fills.ListFile("map.b").FileName(), "/data/lists/b.countrylist");
    EXPECT_EQ(fills.ListFile("map.b").Folder(), "/data/lists");
    EXPECT_TRUE(fills.ListFile("map.c").FileName().isEmpty());
    EXPECT_EQ(fills.ListFile("map.c").Folder(), "/only/folder");
    // Reading wrote nothing.
    EXPECT_FALSE(config.Has(Section, "map.b.ListFolder"));
    // The blanks round the name are trimmed for the caller, but the option keeps them.
    EXPECT_EQ(config.Raw(Section, "map.b.ListFile"), "  /data/lists/b.countrylist ");
}

TEST(LayerFills, ReadBackFromTheSavedConfiguration)
{
    const QString fileName = testsupport::TempFolder() + "/user.config";
    {
        // The block ends the first configuration before the second is built, so the two never
        // compete for the global Config and what is read below comes from the file.
        TTestConfig config(QByteArray("<Config><Options Name=\"Global\"/></Config>"));
        config->SetFileName(fileName);
        TLayerFills fills;
        TCountryFillStore& store = fills.Store(Countries);
        store.BeginUpdate();
        store.SetFill("FR", Red);
        store.SetFill("DE", C2255CC);
        store.EndUpdate();
        fills.Store("map.lakes").SetFill("L1", Blue);
        // Written and then cleared before the save, so the saved file must not contain this key.
        fills.Store("map.lakes").ClearAll();
        fills.ListFile(Countries).SetFileName("/home/user/lists/europe.countrylist");
        config->SaveUserConfig();
    }
    TTestConfig config(QByteArray("<Config/>"));
    config->LoadFromFile(fileName);
    TLayerFills fills;
    TChanges changes;
    // Watching starts before the first store is made, so a change reported while loading would be
    // recorded.
    changes.Watch(fills);
    EXPECT_EQ(fills.Store(Countries).ToText(), "FR=FF0000;DE=2255CC");
    EXPECT_EQ(fills.Store("map.lakes").Count(), 0);
    EXPECT_FALSE(config.Has(Section, "map.lakes"));
    EXPECT_EQ(fills.ListFile(Countries).FileName(), "/home/user/lists/europe.countrylist");
    EXPECT_EQ(fills.ListFile(Countries).Folder(), "/home/user/lists");
    EXPECT_TRUE(changes.Calls.empty());
}

TEST(LayerFills, DeleteConfigOptionFindsSectionAndOptionIgnoringCase)
{
    // Two elements share the name apart from case, but the second is a Tree and not an Options
    // element, so it must not be taken for the section.
    TTestConfig config(QByteArray("<Config><Options Name=\"layerfills\"><Option Name=\"Map.K\" Value=\"1\"/>"
                                  "<Option Name=\"other\" Value=\"2\"/></Options>"
                                  "<Tree Name=\"LayerFills\"><Option Name=\"k\"/></Tree></Config>"));
    EXPECT_NE(FindConfigOption("LAYERFILLS", "map.k"), nullptr);
    DeleteConfigOption("LAYERFILLS", "map.k");
    EXPECT_EQ(FindConfigOption("LayerFills", "map.k"), nullptr);
    EXPECT_EQ(config.Raw("layerfills", "other"), "2");
    // The element of another kind keeps its child.
    EXPECT_EQ(config->Root()->GetNodeList()->GetItem(1)->GetNodeList()->GetCount(), 1);
    // Missing option, missing section and no configuration are no error.
    DeleteConfigOption("LayerFills", "none");
    DeleteConfigOption("Nothing", "k");
    TConfig* saved = Config;
    // Up to the line that restores Config the checks are EXPECT, not ASSERT: an ASSERT that failed
    // would leave the test with Config still null.
    Config = nullptr;
    // "other" does exist in the saved configuration, so the last check can tell that this call
    // left it alone.
    DeleteConfigOption("LayerFills", "other");
    EXPECT_EQ(FindConfigOption("LayerFills", "other"), nullptr);
    Config = saved;
    EXPECT_EQ(config.Raw("layerfills", "other"), "2");
}
