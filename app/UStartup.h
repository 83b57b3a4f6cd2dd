#pragma once
// The program's main block: splash, theme, the data modules and the main
// window, in their order, then the message loop and the freeing in reverse.
//
// With HALVEX_SCREENSHOT=FILE.png in the environment the started window is
// saved to FILE.png (once the start-up has ended and the window has painted)
// and the program quits.
class QString;
class TFormMain;
class THalvexApplication;

int RunHalvex(THalvexApplication& AApp);

// The screenshot of HALVEX_SCREENSHOT: saves the shown window AForm as
// AFileName once its start-up has ended and the window and its map have
// painted since, then closes it.
void ScheduleScreenshot(TFormMain& AForm, const QString& AFileName);

// Frees the navigation database and the data module once the main window has
// gone. The database goes under the writer lock: a download thread of the
// online networks may still be looking airports up.
void FreeDataModules();
