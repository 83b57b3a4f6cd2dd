#pragma once
// The alert pop-up "Alert Triggered": shows a raised alert's message on top
// of the other windows and, when the alert asks for it, beeps and speaks the
// message, again every 5 seconds (after the last utterance ended), until the
// user dismisses it with OK or Escape. Dismissing a clock alert disables it.
#include "components/FDlgBase.h"
#include "foundation/CorDOM.h"

#include <memory>

class QPushButton;
class QTextEdit;
class QTimer;
class TVoice;

class TFormAlert : public TFormBaseDialog
{
public:
    explicit TFormAlert(QWidget* AOwner = nullptr);
    ~TFormAlert() override;

    // The pop-up while one exists.
    static TFormAlert* Instance();

    // Shows that alert (nothing for null or the alert shown already).
    void SetAlert(const INodePtr& AnAlert);
    const INodePtr& Alert() const { return FAlert; }
    // Beeps and speaks the message when the alert asks for it; runs when the
    // window is shown and on every tick of the timer.
    void SpeakUp();
    // OK and Escape: a clock alert's Enabled becomes "0"; the window closes.
    void DismissAlert();
    // The voice, once SpeakUp made it.
    TVoice* Voice() const { return FVoice.get(); }
    // How many times SpeakUp handed the message to the voice.
    int Utterances() const { return FUtterances; }

    QTextEdit* EdMsg = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QTimer* Timer1 = nullptr;

    // Escape presses the hidden Cancel button.
    void reject() override;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    INodePtr FAlert;
    std::unique_ptr<TVoice> FVoice;
    bool FSpeakText = true;
    int FUtterances = 0;
};
