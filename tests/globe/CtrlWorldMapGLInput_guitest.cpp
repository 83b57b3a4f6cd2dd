// The map control under a scripted mouse and keyboard: the events go through
// the window system's path (QWindow), as a user's would, so that Qt's own
// double clicks, grabs and context-menu requests take part.
#include "MapWindow.h"

#include <QMenu>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <functional>
#include <vector>

using testsupport::TMapWindow;

namespace {

QWindow* Handle(TMapWindow& AView)
{
    return AView.Window.windowHandle();
}

void Press(TMapWindow& AView, QPoint APos, Qt::MouseButton AButton = Qt::LeftButton,
           Qt::KeyboardModifiers AKeys = {})
{
    QTest::mousePress(Handle(AView), AButton, AKeys, APos);
}

void Release(TMapWindow& AView, QPoint APos, Qt::MouseButton AButton = Qt::LeftButton,
             Qt::KeyboardModifiers AKeys = {})
{
    QTest::mouseRelease(Handle(AView), AButton, AKeys, APos);
}

// Moves the held mouse from A to B in ASteps even steps.
void MoveAlong(TMapWindow& AView, QPoint A, QPoint B, int ASteps)
{
    for (int i = 1; i <= ASteps; ++i) {
        const QPoint p(A.x() + (B.x() - A.x()) * i / ASteps, A.y() + (B.y() - A.y()) * i / ASteps);
        QTest::mouseMove(Handle(AView), p);
    }
}

void Wheel(TMapWindow& AView, int ANotches)
{
    const QPointF pos(200, 200);
    QWheelEvent event(pos, AView.Map->mapToGlobal(pos), QPoint(), QPoint(0, 120 * ANotches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(AView.Map, &event);
}

void ExpectCentre(const TBaseWorldMapGL& AMap, double ALat, double ALon, double ATol = 1e-9)
{
    EXPECT_NEAR(AMap.MapCenter().Latitude, ALat, ATol);
    EXPECT_NEAR(AMap.MapCenter().Longitude, ALon, ATol);
}

} // namespace

TEST(MapInput, DragKeepsTheGrabbedPointUnderThePointer)
{
    struct Case
    {
        const char* name;
        std::function<void(TBaseWorldMapGL&)> set;
        QPoint from, to;
    } cases[] = {
        {"home", [](TBaseWorldMapGL&) {}, {250, 150}, {120, 260}},
        {"zoomed in", [](TBaseWorldMapGL& m) { m.SetZoom(6); }, {200, 200}, {330, 90}},
        {"zoomed out", [](TBaseWorldMapGL& m) { m.SetZoom(-3); }, {170, 230}, {230, 160}},
        {"north down", [](TBaseWorldMapGL& m) { m.SetNorthDown(true); }, {150, 150}, {260, 230}},
        {"tilted", [](TBaseWorldMapGL& m) { m.SetMapTilt({20, -25}); }, {220, 180}, {140, 250}},
        {"over the antimeridian",
         [](TBaseWorldMapGL& m) {
             m.SetCenter({-10, 175});
             m.SetZoom(3);
         },
         {100, 200}, {320, 180}},
        {"free rotation",
         [](TBaseWorldMapGL& m) {
             m.SetFreeRotation(true);
             m.OrbitStep(30, 10);
         },
         {260, 120}, {110, 280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMapWindow view(400, 400);
        c.set(*view.Map);
        double lat = 0, lon = 0;
        ASSERT_TRUE(view.Map->ClientToLatLon(c.from.x(), c.from.y(), lat, lon));
        int centreEvents = 0;
        view.Map->OnCenterChange = [&](TBaseWorldMapGL&, const TLatLon&) { ++centreEvents; };

        Press(view, c.from);
        EXPECT_TRUE(view.Map->Dragging());
        EXPECT_TRUE(view.Map->MouseCaptured());
        MoveAlong(view, c.from, c.to, 25);
        double x = 0, y = 0;
        EXPECT_TRUE(view.Map->LatLonToClient(lat, lon, x, y));
        EXPECT_NEAR(x, c.to.x(), 1.0) << "grabbed " << lat << ", " << lon;
        EXPECT_NEAR(y, c.to.y(), 1.0) << "grabbed " << lat << ", " << lon;
        EXPECT_GE(centreEvents, 25);

        Release(view, c.to);
        EXPECT_FALSE(view.Map->Dragging());
        EXPECT_FALSE(view.Map->MouseCaptured());
        // The map stays where the drag left it.
        const TLatLon after = view.Map->MapCenter();
        QTest::mouseMove(Handle(view), QPoint(50, 50));
        ExpectCentre(*view.Map, after.Latitude, after.Longitude);
    }
}

TEST(MapInput, PressOffTheGlobeStartsNoDrag)
{
    TMapWindow view(500, 300); // the globe's disc is 500 pixels across
    view.Map->SetZoom(-4);     // and now about 205
    const TLatLon before = view.Map->MapCenter();
    Press(view, QPoint(20, 20));
    EXPECT_FALSE(view.Map->Dragging());
    MoveAlong(view, QPoint(20, 20), QPoint(250, 150), 10);
    Release(view, QPoint(250, 150));
    ExpectCentre(*view.Map, before.Latitude, before.Longitude);
}

TEST(MapInput, CtrlClickCentresOnlyInTheNormalMode)
{
    TMapWindow view(400, 400);
    double lat = 0, lon = 0;
    ASSERT_TRUE(view.Map->ClientToLatLon(300, 120, lat, lon));

    view.Map->SetMapModeForTest(MapModeMeasureNone);
    QTest::mouseClick(Handle(view), Qt::LeftButton, Qt::ControlModifier, QPoint(300, 120));
    ExpectCentre(*view.Map, 43, 88);
    EXPECT_FALSE(view.Map->Dragging());

    view.Map->SetMapModeForTest(MapModeNormal);
    Press(view, QPoint(300, 120), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(view.Map->Dragging()); // centring starts no drag
    EXPECT_FALSE(view.Map->MouseCaptured());
    Release(view, QPoint(300, 120), Qt::LeftButton, Qt::ControlModifier);
    ExpectCentre(*view.Map, lat, lon);
}

TEST(MapInput, WheelZoomsOneLevelPerNotchWithinTheLimits)
{
    TMapWindow view(400, 400);
    std::vector<int> zooms;
    view.Map->OnZoomChange = [&](TBaseWorldMapGL&, int z) { zooms.push_back(z); };
    Wheel(view, 1);
    Wheel(view, 2);
    EXPECT_EQ(zooms, (std::vector<int>{1, 2, 3}));
    EXPECT_NEAR(view.Map->ZoomFactor(), 1.25 * 1.25 * 1.25, 1e-12);

    view.Map->SetZoom(98);
    zooms.clear();
    for (int i = 0; i < 5; ++i)
        Wheel(view, 1);
    EXPECT_EQ(view.Map->Zoom(), 100);
    EXPECT_EQ(zooms, (std::vector<int>{99, 100}));

    view.Map->SetZoom(-23);
    zooms.clear();
    Wheel(view, -6);
    EXPECT_EQ(view.Map->Zoom(), -25);
    EXPECT_EQ(zooms, (std::vector<int>{-24, -25}));

    // The owner's wheel handler may take the wheel.
    view.Map->OnMouseWheelUp = [](TBaseWorldMapGL&, Qt::KeyboardModifiers, const QPoint&, bool& handled) {
        handled = true;
    };
    Wheel(view, 3);
    EXPECT_EQ(view.Map->Zoom(), -25);
    // Half notches add up to one.
    view.Map->OnMouseWheelUp = nullptr;
    for (int i = 0; i < 2; ++i) {
        QWheelEvent half(QPointF(200, 200), view.Map->mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, 60),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.Map, &half);
    }
    EXPECT_EQ(view.Map->Zoom(), -24);
}

TEST(MapInput, ArrowKeysStepAndCtrlArrowsStepOneDegree)
{
    TMapWindow view(400, 400);
    struct Case
    {
        int key;
        Qt::KeyboardModifiers keys;
        int zoom;
        double dLat, dLon;
    } cases[] = {
        {Qt::Key_Left, Qt::NoModifier, 0, 0, -5},          {Qt::Key_Right, Qt::NoModifier, 0, 0, 5},
        {Qt::Key_Up, Qt::NoModifier, 0, 5, 0},             {Qt::Key_Down, Qt::NoModifier, 0, -5, 0},
        {Qt::Key_Left, Qt::ControlModifier, 0, 0, -1},     {Qt::Key_Up, Qt::ControlModifier, 0, 1, 0},
        {Qt::Key_Right, Qt::ControlModifier, 4, 0, 1 / std::pow(1.25, 4)},
        {Qt::Key_Down, Qt::NoModifier, 4, -5 / std::pow(1.25, 4), 0},
        // Below zoom factor 1 the step is not enlarged.
        {Qt::Key_Down, Qt::ControlModifier, -3, -1, 0},
    };
    for (const Case& c : cases) {
        view.Map->SetZoom(c.zoom);
        view.Map->SetCenter({10, 20});
        QTest::keyClick(view.Map, Qt::Key(c.key), c.keys);
        ExpectCentre(*view.Map, 10 + c.dLat, 20 + c.dLon, 1e-9);
    }
    // North down turns the arrows round.
    view.Map->SetZoom(0);
    view.Map->SetNorthDown(true);
    view.Map->SetCenter({10, 20});
    QTest::keyClick(view.Map, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(view.Map, Qt::Key_Left, Qt::ControlModifier);
    ExpectCentre(*view.Map, 9, 21);
}

TEST(MapInput, KeysForTiltZoomAndHome)
{
    TMapWindow view(400, 400);
    TBaseWorldMapGL& m = *view.Map;
    m.SetDefaultMapCenter({50, 10});
    QTest::keyClick(&m, Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(&m, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m.MapTilt().Latitude, 5);
    EXPECT_EQ(m.MapTilt().Longitude, 5);
    QTest::keyClick(&m, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&m, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&m, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(m.MapTilt().Latitude, 0);
    EXPECT_EQ(m.MapTilt().Longitude, -5);
    // Without Ctrl the letters do nothing here.
    QTest::keyClick(&m, Qt::Key_W);
    QTest::keyClick(&m, Qt::Key_A);
    EXPECT_EQ(m.MapTilt().Latitude, 0);
    EXPECT_EQ(m.MapTilt().Longitude, -5);

    // "0" centres on (0, 0) and keeps the tilt; Ctrl+0 drops it first.
    QTest::keyClick(&m, Qt::Key_0);
    ExpectCentre(m, 0, 0);
    EXPECT_EQ(m.MapTilt().Longitude, -5);
    m.SetCenter({30, 30});
    QTest::keyClick(&m, Qt::Key_0, Qt::ControlModifier);
    ExpectCentre(m, 0, 0);
    EXPECT_FALSE(m.Tilted());

    // Keypad plus and minus zoom; Alt+0 goes back to level 0.
    QTest::keyClick(&m, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(&m, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(&m, Qt::Key_Plus); // the main keyboard's plus does nothing
    EXPECT_EQ(m.Zoom(), 2);
    QTest::keyClick(&m, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(m.Zoom(), 1);
    m.SetCenter({5, 5});
    QTest::keyClick(&m, Qt::Key_0, Qt::AltModifier);
    EXPECT_EQ(m.Zoom(), 0);
    ExpectCentre(m, 5, 5);

    QTest::keyClick(&m, Qt::Key_Space, Qt::ControlModifier);
    ExpectCentre(m, 50, 10);

    // A key the owner consumes does nothing more.
    m.OnKeyDown = [](TBaseWorldMapGL&, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Left)
            key = 0;
    };
    QTest::keyClick(&m, Qt::Key_Left);
    ExpectCentre(m, 50, 10);
    QTest::keyClick(&m, Qt::Key_Right);
    ExpectCentre(m, 50, 15);
}

TEST(MapInput, NoContextMenuAfterARoll)
{
    TMapWindow view(400, 400);
    QMenu menu;
    menu.addAction(QStringLiteral("Centre here"));
    int shown = 0;
    QObject::connect(&menu, &QMenu::aboutToShow, [&] { ++shown; });
    view.Map->SetPopupMenu(&menu);
    auto closeMenu = [&] {
        menu.hide();
        QApplication::processEvents();
    };

    // Without free rotation the right button only asks for the menu.
    QTest::mouseClick(Handle(view), Qt::RightButton, {}, QPoint(300, 200));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(view.Map->Rolling());
    closeMenu();

    view.Map->SetFreeRotation(true);
    bool atPole = false;
    EXPECT_NEAR(view.Map->NorthOnScreen(atPole), 0, 1e-9);
    // A roll a quarter turn round the centre, counter-clockwise on the screen.
    Press(view, QPoint(300, 200), Qt::RightButton);
    EXPECT_TRUE(view.Map->Rolling());
    EXPECT_TRUE(view.Map->MouseCaptured());
    for (int deg = 5; deg <= 90; deg += 5) {
        const double a = deg * M_PI / 180;
        QTest::mouseMove(Handle(view), QPoint(200 + int(std::lround(100 * std::cos(a))),
                                              200 - int(std::lround(100 * std::sin(a)))));
    }
    Release(view, QPoint(200, 100), Qt::RightButton);
    EXPECT_EQ(shown, 1) << "no menu after the roll";
    EXPECT_FALSE(view.Map->Rolling());
    // The globe turned with the mouse: north points a quarter turn to the left.
    EXPECT_NEAR(view.Map->NorthOnScreen(atPole), 270, 0.5);
    ExpectCentre(*view.Map, 43, 88, 1e-6);

    // A right click that does not roll shows the menu as usual.
    QTest::mouseClick(Handle(view), Qt::RightButton, {}, QPoint(300, 200));
    EXPECT_EQ(shown, 2);
    closeMenu();
}

TEST(MapInput, NorthArrowClicks)
{
    TMapWindow view(400, 400);
    int clicks = 0;
    view.Map->OnNorthArrowClick = [&](TBaseWorldMapGL&) { ++clicks; };
    int cx = 0, cy = 0, r = 0;
    EXPECT_FALSE(view.Map->NorthArrowCircle(cx, cy, r));
    // Not shown: a click in its corner goes to the map.
    QTest::mouseClick(Handle(view), Qt::LeftButton, {}, QPoint(cx, cy));
    EXPECT_EQ(clicks, 0);

    // North down without free rotation: a click turns it off.
    view.Map->SetNorthDown(true);
    ASSERT_TRUE(view.Map->NorthArrowCircle(cx, cy, r));
    QTest::mouseClick(Handle(view), Qt::LeftButton, {}, QPoint(cx, cy));
    EXPECT_FALSE(view.Map->NorthDown());
    EXPECT_EQ(clicks, 1);

    // Under free rotation: north up, then down, then up again.
    view.Map->SetFreeRotation(true);
    view.Map->SetNorthOnScreen(30);
    bool atPole = false;
    EXPECT_NEAR(view.Map->NorthOnScreen(atPole), 30, 1e-9);
    const double expected[] = {0, 180, 0};
    for (double angle : expected) {
        QTest::mouseClick(Handle(view), Qt::LeftButton, {}, QPoint(cx + r / 2, cy - r / 2));
        const double a = view.Map->NorthOnScreen(atPole);
        EXPECT_NEAR(std::min(a, 360 - a), angle, 1e-6);
        ExpectCentre(*view.Map, 43, 88, 1e-6);
    }
    EXPECT_EQ(clicks, 4);
    EXPECT_FALSE(view.Map->Dragging());

    // The hand cursor over the arrow, the previous one back outside.
    QTest::mouseMove(Handle(view), QPoint(200, 200));
    view.Map->setCursor(Qt::CrossCursor);
    QTest::mouseMove(Handle(view), QPoint(cx, cy));
    EXPECT_EQ(view.Map->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(Handle(view), QPoint(200, 200));
    EXPECT_EQ(view.Map->cursor().shape(), Qt::CrossCursor);

    // A double click on the arrow is two arrow clicks and no edit double click.
    std::vector<TMapEditMouse> kinds;
    view.Map->OnEditMouse = [&](TBaseWorldMapGL&, TMapEditMouse k, Qt::KeyboardModifiers, int, int, bool&) {
        if (k != emHover)
            kinds.push_back(k);
    };
    QTest::mouseDClick(Handle(view), Qt::LeftButton, {}, QPoint(cx, cy));
    EXPECT_EQ(clicks, 6);
    EXPECT_TRUE(kinds.empty());

    // At a pole the arrow is hidden.
    view.Map->SetCenter({89.995, 0});
    EXPECT_FALSE(view.Map->NorthArrowCircle(cx, cy, r));
}

TEST(MapInput, EditHookTakesOverTheMouse)
{
    TMapWindow view(400, 400);
    struct Seen
    {
        TMapEditMouse kind;
        int x, y;
        bool ctrl;
    };
    std::vector<Seen> seen;
    bool take = true;
    bool hovers = false; // the moves before each press are hovers
    view.Map->OnEditMouse = [&](TBaseWorldMapGL&, TMapEditMouse k, Qt::KeyboardModifiers keys, int x, int y,
                                bool& handled) {
        if (k == emHover && !hovers)
            return;
        seen.push_back({k, x, y, keys.testFlag(Qt::ControlModifier)});
        if (k == emDown)
            handled = take;
    };
    // Handled at the press: the hook gets the drag and the release, the
    // globe does not move.
    Press(view, QPoint(200, 200));
    EXPECT_TRUE(view.Map->MouseCaptured());
    EXPECT_FALSE(view.Map->Dragging());
    MoveAlong(view, QPoint(200, 200), QPoint(260, 230), 3);
    Release(view, QPoint(260, 230));
    EXPECT_FALSE(view.Map->MouseCaptured());
    ExpectCentre(*view.Map, 43, 88);
    std::vector<TMapEditMouse> kinds;
    for (const Seen& s : seen)
        kinds.push_back(s.kind);
    EXPECT_EQ(kinds, (std::vector<TMapEditMouse>{emDown, emDrag, emDrag, emDrag, emUp}));
    EXPECT_EQ(seen.back().x, 260);
    EXPECT_EQ(seen.back().y, 230);

    // Not handled: the globe is dragged, and a release within 3 pixels of
    // the press is a click for the hook.
    take = false;
    seen.clear();
    Press(view, QPoint(100, 100));
    EXPECT_TRUE(view.Map->Dragging());
    QTest::mouseMove(Handle(view), QPoint(103, 97));
    Release(view, QPoint(103, 97));
    kinds.clear();
    for (const Seen& s : seen)
        kinds.push_back(s.kind);
    EXPECT_EQ(kinds, (std::vector<TMapEditMouse>{emDown, emClick}));
    // Farther away it is no click; without a button down the hook hovers.
    seen.clear();
    Press(view, QPoint(100, 100));
    MoveAlong(view, QPoint(100, 100), QPoint(110, 100), 2);
    Release(view, QPoint(110, 100));
    hovers = true;
    QTest::mouseMove(Handle(view), QPoint(120, 100));
    hovers = false;
    kinds.clear();
    for (const Seen& s : seen)
        kinds.push_back(s.kind);
    EXPECT_EQ(kinds, (std::vector<TMapEditMouse>{emDown, emHover}));

    // A Ctrl press is not offered to the hook, but its click is; a double
    // click is offered too.
    seen.clear();
    QTest::mouseClick(Handle(view), Qt::LeftButton, Qt::ControlModifier, QPoint(150, 150));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, emClick);
    EXPECT_TRUE(seen[0].ctrl);
    QTest::mouseDClick(Handle(view), Qt::LeftButton, Qt::ShiftModifier, QPoint(150, 150));
    ASSERT_FALSE(seen.empty());
    bool doubleSeen = false;
    for (const Seen& s : seen)
        doubleSeen = doubleSeen || s.kind == emDblClick;
    EXPECT_TRUE(doubleSeen);
}

TEST(MapInput, MouseMoveReportsThePositionUnderTheMouse)
{
    TMapWindow view(400, 400);
    double lat = 0, lon = 0;
    int moves = 0;
    view.Map->OnMapMouseMove = [&](TBaseWorldMapGL&, double la, double lo) {
        lat = la;
        lon = lo;
        ++moves;
    };
    QTest::mouseMove(Handle(view), QPoint(200, 200));
    EXPECT_GE(moves, 1);
    EXPECT_NEAR(lat, 43, 0.5);
    EXPECT_NEAR(lon, 88, 0.5);
}
