/*
 * Pins down how text settings become a TMapStyle, through expected field values and exact warning
 * texts. Most tests hand key and value pairs to StyleOf, which packs them into a TDataMetadata,
 * runs MapStyleOfSettings against a list of table columns and hands back the style together with
 * its warnings. Other tests call the smaller parsers for colours, ground sizes, steps and part
 * names directly. Names parts need two calls in order: MapStyleOfSettings gives the layer's style,
 * then NamesPartStyle builds the part's style from that and the same metadata. Since warnings are
 * compared word for word and in order, a change of wording or of the order of checks shows up
 * here.
 */
#include "mapdata/UMapStyle.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Adds the pairs in the order written and leaves repeated keys in. Tests depend on both: a later
// setting can replace an earlier one, and warnings are compared by position.
TDataMetadata Settings(std::initializer_list<std::pair<const char*, const char*>> ASettings)
{
    TDataMetadata m;
    for (const auto& [name, value] : ASettings)
        m.AddMap(QString::fromUtf8(name), QString::fromUtf8(value));
    return m;
}

// Empties AWarnings first, so one list can serve several calls in a test and a size of 1 means one
// warning from the latest call. Without AColumns the table has no columns, so a text that is not a
// valid number or size cannot pass as a column name either.
TMapStyle StyleOf(std::initializer_list<std::pair<const char*, const char*>> ASettings,
                  QStringList& AWarnings, const QStringList& AColumns = {})
{
    AWarnings.clear();
    return MapStyleOfSettings(Settings(ASettings), AColumns, AWarnings);
}

// Builds the whole warning for a refused value. AKey has to be written as the warning prints it,
// in lower case and with its part name if it has one, such as "x.line-width".
QString Bad(const QString& AKey, const QString& AText)
{
    return QStringLiteral("map:") + AKey + QStringLiteral(": ") + AText +
           QStringLiteral("; it keeps its default");
}

// Puts nothing between the two texts, so AText must bring its own comma and blank: "a color
// #RRGGBB, " with "none" gives: a color #RRGGBB, not "none".
QString NotQ(const QString& AText, const QString& AValue)
{
    return AText + QStringLiteral("not \"") + AValue + QStringLiteral("\"");
}

} // namespace

TEST(MapStyle, NoSettingsGiveTheDefaults)
{
    QStringList warnings;
    const TMapStyle s = StyleOf({}, warnings);
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(s.LineColor.Kind, mckDefault);
    EXPECT_EQ(s.LineWidth, 1.0);
    EXPECT_TRUE(s.FillClosed);
    // Colours are numbers with red in the lowest byte, the reverse of the written order: 0xB67B2C
    // is #2C7BB6, and 0x1C19D7 below is #D7191C.
    EXPECT_EQ(s.RampLowColor, 0xB67B2Cu);
    EXPECT_EQ(s.RampHighColor, 0x1C19D7u);
    EXPECT_EQ(s.RampMidColor.Kind, mckNone);
    EXPECT_EQ(s.Symbol, QStringLiteral("circle"));
    EXPECT_EQ(s.OutlineColor.Kind, mckNone);
    EXPECT_EQ(s.OutlineWidth, 1.0);
    EXPECT_EQ(s.Density, 3600.0);
    EXPECT_EQ(s.LabelColumn, QStringLiteral("name"));
    EXPECT_EQ(s.LabelMinRadius, 6.0);
    EXPECT_EQ(s.LabelMinWidth, 60.0);
    EXPECT_EQ(s.LabelMinLength, 100.0);
    EXPECT_EQ(s.LabelPlace, mlpEast);
    EXPECT_EQ(s.LabelGap, 4.0);
    // -25 and 100 are the ends of the accepted zoom range, so by default the zoom limits exclude
    // no accepted level. The same pair returns for the layer itself and for value parts.
    EXPECT_EQ(s.LabelZoomFrom, -25);
    EXPECT_EQ(s.LabelZoomTo, 100);
    EXPECT_TRUE(s.Shown);
    EXPECT_EQ(s.ZoomFrom, -25);
    EXPECT_EQ(s.ZoomTo, 100);
    const TMapValuePart p = DefaultValuePart(QStringLiteral("x"));
    EXPECT_EQ(p.Name, QStringLiteral("x"));
    // A width of 0 is a valid setting, so a part's missing width needs a number outside the range
    // 0 to 10. Code that reads these fields has to test for -1 before using them as widths.
    EXPECT_EQ(p.OutlineWidth, -1);
    EXPECT_EQ(p.LineWidth, -1);
    EXPECT_EQ(p.ZoomFrom, -25);
    EXPECT_EQ(p.ZoomTo, 100);
}

TEST(MapStyle, Colours)
{
    TMapColor c;
    // The bytes swap ends: AB is red and lands in the lowest byte, EF is blue and lands in the
    // highest of the three, which gives 0xEFCDAB.
    EXPECT_TRUE(TryParseMapColor(u"#ABCDEF", false, c));
    EXPECT_EQ(c.Kind, mckColor);
    EXPECT_EQ(c.Color, 0xEFCDABu);
    EXPECT_TRUE(TryParseMapColor(u" #abcdef ", false, c));
    EXPECT_EQ(c.Color, 0xEFCDABu);
    EXPECT_TRUE(TryParseMapColor(u"None", false, c));
    EXPECT_EQ(c.Kind, mckNone);
    // The second argument says whether ramp is allowed. When it is not, the word fails like any
    // unknown text, and c goes from the mckNone of the call before to mckDefault.
    EXPECT_FALSE(TryParseMapColor(u"ramp", false, c));
    EXPECT_EQ(c.Kind, mckDefault);
    EXPECT_TRUE(TryParseMapColor(u"RAMP", true, c));
    EXPECT_EQ(c.Kind, mckRamp);
    // A failed parse resets the result instead of leaving the former colour or a half-read one:
    // "#12345G" has five good digits before the bad one, yet Color must be 0. There must be
    // exactly six digits, with the # in front.
    for (const char* bad : {"#abc", "red", "#12345G", "#1234567", "", "ABCDEF#"}) {
        EXPECT_FALSE(TryParseMapColor(QString::fromUtf8(bad), true, c)) << bad;
        EXPECT_EQ(c.Kind, mckDefault);
        EXPECT_EQ(c.Color, 0u);
    }

    QStringList w;
    // Both key and value are taken without regard to case or to blanks around them, so "
    // Fill-Color " still finds fill-color.
    TMapStyle s = StyleOf({{" Fill-Color ", " RAMP "}}, w);
    EXPECT_TRUE(w.isEmpty());
    EXPECT_EQ(s.FillColor.Kind, mckRamp);
    s = StyleOf({{"fill-color", "#ABCDEF"}}, w);
    EXPECT_EQ(s.FillColor.Color & 0xFF, 0xABu);
    for (const char* bad : {"#abc", "red", "#12345G"}) {
        s = StyleOf({{"fill-color", bad}}, w);
        EXPECT_EQ(s.FillColor.Kind, mckDefault);
        ASSERT_EQ(w.size(), 1);
        EXPECT_EQ(w[0], Bad("fill-color", NotQ("a color #RRGGBB, none or ramp, ", bad)));
    }

    // Plain colours refuse none; colour-or-none keys refuse ramps.
    s = StyleOf({{"ramp-low-color", "none"}, {"ramp-mid-color", "none"}, {"ramp-high-color", "#102030"}}, w);
    // Three settings give one warning, because ramp-mid-color may be none while the two ends of
    // the ramp must be real colours. The refused low colour stays at its default and does not stop
    // the high one from being read: #102030 becomes 0x302010.
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0], Bad("ramp-low-color", NotQ("a color #RRGGBB, ", "none")));
    EXPECT_EQ(s.RampLowColor, 0xB67B2Cu);
    EXPECT_EQ(s.RampMidColor.Kind, mckNone);
    EXPECT_EQ(s.RampHighColor, 0x302010u);
    s = StyleOf({{"line-color", "ramp"}, {"label-color", "none"}, {"outline-color", "#FFFFFF"}}, w);
    // Warnings come in the order of the settings. The expected texts differ by key, since
    // line-color takes a colour or none and label-color takes a colour alone.
    ASSERT_EQ(w.size(), 2);
    EXPECT_EQ(w[0], Bad("line-color", NotQ("a color #RRGGBB or none, ", "ramp")));
    EXPECT_EQ(w[1], Bad("label-color", NotQ("a color #RRGGBB, ", "none")));
    EXPECT_EQ(s.OutlineColor.Kind, mckColor);
    EXPECT_EQ(s.OutlineColor.Color, 0xFFFFFFu);
}

TEST(MapStyle, GroundSizes)
{
    // Km and Px are alternatives: an accepted size fills one and leaves the other at 0, and a
    // refused one leaves both at 0.
    struct TCase
    {
        const char* Text;
        bool Ok;
        double Km;
        double Px;
    };
    // Worked values: 2.5 NM is 2.5 x 1.852 = 4.63 km, and 150 ft is 150 x 0.0003048 = 0.04572 km.
    // The upper limits are 1000 px and 20000 km, both still accepted; 10800 nm is 20001.6 km and
    // so just too large. A unit is required, the decimal sign is a point, and inf and nan are
    // refused although number parsers often accept them.
    const TCase cases[] = {
        {"2.5 NM", true, 4.63, 0},    {"5km", true, 5, 0},
        {"5 km", true, 5, 0},         {"160 m", true, 0.16, 0},
        {"1 mi", true, 1.609344, 0},  {"150 ft", true, 0.04572, 0},
        {"1000 px", true, 0, 1000},   {"3PX", true, 0, 3},
        {"1001px", false, 0, 0},      {"10800 nm", false, 0, 0},
        {"20000 km", true, 20000, 0}, {"5", false, 0, 0},
        {"km", false, 0, 0},          {"0 km", false, 0, 0},
        {"-1 km", false, 0, 0},       {"5 yd", false, 0, 0},
        {"1,5 km", false, 0, 0},      {"inf km", false, 0, 0},
        {"nan px", false, 0, 0},      {"", false, 0, 0},
    };
    for (const TCase& c : cases) {
        // Starting from -1, which no case expects, shows that the outputs are written on failure
        // too: a refused text must turn both into 0.
        double km = -1, px = -1;
        EXPECT_EQ(TryParseGroundSize(QString::fromUtf8(c.Text), km, px), c.Ok) << c.Text;
        // Kilometres come from a conversion and may differ in the last binary digits, so they get
        // a tolerance. Pixels are not converted and must match exactly.
        EXPECT_NEAR(km, c.Km, 1e-9) << c.Text;
        EXPECT_EQ(px, c.Px) << c.Text;
    }
}

TEST(MapStyle, Steps)
{
    QList<TMapStep> steps;
    // Blank text is a valid empty list, not an error. That lets a setting state that there are no
    // steps.
    EXPECT_TRUE(ParseMapSteps(u"  ", steps));
    EXPECT_TRUE(steps.isEmpty());
    // The result is sorted by zoom from high to low whatever the written order: 3, 1, 5 comes back
    // as 5, 3, 1, each with its own threshold. Blanks around the colon do not matter.
    ASSERT_TRUE(ParseMapSteps(u"3:10, 1:0, 5 : 2", steps));
    ASSERT_EQ(steps.size(), 3);
    EXPECT_EQ(steps[0].Zoom, 5);
    EXPECT_EQ(steps[0].Threshold, 2);
    EXPECT_EQ(steps[1].Zoom, 3);
    EXPECT_EQ(steps[1].Threshold, 10);
    EXPECT_EQ(steps[2].Zoom, 1);
    EXPECT_EQ(steps[2].Threshold, 0);
    // The zoom must be above 0, while a threshold may be 0 but not negative. Each item needs
    // exactly two finite numbers, and an empty item, even after a last comma, fails the whole
    // list.
    for (const char* bad : {"0:5", "2:-1", "3:10,", "3", "3:1:2", "3:10,,1:0", "a:1", "1:inf"})
        EXPECT_FALSE(ParseMapSteps(QString::fromUtf8(bad), steps)) << bad;

    QStringList w;
    // An empty label-steps differs from a missing one: the list is empty in both cases, and only
    // LabelStepsGiven tells them apart.
    TMapStyle s = StyleOf({{"label-steps", ""}}, w);
    EXPECT_TRUE(w.isEmpty());
    EXPECT_TRUE(s.LabelStepsGiven);
    EXPECT_TRUE(s.LabelSteps.isEmpty());
    // A refused list does not count as given, so LabelStepsGiven stays false. For rank-steps the
    // second value is refused, and the first, 4:1 and 2:10, stays in force.
    s = StyleOf({{"label-steps", "3:10,"}, {"rank-steps", "4:1, 2:10"}, {"rank-steps", "0:1"}}, w);
    ASSERT_EQ(w.size(), 2);
    EXPECT_EQ(w[0], Bad("label-steps",
                        QStringLiteral("pairs of a zoom factor and a value, zoom:value, separated by "
                                       "commas, or nothing, not \"3:10,\"")));
    EXPECT_EQ(w[1],
              Bad("rank-steps", QStringLiteral("pairs of a zoom factor and a rank, zoom:rank, separated by "
                                               "commas, or nothing, not \"0:1\"")));
    EXPECT_FALSE(s.LabelStepsGiven);
    EXPECT_TRUE(s.RankStepsGiven);
    ASSERT_EQ(s.RankSteps.size(), 2);
    EXPECT_EQ(s.RankSteps[0].Zoom, 4);
}

TEST(MapStyle, SettingsTable)
{
    // One good and one bad value per key, and what the good value sets.
    struct TCase
    {
        // Used for the setting and also, unchanged, for the expected warning, so a key with a
        // refused value must be in lower case here.
        const char* Key;
        const char* Value;
        // empty: accepted; else the text between "map:key: " and "; it keeps its default"
        const char* Text;
    };
    // Many pairs sit on either side of a limit: outline-width takes 10 but not 11, min-radius
    // takes 20000 but not 20001. Lower limits differ: label-min-radius must be above 0, while
    // label-min-length may be 0. For the column and overlay symbol keys an empty value is accepted
    // without a warning.
    const TCase cases[] = {
        {"fill-opacity", "0.5", ""},
        {"fill-opacity", "1.5", "a number from 0 to 1, not \"1.5\""},
        {"fill-closed", "NO", ""},
        {"fill-closed", "true", "yes or no, not \"true\""},
        {"ramp-low-value", "-3.5", ""},
        {"ramp-high-value", "1e3", ""},
        {"ramp-mid-value", "x", "a number, not \"x\""},
        {"values", "Signed", ""},
        {"values", "both", "positive or signed, not \"both\""},
        {"negative-fill-color", "none", ""},
        {"outline-width", "10", ""},
        {"outline-width", "11", "a number of pixels from 0 to 10, not \"11\""},
        {"size", "SCREEN", ""},
        {"size", "big", "ground or screen, not \"big\""},
        {"scale", "log", ""},
        {"scale", "sqrt", "linear, log or none, not \"sqrt\""},
        {"density", "0", "a number greater than 0, not \"0\""},
        {"density", "100", ""},
        {"min-radius", "20000", ""},
        {"max-radius", "20001", "a number greater than 0 and up to 20000, not \"20001\""},
        {"min-radius", "0", "a number greater than 0 and up to 20000, not \"0\""},
        {"symbols-over-lines", "yes", ""},
        {"label-min-radius", "0", "a number of pixels greater than 0 and up to 1000, not \"0\""},
        {"label-min-width", "2001", "a number of pixels from 0 to 2000, not \"2001\""},
        {"label-min-length", "5001", "a number of pixels from 0 to 5000, not \"5001\""},
        {"label-min-length", "0", ""},
        {"label-place", "North-East", ""},
        {"label-place", "up",
         "one of east, west, north, south, north-east, north-west, south-east, south-west, center, not "
         "\"up\""},
        {"label-gap", "101", "a number of pixels from 0 to 100, not \"101\""},
        {"label-zoom-from", "max", ""},
        {"label-zoom-to", "abc", "a zoom level from -25 to 100, min or max, not \"abc\""},
        {"label-overlap", "yes", ""},
        {"label-legs", "maybe", "yes or no, not \"maybe\""},
        {"shown", "no", ""},
        {"zoom-from", "MIN", ""},
        {"zoom-from", "-26", "a zoom level from -25 to 100, min or max, not \"-26\""},
        {"zoom-to", "101", "a zoom level from -25 to 100, min or max, not \"101\""},
        {"symbol", "Aviation:VOR", ""},
        {"symbol", "image:tower.png", "a picture of the layer's own (\"image:tower.png\") is not drawn yet"},
        {"symbol", "blob",
         "\"blob\" is not a symbol (circle, square, diamond, triangle, pentagon, hexagon, octagon, star, "
         "none, "
         "aviation:threshold, aviation:ils, aviation:airport, aviation:vor, aviation:vordme, aviation:ndb, "
         "aviation:fix, aviation:dme, aviation:tacan, aviation:marker)"},
        {"overlay-symbol", "", ""},
        {"symbol-min-size", "5", ""},
        {"symbol-min-size", "5 px", ""},
        {"symbol-min-size", "5 km", "a number of pixels above 0 and at most 1000 (5, 5 px), not \"5 km\""},
        {"symbol-min-size", "1001", "a number of pixels above 0 and at most 1000 (5, 5 px), not \"1001\""},
        {"fill-by", "missing", "the table has no column \"missing\""},
        {"join-by", "ID", ""},
        {"map-color-column", "", ""},
    };
    // Lower case on purpose for the tests: join-by "ID" must find the column "id", so names match
    // without regard to case.
    const QStringList columns = {QStringLiteral("id"), QStringLiteral("name")};
    for (const TCase& c : cases) {
        QStringList w;
        // Every case gets a style of its own, so no setting can hide or cause a warning in another
        // case. Only the warnings matter here; the values are checked further down.
        StyleOf({{c.Key, c.Value}}, w, columns);
        const QString text = QString::fromUtf8(c.Text);
        if (text.isEmpty())
            EXPECT_TRUE(w.isEmpty()) << c.Key << "=" << c.Value << ": " << w.join(u'|').toStdString();
        else {
            // The size is asserted before w[0] is read, because indexing an empty list is out of
            // range. A failure here ends the whole test, so the cases after it do not run.
            ASSERT_EQ(w.size(), 1) << c.Key << "=" << c.Value;
            EXPECT_EQ(w[0], Bad(QString::fromUtf8(c.Key), text));
        }
    }

    QStringList w;
    // The good values are applied together, which also shows that they do not disturb each other.
    // The overlay symbol needs its overlay-symbol-column here, or the list of warnings would not
    // be empty.
    const TMapStyle s = StyleOf({{"fill-opacity", "0.5"},
                                 {"fill-closed", "NO"},
                                 {"values", "Signed"},
                                 {"size", "SCREEN"},
                                 {"scale", "log"},
                                 {"label-place", "North-East"},
                                 {"label-zoom-from", "max"},
                                 {"zoom-from", "MIN"},
                                 {"zoom-to", "12.5"},
                                 {"symbol", " Aviation:VOR "},
                                 {"overlay-symbol", "star"},
                                 {"overlay-symbol-column", "id"},
                                 {"join-by", "ID"},
                                 {"ramp-low-value", "-3.5"},
                                 {"label-title", "Capitals"},
                                 {"value-name", "GDP"},
                                 {"value-unit", "USD"},
                                 {"group-name", "Region"},
                                 {"symbol-min-size", "5 px"}},
                                w, columns);
    EXPECT_TRUE(w.isEmpty()) << w.join(u'|').toStdString();
    EXPECT_EQ(s.FillOpacity, 0.5);
    EXPECT_TRUE(s.FillOpacityGiven);
    EXPECT_FALSE(s.FillClosed);
    EXPECT_TRUE(s.Signed);
    EXPECT_EQ(s.Size, mssScreen);
    EXPECT_EQ(s.Scale, mscLog);
    EXPECT_EQ(s.LabelPlace, mlpNorthEast);
    // The words max and min stand for the ends of the range, 100 and -25, in any letter case.
    EXPECT_EQ(s.LabelZoomFrom, 100);
    EXPECT_TRUE(s.LabelZoomFromGiven);
    EXPECT_EQ(s.ZoomFrom, -25);
    // Here the value equals the default, so the number alone cannot show that the key was set; the
    // flag can.
    EXPECT_TRUE(s.ZoomFromGiven);
    // Zoom levels may have a fraction, so they must not be kept as whole numbers.
    EXPECT_EQ(s.ZoomTo, 12.5);
    EXPECT_TRUE(s.ZoomToGiven);
    // Symbol names are stored trimmed and in lower case, so later comparisons can be exact. Column
    // names, as in JoinBy below, keep their written case.
    EXPECT_EQ(s.Symbol, QStringLiteral("aviation:vor"));
    EXPECT_EQ(s.OverlaySymbol, QStringLiteral("star"));
    EXPECT_EQ(s.OverlaySymbolColumn, QStringLiteral("id"));
    EXPECT_EQ(s.JoinBy, QStringLiteral("ID")); // as written in the setting
    EXPECT_EQ(s.RampLowValue, -3.5);
    // The two ends of the ramp are tracked apart: giving ramp-low-value leaves RampHighGiven
    // false.
    EXPECT_TRUE(s.RampLowGiven);
    EXPECT_FALSE(s.RampHighGiven);
    EXPECT_EQ(s.LabelTitle, QStringLiteral("Capitals"));
    EXPECT_EQ(s.ValueName, QStringLiteral("GDP"));
    EXPECT_EQ(s.ValueUnit, QStringLiteral("USD"));
    EXPECT_EQ(s.GroupName, QStringLiteral("Region"));
    // The unit is optional for this key: "5" and "5 px" are both accepted. A ground unit such as
    // km is not.
    EXPECT_EQ(s.SymbolMinSizePx, 5);
}

TEST(MapStyle, WidthsAndSizesOrColumns)
{
    // Two of the columns have names that read as numbers, to settle which meaning wins when a text
    // could be either.
    const QStringList columns = {QStringLiteral("10.5"), QStringLiteral("width"), QStringLiteral("5")};
    const QString lineText =
        QStringLiteral("a number of pixels from 0 to 10, or a column of the table, not \"%1\"");
    QStringList w;
    TMapStyle s = StyleOf({{"line-width", "10"}}, w);
    EXPECT_TRUE(w.isEmpty());
    EXPECT_EQ(s.LineWidth, 10);
    EXPECT_TRUE(s.LineWidthGiven);
    // 10.5 is above the limit of 10, so it fails as a width and is then looked up as a column,
    // which exists. The width itself stays at its default and does not count as given.
    s = StyleOf({{"line-width", "10.5"}}, w, columns);
    EXPECT_TRUE(w.isEmpty());
    EXPECT_EQ(s.LineWidthColumn, QStringLiteral("10.5"));
    EXPECT_FALSE(s.LineWidthGiven);
    EXPECT_EQ(s.LineWidth, 1.0);
    // With a decimal comma the text is no number, and this call has no columns, so neither meaning
    // fits and the warning names both.
    s = StyleOf({{"line-width", "3,5"}}, w);
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0], Bad("line-width", lineText.arg(QStringLiteral("3,5"))));
    // A later number clears the column.
    s = StyleOf({{"line-width", "width"}, {"line-width", "2"}}, w, columns);
    // Number and column exclude each other, and the later setting wins. If the column stayed, a
    // reader of the style would find two sources for one width.
    EXPECT_TRUE(s.LineWidthColumn.isEmpty());
    EXPECT_EQ(s.LineWidth, 2);

    // 150 ft is 45.72 m, stored in kilometres as 0.04572.
    s = StyleOf({{"line-ground-width", "150 ft"}}, w);
    EXPECT_NEAR(s.LineGroundWidthKm, 0.04572, 1e-12);
    // The column is found as "width" without regard to case but stored as written, so whoever
    // looks it up in the table later must ignore case too.
    s = StyleOf({{"line-ground-width", "Width"}}, w, columns);
    EXPECT_TRUE(w.isEmpty());
    EXPECT_EQ(s.LineGroundWidthColumn, QStringLiteral("Width"));
    // Pixels are no size on the ground, so this key refuses a text that symbol-size accepts.
    s = StyleOf({{"line-ground-width", "3 px"}}, w, columns);
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0], Bad("line-ground-width",
                        QStringLiteral("a size on the ground with its unit (m, km, nm, mi, ft; "
                                       "45 m, 150 ft) or a column of the table, not \"3 px\"")));

    // A symbol size is held in kilometres or in pixels, with the other field at 0: 2.5 NM gives
    // 4.63 km and 0 px.
    s = StyleOf({{"symbol-size", "2.5 NM"}}, w);
    EXPECT_TRUE(s.SymbolSizeGiven);
    EXPECT_NEAR(s.SymbolSizeKm, 4.63, 1e-12);
    EXPECT_EQ(s.SymbolSizePx, 0);
    s = StyleOf({{"symbol-size", "1000 px"}}, w);
    EXPECT_EQ(s.SymbolSizePx, 1000);
    const QString sizeText =
        QStringLiteral("a size with its unit (m, km, nm, mi, ft, px; 2.5 nm, 160 m, 3 px) or a "
                       "column of the table, not \"%1\"");
    // "5" fails here for want of a unit and because no columns are passed. With the columns, the
    // same text is accepted below as the column "5".
    for (const char* bad : {"1001px", "10800 nm", "5"}) {
        s = StyleOf({{"symbol-size", bad}}, w);
        ASSERT_EQ(w.size(), 1) << bad;
        EXPECT_EQ(w[0], Bad("symbol-size", sizeText.arg(QString::fromUtf8(bad))));
        EXPECT_FALSE(s.SymbolSizeGiven);
    }
    // Switching to a column clears the earlier size completely: the 3 px go back to 0 and
    // SymbolSizeGiven back to false.
    s = StyleOf({{"symbol-size", "3 px"}, {"symbol-size", "5"}}, w, columns);
    EXPECT_TRUE(w.isEmpty());
    EXPECT_FALSE(s.SymbolSizeGiven);
    EXPECT_EQ(s.SymbolSizePx, 0);
    EXPECT_EQ(s.SymbolSizeColumn, QStringLiteral("5"));
}

TEST(MapStyle, LabelAndHoverColumns)
{
    const QStringList columns = {QStringLiteral("name"), QStringLiteral("name_en"), QStringLiteral("a")};
    QStringList w;
    // An empty label-column brings back the default "name" and does not keep the name_en set
    // before it.
    TMapStyle s = StyleOf({{"label-column", "name_en"}, {"label-column", ""}}, w, columns);
    EXPECT_EQ(s.LabelColumn, QStringLiteral("name"));
    // Several columns are stored as one string, rejoined with a comma and one blank whatever the
    // spacing in the setting.
    s = StyleOf({{"label-column", "name , name_en"}}, w, columns);
    EXPECT_TRUE(w.isEmpty());
    EXPECT_EQ(s.LabelColumn, QStringLiteral("name, name_en"));
    // One missing column refuses the whole list, so name_en from the setting before stays. The
    // check stops at the first missing name: x is reported and y is not.
    s = StyleOf({{"label-column", "name_en"}, {"label-column", "name, x, y"}}, w, columns);
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0], Bad("label-column", QStringLiteral("the table has no column \"x\"")));
    EXPECT_EQ(s.LabelColumn, QStringLiteral("name_en"));

    // Unlike label-column, this list drops just the missing column and keeps the rest. Empty items
    // are skipped without a warning, and "a" and "A" both stay, although they match the same
    // column.
    s = StyleOf({{"hover-columns", "a, zz,,A"}}, w, columns);
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0], QStringLiteral("map:hover-columns: the table has no column \"zz\"; it is left out"));
    EXPECT_EQ(s.HoverColumns, (QStringList{QStringLiteral("a"), QStringLiteral("A")}));
    // An empty value clears the list set before it.
    s = StyleOf({{"hover-columns", "a"}, {"hover-columns", ""}}, w, columns);
    EXPECT_TRUE(s.HoverColumns.isEmpty());

    // Slashes at both ends are removed, however many, while those inside a path stay: "//a/b//"
    // gives "a/b".
    s = StyleOf({{"parent-layer", "/roads/"}}, w);
    EXPECT_EQ(s.ParentLayer, QStringLiteral("roads"));
    EXPECT_TRUE(s.ParentLayerGiven);
    s = StyleOf({{"parent-layer", "//a/b//"}}, w);
    EXPECT_EQ(s.ParentLayer, QStringLiteral("a/b"));
}

TEST(MapStyle, LastGoodValueWins)
{
    QStringList w;
    TMapStyle s = StyleOf({{"label-gap", "8"}, {"label-gap", "12"}}, w);
    EXPECT_EQ(s.LabelGap, 12);
    // A refused value changes nothing, so the 8 read before it stays; the field is not reset to 4,
    // the value it has without settings.
    s = StyleOf({{"label-gap", "8"}, {"label-gap", "-1"}}, w);
    EXPECT_EQ(s.LabelGap, 8);
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0], Bad("label-gap", QStringLiteral("a number of pixels from 0 to 100, not \"-1\"")));
}

TEST(MapStyle, KeysThatSetNothing)
{
    QStringList w;
    const TMapStyle s = StyleOf({{"title", "Roads"},
                                 {"layer", "roads"},
                                 {"name-min-radius", "3"},
                                 {"NAME-STEPS", "1:0"},
                                 {"name-min-width", "3"},
                                 {"colour", "#000000"}},
                                w);
    // None of these keys sets anything, and each gets one warning in the order given. The key is
    // printed in lower case, as NAME-STEPS shows. Older names are recognised just to point to
    // their new ones.
    EXPECT_EQ(
        w, (QStringList{
               QStringLiteral("map:title is not a setting: the title is dc:title; it is ignored"),
               QStringLiteral("map:layer belongs in the root metadata.xml (the list of the layers); it is "
                              "ignored"),
               QStringLiteral("map:name-min-radius is a setting of the older files; a map data file calls it "
                              "label-min-radius: it is ignored"),
               QStringLiteral("map:name-steps is a setting of the older files; a map data file calls it "
                              "label-steps: it is ignored"),
               QStringLiteral("map:name-min-width is a setting of the older files; a map data file calls it "
                              "label-min-width: it is ignored"),
               QStringLiteral("map:colour is not a setting; it is ignored"),
           }));
    // The older names must not act as aliases: name-min-radius 3 leaves LabelMinRadius at 6, and
    // name-steps does not count as label-steps.
    EXPECT_EQ(s.LabelMinRadius, 6.0);
    EXPECT_FALSE(s.LabelStepsGiven);
}

TEST(MapStyle, OverlayWithoutColumnIsReported)
{
    QStringList w;
    // The symbol is kept in spite of the warning, which reports a missing companion setting and
    // not a bad value.
    const TMapStyle s = StyleOf({{"overlay-symbol", "STAR"}}, w);
    EXPECT_EQ(s.OverlaySymbol, QStringLiteral("star"));
    EXPECT_EQ(w, QStringList{QStringLiteral(
                     "map:overlay-symbol has no overlay-symbol-column: it is drawn on every point")});
}

TEST(MapStyle, PartNames)
{
    EXPECT_TRUE(IsOwnPartName(u"capitals-2"));
    // Refused are the empty name, reserved words such as fills, and any character other than a
    // lower-case letter, a digit or a hyphen.
    for (const char* bad : {"", "fills", "Names", "my_part", "Caps", "a b"})
        EXPECT_FALSE(IsOwnPartName(QString::fromUtf8(bad))) << bad;
    QString part, setting;
    // The split is at the first dot, so everything after it, further dots included, belongs to the
    // setting. A key without a dot belongs to the layer and returns false.
    EXPECT_TRUE(SplitPartKey(QStringLiteral("a.b.c"), part, setting));
    EXPECT_EQ(part, QStringLiteral("a"));
    EXPECT_EQ(setting, QStringLiteral("b.c"));
    EXPECT_FALSE(SplitPartKey(QStringLiteral("fill-color"), part, setting));
    // Items are trimmed and empty ones dropped, so a doubled or trailing comma does no harm here,
    // unlike in ParseMapSteps.
    EXPECT_EQ(SplitCommaList(u" a ,, b,"), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(IsMapSymbolName(u" Aviation:Marker "));
    // The prefix alone is no symbol; a known name has to follow it.
    EXPECT_FALSE(IsMapSymbolName(u"aviation:"));
}

TEST(MapStyle, ValueParts)
{
    const QStringList columns = {QStringLiteral("kind")};
    QStringList w;
    // The settings of x and y are mixed on purpose, and y gets its title before its values: a part
    // collects its settings wherever they stand in the list.
    TMapStyle s = StyleOf({{"value-column", "kind"},
                           {"x.value", "A, B"},
                           {"y.title", "Y things"},
                           {"y.value", "b, c, C"},
                           {"y.color", "#FF0000"},
                           {"x.zoom-to", "max"},
                           {"x.symbol", "star"},
                           {"x.line-width", "11"}},
                          w, columns);
    ASSERT_EQ(s.ValueParts.size(), 2);
    // These references point into s and end with the next assignment to s further down, so x and y
    // must not be read after it.
    const TMapValuePart& x = s.ValueParts[0];
    const TMapValuePart& y = s.ValueParts[1];
    EXPECT_EQ(x.Name, QStringLiteral("x"));
    EXPECT_EQ(x.Values, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(x.ZoomTo, 100);
    EXPECT_TRUE(x.ZoomToGiven);
    // The refused 11 leaves the mark for no width given, not 0, which would be a real width.
    EXPECT_EQ(x.LineWidth, -1);
    EXPECT_EQ(y.Name, QStringLiteral("y"));
    EXPECT_EQ(y.Title, QStringLiteral("Y things"));
    // Values are compared without regard to case, and the first use wins. Of "b, c, C", b already
    // belongs to x as B, and C repeats y's own c, so just c is left.
    EXPECT_EQ(y.Values, QStringList{QStringLiteral("c")});
    EXPECT_EQ(y.Color.Kind, mckColor);
    EXPECT_EQ(y.Color.Color, 0x0000FFu);
    EXPECT_TRUE(s.LabelParts.isEmpty());
    // The repeated values are reported last although y.value stands before x.symbol in the
    // settings: that check runs once the settings have been read, when the values of the parts are
    // known.
    EXPECT_EQ(
        w, (QStringList{
               QStringLiteral("map:x.symbol is not a setting: a part of its own for values has the settings "
                              "value, title, color, outline-width, line-width, label-color, zoom-from, "
                              "zoom-to; it is ignored"),
               Bad("x.line-width", QStringLiteral("a number of pixels from 0 to 10, not \"11\"")),
               QStringLiteral("map:y.value: \"b\" is a value of a part before it; it stays that part's"),
               QStringLiteral("map:y.value: \"C\" is a value of a part before it; it stays that part's"),
           }));

    // Without a value column (or with a missing one) all value parts go, with one warning.
    s = StyleOf({{"value-column", "nothing"}, {"b.value", "1"}, {"a.value", "2"}, {"b.value", " , "}}, w,
                columns);
    // The missing column, the empty b.value and the dropped parts make three warnings. The last
    // one covers both parts and lists them by first appearance, b before a, not by name.
    EXPECT_TRUE(s.ValueParts.isEmpty());
    ASSERT_EQ(w.size(), 3);
    EXPECT_EQ(w[0], Bad("value-column", QStringLiteral("the table has no column \"nothing\"")));
    // The value arrives trimmed.
    EXPECT_EQ(w[1], Bad("b.value",
                        QStringLiteral("a value of the column, or several separated by commas, not \",\"")));
    EXPECT_EQ(w[2], QStringLiteral(
                        "map:b.value, a.value: the parts of their own for values have no value-column (a "
                        "column of the table); they are ignored"));
}

TEST(MapStyle, NamesParts)
{
    const QStringList columns = {QStringLiteral("name"), QStringLiteral("name_en")};
    // Kept in a variable because both passes need it: MapStyleOfSettings for the layer and
    // NamesPartStyle for one part. Keys without a dot set the layer, and keys with one set the
    // part named before the dot.
    const TDataMetadata m = Settings({{"label-color", "#00FF00"},
                                      {"label-title", "Cities"},
                                      {"label-zoom-from", "3"},
                                      {"label-gap", "9"},
                                      {"capitals.label-column", "name_en"},
                                      {"Capitals.Label-Zoom-To", "8"},
                                      {"capitals.label-gap", "-5"},
                                      {"x.color", "#FF0000"},
                                      {"fills.label-color", "#FF0000"},
                                      {"my_part.label-color", "#FF0000"},
                                      {"a.b.c", "1"},
                                      {"capitals.label-steps", "2:100"}});
    QStringList w;
    const TMapStyle layer = MapStyleOfSettings(m, columns, w);
    // "Capitals" and "capitals" are one part, named in lower case. The names x and a do not become
    // parts, since none of their settings is a label setting.
    EXPECT_EQ(layer.LabelParts, QStringList{QStringLiteral("capitals")});
    EXPECT_EQ(layer.LabelColumn, QStringLiteral("name"));
    const QString labelSettings = QStringLiteral(
        "label-column, label-color, label-steps, rank-steps, label-min-radius, label-min-width, "
        "label-min-length, label-place, label-gap, label-title, label-zoom-from, label-zoom-to, "
        "label-overlap, label-legs");
    const QString badPart =
        QStringLiteral(" cannot be the name of a part of its own (lower-case letters, digits and "
                       "-, not symbols, outlines, lines, fills, names); it is ignored");
    // The settings of the parts are checked in this first pass, so capitals.label-gap is reported
    // here; NamesPartStyle takes no list of warnings. Having no value setting, x is judged as a
    // Names part, which is why its color is refused.
    EXPECT_EQ(
        w,
        (QStringList{
            Bad("capitals.label-gap", QStringLiteral("a number of pixels from 0 to 100, not \"-5\"")),
            QStringLiteral("map:x.color is not a setting: a Names part of its own has the label settings (") +
                labelSettings + QStringLiteral("); it is ignored"),
            QStringLiteral("map:fills.label-color: \"fills\"") + badPart,
            QStringLiteral("map:my_part.label-color: \"my_part\"") + badPart,
            QStringLiteral("map:a.b.c is not a setting: a Names part of its own has the label settings (") +
                labelSettings + QStringLiteral("); it is ignored"),
        }));

    // The part starts from the layer's label settings and puts its own on top. The title, the zoom
    // range and the list of parts are not carried over.
    const TMapStyle part = NamesPartStyle(layer, m, columns, QStringLiteral("capitals"));
    EXPECT_TRUE(part.LabelParts.isEmpty());
    EXPECT_TRUE(part.LabelTitle.isEmpty());
    EXPECT_EQ(part.LabelColumn, QStringLiteral("name_en"));
    EXPECT_EQ(part.LabelColor.Color, 0x00FF00u); // carried over from the layer
    EXPECT_EQ(part.LabelGap, 9);                 // the part's bad value is left out
    // The layer's 3 is not inherited: the part falls back to -25 and does not count as given. Its
    // own label-zoom-to of 8 does apply.
    EXPECT_EQ(part.LabelZoomFrom, -25);
    EXPECT_FALSE(part.LabelZoomFromGiven);
    EXPECT_EQ(part.LabelZoomTo, 8);
    EXPECT_TRUE(part.LabelZoomToGiven);
    ASSERT_EQ(part.LabelSteps.size(), 1);
    EXPECT_EQ(part.LabelSteps[0].Threshold, 100);
    // Settings of a part must not leak back into the layer: the layer keeps its own zoom limit and
    // gets none of the steps of capitals.
    EXPECT_EQ(layer.LabelZoomFrom, 3);
    EXPECT_TRUE(layer.LabelSteps.isEmpty());
}

TEST(MapStyle, FromALayerMetadataDocument)
{
    // A layer's "metadata.xml" as a map-data file carries it.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                           "xmlns:map=\"urn:corvane:halvex:map:1\">\n"
                           "  <dc:title>Airspaces</dc:title>\n"
                           "  <map:Fill-Color> ramp </map:Fill-Color>\n"
                           "  <map:ramp-mid-color>#FFFFFF</map:ramp-mid-color>\n"
                           "  <map:value-column>class</map:value-column>\n"
                           "  <map:restricted.value>R, P</map:restricted.value>\n"
                           "  <map:restricted.color>#FF0000</map:restricted.color>\n"
                           "  <map:big.label-steps>4:1000, 8:0</map:big.label-steps>\n"
                           "  <map:label-place>center</map:label-place>\n"
                           "  <map:shown>maybe</map:shown>\n"
                           "</metadata>\n";
    const TDataMetadata metadata = ParseMetadataXML(xml);
    // Counts the map elements alone: dc:title is not among them, and keys with a dot count like
    // the others.
    ASSERT_EQ(metadata.Map.size(), 8);
    QStringList w;
    const QStringList columns = {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("class")};
    const TMapStyle s = MapStyleOfSettings(metadata, columns, w);
    // One warning for the whole document: the mixed-case element name and the blanks around ramp
    // pass without one, and value-column is found among the columns.
    EXPECT_EQ(w, QStringList{Bad("shown", QStringLiteral("yes or no, not \"maybe\""))});
    EXPECT_EQ(s.FillColor.Kind, mckRamp);
    EXPECT_EQ(s.RampMidColor.Kind, mckColor);
    EXPECT_EQ(s.ValueColumn, QStringLiteral("class"));
    // One layer can have both kinds of parts: restricted has a value setting and becomes a value
    // part, while big has label settings and becomes a Names part.
    ASSERT_EQ(s.ValueParts.size(), 1);
    EXPECT_EQ(s.ValueParts[0].Values, (QStringList{QStringLiteral("R"), QStringLiteral("P")}));
    EXPECT_EQ(s.ValueParts[0].Color.Color, 0x0000FFu);
    EXPECT_EQ(s.LabelParts, QStringList{QStringLiteral("big")});
    EXPECT_EQ(s.LabelPlace, mlpCenter);
    // The refused "maybe" leaves the default, so the layer stays shown.
    EXPECT_TRUE(s.Shown);
    const TMapStyle big = NamesPartStyle(s, metadata, columns, QStringLiteral("big"));
    // Written as 4:1000, 8:0 and sorted by falling zoom, so zoom 8 comes first and the threshold
    // 1000 of zoom 4 is second.
    ASSERT_EQ(big.LabelSteps.size(), 2);
    EXPECT_EQ(big.LabelSteps[0].Zoom, 8);
    EXPECT_EQ(big.LabelSteps[1].Threshold, 1000);
    // Inherited from the layer, as big sets no place of its own. The value parts stay with the
    // layer.
    EXPECT_EQ(big.LabelPlace, mlpCenter);
    EXPECT_TRUE(big.ValueParts.isEmpty());
}
