/*
 * Shows the progress of long work that runs on the main thread, and offers it to callers as an
 * IProgressIndicator. The window stays painted because its update methods process pending events
 * themselves. It refuses to close unless StopProgress has set FStopping. The indicator forwards
 * each call to the window and schedules its deletion when the last reference goes.
 */
#include "FGenericProgress.h"

#include "foundation/UFormat.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

TFormShowProgress::TFormShowProgress(QWidget* AOwner)
    : TFormBaseDialog(AOwner)
{
    // A dialog frame without a system menu or close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Progress"));
    setFont(QFont(QStringLiteral("Segoe UI")));
    setFixedSize(459, 105);

    LblStep = new QLabel(QStringLiteral("Step x of x"), this);
    LblDetail = new QLabel(QStringLiteral("Progress of the current step"), this);
    LblPercent = new QLabel(QStringLiteral("% done"), this);
    LblPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* label : {LblStep, LblDetail, LblPercent})
        label->setTextFormat(Qt::PlainText);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    ProgressBar->setFixedWidth(424);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setVisible(false);
    OnClick(BtnCancel, [this] { FCanceled = true; });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(17, 8, 17, 8);
    layout->addWidget(LblStep);
    auto* detail = new QHBoxLayout;
    detail->addWidget(LblDetail, 1);
    detail->addWidget(LblPercent);
    layout->addLayout(detail);
    layout->addWidget(ProgressBar, 0, Qt::AlignHCenter);
    layout->addWidget(BtnCancel, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    OnShow = [this] { FormShow(); };
}

// Clears the texts left from construction or from an earlier run, so each showing starts at 0%.
void TFormShowProgress::FormShow()
{
    LblStep->clear();
    LblDetail->clear();
    LblPercent->setText(QStringLiteral("0% done"));
}

// An empty message keeps the present window title.
void TFormShowProgress::StartProgress(const QString& AMsg)
{
    if (!AMsg.isEmpty())
        setWindowTitle(AMsg);
    show();
    raise();
    activateWindow();
    setFocus();
    // Drawn at once, and what the window covers (a file dialog just closed)
    // repainted, before the work holds the main thread.
    BringForwardAndProcess();
}

// The flag is up only during close(), which runs closeEvent before it returns. Lowering it again
// means a window started a second time is protected as before.
void TFormShowProgress::StopProgress()
{
    FStopping = true;
    close();
    FStopping = false;
}

// A StepCount of 0 means the work has no steps and hides the line. Otherwise 2, 5 and "Loading"
// give "Step 2 of 5: Loading", and without a message just "Step 2 of 5".
void TFormShowProgress::UpdateStep(int AStep, int StepCount, const QString& Msg)
{
    if (StepCount == 0) {
        LblStep->setVisible(false);
        return;
    }
    LblStep->setVisible(true);
    LblStep->setText(Msg.isEmpty() ? Format(u"Step %d of %d", {AStep, StepCount})
                                   : Format(u"Step %d of %d: %s", {AStep, StepCount, Msg}));
    BringForwardAndProcess();
}

// A negative percentage stands for unknown progress: the label is blanked and the bar goes back to
// 0. An empty message keeps the previous detail text.
void TFormShowProgress::UpdateProgress(double PercentDone, const QString& AMsg)
{
    if (PercentDone >= 0) {
        // Truncated towards zero; the bar keeps it within its range, and the
        // label shows where the bar ended up.
        const double truncated = std::trunc(std::min(PercentDone, 1e9));
        // The cap of 1e9 comes before the conversion because a double too large for an int has no
        // defined result. So 42.9 shows 42, and 150 is held at 100.
        ProgressBar->setValue(std::clamp(int(truncated), ProgressBar->minimum(), ProgressBar->maximum()));
        LblPercent->setText(Format(u"%d%% done", {ProgressBar->value()}));
    } else {
        LblPercent->clear();
        ProgressBar->setValue(0);
    }
    if (!AMsg.isEmpty())
        LblDetail->setText(AMsg);
    BringForwardAndProcess();
}

void TFormShowProgress::BringForwardAndProcess()
{
    raise();
    // Lets repaints and timers run while the caller's work holds the thread. Mouse and key events
    // are held back, so the user cannot start another command in the middle of that work.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormShowProgress::closeEvent(QCloseEvent* AEvent)
{
    // Only StopProgress closes the window; the window manager's close is refused.
    if (!FStopping) {
        AEvent->ignore();
        return;
    }
    TFormBaseDialog::closeEvent(AEvent);
}

// QDialog's own close handling goes through reject(), so this has to let the call pass while
// StopProgress is closing the window.
void TFormShowProgress::reject()
{
    // Esc does not close it either.
    if (FStopping)
        TFormBaseDialog::reject();
}

namespace {

// The interface of one window; it lets the window go with the last reference.
class TProgressWindowIndicator : public IProgressIndicator
{
public:
    explicit TProgressWindowIndicator(TFormShowProgress* AWindow) : FWindow(AWindow) {}
    ~TProgressWindowIndicator() override
    {
        // Deletion is deferred to the event loop, so a reference dropped inside one of the
        // window's own handlers does not destroy it under the running code.
        if (FWindow)
            FWindow->deleteLater();
    }

    bool GetCanceled() override { return FWindow && FWindow->Canceled(); }
    void StartProgress(const QString& AMsg) override
    {
        if (FWindow)
            FWindow->StartProgress(AMsg);
    }
    void StopProgress() override
    {
        if (FWindow)
            FWindow->StopProgress();
    }
    void UpdateStep(int AStep, int MaxSteps, const QString& Msg) override
    {
        if (FWindow)
            FWindow->UpdateStep(AStep, MaxSteps, Msg);
    }
    void UpdateProgress(double PercentDone, const QString& AMsg) override
    {
        if (FWindow)
            FWindow->UpdateProgress(PercentDone, AMsg);
    }

private:
    // The window's owner may destroy it before the last reference goes. The pointer is then null,
    // the calls do nothing and GetCanceled reports false.
    QPointer<TFormShowProgress> FWindow;
};

} // namespace

// The window is created hidden; StartProgress on the returned indicator shows it.
std::shared_ptr<IProgressIndicator> CreateProgressWindow(QWidget* AOwner)
{
    return std::make_shared<TProgressWindowIndicator>(new TFormShowProgress(AOwner));
}
