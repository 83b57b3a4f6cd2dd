/*
 * Ends an operation by throwing EAbort with its default message.
 */
#include "UExceptions.h"

void Abort()
{
    throw EAbort();
}
