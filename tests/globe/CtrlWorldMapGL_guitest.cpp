/*
 * Draws the globe control offscreen or in a small test window and checks pictures, events and
 * camera state against what the public calls should give. Most drawing tests hand layers to a map
 * held by a view, set the camera, take a frame as an image and look for a colour at the pixel
 * where LatLonToClient puts a known place. The camera and scale tests use a bare map with no
 * window, since that state needs no GL context. Handlers, sinks, environment variables and the
 * default locale that outlive one map are put back at the end of the test that set them.
 */
#include "globe/CtrlWorldMapGL.h"

#include "common/ImageCompare.h"
#include "MapWindow.h"
#include "common/TestSupport.h"
#include "components/UDebugWatch.h"
#include "foundation/ULogger.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

constexpr QRgb kBackground = qRgb(0x11, 0x11, 0x33); // Color $FF331111
constexpr QRgb kGlobeGrey = qRgb(0x99, 0x99, 0x99);  // GlobeColorBackground, untextured
constexpr QRgb kCoastRed = qRgb(0xFF, 0, 0);
// A TColor keeps red in its lowest byte and alpha in its highest, so 0xFF0000FF is opaque red, the
// same colour as kCoastRed in QRgb order.
constexpr TColor kRed = 0xFF0000FF;

// The map as the main window holds it: a child filling a window, with only
// the globe itself (what later parts of the map add, cross-hairs and grid,
// stays out of these pictures).
using TGlobeView = testsupport::TMapWindowOf<TWorldMapGL>;

// The largest difference in one channel, not a sum, and alpha is left out. For kGlobeGrey against
// kBackground the differences are 136, 136 and 102, so the result is 136, far above the tolerances
// used here.
int ChannelDelta(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Whether a pixel near (x, y) has the colour.
bool ColorNear(const QImage& AImage, double AX, double AY, QRgb AColor, int ATolerance = 40, int ARadius = 2)
{
    // The position is rounded to a pixel and a square around it is searched: radius 2 looks at 5
    // by 5 pixels, radius 0 at just the one. The slack allows for antialiasing and rounding in
    // where a line lands.
    const int cx = int(std::lround(AX)), cy = int(std::lround(AY));
    for (int y = cy - ARadius; y <= cy + ARadius; ++y)
        for (int x = cx - ARadius; x <= cx + ARadius; ++x)
            if (AImage.valid(x, y) && ChannelDelta(AImage.pixel(x, y), AColor) <= ATolerance)
                return true;
    // Pixels outside the image are skipped, so a position wholly off the picture gives false
    // whatever the colour.
    return false;
}

// A cross of two 4-degree lines around each point, with (0, 0) separating
// the lines.
std::vector<TLatLon> Crosses(const std::vector<TLatLon>& APoints)
{
    // Each point gives six nodes. The separator after the second arm keeps it from being joined to
    // the next point's cross. An arm must not end at (0, 0) itself, as with a point at (2, 0),
    // because that end would be read as a separator.
    std::vector<TLatLon> nodes;
    for (const TLatLon& p : APoints) {
        nodes.push_back({p.Latitude - 2, p.Longitude});
        nodes.push_back({p.Latitude + 2, p.Longitude});
        nodes.push_back({0, 0});
        nodes.push_back({p.Latitude, p.Longitude - 2});
        nodes.push_back({p.Latitude, p.Longitude + 2});
        nodes.push_back({0, 0});
    }
    return nodes;
}

} // namespace

TEST(MapControl, GlobeAtHomeMatchesReference)
{
    TGlobeView view;
    // A frame of coastline around the home position, and one meridian.
    const std::vector<TLatLon> frame{{30, 70}, {30, 105}, {55, 105}, {55, 70}, {30, 70}, {0, 0}, {10, 88}, {70, 88}};
    // The zoom range -25 to 100 covers all zooms the control allows, so the set shows at the home
    // zoom without further setup. The nodes make two lines, split by the (0, 0) before the
    // meridian.
    ASSERT_TRUE(view.Map->AddCoastSet(frame.data(), int(frame.size()), 2, -25, 100, 0xFF00FFFF, 0xFF0000FF,
                                      QStringLiteral("test coast")));
    const QImage image = view.Frame();
    ASSERT_EQ(image.size(), QSize(400, 400));
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    EXPECT_TRUE(testsupport::MatchesReference(image, QStringLiteral("globe-43-88"), 40, 24));
    // A set's credit text is reported for the frame that drew it, so this also shows that the set
    // was not skipped.
    EXPECT_EQ(view.Map->FrameCredits(), QStringList{QStringLiteral("test coast")});
}

TEST(MapControl, GradientGlobeAtTheAntimeridianMatchesReference)
{
    TGlobeView view(480, 360);
    view.Map->SetCenter({0, 180});
    view.Map->SetMapTexture(mtcGradient);
    const QImage image = view.Frame();
    ASSERT_EQ(image.size(), QSize(480, 360));
    EXPECT_TRUE(testsupport::MatchesReference(image, QStringLiteral("globe-0-180-gradient"), 40, 24));
    // The globe fills the larger side: its rim touches the left and right edges.
    EXPECT_TRUE(ColorNear(image, 2, 180, kBackground, 10, 0) == false);
    // At 480 by 360 the globe is 480 across, so it is cut off above and below but still leaves the
    // corners free.
    EXPECT_TRUE(ColorNear(image, 2, 2, kBackground, 10, 0));
}

TEST(MapControl, DrawnWhereTheCameraProjects)
{
    const std::vector<TLatLon> points{{43, 88}, {20, 60}, {60, 120}, {-10, 95}, {35, 40}};
    struct Case
    {
        const char* name;
        std::function<void(TBaseWorldMapGL&)> set;
    } cases[] = {
        {"home", [](TBaseWorldMapGL&) {}},
        {"zoomed", [](TBaseWorldMapGL& m) { m.SetZoom(2); }},
        {"tilted", [](TBaseWorldMapGL& m) { m.SetMapTilt({20, -25}); }},
        {"north down", [](TBaseWorldMapGL& m) { m.SetNorthDown(true); }},
        {"free rotation",
         [](TBaseWorldMapGL& m) {
             // The orbit step starts from a view that is already tilted, so drawing and projection
             // must agree on the combined turn and not just on one of them.
             m.SetMapTilt({10, 10});
             m.SetFreeRotation(true);
             m.OrbitStep(5, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGlobeView view(360, 300);
        const std::vector<TLatLon> nodes = Crosses(points);
        // The set is added before the camera is moved. Its range takes in zoom 2 of the second
        // case, so one set of nodes serves all the cases.
        view.Map->AddCoastSet(nodes.data(), int(nodes.size()), 3, -25, 100, kRed, kRed, QString());
        c.set(*view.Map);
        const QImage image = view.Frame();
        for (const TLatLon& p : points) {
            double x = 0, y = 0;
            // The projection tells by its result whether the point can be seen. Points it refuses,
            // or that fall outside the 360 by 300 picture, have no pixel to check in this case.
            if (!view.Map->LatLonToClient(p.Latitude, p.Longitude, x, y) || !image.rect().contains(int(x), int(y)))
                continue;
            EXPECT_TRUE(ColorNear(image, x, y, kCoastRed)) << p.Latitude << "," << p.Longitude << " at " << x << ","
                                                           << y;
            // Beside the cross's arms the globe shows through.
            double ox = 0, oy = 0;
            // The arms run 2 degrees along the meridian and the parallel, so 1.5 degrees off in
            // both directions lies in the open corner between them.
            view.Map->LatLonToClient(p.Latitude + 1.5, p.Longitude + 1.5, ox, oy);
            // Near the rim the globe is foreshortened and this offset may shrink to a few pixels,
            // where the 3 pixel wide arms would cover it. Such points are not checked.
            if (std::hypot(ox - x, oy - y) > 4) {
                EXPECT_FALSE(ColorNear(image, ox, oy, kCoastRed, 40, 0)) << p.Latitude << "," << p.Longitude;
            }
        }
    }
}

TEST(MapControl, CoastSetZoomRangesAndHiding)
{
    TGlobeView view(300, 300);
    const std::vector<TLatLon> line{{43, 80}, {43, 96}};
    view.Map->AddCoastSet(line.data(), 2, 3, 2, 3, kRed, kRed, QStringLiteral("two to three"));
    // Both ends of the range 2 to 3 count as inside, while 1 and 4 are outside. The hidden value
    // is the index of a set: 0 hides the one added here, 1 names no set of this map and -1 hides
    // none. The last case turns off the coastline option at a zoom that would otherwise draw.
    struct Case
    {
        int zoom;
        int hidden;
        bool coastOption;
        bool drawn;
    } cases[] = {{0, -1, true, false}, {1, -1, true, false}, {2, -1, true, true}, {3, -1, true, true},
                 {4, -1, true, false}, {2, 0, true, false},  {3, 1, true, true},  {2, -1, false, false}};
    for (const Case& c : cases) {
        view.Map->SetZoom(c.zoom);
        view.Map->SetHiddenCoastSet(c.hidden);
        view.Map->SetOptions(c.coastOption ? TMapCtrlOptions{moShowCoastlines, moShowSurface}
                                           : TMapCtrlOptions{moShowSurface});
        // The line runs along parallel 43 from 80 to 96, so longitude 88 at the centre of the view
        // is the middle of it.
        view.Map->SetCenter({43, 88});
        const QImage image = view.Frame();
        double x = 0, y = 0;
        view.Map->LatLonToClient(43, 88, x, y);
        EXPECT_EQ(ColorNear(image, x, y, kCoastRed), c.drawn) << "zoom " << c.zoom << " hidden " << c.hidden;
        // The credit must come and go with the drawing: a set that is out of range, hidden or
        // switched off is not credited.
        EXPECT_EQ(view.Map->FrameCredits().contains(QStringLiteral("two to three")), c.drawn) << c.zoom;
    }
}

TEST(MapControl, SixtyFiveCoastSetsAreRefused)
{
    TGlobeView view(200, 200);
    const std::vector<TLatLon> line{{43, 80}, {43, 96}};
    // These sets fill all 64 places but are limited to zoom 50, so none of them shows at zoom 0.
    // Red in the picture could then come from the refused set alone, whose range covers all zooms.
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(view.Map->AddCoastSet(line.data(), 2, 1, 50, 50, kRed, kRed, QString())) << i;
    EXPECT_FALSE(view.Map->AddCoastSet(line.data(), 2, 1, -25, 100, kRed, kRed, QString()));
    EXPECT_EQ(view.Map->CoastSetCount(), 64);
    // The refused set changed nothing: no set is drawn at zoom 0.
    double x = 0, y = 0;
    view.Map->LatLonToClient(43, 88, x, y);
    EXPECT_FALSE(ColorNear(view.Frame(), x, y, kCoastRed));

    // After clearing, the next set is list 10000 again.
    view.Map->ClearCoastSets();
    EXPECT_EQ(view.Map->CoastSetCount(), 0);
    ASSERT_TRUE(view.Map->AddCoastSet(line.data(), 2, 3, -25, 100, kRed, kRed, QString()));
    // glIsList asks the context that is current on this thread, so the map's own must be made
    // current first.
    view.Map->makeCurrent();
    // Lists are numbered from 10000 in the order of the sets. That 10001 is gone shows that
    // clearing deleted the lists of the earlier 64 sets and did not just reset the count.
    EXPECT_TRUE(glIsList(10000));
    EXPECT_FALSE(glIsList(10001));
    view.Map->doneCurrent();
    // x and y from before still hold, because nothing has moved the camera since.
    EXPECT_TRUE(ColorNear(view.Frame(), x, y, kCoastRed));
}

TEST(MapControl, VectorLayersSplitAtZeroNodes)
{
    TGlobeView view(400, 400);
    view.Map->SetZoom(10);
    view.Map->SetCenter({2.5, 2.5});
    // The separator leaves two pieces, from 1 to 2 degrees and from 3 to 4. If it were ignored, a
    // line would cross the gap at (2.5, 2.5), which is also the centre of the view.
    const std::vector<TLatLon> nodes{{1, 1}, {2, 2}, {0, 0}, {3, 3}, {4, 4}};
    // List 54 holds the country borders.
    view.Map->AddVectorLayer(54, nodes.data(), int(nodes.size()), 3, kRed, kRed);
    const QImage image = view.Frame();
    auto at = [&](double lat, double lon) {
        double x = 0, y = 0;
        view.Map->LatLonToClient(lat, lon, x, y);
        return ColorNear(image, x, y, kCoastRed);
    };
    EXPECT_TRUE(at(1.5, 1.5));
    EXPECT_TRUE(at(3.5, 3.5));
    EXPECT_FALSE(at(2.5, 2.5));
    // Country borders wait for zoom factor 1 and their option.
    view.Map->SetOptions({moShowCoastlines, moShowSurface});
    double x = 0, y = 0;
    view.Map->LatLonToClient(1.5, 1.5, x, y);
    EXPECT_FALSE(ColorNear(view.Frame(), x, y, kCoastRed));
    // A layer of nothing but separators compiles an empty list.
    const std::vector<TLatLon> empty{{0, 0}, {0, 0}};
    // Adding to list 54 again replaces what it held. The country option is switched back on before
    // the next frame, so the missing red comes from the emptied list and not from the option.
    view.Map->AddVectorLayer(54, empty.data(), 2, 3, kRed, kRed);
    view.Map->SetOptions({moShowCountries, moShowCoastlines, moShowSurface});
    EXPECT_FALSE(ColorNear(view.Frame(), x, y, kCoastRed));
}

TEST(MapControl, VectorLayerHandedInBeforeTheContext)
{
    QWidget window;
    window.resize(300, 300);
    // The map is set up by hand so that it gets its coast set before the window is shown and a
    // context exists. The window is its parent and deletes it.
    auto* map = new TWorldMapGL(&window);
    map->setGeometry(0, 0, 300, 300);
    const std::vector<TLatLon> line{{43, 80}, {43, 96}};
    // The set is accepted without a context and kept until there is one: the frame at the end must
    // show it although it is never added again.
    EXPECT_TRUE(map->AddCoastSet(line.data(), 2, 3, -25, 100, kRed, kRed, QString()));
    QImage untouched(1, 1, QImage::Format_RGB888);
    map->CopyFrameToBitmap(untouched); // no context yet: left as it was
    EXPECT_EQ(untouched.size(), QSize(1, 1));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Being exposed does not yet mean that GL is ready, so this waits up to 100 times 20 ms,
    // handling events meanwhile. If the context never comes, the picture check below fails.
    for (int i = 0; i < 100 && !map->IsOpenGLReady(); ++i)
        QTest::qWait(20);
    QImage image;
    map->CopyFrameToBitmap(image);
    double x = 0, y = 0;
    map->LatLonToClient(43, 88, x, y);
    EXPECT_TRUE(ColorNear(image, x, y, kCoastRed));
}

TEST(MapControl, GLErrorInsidePaintingIsReportedAndTheNextFrameDraws)
{
    TGlobeView view(200, 200);
    std::vector<std::string> caught;
    // The handler is static and so shared by all maps. It refers to the local vector, which is why
    // it must be taken off again before this test returns.
    TBaseWorldMapGL::SetExceptionHandler([&](const std::exception& e) { caught.push_back(e.what()); });
    bool provoke = true;
    view.Map->OnDrawMap = [&](TBaseWorldMapGL&) {
        if (provoke)
            glEnable(0x7FFF); // not a capability: GL_INVALID_ENUM
    };
    // The bad call in OnDrawMap only sets GL's error flag. The control finds it when it checks
    // after drawing the scene, which is the stage named in the message, and passes the exception
    // to the handler instead of letting it leave the paint.
    view.PaintNow();
    ASSERT_FALSE(caught.empty());
    EXPECT_EQ(caught.front(), "Error #1280 (0x500) in after DrawScene: \rinvalid enumerant");

    // The draw handler stays in place but no longer raises the error, so an empty list after the
    // next frame shows that nothing of the first failure was left behind.
    provoke = false;
    caught.clear();
    const QImage image = view.Frame();
    EXPECT_TRUE(caught.empty());
    EXPECT_TRUE(ColorNear(image, 100, 100, kGlobeGrey, 10, 0));
    TBaseWorldMapGL::SetExceptionHandler(nullptr);
}

TEST(MapControl, GLErrorGoesToTheLog)
{
    const QString data = testsupport::TempFolder();
    // The variable has to be set before the error is raised and stay set until the name of the log
    // has been asked for, so that writing and reading use the same temporary folder.
    qputenv("XDG_DATA_HOME", data.toUtf8());
    TGlobeView view(200, 200);
    view.Map->OnDrawMap = [](TBaseWorldMapGL&) { glEnable(0x7FFF); };
    view.PaintNow();
    // Taken off before the log is read, so that a later paint of this view does not raise the
    // error once more.
    view.Map->OnDrawMap = nullptr;
    QFile log(LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << LogFileName().toStdString();
    const QString text = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral(
        "*** UNHANDLED EXCEPTION: EOpenGLError with message: Error #1280 (0x500) in after DrawScene: \rinvalid enumerant")))
        << text.toStdString();
    qunsetenv("XDG_DATA_HOME");
}

TEST(MapControl, AResizeDrawsOneFrameThroughTheEventLoop)
{
    TGlobeView view(300, 300);
    // One paint and a short wait let the repaints left from showing the window run out. Otherwise
    // they would be counted as frames of the resize below.
    view.PaintNow();
    QTest::qWait(50);
    const quint64 before = view.Map->FramesDrawn();
    ASSERT_GT(before, 0u);

    // The resizes of one layout pass draw nothing at once; one frame follows.
    view.Map->resize(260, 240);
    view.Map->resize(240, 220);
    view.Map->resize(220, 200);
    EXPECT_EQ(view.Map->FramesDrawn(), before);
    for (int i = 0; i < 100 && view.Map->FramesDrawn() == before; ++i)
        QTest::qWait(20);
    // The loop above stops at the first new frame. This extra wait gives a second, unwanted one
    // time to appear before the count is compared.
    QTest::qWait(100);
    EXPECT_EQ(view.Map->FramesDrawn(), before + 1);
    // That frame is of the last size and shows the globe in the middle.
    const QImage frame = view.Frame();
    // The frame is measured in device pixels and the widget in logical ones: at a ratio of 2 the
    // picture is 440 by 400.
    ASSERT_EQ(frame.size(), QSize(220, 200) * view.Map->devicePixelRatio());
    EXPECT_NE(frame.pixel(frame.width() / 2, frame.height() / 2), frame.pixel(1, 1));

    // While painting waits a resize draws nothing: the new framebuffer shows
    // the background colour, not what its memory held. The end of the wait
    // draws one frame.
    const quint64 held = view.Map->FramesDrawn();
    view.Map->BeginUpdate();
    view.Map->resize(300, 280);
    QTest::qWait(100);
    EXPECT_EQ(view.Map->FramesDrawn(), held);
    const QImage blank = view.Map->grabFramebuffer();
    ASSERT_FALSE(blank.isNull());
    const TColor color = view.Map->Color();
    // The bytes are taken apart because TColor and QRgb order them differently: 0xFF331111 gives
    // red 0x11, green 0x11 and blue 0x33.
    const QRgb background = qRgb(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
    EXPECT_LE(ChannelDelta(blank.pixel(blank.width() / 2, blank.height() / 2), background), 2);
    EXPECT_LE(ChannelDelta(blank.pixel(1, 1), background), 2);
    view.Map->EndUpdate();
    for (int i = 0; i < 100 && view.Map->FramesDrawn() == held; ++i)
        QTest::qWait(20);
    EXPECT_EQ(view.Map->FramesDrawn(), held + 1);
}

TEST(MapControl, PaintWaitsWhileUpdating)
{
    TGlobeView view(200, 200);
    int frames = 0;
    view.Map->OnBeforeDrawMap = [&](TBaseWorldMapGL&) { ++frames; };
    view.PaintNow();
    ASSERT_GT(frames, 0);
    const quint32 tick = view.Map->Tick();
    const int fps = view.Map->FPS();

    frames = 0;
    // The calls nest, so painting resumes after two EndUpdate calls, not after the first. The
    // change of centre in between would normally bring a repaint.
    view.Map->BeginUpdate();
    view.Map->BeginUpdate();
    view.Map->SetCenter({0, 0});
    view.PaintNow();
    EXPECT_EQ(frames, 0);
    // A paint that is held back must leave the frame clock alone as well, or the frame rate would
    // count frames nobody saw.
    EXPECT_EQ(view.Map->Tick(), tick);
    EXPECT_EQ(view.Map->FPS(), fps);
    view.Map->EndUpdate();
    view.PaintNow();
    EXPECT_EQ(frames, 0);
    // A frame copy draws even now.
    view.Frame();
    EXPECT_EQ(frames, 1);
    view.Map->EndUpdate();
    EXPECT_EQ(view.Map->UpdateCount(), 0);
    // The count already stands at 1 from the frame copy, so more than 1 means that this paint
    // drew.
    view.PaintNow();
    EXPECT_GT(frames, 1);
    // EndUpdate at 0 stays at 0 and still asks for a repaint.
    frames = 0;
    view.Map->EndUpdate();
    EXPECT_EQ(view.Map->UpdateCount(), 0);
    // The repaint is asked for and not done at once, so the event loop has to run before a frame
    // can be counted.
    QApplication::processEvents();
    QTest::qWait(50);
    EXPECT_GT(frames, 0);
}

TEST(MapControl, DrawingEventsInOrder)
{
    TGlobeView view(200, 200);
    std::vector<std::string> order;
    view.Map->OnBeforeDrawMap = [&](TBaseWorldMapGL&) { order.push_back("before"); };
    view.Map->OnDrawCoastEdit = [&](TBaseWorldMapGL&) { order.push_back("coast edit"); };
    view.Map->OnDrawMap = [&](TBaseWorldMapGL&) { order.push_back("draw"); };
    view.Map->OnAfterDrawMap = [&](TBaseWorldMapGL&) { order.push_back("after"); };
    view.Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"before", "coast edit", "draw", "after"}));

    // Without coastlines there is no coast editing either.
    order.clear();
    view.Map->SetOptions({moShowSurface});
    // This handler agrees to all parts, so the coast editing event can be missing only because the
    // coastline option is off.
    view.Map->OnPartDrawn = [](TBaseWorldMapGL&, TMapPart) { return true; };
    view.Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"before", "draw", "after"}));
}

TEST(MapControl, SurfaceTextureIsAskedForOnce)
{
    TGlobeView view(200, 200);
    std::vector<TMapTextureCat> asked;
    view.Map->OnNeedTexture = [&](TBaseWorldMapGL&, TMapTextureCat c, quint32& tex) {
        asked.push_back(c);
        // An answer of 0 is remembered like any other: the second frame of each category must not
        // ask again.
        tex = 0; // none to give
    };
    // The first frames (while the window came up) asked nobody; ask again.
    view.Map->ResetSurfaceTextures();
    view.Frame();
    view.Frame();
    view.Map->SetMapTexture(mtcNight);
    view.Frame();
    view.Frame();
    EXPECT_EQ(asked, (std::vector<TMapTextureCat>{mtcDay, mtcNight}));
    // Untextured, the sphere shows its background colour.
    EXPECT_TRUE(ColorNear(view.Frame(), 100, 100, kGlobeGrey, 10, 0));
    view.Map->ResetSurfaceTextures();
    view.Frame();
    // The reset forgets the answers, but the next frame asks just for the category in use, which
    // makes 3 requests and not 4.
    EXPECT_EQ(asked.size(), 3u);
}

TEST(MapControl, NorthArrowWhenTheViewMayTurn)
{
    TGlobeView view(400, 400);
    int cx = 0, cy = 0, r = 0;
    // The result says whether the arrow is shown, but the circle is filled in either way. The
    // checks below rely on that to know where no arrow may be.
    EXPECT_FALSE(view.Map->NorthArrowCircle(cx, cy, r));
    view.Frame();
    const int ppi = view.Map->logicalDpiY();
    // Sizes are given for 96 dots per inch and scaled to the screen. At 96 the radius is 32 and
    // the centre lies at 400 - 10 - 32 = 358.
    EXPECT_EQ(r, int(std::lround(32.0 * ppi / 96)));
    EXPECT_EQ(cx, 400 - int(std::lround(10.0 * ppi / 96)) - r);
    EXPECT_FALSE(ColorNear(view.Frame(), cx, cy - r / 4.0, qRgb(219, 31, 31), 40, 1));

    view.Map->SetFreeRotation(true);
    EXPECT_TRUE(view.Map->NorthArrowCircle(cx, cy, r));
    QImage image = view.Frame();
    // North up: the red half of the needle above the centre, the white below.
    EXPECT_TRUE(ColorNear(image, cx, cy - r / 4.0, qRgb(219, 31, 31), 40, 1));
    EXPECT_TRUE(ColorNear(image, cx, cy + r / 4.0, qRgb(247, 247, 247), 40, 1));

    // North down is enough to show the arrow without free rotation, and the needle turns with the
    // map, so its red half is now below the centre.
    view.Map->SetFreeRotation(false);
    view.Map->SetNorthDown(true);
    image = view.Frame();
    EXPECT_TRUE(ColorNear(image, cx, cy + r / 4.0, qRgb(219, 31, 31), 40, 1));
}

TEST(MapControl, DefaultPartsFollowTheZoom)
{
    TGlobeView view(200, 200);
    TBaseWorldMapGL& m = *view.Map;
    // The cases stand on both sides of each limit: country borders start at zoom 0, fleet names at
    // 4 and map tiles at 12.
    struct Case
    {
        int zoom;
        TMapPart part;
        bool drawn;
    } cases[] = {{0, mpCountries, true},   {-1, mpCountries, false}, {3, mpFleetNames, false},
                 {4, mpFleetNames, true},  {11, mpOSMTiles, false},  {12, mpOSMTiles, true},
                 {-25, mpCoastlines, true}, {0, mpSurface, true}};
    for (const Case& c : cases) {
        m.SetZoom(c.zoom);
        EXPECT_EQ(m.PartDrawn(c.part), c.drawn) << c.zoom << " " << int(c.part);
    }
    m.SetZoom(0);
    m.SetOptions({moShowSurface});
    EXPECT_FALSE(m.PartDrawn(mpCountries));
    // The handler's answer replaces the default and is not combined with it, so the borders are
    // drawn although their option is off. A handler that wants the usual rules for other parts
    // calls DefaultPartDrawn itself.
    m.OnPartDrawn = [](TBaseWorldMapGL& s, TMapPart p) { return p == mpCountries || s.DefaultPartDrawn(p); };
    EXPECT_TRUE(m.PartDrawn(mpCountries));
    m.OnPartDrawn = [](TBaseWorldMapGL&, TMapPart p) { return p != mpSurface; };
    EXPECT_FALSE(m.SurfaceShown());
    // Without the surface the back of the globe shows through: the frame is
    // the background.
    EXPECT_TRUE(ColorNear(view.Frame(), 100, 100, kBackground, 10, 0));
}

TEST(MapControl, CameraEvents)
{
    TWorldMapGL map;
    map.resize(800, 600);
    std::vector<int> zooms;
    std::vector<TLatLon> centres;
    map.OnZoomChange = [&](TBaseWorldMapGL&, int z) { zooms.push_back(z); };
    map.OnCenterChange = [&](TBaseWorldMapGL&, const TLatLon& c) { centres.push_back(c); };

    EXPECT_EQ(map.MapCenter().Latitude, 43);
    EXPECT_EQ(map.DefaultMapCenter().Longitude, 88);
    map.SetZoom(100);
    map.ZoomIn();
    map.SetZoom(-25);
    map.ZoomOut();
    map.ZoomIn();
    // Steps past either end raise no event: ZoomIn at 100 and ZoomOut at -25 are missing, and the
    // last ZoomIn gives -24.
    EXPECT_EQ(zooms, (std::vector<int>{100, -25, -24}));

    map.SetMapTilt({10, 0});
    ASSERT_EQ(centres.size(), 1u);
    EXPECT_NEAR(centres.back().Latitude, map.MapCenter().Latitude, 1e-12);
    map.Reset(); // no events
    EXPECT_EQ(centres.size(), 1u);
    EXPECT_EQ(zooms.size(), 3u);
    map.SetFreeRotation(true);
    map.SetFreeRotation(true); // unchanged: nothing
    map.ScrollLeft(0);
    map.SetNorthDown(true);
    map.SetCenterAt(10, 20);
    // One event came from the tilt. Free rotation, the scroll, north down and the new centre add
    // four. The scroll counts even with a distance of 0, while setting free rotation to the value
    // it has does not.
    EXPECT_EQ(centres.size(), 5u);
    EXPECT_NEAR(centres.back().Latitude, 10, 1e-9);
    EXPECT_NEAR(centres.back().Longitude, 20, 1e-9);
    // Takes the longitude of the default centre and keeps the latitude. SetCenterParallel below
    // does the reverse, so the two together lead back to 43, 88.
    map.SetCenterMeridian();
    EXPECT_NEAR(map.MapCenter().Longitude, 88, 1e-9);
    EXPECT_NEAR(map.MapCenter().Latitude, 10, 1e-9);
    map.SetCenterParallel();
    EXPECT_NEAR(map.MapCenter().Latitude, 43, 1e-9);
}

TEST(MapControl, TurningUnderFreeRotationHoldsTheSun)
{
    TWorldMapGL map;
    map.resize(800, 600);
    map.SetFreeRotation(true);
    EXPECT_EQ(map.NightTime(), 0);
    map.TurnGlobe(20);
    // The sun was taken at the present time and is now held.
    EXPECT_GT(map.NightTime(), 45000); // after 2023
    EXPECT_TRUE(map.SunFixed());
    // The sign tells the two states apart: the key is negative while the sun is held and positive
    // when it follows the time.
    const qint64 key = map.SunKey();
    EXPECT_LT(key, 0);
    map.ReleaseSun();
    EXPECT_FALSE(map.SunFixed());
    EXPECT_GT(map.SunKey(), 0);
}

TEST(MapControl, MapScaleAtAnInjectedResolution)
{
    TWorldMapGL map;
    map.resize(800, 600);
    bool measured = true;
    // No window yet: no scale.
    EXPECT_EQ(map.MapScale(measured), 0);
    EXPECT_FALSE(measured);

    // The override stands in for a real screen, so the expected scale does not depend on the
    // machine the test runs on.
    map.SetScreenPixelsPerInchOverride(96);
    EXPECT_EQ(map.ScreenPixelsPerInch(measured), 96);
    EXPECT_TRUE(measured);
    // 400 pixels per radian: a pixel of 0.2646 mm shows 15.9 km of ground.
    EXPECT_NEAR(map.MapScale(measured), 6371009.64 / 400 / (0.0254 / 96), 1e-3);
    // One zoom step multiplies the size by 1.25, from 400 to 500 pixels per radian, so the scale
    // falls from about 1:60.2 million to about 1:48.2 million.
    map.ZoomIn();
    EXPECT_NEAR(map.MapScale(measured), 6371009.64 / 500 / (0.0254 / 96), 1e-3);
}

TEST(MapControl, ScreenResolutionOfAShownWindow)
{
    TGlobeView view(200, 200);
    bool measured = false;
    const double ppi = view.Map->ScreenPixelsPerInch(measured);
    // Whether the screen reports a usable size depends on the machine, so both outcomes are
    // accepted: a measured value within wide limits, or else exactly the logical resolution.
    if (measured) {
        EXPECT_GE(ppi, 20 / view.Map->devicePixelRatioF());
        EXPECT_LE(ppi, 500);
    } else
        EXPECT_EQ(ppi, view.Map->logicalDpiX());
    EXPECT_GT(view.Map->MapScale(measured), 0);
}

namespace {
// Keeps the last value under each name and counts the updates, so a test can tell a value that was
// set again from one that was never reported.
class TWatchSink : public IDebugWatchSink
{
public:
    void SetValue(const QString& AName, const QString& AValue) override { Values[AName] = AValue; }
    void UpdateGUI() override { ++Updates; }
    std::map<QString, QString> Values;
    int Updates = 0;
};
} // namespace

TEST(MapControl, DebugWatchGetsCentreAndTilt)
{
    TWorldMapGL map;
    map.resize(800, 600);
    // Without a watch window nothing happens.
    map.TiltUp(3);

    // The values are written by the default locale, which decides the decimal point and the comma
    // in 1,234.50.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TWatchSink sink;
    TDebugWatch::SetSink(&sink);
    map.SetCenter({0, 0});
    map.TiltUp(2.5);
    // The 3 degrees from before the sink was set count too: 3 + 2.5 = 5.5. SetCenter changed the
    // centre but left the tilt.
    EXPECT_EQ(sink.Values[QStringLiteral("Tilt.Lat, Tilt.Lon")], QStringLiteral("5.50,0.00"));
    EXPECT_EQ(sink.Values.count(QStringLiteral("Center.Lat,Center.Lon")), 1u);
    // One update for three calls: SetCenter reports nothing, and TiltUp sends centre and tilt
    // together before a single refresh.
    EXPECT_EQ(sink.Updates, 1);
    map.TiltLeft(1); // left and right do not report
    EXPECT_EQ(sink.Updates, 1);
    map.UpdateDebugWatchDblDbl(QStringLiteral("Drag DY, DX"), 1234.5, -2);
    EXPECT_EQ(sink.Values[QStringLiteral("Drag DY, DX")], QStringLiteral("1,234.50,-2.00"));
    // The sink is a local object, so it must be unregistered before it goes out of scope. The
    // locale goes back to C for the tests that follow.
    TDebugWatch::SetSink(nullptr);
    QLocale::setDefault(QLocale::c());
}
