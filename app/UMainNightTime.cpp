// The time the night shading is drawn for.
#include "UMainNightTime.h"

#include "dialogs/MMain.h"

#include "foundation/USysUtils.h"
#include "globe/CtrlWorldMapGL.h"

TMainNightTime::TMainNightTime(TMainContext& AContext) : FContext(AContext)
{
}

TDateTime TMainNightTime::NightShadeBaseTime() const
{
    // Zero means no time was chosen; any other value wins over the simulator and the computer's
    // clock.
    if (FNightCustomTime != 0)
        return FNightCustomTime;
    TDateTime sim = 0;
    // SimTimeWanted may be unset and Data null, so both are tested before the call.
    if (SimTimeWanted && SimTimeWanted() && Data && Data->SimUTC(sim))
        return sim;
    return UtcNow();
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
