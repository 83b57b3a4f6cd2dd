/*
 * Holds the write lock while a second thread requests a read lock, using two atomics to see how
 * far that thread got.
 */
#include "navdb/UNavDataLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

// A writer keeps readers out until it is done.
TEST(NavDataLock, WriterExcludesReaders)
{
    std::atomic<int> stage{0};
    std::atomic<bool> readerInside{false};
    std::thread reader;
    {
        TNavDataWriteLock writing;
        reader = std::thread([&] {
            stage = 1;
            TNavDataReadLock reading;
            readerInside = true;
        });
        // Otherwise the check below could pass merely because the reader had not started.
        while (stage.load() == 0)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(readerInside.load());
    }
    // Joining inside the writer's scope would deadlock.
    reader.join();
    EXPECT_TRUE(readerInside.load());
}
