// The globe's surface and the night side: the shade and the terminator are
// read back from the drawn pixels around the sub-solar point, and the
// textured day globe and the night-shaded globe are compared with reference
// pictures.
#include "common/ImageCompare.h"
#include "MapWindow.h"

#include "foundation/UDateTime.h"
#include "globe/CtrlWorldMapUtils.h"
#include "globe/Textures.h"

#include <QFile>
#include <GL/gl.h>
#include <cmath>
#include <vector>

using testsupport::TMapWindow;

namespace {

constexpr TColor kWhite = 0xFFFFFFFF;
// NightShadeColor $240A05: red 5, green 10, blue 36.
constexpr int kShadeRed = 0x05;

double SolsticeNoon()
{
    double t = 0;
    EXPECT_TRUE(TryEncodeDateTime(2024, 6, 21, 12, 0, 0, 0, t));
    return t;
}

// The point at angular distance ADistance (degrees) from P along the initial
// bearing ABearing (degrees clockwise from north).
TLatLon Destination(const TLatLon& P, double ABearing, double ADistance)
{
    const double f1 = P.Latitude * kDegToRad, l1 = P.Longitude * kDegToRad;
    const double b = ABearing * kDegToRad, d = ADistance * kDegToRad;
    const double f2 = std::asin(std::sin(f1) * std::cos(d) + std::cos(f1) * std::sin(d) * std::cos(b));
    const double l2 =
        l1 + std::atan2(std::sin(b) * std::sin(d) * std::cos(f1), std::cos(d) - std::sin(f1) * std::sin(f2));
    return MakeLatLon(f2 / kDegToRad, NormalizeLon(l2 / kDegToRad));
}

// A plain white globe, so that the shade's opacity can be read back from a
// pixel: red = 255 (1 - alpha) + 5 alpha.
void WhiteGlobe(TMapWindow& AView)
{
    AView.Map->SetGlobeColorBackground(kWhite);
    AView.Map->SetMapTexture(mtcFlat);
    AView.Map->Initialize();
}

// The shade's opacity at a position of the frame; -1 when it is not in view.
double ShadeAlpha(TBaseWorldMapGL& AMap, const QImage& AFrame, const TLatLon& P)
{
    double x = 0, y = 0;
    if (!AMap.LatLonToClient(P.Latitude, P.Longitude, x, y))
        return -1;
    const QPoint px(int(std::lround(x)), int(std::lround(y)));
    if (!AFrame.valid(px))
        return -1;
    return (255.0 - qRed(AFrame.pixel(px))) / (255.0 - kShadeRed);
}

void AnswerTextures(TBaseWorldMapGL& AMap)
{
    AMap.OnNeedTexture = [](TBaseWorldMapGL&, TMapTextureCat AChoice, quint32& ATexture) {
        ATexture = LoadShippedEarthTexture(AChoice == mtcNight);
    };
}

bool ShippedTexturesPresent()
{
    return QFile::exists(ShippedEarthTexturePath(false)) && QFile::exists(ShippedEarthTexturePath(true));
}

} // namespace

TEST(NightShade, LitHemisphereIsCentredOnTheSubsolarPointAtTheSolstice)
{
    const double t = SolsticeNoon();
    double sunLat = 0, sunLon = 0;
    SubsolarPoint(t, sunLat, sunLon);
    EXPECT_NEAR(sunLat, 23.44, 0.1);
    EXPECT_NEAR(sunLon, 0, 1);
    // Where the shade should be centred, as the task states it: (23.4 N, 0).
    const TLatLon expected = MakeLatLon(23.44, 0);

    TMapWindow view(500, 500);
    WhiteGlobe(view);
    view.Map->SetNightTime(t);
    view.Map->SetNightShading(true);

    // Half the full shade (0.13) lies where the sun stands 4.567 degrees
    // below the horizon: the smooth step's middle between the twilight's
    // start (2.3) and end (-11.5), at 94.567 degrees from the sub-solar point.
    const double middle = 90 + std::asin(std::sin(2.3 * kDegToRad) -
                                         (std::sin(2.3 * kDegToRad) - std::sin(-11.5 * kDegToRad)) / 2) /
                                   -kDegToRad;
    EXPECT_NEAR(middle, 94.567, 0.001);
    int bearingsChecked = 0;
    for (double facing : {90.0, 270.0, 0.0}) {
        SCOPED_TRACE(facing);
        // Look at the terminator's side that faces this way.
        view.Map->SetCenter(Destination(expected, facing, middle));
        const QImage frame = view.Frame();
        for (double turn : {-40.0, -20.0, 0.0, 20.0, 40.0}) {
            const double bearing = facing + turn;
            // Both sides of the terminator: clear day, full night.
            EXPECT_NEAR(ShadeAlpha(*view.Map, frame, Destination(expected, bearing, 80)), 0, 0.01) << bearing;
            EXPECT_NEAR(ShadeAlpha(*view.Map, frame, Destination(expected, bearing, 88)), 0, 0.02) << bearing;
            EXPECT_NEAR(ShadeAlpha(*view.Map, frame, Destination(expected, bearing, 103)), 0.26, 0.02) << bearing;
            EXPECT_NEAR(ShadeAlpha(*view.Map, frame, Destination(expected, bearing, 115)), 0.26, 0.01) << bearing;
            // The shade's middle along this bearing: within a degree of where
            // a shade centred on (23.4 N, 0) has it.
            double crossing = -1;
            for (double d = 86; d <= 104 && crossing < 0; d += 0.1)
                if (ShadeAlpha(*view.Map, frame, Destination(expected, bearing, d)) >= 0.13)
                    crossing = d;
            EXPECT_NEAR(crossing, middle, 1.0) << "bearing " << bearing;
            ++bearingsChecked;
        }
    }
    EXPECT_EQ(bearingsChecked, 15);
    EXPECT_EQ(view.Map->NightListKey(), qint64(std::nearbyint(t * 1440)));
}

TEST(NightShade, TerminatorLineRunsAroundTheSubsolarPoint)
{
    const double t = SolsticeNoon();
    TMapWindow view(500, 500);
    WhiteGlobe(view);
    view.Map->SetNightTime(t);
    view.Map->SetNightTerminator(true);
    double sunLat = 0, sunLon = 0;
    view.Map->SunPosition(sunLat, sunLon);
    const TLatLon sun = MakeLatLon(sunLat, sunLon);
    view.Map->SetCenter(Destination(sun, 90, 90));
    const QImage frame = view.Frame();

    // Its colour $4DB7FF at 0.9 over white: (255, 190, 95).
    const QRgb line = qRgb(255, 190, 95);
    auto hits = [&](double ADistance) {
        int n = 0, seen = 0;
        for (double bearing = 50; bearing <= 130; bearing += 1) {
            const TLatLon p = Destination(sun, bearing, ADistance);
            double x = 0, y = 0;
            if (!view.Map->LatLonToClient(p.Latitude, p.Longitude, x, y))
                continue;
            ++seen;
            bool hit = false;
            for (int dy = -1; dy <= 1 && !hit; ++dy)
                for (int dx = -1; dx <= 1 && !hit; ++dx) {
                    const QPoint px(int(std::lround(x)) + dx, int(std::lround(y)) + dy);
                    const QRgb c = frame.valid(px) ? frame.pixel(px) : 0;
                    hit = std::abs(qGreen(c) - qGreen(line)) <= 30 && std::abs(qBlue(c) - qBlue(line)) <= 30;
                }
            n += hit ? 1 : 0;
        }
        EXPECT_GT(seen, 60);
        return n;
    };
    // The dashed line (8 pixels drawn, 8 left out) at 90.27 degrees from the
    // sun; nothing of it 3 degrees to either side.
    EXPECT_GE(hits(90.26656), 30);
    EXPECT_EQ(hits(87), 0);
    EXPECT_EQ(hits(93.5), 0);
    EXPECT_EQ(view.Map->TerminatorKey(), view.Map->SunKey());
}

TEST(NightShade, PropertiesAndTheRebuildKey)
{
    TMapWindow view(300, 300);
    TBaseWorldMapGL& m = *view.Map;
    const double t = SolsticeNoon();
    m.SetNightTime(t);
    // Less than a minute later changes nothing.
    m.SetNightTime(t + 30.0 / 86400);
    EXPECT_EQ(m.NightTime(), t);
    m.SetNightTime(t + 61.0 / 86400);
    EXPECT_EQ(m.NightTime(), t + 61.0 / 86400);

    m.SetNightShadeOpacity(1.7f);
    EXPECT_EQ(m.NightShadeOpacity(), 1.0f);
    m.SetNightShadeOpacity(-0.2f);
    EXPECT_EQ(m.NightShadeOpacity(), 0.0f);
    m.SetNightTwilightStart(120);
    EXPECT_EQ(m.NightTwilightStart(), 90);
    m.SetNightTwilightEnd(-95);
    EXPECT_EQ(m.NightTwilightEnd(), -90);
    m.SetNightShadeOpacity(0.26f);
    m.SetNightTwilightStart(2.3);
    m.SetNightTwilightEnd(-11.5);

    // Drawn once, the shade is kept for its key; a change of look forces a
    // rebuild.
    m.SetNightShading(true);
    view.Frame();
    const qint64 key = m.SunKey();
    EXPECT_EQ(m.NightListKey(), key);
    m.SetNightShadeColor(0x102030);
    EXPECT_EQ(m.NightListKey(), -1);
    view.Frame();
    EXPECT_EQ(m.NightListKey(), key);

    // A sun held by a turn of the globe keys on its quarter degree.
    m.SetFreeRotation(true);
    m.TurnGlobe(10);
    const qint64 fixedKey = m.SunKey();
    EXPECT_LT(fixedKey, 0);
    view.Frame();
    EXPECT_EQ(m.NightListKey(), fixedKey);
    m.ReleaseSun();
    EXPECT_EQ(m.SunKey(), key);

    // Twilight start equal to its end: a sharp edge, still drawn.
    m.SetNightShadeColor(0x240A05);
    m.SetNightTwilightStart(0);
    m.SetNightTwilightEnd(0);
    WhiteGlobe(view);
    double sunLat = 0, sunLon = 0;
    m.SunPosition(sunLat, sunLon);
    m.SetCenter(Destination(MakeLatLon(sunLat, sunLon), 90, 90));
    const QImage frame = view.Frame();
    EXPECT_NEAR(ShadeAlpha(m, frame, Destination(MakeLatLon(sunLat, sunLon), 90, 85)), 0, 0.01);
    EXPECT_NEAR(ShadeAlpha(m, frame, Destination(MakeLatLon(sunLat, sunLon), 90, 95)), 0.26, 0.01);
}

TEST(GlobeSurface, TexturedDayGlobeMatchesReference)
{
    if (!ShippedTexturesPresent())
        GTEST_SKIP() << "the shipped earth pictures are missing (the build lays them out from xplanet-images)";
    TMapWindow view(400, 400);
    AnswerTextures(*view.Map);
    view.Map->ResetSurfaceTextures();
    const QImage image = view.Frame();
    EXPECT_NE(view.Map->DayTex, 0u);
    EXPECT_TRUE(testsupport::MatchesReference(image, QStringLiteral("globe-day-43-88"), 400, 24));
    // The Tibetan plateau at the centre is land, not the sea's blue.
    const QRgb centre = image.pixel(200, 200);
    EXPECT_GT(qRed(centre), qBlue(centre));
}

TEST(GlobeSurface, NightShadedGlobeMatchesReference)
{
    if (!ShippedTexturesPresent())
        GTEST_SKIP() << "the shipped earth pictures are missing (the build lays them out from xplanet-images)";
    TMapWindow view(400, 400);
    AnswerTextures(*view.Map);
    view.Map->ResetSurfaceTextures();
    view.Map->SetCenter({20, 60});
    view.Map->SetNightTime(SolsticeNoon());
    view.Map->SetNightShading(true);
    view.Map->SetNightTerminator(true);
    const QImage image = view.Frame();
    EXPECT_TRUE(testsupport::MatchesReference(image, QStringLiteral("globe-day-night-shade"), 400, 24));

    // The night lights on the night texture.
    view.Map->SetMapTexture(mtcNight);
    view.Map->SetNightShading(false);
    view.Map->SetNightTerminator(false);
    view.Map->SetCenter({40, -90});
    const QImage night = view.Frame();
    EXPECT_NE(view.Map->NightTex, 0u);
    EXPECT_TRUE(testsupport::MatchesReference(night, QStringLiteral("globe-night-40-w90"), 400, 24));
}

TEST(GlobeSurface, FrameLeftUnclearedUnderACoveringSphereIsTheClearedPicture)
{
    // Each view twice, cleared and left uncleared, each time over a stale
    // frame of another look (a red background, no surface, a red dot above
    // the centre, nearer than the surface), so that a pixel the sphere
    // missed, or a depth it did not write, would show. In the frames
    // compared the dot lies 5 % below the surface and must stay hidden by
    // the sphere's depth.
    struct TCoverView
    {
        const char* Name;
        int Width, Height, Zoom;
        TLatLon Centre;
        TLatLon Tilt;
        bool Covers;
    };
    const TCoverView views[] = {
        {"whole globe", 400, 400, 0, {20, 60}, {0, 0}, false},
        {"limb just inside the corners", 400, 292, 1, {20, 60}, {0, 0}, true},
        {"limb just short of the corners", 400, 294, 1, {20, 60}, {0, 0}, false},
        {"corners off the disc", 400, 320, 1, {-62, 170}, {0, 0}, false},
        {"Europe", 400, 300, 8, {50, 10}, {0, 0}, true},
        {"deep over New York", 300, 200, 35, {40.71, -74}, {0, 0}, true},
        {"deep in the twilight, tilted", 300, 200, 25, {62.06, 180}, {50, 20}, true},
    };
    int covered = 0, compared = 0;
    for (const TCoverView& v : views) {
        TMapWindow view(v.Width, v.Height);
        TBaseWorldMapGL& m = *view.Map;
        AnswerTextures(m);
        m.SetNightTime(SolsticeNoon());
        m.SetNightShading(true);
        const TLatLon centre = v.Centre;
        double dotRadius = 0.95;
        m.OnDrawMap = [&](TBaseWorldMapGL&) {
            glDisable(GL_TEXTURE_2D);
            glPointSize(9);
            glColor4f(1, 0, 0, 1);
            glBegin(GL_POINTS);
            glVertex3d(SphereX(centre.Latitude, centre.Longitude, dotRadius),
                       SphereY(centre.Latitude, centre.Longitude, dotRadius),
                       SphereZ(centre.Latitude, centre.Longitude, dotRadius));
            glEnd();
            glPointSize(1);
        };
        const auto stale = [&] {
            m.SetColor(0xFF0000FF);
            m.SetOptions(TMapCtrlOptions{moShowCountries});
            dotRadius = 1.05;
            view.Frame();
            dotRadius = 0.95;
            m.SetColor(0xFF331111);
            m.SetOptions(testsupport::kGlobeOnly);
        };
        for (TMapTextureCat texture : {mtcGradient, mtcFlat, mtcDay}) {
            if (texture == mtcDay && !ShippedTexturesPresent())
                continue;
            SCOPED_TRACE(testing::Message() << v.Name << ", texture " << int(texture));
            m.SetMapTexture(texture);
            m.SetMapTilt(v.Tilt);
            m.SetZoom(v.Zoom);
            m.SetCenter(v.Centre);
            EXPECT_EQ(m.SurfaceCoversClient(), v.Covers);
            stale();
            m.SetSkipCoveredClear(false);
            const QImage cleared = view.Frame();
            stale();
            m.SetSkipCoveredClear(true);
            const QImage skipped = view.Frame();
            int maxDelta = 0;
            EXPECT_EQ(testsupport::CountDifferingPixels(skipped, cleared, 0, &maxDelta), 0)
                << "max delta " << maxDelta;
            const QRgb middle = skipped.pixel(v.Width / 2, v.Height / 2);
            EXPECT_FALSE(qRed(middle) > 200 && qGreen(middle) < 50) << "the dot under the surface shows";
            ++compared;
        }
        covered += v.Covers ? 1 : 0;
        // Without the surface nothing covers the client area.
        m.SetOptions(TMapCtrlOptions{moShowCountries});
        EXPECT_FALSE(m.SurfaceCoversClient());
    }
    EXPECT_EQ(covered, 4);
    EXPECT_GE(compared, 14);
}

TEST(EditOverlay, DrawnInClientPixelsOverTheMapWithTheStateRestored)
{
    TMapWindow view(400, 200); // the globe's disc is 400 pixels across
    GLint depthPrior = 0, depthInside = 0, depthAfter = 0;
    GLfloat widthPrior = 0, widthAfter = 0;
    view.Map->OnAfterDrawMap = [&](TBaseWorldMapGL&) {
        glGetIntegerv(GL_DEPTH_FUNC, &depthPrior);
        glGetFloatv(GL_LINE_WIDTH, &widthPrior);
    };
    view.Map->OnDrawEditOverlay = [&](TBaseWorldMapGL&) {
        glGetIntegerv(GL_DEPTH_FUNC, &depthInside);
        glLineWidth(5);
        // Half-transparent red squares, y down: one in the corner off the
        // globe, one over its middle.
        glColor4f(1, 0, 0, 0.5f);
        glBegin(GL_QUADS);
        for (const QPoint& p : {QPoint(2, 2), QPoint(14, 2), QPoint(14, 14), QPoint(2, 14), QPoint(190, 90),
                                QPoint(210, 90), QPoint(210, 110), QPoint(190, 110)})
            glVertex3d(p.x(), p.y(), 0.5);
        glEnd();
    };
    const QImage image = view.Frame();
    EXPECT_EQ(depthInside, GL_ALWAYS);
    // Blended over the background and over the globe.
    const QRgb corner = image.pixel(8, 8), middle = image.pixel(200, 100);
    EXPECT_NEAR(qRed(corner), (255 + 0x11) / 2, 3);
    EXPECT_NEAR(qBlue(corner), 0x33 / 2, 3);
    EXPECT_NEAR(qRed(middle), (255 + 0x99) / 2, 3);
    EXPECT_NEAR(qGreen(middle), 0x99 / 2, 3);
    // Beside the squares the map is as it was.
    EXPECT_EQ(image.pixel(20, 8), qRgb(0x11, 0x11, 0x33));
    EXPECT_LE(std::abs(qRed(image.pixel(220, 100)) - 0x99), 2);
    // What the overlay changed did not stay.
    view.Map->makeCurrent();
    glGetIntegerv(GL_DEPTH_FUNC, &depthAfter);
    glGetFloatv(GL_LINE_WIDTH, &widthAfter);
    const bool culling = glIsEnabled(GL_CULL_FACE);
    view.Map->doneCurrent();
    EXPECT_EQ(depthAfter, depthPrior);
    EXPECT_EQ(widthAfter, widthPrior);
    EXPECT_TRUE(culling);
}
