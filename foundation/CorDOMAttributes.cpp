// The attribute store of TNode and the storage blocks of CorDOMStore.h.
#include "CorDOM.h"
#include "CorDOMStore.h"
#include "CorXMLUtils.h"
#include "UFormat.h"
#include "UStrUtils.h"

#include <climits>
#include <memory>
#include <new>
#include <cstring>
#include <mutex>
#include <type_traits>
#include <unordered_map>

using namespace cordom_store;

// ---- names ----

namespace cordom_store {

// Hashes the bytes of the UTF-16 text, hence the size times two. Equal names give equal hashes,
// and each search, chain and cache entry below relies on that.
quint32 HashName(QStringView AName)
{
    return HashLittle(AName.utf16(), std::size_t(AName.size()) * 2, 0);
}

namespace {

// Every distinct attribute name of the process, kept for its whole life (nodes
// may outlive any static destructor). Each thread keeps a small direct-mapped
// cache in front of it, so the lock is taken only for names not seen lately.
struct TNameTable
{
    // Guards Names. The records themselves are read without it.
    std::mutex Lock;
    // A multimap because two different names may share one 32-bit hash; InternName compares the
    // texts within the range.
    std::unordered_multimap<quint32, const TAttrName*> Names;
};

TNameTable& NameTable()
{
    static TNameTable* table = new TNameTable;
    return *table;
}

// Indexed by the low eight bits of the hash: 0x1234 goes to entry 0x34. An entry can't go stale,
// as records are neither changed nor deleted once made.
thread_local const TAttrName* tlsNameCache[256] = {};

} // namespace

// Gives the one record of a name, adding it at the first meeting. AHash must be HashName(AName):
// under another hash the same name would get a second record, which lookups with the right hash
// would miss.
const TAttrName* InternName(QStringView AName, quint32 AHash)
{
    // A reference to the cache entry, so both assignments in the returns below refill it. Names
    // with the same low byte displace each other here and are then found in the table again.
    const TAttrName*& cached = tlsNameCache[AHash & 255];
    // The entry only shares the low byte of the hash so far; the full hash rejects most other
    // names cheaply and the text decides.
    if (cached && cached->Hash == AHash && cached->Text == AName)
        return cached;
    TNameTable& table = NameTable();
    // Held over both the search and the insertion, or two threads meeting a new name together
    // would each add a record.
    std::lock_guard<std::mutex> lock(table.Lock);
    const auto range = table.Names.equal_range(AHash);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->Text == AName)
            return cached = it->second;
    // The record owns a copy of the text, since AName may look into a short-lived buffer. Whether
    // the name is valid is worked out once and kept, so invalid names get a record too;
    // SetAttrFast refuses them when adding.
    const TAttrName* record = new TAttrName{AName.toString(), AHash, IsValidXMLName(AName)};
    table.Names.emplace(AHash, record);
    return cached = record;
}

void RaiseBadAttrName(QStringView AName)
{
    throw Exception(Format(u"The attribute name is invalid: \"%s\"", {AName}));
}

void RaiseDuplicateAttr(QStringView AName)
{
    throw Exception(Format(u"Attribute already exists \"%s\"", {AName}));
}

void RaiseEmptyAttrName()
{
    throw EAssertionFailed(QStringLiteral("Assertion failure: an attribute was looked up by an empty name"));
}

// Brings any kind of string to a UTF-16 view. UTF-16 input is not copied, so the caller's text
// must outlive this object; other input is widened into FBuffer or, failing that, converted into
// FHeap, and then the view lasts as long as this object.
TNameView::TNameView(QAnyStringView AName, TMode AMode)
{
    AName.visit([this](auto AView) {
        using V = std::decay_t<decltype(AView)>;
        if constexpr (std::is_same_v<V, QStringView>) {
            FView = AView;
        } else {
            constexpr bool latin1 = std::is_same_v<V, QLatin1StringView>;
            const auto* bytes = reinterpret_cast<const unsigned char*>(AView.data());
            const qsizetype n = AView.size();
            // A longer text skips the loop and is converted by Qt.
            bool widened = n <= kBufferSize;
            for (qsizetype i = 0; widened && i < n; ++i) {
                if (!latin1 && bytes[i] >= 0x80) // UTF-8 beyond ASCII: let Qt decode it
                    widened = false;
                // One byte becomes one UTF-16 unit, which holds for Latin-1 and for ASCII. Byte
                // 0xE9 is a whole character in Latin-1 but only the start of a sequence in UTF-8,
                // so there it ends the loop.
                FBuffer[i] = bytes[i];
            }
            if (widened) {
                FView = QStringView(FBuffer, n);
            } else {
                FHeap = AView.toString();
                FView = FHeap;
            }
        }
    });
    // The hash is set only in this mode. With AllowEmpty the caller computes it when needed, as
    // Rename does for the new name.
    if (AMode == RequireName) {
        if (FView.isEmpty())
            RaiseEmptyAttrName();
        FHash = HashName(FView);
    }
}

} // namespace cordom_store

// ---- slots ----

void TAttrSlot::AdoptShared(const cordom_arena::TSharedChars& AValue)
{
    // The slot keeps the block's address and a byte offset instead of a second pointer: characters
    // 600 bytes past the start of Data give Offset 600.
    const char* chars = reinterpret_cast<const char*>(AValue.Chars);
    const char* data = reinterpret_cast<const char*>(AValue.Data);
    if (!data || chars < data || chars - data >= qptrdiff(kRaw)) {
        // A null text, or one far from its block's start: as a QString.
        Adopt(QString(QString::DataPointer(AValue.Data, const_cast<char16_t*>(AValue.Chars), AValue.Length)));
        return;
    }
    // No reference is added: the user counted by TTextBlocks::Share passes to the slot.
    Place = AValue.Data;
    Offset = quint32(chars - data);
    Size = quint32(AValue.Length);
}

// Takes over the string's reference without touching the count. AValue is left as a null string,
// so its destructor releases nothing.
void TAttrSlot::Adopt(QString&& AValue)
{
    QString::DataPointer& value = AValue.data_ptr();
    // Length and offset are kept in 32 bits, and kRaw itself is reserved as the offset that marks
    // characters without a block.
    if (value.size > qsizetype(kRaw - 1))
        throw EArgumentOutOfRangeException(QStringLiteral("An attribute value cannot hold that many characters."));
    TData* data = value.d_ptr();
    const char* chars = reinterpret_cast<const char*>(value.data());
    if (data && (chars < reinterpret_cast<const char*>(data) ||
                 chars - reinterpret_cast<const char*>(data) >= qptrdiff(kRaw))) {
        // Characters far from their block's start (never seen in practice):
        // a copy of their own puts them right behind it.
        AValue = QStringView(value.data(), value.size).toString();
        // One level deep at most: the fresh copy passes the distance test above.
        Adopt(std::move(AValue));
        return;
    }
    Size = quint32(value.size);
    if (data) {
        Place = data;
        Offset = quint32(chars - reinterpret_cast<const char*>(data));
    } else {
        // No block means a null string or characters owned elsewhere, such as a literal. Place
        // then points at the characters themselves, and they must outlive the slot.
        Place = value.data();
        Offset = kRaw;
    }
    // The reference is the slot's now.
    value.d = nullptr;
    value.ptr = nullptr;
    value.size = 0;
}

// ---- blocks ----

namespace {

// Starting from nothing the capacities run 1, 2, 4, 8, 10, 12, 15, 18, 22. A block already at
// kMaxHashedCapacity grows beyond it at the next step and is then searched without chains.
int GrownAttrCapacity(int ACapacity)
{
    if (ACapacity > INT_MAX / 2)
        throw EArgumentOutOfRangeException(QStringLiteral("A node cannot hold that many attributes."));
    // Doubling up to 8 places, then by a quarter (at least 2): records of
    // about ten attributes, the common case, waste little.
    int grown = ACapacity < 8 ? std::max(1, ACapacity * 2) : ACapacity + std::max(2, ACapacity / 4);
    // Stop once at the largest block that still has chains.
    if (ACapacity < kMaxHashedCapacity && grown > kMaxHashedCapacity)
        grown = kMaxHashedCapacity;
    return grown;
}

// Taken from the name the slot is filed under, so that UnlinkSlot and RebuildChains arrive at the
// bucket LinkSlot was given.
quint32 SlotHash(const TAttrSlot& ASlot)
{
    return ASlot.FiledName()->Hash;
}

// Files a place at the tail of its bucket's chain. Among equal names appended in turn, which
// AppendUnchecked lets through, a search therefore meets the first one, as a linear scan would.
void LinkSlot(TAttrBlock* ABlock, int AIndex, quint32 AHash)
{
    if (!ABlock->Hashed())
        return;
    // Chains are made of place numbers, not pointers. If places 2 and 5 share a bucket, its head
    // is 2, next[2] is 5 and next[5] is kNoSlot.
    quint16* next = ABlock->Next();
    quint16& head = ABlock->Heads()[AHash % kAttrBuckets];
    next[AIndex] = kNoSlot;
    if (head == kNoSlot) {
        head = quint16(AIndex);
        return;
    }
    int i = head;
    while (next[i] != kNoSlot)
        i = next[i];
    next[i] = quint16(AIndex);
}

// Takes slot AIndex out of the chain of the bucket it is filed in.
void UnlinkSlot(TAttrBlock* ABlock, int AIndex)
{
    if (!ABlock->Hashed())
        return;
    quint16* next = ABlock->Next();
    // The link points at either the head or an entry of next, so taking out the first place of a
    // chain needs no case of its own. The hash is read from the slot, which must still be alive.
    quint16* link = &ABlock->Heads()[SlotHash(ABlock->Slots()[AIndex]) % kAttrBuckets];
    while (*link != kNoSlot) {
        if (*link == AIndex) {
            *link = next[AIndex];
            return;
        }
        link = &next[*link];
    }
}

// Adds ADelta to every chain index from AFrom on (places moved by an insertion
// or removal). The place ASkip holds no valid link yet.
void RenumberLinks(TAttrBlock* ABlock, int AFrom, int ADelta, int ALinks, int ASkip)
{
    // The end mark is left alone, as it is no place number. With AFrom 2 and ADelta +1, a link to
    // 3 becomes 4 while a link to 1 stays.
    auto adjust = [&](quint16& v) {
        if (v != kNoSlot && v >= AFrom)
            v = quint16(v + ADelta);
    };
    quint16* heads = ABlock->Heads();
    for (int i = 0; i < kAttrBuckets; ++i)
        adjust(heads[i]);
    // Only the first ALinks entries are in use; those behind them may never have been written.
    quint16* next = ABlock->Next();
    for (int i = 0; i < ALinks; ++i)
        if (i != ASkip)
            adjust(next[i]);
}

// Count must be set before the call. Filing the places in order leaves each chain in ascending
// place order.
void RebuildChains(TAttrBlock* ABlock)
{
    std::fill(ABlock->Heads(), ABlock->Heads() + kAttrBuckets, kNoSlot);
    for (int i = 0; i < ABlock->Count; ++i)
        LinkSlot(ABlock, i, SlotHash(ABlock->Slots()[i]));
}

// A block of ACapacity places holding the places of ABlock (which is freed).
TAttrBlock* ResizeAttrBlock(TAttrBlock* ABlock, int ACapacity)
{
    // Allocated before the old block is touched: if this throws, the node keeps its attributes.
    // ACapacity must not be below the old Count.
    TAttrBlock* result = TAttrBlock::Allocate(ACapacity);
    if (!ABlock)
        return result;
    const int count = ABlock->Count;
    TAttrSlot* from = ABlock->Slots();
    TAttrSlot* to = result->Slots();
    for (int i = 0; i < count; ++i) {
        // The new places are raw memory, so each slot is constructed there and the emptied one
        // destroyed at once.
        new (&to[i]) TAttrSlot(std::move(from[i]));
        from[i].~TAttrSlot();
    }
    result->Count = count;
    if (result->Hashed()) {
        if (ABlock->Hashed()) {
            // Place numbers stay the same and the bucket depends on the hash alone, not on the
            // capacity, so the chains can be copied as they are.
            std::copy(ABlock->Heads(), ABlock->Heads() + kAttrBuckets, result->Heads());
            std::copy(ABlock->Next(), ABlock->Next() + count, result->Next());
        } else {
            RebuildChains(result);
        }
    }
    // The old slots are destroyed already; with Count at 0, Free doesn't destroy them again.
    ABlock->Count = 0;
    TAttrBlock::Free(ABlock);
    return result;
}

} // namespace

namespace {

// The bytes of a block of ACapacity places: header, slots and, for a hashed
// block, the bucket table.
std::size_t AttrBlockSize(int ACapacity)
{
    std::size_t size = sizeof(TAttrBlock) + std::size_t(ACapacity) * sizeof(TAttrSlot);
    // One head for each bucket and one link for each place, all 16-bit.
    if (TAttrBlock::HashedCapacity(ACapacity))
        size += std::size_t(kAttrBuckets + ACapacity) * sizeof(quint16);
    return size;
}

TAttrBlock* InitAttrBlock(void* APlace, int ACapacity)
{
    auto* block = new (APlace) TAttrBlock;
    // Only the places below Count hold live slots; the rest is raw memory. The links also stay
    // unset until LinkSlot files their place.
    block->Count = 0;
    // Must be set before Hashed() is asked.
    block->Capacity = ACapacity;
    if (block->Hashed())
        std::fill(block->Heads(), block->Heads() + kAttrBuckets, kNoSlot);
    return block;
}

} // namespace

TAttrBlock* TAttrBlock::Allocate(int ACapacity)
{
    return InitAttrBlock(cordom_arena::Allocate(AttrBlockSize(ACapacity)), ACapacity);
}

void TAttrBlock::Free(TAttrBlock* ABlock)
{
    if (!ABlock)
        return;
    TAttrSlot* places = ABlock->Slots();
    for (int i = 0; i < ABlock->Count; ++i)
        places[i].~TAttrSlot();
    ABlock->~TAttrBlock();
    cordom_arena::Free(ABlock);
}

// Makes room for AMin children, doubling unless AExact is set: for 5 children, no block or one of
// 4 places gives 8 places, while AExact gives 5. ABlock is replaced only at the end, so a failed
// allocation leaves the old list whole.
void TChildBlock::Reserve(TChildBlock*& ABlock, int AMin, bool AExact)
{
    if (ABlock && ABlock->Capacity >= AMin)
        return;
    int capacity = AExact ? AMin : ABlock ? ABlock->Capacity : 1;
    while (capacity < AMin) {
        if (capacity > INT_MAX / 2)
            throw EArgumentOutOfRangeException(QStringLiteral("A node cannot hold that many children."));
        capacity *= 2;
    }
    auto* result = new (cordom_arena::Allocate(sizeof(TChildBlock) + std::size_t(capacity) * sizeof(INodePtr))) TChildBlock;
    result->Count = 0;
    result->Capacity = capacity;
    if (ABlock) {
        // The moved-from pointers are still objects, so the old Count stays and Free destroys
        // them.
        for (int i = 0; i < ABlock->Count; ++i)
            new (&result->Items()[i]) INodePtr(std::move(ABlock->Items()[i]));
        result->Count = ABlock->Count;
        Free(ABlock);
    }
    ABlock = result;
}

void TChildBlock::Free(TChildBlock* ABlock)
{
    if (!ABlock)
        return;
    for (int i = 0; i < ABlock->Count; ++i)
        ABlock->Items()[i].~INodePtr();
    ABlock->~TChildBlock();
    cordom_arena::Free(ABlock);
}

// ---- the store's primitives ----

int TNode::AttrCount() const
{
    // A node without attributes may have no block or, after removals, an empty one.
    return FAttrs ? FAttrs->Count : 0;
}

// Returns the place or -1. AHash must be HashName(AName), since it picks the chain to walk; a
// block without chains is scanned from the front.
int TNode::FindAttrSlot(QStringView AName, quint32 AHash) const
{
    const TAttrBlock* block = FAttrs;
    if (!block)
        return -1;
    const TAttrSlot* places = block->Slots();
    if (block->Hashed()) {
        const quint16* next = block->Next();
        for (int i = block->Heads()[AHash % kAttrBuckets]; i != kNoSlot; i = next[i])
            if (places[i].Matches(AName, AHash))
                return i;
        return -1;
    }
    for (int i = 0; i < block->Count; ++i)
        if (places[i].Matches(AName, AHash))
            return i;
    return -1;
}

// Compares what GetName() gives for each slot, in place order, without hash or chains.
int TNode::FindAttrSlotLinear(QStringView AName) const
{
    if (!FAttrs)
        return -1;
    for (int i = 0; i < FAttrs->Count; ++i)
        if (FAttrs->Slots()[i].GetName() == AName)
            return i;
    return -1;
}

// Callers guarantee 0 <= AIndex <= count, and AHash must be the hash of the name the slot is filed
// under, or UnlinkSlot would later search the wrong bucket.
void TNode::InsertAttrSlot(int AIndex, TAttrSlot&& ASlot, quint32 AHash)
{
    const int count = AttrCount();
    if (!FAttrs || count == FAttrs->Capacity)
        FAttrs = ResizeAttrBlock(FAttrs, GrownAttrCapacity(FAttrs ? FAttrs->Capacity : 0));
    TAttrBlock* block = FAttrs;
    TAttrSlot* places = block->Slots();
    if (AIndex < count) {
        // Slots move up from the back so none is overwritten. With 4 slots and AIndex 1: 3 goes to
        // raw place 4, 2 to 3, 1 to 2, and place 1 is destroyed to take the new slot.
        new (&places[count]) TAttrSlot(std::move(places[count - 1]));
        for (int i = count - 1; i > AIndex; --i) {
            places[i].~TAttrSlot();
            new (&places[i]) TAttrSlot(std::move(places[i - 1]));
        }
        places[AIndex].~TAttrSlot();
        if (block->Hashed()) {
            quint16* next = block->Next();
            // The links move along with their places first; then RenumberLinks raises the numbers
            // stored in them, as those refer to the moved places too.
            for (int i = count; i > AIndex; --i)
                next[i] = next[i - 1];
            next[AIndex] = kNoSlot;
            RenumberLinks(block, AIndex, +1, count + 1, AIndex);
        }
    }
    new (&places[AIndex]) TAttrSlot(std::move(ASlot));
    block->Count = count + 1;
    LinkSlot(block, AIndex, AHash);
}

// Tests neither validity nor duplicates; callers have done so or put back an attribute that was
// there before.
void TNode::AppendAttrSlot(const TAttrName* AName, const QString& AValue)
{
    InsertAttrSlot(AttrCount(), TAttrSlot(AName, AValue), AName->Hash);
}

// Inserts at AIndex, not only at the end. The object is filed under the name it has at this
// moment.
void TNode::AppendAttrObject(const IAttributePtr& AAttr, quint32 AHash, int AIndex)
{
    InsertAttrSlot(AIndex, TAttrSlot(AAttr, InternName(AAttr->GetAttrName(), AHash)), AHash);
}

void TNode::RemoveAttrAt(int AIndex)
{
    TAttrBlock* block = FAttrs;
    const int count = block->Count;
    TAttrSlot* places = block->Slots();
    // Must come first: it needs the slot alive for its hash and the place numbers not yet moved.
    UnlinkSlot(block, AIndex);
    places[AIndex].~TAttrSlot();
    // Closes the gap from the front: with 4 slots and AIndex 1, 2 goes to 1 and 3 to 2, leaving
    // place 3 raw. The capacity stays.
    for (int i = AIndex; i < count - 1; ++i) {
        new (&places[i]) TAttrSlot(std::move(places[i + 1]));
        places[i + 1].~TAttrSlot();
    }
    if (block->Hashed()) {
        quint16* next = block->Next();
        for (int i = AIndex; i < count - 1; ++i)
            next[i] = next[i + 1];
        // No link refers to AIndex any more, so only higher numbers drop by one; -1 means that no
        // entry is skipped.
        RenumberLinks(block, AIndex + 1, -1, count - 1, -1);
    }
    block->Count = count - 1;
}

// Turns an attribute kept inline as name and value into an object when a caller first asks for
// one; later calls return that same object. Its place and chain links don't change.
IAttributePtr TNode::PromoteAttr(int AIndex)
{
    TAttrSlot& slot = FAttrs->Slots()[AIndex];
    if (!slot.Name)
        return slot.Object();
    const std::shared_ptr<TAttribute> attr = AttributeClass();
    // The object is complete before the slot changes, so an exception up to here leaves the
    // attribute inline.
    attr->InitFields(slot.Name->Text, slot.Value(), nullptr);
    slot.BecomeObject(attr);
    return attr;
}

void TNode::AddNewInline(QStringView AName, const QString& AValue)
{
    if (!IsValidXMLName(AName))
        RaiseBadAttrName(AName);
    const quint32 hash = HashName(AName);
    if (FindAttrSlot(AName, hash) >= 0)
        RaiseDuplicateAttr(AName);
    AppendAttrSlot(InternName(AName, hash), AValue);
}

// Makes all its tests before the list is touched and returns the name's hash, sparing the caller a
// second computation. The form of the name is left to AddNew and InsertNew.
quint32 TNode::CheckAttrForAdding(const IAttributePtr& AAttr) const
{
    if (!AAttr)
        throw Exception(QStringLiteral("Attempt to add a nil attribute"));
    const QString name = AAttr->GetAttrName();
    if (name.isEmpty())
        RaiseEmptyAttrName();
    const quint32 hash = HashName(name);
    if (FindAttrSlot(name, hash) >= 0)
        RaiseDuplicateAttr(name);
    return hash;
}

// Throws for every index when there are no attributes, so callers may use FAttrs afterwards
// without a null test.
void TNode::CheckAttrIndex(int AIndex) const
{
    const int count = AttrCount();
    if (AIndex < 0 || AIndex >= count)
        throw EArgumentOutOfRangeException(
            Format(u"The index %d lies outside the list of %d attributes.", {AIndex, count}));
}

// ---- IAttributeCollection ----

void TNode::Attrs_Clear()
{
    // Attribute objects handed out earlier live on with their holders.
    TAttrBlock::Free(FAttrs);
    FAttrs = nullptr;
}

// Makes an object of the attribute, which GetItemName and GetItemValue avoid.
IAttributePtr TNode::Attrs_GetItem(int AIndex)
{
    CheckAttrIndex(AIndex);
    return PromoteAttr(AIndex);
}

QString TNode::GetItemName(int AIndex) const
{
    CheckAttrIndex(AIndex);
    return FAttrs->Slots()[AIndex].GetName();
}

QString TNode::GetItemValue(int AIndex) const
{
    CheckAttrIndex(AIndex);
    return FAttrs->Slots()[AIndex].GetValue();
}

QString TNode::GetValuesText() const
{
    QString result;
    // An empty value still gets its separator: "a", "" and "b" give two spaces between a and b.
    for (int i = 0; i < AttrCount(); ++i) {
        if (i > 0)
            result += u' ';
        result += FAttrs->Slots()[i].GetValue();
    }
    return result;
}

IAttributePtr TNode::AddNew(QAnyStringView AName, const QString& AValue)
{
    // AllowEmpty sends an empty name to the validity test below instead of raising the assertion
    // about lookups.
    const TNameView name(AName, TNameView::AllowEmpty);
    if (!IsValidXMLName(name.View()))
        RaiseBadAttrName(name.View());
    const std::shared_ptr<TAttribute> attr = AttributeClass();
    attr->InitFields(name.View().toString(), AValue, nullptr);
    Add(attr);
    return attr;
}

int TNode::Add(const IAttributePtr& AAttr)
{
    const quint32 hash = CheckAttrForAdding(AAttr);
    // Read before the append, so it is the new attribute's place.
    const int index = AttrCount();
    AppendAttrObject(AAttr, hash, index);
    return index;
}

void TNode::Insert(int AIndex, const IAttributePtr& AAttr)
{
    const quint32 hash = CheckAttrForAdding(AAttr);
    const int count = AttrCount();
    // An index equal to count is allowed and appends.
    if (AIndex < 0 || AIndex > count)
        throw EArgumentOutOfRangeException(
            Format(u"The index %d lies outside the places 0 to %d of the attribute list.", {AIndex, count}));
    AppendAttrObject(AAttr, hash, AIndex);
}

IAttributePtr TNode::InsertNew(int AIndex, QAnyStringView AName, const QString& AValue)
{
    const TNameView name(AName, TNameView::AllowEmpty);
    if (!IsValidXMLName(name.View()))
        RaiseBadAttrName(name.View());
    const std::shared_ptr<TAttribute> attr = AttributeClass();
    attr->InitFields(name.View().toString(), AValue, nullptr);
    Insert(AIndex, attr);
    return attr;
}

int TNode::AddIfAssigned(const IAttributePtr& AAttr)
{
    return AAttr ? Add(AAttr) : -1;
}

void TNode::Delete(QAnyStringView AName)
{
    const TNameView name(AName);
    const int i = FindAttrSlotLinear(name.View());
    if (i >= 0)
        RemoveAttrAt(i);
}

// A renamed attribute moves to the end: a, b, c with a renamed to x becomes b, c, x. A refused new
// name puts it back under the old one, also at the end. Only a missing old name leaves the list
// untouched.
bool TNode::Rename(QAnyStringView AOldName, QAnyStringView ANewName)
{
    const TNameView oldName(AOldName);
    const int i = FindAttrSlot(oldName.View(), oldName.Hash());
    if (i < 0)
        return false;
    const TNameView newName(ANewName, TNameView::AllowEmpty);
    TAttrSlot& slot = FAttrs->Slots()[i];
    if (slot.Name) {
        // Name record and value are saved because the slot dies with the removal; the record
        // itself stays valid for good.
        const TAttrName* previous = slot.Name;
        const QString value = slot.Value();
        // Removed before the duplicate test, so renaming an attribute to its own name does not
        // collide with itself.
        RemoveAttrAt(i);
        if (IsValidXMLName(newName.View())) {
            const quint32 hash = HashName(newName.View());
            if (FindAttrSlot(newName.View(), hash) < 0) {
                AppendAttrSlot(InternName(newName.View(), hash), value);
                return true;
            }
        }
        AppendAttrSlot(previous, value);
        return false;
    }
    // This pointer keeps the object alive while it is out of the list.
    const IAttributePtr attr = slot.Object();
    const QString previous = oldName.View().toString();
    RemoveAttrAt(i);
    try {
        attr->SetAttrName(newName.View().toString());
        Add(attr);
        return true;
    } catch (const Exception&) {
        attr->SetAttrName(previous); // valid: the attribute was filed under it
        // A duplicate makes the first Add throw before it changes the list, so the attribute is
        // not filed twice.
        Add(attr);
        return false;
    }
}

IAttributePtr TNode::Find(QAnyStringView AName)
{
    const TNameView name(AName);
    const int i = FindAttrSlot(name.View(), name.Hash());
    return i < 0 ? nullptr : PromoteAttr(i);
}

// ---- further operations ----

QString TNode::GetAttrText() const
{
    QString result;
    for (int i = 0; i < AttrCount(); ++i) {
        const TAttrSlot& slot = FAttrs->Slots()[i];
        result += slot.GetName();
        result += u'=';
        result += slot.GetValue();
        result += u"\r\n";
    }
    return result;
}

void TNode::SetAttrText(const QString& AText)
{
    // The old attributes go first; if a line is refused, those added from earlier lines remain.
    Attrs_Clear();
    const qsizetype n = AText.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype end = i;
        while (end < n && AText[end] != u'\r' && AText[end] != u'\n')
            ++end;
        const QStringView line = QStringView(AText).mid(i, end - i);
        // Only the first '=' divides: "a=b=c" gives the name a and the value "b=c". A line without
        // one is all name, with a null value.
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0)
            AddNewInline(line.left(eq), line.mid(eq + 1).toString());
        else
            AddNewInline(line, QString());
        // CR LF counts as one break, a lone CR or LF as one too. A break at the very end starts no
        // further line.
        if (end < n && AText[end] == u'\r' && end + 1 < n && AText[end + 1] == u'\n')
            i = end + 2;
        else
            i = end + 1;
    }
}

// Only overwrites values of attributes this node already has: with a and b here and b and c in the
// source, just b changes.
void TNode::UpdateAttrs(const INodePtr& ASource)
{
    if (!ASource)
        return;
    // Holds the source for the whole loop, even if the caller's pointer is changed meanwhile.
    const INodePtr keep = ASource;
    TNode* source = keep->Instance();
    for (int i = 0; i < source->AttrCount(); ++i) {
        const int mine = FindAttrSlotLinear(source->GetItemName(i));
        if (mine >= 0)
            FAttrs->Slots()[mine].SetValue(source->GetItemValue(i));
    }
}

// The record can be kept and reused for SetAttrFast and GetAttrFast, which then need no hashing
// and no lock.
const TAttrName* TNode::InternAttrName(QStringView AName)
{
    return InternName(AName, HashName(AName));
}

void TNode::SetAttrFast(const TAttrName* AName, const QString& AValue)
{
    // An existing attribute is updated first; the name's validity matters only when a new one is
    // added.
    const int i = FindAttrSlot(AName->Text, AName->Hash);
    if (i >= 0) {
        FAttrs->Slots()[i].SetValue(AValue);
        return;
    }
    if (!AName->Valid)
        RaiseBadAttrName(AName->Text);
    AppendAttrSlot(AName, AValue);
}

QString TNode::GetAttrFast(const TAttrName* AName) const
{
    const int i = FindAttrSlot(AName->Text, AName->Hash);
    return i < 0 ? QString() : FAttrs->Slots()[i].GetValue();
}

// Ten attributes in 12 places are moved to a block of exactly 10. The next insertion has to
// allocate again, so this pays only once the list is complete.
void TNode::SqueezeAttrs()
{
    if (FAttrs && FAttrs->Count > 0 && FAttrs->Capacity > FAttrs->Count)
        FAttrs = ResizeAttrBlock(FAttrs, FAttrs->Count);
}

// Never shrinks, and takes ACount exactly rather than by the growth steps.
void TNode::ReserveAttrs(int ACount)
{
    if (ACount > (FAttrs ? FAttrs->Capacity : 0))
        FAttrs = ResizeAttrBlock(FAttrs, ACount);
}

// Creates no attribute objects. The visitor must not add or remove attributes of this node, as
// that moves slots or frees the block being read.
void TNode::VisitAttrs(void* AContext, TAttrVisitor AVisitor) const
{
    for (int i = 0; i < AttrCount(); ++i) {
        const TAttrSlot& slot = FAttrs->Slots()[i];
        if (slot.Name) {
            AVisitor(AContext, slot.Name->Text, slot.ValueView());
        } else {
            // These strings live only for the call, so a visitor must copy any text it wants to
            // keep.
            const QString name = slot.Object()->GetAttrName();
            const QString value = slot.Object()->GetValue();
            AVisitor(AContext, name, value);
        }
    }
}

namespace {

// Appends ACount attributes to the block in one allocation, each slot made
// from its name and value (a QString taken over, or shared characters).
template <class TValue>
void AppendUnchecked(TAttrBlock*& ABlock, const TAttrName* const* ANames, TValue* AValues, int ACount)
{
    if (ACount <= 0)
        return;
    // Neither validity nor duplicates are tested here; that is the caller's part.
    const int count = ABlock ? ABlock->Count : 0;
    if (!ABlock)
        ABlock = TAttrBlock::Allocate(ACount); // a parsed tag's attributes, mostly
    else if (ABlock->Capacity - count < ACount)
        ABlock = ResizeAttrBlock(ABlock, count + ACount);
    TAttrBlock* block = ABlock;
    TAttrSlot* places = block->Slots();
    const bool hashed = block->Hashed();
    for (int i = 0; i < ACount; ++i) {
        new (&places[count + i]) TAttrSlot(ANames[i], std::move(AValues[i]));
        // Raised slot by slot: if a later value throws, Free destroys exactly the slots that were
        // made.
        block->Count = count + i + 1;
        if (hashed)
            LinkSlot(block, count + i, ANames[i]->Hash);
    }
}

} // namespace

// The strings in AValues are moved from.
void TNode::AppendAttrsUnchecked(const TAttrName* const* ANames, QString* AValues, int ACount)
{
    AppendUnchecked(FAttrs, ANames, AValues, ACount);
}

// Each text brings one counted user of its block, which passes to the slot, so the result of one
// Share call must be appended only once.
void TNode::AppendAttrsUnchecked(const TAttrName* const* ANames, const cordom_arena::TSharedChars* AValues, int ACount)
{
    AppendUnchecked(FAttrs, ANames, AValues, ACount);
}
