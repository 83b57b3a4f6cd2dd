/*
 * Brings a font and its separate colour to a given description, comparing first so that a matching
 * attribute is not marked as explicitly set in the QFont.
 */
#include "components/CorPrintUtils.h"

void SetFontSpec(QFont& AFont, TColor& AFontColor, const QString& AName, int ASize, const QString& AStyle,
                 TColor AColor)
{
    if (AFont.family() != AName)
        AFont.setFamily(AName);
    // A size of zero or less keeps the present one.
    if (ASize > 0 && AFont.pointSize() != ASize)
        AFont.setPointSize(ASize);
    // A missing letter switches its attribute off: "BU" makes an italic font bold, underlined and
    // upright.
    const bool bold = AStyle.contains(QLatin1Char('B'));
    if (AFont.bold() != bold)
        AFont.setBold(bold);
    const bool italic = AStyle.contains(QLatin1Char('I'));
    if (AFont.italic() != italic)
        AFont.setItalic(italic);
    const bool underline = AStyle.contains(QLatin1Char('U'));
    if (AFont.underline() != underline)
        AFont.setUnderline(underline);
    const bool strikeOut = AStyle.contains(QLatin1Char('S'));
    if (AFont.strikeOut() != strikeOut)
        AFont.setStrikeOut(strikeOut);
    if (AFontColor != AColor)
        AFontColor = AColor;
}
