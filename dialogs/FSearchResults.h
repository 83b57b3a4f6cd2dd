#pragma once
// The search results window "Search Results": the records a search found
// (airports, VORs, NDBs, fixes, network pilots and controllers), from which
// the user centres the map, opens a record's property window or searches
// again. The modeless window is one at most and is reused by every new
// search. A pick for another window is a modal window of its own, so that
// an open modeless window is left alone; on OK the picked record's element
// is appended to the caller's result element. Closing frees either.
#include "foundation/CorDOM.h"
#include "platform/UMessages.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QLabel;
class QPushButton;
class QAction;
class QWidget;
class TVirtGrid;

class TFormSearchResults : public TMessageReceiver<QDialog>
{
public:
    explicit TFormSearchResults(QWidget* AOwner = nullptr);
    ~TFormSearchResults() override;

    // The modeless window (made once with AOwner) shows AList, which becomes
    // the data module's last search.
    static TFormSearchResults* CreateAndShow(QWidget* AOwner, const INodePtr& AList);
    // A modal pick over AList in a window of its own: true, with the picked
    // element appended to AResult's children, on OK with a row selected.
    static bool CreateAndShowModal(QWidget* AOwner, const INodePtr& AList, const INodePtr& AResult);
    // The modeless window while it is open.
    static TFormSearchResults* Instance();
    // A hook for tests: runs in place of the modal loop, given the pick
    // window, and answers its result (Accepted or Rejected).
    static void SetModalRunner(std::function<int(TFormSearchResults&)> ARunner);

    LRESULT HandleMessage(unsigned Msg, WPARAM wParam, LPARAM lParam) override;

    const INodePtr& Node() const { return FNode; }
    void SetNode(const INodePtr& AValue);
    static QString CellText(const INodePtr& AElement, int AColumn);
    INodePtr SelectedElement() const;

    void CmdCenterMapExecute();
    void CmdPropertiesExecute();
    void CmdSearchExecute();
    void BtnOKClick();

    TVirtGrid* List = nullptr;
    QWidget* PanelButtons = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QAction* CmdSearch = nullptr;
    QAction* CmdProperties = nullptr;
    QAction* CmdCenterMap = nullptr;
    QLabel* StatusPanel = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void ListChange();
    void ShowDistanceCaption();

    INodePtr FNode;
};
