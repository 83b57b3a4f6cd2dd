// The measuring tools in the map control: double clicks through the window
// system drive a measurement, and the measured line, circle and polygon are
// compared with reference pictures. The bare globe (no surface, countries or
// coastlines) keeps the pictures to the measurement itself; the bottom rows,
// where the result text goes, are left out of the comparison.
#include "common/ImageCompare.h"
#include "MapWindow.h"

#include <QWindow>

using testsupport::TMapWindow;

namespace {

QImage WithoutResultText(const QImage& AFrame)
{
    return AFrame.copy(0, 0, AFrame.width(), AFrame.height() - 60);
}

void StartMeasuring(TMapWindow& AView, TMeasureMode ATool)
{
    AView.Map->SetOptions({});
    AView.Map->SetCenter(MakeLatLon(20, 10));
    AView.Map->SetMapMode(MapModeMeasureNone);
    AView.Map->SetMeasureMode(ATool);
}

} // namespace

TEST(MapMeasure, DoubleClicksMeasureAndTellTheOwner)
{
    TMapWindow view(400, 400);
    StartMeasuring(view, MeasureModeLine);
    int changes = 0;
    view.Map->OnMeasureChanged = [&changes](TBaseWorldMapGL&) { ++changes; };
    QWindow* window = view.Window.windowHandle();

    QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(view.Map->MapMode(), MapModeMeasureActive);
    EXPECT_GE(changes, 1);
    EXPECT_NEAR(view.Map->MeasureStart().Latitude, 20, 1e-6);
    EXPECT_NEAR(view.Map->MeasureStart().Longitude, 10, 1e-6);

    // The end follows the mouse without further events.
    const int before = changes;
    QTest::mouseMove(window, QPoint(300, 200));
    double lat = 0, lon = 0;
    ASSERT_TRUE(view.Map->ClientToLatLon(300, 200, lat, lon));
    EXPECT_NEAR(view.Map->MeasureEnd().Latitude, lat, 1e-9);
    EXPECT_NEAR(view.Map->MeasureEnd().Longitude, lon, 1e-9);
    EXPECT_EQ(changes, before);

    QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_EQ(view.Map->MapMode(), MapModeMeasureEnd);
    EXPECT_GT(view.Map->MeasureDistance(), 100);
    EXPECT_EQ(view.Map->MeasureBookmarks().size(), 2);

    // Shift+double click continues a path.
    QTest::mouseDClick(window, Qt::LeftButton, Qt::ShiftModifier, QPoint(300, 300));
    EXPECT_EQ(view.Map->MeasureMode(), MeasureModeMultiline);
    EXPECT_EQ(view.Map->MeasureList().size(), 2u);
}

TEST(MapMeasure, MeasuredLineMatchesReference)
{
    TMapWindow view(400, 400);
    StartMeasuring(view, MeasureModeLine);
    view.Map->ToggleMeasureMode(MakeLatLon(35, -20), {});
    view.Map->ToggleMeasureMode(MakeLatLon(5, 45), {});
    ASSERT_EQ(view.Map->MapMode(), MapModeMeasureEnd);
    EXPECT_TRUE(testsupport::MatchesReference(WithoutResultText(view.Frame()), QStringLiteral("measure-line"),
                                              60, 24));
}

TEST(MapMeasure, ClosedPolygonAndCircleMatchReference)
{
    TMapWindow view(400, 400);
    StartMeasuring(view, MeasureModeLine);
    view.Map->ToggleMeasureMode(MakeLatLon(40, -10), {});
    view.Map->ToggleMeasureMode(MakeLatLon(40, 30), {});
    view.Map->ToggleMeasureMode(MakeLatLon(10, 30), Qt::ShiftModifier);
    view.Map->ToggleMeasureMode(MakeLatLon(5, -5), Qt::ShiftModifier);
    view.Map->ToggleMeasureMode(MakeLatLon(5, -5), Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_TRUE(view.Map->MeasureClosed());
    EXPECT_TRUE(testsupport::MatchesReference(WithoutResultText(view.Frame()),
                                              QStringLiteral("measure-polygon"), 60, 24));

    TMapWindow circle(400, 400);
    StartMeasuring(circle, MeasureModeCircle);
    circle.Map->ToggleMeasureMode(MakeLatLon(20, 10), {});
    circle.Map->ToggleMeasureMode(MakeLatLon(45, 10), {});
    EXPECT_TRUE(testsupport::MatchesReference(WithoutResultText(circle.Frame()),
                                              QStringLiteral("measure-circle"), 60, 24));
}
