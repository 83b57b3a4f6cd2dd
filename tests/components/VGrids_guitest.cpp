// The grid's columns (edges, widths, print positions, the query order of the
// cell attributes) and the tree's exposed rows over a caller's nodes:
// expanding, collapsing, populating, the click band of the button and the
// "+"/"-" keys; keys the lists do not use reach the dialog around them.
#include "components/VGrids.h"
#include "foundation/UExceptions.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The grid with its protected queries opened for the tests.
class TTestGrid : public TVirtGrid
{
public:
    using TVirtGrid::QueryFieldAttr;
    using TVirtGrid::QueryHeader;
    using TVirtGrid::QuerySplitter;
};

std::vector<int> Edges(const TTestGrid& AGrid)
{
    std::vector<int> edges;
    for (int c = 0; c < AGrid.NumCols(); ++c)
        edges.push_back(AGrid.QuerySplitter(c));
    return edges;
}

void AddColumns(TVirtGrid& AGrid, std::initializer_list<int> AWidths)
{
    for (const int width : AWidths) {
        TGridColumn& column = AGrid.Columns().Add();
        column.SetCaption(QStringLiteral("C%1").arg(column.Index()));
        column.SetWidth(width);
    }
}

} // namespace

TEST(VirtGrid, ColumnEdgesFollowWidthsAndDraggedSplitters)
{
    TTestGrid grid;
    AddColumns(grid, {100, 100, 100, 100});
    // No window yet: no edges and no header texts are given out.
    EXPECT_EQ(Edges(grid), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(grid.QueryHeader(0), QString());
    grid.HandleNeeded();
    EXPECT_EQ(Edges(grid), (std::vector<int>{100, 200, 300, 400}));
    EXPECT_EQ(grid.QueryHeader(1), QStringLiteral("C1"));
    EXPECT_EQ(grid.QueryHeader(9), QString());
    EXPECT_EQ(grid.QuerySplitter(4), 0);

    grid.Columns().Items(1).SetWidth(120);
    EXPECT_EQ(Edges(grid), (std::vector<int>{100, 220, 320, 420}));
    // Column 1's edge dragged 30 pixels left.
    grid.Columns().Items(1).SetSplitter(190);
    EXPECT_EQ(grid.Columns().Items(1).Width(), 90);
    EXPECT_EQ(Edges(grid), (std::vector<int>{100, 190, 290, 390}));

    // Edges rebuilt from the widths; print positions from the first column's.
    grid.Columns().Items(0).SetPrintColOffset(50);
    grid.Columns().Items(2).SetPrintWidth(600);
    grid.Loaded();
    EXPECT_EQ(Edges(grid), (std::vector<int>{100, 190, 290, 390}));
    std::vector<int> print;
    for (int c = 0; c < 4; ++c)
        print.push_back(grid.Columns().Items(c).PrintColPos());
    EXPECT_EQ(print, (std::vector<int>{50, 1300, 2500, 3100}));
    // Moving a print position widens the column before it.
    grid.Columns().Items(2).SetPrintColPos(2600);
    EXPECT_EQ(grid.Columns().Items(1).PrintWidth(), 1300);
    EXPECT_EQ(grid.Columns().Items(3).PrintColPos(), 3200);

    EXPECT_EQ(grid.Columns().IndexOf(QStringLiteral("c2")), 2);
    EXPECT_EQ(grid.Columns().IndexOf(QStringLiteral("C7")), -1);
    EXPECT_THROW(grid.Columns().Items(4), EArgumentOutOfRangeException);
    grid.Columns().Delete(3);
    EXPECT_EQ(grid.NumCols(), 3);
}

TEST(VirtGrid, CellAttributesComeFromTheColumnAndTheOwnerHasTheLastWord)
{
    TTestGrid grid;
    AddColumns(grid, {100, 100});
    grid.HandleNeeded();
    TGridColumn& column = grid.Columns().Items(1);
    column.SetAlignment(taRightJustify);
    column.Color().SetBackground(0x112233);
    column.Color().SetText(0x445566);
    std::vector<QString> calls;
    grid.OnQueryField = [&](int ARow, int, TAlignment& AAlign, TCanvas&) {
        calls.push_back(QStringLiteral("owner %1").arg(ARow));
        AAlign = taCenter;
    };
    column.OnQueryFieldAttr = [&](int ARow, int, TAlignment&, TCanvas&) {
        calls.push_back(QStringLiteral("column %1").arg(ARow));
    };

    // The header takes the column's alignment although the owner set another.
    TAlignment align = taLeftJustify;
    grid.QueryFieldAttr(-1, 1, false, align);
    EXPECT_EQ(align, taRightJustify);
    EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("owner -1")}));

    // A cell: owner, column alignment, colours, column hook, owner again.
    calls.clear();
    grid.QueryFieldAttr(3, 1, false, align);
    EXPECT_EQ(align, taCenter);
    EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("owner 3"), QStringLiteral("column 3"),
                                           QStringLiteral("owner 3")}));
    EXPECT_EQ(grid.Canvas().BrushColor, 0x112233u);
    EXPECT_EQ(grid.Canvas().FontColor, 0x445566u);

    // Selected without focus: the grid's low-light colours, or with
    // oHideSelection the column's own.
    grid.OnQueryField = nullptr;
    column.OnQueryFieldAttr = nullptr;
    ASSERT_FALSE(grid.hasFocus());
    grid.QueryFieldAttr(3, 1, true, align);
    EXPECT_EQ(grid.Canvas().BrushColor, grid.Colors().Lowlight());
    grid.SetOptions(LbOptions({oHideSelection}));
    grid.QueryFieldAttr(3, 1, true, align);
    EXPECT_EQ(grid.Canvas().BrushColor, 0x112233u);
}

namespace {

// A caller's tree: nodes with children, level and expanded flag.
struct TNode
{
    QString Name;
    std::vector<TNode*> Children;
    int Level = -1;
    bool Expanded = false;
};

struct TTreeFixture
{
    TTreeFixture()
    {
        Root = Add(QStringLiteral("root"));
        for (int i = 0; i < 3; ++i) {
            TNode* top = Add(QStringLiteral("t%1").arg(i));
            Root->Children.push_back(top);
            for (int j = 0; j < 3; ++j) {
                TNode* child = Add(QStringLiteral("t%1.%2").arg(i).arg(j));
                top->Children.push_back(child);
                for (int k = 0; k < 2; ++k)
                    child->Children.push_back(Add(QStringLiteral("t%1.%2.%3").arg(i).arg(j).arg(k)));
            }
        }
        Tree.Columns().Add().SetCaption(QStringLiteral("Name"));
        Tree.OnQueryNodeChildCount = [](TBaseVirtTree&, void* ANode, int& AValue) {
            AValue = int(static_cast<TNode*>(ANode)->Children.size());
        };
        Tree.OnQueryNodeChild = [](TBaseVirtTree&, void* ANode, int AnIndex, void*& AValue) {
            AValue = static_cast<TNode*>(ANode)->Children[size_t(AnIndex)];
        };
        Tree.OnQueryNodeLevel = [](TBaseVirtTree&, void* ANode, int& AValue) {
            AValue = static_cast<TNode*>(ANode)->Level;
        };
        Tree.OnSetNodeLevel = [](TBaseVirtTree&, void* ANode, int AValue) {
            static_cast<TNode*>(ANode)->Level = AValue;
        };
        Tree.OnQueryNodeExpanded = [](TBaseVirtTree&, void* ANode, bool& AValue) {
            AValue = static_cast<TNode*>(ANode)->Expanded;
        };
        Tree.OnSetNodeExpanded = [](TBaseVirtTree&, void* ANode, bool AValue) {
            static_cast<TNode*>(ANode)->Expanded = AValue;
        };
        Tree.OnExpanded = [this](TBaseVirtTree&, void*, int ADelta) { Expanded.push_back(ADelta); };
        Tree.OnCollapsed = [this](TBaseVirtTree&, void*, int ADelta) { Collapsed.push_back(ADelta); };
        Tree.OnQueryItem = [this](int ARow, int) { return static_cast<TNode*>(Tree.ExposedNode(ARow))->Name; };
        Tree.resize(300, 400);
    }

    TNode* Add(const QString& AName)
    {
        Nodes.push_back(std::make_unique<TNode>());
        Nodes.back()->Name = AName;
        return Nodes.back().get();
    }

    TNode* Find(const QString& AName)
    {
        for (const auto& node : Nodes)
            if (node->Name == AName)
                return node.get();
        return nullptr;
    }

    QStringList Rows() const
    {
        QStringList rows;
        for (void* node : Tree.ExposedNodes())
            rows << static_cast<TNode*>(node)->Name;
        return rows;
    }

    QPoint RowPoint(int ARow, int AX) const
    {
        return QPoint(AX, Tree.HeaderHeight() + (ARow - Tree.TopIndex()) * Tree.RowHeight() + 7);
    }

    std::vector<std::unique_ptr<TNode>> Nodes;
    TNode* Root = nullptr;
    TVirtTree Tree;
    std::vector<int> Expanded, Collapsed;
};

} // namespace

TEST(VirtTree, ExpandingListsChildrenAndTheDescendantsOfExpandedChildren)
{
    TTreeFixture f;
    f.Tree.Populate(f.Root, false, false);
    EXPECT_EQ(f.Rows(), (QStringList{"t0", "t1", "t2"}));
    EXPECT_EQ(f.Tree.NumRows(), 3);
    EXPECT_EQ(f.Tree.CurrentNode(), nullptr);

    f.Find(QStringLiteral("t1.1"))->Expanded = true;
    EXPECT_EQ(f.Tree.ExpandNode(1), 5);
    EXPECT_EQ(f.Rows(), (QStringList{"t0", "t1", "t1.0", "t1.1", "t1.1.0", "t1.1.1", "t1.2", "t2"}));
    // The inner expansion reports its own rows, the outer one all of them.
    EXPECT_EQ(f.Expanded, (std::vector<int>{2, 5}));
    EXPECT_EQ(f.Find(QStringLiteral("t1.1.0"))->Level, 2);
    EXPECT_EQ(f.Tree.NumRows(), 8);

    // A leaf does not expand; a collapsed node does not collapse.
    EXPECT_EQ(f.Tree.ExpandNode(4), 0);
    EXPECT_EQ(f.Tree.CollapseNode(0), 0);
    EXPECT_EQ(f.Tree.NumRows(), 8);

    EXPECT_EQ(f.Tree.CollapseNode(1), 5);
    EXPECT_EQ(f.Rows(), (QStringList{"t0", "t1", "t2"}));
    EXPECT_EQ(f.Collapsed, std::vector<int>{5});
    EXPECT_TRUE(f.Find(QStringLiteral("t1.1"))->Expanded);

    // Deleting a row takes its exposed descendants with it.
    f.Tree.ExpandNode(1);
    f.Tree.DeleteExposedNode(1);
    EXPECT_EQ(f.Rows(), (QStringList{"t0", "t2"}));
    f.Tree.DeleteExposedNode(-1);
    EXPECT_EQ(f.Tree.NumRows(), 2);
}

TEST(VirtTree, PopulateThenExpandAllShowsTheWholeTreeOnce)
{
    TTreeFixture f;
    f.Tree.Populate(f.Root, false, false);
    f.Tree.ExpandAllNodes();
    EXPECT_EQ(f.Tree.NumRows(), 3 + 9);
    f.Tree.ExpandAllNodes();
    EXPECT_EQ(f.Tree.NumRows(), 3 + 9 + 18);
    f.Tree.ExpandAllNodes();
    EXPECT_EQ(f.Tree.NumRows(), 3 + 9 + 18);
    f.Tree.CollapseAllNodes();
    EXPECT_EQ(f.Rows(), (QStringList{"t0", "t1", "t2"}));

    f.Tree.Populate(f.Root, true, false);
    EXPECT_EQ(f.Rows(), QStringList{"root"});
    f.Tree.Populate(f.Root, true, true);
    EXPECT_EQ(f.Rows(), (QStringList{"root", "t0", "t1", "t2"}));
}

TEST(VirtTree, ClicksInTheButtonBandAndPlusMinusKeysToggleNodes)
{
    TTreeFixture f;
    f.Tree.Populate(f.Root, false, false);
    f.Tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.Tree));
    QWidget* view = f.Tree.viewport();
    // Level 0: the band is x 0 .. 15.
    QTest::mouseClick(view, Qt::LeftButton, {}, f.RowPoint(0, 16));
    EXPECT_EQ(f.Tree.NumRows(), 3);
    EXPECT_EQ(f.Tree.ItemIndex(), 0);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(view, Qt::LeftButton, {}, f.RowPoint(0, 15));
    EXPECT_EQ(f.Tree.NumRows(), 6);
    // Level 1 (row 1): the band is x 15 .. 30.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(view, Qt::LeftButton, {}, f.RowPoint(1, 31));
    EXPECT_EQ(f.Tree.NumRows(), 6);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(view, Qt::LeftButton, {}, f.RowPoint(1, 14));
    EXPECT_EQ(f.Tree.NumRows(), 6);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(view, Qt::LeftButton, {}, f.RowPoint(1, 15));
    EXPECT_EQ(f.Tree.NumRows(), 8);
    EXPECT_EQ(f.Tree.CurrentNode(), f.Find(QStringLiteral("t0.0")));

    QTest::keyClick(&f.Tree, Qt::Key_Minus);
    EXPECT_EQ(f.Tree.NumRows(), 6);
    QTest::keyClick(&f.Tree, Qt::Key_Plus);
    QTest::keyClick(&f.Tree, Qt::Key_Plus); // already expanded: no second copy
    EXPECT_EQ(f.Tree.NumRows(), 8);
}

TEST(VirtTree, DrawsTheButtonAndIndentedTextInTheTreeColumn)
{
    TTreeFixture f;
    f.Tree.SetOptions(LbOptions({oHideFocusRect}));
    f.Tree.Populate(f.Root, false, false);
    f.Tree.ExpandNode(0);
    f.Tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.Tree));
    f.Tree.SetItemIndex(-1); // no row painted selected
    const QImage picture = f.Tree.viewport()->grab().toImage();
    const int y0 = f.Tree.HeaderHeight() + 7; // middle of row 0
    // Level 0: a box from x 3 to 13 with a minus (expanded); level 1 a plus.
    EXPECT_EQ(picture.pixelColor(3, y0), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(13, y0 - 5), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(8, y0), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(8, y0 - 3), QColor(Qt::white)) << "no vertical stroke when expanded";
    const int y1 = y0 + f.Tree.RowHeight();
    EXPECT_EQ(picture.pixelColor(15 + 8, y1 - 3), QColor(Qt::black)) << "the plus of a collapsed node";
    // The text starts right of the indent.
    int darkLeft = -1;
    for (int x = 30; x < 80 && darkLeft < 0; ++x)
        for (int y = y1 - 6; y <= y1 + 6; ++y)
            if (qGray(picture.pixel(x, y)) < 128) {
                darkLeft = x;
                break;
            }
    EXPECT_GE(darkLeft, 30 + f.Tree.LeftOffset());
    EXPECT_LE(darkLeft, 30 + f.Tree.LeftOffset() + 3);
}

namespace {

// A dialog with an OK button (the default) and a list that has the focus.
struct TListDialog
{
    explicit TListDialog(TBaseVirtListBox* AList) : List(AList)
    {
        auto* layout = new QVBoxLayout(&Dialog);
        List->setParent(&Dialog);
        layout->addWidget(List);
        auto* ok = new QPushButton(QStringLiteral("OK"), &Dialog);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &Dialog, &QDialog::accept);
        layout->addWidget(ok);
        List->SetItemIndex(0);
    }

    // Shows the dialog, gives the list the focus and types AKey into it;
    // returns whether the dialog closed and with which result.
    std::pair<bool, int> Type(Qt::Key AKey)
    {
        Dialog.setResult(-1);
        Dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Dialog));
        List->setFocus();
        QTest::keyClick(List, AKey);
        return {!Dialog.isVisible(), Dialog.result()};
    }

    QDialog Dialog;
    TBaseVirtListBox* List;
};

} // namespace

// Escape and Return are not the list's keys: they reach the dialog around it,
// also when the owner's key handler looks at them and leaves them; the keys
// the list uses and those the handler takes stay in the list.
TEST(VirtGrid, EscapeAndReturnReachTheDialogAroundAFocusedGridOrTree)
{
    const std::pair<bool, int> rejected{true, QDialog::Rejected};
    const std::pair<bool, int> accepted{true, QDialog::Accepted};
    const std::pair<bool, int> open{false, -1};
    for (const bool tree : {false, true}) {
        SCOPED_TRACE(tree ? "tree" : "grid");
        TTreeFixture treeData;
        TBaseVirtListBox* list = nullptr;
        if (tree) {
            list = &treeData.Tree;
            treeData.Tree.Populate(treeData.Root, false, false);
        } else {
            auto* grid = new TVirtGrid;
            grid->Columns().Add().SetCaption(QStringLiteral("Name"));
            grid->OnQueryItem = [](int ARow, int) { return QStringLiteral("row %1").arg(ARow); };
            grid->SetNumRows(20);
            list = grid;
        }
        TListDialog f(list);
        std::vector<int> seen;
        list->OnKeyDown = [&seen](int& AKey, Qt::KeyboardModifiers) {
            seen.push_back(AKey);
            if (AKey == Qt::Key_F5)
                AKey = 0;
        };
        EXPECT_EQ(f.Type(Qt::Key_Escape), rejected);
        EXPECT_EQ(f.Type(Qt::Key_Return), accepted);
        EXPECT_EQ(f.Type(Qt::Key_Enter), accepted);
        EXPECT_EQ(seen, (std::vector<int>{Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}));
        EXPECT_EQ(f.Type(Qt::Key_Down), open);
        EXPECT_EQ(list->ItemIndex(), 1);
        EXPECT_EQ(f.Type(Qt::Key_F5), open);
        if (tree) {
            EXPECT_EQ(f.Type(Qt::Key_Plus), open);
            list->setParent(nullptr); // the fixture owns the tree
        }
    }
}
