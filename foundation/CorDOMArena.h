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
//
// The texts of a document (attribute values, texts) are written one after
// the other into shared text blocks of TTextBlocks, each value a QString
// looking into its block; the block goes with its last value.
#include <QString>
#include <cstddef>
#include <vector>

namespace cordom_arena {

// ASize bytes, aligned to 8 bytes (what every node type needs). Never null
// (throws std::bad_alloc).
void* Allocate(std::size_t ASize);
inline constexpr std::size_t BlockAlignment = 8;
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
    static_assert(alignof(T) <= BlockAlignment, "node types are aligned to 8 bytes at most");
    T* allocate(std::size_t ACount) { return static_cast<T*>(Allocate(ACount * sizeof(T))); }
    void deallocate(T* ABlock, std::size_t) noexcept { Free(ABlock); }
    template <class U>
    bool operator==(const TAllocator<U>&) const noexcept
    {
        return true;
    }
};

// A text in a block of TTextBlocks as a store keeps it without a QString:
// the block (this text counted as one of its users) and the characters in
// it; Data null for a null text.
struct TSharedChars
{
    QTypedArrayData<char16_t>* Data;
    const char16_t* Chars;
    int Length;
};

// The text blocks of one document being parsed. Each value handed out is a
// QString of its own that shares its block with the document's other values:
// a value kept after its node is gone keeps its block alive (64 KB, or the
// value's own size for a longer value),
// and changing a value copies it first (the block has other users), so the
// values behave as separate texts. Values may be freed on any thread.
class TTextBlocks
{
public:
    // At most ALimit characters in all will be written (the size of the
    // input): the blocks are made no larger than that.
    explicit TTextBlocks(qsizetype ALimit) : FLimit(ALimit) {}
    // Hands every block over to the values made from it.
    ~TTextBlocks();
    TTextBlocks(const TTextBlocks&) = delete;
    TTextBlocks& operator=(const TTextBlocks&) = delete;

    // A place in a block, written but not yet handed out (16 bytes: it goes
    // back in registers).
    struct TSpan
    {
        const char16_t* Chars = nullptr;
        int Length = 0;
        int Block = -1; // -1: a null text
    };

    // Room for AChars characters; write them there, then Commit(AChars).
    // Valid until the next Reserve.
    char16_t* Reserve(qsizetype AChars)
    {
        if (FEnd - FNext <= AChars)
            OpenBlock(AChars);
        return FNext;
    }
    // Ends the characters written at the reserved place with a NUL, as every
    // QString is, and moves on.
    TSpan Commit(qsizetype AChars)
    {
        const TSpan span{FNext, int(AChars), int(FBlocks.size()) - 1};
        FNext[AChars] = 0;
        FNext += AChars + 1;
        FWritten += AChars + 1;
        return span;
    }
    TSpan Write(QStringView AText);
    // The characters of a span with their block (each call one more user of
    // the block).
    TSharedChars Share(const TSpan& ASpan)
    {
        if (ASpan.Block < 0)
            return {nullptr, nullptr, 0};
        TBlock& block = FBlocks[std::size_t(ASpan.Block)];
        ++block.Handed;
        return {block.Data, ASpan.Chars, ASpan.Length};
    }
    // The QString of a span (each call one more user of its block).
    QString Text(const TSpan& ASpan)
    {
        const TSharedChars chars = Share(ASpan);
        if (!chars.Data)
            return QString();
        return QString(QString::DataPointer(chars.Data, const_cast<char16_t*>(chars.Chars), chars.Length));
    }

private:
    struct TBlock
    {
        QTypedArrayData<char16_t>* Data;
        int Handed;
    };
    void OpenBlock(qsizetype AChars);

    std::vector<TBlock> FBlocks;
    char16_t* FNext = nullptr;
    char16_t* FEnd = nullptr;
    qsizetype FLimit;
    qsizetype FWritten = 0;
};

} // namespace cordom_arena
