/*
 * Converts between calendar fields, QDateTime and day-number values. The encoders check ranges and
 * report failure through their result, and DateTimeFromQDateTime builds on them.
 * QDateTimeFromDateTime takes the value apart again.
 */
#include "UDateTime.h"

#include <cmath>

namespace {

constexpr double kMSecPerDay = 86400000.0;

} // namespace

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Value)
{
    if (Year < 1 || Year > 9999)
        return false;
    const QDate date(Year, Month, Day);
    if (!date.isValid())
        return false;
    // 1900-01-01 is Julian day 2415021 and gives 2; days before the epoch come out negative.
    Value = double(date.toJulianDay() - kDateTimeEpochJulianDay);
    return true;
}

bool TryEncodeTime(int Hour, int Minute, int Second, int MSec, TDateTime& Value)
{
    if (Hour < 0 || Hour >= 24 || Minute < 0 || Minute >= 60 || Second < 0 || Second >= 60 || MSec < 0 ||
        MSec >= 1000)
        return false;
    Value = ((qint64(Hour) * 60 + Minute) * 60 + Second) * 1000.0 + MSec;
    Value /= kMSecPerDay;
    return true;
}

bool TryEncodeDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second, int MSec,
                       TDateTime& Value)
{
    // Collected in locals, so Value keeps its old content when either part fails.
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(Year, Month, Day, date) || !TryEncodeTime(Hour, Minute, Second, MSec, time))
        return false;
    // Before the epoch the time of day counts away from zero, like the day.
    Value = date < 0 ? date - time : date + time;
    return true;
}

TDateTime DateTimeFromQDateTime(const QDateTime& Value)
{
    // The 0 returned here equals midnight of the epoch day, so a caller cannot tell the two apart.
    if (!Value.isValid())
        return 0;
    const QDate d = Value.date();
    const QTime t = Value.time();
    TDateTime result = 0;
    if (!TryEncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec(), result))
        return 0;
    return result;
}

QDateTime QDateTimeFromDateTime(TDateTime Value, Qt::TimeSpec Spec)
{
    // Converting NaN or infinity to an integer below would be undefined.
    if (!std::isfinite(Value))
        return QDateTime();
    // Truncates towards zero: -1.25 splits into day -1 and 0.25 of a day, 21600000 ms or 06:00.
    const double whole = std::trunc(Value);
    qint64 msOfDay = qint64(std::llround(std::fabs(Value - whole) * kMSecPerDay));
    qint64 day = qint64(whole);
    if (msOfDay >= qint64(kMSecPerDay)) {
        // Rounding reached the next midnight.
        msOfDay = 0;
        day += Value < 0 ? -1 : 1;
    }
    const QDate date = QDate::fromJulianDay(day + kDateTimeEpochJulianDay);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(msOfDay));
    return QDateTime(date, time, Spec);
}
