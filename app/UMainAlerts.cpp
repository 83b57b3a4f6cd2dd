#include "UMainAlerts.h"

#include "FMain.h"

#include "dialogs/FAlertList.h"
#include "dialogs/FAlertProperties.h"
#include "dialogs/FShowAlert.h"
#include "components/UVoice.h"
#include "navdb/UNavData.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>

namespace {

// The element a message carries: a live element of the sender, valid during
// the call.
INodePtr MessageElement(WPARAM AParam)
{
    auto* node = AParam ? dynamic_cast<TNode*>(reinterpret_cast<INode*>(AParam)) : nullptr;
    return node ? node->shared_from_this() : INodePtr();
}

} // namespace

TMainAlerts::TMainAlerts(TMainContext& AContext) : FContext(AContext)
{
    SpeakTextInput = [](QWidget* AParent, QString& AText) {
        bool ok = false;
        AText = QInputDialog::getText(AParent, QStringLiteral("Speak"), QStringLiteral("Enter the phrase to speak:"),
                                      QLineEdit::Normal, QString(), &ok);
        return ok;
    };
    // Alerts, their editor and Speak Now speak: a machine without sound
    // says once that it cannot.
    SetSpeechUnavailableHandler([this](const QString& AText) { TellSpeechUnavailable(AText); });
}

TMainAlerts::~TMainAlerts()
{
    SetSpeechUnavailableHandler(nullptr);
}

void TMainAlerts::TellSpeechUnavailable(const QString& AText)
{
    // The alert pop-up stays on top of every window and is modal: a box
    // shown meanwhile would lie under it and take its keys, so that Escape
    // closed the box the user cannot see. The box waits until the pop-up is
    // gone.
    if (TFormAlert* popup = TFormAlert::Instance())
    {
        QObject::connect(
            popup, &QObject::destroyed, &FContext.Form, [this, AText] { TellSpeechUnavailable(AText); },
            Qt::QueuedConnection);
        return;
    }
    FContext.QueueMessageBox(QMessageBox::Information, AText);
}

void TMainAlerts::CreateAlertCommands()
{
    QMenu* track = FContext.Menu(QStringLiteral("Track"));
    track->addSeparator();
    auto add = [&](const char* AName, const QString& ACaption, const QString& ATip, std::function<void()> AExecute) {
        auto* action = new QAction(ACaption, &FContext.Form);
        action->setObjectName(QString::fromLatin1(AName));
        action->setStatusTip(ATip);
        track->addAction(action);
        QObject::connect(action, &QAction::triggered, &FContext.Form, std::move(AExecute));
        FContext.AddToTable(action);
    };
    add("CmdNewAlert", QStringLiteral("Create Alert..."), QStringLiteral("Set up a new alert"),
        [this] { CmdNewAlertExecute(); });
    add("CmdAlertsShowAlertList", QStringLiteral("List of Alerts..."), QStringLiteral("The list of alerts"),
        [this] { ShowAlertList(); });
    add("CmdSpeakNow", QStringLiteral("Speak Now..."), QStringLiteral("Speak a phrase of your own"),
        [this] { CmdSpeakNowExecute(); });
}

void TMainAlerts::CmdSpeakNowExecute()
{
    QString phrase;
    while (SpeakTextInput && SpeakTextInput(FContext.Parent(), phrase) && !phrase.isEmpty())
    {
        if (!FVoice)
            FVoice = std::make_unique<TVoice>();
        // Queued to the speech thread: the box is back at once.
        FVoice->Speak(phrase);
        phrase.clear();
    }
}

void TMainAlerts::ShowAlertList()
{
    TFormAlerts* list = TFormAlerts::CreateAndShow(FContext.Parent());
    list->raise();
    list->activateWindow();
}

bool TMainAlerts::CmdNewAlertExecute()
{
    if (!NavData || !NavData->DB_Alerts)
        return false;
    TFormAlertProperties editor(FContext.Parent());
    editor.setWindowTitle(QStringLiteral("New Alert"));
    const INodePtr alert = NewNode(QStringLiteral("Alert"), ntElement);
    editor.SetNode(alert);
    if (editor.exec() != mrOk)
        return false;
    NavData->DB_Alerts->GetNodeList()->Add(alert);
    TFormAlerts::AlertsChanged();
    return true;
}

LRESULT TMainAlerts::UMAlertNew()
{
    if (!NavData || !NavData->DB_Alerts)
        return -1;
    const int before = NavData->DB_Alerts->GetNodeList()->GetCount();
    CmdNewAlertExecute();
    const int after = NavData->DB_Alerts->GetNodeList()->GetCount();
    return after == before ? -1 : after - 1;
}

void TMainAlerts::UMEditAlert(WPARAM AAlert, LPARAM AOwner)
{
    const INodePtr alert = MessageElement(AAlert);
    if (!alert)
        return;
    QWidget* owner = AOwner ? reinterpret_cast<QWidget*>(AOwner) : FContext.Parent();
    TFormAlertProperties editor(owner);
    editor.SetNode(alert);
    editor.exec();
    TFormAlerts::AlertsChanged();
}

void TMainAlerts::UMAlertDelete(WPARAM AIndex)
{
    // An index that names no alert is ignored. The alerts are the user's own
    // list, loaded database or not.
    if (!NavData || !NavData->DB_Alerts || AIndex >= WPARAM(NavData->DB_Alerts->GetNodeList()->GetCount()))
        return;
    NavData->DB_Alerts->GetNodeList()->Delete(int(AIndex));
    TFormAlerts::AlertsChanged();
}

void TMainAlerts::UMTriggerAlert(LPARAM AAlert)
{
    // The alert evaluation posts the element: it is one of the alert list's,
    // which still holds it unless it was deleted in between.
    if (TFormAlert::Instance() || !NavData || !NavData->DB_Alerts)
        return;
    // Found by identity before use, so that a posted alert deleted since is
    // never touched.
    INodePtr alert;
    const INodeCollectionPtr alerts = NavData->DB_Alerts->GetNodeList();
    for (int i = 0; i < alerts->GetCount() && !alert; ++i)
        if (LPARAM(alerts->GetItem(i).get()) == AAlert)
            alert = alerts->GetItem(i);
    if (!alert)
        return;
    auto* popup = new TFormAlert(FContext.Parent());
    popup->SetAlert(alert);
    popup->exec();
    // Dismissed, a clock alert is disabled.
    TFormAlerts::AlertsChanged();
}
