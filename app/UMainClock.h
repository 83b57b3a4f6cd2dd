#pragma once
// The main window's 400 ms tick: the alerts looked at one bin a tick, the
// clock at the toolbar's end (real or simulator time) and the night
// shading's time handed to the map.
#include "UMainContext.h"

#include "foundation/CorDOM.h"
#include "foundation/UDateTime.h"
#include "platform/UMessages.h"

#include <QObject>

#include <functional>

class QLabel;
class QTimer;
class TMainNightTime;
class TMainOptions;
class TMainSimLink;
class TMainToolbar;
class TMainView;

class TMainClock : public QObject
{
public:
    TMainClock(TMainContext& AContext, TMainToolbar& AToolbar, TMainView& AView, TMainNightTime& ANightTime,
               TMainOptions& AOptions, TMainSimLink& ASimLink, int AAlertBins);
    ~TMainClock() override;

    // The clock is made on the toolbar and the timer starts (at creation,
    // once the toolbar exists). From then on a click on the toolbar's free
    // space runs ToolBarClick, and the clock is placed again whenever the
    // window or the toolbar changes size.
    void Start();
    void StopTimers();

    void AlertTimerTimer();
    // The alerts at index i with i mod FAlertBins = ABinNo, in order.
    void ProcessAlertBin(int ABinNo);
    void ProcessMinutesAlert(const INodePtr& AnAlert);
    void ProcessClockAlert(const INodePtr& AnAlert);
    void ProcessDistToDestAlert(const INodePtr& AnAlert);
    // A click on the toolbar's free space: real and simulator time switch.
    void ToolBarClick();
    // Status panel 7: the chosen night-shading time, else empty.
    void UpdateShadePanel();
    // The clock's text as the tick puts it into LblTime.
    QString ClockText() const;
    // Keeps LblTime 10 px from the toolbar's right end; hidden when it
    // would cover a button.
    void PlaceClock();

    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

    QLabel* LblTime() const { return FLblTime; }
    bool ReportSimTime() const { return FReportSimTime; }

    // For tests: the time "now" (UTC) and where a raised alert goes
    // (default: UM_TRIGGERALERT posted to the main window).
    std::function<TDateTime()> Now;
    std::function<void(WPARAM AType, const INodePtr& AAlert)> OnTrigger;

private:
    void Trigger(WPARAM AType, const INodePtr& AAlert);
    // LblTime shows the clock's text, placed again when its width changed.
    void ShowClockText();

    TMainContext& FContext;
    TMainToolbar& FToolbar;
    TMainView& FView;
    TMainNightTime& FNightTime;
    TMainOptions& FOptions;
    TMainSimLink& FSimLink;
    QTimer* FAlertTimer = nullptr;
    QLabel* FLblTime = nullptr;
    int FAlertBins = 3;
    int FAlertBinNo = 0;
    bool FReportSimTime = false;
    bool FAlertTimerBusy = false;
    // An alert of the bin looked at was raised (its Start, and perhaps its
    // Enabled, changed).
    bool FAlertRaised = false;
    // A left press on the toolbar's free space, waiting for its release.
    bool FToolBarPressed = false;
};
