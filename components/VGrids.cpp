/*
 * Implements a grid whose columns are objects of their own, and a tree on top of it. Setters of a
 * column keep the edges and print positions of later columns in step, then report through the
 * column list, which repaints the grid or updates its column count. The tree holds only a flat
 * list of exposed nodes, one per row with descendants right after their parent; everything else
 * about a node is asked from and told to hooks. Expanding and collapsing insert or erase runs of
 * that list and then set the row count to match.
 */
#include "VGrids.h"

#include "foundation/UExceptions.h"

#include <QPainter>

#include <algorithm>

// ---- Columns ---------------------------------------------------------------

void TColumnColorDef::Store(TColor& AField, TColor AValue)
{
    if (AField == AValue)
        return;
    AField = AValue;
    FColumn.Changed();
}

// Each column refers back to its list, and its colours refer back to it. The list holds columns by
// pointer, so these references survive its growth.
TGridColumn::TGridColumn(TGridColumns& AColumns) : FColumns(AColumns), FColor(*this) {}

int TGridColumn::Index() const
{
    return FColumns.IndexOfColumn(this);
}

// A column without a caption answers to this fallback name, which IndexOf also matches.
QString TGridColumn::DisplayName() const
{
    return FCaption.isEmpty() ? QStringLiteral("TGridColumn") : FCaption;
}

void TGridColumn::Changed()
{
    FColumns.Changed();
}

// Splitters are absolute right edges, so a change of one width moves every later edge by the same
// amount. The fields are written directly, since SetSplitter would alter the widths and shift the
// rest again.
void TGridColumn::ShiftLaterSplitters(int ADelta)
{
    for (int i = Index() + 1; i < FColumns.Count(); ++i)
        FColumns.Items(i).FSplitter += ADelta;
}

void TGridColumn::ShiftLaterPrintPositions(int ADelta)
{
    for (int i = Index() + 1; i < FColumns.Count(); ++i)
        FColumns.Items(i).FPrintColPos += ADelta;
}

void TGridColumn::SetCaption(const QString& AValue)
{
    if (FCaption == AValue)
        return;
    // This only schedules a repaint, so the paint that follows already sees the new caption.
    Changed();
    FCaption = AValue;
}

// Widths 50, 60 and 70 have edges 50, 110 and 180. Setting the second width to 80 gives a delta of
// 20 and edges 50, 130 and 200.
void TGridColumn::SetWidth(int AValue)
{
    if (FWidth == AValue)
        return;
    const int delta = AValue - FWidth;
    FSplitter += delta;
    ShiftLaterSplitters(delta);
    FWidth = AValue;
    Changed();
}

// The reverse of SetWidth: the moved edge changes this column's width, and later columns move
// along with their widths kept. With edges 50, 110 and 180, moving the second to 100 makes that
// column 50 wide and puts the third edge at 170.
void TGridColumn::SetSplitter(int AValue)
{
    if (FSplitter == AValue)
        return;
    const int delta = AValue - FSplitter;
    FWidth += delta;
    ShiftLaterSplitters(delta);
    FSplitter = AValue;
    Changed();
}

void TGridColumn::SetPrintWidth(int AValue)
{
    if (FPrintWidth == AValue)
        return;
    ShiftLaterPrintPositions(AValue - FPrintWidth);
    FPrintWidth = AValue;
    Changed();
}

// The column before absorbs the move in its print width, while this column keeps its own. With
// positions 0, 100 and 200, moving the second to 120 widens the first by 20 and puts the third at
// 220.
void TGridColumn::SetPrintColPos(int AValue)
{
    if (FPrintColPos == AValue)
        return;
    const int delta = AValue - FPrintColPos;
    const int index = Index();
    if (index > 0)
        FColumns.Items(index - 1).FPrintWidth += delta;
    ShiftLaterPrintPositions(delta);
    FPrintColPos = AValue;
    Changed();
}

void TGridColumn::SetPrintColOffset(int AValue)
{
    if (FPrintColOffset == AValue)
        return;
    ShiftLaterPrintPositions(AValue - FPrintColOffset);
    FPrintColOffset = AValue;
    Changed();
}

void TGridColumn::SetAlignment(TAlignment AValue)
{
    if (FAlignment == AValue)
        return;
    FAlignment = AValue;
    Changed();
}

void TGridColumn::SetBevel(TGridColumnBevel AValue)
{
    if (FBevel == AValue)
        return;
    FBevel = AValue;
    Changed();
}

void TGridColumn::SetStyle(TGridColumnStyle AValue)
{
    if (FStyle == AValue)
        return;
    FStyle = AValue;
    Changed();
}

// Goes through the setters, so a changed width also moves the edges of later columns.
void TGridColumn::Assign(const TGridColumn& ASource)
{
    SetCaption(ASource.Caption());
    SetWidth(ASource.Width());
    SetStyle(ASource.Style());
    SetBevel(ASource.Bevel());
    SetAlignment(ASource.Alignment());
}

TGridColumn& TGridColumns::Add()
{
    auto column = std::make_unique<TGridColumn>(*this);
    // The new column's edge lies its width right of the last column's, so
    // that width changes move edges that are already right.
    column->FSplitter = (FItems.empty() ? 0 : FItems.back()->FSplitter) + column->FWidth;
    FItems.push_back(std::move(column));
    CountChanged();
    return *FItems.back();
}

// The range check for the whole list; other methods rely on it to throw before they touch
// anything.
TGridColumn& TGridColumns::Items(int AnIndex) const
{
    if (AnIndex < 0 || AnIndex >= Count())
        throw EArgumentOutOfRangeException(QStringLiteral("List index out of bounds (%1)").arg(AnIndex));
    return *FItems[size_t(AnIndex)];
}

// Ignores case and returns the first match, or -1 when there is none.
int TGridColumns::IndexOf(const QString& AName) const
{
    const QString name = AName.toCaseFolded();
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)]->DisplayName().toCaseFolded().localeAwareCompare(name) == 0)
            return i;
    return -1;
}

int TGridColumns::IndexOfColumn(const TGridColumn* AColumn) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == AColumn)
            return int(i);
    return -1;
}

void TGridColumns::Delete(int AnIndex)
{
    // Called for its range check alone: a bad index throws here, before the erase.
    Items(AnIndex);
    FItems.erase(FItems.begin() + AnIndex);
    CountChanged();
}

void TGridColumns::Clear()
{
    if (FItems.empty())
        return;
    FItems.clear();
    CountChanged();
}

void TGridColumns::Assign(const TGridColumns& ASource)
{
    // Clearing the list below would otherwise empty the source too.
    if (&ASource == this)
        return;
    FItems.clear();
    for (int i = 0; i < ASource.Count(); ++i)
        Add().Assign(ASource.Items(i));
    // Add has reported each new column, but with an empty source nothing has yet told the grid
    // that the old ones are gone.
    CountChanged();
}

void TGridColumns::Changed()
{
    // A list without a grid has nothing to repaint.
    if (FGrid)
        FGrid->viewport()->update();
}

void TGridColumns::CountChanged()
{
    if (FGrid)
        FGrid->ColumnsChanged();
}

// ---- Grid ------------------------------------------------------------------

TBaseVirtGrid::TBaseVirtGrid(QWidget* AParent)
    : TBaseVirtListBox(AParent), FColumns(std::make_unique<TGridColumns>(this))
{
}

TBaseVirtGrid::~TBaseVirtGrid()
{
    // The column list is destroyed after this body; the flag makes ColumnsChanged ignore any
    // report from then on.
    FDestroying = true;
}

void TBaseVirtGrid::ColumnsChanged()
{
    if (FDestroying)
        return;
    SetNumCols(FColumns->Count());
    Repaint();
}

// Derives all edges from the widths and all print positions from the first column's, replacing
// whatever the later columns held.
void TBaseVirtGrid::Loaded()
{
    int edge = 0;
    for (int i = 0; i < FColumns->Count(); ++i) {
        TGridColumn& column = FColumns->Items(i);
        edge += column.Width();
        column.FSplitter = edge;
    }
    if (FColumns->Count() == 0)
        return;
    const TGridColumn& first = FColumns->Items(0);
    // With position 10, offset 5 and print width 100, the first column prints at 15 and the second
    // at 15 + 100 + 5 = 120.
    int position = first.PrintColPos() + first.PrintColOffset();
    for (int i = 0; i < FColumns->Count(); ++i) {
        TGridColumn& column = FColumns->Items(i);
        column.FPrintColPos = position;
        position += column.PrintWidth() + column.PrintColOffset();
    }
    Repaint();
}

int TBaseVirtGrid::GetNumCols() const
{
    return FColumns->Count();
}

// The hook decides first, then the column's own edge; an edge of 0 counts as unset and falls back
// to the default. Without a window handle or a valid column the answer is 0.
int TBaseVirtGrid::QuerySplitter(int AnIndex) const
{
    if (!HandleAllocated() || AnIndex < 0 || AnIndex >= FColumns->Count())
        return 0;
    if (OnQuerySplitter)
        return OnQuerySplitter(const_cast<TBaseVirtGrid&>(*this), AnIndex);
    const int splitter = FColumns->Items(AnIndex).Splitter();
    return splitter != 0 ? splitter : DefaultQuerySplitter(AnIndex);
}

QString TBaseVirtGrid::QueryHeader(int ColNum) const
{
    if (!HandleAllocated() || ColNum < 0)
        return QString();
    // The hook is asked even for columns beyond the list; just the captions need the upper bound.
    if (OnQueryHeader)
        return OnQueryHeader(ColNum);
    return ColNum < FColumns->Count() ? FColumns->Items(ColNum).Caption() : QString();
}

// Attributes are laid on in order, later ones winning: the base class, the column's alignment and
// colours, the column's hook, and last the grid's hook. A negative row gets the alignment but no
// colours or hooks.
void TBaseVirtGrid::QueryFieldAttr(int RecNum, int FieldNum, bool Selected, TAlignment& Align)
{
    TBaseVirtListBox::QueryFieldAttr(RecNum, FieldNum, Selected, Align);
    if (FieldNum < 0 || FieldNum >= FColumns->Count())
        return;
    TGridColumn& column = FColumns->Items(FieldNum);
    Align = column.Alignment();
    if (RecNum < 0)
        return;
    TCanvas& canvas = Canvas();
    const bool focused = hasFocus();
    // Three cases: plain colours when the row is unselected or its selection is not to be shown,
    // the column's highlight when the grid has the focus, and the grid's own low-light pair for a
    // selection without focus.
    if (!Selected || HasOption(oDoNotHighlightSelected) || (!focused && HasOption(oHideSelection))) {
        canvas.BrushColor = column.Color().Background();
        canvas.FontColor = column.Color().Text();
    } else if (focused) {
        canvas.BrushColor = column.Color().Highlight();
        canvas.FontColor = column.Color().HighText();
    } else {
        canvas.BrushColor = FColors.Lowlight();
        canvas.FontColor = FColors.LowText();
    }
    if (column.OnQueryFieldAttr)
        column.OnQueryFieldAttr(RecNum, FieldNum, Align, canvas);
    if (OnQueryField)
        OnQueryField(RecNum, FieldNum, Align, canvas);
}

void TBaseVirtGrid::DoResizeColumn(int SplitNum, int NewPos)
{
    // The hook runs before the edge moves, so it still finds the old width in the column.
    if (OnResizeColumn)
        OnResizeColumn(SplitNum, NewPos);
    if (SplitNum >= 0 && SplitNum < FColumns->Count())
        FColumns->Items(SplitNum).SetSplitter(NewPos);
}

// ---- Tree ------------------------------------------------------------------

TBaseVirtTree::TBaseVirtTree(QWidget* AParent) : TBaseVirtGrid(AParent) {}

void TBaseVirtTree::SetIndentPixels(int AValue)
{
    FIndentPixels = AValue;
    Repaint();
}

void TBaseVirtTree::SetTreeControlColumn(int AValue)
{
    FTreeControlColumn = AValue;
    Repaint();
}

void TBaseVirtTree::SetExpandButtonColor(TColor AValue)
{
    FExpandButtonColor = AValue;
    Repaint();
}

void TBaseVirtTree::SetExpandBtnSelColor(TColor AValue)
{
    FExpandBtnSelColor = AValue;
    Repaint();
}

void TBaseVirtTree::SetExpandButtonSize(int AValue)
{
    FExpandButtonSize = AValue;
    Repaint();
}

// Row numbers are indexes into the exposed list. Null stands for a row outside it, so CurrentNode
// is null when no row is current.
void* TBaseVirtTree::GetExposedNode(int AnIndex) const
{
    return AnIndex >= 0 && AnIndex < GetNumExposed() ? FExposedNodes[size_t(AnIndex)] : nullptr;
}

void TBaseVirtTree::SetExposedNode(int AnIndex, void* AValue)
{
    if (AnIndex >= 0 && AnIndex < GetNumExposed()) {
        FExposedNodes[size_t(AnIndex)] = AValue;
        InvalidateRow(AnIndex);
    }
}

void* TBaseVirtTree::CurrentNode() const
{
    return GetExposedNode(ItemIndex());
}

// Nodes are opaque pointers whose data lives with the hooks. This and the next three queries start
// from a neutral answer, which stands when the hook is unset: no children, a null child, level 0,
// not expanded.
int TBaseVirtTree::QueryNodeChildCount(void* ANode)
{
    int value = 0;
    if (OnQueryNodeChildCount)
        OnQueryNodeChildCount(*this, ANode, value);
    return value;
}

void* TBaseVirtTree::QueryNodeChild(void* ANode, int AnIndex)
{
    void* value = nullptr;
    if (OnQueryNodeChild)
        OnQueryNodeChild(*this, ANode, AnIndex, value);
    return value;
}

int TBaseVirtTree::QueryNodeLevel(void* ANode)
{
    int value = 0;
    if (OnQueryNodeLevel)
        OnQueryNodeLevel(*this, ANode, value);
    return value;
}

bool TBaseVirtTree::QueryNodeExpanded(void* ANode)
{
    bool value = false;
    if (OnQueryNodeExpanded)
        OnQueryNodeExpanded(*this, ANode, value);
    return value;
}

// The tree stores no level itself; QueryNodeLevel gives this value back only if the hook's owner
// kept it. The same holds for SetNodeExpanded.
void TBaseVirtTree::SetNodeLevel(void* ANode, int AValue)
{
    if (OnSetNodeLevel)
        OnSetNodeLevel(*this, ANode, AValue);
}

void TBaseVirtTree::SetNodeExpanded(void* ANode, bool AValue)
{
    if (OnSetNodeExpanded)
        OnSetNodeExpanded(*this, ANode, AValue);
}

bool TBaseVirtTree::IsNodeExpanded(void* ANode)
{
    return QueryNodeExpanded(ANode);
}

bool TBaseVirtTree::CanExpandNode(void*)
{
    return true;
}

bool TBaseVirtTree::CanCollapseNode(void* ANode)
{
    return IsNodeExpanded(ANode);
}

bool TBaseVirtTree::NodeHasChildren(void* ANode)
{
    return NodeChildCount(ANode) > 0;
}

int TBaseVirtTree::NodeChildCount(void* ANode)
{
    return QueryNodeChildCount(ANode);
}

// Counts the node and all descendants visible under it. An expanded node with three children, one
// of them expanded with two of its own, takes 1 + 1 + 1 + 3 = 6 rows. The count follows the
// expanded flags, not the exposed list, so both have to agree when it is used to erase rows.
int TBaseVirtTree::NodeRowCount(void* ANode)
{
    if (!IsNodeExpanded(ANode))
        return 1;
    int rows = 1;
    const int count = QueryNodeChildCount(ANode);
    for (int i = 0; i < count; ++i)
        rows += NodeRowCount(QueryNodeChild(ANode, i));
    return rows;
}

void TBaseVirtTree::RowsChanged()
{
    SetNumRows(GetNumExposed());
    Repaint();
}

void TBaseVirtTree::AddExposedNode(void* ANode)
{
    FExposedNodes.push_back(ANode);
    RowsChanged();
}

void TBaseVirtTree::InsertExposedNode(int AnIndex, void* ANode)
{
    // An index below 0 inserts at the front, one past the end appends.
    AnIndex = std::clamp(AnIndex, 0, GetNumExposed());
    FExposedNodes.insert(FExposedNodes.begin() + AnIndex, ANode);
    RowsChanged();
}

// Must run while the expanded flags still describe the rows shown, since they determine how many
// go. The count is capped at the rows left in the list, so the erase cannot run past its end.
void TBaseVirtTree::DeleteExposedNode(int AnIndex)
{
    if (AnIndex < 0 || AnIndex >= GetNumExposed())
        return;
    // The row and the rows of its exposed descendants, which follow it.
    const int rows = std::min(NodeRowCount(FExposedNodes[size_t(AnIndex)]), GetNumExposed() - AnIndex);
    FExposedNodes.erase(FExposedNodes.begin() + AnIndex, FExposedNodes.begin() + AnIndex + rows);
    RowsChanged();
}

void TBaseVirtTree::Clear()
{
    FExposedNodes.clear();
    TBaseVirtGrid::Clear();
}

// Lists the children below the node and returns how many rows were added, nested ones included.
// The node must not be expanded already. Children whose own flag is still set are expanded in
// turn, which brings back the shape a subtree had before it was collapsed.
int TBaseVirtTree::ExpandNode(int AnIndex)
{
    void* node = GetExposedNode(AnIndex);
    if (AnIndex < 0 || AnIndex >= GetNumExposed())
        return 0;
    const int count = QueryNodeChildCount(node);
    if (count == 0 || !CanExpandNode(node))
        return 0;
    const int level = QueryNodeLevel(node);
    // Where the next child goes. For a node at row 4 with two children, the first showing three
    // rows of its own, p runs 5, 9, 10, and 10 - 5 = 5 rows are added.
    int p = AnIndex + 1;
    for (int i = 0; i < count; ++i) {
        void* child = QueryNodeChild(node, i);
        // Inserted directly instead of through InsertExposedNode, which would repaint for each
        // row.
        FExposedNodes.insert(FExposedNodes.begin() + p, child);
        SetNodeLevel(child, level + 1);
        // The recursive call returns the rows below the child; the extra 1 is the child itself. A
        // child that may not expand returns 0 and still takes its one row.
        if (QueryNodeExpanded(child))
            p += ExpandNode(p) + 1;
        else
            ++p;
    }
    SetNodeExpanded(node, true);
    const int added = p - (AnIndex + 1);
    // Set before the hook runs, so OnExpanded finds a row count that matches the list.
    SetNumRows(GetNumExposed());
    if (OnExpanded)
        OnExpanded(*this, node, added);
    Repaint();
    return added;
}

// Erases the rows of all visible descendants and returns their number. Only this node's flag is
// cleared; the children keep theirs, so that ExpandNode can show the same rows again.
int TBaseVirtTree::CollapseNode(int AnIndex)
{
    if (AnIndex < 0 || AnIndex >= GetNumExposed())
        return 0;
    void* node = FExposedNodes[size_t(AnIndex)];
    if (!NodeHasChildren(node) || !CanCollapseNode(node) || !IsNodeExpanded(node))
        return 0;
    int removed = 0;
    const int count = QueryNodeChildCount(node);
    for (int i = 0; i < count; ++i)
        removed += NodeRowCount(QueryNodeChild(node, i));
    // Never more than the rows that follow the node.
    removed = std::min(removed, GetNumExposed() - AnIndex - 1);
    FExposedNodes.erase(FExposedNodes.begin() + AnIndex + 1, FExposedNodes.begin() + AnIndex + 1 + removed);
    SetNodeExpanded(node, false);
    SetNumRows(GetNumExposed());
    if (OnCollapsed)
        OnCollapsed(*this, node, removed);
    Repaint();
    return removed;
}

void TBaseVirtTree::ExpandCurrentNode()
{
    // Expanding lists the children whatever the node's state, so a node that
    // is expanded already would be listed twice.
    const int current = ItemIndex();
    if (current >= 0 && !IsNodeExpanded(FExposedNodes[size_t(current)]))
        ExpandNode(current);
}

void TBaseVirtTree::CollapseCurrentNode()
{
    const int current = ItemIndex();
    if (current >= 0)
        CollapseNode(current);
}

void TBaseVirtTree::ToggleExpanded(int AnItem)
{
    if (AnItem < 0 || AnItem >= GetNumExposed())
        return;
    if (IsNodeExpanded(FExposedNodes[size_t(AnItem)]))
        CollapseNode(AnItem);
    else
        ExpandNode(AnItem);
}

void TBaseVirtTree::ExpandAllNodes()
{
    // Goes upwards, so the rows inserted lie below those still to be visited. The inserted rows
    // are not visited themselves.
    for (int i = GetNumExposed() - 1; i >= 0; --i)
        if (!IsNodeExpanded(FExposedNodes[size_t(i)]))
            ExpandNode(i);
}

void TBaseVirtTree::CollapseAllNodes()
{
    // From the bottom up, children collapse before their parents, so nested flags are cleared as
    // well and the rows still to visit keep their numbers.
    for (int i = GetNumExposed() - 1; i >= 0; --i)
        CollapseNode(i);
}

// Appends the node and, below it, any descendants that are exposed, parent first.
void TBaseVirtTree::AddNodeAtLevel(void* ANode, int ALevel)
{
    SetNodeLevel(ANode, ALevel);
    SetNodeExpanded(ANode, false);
    AddExposedNode(ANode);
    // Asked again because the hook may not have accepted the collapsed state; a node that still
    // reports itself expanded needs its children listed.
    if (QueryNodeExpanded(ANode)) {
        const int count = QueryNodeChildCount(ANode);
        for (int i = 0; i < count; ++i)
            AddNodeAtLevel(QueryNodeChild(ANode, i), ALevel + 1);
    }
}

// Rebuilds the list from a root; a null root leaves the tree empty. With the root hidden, its
// children become the rows of level 0.
void TBaseVirtTree::Populate(void* ARoot, bool AShowRoot, bool AExpandRoot)
{
    Clear();
    if (ARoot) {
        BeginUpdate();
        if (!AShowRoot) {
            SetNodeExpanded(ARoot, true);
            // If the hook does not take the expanded state for a hidden root, no rows are listed.
            if (QueryNodeExpanded(ARoot)) {
                const int count = QueryNodeChildCount(ARoot);
                for (int i = 0; i < count; ++i)
                    AddNodeAtLevel(QueryNodeChild(ARoot, i), 0);
            }
        } else {
            AddNodeAtLevel(ARoot, 0);
            // A root that still reports itself expanded has had its children listed by
            // AddNodeAtLevel; expanding it here would list them twice.
            if (AExpandRoot && !IsNodeExpanded(ARoot))
                ExpandNode(0);
        }
        EndUpdate();
    }
    SetNumRows(GetNumExposed());
}

void TBaseVirtTree::Click()
{
    TBaseVirtGrid::Click();
    QPoint pt;
    GetCursorPosInClient(pt);
    const int row = ClientToRow(pt.y());
    if (row < 0 || row >= GetNumExposed())
        return;
    // The right end of the button's area. At level 1 with an indent of 20 pixels it is 40, so
    // clicks from 25 to 40 toggle the node.
    const int x0 = (QueryNodeLevel(FExposedNodes[size_t(row)]) + 1) * FIndentPixels;
    if (x0 - 15 <= pt.x() && pt.x() <= x0)
        ToggleExpanded(row);
}

// Plus and minus count as handled even when the current node has nothing to expand or collapse.
bool TBaseVirtTree::KeyDown(int AKey)
{
    if (AKey == Qt::Key_Plus)
        ExpandCurrentNode();
    else if (AKey == Qt::Key_Minus)
        CollapseCurrentNode();
    else
        return TBaseVirtGrid::KeyDown(AKey);
    return true;
}

// Draws the tree column with its indent and button; other columns, and rows outside the list, go
// to the grid's drawing.
void TBaseVirtTree::DoDefaultDrawItem(int RecNum, int FieldNum, const TRect& Rect, int CellLeft, int CellRight,
                                      TAlignment Align, TOwnerDrawState State)
{
    if (FieldNum != FTreeControlColumn || RecNum < 0 || RecNum >= GetNumExposed()) {
        TBaseVirtGrid::DoDefaultDrawItem(RecNum, FieldNum, Rect, CellLeft, CellRight, Align, State);
        return;
    }
    void* node = FExposedNodes[size_t(RecNum)];
    // Level 0 is indented by one step too, which leaves room for the button before the text.
    const int indent = FIndentPixels * (QueryNodeLevel(node) + 1);
    if (NodeHasChildren(node))
        DrawPlusMinus(Rect.Left + indent - 1, Rect.Top + Rect.Height() / 2, FExpandButtonSize,
                      CanExpandNode(node) && !IsNodeExpanded(node), State, FExpandButtonColor, FExpandBtnSelColor);
    const QString text = QueryItem(RecNum, FieldNum);
    if (Align == taLeftJustify)
        DrawTextLeft(Rect, Rect.Left + indent, CellRight, text);
    else if (Align == taRightJustify)
        DrawTextRight(Rect, Rect.Left + indent, CellRight, text);
}

// X is the column just right of the box and Y its middle row. With X 20, Y 10 and size 9 the box
// covers 11 to 19 by 6 to 14, the bar runs from 13 to 17, and the upright stands at 15 from 8 to
// 12.
void TBaseVirtTree::DrawPlusMinus(int X, int Y, int Size, bool ShowPlus, TOwnerDrawState State, TColor AColor,
                                  TColor ASelColor)
{
    QPainter* p = Canvas().Painter;
    if (!p)
        return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(ColorToQColor((State & odSelected) ? ASelColor : AColor));
    p->setBrush(ColorToQColor(Canvas().BrushColor));
    // An odd size has a middle pixel, so the bars lie exactly in the centre.
    if (Size % 2 == 0)
        --Size;
    const int half = Size / 2;
    // The box covers X - Size .. X - 1 and Y - half .. Y + half.
    p->drawRect(QRect(X - Size, Y - half, Size - 1, 2 * half));
    p->drawLine(X - Size + 2, Y, X - 3, Y);
    if (ShowPlus)
        p->drawLine(X - half - 1, Y - half + 2, X - half - 1, Y + half - 2);
    p->restore();
}

// Takes the same arguments as DrawPlusMinus, but ShowPlus gives a filled triangle pointing right
// with its tip at X, Y, and otherwise one pointing down.
void TBaseVirtTree::DrawTriangle(int X, int Y, int Size, bool ShowPlus, TOwnerDrawState State, TColor AColor,
                                 TColor ASelColor)
{
    QPainter* p = Canvas().Painter;
    if (!p)
        return;
    p->save();
    const QColor color = ColorToQColor((State & odSelected) ? ASelColor : AColor);
    p->setPen(color);
    p->setBrush(color);
    if (Size % 2 == 0)
        --Size;
    const int half = Size / 2;
    if (ShowPlus) {
        const QPoint points[] = {{X, Y}, {X - Size - 2, Y - half}, {X - Size - 2, Y + half}};
        p->drawPolygon(points, 3);
    } else {
        const QPoint points[] = {{X - half, Y + half}, {X - Size, Y - half - 1}, {X, Y - half - 1}};
        p->drawPolygon(points, 3);
    }
    // Puts back the painter's pen and brush for whatever is drawn next.
    p->restore();
}
