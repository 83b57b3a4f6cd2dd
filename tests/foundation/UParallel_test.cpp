/*
 * Checks RunParallel through counters that the jobs themselves update, so all of them are atomic.
 * The results are read after the call returns, which relies on it waiting for its jobs.
 */
#include "foundation/UParallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

TEST(RunParallel, RunsEveryJobOnceOnAtMostTheThreadsGiven)
{
    for (const int threads : {1, 3, 64})
    {
        std::vector<std::atomic<int>> runs(50);
        std::atomic<int> running{0}, most{0};
        RunParallel(50, threads, [&](int AIndex) {
            const int now = ++running;
            // Raises the maximum without a lock: a failed exchange reloads seen, and the loop ends
            // once the value is stored or another thread has recorded one as high.
            for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);)
            {
            }
            ++runs[std::size_t(AIndex)];
            --running;
        });
        for (const std::atomic<int>& run : runs)
            EXPECT_EQ(run.load(), 1) << threads;
        EXPECT_LE(most.load(), threads);
    }
    bool ran = false;
    RunParallel(0, 4, [&](int) { ran = true; });
    EXPECT_FALSE(ran);
}

TEST(RunParallel, RaisesTheLowestJobsFailureAfterAllRan)
{
    std::atomic<int> ran{0};
    try
    {
        RunParallel(20, 4, [&](int AIndex) {
            ++ran;
            // Job 7 may well throw before job 3 does, yet the exception that reaches the caller
            // must be that of job 3.
            if (AIndex == 7 || AIndex == 3 || AIndex == 15)
                throw std::runtime_error("job " + std::to_string(AIndex));
        });
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "job 3");
    }
    EXPECT_EQ(ran.load(), 20);
}
