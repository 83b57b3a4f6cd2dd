/*
 * Manages an ordered list of tool elements shown in a grid. AssignTools clones the list it is
 * given, and adding, editing, deleting and moving all act on that clone, so the caller's own
 * element stays as it was. The grid asks ListQueryItem for its cell texts, and a row number is
 * also the index into the clone's child list. After a change the grid must be told: RowsChanged
 * when the number of tools differs, InvalidateRows when only contents or order do.
 */
#include "FToolsManager.h"

#include "FToolProperties.h"
#include "UMainWindowServices.h"
#include "UToolRunner.h"

#include "components/VGrids.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// ExecEditor runs the property editor and answers whether it ended with OK; being a stored
// function, it can be replaced. FTools starts as an empty element because the other methods use it
// without a null test.
TFormToolsManager::TFormToolsManager(QWidget* AOwner)
    : TFormBaseDialog(AOwner), ExecEditor([](TFormToolProps& AEditor) { return AEditor.exec() == mrOk; }),
      FTools(NewNode(QStringLiteral("Tools"), ntElement))
{
    setWindowTitle(QStringLiteral("Tools Menu Management"));
    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto button = [toolBar](const char* ACaption) {
        auto* result = new QToolButton(toolBar);
        result->setText(QString::fromLatin1(ACaption));
        toolBar->addWidget(result);
        return result;
    };
    BtnAdd = button("Add");
    BtnModify = button("Modify");
    BtnDelete = button("Delete");
    toolBar->addSeparator();
    BtnUp = button("Up");
    BtnDown = button("Down");

    List = new TVirtGrid(this);
    List->SetRowHeight(17);
    List->SetScrollBars(ssVertical);
    TGridColumn& caption = List->Columns().Add();
    caption.SetCaption(QStringLiteral("Caption"));
    caption.SetWidth(150);
    TGridColumn& target = List->Columns().Add();
    target.SetCaption(QStringLiteral("Target Program/File/URL"));
    target.SetWidth(10000);
    List->Loaded();
    List->OnQueryItem = [this](int ARow, int AColumn) { return ListQueryItem(ARow, AColumn); };
    List->OnDblClick = [this](TBaseVirtListBox&) { BtnModifyClick(); };

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnInvoke = new QPushButton(QStringLiteral("Invoke"), this);
    SetButtonModalResult(Button1, mrOk);
    SetButtonModalResult(BtnCancel, mrCancel);

    auto* left = new QVBoxLayout;
    left->addWidget(toolBar);
    left->addWidget(List, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(Button1);
    right->addWidget(BtnCancel);
    right->addWidget(BtnInvoke);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    resize(560, 300);

    OnClick(BtnAdd, [this] { BtnAddClick(); });
    OnClick(BtnModify, [this] { BtnModifyClick(); });
    OnClick(BtnDelete, [this] { ToolButton3Click(); });
    OnClick(BtnUp, [this] { BtnUpClick(); });
    OnClick(BtnDown, [this] { BtnDownClick(); });
    OnClick(BtnInvoke, [this] { BtnInvokeClick(); });
}

void TFormToolsManager::AssignTools(const INodePtr& ANode)
{
    // A null argument gives an empty list, which keeps FTools from ever being null.
    FTools = ANode ? ANode->Clone(true) : NewNode(QStringLiteral("Tools"), ntElement);
    RowsChanged();
}

void TFormToolsManager::RowsChanged()
{
    // The row count is set before the repaint, so that the grid asks only for rows that exist
    // after a deletion and includes a newly added one.
    List->SetNumRows(FTools->GetNodeList()->GetCount());
    List->InvalidateRows();
}

INodePtr TFormToolsManager::SelectedTool() const
{
    const int row = List->ItemIndex();
    // A negative index means that no row is selected. The null answer is what the Modify and
    // Delete handlers test for.
    return row >= 0 ? FTools->GetNodeList()->GetItem(row) : INodePtr();
}

QString TFormToolsManager::ListQueryItem(int ARow, int AColumn) const
{
    const INodePtr tool = FTools->GetNodeList()->GetItem(ARow);
    if (!tool)
        return QString();
    if (AColumn == 0)
        return tool->GetAttr(u"Caption");
    const QString params = tool->GetAttr(u"Params");
    // "view.exe" with the parameters "a.txt" shows as "view.exe a.txt"; without parameters no
    // trailing blank is added.
    return params.isEmpty() ? tool->GetAttr(u"Command") : tool->GetAttr(u"Command") + u' ' + params;
}

void TFormToolsManager::BtnAddClick()
{
    TFormToolProps editor(this);
    editor.setWindowTitle(QStringLiteral("Add New Tool"));
    // The new element stays outside the list until the editor ends with OK, so cancelling simply
    // drops it.
    const INodePtr tool = NewNode(QStringLiteral("Tool"), ntElement);
    editor.AssignTool(tool);
    if (!ExecEditor(editor))
        return;
    FTools->GetNodeList()->Add(tool);
    RowsChanged();
}

void TFormToolsManager::BtnModifyClick()
{
    const INodePtr tool = SelectedTool();
    if (!tool)
        return;
    TFormToolProps editor(this);
    editor.AssignTool(tool);
    // The answer can be ignored: on OK the editor has already written into the element, and after
    // Cancel the repaint changes nothing.
    ExecEditor(editor);
    List->InvalidateRows();
}

void TFormToolsManager::ToolButton3Click()
{
    const INodePtr tool = SelectedTool();
    if (!tool)
        return;
    // Only Yes deletes; every other answer leaves the list alone.
    if (DialogMessageBox(this, QMessageBox::Question, windowTitle(),
                         QStringLiteral("Do you want to delete the \"%1\" item?").arg(tool->GetAttr(u"Caption")),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    FTools->GetNodeList()->Delete(List->ItemIndex());
    RowsChanged();
}

void TFormToolsManager::BtnUpClick()
{
    const int row = List->ItemIndex();
    // Covers both no selection (-1) and the first row (0), which has no place above it.
    if (row <= 0)
        return;
    FTools->GetNodeList()->Move(row, row - 1);
    List->InvalidateRows();
}

void TFormToolsManager::BtnDownClick()
{
    const int row = List->ItemIndex();
    // The last row cannot move down: with three tools, row 2 meets the limit of 3 - 1 and returns.
    if (row < 0 || row >= FTools->GetNodeList()->GetCount() - 1)
        return;
    FTools->GetNodeList()->Move(row, row + 1);
    List->InvalidateRows();
}

void TFormToolsManager::BtnInvokeClick()
{
    // Runs the element from the clone, so changes made in this dialog already count before OK is
    // pressed.
    RunToolNode(SelectedTool());
}
