#pragma once
// The figures a benchmark reports of its repeated timings.
#include <algorithm>
#include <cstddef>
#include <ctime>
#include <vector>

// The value at AFraction of the way through the sorted values (0.5: the
// middle one, of an even count the upper of the two middle ones; 0.95: the
// 95th percentile); 0 when there are none. Benchmarks that report the middle
// value as it was measured, never a mean of two, take Percentile(..., 0.5).
template <typename T>
double Percentile(std::vector<T> AValues, double AFraction)
{
    if (AValues.empty())
        return 0;
    std::sort(AValues.begin(), AValues.end());
    const std::size_t at = std::min(AValues.size() - 1, std::size_t(AFraction * double(AValues.size())));
    return double(AValues[at]);
}

// The middle value; of an even count the mean of the two middle ones; 0 when
// there are none.
template <typename T>
double Median(std::vector<T> AValues)
{
    if (AValues.empty())
        return 0;
    std::sort(AValues.begin(), AValues.end());
    const std::size_t n = AValues.size();
    return n % 2 ? double(AValues[n / 2]) : (double(AValues[n / 2 - 1]) + double(AValues[n / 2])) / 2.0;
}

// The processor time of all the process's threads so far, in milliseconds
// (with llvmpipe, its rasterizer threads' too): a busy machine disturbs it
// less than the time on the clock.
inline double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
