#pragma once
// The alert list "Alerts": a tool window listing every alert of the
// navigation database's alert list. It creates, edits and deletes nothing
// itself: it asks the main window (UM_ALERTNEW 1040, UM_EDITALERT 1039,
// UM_ALERTDELETE 1041) and tells it when it is shown and destroyed
// (UM_SHOWFORMNOTIFY 1045 with FORMID_ALERTS). It keeps no copy: every
// repaint reads the current elements.
#include "components/FDlgBase.h"

class QAction;
class TVirtGrid;

class TFormAlerts : public TFormBaseDialog
{
public:
    // The one list, made owned by AOwner (the main window) when there is none,
    // and shown; the caller brings it to the front.
    static TFormAlerts* CreateAndShow(QWidget* AOwner);
    // The list while it exists.
    static TFormAlerts* Instance();

    ~TFormAlerts() override;

    // The row count follows the alert list, and the rows are painted anew.
    void UpdateList();
    // The open list, when there is one, shows the alerts as they are now:
    // whoever adds, raises, disables or deletes an alert calls this, since
    // a row is the index of the alert that its commands act on.
    static void AlertsChanged();
    // The text of a cell; empty for a row past the last alert.
    static QString ListQueryItem(int ARow, int AColumn);

    void CmdNewAlertExecute();
    void CmdAlertPropsExecute();
    void CmdDelAlertExecute();

    TVirtGrid* List = nullptr;
    QAction* CmdNewAlert = nullptr;
    QAction* CmdAlertProps = nullptr;
    QAction* CmdDelAlert = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    explicit TFormAlerts(QWidget* AOwner);
};
