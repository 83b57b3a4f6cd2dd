/*
 * Builds the table that main.cpp searches by name, and the list, grid, tree and name-value
 * controls that four of its rows make. The virtual controls are given no texts here: hooks answer
 * for a cell, a selection flag or a child node when asked, and are set before SetNumRows or
 * Populate gives the control anything to ask about. Grid flags and tree nodes live in shared
 * objects that the hooks capture, so they last as long as those hooks do.
 */
#include "DemoShows.h"

#include "DemoDialogShows.h"
#include "DemoColorPicker.h"

#include "components/CorNameValueDisplay.h"
#include "components/UGUIUtils.h"
#include "components/VGrids.h"


namespace {

// The demo grid's selection: the owner keeps it, one flag per row.
struct TDemoSelection
{
    std::vector<bool> Selected;
};

std::unique_ptr<QWidget> MakeGrid(const TDemoArgs& AArgs)
{
    auto grid = std::make_unique<TVirtGrid>();
    auto selection = std::make_shared<TDemoSelection>();
    // One false flag per row, with a negative count taken as none. A row outside this range counts
    // as unselected and ignores changes.
    selection->Selected.assign(size_t(std::max(AArgs.Rows, 0)), false);
    grid->SetMultiSelect(true);
    for (int c = 0; c < DemoColumnCount; ++c) {
        TGridColumn& column = grid->Columns().Add();
        column.SetCaption(DemoColumnCaption(c));
        column.SetWidth(DemoColumnWidth(c));
        if (c == 0 || c == 3 || c == 4 || c == 5)
            column.SetAlignment(taRightJustify);
        if (c == 6)
            column.SetAlignment(taCenter);
    }
    grid->OnQueryItem = [](int ARow, int ACol) { return DemoCellText(ARow, ACol); };
    grid->OnQuerySelection = [selection](int ARow, bool& ASelected) {
        ASelected = ARow >= 0 && size_t(ARow) < selection->Selected.size() && selection->Selected[size_t(ARow)];
    };
    grid->OnSelectionChange = [selection](int ARow, TSelectionChange AChange) {
        if (ARow < 0 || size_t(ARow) >= selection->Selected.size())
            return;
        // vector<bool> packs its flags, so this is a proxy object that writes through to the
        // stored bit; a plain bool would change only a copy.
        std::vector<bool>::reference flag = selection->Selected[size_t(ARow)];
        if (AChange == selSelect)
            flag = true;
        else if (AChange == selDeselect)
            flag = false;
        else if (AChange == selToggle)
            flag = !flag;
    };
    // The hook takes a plain pointer because the unique_ptr goes to the caller. The grid itself
    // keeps the hook, so the pointer holds whenever the grid calls it.
    TVirtGrid* raw = grid.get();
    grid->OnBeforeDrawItem = [raw](int ARow, int ACol, const TRect&, TAlignment, TOwnerDrawState AState) {
        TBoldFields bold;
        bold.set(1);
        SetGridCellStyle(*raw, ARow, ACol, AState, 0xF8F4EE, clWindow, bold);
    };
    grid->SetNumRows(AArgs.Rows);
    return grid;
}

std::unique_ptr<QWidget> MakeList(const TDemoArgs& AArgs)
{
    auto list = std::make_unique<TBaseVirtListBox>();
    list->SetNumCols(4);
    list->OnQueryHeader = [](int ACol) { return DemoColumnCaption(ACol); };
    list->OnQueryItem = [](int ARow, int ACol) { return DemoCellText(ARow, ACol); };
    list->SetNumRows(AArgs.Rows);
    return list;
}

// The demo tree: regions with areas with places; every region's second area
// starts expanded, so expanding a region lists that area's places too.
struct TDemoNode
{
    QString Text;
    std::vector<TDemoNode*> Children;
    // Not set while the data is built: the view writes and reads it through its level hooks.
    int Level = 0;
    bool Expanded = false;
};

struct TDemoTree
{
    std::vector<std::unique_ptr<TDemoNode>> Nodes;
    TDemoNode* Root = nullptr;

    // Nodes owns every node and the rest of the tree holds plain pointers. They stay valid while
    // Nodes grows, because growing moves the unique_ptrs and not the nodes they point to.
    TDemoNode* Make(const QString& AText)
    {
        Nodes.push_back(std::make_unique<TDemoNode>());
        Nodes.back()->Text = AText;
        return Nodes.back().get();
    }
};

// Each region brings 10 nodes: itself, 3 areas and 6 places. With the root, 2 regions make 21
// nodes.
std::shared_ptr<TDemoTree> MakeTreeData(int ARegions)
{
    auto tree = std::make_shared<TDemoTree>();
    tree->Root = tree->Make(QStringLiteral("World"));
    for (int r = 0; r < ARegions; ++r) {
        TDemoNode* region = tree->Make(QStringLiteral("Region %1").arg(r + 1));
        tree->Root->Children.push_back(region);
        for (int a = 0; a < 3; ++a) {
            TDemoNode* area = tree->Make(QStringLiteral("Area %1.%2").arg(r + 1).arg(a + 1));
            area->Expanded = a == 1;
            region->Children.push_back(area);
            for (int p = 0; p < 2; ++p)
                area->Children.push_back(tree->Make(QStringLiteral("Place %1.%2.%3").arg(r + 1).arg(a + 1).arg(p + 1)));
        }
    }
    return tree;
}

std::unique_ptr<QWidget> MakeTree(const TDemoArgs& AArgs)
{
    auto view = std::make_unique<TVirtTree>();
    // All nodes are built up front, so the count is limited: the default 1000000 becomes 10000
    // regions, and 0 becomes 1.
    auto data = MakeTreeData(std::clamp(AArgs.Rows, 1, 10000));
    TGridColumn& name = view->Columns().Add();
    name.SetCaption(QStringLiteral("Name"));
    name.SetWidth(220);
    TGridColumn& children = view->Columns().Add();
    children.SetCaption(QStringLiteral("Children"));
    children.SetWidth(80);
    children.SetAlignment(taRightJustify);
    const auto node = [](void* ANode) { return static_cast<TDemoNode*>(ANode); };
    view->OnQueryNodeChildCount = [node](TBaseVirtTree&, void* ANode, int& ACount) {
        ACount = int(node(ANode)->Children.size());
    };
    view->OnQueryNodeChild = [node](TBaseVirtTree&, void* ANode, int AnIndex, void*& AChild) {
        AChild = node(ANode)->Children[size_t(AnIndex)];
    };
    view->OnQueryNodeLevel = [node](TBaseVirtTree&, void* ANode, int& ALevel) { ALevel = node(ANode)->Level; };
    view->OnSetNodeLevel = [node](TBaseVirtTree&, void* ANode, int ALevel) { node(ANode)->Level = ALevel; };
    view->OnQueryNodeExpanded = [node](TBaseVirtTree&, void* ANode, bool& AValue) {
        AValue = node(ANode)->Expanded;
    };
    view->OnSetNodeExpanded = [node](TBaseVirtTree&, void* ANode, bool AValue) { node(ANode)->Expanded = AValue; };
    TVirtTree* raw = view.get();
    // This hook alone captures data and so keeps the nodes alive once the function returns; the
    // other hooks work on bare node pointers. Replacing it would free the tree under them.
    view->OnQueryItem = [raw, node, data](int ARow, int ACol) {
        const TDemoNode* n = node(raw->ExposedNode(ARow));
        if (!n)
            return QString();
        return ACol == 0 ? n->Text : n->Children.empty() ? QString() : QString::number(n->Children.size());
    };
    view->Populate(data->Root, false, false);
    // The first two regions open, so the picture shows both levels below.
    view->ExpandNode(1);
    // Row 0 goes last because opening it moves the rows below. Region 1 puts Area 1.1 at row 1
    // and, with the two places of its expanded Area 1.2, pushes Region 2 from row 1 to row 6.
    view->ExpandNode(0);
    return view;
}

std::unique_ptr<QWidget> MakeNameValue(const TDemoArgs&)
{
    auto display = std::make_unique<TCorNameValueDisplay>();
    display->SetStrings({QStringLiteral("Ident=KSEA"), QStringLiteral("Name=Seattle-Tacoma Intl"),
                         QStringLiteral("Elevation=433 ft"), QStringLiteral("Runways=4"),
                         QStringLiteral("Tower=119.900")});
    display->SetTransparent(false);
    display->SetValueDisplayBorder(borFrame);
    display->SetDefaultRowHeight(24);
    display->SetMarginTop(8);
    display->SetDividerPos(100);
    return display;
}

} // namespace

const std::vector<TDemoShow>& DemoShows()
{
    // Built on the first call and kept, so main can take begin() and end() from separate calls.
    // The default for --show is the name grid, which must stay in the table.
    static const std::vector<TDemoShow> shows = {
        {QStringLiteral("list"), QStringLiteral("the bare owner-data list, 4 columns"), MakeList},
        {QStringLiteral("grid"), QStringLiteral("an 8-column grid with multi-select and alternating rows"), MakeGrid},
        {QStringLiteral("tree"), QStringLiteral("a tree of --rows regions, the first two expanded"), MakeTree},
        {QStringLiteral("namevalue"), QStringLiteral("a name-value display"), MakeNameValue},
        {QStringLiteral("propgrid"), QStringLiteral("a property grid with a row of every kind"), MakeDemoPropGrid},
        {QStringLiteral("dialog"), QStringLiteral("a modeless dialog that reports and applies its edits"), MakeDemoDialog},
        {QStringLiteral("colorpicker"), QStringLiteral("the colour picker dialog in the --look"), MakeColorPicker},
    };
    return shows;
}
