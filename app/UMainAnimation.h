#pragma once
// The globe set in motion: the animation that turns the Earth about its axis
// at a steady rate (the night shading turning with it), and the orbit seen
// from a satellite. At most one of the two runs.
#include "UMainContext.h"

#include <functional>
#include <memory>

class QMenu;
class QTimer;
class TMainNightTime;
class TMainToolbar;
class TOrbitAnimation;

class TMainAnimation
{
public:
    TMainAnimation(TMainContext& AContext, TMainNightTime& ANightTime, TMainToolbar& AToolbar);
    ~TMainAnimation();

    // "Animation", "Reverse Animation" and "Orbit Animation..." in AMapMenu;
    // made before the toggle captions are.
    void CreateAnimationCommands(QMenu* AMapMenu);
    // The globe's turn per tick at zoom factor 1, [Global] "AnimationSpeedLon".
    void ReadAnimationSpeed();
    double AnimateSpeedLon() const { return FAnimateSpeedLon; }

    void CmdMapAnimateExecute();
    void CmdMapAnimateReverseExecute();
    // The globe's turn of one tick: ASpeedLon over the square root of the
    // zoom factor, the other way round when AReverse.
    static double AnimationTurn(double ASpeedLon, double AZoomFactor, bool AReverse);
    void StartAnimation();
    void StopAnimation();
    bool AnimationRunning() const;
    // One tick of the animation timer.
    void TimerAnimationTimer();

    void CmdMapOrbitExecute();
    void StopOrbit();
    bool OrbitRunning() const;
    TOrbitAnimation* OrbitAnim() const { return FOrbitAnim.get(); }

    // The orbit dialog: true on Start with the values changed; a test
    // installs its own answer.
    using TOrbitDialogFunc = std::function<bool(QWidget* AOwner, double& AInclination, double& APeriod,
                                                double& ASpeedUp, bool& AFromView)>;
    static void SetOrbitDialogFunc(TOrbitDialogFunc AFunc);

    // Nothing may call back into a window that goes.
    void StopTimers();

    // Answers to the hub: no message; the commands CmdMapAnimate,
    // CmdMapAnimateReverse and CmdMapOrbit. Esc, North Down, Free Rotation
    // and the north arrow stop the orbit through StopOrbit.

private:
    void OrbitAdvance(double ASeconds);
    void SetAnimateImage(int AIndex);

    TMainContext& FContext;
    TMainNightTime& FNightTime;
    TMainToolbar& FToolbar;
    QTimer* FTimerAnimation = nullptr;
    std::unique_ptr<TOrbitAnimation> FOrbitAnim;
    double FAnimateSpeedLon = -0.2;
};
