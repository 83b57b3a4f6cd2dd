#pragma once
// The reader/writer lock of the navigation database (NavData) and the FIR
// list (FIRList).
//
// Both live on the main thread, which alone changes them. Other threads
// read them too: the download threads of the online networks look airports
// and FIRs up while they parse a snapshot. Such a reader holds a
// TNavDataReadLock for the span of its look-ups (and takes the global
// pointers only while it holds it); whatever replaces, rebuilds or frees
// records or the objects behind NavData and FIRList (a database opened, an
// import, an airport added, the database or the FIR list freed) holds a
// TNavDataWriteLock while it does so. Main-thread readers need no lock: the
// writers run on the main thread.
//
// The lock is not recursive: a thread that holds the writer lock must not
// parse network data, and neither lock is held across waiting for another
// thread.
#include <mutex>
#include <shared_mutex>

class TNavDataReadLock
{
public:
    TNavDataReadLock();
    TNavDataReadLock(const TNavDataReadLock&) = delete;
    TNavDataReadLock& operator=(const TNavDataReadLock&) = delete;

private:
    std::shared_lock<std::shared_mutex> FLock;
};

class TNavDataWriteLock
{
public:
    TNavDataWriteLock();
    ~TNavDataWriteLock();
    TNavDataWriteLock(const TNavDataWriteLock&) = delete;
    TNavDataWriteLock& operator=(const TNavDataWriteLock&) = delete;

private:
    std::unique_lock<std::shared_mutex> FLock;
};

// True while some thread holds the writer lock. For the checks of the tests
// that nothing waits for other work (a box, the event loop) inside it.
bool NavDataWriteLockHeld();
