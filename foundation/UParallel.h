#pragma once
// Running independent jobs on a few threads at once.
#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <future>
#include <vector>

// Runs AJob(0) .. AJob(ACount - 1), on this thread and at most AThreads - 1
// others, and returns once all have ended. Each thread takes the next job
// not yet taken, so that a few long jobs do not wait behind each other. A
// few threads rather than one a job: each thread that allocates gets a heap
// arena of its own, whose memory stays with the process. The exception of
// the lowest job that raised one is raised again (as when the jobs run one
// after the other); the other jobs still run.
inline void RunParallel(int ACount, int AThreads, const std::function<void(int)>& AJob)
{
    if (ACount <= 0)
        return;
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(ACount));
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next++; i < ACount; i = next++)
        {
            try
            {
                AJob(i);
            }
            catch (...)
            {
                errors[std::size_t(i)] = std::current_exception();
            }
        }
    };
    std::vector<std::future<void>> helpers;
    const int threads = std::clamp(AThreads, 1, ACount);
    for (int t = 1; t < threads; ++t)
        helpers.push_back(std::async(std::launch::async, work));
    work();
    for (std::future<void>& helper : helpers)
        helper.get();
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
}
