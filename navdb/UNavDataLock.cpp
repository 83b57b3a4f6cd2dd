/*
 * Both lock classes take one shared mutex, and a flag mirrors the writer's hold.
 */
#include "navdb/UNavDataLock.h"

#include <atomic>

namespace {

std::shared_mutex& NavDataMutex()
{
    static std::shared_mutex mutex;
    return mutex;
}

std::atomic<bool> WriterHolds{false};

} // namespace

TNavDataReadLock::TNavDataReadLock() : FLock(NavDataMutex()) {}

TNavDataWriteLock::TNavDataWriteLock() : FLock(NavDataMutex())
{
    WriterHolds = true;
}

TNavDataWriteLock::~TNavDataWriteLock()
{
    // Cleared before FLock unlocks, so it cannot overwrite the next writer's true.
    WriterHolds = false;
}

bool NavDataWriteLockHeld()
{
    return WriterHolds;
}
