#pragma once
// Colours with alpha and their configuration texts.
//
// In memory a colour with alpha is a 32-bit value 0xAABBGGRR: red in the low
// byte, then green and blue, and the opacity in the top byte (0 transparent,
// 255 opaque). The configuration writes it as eight hexadecimal digits
// RRGGBBTT, where TT is the transparency 255 - AA, so that 00 is opaque.
//
// These routines belong to the component library's GUI helpers (UGUIUtils),
// which re-exports them; they live here because the configuration store and
// the map-data code, below the component library, read colours through them.
#include "foundation/UColor.h"

#include <QString>
#include <QtGlobal>

// The opacity of a colour: its top byte.
inline int ColorAlpha(TColor C)
{
    return int(C >> 24);
}

// 0xRRGGBBTT to 0xAABBGGRR with AA = 255 - TT.
TColor ConfigNumberToColor(quint32 N);
// The inverse: 0xAABBGGRR to 0xRRGGBBTT with TT = 255 - AA.
quint32 ColorToConfigNumber(TColor C);

// Reads a configuration colour text: a hexadecimal number RRGGBBTT (digits of
// either case) that fits in 32 bits. Anything else, the empty text among it,
// raises EConvertError; callers deal with blank values first.
TColor ConfigTextToColor(const QString& S);
// The colour as eight upper-case hexadecimal digits RRGGBBTT.
QString ColorToConfigText(TColor C);
