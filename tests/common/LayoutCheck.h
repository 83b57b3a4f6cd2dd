#pragma once
// Looks at a shown window as its user reads it: every label, button, check
// box, group title, column header, tab, tool-bar button and status panel
// must show the whole of its text in its own font, and every control must
// lie inside its parent (so inside the window). Text that a control elides
// with "…" counts as cut. Grid cells are measured too, except in the last
// column, which may run on under the window's edge by design.
//
//   const QStringList faults = LayoutFaults(window);
//   EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
#include <QStringList>

class QWidget;

// One line per fault: the control's class and name, its text, what the
// text needs and what the control gives it.
QStringList LayoutFaults(QWidget* AWindow);

// The shown window, with its frame around it, on the work area of its
// screen, at its size and at its least size: one line per way it does not
// fit. A window manager's frame counts as WindowFrameAllowance gives it.
QStringList ScreenFitFaults(const QWidget* AWindow);
