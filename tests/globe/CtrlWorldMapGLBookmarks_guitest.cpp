// The bookmarks on the map control under a scripted mouse: selecting with a
// click, dragging the selected one past the click square, what the zoom, the
// temporary points, a new array and Esc do, the hover cursor; and the dots
// and the selection ring in the frame, against a reference picture and at
// probed pixels. The bare globe (no surface, countries or coastlines) keeps
// the pictures to the bookmarks.
#include "common/ImageCompare.h"
#include "MapWindow.h"

#include <QWindow>
#include <cmath>
#include <vector>

using testsupport::TMapWindow;

namespace {

QWindow* Handle(TMapWindow& AView)
{
    return AView.Window.windowHandle();
}

void Press(TMapWindow& AView, QPoint APos)
{
    QTest::mousePress(Handle(AView), Qt::LeftButton, {}, APos);
}

void Release(TMapWindow& AView, QPoint APos)
{
    QTest::mouseRelease(Handle(AView), Qt::LeftButton, {}, APos);
}

void Move(TMapWindow& AView, QPoint APos)
{
    QTest::mouseMove(Handle(AView), APos);
}

void Click(TMapWindow& AView, QPoint APos)
{
    Press(AView, APos);
    Release(AView, APos);
}

struct TMoved
{
    int Index;
    double Lat, Lon;
};

// The map zoomed in on (20, 10) with two user bookmarks and a measure point
// at client points A, B and M; moves reported by the control are recorded.
class TBookmarkView
{
public:
    static constexpr QPoint A{200, 200};
    static constexpr QPoint B{280, 120};
    static constexpr QPoint M{120, 280};

    explicit TBookmarkView(int AZoom = 6)
    {
        View.Map->SetOptions({});
        View.Map->SetCenter(MakeLatLon(20, 10));
        View.Map->SetZoom(AZoom);
        Given = {Mark("Home", A), Mark("Field", B), Mark("Measure start", M, true)};
        View.Map->SetBookmarks(Given);
        View.Map->OnBookmarkMoved = [this](TBaseWorldMapGL&, int AIndex, double ALat, double ALon) {
            Moved.push_back({AIndex, ALat, ALon});
        };
    }

    TBookmark Mark(const char* AName, QPoint AAt, bool ATemporary = false)
    {
        double lat = 0, lon = 0;
        EXPECT_TRUE(View.Map->ClientToLatLon(AAt.x(), AAt.y(), lat, lon));
        TBookmark b = MakeBookmark(QString::fromLatin1(AName), lat, lon, QString());
        b.Temporary = ATemporary;
        return b;
    }

    TLatLon Under(QPoint AAt)
    {
        double lat = 0, lon = 0;
        EXPECT_TRUE(View.Map->ClientToLatLon(AAt.x(), AAt.y(), lat, lon));
        return MakeLatLon(lat, lon);
    }

    void ExpectAt(int AIndex, const TLatLon& APos)
    {
        const TBookmark& b = View.Map->Bookmarks()[AIndex];
        EXPECT_NEAR(b.Lat, APos.Latitude, 1e-9) << b.Name.toStdString();
        EXPECT_NEAR(b.Lon, APos.Longitude, 1e-9) << b.Name.toStdString();
    }

    TMapWindow View{400, 400};
    TBookmarkArray Given;
    std::vector<TMoved> Moved;
};

// The colour of a frame pixel as red, green, blue.
QColor PixelAt(const QImage& AFrame, QPoint AAt)
{
    return QColor(AFrame.pixel(AAt));
}

void ExpectColorNear(const QColor& AActual, int AR, int AG, int AB, int ATolerance)
{
    EXPECT_NEAR(AActual.red(), AR, ATolerance);
    EXPECT_NEAR(AActual.green(), AG, ATolerance);
    EXPECT_NEAR(AActual.blue(), AB, ATolerance);
}

} // namespace

TEST(MapBookmarks, ClickSelectsAndOnlyADragPastThreePixelsMoves)
{
    TBookmarkView t;
    auto& map = *t.View.Map;
    EXPECT_TRUE(map.BookmarksEditable());
    EXPECT_EQ(map.BookmarkAt(t.A.x() + 4, t.A.y() - 3), 0);

    Click(t.View, t.A);
    EXPECT_EQ(map.SelectedBookmark(), 0);
    const TLatLon home = t.Under(t.A);
    const TLatLon centre = map.MapCenter();

    // A second press on it and 2 pixels of drag: no move, no event.
    Press(t.View, t.A);
    EXPECT_TRUE(map.MouseCaptured());
    EXPECT_FALSE(map.Dragging()); // the map is not dragged
    Move(t.View, t.A + QPoint(2, -2));
    Release(t.View, t.A + QPoint(2, -2));
    t.ExpectAt(0, home);
    EXPECT_TRUE(t.Moved.empty());
    EXPECT_FALSE(map.MouseCaptured());
    EXPECT_EQ(map.SelectedBookmark(), 0);

    // 4 pixels: the bookmark follows the pointer and the owner hears of it.
    const QPoint to = t.A + QPoint(4, 0);
    const TLatLon there = t.Under(to);
    Press(t.View, t.A);
    Move(t.View, to);
    t.ExpectAt(0, there);
    EXPECT_TRUE(t.Moved.empty()); // only at the release
    Release(t.View, to);
    ASSERT_EQ(t.Moved.size(), 1u);
    EXPECT_EQ(t.Moved[0].Index, 0);
    EXPECT_NEAR(t.Moved[0].Lat, there.Latitude, 1e-9);
    EXPECT_NEAR(t.Moved[0].Lon, there.Longitude, 1e-9);
    EXPECT_EQ(map.SelectedBookmark(), 0);
    EXPECT_NEAR(map.MapCenter().Latitude, centre.Latitude, 1e-12);
    EXPECT_NEAR(map.MapCenter().Longitude, centre.Longitude, 1e-12);
    // The caller's array is not changed: the control moved its own copy.
    EXPECT_NEAR(t.Given[0].Lat, home.Latitude, 1e-12);
    EXPECT_NEAR(t.Given[0].Lon, home.Longitude, 1e-12);

    // Once moved, the bookmark follows every later step, also back into the
    // click square.
    Press(t.View, to);
    Move(t.View, to + QPoint(30, 20));
    Move(t.View, to + QPoint(1, 1));
    Release(t.View, to + QPoint(1, 1));
    ASSERT_EQ(t.Moved.size(), 2u);
    t.ExpectAt(0, t.Under(to + QPoint(1, 1)));

    // A click elsewhere clears the selection; one on another bookmark
    // selects that one.
    Click(t.View, t.B);
    EXPECT_EQ(map.SelectedBookmark(), 1);
    Click(t.View, QPoint(60, 60));
    EXPECT_EQ(map.SelectedBookmark(), -1);
}

TEST(MapBookmarks, PressOnAnUnselectedBookmarkDragsTheMap)
{
    TBookmarkView t;
    auto& map = *t.View.Map;
    const TLatLon centre = map.MapCenter();
    Press(t.View, t.B);
    EXPECT_TRUE(map.Dragging());
    Move(t.View, t.B + QPoint(20, 0));
    Move(t.View, t.B + QPoint(40, 0));
    Release(t.View, t.B + QPoint(40, 0));
    EXPECT_GT(std::fabs(map.MapCenter().Longitude - centre.Longitude), 0.01);
    // Not a click: nothing selected, nothing moved.
    EXPECT_EQ(map.SelectedBookmark(), -1);
    EXPECT_TRUE(t.Moved.empty());
    EXPECT_EQ(map.Bookmarks()[1].Lat, t.Given[1].Lat);
}

TEST(MapBookmarks, NothingIsPickedAtZoomFiveOrWhenHidden)
{
    TBookmarkView t(5);
    auto& map = *t.View.Map;
    EXPECT_FALSE(map.BookmarksEditable());
    EXPECT_EQ(map.BookmarkAt(t.A.x(), t.A.y()), -1);
    Click(t.View, t.A);
    EXPECT_EQ(map.SelectedBookmark(), -1);

    // A selection made at a higher level can be neither dragged nor ringed.
    map.SetZoom(6);
    Click(t.View, t.A);
    ASSERT_EQ(map.SelectedBookmark(), 0);
    map.SetZoom(5);
    const TLatLon home = MakeLatLon(map.Bookmarks()[0].Lat, map.Bookmarks()[0].Lon);
    const QImage ringless = t.View.Frame();
    Press(t.View, t.A);
    EXPECT_TRUE(map.Dragging()); // a map drag instead
    Move(t.View, t.A + QPoint(30, 30));
    Release(t.View, t.A + QPoint(30, 30));
    EXPECT_TRUE(t.Moved.empty());
    t.ExpectAt(0, home);
    // The dots are drawn at this level, the ring is not.
    map.SetCenter(MakeLatLon(20, 10));
    const QImage selected = t.View.Frame();
    map.SelectBookmark(-1);
    EXPECT_EQ(testsupport::CountDifferingPixels(selected, t.View.Frame(), 0), 0);
    map.SetBookmarks({});
    EXPECT_GT(testsupport::CountDifferingPixels(ringless, t.View.Frame(), 8), 50);

    // Hidden bookmarks, and a part the owner does not draw, are not picked.
    TBookmarkView h;
    h.View.Map->SetShowBookmarks(false);
    EXPECT_EQ(h.View.Map->BookmarkAt(h.A.x(), h.A.y()), -1);
    h.View.Map->SetShowBookmarks(true);
    EXPECT_EQ(h.View.Map->BookmarkAt(h.A.x(), h.A.y()), 0);
    h.View.Map->OnPartDrawn = [](TBaseWorldMapGL&, TMapPart APart) { return APart != mpBookmarks; };
    EXPECT_EQ(h.View.Map->BookmarkAt(h.A.x(), h.A.y()), -1);
}

TEST(MapBookmarks, ATemporaryPointIsNeitherPickedNorDragged)
{
    TBookmarkView t;
    auto& map = *t.View.Map;
    EXPECT_EQ(map.BookmarkAt(t.M.x(), t.M.y()), -1);
    Click(t.View, t.M);
    EXPECT_EQ(map.SelectedBookmark(), -1);
    // Even selected from outside, pressing on it drags the map.
    map.SelectBookmark(2);
    Press(t.View, t.M);
    EXPECT_TRUE(map.Dragging());
    Move(t.View, t.M + QPoint(25, 0));
    Release(t.View, t.M + QPoint(25, 0));
    EXPECT_TRUE(t.Moved.empty());
    EXPECT_EQ(map.Bookmarks()[2].Lat, t.Given[2].Lat);
    EXPECT_EQ(map.Bookmarks()[2].Lon, t.Given[2].Lon);
}

TEST(MapBookmarks, DraggingOffTheGlobeLeavesTheLastPositionOnIt)
{
    TBookmarkView t;
    auto& map = *t.View.Map;
    Click(t.View, t.A);
    std::vector<QPoint> seen;
    map.OnMouseMove = [&seen](TBaseWorldMapGL&, const TShiftState&, int AX, int AY) {
        seen.push_back({AX, AY});
    };
    // At zoom 6 the globe reaches some 760 pixels from the middle; the held
    // mouse keeps reporting beyond the window.
    const QPoint last(200, 380);
    Press(t.View, t.A);
    Move(t.View, QPoint(200, 300));
    Move(t.View, last);
    Move(t.View, QPoint(200, 1400));
    ASSERT_FALSE(seen.empty());
    ASSERT_EQ(seen.back(), QPoint(200, 1400));
    double lat = 0, lon = 0;
    ASSERT_FALSE(map.ClientToLatLon(200, 1400, lat, lon));
    t.ExpectAt(0, t.Under(last));
    Release(t.View, QPoint(200, 1400));
    ASSERT_EQ(t.Moved.size(), 1u);
    EXPECT_NEAR(t.Moved[0].Lat, t.Under(last).Latitude, 1e-9);
}

TEST(MapBookmarks, NewArraysKeepTheSelectionOnlyWithTheSameUserCount)
{
    TBookmarkView t;
    auto& map = *t.View.Map;
    Click(t.View, t.B);
    ASSERT_EQ(map.SelectedBookmark(), 1);

    // Moved positions and other measure points keep it.
    TBookmarkArray next = t.Given;
    next[1].Lat += 0.01;
    next.append(t.Mark("Measure end", QPoint(100, 100), true));
    map.SetBookmarks(next);
    EXPECT_EQ(map.SelectedBookmark(), 1);
    EXPECT_EQ(map.Bookmarks().size(), 4);

    // One more user bookmark clears it, and so does one fewer.
    next.insert(2, t.Mark("New", QPoint(300, 300)));
    map.SetBookmarks(next);
    EXPECT_EQ(map.SelectedBookmark(), -1);
    Click(t.View, t.B);
    EXPECT_EQ(map.SelectedBookmark(), 1);
    next.removeAt(0);
    map.SetBookmarks(next);
    EXPECT_EQ(map.SelectedBookmark(), -1);

    // A new array during a drag with the same count: the drag goes on.
    map.SetBookmarks(t.Given);
    Click(t.View, t.A);
    Press(t.View, t.A);
    Move(t.View, t.A + QPoint(10, 0));
    map.SetBookmarks(t.Given);
    EXPECT_TRUE(map.MouseCaptured());
    Move(t.View, t.A + QPoint(20, 0));
    Release(t.View, t.A + QPoint(20, 0));
    ASSERT_EQ(t.Moved.size(), 1u);
    EXPECT_NEAR(t.Moved[0].Lon, t.Under(t.A + QPoint(20, 0)).Longitude, 1e-9);
}

TEST(MapBookmarks, EscapeUndoesADragThenClearsTheSelection)
{
    TBookmarkView t;
    auto& map = *t.View.Map;
    EXPECT_FALSE(map.EscapeBookmark()); // nothing to do
    Click(t.View, t.A);
    const TLatLon home = t.Under(t.A);
    Press(t.View, t.A);
    Move(t.View, t.A + QPoint(40, 10));
    EXPECT_GT(std::fabs(map.Bookmarks()[0].Lon - home.Longitude), 1e-3);

    EXPECT_TRUE(map.EscapeBookmark());
    t.ExpectAt(0, home);
    EXPECT_FALSE(map.MouseCaptured());
    EXPECT_EQ(map.SelectedBookmark(), 0);
    // The rest of the gesture does nothing.
    Move(t.View, t.A + QPoint(60, 10));
    Release(t.View, t.A + QPoint(60, 10));
    t.ExpectAt(0, home);
    EXPECT_TRUE(t.Moved.empty());
    EXPECT_EQ(map.SelectedBookmark(), 0);

    EXPECT_TRUE(map.EscapeBookmark());
    EXPECT_EQ(map.SelectedBookmark(), -1);
    EXPECT_FALSE(map.EscapeBookmark());

    // Selecting another bookmark during a drag ends the drag where it is.
    Click(t.View, t.A);
    Press(t.View, t.A);
    Move(t.View, t.A + QPoint(10, 0));
    map.SelectBookmark(1);
    EXPECT_FALSE(map.MouseCaptured());
    Release(t.View, t.A + QPoint(10, 0));
    EXPECT_TRUE(t.Moved.empty());
    t.ExpectAt(0, t.Under(t.A + QPoint(10, 0)));
}

TEST(MapBookmarks, MoveCursorOverTheSelectedBookmark)
{
    TBookmarkView t;
    auto& map = *t.View.Map;
    map.setCursor(Qt::CrossCursor);
    Move(t.View, t.A);
    EXPECT_EQ(map.cursor().shape(), Qt::CrossCursor); // not selected
    Click(t.View, t.A);
    Move(t.View, t.A + QPoint(1, 0));
    EXPECT_EQ(map.cursor().shape(), Qt::SizeAllCursor);
    Move(t.View, t.B); // another bookmark, not the selected one
    EXPECT_EQ(map.cursor().shape(), Qt::CrossCursor);
    Move(t.View, t.A);
    EXPECT_EQ(map.cursor().shape(), Qt::SizeAllCursor);
    // Clearing the selection restores the cursor.
    map.SelectBookmark(-1);
    EXPECT_EQ(map.cursor().shape(), Qt::CrossCursor);

    // A cursor set meanwhile by someone else stays.
    map.SelectBookmark(0);
    Move(t.View, t.A + QPoint(0, 1));
    ASSERT_EQ(map.cursor().shape(), Qt::SizeAllCursor);
    map.setCursor(Qt::WaitCursor);
    Move(t.View, QPoint(50, 50));
    EXPECT_EQ(map.cursor().shape(), Qt::WaitCursor);
}

TEST(MapBookmarks, LookSettingsAreClampedAndOpacityZeroDrawsNothing)
{
    TBookmarkView t;
    auto& map = *t.View.Map;
    EXPECT_EQ(map.BookmarkColor(), TColor(0x3539E5));
    EXPECT_FLOAT_EQ(map.BookmarkOpacity(), 0.85f);
    EXPECT_EQ(map.BookmarkSelectColor(), TColor(0x00D7FF));
    EXPECT_EQ(map.BookmarkSelectWidth(), 2);
    map.SetBookmarkSelectWidth(12);
    EXPECT_EQ(map.BookmarkSelectWidth(), 8);
    map.SetBookmarkSelectWidth(0);
    EXPECT_EQ(map.BookmarkSelectWidth(), 1);
    map.SetBookmarkOpacity(1.5f);
    EXPECT_EQ(map.BookmarkOpacity(), 1.0f);
    map.SetBookmarkOpacity(0.99995f); // the same setting
    EXPECT_EQ(map.BookmarkOpacity(), 1.0f);

    const TBookmarkArray all = map.Bookmarks();
    map.SetBookmarks({});
    const QImage bare = t.View.Frame();
    map.SetBookmarks(all);
    map.SelectBookmark(0);
    EXPECT_GT(testsupport::CountDifferingPixels(bare, t.View.Frame(), 8), 200);
    map.SetBookmarkOpacity(0);
    EXPECT_EQ(testsupport::CountDifferingPixels(bare, t.View.Frame(), 0), 0);
    map.SetBookmarkOpacity(1);
    map.SetShowBookmarks(false);
    EXPECT_EQ(testsupport::CountDifferingPixels(bare, t.View.Frame(), 0), 0);
    map.SetShowBookmarks(true);
    // Bookmarks on the far side of the globe are not drawn.
    TBookmark far = MakeBookmark("Antipode", -20, -170, {});
    map.SetBookmarks({far});
    EXPECT_EQ(testsupport::CountDifferingPixels(bare, t.View.Frame(), 0), 0);
}

TEST(MapBookmarks, DotsAndRingMatchReference)
{
    TBookmarkView t;
    auto& map = *t.View.Map;
    // The globe's gradient surface under the dots.
    map.SetOptions({moShowSurface});
    map.SetMapTexture(mtcGradient);
    map.SetBookmarkOpacity(1);
    map.SetBookmarkSelectWidth(3);
    Click(t.View, t.B);
    ASSERT_EQ(map.SelectedBookmark(), 1);
    Move(t.View, QPoint(10, 10));
    const QImage frame = t.View.Frame();
    const TBookmarkArray all = map.Bookmarks();
    map.SetBookmarks({});
    const QImage bare = t.View.Frame();
    map.SetBookmarks(all);

    // The dot's middle in the bookmark colour (opaque here), the ring at
    // 3 / 2 + 8 pixels in the selection colour, the temporary point in the
    // colour at 0.3 over the globe.
    ExpectColorNear(PixelAt(frame, t.A), 229, 57, 53, 2);
    ExpectColorNear(PixelAt(frame, t.B), 229, 57, 53, 2);
    ExpectColorNear(PixelAt(frame, t.B + QPoint(0, -10)), 255, 215, 0, 40);
    ExpectColorNear(PixelAt(frame, t.B + QPoint(-10, 0)), 255, 215, 0, 40);
    EXPECT_EQ(PixelAt(frame, t.A + QPoint(0, -10)), PixelAt(bare, t.A + QPoint(0, -10))); // no ring
    const QColor m = PixelAt(frame, t.M), under = PixelAt(bare, t.M);
    EXPECT_NEAR(m.red(), 0.3 * 229 + 0.7 * under.red(), 3);
    EXPECT_NEAR(m.green(), 0.3 * 57 + 0.7 * under.green(), 3);
    EXPECT_NEAR(m.blue(), 0.3 * 53 + 0.7 * under.blue(), 3);
    // A temporary dot is smaller than a user one.
    EXPECT_EQ(PixelAt(frame, t.M + QPoint(0, 5)), PixelAt(bare, t.M + QPoint(0, 5)));
    EXPECT_NE(PixelAt(frame, t.A + QPoint(0, 4)), PixelAt(bare, t.A + QPoint(0, 4)));

    EXPECT_TRUE(testsupport::MatchesReference(frame, QStringLiteral("bookmarks-dots"), 40, 24));
}
