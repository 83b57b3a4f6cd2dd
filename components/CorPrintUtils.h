#pragma once
// The font routine of the report writers.
#include "foundation/UColor.h"

#include <QFont>
#include <QString>

// Sets the font's face, its size in points, its style and its colour, each
// only where it differs. The style is read from the capital letters of AStyle,
// anywhere in it: "B" bold, "I" italic, "U" underline, "S" strike-out; an
// empty text is the plain style.
void SetFontSpec(QFont& AFont, TColor& AFontColor, const QString& AName, int ASize, const QString& AStyle,
                 TColor AColor);
