// The flight track: its fixes, statistics and file.
#include "MMain.h"

#include "livedata/UFlightTrackLine.h"

#include "foundation/UExceptions.h"
#include "foundation/UFileSave.h"
#include "foundation/UFormat.h"

#include <QFile>
#include <QStringConverter>
#include <QTextStream>

#include <cmath>

namespace {

const char* const TrackHeader1 = "#Halvex Flight Track";
const char* const TrackHeader2 = "#Time,Lat,Lon,MSL,AGL,VS,GndSpeed,Heading,Fuel,Flow,Pitch,Bank,SimZulu,SimLocal";

// "Not recorded", or "hh:mm:ss UTC (hh:mm:ss local)" of the fix's simulator times.
QString SimTimesText(const TFlightData& AFix)
{
    // A negative SimZulu marks a fix without simulator times; SimLocal gets no test of its own.
    if (AFix.SimZulu < 0)
        return QStringLiteral("Not recorded");
    // Fractions of a second are cut off, not rounded: 45296.7 becomes 45296, whose remainder by 60
    // gives the seconds, as in 12:34:56.
    const qint64 zulu = qint64(AFix.SimZulu);
    const qint64 local = qint64(AFix.SimLocal);
    return Format(u"%s:%.2d UTC (%s:%.2d local)", {ClockText(zulu), zulu % 60, ClockText(local), local % 60});
}

QString LocalTimeText(TDateTime AUtc)
{
    // The value carries no time zone, so it is tagged as UTC here; without the tag toLocalTime
    // would have nothing to shift.
    const QDateTime local = QDateTimeFromDateTime(AUtc, Qt::UTC).toLocalTime();
    return RegionalDateTimeText(DateTimeFromQDateTime(local));
}

} // namespace

TFlightTrack::TFlightTrack()
{
    Reset();
}

void TFlightTrack::Reset()
{
    FCount = 0;
    FDirty = false;
    FCapacity = CapacityStep;
    Values.fill(0);
    // Sized to the capacity, not to the fixes held: FCount alone tells how many entries are real,
    // so loops must never run to FTrack.size().
    FTrack.assign(std::size_t(FCapacity), TFlightData());
}

void TFlightTrack::AddFix(const TFlightData& AFix)
{
    if (FCount == FCapacity)
    {
        // Growth may move the whole array, so a reference into FTrack does not outlive an AddFix.
        FCapacity += CapacityStep;
        FTrack.resize(std::size_t(FCapacity));
    }
    FTrack[std::size_t(FCount++)] = AFix;
    FDirty = true;
}

void TFlightTrack::Assign(const TFlightTrack& ASource)
{
    Reset();
    for (int i = 0; i < ASource.Count(); ++i)
        AddFix(ASource.GetFix(i));
    // AddFix has set the flag for each copied fix; a fresh copy counts as unchanged. Values stay
    // zero until ComputeStatistics runs.
    FDirty = false;
}

void TFlightTrack::ComputeStatistics()
{
    Values.fill(0);
    if (FCount == 0)
        return;
    const TFlightData& first = FTrack[0];
    // Altitude is in hundreds of feet, so 350 becomes 35,000. The extremes start from the first
    // fix, because a minimum started at zero would never rise to a track flown wholly above sea
    // level.
    double maxAlt = first.Altitude * 100, minAlt = maxAlt, maxSpeed = first.GndSpeed, distance = 0;
    TLatLon previous = MakeLatLon(first.Latitude, first.Longitude);
    for (int i = 1; i < FCount; ++i)
    {
        const TFlightData& fix = FTrack[std::size_t(i)];
        const TLatLon here = MakeLatLon(fix.Latitude, fix.Longitude);
        // Summing the legs between neighbouring fixes gives the length of the path flown, not the
        // direct distance between its ends. A single fix leaves it at 0.
        distance += LatLonDistance(previous, here, 3440.07);
        previous = here;
        maxAlt = std::max(maxAlt, fix.Altitude * 100);
        minAlt = std::min(minAlt, fix.Altitude * 100);
        maxSpeed = std::max(maxSpeed, fix.GndSpeed);
    }
    // Time counts in days, hence 86400 for seconds. Fixes are not sorted, so a last fix earlier
    // than the first gives a negative duration, which AnalysisText shows as "N/A".
    const double duration = (FTrack[std::size_t(FCount - 1)].Time - first.Time) * 86400;
    Values[DATA_DURATION] = duration;
    Values[DATA_TOTAL_DISTANCE] = distance;
    Values[DATA_MAX_ALTITUDE] = maxAlt;
    Values[DATA_MIN_ALTITUDE] = minAlt;
    Values[DATA_MAX_GNDSPEED] = maxSpeed;
    // Below one second the average stays at the 0 filled in above, which avoids dividing by almost
    // nothing. Example: 120 miles in 5400 s is 120 / 1.5 = 80.
    if (duration >= 1)
        Values[DATA_AVG_SPEED] = distance / (duration / 3600);
}

// The fix is picked by comparing enum values, so the start items must stay at or before
// DATA_START_SIM and all others after it. Duration, distance, altitudes and speeds come from
// Values and are only as fresh as the last ComputeStatistics.
QString TFlightTrack::AnalysisText(TFlightAnalysisData AItem) const
{
    if (FCount == 0)
        return QString();
    // The start items read the first fix, the last items the last one.
    const TFlightData& fix = FTrack[AItem <= DATA_START_SIM ? 0 : std::size_t(FCount - 1)];
    switch (AItem)
    {
    case DATA_START_UTC:
    case DATA_LAST_UTC:
        return RegionalDateTimeText(fix.Time);
    case DATA_START_LOCAL:
    case DATA_LAST_LOCAL:
        return LocalTimeText(fix.Time);
    case DATA_START_SIM:
    case DATA_LAST_SIM:
        return SimTimesText(fix);
    case DATA_DURATION: {
        // Example: 3725.4 rounds to 3725 and prints as 1:02:05. Hours are not wrapped at 24.
        const qint64 s = std::llround(Values[DATA_DURATION]);
        if (s < 0)
            return QStringLiteral("N/A");
        return Format(u"%d:%.2d:%.2d", {s / 3600, (s / 60) % 60, s % 60});
    }
    case DATA_AVG_SPEED:
        if (Values[DATA_DURATION] < 1)
            return QStringLiteral("N/A");
        return Format(u"%.1n", {Values[AItem]});
    default:
        return Format(u"%.1n", {Values[AItem]});
    }
}

QByteArray TFlightTrack::SaveToBytes() const
{
    QByteArray bytes;
    bytes += TrackHeader1;
    bytes += "\r\n";
    bytes += TrackHeader2;
    bytes += "\r\n";
    for (int i = 0; i < FCount; ++i)
    {
        const TFlightData& f = FTrack[std::size_t(i)];
        const double flow = f.FuelFlow[0] + f.FuelFlow[1] + f.FuelFlow[2] + f.FuelFlow[3];
        // The order is that of the columns in TrackHeader2 and of the indexes v[0] to v[13] in
        // LoadFromStream; a change to one needs the same change in the other two.
        bytes += FormatTrackLine({f.Time, f.Latitude, f.Longitude, f.Altitude, f.AGL, f.VertSpeed, f.GndSpeed,
                                  f.Heading, f.FuelTotal, flow, f.Pitch, f.Bank, f.SimZulu, f.SimLocal})
                     .toLatin1();
        bytes += "\r\n";
    }
    return bytes;
}

void TFlightTrack::SaveToStream(QIODevice& AStream) const
{
    const QByteArray bytes = SaveToBytes();
    // Catches a failed write (-1) as well as a partial one.
    if (AStream.write(bytes) != bytes.size())
        throw EInOutError(QStringLiteral("The flight track could not be written: %1").arg(AStream.errorString()));
}

void TFlightTrack::SaveToFile(const QString& AFileName)
{
    SaveFileBytes(AFileName, SaveToBytes());
    // Reached only when saving did not throw, so a failed save leaves the track marked as changed.
    FDirty = false;
}

void TFlightTrack::LoadFromStream(QIODevice& AStream)
{
    // Reads from the start wherever the stream stands. The fixes are added to those already held;
    // a caller that wants only the stream's must call Reset first, as LoadFromFile does.
    AStream.seek(0);
    QTextStream in(&AStream);
    // A byte-order mark tells the encoding; a track file is ASCII otherwise.
    in.setEncoding(QStringConverter::Latin1);
    in.setAutoDetectUnicode(true);
    QString line;
    TTrackLineValues v{};
    while (in.readLineInto(&line))
    {
        bool simTimes = false;
        if (!ParseTrackLine(line, v, simTimes))
            continue;
        TFlightData fix;
        fix.Time = v[0];
        fix.Latitude = v[1];
        fix.Longitude = v[2];
        fix.Altitude = v[3];
        fix.AGL = v[4];
        fix.VertSpeed = v[5];
        fix.GndSpeed = v[6];
        fix.Heading = v[7];
        fix.FuelTotal = v[8];
        // v[9], the total flow, is not taken back: the engines' shares are unknown.
        fix.Pitch = v[10];
        fix.Bank = v[11];
        fix.SimZulu = v[12];
        fix.SimLocal = v[13];
        AddFix(fix);
    }
}

void TFlightTrack::LoadFromFile(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\": %2").arg(AFileName, file.errorString()));
    // Only after the file has opened, so that a failed open leaves the present track intact.
    Reset();
    LoadFromStream(file);
}
