/*
 * Turns map fonts into text and back, and into captions and pixel heights. MapFontToText joins
 * face, size and style words with semicolons, and TryTextToMapFont splits and checks them again.
 * Stored text and caption both take the size from MapFontSizeText.
 */
#include "mapdata/UMapFonts.h"

#include "foundation/UInvariantNumbers.h"
#include "foundation/UStrUtils.h"

#include <QStringList>
#include <cmath>

bool operator==(const TMapFont& A, const TMapFont& B)
{
    // The size tolerance absorbs the two-decimal text: 10.004 is written as "10" and still
    // compares equal.
    return A.Face.compare(B.Face, Qt::CaseInsensitive) == 0 && std::abs(A.Size - B.Size) <= 0.01 &&
           A.Bold == B.Bold && A.Italic == B.Italic;
}

QString MapFontSizeText(double ASize)
{
    // "0.##": two decimals at most, trailing zeros and a bare point dropped.
    QString s = FormatFixed(ASize, 2, QLatin1Char('.'));
    // Zeros are cut only after a point: "12.50" gives "12.5" and "12.00" gives "12", but a bare
    // "10" stays whole.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

QString MapFontToText(const TMapFont& AFont)
{
    QString s = AFont.Face + QLatin1Char(';') + MapFontSizeText(AFont.Size);
    if (AFont.Bold)
        s += QStringLiteral(";bold");
    if (AFont.Italic)
        s += QStringLiteral(";italic");
    return s;
}

bool TryTextToMapFont(const QString& AText, TMapFont& AFont)
{
    const QStringList parts = AText.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return false;
    TMapFont font;
    font.Face = TrimmedText(parts[0]);
    if (font.Face.isEmpty())
        return false;
    double size = 0;
    // The negated range test also refuses NaN, which fails both comparisons.
    if (!TryStrToFloatInv(TrimmedText(parts[1]), size) || !(size >= 4 && size <= 72))
        return false;
    font.Size = size;
    // Style words may come in either order; unknown ones are skipped.
    for (qsizetype i = 2; i < parts.size(); ++i) {
        const QString word = TrimmedText(parts[i]);
        if (word.compare(QLatin1String("bold"), Qt::CaseInsensitive) == 0)
            font.Bold = true;
        else if (word.compare(QLatin1String("italic"), Qt::CaseInsensitive) == 0)
            font.Italic = true;
    }
    // Assigned only here, so a failed parse leaves the caller's font unchanged.
    AFont = font;
    return true;
}

QString MapFontCaption(const TMapFont& AFont)
{
    QString style;
    if (AFont.Bold && AFont.Italic)
        style = QStringLiteral("bold italic");
    else if (AFont.Bold)
        style = QStringLiteral("bold");
    else if (AFont.Italic)
        style = QStringLiteral("italic");
    else
        style = QStringLiteral("regular");
    return AFont.Face + QStringLiteral(", ") + MapFontSizeText(AFont.Size) + QStringLiteral(" pt, ") + style;
}

int MapFontPixelHeight(const TMapFont& AFont, double APpi)
{
    // nearbyint rounds halves to even in the default rounding mode.
    const double h = std::nearbyint(AFont.Size * APpi / 72.0);
    // NaN ends here too; 9 pt at 96 ppi passes and gives 12.
    if (!(h >= 1))
        return 1;
    // Capped before the cast, since converting a double beyond int's range is undefined.
    if (h > 1e6)
        return 1000000;
    return static_cast<int>(h);
}
