#pragma once
// TBaseVirtListBox: an owner-data, multi-column list that stores no rows.
//
// The control knows only how many rows there are, which row is current, which
// row is shown first and where the column edges lie. Everything it paints it
// asks its owner for, cell by cell, through the On... hooks: the text of a
// cell or header cell, a cell's alignment and colours, a column's right edge,
// whether a row is selected. The owner keeps the selection too; the control
// only reports changes (OnSelectionChange) and counts them (SelCount). So a
// list of a million rows costs what a list of ten does: only the visible rows
// are asked for.
//
// Geometry is in client (viewport) pixels. An edge is the right end of a
// column measured from the left of column 0; when the view is scrolled by
// columns (LeftColIndex), the edge of the column before the first visible one
// is the offset subtracted from every edge.
//
// TVirtGrid and TVirtTree (VGrids) add columns and a tree; this class is not
// placed on windows by itself.
#include "components/UStdColors.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <array>
#include <climits>
#include <functional>
#include <initializer_list>

class QPainter;
class TBaseVirtListBox;

enum TLBColorIndex {
    clbWindow,
    clbText,
    clbHighlight,
    clbHighText,
    clbLowlight,
    clbLowText,
    clbDisabled,
    clbHorizGrid,
    clbVertGrid,
    clbHeader,
    clbHeaderText
};
inline constexpr int LbColorCount = clbHeaderText + 1;

// The colour set of a list: one colour per index, and a hook told of every
// change.
class TBaseLbColors
{
public:
    TBaseLbColors();
    virtual ~TBaseLbColors() = default;

    std::function<void(TLBColorIndex AnIndex, TColor AColor)> OnChange;

    // Stores a changed colour and reports it; an unchanged one does nothing.
    virtual void SetColor(TLBColorIndex AnIndex, TColor AColor);
    virtual TColor GetColor(TLBColorIndex AnIndex) const { return FColor[AnIndex]; }

#define HALVEX_LB_COLOR(NAME, INDEX)                                                                   \
    TColor NAME() const { return GetColor(INDEX); }                                                     \
    void Set##NAME(TColor AColor) { SetColor(INDEX, AColor); }
    HALVEX_LB_COLOR(Window, clbWindow)
    HALVEX_LB_COLOR(Text, clbText)
    HALVEX_LB_COLOR(Highlight, clbHighlight)
    HALVEX_LB_COLOR(HighText, clbHighText)
    HALVEX_LB_COLOR(Lowlight, clbLowlight)
    HALVEX_LB_COLOR(LowText, clbLowText)
    HALVEX_LB_COLOR(Disabled, clbDisabled)
    HALVEX_LB_COLOR(GridHoriz, clbHorizGrid)
    HALVEX_LB_COLOR(GridVert, clbVertGrid)
    HALVEX_LB_COLOR(Header, clbHeader)
    HALVEX_LB_COLOR(HeaderText, clbHeaderText)
#undef HALVEX_LB_COLOR

protected:
    std::array<TColor, LbColorCount> FColor;
};

class TLbColors : public TBaseLbColors
{
};

enum TVirtListBoxOption {
    oDisableHScroll,         // no horizontal scrolling at all
    oDoNotEraseBkgnd,        // cells are not filled before they are drawn
    oHideFocusRect,          // no focus rectangle on the current row
    oHideHeader,             // no header band
    oHideHGrid,              // no line under the rows
    oHideVGrid,              // column lines in the Window colour, cells not skipping them
    oHeaderCursor,           // hand cursor over the header
    oHideSelection,          // selection shown only while focused
    oDoNotHighlightSelected, // selected rows painted like the others
    oDisableDragSplitter,    // column edges cannot be dragged
    oHeaderButton            // header cells are push buttons
};
// A set of options, bit = ordinal.
using TVirtListBoxOptions = quint16;
constexpr TVirtListBoxOptions LbOptions(std::initializer_list<TVirtListBoxOption> AOptions)
{
    TVirtListBoxOptions set = 0;
    for (const TVirtListBoxOption o : AOptions)
        set = TVirtListBoxOptions(set | (1u << o));
    return set;
}

enum TSelectionChange { selNone, selSelect, selDeselect, selToggle, selSelectAll, selDeselectAll };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TBorderStyle { bsNone, bsSingle };

// The state of a painted row: a set of these bits.
enum TOwnerDrawStateFlag : unsigned { odSelected = 1, odFocused = 2 };
using TOwnerDrawState = unsigned;

// A rectangle as the controls compute it: Right and Bottom are exclusive.
struct TRect
{
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    bool operator==(const TRect&) const = default;
};

// What the cell hooks may change before a cell is drawn: the font, its colour
// and the background. Painter is the painter of the current paint (null
// outside painting).
struct TCanvas
{
    QPainter* Painter = nullptr;
    QFont Font;
    TColor FontColor = clWindowText;
    TColor BrushColor = clWindow;
};

class TBaseVirtListBox : public QAbstractScrollArea
{
public:
    explicit TBaseVirtListBox(QWidget* AParent = nullptr);
    ~TBaseVirtListBox() override;

    // Owner hooks. Each is optional; without it the control's default stands.
    std::function<QString(int RecNum, int ColNum)> OnQueryItem;
    std::function<QString(int ColNum)> OnQueryHeader;
    std::function<void(int RecNum, int FieldNum, TAlignment& Align, TCanvas& Canvas)> OnQueryField;
    std::function<int(TBaseVirtListBox& Sender, int AnIndex)> OnQuerySplitter;
    std::function<void(int RecNum, bool& Selected)> OnQuerySelection;
    std::function<void(int RecNum, TSelectionChange SelChange)> OnSelectionChange;
    // The new current row, or -1 when the current row was cleared.
    std::function<void(TBaseVirtListBox& Sender, int NewIndex)> OnChange;
    std::function<void(TBaseVirtListBox& Sender, int NewTopIndex)> OnTopIndexChanged;
    std::function<void(TBaseVirtListBox& Sender, int Col)> OnHeaderClick;
    std::function<void(int SplitNum, int NewPos)> OnResizeColumn;
    std::function<void(int RecNum, int FieldNum, const TRect& Rect, TOwnerDrawState State)> OnDrawItem;
    std::function<void(int RecNum, int FieldNum, const TRect& Rect, TAlignment Align, TOwnerDrawState State)>
        OnBeforeDrawItem;
    std::function<void(int RecNum, int FieldNum, const TRect& Rect, TAlignment Align, TOwnerDrawState State)>
        OnAfterDrawItem;
    std::function<void(int RecNum, const TRect& Rect, TOwnerDrawState State, TCanvas& Canvas)> OnBeforePaintRow;
    std::function<void(int RecNum, const TRect& Rect, TOwnerDrawState State, TCanvas& Canvas)> OnAfterPaintRow;
    std::function<void(TCanvas& Canvas)> OnBeforePaint;
    std::function<void(TCanvas& Canvas)> OnAfterPaint;
    std::function<void(TBaseVirtListBox& Sender, Qt::KeyboardModifiers Shift, int Delta, int XPos, int YPos)>
        OnMouseWheel;
    // Runs before the control handles a key; it may change Key or set it to 0.
    std::function<void(int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseDown;
    std::function<void(TBaseVirtListBox& Sender)> OnClick;
    std::function<void(TBaseVirtListBox& Sender)> OnDblClick;

    // Rows and columns.
    int NumRows() const { return FRecCount; }
    void SetNumRows(int AValue);
    int RecCount() const { return FRecCount; }
    int NumItems() const { return FRecCount; }
    int NumCols() const { return GetNumCols(); }
    // The column count of the plain list: a negative value means the largest
    // count, 0 means 1; scrolls back to the first column.
    virtual void SetNumCols(int AValue);
    int ColCount() const { return GetNumCols(); }
    int ItemIndex() const { return FItemIndex < FRecCount ? FItemIndex : -1; }
    void SetItemIndex(int AValue);
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int AValue);
    int LeftColIndex() const { return FHDelta; }
    void SetLeftColIndex(int AValue);
    int SelCount() const { return FSelCount; }
    int VisibleRows() const { return FVisibleRows; }
    int HalfRow() const { return FHalfRow; }

    // The vertical scroll bar's range, its rows per position, and where the
    // thumb at position APos puts the first row.
    int VertScrollRange() const { return FVSHigh; }
    int VertDivisor() const { return FVertDivisor; }
    int HorzScrollRange() const { return FHSHigh; }
    int ThumbPositionToTopIndex(int APos) const;

    // Look and layout.
    TLbColors& Colors() { return FColors; }
    const QFont& FontHeader() const { return FFontHeader; }
    void SetFontHeader(const QFont& AFont);
    // The header font as the captions are drawn: what FontHeader leaves
    // unset comes from the list's own font. Measure captions with this one.
    QFont HeaderDrawFont() const;
    TColor FontHeaderColor() const { return FFontHeaderColor; }
    void SetFontHeaderColor(TColor AColor);
    TVirtListBoxOptions Options() const { return FOptions; }
    void SetOptions(TVirtListBoxOptions AOptions);
    bool HasOption(TVirtListBoxOption AOption) const { return (FOptions >> AOption) & 1u; }
    bool MultiSelect() const { return FMultiSelect; }
    // Set when the window is made, before the list is filled.
    virtual void SetMultiSelect(bool AValue) { FMultiSelect = AValue; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle AValue);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle AValue);
    int LeftOffset() const { return FLeftOffset; }
    void SetLeftOffset(int AValue);
    int HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(int AValue);
    int RowHeight() const { return FRowHeight; }
    void SetRowHeight(int AValue);
    bool OwnerDrawHeader() const { return FOwnerDrawHeader; }
    void SetOwnerDrawHeader(bool AValue);
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool AValue);
    int WheelDelta() const { return FWheelDelta; }
    void SetWheelDelta(int AValue) { FWheelDelta = AValue; }
    int DefColWidth() const { return FDefColWidth; }
    TCanvas& Canvas() { return FCanvas; }

    // The control's window exists (it has been shown once, or HandleNeeded
    // made it); before that, edges and header texts are not asked for.
    bool HandleAllocated() const { return FHandleAllocated; }
    void HandleNeeded();

    // Geometry.
    bool IsHeaderVisible() const { return !HasOption(oHideHeader); }
    TRect HeaderRect() const;
    TRect ItemRect(int AnIndex) const;
    virtual int ClientToRow(int Y) const;
    virtual int ClientToCol(int X) const;
    virtual void ClientToGrid(QPoint APoint, int& Col, int& Row) const;
    virtual TRect GridRect(int Col, int Row) const;
    virtual TRect ClientToGridRect(QPoint APoint) const;
    int ClientWidth() const;
    int ClientHeight() const;
    // The column whose edge lies within a few pixels of X, -1 when none.
    int SplitterAt(int X) const;

    virtual void Clear();
    virtual void InvalidateRows();
    virtual void InvalidateRow(int AnIndex);
    virtual void DeselectAll();
    virtual void SelectAll();
    virtual void BlockSelect(int IndexFrom, int IndexTo, TSelectionChange Select);
    virtual void BeginUpdate();
    virtual void EndUpdate();
    bool UpdateLocked() const { return FLockUpdates > 0; }

    // Text output for owner-draw hooks: the text clipped to the cell from X
    // to NextCol over an opaque background of the canvas brush.
    void DrawTextLeft(const TRect& R, int X, int NextCol, const QString& S);
    void DrawTextRight(const TRect& R, int X, int NextCol, const QString& S);
    void DrawTextCenter(const TRect& R, int X, int NextCol, const QString& S);
    void DrawHeaderLeft(const TRect& R, int X, int YOffset, const QString& S);
    void DrawHeaderRight(const TRect& R, int X, int YOffset, const QString& S);
    void DrawHeaderCenter(const TRect& R, int YOffset, const QString& S);
    virtual void DoDefaultDrawItem(int RecNum, int FieldNum, const TRect& Rect, int CellLeft, int CellRight,
                                   TAlignment Align, TOwnerDrawState State);
    virtual void DoOwnerDrawItem(int RecNum, int FieldNum, const TRect& Rect, int CellLeft, int CellRight,
                                 TAlignment Align, TOwnerDrawState State);

protected:
    virtual int GetNumCols() const { return FColumnCount; }
    virtual int QuerySplitter(int AnIndex) const;
    virtual QString QueryItem(int RecNum, int ColNum) const;
    virtual void QuerySelection(int RecNum, bool& Selected) const;
    virtual QString QueryHeader(int ColNum) const;
    virtual void QueryFieldAttr(int RecNum, int FieldNum, bool Selected, TAlignment& Align);
    virtual void DoChange(int AnIndex);
    virtual void DoTopIndexChanged(int ANewTopIndex);
    virtual void DoHeaderClick(int ACol);
    virtual void DoResizeColumn(int SplitNum, int NewPos);
    virtual void DoWheel(Qt::KeyboardModifiers Shift, int Delta, int X, int Y);
    virtual void DoSelectionChange(int RecNum, TSelectionChange SelChange);
    virtual void Click();

    int DefaultQuerySplitter(int AnIndex) const { return (AnIndex + 1) * FDefColWidth; }
    // The edge of the column before the first visible one (0 unscrolled).
    int ColumnOffset() const { return FHDelta > 0 ? QuerySplitter(FHDelta - 1) : 0; }
    int HeaderBottom() const { return IsHeaderVisible() ? FHeaderHeight : 0; }
    // Recomputes the visible rows and both scroll ranges, then repaints.
    void UpdateLayout();
    void Repaint();
    // The modifiers of the event being handled, else the keyboard's.
    Qt::KeyboardModifiers ShiftState() const;
    // Scrolls one column left (-1) or right (+1) within the range.
    void ScrollColumn(int ADelta);
    // A line (+/-1) or page scroll of the rows, as the scroll bar asks.
    void ScrollRowsBy(int ADelta);

    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void scrollContentsBy(int, int) override {}

    // The pointer in client coordinates: where the mouse event being handled
    // happened, else the cursor's position.
    virtual void GetCursorPosInClient(QPoint& Pt) const;

    // Handles a key after OnKeyDown; the tree adds "+" and "-". Returns
    // whether the key is one the control uses.
    virtual bool KeyDown(int AKey);

    int FColumnCount = 0;
    int FRecCount = 0;
    int FItemIndex = -1;
    int FPrevItemIndex = -1;
    int FBlockBeginIndex = 0;
    int FSelCount = 0;
    int FTopIndex = 0;
    TBorderStyle FBorderStyle = bsSingle;
    TScrollStyle FScrollBars = ssBoth;
    TLbColors FColors;
    QFont FFontHeader;
    TColor FFontHeaderColor = clWindowText;
    TVirtListBoxOptions FOptions = LbOptions({oHeaderButton});
    bool FOwnerDrawHeader = false;
    bool FOwnerDraw = false;
    bool FMultiSelect = false;
    bool FMouseDragging = false;
    int FDefColWidth = 90;
    int FRowHeight = 15;
    int FHeaderHeight = 18;
    int FHalfRow = 1;
    int FVisibleRows = 0;
    int FVSHigh = 0;
    int FHSHigh = 0;
    int FHDelta = 0;
    bool FHaveHorzScroll = true;
    bool FHaveVertScroll = true;
    int FHorizDivisor = 1;
    int FVertDivisor = 1;
    bool FCapture = false;
    int FLeftOffset = 5;
    int FWheelDelta = 3;
    int FLockUpdates = 0;

private:
    enum TDrag { dragNone, dragSplitter, dragHeader, dragRows };

    void PaintHeader();
    void PaintHeaderCell(int ACol, bool APressed);
    void PaintRow(int RecNum);
    void SetRowColors(bool ASelected, bool AHasFocus);
    void FillRect(const TRect& R, TColor AColor);
    void DrawCellText(const TRect& R, int X, int NextCol, const QString& S, TAlignment AAlign);
    void DrawHeaderText(const TRect& R, int X, int YOffset, const QString& S, TAlignment AAlign);
    void ComputeVertRange();
    void RefreshVertScroll();
    void RefreshHorzScroll();
    void OnVertAction(int AAction);
    void OnHorzAction(int AAction);
    void ApplyScrollBarPolicy();
    void RowDragStep(QPoint APos);
    void AutoScrollTick();
    void UpdateCursor(QPoint APos);

    TCanvas FCanvas;
    bool FHandleAllocated = false;
    // The modifiers of the input event being handled, while one is.
    bool FInEvent = false;
    Qt::KeyboardModifiers FEventModifiers;
    bool FHaveMousePos = false;
    QPoint FMousePos;
    // No row beyond this one has been selected through the control since the
    // last deselect-all (INT_MAX: not known). A drag that moves back up only
    // needs to deselect rows up to it.
    int FSelectedHigh = INT_MAX;
    // The mouse interaction under way.
    TDrag FDrag = dragNone;
    int FSplitIndex = -1;
    int FSplitLowest = -1;
    int FSplitX = 0;
    int FPressedCol = -1;
    bool FPressedShown = false;
    QPoint FPressPos;
    QPoint FDragPos;
    bool FFirstPass = false;
    QTimer FAutoScroll;
};
