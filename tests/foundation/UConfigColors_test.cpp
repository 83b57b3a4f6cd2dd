/*
 * Checks the colour texts of the configuration against 32-bit colour values, in both directions,
 * and the same conversion on plain numbers.
 */
#include "foundation/UConfigColors.h"

#include "foundation/UExceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfigColors, TextsAndColours)
{
    // The text holds red, green, blue and then transparency, while the value holds alpha, blue,
    // green, red from the top byte down, with alpha being 255 minus transparency. So "80FF0080"
    // gives 0x7F00FF80, as 0xFF - 0x80 is 0x7F.
    const struct
    {
        const char* Text;
        quint32 Color;
        const char* Written;
    } cases[] = {
        {"FF000000", 0xFF0000FF, "FF000000"}, // opaque red
        {"00000000", 0xFF000000, "00000000"}, // opaque black
        {"80FF0080", 0x7F00FF80, "80FF0080"},
        {"ffb74d00", 0xFF4DB7FF, "FFB74D00"}, // lower-case digits are read, upper case written
        {"6060FFEE", 0x11FF6060, "6060FFEE"},
        {"000000FF", 0x00000000, "000000FF"},  // fully transparent
        {"0FF000000", 0xFF0000FF, "FF000000"}, // more digits are fine while the number fits
        {"2", 0xFD000000, "00000002"},         // a short number is its low digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ConfigTextToColor(QString::fromLatin1(c.Text)), c.Color);
        EXPECT_EQ(ColorToConfigText(c.Color), QString::fromLatin1(c.Written));
    }
    EXPECT_EQ(ColorAlpha(0x7F00FF80), 127);
    EXPECT_EQ(ColorAlpha(0xFF000000), 255);
    EXPECT_EQ(ColorAlpha(0x00FFFFFF), 0);
}

TEST(ConfigColors, NotAHexadecimalNumber)
{
    // Blanks, signs and prefixes are refused. "100000000" has only hex digits but needs 33 bits,
    // unlike "0FF000000" above.
    for (const char* text :
         {"", " FF000000", "FF000000 ", "GG000000", "-1", "$FF", "0x12", "100000000", "12.5"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ConfigTextToColor(QString::fromLatin1(text)), EConvertError);
    }
    EXPECT_THROW(ConfigTextToColor(QString::fromUtf8("FF00000０")), EConvertError); // a full-width digit
}

TEST(ConfigColors, NumberFormsAreInverse)
{
    // Both orders are tried, so neither conversion may lose a bit.
    for (quint32 n : {0u, 0xFFFFFFFFu, 0x12345678u, 0xA5500500u, 0x000000FFu}) {
        EXPECT_EQ(ColorToConfigNumber(ConfigNumberToColor(n)), n);
        EXPECT_EQ(ConfigNumberToColor(ColorToConfigNumber(n)), n);
    }
}

} // namespace
