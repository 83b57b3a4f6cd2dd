#pragma once
// The splash screen shown while the program starts: a small frameless window
// with the product's lockup picture, the version and copyright lines, a status
// text and a progress bar that eases towards the last percentage handed in.
//
// The window lives on the main thread (Qt widgets can live nowhere else); its
// state (the four texts and the two percentages) is kept under one lock, so
// that SetSplashStatus and CloseSplash may be called from any thread. A call
// on the main thread also lets the window's pending paint and timer work
// through, so the bar moves between the blocking steps of the start-up; from
// another thread the window is only asked to repaint (and, for CloseSplash,
// to close) through the main thread's queue.
//
// The window shows itself once it was placed over the main window, or 400 ms
// after it was made; it closes itself 120 s after it was made (letting go of
// the window under the lock first, as CloseSplash does).
#include <QRect>
#include <QString>
#include <functional>

class QIcon;
class QWidget;

// Shows the splash unless one is active: stores the three texts, empties the
// status and sets both percentages to 0. Main thread only.
void ShowSplash(const QString& ATitle, const QString& AVersion, const QString& ACopyright);
// Nothing without an active splash. A non-empty text replaces the status; a
// percentage of 0 or more raises the target to it (never lowers it; at most
// 100); a negative one leaves the target. At 100 the bar shows full at once.
// Any thread.
void SetSplashStatus(const QString& AText, int APercent);
// Ends the splash: later calls of the routines above do nothing. Any thread;
// from another thread the window is closed through the main thread's queue.
void CloseSplash();
// Centres the splash on the rectangle (screen coordinates) as a window there
// is fitted onto the screen (FitRectOnScreen), kept inside that screen's work
// area, and marks it placed.
// Nothing without a window. Main thread only.
void CenterSplashOverRect(const QRect& ARect);
// CenterSplashOverRect with the window's frame rectangle; nothing for null.
void CenterSplashOverWindow(QWidget* AWindow);

// ---- what the window shows, for its painting and the tests ----

struct TSplashState
{
    QString Title;
    QString Version;
    QString Copyright;
    QString Status;
    int Target = 0;    // 0..100, never decreasing
    double Shown = 0;  // eases towards Target
};
// A copy taken under the lock.
TSplashState SplashState();
// True between ShowSplash and CloseSplash (also after the window closed itself).
bool SplashActive();
// The window, while it exists; null otherwise.
QWidget* SplashWindow();
// One easing step: the shown percentage grows by the larger of 0.25 and a
// tenth of what is left, never past the target.
double EaseSplashPercent(double AShown, int ATarget);
// The first lockup resource name looked for at APixelsPerInch (at least 96):
// "LOCKUP" + MulDiv(95, ppi, 96).
int LockupSearchStart(int APixelsPerInch);
// The lockup picture's resource (":/res/LOCKUP<n>") for n from the start down
// to half of it, the first that AExists accepts; empty when none.
QString FindLockupResource(int APixelsPerInch, const std::function<bool(const QString&)>& AExists);

// Called with every status call that reaches an active splash (text and
// percentage as given), before it is stored; null for none. For the tests and
// the start-up benchmark.
void SetSplashStatusObserver(std::function<void(const QString& AText, int APercent)> AObserver);

// The program's icon (the resource "MAINICON").
QIcon ProgramIcon();

// The milliseconds the splash measures its age and its animation with; tests
// install their own clock (a null function restores the monotonic one).
void SetSplashClock(std::function<qint64()> AClock);
