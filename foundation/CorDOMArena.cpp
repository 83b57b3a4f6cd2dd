#include "CorDOMArena.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

// Under AddressSanitizer the parts of a slab not handed out are poisoned, so
// that a use after free or past a block's end is still caught.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ARENA_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ARENA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ARENA_POISON(p, n) ((void)(p), (void)(n))
#define ARENA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace cordom_arena {
namespace {

constexpr std::size_t kSlabSize = 64 * 1024;
constexpr std::size_t kLargest = kSlabSize / 16; // larger blocks come from the heap
constexpr std::size_t kSpareSlabs = 32;          // 2 MB kept for the next document

// While a slab is being cut its count holds kOpenUsers less the blocks freed
// so far: cutting a block then costs no atomic operation; closing the slab
// adds the blocks cut and drops kOpenUsers in one step.
constexpr std::size_t kOpenUsers = std::size_t(1) << 62;

struct alignas(16) TSlab
{
    std::atomic<std::size_t> Users;
};

// Before every block: its slab, or null for a heap block. Blocks are cut at
// 8-byte steps, the alignment of every node type: a node and its attributes
// cost 8 bytes of header each in a slab. Under AddressSanitizer the header
// also keeps the block's size, to poison the block when it is freed.
struct THeader
{
    TSlab* Slab;
#if defined(__SANITIZE_ADDRESS__)
    std::size_t Size = 0; // of the block after the header
#endif
};
constexpr std::size_t kAlign = 8;
static_assert(sizeof(THeader) % kAlign == 0 && sizeof(TSlab) % kAlign == 0);

struct TThreadState
{
    int Depth = 0;
    TSlab* Slab = nullptr;
    char* Next = nullptr;
    char* End = nullptr;
    std::size_t Cut = 0; // blocks cut from Slab
};
thread_local TThreadState tlsState;

// Spare slabs. Never destroyed: nodes may be freed by static destructors
// that run after this file's.
struct TSpares
{
    std::mutex Lock;
    std::vector<TSlab*> Slabs;
};
TSpares& Spares()
{
    static TSpares* const spares = new TSpares;
    return *spares;
}

// Hands back a slab whose last user is gone. Apart from the frequent paths
// of Allocate and Free, which stay small.
[[gnu::noinline]] void HandBackSlab(TSlab* ASlab) noexcept
{
    {
        TSpares& spares = Spares();
        const std::lock_guard<std::mutex> lock(spares.Lock);
        if (spares.Slabs.size() < kSpareSlabs) {
            spares.Slabs.push_back(ASlab);
            return;
        }
    }
    ASlab->~TSlab();
    ARENA_UNPOISON(ASlab, kSlabSize);
    std::free(ASlab);
}

// Drops ACount users of ASlab; the last one hands the slab back.
inline void ReleaseSlab(TSlab* ASlab, std::size_t ACount) noexcept
{
    if (ASlab->Users.fetch_sub(ACount, std::memory_order_acq_rel) == ACount)
        HandBackSlab(ASlab);
}

void CloseSlab(TThreadState& AState) noexcept
{
    if (!AState.Slab)
        return;
    TSlab* slab = AState.Slab;
    AState.Slab = nullptr;
    AState.Next = AState.End = nullptr;
    const std::size_t cut = AState.Cut;
    AState.Cut = 0;
    ReleaseSlab(slab, kOpenUsers - cut);
}

[[gnu::noinline]] void OpenSlab(TThreadState& AState)
{
    CloseSlab(AState);
    void* memory = nullptr;
    {
        TSpares& spares = Spares();
        const std::lock_guard<std::mutex> lock(spares.Lock);
        if (!spares.Slabs.empty()) {
            memory = spares.Slabs.back();
            spares.Slabs.pop_back();
            static_cast<TSlab*>(memory)->~TSlab();
        }
    }
    if (!memory)
        memory = std::malloc(kSlabSize);
    if (!memory)
        throw std::bad_alloc();
    ARENA_UNPOISON(memory, kSlabSize);
    auto* slab = new (memory) TSlab{kOpenUsers};
    ARENA_POISON(static_cast<char*>(memory) + sizeof(TSlab), kSlabSize - sizeof(TSlab));
    AState.Slab = slab;
    AState.Next = static_cast<char*>(memory) + sizeof(TSlab);
    AState.End = static_cast<char*>(memory) + kSlabSize;
}

[[gnu::noinline]] void* AllocateFromHeap(std::size_t ABody)
{
    void* memory = std::malloc(sizeof(THeader) + ABody);
    if (!memory)
        throw std::bad_alloc();
    auto* header = new (memory) THeader{nullptr};
#if defined(__SANITIZE_ADDRESS__)
    header->Size = ABody;
#endif
    return header + 1;
}

// Cuts a block of ABody bytes after its header from the open slab, which has
// room for it.
inline void* CutBlock(TThreadState& AState, std::size_t ABody)
{
    const std::size_t size = sizeof(THeader) + ABody;
    ARENA_UNPOISON(AState.Next, size);
    auto* header = new (AState.Next) THeader{AState.Slab};
#if defined(__SANITIZE_ADDRESS__)
    header->Size = ABody;
#endif
    AState.Next += size;
    ++AState.Cut;
    return header + 1;
}

[[gnu::noinline]] void* CutFromNewSlab(TThreadState& AState, std::size_t ABody)
{
    OpenSlab(AState);
    return CutBlock(AState, ABody);
}

} // namespace

void* Allocate(std::size_t ASize)
{
    const std::size_t body = (ASize + kAlign - 1) & ~(kAlign - 1);
    const std::size_t size = sizeof(THeader) + body;
    TThreadState& state = tlsState;
    if (state.Depth == 0 || size > kLargest)
        return AllocateFromHeap(body);
    if (std::size_t(state.End - state.Next) < size)
        return CutFromNewSlab(state, body);
    return CutBlock(state, body);
}

void Free(void* ABlock) noexcept
{
    if (!ABlock)
        return;
    THeader* header = static_cast<THeader*>(ABlock) - 1;
    if (TSlab* slab = header->Slab) {
#if defined(__SANITIZE_ADDRESS__)
        ARENA_POISON(header, sizeof(THeader) + header->Size);
#endif
        ReleaseSlab(slab, 1);
    } else {
        std::free(header);
    }
}

// ---- TTextBlocks ----

namespace {

using TTextData = QTypedArrayData<char16_t>;

// Characters of a block: with Qt's header a block stays under the size from
// which glibc maps memory of its own (128 KB) for every allocation.
constexpr qsizetype kBlockChars = 32 * 1024 - 64;
// While a block is being written its count holds kOpenRef less the values
// freed so far, so that handing out a value costs no atomic operation; the
// destructor adds the values handed out and drops kOpenRef in one step.
constexpr int kOpenRef = 1 << 30;

} // namespace

TTextBlocks::TSpan TTextBlocks::Write(QStringView AText)
{
    if (AText.isNull())
        return {};
    char16_t* out = Reserve(AText.size());
    if (!AText.isEmpty())
        std::memcpy(out, AText.utf16(), std::size_t(AText.size()) * sizeof(char16_t));
    return Commit(AText.size());
}

void TTextBlocks::OpenBlock(qsizetype AChars)
{
    const qsizetype want = std::max(AChars + 1, std::min(kBlockChars, FLimit + 1 - FWritten));
    FBlocks.reserve(FBlocks.size() + 1);
    auto [data, chars] = TTextData::allocate(want);
    if (!data)
        throw std::bad_alloc();
    data->ref_.storeRelaxed(kOpenRef);
    FBlocks.push_back({data, 0});
    FNext = chars;
    FEnd = chars + want;
}

TTextBlocks::~TTextBlocks()
{
    for (const TBlock& block : FBlocks) {
        const int delta = block.Handed - kOpenRef;
        if (block.Data->ref_.fetchAndAddOrdered(delta) + delta == 0)
            TTextData::deallocate(block.Data);
    }
}

TParseScope::TParseScope()
{
    ++tlsState.Depth;
}

TParseScope::~TParseScope()
{
    if (--tlsState.Depth == 0)
        CloseSlab(tlsState);
}

} // namespace cordom_arena
