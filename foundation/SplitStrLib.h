#pragma once
// The splitting routine of the METAR decoder and the tour reader. It follows
// the same rule as SplitStrSet and returns the same array type.
#include "UStrUtils.h"

// Cuts the text at every character of the set; each piece is trimmed of
// characters up to U+0020; two adjacent separators give an empty piece between
// them; a separator at the very end gives no trailing piece; an empty text
// gives no pieces.
TStrArray SplitAtAny(QStringView Text, const TCharSet& Separators);
