#pragma once
// The alerts of the main window: the alert list, creating and editing alerts
// (UM_ALERTNEW, UM_EDITALERT), the one alert pop-up of a raised alert
// (UM_TRIGGERALERT) and "Speak Now...", which speaks a phrase the user types.
// The alerts are the navigation database's alert list.
#include "UMainContext.h"

#include "platform/UMessages.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TVoice;

class TMainAlerts
{
public:
    explicit TMainAlerts(TMainContext& AContext);
    ~TMainAlerts();

    // "Create Alert...", "List of Alerts..." and "Speak Now..." (Track).
    void CreateAlertCommands();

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
    // UM_ALERTDELETE: removes the alert of that index.
    void UMAlertDelete(WPARAM AIndex);
    // "Speak Now...": asks for a phrase and speaks it (without waiting for
    // the speech), then asks again, until the answer is empty or cancelled.
    void CmdSpeakNowExecute();
    // The voice, once a phrase was spoken.
    TVoice* Voice() const { return FVoice.get(); }

    // The box that asks for the phrase: true with the text on OK. Tests put
    // their own answer here.
    std::function<bool(QWidget* AParent, QString& AText)> SpeakTextInput;

    // Answers to the hub: UM_TRIGGERALERT, UM_EDITALERT, UM_ALERTNEW,
    // UM_ALERTDELETE. Each change of the alerts reaches the open alert list.

private:
    // The box that says speech does not work here, once no alert pop-up is
    // open.
    void TellSpeechUnavailable(const QString& AText);

    TMainContext& FContext;
    std::unique_ptr<TVoice> FVoice;
};
