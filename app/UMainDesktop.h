#pragma once
// Handing files, folders and web addresses to the desktop from the main
// window's commands, with a box when the desktop cannot open them.
#include <QString>

struct TMainContext;

// Opens a local file or folder (AIsWeb false) or a web address with the
// desktop's program for it; when the desktop cannot (no program set up for
// it, say), a box over the main window says so and names it, and the answer
// is false.
bool OpenOnDesktop(const TMainContext& AContext, const QString& APathOrAddress, bool AIsWeb = false);
