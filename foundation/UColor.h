#pragma once
// The colour value of the system.
#include <QtGlobal>

// A colour: red in the lowest byte, then green, then blue; where a colour
// carries alpha, the top byte is its opacity (0 transparent, 255 opaque).
using TColor = quint32;
