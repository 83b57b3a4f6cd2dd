// The map's parts that the control's drawing order calls and that are drawn
// by their own units: each method below is a step of DoDrawScene or
// DrawScene (see CtrlWorldMapGL.cpp for the order). A part that has no unit
// yet draws nothing; filling one in means moving it out of this file into the
// unit that draws it.
#include "globe/CtrlWorldMapGL.h"

// The user fills of the area layers (under the night shade when the surface
// is shown).
void TBaseWorldMapGL::DrawUserFills() {}

// Forgets the labels placed in the previous frame (client width and height).
void TBaseWorldMapGL::ClearLabelPlacer() {}

// The line layers.
void TBaseWorldMapGL::DrawLineLayers() {}

// The area layers.
void TBaseWorldMapGL::DrawAreaLayers() {}

// The label layers.
void TBaseWorldMapGL::DrawLabelLayers() {}

// The user-fill lists, dropped with the globe's lists.
void TBaseWorldMapGL::DeleteUserFillLists() {}
