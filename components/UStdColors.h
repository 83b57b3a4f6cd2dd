#pragma once
// The fixed colours of the controls. The controls paint in the classic light
// scheme whatever the desktop theme is, so that their pictures are the same on
// every machine; a window that wants other colours sets them on the control.
#include "foundation/UColor.h"

#include <QColor>

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clWindow = 0xFFFFFF;
inline constexpr TColor clWindowText = 0x000000;
inline constexpr TColor clHighlight = 0xD77800; // red 0, green 120, blue 215
inline constexpr TColor clHighlightText = 0xFFFFFF;
inline constexpr TColor clGrayText = 0x6D6D6D;
inline constexpr TColor clBtnFace = 0xF0F0F0;

// The colour (red in the low byte; the top byte is ignored) for QPainter.
inline QColor ColorToQColor(TColor AColor)
{
    return QColor(int(AColor & 0xFF), int((AColor >> 8) & 0xFF), int((AColor >> 16) & 0xFF));
}
