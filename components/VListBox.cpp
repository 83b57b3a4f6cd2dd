/*
 * Shows a scrolling list of rows and columns whose data belongs to the owner: the counts are
 * stored here, while texts, column edges, selection and cell attributes are asked for through
 * hooks when needed. Qt events enter through the overridden handlers, run inside Guarded, and
 * change the state mainly through SetItemIndex, SetTopIndex and SetLeftColIndex, which also move
 * the scroll bars and schedule a repaint. paintEvent then draws from FTopIndex and FHDelta, the
 * first visible row and column. UpdateLayout and ComputeVertRange derive FVisibleRows, FVSHigh and
 * FVertDivisor, which must be current before the vertical bar is refreshed. The bars' ranges stay
 * untouched until HandleNeeded has run, which the first show sees to.
 */
#include "VListBox.h"

#include "foundation/UExceptions.h"
#include "foundation/ULogger.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Marks the modifiers of the input event being handled, so that the current
// row's setter reads Shift and Ctrl as they were for this event (a test's
// synthetic event does not change the keyboard state).
class TEventModifiers
{
public:
    // FSaved keeps the flag as it was before, so when one handler runs inside another, the end of
    // the inner one leaves the outer event still marked.
    TEventModifiers(bool& AInEvent, Qt::KeyboardModifiers& AStore, Qt::KeyboardModifiers AValue)
        : FInEvent(AInEvent), FSaved(AInEvent)
    {
        AInEvent = true;
        AStore = AValue;
    }
    ~TEventModifiers() { FInEvent = FSaved; }

private:
    bool& FInEvent;
    bool FSaved;
};

// Marks the position of the mouse event being handled.
class TMousePos
{
public:
    // The flag drops when the handler ends, and GetCursorPosInClient then goes back to asking for
    // the real cursor. A key press sets the modifiers but no position, so it also uses the real
    // cursor.
    TMousePos(bool& AHave, QPoint& AStore, QPoint AValue) : FHave(AHave)
    {
        AHave = true;
        AStore = AValue;
    }
    ~TMousePos() { FHave = false; }

private:
    bool& FHave;
};

// Runs an input or paint handler; no exception leaves the event loop.
template <typename F>
void Guarded(F&& AHandler)
{
    // A std::exception skips the rest of AHandler but not the caller's code after Guarded. Work
    // that has to happen either way, such as paintEvent clearing the canvas painter, therefore
    // stands after the call.
    try {
        AHandler();
    } catch (const std::exception& e) {
        LogUnhandledException(e);
    }
}

} // namespace

// The list is positional: SetColor indexes FColor by TLBColorIndex, so the order here has to
// follow that enumeration.
TBaseLbColors::TBaseLbColors()
    : FColor{clWindow, clWindowText, clHighlight, clHighlightText, 0xE0E0E0, clWindowText,
             clGrayText, clBtnFace, clBtnFace, clBtnFace, clBlack}
{
}

void TBaseLbColors::SetColor(TLBColorIndex AnIndex, TColor AColor)
{
    // Setting the same colour again returns before OnChange, which the list box uses to repaint.
    if (FColor[AnIndex] == AColor)
        return;
    FColor[AnIndex] = AColor;
    if (OnChange)
        OnChange(AnIndex, AColor);
}

TBaseVirtListBox::TBaseVirtListBox(QWidget* AParent) : QAbstractScrollArea(AParent)
{
    resize(200, 100);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is down, and UpdateCursor could not
    // show the splitter cursor on hovering.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // viewport itself: header, rows, the area right of the last column and the area below the last
    // row.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    FFontHeader = font();
    FCanvas.Font = font();
    FColors.OnChange = [this](TLBColorIndex, TColor) { Repaint(); };
    FAutoScroll.setInterval(40);
    QObject::connect(&FAutoScroll, &QTimer::timeout, this, [this] { Guarded([this] { AutoScrollTick(); }); });
    // actionTriggered reports the action before the bar takes over its new value, and setValue
    // does not emit it. The handlers can thus scroll by rows in place of bar positions, and
    // RefreshVertScroll does not call back into them.
    QObject::connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
                     [this](int AAction) { Guarded([&] { OnVertAction(AAction); }); });
    QObject::connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
                     [this](int AAction) { Guarded([&] { OnHorzAction(AAction); }); });
    SetBorderStyle(bsSingle);
    ApplyScrollBarPolicy();
}

TBaseVirtListBox::~TBaseVirtListBox() = default;

// Runs its body once. Until then RefreshVertScroll and RefreshHorzScroll leave the bars alone, so
// counts and sizes may be set in any order before the first show. On an empty list SetItemIndex(0)
// is ignored, because 0 is not below the row count.
void TBaseVirtListBox::HandleNeeded()
{
    if (FHandleAllocated)
        return;
    FHandleAllocated = true;
    ApplyScrollBarPolicy();
    // The layout first, so that making row 0 current scrolls nothing.
    UpdateLayout();
    SetItemIndex(0);
    RefreshVertScroll();
    RefreshHorzScroll();
}

// The two flags are read by ComputeVertRange and RefreshHorzScroll, so a change of FScrollBars has
// to come through here before the next UpdateLayout.
void TBaseVirtListBox::ApplyScrollBarPolicy()
{
    FHaveVertScroll = FScrollBars == ssVertical || FScrollBars == ssBoth;
    FHaveHorzScroll = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    setVerticalScrollBarPolicy(FHaveVertScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(FHaveHorzScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// ---- Properties --------------------------------------------------------

void TBaseVirtListBox::SetBorderStyle(TBorderStyle AValue)
{
    FBorderStyle = AValue;
    setFrameStyle(AValue == bsSingle ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
}

void TBaseVirtListBox::SetScrollBars(TScrollStyle AValue)
{
    if (FScrollBars == AValue)
        return;
    FScrollBars = AValue;
    ApplyScrollBarPolicy();
    UpdateLayout();
}

void TBaseVirtListBox::SetFontHeader(const QFont& AFont)
{
    FFontHeader = AFont;
    UpdateLayout();
}

// Attributes not set explicitly in FFontHeader are taken from the viewport's font, so a header
// font that sets just bold keeps the list's family and size.
QFont TBaseVirtListBox::HeaderDrawFont() const
{
    return FFontHeader.resolve(viewport()->font());
}

void TBaseVirtListBox::SetFontHeaderColor(TColor AColor)
{
    FFontHeaderColor = AColor;
    Repaint();
}

void TBaseVirtListBox::SetOptions(TVirtListBoxOptions AOptions)
{
    if (FOptions == AOptions)
        return;
    FOptions = AOptions;
    UpdateLayout();
}

void TBaseVirtListBox::SetLeftOffset(int AValue)
{
    FLeftOffset = AValue;
    Repaint();
}

void TBaseVirtListBox::SetHeaderHeight(int AValue)
{
    if (FHeaderHeight == AValue)
        return;
    FHeaderHeight = AValue;
    UpdateLayout();
}

void TBaseVirtListBox::SetRowHeight(int AValue)
{
    // A row of no height would divide by zero in every row computation.
    AValue = std::max(AValue, 1);
    if (FRowHeight == AValue)
        return;
    FRowHeight = AValue;
    UpdateLayout();
}

void TBaseVirtListBox::SetOwnerDrawHeader(bool AValue)
{
    FOwnerDrawHeader = AValue;
    Repaint();
}

void TBaseVirtListBox::SetOwnerDraw(bool AValue)
{
    FOwnerDraw = AValue;
    Repaint();
}

// Returns to the first column, since the old left column may lie beyond the new count. A negative
// count stands for INT_MAX columns and 0 becomes 1, so the stored count is at least 1. The column
// walks in this class stop at the window's right side, which keeps a huge count affordable.
void TBaseVirtListBox::SetNumCols(int AValue)
{
    if (AValue == FColumnCount)
        return;
    FHDelta = 0;
    FColumnCount = AValue < 0 ? INT_MAX : AValue == 0 ? 1 : AValue;
    RefreshHorzScroll();
    Repaint();
}

// A negative count stands for INT_MAX rows. The same count is not skipped, as the owner may have
// changed the rows behind it. The update lock merges the repaints of the steps below into one at
// EndUpdate.
void TBaseVirtListBox::SetNumRows(int AValue)
{
    BeginUpdate();
    if (AValue < 0)
        AValue = INT_MAX;
    FRecCount = AValue;
    // The owner may have renumbered its rows: what was selected is not known.
    FSelectedHigh = INT_MAX;
    // FRecCount is already the new count here, so the target passes SetItemIndex's range check.
    // Going from 10 rows to 5 with row 9 current makes row 4 current; going to 0 rows gives -1, no
    // current row.
    if (FItemIndex >= FRecCount)
        SetItemIndex(FRecCount - 1);
    ComputeVertRange();
    // The top row stays below the count, or is 0 in an empty list. It is stored directly because
    // SetTopIndex refuses every index when the count is 0.
    if (FTopIndex >= FRecCount) {
        FTopIndex = std::max(FRecCount - 1, 0);
        DoTopIndexChanged(FTopIndex);
    }
    RefreshVertScroll();
    EndUpdate();
}

// An index outside 0 .. FRecCount - 1 is ignored, not clamped, so callers that want the nearest
// row clamp first, as ScrollRowsBy does. The header does not depend on the top row and is left out
// of the repaint.
void TBaseVirtListBox::SetTopIndex(int AValue)
{
    if (AValue == FTopIndex || AValue < 0 || AValue >= FRecCount)
        return;
    FTopIndex = AValue;
    DoTopIndexChanged(AValue);
    RefreshVertScroll();
    InvalidateRows();
}

// A negative column raises an exception, unlike SetTopIndex, which ignores one. ScrollColumn and
// OnHorzAction bring their value into 0 .. FHSHigh before they call.
void TBaseVirtListBox::SetLeftColIndex(int AValue)
{
    if (AValue < 0)
        throw Exception(QStringLiteral("LeftColIndex < 0"));
    FHDelta = AValue;
    RefreshHorzScroll();
    Repaint();
}

// The top goes to 0 while there are still rows, because SetTopIndex accepts nothing once the count
// is 0. The selection count is reset directly: OnSelectionChange is not called for the rows that
// were selected.
void TBaseVirtListBox::Clear()
{
    SetTopIndex(0);
    SetItemIndex(-1);
    SetNumRows(0);
    FSelCount = 0;
}

// ---- The current row and the selection ------------------------------------

void TBaseVirtListBox::GetCursorPosInClient(QPoint& Pt) const
{
    // During a mouse event the event's own position counts, which can differ from where the cursor
    // is by the time the handler runs.
    Pt = FInEvent && FHaveMousePos ? FMousePos : viewport()->mapFromGlobal(QCursor::pos());
}

Qt::KeyboardModifiers TBaseVirtListBox::ShiftState() const
{
    return FInEvent ? FEventModifiers : QGuiApplication::keyboardModifiers();
}

// Makes a row current, updates the selection according to Shift, Ctrl and a running drag, scrolls
// the row into view and reports it through DoChange. The current row again, or an index at or past
// the count, does nothing. The old row is deselected before FItemIndex changes, since that step
// still needs the old index.
void TBaseVirtListBox::SetItemIndex(int AValue)
{
    if (AValue == FItemIndex || AValue >= FRecCount)
        return;
    // A negative index leaves no current row. It returns before the selection code, so the
    // selected rows and the block's anchor stay as they were.
    if (AValue < 0) {
        FItemIndex = -1;
        DoChange(-1);
        Repaint();
        return;
    }
    const Qt::KeyboardModifiers mods = ShiftState();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    // With multiple selection a plain or Shift move starts from an empty selection, while Ctrl
    // keeps the other rows and a drag adjusts the block it is building. With single selection
    // nothing is selected further down: PaintRow treats the current row itself as the selected
    // one.
    if (FMultiSelect) {
        if (!ctrl && !FMouseDragging)
            DoSelectionChange(FItemIndex, selDeselectAll);
    } else
        DoSelectionChange(FItemIndex, selDeselect);

    const int previous = FPrevItemIndex;
    FItemIndex = AValue;
    if (FMultiSelect) {
        if (shift)
            BlockSelect(FBlockBeginIndex, AValue, selSelect);
        else if (ctrl)
            DoSelectionChange(AValue, selToggle);
        else if (FMouseDragging) {
            // Rows beyond the furthest one selected since the last
            // deselect-all are not selected, so the deselection may stop
            // there: the same selection at a cost that does not grow with
            // the list.
            // The range below the pointer may be empty (the pointer on the
            // last row): then nothing is deselected, rather than the ends
            // being swapped onto the pointer's own row.
            const int furthest = FSelectedHigh;
            // Dragging down from anchor 3 to row 8 and back to 5 selects 3 to 5 again and then
            // deselects 6 to 8, as furthest is still 8. The furthest row is read before this call
            // because selecting rows can raise FSelectedHigh.
            BlockSelect(FBlockBeginIndex, AValue, selSelect);
            if (AValue > FBlockBeginIndex) {
                const int upper =
                    std::min(std::max(FTopIndex + FVisibleRows, FRecCount - 1), std::max(furthest, AValue));
                if (upper > AValue)
                    BlockSelect(AValue + 1, upper, selDeselect);
            } else
                BlockSelect(FTopIndex - 1, std::max(AValue - 1, -1), selDeselect);
        } else
            DoSelectionChange(AValue, selSelect);
    }

    const int oldTop = FTopIndex;
    // Scrolls just far enough: a row above the window becomes the top one, a row below it becomes
    // the last whole one. With 5 visible rows and top 0, row 7 gives top 3, showing rows 3 to 7.
    // With FVisibleRows still 0, row 0 would give top 1, so the layout has to be known first.
    if (AValue < FTopIndex)
        SetTopIndex(AValue);
    else if (AValue >= FTopIndex + FVisibleRows - 1)
        SetTopIndex(std::max(AValue - FVisibleRows + 1, 0));
    RefreshVertScroll();
    if (FTopIndex != oldTop || previous >= FRecCount)
        InvalidateRows();
    else
        InvalidateRow(AValue);
    DoChange(FItemIndex);
    // The anchor of a block moves on plain and Ctrl moves but holds during Shift and drags. After
    // a click on row 2, Shift-clicking row 6 selects 2 to 6, and Shift-clicking row 4 then selects
    // 2 to 4.
    if (!shift && !FMouseDragging)
        FBlockBeginIndex = AValue;
    FPrevItemIndex = FItemIndex;
}

// Reports a change of selection to the owner, who stores it, and keeps FSelCount in step. For the
// single-row changes an index outside the list, such as -1 for no current row, is dropped without
// a report.
void TBaseVirtListBox::DoSelectionChange(int RecNum, TSelectionChange SelChange)
{
    switch (SelChange) {
    case selSelect:
    case selDeselect:
    case selToggle: {
        if (RecNum < 0 || RecNum >= FRecCount)
            return;
        bool selected = false;
        // The old state is asked for before OnSelectionChange runs; afterwards the owner would
        // answer with the new state and the count would drift. Selecting a selected row, or
        // deselecting an unselected one, leaves the count alone.
        QuerySelection(RecNum, selected);
        if (SelChange == selSelect && !selected)
            ++FSelCount;
        else if (SelChange == selDeselect && selected)
            --FSelCount;
        else if (SelChange == selToggle)
            FSelCount += selected ? -1 : 1;
        // FSelectedHigh is an upper bound of the selected rows since the last deselect-all.
        // INT_MAX means the bound is unknown, and it stays so until selDeselectAll sets -1.
        // Deselecting does not lower it, so it may lie above the highest selected row.
        if (SelChange != selDeselect && FSelectedHigh != INT_MAX)
            FSelectedHigh = std::max(FSelectedHigh, RecNum);
        if (OnSelectionChange)
            OnSelectionChange(RecNum, SelChange);
        break;
    }
    case selSelectAll:
        // The owner is told row by row, so the cost grows with the row count; without a hook the
        // loop is skipped and just the count changes.
        if (OnSelectionChange)
            for (int i = 0; i < FRecCount; ++i)
                OnSelectionChange(i, selSelect);
        FSelCount = FRecCount;
        FSelectedHigh = INT_MAX;
        break;
    case selDeselectAll:
        if (OnSelectionChange)
            for (int i = 0; i < FRecCount; ++i)
                OnSelectionChange(i, selDeselect);
        FSelCount = 0;
        FSelectedHigh = -1;
        break;
    case selNone:
        break;
    }
    Repaint();
}

void TBaseVirtListBox::SelectAll()
{
    DoSelectionChange(-1, selSelectAll);
}

void TBaseVirtListBox::DeselectAll()
{
    DoSelectionChange(-1, selDeselectAll);
}

// Both ends are included and may come in either order. Indexes outside the list are harmless, as
// DoSelectionChange drops them; each row inside it costs one query and one report.
void TBaseVirtListBox::BlockSelect(int IndexFrom, int IndexTo, TSelectionChange Select)
{
    if (IndexFrom > IndexTo)
        std::swap(IndexFrom, IndexTo);
    for (int i = IndexFrom; i <= IndexTo; ++i) {
        DoSelectionChange(i, Select);
        // At INT_MAX the increment would overflow, and the condition i <= IndexTo could not end
        // the loop.
        if (i == INT_MAX)
            break;
    }
    Repaint();
}

// ---- Queries and their defaults --------------------------------------------

int TBaseVirtListBox::QuerySplitter(int AnIndex) const
{
    // The hook takes a non-const sender, but this query is const so that the const geometry
    // methods can use it; hence the cast.
    if (OnQuerySplitter)
        return OnQuerySplitter(const_cast<TBaseVirtListBox&>(*this), AnIndex);
    return DefaultQuerySplitter(AnIndex);
}

QString TBaseVirtListBox::QueryItem(int RecNum, int ColNum) const
{
    return OnQueryItem ? OnQueryItem(RecNum, ColNum) : QString();
}

// Without a hook Selected keeps the value the caller gave it. PaintRow starts with whether the row
// is the current one, DoSelectionChange with false.
void TBaseVirtListBox::QuerySelection(int RecNum, bool& Selected) const
{
    if (OnQuerySelection)
        OnQuerySelection(RecNum, Selected);
}

QString TBaseVirtListBox::QueryHeader(int ColNum) const
{
    return OnQueryHeader ? OnQueryHeader(ColNum) : QString();
}

// A RecNum of -1 asks about the header cell. The hook gets the shared canvas and may change its
// font and colours for one cell; PaintRow restores the row's colours after each cell.
void TBaseVirtListBox::QueryFieldAttr(int RecNum, int FieldNum, bool, TAlignment& Align)
{
    if (OnQueryField)
        OnQueryField(RecNum, FieldNum, Align, FCanvas);
}

void TBaseVirtListBox::DoChange(int AnIndex)
{
    if (OnChange)
        OnChange(*this, AnIndex);
}

void TBaseVirtListBox::DoTopIndexChanged(int ANewTopIndex)
{
    if (OnTopIndexChanged)
        OnTopIndexChanged(*this, ANewTopIndex);
}

void TBaseVirtListBox::DoHeaderClick(int ACol)
{
    // With header buttons the click arrives on release, and the column count may have shrunk since
    // the press, so the column is checked again.
    if (ACol < GetNumCols() && OnHeaderClick)
        OnHeaderClick(*this, ACol);
}

void TBaseVirtListBox::DoResizeColumn(int SplitNum, int NewPos)
{
    if (OnResizeColumn)
        OnResizeColumn(SplitNum, NewPos);
}

// The hook runs first and does not replace the scrolling. The sign of Delta gives the direction,
// negative towards later rows; its size is ignored, so each event moves up to FWheelDelta rows,
// one SetTopIndex per row.
void TBaseVirtListBox::DoWheel(Qt::KeyboardModifiers Shift, int Delta, int X, int Y)
{
    if (OnMouseWheel)
        OnMouseWheel(*this, Shift, Delta, X, Y);
    if (Delta < 0)
        for (int i = 0; i < FWheelDelta; ++i)
            ScrollRowsBy(1);
    else if (Delta > 0)
        for (int i = 0; i < FWheelDelta; ++i)
            ScrollRowsBy(-1);
}

void TBaseVirtListBox::Click()
{
    if (OnClick)
        OnClick(*this);
}

// ---- Geometry --------------------------------------------------------------

int TBaseVirtListBox::ClientWidth() const
{
    return viewport()->width();
}

int TBaseVirtListBox::ClientHeight() const
{
    return viewport()->height();
}

TRect TBaseVirtListBox::HeaderRect() const
{
    return TRect{0, 0, ClientWidth(), HeaderBottom()};
}

TRect TBaseVirtListBox::ItemRect(int AnIndex) const
{
    // A row below the painted ones gets a strip one pixel high just under the window, which also
    // avoids multiplying a far row's distance by the row height. With top 10, 5 whole rows and a
    // partial one, row 15 has its real rectangle and row 16 gets the strip.
    if (qint64(AnIndex) - FTopIndex + 1 > FVisibleRows + FHalfRow)
        return TRect{0, ClientHeight(), ClientWidth(), ClientHeight() + 1};
    const int top = HeaderBottom() + (AnIndex - FTopIndex) * FRowHeight;
    return TRect{0, top, ClientWidth(), top + FRowHeight};
}

// Returns -1 for the header and for the area below the last row. With the header ending at 20,
// rows 16 high and top 10, Y 55 gives 35 / 16 = 2 and so row 12. The 64-bit sum covers a top row
// close to INT_MAX.
int TBaseVirtListBox::ClientToRow(int Y) const
{
    const int headerBottom = HeaderBottom();
    if (Y < headerBottom)
        return -1;
    const qint64 r = qint64(Y - headerBottom) / FRowHeight + FTopIndex;
    return r < FRecCount ? int(r) : -1;
}

// Walks the edges from the first visible column, turned into window positions by subtracting
// ColumnOffset. With edges at 100 and 200, X 150 passes the first and stops at column 1. Right of
// the last column the result is Count or more, so callers compare it with GetNumCols.
int TBaseVirtListBox::ClientToCol(int X) const
{
    const int count = GetNumCols();
    const int offset = ColumnOffset();
    const int width = ClientWidth();
    int c = FHDelta;
    int e = 0;
    while (c < count) {
        e = QuerySplitter(c) - offset;
        if (X < e || e > width)
            break;
        ++c;
    }
    return X > e ? c + 1 : c;
}

void TBaseVirtListBox::ClientToGrid(QPoint APoint, int& Col, int& Row) const
{
    Col = ClientToCol(APoint.x());
    Row = ClientToRow(APoint.y());
}

TRect TBaseVirtListBox::GridRect(int Col, int Row) const
{
    TRect r = ItemRect(Row);
    const int offset = ColumnOffset();
    // The first visible column starts at the window's left side; any later one starts at the edge
    // of the column before it.
    r.Left = Col > FHDelta ? QuerySplitter(Col - 1) - offset : 0;
    r.Right = QuerySplitter(Col) - offset;
    r.Left = std::max(r.Left, 0);
    r.Right = std::min(r.Right, ClientWidth());
    return r;
}

TRect TBaseVirtListBox::ClientToGridRect(QPoint APoint) const
{
    int col = 0, row = 0;
    ClientToGrid(APoint, col, row);
    return GridRect(col, row);
}

// Gives the column whose right edge lies under X, or -1. An edge at 100 is caught from 97 to 102.
// The search runs from right to left, so where edges coincide the later column is found and a
// column of zero width can be pulled open again.
int TBaseVirtListBox::SplitterAt(int X) const
{
    const int offset = ColumnOffset();
    const int width = ClientWidth();
    // Edges further right than the window cannot be under the pointer: the
    // walk starts at the first of them, which keeps it to the visible
    // columns however many there are.
    const int count = GetNumCols();
    int last = FHDelta;
    while (last < count - 1 && QuerySplitter(last) - offset <= width + 2)
        ++last;
    for (int c = std::min(last, count - 1); c >= FHDelta; --c) {
        const int e = QuerySplitter(c) - offset;
        if (e - 3 <= X && X <= e + 2)
            return c;
    }
    return -1;
}

// Turns a bar position into a top row by multiplying with the rows per position. For 100000 rows
// with 10 visible the divisor is 6, so position 100 gives row 600. The last position, 16656, would
// give 99936, and is raised to 99990 so that the last page can be reached.
int TBaseVirtListBox::ThumbPositionToTopIndex(int APos) const
{
    if (APos <= 0)
        return 0;
    if (APos >= FVSHigh)
        return FVisibleRows < FRecCount - 1 ? FRecCount - FVisibleRows + 1 : 0;
    // The bar's last position shows the last page also when the rows per
    // position would fall short of it.
    const QScrollBar* bar = verticalScrollBar();
    const qint64 top = qint64(APos) * FVertDivisor;
    if (APos >= bar->maximum() && bar->maximum() > 0)
        return int(std::max<qint64>(top, qint64(FRecCount) - FVisibleRows));
    return int(std::min<qint64>(top, INT_MAX));
}

// ---- Layout and scroll bars ------------------------------------------------

void TBaseVirtListBox::ComputeVertRange()
{
    FVertDivisor = 1;
    if (FRecCount < FVisibleRows)
        FVSHigh = 1;
    else if (FRecCount > 32767) {
        // Long lists are scaled so that the range stays between 16384 and 32767 positions. 100000
        // rows give (100000 >> 15) * 2 = 6 rows per position and a range of 16666; INT_MAX rows
        // give 131070 and 16384.
        FVertDivisor = (FRecCount >> 15) * 2;
        FVSHigh = FRecCount / FVertDivisor;
    } else
        FVSHigh = FRecCount;
    // A range of 0 gives the bar no room to move, and under the as-needed policy it is hidden.
    // This also overrides the 1 set above for a list shorter than the window.
    if (!FHaveVertScroll || FVisibleRows >= FRecCount)
        FVSHigh = 0;
}

void TBaseVirtListBox::RefreshVertScroll()
{
    if (!FHandleAllocated)
        return;
    QScrollBar* bar = verticalScrollBar();
    // A bar of range positions and a page of VisibleRows: the thumb's last
    // position is the range less a page.
    bar->setRange(0, std::max(FVSHigh - FVisibleRows, 0));
    bar->setPageStep(std::max(FVisibleRows, 1));
    bar->setSingleStep(1);
    // The inverse of ThumbPositionToTopIndex, rounded down: with 6 rows per position, top rows 600
    // to 605 all put the thumb at 100.
    bar->setValue(FTopIndex / FVertDivisor);
}

void TBaseVirtListBox::RefreshHorzScroll()
{
    const int count = GetNumCols();
    // One position per column. This is worked out even before the bars are in use, because
    // ScrollColumn and OnHorzAction take FHSHigh as their limit.
    FHSHigh = count <= 1 ? 0 : count - 1;
    if (!FHandleAllocated)
        return;
    QScrollBar* bar = horizontalScrollBar();
    if (FHaveHorzScroll && !HasOption(oDisableHScroll)) {
        bar->setRange(0, FHSHigh);
        bar->setPageStep(1);
        bar->setValue(FHDelta);
    } else
        bar->setRange(0, 0);
}

// Recomputes what depends on sizes, counts or options. The horizontal bar comes first: when it
// appears or disappears the viewport's height changes, and the visible rows are counted from that
// height.
void TBaseVirtListBox::UpdateLayout()
{
    RefreshHorzScroll();
    FVisibleRows = std::max((ClientHeight() - HeaderBottom()) / FRowHeight, 0);
    // A part of a row fits below the whole ones whenever the rows area is not
    // a multiple of the row height; it is painted so that the band below the
    // whole rows never shows stale pixels.
    FHalfRow = (ClientHeight() - HeaderBottom()) % FRowHeight != 0 ? 1 : 0;
    ComputeVertRange();
    RefreshVertScroll();
    Repaint();
}

// Schedules a paint, which Qt merges with others still pending. A request made under the update
// lock is dropped, and EndUpdate makes up for it with a full repaint.
void TBaseVirtListBox::Repaint()
{
    if (FLockUpdates == 0)
        viewport()->update();
}

void TBaseVirtListBox::InvalidateRows()
{
    if (FLockUpdates == 0)
        viewport()->update(0, HeaderBottom(), ClientWidth(), std::max(ClientHeight() - HeaderBottom(), 0));
}

void TBaseVirtListBox::InvalidateRow(int AnIndex)
{
    if (FLockUpdates == 0)
        viewport()->update(ItemRect(AnIndex).ToQRect());
}

// Calls nest: each needs its EndUpdate, and the last one repaints. Meanwhile paintEvent draws
// nothing.
void TBaseVirtListBox::BeginUpdate()
{
    ++FLockUpdates;
}

void TBaseVirtListBox::EndUpdate()
{
    if (FLockUpdates > 0)
        --FLockUpdates;
    if (FLockUpdates == 0)
        Repaint();
}

// Moves one column whatever the size of ADelta, and stops at column 0 and at FHSHigh.
void TBaseVirtListBox::ScrollColumn(int ADelta)
{
    if (HasOption(oDisableHScroll))
        return;
    if (ADelta < 0 && FHDelta > 0)
        SetLeftColIndex(FHDelta - 1);
    else if (ADelta > 0 && FHDelta < FHSHigh)
        SetLeftColIndex(FHDelta + 1);
}

// The top row is clamped to 0 .. FRecCount - 1, so stepping can go on until the last row stands
// alone at the top. The 64-bit sum keeps a page step near INT_MAX from overflowing.
void TBaseVirtListBox::ScrollRowsBy(int ADelta)
{
    qint64 top = qint64(FTopIndex) + ADelta;
    if (ADelta <= 0)
        top = std::max<qint64>(top, 0);
    top = std::min<qint64>(top, std::max(FRecCount - 1, 0));
    SetTopIndex(int(top));
}

void TBaseVirtListBox::OnVertAction(int AAction)
{
    QScrollBar* bar = verticalScrollBar();
    switch (AAction) {
    case QAbstractSlider::SliderSingleStepAdd:
        ScrollRowsBy(1);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        ScrollRowsBy(-1);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        ScrollRowsBy(FVisibleRows);
        break;
    case QAbstractSlider::SliderPageStepSub:
        // Pages are a full FVisibleRows, so no row is repeated, unlike Page Up and Page Down in
        // KeyDown, which keep one row.
        ScrollRowsBy(-FVisibleRows);
        break;
    case QAbstractSlider::SliderToMinimum:
        SetTopIndex(0);
        break;
    case QAbstractSlider::SliderToMaximum:
    case QAbstractSlider::SliderMove:
        SetTopIndex(ThumbPositionToTopIndex(AAction == QAbstractSlider::SliderMove ? bar->sliderPosition()
                                                                                     : bar->maximum()));
        return; // the thumb stays where the user put it
    default:
        return;
    }
    // The bar adopts its slider position as its value after this handler returns. Qt has already
    // moved it by its own step, so it is put back to where the row actually reached belongs.
    bar->setSliderPosition(FTopIndex / FVertDivisor);
}

void TBaseVirtListBox::OnHorzAction(int AAction)
{
    if (HasOption(oDisableHScroll))
        return;
    QScrollBar* bar = horizontalScrollBar();
    const int count = GetNumCols();
    int target = FHDelta;
    switch (AAction) {
    case QAbstractSlider::SliderSingleStepAdd:
        target = FHDelta + 1;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        target = FHDelta - 1;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        // A page is half of all columns: with 10 columns, paging right from column 2 goes to
        // column 7.
        target = FHDelta + count / 2;
        break;
    case QAbstractSlider::SliderPageStepSub:
        target = FHDelta - count / 2;
        break;
    case QAbstractSlider::SliderMove:
    case QAbstractSlider::SliderToMinimum:
    case QAbstractSlider::SliderToMaximum:
        SetLeftColIndex(std::max(AAction == QAbstractSlider::SliderToMinimum   ? 0
                                 : AAction == QAbstractSlider::SliderToMaximum ? FHSHigh
                                                                               : bar->sliderPosition(),
                                 0));
        return;
    default:
        return;
    }
    // With fewer than two columns there is nowhere to scroll, and the target falls back to the
    // current column.
    if (count >= 2)
        target = std::clamp(target, 0, FHSHigh);
    else
        target = FHDelta;
    if (target != FHDelta)
        SetLeftColIndex(target);
    // As in OnVertAction, this replaces the position Qt proposed, for example after a step that
    // was clamped at either end.
    bar->setSliderPosition(FHDelta);
}

// ---- Window events ---------------------------------------------------------

void TBaseVirtListBox::showEvent(QShowEvent* AEvent)
{
    QAbstractScrollArea::showEvent(AEvent);
    HandleNeeded();
}

void TBaseVirtListBox::resizeEvent(QResizeEvent* AEvent)
{
    QAbstractScrollArea::resizeEvent(AEvent);
    UpdateLayout();
}

void TBaseVirtListBox::changeEvent(QEvent* AEvent)
{
    QAbstractScrollArea::changeEvent(AEvent);
    if (AEvent->type() == QEvent::FontChange) {
        // The canvas holds its own copy of the font, which would otherwise keep the old one.
        FCanvas.Font = font();
        UpdateLayout();
    }
}

void TBaseVirtListBox::focusInEvent(QFocusEvent* AEvent)
{
    QAbstractScrollArea::focusInEvent(AEvent);
    if (ItemIndex() >= 0)
        InvalidateRow(FItemIndex);
}

void TBaseVirtListBox::focusOutEvent(QFocusEvent* AEvent)
{
    QAbstractScrollArea::focusOutEvent(AEvent);
    if (ItemIndex() >= 0)
        InvalidateRow(FItemIndex);
}

void TBaseVirtListBox::keyPressEvent(QKeyEvent* AEvent)
{
    const TEventModifiers marker(FInEvent, FEventModifiers, AEvent->modifiers());
    // A key the control does not use (Escape, Return, Tab, ...) is left
    // unaccepted so that it reaches the dialog or window around the list.
    bool handled = false;
    Guarded([&] {
        int key = AEvent->key();
        if (OnKeyDown)
            OnKeyDown(key, AEvent->modifiers());
        // OnKeyDown takes a key over by leaving 0 in key: it counts as handled and KeyDown is
        // skipped. If a hook throws, handled is still false and the event goes on to the parent.
        handled = key == 0 || KeyDown(key);
    });
    AEvent->setAccepted(handled);
}

// A key listed here returns true even when nothing moves, so an arrow key at the end of the list
// does not reach the surrounding window. Shift and Ctrl are not looked at here; SetItemIndex reads
// them from the event, which is how Shift+End extends a block.
bool TBaseVirtListBox::KeyDown(int AKey)
{
    const int current = ItemIndex();
    const int last = FRecCount - 1;
    switch (AKey) {
    // A page keeps one row in common with the last: with 10 visible rows, row 25 goes up to 16 or
    // down to 34. With one visible row that step would be 0, so it moves by a single row.
    case Qt::Key_PageUp:
        if (FRecCount > 0)
            SetItemIndex(std::max(FVisibleRows == 1 ? current - 1 : current - FVisibleRows + 1, 0));
        return true;
    case Qt::Key_Home:
        SetItemIndex(0);
        return true;
    case Qt::Key_PageDown:
        if (FRecCount > 0)
            SetItemIndex(int(std::min<qint64>(FVisibleRows == 1 ? qint64(current) + 1
                                                                 : qint64(current) + FVisibleRows - 1,
                                              last)));
        return true;
    case Qt::Key_End:
        if (FRecCount > 0)
            SetItemIndex(last);
        return true;
    case Qt::Key_Left:
        ScrollColumn(-1);
        return true;
    case Qt::Key_Right:
        ScrollColumn(1);
        return true;
    case Qt::Key_Up:
        SetItemIndex(current - 1);
        return true;
    case Qt::Key_Down:
        if (current < last)
            SetItemIndex(current + 1);
        return true;
    default:
        return false;
    }
}

// Decides what the press starts and records it in FDrag; the move and release handlers act on that
// value alone. A column edge is tested first and by X only, so edges can be dragged from the rows
// area as well as from the header.
void TBaseVirtListBox::mousePressEvent(QMouseEvent* AEvent)
{
    const TEventModifiers marker(FInEvent, FEventModifiers, AEvent->modifiers());
    const TMousePos mousePos(FHaveMousePos, FMousePos, AEvent->position().toPoint());
    Guarded([&] {
        const QPoint pos = AEvent->position().toPoint();
        if (AEvent->button() != Qt::LeftButton) {
            if (OnMouseDown)
                OnMouseDown(AEvent->button(), AEvent->modifiers(), pos.x(), pos.y());
            return;
        }
        const int split = HasOption(oDisableDragSplitter) ? -1 : SplitterAt(pos.x());
        if (split >= 0) {
            FDrag = dragSplitter;
            FSplitIndex = split;
            const int offset = ColumnOffset();
            // The left limit of the drag is one pixel before the previous column's edge, and -1
            // for column 0 or when that edge lies further left. A previous edge at 100 with no
            // offset gives 99.
            FSplitLowest = split > 0 ? std::max(QuerySplitter(split - 1) - 1 - offset, -1) : -1;
            FSplitX = std::clamp(pos.x(), FSplitLowest, ClientWidth() - 1);
            FCapture = true;
            Repaint();
        } else if (pos.y() < HeaderBottom()) {
            const int col = ClientToCol(pos.x());
            if (col >= 0 && col < GetNumCols()) {
                if (OnMouseDown)
                    OnMouseDown(Qt::LeftButton, AEvent->modifiers(), pos.x(), pos.y());
                // A header drawn as a button waits for the release before it reports the click;
                // otherwise the click is reported at once.
                if (HasOption(oHeaderButton)) {
                    FDrag = dragHeader;
                    FCapture = true;
                    FMouseDragging = true;
                    FPressedCol = col;
                    FPressedShown = true;
                    Repaint();
                } else
                    DoHeaderClick(col);
            }
        } else {
            if (OnMouseDown)
                OnMouseDown(Qt::LeftButton, AEvent->modifiers(), pos.x(), pos.y());
            if (FRecCount > 0) {
                FDrag = dragRows;
                FCapture = true;
                FPressPos = pos;
                FFirstPass = true;
                // The first step runs with FMouseDragging still false, so SetItemIndex treats it
                // as a click, which replaces the selection or follows Shift and Ctrl and sets the
                // anchor. Setting the flag earlier would make the press extend the previous block.
                RowDragStep(pos);
                FFirstPass = false;
                FMouseDragging = true;
            }
        }
    });
    setFocus(Qt::MouseFocusReason);
}

// One step of a row drag, run for the press, each move and each timer tick. It scrolls sideways by
// a column when the pointer is left or right of the window and makes a row current according to
// the height.
void TBaseVirtListBox::RowDragStep(QPoint APos)
{
    FDragPos = APos;
    const int x = APos.x(), y = APos.y();
    const int width = ClientWidth(), height = ClientHeight();
    if (x < 0)
        ScrollColumn(-1);
    else if (x > width)
        ScrollColumn(1);
    // Above the rows the step grows with the distance: 1 row, 5 beyond 60 pixels and 15 beyond
    // 120.
    if (y <= 1)
        SetItemIndex(FTopIndex - (y < -120 ? 15 : y < -60 ? 5 : 1));
    else if (y < height - 1) {
        const int r = ClientToRow(y);
        if (r != FItemIndex || FFirstPass)
            SetItemIndex(r);
    } else {
        const int d = y - height + 1;
        // The row just below the window becomes current, plus 5 or 15 further down. With top 0 and
        // 5 visible rows, a pointer 71 pixels past the limit asks for row 10, and SetItemIndex
        // scrolls to top 6.
        SetItemIndex(int(std::min<qint64>(qint64(FTopIndex) + FVisibleRows + (d > 120 ? 15 : d > 60 ? 5 : 0),
                                          INT_MAX)));
    }
    // Outside the rows the list keeps scrolling while the button is held.
    const bool outside = x < 0 || x > width || y <= 1 || y >= height - 1;
    // A pointer held still sends no moves, so the timer repeats the step from FDragPos. It is
    // started once and not restarted by further moves, which would delay its next tick.
    if (outside && !FAutoScroll.isActive())
        FAutoScroll.start();
    else if (!outside)
        FAutoScroll.stop();
}

void TBaseVirtListBox::AutoScrollTick()
{
    // The button is checked as well as FDrag, so the scrolling ends even when the release did not
    // reach this widget.
    if (FDrag != dragRows || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        FAutoScroll.stop();
        return;
    }
    RowDragStep(FDragPos);
}

// With no drag running the pointer's shape is updated; during one it stays as it was, so the
// splitter cursor remains while an edge is moved.
void TBaseVirtListBox::mouseMoveEvent(QMouseEvent* AEvent)
{
    const TEventModifiers marker(FInEvent, FEventModifiers, AEvent->modifiers());
    const TMousePos mousePos(FHaveMousePos, FMousePos, AEvent->position().toPoint());
    Guarded([&] {
        const QPoint pos = AEvent->position().toPoint();
        switch (FDrag) {
        case dragSplitter: {
            // The upper limit is raised to the lower one when the window ends left of it, since
            // std::clamp requires its limits in order. The column keeps its width during the drag;
            // just the line follows the pointer.
            const int x = std::clamp(pos.x(), FSplitLowest, std::max(ClientWidth() - 1, FSplitLowest));
            if (x != FSplitX) {
                FSplitX = x;
                Repaint();
            }
            break;
        }
        case dragHeader: {
            const bool inside = pos.y() >= 0 && pos.y() < HeaderBottom();
            if (inside != FPressedShown) {
                FPressedShown = inside;
                Repaint();
            }
            break;
        }
        case dragRows:
            if (AEvent->buttons() & Qt::LeftButton)
                RowDragStep(pos);
            break;
        case dragNone:
            UpdateCursor(pos);
            break;
        }
    });
}

void TBaseVirtListBox::mouseReleaseEvent(QMouseEvent* AEvent)
{
    const TEventModifiers marker(FInEvent, FEventModifiers, AEvent->modifiers());
    const TMousePos mousePos(FHaveMousePos, FMousePos, AEvent->position().toPoint());
    if (AEvent->button() != Qt::LeftButton)
        return;
    // The drag is copied and all its state cleared before any hook runs, so a handler that throws
    // or opens a dialog does not leave the list dragging.
    const TDrag drag = FDrag;
    FDrag = dragNone;
    FMouseDragging = false;
    FCapture = false;
    FAutoScroll.stop();
    Guarded([&] {
        switch (drag) {
        case dragSplitter:
            // Adding ColumnOffset turns the window position back into the scale QuerySplitter
            // uses, measured across all columns.
            DoResizeColumn(FSplitIndex, FSplitX + ColumnOffset());
            Repaint();
            break;
        case dragHeader:
            Repaint();
            DoHeaderClick(FPressedCol);
            break;
        case dragRows:
            // A click counts when the pressed position still lies on the current row; after a drag
            // to another row it does not.
            if (ClientToRow(FPressPos.y()) == ItemIndex())
                Click();
            break;
        case dragNone:
            break;
        }
    });
}

// Qt sends the second press of a double click here and not to mousePressEvent. No drag starts, so
// the release that follows finds dragNone and does not run Click again.
void TBaseVirtListBox::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    const TEventModifiers marker(FInEvent, FEventModifiers, AEvent->modifiers());
    const TMousePos mousePos(FHaveMousePos, FMousePos, AEvent->position().toPoint());
    Guarded([&] {
        if (AEvent->button() == Qt::LeftButton && ClientToRow(AEvent->position().toPoint().y()) == ItemIndex() &&
            OnDblClick)
            OnDblClick(*this);
    });
}

void TBaseVirtListBox::wheelEvent(QWheelEvent* AEvent)
{
    const TEventModifiers marker(FInEvent, FEventModifiers, AEvent->modifiers());
    Guarded([&] {
        const QPoint pos = AEvent->position().toPoint();
        DoWheel(AEvent->modifiers(), AEvent->angleDelta().y(), pos.x(), pos.y());
    });
    // Accepted even when the list cannot scroll further, so that a surrounding scroll area does
    // not move in its place.
    AEvent->accept();
}

void TBaseVirtListBox::UpdateCursor(QPoint APos)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (SplitterAt(APos.x()) >= 0)
        shape = HasOption(oDisableDragSplitter) ? Qt::ArrowCursor : Qt::SplitHCursor;
    else if (APos.y() < HeaderBottom() && HasOption(oHeaderCursor))
        shape = Qt::PointingHandCursor;
    // The cursor is set just when its shape changes, as this runs on every move without a drag.
    if (viewport()->cursor().shape() != shape)
        viewport()->setCursor(shape);
}

// ---- Painting --------------------------------------------------------------

void TBaseVirtListBox::FillRect(const TRect& R, TColor AColor)
{
    // The painter exists just during paintEvent, so a call at any other time draws nothing; empty
    // or reversed rectangles are skipped too.
    if (FCanvas.Painter && R.Right > R.Left && R.Bottom > R.Top)
        FCanvas.Painter->fillRect(R.ToQRect(), ColorToQColor(AColor));
}

// Draws header, rows, the empty area, the column lines and the drag line, in that order, as later
// parts lie on top of earlier ones. While updates are locked nothing is drawn, and EndUpdate asks
// for a new paint.
void TBaseVirtListBox::paintEvent(QPaintEvent*)
{
    if (FLockUpdates > 0)
        return;
    QPainter painter(viewport());
    FCanvas.Painter = &painter;
    Guarded([&] {
        const int width = ClientWidth(), height = ClientHeight();
        const int headerBottom = HeaderBottom();
        if (OnBeforePaint)
            OnBeforePaint(FCanvas);
        if (IsHeaderVisible())
            PaintHeader();
        FCanvas.Font = font();
        FCanvas.BrushColor = FColors.Window();
        const qint64 lastPainted =
            std::min<qint64>(qint64(FTopIndex) + FVisibleRows + FHalfRow - 1, qint64(FRecCount) - 1);
        // Includes the partial row at the bottom but stops at the last row: with top 10, 5 whole
        // rows, a partial one and 14 rows in all, rows 10 to 13 are painted. The 64-bit counter
        // can step past INT_MAX.
        for (qint64 r = FTopIndex; r <= lastPainted; ++r)
            PaintRow(int(r));
        // Below the last row: the window colour (the column lines follow).
        const int below = FRecCount > 0 ? ItemRect(FRecCount - 1).Bottom : headerBottom;
        // If the last row lies below the window, ItemRect gives a bottom of height + 1 and nothing
        // is filled.
        if (below < height)
            FillRect(TRect{0, std::max(below, headerBottom), width, height}, FColors.Window());
        // Column lines.
        painter.setPen(ColorToQColor(HasOption(oHideVGrid) ? FColors.Window() : FColors.GridVert()));
        const int offset = ColumnOffset();
        // The line of an edge at 100 is drawn at pixel 99, the one PaintRow leaves free between
        // two cells. Edges do not decrease from column to column, so the first line right of the
        // window ends the walk.
        for (int c = FHDelta; c < GetNumCols(); ++c) {
            const int x = QuerySplitter(c) - offset - 1;
            if (x > width)
                break;
            painter.drawLine(x, headerBottom, x, height);
        }
        if (FDrag == dragSplitter) {
            // The edge being dragged: a line that inverts what lies under it.
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.setPen(Qt::white);
            painter.drawLine(FSplitX, 0, FSplitX, height);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        if (OnAfterPaint)
            OnAfterPaint(FCanvas);
    });
    // The painter is a local object, so the canvas must not keep pointing to it; this also runs
    // when a hook has thrown.
    FCanvas.Painter = nullptr;
}

void TBaseVirtListBox::PaintHeader()
{
    const int count = GetNumCols();
    const int width = ClientWidth();
    const int offset = ColumnOffset();
    int last = FHDelta - 1;
    for (int c = FHDelta; c < count; ++c) {
        // A column is skipped when the edge before it is already right of the window, and with it
        // all later ones.
        if (c > FHDelta && QuerySplitter(c - 1) - offset > width)
            break;
        PaintHeaderCell(c, FDrag == dragHeader && c == FPressedCol && FPressedShown);
        last = c;
    }
    const int right = last >= FHDelta ? QuerySplitter(last) - offset : 0;
    FillRect(TRect{std::max(right, 0), 0, width, FHeaderHeight}, FColors.Header());
    // The band's bottom line lies below the cells.
    FillRect(TRect{0, FHeaderHeight - 1, std::min(right, width), FHeaderHeight}, FColors.Window());
}

void TBaseVirtListBox::PaintHeaderCell(int ACol, bool APressed)
{
    FCanvas.Font = HeaderDrawFont();
    FCanvas.FontColor = FFontHeaderColor;
    FCanvas.BrushColor = FColors.Header();
    const int offset = ColumnOffset();
    TRect r = HeaderRect();
    // Leaves the band's last pixel row to the line that PaintHeader draws beneath the cells.
    r.Bottom -= 1;
    r.Left = ACol > FHDelta ? QuerySplitter(ACol - 1) - offset : 0;
    if (r.Left > ClientWidth())
        return;
    r.Right = QuerySplitter(ACol) - offset;
    TAlignment align = taLeftJustify;
    if (FOwnerDrawHeader) {
        TRect cell = r;
        if (!HasOption(oHideVGrid))
            cell.Left += 1;
        // With an owner-drawn header no text is drawn here. The hook, called with row -1, does the
        // drawing or sets the brush; the fill that follows uses the brush it leaves behind.
        QueryFieldAttr(-1, ACol, false, align);
        FillRect(cell, FCanvas.BrushColor);
    } else {
        const QString text = QueryHeader(ACol);
        QueryFieldAttr(-1, ACol, false, align);
        // A pressed cell moves left- and right-aligned captions two pixels right and down.
        // Together with the swapped light and dark edges below this makes the cell look sunken.
        const int shift = APressed ? 2 : 0;
        switch (align) {
        case taLeftJustify:
            DrawHeaderLeft(r, r.Left + FLeftOffset + shift, shift, text);
            break;
        case taRightJustify:
            DrawHeaderRight(r, r.Right - FLeftOffset + shift, shift, text);
            break;
        case taCenter:
            DrawHeaderCenter(r, shift, text);
            break;
        }
    }
    if (!FCanvas.Painter || r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    QPainter& p = *FCanvas.Painter;
    const QColor light = ColorToQColor(APressed ? clGray : clWhite);
    const QColor dark = ColorToQColor(APressed ? clWhite : clGray);
    p.setPen(light);
    p.drawLine(r.Left, r.Top, r.Right - 1, r.Top);
    p.drawLine(r.Left, r.Top, r.Left, r.Bottom - 1);
    p.setPen(dark);
    p.drawLine(r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1);
    p.drawLine(r.Left, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
}

// A selected row gets the highlight colours with focus and the low ones without it. With
// oHideSelection it looks like any other row while the focus is elsewhere. The font is reset too,
// as a hook may have changed it for the cell before.
void TBaseVirtListBox::SetRowColors(bool ASelected, bool AHasFocus)
{
    FCanvas.Font = font();
    if (ASelected && !HasOption(oDoNotHighlightSelected) && (AHasFocus || !HasOption(oHideSelection))) {
        FCanvas.FontColor = AHasFocus ? FColors.HighText() : FColors.LowText();
        FCanvas.BrushColor = AHasFocus ? FColors.Highlight() : FColors.Lowlight();
    } else {
        FCanvas.FontColor = FColors.Text();
        FCanvas.BrushColor = FColors.Window();
    }
}

void TBaseVirtListBox::PaintRow(int RecNum)
{
    if (RecNum < 0 || FLockUpdates > 0 || !FCanvas.Painter)
        return;
    const bool focused = hasFocus();
    bool selected = RecNum == FItemIndex;
    if (FMultiSelect)
        QuerySelection(RecNum, selected);
    const TOwnerDrawState state = (selected ? odSelected : 0u) | (focused ? odFocused : 0u);
    const TRect r = ItemRect(RecNum);
    const int width = ClientWidth();
    // This runs before SetRowColors, so font and colours that the hook sets on the canvas do not
    // last into the cells; QueryFieldAttr is the place to change those.
    if (OnBeforePaintRow)
        OnBeforePaintRow(RecNum, r, state, FCanvas);
    SetRowColors(selected, focused);
    FillRect(TRect{0, r.Top, 1, r.Bottom}, FCanvas.BrushColor);
    int x = 1;
    int prev = ColumnOffset();
    const int count = GetNumCols();
    for (int c = FHDelta; c < count; ++c) {
        const int e = QuerySplitter(c);
        // Cells end one pixel before their column line. With edges at 100 and 250 and no offset,
        // the first cell runs from 1 to 99, x then skips pixel 99 for the line, and the second
        // runs from 100 to 249.
        const int next = x + e - prev - 2;
        if (!HasOption(oDoNotEraseBkgnd))
            FillRect(TRect{x, r.Top, next, r.Bottom}, FCanvas.BrushColor);
        if (next != x) {
            TAlignment align = taLeftJustify;
            QueryFieldAttr(RecNum, c, selected, align);
            if (OnBeforeDrawItem)
                OnBeforeDrawItem(RecNum, c, r, align, state);
            if (FOwnerDraw)
                DoOwnerDrawItem(RecNum, c, r, x, next, align, state);
            else
                DoDefaultDrawItem(RecNum, c, r, x, next, align, state);
            if (OnAfterDrawItem)
                OnAfterDrawItem(RecNum, c, r, align, state);
            x = next;
        }
        if (!HasOption(oHideVGrid))
            ++x;
        if (x >= width)
            break;
        prev = e - 1;
        // Undoes what the hooks did to the canvas for this cell, so its colours spread neither to
        // the next cell nor to the fill right of the last one.
        SetRowColors(selected, focused);
    }
    FillRect(TRect{x, r.Top, width, r.Bottom}, FCanvas.BrushColor);
    SetRowColors(selected, focused);
    QPainter& p = *FCanvas.Painter;
    if (!HasOption(oHideHGrid) && RecNum < FRecCount) {
        p.setPen(ColorToQColor(FColors.GridHoriz()));
        p.drawLine(0, r.Bottom - 1, width, r.Bottom - 1);
    }
    if (OnAfterPaintRow)
        OnAfterPaintRow(RecNum, r, state, FCanvas);
    // Drawn last so that neither the cells, the grid line nor OnAfterPaintRow covers it. It marks
    // the current row, which with multiple selection need not be a selected one.
    if (!HasOption(oHideFocusRect) && RecNum == FItemIndex && focused) {
        QPen pen(ColorToQColor(FCanvas.FontColor), 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
    }
}

// The text is asked for at each paint and not kept, so new data shows after a repaint. Descendants
// such as TBaseVirtTree override this to draw more than text.
void TBaseVirtListBox::DoDefaultDrawItem(int RecNum, int FieldNum, const TRect& Rect, int CellLeft, int CellRight,
                                         TAlignment Align, TOwnerDrawState)
{
    DrawCellText(Rect, CellLeft, CellRight, QueryItem(RecNum, FieldNum), Align);
}

// The hook receives the rectangle of the whole row, not of the cell; the cell's limits are not
// passed on.
void TBaseVirtListBox::DoOwnerDrawItem(int RecNum, int FieldNum, const TRect& Rect, int, int, TAlignment,
                                       TOwnerDrawState State)
{
    if (OnDrawItem)
        OnDrawItem(RecNum, FieldNum, Rect, State);
}

void TBaseVirtListBox::DrawCellText(const TRect& R, int X, int NextCol, const QString& S, TAlignment AAlign)
{
    const TRect cell{X, R.Top, NextCol, R.Bottom};
    // The background is filled before the check for empty text, so an empty cell still covers what
    // was there before.
    FillRect(cell, FCanvas.BrushColor);
    if (S.isEmpty() || !FCanvas.Painter || cell.Right <= cell.Left)
        return;
    QPainter& p = *FCanvas.Painter;
    p.save();
    p.setClipRect(cell.ToQRect());
    p.setFont(FCanvas.Font);
    p.setPen(ColorToQColor(FCanvas.FontColor));
    const QFontMetrics metrics(FCanvas.Font);
    // Centres the line of text in the row: a row at 40 that is 16 high, with a font height of 14
    // and an ascent of 11, gives a baseline of 40 + 1 + 11 = 52.
    const int baseline = R.Top + (R.Height() - metrics.height()) / 2 + metrics.ascent();
    int x = X + FLeftOffset;
    // Text wider than the cell starts left of it when right-aligned, and the clip cuts off its
    // beginning. Centred text ignores FLeftOffset.
    if (AAlign == taRightJustify)
        x = NextCol - FLeftOffset - metrics.horizontalAdvance(S);
    else if (AAlign == taCenter)
        x = X + (NextCol - X) / 2 - metrics.horizontalAdvance(S) / 2;
    p.drawText(QPoint(x, baseline), S);
    p.restore();
}

void TBaseVirtListBox::DrawTextLeft(const TRect& R, int X, int NextCol, const QString& S)
{
    DrawCellText(R, X, NextCol, S, taLeftJustify);
}

void TBaseVirtListBox::DrawTextRight(const TRect& R, int X, int NextCol, const QString& S)
{
    DrawCellText(R, X, NextCol, S, taRightJustify);
}

void TBaseVirtListBox::DrawTextCenter(const TRect& R, int X, int NextCol, const QString& S)
{
    DrawCellText(R, X, NextCol, S, taCenter);
}

// X depends on the alignment: the start of the text for left, its end for right, and unused for
// centred, which is placed from R. YOffset moves the text down, as for a pressed button. Saving
// and restoring the painter keeps the clip from affecting the cells drawn next.
void TBaseVirtListBox::DrawHeaderText(const TRect& R, int X, int YOffset, const QString& S, TAlignment AAlign)
{
    FillRect(R, FCanvas.BrushColor);
    if (S.isEmpty() || !FCanvas.Painter || R.Right <= R.Left)
        return;
    QPainter& p = *FCanvas.Painter;
    p.save();
    p.setClipRect(R.ToQRect());
    p.setFont(FCanvas.Font);
    p.setPen(ColorToQColor(FCanvas.FontColor));
    const QFontMetrics metrics(FCanvas.Font);
    const int baseline = R.Top + (R.Height() - metrics.height()) / 2 + YOffset - 1 + metrics.ascent();
    int x = X;
    if (AAlign == taRightJustify)
        x = X - metrics.horizontalAdvance(S);
    else if (AAlign == taCenter)
        x = R.Left + R.Width() / 2 - metrics.horizontalAdvance(S) / 2;
    p.drawText(QPoint(x, baseline), S);
    p.restore();
}

void TBaseVirtListBox::DrawHeaderLeft(const TRect& R, int X, int YOffset, const QString& S)
{
    DrawHeaderText(R, X, YOffset, S, taLeftJustify);
}

void TBaseVirtListBox::DrawHeaderRight(const TRect& R, int X, int YOffset, const QString& S)
{
    DrawHeaderText(R, X, YOffset, S, taRightJustify);
}

void TBaseVirtListBox::DrawHeaderCenter(const TRect& R, int YOffset, const QString& S)
{
    DrawHeaderText(R, 0, YOffset, S, taCenter);
}
