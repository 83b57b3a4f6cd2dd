// The map control's measuring tools on the screen: the legs, the circle and
// the filled polygon on the globe, the ticks across the legs, and the result
// text at the bottom left. The rules of a measurement are TMeasureTools's
// (UMeasureTools); this file draws its state and answers its hooks.
#include "globe/CtrlWorldMapGL.h"

#include "globe/UMapGlyphs.h"

#include "foundation/URounding.h"

#include <GL/gl.h>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace {

// The alpha comes from the caller and the colour's own is ignored, so one measuring colour serves
// the fill at 0.25, the fixed legs at 0.66 and the ticks at 1.
void GLMeasureColor(TColor AColor, float AAlpha)
{
    const TColorRGBA c = ColorToRGBA(AColor);
    glColor4f(c.R, c.G, c.B, AAlpha);
}

} // namespace

// ---------------------------------------------------------------------------
// Hooks of TMeasureTools

void TBaseWorldMapGL::MeasureRepaint()
{
    Repaint();
}

void TBaseWorldMapGL::MeasureCenterMap(const TLatLon& ALatLon)
{
    SetMapCenter(ALatLon);
}

void TBaseWorldMapGL::DoMeasureChanged()
{
    if (OnMeasureChanged)
        OnMeasureChanged(*this);
}

Qt::KeyboardModifiers TBaseWorldMapGL::MeasureKeysNow() const
{
    // Asks for the keys held at this moment, not those of the last event handled; the mask drops
    // other modifiers, such as the keypad's.
    return QGuiApplication::queryKeyboardModifiers() &
           (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

void TBaseWorldMapGL::MeasureFollowMouse(int AX, int AY)
{
    double lat = 0, lon = 0;
    ClientToLatLon(AX, AY, lat, lon);
    MeasureFollowPoint(MakeLatLon(lat, lon));
}

// ---------------------------------------------------------------------------
// Drawing

void TBaseWorldMapGL::DrawMeasureLine()
{
    glLineWidth(3);
    GLColorRGBA(FMeasureColor);
    // The line passes the depth test whatever was drawn before it.
    glDepthFunc(GL_ALWAYS);
    DrawGCRoute(FMeasureStart, FMeasureEnd, MeasureLineRadius);
    DrawMeasureTicks(FMeasureStart, FMeasureEnd);
    glDepthFunc(GL_LESS);
}

// The fill goes first so that the legs lie over it, and the current leg last, in its own colour
// setting. An empty or one-point list has no fixed legs.
void TBaseWorldMapGL::DrawMeasureLines()
{
    glLineWidth(3);
    if (FMeasureClosed)
        DrawMeasurePolygon();
    GLMeasureColor(FMeasureColor, 0.66f);
    glDepthFunc(GL_ALWAYS);
    for (size_t i = 1; i < FMeasureList.size(); ++i) {
        DrawGCRoute(FMeasureList[i - 1], FMeasureList[i], MeasureLineRadius);
        // The ticks put line width and colour back, which keeps the next leg 3 wide and
        // translucent.
        DrawMeasureTicks(FMeasureList[i - 1], FMeasureList[i]);
    }
    glDepthFunc(GL_LESS);
    DrawMeasureLine();
}

void TBaseWorldMapGL::DrawMeasureCircle()
{
    glLineWidth(3);
    GLColorRGBA(FMeasureColor);
    glDepthFunc(GL_ALWAYS);
    // The radius is the distance from start to end, so the circle runs through the end point.
    DrawCirclePerimeter(FMeasureStart, SphereDistance(FMeasureStart, FMeasureEnd, EarthRadiusNM),
                        FMeasureColor);
    glDepthFunc(GL_LESS);
}

void TBaseWorldMapGL::DrawMeasurePolygon()
{
    // The fill is a flat list of x, y, z, nine numbers a triangle; 18 numbers give six vertices,
    // two triangles.
    if (FMeasureFill.size() < 9)
        return;
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    const GLboolean blending = glIsEnabled(GL_BLEND);
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Triangles show whichever way their corners wind.
    glDisable(GL_CULL_FACE);
    // Unlike the legs, the fill is depth tested, so nearer surfaces hide it; it writes no depth
    // and so hides nothing drawn later.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    GLMeasureColor(FMeasureColor, 0.25f);
    glBegin(GL_TRIANGLES);
    for (size_t i = 0; i + 2 < FMeasureFill.size(); i += 3)
        glVertex3d(FMeasureFill[i], FMeasureFill[i + 1], FMeasureFill[i + 2]);
    glEnd();
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    if (culling)
        glEnable(GL_CULL_FACE);
    if (!blending)
        glDisable(GL_BLEND);
    if (texturing)
        glEnable(GL_TEXTURE_2D);
}

void TBaseWorldMapGL::DrawMeasureTicks(const TLatLon& P0, const TLatLon& P1)
{
    double m[16];
    // The ticks are computed from the current projection, so the globe's must still be set here,
    // not the client-pixel one.
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    const std::vector<TMeasureTick> ticks = MeasureTicks(P0, P1, m, width(), height(), ZoomFactor());
    if (ticks.empty())
        return;
    GLfloat lineWidth = 1;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    GLfloat color[4] = {1, 1, 1, 1};
    glGetFloatv(GL_CURRENT_COLOR, color);
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_2D);
    GLMeasureColor(FMeasureColor, 1.0f);
    for (const TMeasureTick& t : ticks) {
        // Line width cannot change between glBegin and glEnd, hence a pair for each tick.
        glLineWidth(t.Width);
        glBegin(GL_LINES);
        glVertex3dv(t.A);
        glVertex3dv(t.B);
        glEnd();
    }
    if (texturing)
        glEnable(GL_TEXTURE_2D);
    glLineWidth(lineWidth);
    glColor4fv(color);
}

void TBaseWorldMapGL::DrawMeasureResult()
{
    const QStringList lines = MeasureResultLines();
    if (lines.isEmpty())
        return;
    glMatrixMode(GL_PROJECTION);
    InitClientMode(0, 0);
    // Without a font resolution, 96 is assumed and the offsets stay unscaled.
    const int ppi = FFontsPPI > 0 ? FFontsPPI : 96;
    const int x = MulDiv(10, ppi, 96);
    const int h = height();
    // The bold 16-pixel "Arial" font's glyph lists, in the measuring colour.
    const auto drawText = [this](double AX, double AY, const QString& AText) {
        AbsDrawText(AX, AY, 1, FMeasureColor, int(FontListArial16B), AText);
    };
    // Only the first two lines are drawn. At 192 ppi their heights are h - 54 and h - 10; a single
    // line takes the lower place.
    if (lines.size() > 1) {
        drawText(x, h - MulDiv(5, ppi, 96) - MulDiv(22, ppi, 96), lines[0]);
        drawText(x, h - MulDiv(5, ppi, 96), lines[1]);
    } else {
        drawText(x, h - MulDiv(5, ppi, 96), lines[0]);
    }
    // Ends the client-pixel projection set above, for whatever draws next.
    InitProjectionMode();
}
