#pragma once
// The two integer roundings the program relies on.
//
// MulDiv scales pixel sizes (a 96-PPI size to the screen's density, a font
// height) and rounds halves away from zero, as the platform routine of that
// name does. RoundHalfEven rounds halves to the even neighbour, the rule of
// the map-data formats and of the image resampling.
#include <QtGlobal>

#include <cmath>
#include <cstdlib>
#include <limits>

// ANumber x ANumerator / ADenominator with a 64-bit intermediate product,
// rounded to the nearest integer, halves away from zero. -1 when ADenominator
// is 0 or the result does not fit in 32 bits.
constexpr int MulDiv(int ANumber, int ANumerator, int ADenominator)
{
    if (ADenominator == 0)
        return -1;
    const qint64 product = qint64(ANumber) * ANumerator;
    qint64 quotient = product / ADenominator;
    const qint64 remainder = product % ADenominator;
    const qint64 twiceRemainder = remainder < 0 ? -2 * remainder : 2 * remainder;
    const qint64 absDenominator = ADenominator < 0 ? -qint64(ADenominator) : qint64(ADenominator);
    if (twiceRemainder >= absDenominator)
        quotient += ((product < 0) == (ADenominator < 0)) ? 1 : -1;
    if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min())
        return -1;
    return int(quotient);
}

// The nearest integer, halves to the even one (the default rounding mode,
// which the program never changes).
inline double RoundHalfEven(double AValue)
{
    return std::nearbyint(AValue);
}
