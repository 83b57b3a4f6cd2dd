// The owner-data list box: column and row geometry, the current row when the
// row count shrinks, the scroll-bar divisor of long lists, keys, the wheel, a
// column edge dragged with the mouse, and selection with Shift, Ctrl and a
// mouse drag, all through real widget events under Xvfb.
#include "components/VListBox.h"
#include "foundation/UExceptions.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

namespace {

// A shown list of default columns (90 pixels each) whose owner keeps a
// selection and records what the control reports.
struct TListFixture
{
    // The handlers are set before the rows and before the window is shown, so the fixture's set
    // answers from the first query on. A test without a current row of its own can count on row 0
    // being current after this: the column drag test ends by expecting exactly that.
    explicit TListFixture(int ARows, int AColumns = 3, bool AMultiSelect = false, QSize ASize = QSize(400, 200))
    {
        List.SetMultiSelect(AMultiSelect);
        List.SetNumCols(AColumns);
        // The set is the only store of the selection on the owner's side. The tests compare it
        // with the control's own SelCount, so a change that is counted but not reported, or the
        // reverse, shows up as a difference.
        List.OnQuerySelection = [this](int ARow, bool& ASelected) { ASelected = Selected.count(ARow) > 0; };
        // For a toggle, erase returns how many rows it removed: 1 means the row was selected and
        // is now gone, 0 means it was not there and gets inserted.
        List.OnSelectionChange = [this](int ARow, TSelectionChange AChange) {
            if (AChange == selSelect)
                Selected.insert(ARow);
            else if (AChange == selDeselect)
                Selected.erase(ARow);
            else if (AChange == selToggle && !Selected.erase(ARow))
                Selected.insert(ARow);
        };
        List.OnChange = [this](TBaseVirtListBox&, int AIndex) { Changes.push_back(AIndex); };
        List.OnResizeColumn = [this](int ASplit, int APos) { Resizes.push_back({ASplit, APos}); };
        List.resize(ASize);
        List.SetNumRows(ARows);
        List.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&List));
        QApplication::setActiveWindow(&List);
        List.setFocus();
        // Filling, showing and focusing the list may already have reported a current row. Those
        // entries are dropped so that a test sees only what it causes itself.
        Changes.clear();
    }

    // Gives viewport coordinates 7 pixels below the row's top, about the middle of a 15 pixel row:
    // row 2 of an unscrolled list gives 18 + 2 * 15 + 7 = 55. TopIndex is read at the time of the
    // call, so a point has to be taken anew after scrolling. ARow is not checked against the row
    // count, and one test uses that to hit the blank area.
    QPoint RowPoint(int ARow, int AX = 40) const
    {
        return QPoint(AX, List.HeaderHeight() + (ARow - List.TopIndex()) * List.RowHeight() + 7);
    }

    // A move changes no button, hence NoButton, while the buttons held down go in AButtons; a drag
    // is recognised by them. sendEvent delivers at once, so the effect can be checked on return,
    // and APos may lie outside the viewport.
    void Move(QPoint APos, Qt::MouseButtons AButtons, Qt::KeyboardModifiers AModifiers = {})
    {
        QWidget* target = List.viewport();
        QMouseEvent move(QEvent::MouseMove, APos, target->mapToGlobal(APos), Qt::NoButton, AButtons, AModifiers);
        QApplication::sendEvent(target, &move);
    }

    TBaseVirtListBox List;
    std::set<int> Selected;
    std::vector<int> Changes;
    std::vector<std::pair<int, int>> Resizes;
};

} // namespace

TEST(VirtListBox, ClientToColGivesTheNextColumnOnAnEdgeAndCountsPastTheLast)
{
    TListFixture f(10);
    // With three columns, the last edge itself (x 270) still gives the next column, 3, and one
    // pixel further gives 4. Scrolled by one column, x 181 is 181 + 90 = 271 unscrolled, so it
    // gives 4 as well.
    struct Case
    {
        int LeftCol, X, Col;
    };
    // Edges at 90, 180 and 270; scrolled by one column they are at 0, 90, 180.
    const Case cases[] = {{0, 0, 0},   {0, 89, 0},  {0, 90, 1},  {0, 179, 1}, {0, 269, 2},
                          {0, 270, 3}, {0, 271, 4}, {0, 390, 4}, {1, 0, 1},   {1, 89, 1},
                          {1, 90, 2},  {1, 180, 3}, {1, 181, 4}};
    for (const Case& c : cases) {
        f.List.SetLeftColIndex(c.LeftCol);
        EXPECT_EQ(f.List.ClientToCol(c.X), c.Col) << "LeftColIndex " << c.LeftCol << ", x " << c.X;
    }
    // The last case leaves the view scrolled by one column, and the rectangle below is in view
    // coordinates. The column comes first: column 1, row 2 spans y 48 to 63, where the bottom is
    // the top of the next row.
    f.List.SetLeftColIndex(0);
    const TRect cell = f.List.GridRect(1, 2);
    EXPECT_EQ(cell, (TRect{90, 18 + 2 * 15, 180, 18 + 3 * 15}));
    EXPECT_THROW(f.List.SetLeftColIndex(-1), Exception);
    // y 17 is the last header pixel. Row 9 starts at 18 + 135 = 153, and y 168 is just below it:
    // still inside the window, but on no row.
    EXPECT_EQ(f.List.ClientToRow(17), -1);
    EXPECT_EQ(f.List.ClientToRow(18 + 9 * 15), 9);
    EXPECT_EQ(f.List.ClientToRow(18 + 10 * 15), -1);
}

TEST(VirtListBox, ShrinkingTheRowsMovesTheCurrentRowAndTheViewBack)
{
    TListFixture f(50);
    f.List.SetItemIndex(40);
    f.List.SetTopIndex(35);
    f.Changes.clear();
    // Both indexes are clamped to the last row, 9. The view is not moved back further to fill the
    // page. Each shrink reports the new current row once, and an empty list reports -1.
    f.List.SetNumRows(10);
    EXPECT_EQ(f.List.ItemIndex(), 9);
    EXPECT_EQ(f.List.TopIndex(), 9);
    f.List.SetNumRows(0);
    EXPECT_EQ(f.List.ItemIndex(), -1);
    EXPECT_EQ(f.List.TopIndex(), 0);
    EXPECT_EQ(f.Changes, (std::vector<int>{9, -1}));
    // A negative count is the largest one.
    f.List.SetNumRows(-1);
    EXPECT_EQ(f.List.NumRows(), 2147483647);
}

TEST(VirtListBox, LongListsMapRowsThroughTheScrollBarDivisor)
{
    TListFixture f(100000);
    EXPECT_EQ(f.List.VertDivisor(), 6);
    // The range is the row count divided by the divisor with the remainder dropped: 100000 / 6 =
    // 16666, remainder 4.
    EXPECT_EQ(f.List.VertScrollRange(), 16666);
    QScrollBar* bar = f.List.verticalScrollBar();
    EXPECT_EQ(bar->maximum(), 16666 - f.List.VisibleRows());
    for (const int p : {1, 100, 5000, 16000}) {
        bar->setSliderPosition(p);
        EXPECT_EQ(f.List.TopIndex(), 6 * p) << "thumb " << p;
    }
    // The thumb at the bottom shows the last page although its position
    // times the divisor falls short of it.
    bar->setSliderPosition(bar->maximum());
    // With 10 visible rows, for example, the bar ends at 16656, and 6 * 16656 = 99936, yet the
    // last page starts at 99990. Without a special case for the end, the last rows could not be
    // reached with the thumb.
    EXPECT_EQ(f.List.TopIndex(), 100000 - f.List.VisibleRows());
    // A line step moves one row, and the bar follows.
    f.List.SetTopIndex(600);
    // One unit of the bar is worth six rows, so a line step has to act on the row index and not on
    // the bar. Row 601 then maps back to 601 / 6 = 100, the same thumb position as row 600.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(f.List.TopIndex(), 601);
    EXPECT_EQ(bar->value(), 100);

    TListFixture small(30000);
    EXPECT_EQ(small.List.VertDivisor(), 1);
    EXPECT_EQ(small.List.VertScrollRange(), 30000);
}

TEST(VirtListBox, KeysMoveTheCurrentRowWithinTheList)
{
    TListFixture f(100);
    const int visible = f.List.VisibleRows();
    ASSERT_GT(visible, 2);
    // Less than a page from the end, so PageDown would overshoot and has to stop at row 99.
    f.List.SetItemIndex(100 - visible / 2);
    QTest::keyClick(&f.List, Qt::Key_PageDown);
    EXPECT_EQ(f.List.ItemIndex(), 99);
    QTest::keyClick(&f.List, Qt::Key_PageUp);
    // A page up moves one row less than is visible, so one row stays as context: with 12 visible
    // rows, 99 goes to 88.
    EXPECT_EQ(f.List.ItemIndex(), 99 - visible + 1);
    QTest::keyClick(&f.List, Qt::Key_Home);
    EXPECT_EQ(f.List.ItemIndex(), 0);
    EXPECT_EQ(f.List.TopIndex(), 0);
    f.Changes.clear();
    QTest::keyClick(&f.List, Qt::Key_Up);
    // Up from the first row leaves no current row and reports it, whereas Down at the last row
    // stays put.
    EXPECT_EQ(f.List.ItemIndex(), -1);
    EXPECT_EQ(f.Changes, std::vector<int>{-1});
    QTest::keyClick(&f.List, Qt::Key_End);
    EXPECT_EQ(f.List.ItemIndex(), 99);
    QTest::keyClick(&f.List, Qt::Key_Down);
    EXPECT_EQ(f.List.ItemIndex(), 99);
    QTest::keyClick(&f.List, Qt::Key_Right);
    EXPECT_EQ(f.List.LeftColIndex(), 1);

    TListFixture empty(0);
    // Without rows there is nothing to move to: no key may make row 0 or row -1 a reported change.
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_End, Qt::Key_Down})
        QTest::keyClick(&empty.List, key);
    EXPECT_EQ(empty.List.ItemIndex(), -1);
    EXPECT_TRUE(empty.Changes.empty());
}

TEST(VirtListBox, EachWheelNotchScrollsWheelDeltaRows)
{
    TListFixture f(100);
    const auto wheel = [&](int ADelta) {
        const QPoint pos(40, 60);
        QWheelEvent event(pos, f.List.viewport()->mapToGlobal(pos), QPoint(), QPoint(0, ADelta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.List.viewport(), &event);
    };
    wheel(-120);
    EXPECT_EQ(f.List.TopIndex(), 3);
    wheel(-1); // a high-resolution step is a whole batch too
    EXPECT_EQ(f.List.TopIndex(), 6);
    wheel(120);
    wheel(120);
    EXPECT_EQ(f.List.TopIndex(), 0);
    f.List.SetWheelDelta(5);
    // The size of the step does not count, only its sign: -240 in one event scrolls 5 rows, not
    // 10.
    wheel(-240);
    EXPECT_EQ(f.List.TopIndex(), 5);
}

TEST(VirtListBox, ADraggedColumnEdgeStopsAtThePreviousEdgeAndReportsUnscrolledPositions)
{
    TListFixture f(10, 4);
    // Four columns have edges at 90, 180, 270 and 360. Scrolled by one column, 90 has to be added
    // to a view position to get the one that is reported.
    f.List.SetLeftColIndex(1);
    // Column 2's edge (270) lies at 180 in the scrolled view; column 1's at 90.
    QTest::mousePress(f.List.viewport(), Qt::LeftButton, {}, QPoint(181, 5));
    f.Move(QPoint(10, 5), Qt::LeftButton);
    QTest::mouseRelease(f.List.viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    ASSERT_EQ(f.Resizes.size(), 1u);
    // The press at 181 is one pixel beside the edge and still takes hold of it. The pointer goes
    // on to x 10, but the edge stops at 89, just before column 1's edge at 90, and is reported as
    // 179.
    EXPECT_EQ(f.Resizes[0], std::make_pair(2, 89 + 90));

    QTest::mousePress(f.List.viewport(), Qt::LeftButton, {}, QPoint(90, 5));
    f.Move(QPoint(130, 5), Qt::LeftButton);
    QTest::mouseRelease(f.List.viewport(), Qt::LeftButton, {}, QPoint(130, 5));
    ASSERT_EQ(f.Resizes.size(), 2u);
    EXPECT_EQ(f.Resizes[1], std::make_pair(1, 130 + 90));
    // A press on the header away from an edge is a header click; it changes
    // no row.
    std::vector<int> clicks;
    f.List.OnHeaderClick = [&](TBaseVirtListBox&, int ACol) { clicks.push_back(ACol); };
    QTest::mousePress(f.List.viewport(), Qt::LeftButton, {}, QPoint(40, 5));
    EXPECT_TRUE(clicks.empty()) << "a header button clicks when it is released";
    QTest::mouseRelease(f.List.viewport(), Qt::LeftButton, {}, QPoint(40, 5));
    // The second click runs with every option off and is still reported. In the scrolled view x 40
    // lies in column 1 and x 120 in column 2.
    f.List.SetOptions(0);
    QTest::mouseClick(f.List.viewport(), Qt::LeftButton, {}, QPoint(120, 5));
    EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
    EXPECT_EQ(f.Resizes.size(), 2u);
    EXPECT_EQ(f.List.ItemIndex(), 0);
}

TEST(VirtListBox, ShiftAndCtrlClicksAndDragsSelectRows)
{
    TListFixture f(100, 3, true);
    QWidget* view = f.List.viewport();
    QTest::mouseClick(view, Qt::LeftButton, {}, f.RowPoint(2));
    EXPECT_EQ(f.Selected, (std::set<int>{2}));
    // The plain click on row 2 is the anchor, and Shift selects from there to row 5. The Ctrl
    // clicks then change one row each: 8 is added, 3 is taken out.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, f.RowPoint(5));
    EXPECT_EQ(f.Selected, (std::set<int>{2, 3, 4, 5}));
    EXPECT_EQ(f.List.SelCount(), 4);
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, f.RowPoint(8));
    EXPECT_EQ(f.List.SelCount(), 5);
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, f.RowPoint(3));
    EXPECT_EQ(f.Selected, (std::set<int>{2, 4, 5, 8}));
    EXPECT_EQ(f.List.SelCount(), 4);
    // A plain click starts over.
    QTest::mouseClick(view, Qt::LeftButton, {}, f.RowPoint(6));
    EXPECT_EQ(f.Selected, (std::set<int>{6}));
    EXPECT_EQ(f.List.SelCount(), 1);

    // A drag selects from the press to the pointer, and gives rows back when
    // the pointer returns.
    QTest::mousePress(view, Qt::LeftButton, {}, f.RowPoint(2));
    f.Move(f.RowPoint(4), Qt::LeftButton);
    f.Move(f.RowPoint(7), Qt::LeftButton);
    EXPECT_EQ(f.List.ItemIndex(), 7);
    EXPECT_EQ(f.Selected, (std::set<int>{2, 3, 4, 5, 6, 7}));
    // Coming back from row 7 to row 4 has to deselect rows 5 to 7, so a drag cannot merely add the
    // rows it passes.
    f.Move(f.RowPoint(4), Qt::LeftButton);
    QTest::mouseRelease(view, Qt::LeftButton, {}, f.RowPoint(4));
    EXPECT_EQ(f.Selected, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(f.List.SelCount(), 3);
    EXPECT_EQ(f.List.ItemIndex(), 4);

    // Dragged below the window onto the last row, the last row stays selected.
    TListFixture edge(f.List.VisibleRows() + 1, 3, true);
    // There is one row more than fits, so the drag must reach a row that is not fully in view.
    // With 13 rows, rows 5 to 12 are selected: 13 - 5 = 8.
    QTest::mousePress(edge.List.viewport(), Qt::LeftButton, {}, edge.RowPoint(5));
    const QPoint below(40, edge.List.viewport()->height() + 10);
    edge.Move(below, Qt::LeftButton);
    QTest::mouseRelease(edge.List.viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(edge.List.ItemIndex(), edge.List.NumRows() - 1);
    EXPECT_EQ(edge.Selected.size(), size_t(edge.List.NumRows() - 5));
    EXPECT_EQ(edge.Selected.count(edge.List.NumRows() - 1), 1u);

    f.List.SelectAll();
    EXPECT_EQ(f.List.SelCount(), 100);
    EXPECT_EQ(f.Selected.size(), 100u);
    // A click below the last row clears the current row.
    TListFixture few(3);
    few.List.SetItemIndex(1);
    // The three rows end at y 18 + 45 = 63, and the click lands at y 100.
    QTest::mouseClick(few.List.viewport(), Qt::LeftButton, {}, few.RowPoint(5));
    EXPECT_EQ(few.List.ItemIndex(), -1);
}

TEST(VirtListBox, UpdatesNestAndNothingPaintsWhileLocked)
{
    TListFixture f(20);
    int painted = 0;
    f.List.OnBeforePaint = [&](TCanvas&) { ++painted; };
    f.List.BeginUpdate();
    f.List.BeginUpdate();
    f.List.SetNumRows(30);
    f.List.EndUpdate();
    // The inner EndUpdate only undoes the inner BeginUpdate, so the list must stay locked until
    // the outer one ends.
    EXPECT_TRUE(f.List.UpdateLocked());
    f.List.viewport()->repaint();
    EXPECT_EQ(painted, 0);
    f.List.EndUpdate();
    f.List.viewport()->repaint();
    // repaint draws at once, and no events are processed in between. The count of exactly 1
    // therefore also means that the outer EndUpdate does not paint by itself.
    EXPECT_EQ(painted, 1);
}
