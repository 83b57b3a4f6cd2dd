// The time the night shading is drawn for.
#include "UMainNightTime.h"

#include "foundation/USysUtils.h"
#include "globe/CtrlWorldMapGL.h"

TMainNightTime::TMainNightTime(TMainContext& AContext) : FContext(AContext)
{
}

TDateTime TMainNightTime::NightShadeBaseTime() const
{
    // The simulator's time joins here with the simulator link.
    return FNightCustomTime != 0 ? FNightCustomTime : UtcNow();
}

TDateTime TMainNightTime::NightShadeTime() const
{
    return NightShadeBaseTime() + FAnimateTimeOffset;
}

void TMainNightTime::ApplyNightTime() const
{
    if (FContext.Map)
        FContext.Map->SetNightTime(NightShadeTime());
}
