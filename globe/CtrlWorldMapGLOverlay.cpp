// Two small pieces of the map control beside the layers: the north arrow's
// hit test, cursor and click (its place is NorthArrowCircle, its drawing
// DrawNorthArrow), and the edit overlay, through which an editor of the
// owner draws over the finished map in client pixels.
#include "globe/CtrlWorldMapGL.h"
#include "globe/CtrlWorldMapGLState.h"

#include <GL/gl.h>

// ---------------------------------------------------------------------------
// North arrow

bool TBaseWorldMapGL::OverNorthArrow(int AX, int AY)
{
    int cx = 0, cy = 0, r = 0;
    if (!NorthArrowCircle(cx, cy, r))
        return false;
    const qint64 dx = AX - cx, dy = AY - cy;
    return qint64(r) * r >= dx * dx + dy * dy;
}

void TBaseWorldMapGL::UpdateNorthArrowCursor(int AX, int AY)
{
    const bool over = OverNorthArrow(AX, AY);
    if (over && !FNorthArrowCursor) {
        FCursorBeforeNorthArrow = cursor();
        setCursor(Qt::PointingHandCursor);
        FNorthArrowCursor = true;
    } else if (!over && FNorthArrowCursor) {
        FNorthArrowCursor = false;
        // Someone else may have set a cursor meanwhile; that one stays.
        if (cursor().shape() == Qt::PointingHandCursor)
            setCursor(FCursorBeforeNorthArrow);
    }
}

void TBaseWorldMapGL::ApplyOrient(const TMat3& AOrient)
{
    FCamera.SetOrient(AOrient);
    FCamera.OrientChanged();
    CenterChanged();
    Repaint();
}

void TBaseWorldMapGL::NorthArrowClick()
{
    if (FreeRotation()) {
        bool atPole = false;
        const double angle = Camera().NorthOnScreen(atPole);
        const TLatLon c = MapCenter();
        TMat3 orient = Mat3LatLon(c.Latitude, c.Longitude);
        // North up already: the click turns it down.
        if (angle < 0.5 || angle > 359.5)
            orient = Mat3Mul(Mat3RotZ(180), orient);
        FSunFixed = false;
        ApplyOrient(orient);
    } else if (NorthDown())
        SetNorthDown(false);
    if (OnNorthArrowClick)
        OnNorthArrowClick(*this);
}

void TBaseWorldMapGL::SetNorthOnScreen(double ADegrees)
{
    if (!FreeRotation())
        return;
    const TLatLon c = MapCenter();
    if (std::fabs(c.Latitude) > 89.99)
        return;
    FSunFixed = false;
    ApplyOrient(Mat3Mul(Mat3RotZ(-ADegrees), Mat3LatLon(c.Latitude, c.Longitude)));
}

// ---------------------------------------------------------------------------
// Edit overlay

void TBaseWorldMapGL::DrawEditOverlay()
{
    if (!OnDrawEditOverlay)
        return;
    const TClientOverlayState saved;
    InitClientMode(0, 0);
    TClientOverlayState::Enter();
    OnDrawEditOverlay(*this);
}
