// The bookmarks on the map: the dots of the bookmarks the owner hands in
// (user bookmarks first, then the temporary points of the measurement),
// drawn in client pixels over the finished map, the selection of a user
// bookmark with a click, its ring, and moving the selected one by dragging
// it. The mouse handling (CtrlWorldMapGLInput.cpp) calls the operations here;
// a finished move goes to the owner through OnBookmarkMoved, which writes it
// back to the bookmark store. The rules without OpenGL are in UMapBookmarks.
#include "globe/CtrlWorldMapGL.h"
#include "globe/CtrlWorldMapGLState.h"
#include "globe/UMapBookmarks.h"

#include <GL/gl.h>
#include <array>
#include <limits>

namespace {

void GLColor(const TColorRGBA& AColor)
{
    glColor4f(AColor.R, AColor.G, AColor.B, AColor.A);
}

void FilledDot(const TBookmarkDot& ADot, double ARadius)
{
    const std::vector<TPlanePoint> rim = BookmarkCirclePoints(ADot.X, ADot.Y, ARadius);
    glBegin(GL_TRIANGLE_FAN);
    glVertex3d(ADot.X, ADot.Y, 0.5);
    for (const TPlanePoint& p : rim)
        glVertex3d(p.X, p.Y, 0.5);
    glVertex3d(rim.front().X, rim.front().Y, 0.5);
    glEnd();
}

void Loop(const TBookmarkDot& ADot, double ARadius)
{
    glBegin(GL_LINE_LOOP);
    for (const TPlanePoint& p : BookmarkCirclePoints(ADot.X, ADot.Y, ARadius))
        glVertex3d(p.X, p.Y, 0.5);
    glEnd();
}

} // namespace

// ---------------------------------------------------------------------------
// Properties

void TBaseWorldMapGL::SetShowBookmarks(bool AValue)
{
    if (AValue == FShowBookmarks)
        return;
    FShowBookmarks = AValue;
    Repaint();
}

void TBaseWorldMapGL::SetBookmarks(const TBookmarkArray& AValue)
{
    const int oldUsers = UserBookmarkCount(FBookmarks);
    const int newUsers = UserBookmarkCount(AValue);
    FBookmarks = AValue;
    if (!BookmarkSelectionSurvives(FSelectedBookmark, oldUsers, newUsers))
        SelectBookmark(-1);
    Repaint();
}

void TBaseWorldMapGL::SetBookmarkColor(TColor AValue)
{
    if (AValue == FBookmarkColor)
        return;
    FBookmarkColor = AValue;
    Repaint();
}

void TBaseWorldMapGL::SetBookmarkOpacity(float AValue)
{
    const float value = ClampBookmarkOpacity(AValue);
    if (SameBookmarkOpacity(value, FBookmarkOpacity))
        return;
    FBookmarkOpacity = value;
    Repaint();
}

void TBaseWorldMapGL::SetBookmarkSelectColor(TColor AValue)
{
    if (AValue == FBookmarkSelectColor)
        return;
    FBookmarkSelectColor = AValue;
    Repaint();
}

void TBaseWorldMapGL::SetBookmarkSelectWidth(int AValue)
{
    const int value = ClampBookmarkSelectWidth(AValue);
    if (value == FBookmarkSelectWidth)
        return;
    FBookmarkSelectWidth = value;
    Repaint();
}

// ---------------------------------------------------------------------------
// Picking and selecting

bool TBaseWorldMapGL::BookmarksEditable()
{
    return FShowBookmarks && Zoom() > BookmarkEditMinZoom && PartDrawn(mpBookmarks);
}

int TBaseWorldMapGL::BookmarkAt(int AX, int AY)
{
    if (FBookmarks.isEmpty() || !BookmarksEditable())
        return -1;
    return BookmarkAtClient(Camera(), FBookmarks, AX, AY);
}

bool TBaseWorldMapGL::BookmarkLatLon(int AIndex, double& ALat, double& ALon) const
{
    if (AIndex < 0 || AIndex >= FBookmarks.size())
        return false;
    ALat = FBookmarks[AIndex].Lat;
    ALon = FBookmarks[AIndex].Lon;
    return true;
}

void TBaseWorldMapGL::PlaceBookmark(int AIndex, double ALat, double ALon)
{
    if (AIndex < 0 || AIndex >= FBookmarks.size())
        return;
    // The array is shared with the caller until this write, which copies it:
    // the caller's bookmarks stay as they are until it hands in new ones.
    TBookmark& b = FBookmarks[AIndex];
    b.Lat = ALat;
    b.Lon = ALon;
}

void TBaseWorldMapGL::SelectBookmark(int AIndex)
{
    if (AIndex == FSelectedBookmark)
        return;
    if (FBookmarkDragging) {
        ReleaseMouse();
        FBookmarkDragging = false;
        FBookmarkMoved = false;
    }
    FSelectedBookmark = AIndex;
    if (AIndex < 0) {
        // A point that no bookmark can be under.
        constexpr int outside = std::numeric_limits<int>::min() / 2;
        UpdateBookmarkCursor(outside, outside);
    }
    Repaint();
}

void TBaseWorldMapGL::UpdateBookmarkCursor(int AX, int AY)
{
    const bool over = FSelectedBookmark >= 0 && BookmarkAt(AX, AY) == FSelectedBookmark;
    if (over == FBookmarkCursor)
        return;
    FBookmarkCursor = over;
    if (over) {
        FCursorBeforeBookmark = cursor();
        setCursor(Qt::SizeAllCursor);
    } else if (cursor().shape() == Qt::SizeAllCursor) {
        // Someone else may have set a cursor meanwhile; that one stays.
        setCursor(FCursorBeforeBookmark);
    }
}

bool TBaseWorldMapGL::EscapeBookmark()
{
    if (FBookmarkDragging) {
        PlaceBookmark(FSelectedBookmark, FBookmarkOrigLat, FBookmarkOrigLon);
        ReleaseMouse();
        FBookmarkDragging = false;
        FBookmarkMoved = false;
        FBookmarkClickPending = false;
        Repaint();
        return true;
    }
    if (FSelectedBookmark >= 0) {
        SelectBookmark(-1);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Drawing

void TBaseWorldMapGL::DrawBookmarks()
{
    if (!FShowBookmarks || FBookmarks.isEmpty() || !(FBookmarkOpacity > 0) || !PartDrawn(mpBookmarks))
        return;

    InitProjectionMode();
    std::array<double, 16> projection{};
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    const std::vector<TBookmarkDot> dots = BookmarkDots(projection, width(), height(), FBookmarks);

    const TClientOverlayState saved;
    InitClientMode(0, 0);
    TClientOverlayState::Enter();

    // The temporary points first, the user bookmarks over them.
    for (const bool temporary : {true, false}) {
        const double radius = BookmarkDotRadius(temporary);
        const TColorRGBA fill = BookmarkFillColor(FBookmarkColor, FBookmarkOpacity, temporary);
        const TColorRGBA rim = BookmarkRimColor(FBookmarkColor, FBookmarkOpacity, temporary);
        glLineWidth(BookmarkRimWidth(temporary));
        for (size_t i = 0; i < dots.size(); ++i) {
            if (!dots[i].Visible || FBookmarks[qsizetype(i)].Temporary != temporary)
                continue;
            GLColor(fill);
            FilledDot(dots[i], radius);
            GLColor(rim);
            Loop(dots[i], radius);
        }
    }

    if (FSelectedBookmark >= 0 && FSelectedBookmark < FBookmarks.size() && Zoom() > BookmarkEditMinZoom &&
        dots[size_t(FSelectedBookmark)].Visible) {
        glLineWidth(GLfloat(FBookmarkSelectWidth));
        GLColor(RGBAWithAlpha(ColorToRGBA(FBookmarkSelectColor), 1.0f));
        Loop(dots[size_t(FSelectedBookmark)], BookmarkRingRadius(FBookmarkSelectWidth));
    }

}
