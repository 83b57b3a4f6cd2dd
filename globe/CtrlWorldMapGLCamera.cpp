// The map control's camera methods: each changes the camera (UMapCamera),
// then fires the events and asks for a repaint. Also the sun held by the
// globe's turns, the screen resolution and scale, and the north arrow.
#include "globe/CtrlWorldMapGL.h"
#include "globe/CtrlWorldMapGLState.h"

#include "foundation/URounding.h"

#include <QDateTime>
#include <QScreen>
#include <QWindow>
#include <GL/gl.h>
#include <cmath>

namespace {

// The north arrow's letter: red 180, green 30, blue 30.
constexpr TColor kNorthLetterColor = 0x1E1EB4;

} // namespace

// Hands the handler the control itself and the centre as the camera holds it at that moment, so
// callers change the camera first. It does not repaint; callers do that after it returns.
void TBaseWorldMapGL::CenterChanged()
{
    if (OnCenterChange)
        OnCenterChange(*this, MapCenter());
}

// Ends drag and roll and lets go of the held sun, so SunPosition goes back to computing from
// FNightTime. It neither fires an event nor repaints; SetFreeRotation and SetNorthDown do both
// after it.
void TBaseWorldMapGL::StopTurning()
{
    FDragging = false;
    FRolling = false;
    FSunFixed = false;
}

void TBaseWorldMapGL::ZoomChanged()
{
    if (OnZoomChange)
        OnZoomChange(*this, Zoom());
    Repaint();
}

// --- Centre -----------------------------------------------------------------

void TBaseWorldMapGL::SetMapCenter(const TLatLon& AValue)
{
    // The camera is updated before the event, so a handler that reads MapCenter() gets the new
    // centre. The SetCenter variants below all end here.
    FCamera.SetMapCenter(AValue);
    CenterChanged();
    Repaint();
}

void TBaseWorldMapGL::SetCenter(const TLatLon& ANewCenter)
{
    SetMapCenter(ANewCenter);
}

void TBaseWorldMapGL::SetCenterAt(double ALat, double ALon)
{
    SetMapCenter(MakeLatLon(ALat, ALon));
}

void TBaseWorldMapGL::SetCenterMeridian()
{
    // Keeps the current latitude and takes only the longitude from the default centre;
    // SetCenterParallel does the reverse.
    SetMapCenter(MakeLatLon(MapCenter().Latitude, FDefaultMapCenter.Longitude));
}

void TBaseWorldMapGL::SetCenterParallel()
{
    SetMapCenter(MakeLatLon(FDefaultMapCenter.Latitude, MapCenter().Longitude));
}

void TBaseWorldMapGL::Reset()
{
    FCamera.Reset();
    Repaint();
}

// --- Scrolling and tilt -----------------------------------------------------

void TBaseWorldMapGL::ScrollLeft(double ADegrees)
{
    // The scroll and tilt steps report a centre change on each call, without asking whether the
    // camera moved.
    FCamera.ScrollLeft(ADegrees);
    CenterChanged();
    Repaint();
}

void TBaseWorldMapGL::ScrollRight(double ADegrees)
{
    FCamera.ScrollRight(ADegrees);
    CenterChanged();
    Repaint();
}

void TBaseWorldMapGL::ScrollUp(double ADegrees)
{
    FCamera.ScrollUp(ADegrees);
    CenterChanged();
    Repaint();
}

void TBaseWorldMapGL::ScrollDown(double ADegrees)
{
    FCamera.ScrollDown(ADegrees);
    CenterChanged();
    Repaint();
}

void TBaseWorldMapGL::TiltLeft(double ADegrees)
{
    FCamera.TiltLeft(ADegrees);
    CenterChanged();
    Repaint();
}

void TBaseWorldMapGL::TiltRight(double ADegrees)
{
    FCamera.TiltRight(ADegrees);
    CenterChanged();
    Repaint();
}

void TBaseWorldMapGL::TiltUp(double ADegrees)
{
    FCamera.TiltUp(ADegrees);
    UpdateDebugWatch();
    CenterChanged();
    Repaint();
}

void TBaseWorldMapGL::TiltDown(double ADegrees)
{
    FCamera.TiltDown(ADegrees);
    UpdateDebugWatch();
    CenterChanged();
    Repaint();
}

void TBaseWorldMapGL::SetMapTilt(const TLatLon& AValue)
{
    FCamera.SetMapTilt(AValue);
    UpdateDebugWatch();
    CenterChanged();
    Repaint();
}

// --- Zoom -------------------------------------------------------------------

void TBaseWorldMapGL::ZoomIn()
{
    // When the camera returns false, there is neither an event nor a repaint. SetZoom, by
    // contrast, reports on every call.
    if (FCamera.ZoomIn())
        ZoomChanged();
}

void TBaseWorldMapGL::ZoomOut()
{
    if (FCamera.ZoomOut())
        ZoomChanged();
}

void TBaseWorldMapGL::SetZoom(int AValue)
{
    FCamera.SetZoom(AValue);
    ZoomChanged();
}

void TBaseWorldMapGL::SetZoomIncrement(double AValue)
{
    FCamera.SetZoomIncrement(AValue);
    Repaint();
}

// --- Free rotation, north-down, turns ----------------------------------------

void TBaseWorldMapGL::SetFreeRotation(bool AValue)
{
    // The camera returns false when there is nothing to apply; a drag in progress and a held sun
    // are then left alone.
    if (!FCamera.SetFreeRotation(AValue))
        return;
    StopTurning();
    CenterChanged();
    Repaint();
}

void TBaseWorldMapGL::SetNorthDown(bool AValue)
{
    if (!FCamera.SetNorthDown(AValue))
        return;
    StopTurning();
    CenterChanged();
    Repaint();
}

void TBaseWorldMapGL::TurnGlobe(double ADegrees)
{
    if (FCamera.FreeRotation()) {
        // The lit side stays where the viewer saw it while the earth turns.
        SunKey();
        // The SunKey call above is there for its side effect: it fills FNightTime when that is
        // still 0. SunPosition is const and cannot do so itself. If the sun is already held,
        // SunPosition returns the held place, so successive turns add up.
        double lat = 0, lon = 0;
        SunPosition(lat, lon);
        TVec3 sun = LatLonToVec(lat, lon);
        // The sun goes in by pointer and is read back afterwards as the new held position. Without
        // free rotation a null pointer is passed and the held sun stays untouched.
        FCamera.TurnGlobe(ADegrees, &sun);
        const TLatLon s = VecToLatLon(sun, MakeLatLon(lat, lon));
        FSunLat = s.Latitude;
        FSunLon = s.Longitude;
        FSunFixed = true;
    } else
        FCamera.TurnGlobe(ADegrees, nullptr);
    CenterChanged();
    Repaint();
}

void TBaseWorldMapGL::ReleaseSun()
{
    if (!FSunFixed)
        return;
    FSunFixed = false;
    // The sun's place shows only in the shading and the terminator, so with both off no repaint is
    // needed.
    if (FNightShading || FNightTerminator)
        Repaint();
}

void TBaseWorldMapGL::OrbitStep(double AOrbitDegrees, double AEarthDegrees)
{
    if (!FCamera.OrbitStep(AOrbitDegrees, AEarthDegrees))
        return;
    CenterChanged();
    Repaint();
}

void TBaseWorldMapGL::SetOrbitStart(double ALon, double AInclination)
{
    if (!FCamera.SetOrbitStart(ALon, AInclination))
        return;
    CenterChanged();
    Repaint();
}

// --- Sun ---------------------------------------------------------------------

qint64 TBaseWorldMapGL::SunKey()
{
    // Packs the held position into one number in quarter degrees. Longitudes from -180 to 180 give
    // 0 to 1440, which stays below the factor 2000, so latitude and longitude do not overlap.
    // Latitude 0, longitude 0 gives -(720 + 2000 * 360) - 2 = -720722. The result is -2 or less,
    // apart from the keys of times, which are 0 or more for times from the epoch on.
    if (FSunFixed)
        return -(qint64(std::nearbyint((FSunLon + 180) * 4)) + 2000 * qint64(std::nearbyint((FSunLat + 90) * 4))) - 2;
    // Zero means no time is set. The current UTC time is then stored as days since the epoch, so
    // noon on 1 January 1900 would be 2.5. Later calls keep that stored time.
    if (FNightTime == 0) {
        static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
        FNightTime = double(epoch.msecsTo(QDateTime::currentDateTimeUtc())) / 86400000.0;
    }
    // One key per minute: 2.5 days gives 3600, and times that round to the same minute share a
    // key.
    return qint64(std::nearbyint(FNightTime * 1440));
}

void TBaseWorldMapGL::SunPosition(double& ALat, double& ALon) const
{
    if (FSunFixed) {
        ALat = FSunLat;
        ALon = FSunLon;
    } else
        SubsolarPoint(FNightTime, ALat, ALon);
}

// --- Resolution and scale ------------------------------------------------------

double TBaseWorldMapGL::ScreenPixelsPerInch(bool& AMeasured) const
{
    // An override wins over the screen and counts as measured.
    if (FScreenPPIOverride > 0) {
        AMeasured = true;
        return FScreenPPIOverride;
    }
    const QWindow* window = this->window() ? this->window()->windowHandle() : nullptr;
    if (const QScreen* s = window ? window->screen() : nullptr) {
        const double raw = s->physicalDotsPerInchX();
        // A density outside 20 to 500 is not believed; the logical DPI is returned instead, with
        // AMeasured false. The same happens when there is no window handle or screen.
        if (raw >= 20 && raw <= 500) {
            AMeasured = true;
            // Per logical pixel: Qt's device pixel ratio already scales sizes.
            return raw / devicePixelRatioF();
        }
    }
    AMeasured = false;
    return logicalDpiX();
}

double TBaseWorldMapGL::MapScale(bool& AMeasured) const
{
    const bool hasWindow = window() && window()->windowHandle();
    // With neither a native window nor an override, the scale is 0, meaning unknown, and callers
    // must not treat it as a real denominator.
    if (!hasWindow && FScreenPPIOverride <= 0) {
        AMeasured = false;
        return 0;
    }
    const double ppi = ScreenPixelsPerInch(AMeasured);
    return MapScaleDenominator(PixelsPerRadian(), ppi);
}

// --- North arrow ---------------------------------------------------------------

bool TBaseWorldMapGL::NorthArrowCircle(int& ACx, int& ACy, int& AR)
{
    // Sizes are given for 96 PPI and scaled. At 144 PPI the radius is 48 and the margin 15, so in
    // a client 800 wide the centre is (737, 63). The outputs are filled even when the method
    // returns false.
    AR = MulDiv(32, FFontsPPI, 96);
    const int margin = MulDiv(10, FFontsPPI, 96);
    ACx = Camera().ClientWidth() - margin - AR;
    ACy = margin + AR;
    if (!FCamera.FreeRotation() && !FCamera.NorthDown())
        return false;
    if (!PartDrawn(mpMapGroup))
        return false;
    bool atPole = false;
    FCamera.NorthOnScreen(atPole);
    // At a pole north has no direction on the screen, so there is no arrow.
    return !atPole;
}

void TBaseWorldMapGL::DrawNorthArrow()
{
    int cxi = 0, cyi = 0, ri = 0;
    if (!NorthArrowCircle(cxi, cyi, ri))
        return;
    bool atPole = false;
    const double a = FCamera.NorthOnScreen(atPole) * kDegToRad;
    const double cx = cxi, cy = cyi, r = ri;
    const double L = MulDiv(14, FFontsPPI, 96);
    const double w = MulDiv(4, FFontsPPI, 96);
    // Angle 0 points up and 90 degrees points right, as y grows downward: at 96 PPI the tip lies
    // 14 pixels above the centre, or 14 to its right.
    const double sa = std::sin(a), ca = std::cos(a);

    const TClientOverlayState saved;
    InitClientMode(0, 0);
    TClientOverlayState::Enter();
    const double z = 0.5;

    // Disc and rim.
    glColor4f(1, 1, 1, 0.55f);
    glBegin(GL_TRIANGLE_FAN);
    glVertex3d(cx, cy, z);
    // Runs to 32 inclusive to repeat the first rim point and close the fan; the line loop below
    // closes itself and stops at 31.
    for (int k = 0; k <= 32; ++k) {
        const double t = 2 * M_PI * k / 32;
        glVertex3d(cx + r * std::cos(t), cy + r * std::sin(t), z);
    }
    glEnd();
    glLineWidth(1);
    glColor4f(0.25f, 0.25f, 0.25f, 0.6f);
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < 32; ++k) {
        const double t = 2 * M_PI * k / 32;
        glVertex3d(cx + r * std::cos(t), cy + r * std::sin(t), z);
    }
    glEnd();

    // Needle: red half to the north, white half to the south.
    const double nx = cx + L * sa, ny = cy - L * ca;
    const double sx = cx - L * sa, sy = cy + L * ca;
    const double lx = cx - w * ca, ly = cy - w * sa;
    const double rx = cx + w * ca, ry = cy + w * sa;
    // Each half is split along the needle's axis into a lighter and a darker triangle, which gives
    // it relief.
    glBegin(GL_TRIANGLES);
    glColor4f(0.86f, 0.12f, 0.12f, 1);
    glVertex3d(nx, ny, z);
    glVertex3d(lx, ly, z);
    glVertex3d(cx, cy, z);
    glColor4f(0.62f, 0.06f, 0.06f, 1);
    glVertex3d(nx, ny, z);
    glVertex3d(cx, cy, z);
    glVertex3d(rx, ry, z);
    glColor4f(0.97f, 0.97f, 0.97f, 1);
    glVertex3d(sx, sy, z);
    glVertex3d(lx, ly, z);
    glVertex3d(cx, cy, z);
    glColor4f(0.78f, 0.78f, 0.78f, 1);
    glVertex3d(sx, sy, z);
    glVertex3d(cx, cy, z);
    glVertex3d(rx, ry, z);
    glEnd();
    glColor4f(0.2f, 0.2f, 0.2f, 1);
    glBegin(GL_LINE_LOOP);
    glVertex3d(nx, ny, z);
    glVertex3d(rx, ry, z);
    glVertex3d(sx, sy, z);
    glVertex3d(lx, ly, z);
    glEnd();

    // The letter N upright beyond the needle's tip, in the bold 16-pixel
    // "Arial" glyph lists; its box (about 0.72 of the font's size across) is
    // centred on the point 9 pixels past the tip.
    const double reach = L + MulDiv(9, FFontsPPI, 96);
    const double half = MulDiv(16, FFontsPPI, 96) * 0.36;
    // Only the letter's place follows the angle. At 96 PPI reach is 23 and half 5.76, so with the
    // centre at (758, 42) and north up, the text starts at (752, 25). Rounding keeps it on whole
    // pixels.
    AbsDrawText(std::nearbyint(cx + reach * sa - half), std::nearbyint(cy - reach * ca + half), 1, kNorthLetterColor,
                int(FontListArial16B), QStringLiteral("N"));

}
