/*
 * Orders labels by priority and keeps the anchors of a label in a 16-byte list, up to three
 * numbers inline and more in a heap block. The count alone tells the two forms apart, so the steps
 * that change the form must leave the block's address and the count in agreement. A list whose
 * count is set to 0 owns nothing, which is how a move hands its block over.
 */
#include "mapdata/UMapLayerRecords.h"

#include <cmath>
#include <cstring>

namespace {

// -1, 0 or 1 for two numbers in the given direction, a NaN after every number.
int CompareWithNaNLast(double A, double B, bool AAscending)
{
    const bool nanA = std::isnan(A), nanB = std::isnan(B);
    if (nanA || nanB)
        return nanA == nanB ? 0 : (nanA ? 1 : -1);
    if (A == B)
        return 0;
    // Descending, 5 against 3: 5 < 3 is false, which equals AAscending, so 5 goes first with -1.
    return (A < B) == AAscending ? -1 : 1;
}

} // namespace

int CompareLabelPriority(double ARank1, double AValue1, int AIndex1, double ARank2, double AValue2,
                         int AIndex2)
{
    if (const int byRank = CompareWithNaNLast(ARank1, ARank2, true))
        return byRank;
    if (const int byValue = CompareWithNaNLast(AValue1, AValue2, false))
        return byValue;
    return AIndex1 < AIndex2 ? -1 : (AIndex1 > AIndex2 ? 1 : 0);
}

// ---------------------------------------------------------------------------
// TLabelItems

static_assert(sizeof(int*) <= 2 * sizeof(qint32), "a block's address fits the inline room");
static_assert(sizeof(TLabelItems) == 16);

TLabelItems::TLabelItems(std::span<const int> AItems)
{
    const qint32 count = qint32(AItems.size());
    int* data = FInline;
    if (count > InlineCount)
    {
        data = new int[std::size_t(count)];
        SetHeap(data, count);
    }
    if (count > 0)
        std::memcpy(data, AItems.data(), std::size_t(count) * sizeof(int));
    FCount = count;
}

TLabelItems::TLabelItems(TLabelItems&& AOther) noexcept
{
    // The inline items or the block's capacity and address alike.
    std::memcpy(FInline, AOther.FInline, sizeof(FInline));
    FCount = AOther.FCount;
    // Without this the source's destructor would free the block that this list now owns.
    AOther.FCount = 0;
}

TLabelItems& TLabelItems::operator=(const TLabelItems& AOther)
{
    // The copy is complete before the old block goes, so a failed allocation leaves this list as
    // it was.
    if (this != &AOther)
        *this = TLabelItems(AOther);
    return *this;
}

TLabelItems& TLabelItems::operator=(TLabelItems&& AOther) noexcept
{
    if (this != &AOther)
    {
        Release();
        std::memcpy(FInline, AOther.FInline, sizeof(FInline));
        FCount = AOther.FCount;
        AOther.FCount = 0;
    }
    return *this;
}

int* TLabelItems::Heap() const
{
    int* data = nullptr;
    std::memcpy(&data, &FInline[1], sizeof(data));
    return data;
}

void TLabelItems::SetHeap(int* AData, qint32 ACapacity)
{
    FInline[0] = ACapacity;
    std::memcpy(&FInline[1], &AData, sizeof(AData));
}

void TLabelItems::Release() noexcept
{
    if (OnHeap())
        delete[] Heap();
    FCount = 0;
}

void TLabelItems::append(int AItem)
{
    const qint32 capacity = OnHeap() ? FInline[0] : InlineCount;
    if (FCount < capacity)
    {
        (OnHeap() ? Heap() : FInline)[FCount++] = AItem;
        return;
    }
    const qint32 count = FCount;
    int* grown = new int[std::size_t(capacity) * 2];
    // Must come before Release, which frees the old block. A fourth item moves three inline ones
    // into a block of 6, a seventh moves on to 12.
    std::memcpy(grown, begin(), std::size_t(count) * sizeof(int));
    grown[count] = AItem;
    Release();
    SetHeap(grown, capacity * 2);
    FCount = count + 1;
}
