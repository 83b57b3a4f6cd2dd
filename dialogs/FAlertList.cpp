/*
 * Lists the alerts of the open navigation database and passes the user's commands on to the main
 * window. The grid holds only a row count: ListQueryItem reads each cell from the database when it
 * is painted. A row number is also the alert's index in the database, so every command is followed
 * by a refresh that keeps the two in step. One window exists at a time, and the main window is
 * told when it appears and when it is destroyed.
 */
#include "FAlertList.h"

#include "FAlertProperties.h"
#include "UMainWindowServices.h"

#include "components/VGrids.h"
#include "navdb/UNavData.h"
#include "platform/UMessages.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A QPointer turns null by itself when the window is destroyed. Since closing deletes the window,
// the next CreateAndShow then makes a new one instead of using a dead pointer.
QPointer<TFormAlerts>& TheInstance()
{
    static QPointer<TFormAlerts> instance;
    return instance;
}

// Null when there is no database or it has no alert list; each caller tests for that.
INodeCollectionPtr Alerts()
{
    return NavData && NavData->DB_Alerts ? NavData->DB_Alerts->GetNodeList() : INodeCollectionPtr();
}

} // namespace

// AOwner counts only when a window is made; an existing one keeps its owner. The rows are filled
// by showEvent, which show() brings about.
TFormAlerts* TFormAlerts::CreateAndShow(QWidget* AOwner)
{
    if (!TheInstance())
        TheInstance() = new TFormAlerts(AOwner);
    TheInstance()->show();
    return TheInstance();
}

TFormAlerts* TFormAlerts::Instance()
{
    return TheInstance();
}

TFormAlerts::TFormAlerts(QWidget* AOwner) : TFormBaseDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Alerts"));
    setWindowFlag(Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    resize(640, 260);

    auto action = [this](const char* AName, const char* ACaption, const char* AHint, void (TFormAlerts::*AHandler)()) {
        auto* result = new QAction(QString::fromLatin1(ACaption), this);
        result->setObjectName(QString::fromLatin1(AName));
        result->setToolTip(QString::fromLatin1(AHint));
        result->setStatusTip(result->toolTip());
        // The member pointer is captured by value because the connection outlives this helper's
        // parameters.
        connect(result, &QAction::triggered, this, [this, AHandler] { (this->*AHandler)(); });
        return result;
    };
    CmdNewAlert = action("CmdNewAlert", "New Alert...", "Create a new alert", &TFormAlerts::CmdNewAlertExecute);
    CmdAlertProps = action("CmdAlertProps", "Alert Properties...", "Modify the selected alert propeties",
                           &TFormAlerts::CmdAlertPropsExecute);
    CmdDelAlert = action("CmdDelAlert", "Delete Alert...", "Delete the selected alert", &TFormAlerts::CmdDelAlertExecute);

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->addActions({CmdNewAlert, CmdAlertProps, CmdDelAlert});

    List = new TVirtGrid(this);
    List->SetRowHeight(18);
    List->SetScrollBars(ssVertical);
    const struct {
        const char* Caption;
        int Width;
        TAlignment Align;
    } columns[] = {{"Type", 100, taLeftJustify},   {"Enabled", 50, taCenter},        {"Voice", 40, taCenter},
                   {"Start Time", 110, taLeftJustify}, {"Trigger On", 150, taLeftJustify}, {"Text", 10000, taLeftJustify}};
    for (const auto& c : columns) {
        TGridColumn& column = List->Columns().Add();
        column.SetCaption(QString::fromLatin1(c.Caption));
        column.SetWidth(c.Width);
        column.SetAlignment(c.Align);
    }
    List->Loaded();
    // The callback needs nothing from the window, as ListQueryItem is static and finds the alerts
    // itself.
    List->OnQueryItem = [](int ARow, int AColumn) { return ListQueryItem(ARow, AColumn); };
    List->OnDblClick = [this](TBaseVirtListBox&) { CmdAlertPropsExecute(); };
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(List, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        QMenu menu(this);
        menu.addActions({CmdNewAlert, CmdAlertProps, CmdDelAlert});
        menu.setDefaultAction(CmdAlertProps);
        menu.exec(List->mapToGlobal(APos));
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(List, 1);
}

TFormAlerts::~TFormAlerts()
{
    // The main window's menu command follows the window.
    SendMessage(MainWindowReceiver(), UM_SHOWFORMNOTIFY, FORMID_ALERTS, 0);
}

void TFormAlerts::showEvent(QShowEvent* AEvent)
{
    // The rows are counted before the main window hears of the showing, so the list is already
    // current if the message leads back here.
    TFormBaseDialog::showEvent(AEvent);
    UpdateList();
    SendMessage(MainWindowReceiver(), UM_SHOWFORMNOTIFY, FORMID_ALERTS, 1);
}

void TFormAlerts::UpdateList()
{
    if (const INodeCollectionPtr alerts = Alerts())
        List->SetNumRows(alerts->GetCount());
    // Needed even when the count is unchanged, because an alert may have new contents in the same
    // row.
    List->InvalidateRows();
}

void TFormAlerts::AlertsChanged()
{
    if (TFormAlerts* list = Instance())
        list->UpdateList();
}

QString TFormAlerts::ListQueryItem(int ARow, int AColumn)
{
    const INodeCollectionPtr alerts = Alerts();
    // The database can change before the grid's row count follows, so the row is checked against
    // the collection at every call.
    if (!alerts || ARow < 0 || ARow >= alerts->GetCount())
        return QString();
    const INodePtr alert = alerts->GetItem(ARow);
    switch (AColumn) {
    case 0: {
        bool ok = false;
        const int type = alert->GetAttr(u"Type").trimmed().toInt(&ok);
        // A missing or non-numeric type is passed as -1, which keeps it apart from type 0, a real
        // type.
        return AlertTypeName(ok ? type : -1);
    }
    case 1:
        // A missing or unreadable flag counts as off and leaves the cell blank.
        return AlertBool(alert, "Enabled", false) ? QStringLiteral("+") : QString();
    case 2:
        return AlertBool(alert, "Speak", false) ? QStringLiteral("+") : QString();
    case 3: {
        TDateTime start = 0;
        if (alert->GetAttr(u"Start").isEmpty() || !ReadAlertDateTime(alert->GetAttr(u"Start"), start))
            return QString();
        // Only the time of day is shown, in UTC as it is stored: a start at 20:30:00 reads "20:30
        // UTC". The date is left out.
        return QDateTimeFromDateTime(start, Qt::UTC).toString(QStringLiteral("hh:mm")) + QStringLiteral(" UTC");
    }
    case 4:
        return AlertDescription(alert);
    case 5:
        return alert->GetAttr(u"Message");
    default:
        return QString();
    }
}

void TFormAlerts::CmdNewAlertExecute()
{
    // The main window makes the alert and answers with its index; a negative answer selects
    // nothing. The row count must be updated first, so that the new row exists when it is
    // selected.
    const LRESULT index = SendMessage(MainWindowReceiver(), UM_ALERTNEW, 0, 0);
    UpdateList();
    if (index >= 0)
        List->SetItemIndex(int(index));
}

void TFormAlerts::CmdAlertPropsExecute()
{
    const INodeCollectionPtr alerts = Alerts();
    const int row = List->ItemIndex();
    // Without a selection ItemIndex is negative, so a double-click on an empty list ends here.
    if (!alerts || row < 0 || row >= alerts->GetCount())
        return;
    // The element stays alive during the send: the list holds it.
    const INodePtr alert = alerts->GetItem(row);
    // Both pointers travel as plain integers. The cast to QWidget* fixes the type that the
    // receiver has to cast back to; passing this uncast could give another address if the class
    // had several bases.
    SendMessage(MainWindowReceiver(), UM_EDITALERT, WPARAM(alert.get()), LPARAM(static_cast<QWidget*>(this)));
    List->InvalidateRows();
}

void TFormAlerts::CmdDelAlertExecute()
{
    const int row = List->ItemIndex();
    if (row < 0)
        return;
    // No, Cancel and closing the box all leave the alert in place; only Yes goes on.
    if (DialogMessageBox(this, QMessageBox::Question, windowTitle(), QStringLiteral("Delete the selected alert?"),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    SendMessage(MainWindowReceiver(), UM_ALERTDELETE, WPARAM(row), 0);
    UpdateList();
    // Selects the row above the deleted one: after row 3 it is row 2. After row 0 the index is -1,
    // which means no selection.
    List->SetItemIndex(row - 1);
}
