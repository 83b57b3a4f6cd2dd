/*
 * Keeps the installed windows in one shared slot; the getter lends a raw pointer, valid only until
 * the next installation.
 */
#include "mapdata/UMapDataWindows.h"

namespace {

std::shared_ptr<IMapDataWindows>& InstalledWindows()
{
    static std::shared_ptr<IMapDataWindows> windows;
    return windows;
}

} // namespace

void SetMapDataWindows(std::shared_ptr<IMapDataWindows> AWindows)
{
    InstalledWindows() = std::move(AWindows);
}

IMapDataWindows* MapDataWindows()
{
    return InstalledWindows().get();
}
