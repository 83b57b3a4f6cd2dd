#pragma once
// Small helpers of the windows and controls.
//
// The colour routines (ColorAlpha, ConfigTextToColor, ColorToConfigText and
// the number forms behind them) are declared in the foundation, because the
// configuration store reads colours through them; including this header
// brings them in.
#include "foundation/UConfigColors.h"
