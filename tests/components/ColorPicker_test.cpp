// The colour model of the picker: conversions between the three models, the
// web-colour texts, gradients and blends, the recent-colour list and the
// conversions to the program's colours.
#include "components/ColorPicker.h"

#include <gtest/gtest.h>

#include <cmath>

// A leading # is optional and may repeat, blanks around the text are ignored, and names match in
// any case. Blanks inside a name, digits that are not hexadecimal and lengths such as 5 or 10
// digits fail.
TEST(ColorModel, WebColorTextsReadOrFailAsTheUserTypesThem)
{
    struct Case
    {
        const char* Text;
        bool Ok;
        TAlphaColor Color;
    };
    // In short forms each digit is doubled: #F80 becomes FF 88 00 with an opaque FF in front.
    // Where a text carries an alpha it comes first, so #8F80 reads as alpha 88, then FF 88 00.
    // TRANSPARENT succeeds with a zero alpha, which is why success is reported apart from the
    // colour.
    const Case cases[] = {
        {"#FFF", true, 0xFFFFFFFF},       {"FFF", true, 0xFFFFFFFF},          {"##FFF", true, 0xFFFFFFFF},
        {"#F80", true, 0xFFFF8800},       {"#8F80", true, 0x88FF8800},        {"#80FF0000", true, 0x80FF0000},
        {"  #00ff7f ", true, 0xFF00FF7F}, {"Navy", true, 0xFF000080},         {"TRANSPARENT", true, 0x00FFFFFF},
        {"lightGray", true, 0xFFD3D3D3},  {"#12345", false, 0},               {"#red", false, 0},
        {"", false, 0},                   {"   ", false, 0},                  {"#GG0000", false, 0},
        {"#", false, 0},                  {"#1234567890", false, 0},          {"navy blue", false, 0},
    };
    for (const Case& c : cases) {
        // The odd starting value shows that a failed read writes 0 to the colour. If the function
        // left its output alone on failure, the second check would see 0x12345678.
        TAlphaColor color = 0x12345678;
        EXPECT_EQ(TryParseWebColor(QString::fromLatin1(c.Text), color), c.Ok) << c.Text;
        EXPECT_EQ(color, c.Color) << c.Text;
    }
    // Texts are written with eight upper-case digits, alpha first, and leading zeros are kept.
    EXPECT_EQ(ColorText(0x80FF0a00), QStringLiteral("#80FF0A00"));
    EXPECT_EQ(ColorText(0), QStringLiteral("#00000000"));
}

TEST(ColorModel, RoundTripsThroughBothHueModelsStayWithinOneStep)
{
    // 4096 colours: every red, green and blue in 16 steps.
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 17) {
                // 17 is 0x11, so a channel runs 0x00, 0x11 up to 0xFF and both ends of the range
                // are included.
                const TAlphaColor color = 0xFF000000 | (r << 16) | (g << 8) | b;
                const TColorState state = TColorState::OfColor(color);
                // Through the value model back to red-green-blue, then the
                // same through the lightness model.
                const TColorState viaHsv = state.WithAmount(ccHue, state.Amount(ccHue));
                // Setting a channel to the amount it already has makes the state work out red,
                // green and blue again from that model, so an error in either direction shows.
                const TColorState viaHsl = state.WithAmount(ccHslHue, state.Amount(ccHslHue));
                for (const TColorState& back : {viaHsv, viaHsl}) {
                    // The state holds channels as fractions of 1, so 1 / 255 is one step of an
                    // 8-bit channel. The fractions may drift that far, but the packed colour below
                    // must come back exactly.
                    EXPECT_NEAR(back.Red, r / 255.0, 1 / 255.0) << std::hex << color;
                    EXPECT_NEAR(back.Green, g / 255.0, 1 / 255.0) << std::hex << color;
                    EXPECT_NEAR(back.Blue, b / 255.0, 1 / 255.0) << std::hex << color;
                    EXPECT_EQ(back.Color(), color);
                }
                // A change made through one model must also keep the other model's fields in step.
                // Lightness is therefore checked after the value-model trip, and Value after the
                // lightness-model trip.
                EXPECT_NEAR(viaHsv.Lightness, state.Lightness, 1e-9);
                EXPECT_NEAR(viaHsl.Value, state.Value, 1e-9);
            }
}

TEST(ColorModel, HuesAndSaturationsFollowTheModelsDefinitions)
{
    struct Case
    {
        TAlphaColor Color;
        double Hue, Saturation, Value, HslHue, HslSaturation, Lightness;
    };
    // Value is the largest channel and Lightness the mean of the largest and smallest, so pure red
    // has 1 and 0.5, while grey 0x80 has 128 / 255 for both. Colours without a hue give hue and
    // saturation 0 here.
    const Case cases[] = {
        // Pure green's lightness hue carries the single-precision third.
        {0xFF00FF00, 120, 1, 1, 120.00000357627869, 1, 0.5},
        {0xFFFF0000, 0, 1, 1, 0, 1, 0.5},
        {0xFF0000FF, 240, 1, 1, 240.00000715255737, 1, 0.5},
        {0xFFFF00FF, 300, 1, 1, 300, 1, 0.5},
        {0xFF808080, 0, 0, 128 / 255.0, 0, 0, 128 / 255.0},
        {0xFF000000, 0, 0, 0, 0, 0, 0},
        {0xFFFFFFFF, 0, 0, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        const TColorState s = TColorState::OfColor(c.Color);
        EXPECT_DOUBLE_EQ(s.Hue, c.Hue) << std::hex << c.Color;
        EXPECT_DOUBLE_EQ(s.Saturation, c.Saturation) << std::hex << c.Color;
        EXPECT_DOUBLE_EQ(s.Value, c.Value) << std::hex << c.Color;
        // The single-precision third is about 0.33333334, and 360 times that is 120.0000036. The
        // tolerance of 1e-12 is far below that difference, so an exact 120 would fail.
        EXPECT_NEAR(s.HslHue, c.HslHue, 1e-12) << std::hex << c.Color;
        EXPECT_DOUBLE_EQ(s.HslSaturation, c.HslSaturation) << std::hex << c.Color;
        EXPECT_DOUBLE_EQ(s.Lightness, c.Lightness) << std::hex << c.Color;
        EXPECT_DOUBLE_EQ(s.Alpha, 1);
    }
    EXPECT_DOUBLE_EQ(TColorState::OfColor(0xFF00FF00).HslHue, 120.0000035762786865);
}

TEST(ColorModel, AHueSurvivesBlackAndGrey)
{
    // Hue and saturation are set while the value is still 0, so the colour stays black through
    // both steps. The last step can give a blue only if the state remembered them.
    const TColorState blue = TColorState::OfColor(0xFF000000).WithAmount(ccHue, 200).WithAmount(ccSaturation, 60)
                                 .WithAmount(ccValue, 80);
    // Unlike OfColor, which starts afresh, WithColor carries over the hue and saturation of the
    // old state when the new colour is black and defines neither.
    const TColorState black = blue.WithColor(0xFF000000);
    EXPECT_DOUBLE_EQ(black.Hue, 200);
    EXPECT_DOUBLE_EQ(black.Saturation, 0.6);
    EXPECT_DOUBLE_EQ(black.Value, 0);
    EXPECT_EQ(black.Color(), 0xFF000000u);
    EXPECT_EQ(black.WithAmount(ccValue, 80).Color(), blue.Color());

    // A grey of the constructor has hue and saturation 0; more red then gives
    // the hue of the new colour.
    const TColorState grey = TColorState::OfColor(0xFF808080);
    EXPECT_EQ(grey.Hue, 0);
    EXPECT_EQ(grey.Saturation, 0);
    // Red goes from 128 to 255 over green and blue of 128, which is a true hue of 0 with a
    // saturation of 127 / 255, about 0.5.
    const TColorState reddish = grey.WithAmount(ccRed, 255);
    EXPECT_DOUBLE_EQ(reddish.Hue, 0);
    EXPECT_GT(reddish.Saturation, 0);
    // Through the grey of a zero saturation the hue stays as it was.
    const TColorState orange = TColorState::OfColor(0xFFFF8800);
    // The hue of FF8800 is 60 * 136 / 255 = 32. At saturation 0 the colour is white and has no hue
    // of its own, so the 32 must come from the state.
    EXPECT_DOUBLE_EQ(orange.WithAmount(ccSaturation, 0).WithAmount(ccSaturation, 100).Hue, orange.Hue);
}

TEST(ColorModel, AmountsAreInTheUsersUnitsAndClamped)
{
    const TColorState red = TColorState::OfColor(0xFFFF0000);
    // Hues set by the user are clamped and not wrapped: 400 becomes 360, not 40, and -5 becomes 0,
    // not 355. Both 0 and 360 are legal and give the same red.
    EXPECT_EQ(red.WithAmount(ccHue, 400).Hue, 360);
    EXPECT_EQ(red.WithAmount(ccHue, -5).Hue, 0);
    EXPECT_EQ(red.WithAmount(ccRed, 300).Amount(ccRed), 255);
    EXPECT_EQ(red.WithAmount(ccHslHue, 360).Red, red.WithAmount(ccHslHue, 0).Red);
    EXPECT_EQ(red.WithAmount(ccHue, 360).Color(), 0xFFFF0000u);
    // Percentages go in and out as 0 to 100, while the state stores them as 0 to 1.
    EXPECT_DOUBLE_EQ(red.WithAmount(ccSaturation, 50).Amount(ccSaturation), 50);
    // Opacity changes nothing else.
    const TColorState half = red.WithAmount(ccAlpha, 128);
    EXPECT_EQ(half.Color(), 0x80FF0000u);
    EXPECT_EQ(half.Hue, red.Hue);
    EXPECT_EQ(half.Lightness, red.Lightness);

    // Writing the field directly skips WithAmount. 0.5 * 255 is 127.5, and packing rounds it up to
    // 128.
    TColorState state;
    state.Red = 0.5;
    EXPECT_EQ((state.Color() >> 16) & 0xFF, 128u);
    EXPECT_EQ(TColorState::White().Color(), 0xFFFFFFFFu);
    // Only the first pair names its type; the list takes its element type from it.
    for (const auto& [channel, max] : {std::pair{ccRed, 255.0}, {ccAlpha, 255.0}, {ccHue, 360.0}, {ccHslHue, 360.0},
                                       {ccSaturation, 100.0}, {ccLightness, 100.0}})
        EXPECT_EQ(TColorState::MaxOf(channel), max);
}

TEST(ColorModel, PixelColoursBlendsCheckersAndGradients)
{
    // Here, unlike in WithAmount, the hue wraps: 360 is red again and -120 is 240, blue.
    // Saturation is clamped, so 2 counts as 1, and a value of 0.5 rounds to 0x80.
    EXPECT_EQ(HSVToAlphaColor(0, 1, 1, 255), 0xFFFF0000u);
    EXPECT_EQ(HSVToAlphaColor(360, 1, 1, 255), 0xFFFF0000u);
    EXPECT_EQ(HSVToAlphaColor(-120, 1, 1, 0x80), 0x800000FFu);
    EXPECT_EQ(HSVToAlphaColor(60, 2, 0.5, 255), 0xFF808000u);
    // Agrees with the state's own conversion everywhere.
    for (int hue = 0; hue < 360; hue += 7) {
        // The state takes 70 and 40 percent where the direct function takes 0.7 and 0.4. Steps of
        // 7 degrees reach all six sectors of the colour circle.
        const TColorState s = TColorState::OfColor(0xFF000000).WithAmount(ccValue, 70).WithAmount(ccSaturation, 40)
                                  .WithAmount(ccHue, hue);
        EXPECT_EQ(HSVToAlphaColor(hue, 0.4, 0.7, 255), s.Color()) << hue;
    }

    // The last argument is an opacity that multiplies the upper colour's alpha and is clamped to 0
    // to 1. With alpha 0x80 the share is 128 / 255, so red becomes 128 (0x80) and blue keeps 127
    // (0x7F).
    EXPECT_EQ(BlendOver(0xFFFF0000, 0xFF0000FF, 1), 0xFFFF0000u);
    EXPECT_EQ(BlendOver(0x80FF0000, 0xFF0000FF, 1), 0xFF80007Fu);
    EXPECT_EQ(BlendOver(0xFFFF0000, 0x000000FF, 2), 0xFFFF0000u);
    EXPECT_EQ(BlendOver(0xFFFF0000, 0xFF0000FF, -1), 0xFF0000FFu);

    // The values fit cells four units wide, grey where column plus row is even. -0.5 must fall in
    // column -1 and be white; cutting it toward zero would join two grey cells at the origin.
    EXPECT_EQ(CheckerColor(0, 0), 0xFFE5E5E5u);
    EXPECT_EQ(CheckerColor(4.5, 0), 0xFFFFFFFFu);
    EXPECT_EQ(CheckerColor(4.5, 7.9), 0xFFE5E5E5u);
    EXPECT_EQ(CheckerColor(-0.5, 0), 0xFFFFFFFFu);

    // Alpha is interpolated like the other channels: 0.75 lies halfway between FFFF0000 and
    // 00FFFFFF and gives 80FF8080. Places outside the stops take the colour of the nearest end.
    const TColorStops stops{{0, 0xFF000000}, {0.5, 0xFFFF0000}, {1, 0x00FFFFFF}};
    EXPECT_EQ(StopColorAt(stops, -1), 0xFF000000u);
    EXPECT_EQ(StopColorAt(stops, 0.25), 0xFF800000u);
    EXPECT_EQ(StopColorAt(stops, 0.5), 0xFFFF0000u);
    EXPECT_EQ(StopColorAt(stops, 0.75), 0x80FF8080u);
    EXPECT_EQ(StopColorAt(stops, 2), 0x00FFFFFFu);
    // Two stops at one place do not divide by zero.
    EXPECT_EQ(StopColorAt({{0.5, 0xFF000000}, {0.5, 0xFFFFFFFF}}, 0.5), 0xFF000000u);
    // Without stops the result is 0, which is fully transparent.
    EXPECT_EQ(StopColorAt({}, 0.5), 0u);
}

TEST(ColorModel, RecentColoursKeepTwelveNewestFirstWithoutRepeats)
{
    QStringList texts;
    for (int i = 0; i < 12; ++i)
        AddRecentColor(texts, 0xFF000000 | i);
    ASSERT_EQ(texts.size(), 12);
    EXPECT_EQ(texts.first(), QStringLiteral("#FF00000B"));
    EXPECT_EQ(texts.last(), QStringLiteral("#FF000000"));

    // A 13th colour drops the oldest.
    AddRecentColor(texts, 0xFFFF0000);
    ASSERT_EQ(texts.size(), 12);
    EXPECT_EQ(texts.first(), QStringLiteral("#FFFF0000"));
    EXPECT_EQ(texts.last(), QStringLiteral("#FF000001"));

    // A repeat, in whatever form it was stored, moves to the front once.
    texts[5] = QStringLiteral("navy");
    // Entries are compared by the colour they read as, so the stored "navy" matches 0xFF000080. It
    // is taken out before the new text goes in, so the list stays at 12 and nothing drops off its
    // end.
    AddRecentColor(texts, 0xFF000080);
    ASSERT_EQ(texts.size(), 12);
    EXPECT_EQ(texts.first(), QStringLiteral("#FF000080"));
    EXPECT_EQ(texts.count(QStringLiteral("navy")), 0);
    EXPECT_EQ(texts[1], QStringLiteral("#FFFF0000"));

    // Unreadable texts are dropped when the list is rebuilt and skipped when
    // read.
    QStringList stored{QStringLiteral("#FFF"), QStringLiteral("junk"), QStringLiteral("red")};
    EXPECT_EQ(RecentColorsFromTexts(stored), (std::vector<TAlphaColor>{0xFFFFFFFF, 0xFFFF0000}));
    AddRecentColor(stored, 0xFF00FF00);
    // Texts that stay keep the form they were stored in: "#FFF" is not rewritten with eight
    // digits.
    EXPECT_EQ(stored, (QStringList{QStringLiteral("#FF00FF00"), QStringLiteral("#FFF"), QStringLiteral("red")}));
    QStringList many;
    for (int i = 0; i < 15; ++i)
        many << ColorText(0xFF000000 | i);
    // The limit of 12 also holds for reading, so a longer stored list is cut.
    EXPECT_EQ(RecentColorsFromTexts(many).size(), 12u);
}

TEST(ColorModel, ProgramColoursConvertWithRedAndBlueSwapped)
{
    // A program colour has red in its lowest byte. 0x12345678 therefore reads as red 78, green 56
    // and blue 34; its top byte is dropped and the alpha becomes FF.
    EXPECT_EQ(ColorToAlphaColor(0x0000FF), 0xFFFF0000u);
    EXPECT_EQ(ColorToAlphaColor(0x12345678), 0xFF785634u);
    EXPECT_EQ(AlphaColorToRGBColor(0x80FF0000), 0x0000FFu);
    EXPECT_EQ(SwapRedBlue(0x80112233), 0x80332211u);
    // AlphaColorToColor keeps the alpha byte, unlike AlphaColorToRGBColor above, so two swaps
    // return the starting value.
    EXPECT_EQ(AlphaColorToColor(SwapRedBlue(0x40C08020)), 0x40C08020u);
    // System colours resolve to a plain colour (fixed ones without a GUI).
    EXPECT_EQ(ColorToAlphaColor(0xFF00000F), 0xFFF0F0F0u);
    // The resolved colour is still a program colour, without the FF alpha that ColorToAlphaColor
    // adds.
    EXPECT_EQ(ResolveSystemColor(0xFF000005), 0xFFFFFFu);
    EXPECT_EQ(AlphaColorToQColor(0x80FF0000), QColor(255, 0, 0, 128));
}
