#pragma once
// Internal storage of the document model (used by CorDOM.cpp and
// CorDOMAttributes.cpp only).
//
// Children: one block per node, a count and a capacity followed by the
// INodePtr entries; the capacity starts at 1 and doubles.
//
// Attributes: one block per node, made with the first attribute and sized to
// what the node holds:
//   Count, Capacity
//   Slots[Capacity]              in list order
// A block of up to kLinearAttrs places (nearly every record) is searched from
// the front, comparing the interned names' hashes first. A larger one adds a
// bucket table behind the slots:
//   Heads[20]                    the first slot of each bucket
//   Next[Capacity]               the next slot of the same bucket
// A bucket's chain keeps the order in which its attributes were filed.
// Indexes are 16-bit; a block of more than 65535 places has no chains and is
// searched from the front as well (same results: names are unique per node).
//
// A slot holds an interned name and the value, or, once someone has asked for
// the attribute's IAttribute handle, that attribute object (Name null) with
// the name it was filed under.
//
// Both kinds of block come from the node memory of CorDOMArena. A parsed
// document's values share the document's text blocks (TTextBlocks).
#include "CorDOM.h"
#include "CorDOMArena.h"

#include <new>

constexpr int kAttrBuckets = TNode::AttrHashSize();
constexpr quint16 kNoSlot = 0xFFFF;
constexpr int kMaxHashedCapacity = 0xFFFF;
// Blocks of at most this many places have no bucket table.
constexpr int kLinearAttrs = 16;

// A slot keeps its value in 24 bytes with the name: the value's character
// data (the QString's shared block, or for raw data the characters
// themselves) and the characters' place in it, taken over from the QString
// and given back as one (QString copies share the block as before).
struct TAttrSlot
{
    // An attribute object and the name it was filed under: renamed directly
    // (IAttribute::SetAttrName) it is not found by name until renamed back
    // or renamed within the node. Kept in a node block of its own: handles
    // are asked for rarely.
    struct TObjectPart
    {
        IAttributePtr Object;
        const TAttrName* Filed;
    };
    using TData = QTypedArrayData<char16_t>;
    static constexpr quint32 kRaw = 0xFFFFFFFF; // Offset of raw data (no block)

    const TAttrName* Name; // null: the slot holds an attribute object (Place)
    void* Place;           // the value's block, raw characters, or the TObjectPart
    quint32 Offset;        // bytes from the block to the characters, or kRaw
    quint32 Size;          // characters

    TAttrSlot(const TAttrName* AName, const QString& AValue) : Name(AName) { Adopt(QString(AValue)); }
    TAttrSlot(const TAttrName* AName, QString&& AValue) : Name(AName) { Adopt(std::move(AValue)); }
    TAttrSlot(const TAttrName* AName, const cordom_arena::TSharedChars& AValue) : Name(AName) { AdoptShared(AValue); }
    TAttrSlot(IAttributePtr AObject, const TAttrName* AFiled) : Name(nullptr), Offset(kRaw), Size(0)
    {
        Place = NewObjectPart(std::move(AObject), AFiled);
    }
    TAttrSlot(TAttrSlot&& AOther) noexcept
        : Name(AOther.Name), Place(AOther.Place), Offset(AOther.Offset), Size(AOther.Size)
    {
        AOther.Name = nullptr;
        AOther.Place = nullptr;
    }
    TAttrSlot(const TAttrSlot&) = delete;
    TAttrSlot& operator=(const TAttrSlot&) = delete;
    ~TAttrSlot() { Release(); }

    QString Value() const
    {
        TData* data = Offset == kRaw ? nullptr : static_cast<TData*>(Place);
        if (data)
            data->ref();
        return QString(QString::DataPointer(data, const_cast<char16_t*>(Chars()), Size));
    }
    QStringView ValueView() const { return QStringView(Chars(), qsizetype(Size)); }
    const IAttributePtr& Object() const { return Part()->Object; }
    // The name the slot is filed under.
    const TAttrName* FiledName() const { return Name ? Name : Part()->Filed; }
    QString GetValue() const { return Name ? Value() : Object()->GetValue(); }
    QString GetName() const { return Name ? Name->Text : Object()->GetAttrName(); }
    void SetValue(const QString& AValue)
    {
        if (!Name) {
            Object()->SetValue(AValue);
            return;
        }
        QString value(AValue);
        ReleaseValue();
        Adopt(std::move(value));
    }
    // A lookup by name: the name filed under, and an object's present name.
    bool Matches(QStringView AName, quint32 AHash) const
    {
        const TAttrName* filed = FiledName();
        return filed->Hash == AHash && filed->Text == AName && (Name || Object()->GetAttrName() == AName);
    }
    // Turns an inline slot into one holding AObject, filed under the same name.
    void BecomeObject(IAttributePtr AObject)
    {
        const TAttrName* filed = FiledName();
        void* part = NewObjectPart(std::move(AObject), filed);
        Release();
        Name = nullptr;
        Place = part;
        Offset = kRaw;
        Size = 0;
    }

private:
    const char16_t* Chars() const
    {
        return Offset == kRaw ? static_cast<const char16_t*>(Place)
                              : reinterpret_cast<const char16_t*>(static_cast<const char*>(Place) + Offset);
    }
    TObjectPart* Part() const { return static_cast<TObjectPart*>(Place); }
    static void* NewObjectPart(IAttributePtr AObject, const TAttrName* AFiled)
    {
        return new (cordom_arena::Allocate(sizeof(TObjectPart))) TObjectPart{std::move(AObject), AFiled};
    }
    // Takes over the value's characters and its reference to their block.
    void Adopt(QString&& AValue);
    // The same for characters whose block counts the slot as a user already.
    void AdoptShared(const cordom_arena::TSharedChars& AValue);
    void ReleaseValue() noexcept
    {
        if (Offset != kRaw && Place) { // the reference goes back through a QString
            const QString dropped{QString::DataPointer{static_cast<TData*>(Place), const_cast<char16_t*>(Chars()), Size}};
        }
        Place = nullptr;
        Offset = kRaw;
        Size = 0;
    }
    void Release() noexcept
    {
        if (Name) {
            ReleaseValue();
        } else if (Place) {
            Part()->~TObjectPart();
            cordom_arena::Free(Place);
            Place = nullptr;
        }
    }
};
static_assert(sizeof(TAttrSlot) == 24);

struct TAttrBlock
{
    int Count;
    int Capacity;

    TAttrSlot* Slots() { return reinterpret_cast<TAttrSlot*>(this + 1); }
    const TAttrSlot* Slots() const { return reinterpret_cast<const TAttrSlot*>(this + 1); }
    static bool HashedCapacity(int ACapacity) { return ACapacity > kLinearAttrs && ACapacity <= kMaxHashedCapacity; }
    bool Hashed() const { return HashedCapacity(Capacity); }
    // The bucket table of a hashed block.
    quint16* Heads() { return reinterpret_cast<quint16*>(Slots() + Capacity); }
    const quint16* Heads() const { return reinterpret_cast<const quint16*>(Slots() + Capacity); }
    quint16* Next() { return Heads() + kAttrBuckets; }
    const quint16* Next() const { return Heads() + kAttrBuckets; }

    // An empty block of ACapacity places (with empty buckets when hashed).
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
