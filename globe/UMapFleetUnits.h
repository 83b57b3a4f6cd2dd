#pragma once
// The fleet units as the map control draws them, without OpenGL: the shape
// of each kind in its unit frame, the size of that frame at the control's
// font resolution, the heading of a unit on the screen, and where its shape
// points and its name land in client pixels.
//
// A shape's frame has its x axis along the heading and its y axis 90 degrees
// clockwise from it on the screen (to the right of the heading); one unit is
// 9 pixels at 96 dots per inch.
#include "globe/CtrlWorldMapLayers.h"
#include "globe/CtrlWorldMapUtils.h"

#include <array>
#include <span>
#include <vector>

// A shape: the pieces drawn as filled fans and the closed outline.
struct TFleetShape
{
    std::vector<std::vector<TPlanePoint>> Pieces;
    std::vector<TPlanePoint> Outline;
};

// The shape of a unit of a kind; a unit without a course is a circle of 20
// points and radius 0.5 whatever its kind.
const TFleetShape& FleetUnitShape(TMapUnitKind AKind, bool AHasCourse);

// The resolution the sizes follow: the control's font resolution, 96 when
// it is below 1.
double FleetUnitPPI(int AFontsPPI);
// The shape unit in pixels (9 at 96 dots per inch).
double FleetShapeUnit(int AFontsPPI);
// The gap in pixels between the shape unit and the name (4 at 96 dots per inch).
double FleetNameMargin(int AFontsPPI);
// The alpha of a unit and its name: 0.4 when faded, else 1.
float FleetUnitAlpha(bool AFaded);

// Where a unit lands in client pixels under a projection matrix (OpenGL
// column order; the control keeps the whole view transform in it) for a
// client area of AWidth by AHeight; False when the unit lies on the far
// side of the globe (the depth axis . P >= 0).
bool FleetUnitClient(std::span<const double, 16> AMatrix, double AWidth, double AHeight, double ALat, double ALon,
                     double& AX, double& AY);
// The unit's heading on the screen as a unit vector (y downwards): the
// course's tangent at the unit's point projected; straight up (0, -1)
// without a course or when the projection is shorter than 1e-9.
TPlanePoint FleetHeading(std::span<const double, 16> AMatrix, double ALat, double ALon, double ACourse);
// The client position of shape point (A, B) of a unit at (AX, AY) with
// heading AHeading and shape unit AUnit.
TPlanePoint FleetShapePoint(double AX, double AY, double AUnit, const TPlanePoint& AHeading, double A, double B);
// The raster position of a unit's name: AUnit + margin right of and margin
// below its point.
TPlanePoint FleetNamePosition(double AX, double AY, int AFontsPPI);
