/*
 * Checks how the fill colours, captions, cell texts, hover texts and parent names of map areas
 * come out of a table of text cells and a style. Most tests build their areas with MakeAreas,
 * which turns rows of strings into a layer and loads it into a TCountries, and then compare whole
 * results with expected lists. An empty colour list stands for areas that need no colours of their
 * own, so many checks ask for isEmpty rather than for equal colours. Texts with grouped digits
 * depend on the default locale, so those tests run in the AreaTexts fixture, which sets the locale
 * and puts the old one back. Areas linked through SetParentAreas are held by the test for as long
 * as the links are used.
 */
#include "mapdata/UAreaStyle.h"

#include "common/TestSupport.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Areas from a table: one small closed ring per row.
std::unique_ptr<TCountries> MakeAreas(const QStringList& AColumns, const std::vector<QStringList>& ARows,
                                      const QString& ATitle = QString())
{
    TMapDataLayer layer;
    layer.HasGeometry = true;
    layer.HasTable = true;
    layer.Table.Columns = AColumns;
    if (!ATitle.isEmpty())
        layer.Metadata.Put(dcTitle, ATitle);
    int n = 0;
    for (const QStringList& row : ARows) {
        QStringList cells = row;
        // Short rows are filled up with blank cells, so a test may leave out trailing columns. A
        // blank cell and a left-out one are therefore the same thing in these tables.
        while (cells.size() < AColumns.size())
            cells.append(QString());
        layer.Table.AppendRow(cells);
        TMapFeature f;
        TMapPath ring;
        ring.Closed = true;
        // The rows get different places so that the rings do not coincide. The largest value is 79
        // * 10,000,000 + 5,000,000 = 795,000,000, which fits a qint32; row 80 starts again at the
        // place of row 0.
        const qint32 lat = 10000000 * (n % 80);
        ring.Points = {{lat, 0}, {lat, 5000000}, {lat + 5000000, 0}};
        f.Paths.push_back(ring);
        layer.Features.push_back(f);
        ++n;
    }
    auto areas = std::make_unique<TCountries>();
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(areas->LoadFromMapData(layer, false, QStringLiteral("test")));
    return areas;
}

TColor Rgb(int R, int G, int B)
{
    // Red is in the lowest byte and blue in the third, the reverse of the order in "#RRGGBB".
    // Rgb(255, 128, 0) gives 0x0080FF.
    return TColor(R) | (TColor(G) << 8) | (TColor(B) << 16);
}

TAreaStyle Filled(TStyleColorKind AKind, TColor AColor = 0)
{
    TAreaStyle s;
    s.FillColor = {AKind, AColor};
    return s;
}

// Numbers for people in a pinned locale (the tests run in C/POSIX locales).
class AreaTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A default-constructed QLocale is a copy of the current default, so it must be taken
        // before setDefault changes it.
        FSaved = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // The default locale belongs to the whole process. Without this step the tests that run later
    // would format numbers in the locale left here, also when a test sets a locale of its own.
    void TearDown() override { QLocale::setDefault(FSaved); }
    QLocale FSaved;
};

} // namespace

TEST(AreaStyle, StyleColours)
{
    // The start value differs in kind and colour from the first expected result, so a parser that
    // reports success without storing anything is found out.
    TStyleColor c{sckRamp, 123};
    EXPECT_TRUE(TryParseStyleColor(u" #FF8000 ", false, c));
    EXPECT_EQ(c.Kind, sckColor);
    EXPECT_EQ(c.Color, Rgb(0xFF, 0x80, 0));
    EXPECT_TRUE(TryParseStyleColor(u"NONE", false, c));
    EXPECT_EQ(c.Kind, sckNone);
    // Success replaces both members: the colour of the parse before must not survive next to the
    // kind sckNone.
    EXPECT_EQ(c.Color, 0u);
    EXPECT_TRUE(TryParseStyleColor(u"Ramp", true, c));
    EXPECT_EQ(c.Kind, sckRamp);
    // The second argument says whether "ramp" is allowed. The same word that was accepted above is
    // refused here, and the value set on this line must stay.
    c = {sckLayer, 77};
    EXPECT_FALSE(TryParseStyleColor(u"ramp", false, c));
    EXPECT_EQ(c.Kind, sckLayer); // kept on failure
    EXPECT_FALSE(TryParseStyleColor(u"#12345", false, c));
    EXPECT_EQ(c.Kind, sckLayer);
}

TEST(AreaStyle, MixColors)
{
    const TColor a = Rgb(10, 100, 200);
    const TColor b = Rgb(20, 0, 255);
    // Factors outside 0 to 1 are clamped, so -1 gives the first colour and 2 the second, with no
    // overflow into neighbouring bytes.
    EXPECT_EQ(MixColors(a, b, -1), a);
    EXPECT_EQ(MixColors(a, b, 2), b);
    EXPECT_EQ(MixColors(a | 0xFF000000, b, 0), a);                       // the top byte is dropped
    EXPECT_EQ(MixColors(a, b, 0.5), Rgb(15, 50, 228));                   // 227.5 rounds to the even 228
    EXPECT_EQ(MixColors(Rgb(0, 0, 0), Rgb(1, 3, 5), 0.5), Rgb(0, 2, 2)); // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2
}

TEST(AreaStyle, FillFromColourColumn)
{
    // One row for each step in the choice of a colour: a valid colour, "none", an unreadable
    // colour with a fill-by value, and an unreadable colour without one.
    auto areas = MakeAreas({"id", "color", "kind"},
                           {{"a", "#FF0000"}, {"b", "none"}, {"c", "bad", "x"}, {"d", "bad"}});
    TAreaStyle style = Filled(sckColor, Rgb(0, 255, 0));
    style.FillBy = QStringLiteral("kind");
    // The area's own colour comes first, then the fill-by palette, then the fill colour of the
    // style. "none" counts as a colour of its own and ends the search, so b stays unfilled. "bad"
    // is passed over: c goes on to its kind "x" and d ends at the green of the style.
    EXPECT_EQ(AreaFillColors(areas.get(), style, Rgb(1, 2, 3), true),
              (QList<TColor>{Rgb(255, 0, 0), clNone, FillByPalette[0], Rgb(0, 255, 0)}));
    style.FillBy.clear();
    style.FillColor = {sckLayer, 0};
    // With the kind sckLayer the last step takes the third argument, here Rgb(1, 2, 3). Without a
    // fill-by, c now ends there as well as d.
    EXPECT_EQ(AreaFillColors(areas.get(), style, Rgb(1, 2, 3), true),
              (QList<TColor>{Rgb(255, 0, 0), clNone, Rgb(1, 2, 3), Rgb(1, 2, 3)}));

    // "fill-color" serves when there is no "color" column.
    auto other = MakeAreas({"id", "fill-color"}, {{"a", "#0000FF"}, {"b", ""}});
    // The blank cell of b is no colour, so b takes the fill of the style, which is none.
    EXPECT_EQ(AreaFillColors(other.get(), Filled(sckNone), 0, true), (QList<TColor>{Rgb(0, 0, 255), clNone}));
    // The layer's own fill colour switched off, or nothing to read: empty.
    EXPECT_TRUE(AreaFillColors(other.get(), Filled(sckNone), 0, false).isEmpty());
    EXPECT_TRUE(AreaFillColors(nullptr, Filled(sckNone), 0, true).isEmpty());
    auto plain = MakeAreas({"id", "value"}, {{"a", "1"}, {"b", "2"}});
    // Without a colour column, fill-by or ramp nothing differs from area to area, so the list is
    // empty although the style has a colour.
    EXPECT_TRUE(AreaFillColors(plain.get(), Filled(sckColor, 5), 0, true).isEmpty());
    auto empty = MakeAreas({"id", "color"}, {});
    EXPECT_TRUE(AreaFillColors(empty.get(), Filled(sckColor, 5), 0, true).isEmpty());
    // One area, or all colours equal: every area takes one colour.
    auto single = MakeAreas({"id", "color"}, {{"a", "#FF0000"}});
    EXPECT_TRUE(AreaFillColors(single.get(), Filled(sckLayer), 0, true).isEmpty());
    auto same = MakeAreas({"id", "color"}, {{"a", "#FF0000"}, {"b", "#ff0000"}});
    // Colours are compared after parsing, so the different case of the hex digits does not make
    // them two colours.
    EXPECT_TRUE(AreaFillColors(same.get(), Filled(sckLayer), 0, true).isEmpty());
}

TEST_F(AreaTexts, FillByPalette)
{
    auto areas = MakeAreas({"id", "kind"}, {{"1", "b"}, {"2", "A"}, {"3", "a"}, {"4", ""}});
    TAreaStyle style = Filled(sckColor, Rgb(9, 9, 9));
    style.FillBy = QStringLiteral("KIND");
    // The column is found and the values are grouped without regard to case. The values in sorted
    // order are "a" and "b", so "A" and "a" share entry 0 and "b" takes entry 1, although "b"
    // comes first in the table. The blank cell has no value and takes the fill colour.
    EXPECT_EQ(AreaFillColors(areas.get(), style, 0, true),
              (QList<TColor>{FillByPalette[1], FillByPalette[0], FillByPalette[0], Rgb(9, 9, 9)}));
    // A fill-by naming no column is no fill-by.
    style.FillBy = QStringLiteral("missing");
    EXPECT_TRUE(AreaFillColors(areas.get(), style, 0, true).isEmpty());

    std::vector<QStringList> rows;
    // The rows run from v13 down to v01, so numbering by first appearance would give other
    // colours. The leading zero makes the text order equal to the number order.
    for (int i = 13; i >= 1; --i)
        rows.push_back({QString::number(i), QStringLiteral("v%1").arg(i, 2, 10, QLatin1Char('0'))});
    auto thirteen = MakeAreas({"id", "kind"}, rows);
    style.FillBy = QStringLiteral("kind");
    const QList<TColor> colors = AreaFillColors(thirteen.get(), style, 0, true);
    ASSERT_EQ(colors.size(), 13);
    // The sorted position is taken modulo the twelve palette entries: v13 is at position 12 and 12
    // % 12 = 0, the same entry as v01. v12 is at position 11 and takes the last one.
    EXPECT_EQ(colors[0], FillByPalette[0]);  // v13, the thirteenth value
    EXPECT_EQ(colors[12], FillByPalette[0]); // v01
    EXPECT_EQ(colors[1], FillByPalette[11]); // v12

    EXPECT_EQ(FillByPalette[0], Rgb(0x8D, 0xD3, 0xC7));
    EXPECT_EQ(FillByPalette[11], Rgb(0xFF, 0xED, 0x6F));
}

TEST(AreaStyle, ValueRamp)
{
    const TAreaStyle style = Filled(sckRamp);
    const TColor low = style.RampLowColor;
    const TColor high = style.RampHighColor;
    auto areas = MakeAreas({"id", "value"}, {{"a", "0"}, {"b", "10"}, {"c", "5"}, {"d", "x"}, {"e", ""}});
    // The ends are the least and greatest number in the column, 0 and 10, so 5 lies at 0.5. "x"
    // and the blank cell are no numbers: they do not move the ends and their areas stay unfilled.
    EXPECT_EQ(AreaFillColors(areas.get(), style, 0, true),
              (QList<TColor>{low, high, MixColors(low, high, 0.5), clNone, clNone}));
    // By channel: (44 + 215) / 2 = 129.5, which rounds to the even 130, then (123 + 25) / 2 = 74
    // and (182 + 28) / 2 = 105.
    EXPECT_EQ(MixColors(low, high, 0.5), Rgb(130, 74, 105)); // #2C7BB6 to #D7191C

    // Least and greatest equal: every area the low colour, so one colour.
    auto flat = MakeAreas({"id", "value"}, {{"a", "3"}, {"b", "3"}});
    EXPECT_TRUE(AreaFillColors(flat.get(), style, 0, true).isEmpty());
    // With equal ends the position would be 0 / 0, so this case needs an answer of its own.
    EXPECT_EQ(RampColor(3, style, 3, 3), low);

    // Ends given by the style; values beyond them take the end colours.
    TAreaStyle ends = style;
    ends.RampLowGiven = ends.RampHighGiven = true;
    ends.RampLowValue = 2;
    ends.RampHighValue = 4;
    // The given ends 2 and 4 win over the range 0 to 10 in the arguments. 3 therefore lies at (3 -
    // 2) / (4 - 2) = 0.5.
    EXPECT_EQ(RampColor(0, ends, 0, 10), low);
    EXPECT_EQ(RampColor(3, ends, 0, 10), MixColors(low, high, 0.5));
    EXPECT_EQ(RampColor(10, ends, 0, 10), high);

    // A middle colour: the middle is 0 when the range spans 0.
    TAreaStyle mid = style;
    mid.RampMidColor = {sckColor, Rgb(255, 255, 255)};
    auto signedAreas = MakeAreas({"id", "value"}, {{"a", "-5"}, {"b", "0"}, {"c", "10"}, {"d", "5"}});
    // The range -5 to 10 is split at 0 into two ramps. 5 lies at 5 / 10 = 0.5 of the upper one,
    // while -5 and 10 are the outer ends.
    EXPECT_EQ(AreaFillColors(signedAreas.get(), mid, 0, true),
              (QList<TColor>{low, Rgb(255, 255, 255), high, MixColors(Rgb(255, 255, 255), high, 0.5)}));
    // Otherwise halfway, unless given.
    EXPECT_EQ(RampColor(15, mid, 10, 20), Rgb(255, 255, 255));
    // The middle of 10 to 20 is 15, so 12.5 lies halfway up the lower ramp.
    EXPECT_EQ(RampColor(12.5, mid, 10, 20), MixColors(low, Rgb(255, 255, 255), 0.5));
    mid.RampMidGiven = true;
    mid.RampMidValue = 10;
    // The lower ramp now has no width. The value on the middle must take the middle colour, not
    // the low one, and nothing may be divided by the zero width.
    EXPECT_EQ(RampColor(10, mid, 10, 20), Rgb(255, 255, 255)); // middle at the low end
    mid.RampMidValue = 20;
    EXPECT_EQ(RampColor(20.5, mid, 10, 20), high); // middle at the high end
    // A middle of kind none is no middle.
    TAreaStyle noMid = style;
    noMid.RampMidColor = {sckNone, Rgb(255, 255, 255)};
    // The kind decides, not the stored colour: the white in RampMidColor is left unused.
    EXPECT_EQ(RampColor(5, noMid, 0, 10), MixColors(low, high, 0.5));
}

TEST(AreaStyle, PlainNumbers)
{
    struct TCase
    {
        const char* Text;
        bool Plain;
        double Value;
    };
    const TCase cases[] = {
        {"0", true, 0},      {"-0.5", true, -0.5}, {"12.50", true, 12.5}, {"+3", true, 3},
        {"1e3", true, 1000}, {"0.25", true, 0.25}, {"-0", true, 0},       {"007", false, 0},
        {"-012", false, 0},  {"", false, 0},       {"-", false, 0},       {"1,5", false, 0},
        {"inf", false, 0},   {"nan", false, 0},    {"12a", false, 0},     {"--1", false, 0},
    };
    for (const TCase& c : cases) {
        // The start value is none of the expected ones. After a refusal only the return value is
        // checked, so nothing is promised here about what v then holds.
        double v = -99;
        EXPECT_EQ(IsPlainNumber(QString::fromUtf8(c.Text), v), c.Plain) << c.Text;
        if (c.Plain) {
            EXPECT_EQ(v, c.Value) << c.Text;
        }
    }
}

TEST_F(AreaTexts, GroupDigits)
{
    // Only the whole part is grouped, and a leading plus sign is dropped. Texts with an exponent,
    // with leading zeros or without a number come back unchanged, although "1e5" does pass as a
    // plain number.
    const std::pair<const char*, const char*> cases[] = {
        {"1234", "1,234"},  {"-1234567.125", "-1,234,567.125"},
        {"+1000", "1,000"}, {"999", "999"},
        {"1e5", "1e5"},     {"007", "007"},
        {"abc", "abc"},     {"123456", "123,456"},
        {"0.5", "0.5"},     {"", ""},
        {"-12", "-12"},     {"1000.", "1,000."},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(GroupDigits(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    // The locale is read at each call, so a change takes effect at once. TearDown also undoes this
    // one.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(GroupDigits(QStringLiteral("-1234567.125")), QStringLiteral("-1.234.567,125"));
}

TEST(AreaStyle, NumericColumns)
{
    // The second and third rows are shorter than the column list, so their missing cells count as
    // blanks. Blanks do not spoil a numeric column, but one number at least is needed: "b" passes
    // and "c" does not.
    auto areas =
        MakeAreas({"id", "a", "b", "c", "d", "e"},
                  {{"1", "12", "12", "", "0.5", "x"}, {"2", "", "", "", "-3"}, {"3", "x", "", "", "007"}});
    // id never; "a" has an x; "b" only numbers and blanks; "c" only blanks; "d" has 007; "e" has x.
    EXPECT_EQ(NumericAreaColumns(*areas), (QList<bool>{false, false, true, false, false, false}));
}

TEST(AreaStyle, HoverColumnsAndCaptions)
{
    auto areas = MakeAreas({"id", "name", "value", "group", "label-latitude", "label-longitude", "fill-color",
                            "color", "parent", "pop_est"},
                           {{"1", "One"}});
    TAreaStyle style;
    // Without a choice in the style, the name, the label position, the colour columns and the
    // parent are left out. That leaves id, value, group and pop_est.
    EXPECT_EQ(AreaHoverColumns(*areas, style), (QList<int>{0, 2, 3, 9}));
    style.HoverColumns = {QStringLiteral("Value"), QStringLiteral("name"), QStringLiteral("value"),
                          QStringLiteral("zz"), QStringLiteral("color")};
    // A list in the style is followed in its order and without regard to case. "name" and the
    // unknown "zz" are dropped, "Value" and "value" both give column 2, and a colour column is
    // shown when it is asked for.
    EXPECT_EQ(AreaHoverColumns(*areas, style), (QList<int>{2, 2, 7}));

    EXPECT_EQ(AreaColumnCaption(*areas, 2, style), QStringLiteral("Value"));
    EXPECT_EQ(AreaColumnCaption(*areas, 3, style), QStringLiteral("Group"));
    // A caption made from a column name has its hyphens and underscores turned into blanks and its
    // first letter into a capital.
    EXPECT_EQ(AreaColumnCaption(*areas, 9, style), QStringLiteral("Pop est"));
    EXPECT_EQ(AreaColumnCaption(*areas, 4, style), QStringLiteral("Label latitude"));
    EXPECT_EQ(AreaColumnCaption(*areas, 8, style), QStringLiteral("Parent"));
    EXPECT_EQ(AreaColumnCaption(*areas, 99, style), QString());
    style.ValueName = QStringLiteral("Population");
    style.GroupName = QStringLiteral("Continent");
    EXPECT_EQ(AreaColumnCaption(*areas, 2, style), QStringLiteral("Population"));
    EXPECT_EQ(AreaColumnCaption(*areas, 3, style), QStringLiteral("Continent"));
    auto parents = MakeAreas({"id", "name"}, {{"P", "Parent area"}}, QStringLiteral("  Countries "));
    areas->SetParentAreas(parents.get());
    // Once parent areas with a title are set, their trimmed title replaces the plain "Parent".
    EXPECT_EQ(AreaColumnCaption(*areas, 8, style), QStringLiteral("Countries"));
}

TEST_F(AreaTexts, CellsHoverAndProperties)
{
    auto countries = MakeAreas({"id", "name"}, {{"FR", "France"}, {"DE", ""}}, QStringLiteral("Countries"));
    auto regions = MakeAreas({"id", "name", "parent", "value", "code", "latitude", "longitude", "note"},
                             {{"idf", "Ile-de-France", "FR", "12262544.5", "011", "48.5", "2.5", ""},
                              {"Bavaria", "bavaria", "DE", "13369393", "12", "48.9", "11.4", "big"},
                              {"x", "Nowhere", "ZZ", "", "", "", "", ""}});
    regions->SetParentAreas(countries.get());
    TAreaStyle style;
    style.ValueUnit = QStringLiteral("people");
    const QList<bool> numeric = NumericAreaColumns(*regions);
    // "code" is not numeric because of "011" in the first row. The blank cells of the third row do
    // no harm to the others.
    EXPECT_EQ(numeric, (QList<bool>{false, false, false, true, false, true, true, false}));

    // A parent cell shows the name of the area it refers to. "ZZ" names no area, so the next check
    // gets the id back.
    EXPECT_EQ(AreaCellText(*regions, 0, 2, style, numeric[2]), QStringLiteral("France"));
    EXPECT_EQ(AreaCellText(*regions, 2, 2, style, numeric[2]), QStringLiteral("ZZ"));
    EXPECT_EQ(AreaCellText(*regions, 0, 3, style, numeric[3]), QStringLiteral("12,262,544.5 people"));
    // The last argument only switches the grouping of digits; the unit is added either way. A
    // blank cell, as in the next check, stays blank and gets no unit.
    EXPECT_EQ(AreaCellText(*regions, 0, 3, style, false), QStringLiteral("12262544.5 people"));
    EXPECT_EQ(AreaCellText(*regions, 2, 3, style, true), QString());
    EXPECT_EQ(AreaCellText(*regions, 0, 4, style, numeric[4]), QStringLiteral("011"));
    // Column -1, column 8 of a table with columns 0 to 7, and row 7 of three rows all give an
    // empty text.
    EXPECT_EQ(AreaCellText(*regions, 0, -1, style, false), QString());
    EXPECT_EQ(AreaCellText(*regions, 0, 8, style, false), QString());
    EXPECT_EQ(AreaCellText(*regions, 7, 0, style, false), QString());

    // The parent follows the name on the first line and has no line of its own. The blank note is
    // left out.
    EXPECT_EQ(AreaHoverText(*regions, 0, style),
              QStringLiteral("Ile-de-France, France\r\nId: idf\r\nValue: "
                             "12,262,544.5 people\r\nCode: 011\r\nLatitude: "
                             "48.5\r\nLongitude: 2.5"));
    // The id line is left out when it only repeats the name; so are empty cells and
    // a parent without a name.
    EXPECT_EQ(AreaHoverText(*regions, 1, style),
              QStringLiteral("bavaria\r\nValue: 13,369,393 people\r\nCode: "
                             "12\r\nLatitude: 48.9\r\nLongitude: 11.4\r\nNote: big"));
    EXPECT_EQ(AreaHoverText(*regions, 2, style), QStringLiteral("Nowhere\r\nId: x"));
    EXPECT_EQ(AreaHoverText(*regions, -1, style), QString());

    // With the last argument true, latitude and longitude are left out. Blank cells stay in this
    // list, as "Note=" shows, unlike in the hover text, and a parent is given as name and id.
    const QList<TFeatureProperty> props = AreaFeatureProperties(*regions, 0, style, true);
    QStringList lines;
    for (const TFeatureProperty& p : props)
        lines.append(p.Caption + QStringLiteral("=") + p.Value);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Id=idf"), QStringLiteral("Countries=France (FR)"),
                                  QStringLiteral("Value=12,262,544.5 people"), QStringLiteral("Code=011"),
                                  QStringLiteral("Note=")}));
    const QList<TFeatureProperty> all = AreaFeatureProperties(*regions, 1, style, false);
    // Eight columns without the name make seven. The size is asserted because the next lines index
    // into the list.
    ASSERT_EQ(all.size(), 7);
    EXPECT_EQ(all[1].Value, QStringLiteral("DE")); // the parent has no name
    EXPECT_EQ(all[4].Caption, QStringLiteral("Latitude"));
    EXPECT_EQ(all[4].Value, QStringLiteral("48.9"));
    EXPECT_EQ(AreaFeatureProperties(*regions, 2, style, false)[1].Value, QStringLiteral("ZZ"));
    EXPECT_TRUE(AreaFeatureProperties(*regions, 3, style, false).isEmpty());
}

TEST(AreaStyle, ParentChain)
{
    // Eleven levels, each area's parent in the level above.
    std::vector<std::unique_ptr<TCountries>> levels;
    // The ids are "a0" to "a10" and the parent cells "A1" to "A11", so the chain only holds if ids
    // are matched without regard to case.
    for (int i = 0; i < 11; ++i)
        levels.push_back(
            MakeAreas({"id", "name", "parent"}, {{QStringLiteral("a%1").arg(i), QStringLiteral("N%1").arg(i),
                                                  QStringLiteral("A%1").arg(i + 1)}}));
    for (int i = 0; i + 1 < 11; ++i)
        levels[i]->SetParentAreas(levels[i + 1].get());
    // The chain starts with the parent, not the area itself, and ends after eight names although
    // N9 and N10 would follow.
    EXPECT_EQ(AreaParentChain(*levels[0], 0), QStringLiteral("N1, N2, N3, N4, N5, N6, N7, N8"));
    EXPECT_EQ(AreaParentChain(*levels[8], 0), QStringLiteral("N9, N10"));
    EXPECT_EQ(AreaParentChain(*levels[10], 0), QString()); // no parent set
    EXPECT_EQ(AreaParentChain(*levels[0], 5), QString());

    // An id that names no area ends the chain; so does an area set without "parent".
    auto top = MakeAreas({"id", "name", "parent"}, {{"T", "Top", "missing"}});
    auto middle = MakeAreas({"id", "name", "parent"}, {{"M", "Middle", "T"}});
    auto bottom = MakeAreas({"id", "name", "parent"}, {{"B", "Bottom", "m"}});
    middle->SetParentAreas(top.get());
    bottom->SetParentAreas(middle.get());
    EXPECT_EQ(AreaParentChain(*bottom, 0), QStringLiteral("Middle, Top"));
    auto noColumn = MakeAreas({"id", "name"}, {{"B", "Bottom"}});
    noColumn->SetParentAreas(middle.get());
    // The parent areas are set, but without a "parent" column there is no id to look up in them.
    EXPECT_EQ(AreaParentChain(*noColumn, 0), QString());

    // Areas that are their own parents stop after eight names.
    auto loop = MakeAreas({"id", "name", "parent"}, {{"L", "Loop", "L"}});
    // The areas are linked to themselves, so only the limit on the number of names ends the walk.
    loop->SetParentAreas(loop.get());
    EXPECT_EQ(AreaParentChain(*loop, 0).count(QStringLiteral("Loop")), 8);
}
