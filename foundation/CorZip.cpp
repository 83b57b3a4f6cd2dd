/*
 * Hands out the libzip-based writer and reader as interface pointers.
 */
#include "foundation/CorZip.h"

#include "foundation/CorZipImpl.h"

IZipPtr NewZip()
{
    return std::make_shared<TCorZip>();
}

IUnzipPtr NewUnzip()
{
    return std::make_shared<TCorUnzip>();
}
