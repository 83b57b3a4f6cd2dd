#pragma once
// The progress window of the long operations that run on the main thread
// (importing navigation data, opening a database, reloading the map data,
// compiling the navigation data for the map). The work sees only the
// progress interface; each operation gets a window of its own.
//
// Every update brings the window to the front and processes the pending
// events, so the window repaints while the work goes on; input events are
// left queued meanwhile, so no other command can start in the middle of the
// work. The user cannot close the window: StopProgress hides it.
#include "components/FDlgBase.h"
#include "foundation/UProgressIntf.h"

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

class TFormShowProgress : public TFormBaseDialog
{
public:
    explicit TFormShowProgress(QWidget* AOwner = nullptr);

    bool Canceled() const { return FCanceled; }

    // The operations of IProgressIndicator.
    void StartProgress(const QString& AMsg);
    void StopProgress();
    void UpdateStep(int AStep, int StepCount, const QString& Msg);
    void UpdateProgress(double PercentDone, const QString& AMsg);

    QLabel* LblStep = nullptr;
    QLabel* LblDetail = nullptr;
    QLabel* LblPercent = nullptr;
    QProgressBar* ProgressBar = nullptr;
    // Hidden; nothing shows it.
    QPushButton* BtnCancel = nullptr;

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void reject() override;

private:
    void FormShow();
    void BringForwardAndProcess();

    bool FCanceled = false;
    bool FStopping = false;
};

// A new progress window owned by AOwner, not shown yet, as the interface that
// the work reports to. The window goes when the last reference to the
// interface goes (or with its owner, whichever comes first).
std::shared_ptr<IProgressIndicator> CreateProgressWindow(QWidget* AOwner);
