#pragma once
// Memory for the nodes of a document being parsed.
//
// A parser makes tens of thousands of small nodes and child lists at once, and
// the document is usually dropped as a whole. From the general heap that costs
// most on the way out: freeing neighbours one by one coalesces them and makes
// the allocator sweep its small-block bins again and again. While a
// TParseScope lives on a thread, node memory comes from 64 KB slabs instead,
// cut off one after the other; a slab counts its live blocks and goes back
// (to a small cache of spare slabs, else to the heap) when its last one is
// freed. Nodes stay independent: any node may outlive its document, move to
// another or be freed on another thread; a kept node keeps only its slab.
// Outside a scope blocks come from the heap.
#include <cstddef>

namespace cordom_arena {

// ASize bytes, aligned for any node type. Never null (throws std::bad_alloc).
void* Allocate(std::size_t ASize);
// Frees a block of Allocate (null does nothing); safe on any thread.
void Free(void* ABlock) noexcept;

// Node memory of this thread comes from slabs while one lives (scopes nest).
class TParseScope
{
public:
    TParseScope();
    ~TParseScope();
    TParseScope(const TParseScope&) = delete;
    TParseScope& operator=(const TParseScope&) = delete;
};

// For std::allocate_shared: the node and its control block in one block.
template <class T>
struct TAllocator
{
    using value_type = T;
    TAllocator() = default;
    template <class U>
    TAllocator(const TAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t ACount) { return static_cast<T*>(Allocate(ACount * sizeof(T))); }
    void deallocate(T* ABlock, std::size_t) noexcept { Free(ABlock); }
    template <class U>
    bool operator==(const TAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace cordom_arena
