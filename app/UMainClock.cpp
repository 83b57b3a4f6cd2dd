// The 400 ms tick of the main window: alerts, the clock, the night time.
#include "UMainClock.h"

#include "UMainNightTime.h"
#include "UMainOptions.h"
#include "UMainSimLink.h"
#include "UMainToolbar.h"
#include "UMainView.h"

#include "FMain.h"
#include "UApplication.h"
#include "dialogs/FAlertList.h"
#include "dialogs/FAlertProperties.h"
#include "dialogs/MMain.h"
#include "foundation/MapTypes.h"
#include "foundation/UConfig.h"
#include "foundation/UFormat.h"
#include "foundation/USysUtils.h"
#include "navdb/UNavData.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>

#include <cmath>

namespace {

// Drives what follows the time in the main window from one repeating timer. Each tick checks one
// share of the alerts, rewrites the clock label and applies the night time again. An alert that is
// due goes through Trigger, to a handler or as a message to the form, and the open alert list is
// then told of the change. An event filter on the toolbar and the form keeps the label in place
// and turns a click on free toolbar space into a switch between real and simulator time, held in
// FReportSimTime.
int AlertInt(const INodePtr& AAlert, const char16_t* AName, int ADefault)
{
    bool ok = false;
    const int v = AAlert->GetAttr(AName).trimmed().toInt(&ok);
    return ok ? v : ADefault;
}

// The user's locale is tried first, so "2,5" is 2.5 where the comma is the decimal sign. Text it
// refuses is read again with a decimal point.
double AlertNumber(const INodePtr& AAlert, const char16_t* AName, double ADefault)
{
    const QString text = AAlert->GetAttr(AName).trimmed();
    bool ok = false;
    double v = QLocale().toDouble(text, &ok);
    if (!ok)
        v = QLocale::c().toDouble(text, &ok);
    return ok ? v : ADefault;
}

TDateTime AlertTime(const INodePtr& AAlert, const char16_t* AName)
{
    TDateTime value = 0;
    return ReadAlertDateTime(AAlert->GetAttr(AName), value) ? value : 0;
}

} // namespace

TMainClock::TMainClock(TMainContext& AContext, TMainToolbar& AToolbar, TMainView& AView, TMainNightTime& ANightTime,
                       TMainOptions& AOptions, TMainSimLink& ASimLink, int AAlertBins)
    : FContext(AContext), FToolbar(AToolbar), FView(AView), FNightTime(ANightTime), FOptions(AOptions),
      FSimLink(ASimLink), FAlertBins(AAlertBins)
{
    // The alerts and the real-time clock text take the time from Now, so another function put here
    // moves them all together.
    Now = [] { return UtcNow(); };
    FAlertTimer = new QTimer(&FContext.Form);
    FAlertTimer->setInterval(400);
    QObject::connect(FAlertTimer, &QTimer::timeout, &FContext.Form, [this] { AlertTimerTimer(); });
}

TMainClock::~TMainClock()
{
    if (QToolBar* bar = FToolbar.ToolBar())
        bar->removeEventFilter(this);
    FContext.Form.removeEventFilter(this);
}

void TMainClock::Start()
{
    // The label and the filters are set up once; a later Start only restarts the timer.
    if (QToolBar* bar = FToolbar.ToolBar(); !FLblTime && bar)
    {
        FLblTime = new QLabel(bar);
        FLblTime->setObjectName(QStringLiteral("LblTime"));
        // A click on the clock is a click on the toolbar's free space.
        FLblTime->setAttribute(Qt::WA_TransparentForMouseEvents);
        bar->installEventFilter(this);
        FContext.Form.installEventFilter(this);
        ShowClockText();
        PlaceClock();
    }
    FAlertTimer->start();
}

bool TMainClock::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    QToolBar* bar = FToolbar.ToolBar();
    const QEvent::Type type = AEvent->type();
    if (AWatched == &FContext.Form)
    {
        if (type == QEvent::Resize)
            PlaceClock();
        return false;
    }
    if (AWatched != bar)
        return false;
    switch (type)
    {
    case QEvent::Resize:
    case QEvent::Show:
        PlaceClock();
        break;
    case QEvent::LayoutRequest:
        // The buttons move once the toolbar's layout ran.
        QMetaObject::invokeMethod(this, [this] { PlaceClock(); }, Qt::QueuedConnection);
        break;
    case QEvent::MouseButtonPress:
        // Only presses that no button took reach the toolbar itself.
        FToolBarPressed = static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton;
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(AEvent);
        // A click needs press and release with the left button, both on the toolbar; dragging off
        // it before the release cancels.
        const bool click = FToolBarPressed && mouse->button() == Qt::LeftButton &&
                           bar->rect().contains(mouse->position().toPoint());
        FToolBarPressed = false;
        if (click)
            ToolBarClick();
        break;
    }
    default:
        break;
    }
    return false;
}

void TMainClock::StopTimers()
{
    FAlertTimer->stop();
}

void TMainClock::Trigger(WPARAM AType, const INodePtr& AAlert)
{
    // Set for ProcessAlertBin, which clears it before its pass and refreshes the alert list once,
    // however many alerts were raised.
    FAlertRaised = true;
    if (OnTrigger)
        OnTrigger(AType, AAlert);
    else
        PostMessage(QPointer<QObject>(&FContext.Form), UM_TRIGGERALERT, AType, LPARAM(AAlert.get()));
}

void TMainClock::AlertTimerTimer()
{
    // The busy flag drops a tick that arrives while another is still at work, as when an alert
    // handler runs an event loop of its own. Zero bins would make the remainders below divide by
    // zero.
    if (FAlertTimerBusy || FAlertBins == 0)
        return;
    FAlertTimerBusy = true;
    try
    {
        ProcessAlertBin(FAlertBinNo);
        ShowClockText();
        FNightTime.ApplyNightTime();
        FAlertBinNo = (FAlertBinNo + 1) % FAlertBins;
    }
    catch (const std::exception& e)
    {
        FAlertTimerBusy = false;
        THalvexApplication::HandleException(e);
        return;
    }
    FAlertTimerBusy = false;
}

QString TMainClock::ClockText() const
{
    // The two offsets differ in unit and sign: SimOffsetToZULU is divided by 60 and negated, so
    // 18000 gives UtcOffsetText -300, while FComputerOffsetToZulu goes in as it is, in minutes, so
    // 120 makes 10:00 UTC into 12:00 local time.
    if (FReportSimTime)
        return Format(u"%s | %s (UTC%s)", {QStringLiteral("    SIM"), Data->Progress[prSimTime],
                                           UtcOffsetText(-Data->SimOffsetToZULU / 60.0)});
    const QDateTime utc = QDateTimeFromDateTime(Now(), Qt::UTC);
    const QDateTime local = utc.addSecs(qint64(Data->FComputerOffsetToZulu) * 60);
    return Format(u"%s | %s UTC | %s LOC (UTC%s)",
                  {QStringLiteral(" REAL"), utc.toString(QStringLiteral("hh:mm")),
                   local.toString(QStringLiteral("hh:mm")), UtcOffsetText(Data->FComputerOffsetToZulu)});
}

void TMainClock::ShowClockText()
{
    if (!FLblTime)
        return;
    FLblTime->setText(ClockText());
    // Right-aligned: a wider or narrower text moves its left edge.
    if (FLblTime->sizeHint() != FLblTime->size())
        PlaceClock();
}

void TMainClock::PlaceClock()
{
    QToolBar* bar = FToolbar.ToolBar();
    if (!FLblTime || !bar)
        return;
    FLblTime->adjustSize();
    // Measured from the play button, the toolbar's last: when the toolbar
    // is too narrow for it (it went into the toolbar's overflow menu), there
    // is no room for the clock either.
    const QWidget* play = FToolbar.PlayButton();
    const int lastRight = play ? play->geometry().right() : 0;
    const int width = FLblTime->width();
    // With toolbar and form 800 wide, a clock of 200 and the play button ending at 500, the sum of
    // 705 is below 790 and 795, so the clock shows at x = 590. With the button ending at 600 the
    // sum is 805 and the clock is hidden.
    const bool fits = (!play || play->isVisible()) && width + lastRight + 5 < FContext.Form.width() - 5 &&
                      width + lastRight + 5 < bar->width() - 10;
    FLblTime->move(bar->width() - width - 10, (bar->height() - FLblTime->height()) / 2);
    FLblTime->setVisible(fits);
}

void TMainClock::ProcessAlertBin(int ABinNo)
{
    if (!NavData || !NavData->DB_Alerts)
        return;
    const INodeCollectionPtr alerts = NavData->DB_Alerts->GetNodeList();
    FAlertRaised = false;
    for (int i = 0; i < alerts->GetCount(); ++i)
    {
        // Alerts are shared out by position: with 5 bins, alert 7 belongs to bin 2 and is looked
        // at on every fifth tick, about every 2 seconds.
        if (i % FAlertBins != ABinNo)
            continue;
        const INodePtr alert = alerts->GetItem(i);
        if (!alert || !AlertBool(alert, "Enabled", false))
            continue;
        switch (AlertInt(alert, u"Type", -1))
        {
        case 0: ProcessMinutesAlert(alert); break;
        case 1: ProcessClockAlert(alert); break;
        case 2: ProcessDistToDestAlert(alert); break;
        default: break; // altitude alerts are made and listed, not raised
        }
    }
    // The open alert list shows the raised alerts' new Start.
    if (FAlertRaised)
        TFormAlerts::AlertsChanged();
}

void TMainClock::ProcessMinutesAlert(const INodePtr& AnAlert)
{
    const TDateTime start = AlertTime(AnAlert, u"Start");
    if (start == 0)
        return;
    const double minutes = AlertNumber(AnAlert, u"Minutes", 0);
    // Written this way round so that a NaN is refused along with 0 and negative values.
    if (!(minutes > 0))
        return;
    const TDateTime now = Now();
    // Times are in days of 1440 minutes, and a Start in the future counts as 0 minutes passed.
    // With Start 12:00 and 30 minutes, the alert waits at 12:30 and fires just after it; Start
    // then moves to now and the count begins anew.
    const double passed = std::max(0.0, (now - start) * 1440);
    if (passed > minutes)
    {
        Trigger(0, AnAlert);
        AnAlert->SetAttr(u"Start", AlertDateTimeText(now));
    }
}

void TMainClock::ProcessClockAlert(const INodePtr& AnAlert)
{
    const TDateTime clock = AlertTime(AnAlert, u"Clock");
    const TDateTime now = Now();
    if (clock != 0 && clock <= now)
    {
        Trigger(1, AnAlert);
        AnAlert->SetAttr(u"Start", AlertDateTimeText(now));
    }
}

void TMainClock::ProcessDistToDestAlert(const INodePtr& AnAlert)
{
    if (!FSimLink.IsConnectedToFSX())
        return;
    const double distRem = AlertNumber(AnAlert, u"DistRem", -1);
    // The distance is 0 until the simulator's GPS gave one: waiting for it
    // keeps every distance alert from firing at the connection.
    const double distance = Data->GPS.DistDestination;
    if (distRem < 0 || !(distance > 0))
        return;
    if (distRem >= distance && AlertInt(AnAlert, u"Enabled", 0) != 0)
    {
        Trigger(2, AnAlert);
        // Switched off so that it fires once and not on every later pass: with 50 set and 48.7
        // left, the distance condition stays true.
        AnAlert->SetAttr(u"Enabled", QStringLiteral("0"));
        AnAlert->SetAttr(u"Start", AlertDateTimeText(Now()));
    }
}

void TMainClock::ToolBarClick()
{
    // A click drops the custom night time even when the switch below changes nothing.
    FNightTime.SetNightCustomTime(0);
    const bool before = FReportSimTime;
    // Going back to real time is always possible, going to simulator time only with a connection.
    FReportSimTime = !FReportSimTime && Data->IsFSXConnected();
    if (FReportSimTime != before)
    {
        FOptions.SetNightSimTime(FReportSimTime);
        Config->WriteBool(QStringLiteral("Global"), QStringLiteral("NightShadeSimTime"), FReportSimTime);
        FNightTime.ApplyNightTime();
        ShowClockText();
    }
}

void TMainClock::UpdateShadePanel()
{
    FView.Panel(7)->setText(TMainView::ShadePanelText(FNightTime.NightCustomTime()));
}
