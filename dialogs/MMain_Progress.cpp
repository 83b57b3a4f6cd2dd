// The rows of the flight-progress display.
#include "MMain.h"

#include "foundation/UFormat.h"
#include "foundation/USysUtils.h"
#include "globe/CtrlWorldMapUtils.h"

#include <QLocale>

#include <cmath>

namespace {

// "%s (%.1n h)" of a duration in seconds.
QString DurationHoursText(double ASeconds)
{
    return Format(u"%s (%.1n h)", {DurationText(std::llround(ASeconds)), ASeconds / 3600});
}

// The seconds since midnight of a QDateTime.
double SecondsOf(const QDateTime& ATime)
{
    // The date is dropped and the milliseconds are kept: 14:30:00.5 gives 52200.5.
    return ATime.time().msecsSinceStartOfDay() / 1000.0;
}

} // namespace

// Rebuilds every row from the current GPS, position, aircraft and track data, then notifies the
// subscribers. It is not purely a display step: it also rewrites GPS.DistDestination.
void TData::UpdateFlightProgress()
{
    // Rows are cleared first because some are set only under a condition; the arrival time, for
    // one, stays blank until GPS.Arrived.
    TFlightProgress& p = Progress;
    for (QString& row : p)
        row.clear();

    // One reading of the clock serves both zones, so the two stamps cannot differ by a tick.
    const QDateTime nowUtc = QDateTime::currentDateTimeUtc();
    const QDateTime nowLocal = nowUtc.toLocalTime();
    p[prTimeStampLocal] = RegionalDateTimeText(DateTimeFromQDateTime(nowLocal));
    p[prTimeStampUTC] = RegionalDateTimeText(DateTimeFromQDateTime(nowUtc));
    p[prNumCycles] = Format(u"%d event%s", {GPS.Cycles, GPS.Cycles == 1 ? u"" : u"s"});
    p[prSimTime] = Format(u"%s UTC", {ClockText(std::llround(GPS.ZuluTime))}) +
                   Format(u" (%s local)", {ClockText(std::llround(GPS.LocalTime))});

    // Zero stands for no departure time yet. Until arrival the flight time runs on with the
    // simulator clock; afterwards it is fixed at IN minus OUT, for example 41400 - 36000 = 5400 s,
    // or 1.5 h.
    if (GPS.SimTimeOUTZulu != 0)
    {
        p[prSimTimeOUT] = Format(u"%s UTC", {ClockText(std::llround(GPS.SimTimeOUTZulu))});
        if (GPS.Arrived)
        {
            p[prSimTimeIN] = Format(u"%s UTC", {ClockText(std::llround(GPS.SimTimeINZulu))});
            p[prFlightTime] = DurationHoursText(GPS.SimTimeINZulu - GPS.SimTimeOUTZulu);
        }
        else
            p[prFlightTime] = DurationHoursText(GPS.ZuluTime - GPS.SimTimeOUTZulu);
    }
    // Appends to the UTC texts written above, so it must come after them. Without a local
    // departure time both rows are blanked again, while the flight time stays.
    if (GPS.SimTimeOUTLocal != 0)
    {
        p[prSimTimeOUT] += Format(u" (%s local)", {ClockText(std::llround(GPS.SimTimeOUTLocal))});
        if (GPS.Arrived)
            p[prSimTimeIN] += Format(u" (%s local)", {ClockText(std::llround(GPS.SimTimeINLocal))});
    }
    else
    {
        p[prSimTimeOUT].clear();
        p[prSimTimeIN].clear();
    }

    p[prLatitude] = Format(u"%s (%.4n)", {LatitudeToDMS(CurrPos.Latitude, 0), CurrPos.Latitude});
    p[prLongitude] = Format(u"%s (%.4n)", {LongitudeToDMS(CurrPos.Longitude, 0), CurrPos.Longitude});
    // Altitude is in hundreds of feet and AGL in feet: 350 shows as 35,000 ft and FL350, and the
    // ground level below must scale the one before subtracting the other.
    p[prAltitudeMSL] = Format(u"%.0n ft (FL%s)", {CurrPos.Altitude * 100, Format3Digits(CurrPos.Altitude)});
    p[prAltitudeAGL] = Format(u"%.0n ft", {CurrPos.AGL});
    p[prGroundLevel] = Format(u"%.0n ft", {CurrPos.Altitude * 100 - CurrPos.AGL});
    p[prGroundSpeed] = Format(u"%.0n kts", {CurrPos.GndSpeed});
    p[prVertSpeed] = Format(u"%.0n ft/min", {CurrPos.VertSpeed * 60});
    p[prDistanceFlown] = Format(u"%.0n NM", {FlightTrack->Value(DATA_TOTAL_DISTANCE)});

    // Height of the plan's last waypoint in hundreds of feet, to match CurrPos.Altitude. The
    // attribute is text in feet, read by the default locale's number rules; without a plan or a
    // readable number it counts as 0, sea level.
    double ground = 0;
    if (FlightPlanExists())
    {
        bool ok = false;
        const INodePtr last = FFlightPlan->GetNodeList()->GetItem(FFlightPlan->GetNodeList()->GetCount() - 1);
        const double altitude = QLocale().toDouble(last->GetAttr(u"Altitude").trimmed(), &ok);
        ground = (ok ? altitude : 0) / 100;
    }
    if (GPS.DistDestination > 0)
    {
        // Example: at 10,000 ft with the ground at 1,000 ft and 30 NM to go, (100 - 10) * 100 / 30
        // = 300 ft/NM; at 120 kts that is 120 * 300 / 60 = 600 ft/min.
        const double perNM = (CurrPos.Altitude - ground) * 100 / GPS.DistDestination;
        p[prVertSpeedToLand] = Format(u"%.0n ft/min (%.0n ft/NM)", {CurrPos.GndSpeed * perNM / 60, perNM});
    }
    else
        p[prVertSpeedToLand] = QStringLiteral("N/A");

    p[prAirspeed] = Format(u"%.0n kts (%.2n Mach)", {CurrPos.AirspeedInd, SimData.AirspeedMach});
    p[prHeading] = Format(u"%.0n deg", {CurrPos.Heading});
    p[prPitch] = Format(u"%.0n deg", {CurrPos.Pitch});
    p[prBank] = Format(u"%.0n deg", {CurrPos.Bank});

    // The percentage needs a real capacity as its divisor; otherwise only the weight is shown.
    if (Aircraft.FuelCapacity > 1)
        p[prFuelTotal] = Format(u"%.0n lbs (%.0n%%)", {CurrPos.FuelTotal, CurrPos.FuelTotal * 100 / Aircraft.FuelCapacity});
    else
        p[prFuelTotal] = Format(u"%.0n lbs", {CurrPos.FuelTotal});
    const double flow = CurrPos.FuelFlow[0] + CurrPos.FuelFlow[1] + CurrPos.FuelFlow[2] + CurrPos.FuelFlow[3];
    p[prFuelFlow] = Format(u"%.0n lbs/h", {flow});
    if (flow > 0)
    {
        // Example: 3,000 lbs at 1,500 lbs/h last 2 h, which at 250 kts reach 500 NM. The test
        // above keeps a zero flow out of the division.
        const double hours = CurrPos.FuelTotal / flow;
        p[prEnduranceRem] = Format(u"%s (%.1n h)", {DurationText(std::llround(hours * 3600)), hours});
        p[prEstRange] = Format(u"%.0n NM", {hours * CurrPos.GndSpeed});
    }
    else
        p[prEnduranceRem] = p[prEstRange] = QStringLiteral("N/A");

    // The "Real" arrival rows start from the computer's clock, the others from the simulator's,
    // which may show another time of day.
    const double utcNow = SecondsOf(nowUtc), localNow = SecondsOf(nowLocal);
    if (CurrPos.GndSpeed > 0)
    {
        // The distance follows from time and speed: 1800 s at 120 kts is 60 NM. The descent
        // figures above have read the field as it stood before this call.
        GPS.DistDestination = GPS.ETEDestination / 3600 * CurrPos.GndSpeed;
        p[prDistToDestination] = Format(u"%.0n NM", {GPS.DistDestination});
        p[prETEtoDestination] = DurationHoursText(GPS.ETEDestination);
        p[prETAatDestination] = UtcLocalText(GPS.ZuluTime, GPS.LocalTime, GPS.ETEDestination);
        p[prETAatDestinationReal] = UtcLocalText(utcNow, localNow, GPS.ETEDestination);
    }
    else
        p[prDistToDestination] = p[prETEtoDestination] = p[prETAatDestination] = p[prETAatDestinationReal] =
            QStringLiteral("N/A");

    p[prDistToNextWP] = Format(u"%.0n NM", {GPS.DistWaypoint});
    p[prETEtoNextWP] = DurationText(std::llround(GPS.ETEWaypoint));
    p[prETAatNextWP] = UtcLocalText(GPS.ZuluTime, GPS.LocalTime, GPS.ETEWaypoint);
    p[prETAatNextWPReal] = UtcLocalText(utcNow, localNow, GPS.ETEWaypoint);
    p[prPrevWaypoint] = GPS.PrevWaypoint;
    p[prNextWaypoint] = GPS.NextWaypoint;
    p[prMaxGForce] = Format(u"%.2n Gs", {CurrPos.MaxGForce});
    p[prFlaps] = Format(u"%.0n (%.0n%%)", {SimData.FlapsHandleIndex, SimData.FlapsHandlePercent});

    // Comes last so that subscribers find all rows filled.
    UpdateProgressSubscribers(0);
}
