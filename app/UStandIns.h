#pragma once
// Thin stand-ins for services that other parts of the program are building
// now. Each one is the smallest form that lets the main window and the data
// module run; each is replaced, call for call, by the real service when it
// lands, and then removed from here.
//
//   StandInProgressWindow                           the progress window (dialogs)
//   StandInSetSurfaceShown                          the surface command (map view commands)
//   StandInRebuildLayerButtons                      the layer toolbar buttons
//   StandInMapContextClick                          the commands of the map's context menu
//   StandInWindow                                   secondary windows (dialogs)
#include "foundation/UProgressIntf.h"

#include <QString>

#include <memory>

class QWidget;
class TFormMain;
class TWorldMapGL;

// A progress indicator that shows nothing.
std::shared_ptr<IProgressIndicator> StandInProgressWindow(QWidget* AOwner);

// Shows or hides the globe's surface (the map control's moShowSurface); the
// surface command will also pick the surface the control had chosen.
void StandInSetSurfaceShown(TWorldMapGL* AMap, bool AShown);

// Repaints the layer buttons of the toolbar; there are none yet.
void StandInRebuildLayerButtons(TFormMain& AForm);

// The command of a context item of the map: tells that it is not built yet.
void StandInMapContextClick(const QString& AItem);

// A secondary window that is not built yet: tells so.
void StandInWindow(const QString& AWindow);
