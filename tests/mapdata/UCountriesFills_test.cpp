/*
 * Checks how fill colours kept by country id are stored, announced, compared, matched to map areas
 * and carried through text and files. The store is the hub: a test fills it by single calls, by
 * fill text or by a list file, then compares its entries in order and, where it matters, its count
 * of change signals. Areas come from small squares built in memory or, in the last test, from a
 * real world map. The list file tests pin the exact bytes written first, then the reading back,
 * the lenient reading and the refusals. The files share one temporary folder, so a name reused by
 * another test would overwrite that test's data.
 */
#include "mapdata/UCountries.h"
#include "mapdata/UTopoJSON.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Colours are red in the low byte: the text "2255CC" is 0xCC5522.
constexpr TColor Blue = 0xFF0000;
// In fill text the digits run red, green, blue, so Red is written FF0000 and Blue 0000FF, the
// reverse of how the constants look here.
constexpr TColor Red = 0x0000FF;
constexpr TColor C2255CC = 0xCC5522;

// A store that counts its change notifications.
struct TCountedStore
{
    // The callback set in the constructor captures this. A copy of the struct would carry a
    // callback that still points at the first one, so the tests keep it as a local and do not copy
    // it.
    TCountryFillStore Store;
    int Changes = 0;
    TCountedStore()
    {
        Store.OnChange = [this](TCountryFillStore& ASender) {
            EXPECT_EQ(&ASender, &Store);
            ++Changes;
        };
    }
};

// The files of these tests, in one folder (each test its own names).
const QString& Folder()
{
    // The static local is set on the first call and kept for the whole run, so every test of the
    // program sees the same folder.
    static const QString folder = testsupport::TempFolder();
    return folder;
}

QString TempFile(const QString& AName)
{
    return Folder() + u'/' + AName;
}

// Opening with WriteOnly empties a file that is already there, so one name can serve a whole table
// of cases. The data is complete on disk on return, because the destructor of QFile closes the
// file.
QString WriteFile(const QString& AName, const QByteArray& AData)
{
    const QString name = TempFile(AName);
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AData);
    return name;
}

// The file is opened without the Text flag, so line ends arrive as they are stored and a
// comparison can tell CR LF from LF.
QByteArray ReadFile(const QString& AName)
{
    QFile file(AName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << AName.toStdString();
    return file.readAll();
}

// Builds a square of one degree from its south-west corner, listing four corners without repeating
// the first. Coordinates are whole numbers of 1e-7 degree: latitude 46 becomes 460000000. A qint32
// holds up to about 214 degrees on this scale, enough for any longitude.
TMapPath Square(double ALat, double ALon)
{
    const auto p = [](double ALat, double ALon) {
        return TMapPoint{qint32(std::lround(ALat * 1e7)), qint32(std::lround(ALon * 1e7))};
    };
    return TMapPath{true, {p(ALat, ALon), p(ALat, ALon + 1), p(ALat + 1, ALon + 1), p(ALat + 1, ALon)}};
}

// Three areas FRA "France", DEU "Germany" and ESP "Spain".
void LoadThreeAreas(TCountries& AAreas)
{
    TMapDataLayer layer;
    layer.Folder = QStringLiteral("countries");
    layer.HasGeometry = layer.HasTable = true;
    // Features and table rows belong together by position, so FRA is area 0, DEU area 1 and ESP
    // area 2. Tests rely on these indexes; keep both lists in step.
    layer.Features = {TMapFeature{{Square(46, 2)}}, TMapFeature{{Square(51, 10)}},
                      TMapFeature{{Square(40, -4)}}};
    layer.Table.Columns = {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("palette")};
    // The palette cells are chosen for the palette test: a valid number with spaces around it, a
    // number above the range, and a text that is no number.
    layer.Table.SetRows({{QStringLiteral("FRA"), QStringLiteral("France"), QStringLiteral(" 3 ")},
                        {QStringLiteral("DEU"), QStringLiteral("Germany"), QStringLiteral("8")},
                        {QStringLiteral("ESP"), QStringLiteral("Spain"), QStringLiteral("x")}});
    // A failed ASSERT leaves just this helper, not the test that called it, so a test would go on
    // with areas that did not load.
    ASSERT_TRUE(AAreas.LoadFromMapData(layer, true, QStringLiteral("countries")));
}

// Lists the entries in store order with their ids as spelt, so comparing two lists also checks
// order and letter case, which SameFills ignores.
std::vector<std::pair<QString, TColor>> Entries(const TCountryFillStore& AStore)
{
    std::vector<std::pair<QString, TColor>> entries;
    for (int i = 0; i < AStore.Count(); ++i)
        entries.emplace_back(AStore.IdAt(i), AStore.ColorAt(i));
    return entries;
}

using TEntries = std::vector<std::pair<QString, TColor>>;

TEST(AreaFills, FillText)
{
    TCountedStore s;
    // Two of these entries survive. Spaces around id and colour are dropped and lower case digits
    // accepted, while the rest go without an error: empty entries, an empty id, five or seven
    // digits, digits that are not hexadecimal, no equals sign, and a second equals sign. The whole
    // text gives one signal, not one for each entry.
    s.Store.FromText(u"FR=0000ff; DE = 2255CC ;;=00FF00;X=12345;Y=GGGGGG;Z;A=B=00FF00;W=1234567");
    EXPECT_EQ(s.Changes, 1);
    EXPECT_EQ(Entries(s.Store), (TEntries{{"FR", Blue}, {"DE", C2255CC}}));
    EXPECT_EQ(s.Store.ToText(), QStringLiteral("FR=0000FF;DE=2255CC"));

    // The text replaces all entries and keeps repeated ids; empty text too signals.
    s.Store.FromText(u"a=000001;A=000002");
    // Blue is the high byte, so the text 000001 is read as 0x010000.
    EXPECT_EQ(Entries(s.Store), (TEntries{{"a", 0x010000}, {"A", 0x020000}}));
    s.Store.FromText(u"");
    EXPECT_EQ(s.Store.Count(), 0);
    EXPECT_EQ(s.Store.ToText(), QString());
    EXPECT_EQ(s.Changes, 3);

    // Ids that hold the separators are quoted and read back whole; all
    // other ids stay unquoted.
    TCountryFillStore odd;
    odd.SetFill(QStringLiteral("a;b"), Red);
    odd.SetFill(QStringLiteral("x=y"), Blue);
    odd.SetFill(QStringLiteral("\"q\""), C2255CC);
    odd.SetFill(QStringLiteral("in\"side"), 0x123456);
    const QString text = odd.ToText();
    // The quotes enclose the whole entry, id and colour, and quotes inside are doubled. An id that
    // starts with a quote must be enclosed too, or reading would take its quote for the opening
    // one; in"side has its quote further in and stays bare.
    EXPECT_EQ(text, QStringLiteral("\"a;b=FF0000\";\"x=y=0000FF\";\"\"\"q\"\"=2255CC\";in\"side=563412"));
    TCountryFillStore back;
    back.FromText(text);
    EXPECT_EQ(Entries(back), Entries(odd));
    EXPECT_TRUE(SameFills(back, odd));
}

TEST(AreaFills, SetFindAndClear)
{
    TCountedStore s;
    TColor color = 1;
    EXPECT_FALSE(s.Store.Find(u"FR", color));
    // A failed Find sets the colour to 0, so the 1 put there before does not survive.
    EXPECT_EQ(color, 0u);

    s.Store.SetFill(QStringLiteral("FR"), Red);
    s.Store.SetFill(QStringLiteral("DE"), 0xFF000000u | Blue); // masked to 24 bits
    EXPECT_EQ(s.Changes, 2);
    s.Store.SetFill(QStringLiteral("fr"), Blue); // the entry keeps its place and spelling
    EXPECT_EQ(s.Changes, 3);
    s.Store.SetFill(QStringLiteral("Fr"), Blue); // same colour: nothing
    // DE was set with FF in the top byte. That plain Blue now counts as the same colour shows that
    // the mask is applied when storing, before later comparisons.
    s.Store.SetFill(QStringLiteral("de"), Blue);
    EXPECT_EQ(s.Changes, 3);
    EXPECT_EQ(Entries(s.Store), (TEntries{{"FR", Blue}, {"DE", Blue}}));
    ASSERT_TRUE(s.Store.Find(u"dE", color));
    EXPECT_EQ(color, Blue);

    s.Store.SetFill(QStringLiteral("ES"), Red);
    // Clearing an id that is not there gives no signal: the count goes from 3 to 4 for ES alone.
    s.Store.Clear(u"xx");
    EXPECT_EQ(s.Changes, 4);
    s.Store.Clear(u"fr");
    EXPECT_EQ(s.Changes, 5);
    EXPECT_EQ(Entries(s.Store), (TEntries{{"DE", Blue}, {"ES", Red}}));
    s.Store.ClearAll();
    // The second call finds the store already empty and stays silent, so the pair adds one signal,
    // from 5 to 6.
    s.Store.ClearAll();
    EXPECT_EQ(s.Changes, 6);
    EXPECT_EQ(s.Store.Count(), 0);
    EXPECT_THROW(s.Store.IdAt(0), EArgumentOutOfRangeException);
    EXPECT_THROW(s.Store.ColorAt(-1), EArgumentOutOfRangeException);
}

TEST(AreaFills, UpdatesSignalOnce)
{
    TCountedStore s;
    s.Store.BeginUpdate();
    // Fill i gets colour i. The last block depends on this when it sets "4" to colour 4 and
    // expects no change.
    for (int i = 0; i < 10; ++i)
        s.Store.SetFill(QString::number(i), TColor(i));
    EXPECT_EQ(s.Changes, 0);
    s.Store.EndUpdate();
    EXPECT_EQ(s.Changes, 1);

    s.Store.BeginUpdate();
    s.Store.BeginUpdate();
    s.Store.Clear(u"3");
    // Updates nest: this call ends the inner one, and the signal for the cleared fill waits for
    // the outermost EndUpdate.
    s.Store.EndUpdate();
    EXPECT_EQ(s.Changes, 1);
    s.Store.EndUpdate();
    EXPECT_EQ(s.Changes, 2);

    // Nothing changed: nothing signalled; a stray EndUpdate is harmless.
    s.Store.BeginUpdate();
    s.Store.SetFill(QStringLiteral("4"), 4);
    s.Store.EndUpdate();
    s.Store.EndUpdate();
    EXPECT_EQ(s.Changes, 2);
    // A change right after the extra EndUpdate signals at once, so the extra call must not upset
    // the nesting count.
    s.Store.SetFill(QStringLiteral("4"), 5);
    EXPECT_EQ(s.Changes, 3);
}

TEST(AreaFills, FillsOfAreasAndPalette)
{
    TCountries areas;
    LoadThreeAreas(areas);
    TCountryFillStore store;
    store.FromText(u"esp=0000FF;XX=FF0000;FRA=2255CC");
    // The result follows the order of the store, not of the areas: esp matches area 2 whatever its
    // case, XX has no area and is left out, and FRA gives area 0.
    const QList<TCountryFill> fills = store.Fills(areas);
    ASSERT_EQ(fills.size(), 2);
    EXPECT_EQ(fills[0].CountryIndex, 2);
    EXPECT_EQ(fills[0].Color, Blue);
    EXPECT_EQ(fills[1].CountryIndex, 0);
    EXPECT_EQ(fills[1].Color, C2255CC);

    EXPECT_EQ(AreaPaletteColor(areas, 0, u"palette"), 0x4aaf4du); // " 3 " -> 4daf4a
    EXPECT_EQ(AreaPaletteColor(areas, 1, u"palette"), 0x888888u); // 8
    EXPECT_EQ(AreaPaletteColor(areas, 2, u"palette"), 0x888888u); // not a number
    // The grey 888888 also answers for an empty or unknown column and for an area index past the
    // end, so these cases neither raise nor need a check by the caller.
    EXPECT_EQ(AreaPaletteColor(areas, 0, u""), 0x888888u);
    EXPECT_EQ(AreaPaletteColor(areas, 0, u"missing"), 0x888888u);
    EXPECT_EQ(AreaPaletteColor(areas, 7, u"palette"), 0x888888u);

    // All seven colours, through a column of the numbers 0 to 8.
    TMapDataLayer layer;
    layer.HasTable = true;
    layer.Table.Columns = {QStringLiteral("mapcolor")};
    for (int i = 0; i <= 8; ++i) {
        // Feature i and row i are added together, so area i holds the number i and the index can
        // be used for both below.
        layer.Features.push_back(TMapFeature{{Square(0, i)}});
        layer.Table.AppendRow({QString::number(i)});
    }
    layer.HasGeometry = true;
    TCountries numbered;
    ASSERT_TRUE(numbered.LoadFromMapData(layer, false, QStringLiteral("numbered")));
    // Numbers 1 to 7 have a colour of their own; 0 and 8 lie just outside and give the grey. The
    // values are in TColor order: e41a1c as red, green and blue stands here as 0x1c1ae4.
    const TColor expected[9] = {0x888888, 0x1c1ae4, 0xb87e37, 0x4aaf4d, 0xa34e98,
                                0x007fff, 0x33ffff, 0x2856a6, 0x888888};
    // The column is called mapcolor but asked for in capitals, which shows that its name is
    // matched ignoring case.
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(AreaPaletteColor(numbered, i, u"MAPCOLOR"), expected[i]) << i;
}

TEST(AreaFills, SameFillsAndNewListEntries)
{
    TCountryFillStore a, b;
    a.FromText(u"FR=0000FF;DE=2255CC");
    b.FromText(u"de=2255CC;fr=0000FF");
    EXPECT_TRUE(SameFills(a, b));
    b.SetFill(QStringLiteral("DE"), Red);
    EXPECT_FALSE(SameFills(a, b));
    b.Clear(u"DE");
    EXPECT_FALSE(SameFills(a, b));
    TCountryFillStore empty1, empty2;
    EXPECT_TRUE(SameFills(empty1, empty2));

    // Fill texts keep repeated ids: such a store equals itself and its copy,
    // and differs from a store with the same ids and other pairings.
    struct TSame
    {
        const char16_t* A;
        const char16_t* B;
        bool Result;
    };
    // Fills compare as pairs of id and colour, each counted as often as it occurs. In the fourth
    // row both sides have three entries and every pair of one side occurs in the other, yet FR is
    // twice on the left and once on the right, so equal sizes plus a lookup would wrongly say they
    // match.
    const TSame same[] = {
        {u"FR=0000FF;fr=00FF00", u"FR=0000FF;fr=00FF00", true},
        {u"FR=0000FF;fr=00FF00", u"fr=00FF00;FR=0000FF", true},
        {u"FR=0000FF;FR=0000FF;DE=2255CC", u"DE=2255CC;FR=0000FF;fr=0000FF", true},
        {u"FR=0000FF;FR=0000FF;DE=2255CC", u"FR=0000FF;DE=2255CC;DE=2255CC", false},
        {u"FR=0000FF;fr=00FF00", u"FR=0000FF;fr=0000FF", false},
    };
    for (const TSame& c : same) {
        TCountryFillStore x, y;
        x.FromText(c.A);
        y.FromText(c.B);
        // FR and fr are one id with two colours here. Looking up one colour per id would fail for
        // one of the two entries, even against the store itself.
        EXPECT_TRUE(SameFills(x, x)) << QString::fromUtf16(c.A).toStdString();
        EXPECT_EQ(SameFills(x, y), c.Result) << QString::fromUtf16(c.A).toStdString() << " / "
                                             << QString::fromUtf16(c.B).toStdString();
        EXPECT_EQ(SameFills(y, x), c.Result);
    }

    struct TCase
    {
        const char16_t* Old;
        const char16_t* New;
        bool Result;
    };
    // The question runs one way: does New hold an entry, id and colour together, that Old lacks?
    // FR going from 0000FF to FF0000 makes a new pair and counts, while dropping DE adds nothing
    // and does not. The order of the entries plays no part.
    const TCase cases[] = {
        {u"FR=0000FF;DE=2255CC", u"FR=0000FF;DE=2255CC", false},
        {u"FR=0000FF;DE=2255CC", u"fr=0000ff", false}, // ignoring case; a removed fill alone
        {u"FR=0000FF", u"FR=0000FF;DE=2255CC", true},  // added
        {u"FR=0000FF", u"FR=FF0000", true},            // changed
        {u"FR=0000FF", u"", false},
        {u"FR=0000FF", u";;FR=0000FF;", false}, // empty entries are no entries
        {u"", u"FR=0000FF", true},
        {u" FR=0000FF", u"FR=0000FF", true},                               // not trimmed
        {u"\"a;b=0000FF\";FR=0000FF", u"FR=0000FF;\"a;b=0000FF\"", false}, // quoted entries are whole
        {u"\"a;b=0000FF\"", u"\"a;b=FF0000\"", true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(HasNewListEntries(c.Old, c.New), c.Result)
            << QString::fromUtf16(c.Old).toStdString() << " / " << QString::fromUtf16(c.New).toStdString();
}

TEST(AreaFills, CountryListFileNameAndFolder)
{
    TCountryListFile file;
    int changes = 0;
    file.OnChange = [&](TCountryListFile& ASender) {
        EXPECT_EQ(&ASender, &file);
        ++changes;
    };
    file.SetFileName(QStringLiteral("/home/u/lists/europe.countrylist"));
    EXPECT_EQ(file.FileName(), QStringLiteral("/home/u/lists/europe.countrylist"));
    EXPECT_EQ(file.Folder(), QStringLiteral("/home/u/lists"));
    // Setting the name also moves the folder, but both changes together give one signal.
    EXPECT_EQ(changes, 1);
    file.SetFileName(QStringLiteral("/home/u/lists/europe.countrylist"));
    EXPECT_EQ(changes, 1);
    file.SetFileName(QString()); // keeps the folder
    EXPECT_EQ(file.FileName(), QString());
    EXPECT_EQ(file.Folder(), QStringLiteral("/home/u/lists"));
    EXPECT_EQ(changes, 2);
    file.SetFolder(QStringLiteral("/home/u/lists"));
    EXPECT_EQ(changes, 2);
    file.SetFolder(QStringLiteral("/tmp"));
    EXPECT_EQ(file.Folder(), QStringLiteral("/tmp"));
    EXPECT_EQ(changes, 3);
    // For a file directly under the root the folder is "/" and not an empty text.
    file.SetFileName(QStringLiteral("/top.countrylist"));
    EXPECT_EQ(file.Folder(), QStringLiteral("/"));
    EXPECT_EQ(changes, 4);
}

TEST(AreaFills, CountryListFileAsWritten)
{
    // Ids and names are parallel lists, so names[i] belongs to ids[i]. The third pair holds a
    // quote, a backslash, control characters and a non-ASCII letter to exercise the escaping; DEU
    // has an empty name, for which the file gets no name key.
    const QStringList ids{"FRA", "DEU", "X\"\\\x01", "ESP"};
    const QStringList names{"France", QString(), QString::fromUtf8("Côte\td'Ivoire"), "Spain"};
    TCountryFillStore store;
    store.SetFill(QStringLiteral("esp"), Blue);
    store.SetFill(QStringLiteral("FRA"), C2255CC);
    store.SetFill(QStringLiteral("unknown"), Red);

    const QString all = TempFile(QStringLiteral("all.countrylist"));
    // With true the list of areas leads: one entry per area in its order and spelling, so the
    // stored esp is written as ESP, DEU appears without a colour, and the fill for unknown, which
    // has no area, is left out.
    SaveCountryListFile(all, ids, names, store, true);
    EXPECT_EQ(ReadFile(all),
              QByteArray("{\r\n"
                         "  \"format\": \"CountryList\",\r\n"
                         "  \"version\": 1,\r\n"
                         "  \"countries\": [\r\n"
                         "    {\"id\":\"FRA\",\"name\":\"France\",\"color\":\"2255CC\"},\r\n"
                         "    {\"id\":\"DEU\"},\r\n"
                         "    {\"id\":\"X\\\"\\\\\\u0001\",\"name\":\"C\xC3\xB4te\\u0009d'Ivoire\"},\r\n"
                         "    {\"id\":\"ESP\",\"name\":\"Spain\",\"color\":\"0000FF\"}\r\n"
                         "  ]\r\n"
                         "}\r\n"));

    const QString fills = TempFile(QStringLiteral("fills.countrylist"));
    // With false the store leads: its fills in its own order and spelling. The area lists merely
    // supply names, found ignoring case, so esp gets Spain and unknown gets no name.
    SaveCountryListFile(fills, ids, names, store, false);
    EXPECT_EQ(ReadFile(fills), QByteArray("{\r\n"
                                          "  \"format\": \"CountryList\",\r\n"
                                          "  \"version\": 1,\r\n"
                                          "  \"countries\": [\r\n"
                                          "    {\"id\":\"esp\",\"name\":\"Spain\",\"color\":\"0000FF\"},\r\n"
                                          "    {\"id\":\"FRA\",\"name\":\"France\",\"color\":\"2255CC\"},\r\n"
                                          "    {\"id\":\"unknown\",\"color\":\"FF0000\"}\r\n"
                                          "  ]\r\n"
                                          "}\r\n"));

    // No fills: an empty list, no trailing comma; the file is replaced.
    SaveCountryListFile(fills, ids, names, TCountryFillStore(), false);
    EXPECT_EQ(ReadFile(fills), QByteArray("{\r\n  \"format\": \"CountryList\",\r\n  \"version\": 1,\r\n"
                                          "  \"countries\": [\r\n  ]\r\n}\r\n"));
    EXPECT_EQ(QDir(Folder()).entryList({QStringLiteral("fills*")}, QDir::Files),
              QStringList{"fills.countrylist"}); // no temporary file left

    // A folder that is not there, or a target that is a folder: raises.
    EXPECT_THROW(SaveCountryListFile(TempFile(QStringLiteral("none/x.countrylist")), ids, names, store, true),
                 EInOutError);
    // A folder takes the target's own name, so the file cannot be put in place.
    ASSERT_TRUE(QDir().mkpath(TempFile(QStringLiteral("folder.countrylist"))));
    EXPECT_THROW(SaveCountryListFile(TempFile(QStringLiteral("folder.countrylist")), ids, names, store, true),
                 EInOutError);
}

TEST(AreaFills, CountryListFileReadBack)
{
    TCountries areas;
    LoadThreeAreas(areas);
    QStringList ids, names;
    for (int i = 0; i < areas.Count(); ++i) {
        ids << areas.Items(i).Id;
        names << areas.Items(i).Name;
    }
    TCountryFillStore store;
    store.FromText(u"ESP=0000FF;fra=2255CC");
    // Ids with ";" or "=" (which no fill text can bring in).
    store.SetFill(QStringLiteral("a;b"), Red);
    store.SetFill(QStringLiteral("x=y"), 0x00FF00);
    const QString name = TempFile(QStringLiteral("round.countrylist"));
    SaveCountryListFile(name, ids, names, store, false);

    TCountedStore loaded;
    loaded.Store.SetFill(QStringLiteral("OLD"), Red);
    // SetFill has just signalled, so the count is reset to measure the load alone. The OLD entry
    // is there to show that loading replaces the contents instead of adding to them.
    loaded.Changes = 0;
    int noColor = -1;
    LoadCountryListFile(name, ids, names, loaded.Store, noColor);
    // The count is set by the load and not added to, as it started at -1.
    EXPECT_EQ(noColor, 0);
    EXPECT_EQ(loaded.Changes, 1);
    EXPECT_EQ(Entries(loaded.Store), Entries(store)); // the separators survive
    EXPECT_EQ(loaded.Store.ToText(), QStringLiteral("ESP=0000FF;fra=2255CC;\"a;b=FF0000\";\"x=y=00FF00\""));

    // Written with every area: the areas without a colour are counted.
    SaveCountryListFile(name, ids, names, store, true);
    LoadCountryListFile(name, ids, names, loaded.Store, noColor);
    EXPECT_EQ(noColor, 1); // DEU
    // This file was led by the areas, so the fills come back in area order with FRA in capitals,
    // and a;b and x=y, which match no area, are gone.
    EXPECT_EQ(Entries(loaded.Store), (TEntries{{"FRA", C2255CC}, {"ESP", Blue}}));
}

TEST(AreaFills, CountryListFileReading)
{
    TCountries areas;
    LoadThreeAreas(areas);
    // Two odd areas: one has a name but an empty id, the other an id but no name. Nameless
    // therefore has no usable id to stand for and stays in the store as written.
    const QStringList ids{"FRA", "DEU", "ESP", QString(), "ITA"};
    const QStringList names{"France", "Germany", "Spain", "Nameless", QString()};

    struct TCase
    {
        const char* Text;
        TEntries Fills;
        int NoColor;
    };
    // In the first case France becomes FRA with Blue; FRANCE later finds the same entry and turns
    // it Red without moving it. The id deu is trimmed but keeps its spelling, and its name "Spain"
    // is ignored because the id decides. A byte order mark, a leading # and a padded format name
    // are accepted. In the second case the count of 3 comes from DEU without a colour, FRA with an
    // empty one and ITA with a number. Version 1.0 counts as version 1.
    const TCase cases[] = {
        // Names stand for ids; a repeated id keeps its first place and takes the later colour.
        {"\xEF\xBB\xBF{\"format\":\" countrylist \",\"version\":1,\"countries\":["
         "{\"id\":\"France\",\"color\":\"#0000ff\"},{\"id\":\" deu \",\"color\":\" 2255CC "
         "\",\"name\":\"Spain\"},"
         "{\"id\":\"FRANCE\",\"color\":\"FF0000\"},{\"id\":\"Nameless\",\"color\":\"000001\"},"
         "{\"id\":\"Atlantis\",\"color\":\"000002\"}]}",
         {{"FRA", Red}, {"deu", C2255CC}, {"Nameless", 0x010000}, {"Atlantis", 0x020000}},
         0},
        // A bare array; entries without an id string are skipped uncounted,
        // those without a colour counted.
        {"[{\"id\":\"ESP\",\"color\":\"0000FF\"},{\"color\":\"FF0000\"},{\"id\":5,\"color\":\"FF0000\"},"
         "{\"id\":\"DEU\"},{\"id\":\"FRA\",\"color\":\"\"},{\"id\":\"ITA\",\"color\":7},3,\"x\"]",
         {{"ESP", Blue}},
         3},
        {"{\"countries\":[]}", {}, 0},
        {"{\"version\":1.0,\"countries\":[{\"id\":\"x\",\"color\":\"abcdef\"}]}", {{"x", 0xEFCDAB}}, 0},
    };
    const QString name = TempFile(QStringLiteral("case.countrylist"));
    for (const TCase& c : cases) {
        WriteFile(QStringLiteral("case.countrylist"), c.Text);
        TCountryFillStore store;
        store.SetFill(QStringLiteral("OLD"), Red);
        int noColor = -1;
        ASSERT_NO_THROW(LoadCountryListFile(name, ids, names, store, noColor)) << c.Text;
        EXPECT_EQ(Entries(store), c.Fills) << c.Text;
        EXPECT_EQ(noColor, c.NoColor) << c.Text;
    }

    // Without areas no name is looked up.
    WriteFile(QStringLiteral("case.countrylist"), "[{\"id\":\"France\",\"color\":\"0000FF\"}]");
    TCountryFillStore plain;
    int noColor = 0;
    LoadCountryListFile(name, {}, {}, plain, noColor);
    EXPECT_EQ(Entries(plain), (TEntries{{"France", Blue}}));
}

TEST(AreaFills, CountryListFileFailures)
{
    const QStringList ids{"FRA"};
    const QStringList names{"France"};
    struct TCase
    {
        const char* Text;
        const char* Message; // the start of the message
    };
    // The row with version 1.5 lacks "countries" too but reports the version, so the version is
    // checked first. The message about a bad colour quotes it without the leading #. In the row
    // with FRA and DEU a valid entry precedes the bad one, which shows whether a failed load
    // leaves part of its fills behind.
    const TCase cases[] = {
        {"{\"countries\":[", "the file is not valid JSON: "},
        {"", "the file is not valid JSON: "},
        {"{\"format\":\"Bookmarks\",\"countries\":[]}",
         "the file is not a list of fills (its format is \"Bookmarks\")"},
        {"{\"format\":\"CountryList\",\"version\":2,\"countries\":[]}",
         "the file has version 2, which this program does not know"},
        {"{\"version\":1.5}", "the file has version 1.5, which this program does not know"},
        {"{\"format\":\"CountryList\"}", "the file is not a list of fills (it has no \"countries\")"},
        {"{\"countries\":{}}", "the file is not a list of fills (it has no \"countries\")"},
        {"\"text\"", "the file is not a list of fills (it has no \"countries\")"},
        {"null", "the file is not a list of fills (it has no \"countries\")"},
        {"[{\"id\":\"FRA\",\"color\":\"00FF00\"},{\"id\":\"DEU\",\"color\":\"#12345\"}]",
         "the color \"12345\" of \"DEU\" is not red, green and blue in hexadecimal (like 2255CC)"},
        {"[{\"id\":\"DEU\",\"color\":\"GG0000\"}]",
         "the color \"GG0000\" of \"DEU\" is not red, green and blue in hexadecimal (like 2255CC)"},
    };
    const QString name = TempFile(QStringLiteral("bad.countrylist"));
    for (const TCase& c : cases) {
        WriteFile(QStringLiteral("bad.countrylist"), c.Text);
        TCountedStore s;
        s.Store.SetFill(QStringLiteral("OLD"), Red);
        s.Changes = 0;
        int noColor = 42;
        // The exception is caught by hand because its message is compared; only the beginning is,
        // since the JSON error is followed by further detail.
        try {
            LoadCountryListFile(name, ids, names, s.Store, noColor);
            ADD_FAILURE() << "no exception for " << c.Text;
        } catch (const ECountryListFile& e) {
            EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(c.Message)))
                << e.Message().toStdString() << " / " << c.Text;
        }
        // The whole list has to be read and checked before the store is touched, or the valid FRA
        // entry would show up here.
        EXPECT_EQ(s.Store.ToText(), QStringLiteral("OLD=FF0000")) << c.Text; // unchanged
        EXPECT_EQ(s.Changes, 0);
    }

    // A missing file raises a different exception from bad contents, so a caller can tell the two
    // apart.
    TCountryFillStore store;
    int noColor = 0;
    EXPECT_THROW(
        LoadCountryListFile(TempFile(QStringLiteral("missing.countrylist")), ids, names, store, noColor),
        EFileNotFoundException);
}

TEST(AreaFills, NaturalEarthCountryLists)
{
    // The 1:50m countries of the world-atlas package: a list that names every
    // country by its name (non-ASCII names among them) loads as the fills of
    // the right ids, and the fills reach the right areas.
    HALVEX_REQUIRE_DATA(path, "npm/world-atlas/countries-50m.json");
    QFile source(path);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const TMapDataLayer layer =
        TopoJSONToMapData(ReadTopoJSON(source.readAll()), QStringLiteral("countries")).Layers.at(0);
    TCountries countries;
    ASSERT_TRUE(countries.LoadFromMapData(layer, false, QStringLiteral("countries")));
    ASSERT_GT(countries.Count(), 200);
    QStringList ids, names;
    // Both lists follow the area order, so an area index taken from a fill can be used in ids
    // further down.
    for (int i = 0; i < countries.Count(); ++i) {
        ids << countries.Items(i).Id;
        names << countries.Items(i).Name;
    }
    ASSERT_TRUE(names.contains(QString::fromUtf8("Côte d'Ivoire")));

    // Each area a colour of its own, saved by name instead of id: the ASCII
    // names in upper case, the others as they are spelt.
    TCountryFillStore byName;
    QSet<QString> seenNames;
    TEntries expected;
    for (int i = 0; i < countries.Count(); ++i) {
        // The factor is odd, so no two indexes share a colour after the cut to 24 bits: area 1
        // gets 0x010203 and area 2 gets 0x020406. Area 0 gets 0, which is black and still a fill.
        const TColor color = TColor(i * 0x010203) & 0xFFFFFF;
        // Passes over names that do not point to one area: empty ones, repeats ignoring case, and
        // names that are also the id of an area, since those would be taken as the id.
        if (names[i].isEmpty() || seenNames.contains(names[i].toLower()) ||
            countries.IndexOfId(names[i]) >= 0)
            continue;
        seenNames.insert(names[i].toLower());
        bool ascii = true;
        for (const QChar c : names[i])
            ascii = ascii && c.unicode() < 0x80;
        byName.SetFill(ascii ? names[i].toUpper() : names[i], color);
        // Both lists grow in the same pass, so the loaded entries can be compared with their order
        // included.
        expected.emplace_back(ids[i], color);
    }
    ASSERT_GT(expected.size(), 200u);
    const QString name = TempFile(QStringLiteral("world.countrylist"));
    // With no area lists the file holds the names in the place of the ids, and it is up to the
    // load below to turn them into ids.
    SaveCountryListFile(name, QStringList(), QStringList(), byName, false);
    TCountryFillStore store;
    int noColor = -1;
    LoadCountryListFile(name, ids, names, store, noColor);
    EXPECT_EQ(noColor, 0);
    EXPECT_EQ(Entries(store), expected);

    // Saved with every area and read back: the same fills, by area index.
    SaveCountryListFile(name, ids, names, store, true);
    TCountryFillStore again;
    LoadCountryListFile(name, ids, names, again, noColor);
    EXPECT_TRUE(SameFills(again, store));
    const QList<TCountryFill> fills = again.Fills(countries);
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(fills.isEmpty());
    for (const TCountryFill& fill : fills) {
        TColor color = 0;
        ASSERT_TRUE(again.Find(ids[fill.CountryIndex], color));
        EXPECT_EQ(fill.Color, color);
    }
    // Through the configuration's fill text too.
    TCountryFillStore text;
    text.FromText(again.ToText());
    EXPECT_TRUE(SameFills(text, again));
}

} // namespace
