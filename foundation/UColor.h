#pragma once
// The colour value of the system.
#include <QString>
#include <QStringView>
#include <QtGlobal>

// A colour: red in the lowest byte, then green, then blue; where a colour
// carries alpha, the top byte is its opacity (0 transparent, 255 opaque).
using TColor = quint32;

// The colour value that means no colour: an element without a line colour, an
// area or symbol left unfilled.
inline constexpr TColor clNone = 0x1FFFFFFF;

// The colour of a web-style 0xRRGGBB value.
inline constexpr TColor RGBToColor(quint32 ARGB)
{
    return ((ARGB >> 16) & 0xFF) | (ARGB & 0xFF00) | ((ARGB & 0xFF) << 16);
}

// The value of a hexadecimal digit (either case), -1 for any other character.
inline constexpr int HexDigitValue(QChar AChar)
{
    const char16_t u = AChar.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads exactly six hexadecimal digits RRGGBB (either case) into AColor.
inline bool TryParseHexRGB(QStringView AText, TColor& AColor)
{
    if (AText.size() != 6)
        return false;
    quint32 rgb = 0;
    for (const QChar c : AText) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return false;
        rgb = (rgb << 4) | quint32(digit);
    }
    AColor = RGBToColor(rgb);
    return true;
}

// A colour as windows show it: "#" and red, green, blue as two upper-case
// hexadecimal digits each ("#FF8000").
inline QString ColorToHashText(TColor AColor)
{
    static const char digits[] = "0123456789ABCDEF";
    QString text(7, u'#');
    const int channels[] = {int(AColor & 0xFF), int((AColor >> 8) & 0xFF), int((AColor >> 16) & 0xFF)};
    for (int i = 0; i < 3; ++i) {
        text[1 + 2 * i] = QLatin1Char(digits[channels[i] >> 4]);
        text[2 + 2 * i] = QLatin1Char(digits[channels[i] & 15]);
    }
    return text;
}
