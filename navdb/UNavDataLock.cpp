#include "navdb/UNavDataLock.h"

namespace {

std::shared_mutex& NavDataMutex()
{
    static std::shared_mutex mutex;
    return mutex;
}

} // namespace

TNavDataReadLock::TNavDataReadLock() : FLock(NavDataMutex()) {}

TNavDataWriteLock::TNavDataWriteLock() : FLock(NavDataMutex()) {}
