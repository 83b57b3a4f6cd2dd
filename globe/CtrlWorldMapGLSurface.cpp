// The night side of the globe: a translucent shade that fades through
// twilight, and the terminator line, for the sun at NightTime (UTC) or for a
// sun held fixed on the screen while the globe turns (TurnGlobe).
//
// Both are display lists built for one sun key (SunKey: the minute of
// NightTime, or the quarter degree of a fixed sun), so they are rebuilt at
// most once a minute of the clock, not every frame. Setting a property that
// changes the shade's look sets its key to -1, which forces a rebuild.
#include "globe/CtrlWorldMapGL.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The shade lies just above the surface and the raster tiles; the
// terminator just above the shade.
constexpr double kNightShadeRadius = 1.0008;
constexpr double kTerminatorRadius = 1.0009;
// The terminator's angular radius about the sub-solar point: 90 degrees plus
// the sun's apparent radius and the refraction at the horizon.
constexpr double kTerminatorTheta = 1.5754486764490125;
constexpr int kTerminatorPoints = 1440;
// The shade mesh: bands of 3 degrees of latitude, 121 meridians each.
constexpr int kShadeStep = 3;

} // namespace

// ---------------------------------------------------------------------------
// Properties

void TBaseWorldMapGL::SetNightShading(bool AValue)
{
    if (AValue == FNightShading)
        return;
    FNightShading = AValue;
    Repaint();
}

void TBaseWorldMapGL::SetNightTerminator(bool AValue)
{
    if (AValue == FNightTerminator)
        return;
    FNightTerminator = AValue;
    Repaint();
}

void TBaseWorldMapGL::SetNightTime(double AValue)
{
    // The lists follow the minute of the time; less than a minute changes
    // nothing.
    if (std::fabs(AValue - FNightTime) < 1.0 / 1440)
        return;
    FNightTime = AValue;
    if (FNightShading || FNightTerminator)
        Repaint();
}

void TBaseWorldMapGL::SetNightShadeColor(TColor AValue)
{
    if (AValue == FNightShadeColor)
        return;
    FNightShadeColor = AValue;
    FNightListKey = -1;
    Repaint();
}

void TBaseWorldMapGL::SetNightShadeOpacity(float AValue)
{
    if (std::fabs(AValue - FNightShadeOpacity) < 1e-6f)
        return;
    FNightShadeOpacity = std::clamp(AValue, 0.0f, 1.0f);
    FNightListKey = -1;
    Repaint();
}

void TBaseWorldMapGL::SetNightTwilightStart(double AValue)
{
    if (AValue == FNightTwilightStart)
        return;
    FNightTwilightStart = std::clamp(AValue, -90.0, 90.0);
    FNightListKey = -1;
    Repaint();
}

void TBaseWorldMapGL::SetNightTwilightEnd(double AValue)
{
    if (AValue == FNightTwilightEnd)
        return;
    FNightTwilightEnd = std::clamp(AValue, -90.0, 90.0);
    FNightListKey = -1;
    Repaint();
}

void TBaseWorldMapGL::SetNightTerminatorColor(TColor AValue)
{
    if (AValue == FNightTerminatorColor)
        return;
    FNightTerminatorColor = AValue;
    Repaint();
}

// ---------------------------------------------------------------------------
// Night shade

void TBaseWorldMapGL::CompileNightShade(double ASunLat, double ASunLon)
{
    // e = p.s is the sine of the sun's elevation at p. The shade is clear
    // above the twilight start, full below its end, and blends between them
    // with a smooth step.
    const double sS = std::sin(FNightTwilightStart * kDegToRad);
    const double span = std::max(sS - std::sin(FNightTwilightEnd * kDegToRad), 0.001);
    const TColorRGBA c = ColorToRGBA(FNightShadeColor);
    const TVec3 s = LatLonToVec(ASunLat, ASunLon);
    const float opacity = FNightShadeOpacity;

    // The grid's corners: row i at latitude 3 i - 90, column j at longitude
    // 3 j - 180.
    constexpr int rows = 180 / kShadeStep, cols = 360 / kShadeStep;
    struct TCorner
    {
        TVec3 P;
        float Alpha = 0;
    };
    std::vector<TCorner> corners(size_t((rows + 1) * (cols + 1)));
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= cols; ++j) {
            const TVec3 p = LatLonToVec(i * kShadeStep - 90, j * kShadeStep - 180);
            const double f = std::clamp((sS - Vec3Dot(p, s)) / span, 0.0, 1.0);
            corners[size_t(i * (cols + 1) + j)] = TCorner{p, float(opacity * f * f * (3 - 2 * f))};
        }
    const auto corner = [&](int i, int j) -> const TCorner& { return corners[size_t(i * (cols + 1) + j)]; };
    // A cell whose four corners are clear leaves every pixel as it was (the
    // day side, some half of the globe): it is not drawn at all. The others
    // go in quad strips along their band, each run of them one strip.
    const auto shaded = [&](int i, int j) {
        return corner(i, j).Alpha != 0 || corner(i + 1, j).Alpha != 0 || corner(i, j + 1).Alpha != 0 ||
               corner(i + 1, j + 1).Alpha != 0;
    };
    const auto vertex = [&](const TCorner& AC, std::vector<float>& AXYZ) {
        const double x = AC.P.X * kNightShadeRadius, y = AC.P.Y * kNightShadeRadius, z = AC.P.Z * kNightShadeRadius;
        glColor4f(c.R, c.G, c.B, AC.Alpha);
        glVertex3d(x, y, z);
        AXYZ.insert(AXYZ.end(), {float(x), float(y), float(z)});
    };
    const int patchCells = 30 / kShadeStep;
    CompileSpherePatches(FNightPatches, GridPatches(rows, cols, patchCells, patchCells), kNightShadeRadius,
                         [&](const TGridPatch& APatch, std::vector<float>& AXYZ) {
                             for (int i = APatch.Row0; i < APatch.Row1; ++i)
                                 for (int j = APatch.Col0; j < APatch.Col1;) {
                                     if (!shaded(i, j)) {
                                         ++j;
                                         continue;
                                     }
                                     glBegin(GL_QUAD_STRIP);
                                     vertex(corner(i, j), AXYZ);
                                     vertex(corner(i + 1, j), AXYZ);
                                     for (; j < APatch.Col1 && shaded(i, j); ++j) {
                                         vertex(corner(i, j + 1), AXYZ);
                                         vertex(corner(i + 1, j + 1), AXYZ);
                                     }
                                     glEnd();
                                 }
                         });
    FNightCompiled = true;
}

void TBaseWorldMapGL::DrawNightShade()
{
    const qint64 key = SunKey();
    if (!FNightCompiled || key != FNightListKey) {
        double lat = 0, lon = 0;
        SunPosition(lat, lon);
        CompileNightShade(lat, lon);
        FNightListKey = key;
    }
    glDisable(GL_TEXTURE_2D);
    const bool blending = glIsEnabled(GL_BLEND);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on (the shade lies on the visible hemisphere
    // only); the shade itself hides nothing.
    glDepthMask(GL_FALSE);
    DrawSpherePatches(FNightPatches, FSurfaceView);
    glDepthMask(GL_TRUE);
    if (!blending)
        glDisable(GL_BLEND);
}

// ---------------------------------------------------------------------------
// Terminator

void TBaseWorldMapGL::BuildTerminatorList(double ASunLat, double ASunLon)
{
    // A small circle about the sub-solar point S, spanned by two unit
    // vectors U and S x U at right angles to S.
    const TVec3 s = LatLonToVec(ASunLat, ASunLon);
    TVec3 u = Vec3Cross(MakeVec3(0, 1, 0), s);
    if (Vec3Length(u) < 1e-6)
        u = Vec3Cross(LatLonToVec(0, 0), s); // the sun over a pole
    const double len = Vec3Length(u);
    u = MakeVec3(u.X / len, u.Y / len, u.Z / len);
    const TVec3 v = Vec3Cross(s, u);
    const double cosT = std::cos(kTerminatorTheta), sinT = std::sin(kTerminatorTheta);

    if (FTerminatorList == 0)
        FTerminatorList = glGenLists(1);
    glNewList(FTerminatorList, GL_COMPILE);
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < kTerminatorPoints; ++k) {
        const double t = k * 2 * M_PI / kTerminatorPoints;
        const double ct = std::cos(t), st = std::sin(t);
        const double x = s.X * cosT + (u.X * ct + v.X * st) * sinT;
        const double y = s.Y * cosT + (u.Y * ct + v.Y * st) * sinT;
        const double z = s.Z * cosT + (u.Z * ct + v.Z * st) * sinT;
        glVertex3d(x * kTerminatorRadius, y * kTerminatorRadius, z * kTerminatorRadius);
    }
    glEnd();
    glEndList();
}

void TBaseWorldMapGL::DrawTerminator()
{
    const qint64 key = SunKey();
    if (FTerminatorList == 0 || key != FTerminatorKey) {
        double lat = 0, lon = 0;
        SunPosition(lat, lon);
        BuildTerminatorList(lat, lon);
        FTerminatorKey = key;
    }
    glDisable(GL_TEXTURE_2D);
    const bool blending = glIsEnabled(GL_BLEND);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    GLfloat lineWidth = 1;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    glLineWidth(2);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x00FF);
    const TColorRGBA c = ColorToRGBA(FNightTerminatorColor);
    glColor4f(c.R, c.G, c.B, 0.9f);
    glCallList(FTerminatorList);
    glDisable(GL_LINE_STIPPLE);
    glLineWidth(lineWidth);
    glDepthMask(GL_TRUE);
    if (!blending)
        glDisable(GL_BLEND);
}
