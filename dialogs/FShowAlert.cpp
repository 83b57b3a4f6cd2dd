/*
 * Drives the pop-up's speech from two places, the show event and a five-second timer, which both
 * end in SpeakUp. SetAlert stores the alert and its speak flag, while SpeakUp reads the message
 * afresh from the alert. Both buttons and the Escape key lead to DismissAlert, which stops the
 * timer and closes the window. Set the alert before showing the window, or the first utterance
 * waits for a timer tick.
 */
#include "FShowAlert.h"

#include "FAlertProperties.h"

#include "components/UVoice.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPointer<TFormAlert>& TheInstance()
{
    // The QPointer turns null by itself when the window is destroyed, so Instance does not return
    // a dangling pointer. A newly built pop-up replaces the former one here.
    static QPointer<TFormAlert> instance;
    return instance;
}

} // namespace

TFormAlert* TFormAlert::Instance()
{
    return TheInstance();
}

TFormAlert::TFormAlert(QWidget* AOwner)
    : TFormBaseDialog(AOwner)
{
    TheInstance() = this;
    setWindowTitle(QStringLiteral("Alert Triggered"));
    // A title bar without system menu or close box, above the other windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    // Closing deletes the window, so it must be created with new and not be used after it has
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    setPalette(colours);
    setAutoFillBackground(true);

    auto* group = new QGroupBox(this);
    EdMsg = new QTextEdit(group);
    EdMsg->setReadOnly(true);
    EdMsg->setFrameShape(QFrame::NoFrame);
    EdMsg->setAcceptRichText(false);
    QFont font(QStringLiteral("Segoe UI"));
    font.setBold(true);
    font.setPixelSize(16);
    EdMsg->setFont(font);
    EdMsg->setPlainText(QStringLiteral("-- No Alert --"));
    EdMsg->setAlignment(Qt::AlignCenter);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(10, 10, 10, 10);
    groupLayout->addWidget(EdMsg);

    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setDefault(true);
    // Cancel is never seen: it is there for the Escape key.
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setFixedSize(0, 0);
    BtnCancel->setFocusPolicy(Qt::NoFocus);
    SetButtonModalResult(BtnOK, mrOk);
    SetButtonModalResult(BtnCancel, mrCancel);
    OnClick(BtnOK, [this] { DismissAlert(); });
    OnClick(BtnCancel, [this] { DismissAlert(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);
    setFixedSize(393, 219);

    Timer1 = new QTimer(this);
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, [this] { SpeakUp(); });
    Timer1->start();
}

TFormAlert::~TFormAlert() = default;

void TFormAlert::SetAlert(const INodePtr& AnAlert)
{
    // Setting the same alert again does not reread its Speak attribute; a changed Message is still
    // picked up by SpeakUp.
    if (!AnAlert || AnAlert == FAlert)
        return;
    FAlert = AnAlert;
    EdMsg->setPlainText(FAlert->GetAttr(u"Message"));
    EdMsg->setAlignment(Qt::AlignCenter);
    FSpeakText = AlertBool(FAlert, "Speak", true);
}

void TFormAlert::showEvent(QShowEvent* AEvent)
{
    TFormBaseDialog::showEvent(AEvent);
    SpeakUp();
}

void TFormAlert::SpeakUp()
{
    if (!FAlert || !FSpeakText)
        return;
    const QString message = FAlert->GetAttr(u"Message");
    if (message.trimmed().isEmpty())
        return;
    // The voice is made only once there is something to say, so a silent alert or a blank message
    // never creates one.
    if (!FVoice)
        FVoice = std::make_unique<TVoice>();
    // A long message is still being spoken: this tick waits for the next.
    if (FVoice->Speaking())
        return;
    EdMsg->setPlainText(message);
    EdMsg->setAlignment(Qt::AlignCenter);
    QApplication::beep();
    FVoice->Speak(message);
    ++FUtterances;
}

void TFormAlert::DismissAlert()
{
    // Type is trimmed before the comparison, so " 1 " counts too. An alert of another type keeps
    // its Enabled value.
    if (FAlert && FAlert->GetAttr(u"Type").trimmed() == QLatin1String("1"))
        FAlert->SetAttr(u"Enabled", QStringLiteral("0"));
    // Stopped before closing, so that no further tick speaks while the window waits to be deleted.
    Timer1->stop();
    // Ends the modal loop when there is one; the window frees itself.
    done(ModalResult() != mrNone ? ModalResult() : mrOk);
}

void TFormAlert::reject()
{
    // Going through the button makes Escape run DismissAlert; the inherited reject would close the
    // window without disabling the alert.
    BtnCancel->click();
}
