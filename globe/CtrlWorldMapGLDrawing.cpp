// The control's public drawing helpers: points, geodesic routes, circles,
// rings and the centre cross-hairs. They issue OpenGL calls into the frame
// being painted (the globe's projection set, or client mode where said); the
// vertices come from UMapDrawing.
#include "globe/CtrlWorldMapGL.h"

#include "globe/UMapDrawing.h"

#include <GL/gl.h>
#include <algorithm>

namespace {

void SphereVertex(const TLatLon& P, double R)
{
    glVertex3d(SphereX(P.Latitude, P.Longitude, R), SphereY(P.Latitude, P.Longitude, R),
               SphereZ(P.Latitude, P.Longitude, R));
}

void ColorWithAlpha(quint32 AColor)
{
    glColor4ub(GLubyte(AColor & 0xFF), GLubyte((AColor >> 8) & 0xFF), GLubyte((AColor >> 16) & 0xFF),
               GLubyte(AColor >> 24));
}

void OpaqueColor(TColor AColor)
{
    glColor4ub(GLubyte(AColor & 0xFF), GLubyte((AColor >> 8) & 0xFF), GLubyte((AColor >> 16) & 0xFF), 255);
}

// Moves the model to the centre of a circle plane and turns it so that its
// z axis points along the centre; the caller pops the matrix.
void PushCircleFrame(const TCirclePlane& APlane)
{
    const TLatLon& c = APlane.Center;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(SphereX(c.Latitude, c.Longitude), SphereY(c.Latitude, c.Longitude),
                 SphereZ(c.Latitude, c.Longitude));
    glRotated(c.Longitude, 0, 1, 0);
    glRotated(c.Latitude, -1, 0, 0);
}

void PopCircleFrame()
{
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

} // namespace

void TBaseWorldMapGL::GLSetColor(TColor AColor, double Alpha)
{
    glColor4d((AColor & 0xFF) / 255.0, ((AColor >> 8) & 0xFF) / 255.0, ((AColor >> 16) & 0xFF) / 255.0, Alpha);
}

void TBaseWorldMapGL::DrawPoint(const TLatLon& ALatLon, TColor AColor, int ASize, double ARadius)
{
    glPointSize(GLfloat(std::max(ASize, 1)));
    glBegin(GL_POINTS);
    OpaqueColor(AColor);
    SphereVertex(ALatLon, ARadius);
    glEnd();
}

void TBaseWorldMapGL::DrawGCRoute(const TLatLon& P0, const TLatLon& P1, double Alt)
{
    const std::vector<TLatLon> points = GeodesicRoutePoints(P0, P1, GCRouteStepNM);
    if (points.empty())
        return;
    glBegin(GL_LINE_STRIP);
    for (const TLatLon& p : points)
        SphereVertex(p, Alt);
    glEnd();
}

void TBaseWorldMapGL::DrawCirclePerimeter(const TLatLon& LL, double RadiusNM, TColor AColor, double /*Altitude*/)
{
    if (AColor != clNone) // clNone keeps the current colour
        OpaqueColor(AColor);
    const TCirclePlane plane = CirclePlaneOf(LL, RadiusNM);
    PushCircleFrame(plane);
    glDepthFunc(GL_ALWAYS);
    glBegin(GL_LINE_LOOP);
    for (const TPlaneVertex& v : CirclePerimeterVertices(plane.Radius))
        glVertex3d(v.X, v.Y, plane.PlaneOffset);
    glEnd();
    glDepthFunc(GL_LESS);
    PopCircleFrame();
}

void TBaseWorldMapGL::DrawFilledCircle(const TLatLon& LL, double RadiusNM, quint32 AColorCenter,
                                       quint32 AColorPeriph, double /*Altitude*/)
{
    const TCirclePlane plane = CirclePlaneOf(LL, RadiusNM);
    PushCircleFrame(plane);
    glDepthFunc(GL_ALWAYS);
    glBegin(GL_TRIANGLE_FAN);
    ColorWithAlpha(AColorCenter);
    glVertex3d(0, 0, 0);
    ColorWithAlpha(AColorPeriph);
    for (const TPlaneVertex& v : FilledCircleRimVertices(plane.Radius))
        glVertex3d(v.X, v.Y, plane.PlaneOffset);
    glEnd();
    glDepthFunc(GL_LESS);
    PopCircleFrame();
}

void TBaseWorldMapGL::DrawFilledRing(const TLatLon& LL, double InnerRadius, double OuterRadius, quint32 AColor,
                                     double Altitude)
{
    ColorWithAlpha(AColor);
    glBegin(GL_TRIANGLE_STRIP);
    for (const TLatLon& v : FilledRingVertices(LL, InnerRadius, OuterRadius))
        SphereVertex(v, Altitude);
    glEnd();
}

void TBaseWorldMapGL::DrawMapCenterCrosshairs()
{
    const int w = width(), h = height();
    InitClientMode(w, h);
    if (!FOptions.Contains(moShowCenter) || !PartDrawn(mpCenter))
        return;
    TPixelRect vertical, horizontal;
    CrosshairBars(w, h, FCrossHairLineWidth, FCrosssHairSizePixels, vertical, horizontal);
    const bool culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    glColor3ub(GLubyte(FCrossHairColor & 0xFF), GLubyte((FCrossHairColor >> 8) & 0xFF),
               GLubyte((FCrossHairColor >> 16) & 0xFF));
    // In this client mode a pixel p lies at 2p - size on each axis.
    auto quad = [&](const TPixelRect& r) {
        const double x0 = 2.0 * r.Left - w, x1 = 2.0 * r.Right - w;
        const double y0 = 2.0 * r.Top - h, y1 = 2.0 * r.Bottom - h;
        glVertex3d(x0, y0, 1);
        glVertex3d(x1, y0, 1);
        glVertex3d(x1, y1, 1);
        glVertex3d(x0, y1, 1);
    };
    glBegin(GL_QUADS);
    quad(vertical);
    quad(horizontal);
    glEnd();
    if (culling)
        glEnable(GL_CULL_FACE);
}
