#include "globe/UMeasureTools.h"

#include "common/TestSupport.h"
#include "globe/CtrlWorldMapUtils.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The tools as the map control drives them, with the control's side recorded.
class TRecordingTools : public TMeasureTools
{
public:
    int Repaints = 0;
    int Changes = 0;
    std::vector<TLatLon> Centred;
    Qt::KeyboardModifiers KeysNow;

protected:
    void MeasureRepaint() override { ++Repaints; }
    void MeasureCenterMap(const TLatLon& ALatLon) override { Centred.push_back(ALatLon); }
    void DoMeasureChanged() override { ++Changes; }
    Qt::KeyboardModifiers MeasureKeysNow() const override { return KeysNow; }
};

constexpr Qt::KeyboardModifiers NoKeys{};
constexpr Qt::KeyboardModifiers Shift{Qt::ShiftModifier};
constexpr Qt::KeyboardModifiers Ctrl{Qt::ControlModifier};
constexpr Qt::KeyboardModifiers Alt{Qt::AltModifier};
const Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

const QLocale English(QLocale::English, QLocale::UnitedStates);

bool Same(const TLatLon& A, const TLatLon& B, double ATolerance = 1e-9)
{
    return std::fabs(A.Latitude - B.Latitude) <= ATolerance &&
           std::fabs(A.Longitude - B.Longitude) <= ATolerance;
}

std::string Text(const TLatLon& P)
{
    return "(" + std::to_string(P.Latitude) + ", " + std::to_string(P.Longitude) + ")";
}

// One step of a measurement and the state it leaves.
struct TStep
{
    enum
    {
        DblClick,
        Follow
    } Kind;
    Qt::KeyboardModifiers Keys;
    TLatLon At;
    TMapMode Mode;
    TMeasureMode Tool;
    TLatLon Start;
    TLatLon End;
    int ListSize;
    bool Closed;
    bool Dragging;
    int Changes; // change events of this step
};

void RunSteps(TRecordingTools& ATools, const std::vector<TStep>& ASteps)
{
    int n = 0;
    for (const TStep& s : ASteps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        const int changes = ATools.Changes;
        if (s.Kind == TStep::DblClick)
            ATools.ToggleMeasureMode(s.At, s.Keys);
        else
            ATools.MeasureFollowPoint(s.At);
        EXPECT_EQ(ATools.MapMode(), s.Mode);
        EXPECT_EQ(ATools.MeasureMode(), s.Tool);
        EXPECT_TRUE(Same(ATools.MeasureStart(), s.Start, 1e-6)) << Text(ATools.MeasureStart());
        EXPECT_TRUE(Same(ATools.MeasureEnd(), s.End, 1e-6)) << Text(ATools.MeasureEnd());
        EXPECT_EQ(int(ATools.MeasureList().size()), s.ListSize);
        EXPECT_EQ(ATools.MeasureClosed(), s.Closed);
        EXPECT_EQ(ATools.DraggingStart(), s.Dragging);
        EXPECT_EQ(ATools.Changes - changes, s.Changes);
        EXPECT_NEAR(ATools.MeasureDistance(),
                    LatLonDistance(ATools.MeasureStart(), ATools.MeasureEnd(), EarthRadiusNM), 1e-9);
    }
}

QStringList Names(const TBookmarkArray& AList)
{
    QStringList names;
    for (const TBookmark& b : AList) {
        EXPECT_TRUE(b.Temporary);
        EXPECT_TRUE(b.Comment.isEmpty());
        names << b.Name;
    }
    return names;
}

} // namespace

// ---------------------------------------------------------------------------
// The state machine

TEST(MeasureTools, LineAndPathThroughTheModifierKeys)
{
    TRecordingTools t;
    t.SetMapMode(MapModeMeasureNone);
    t.SetMeasureMode(MeasureModeLine);
    const auto P = [](double ALat, double ALon) { return MakeLatLon(ALat, ALon); };
    const auto M = MapModeMeasureEnd;
    const auto A = MapModeMeasureActive;
    const auto L = MeasureModeLine;
    const auto ML = MeasureModeMultiline;
    // clang-format off
    RunSteps(t, {
        // Double click: the measurement starts and the end follows the mouse.
        {TStep::DblClick, NoKeys, P(10, 10), A, L, P(10, 10), P(10, 10), 0, false, false, 1},
        {TStep::Follow,   NoKeys, P(10, 11), A, L, P(10, 10), P(10, 11), 0, false, false, 0},
        // Double click: the end is fixed.
        {TStep::DblClick, NoKeys, P(10, 12), M, L, P(10, 10), P(10, 12), 0, false, false, 1},
        // The end no longer follows.
        {TStep::Follow,   NoKeys, P(50, 50), M, L, P(10, 10), P(10, 12), 0, false, false, 0},
        // Shift: the leg is fixed and a path goes on from its end.
        {TStep::DblClick, Shift,  P(11, 12), M, ML, P(10, 12), P(11, 12), 2, false, false, 1},
        // Ctrl+Shift with more than two points: the polygon closes.
        {TStep::DblClick, CtrlShift, P(11, 10), M, ML, P(11, 12), P(10, 10), 3, true, false, 1},
        // Shift on a closed polygon: nothing but the event.
        {TStep::DblClick, Shift,  P(5, 5),   M, ML, P(11, 12), P(10, 10), 3, true, false, 1},
        // Alt: the polygon opens and its open leg is taken up again.
        {TStep::DblClick, Alt,    P(12, 12), A, ML, P(11, 12), P(12, 12), 3, false, false, 1},
        {TStep::Follow,   NoKeys, P(12, 13), A, ML, P(11, 12), P(12, 13), 3, false, false, 0},
        {TStep::DblClick, NoKeys, P(12, 14), M, ML, P(11, 12), P(12, 14), 3, false, false, 1},
        // Ctrl: the start follows the mouse until the next double click.
        {TStep::DblClick, Ctrl,   P(9, 9),   A, ML, P(9, 9),   P(12, 14), 3, false, true,  1},
        {TStep::Follow,   NoKeys, P(8, 8),   A, ML, P(8, 8),   P(12, 14), 3, false, true,  0},
        {TStep::DblClick, Shift,  P(7, 7),   M, ML, P(7, 7),   P(12, 14), 3, false, false, 1},
        // A plain double click starts anew.
        {TStep::DblClick, NoKeys, P(0, 1),   A, ML, P(0, 1),   P(0, 1),   0, false, false, 1},
    });
    // clang-format on

    // Ctrl+Shift on a line of two points adds the leg without closing.
    TRecordingTools two;
    two.SetMapMode(MapModeMeasureNone);
    two.SetMeasureMode(MeasureModeLine);
    two.ToggleMeasureMode(P(1, 1), NoKeys);
    two.ToggleMeasureMode(P(1, 2), NoKeys);
    two.ToggleMeasureMode(P(2, 2), CtrlShift);
    EXPECT_EQ(two.MeasureList().size(), 2u);
    EXPECT_FALSE(two.MeasureClosed());
    EXPECT_EQ(two.MeasureArea(), 0);
    two.ToggleMeasureMode(P(2, 1), CtrlShift);
    EXPECT_TRUE(two.MeasureClosed());
    EXPECT_TRUE(Same(two.MeasureEnd(), P(1, 1)));
    EXPECT_GT(two.MeasureArea(), 0);
    EXPECT_GE(two.MeasureFill().size(), 9u);
    EXPECT_EQ(two.MeasureFill().size() % 9, 0u);

    // Setting MeasureNone clears everything.
    two.SetMapMode(MapModeMeasureNone);
    EXPECT_TRUE(two.MeasureList().empty());
    EXPECT_FALSE(two.MeasureClosed());
    EXPECT_TRUE(two.MeasureFill().empty());
    EXPECT_TRUE(two.MeasureBookmarks().isEmpty());
    EXPECT_TRUE(two.MeasureResultLines(English).isEmpty());
}

TEST(MeasureTools, CircleKeepsItsRadiusWhileTheCentreMoves)
{
    TRecordingTools t;
    t.SetMapMode(MapModeMeasureNone);
    t.SetMeasureMode(MeasureModeCircle);
    t.ToggleMeasureMode(MakeLatLon(10, 20), NoKeys);
    t.MeasureFollowPoint(MakeLatLon(10.5, 20));
    t.ToggleMeasureMode(MakeLatLon(11, 20), NoKeys);
    const double radius = t.MeasureDistance();
    EXPECT_NEAR(radius, 59.7, 0.1); // a degree of latitude
    EXPECT_EQ(Names(t.MeasureBookmarks()), QStringList({"Circle center", "Circle edge"}));

    // Ctrl: the circle follows the mouse with its radius and edge bearing.
    t.ToggleMeasureMode(MakeLatLon(40, -30), Ctrl);
    EXPECT_EQ(t.MapMode(), MapModeMeasureActive);
    EXPECT_TRUE(t.DraggingStart());
    EXPECT_NEAR(t.CircleRadiusNM(), radius, 1e-9);
    EXPECT_NEAR(t.CircleBearing(), 0, 1e-9);
    EXPECT_TRUE(Same(t.MeasureStart(), MakeLatLon(40, -30)));
    EXPECT_NEAR(t.MeasureDistance(), radius, 1e-6);
    EXPECT_NEAR(t.MeasureCourse(), 0, 1e-6);
    t.MeasureFollowPoint(MakeLatLon(-20, 100));
    EXPECT_TRUE(Same(t.MeasureStart(), MakeLatLon(-20, 100)));
    EXPECT_NEAR(t.MeasureDistance(), radius, 1e-6);
    t.ToggleMeasureMode(MakeLatLon(-21, 101), NoKeys);
    EXPECT_EQ(t.MapMode(), MapModeMeasureEnd);
    EXPECT_FALSE(t.DraggingStart());
    EXPECT_TRUE(Same(t.MeasureStart(), MakeLatLon(-21, 101)));
    EXPECT_NEAR(t.MeasureDistance(), radius, 1e-6);
    EXPECT_GT(t.MeasureEnd().Latitude, -21);
}

TEST(MeasureTools, NormalModeCentresTheMapAndOffGlobePointsAreIgnored)
{
    TRecordingTools t;
    t.ToggleMeasureMode(MakeLatLon(47, 8), NoKeys);
    ASSERT_EQ(t.Centred.size(), 1u);
    EXPECT_TRUE(Same(t.Centred[0], MakeLatLon(47, 8)));
    EXPECT_EQ(t.Changes, 1);
    EXPECT_EQ(t.MapMode(), MapModeNormal);

    // The one-argument form takes the keys held now.
    TRecordingTools k;
    k.SetMapMode(MapModeMeasureNone);
    k.SetMeasureMode(MeasureModeLine);
    k.ToggleMeasureMode(MakeLatLon(1, 1));
    k.ToggleMeasureMode(MakeLatLon(1, 2));
    k.KeysNow = Shift;
    k.ToggleMeasureMode(MakeLatLon(2, 2));
    EXPECT_EQ(k.MeasureMode(), MeasureModeMultiline);
    EXPECT_EQ(k.MeasureList().size(), 2u);

    // The control's "no point" outside the disc (latitude 100) moves nothing.
    const int changes = k.Changes;
    k.ToggleMeasureMode(MakeLatLon(100, 400), NoKeys);
    EXPECT_EQ(k.MapMode(), MapModeMeasureEnd);
    EXPECT_EQ(k.MeasureList().size(), 2u);
    EXPECT_EQ(k.Changes, changes + 1);
    k.ToggleMeasureMode(MakeLatLon(3, 3), Alt);
    k.MeasureFollowPoint(MakeLatLon(100, 400));
    EXPECT_TRUE(Same(k.MeasureEnd(), MakeLatLon(3, 3)));
}

TEST(MeasureTools, ChangeMeasureTool)
{
    TRecordingTools t;
    // Outside a measurement it is the plain setter.
    t.ChangeMeasureTool(MeasureModeCircle);
    EXPECT_EQ(t.MeasureMode(), MeasureModeCircle);
    EXPECT_EQ(t.Changes, 1);

    t.SetMeasureMode(MeasureModeLine);
    t.SetMapMode(MapModeMeasureNone);
    t.ToggleMeasureMode(MakeLatLon(0, 10), NoKeys);
    t.ToggleMeasureMode(MakeLatLon(0, 11), NoKeys);
    t.ToggleMeasureMode(MakeLatLon(1, 11), Shift);
    t.ToggleMeasureMode(MakeLatLon(1, 10), CtrlShift);
    ASSERT_TRUE(t.MeasureClosed());
    ASSERT_EQ(t.MeasureList().size(), 3u);

    // From the path to the line tool: refused, no event.
    const int changes = t.Changes;
    t.ChangeMeasureTool(MeasureModeLine);
    EXPECT_EQ(t.MeasureMode(), MeasureModeMultiline);
    EXPECT_EQ(t.Changes, changes);
    EXPECT_EQ(t.MeasureList().size(), 3u);

    // To the circle: the closed path becomes the leg from its first to its last point.
    t.ChangeMeasureTool(MeasureModeCircle);
    EXPECT_EQ(t.MeasureMode(), MeasureModeCircle);
    EXPECT_EQ(t.Changes, changes + 1);
    EXPECT_TRUE(t.MeasureList().empty());
    EXPECT_FALSE(t.MeasureClosed());
    EXPECT_TRUE(Same(t.MeasureStart(), MakeLatLon(0, 10)));
    EXPECT_TRUE(Same(t.MeasureEnd(), MakeLatLon(1, 11)));
    EXPECT_NEAR(t.MeasureDistance(), LatLonDistance(MakeLatLon(0, 10), MakeLatLon(1, 11), EarthRadiusNM),
                1e-9);

    // While the start follows the mouse the circle takes the leg as its radius.
    t.ChangeMeasureTool(MeasureModeLine);
    t.ToggleMeasureMode(MakeLatLon(5, 5), Ctrl);
    ASSERT_TRUE(t.DraggingStart());
    t.ChangeMeasureTool(MeasureModeCircle);
    EXPECT_NEAR(t.CircleRadiusNM(), LatLonDistance(MakeLatLon(5, 5), MakeLatLon(1, 11), EarthRadiusNM), 1e-9);
    EXPECT_NEAR(t.CircleBearing(), LatLonAzimuth(MakeLatLon(5, 5), MakeLatLon(1, 11)), 1e-9);
}

TEST(MeasureTools, BookmarksAndMovingTheirPoints)
{
    TRecordingTools t;
    t.SetMapMode(MapModeMeasureNone);
    t.SetMeasureMode(MeasureModeLine);
    t.ToggleMeasureMode(MakeLatLon(1, 1), NoKeys);
    EXPECT_TRUE(t.MeasureBookmarks().isEmpty()); // not finished yet
    t.MoveMeasurePoint(0, 5, 5);                 // refused while active
    EXPECT_TRUE(Same(t.MeasureStart(), MakeLatLon(1, 1)));
    t.ToggleMeasureMode(MakeLatLon(1, 2), NoKeys);
    EXPECT_EQ(Names(t.MeasureBookmarks()), QStringList({"Measure start", "Measure end"}));

    int changes = t.Changes;
    t.MoveMeasurePoint(1, 2, 3);
    EXPECT_TRUE(Same(t.MeasureEnd(), MakeLatLon(2, 3)));
    EXPECT_EQ(t.Changes, changes + 1);
    EXPECT_NEAR(t.MeasureDistance(), LatLonDistance(MakeLatLon(1, 1), MakeLatLon(2, 3), EarthRadiusNM), 1e-9);
    t.MoveMeasurePoint(2, 9, 9);
    t.MoveMeasurePoint(-1, 9, 9);
    EXPECT_EQ(t.Changes, changes + 1);

    // A path of three points and its open end.
    t.ToggleMeasureMode(MakeLatLon(3, 3), Shift);
    t.ToggleMeasureMode(MakeLatLon(4, 4), Shift);
    ASSERT_EQ(t.MeasureList().size(), 3u);
    const TBookmarkArray open = t.MeasureBookmarks();
    EXPECT_EQ(Names(open),
              QStringList({"Measure point 1", "Measure point 2", "Measure point 3", "Measure point 4"}));
    EXPECT_EQ(open[3].Lat, 4);
    t.MoveMeasurePoint(2, 3.5, 3.5); // the last fixed point carries the start
    EXPECT_TRUE(Same(t.MeasureStart(), MakeLatLon(3.5, 3.5)));
    t.MoveMeasurePoint(3, 4.5, 4.5); // the open end
    EXPECT_TRUE(Same(t.MeasureEnd(), MakeLatLon(4.5, 4.5)));
    changes = t.Changes;
    t.MoveMeasurePoint(4, 0, 0);
    EXPECT_EQ(t.Changes, changes);

    // Closed: no open end; the first point carries the end; area renewed.
    t.ToggleMeasureMode(MakeLatLon(4, 1), CtrlShift);
    ASSERT_TRUE(t.MeasureClosed());
    EXPECT_EQ(t.MeasureBookmarks().size(), 4);
    const double area = t.MeasureArea();
    t.MoveMeasurePoint(0, 0, 0.5);
    EXPECT_TRUE(Same(t.MeasureEnd(), MakeLatLon(0, 0.5)));
    EXPECT_TRUE(t.MeasureClosed());
    EXPECT_NE(t.MeasureArea(), area);
    changes = t.Changes;
    t.MoveMeasurePoint(4, 9, 9);
    EXPECT_EQ(t.Changes, changes);

    double d = 0, a = 0;
    t.MeasurePath(d, a);
    double expected = 0;
    for (size_t i = 1; i < t.MeasureList().size(); ++i)
        expected += LatLonDistance(t.MeasureList()[i - 1], t.MeasureList()[i], EarthRadiusNM);
    expected += LatLonDistance(t.MeasureList().back(), t.MeasureList().front(), EarthRadiusNM);
    EXPECT_NEAR(d, expected, 1e-9);
    EXPECT_GT(a, 0);
}

// ---------------------------------------------------------------------------
// Results

TEST(MeasureTools, ResultTexts)
{
    struct Case
    {
        TMeasureMode Mode;
        double Distance;
        double Angle;
        double Course;
        const char16_t* Text;
    };
    const Case cases[] = {
        {MeasureModeLine, 0.005, 0.005 / 60, 42.26,
         u"Distance=0.0050 NM  (30.381 feet, 9.260 m, 0\u00b00'0\")   Course=42.3\u00b0"},
        {MeasureModeLine, 0.05, 0.05 / 60, 0,
         u"Distance=0.0500 NM  (303.8 feet, 92.6 m, 0\u00b00'3\")   Course=0.0\u00b0"},
        {MeasureModeMultiline, 1.5, 0.025, 10, u"Distance=1.5 NM  (9114 feet, 2778 m, 0\u00b01'30\")"},
        {MeasureModeCircle, 2, 2.0 / 60, 10, u"Radius=2.0 NM  (2.3 miles, 3.7 km, 0\u00b02')"},
        {MeasureModeNone, 1234.6, 20.5, 359.96,
         u"=1,235 NM  (1,421 miles, 2,286 km, 20\u00b030')   Course=360.0\u00b0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Distance);
        EXPECT_EQ(MeasureDistanceText(c.Mode, c.Distance, c.Angle, c.Course, QStringLiteral(" NM"), English)
                      .toStdString(),
                  QString::fromUtf16(c.Text).toStdString());
    }
    // The user's separators.
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(
        MeasureDistanceText(MeasureModeLine, 1234.6, 20.5, 1.26, QStringLiteral(" NM"), german).toStdString(),
        QStringLiteral("Distance=1.235 NM  (1.421 miles, 2.286 km, 20\u00b030')   Course=1,3\u00b0")
            .toStdString());

    EXPECT_EQ(MeasureAreaText(0.5, QStringLiteral(" NM"), English),
              QStringLiteral("Area=0.500 NM\u00b2 (0.662 sq miles, 1.71 km\u00b2)"));
    EXPECT_EQ(MeasureAreaText(3604.7, QStringLiteral(" NM"), English),
              QStringLiteral("Area=3,605 NM\u00b2 (4,774 sq miles, 12,364 km\u00b2)"));
    EXPECT_EQ(MeasureAreaText(50, QStringLiteral(" NM"), English),
              QStringLiteral("Area=50.0 NM\u00b2 (66.2 sq miles, 171 km\u00b2)"));
}

TEST(MeasureTools, ResultLinesByTool)
{
    TRecordingTools t;
    EXPECT_TRUE(t.MeasureResultLines(English).isEmpty());
    t.SetMapMode(MapModeMeasureNone);
    t.SetMeasureMode(MeasureModeCircle);
    t.ToggleMeasureMode(MakeLatLon(0, 0.5), NoKeys);
    t.ToggleMeasureMode(MakeLatLon(1, 0.5), NoKeys);
    QStringList lines = t.MeasureResultLines(English);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].toStdString(), "Radius=60 NM  (69 miles, 111 km, 1\u00b0)");
    EXPECT_FALSE(lines[0].contains(QStringLiteral("Course")));
    EXPECT_EQ(lines[1], MeasureAreaText(SphericalCapArea(t.MeasureDistance(), EarthRadiusNM),
                                        QStringLiteral(" NM"), English));

    // A path: the sums of its legs; a closed one adds its area.
    t.ChangeMeasureTool(MeasureModeLine);
    t.ToggleMeasureMode(MakeLatLon(1, 1.5), Shift);
    t.ToggleMeasureMode(MakeLatLon(0, 1.5), Shift);
    lines = t.MeasureResultLines(English);
    ASSERT_EQ(lines.size(), 1);
    double d = 0, a = 0;
    t.MeasurePath(d, a);
    EXPECT_EQ(lines[0], MeasureDistanceText(MeasureModeMultiline, d, a, 0, QStringLiteral(" NM"), English));
    t.ToggleMeasureMode(MakeLatLon(0, 0.5), CtrlShift);
    ASSERT_TRUE(t.MeasureClosed());
    lines = t.MeasureResultLines(English);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], MeasureAreaText(t.MeasureArea(), QStringLiteral(" NM"), English));
}

TEST(MeasureTools, AreaOfADegreeSquareMatchesTheGeodesicArea)
{
    // The geodesic area of the square 0..1 N, 0..1 E on the WGS-84 ellipsoid,
    // computed once with GeographicLib's PolygonArea (12308778361.47 m²).
    const double geodesicNM2 = 12308778361.469452 / (1852.0 * 1852.0); // 3588.6656
    TRecordingTools t;
    t.SetMapMode(MapModeMeasureNone);
    t.SetMeasureMode(MeasureModeLine);
    t.ToggleMeasureMode(MakeLatLon(0, 0.0000001), NoKeys); // (0, 0) is no point
    t.ToggleMeasureMode(MakeLatLon(0, 1), NoKeys);
    t.ToggleMeasureMode(MakeLatLon(1, 1), Shift);
    t.ToggleMeasureMode(MakeLatLon(1, 0), Shift);
    t.ToggleMeasureMode(MakeLatLon(0, 0.0000001), CtrlShift);
    ASSERT_TRUE(t.MeasureClosed());
    ASSERT_EQ(t.MeasureList().size(), 4u);
    EXPECT_NEAR(t.MeasureArea() / geodesicNM2, 1, 0.005) << t.MeasureArea();
    // The mesh covers the square: its triangles add up to the area on the
    // unit sphere scaled to the fill radius.
    const std::vector<double>& mesh = t.MeasureFill();
    ASSERT_EQ(mesh.size() % 9, 0u);
    double sum = 0;
    for (size_t i = 0; i + 8 < mesh.size(); i += 9) {
        const double ux = mesh[i + 3] - mesh[i], uy = mesh[i + 4] - mesh[i + 1],
                     uz = mesh[i + 5] - mesh[i + 2];
        const double vx = mesh[i + 6] - mesh[i], vy = mesh[i + 7] - mesh[i + 1],
                     vz = mesh[i + 8] - mesh[i + 2];
        sum += 0.5 * std::sqrt(std::pow(uy * vz - uz * vy, 2) + std::pow(uz * vx - ux * vz, 2) +
                               std::pow(ux * vy - uy * vx, 2));
    }
    const double unitArea =
        t.MeasureArea() / (EarthRadiusNM * EarthRadiusNM) * MeasureFillRadius * MeasureFillRadius;
    EXPECT_NEAR(sum / unitArea, 1, 0.001);
}

// ---------------------------------------------------------------------------
// Ticks

TEST(MeasureTools, TicksByScreenLength)
{
    // The projection of a 400 x 400 view at zoom factor 1 looking at (0, 0):
    // glOrtho(-1, 1, -1, 1, -1.1, 0) scaled by the zoom factor.
    const double zoom = 1;
    const double m[16] = {zoom, 0, 0, 0, 0, zoom, 0, 0, 0, 0, -2 / 1.1 * zoom, 0, 0, 0, 1, 1};
    struct Case
    {
        double Degrees; // leg along the equator from 0
        double Zoom;
        int Ticks;
    };
    // 400 / 2 pixels per radian: 8.594 degrees is 30 pixels, 17.19 is 60.
    const Case cases[] = {{5, 1, 0},    {8.5, 1, 0}, {8.7, 1, 1}, {17, 1, 1},
                          {17.3, 1, 3}, {40, 1, 3},  {5, 2, 1},   {0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Degrees);
        const std::vector<TMeasureTick> ticks =
            MeasureTicks(MakeLatLon(0, -c.Degrees / 2), MakeLatLon(0, c.Degrees / 2), m, 400, 400, c.Zoom);
        ASSERT_EQ(int(ticks.size()), c.Ticks);
        for (const TMeasureTick& t : ticks) {
            // Across the leg (north-south on the screen), of the given length in pixels.
            const double dx = (t.B[0] - t.A[0]) * zoom * 200;
            const double dy = (t.B[1] - t.A[1]) * zoom * 200;
            EXPECT_NEAR(std::fabs(dx), 0, 1e-9);
            EXPECT_NEAR(std::hypot(dx, dy), t.LengthPixels, 1e-9);
        }
        if (c.Ticks >= 1) {
            EXPECT_EQ(ticks[0].LengthPixels, 9);
            EXPECT_FLOAT_EQ(ticks[0].Width, 1.5f);
            EXPECT_NEAR(ticks[0].A[0], 0, 1e-12); // the middle of the leg
        }
        if (c.Ticks == 3) {
            EXPECT_EQ(ticks[1].LengthPixels, 7);
            EXPECT_FLOAT_EQ(ticks[2].Width, 1.0f);
        }
    }
    // On the far side of the globe: none.
    EXPECT_TRUE(MeasureTicks(MakeLatLon(0, 160), MakeLatLon(0, -160), m, 400, 400, 1).empty());
    // A leg across the rim keeps the ticks that face the viewer.
    EXPECT_EQ(MeasureTicks(MakeLatLon(0, 60), MakeLatLon(0, 140), m, 400, 400, 1).size(), 1u);
}

// ---------------------------------------------------------------------------
// The points in the bookmark store

TEST(MeasureTools, PointsLiveInTheBookmarkStoreAsTemporaryBookmarks)
{
    // The main window's wiring: every change hands the points to the store,
    // and a temporary bookmark moved in the store moves its point.
    class TLinkedTools : public TMeasureTools
    {
    public:
        TBookmarkStore* Store = nullptr;

    protected:
        void DoMeasureChanged() override
        {
            if (Store)
                Store->SetTemporary(MeasureBookmarks());
        }
    };
    TBookmarkStore store{QString()};
    store.Add(MakeBookmark(QStringLiteral("Home"), 47, 8, QString()));
    TLinkedTools t;
    t.Store = &store;
    store.OnMoveTemporary = [&t](int AIndex, double ALat, double ALon) {
        t.MoveMeasurePoint(AIndex, ALat, ALon);
    };

    t.SetMapMode(MapModeMeasureNone);
    t.SetMeasureMode(MeasureModeLine);
    t.ToggleMeasureMode(MakeLatLon(10, 10), NoKeys);
    EXPECT_EQ(store.Count(), 1); // nothing while the end follows the mouse
    t.ToggleMeasureMode(MakeLatLon(10, 12), NoKeys);
    ASSERT_EQ(store.Count(), 3);
    EXPECT_EQ(store.GetItem(1).Name, QStringLiteral("Measure start"));
    EXPECT_TRUE(store.GetItem(2).Temporary);
    EXPECT_EQ(NearestBookmark(store.All(), 10, 12.01, 5), 2);

    // Dragging the end's bookmark on the map: the store asks the measurement.
    TBookmark moved = store.GetItem(2);
    moved.Lat = 11;
    store.Replace(2, moved);
    EXPECT_TRUE(Same(t.MeasureEnd(), MakeLatLon(11, 12)));
    EXPECT_EQ(store.GetItem(2).Lat, 11);
    EXPECT_NEAR(t.MeasureDistance(), LatLonDistance(MakeLatLon(10, 10), MakeLatLon(11, 12), EarthRadiusNM),
                1e-9);
    EXPECT_EQ(store.UserCount(), 1);
    EXPECT_EQ(store.GetItem(0).Name, QStringLiteral("Home"));

    // A new measurement takes the points away until it is finished.
    t.ToggleMeasureMode(MakeLatLon(0, 5), NoKeys);
    EXPECT_EQ(store.Count(), 1);
    t.SetMapMode(MapModeMeasureNone);
    EXPECT_EQ(store.Count(), 1);
}
