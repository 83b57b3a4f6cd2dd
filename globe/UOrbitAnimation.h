#pragma once
// The map seen from a satellite in a circular orbit: the view travels along a
// great circle inclined to the equator while the earth turns under it at the
// sidereal rate, both sped up by a factor. The animation drives the map under
// free rotation (OrbitStep) from a 15 ms timer on the main thread and logs
// each pass of the ascending node.
//
// The owner switches free rotation on before Start; while it is off, or while
// the user holds the map with the mouse, the ticks do nothing and the orbit
// goes on from the view as it then is, without a jump.
#include "foundation/MapTypes.h"

#include <QtGlobal>
#include <functional>
#include <memory>

class QTimer;
class TBaseWorldMapGL;
class TOrbitAnimation;

// Raised after each step with the animated seconds of that step.
using TOrbitAdvanceEvent = std::function<void(TOrbitAnimation& Sender, double ASeconds)>;
// A monotonic clock in milliseconds.
using TOrbitTickSource = std::function<quint64()>;

class TOrbitAnimation
{
public:
    // The map is not owned; it must outlive the animation.
    explicit TOrbitAnimation(TBaseWorldMapGL& AMap);
    ~TOrbitAnimation();
    TOrbitAnimation(const TOrbitAnimation&) = delete;
    TOrbitAnimation& operator=(const TOrbitAnimation&) = delete;

    // Starts (or restarts) the orbit: inclination in degrees, period in
    // minutes (at least 1), speed-up (at least 1). Unless AFromView, the
    // orbit begins on the equator below the present centre; with it the
    // present view gives the orbit's place and direction.
    void Start(double AInclination, double APeriodMinutes, double ASpeedUp, bool AFromView);
    void Stop();
    bool Running() const;

    // One step of the animation: the timer's handler. A caller with its own
    // clock (a test) may call it directly.
    void TimerTick();

    TOrbitAdvanceEvent OnAdvance;
    // The clock of the steps; by default the process's monotonic clock.
    TOrbitTickSource TickSource;

    int Nodes() const { return FNodes; }
    double Inclination() const { return FInclination; }
    double PeriodMinutes() const { return FPeriodMinutes; }
    double SpeedUp() const { return FSpeedUp; }

    static constexpr int TimerInterval = 15;       // ms
    static constexpr double SiderealDay = 86164.0905; // s
    static constexpr double MaxStepSeconds = 0.25; // of real time, before the speed-up

private:
    TBaseWorldMapGL& FMap;
    std::unique_ptr<QTimer> FTimer;
    double FInclination = 0;
    double FPeriodMinutes = 1;
    double FSpeedUp = 1;
    quint64 FLastTick = 0;
    TLatLon FPrev;
    double FMaxLat = 0;
    int FNodes = 0;

    quint64 Now() const;
};
