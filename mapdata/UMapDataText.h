#pragma once
// Small text and number rules of the map-data formats: trimming of control
// characters and blanks (ASCII-only case folding is in UStrUtils), and
// degrees in the formats' fixed-point units (the rounding is URounding's).
#include "foundation/URounding.h"
#include "foundation/UStrUtils.h"

#include <QString>
#include <QStringView>

#include <cmath>
#include <limits>

// AText without the characters of code 32 or below at both ends, as a view
// into it (TrimmedText of UStrUtils makes the copy).
inline QStringView MapTrimView(QStringView AText)
{
    qsizetype start = 0;
    qsizetype end = AText.size();
    while (start < end && AText[start].unicode() <= 32)
        ++start;
    while (end > start && AText[end - 1].unicode() <= 32)
        --end;
    return AText.mid(start, end - start);
}

// Degrees in 1e-7 degree units, to the nearest, halves to the even one; values
// beyond the 32-bit range saturate and NaN gives 0, so that no conversion is
// undefined.
inline qint32 DegreesToE7(double ADegrees)
{
    const double value = RoundHalfEven(ADegrees * 10000000.0);
    if (!(value == value))
        return 0;
    if (value >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (value <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(value);
}
