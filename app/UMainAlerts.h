#pragma once
// The alerts of the main window: the alert list, creating and editing alerts
// (UM_ALERTNEW, UM_EDITALERT) and the one alert pop-up of a raised alert
// (UM_TRIGGERALERT). The alerts are the navigation database's alert list.
#include "UMainContext.h"

#include "platform/UMessages.h"

class TMainAlerts
{
public:
    explicit TMainAlerts(TMainContext& AContext);

    // The one alert list (TFormAlerts::CreateAndShow), brought to the front:
    // the entry point of the Window menu's alert command.
    void ShowAlertList();
    // "Create Alert...": the editor "New Alert" on a new element, appended
    // to the alert list on OK. True when one was appended.
    bool CmdNewAlertExecute();
    // UM_TRIGGERALERT: the alert's pop-up, unless one is open.
    void UMTriggerAlert(LPARAM AAlert);
    // UM_EDITALERT: the editor on that element, owned by AOwner (else the
    // main window).
    void UMEditAlert(WPARAM AAlert, LPARAM AOwner);
    // UM_ALERTNEW: the index of the new alert, -1 when none was made.
    LRESULT UMAlertNew();

    // Answers to the hub: UM_TRIGGERALERT, UM_EDITALERT, UM_ALERTNEW.

private:
    TMainContext& FContext;
};
