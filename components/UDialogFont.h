#pragma once
// Dialog font enlargement: raises a window's font to a readable minimum and
// makes its lists, grids and property grids grow with it.
//
// Sizes are Qt logical pixels, so the density the arithmetic uses is 96 PPI
// unless a caller asks for another; Qt scales logical pixels to the screen
// itself. Labels in layouts grow by themselves; FitLabels and
// ShiftControlsDown act only on children placed by geometry.
#include <QDialog>
#include <QFont>
#include <QMargins>
#include <QSize>

class QWidget;
class TBaseVirtGrid;

// MulDiv(13, APPI, 96): the smallest font height of a dialog in pixels.
int DialogMinFontHeight(int APPI);
// The pixel height of a font (its pixel size, or its point size at APPI).
int FontPixelHeight(const QFont& AFont, int APPI = 96);
// The factor a list's rows grow by when its font becomes AFontHeight pixels;
// AOwnFontHeight is the control's own font height before, 0 when it took the
// form's. At least 1.
double ListGrowFactor(int AFontHeight, int AOwnFontHeight, int APPI);

// Raises AForm's font to DialogMinFontHeight(APPI) pixels when smaller,
// scales its geometry, keeps the controls' own fonts that were large enough,
// enlarges list rows, grid columns and property-grid rows, then fits the
// word-wrapped labels. Nothing for null or a font already large enough.
void EnlargeDialogFont(QWidget* AForm, int APPI = 96);

// Widens every column of AGrid that is narrower than its caption in the
// font the header draws it in (call it after the grid's font is set),
// margins included (grids of windows whose font grows, or
// whose captions are longer than the widths they were given).
void FitColumnsToCaptions(TBaseVirtGrid& AGrid);

// Makes word-wrapped labels of AContainer (and of its children) tall enough
// for their text and pushes down what they would overlap. AForm is the
// window being enlarged, whose height grows with its content.
void FitLabels(QWidget* AContainer, QWidget* AForm);
void ShiftControlsDown(QWidget* AContainer, QWidget* AForm, int FromY, int Delta);

// The frame a window manager puts around AWindow: its own once it is
// framed, else room for a usual title bar and thin borders (a window not
// yet mapped cannot know its frame, nor one without a window manager).
QMargins WindowFrameAllowance(const QWidget* AWindow);
// The size AWindow's inside may take on its screen's work area with its
// frame around it.
QSize RoomOnScreen(const QWidget* AWindow);

// Makes AWindow as tall as its layout needs at its width, word-wrapped
// texts included (the least size Qt works out for a window leaves them
// out), within the room on its screen and its own greatest height.
void FitToLayoutHeight(QWidget* AWindow);

// Widens AWindow, up to the room on its screen, so that each of its tool
// bars shows all of its commands (none hidden behind the bar's extension);
// a bar wider than that continues on bars of its own below it.
void FitToolBars(QWidget* AWindow);

// Under a fractional scale factor (1.5) Qt tells the window manager to size
// windows in steps of whole device pixels (2), and the window manager cuts
// a size between two steps to the lower one: a pixel short of what the
// layout needs. Rounds AWindow's size, and a fixed width or height, up to
// the next step. Nothing at a whole scale factor.
void FitToSizeSteps(QWidget* AWindow);

// The base of the program's dialogs: enlarges its font once, when it is
// first polished (after the derived window built its controls, before it is
// first shown), and widens it for its tool bars and heightens it for its
// word-wrapped texts; shown, its size is whole steps of the window manager's.
class TForm : public QDialog
{
public:
    explicit TForm(QWidget* AParent = nullptr, Qt::WindowFlags AFlags = Qt::WindowFlags());
    // Enlarges now when it has not happened yet (for sizes needed before the
    // window is shown).
    void EnsureFontEnlarged();

protected:
    bool event(QEvent* AEvent) override;

private:
    bool FFontEnlarged = false;
};
