#pragma once
// TVirtGrid and TVirtTree: the owner-data list box with columns, and a grid
// that shows a tree owned by its caller.
//
// The grid takes header captions, edges, alignment and per-column colours
// from its columns; the row texts still come from OnQueryItem. A column's
// Splitter is its right edge measured from the left of column 0, the running
// sum of the widths: changing a width moves the edges of that column and of
// every later one, and dragging an edge (Splitter) widens the column and
// moves the later edges.
//
// The tree knows the caller's nodes only as opaque pointers. It keeps the
// list of exposed nodes (the visible rows, in order) and asks the caller,
// through the On... hooks, for each node's children, level and expanded
// state; the caller owns the nodes and that state.
#include "components/VListBox.h"

#include <memory>
#include <vector>

class TBaseVirtGrid;
class TGridColumn;
class TGridColumns;

enum TGridColumnStyle { gcsText, gcsVirtual, gcsOwnerDraw };
enum TGridColumnBevel { gcbNone, gcbLowered, gcbRaised };

using TQueryFieldAttrEvent = std::function<void(int RecNum, int FieldNum, TAlignment& Align, TCanvas& Canvas)>;

// The colours of one column.
class TColumnColorDef
{
public:
    explicit TColumnColorDef(TGridColumn& AColumn) : FColumn(AColumn) {}

    TGridColumn& Column() const { return FColumn; }
    TColor Background() const { return FBackground; }
    void SetBackground(TColor AValue) { Store(FBackground, AValue); }
    TColor Text() const { return FText; }
    void SetText(TColor AValue) { Store(FText, AValue); }
    TColor Highlight() const { return FHighlight; }
    void SetHighlight(TColor AValue) { Store(FHighlight, AValue); }
    TColor HighText() const { return FHighText; }
    void SetHighText(TColor AValue) { Store(FHighText, AValue); }

private:
    void Store(TColor& AField, TColor AValue);

    TGridColumn& FColumn;
    TColor FBackground = clWindow;
    TColor FText = clWindowText;
    TColor FHighlight = clHighlight;
    TColor FHighText = clHighlightText;
};

class TGridColumn
{
public:
    explicit TGridColumn(TGridColumns& AColumns);
    TGridColumn(const TGridColumn&) = delete;
    TGridColumn& operator=(const TGridColumn&) = delete;

    TGridColumns& Columns() const { return FColumns; }
    int Index() const;

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& AValue);
    const QString& Text() const { return FCaption; }
    void SetText(const QString& AValue) { SetCaption(AValue); }
    // The caption, or the column's default name when the caption is empty.
    QString DisplayName() const;
    void SetDisplayName(const QString& AValue) { SetCaption(AValue); }
    int Width() const { return FWidth; }
    void SetWidth(int AValue);
    int Splitter() const { return FSplitter; }
    void SetSplitter(int AValue);
    int PrintWidth() const { return FPrintWidth; }
    void SetPrintWidth(int AValue);
    int PrintColPos() const { return FPrintColPos; }
    void SetPrintColPos(int AValue);
    int PrintColOffset() const { return FPrintColOffset; }
    void SetPrintColOffset(int AValue);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment AValue);
    TColumnColorDef& Color() { return FColor; }
    const TColumnColorDef& Color() const { return FColor; }
    TGridColumnBevel Bevel() const { return FBevel; }
    void SetBevel(TGridColumnBevel AValue);
    TGridColumnStyle Style() const { return FStyle; }
    void SetStyle(TGridColumnStyle AValue);
    int DataIndex = 0;
    QString DataName;
    TQueryFieldAttrEvent OnQueryFieldAttr;

    // Copies Caption, Width, Style, Bevel and Alignment.
    void Assign(const TGridColumn& ASource);
    // Repaints the grid.
    void Changed();

private:
    friend class TGridColumns;
    friend class TBaseVirtGrid;
    // Moves the edges (or print positions) of the columns after this one.
    void ShiftLaterSplitters(int ADelta);
    void ShiftLaterPrintPositions(int ADelta);

    TGridColumns& FColumns;
    QString FCaption;
    int FWidth = 100;
    int FSplitter = 0;
    int FPrintWidth = 1200;
    int FPrintColPos = 0;
    TAlignment FAlignment = taLeftJustify;
    TColumnColorDef FColor;
    TGridColumnBevel FBevel = gcbRaised;
    TGridColumnStyle FStyle = gcsText;
    int FPrintColOffset = 0;
};

// The columns of a grid, owned by it.
class TGridColumns
{
public:
    explicit TGridColumns(TBaseVirtGrid* AGrid) : FGrid(AGrid) {}

    TBaseVirtGrid* Grid() const { return FGrid; }
    // A new column with the defaults; its edge follows the last column's.
    TGridColumn& Add();
    int Count() const { return int(FItems.size()); }
    // Raises EArgumentOutOfRangeException outside 0 .. Count - 1.
    TGridColumn& Items(int AnIndex) const;
    void SetItem(int AnIndex, const TGridColumn& AValue) { Items(AnIndex).Assign(AValue); }
    // The first column whose display name equals AName ignoring case; -1.
    int IndexOf(const QString& AName) const;
    void Delete(int AnIndex);
    void Clear();
    // Makes these columns copies of ASource's.
    void Assign(const TGridColumns& ASource);
    int IndexOfColumn(const TGridColumn* AColumn) const;
    void Changed();

private:
    void CountChanged();

    TBaseVirtGrid* FGrid;
    std::vector<std::unique_ptr<TGridColumn>> FItems;
};

class TBaseVirtGrid : public TBaseVirtListBox
{
public:
    explicit TBaseVirtGrid(QWidget* AParent = nullptr);
    ~TBaseVirtGrid() override;

    TGridColumns& Columns() { return *FColumns; }
    void SetColumns(const TGridColumns& AValue) { FColumns->Assign(AValue); }

    // Rebuilds the edges (running sums of the widths) and the print positions
    // of columns laid out in one go.
    void Loaded();
    // Runs when columns are added or removed.
    virtual void ColumnsChanged();

protected:
    int GetNumCols() const override;
    int QuerySplitter(int AnIndex) const override;
    QString QueryHeader(int ColNum) const override;
    void QueryFieldAttr(int RecNum, int FieldNum, bool Selected, TAlignment& Align) override;
    void DoResizeColumn(int SplitNum, int NewPos) override;

private:
    std::unique_ptr<TGridColumns> FColumns;
    bool FDestroying = false;
};

class TVirtGrid : public TBaseVirtGrid
{
public:
    using TBaseVirtGrid::TBaseVirtGrid;
};

class TBaseVirtTree;
using TVirtTreeQueryNodeChildEvent =
    std::function<void(TBaseVirtTree& Sender, void* ANode, int AnIndex, void*& OutValue)>;
using TVirtTreeQueryNodeIntEvent = std::function<void(TBaseVirtTree& Sender, void* ANode, int& OutValue)>;
using TVirtTreeQueryNodeBoolEvent = std::function<void(TBaseVirtTree& Sender, void* ANode, bool& OutValue)>;
using TVirtTreeSetNodeBoolEvent = std::function<void(TBaseVirtTree& Sender, void* ANode, bool NewValue)>;
using TVirtTreeSetNodeIntEvent = std::function<void(TBaseVirtTree& Sender, void* ANode, int NewValue)>;
using TVirtTreeExpandedEvent = std::function<void(TBaseVirtTree& Sender, void* Node, int DeltaItems)>;

class TBaseVirtTree : public TBaseVirtGrid
{
public:
    explicit TBaseVirtTree(QWidget* AParent = nullptr);

    TVirtTreeQueryNodeIntEvent OnQueryNodeLevel;
    TVirtTreeSetNodeIntEvent OnSetNodeLevel;
    TVirtTreeQueryNodeBoolEvent OnQueryNodeExpanded;
    TVirtTreeSetNodeBoolEvent OnSetNodeExpanded;
    TVirtTreeQueryNodeIntEvent OnQueryNodeChildCount;
    TVirtTreeQueryNodeChildEvent OnQueryNodeChild;
    TVirtTreeExpandedEvent OnCollapsed;
    TVirtTreeExpandedEvent OnExpanded;

    const std::vector<void*>& ExposedNodes() const { return FExposedNodes; }
    int IndentPixels() const { return FIndentPixels; }
    void SetIndentPixels(int AValue);
    int TreeControlColumn() const { return FTreeControlColumn; }
    void SetTreeControlColumn(int AValue);
    TColor ExpandButtonColor() const { return FExpandButtonColor; }
    void SetExpandButtonColor(TColor AValue);
    TColor ExpandBtnSelColor() const { return FExpandBtnSelColor; }
    void SetExpandBtnSelColor(TColor AValue);
    int ExpandButtonSize() const { return FExpandButtonSize; }
    void SetExpandButtonSize(int AValue);

    int NumExposed() const { return GetNumExposed(); }
    void* ExposedNode(int AnIndex) const { return GetExposedNode(AnIndex); }
    // The node of the current row; null without one.
    void* CurrentNode() const;

    virtual void* GetExposedNode(int AnIndex) const;
    virtual int GetNumExposed() const { return int(FExposedNodes.size()); }
    virtual void SetExposedNode(int AnIndex, void* AValue);
    virtual int NodeRowCount(void* ANode);
    virtual int QueryNodeChildCount(void* ANode);
    virtual void* QueryNodeChild(void* ANode, int AnIndex);
    virtual int QueryNodeLevel(void* ANode);
    virtual void SetNodeLevel(void* ANode, int AValue);
    virtual void SetNodeExpanded(void* ANode, bool AValue);
    virtual void ExpandCurrentNode();
    virtual void CollapseCurrentNode();
    virtual void ToggleExpanded(int AnItem);
    // Lists the children of row AnIndex below it (and the descendants of the
    // children marked expanded); the number of rows added.
    virtual int ExpandNode(int AnIndex);
    // Removes the rows of the descendants of row AnIndex; their number.
    virtual int CollapseNode(int AnIndex);
    virtual bool IsNodeExpanded(void* ANode);
    virtual void ExpandAllNodes();
    virtual void CollapseAllNodes();
    virtual bool NodeHasChildren(void* ANode);
    virtual int NodeChildCount(void* ANode);
    virtual bool CanExpandNode(void* ANode);
    virtual bool CanCollapseNode(void* ANode);
    virtual void AddExposedNode(void* ANode);
    virtual void DeleteExposedNode(int AnIndex);
    virtual void DrawPlusMinus(int X, int Y, int Size, bool ShowPlus, TOwnerDrawState State, TColor AColor,
                               TColor ASelColor);
    virtual void DrawTriangle(int X, int Y, int Size, bool ShowPlus, TOwnerDrawState State, TColor AColor,
                              TColor ASelColor);

    bool QueryNodeExpanded(void* ANode);
    void InsertExposedNode(int AnIndex, void* ANode);
    // Lists the caller's tree from ARoot: its children at level 0, or the
    // root itself when AShowRoot (expanded at once when AExpandRoot).
    void Populate(void* ARoot, bool AShowRoot, bool AExpandRoot);

    void Clear() override;
    void DoDefaultDrawItem(int RecNum, int FieldNum, const TRect& Rect, int CellLeft, int CellRight,
                           TAlignment Align, TOwnerDrawState State) override;

protected:
    void Click() override;
    bool KeyDown(int AKey) override;

private:
    void AddNodeAtLevel(void* ANode, int ALevel);
    void RowsChanged();

    std::vector<void*> FExposedNodes;
    int FIndentPixels = 15;
    int FTreeControlColumn = 0;
    TColor FExpandButtonColor = 0;
    TColor FExpandBtnSelColor = 0xFFFFFF;
    int FExpandButtonSize = 11;
};

class TVirtTree : public TBaseVirtTree
{
public:
    using TBaseVirtTree::TBaseVirtTree;
};
