#pragma once
// The time the night shading and the terminator line are drawn for: the
// user's chosen time, else the computer's UTC time, plus the offset the
// globe's animations add while they run.
#include "UMainContext.h"

#include <functional>

#include "foundation/UDateTime.h"

class TMainNightTime
{
public:
    explicit TMainNightTime(TMainContext& AContext);

    // The chosen time when there is one (FNightCustomTime), else the
    // computer's UTC time.
    TDateTime NightShadeBaseTime() const;
    // The base time plus the animation's offset.
    TDateTime NightShadeTime() const;
    // The map's night time becomes NightShadeTime.
    void ApplyNightTime() const;

    // Whether the shading follows the simulator's time (set by the hub from
    // the options' NightShadeSimTime); unset: never.
    std::function<bool()> SimTimeWanted;

    // Shows the chosen time to the user (the hub: the status bar's shade
    // panel); run whenever the chosen time is set.
    std::function<void()> CustomTimeChanged;

    // UTC; 0: none chosen.
    TDateTime NightCustomTime() const { return FNightCustomTime; }
    void SetNightCustomTime(TDateTime AValue)
    {
        FNightCustomTime = AValue;
        if (CustomTimeChanged)
            CustomTimeChanged();
    }
    // Days; 0 while no animation runs.
    double AnimateTimeOffset() const { return FAnimateTimeOffset; }
    void SetAnimateTimeOffset(double AValue) { FAnimateTimeOffset = AValue; }

    // Answers to the hub: nothing; the animation and the night-time command
    // change its two values.

private:
    TMainContext& FContext;
    TDateTime FNightCustomTime = 0;
    double FAnimateTimeOffset = 0;
};
