#pragma once
// "Tools Menu Management": edits a deep copy of the configuration's "Tools"
// element (add, modify, delete, reorder, try out); nothing reaches the
// configuration until the main window takes Tools() after OK.
#include "components/FDlgBase.h"
#include "foundation/CorDOM.h"

#include <functional>

class QPushButton;
class QToolButton;
class TFormToolProps;
class TVirtGrid;

class TFormToolsManager : public TFormBaseDialog
{
public:
    explicit TFormToolsManager(QWidget* AOwner = nullptr);

    // Tools() becomes a deep copy of ANode (an empty list for null).
    void AssignTools(const INodePtr& ANode);
    const INodePtr& Tools() const { return FTools; }

    void BtnAddClick();
    void BtnModifyClick();
    void ToolButton3Click(); // Delete
    void BtnUpClick();
    void BtnDownClick();
    void BtnInvokeClick();
    // The text of a cell of the list.
    QString ListQueryItem(int ARow, int AColumn) const;

    // Shows a tool editor modally; true on OK. Tests answer for the user.
    std::function<bool(TFormToolProps& AEditor)> ExecEditor;

    TVirtGrid* List = nullptr;
    QToolButton* BtnAdd = nullptr;
    QToolButton* BtnModify = nullptr;
    QToolButton* BtnDelete = nullptr;
    QToolButton* BtnUp = nullptr;
    QToolButton* BtnDown = nullptr;
    QPushButton* Button1 = nullptr; // OK
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnInvoke = nullptr;

private:
    void RowsChanged();
    INodePtr SelectedTool() const;

    INodePtr FTools;
};
