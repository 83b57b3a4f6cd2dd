#pragma once
// The map control's camera: where the globe stands on the screen. It holds
// the stored centre, the tilt, the zoom level and factor, north-down and the
// free-rotation matrix, and the client size; it answers the projection that
// OpenGL is given and converts between client pixels and latitude/longitude.
//
// The camera is plain arithmetic without GL or widgets, so that the control
// (which forwards to it and raises the events) and the tests share one copy.
// Its operations change the state only; the control then fires
// OnCenterChange/OnZoomChange and repaints.
//
// View space: after the model rotation the viewer looks along -z, +x is to
// the right and +y up; the visible hemisphere is z >= 0. At zoom factor 1 the
// unit sphere's radius is half the larger client dimension in pixels.
#include "foundation/MapTypes.h"
#include "globe/UMapTilt.h"

#include <QPoint>
#include <QString>
#include <array>

// A 4x4 matrix in OpenGL's column-major order, for glLoadMatrixd.
using TGLMatrix = std::array<double, 16>;

// A viewport in device pixels, x and y from the bottom left corner as
// glViewport takes it.
struct TGLViewport
{
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

class TMapCamera
{
public:
    TMapCamera();

    // The client area in logical pixels; ClientCenter is its middle
    // (width div 2, height div 2).
    void SetClientSize(int AWidth, int AHeight);
    int ClientWidth() const { return FClientWidth; }
    int ClientHeight() const { return FClientHeight; }
    QPoint ClientCenter() const { return FClientCenter; }

    // The centre before the tilt (the rotation's centre), and the tilt.
    const TLatLon& StoredCenter() const { return FMapCenter; }
    const TLatLon& MapTilt() const { return FMapTilt; }
    int Zoom() const { return FZoom; }
    double ZoomFactor() const { return FZoomFact; }
    double ZoomIncrement() const { return FZoomIncr; }
    bool FreeRotation() const { return FFreeRotation; }
    bool NorthDown() const { return FNorthDown; }
    const TMat3& Orient() const { return FOrient; }

    // Centre
    TLatLon EffectiveTilt() const; // (0, 0) under free rotation
    TLatLon MapCenter() const;     // the point in the middle of the screen
    void SetMapCenter(const TLatLon& AValue);
    // Sets the stored centre (clamped, longitude wrapped); under free rotation
    // the orientation becomes north up (or down) at it.
    void MoveCenter(const TLatLon& P);
    TMat3 CenterOrient(double ALat, double ALon) const;
    // Centre (0, 0), no tilt, zoom 0, factor 1.
    void Reset();

    // Zoom. ZoomIn/ZoomOut stop at 100 and -25 and answer whether they changed
    // the level; SetZoom takes any level.
    bool ZoomIn();
    bool ZoomOut();
    void SetZoom(int AValue);
    // The factor follows at the next zoom change.
    void SetZoomIncrement(double AValue) { FZoomIncr = AValue; }

    // Scrolling by degrees (0 means 5), divided by the zoom factor when it is
    // above 1.
    void ScrollLeft(double ADegrees);
    void ScrollRight(double ADegrees);
    void ScrollUp(double ADegrees);
    void ScrollDown(double ADegrees);

    // Tilt: left/right turn about the screen's y axis (0 means 5), up/down
    // about its x axis (any value <= 0 means 5). The tilt is clamped.
    void TiltLeft(double ADegrees);
    void TiltRight(double ADegrees);
    void TiltUp(double ADegrees);
    void TiltDown(double ADegrees);
    void SetMapTilt(const TLatLon& AValue);
    bool Tilted() const;
    QString TiltText() const;

    // Free rotation and north-down: each answers whether the value changed.
    // Switching keeps the point in the middle of the screen but drops the tilt.
    bool SetFreeRotation(bool AValue);
    bool SetNorthDown(bool AValue);
    // Sets the free-rotation matrix as is (the caller then calls OrientChanged).
    void SetOrient(const TMat3& AValue) { FOrient = AValue; }
    // Re-orthonormalises the matrix and takes the stored centre from it.
    void OrientChanged();
    // The rotation the projection uses.
    TMat3 ViewOrient() const;
    int NorthSign() const;
    int CenterSign() const;

    // Turns the earth about its axis. Under free rotation ASun (a unit
    // vector, when given) is moved to where the viewer saw it before, so that
    // the lit side stays on the screen; answers whether free rotation applied.
    bool TurnGlobe(double ADegrees, TVec3* ASun);
    // Orbit support; both do nothing and answer false without free rotation.
    bool OrbitStep(double AOrbitDegrees, double AEarthDegrees);
    bool SetOrbitStart(double ALon, double AInclination);

    // North on the screen: the clockwise angle of north from screen-up, in
    // degrees 0..360; AAtPole when free rotation looks at a pole.
    double NorthOnScreen(bool& AAtPole) const;
    QString NorthText() const;

    // Conversions. ScreenToGlobe ignores the tilt; ClientToLatLon applies it.
    // Both answer false for a point off the globe's disc, with the same
    // formulas' position, or (100, 400) when those fail.
    bool ScreenToGlobe(double AClientX, double AClientY, double& ALat, double& ALon) const;
    bool ClientToLatLon(double AClientX, double AClientY, double& ALat, double& ALon) const;
    // The stored centre that puts AGrabbed (a position before the tilt, as
    // ScreenToGlobe gives it) exactly under the client point with north kept
    // up (or down): the latitude/longitude drag. False when there is none:
    // the point lies off the disc, or farther sideways than the grabbed
    // parallel reaches. Of two answers the one nearer the present centre.
    bool DragCenter(const TLatLon& AGrabbed, double AClientX, double AClientY, TLatLon& ACenter) const;
    // Client pixels of a position; true when it faces the viewer.
    bool LatLonToClient(double ALat, double ALon, double& AX, double& AY) const;
    // The arcball vector under a client point (for dragging under free
    // rotation): on the sphere inside the disc, on its rim outside.
    TVec3 ClientToArcball(double AClientX, double AClientY, bool& AInside) const;
    double PixelsPerRadian() const;
    // Whether the disc of a sphere of ARadius (earth radii) about the globe's
    // centre covers the whole client area, AMarginPixels to spare at each
    // corner.
    bool DiscCoversClient(double ARadius, double AMarginPixels) const;

    // What OpenGL is given, for a framebuffer of ADevicePixelRatio device
    // pixels per logical pixel.
    TGLViewport ProjectionViewport(double ADevicePixelRatio) const; // square, centred
    TGLViewport ClientViewport(double ADevicePixelRatio) const;     // the whole client area
    // The globe's projection: an orthographic box -1..1 scaled by the zoom
    // factor and turned by ViewOrient; the far plane cuts at the globe's
    // centre when the surface is shown, one unit behind it when not.
    TGLMatrix ProjectionMatrix(bool ASurfaceShown) const;
    // Identity with an orthographic box -1..1, near -1, far 0.
    static TGLMatrix AbsoluteMatrix();
    // Client pixels: x from -AOriginX to the width, y from the height down to
    // -AOriginY (y grows downwards), near -1, far 0.
    TGLMatrix ClientMatrix(int AOriginX, int AOriginY) const;

    // glOrtho's matrix.
    static TGLMatrix OrthoMatrix(double ALeft, double ARight, double ABottom, double ATop, double ANear,
                                 double AFar);

private:
    TLatLon FMapCenter{43, 88};
    TLatLon FMapTilt{0, 0};
    int FZoom = 0;
    double FZoomFact = 1;
    double FZoomIncr = 1.25;
    bool FFreeRotation = false;
    bool FNorthDown = false;
    TMat3 FOrient;
    int FClientWidth = 0;
    int FClientHeight = 0;
    QPoint FClientCenter;

    double ScrollStep(double ADegrees) const;
    void ScrollBy(double ADLat, double ADLon, const TMat3& AFreeTurn);
    void ClampTilt();
};
