// The map's parts that the control's drawing order calls and that are drawn
// by their own units: each method below is a step of DoDrawScene or
// DrawScene (see CtrlWorldMapGL.cpp for the order). A part that has no unit
// yet draws nothing; filling one in means moving it out of this file into the
// unit that draws it.
#include "globe/CtrlWorldMapGL.h"

// The raster map tiles on the surface.
void TBaseWorldMapGL::DrawRasterTiles() {}

// The user fills of the area layers (under the night shade when the surface
// is shown).
void TBaseWorldMapGL::DrawUserFills() {}

// The translucent night side.
void TBaseWorldMapGL::DrawNightShade() {}

// The day/night terminator line.
void TBaseWorldMapGL::DrawTerminator() {}

// Forgets the labels placed in the previous frame (client width and height).
void TBaseWorldMapGL::ClearLabelPlacer() {}

// Frees the symbol and overlay caches of circle layers that are gone.
void TBaseWorldMapGL::PrepareCircleLayers() {}

// The circle layers drawn under (AOverLines false) or over the line layers.
void TBaseWorldMapGL::DrawCircleLayers(bool /*AOverLines*/) {}

// The credits of the circle layers drawn in this frame.
void TBaseWorldMapGL::AddCircleLayerCredits() {}

// The line layers.
void TBaseWorldMapGL::DrawLineLayers() {}

// The area layers.
void TBaseWorldMapGL::DrawAreaLayers() {}

// The label layers.
void TBaseWorldMapGL::DrawLabelLayers() {}

// Whether grid sets were given or grid lists are left to draw.
bool TBaseWorldMapGL::GridLinesPresent() const
{
    return false;
}

// The grid lines (drawn with the depth test passing always).
void TBaseWorldMapGL::DrawGridLines() {}

// The measurement in progress, by measuring mode, and its result.
void TBaseWorldMapGL::DrawMeasureLine() {}
void TBaseWorldMapGL::DrawMeasureCircle() {}
void TBaseWorldMapGL::DrawMeasureLines() {}
void TBaseWorldMapGL::DrawMeasureResult() {}

// The cross-hairs at the centre of the client area.
void TBaseWorldMapGL::DrawMapCenterCrosshairs() {}

// The fleet units, the bookmarks, the owner's edit overlay and the credit
// lines of the frame, over everything else.
void TBaseWorldMapGL::DrawFleetUnits() {}
void TBaseWorldMapGL::DrawBookmarks() {}
void TBaseWorldMapGL::DrawEditOverlay() {}
void TBaseWorldMapGL::DrawFrameCredits() {}

// The grid lists and the user-fill lists, dropped with the globe's lists.
void TBaseWorldMapGL::DeleteGridLists() {}
void TBaseWorldMapGL::DeleteUserFillLists() {}

// Makes the fonts' glyph lists for the control's present resolution; the
// pixel sizes of the map's own figures (the north arrow) follow it.
void TBaseWorldMapGL::MakeMapFonts()
{
    FFontsPPI = CurrentPPI();
}
