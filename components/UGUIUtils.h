#pragma once
// Small helpers of the windows and controls: grid rows in alternating
// colours, "YES" texts for Boolean cells, colour texts, and the message that
// a feature is not built yet.
//
// The colour routines (ColorAlpha, ConfigTextToColor, ColorToConfigText and
// the number forms behind them) are declared in the foundation, because the
// configuration store reads colours through them; including this header
// brings them in.
#include "components/VListBox.h"
#include "foundation/UConfigColors.h"

#include <QRect>
#include <QString>

#include <bitset>

class QWidget;

class TVirtGrid;

// The fields (0 .. 255) of a grid drawn bold by SetGridCellStyle.
using TBoldFields = std::bitset<256>;

// For a grid's OnBeforeDrawItem: unless the row is selected, the cell's text
// background becomes AOddColor on odd rows and AEvenColor on even ones; the
// font is bold for the fields in ABoldFields, else plain.
void SetGridCellStyle(TVirtGrid& Grid, int RecNum, int FieldNum, TOwnerDrawState State, TColor OddColor,
                      TColor EvenColor, const TBoldFields& BoldFields);

// "YES" when A, else the empty text.
QString BoolToYes(bool A);
// "YES" when both are true, else the empty text.
QString BoolToYesIf(bool A, bool B);

// 0xxxBBGGRR to 0x00RRGGBB, for six-digit RRGGBB colour texts.
quint32 ColorToRRGGBB(TColor C);

// Tells the user, in an error box, that Feature is not implemented yet.
void ShowNotImplemented(const QString& Feature);

// The work area of the screen under the centre of a window rectangle (screen
// coordinates), else of the primary screen; an empty one without a screen.
QRect ScreenWorkArea(const QRect& APlaced);

// A window rectangle (screen coordinates) kept on the work area of the screen
// under its centre, else of the primary screen: shrunk to the area's size and
// moved inside it. A stored placement may come from a larger screen. The
// rectangle as given without a screen.
QRect FitRectOnScreen(const QRect& APlaced);

// A tool window made by its owner: centred over the owner's window (where
// it is) and kept on the screen (FitRectOnScreen).
void PlaceOverOwner(QWidget* AWindow);

// Escape closes AWindow from whichever of its controls has the focus (a
// control that takes Escape itself accepts its shortcut override).
void CloseOnEscape(QWidget* AWindow);
