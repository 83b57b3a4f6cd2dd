// The map control's mouse and keyboard: dragging the globe (by latitude and
// longitude, or as an arcball under free rotation), rolling it with the
// right button under free rotation, Ctrl+click centring, double-click
// measuring, the wheel, the keys, and the hook through which an editor of the
// owner takes over the mouse (OnEditMouse).
//
// Qt's events are turned into the control's handlers here: the owner's event
// first (OnMouseDown, OnKeyDown, ...), then the control's own handling. The
// second press of a double click arrives as Qt's double-click event and goes
// through DoubleClick. Qt grabs the mouse for the widget while a button is
// down; the control's "capture" is the note that a drag, roll or edit holds
// it (MouseCaptured), which the orbit animation waits for.
//
// At most one of a globe drag, a roll, a bookmark drag and an edit capture is
// under way: each begins on a press and ends on the matching release.
#include "globe/CtrlWorldMapGL.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>

namespace {

// A press and a release within this many pixels on both axes are a click.
constexpr int kClickTolerance = 3;
// One notch of a wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;
// A roll that turned more than this (radians) suppresses the next menu.
constexpr double kRollThreshold = 0.02;

bool WithinClick(const QPoint& ADown, int AX, int AY)
{
    return std::abs(AX - ADown.x()) <= kClickTolerance && std::abs(AY - ADown.y()) <= kClickTolerance;
}

int ClientX(const QMouseEvent* AEvent)
{
    return int(std::lround(AEvent->position().x()));
}

int ClientY(const QMouseEvent* AEvent)
{
    return int(std::lround(AEvent->position().y()));
}

TShiftState ShiftOf(const QMouseEvent* AEvent, bool ADouble)
{
    return TShiftState{AEvent->modifiers(), AEvent->buttons(), ADouble};
}

// Hands a mouse event's shift state and client position to AHandling (the
// owner's event, then the control's own); a failure is reported as the
// control reports it, and the event is taken either way.
template <class THandling> void HandleMouseEvent(QMouseEvent* AEvent, bool ADouble, THandling AHandling)
{
    const TShiftState shift = ShiftOf(AEvent, ADouble);
    const int x = ClientX(AEvent), y = ClientY(AEvent);
    try {
        AHandling(shift, x, y);
    } catch (const std::exception& e) {
        TBaseWorldMapGL::HandleException(e);
    }
    AEvent->accept();
}

} // namespace

// ---------------------------------------------------------------------------
// Qt's events

void TBaseWorldMapGL::mousePressEvent(QMouseEvent* AEvent)
{
    HandleMouseEvent(AEvent, false, [&](const TShiftState& AShift, int AX, int AY) {
        if (OnMouseDown)
            OnMouseDown(*this, AEvent->button(), AShift, AX, AY);
        MouseDown(AEvent->button(), AShift, AX, AY);
    });
}

void TBaseWorldMapGL::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    HandleMouseEvent(AEvent, true, [&](const TShiftState& AShift, int AX, int AY) {
        if (AEvent->button() == Qt::LeftButton)
            DoubleClick(AEvent->button(), AShift, AX, AY);
        else {
            // Any other button's second press is a press with the
            // double-click flag.
            if (OnMouseDown)
                OnMouseDown(*this, AEvent->button(), AShift, AX, AY);
            MouseDown(AEvent->button(), AShift, AX, AY);
        }
    });
}

void TBaseWorldMapGL::mouseMoveEvent(QMouseEvent* AEvent)
{
    HandleMouseEvent(AEvent, false, [&](const TShiftState& AShift, int AX, int AY) {
        if (OnMouseMove)
            OnMouseMove(*this, AShift, AX, AY);
        MouseMove(AShift, AX, AY);
    });
}

void TBaseWorldMapGL::mouseReleaseEvent(QMouseEvent* AEvent)
{
    HandleMouseEvent(AEvent, false, [&](const TShiftState& AShift, int AX, int AY) {
        if (OnMouseUp)
            OnMouseUp(*this, AEvent->button(), AShift, AX, AY);
        MouseUp(AEvent->button(), AShift, AX, AY);
    });
    // Qt's grab ends with the last button; so does the control's capture,
    // whatever ended the drag before (a switch of free rotation, say).
    if (AEvent->buttons() == Qt::NoButton)
        ReleaseMouse();
    if (FContextMenuDeferred && AEvent->button() == Qt::RightButton) {
        // The menu asked for at the press, now that the roll is over.
        FContextMenuDeferred = false;
        QContextMenuEvent menu(QContextMenuEvent::Mouse, AEvent->position().toPoint(),
                               AEvent->globalPosition().toPoint(), AEvent->modifiers());
        QCoreApplication::sendEvent(this, &menu);
    }
}

void TBaseWorldMapGL::wheelEvent(QWheelEvent* AEvent)
{
    const int dy = AEvent->angleDelta().y();
    if (dy == 0) {
        AEvent->ignore();
        return;
    }
    // Fine-grained wheels send parts of a notch; a notch is one zoom level.
    if ((FWheelRest > 0) != (dy > 0))
        FWheelRest = 0;
    FWheelRest += dy;
    const QPoint pos = AEvent->position().toPoint();
    try {
        while (FWheelRest >= kWheelNotch) {
            FWheelRest -= kWheelNotch;
            DoMouseWheelUp(AEvent->modifiers(), pos);
        }
        while (FWheelRest <= -kWheelNotch) {
            FWheelRest += kWheelNotch;
            DoMouseWheelDown(AEvent->modifiers(), pos);
        }
    } catch (const std::exception& e) {
        HandleException(e);
    }
    AEvent->accept();
}

void TBaseWorldMapGL::keyPressEvent(QKeyEvent* AEvent)
{
    int key = AEvent->key();
    bool used = false;
    try {
        if (OnKeyDown)
            OnKeyDown(*this, key, AEvent->modifiers());
        // A key the owner consumed (set to 0) does nothing more.
        used = key == 0 || KeyDown(key, AEvent->modifiers());
    } catch (const std::exception& e) {
        HandleException(e);
        used = true;
    }
    if (used)
        AEvent->accept();
    else
        QOpenGLWidget::keyPressEvent(AEvent);
}

void TBaseWorldMapGL::contextMenuEvent(QContextMenuEvent* AEvent)
{
    // Where the platform asks for the menu at the press, a roll has only
    // just begun: the answer waits for the release.
    if (AEvent->reason() == QContextMenuEvent::Mouse && FRolling) {
        FContextMenuDeferred = true;
        AEvent->accept();
        return;
    }
    try {
        ContextMenu(AEvent);
    } catch (const std::exception& e) {
        HandleException(e);
        AEvent->accept();
    }
}

// ---------------------------------------------------------------------------
// The control's handling

void TBaseWorldMapGL::MouseDown(Qt::MouseButton AButton, const TShiftState& AShift, int AX, int AY)
{
    if ((focusPolicy() & Qt::ClickFocus) && isEnabled() && !hasFocus())
        setFocus(Qt::MouseFocusReason);

    if (FreeRotation() && AButton == Qt::RightButton) {
        const QPoint c = ClientCenter();
        FRolling = true;
        FRollMoved = false;
        FRollAngle0 = std::atan2(double(c.y() - AY), double(AX - c.x()));
        FRollOrient0 = FCamera.Orient();
        CaptureMouse();
        return;
    }
    if (!AShift.Left())
        return;
    if (!AShift.Double && OverNorthArrow(AX, AY)) {
        NorthArrowClick();
        return;
    }

    FEditClickPending = false;
    if (OnEditMouse && !AShift.Ctrl() && !AShift.Double) {
        bool handled = false;
        OnEditMouse(*this, emDown, AShift.Keys, AX, AY, handled);
        if (handled) {
            FEditCapture = true;
            CaptureMouse();
            return;
        }
    }
    FEditClickPending = true;
    FEditDownPt = QPoint(AX, AY);

    FBookmarkClickPending = true;
    FBookmarkDownPt = QPoint(AX, AY);
    FBookmarkClick = -1;
    if (!AShift.Ctrl()) {
        FBookmarkClick = BookmarkAt(AX, AY);
        if (FBookmarkClick >= 0 && FBookmarkClick == FSelectedBookmark) {
            FBookmarkDragging = true;
            FBookmarkMoved = false;
            BookmarkLatLon(FBookmarkClick, FBookmarkOrigLat, FBookmarkOrigLon);
            CaptureMouse();
            return;
        }
    } else {
        // Ctrl+click centres the map there (not while measuring).
        double lat = 0, lon = 0;
        if (FMapMode == MapModeNormal && ClientToLatLon(AX, AY, lat, lon))
            SetMapCenter(MakeLatLon(lat, lon));
        return;
    }

    if (!FreeRotation()) {
        double lat = 0, lon = 0;
        if (Camera().ScreenToGlobe(AX, AY, lat, lon)) {
            FDragging = true;
            FDragOrigin = MakeLatLon(lat, lon);
            CaptureMouse();
        }
    } else {
        bool inside = false;
        FDragCam0 = Camera().ClientToArcball(AX, AY, inside);
        FDragging = inside;
        if (inside) {
            FDragOrient0 = FCamera.Orient();
            CaptureMouse();
        }
    }
}

void TBaseWorldMapGL::MouseMove(const TShiftState& AShift, int AX, int AY)
{
    double lat = 0, lon = 0;
    const bool onDisc = ClientToLatLon(AX, AY, lat, lon);

    if (FEditCapture) {
        bool handled = true;
        if (OnEditMouse)
            OnEditMouse(*this, emDrag, AShift.Keys, AX, AY, handled);
    } else {
        if (OnEditMouse && !FDragging && !FRolling && !FBookmarkDragging) {
            bool handled = false;
            OnEditMouse(*this, emHover, AShift.Keys, AX, AY, handled);
        }
        if (FBookmarkDragging) {
            // The bookmark moves once the mouse has left the click square.
            if (onDisc && (FBookmarkMoved || !WithinClick(FBookmarkDownPt, AX, AY))) {
                FBookmarkMoved = true;
                PlaceBookmark(FSelectedBookmark, lat, lon);
                Repaint();
            }
        } else {
            UpdateBookmarkCursor(AX, AY);
            UpdateNorthArrowCursor(AX, AY);
            if (FRolling) {
                const QPoint c = ClientCenter();
                const double a = std::atan2(double(c.y() - AY), double(AX - c.x()));
                const double d = a - FRollAngle0;
                if (std::fabs(d) > kRollThreshold)
                    FRollMoved = true;
                ApplyOrient(Mat3Mul(Mat3RotZ(d / kDegToRad), FRollOrient0));
            } else if (FDragging && FreeRotation()) {
                // The arcball: the vector grabbed turns onto the one under
                // the mouse, so the grabbed point stays under it.
                bool inside = false;
                const TVec3 v = Camera().ClientToArcball(AX, AY, inside);
                ApplyOrient(Mat3Mul(Mat3RotateOnto(FDragCam0, v), FDragOrient0));
            } else if (FDragging) {
                // The centre that puts the grabbed point exactly under the
                // mouse; where there is none (off the disc, or beyond the
                // grabbed parallel's reach) the step by the difference of
                // latitude and longitude under the mouse, which only comes
                // near it.
                TLatLon c = FCamera.StoredCenter();
                double dLat = 0, dLon = 0, glat = 0, glon = 0;
                bool follow = false;
                TLatLon exact;
                if (onDisc && Camera().DragCenter(FDragOrigin, AX, AY, exact)) {
                    dLat = exact.Latitude - c.Latitude;
                    dLon = NormalizeLon(exact.Longitude - c.Longitude);
                    c = exact;
                    follow = true;
                } else {
                    Camera().ScreenToGlobe(AX, AY, glat, glon);
                    // A point far outside the disc has no position to follow.
                    if (glat != 100) {
                        dLon = NormalizeLon(FDragOrigin.Longitude - glon);
                        dLat = onDisc ? FDragOrigin.Latitude - glat : 0;
                        c.Latitude += dLat;
                        c.Longitude += FCamera.CenterSign() * dLon;
                        follow = true;
                    }
                }
                if (follow) {
                    ClampLatLon(c, true);
                    FCamera.MoveCenter(c);
                    UpdateDebugWatchDblDbl(QStringLiteral("Lat, Lon"), lat, lon);
                    UpdateDebugWatchDblDbl(QStringLiteral("Drag DY, DX"), dLat, dLon);
                    UpdateDebugWatch();
                    CenterChanged();
                    Repaint();
                }
            }
            if (FMapMode == MapModeMeasureActive)
                MeasureFollowMouse(AX, AY);
        }
    }
    if (OnMapMouseMove)
        OnMapMouseMove(*this, lat, lon);
}

void TBaseWorldMapGL::MouseUp(Qt::MouseButton AButton, const TShiftState& AShift, int AX, int AY)
{
    if (FEditCapture) {
        ReleaseMouse();
        FEditCapture = false;
        bool handled = true;
        if (OnEditMouse)
            OnEditMouse(*this, emUp, AShift.Keys, AX, AY, handled);
        return;
    }
    if (FEditClickPending && AButton == Qt::LeftButton) {
        FEditClickPending = false;
        if (OnEditMouse && WithinClick(FEditDownPt, AX, AY)) {
            bool handled = false;
            OnEditMouse(*this, emClick, AShift.Keys, AX, AY, handled);
        }
    }
    if (FBookmarkDragging) {
        ReleaseMouse();
        FBookmarkDragging = false;
        FBookmarkClickPending = false;
        Repaint();
        double lat = 0, lon = 0;
        if (FBookmarkMoved && BookmarkLatLon(FSelectedBookmark, lat, lon) && OnBookmarkMoved)
            OnBookmarkMoved(*this, FSelectedBookmark, lat, lon);
        FBookmarkMoved = false;
        return;
    }
    if (FBookmarkClickPending && AButton == Qt::LeftButton) {
        FBookmarkClickPending = false;
        if (WithinClick(FBookmarkDownPt, AX, AY)) {
            if (FBookmarkClick >= 0)
                SelectBookmark(FBookmarkClick);
            else if (FSelectedBookmark >= 0)
                SelectBookmark(-1);
        }
    }
    if (FDragging || FRolling) {
        ReleaseMouse();
        FDragging = false;
        FRolling = false;
    }
}

void TBaseWorldMapGL::DoubleClick(Qt::MouseButton AButton, const TShiftState& AShift, int AX, int AY)
{
    // On the north arrow a double click is one more click of the arrow.
    if (OverNorthArrow(AX, AY)) {
        NorthArrowClick();
        return;
    }
    double lat = 0, lon = 0;
    ClientToLatLon(AX, AY, lat, lon);
    Qt::KeyboardModifiers keys = AShift.Keys & (Qt::ShiftModifier | Qt::ControlModifier);
    if (AltKeyDown())
        keys |= Qt::AltModifier;
    bool handled = false;
    if (OnEditMouse)
        OnEditMouse(*this, emDblClick, keys, AX, AY, handled);
    if (!handled)
        ToggleMeasureMode(MakeLatLon(lat, lon), keys);
    // Then what any double click does: the owner's event and a press with
    // the double-click flag.
    if (OnDblClick)
        OnDblClick(*this);
    if (OnMouseDown)
        OnMouseDown(*this, AButton, AShift, AX, AY);
    MouseDown(AButton, AShift, AX, AY);
}

bool TBaseWorldMapGL::DoMouseWheelDown(Qt::KeyboardModifiers AShift, const QPoint& APos)
{
    bool handled = false;
    if (OnMouseWheelDown)
        OnMouseWheelDown(*this, AShift, APos, handled);
    if (!handled)
        ZoomOut();
    return true;
}

bool TBaseWorldMapGL::DoMouseWheelUp(Qt::KeyboardModifiers AShift, const QPoint& APos)
{
    bool handled = false;
    if (OnMouseWheelUp)
        OnMouseWheelUp(*this, AShift, APos, handled);
    if (!handled)
        ZoomIn();
    return true;
}

bool TBaseWorldMapGL::KeyDown(int& AKey, Qt::KeyboardModifiers AShift)
{
    const bool ctrl = AShift.testFlag(Qt::ControlModifier);
    const bool keypad = AShift.testFlag(Qt::KeypadModifier);
    // The arrows step 5 degrees (divided by the zoom factor), 1 with Ctrl.
    const double step = ctrl ? 1 : 0;
    switch (AKey) {
    case Qt::Key_Space:
        if (!ctrl)
            return false;
        SetCenter(FDefaultMapCenter);
        return true;
    case Qt::Key_Left:
        ScrollLeft(step);
        return true;
    case Qt::Key_Right:
        ScrollRight(step);
        return true;
    case Qt::Key_Up:
        ScrollUp(step);
        return true;
    case Qt::Key_Down:
        ScrollDown(step);
        return true;
    case Qt::Key_0:
        if (keypad)
            return false;
        if (AShift.testFlag(Qt::AltModifier))
            SetZoom(0);
        else {
            if (ctrl)
                FCamera.SetMapTilt(MakeLatLon(0, 0));
            SetCenter(MakeLatLon(0, 0));
        }
        UpdateDebugWatch();
        return true;
    case Qt::Key_A:
        if (!ctrl)
            return false;
        TiltLeft(0);
        return true;
    case Qt::Key_S:
        if (!ctrl)
            return false;
        TiltRight(0);
        return true;
    case Qt::Key_W:
        if (!ctrl)
            return false;
        TiltUp(0);
        return true;
    case Qt::Key_Z:
        if (!ctrl)
            return false;
        TiltDown(0);
        return true;
    case Qt::Key_Plus:
        if (!keypad)
            return false;
        ZoomIn();
        return true;
    case Qt::Key_Minus:
        if (!keypad)
            return false;
        ZoomOut();
        return true;
    default:
        return false;
    }
}

void TBaseWorldMapGL::ContextMenu(QContextMenuEvent* AEvent)
{
    if (FRollMoved) {
        FRollMoved = false;
        AEvent->accept();
        return;
    }
    if (FPopupMenu) {
        FPopupMenu->popup(AEvent->globalPos());
        AEvent->accept();
        return;
    }
    // No menu of its own: the parent's handling.
    AEvent->ignore();
}

// ---------------------------------------------------------------------------
// The mouse's position

void TBaseWorldMapGL::GetMouseLatLon(double& ALat, double& ALon) const
{
    const QPoint p = mapFromGlobal(QCursor::pos());
    ClientToLatLon(p.x(), p.y(), ALat, ALon);
}

TLatLon TBaseWorldMapGL::GetMouseLatLon() const
{
    double lat = 0, lon = 0;
    GetMouseLatLon(lat, lon);
    return MakeLatLon(lat, lon);
}
