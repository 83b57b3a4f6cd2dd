#pragma once
// How much more heap memory a piece of code had in use at its peak than at
// its start, from the sanitizer's allocator (the test build runs under
// AddressSanitizer). Tests of readers use it to show that a small crafted
// input cannot make them ask for gigabytes. Builds without the sanitizer
// cannot measure: the result is then -1.
#include <QtGlobal>
#include <atomic>
#include <cstddef>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
#define HALVEX_ALLOCATION_WATCH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVEX_ALLOCATION_WATCH 1
#endif
#endif

#ifdef HALVEX_ALLOCATION_WATCH
// The sanitizer runtime's allocator interface (not every compiler ships its header).
extern "C" {
std::size_t __sanitizer_get_current_allocated_bytes(void);
int __sanitizer_install_malloc_and_free_hooks(void (*AMallocHook)(const volatile void*, std::size_t),
                                              void (*AFreeHook)(const volatile void*));
}
#endif

namespace testsupport {

#ifdef HALVEX_ALLOCATION_WATCH
namespace detail {
inline std::atomic<bool> gWatchingAllocations{false};
inline std::atomic<std::size_t> gPeakAllocated{0};

inline void WatchAllocation(const volatile void*, std::size_t)
{
    if (!gWatchingAllocations.load(std::memory_order_relaxed))
        return;
    const std::size_t now = __sanitizer_get_current_allocated_bytes();
    std::size_t peak = gPeakAllocated.load(std::memory_order_relaxed);
    while (now > peak && !gPeakAllocated.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}
inline void IgnoreFree(const volatile void*) {}
} // namespace detail
#endif

inline qint64 PeakHeapGrowth(const std::function<void()>& AWork)
{
#ifdef HALVEX_ALLOCATION_WATCH
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(&detail::WatchAllocation, &detail::IgnoreFree) != 0;
    if (installed) {
        const std::size_t start = __sanitizer_get_current_allocated_bytes();
        detail::gPeakAllocated = start;
        detail::gWatchingAllocations = true;
        AWork();
        detail::gWatchingAllocations = false;
        return qint64(detail::gPeakAllocated.load()) - qint64(start);
    }
#endif
    AWork();
    return -1;
}

} // namespace testsupport
