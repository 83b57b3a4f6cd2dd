#include "mapdata/UMapLayerRecords.h"

#include <cmath>

namespace {

// -1, 0 or 1 for two numbers in the given direction, a NaN after every number.
int CompareWithNaNLast(double A, double B, bool AAscending)
{
    const bool nanA = std::isnan(A), nanB = std::isnan(B);
    if (nanA || nanB)
        return nanA == nanB ? 0 : (nanA ? 1 : -1);
    if (A == B)
        return 0;
    return (A < B) == AAscending ? -1 : 1;
}

} // namespace

int CompareLabelPriority(double ARank1, double AValue1, int AIndex1, double ARank2, double AValue2,
                         int AIndex2)
{
    if (const int byRank = CompareWithNaNLast(ARank1, ARank2, true))
        return byRank;
    if (const int byValue = CompareWithNaNLast(AValue1, AValue2, false))
        return byValue;
    return AIndex1 < AIndex2 ? -1 : (AIndex1 > AIndex2 ? 1 : 0);
}
