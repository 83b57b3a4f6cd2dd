/*
 * Moves the map by elapsed clock time rather than by counting ticks, so a late tick makes a longer
 * step. Start sets the baseline of time and position; each tick then steps the map, reads its
 * centre back and compares it with the previous one to find northward equator crossings. Stop ends
 * the ticks and reports the crossings counted since Start.
 */
#include "globe/UOrbitAnimation.h"

#include "foundation/UFormat.h"
#include "foundation/ULogger.h"
#include "globe/CtrlWorldMapGL.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

quint64 MonotonicMilliseconds()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return quint64(clock.elapsed());
}

} // namespace

TOrbitAnimation::TOrbitAnimation(TBaseWorldMapGL& AMap) : FMap(AMap), FTimer(std::make_unique<QTimer>())
{
    FTimer->setInterval(TimerInterval);
    FTimer->setTimerType(Qt::PreciseTimer);
    // The timer is also the context object, so the connection ends with it.
    QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] { TimerTick(); });
}

// Defined here because deleting the timer needs the complete QTimer type.
TOrbitAnimation::~TOrbitAnimation() = default;

quint64 TOrbitAnimation::Now() const
{
    return TickSource ? TickSource() : MonotonicMilliseconds();
}

bool TOrbitAnimation::Running() const
{
    return FTimer->isActive();
}

void TOrbitAnimation::Start(double AInclination, double APeriodMinutes, double ASpeedUp, bool AFromView)
{
    FInclination = AInclination;
    // The lower bound keeps the division by the period in TimerTick away from zero.
    FPeriodMinutes = std::max(APeriodMinutes, 1.0);
    FSpeedUp = std::max(ASpeedUp, 1.0);
    if (!AFromView)
        FMap.SetOrbitStart(FMap.MapCenter().Longitude, AInclination);
    // The night shade follows the clock again.
    FMap.ReleaseSun();
    // Read after SetOrbitStart, so that the first tick compares with the placed view.
    FPrev = FMap.MapCenter();
    FMaxLat = FPrev.Latitude;
    FNodes = 0;
    FLastTick = Now();
    FTimer->start();
    Log(Format(u"Orbit animation started: inclination %.1f degrees, period %.1f minutes, speed-up %.0f, from "
               u"%.4f, %.4f%s.",
               {FInclination, FPeriodMinutes, FSpeedUp, FPrev.Latitude, FPrev.Longitude,
                AFromView ? QStringLiteral(" (the view as it was)") : QString()}));
}

void TOrbitAnimation::Stop()
{
    if (!Running())
        return;
    FTimer->stop();
    const TLatLon c = FMap.MapCenter();
    Log(Format(u"Orbit animation stopped at %.4f, %.4f after %d passes of the ascending node.",
               {c.Latitude, c.Longitude, FNodes}));
}

void TOrbitAnimation::TimerTick()
{
    const quint64 now = Now();
    // Paused while the user holds the map or free rotation is off: the
    // clock moves on, so that the orbit does not jump afterwards.
    if (FMap.MouseCaptured() || !FMap.FreeRotation()) {
        FLastTick = now;
        return;
    }
    // The subtraction is unsigned and would wrap if the clock went back.
    double dt = now > FLastTick ? double(now - FLastTick) / 1000.0 : 0.0;
    // After a stall of 2 s at speed-up 60, the orbit advances 15 s, not 120.
    dt = std::min(dt, MaxStepSeconds);
    FLastTick = now;
    dt *= FSpeedUp;
    if (dt <= 0)
        return;

    // With a period of 90 minutes, 15 animated seconds give 1 degree of orbit and about 0.063 of
    // earth rotation.
    FMap.OrbitStep(dt * 360 / (FPeriodMinutes * 60), dt * 360 / SiderealDay);
    if (OnAdvance)
        OnAdvance(*this, dt);

    const TLatLon c = FMap.MapCenter();
    FMaxLat = std::max(FMaxLat, c.Latitude);
    if (FPrev.Latitude < 0 && c.Latitude >= 0) {
        // Crossed the equator northwards: the node lies between the two
        // centres, found by linear interpolation of the latitude.
        const double dLon = ShortLonDelta(FPrev.Longitude, c.Longitude);
        ++FNodes;
        // From latitude -1 to 3, t is 0.25; the crossing test rules out a zero divisor.
        const double t = -FPrev.Latitude / (c.Latitude - FPrev.Latitude);
        double lon = FPrev.Longitude + t * dLon;
        // Wraps into -180 up to but excluding 180: 190 becomes -170.
        lon -= std::floor((lon + 180) / 360) * 360;
        Log(Format(u"Orbit animation: ascending node %d at longitude %.2f; the highest latitude since the last "
                   u"one %.2f.",
                   {FNodes, lon, FMaxLat}));
        FMaxLat = c.Latitude;
    }
    FPrev = c;
}
