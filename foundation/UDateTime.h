#pragma once
// TDateTime: a date and time as a number of days since 1899-12-30 00:00, the
// fraction being the time of day. The value carries no time zone; whoever makes
// one knows whether it holds local time or UTC.
//
// For values before 1899-12-30 the whole part is still the day and the
// magnitude of the fraction the time of day (-1.25 is 1899-12-29 06:00), as
// the files written by earlier versions expect.
#include <QDateTime>

using TDateTime = double;

// The day of 1899-12-30 counted from the start of the Julian day numbers.
inline constexpr qint64 kDateTimeEpochJulianDay = 2415019;

// A date, or false when the year is outside 1..9999 or the day does not exist.
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Value);
// A time of day, or false unless 0 <= Hour < 24, Minute and Second < 60, MSec < 1000.
bool TryEncodeTime(int Hour, int Minute, int Second, int MSec, TDateTime& Value);
// Both together; false when either part is invalid.
bool TryEncodeDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second, int MSec,
                       TDateTime& Value);

// The wall-clock fields of a QDateTime as a TDateTime (a UTC QDateTime gives
// UTC, a local one local time). An invalid QDateTime gives 0.
TDateTime DateTimeFromQDateTime(const QDateTime& Value);
// The TDateTime's fields as a QDateTime of the given zone spec, to the millisecond.
QDateTime QDateTimeFromDateTime(TDateTime Value, Qt::TimeSpec Spec = Qt::LocalTime);
