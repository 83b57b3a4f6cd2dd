/*
 * Converts colours between the in-memory layout and the configuration's number and text. Both text
 * routines go through the number, so byte order and the opacity flip stay in one pair of
 * functions.
 */
#include "foundation/UConfigColors.h"

#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"

// 0xFF000080 gives red 255 and opacity 255 - 128 = 127, so the result is 0x7F0000FF.
TColor ConfigNumberToColor(quint32 N)
{
    const quint32 rr = N >> 24;
    const quint32 gg = (N >> 16) & 0xFF;
    const quint32 bb = (N >> 8) & 0xFF;
    const quint32 aa = 255 - (N & 0xFF);
    return (aa << 24) | (bb << 16) | (gg << 8) | rr;
}

quint32 ColorToConfigNumber(TColor C)
{
    const quint32 rr = C & 0xFF;
    const quint32 gg = (C >> 8) & 0xFF;
    const quint32 bb = (C >> 16) & 0xFF;
    const quint32 tt = 255 - (C >> 24);
    return (rr << 24) | (gg << 16) | (bb << 8) | tt;
}

TColor ConfigTextToColor(const QString& S)
{
    quint64 value = 0;
    bool valid = !S.isEmpty();
    for (QChar c : S) {
        const char16_t u = c.unicode();
        int digit;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else {
            valid = false;
            break;
        }
        value = value * 16 + quint64(digit);
        // Checked after each digit, so the 64-bit value cannot wrap however long the text is;
        // extra leading zeros pass.
        if (value > 0xFFFFFFFFull) {
            valid = false;
            break;
        }
    }
    if (!valid)
        throw EConvertError(Format(u"'%s' is not a valid colour value", {S}));
    return ConfigNumberToColor(quint32(value));
}

QString ColorToConfigText(TColor C)
{
    return Format(u"%.8x", {ColorToConfigNumber(C)});
}
