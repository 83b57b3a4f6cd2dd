// The freeing at the end of the program: a thread that holds the database's
// reader lock keeps the database alive until it lets go.
#include "dialogs/MMain.h"
#include "app/UStartup.h"

#include "navdb/UNavData.h"
#include "navdb/UNavDataLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(FreeDataModules, WaitsForAReaderOfTheDatabase)
{
    NavData = new TNavData;
    Data = nullptr;
    std::atomic<bool> reading{false};
    bool stillThere = false;
    std::thread reader([&] {
        TNavDataReadLock lock;
        TNavData* seen = NavData;
        reading = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Freed meanwhile, this would read freed memory (and the pointer
        // would be gone).
        stillThere = NavData == seen && seen->FileName().isEmpty();
    });
    while (!reading)
        std::this_thread::yield();
    FreeDataModules();
    reader.join();
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(NavData, nullptr);
}
