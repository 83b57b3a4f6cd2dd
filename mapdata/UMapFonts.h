#pragma once
// The font of texts drawn on the map (label layers, circle-layer names, the
// control's own texts): a small value with equality, a one-line text form for
// the configuration ("Arial;9.5;bold"), a caption for dialogs and its pixel
// height. The control builds one set of bitmap glyphs per distinct font.
#include <QString>

struct TMapFont
{
    QString Face;
    double Size = 0; // points
    bool Bold = false;
    bool Italic = false;
};

// Faces equal without regard to case, sizes within 0.01 pt, same styles.
bool operator==(const TMapFont& A, const TMapFont& B);
inline bool operator!=(const TMapFont& A, const TMapFont& B)
{
    return !(A == B);
}

// "Face;Size[;bold][;italic]"; the size with up to two decimals, a decimal
// point and no trailing zeros, whatever the user's locale.
QString MapFontToText(const TMapFont& AFont);

// Reads the text form. AFont is written only on success. Rejects a text of
// fewer than two parts, a blank face and a size that is not a number with a
// decimal point or lies outside 4..72 pt. Style words other than "bold" and
// "italic" (any case) are ignored.
bool TryTextToMapFont(const QString& AText, TMapFont& AFont);

// "Arial, 9.5 pt, bold italic" ("regular" when neither style is set).
QString MapFontCaption(const TMapFont& AFont);

// The font's height in pixels at APpi pixels per inch: Size * APpi / 72
// rounded to the nearest (halves to even), at least 1.
int MapFontPixelHeight(const TMapFont& AFont, double APpi);

// The size as written in the text form and the caption ("9.5", "10").
QString MapFontSizeText(double ASize);

// The map fonts of the map control's built-in glyph lists: the default label
// font and the fonts of its own texts (at 96 pixels per inch 14, 18, 12, 16
// and 16 pixels high).
inline const TMapFont DefaultMapFont{QStringLiteral("Lucida Console"), 10.5, false, false};
inline const TMapFont LucidaBoldMapFont{QStringLiteral("Lucida Console"), 13.5, true, false};
inline const TMapFont CallsignMapFont{QStringLiteral("Lucida Console"), 9, false, false};
inline const TMapFont ArialMapFont{QStringLiteral("Arial"), 12, false, false};
inline const TMapFont ArialBoldMapFont{QStringLiteral("Arial"), 12, true, false};
