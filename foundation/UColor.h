#pragma once
// The colour value of the system.
#include <QtGlobal>

// A colour: red in the lowest byte, then green, then blue; where a colour
// carries alpha, the top byte is its opacity (0 transparent, 255 opaque).
using TColor = quint32;

// The colour value that means no colour: an element without a line colour, an
// area or symbol left unfilled.
inline constexpr TColor clNone = 0x1FFFFFFF;
