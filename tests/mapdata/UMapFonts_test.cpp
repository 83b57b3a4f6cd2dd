/*
 * Covers the text form of a map font in both directions, its caption, its equality and its height
 * in pixels. Fonts are built with one helper; parsed ones are checked field by field, while the
 * round trip relies on the font's own equality, which tolerates tiny size differences. The locale
 * test changes a process-wide setting and puts it back at its end.
 */
#include "mapdata/UMapFonts.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

TMapFont Font(const char* Face, double Size, bool Bold = false, bool Italic = false)
{
    return TMapFont{QString::fromUtf8(Face), Size, Bold, Italic};
}

} // namespace

TEST(MapFont, ReadsTextForms)
{
    struct Case
    {
        const char* Text;
        TMapFont Expected;
    };
    // Style words match in any letter case, and an unknown or empty field is passed over. Sizes 4
    // and 72 are accepted ends: the next test refuses 3 and 73.
    const Case cases[] = {
        {"Arial;10", Font("Arial", 10)},
        {"Arial;10;BOLD;Italic", Font("Arial", 10, true, true)},
        {"Arial;10;bold;underline", Font("Arial", 10, true)},
        {" Segoe UI ; 9.5 ;italic", Font("Segoe UI", 9.5, false, true)},
        {"Arial;4", Font("Arial", 4)},
        {"Arial;72;;bold", Font("Arial", 72, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TMapFont f;
        ASSERT_TRUE(TryTextToMapFont(QString::fromUtf8(c.Text), f));
        EXPECT_EQ(f.Face, c.Expected.Face);
        EXPECT_DOUBLE_EQ(f.Size, c.Expected.Size);
        EXPECT_EQ(f.Bold, c.Expected.Bold);
        EXPECT_EQ(f.Italic, c.Expected.Italic);
    }
}

TEST(MapFont, RejectsBadTextsAndLeavesTheFontAlone)
{
    const char* bad[] = {"Arial", ";10", "  ;10", "Arial;3", "Arial;73", "Arial;ten", "Arial;10,5", "Arial;", ""};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // The font starts filled, so a parser that stores the face before it refuses the size is
        // caught by the checks below.
        TMapFont f = Font("Keep", 12, true, true);
        EXPECT_FALSE(TryTextToMapFont(QString::fromUtf8(text), f));
        EXPECT_EQ(f.Face, QStringLiteral("Keep"));
        EXPECT_EQ(f.Size, 12);
        EXPECT_TRUE(f.Bold && f.Italic);
    }
}

TEST(MapFont, WritesTextFormAndCaptionWhateverTheLocale)
{
    // A comma-decimal locale must not leak into the stored text.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case
    {
        TMapFont Font;
        const char* Text;
        const char* Caption;
    };
    const Case cases[] = {
        {Font("Arial", 10), "Arial;10", "Arial, 10 pt, regular"},
        {Font("Arial", 9.25, true), "Arial;9.25;bold", "Arial, 9.25 pt, bold"},
        {Font("Arial", 9.999), "Arial;10", "Arial, 10 pt, regular"},
        {Font("Arial", 9.5, true, true), "Arial;9.5;bold;italic", "Arial, 9.5 pt, bold italic"},
        {Font("Lucida Console", 8.1, false, true), "Lucida Console;8.1;italic", "Lucida Console, 8.1 pt, italic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(MapFontToText(c.Font), QString::fromUtf8(c.Text));
        EXPECT_EQ(MapFontCaption(c.Font), QString::fromUtf8(c.Caption));
        TMapFont back;
        ASSERT_TRUE(TryTextToMapFont(MapFontToText(c.Font), back));
        // 9.999 is written as 10 and read back as 10. The two still compare equal because equality
        // allows a small size difference.
        EXPECT_EQ(back, c.Font);
    }
    QLocale::setDefault(saved);
}

TEST(MapFont, EqualityIgnoresCaseAndTinySizeDifferences)
{
    EXPECT_EQ(Font("arial", 10.004), Font("Arial", 10));
    EXPECT_NE(Font("Arial", 10.02), Font("Arial", 10));
    EXPECT_NE(Font("Arial", 10, true), Font("Arial", 10));
    EXPECT_NE(Font("Arial", 10, false, true), Font("Arial", 10));
    EXPECT_NE(Font("Arial Black", 10), Font("Arial", 10));
}

TEST(MapFont, PixelHeight)
{
    EXPECT_EQ(MapFontPixelHeight(Font("Arial", 9), 96), 12);
    // 0.1 pt at 96 ppi is about 0.13 pixels, which would round to 0; the height is held at 1 or
    // more.
    EXPECT_EQ(MapFontPixelHeight(Font("Arial", 0.1), 96), 1);
    // 7.5 pt at 96 ppi is exactly 10; 6.375 pt is 8.5, a half that goes to even.
    EXPECT_EQ(MapFontPixelHeight(Font("Arial", 7.5), 96), 10);
    EXPECT_EQ(MapFontPixelHeight(Font("Arial", 6.375), 96), 8);
    EXPECT_EQ(MapFontPixelHeight(Font("Arial", 7.125), 96), 10); // 9.5 -> 10
    EXPECT_EQ(MapFontPixelHeight(Font("Arial", 12), 144), 24);
}
