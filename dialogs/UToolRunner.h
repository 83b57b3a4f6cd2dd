#pragma once
// Running a user's external tool: the one routine behind the Tools menu's
// items and the Invoke buttons of the tool windows.
//
// An address (a text with a scheme, such as "https://...") or a document
// opens in the program the desktop assigns to it; an executable program is
// started with the parameters split into arguments as a command line is
// ("a 'b c' d" gives three), in the working folder, never through a shell: a
// ";", quotes or "$(...)" in the parameters reach the program as they stand.
// The show command (1 normal, 2 minimised, 3 maximised) has no portable
// meaning here and is not used. The result is not reported to the user.
#include "foundation/CorDOM.h"

#include <QString>

// False when the command is empty or could not be started.
bool RunTool(const QString& ACommand, const QString& AParams, const QString& AFolder, int AShowCmd);
// The same for a "Tool" element (Command, Params, Folder, ShowCmd read as an
// integer, 1 when unreadable).
bool RunToolNode(const INodePtr& ATool);
// ShowCmd of a tool element, 1 when missing or unreadable.
int ToolShowCmd(const INodePtr& ATool);
