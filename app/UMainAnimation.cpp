// The globe's animation about its axis and the orbit animation, with the
// night shading kept in step with the turning Earth.
#include "UMainAnimation.h"

#include "FMain.h"
#include "UMainNightTime.h"
#include "UMainToolbar.h"

#include "dialogs/FOrbit.h"
#include "dialogs/MMain.h"
#include "foundation/UConfig.h"
#include "globe/UOrbitAnimation.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include <cmath>

namespace {

// Moves the globe in two ways that exclude each other, as starting one stops the other. The plain
// turn is driven by a timer, whose tick turns the map and shifts the night shading's time; the
// orbit is driven by a TOrbitAnimation, which calls back with the seconds it advanced. Both use
// the same offset in FNightTime, counted in days and set to 0 when either starts, so that neither
// inherits the other's time. What runs is read from the timer and the orbit object, not from check
// marks.
const QString Global = QStringLiteral("Global");

TMainAnimation::TOrbitDialogFunc& OrbitDialogFunc()
{
    static TMainAnimation::TOrbitDialogFunc func;
    return func;
}

} // namespace

// The form owns the timer and is the context of the connection, but the lambda calls into this
// object. The form therefore has to outlive it, and the ticks have to end before it goes, which
// the destructor sees to.
TMainAnimation::TMainAnimation(TMainContext& AContext, TMainNightTime& ANightTime, TMainToolbar& AToolbar)
    : FContext(AContext), FNightTime(ANightTime), FToolbar(AToolbar)
{
    // As fast as the event loop delivers; the paint time bounds the real rate.
    FTimerAnimation = new QTimer(&FContext.Form);
    FTimerAnimation->setObjectName(QStringLiteral("TimerAnimation"));
    FTimerAnimation->setInterval(2);
    FTimerAnimation->setTimerType(Qt::PreciseTimer);
    QObject::connect(FTimerAnimation, &QTimer::timeout, &FContext.Form, [this] { TimerAnimationTimer(); });
}

TMainAnimation::~TMainAnimation()
{
    StopTimers();
    FOrbitAnim.reset();
}

void TMainAnimation::SetOrbitDialogFunc(TOrbitDialogFunc AFunc)
{
    OrbitDialogFunc() = std::move(AFunc);
}

// Ends the motion only. Unlike StopAnimation and StopOrbit it leaves the check marks, the glyph
// and the night time as they are.
void TMainAnimation::StopTimers()
{
    if (FTimerAnimation)
        FTimerAnimation->stop();
    if (FOrbitAnim)
        FOrbitAnim->Stop();
}

void TMainAnimation::CreateAnimationCommands(QMenu* AMapMenu)
{
    auto make = [this, AMapMenu](const char* AName, const char* ACaption, const char* AHint) {
        QAction* action = AMapMenu->addAction(QString::fromUtf8(ACaption));
        // The other methods ask FContext.Command for the action by this name, so it is set before
        // AddToTable and must match the names used there.
        action->setObjectName(QString::fromLatin1(AName));
        action->setStatusTip(QString::fromUtf8(AHint));
        action->setCheckable(true);
        FContext.AddToTable(action);
        return action;
    };
    AMapMenu->addSeparator();
    QAction* animate = make("CmdMapAnimate", "Animation", "Animate the map: the Earth turns (Esc stops it)");
    // Connected to triggered, not toggled: setChecked does not emit triggered, so StartAnimation
    // and StopAnimation can set the check mark without running the command again.
    QObject::connect(animate, &QAction::triggered, &FContext.Form, [this] { CmdMapAnimateExecute(); });
    QAction* reverse = make("CmdMapAnimateReverse", "Reverse Animation",
                            "Animate the other way: the Earth turns to the west");
    QObject::connect(reverse, &QAction::triggered, &FContext.Form, [this] { CmdMapAnimateReverseExecute(); });
    QAction* orbit = make("CmdMapOrbit", "Orbit Animation...",
                          "Animate the map as seen from a satellite in orbit (Esc stops it)");
    QObject::connect(orbit, &QAction::triggered, &FContext.Form, [this] { CmdMapOrbitExecute(); });
}

void TMainAnimation::ReadAnimationSpeed()
{
    FAnimateSpeedLon = Config->ReadFloat(Global, QStringLiteral("AnimationSpeedLon"), -0.2, true);
}

// ---------------------------------------------------------------------------
// The animation about the axis

void TMainAnimation::CmdMapAnimateExecute()
{
    // Asks the timer and not the check mark, which a click has already flipped by the time this
    // runs.
    if (AnimationRunning())
        StopAnimation();
    else
        StartAnimation();
}

void TMainAnimation::CmdMapAnimateReverseExecute()
{
    if (QAction* reverse = FContext.Command(QStringLiteral("CmdMapAnimateReverse")))
        Config->WriteBool(Global, QStringLiteral("AnimationReverse"), reverse->isChecked());
}

bool TMainAnimation::AnimationRunning() const
{
    return FTimerAnimation && FTimerAnimation->isActive();
}

double TMainAnimation::AnimationTurn(double ASpeedLon, double AZoomFactor, bool AReverse)
{
    // A larger zoom factor gives a smaller turn: -0.2 at zoom factor 4 becomes -0.2 / 2 = -0.1, or
    // 0.1 in reverse. A zoom factor of 0 or less counts as 1, which keeps the root and the
    // division defined.
    const double turn = ASpeedLon / std::sqrt(AZoomFactor > 0 ? AZoomFactor : 1.0);
    return AReverse ? -turn : turn;
}

void TMainAnimation::StartAnimation()
{
    StopOrbit();
    FNightTime.SetAnimateTimeOffset(0);
    QAction* animate = FContext.Command(QStringLiteral("CmdMapAnimate"));
    // The command checked itself when it was run from the menu or toolbar.
    if (animate && !animate->isChecked())
        animate->setChecked(true);
    FTimerAnimation->start();
    SetAnimateImage(FToolbar.AnimateGlyph(true));
}

void TMainAnimation::StopAnimation()
{
    if (QAction* animate = FContext.Command(QStringLiteral("CmdMapAnimate")))
        animate->setChecked(false);
    FTimerAnimation->stop();
    // Set to 0 before ApplyNightTime, so that the shading applied after the stop has no time left
    // over from the animation.
    FNightTime.SetAnimateTimeOffset(0);
    if (FContext.Map)
        FContext.Map->ReleaseSun();
    FNightTime.ApplyNightTime();
    SetAnimateImage(FToolbar.AnimateGlyph(false));
}

void TMainAnimation::TimerAnimationTimer()
{
    TWorldMapGL* map = FContext.Map;
    // The user holds the globe: it follows the mouse alone until released.
    if (!map || map->MouseCaptured())
        return;
    const QAction* reverse = FContext.Command(QStringLiteral("CmdMapAnimateReverse"));
    // With a turn of -0.2 degrees the offset below grows by 0.2 / 360 of a day, which is 48
    // seconds a tick. In reverse the turn is 0.2 and the time runs back by as much.
    const double turn = AnimationTurn(FAnimateSpeedLon, map->ZoomFactor(), reverse && reverse->isChecked());
    map->TurnGlobe(turn);
    // Without free rotation the sun stands still while the Earth turns, so
    // the shading moves with the turn: a full turn is a day.
    if (!map->FreeRotation())
        FNightTime.SetAnimateTimeOffset(FNightTime.AnimateTimeOffset() - turn / 360.0);
    FNightTime.ApplyNightTime();
}

void TMainAnimation::SetAnimateImage(int AIndex)
{
    QAction* animate = FContext.Command(QStringLiteral("CmdMapAnimate"));
    if (!animate)
        return;
    animate->setProperty(ImageIndexProperty, AIndex);
    FToolbar.SetActionImage(animate, AIndex);
}

// ---------------------------------------------------------------------------
// The orbit

bool TMainAnimation::OrbitRunning() const
{
    return FOrbitAnim && FOrbitAnim->Running();
}

void TMainAnimation::CmdMapOrbitExecute()
{
    QAction* orbit = FContext.Command(QStringLiteral("CmdMapOrbit"));
    if (OrbitRunning())
    {
        StopOrbit();
        return;
    }
    // Checked only while the orbit runs, whatever the click did to it.
    if (orbit)
        orbit->setChecked(false);
    if (!FContext.Map)
        return;
    // The dialog gets these by reference and changes them in place. They are written back only
    // after Start, so a cancelled dialog leaves the configuration alone.
    double inclination = Config->ReadFloat(Global, QStringLiteral("OrbitInclination"), 51.6, true);
    double period = Config->ReadFloat(Global, QStringLiteral("OrbitPeriod"), 92.9, true);
    double speedUp = Config->ReadFloat(Global, QStringLiteral("OrbitSpeedUp"), 200, true);
    bool fromView = Config->ReadBool(Global, QStringLiteral("OrbitFromCurrentView"), false, true);
    const bool start = OrbitDialogFunc()
                           ? OrbitDialogFunc()(FContext.Parent(), inclination, period, speedUp, fromView)
                           : TFormOrbit::Execute(FContext.Parent(), inclination, period, speedUp, fromView);
    if (!start)
        return;
    Config->WriteFloat(Global, QStringLiteral("OrbitInclination"), inclination);
    Config->WriteFloat(Global, QStringLiteral("OrbitPeriod"), period);
    Config->WriteFloat(Global, QStringLiteral("OrbitSpeedUp"), speedUp);
    Config->WriteBool(Global, QStringLiteral("OrbitFromCurrentView"), fromView);
    if (AnimationRunning())
        StopAnimation();
    QAction* freeRotation = FContext.Command(QStringLiteral("CmdMapFreeRotation"));
    if (freeRotation && !freeRotation->isChecked())
        freeRotation->setChecked(true);
    // Asks the map itself, since the command may be missing or may not have switched it. This
    // comes before Start because Free Rotation stops a running orbit.
    if (!FContext.Map->FreeRotation())
        FContext.Map->SetFreeRotation(true);
    if (!FOrbitAnim)
    {
        FOrbitAnim = std::make_unique<TOrbitAnimation>(*FContext.Map);
        FOrbitAnim->OnAdvance = [this](TOrbitAnimation&, double ASeconds) { OrbitAdvance(ASeconds); };
    }
    FNightTime.SetAnimateTimeOffset(0);
    FOrbitAnim->Start(inclination, period, speedUp, fromView);
    if (orbit)
        orbit->setChecked(true);
}

void TMainAnimation::StopOrbit()
{
    // Callers need not ask first. The early return also keeps the offset of a running axis
    // animation from being set to 0.
    if (!OrbitRunning())
        return;
    FOrbitAnim->Stop();
    if (QAction* orbit = FContext.Command(QStringLiteral("CmdMapOrbit")))
        orbit->setChecked(false);
    FNightTime.SetAnimateTimeOffset(0);
    FNightTime.ApplyNightTime();
}

void TMainAnimation::OrbitAdvance(double ASeconds)
{
    // The seconds add up over the callbacks as parts of a day: 21600 of them move the shading by
    // 0.25.
    FNightTime.SetAnimateTimeOffset(FNightTime.AnimateTimeOffset() + ASeconds / 86400.0);
    FNightTime.ApplyNightTime();
}
