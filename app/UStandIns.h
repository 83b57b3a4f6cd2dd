#pragma once
// Thin stand-ins for services that other parts of the program are building
// now. Each one is the smallest form that lets the main window and the data
// module run; each is replaced, call for call, by the real service when it
// lands, and then removed from here.
//
//   StandInProgressWindow                           the progress window (dialogs)
//   StandInSetSurfaceShown                          the surface command (map view commands)
//   StandInCreateGridLines                          the grid-line sets (mapdata)
//   StandInRebuildLayerButtons                      the layer toolbar buttons
//   StandInReloadMapDataLayers                      the layer set's reload (mapdata)
#include "foundation/UProgressIntf.h"

#include <memory>

class QWidget;
class TFormMain;
class TLayer;
class TLayerRegistry;
class TMapDataLayerSet;
class TWorldMapGL;

// A progress indicator that shows nothing.
std::shared_ptr<IProgressIndicator> StandInProgressWindow(QWidget* AOwner);

// Shows or hides the globe's surface (the map control's moShowSurface); the
// surface command will also pick the surface the control had chosen.
void StandInSetSurfaceShown(TWorldMapGL* AMap, bool AShown);

// The grid-line sets of the registry's grid layer; until they exist the map
// control draws its own grid.
void StandInCreateGridLines(TFormMain& AForm, TLayerRegistry& ARegistry, TLayer* AGrid, TLayer* ASpecial);

// Repaints the layer buttons of the toolbar; there are none yet.
void StandInRebuildLayerButtons(TFormMain& AForm);

// Reads the listed layer files anew: the map-data layers leave the registry,
// a new deferred set is made of the files now listed and registered after
// AAfter. The old set is freed after the new one is in place.
std::unique_ptr<TMapDataLayerSet> StandInReloadMapDataLayers(TLayerRegistry& ARegistry, TLayer* AAfter,
                                                             const QString& AConfigFolder);
