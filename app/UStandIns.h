#pragma once
// Thin stand-ins for services that other parts of the program are building
// now. Each one is the smallest form that lets the main window and the data
// module run; each is replaced, call for call, by the real service when it
// lands, and then removed from here.
//
//   StandInMapContextClick                          the commands of the map's context menu
#include <QString>

// The command of a context item of the map: tells that it is not built yet.
void StandInMapContextClick(const QString& AItem);

