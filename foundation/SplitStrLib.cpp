/*
 * Forwards to SplitStrSet unchanged, so both cut text alike.
 */
#include "SplitStrLib.h"

TStrArray SplitAtAny(QStringView Text, const TCharSet& Separators)
{
    return SplitStrSet(Text, Separators);
}
