/*
 * Checks the code behind circle layers step by step: names to symbols, filtering, sorting and
 * ranking, radii in pixels or kilometres, colours, hit tests, value texts and the outlines of the
 * figures. Most layer tests build a list with Symbols(), set up a TSymbolStyle and run one
 * function, which changes the list in place and may also change the style and append warnings. The
 * figure tests work on plain points with Y pointing up, where PolygonArea() gives both size and
 * direction. Expected numbers are worked out by hand or from a formula, so a changed default shows
 * up here first.
 */
#include "mapdata/UMapSymbols.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Feature gets the position in the given values, so a test can tell after filtering and sorting
// where a symbol came from. Symbols({5, 0, -3, 5}) numbers them 0 to 3, which keeps the two fives
// apart.
TMapSymbols Symbols(std::initializer_list<double> AValues)
{
    TMapSymbols list;
    int feature = 0;
    for (double v : AValues) {
        TMapSymbol s;
        s.Value = v;
        s.Feature = feature++;
        list.append(s);
    }
    return list;
}

QList<double> RadiiPx(const TMapSymbols& ASymbols)
{
    QList<double> r;
    for (const TMapSymbol& s : ASymbols)
        r.append(s.RadiusPx);
    return r;
}

// Shoelace sum: positive for counter-clockwise points, negative for clockwise ones. The modulo
// joins the last point to the first, so the outline need not repeat its start. The unit square
// (0,0) (1,0) (1,1) (0,1) sums to 2 and gives 1. No points give 0, as the loop and its modulo by
// the size do not run.
double PolygonArea(const TSymbolPoints& P)
{
    double sum = 0;
    for (size_t i = 0; i < P.size(); ++i) {
        const TSymbolPoint& a = P[i];
        const TSymbolPoint& b = P[(i + 1) % P.size()];
        sum += a.X * b.Y - b.X * a.Y;
    }
    return sum / 2;
}

// Red sits in the lowest byte and blue in the third, with the top byte 0: Rgb(1, 2, 3) is
// 0x030201. Each part is cast before its shift.
TColor Rgb(int R, int G, int B)
{
    return TColor(R) | TColor(G) << 8 | TColor(B) << 16;
}

// Sets the default locale for the lifetime of the object.
struct TLocaleScope
{
    // A default-constructed QLocale copies the current default locale. Members are initialized
    // before the constructor body runs, so this holds the old locale by the time setDefault()
    // replaces it.
    QLocale Saved;
    explicit TLocaleScope(const QLocale& ALocale) { QLocale::setDefault(ALocale); }
    ~TLocaleScope() { QLocale::setDefault(Saved); }
};

} // namespace

// ---------------------------------------------------------------------------
// Names

TEST(MapSymbols, SymbolNames)
{
    // Starts at a value that no check below expects, so a result left unwritten would be noticed.
    TCircleSymbol s = csyMarker;
    // Blanks around the name and the case of its letters do not matter.
    EXPECT_TRUE(SymbolFromName(QStringLiteral(" Aviation:VOR "), s));
    EXPECT_EQ(s, csyVor);
    s = csyMarker;
    // The prefix is part of the name. A refused name still writes to the output: s goes from
    // csyMarker to csyCircle, so callers get a drawable fallback together with the false.
    EXPECT_FALSE(SymbolFromName(QStringLiteral("vor"), s));
    EXPECT_EQ(s, csyCircle);
    EXPECT_FALSE(SymbolFromName(QString(), s));
    // Round trip over the whole enumeration. It relies on the symbols being numbered from 0
    // without gaps up to CircleSymbolCount, so a new symbol needs both a name and a place in that
    // count.
    for (int i = 0; i < CircleSymbolCount; ++i) {
        const QString name = SymbolName(TCircleSymbol(i));
        ASSERT_FALSE(name.isEmpty());
        EXPECT_TRUE(SymbolFromName(name.toUpper(), s)) << name.toStdString();
        EXPECT_EQ(s, TCircleSymbol(i));
    }
    EXPECT_TRUE(SymbolFromName(QStringLiteral("aviation:vordme"), s));
    EXPECT_EQ(s, csyVorDme);
}

// ---------------------------------------------------------------------------
// Preparing a layer

TEST(MapSymbols, FilterSortAndRank)
{
    // Only values above 0 survive on an unsigned layer: 0 and -3 go, and the fives of features 0
    // and 3 stay in their order. Being equal, they share rank 1.
    TSymbolStyle style;
    style.Size = csScreen;
    QStringList warnings;
    TMapSymbols list = Symbols({5, 0, -3, 5});
    PrepareCircleLayer(list, style, warnings);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].Feature, 0);
    EXPECT_EQ(list[1].Feature, 3);
    EXPECT_EQ(list[0].Rank, 1);
    EXPECT_EQ(list[1].Rank, 1);

    // Signed layers keep every value; equal values keep their order.
    style.Signed = true;
    // Sorted descending this is 10, 7, 7, 1, 0, -2, from features 3, 1, 4, 0, 5, 2. The sevens
    // share rank 2 and the next value gets 4, because a rank is one more than the number of larger
    // values.
    list = Symbols({1, 7, -2, 10, 7, 0});
    PrepareCircleLayer(list, style, warnings);
    QList<int> features, ranks;
    for (const TMapSymbol& s : list) {
        features << s.Feature;
        ranks << s.Rank;
    }
    EXPECT_EQ(features, QList<int>({3, 1, 4, 0, 5, 2}));
    EXPECT_EQ(ranks, QList<int>({1, 2, 2, 4, 5, 6}));
    EXPECT_TRUE(warnings.isEmpty());

    // RankCircles() is given a list that is already in descending order and only numbers it.
    list = Symbols({10, 7, 7, 1});
    RankCircles(list);
    EXPECT_EQ(list[0].Rank, 1);
    EXPECT_EQ(list[1].Rank, 2);
    EXPECT_EQ(list[2].Rank, 2);
    EXPECT_EQ(list[3].Rank, 4);

    // NaN values sort last and never break the order of the others.
    list = Symbols({2, NAN, 3, NAN, 1});
    // Each comparison with NaN is false, so a plain "greater than" would make NaN look equal to
    // every number and leave the sort without a consistent order. The NaN values therefore need a
    // place of their own.
    SortByValue(list);
    EXPECT_EQ(list[0].Value, 3);
    EXPECT_EQ(list[1].Value, 2);
    EXPECT_EQ(list[2].Value, 1);
    // NaN does not equal itself, so EXPECT_EQ could not check these two.
    EXPECT_TRUE(std::isnan(list[3].Value) && std::isnan(list[4].Value));
}

TEST(MapSymbols, ValueRanks)
{
    // Unlike RankCircles() this keeps the order of the input: 5 is first, both threes are second,
    // -1 is fourth. NaN gets 0, which is no rank, and does not push the others down.
    EXPECT_EQ(ValueRanks({3, NAN, 5, 3, -1}), QList<int>({2, 0, 1, 2, 4}));
    EXPECT_EQ(ValueRanks({}), QList<int>());
    EXPECT_EQ(ValueRanks({NAN}), QList<int>({0}));
}

TEST(MapSymbols, ScreenSizes)
{
    struct Case
    {
        const char* Name;
        TCircleScale Scale;
        // 0 stands for "not given". The linear and log scales then run from 3 to 30 pixels, and
        // cscNone uses 8.
        double MinRadius, MaxRadius;
        std::initializer_list<double> Values;
        QList<double> Radii;
        int Warnings;
    };
    // Linear means linear in area, so the radius follows the square root: 25 of 100 gives 30 * 0.5
    // = 15, and 1 of 100 gives 30 * 0.1 = 3. With limits 10 and 20 the value 1 would get 2 and is
    // raised to 10. A minimum of 40 against the default maximum of 30 is cut to 30 without a
    // warning, as only one limit was given. On the log scale 10 lies half way between 1 and 100,
    // so its squared radius lies half way between 9 and 900.
    const Case cases[] = {
        {"linear defaults", cscLinear, 0, 0, {100, 25, 1}, {30, 15, 3}, 0},
        {"linear swapped", cscLinear, 20, 10, {100, 25, 1}, {20, 10, 10}, 1},
        {"min above default max", cscLinear, 40, 0, {100, 25, 1}, {30, 30, 30}, 0},
        {"none", cscNone, 0, 0, {100, 1}, {8, 8}, 0},
        {"none with max", cscNone, 0, 12, {100, 1}, {12, 12}, 0},
        {"log one value", cscLog, 0, 0, {7, 7}, {30, 30}, 0},
        {"log", cscLog, 0, 0, {100, 10, 1}, {30, std::sqrt(9 + 0.5 * (900 - 9)), 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSymbolStyle style;
        style.Size = csScreen;
        style.Scale = c.Scale;
        style.MinRadius = c.MinRadius;
        style.MaxRadius = c.MaxRadius;
        TMapSymbols list = Symbols(c.Values);
        // A leftover ground radius. Sizing for the screen has to reset it to 0, as each symbol
        // carries a radius in only one of the two units.
        for (TMapSymbol& s : list)
            s.RadiusKm = 99;
        QStringList warnings;
        SizeSymbols(list, style, warnings);
        const QList<double> radii = RadiiPx(list);
        ASSERT_EQ(radii.size(), c.Radii.size());
        for (qsizetype i = 0; i < radii.size(); ++i) {
            EXPECT_NEAR(radii[i], c.Radii[i], 1e-9) << i;
            EXPECT_EQ(list[i].RadiusKm, 0);
        }
        EXPECT_EQ(warnings.size(), c.Warnings);
        if (c.Warnings > 0) {
            EXPECT_EQ(warnings[0], QStringLiteral("min-radius was above max-radius: they are swapped"));
            // The swap is written back to the caller's style, so whatever reads the style later
            // sees the limits in order.
            EXPECT_EQ(style.MinRadius, c.MaxRadius);
            EXPECT_EQ(style.MaxRadius, c.MinRadius);
        }
    }
}

TEST(MapSymbols, GroundSizes)
{
    TSymbolStyle style;
    style.Size = csGround;
    // The density is value per square kilometre. A value of 8 pi at density 2 needs 4 pi square
    // kilometres, which is a radius of 2 km.
    style.Density = 2;
    QStringList warnings;

    // Linear: the disc's area is value / density.
    TMapSymbols list = Symbols({2 * M_PI * 4, 2 * M_PI, -2 * M_PI});
    // The opposite of the screen test: a leftover pixel radius that ground sizing has to clear.
    for (TMapSymbol& s : list)
        s.RadiusPx = 5;
    SizeSymbols(list, style, warnings);
    EXPECT_NEAR(list[0].RadiusKm, 2, 1e-12);
    EXPECT_NEAR(list[1].RadiusKm, 1, 1e-12);
    // The sign is dropped for the size: -2 pi is drawn as large as 2 pi.
    EXPECT_NEAR(list[2].RadiusKm, 1, 1e-12);
    EXPECT_EQ(list[0].RadiusPx, 0);

    // The radii limits do not apply to linear ground sizes, they do to the others.
    style.MinRadius = 1.5;
    // Both limits lie below the 2 km of the first symbol and above the 1 km of the others, so
    // applying them to the linear scale would change each radius.
    style.MaxRadius = 1.8;
    SizeSymbols(list, style, warnings);
    EXPECT_NEAR(list[0].RadiusKm, 2, 1e-12);
    style.Scale = cscNone;
    SizeSymbols(list, style, warnings);
    // Without a scale every symbol takes the maximum radius, 1.8 km here.
    EXPECT_NEAR(list[1].RadiusKm, 1.8, 1e-12);
    style.Scale = cscLog;
    SizeSymbols(list, style, warnings);
    // The log scale maps the largest magnitude, 8 pi, to the upper limit and the smallest, 2 pi,
    // to the lower one.
    EXPECT_NEAR(list[0].RadiusKm, 1.8, 1e-12);
    EXPECT_NEAR(list[1].RadiusKm, 1.5, 1e-12);

    // Without limits the log scale runs between the linear radii of the extremes.
    style.MinRadius = 0;
    style.MaxRadius = 0;
    // The 0 has no logarithm and must not become the low end of the scale. The range starts at the
    // smallest value above 0, which is 2 pi with its linear radius of 1 km.
    list = Symbols({2 * M_PI * 4, 0, 2 * M_PI});
    SizeSymbols(list, style, warnings);
    EXPECT_NEAR(list[0].RadiusKm, 2, 1e-12);
    EXPECT_NEAR(list[1].RadiusKm, 1, 1e-12); // not above 0: the smallest radius
    EXPECT_NEAR(list[2].RadiusKm, 1, 1e-12);
    EXPECT_TRUE(warnings.isEmpty());

    // A layer without a density gets no infinite circles.
    style.Density = 0;
    style.Scale = cscLinear;
    SizeSymbols(list, style, warnings);
    for (const TMapSymbol& s : list)
        EXPECT_EQ(s.RadiusKm, 0);
}

TEST(MapSymbols, RadiusFormulas)
{
    EXPECT_NEAR(CircleRadiusKm(M_PI, 1), 1, 1e-15);
    // The radius is the root of value / (pi * density): 100 pi / (4 pi) is 25, giving 5. A
    // negative value or density gives 0, where the root would be NaN.
    EXPECT_NEAR(CircleRadiusKm(100 * M_PI, 4), 5, 1e-12);
    EXPECT_EQ(CircleRadiusKm(-1, 1), 0);
    EXPECT_EQ(CircleRadiusKm(1, -1), 0);
    // Half way in the logarithm means half way in area: (9 + 900) / 2 = 454.5.
    EXPECT_NEAR(LogScaledRadius(10, 1, 100, 3, 30), std::sqrt(454.5), 1e-12);
    EXPECT_EQ(LogScaledRadius(1000, 1, 100, 3, 30), 30); // clamped
    EXPECT_EQ(LogScaledRadius(0.5, 1, 100, 3, 30), 3);
    // With equal ends the logarithmic range has no width and the position in it would be 0 / 0.
    // The largest radius is the answer, which is also why a layer with a single value draws at
    // full size.
    EXPECT_EQ(LogScaledRadius(5, 5, 5, 3, 30), 30);
}

TEST(MapSymbols, WarnsAboutStylesThatDrawNothing)
{
    struct Case
    {
        // An outline counts only with both a colour and a width above 0, so the second row warns
        // although its outline colour is set. A negative fill of sckLayer does not stop the
        // warning, while one with its own colour does.
        TStyleColorKind Fill, Negative, Outline;
        double OutlineWidth;
        bool Warns;
    };
    const Case cases[] = {
        {sckNone, sckLayer, sckNone, 1, true},   {sckNone, sckNone, sckLayer, 0, true},
        {sckNone, sckLayer, sckLayer, 1, false}, {sckNone, sckColor, sckNone, 0, false},
        {sckLayer, sckLayer, sckNone, 0, false}, {sckRamp, sckNone, sckNone, 0, false},
    };
    for (const Case& c : cases) {
        TSymbolStyle style;
        style.FillColor.Kind = c.Fill;
        style.NegativeFillColor.Kind = c.Negative;
        style.OutlineColor.Kind = c.Outline;
        style.OutlineWidth = c.OutlineWidth;
        TMapSymbols list = Symbols({1});
        QStringList warnings;
        PrepareCircleLayer(list, style, warnings);
        EXPECT_EQ(warnings.size(), c.Warns ? 1 : 0) << int(c.Fill) << int(c.Negative) << int(c.Outline);
        if (c.Warns) {
            EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("fill-color = none and no outline: ")));
        }
    }
}

// ---------------------------------------------------------------------------
// Colours

TEST(MapSymbols, BlendColors)
{
    // The set top byte shows that blending clears it, even at fraction 0 where the colour is
    // otherwise unchanged.
    const TColor black = Rgb(0, 0, 0) | 0xFF000000u;
    const TColor white = Rgb(255, 255, 255);
    EXPECT_EQ(BlendColors(black, white, 0), Rgb(0, 0, 0)); // the top byte is 0
    EXPECT_EQ(BlendColors(black, white, 1), white);
    // The fraction is clamped to 0..1, and NaN counts as 0. Without this a channel could leave its
    // byte and spill into its neighbour.
    EXPECT_EQ(BlendColors(black, white, 2), white);
    EXPECT_EQ(BlendColors(black, white, -1), Rgb(0, 0, 0));
    EXPECT_EQ(BlendColors(black, white, NAN), Rgb(0, 0, 0));
    EXPECT_EQ(BlendColors(Rgb(10, 20, 30), Rgb(20, 40, 60), 0.5), Rgb(15, 30, 45));
    // Halves go to even: 0.5 -> 0, 1.5 -> 2.
    EXPECT_EQ(BlendColors(Rgb(0, 1, 0), Rgb(1, 2, 0), 0.5), Rgb(0, 2, 0));
}

TEST(MapSymbols, RampColors)
{
    TSymbolStyle style;
    style.RampLowColor = Rgb(0, 0, 255);
    style.RampHighColor = Rgb(255, 0, 0);
    // The kind switches the middle colour on: with sckColor the ramp has two halves, low to middle
    // and middle to high.
    style.RampMidColor = TStyleColor{sckColor, Rgb(255, 255, 255)};
    // A ramp across zero turns at zero, not at the middle of the range.
    EXPECT_EQ(SymbolRampColor(0, style, -10, 30), Rgb(255, 255, 255));
    EXPECT_EQ(SymbolRampColor(-10, style, -10, 30), Rgb(0, 0, 255));
    EXPECT_EQ(SymbolRampColor(30, style, -10, 30), Rgb(255, 0, 0));
    // 15 is half way from 0 to 30 and -5 is half way from 0 to -10. Each side is scaled by its own
    // length, so equal distances from zero can have different strengths.
    EXPECT_EQ(SymbolRampColor(15, style, -10, 30), BlendColors(Rgb(255, 255, 255), Rgb(255, 0, 0), 0.5));
    EXPECT_EQ(SymbolRampColor(-5, style, -10, 30), BlendColors(Rgb(255, 255, 255), Rgb(0, 0, 255), 0.5));
    // All on one side: the middle of the range, or the given mid value.
    EXPECT_EQ(SymbolRampColor(20, style, 10, 30), Rgb(255, 255, 255));
    // RampMidValue counts only when this flag is set. With 25 in a range of 10 to 30 the halves
    // are 15 and 5 wide.
    style.RampMidGiven = true;
    style.RampMidValue = 25;
    EXPECT_EQ(SymbolRampColor(25, style, 10, 30), Rgb(255, 255, 255));
    EXPECT_EQ(SymbolRampColor(10, style, 10, 30), Rgb(0, 0, 255));
    // The mid value at an end of the range: the other side of the ramp.
    style.RampMidValue = 10;
    // The lower half now has no width. The colour has to come from the upper half without dividing
    // by the length of the lower one.
    EXPECT_EQ(SymbolRampColor(30, style, 10, 30), Rgb(255, 0, 0));

    // Without a mid colour: straight from low to high.
    style.RampMidColor.Kind = sckLayer;
    // RampMidGiven is still true with the value 10, but without a middle colour it has no effect:
    // 20 lies half way between 10 and 30.
    EXPECT_EQ(SymbolRampColor(20, style, 10, 30), BlendColors(Rgb(0, 0, 255), Rgb(255, 0, 0), 0.5));
    // Given ends replace the range of the data.
    style.RampLowGiven = true;
    style.RampLowValue = 0;
    style.RampHighGiven = true;
    style.RampHighValue = 100;
    // 25 is a quarter of 0 to 100. Against the data's own 10 to 30 it would be three quarters.
    EXPECT_EQ(SymbolRampColor(25, style, 10, 30), BlendColors(Rgb(0, 0, 255), Rgb(255, 0, 0), 0.25));
    // One value only: the high colour.
    style.RampLowGiven = style.RampHighGiven = false;
    EXPECT_EQ(SymbolRampColor(5, style, 5, 5), Rgb(255, 0, 0));
}

TEST(MapSymbols, FillColors)
{
    const TColor layer = Rgb(1, 2, 3);
    TSymbolStyle style;
    const TMapSymbols list = Symbols({10, -5, 0});

    // Plain fills: every symbol takes the layer's colour.
    EXPECT_TRUE(SymbolFillColors(list, style, layer, true).isEmpty());
    // An empty result means that there are no colours per symbol and one fill serves the whole
    // layer. With the last argument false this holds even for a ramp, and so it does for an empty
    // list.
    style.FillColor.Kind = sckRamp;
    style.RampLowColor = Rgb(0, 0, 0);
    style.RampHighColor = Rgb(200, 200, 200);
    EXPECT_TRUE(SymbolFillColors(list, style, layer, false).isEmpty());
    EXPECT_TRUE(SymbolFillColors({}, style, layer, true).isEmpty());

    // A ramp over the signed range of the values.
    EXPECT_EQ(SymbolFillColors(list, style, layer, true),
              QList<TColor>({Rgb(200, 200, 200), Rgb(0, 0, 0), BlendColors(0, Rgb(200, 200, 200), 5.0 / 15)}));

    // Signed layers with a negative fill of their own.
    style.Signed = true;
    style.NegativeFillColor = TStyleColor{sckColor, Rgb(9, 9, 9)};
    style.FillColor = TStyleColor{sckColor, Rgb(7, 7, 7)};
    // Zero is not negative: the third symbol takes the main fill.
    EXPECT_EQ(SymbolFillColors(list, style, layer, true), QList<TColor>({Rgb(7, 7, 7), Rgb(9, 9, 9), Rgb(7, 7, 7)}));
    style.NegativeFillColor.Kind = sckNone;
    style.FillColor.Kind = sckLayer;
    // NoFillColor marks a single symbol that stays unfilled while the rest of the layer is
    // painted.
    EXPECT_EQ(SymbolFillColors(list, style, layer, true), QList<TColor>({layer, NoFillColor, layer}));
    style.FillColor.Kind = sckNone;
    EXPECT_EQ(SymbolFillColors(list, style, layer, true), QList<TColor>({NoFillColor, NoFillColor, NoFillColor}));
    // The negative fill only counts on signed layers.
    style.Signed = false;
    // An empty list does not promise a visible fill. FillColor is still sckNone here, and the
    // caller has to read that from the style.
    EXPECT_TRUE(SymbolFillColors(list, style, layer, true).isEmpty());

    // A symbol without a value (first or anywhere) leaves the ramp's range to the others.
    style.FillColor.Kind = sckRamp;
    const TColor top = Rgb(200, 200, 200);
    // The two orders matter: a range search that starts from a first value of NaN would keep it,
    // since no comparison with it is true. The ramp has to run from 0 to 10 in both lists.
    for (const TMapSymbols& values : {Symbols({NAN, 10, 0}), Symbols({10, NAN, 0})}) {
        const QList<TColor> colors = SymbolFillColors(values, style, layer, true);
        ASSERT_EQ(colors.size(), 3);
        // Finds the place of the 10, which is index 1 in the first list and 0 in the second.
        EXPECT_EQ(colors[values[0].Value == 10 ? 0 : 1], top);
        EXPECT_EQ(colors[2], Rgb(0, 0, 0));
    }
}

TEST(MapSymbols, StyleColorOf)
{
    const TColor layer = Rgb(1, 2, 3);
    const TColor own = Rgb(4, 5, 6);
    struct Case
    {
        TStyleColorKind Kind;
        // When false, the style's kind is ignored and the layer's colour is used with result true,
        // even for sckNone.
        bool Applies;
        bool Result;
        TColor Color;
    };
    // The result says whether there is anything to draw. The colour is written either way: sckNone
    // returns false but still hands out the layer's colour. A ramp also answers with the layer's
    // colour, as a single colour cannot express it.
    const Case cases[] = {
        {sckLayer, true, true, layer},  {sckNone, true, false, layer}, {sckColor, true, true, own},
        {sckRamp, true, true, layer},   {sckNone, false, true, layer}, {sckColor, false, true, layer},
    };
    for (const Case& c : cases) {
        // 0 differs from both colours in the table, so an output left untouched fails.
        TColor color = 0;
        EXPECT_EQ(StyleColorOf(TStyleColor{c.Kind, own}, layer, c.Applies, color), c.Result);
        EXPECT_EQ(color, c.Color);
    }
}

// ---------------------------------------------------------------------------
// Hit test and texts

TEST(MapSymbols, SymbolAt)
{
    // The arguments after the list are latitude, longitude, the smallest hit radius in kilometres
    // and the kilometres per pixel.
    TMapSymbols list = Symbols({5, 3, 1});
    list[0].Lon = 0.05; // 5.56 km east
    list[1].Lon = -0.05; // 5.56 km west
    list[2].Lat = 1;
    for (TMapSymbol& s : list)
        s.RadiusPx = 10;
    // 10 px at 1 km a pixel: both first symbols are hit at the same distance; the earlier wins.
    EXPECT_EQ(SymbolAt(list, 0, 0, 0, 1), 0);
    // Moving a little west makes the second symbol the nearer one, and distance goes before list
    // order.
    EXPECT_EQ(SymbolAt(list, 0, -0.01, 0, 1), 1);
    // At 0.5 km a pixel the 10 pixels reach 5 km, short of the 5.56 km to either symbol.
    EXPECT_EQ(SymbolAt(list, 0, 0, 0, 0.5), -1);
    // The smallest hit radius counts too.
    EXPECT_EQ(SymbolAt(list, 0, 0, 6, 0.1), 0);
    // Ground symbols use their kilometres.
    list[2].RadiusPx = 0;
    list[2].RadiusKm = 20;
    // 0.1 degree of latitude is about 11.1 km, inside the 20 km; 0.2 degree is 22.2 km, outside.
    // At 0.001 km a pixel the pixel radii of the other two shrink to 10 metres and cannot
    // interfere.
    EXPECT_EQ(SymbolAt(list, 1.1, 0, 0, 0.001), 2);
    EXPECT_EQ(SymbolAt(list, 1.2, 0, 0, 0.001), -1);
    EXPECT_EQ(SymbolAt({}, 0, 0, 100, 1), -1);

    // After preparation the larger symbol comes first and wins a tie.
    TSymbolStyle style;
    style.Size = csScreen;
    // The positions are set before the sort and travel with the symbols, so the 9 moves to the
    // front with its place in the west. Both are equally far from the origin.
    TMapSymbols prepared = Symbols({1, 9});
    prepared[0].Lon = 0.05;
    prepared[1].Lon = -0.05;
    QStringList warnings;
    PrepareCircleLayer(prepared, style, warnings);
    EXPECT_EQ(prepared[SymbolAt(prepared, 0, 0, 10, 1)].Value, 9);
}

TEST(MapSymbols, FormatSymbolValue)
{
    {
        // The inner braces end this scope before the next one starts, so each restores the locale
        // it found.
        TLocaleScope scope(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(FormatSymbolValue(1234567.891), QStringLiteral("1,234,567.89"));
        EXPECT_EQ(FormatSymbolValue(2.5), QStringLiteral("2.5"));
        EXPECT_EQ(FormatSymbolValue(3), QStringLiteral("3"));
        EXPECT_EQ(FormatSymbolValue(0), QStringLiteral("0"));
        // Rounds to zero at two decimals, and the minus sign has to go with it: "-0" would be
        // shown otherwise.
        EXPECT_EQ(FormatSymbolValue(-0.001), QStringLiteral("0"));
        EXPECT_EQ(FormatSymbolValue(-1000.5), QStringLiteral("-1,000.5"));
        // Rounding comes before grouping, so the carry into the thousands gets its separator.
        EXPECT_EQ(FormatSymbolValue(999.999), QStringLiteral("1,000"));
    }
    {
        TLocaleScope scope(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(FormatSymbolValue(1234.5), QStringLiteral("1.234,5"));
        EXPECT_EQ(FormatSymbolValue(1000), QStringLiteral("1.000"));
    }
}

TEST(MapSymbols, ValueNameInText)
{
    // Population is lowered for use inside a sentence. GDP and CO2 output keep their capital
    // because another capital follows, and a lone A stays as it is. The empty name must not be
    // read at its first character.
    const char* cases[][2] = {{"Population", "population"}, {"GDP", "GDP"}, {"A", "A"},   {"", ""},
                              {"CO2 output", "CO2 output"}, {"km", "km"},   {"2nd", "2nd"}};
    for (const auto& c : cases) {
        TSymbolStyle style;
        style.ValueName = QString::fromUtf8(c[0]);
        EXPECT_EQ(ValueNameInText(style), QString::fromUtf8(c[1]));
    }
    TSymbolStyle style;
    style.ValueName = QStringLiteral("\u00c4rea"); // not an ASCII letter: unchanged
    EXPECT_EQ(ValueNameInText(style), style.ValueName);
}

// ---------------------------------------------------------------------------
// Figures

TEST(MapSymbolFigures, SquareCorners)
{
    // Half the side of a square with area pi. The corners start at the upper right and run
    // counter-clockwise, which the comparison by index relies on.
    const double h = std::sqrt(M_PI) / 2; // 0.8862
    const TSymbolPoints p = SymbolOutline(csySquare, 0);
    const TSymbolPoint expected[] = {{h, h}, {-h, h}, {-h, -h}, {h, -h}};
    ASSERT_EQ(p.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(p[i].X, expected[i].X, 1e-12);
        EXPECT_NEAR(p[i].Y, expected[i].Y, 1e-12);
    }
}

TEST(MapSymbolFigures, ShapesHaveTheAreaOfTheUnitCircle)
{
    struct Case
    {
        TCircleSymbol Symbol;
        size_t Points;
        // The distance of the first point from the centre. A regular polygon with n corners and
        // area pi needs sqrt(2 pi / (n sin(2 pi / n))): for the triangle that is 1.5551. The
        // shapes thus look as heavy as a circle of the same radius.
        double FirstRadius;
        double FirstAngle; // degrees
    };
    // Most shapes start with a corner at the top, 90 degrees. The square starts at 45 and the
    // octagon at 112.5, so both lie with a flat side up.
    const Case cases[] = {
        {csySquare, 4, 1.2533, 45},   {csyDiamond, 4, 1.2533, 90},  {csyTriangle, 3, 1.5551, 90},
        {csyPentagon, 5, 1.1495, 90}, {csyHexagon, 6, 1.0996, 90},  {csyOctagon, 8, 1.0539, 112.5},
        {csyStar, 10, 1.5413, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SymbolName(c.Symbol).toStdString());
        const TSymbolPoints p = SymbolOutline(c.Symbol, 0);
        ASSERT_EQ(p.size(), c.Points);
        EXPECT_NEAR(PolygonArea(p), M_PI, 1e-9); // counter-clockwise, area pi
        // The table holds four decimals, hence the wider tolerance.
        EXPECT_NEAR(std::hypot(p[0].X, p[0].Y), c.FirstRadius, 5e-5);
        EXPECT_NEAR(std::atan2(p[0].Y, p[0].X) * 180 / M_PI, c.FirstAngle, 1e-9);
        // Turning keeps the area.
        EXPECT_NEAR(PolygonArea(SymbolOutline(c.Symbol, 33)), M_PI, 1e-9);
    }
    const TSymbolPoints star = SymbolOutline(csyStar, 0);
    // The star's points alternate between tip and notch. The notch is at 0.45 of the tip's radius.
    EXPECT_NEAR(std::hypot(star[1].X, star[1].Y), 0.6936, 5e-5);
}

TEST(MapSymbolFigures, AviationShapes)
{
    // No points is a valid answer: a circle has no polygon, so callers must handle an empty
    // outline apart from csyNone.
    EXPECT_TRUE(SymbolOutline(csyCircle, 10).empty());
    EXPECT_TRUE(SymbolOutline(csyNone, 10).empty());

    // These four share a ring of 24 points on the unit circle in steps of 15 degrees, starting in
    // the east.
    for (TCircleSymbol s : {csyAirport, csyVor, csyVorDme, csyNdb}) {
        const TSymbolPoints p = SymbolOutline(s, 0);
        ASSERT_EQ(p.size(), 24u);
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_NEAR(std::hypot(p[i].X, p[i].Y), 1, 1e-12);
            EXPECT_NEAR(p[i].X, std::cos(i * 15 * M_PI / 180), 1e-12);
        }
    }
    EXPECT_EQ(SymbolOutline(csyMarker, 0).size(), 16u);
    EXPECT_NEAR(SymbolOutline(csyMarker, 0)[4].Y, 0.4, 1e-12);

    const TSymbolPoints ils = SymbolOutline(csyIls, 0);
    ASSERT_EQ(ils.size(), 3u);
    // At angle 0 the feather extends 4 units south and is 0.35 wide to each side there, so it
    // reaches far beyond the unit circle.
    EXPECT_NEAR(ils[1].X, -0.35, 1e-12);
    EXPECT_NEAR(ils[1].Y, -4, 1e-12);

    EXPECT_EQ(SymbolOutline(csyThreshold, 0).size(), 4u);
    // These figures have areas of their own instead of pi. The positive sign still shows that they
    // run counter-clockwise.
    EXPECT_NEAR(PolygonArea(SymbolOutline(csyThreshold, 0)), 0.6, 1e-12);
    EXPECT_NEAR(PolygonArea(SymbolOutline(csyDme, 0)), 2.56, 1e-12);

    // TACAN: three arms, the first pointing north from 0.3 to 1.
    const TSymbolPoints tacan = SymbolOutline(csyTacan, 0);
    // Four points per arm. The first arm is 0.64 wide, from X 0.32 to -0.32.
    ASSERT_EQ(tacan.size(), 12u);
    EXPECT_NEAR(tacan[0].X, 0.32, 1e-12);
    EXPECT_NEAR(tacan[0].Y, 0.3, 1e-12);
    EXPECT_NEAR(tacan[1].X, 0.32, 1e-12);
    EXPECT_NEAR(tacan[1].Y, 1, 1e-12);
    EXPECT_NEAR(tacan[2].X, -0.32, 1e-12);
    EXPECT_NEAR(tacan[3].Y, 0.3, 1e-12);
    EXPECT_GT(PolygonArea(tacan), 0);
}

TEST(MapSymbolFigures, AnglesTurnClockwise)
{
    // The fix's tip points north; at 90 degrees it points east, at -90 west.
    const TSymbolPoints east = SymbolOutline(csyFix, 90);
    // A clockwise turn by a takes the north point (0, 1) to (sin a, cos a), the way a compass
    // bearing counts.
    EXPECT_NEAR(east[0].X, 1, 1e-12);
    EXPECT_NEAR(east[0].Y, 0, 1e-12);
    const TSymbolPoints west = SymbolOutline(csyFix, -90);
    EXPECT_NEAR(west[0].X, -1, 1e-12);
    // The ILS feather runs from the position along the reverse of its angle.
    const TSymbolPoints ils = SymbolOutline(csyIls, 90);
    // A quarter turn clockwise maps (x, y) to (y, -x), so the end at (-0.35, -4) lands on (-4,
    // 0.35).
    EXPECT_NEAR(ils[1].X, -4, 1e-12);
    EXPECT_NEAR(ils[1].Y, 0.35, 1e-12);
}

TEST(MapSymbolFigures, CompassRoseAndCentreFigures)
{
    for (TCircleSymbol s : {csyVor, csyVorDme}) {
        const TSymbolPoints ticks = CompassRoseTicks(s, 0);
        // 24 ticks as pairs of points: the outer end on the unit circle at even indexes, the inner
        // end at odd ones.
        ASSERT_EQ(ticks.size(), 48u);
        // Long ticks at 0 and 90 degrees, medium at 45, short at the other steps of 15.
        const double inner[] = {0.75, 0.92, 0.92, 0.87, 0.92, 0.92, 0.75};
        for (int i = 0; i < 7; ++i) {
            const double a = i * 15 * M_PI / 180;
            EXPECT_NEAR(ticks[2 * i].X, std::cos(a), 1e-12);
            EXPECT_NEAR(ticks[2 * i].Y, std::sin(a), 1e-12);
            EXPECT_NEAR(std::hypot(ticks[2 * i + 1].X, ticks[2 * i + 1].Y), inner[i], 1e-12) << i;
        }
    }
    // Turned: the tick that pointed north points east.
    const TSymbolPoints turned = CompassRoseTicks(csyVor, 90);
    // Index 12 is the outer end of tick 6, which stood at 6 * 15 = 90 degrees, in the north,
    // before the turn.
    EXPECT_NEAR(turned[12].X, 1, 1e-12);
    EXPECT_NEAR(turned[12].Y, 0, 1e-12);
    EXPECT_TRUE(CompassRoseTicks(csyNdb, 0).empty());

    const TSymbolPoints hexagon = VorCenterFigure(csyVor, 0);
    ASSERT_EQ(hexagon.size(), 6u);
    EXPECT_NEAR(hexagon[1].X, 0.5, 1e-12);
    EXPECT_NEAR(hexagon[1].Y, std::sqrt(3.0) / 2, 1e-12);
    const TSymbolPoints box = VorCenterFigure(csyVorDme, 0);
    ASSERT_EQ(box.size(), 4u);
    for (const TSymbolPoint& p : hexagon) {
        // The hexagon lies inside the rectangle, touching it.
        EXPECT_LE(std::abs(p.X), box[0].X + 1e-12);
        EXPECT_LE(std::abs(p.Y), box[1].Y + 1e-12);
    }
    const TSymbolPoints box90 = VorCenterFigure(csyVorDme, 90);
    // Unturned, this corner is (1, -sqrt(3) / 2), the lower right one. The quarter turn makes it
    // (-sqrt(3) / 2, -1).
    EXPECT_NEAR(box90[0].X, -std::sqrt(3.0) / 2, 1e-12);
    EXPECT_NEAR(box90[0].Y, -1, 1e-12);
    EXPECT_TRUE(VorCenterFigure(csyAirport, 0).empty());

    // The centre figure has half the symbol's radius and is left out, as radius 0, for symbols
    // that are too small: 12 still shows it, 11.9 does not.
    EXPECT_EQ(VorFigureRadiusPx(12), 6);
    EXPECT_EQ(VorFigureRadiusPx(11.9), 0);
    EXPECT_EQ(CenterDotRadiusPx(csyNdb), 2);
    EXPECT_EQ(CenterDotRadiusPx(csyVor), 0);
}
