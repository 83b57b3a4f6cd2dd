#pragma once
// Internal storage of the document model (used by CorDOM.cpp and
// CorDOMAttributes.cpp only).
//
// Children: one block per node, a count and a capacity followed by the
// INodePtr entries; the capacity starts at 1 and doubles.
//
// Attributes: one block per node, made with the first attribute:
//   Count, Capacity, Heads[20]   the bucket table: first slot of each bucket
//   Slots[Capacity]              in list order
//   Next[Capacity]               the next slot of the same bucket
// A bucket's chain keeps the order in which its attributes were filed.
// Indexes are 16-bit; a block of more than 65535 places has no chains and is
// searched from the front instead (same results: names are unique per node).
//
// A slot holds an interned name and the value, or, once someone has asked for
// the attribute's IAttribute handle, that attribute object (Name null).
//
// Both kinds of block come from the node memory of CorDOMArena. A parsed
// document's values share the document's text blocks (TTextBlocks).
#include "CorDOM.h"
#include "CorDOMArena.h"

#include <new>

constexpr int kAttrBuckets = TNode::AttrHashSize();
constexpr quint16 kNoSlot = 0xFFFF;
constexpr int kMaxHashedCapacity = 0xFFFF;

struct TAttrSlot
{
    const TAttrName* Name; // null: the slot holds an attribute object
    union {
        QString FValue;
        IAttributePtr FObject;
    };

    TAttrSlot(const TAttrName* AName, const QString& AValue) : Name(AName), FValue(AValue) {}
    TAttrSlot(const TAttrName* AName, QString&& AValue) : Name(AName), FValue(std::move(AValue)) {}
    explicit TAttrSlot(IAttributePtr AObject) : Name(nullptr), FObject(std::move(AObject)) {}
    TAttrSlot(TAttrSlot&& AOther) noexcept : Name(AOther.Name)
    {
        if (Name)
            new (&FValue) QString(std::move(AOther.FValue));
        else
            new (&FObject) IAttributePtr(std::move(AOther.FObject));
    }
    TAttrSlot(const TAttrSlot&) = delete;
    TAttrSlot& operator=(const TAttrSlot&) = delete;
    ~TAttrSlot()
    {
        if (Name)
            FValue.~QString();
        else
            FObject.~IAttributePtr();
    }

    const QString& Value() const { return FValue; }
    const IAttributePtr& Object() const { return FObject; }
    QString GetValue() const { return Name ? FValue : FObject->GetValue(); }
    QString GetName() const { return Name ? Name->Text : FObject->GetAttrName(); }
    void SetValue(const QString& AValue)
    {
        if (Name)
            FValue = AValue;
        else
            FObject->SetValue(AValue);
    }
    bool Matches(QStringView AName, quint32 AHash) const
    {
        if (Name)
            return Name->Hash == AHash && Name->Text == AName;
        return FObject->GetAttrName() == AName;
    }
    // Turns an inline slot into one holding AObject.
    void BecomeObject(IAttributePtr AObject)
    {
        if (Name)
            FValue.~QString();
        else
            FObject.~IAttributePtr();
        Name = nullptr;
        new (&FObject) IAttributePtr(std::move(AObject));
    }
};

struct TAttrBlock
{
    int Count;
    int Capacity;
    quint16 Heads[kAttrBuckets];

    TAttrSlot* Slots() { return reinterpret_cast<TAttrSlot*>(this + 1); }
    const TAttrSlot* Slots() const { return reinterpret_cast<const TAttrSlot*>(this + 1); }
    quint16* Next() { return reinterpret_cast<quint16*>(Slots() + Capacity); }
    const quint16* Next() const { return reinterpret_cast<const quint16*>(Slots() + Capacity); }
    bool Hashed() const { return Capacity <= kMaxHashedCapacity; }

    // An empty block of ACapacity places with empty buckets.
    static TAttrBlock* Allocate(int ACapacity);
    // Destroys the slots in use and frees the block (null does nothing).
    static void Free(TAttrBlock* ABlock);
};
static_assert(sizeof(TAttrBlock) % alignof(TAttrSlot) == 0);

struct TChildBlock
{
    int Count;
    int Capacity;

    INodePtr* Items() { return reinterpret_cast<INodePtr*>(this + 1); }
    const INodePtr* Items() const { return reinterpret_cast<const INodePtr*>(this + 1); }

    // Makes room for AMin children (allocating the first block), doubling
    // the capacity; AExact makes it AMin itself.
    static void Reserve(TChildBlock*& ABlock, int AMin, bool AExact = false);
    // Destroys the entries in use and frees the block (null does nothing).
    static void Free(TChildBlock* ABlock);
};
static_assert(sizeof(TChildBlock) % alignof(INodePtr) == 0);

namespace cordom_store {

// The lookup3 hash of a name's UTF-16 code units, initial value 0.
quint32 HashName(QStringView AName);

// The interned name record for AName, whose hash is AHash.
const TAttrName* InternName(QStringView AName, quint32 AHash);

[[noreturn]] void RaiseBadAttrName(QStringView AName);
[[noreturn]] void RaiseDuplicateAttr(QStringView AName);
[[noreturn]] void RaiseEmptyAttrName();

// A name parameter seen as UTF-16 without allocating for short Latin-1 or
// ASCII texts. With RequireName an empty name raises the assertion error
// (attribute lookups); the hash is then computed as well.
class TNameView
{
public:
    enum TMode { RequireName, AllowEmpty };
    explicit TNameView(QAnyStringView AName, TMode AMode = RequireName);
    TNameView(const TNameView&) = delete;
    TNameView& operator=(const TNameView&) = delete;

    QStringView View() const { return FView; }
    quint32 Hash() const { return FHash; }

private:
    static constexpr qsizetype kBufferSize = 64;
    char16_t FBuffer[kBufferSize];
    QString FHeap;
    QStringView FView;
    quint32 FHash = 0;
};

} // namespace cordom_store
