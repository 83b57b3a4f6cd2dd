// The map's draw event: what the main window draws among the map's own
// layers, in the map's coordinate frame.
#include "FMain.h"

void TFormMain::FormDrawMap(TBaseWorldMapGL&)
{
    PrepareLayerFonts();
    // The approach cones that the aviation map data lack would be drawn here
    // when ApproachConesNeeded; their painter does not exist yet.
    if (ProcedurePathsNeeded())
        DrawProcedurePaths();
}
