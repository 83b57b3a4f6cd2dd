/*
 * Keeps a tree of nodes in memory, each with a name, a type, optional text, attributes and an
 * ordered list of children, and offers lookup, copying, sorting and editing on it. Children are
 * shared pointers, so one node may stand in several lists and lives until its last holder lets go.
 * The child block is null until something is stored, and Count covers exactly its constructed
 * pointers; InsertChildAt and TakeChildAt keep that true for the editing methods built on them.
 * Attribute lookups hash the name once and then search the slots. New children pass through the
 * replaceable NewNode factory.
 */
#include "CorDOM.h"

#include "CorDOMStore.h"
#include "CorXMLUtils.h"
#include "UFormat.h"
#include "UInvariantNumbers.h"
#include "UStrUtils.h"

#include <QLocale>
#include <algorithm>
#include <vector>

using namespace cordom_store;

// CreateNode and Clone call through this pointer, so replacing it changes the class of the nodes
// made by AddNew, AddText and deep copies. Create and CreateText bypass it.
TNodeFactoryProc NewNode = &TNode::DefaultFactory;
// GetNameAttr reads whichever attribute this names, so a change here also changes the default
// order of Sort.
QString NameAttr = QStringLiteral("Name");
QString IDAttr = QStringLiteral("ID");
// Assign makes its attribute objects through this pointer, for attributes that carry data.
TAttributeClass AttributeClass = &TAttribute::Create;

namespace {

[[noreturn]] void RaiseBadNodeName(const QString& AName)
{
    throw Exception(Format(u"Node name is invalid: \"%s\"", {AName}));
}

int CompareByNameAttr(const INodePtr& A, const INodePtr& B)
{
    return QString::compare(A->GetNameAttr(), B->GetNameAttr(), Qt::CaseSensitive);
}

// Deep trees are released without recursion: while one release runs on a
// thread, the children of every node freed inside it are queued here instead
// of being released by that node's destructor.
thread_local std::vector<INodePtr>* tlsDoomedNodes = nullptr;

// Frees a child block with a call depth that does not grow with the tree. In a chain of 100000
// nodes the outermost call frees the first child; that node's destructor comes back here, finds
// the queue set, adds its own child and returns, and the loop below takes the next one. A child
// still held elsewhere merely loses this reference and keeps its subtree.
void ReleaseChildBlock(TChildBlock* ABlock)
{
    if (!ABlock)
        return;
    if (tlsDoomedNodes) {
        for (int i = 0; i < ABlock->Count; ++i)
            tlsDoomedNodes->push_back(std::move(ABlock->Items()[i]));
        TChildBlock::Free(ABlock);
        return;
    }
    std::vector<INodePtr> doomed;
    doomed.reserve(std::size_t(ABlock->Count));
    for (int i = 0; i < ABlock->Count; ++i)
        doomed.push_back(std::move(ABlock->Items()[i]));
    TChildBlock::Free(ABlock);
    tlsDoomedNodes = &doomed;
    while (!doomed.empty()) {
        // The pointer is moved out and its entry popped before the release, because the release
        // may push to this same vector and move its storage.
        INodePtr node = std::move(doomed.back());
        doomed.pop_back();
        node.reset(); // may queue more
    }
    // The queue is a local vector, so the thread's pointer to it must be cleared before the
    // function returns.
    tlsDoomedNodes = nullptr;
}

} // namespace

// ---- TAttribute ----

std::shared_ptr<TAttribute> TAttribute::Create()
{
    return std::make_shared<TAttribute>();
}

void TAttribute::SetAttrName(const QString& AName)
{
    if (!IsValidXMLName(AName))
        throw Exception(QStringLiteral("Invalid attribute name"));
    FName = AName;
}

QString TAttribute::AsString() const
{
    QString result = FName;
    result += u"=\"";
    AppendEscapedXML(result, FValue, true);
    result += u'"';
    return result;
}

// ---- the same-named operations ----

void TNodeAsNode::Clear()
{
    // The node, its child list and its attribute list each have a Clear of their own, so each
    // forwards to a TNode method with a distinct name. This one empties the whole node, the other
    // two just their list.
    static_cast<TNode*>(this)->Node_Clear();
}

INodePtr TNodeAsChildList::GetItem(int AIndex) const
{
    return static_cast<const TNode*>(this)->Children_GetItem(AIndex);
}

int TNodeAsChildList::GetCount() const
{
    return static_cast<const TNode*>(this)->ChildCount();
}

void TNodeAsChildList::Clear()
{
    static_cast<TNode*>(this)->Children_Clear();
}

IAttributePtr TNodeAsAttrList::GetItem(int AIndex)
{
    return static_cast<TNode*>(this)->Attrs_GetItem(AIndex);
}

int TNodeAsAttrList::GetCount() const
{
    return static_cast<const TNode*>(this)->AttrCount();
}

void TNodeAsAttrList::Clear()
{
    static_cast<TNode*>(this)->Attrs_Clear();
}

// ---- construction ----

TNode::TNode(const QString& AName, TNodeType ANodeType) : FNodeType(ANodeType), FNodeName(InternAttrName(AName))
{
}

TNode::~TNode()
{
    FreeText();
    TAttrBlock::Free(FAttrs);
    FAttrs = nullptr;
    // The block is detached before it is released, so the node no longer refers to children that
    // are being freed.
    TChildBlock* children = FChildren;
    FChildren = nullptr;
    ReleaseChildBlock(children);
}

std::shared_ptr<TNode> TNode::Create(const QString& AName, TNodeType ANodeType)
{
    return std::allocate_shared<TNode>(cordom_arena::TAllocator<TNode>(), AName, ANodeType);
}

namespace {

// For std::allocate_shared: the block of the node and its control block with
// room for a QString behind them, whose place goes to *Room.
template <class T>
struct TTextRoomAllocator
{
    using value_type = T;
    // Points at a variable of CreateText, so it is good only while allocate_shared runs; the copy
    // kept for the later deallocation does not use it.
    void** Room;
    explicit TTextRoomAllocator(void** ARoom) noexcept : Room(ARoom) {}
    // allocate_shared converts the allocator to one for its own combined block type, and Room has
    // to survive that conversion.
    template <class U>
    TTextRoomAllocator(const TTextRoomAllocator<U>& AOther) noexcept : Room(AOther.Room)
    {
    }
    T* allocate(std::size_t ACount)
    {
        constexpr std::size_t align = alignof(QString);
        // Rounds the size up to the alignment of QString: with an alignment of 8, a body of 100
        // bytes becomes (100 + 7) / 8 * 8 = 104, and the text starts at offset 104.
        const std::size_t body = (ACount * sizeof(T) + align - 1) / align * align;
        char* block = static_cast<char*>(cordom_arena::Allocate(body + sizeof(QString)));
        *Room = block + body;
        return reinterpret_cast<T*>(block);
    }
    void deallocate(T* ABlock, std::size_t) noexcept { cordom_arena::Free(ABlock); }
    template <class U>
    bool operator==(const TTextRoomAllocator<U>&) const noexcept
    {
        // Blocks are released without using Room, so any instance can free what another allocated.
        return true;
    }
};

} // namespace

// Makes a text node whose QString lies in the same block as the node, which saves a second
// allocation. The place is known once allocate_shared has returned, so the string is constructed
// afterwards; FTextInBlock then tells FreeText to destroy it without freeing its memory.
std::shared_ptr<TNode> TNode::CreateText(const QString& AName, QString&& AText)
{
    void* room = nullptr;
    std::shared_ptr<TNode> node = std::allocate_shared<TNode>(TTextRoomAllocator<TNode>(&room), AName, ntText);
    node->FText = new (room) QString(AText.isEmpty() ? QString() : std::move(AText));
    node->FTextInBlock = true;
    return node;
}

INodePtr TNode::DefaultFactory(const QString& AName, TNodeType ANodeType)
{
    return Create(AName, ANodeType);
}

INodePtr TNode::CreateNode(const QString& AName, TNodeType ANodeType)
{
    return NewNode(AName, ANodeType);
}

// ---- INode ----

const QString& TNode::EmptyText()
{
    static const QString empty;
    return empty;
}

void TNode::SetText(const QString& AText)
{
    SetTextHolder(QString(AText));
}

void TNode::TakeText(QString&& AText)
{
    SetTextHolder(std::move(AText));
}

// A separate holder is freed when the text becomes empty, while one inside the node's block stays
// and is merely emptied. Dropping that one would let the next text allocate a separate holder that
// FreeText, seeing FTextInBlock, would not give back.
void TNode::SetTextHolder(QString&& AText)
{
    if (AText.isEmpty() && !FTextInBlock)
        FreeText();
    else if (FText)
        *FText = AText.isEmpty() ? QString() : std::move(AText);
    else
        FText = new (cordom_arena::Allocate(sizeof(QString))) QString(std::move(AText));
}

void TNode::FreeText() noexcept
{
    if (!FText)
        return;
    // The destructor call is needed in both cases, as the holder was built by placement new.
    FText->~QString();
    if (!FTextInBlock)
        cordom_arena::Free(FText);
    FText = nullptr;
}

void TNode::SetNodeName(const QString& AName)
{
    if (!IsValidXMLName(AName))
        throw Exception(Format(u"Invalid node name \"%s\"", {AName}));
    FNodeName = InternAttrName(AName);
}

QString TNode::GetNameAttr() const
{
    return GetAttr(NameAttr);
}

void TNode::SetNameAttr(const QString& AValue)
{
    SetAttr(NameAttr, AValue);
}

QString TNode::GetIDAttr() const
{
    return GetAttr(IDAttr);
}

void TNode::SetIDAttr(const QString& AValue)
{
    SetAttr(IDAttr, AValue);
}

// The node's own text comes first, then each child's whole subtree in list order: "a" with the
// children "b" and "c" gives "abc".
QString TNode::GetDeepText() const
{
    QString result = Text();
    for (const INodePtr& child : ChildNodes())
        result += child->GetDeepText();
    return result;
}

// An absent attribute and an empty one both read as the empty text; HasAttr tells them apart.
QString TNode::GetAttr(QAnyStringView AName) const
{
    const TNameView name(AName);
    const int i = FindAttrSlot(name.View(), name.Hash());
    return i < 0 ? QString() : FAttrs->Slots()[i].GetValue();
}

void TNode::SetAttr(QAnyStringView AName, const QString& AValue)
{
    const TNameView name(AName);
    const int i = FindAttrSlot(name.View(), name.Hash());
    if (i >= 0) {
        FAttrs->Slots()[i].SetValue(AValue);
        return;
    }
    // The name is checked for validity just when a new attribute is needed. Interning stores the
    // verdict with the name, so a repeated name is not examined again here.
    const TAttrName* interned = InternName(name.View(), name.Hash());
    if (!interned->Valid)
        RaiseBadAttrName(interned->Text);
    AppendAttrSlot(interned, AValue);
}

// A missing attribute, an unreadable one and a stored 0 all give 0.
int TNode::GetAttrInt(QAnyStringView AName) const
{
    int value = 0;
    return TryStrToIntInv(GetAttr(AName), value) ? value : 0;
}

void TNode::SetAttrInt(QAnyStringView AName, int AValue)
{
    SetAttr(AName, QString::number(AValue));
}

double TNode::GetAttrFloat(QAnyStringView AName) const
{
    // Written with a point (SetAttrFloat); texts written with the user's
    // decimal separator by earlier versions still read.
    const QString text = GetAttr(AName);
    double value = 0;
    // The invariant reading must come first: "1.500" is meant as 1.5, but a German locale would
    // read it as 1500. "1,5" fails here and is left to the locale.
    if (TryStrToFloatInv(text, value))
        return value;
    bool ok = false;
    value = QLocale().toDouble(QStringView(text).trimmed(), &ok);
    return ok ? value : 0;
}

void TNode::SetAttrFloat(QAnyStringView AName, double AValue)
{
    SetAttr(AName, FloatToStrInv(AValue));
}

// The returned pointer shares ownership with the node itself, so holding the list keeps the node
// alive. This requires the node to be owned by a shared pointer already; GetNodeList works the
// same way.
IAttributeCollectionPtr TNode::GetAttrList()
{
    return IAttributeCollectionPtr(shared_from_this(), static_cast<IAttributeCollection*>(this));
}

INodeCollectionPtr TNode::GetNodeList()
{
    return INodeCollectionPtr(shared_from_this(), static_cast<INodeCollection*>(this));
}

QString TNode::GetXMLText() const
{
    QString buffer;
    buffer.reserve(256);
    WriteNodeXML(buffer, *this, nullptr, 0);
    return buffer;
}

// The name, the type and the text are left as they are.
void TNode::Node_Clear()
{
    Attrs_Clear();
    Children_Clear();
    FData = nullptr;
}

bool TNode::HasAttr(QAnyStringView AName) const
{
    const TNameView name(AName);
    return FindAttrSlot(name.View(), name.Hash()) >= 0;
}

bool TNode::HasChild(QAnyStringView AName) const
{
    return IndexOf(AName) >= 0;
}

void TNode::Assign(const INodePtr& ASource, bool ADeep)
{
    if (!ASource)
        throw EArgumentException(QStringLiteral("A node cannot be assigned from a nil node."));
    const INodePtr keep = ASource; // the source may be one of our own children
    TNode* source = keep->Instance();
    Node_Clear();
    FData = source->FData;
    FNodeName = source->FNodeName;
    FNodeType = source->FNodeType;
    SetText(source->Text());
    if (source == this)
        return;
    if (TAttrBlock* attrs = source->FAttrs) {
        for (int i = 0; i < attrs->Count; ++i) {
            const TAttrSlot& slot = attrs->Slots()[i];
            // A slot either holds its name and value directly or refers to an attribute object.
            // For the first kind the interned name and its hash are reused, with no new lookup in
            // the name table.
            if (slot.Name) {
                // This node's attributes were cleared above, so a name found here occurs twice in
                // the source.
                if (FindAttrSlot(slot.Name->Text, slot.Name->Hash) >= 0)
                    RaiseDuplicateAttr(slot.Name->Text);
                AppendAttrSlot(slot.Name, slot.Value());
                continue;
            }
            const IAttribute& attr = *slot.Object();
            const QString name = attr.GetAttrName();
            const quint32 hash = HashName(name);
            if (FindAttrSlot(name, hash) >= 0)
                RaiseDuplicateAttr(name);
            // An object without data is copied into a plain slot. One with data gets an object of
            // its own, so later changes to the copy's name or value do not reach the source.
            if (!attr.GetData()) {
                AppendAttrSlot(InternName(name, hash), attr.GetValue());
            } else {
                const std::shared_ptr<TAttribute> copy = AttributeClass();
                copy->InitFields(name, attr.GetValue(), attr.GetData());
                AppendAttrObject(copy, hash, AttrCount());
            }
        }
    }
    if (ADeep) {
        for (int i = 0; i < source->ChildCount(); ++i) {
            const INodePtr sourceChild = source->FChildren->Items()[i];
            // Name and type are placeholders; the nested Assign replaces them with those of the
            // source child.
            const INodePtr child = CreateNode(QStringLiteral("new"), ntElement);
            Add(child);
            child->Assign(sourceChild, true);
        }
    }
}

// A shallow clone takes the name, type, text, data and attributes but no children.
INodePtr TNode::Clone(bool ADeep)
{
    const INodePtr copy = NewNode(QStringLiteral("new"), ntElement);
    copy->Assign(shared_from_this(), ADeep);
    return copy;
}

// Adds the attributes missing here and replaces existing values only with AOverwrite. With a=1
// here and a=2, b=3 in the source, the result is a=1, b=3, or a=2, b=3 when overwriting.
void TNode::MergeAttrs(const INodePtr& ASource, bool AOverwrite)
{
    if (!ASource)
        return;
    const INodePtr keep = ASource;
    TNode* source = keep->Instance();
    for (int i = 0; i < source->AttrCount(); ++i) {
        const QString name = source->GetItemName(i);
        const int mine = FindAttrSlotLinear(name);
        if (mine < 0)
            AddNewInline(name, source->GetItemValue(i));
        else if (AOverwrite)
            FAttrs->Slots()[mine].SetValue(source->GetItemValue(i));
    }
}

IAttributePtr TNode::FindAttr(QAnyStringView AName)
{
    return Find(AName);
}

INodePtr TNode::FindChild(QAnyStringView AName) const
{
    const int i = IndexOf(AName);
    return i < 0 ? nullptr : FChildren->Items()[i];
}

// ---- children ----

int TNode::ChildCount() const
{
    return FChildren ? FChildren->Count : 0;
}

std::span<const INodePtr> TNode::ChildNodes() const
{
    if (!FChildren)
        return {};
    return {FChildren->Items(), std::size_t(FChildren->Count)};
}

void TNode::ReserveChildren(int ACount)
{
    if (ACount > 0)
        TChildBlock::Reserve(FChildren, ACount, true);
}

// Moves the pointers out of the caller's array, leaving its entries empty. Null entries are not
// refused as in Add, so the caller must pass none: the searches dereference children unchecked.
void TNode::AppendChildren(INodePtr* AChildren, int ACount)
{
    if (ACount <= 0)
        return;
    const int count = ChildCount();
    TChildBlock::Reserve(FChildren, count + ACount);
    // Taken after Reserve, which may move the block. The slots past Count are raw memory, hence
    // placement new instead of assignment.
    INodePtr* items = FChildren->Items();
    for (int i = 0; i < ACount; ++i)
        new (&items[count + i]) INodePtr(std::move(AChildren[i]));
    FChildren->Count = count + ACount;
}

void TNode::CheckChildIndex(int AIndex) const
{
    const int count = ChildCount();
    if (AIndex < 0 || AIndex >= count)
        throw EArgumentOutOfRangeException(
            Format(u"The index %d lies outside the list of %d children.", {AIndex, count}));
}

// Gives null outside the list, where Delete, Extract and SetItem raise. First, Second and Last
// depend on this: on an empty list Last asks for index -1.
INodePtr TNode::Children_GetItem(int AIndex) const
{
    if (AIndex < 0 || AIndex >= ChildCount())
        return nullptr;
    return FChildren->Items()[AIndex];
}

void TNode::SetItem(int AIndex, const INodePtr& ANode)
{
    CheckChildIndex(AIndex);
    if (!ANode)
        throw Exception(QStringLiteral("Attempting to add a nil node"));
    FChildren->Items()[AIndex] = ANode;
}

// AIndex must lie between 0 and the count, which the callers ensure. The node comes by value
// because a reference into this very list could be invalidated by Reserve or the shifting.
// Inserting x at 1 in a, b, c builds an empty fourth slot, moves c and then b up, and gives a, x,
// b, c.
void TNode::InsertChildAt(int AIndex, INodePtr ANode)
{
    TChildBlock::Reserve(FChildren, ChildCount() + 1);
    INodePtr* items = FChildren->Items();
    const int count = FChildren->Count;
    new (&items[count]) INodePtr();
    for (int i = count; i > AIndex; --i)
        items[i] = std::move(items[i - 1]);
    items[AIndex] = std::move(ANode);
    FChildren->Count = count + 1;
}

// The index must have been checked by the caller. Later children move down one place, and the
// vacated last slot is destroyed so that Count again matches the constructed pointers. The result
// keeps the node alive until the caller drops it.
INodePtr TNode::TakeChildAt(int AIndex)
{
    INodePtr* items = FChildren->Items();
    const int count = FChildren->Count;
    INodePtr result = std::move(items[AIndex]);
    for (int i = AIndex; i < count - 1; ++i)
        items[i] = std::move(items[i + 1]);
    items[count - 1].~INodePtr();
    FChildren->Count = count - 1;
    return result;
}

// The factory is asked for an element and the wanted type is set afterwards. Names are checked for
// elements alone, which lets AddText pass an empty one.
INodePtr TNode::MakeChild(const QString& AName, TNodeType ANodeType)
{
    if (ANodeType == ntElement && !IsValidXMLName(AName))
        RaiseBadNodeName(AName);
    INodePtr child = CreateNode(AName, ntElement);
    child->Instance()->SetNodeType(ANodeType);
    return child;
}

INodePtr TNode::AddNew(const QString& AName, TNodeType ANodeType)
{
    INodePtr child = MakeChild(AName, ANodeType);
    Add(child);
    return child;
}

INodePtr TNode::AddText(const QString& AText)
{
    // Empty text adds no node, so callers must be ready for a null result.
    if (AText.isEmpty())
        return nullptr;
    INodePtr child = AddNew(QString(), ntText);
    child->SetText(AText);
    return child;
}

INodePtr TNode::InsertNew(int AIndex, const QString& AName, TNodeType ANodeType)
{
    INodePtr child = MakeChild(AName, ANodeType);
    Insert(AIndex, child);
    return child;
}

// Returns the first child of that name, whatever its class; AClass matters just when a child has
// to be made, and the name then goes to it without the check of MakeChild.
INodePtr TNode::ForceChild(const QString& AName, TNodeClass AClass)
{
    const int i = IndexOf(AName);
    if (i >= 0)
        return FChildren->Items()[i];
    INodePtr child = AClass ? AClass(AName, ntElement) : MakeChild(AName, ntElement);
    Add(child);
    return child;
}

int TNode::Add(const INodePtr& ANode)
{
    if (!ANode)
        throw Exception(QStringLiteral("Attempting to add a nil node"));
    const int index = ChildCount();
    InsertChildAt(index, ANode);
    return index;
}

// Returns 0, or -1 for a null node, in which case the children are cleared all the same.
int TNode::ClearAndAdd(const INodePtr& ANode)
{
    const INodePtr keep = ANode; // may be one of the children being cleared
    Children_Clear();
    return AddIfAssigned(keep);
}

int TNode::AddIfAssigned(const INodePtr& ANode)
{
    return ANode ? Add(ANode) : -1;
}

void TNode::Insert(int AIndex, const INodePtr& ANode)
{
    if (!ANode)
        throw Exception(QStringLiteral("Attempting to add a nil node"));
    const int count = ChildCount();
    // An index outside the list appends: in a list of 3, both -1 and 99 become 3.
    InsertChildAt(AIndex < 0 || AIndex >= count ? count : AIndex, ANode);
}

void TNode::AddFrom(const INodePtr& ASource, bool ADeep)
{
    if (!ASource)
        return;
    const INodePtr keep = ASource;
    TNode* source = keep->Instance();
    const int count = source->ChildCount(); // fixed first: the source may be this list
    for (int i = 0; i < count; ++i) {
        // Held by a copy, because Add may move the block this entry lies in when the source is
        // this node. A shallow call puts the same node into both lists.
        const INodePtr child = source->FChildren->Items()[i];
        Add(ADeep ? child->Clone(true) : child);
    }
}

void TNode::Delete(int AIndex)
{
    CheckChildIndex(AIndex);
    TakeChildAt(AIndex);
}

// Compares by identity and removes the first occurrence; a node that is not in the list is
// ignored.
void TNode::Remove(const INodePtr& ANode)
{
    const int count = ChildCount();
    for (int i = 0; i < count; ++i)
        if (FChildren->Items()[i].get() == ANode.get()) {
            TakeChildAt(i);
            return;
        }
}

INodePtr TNode::Extract(int AIndex)
{
    CheckChildIndex(AIndex);
    return TakeChildAt(AIndex);
}

// ANewIndex counts in the list after the node has been taken out: Move(0, 2) on a, b, c, d leaves
// b, c, d and then gives b, c, a, d.
void TNode::Move(int ACurIndex, int ANewIndex)
{
    if (ACurIndex == ANewIndex)
        return;
    INodePtr node = Extract(ACurIndex);
    Insert(ANewIndex, node);
}

void TNode::Exchange(int AIndex1, int AIndex2)
{
    if (AIndex1 == AIndex2)
        return;
    CheckChildIndex(AIndex1);
    CheckChildIndex(AIndex2);
    std::swap(FChildren->Items()[AIndex1], FChildren->Items()[AIndex2]);
}

void TNode::Reverse()
{
    const int count = ChildCount();
    if (count > 1)
        std::reverse(FChildren->Items(), FChildren->Items() + count);
}

void TNode::Children_Clear()
{
    TChildBlock* children = FChildren;
    FChildren = nullptr;
    ReleaseChildBlock(children);
}

// Children that compare equal may change their relative order. Entries are moved by swapping
// alone, so a comparison that throws leaves every child in the list, in some order. The comparison
// must not add or remove children here, as the sort works on pointers into the block.
void TNode::Sort(const TNodeCompare& ACompare)
{
    const int count = ChildCount();
    if (count < 2)
        return;
    INodePtr* a = FChildren->Items();
    auto cmp = [&](const INodePtr& x, const INodePtr& y) {
        return ACompare ? ACompare(x, y) : CompareByNameAttr(x, y);
    };
    // Quicksort on an explicit stack of ranges down to ranges of 16, then one
    // insertion sort over the whole list. The bounds checks in the scans only
    // matter for a comparison that is not a consistent order.
    std::vector<std::pair<int, int>> stack;
    int first = 0;
    int last = count - 1;
    for (;;) {
        while (last - first > 15) {
            // Orders the first, middle and last entries among themselves, so the middle one is a
            // usable pivot and the outer two already stand on their proper sides.
            const int mid = (first + last) / 2;
            if (cmp(a[first], a[mid]) > 0)
                std::swap(a[first], a[mid]);
            if (cmp(a[first], a[last]) > 0)
                std::swap(a[first], a[last]);
            if (cmp(a[mid], a[last]) > 0)
                std::swap(a[mid], a[last]);
            // A copy is needed, since the swaps below may move another entry into the middle
            // place.
            const INodePtr pivot = a[mid];
            int i = first;
            int j = last;
            for (;;) {
                --j;
                if (j <= first || cmp(a[j], pivot) <= 0) {
                    do
                        ++i;
                    while (i < last && cmp(a[i], pivot) < 0);
                    if (i >= j)
                        break;
                    std::swap(a[i], a[j]);
                }
            }
            if (j < first)
                j = first;
            // The larger part is put off and the smaller one handled at once. The current range
            // thus at least halves with each entry pushed, which limits the stack to about
            // log2(count) ranges.
            if (j - first < last - j) {
                stack.emplace_back(j + 1, last);
                last = j;
            } else {
                stack.emplace_back(first, j);
                first = j + 1;
            }
        }
        if (stack.empty())
            break;
        first = stack.back().first;
        last = stack.back().second;
        stack.pop_back();
    }
    // The leftmost range left over has at most 16 entries, so the smallest of all is among the
    // first 16. Once it stands at 0, the insertion sort can start at 2 and stop at 1 without
    // comparing against it.
    int smallest = 0;
    for (int k = 1; k < std::min(count, 16); ++k)
        if (cmp(a[k], a[smallest]) < 0)
            smallest = k;
    std::swap(a[0], a[smallest]);
    for (int k = 2; k < count; ++k)
        for (int j = k; j > 1 && cmp(a[j], a[j - 1]) < 0; --j)
            std::swap(a[j], a[j - 1]);
}

int TNode::IndexOf(QAnyStringView AName) const
{
    // An empty name is allowed because the nodes made by AddText have one; searching for it finds
    // the first such child.
    const TNameView name(AName, TNameView::AllowEmpty);
    const int count = ChildCount();
    for (int i = 0; i < count; ++i)
        if (FChildren->Items()[i]->Instance()->FNodeName->Text == name.View())
            return i;
    return -1;
}

int TNode::IndexOfAttr(QAnyStringView AAttrName, QStringView AValue, bool ACaseSensitive) const
{
    // The name is hashed once here and reused for each child.
    const TNameView name(AAttrName);
    const int count = ChildCount();
    for (int i = 0; i < count; ++i) {
        const TNode* child = FChildren->Items()[i]->Instance();
        const int slot = child->FindAttrSlot(name.View(), name.Hash());
        // An absent attribute reads as the empty text.
        const QString value = slot < 0 ? QString() : child->FAttrs->Slots()[slot].GetValue();
        if (ACaseSensitive ? value == AValue : SameTextAscii(value, AValue))
            return i;
    }
    return -1;
}

INodePtr TNode::FindByAttr(QAnyStringView AAttrName, QStringView AValue, bool ACaseSensitive) const
{
    const int i = IndexOfAttr(AAttrName, AValue, ACaseSensitive);
    return i < 0 ? nullptr : FChildren->Items()[i];
}

// Searches from AStart to the end and then again from the beginning, so a match before AStart is
// still found: with 5 children and a start of 3 the order is 3, 4, 0, 1, 2. A negative start
// counts as 0, an empty prefix finds nothing, and a child without the attribute does not match.
int TNode::LocateByAttr(int AStart, QAnyStringView AAttrName, QStringView APrefix, bool ACaseSensitive) const
{
    if (!ACaseSensitive)
        throw Exception(QStringLiteral("Node_LocateByAttr(CaseSensitive=False) not yet implemented"));
    const TNameView name(AAttrName);
    if (APrefix.isEmpty())
        return -1;
    const int count = ChildCount();
    auto matches = [&](int i) {
        const TNode* child = FChildren->Items()[i]->Instance();
        const int slot = child->FindAttrSlot(name.View(), name.Hash());
        return slot >= 0 && child->FAttrs->Slots()[slot].GetValue().startsWith(APrefix);
    };
    for (int i = std::max(AStart, 0); i < count; ++i)
        if (matches(i))
            return i;
    for (int i = 0; i < count; ++i)
        if (matches(i))
            return i;
    return -1;
}

INodePtr TNode::First() const
{
    return Children_GetItem(0);
}

INodePtr TNode::Second() const
{
    return Children_GetItem(1);
}

INodePtr TNode::Last() const
{
    return Children_GetItem(ChildCount() - 1);
}

// AFunc reports a match with 0, as a comparison does, and receives AData unchanged. It must not
// alter this child list, because the loop runs over the block itself.
INodePtr TNode::FindFirst(void* AData, const TNodeFindFunc& AFunc) const
{
    for (const INodePtr& child : ChildNodes())
        if (AFunc(child, AData) == 0)
            return child;
    return nullptr;
}
