#pragma once
// The graticule and the special parallels and meridians that the map control
// draws from the sets its owner hands in (TBaseWorldMapGL::SetGridLines): the
// set record, the polylines of a set, their vertex colours and the order in
// which the drawn sets are called. The control compiles each set's polylines
// into two display lists (the lines and the axis lines); everything here is
// plain geometry, free of OpenGL.
//
// A set of parallels leaves out the equator and a set of meridians the prime
// meridian and the 180th: those are the set's axis lines, drawn only when no
// equator set (or no cardinal-meridians set) is drawn, so that a special line
// in its own style is not drawn over by the graticule's.
#include "foundation/MapTypes.h"
#include "foundation/UColor.h"
#include "globe/CtrlWorldMapUtils.h"
#include "mapdata/UMapLayerRecords.h" // TMapGridLines

#include <QtGlobal>
#include <vector>

// Same kind, spacing within 1e-9, same colours, width within 1e-6, same
// stipple: a set whose lists need no rebuilding.
bool SameGridLines(const TMapGridLines& A, const TMapGridLines& B);

// Latitudes of the special parallels.
inline constexpr double TropicLatitude = 23.4395;
inline constexpr double PolarCircleLatitude = 66.56756;

// The spacing a set is drawn with.
double GridEffectiveSpacing(const TMapGridLines& ASet);

// One line strip of a set.
using TGridPolyline = std::vector<TLatLon>;

// A parallel: 361 vertices at the longitudes -180, -179, ..., 180.
TGridPolyline GridParallel(double ALatitude);
// A meridian from latitude -AMaxLatitude to AMaxLatitude in one-degree steps,
// the last vertex at AMaxLatitude exactly.
TGridPolyline GridMeridian(double ALongitude, double AMaxLatitude);

// The lines of a set's main list, in drawing order.
std::vector<TGridPolyline> GridMainPolylines(const TMapGridLines& ASet);
// The lines of its axis list: the equator for parallels; the prime meridian
// and, when the spacing divides 180, the 180th meridian for meridians; none
// for the other kinds.
std::vector<TGridPolyline> GridAxisPolylines(const TMapGridLines& ASet);

// The colour of a vertex at ALatitude (each component 0..1).
TColorRGBA GridVertexColor(const TMapGridLines& ASet, double ALatitude);

// Whether every vertex of the line has the same colour (a parallel, a special
// line, or a set whose two colours are the same), which AColor receives; a
// line whose colour runs with the latitude has a colour on each vertex. A
// display list that sets such a line's colour once holds its vertices'
// positions only, not a colour with each.
bool GridLineOneColor(const TMapGridLines& ASet, const TGridPolyline& ALine, TColorRGBA& AColor);

// The line stipple factor of a set: max(Trunc(Width) div 2, 1).
int GridStippleFactor(const TMapGridLines& ASet);

// What one frame calls for the drawn set Index: its main list and, when
// WithAxis, its axis list.
struct TGridDrawStep
{
    int Index = 0;
    bool WithAxis = false;
};
// The steps for the sets, given which of them are drawn now (ADrawn has one
// entry per set). A parallels set draws its axis unless an equator set is
// drawn; a meridians set unless a cardinal-meridians set is drawn.
std::vector<TGridDrawStep> GridDrawPlan(const std::vector<TMapGridLines>& ASets, const std::vector<bool>& ADrawn);
