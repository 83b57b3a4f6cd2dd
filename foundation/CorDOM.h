#pragma once
// The document model: trees of nodes (elements with named text attributes and
// child elements, texts, comments, declarations). The configuration, every
// navigation record, plans, tours, alerts, tools, option pages, search results
// and import reports are such trees.
//
// A node is one TNode object offering three interfaces: INode (the node),
// INodeCollection (its children) and IAttributeCollection (its attributes).
// All three share the object's reference count: every handle is a
// std::shared_ptr to the same control block. A node has no link to its
// parent, so the same node may stand in several child lists.
//
// Lookups of children and attributes by name are exact (case-sensitive).
// Name parameters of lookups are QAnyStringView, so GetAttr("Name"),
// GetAttr(u"Name") and GetAttr(someQString) all work without allocating.
//
// Memory: the navigation database keeps hundreds of thousands of nodes, so a
// node is kept small. Its attributes live in one block per node: attribute
// names are interned (one copy per distinct name in the process) and values
// are stored inline, 24 bytes a name and value. A node of a few attributes
// (up to 16, nearly every record) is searched from the front by the names'
// hashes; a larger one gets a table of 20 hash buckets in its block. Node
// names are interned the same way. The
// parser (and the navigation database's reader) writes the texts of a
// document (values, texts) one after the other into shared blocks, each
// value a QString looking into its block; a text node of the parser keeps its
// text in the node's own memory block. An attribute becomes a separate
// TAttribute object only when someone asks for its IAttribute handle (FindAttr,
// GetItem, AddNew...), and stays one from then on, so that handles keep their
// identity and every change through them shows in the node.
//
// Not thread-safe: a tree is changed by one thread at a time. Reference counts
// are atomic, so a tree built on a worker thread may be handed to another.
#include <QAnyStringView>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "foundation/UExceptions.h"

// Raised where the model finds a programming error (an empty attribute name
// in a lookup); its message begins "Assertion failure".
HALVEX_DECLARE_EXCEPTION(EAssertionFailed, Exception);

enum TNodeType : std::uint8_t { ntElement, ntText, ntCDATA, ntComment, ntDeclaration };

class INode;
class INodeCollection;
class IAttributeCollection;
class IAttribute;
class TNode;
class TAttribute;
struct TAttrName;
struct TAttrSlot;
struct TAttrBlock;
struct TChildBlock;
namespace cordom_arena {
struct TSharedChars;
}

using INodePtr = std::shared_ptr<INode>;
using INodeCollectionPtr = std::shared_ptr<INodeCollection>;
using IAttributeCollectionPtr = std::shared_ptr<IAttributeCollection>;
using IAttributePtr = std::shared_ptr<IAttribute>;

// Makes a node of the given name and kind. Every node of the program is made
// through the factory NewNode; a replacement must return TNode objects (or
// descendants).
using TNodeFactoryProc = INodePtr (*)(const QString& ANodeName, TNodeType ANodeType);
// "A class of TNode": the constructor of a node class, as ForceChild takes it.
using TNodeClass = INodePtr (*)(const QString& ANodeName, TNodeType ANodeType);
// "A class of TAttribute": makes an empty attribute object of that class.
using TAttributeClass = std::shared_ptr<TAttribute> (*)();
// Orders two nodes: negative, 0 or positive.
using TNodeCompare = std::function<int(const INodePtr& A, const INodePtr& B)>;
// FindFirst's test: 0 means "this is the one".
using TNodeFindFunc = std::function<int(const INodePtr& ANode, void* AData)>;

// The library-wide factory, the attributes behind GetNameAttr and GetIDAttr
// ("Name" and "ID"), and the class of attribute objects. Set them at start-up
// only; they are not guarded against concurrent change.
extern TNodeFactoryProc NewNode;
extern QString NameAttr;
extern QString IDAttr;
extern TAttributeClass AttributeClass;

// ---- attributes ----

class IAttribute
{
public:
    virtual ~IAttribute() = default;
    // Renames; a name that is not a valid XML name raises "Invalid attribute
    // name". A member of a node stays filed under its old name: use
    // IAttributeCollection::Rename to rename it within the node.
    virtual void SetAttrName(const QString& AName) = 0;
    virtual QString GetAttrName() const = 0;
    virtual void SetValue(const QString& AValue) = 0;
    virtual QString GetValue() const = 0;
    virtual void SetData(void* AData) = 0;
    virtual void* GetData() const = 0;
};

class TAttribute : public IAttribute
{
public:
    TAttribute() = default;
    // The default attribute class.
    static std::shared_ptr<TAttribute> Create();

    void SetAttrName(const QString& AName) override;
    QString GetAttrName() const override { return FName; }
    void SetValue(const QString& AValue) override { FValue = AValue; }
    QString GetValue() const override { return FValue; }
    void SetData(void* AData) override { FData = AData; }
    void* GetData() const override { return FData; }

    const QString& Name() const { return FName; }
    void SetName(const QString& AName) { SetAttrName(AName); }
    const QString& Value() const { return FValue; }
    void* Data() const { return FData; }
    // The attribute as it stands in a tag: Name="escaped value".
    QString AsString() const;

protected:
    QString FName;
    QString FValue;
    void* FData = nullptr;

private:
    friend class TNode;
    // Sets the fields without checking the name (copies of existing attributes).
    void InitFields(const QString& AName, const QString& AValue, void* AData)
    {
        FName = AName;
        FValue = AValue;
        FData = AData;
    }
};

class IAttributeCollection
{
public:
    virtual ~IAttributeCollection() = default;
    // The value, '' when absent.
    virtual QString GetValue(QAnyStringView AName) const = 0;
    virtual int GetCount() const = 0;
    // Replaces the value, or appends a new attribute (name checked).
    virtual void SetValue(QAnyStringView AName, const QString& AValue) = 0;
    // The attribute at AIndex (0 to count-1, else EArgumentOutOfRangeException).
    virtual IAttributePtr GetItem(int AIndex) = 0;
    // All values in list order, joined by single blanks.
    virtual QString GetValuesText() const = 0;
    // A new attribute; "The attribute name is invalid: "%s"" for a bad name.
    virtual IAttributePtr AddNew(QAnyStringView AName, const QString& AValue) = 0;
    // Appends; "Attempt to add a nil attribute", "Attribute already exists "%s"".
    virtual int Add(const IAttributePtr& AAttr) = 0;
    // Inserts at AIndex (0 to count, else EArgumentOutOfRangeException).
    virtual void Insert(int AIndex, const IAttributePtr& AAttr) = 0;
    virtual IAttributePtr InsertNew(int AIndex, QAnyStringView AName, const QString& AValue) = 0;
    // -1 for null, else Add.
    virtual int AddIfAssigned(const IAttributePtr& AAttr) = 0;
    // Removes the attribute; nothing when absent.
    virtual void Delete(QAnyStringView AName) = 0;
    virtual void Clear() = 0;
    // Renames within the node; the attribute ends up last either way. False
    // when AOldName is absent, ANewName is invalid or already present.
    virtual bool Rename(QAnyStringView AOldName, QAnyStringView ANewName) = 0;
    // The attribute or null.
    virtual IAttributePtr Find(QAnyStringView AName) = 0;

    // Name and value at AIndex without making an attribute object (writers and
    // loops over all attributes use these). AIndex 0 to count-1.
    virtual QString GetItemName(int AIndex) const = 0;
    virtual QString GetItemValue(int AIndex) const = 0;
};

// ---- nodes ----

class INodeCollection
{
public:
    virtual ~INodeCollection() = default;
    // The child, or null when AIndex is outside 0 to count-1.
    virtual INodePtr GetItem(int AIndex) const = 0;
    virtual int GetCount() const = 0;
    // Replaces the child at AIndex (0 to count-1; else EArgumentOutOfRangeException).
    virtual void SetItem(int AIndex, const INodePtr& ANode) = 0;
    // Makes a child and appends it. An element's name must be a valid XML name
    // ("Node name is invalid: "%s""); other kinds take any name.
    virtual INodePtr AddNew(const QString& AName, TNodeType ANodeType) = 0;
    // A text child; nothing (null) for an empty text.
    virtual INodePtr AddText(const QString& AText) = 0;
    virtual INodePtr InsertNew(int AIndex, const QString& AName, TNodeType ANodeType) = 0;
    // The first child named AName, else a new element appended (made by
    // AClass when given, else as AddNew).
    virtual INodePtr ForceChild(const QString& AName, TNodeClass AClass = nullptr) = 0;
    // Appends; returns the index. Null raises "Attempting to add a nil node".
    virtual int Add(const INodePtr& ANode) = 0;
    virtual int ClearAndAdd(const INodePtr& ANode) = 0;
    virtual int AddIfAssigned(const INodePtr& ANode) = 0;
    // Inserts at AIndex; an index outside 0 to count-1 appends.
    virtual void Insert(int AIndex, const INodePtr& ANode) = 0;
    // Appends every child of ASource: deep clones with ADeep, else the very
    // nodes (then shared by both lists).
    virtual void AddFrom(const INodePtr& ASource, bool ADeep) = 0;
    virtual void Delete(int AIndex) = 0;
    // Deletes the first entry that is this very node; nothing when absent.
    virtual void Remove(const INodePtr& ANode) = 0;
    virtual INodePtr Extract(int AIndex) = 0;
    // Extract(ACurIndex) then Insert(ANewIndex): a new index beyond the list appends.
    virtual void Move(int ACurIndex, int ANewIndex) = 0;
    virtual void Exchange(int AIndex1, int AIndex2) = 0;
    virtual void Reverse() = 0;
    virtual void Clear() = 0;
    // Sorts (not stably); a null ACompare orders by the NameAttr attribute,
    // ordinally.
    virtual void Sort(const TNodeCompare& ACompare = nullptr) = 0;
    // Index of the first child with this node name, -1.
    virtual int IndexOf(QAnyStringView AName) const = 0;
    // Index of the first child whose attribute AAttrName equals AValue
    // (ignoring ASCII case unless ACaseSensitive), -1.
    virtual int IndexOfAttr(QAnyStringView AAttrName, QStringView AValue, bool ACaseSensitive) const = 0;
    virtual INodePtr FindByAttr(QAnyStringView AAttrName, QStringView AValue, bool ACaseSensitive) const = 0;
    // The first child from AStart on, wrapping around, whose attribute
    // AAttrName begins with APrefix; -1. Only case-sensitive search exists.
    virtual int LocateByAttr(int AStart, QAnyStringView AAttrName, QStringView APrefix,
                             bool ACaseSensitive) const = 0;
    virtual INodePtr First() const = 0;
    virtual INodePtr Second() const = 0;
    virtual INodePtr Last() const = 0;
};

class INode
{
public:
    virtual ~INode() = default;
    virtual TNodeType GetNodeType() const = 0;
    virtual QString GetNodeName() const = 0;
    // Renames; an invalid XML name raises "Invalid node name "%s"".
    virtual void SetNodeName(const QString& AName) = 0;
    virtual QString GetNameAttr() const = 0;
    virtual void SetNameAttr(const QString& AValue) = 0;
    virtual QString GetIDAttr() const = 0;
    virtual void SetIDAttr(const QString& AValue) = 0;
    virtual QString GetText() const = 0;
    virtual void SetText(const QString& AText) = 0;
    // The own text followed by the deep text of every child, no separator.
    virtual QString GetDeepText() const = 0;
    virtual QString GetAttr(QAnyStringView AName) const = 0;
    virtual void SetAttr(QAnyStringView AName, const QString& AValue) = 0;
    // 0 when absent or not a valid 32-bit integer.
    virtual int GetAttrInt(QAnyStringView AName) const = 0;
    virtual void SetAttrInt(QAnyStringView AName, int AValue) = 0;
    // Read with a decimal point, else with the user's decimal separator; 0
    // when absent or not a number.
    virtual double GetAttrFloat(QAnyStringView AName) const = 0;
    // Written in the general format with 15 significant digits and a point.
    virtual void SetAttrFloat(QAnyStringView AName, double AValue) = 0;
    virtual IAttributeCollectionPtr GetAttrList() = 0;
    virtual INodeCollectionPtr GetNodeList() = 0;
    virtual void* GetData() const = 0;
    // The node and its subtree as XML text, at nesting level 0.
    virtual QString GetXMLText() const = 0;
    virtual void SetData(void* AData) = 0;
    // Removes all attributes and children and the data pointer; name, kind and
    // own text stay.
    virtual void Clear() = 0;
    virtual bool HasAttr(QAnyStringView AName) const = 0;
    virtual bool HasChild(QAnyStringView AName) const = 0;
    // Becomes a copy of ASource: data pointer, name, kind, text, attributes
    // and, with ADeep, a deep copy of the children.
    virtual void Assign(const INodePtr& ASource, bool ADeep) = 0;
    virtual INodePtr Clone(bool ADeep) = 0;
    // Adds the attributes of ASource that this node lacks; replaces the values
    // of those it has when AOverwrite.
    virtual void MergeAttrs(const INodePtr& ASource, bool AOverwrite) = 0;
    virtual IAttributePtr FindAttr(QAnyStringView AName) = 0;
    virtual INodePtr FindChild(QAnyStringView AName) const = 0;
    // The node object behind the interface.
    virtual TNode* Instance() const = 0;
};

// The three interfaces name some operations alike (Clear, GetCount, GetItem)
// with different meanings. These bases give each its own implementation in
// TNode (Node_Clear, Children_Clear, Attrs_Clear...).
class TNodeAsNode : public INode
{
public:
    void Clear() final;
};

class TNodeAsChildList : public INodeCollection
{
public:
    INodePtr GetItem(int AIndex) const final;
    int GetCount() const final;
    void Clear() final;
};

class TNodeAsAttrList : public IAttributeCollection
{
public:
    IAttributePtr GetItem(int AIndex) final;
    int GetCount() const final;
    void Clear() final;
};

class TNode : public TNodeAsNode,
              public TNodeAsChildList,
              public TNodeAsAttrList,
              public std::enable_shared_from_this<TNode>
{
public:
    // Stores the name and kind unchanged (no name check). Nodes live in
    // shared_ptrs only: use Create or NewNode.
    TNode(const QString& AName, TNodeType ANodeType);
    ~TNode() override;
    TNode(const TNode&) = delete;
    TNode& operator=(const TNode&) = delete;

    static std::shared_ptr<TNode> Create(const QString& AName, TNodeType ANodeType);
    // A text node (ntText) taking AText over, which it keeps in its own
    // memory block instead of a holder of its own (the parser's texts).
    static std::shared_ptr<TNode> CreateText(const QString& AName, QString&& AText);
    // The initial value of NewNode.
    static INodePtr DefaultFactory(const QString& AName, TNodeType ANodeType);

    // Direct field access (no name check).
    TNodeType NodeType() const { return FNodeType; }
    void SetNodeType(TNodeType AType) { FNodeType = AType; }
    const QString& NodeName() const;
    void SetNodeNameRaw(const QString& AName) { FNodeName = InternAttrName(AName); }
    QString Name() const { return GetNameAttr(); }
    QString ID() const { return GetIDAttr(); }
    const QString& Text() const { return FText ? *FText : EmptyText(); }
    // SetText taking the text over instead of copying it (the parser's texts).
    void TakeText(QString&& AText);
    INodeCollectionPtr Children() { return GetNodeList(); }
    IAttributeCollectionPtr Attributes() { return GetAttrList(); }
    QString XML() const { return GetXMLText(); }
    int ChildCount() const;
    // The children in use, for fast loops.
    std::span<const INodePtr> ChildNodes() const;
    int AttrCount() const;
    // The number of attribute hash buckets of a node with many attributes.
    static constexpr int AttrHashSize() { return 20; }
    QString Attr_GetValue(QAnyStringView AName) const { return GetAttr(AName); }
    void Attr_SetValue(QAnyStringView AName, const QString& AValue) { SetAttr(AName, AValue); }

    // ---- INode ----
    TNodeType GetNodeType() const override { return FNodeType; }
    QString GetNodeName() const override { return NodeName(); }
    void SetNodeName(const QString& AName) override;
    QString GetNameAttr() const override;
    void SetNameAttr(const QString& AValue) override;
    QString GetIDAttr() const override;
    void SetIDAttr(const QString& AValue) override;
    QString GetText() const override { return Text(); }
    void SetText(const QString& AText) override;
    QString GetDeepText() const override;
    QString GetAttr(QAnyStringView AName) const override;
    void SetAttr(QAnyStringView AName, const QString& AValue) override;
    int GetAttrInt(QAnyStringView AName) const override;
    void SetAttrInt(QAnyStringView AName, int AValue) override;
    double GetAttrFloat(QAnyStringView AName) const override;
    void SetAttrFloat(QAnyStringView AName, double AValue) override;
    IAttributeCollectionPtr GetAttrList() override;
    INodeCollectionPtr GetNodeList() override;
    void* GetData() const override { return FData; }
    QString GetXMLText() const override;
    void SetData(void* AData) override { FData = AData; }
    bool HasAttr(QAnyStringView AName) const override;
    bool HasChild(QAnyStringView AName) const override;
    void Assign(const INodePtr& ASource, bool ADeep) override;
    INodePtr Clone(bool ADeep) override;
    void MergeAttrs(const INodePtr& ASource, bool AOverwrite) override;
    IAttributePtr FindAttr(QAnyStringView AName) override;
    INodePtr FindChild(QAnyStringView AName) const override;
    TNode* Instance() const override { return const_cast<TNode*>(this); }

    // ---- INodeCollection ----
    void SetItem(int AIndex, const INodePtr& ANode) override;
    INodePtr AddNew(const QString& AName, TNodeType ANodeType) override;
    INodePtr AddText(const QString& AText) override;
    INodePtr InsertNew(int AIndex, const QString& AName, TNodeType ANodeType) override;
    INodePtr ForceChild(const QString& AName, TNodeClass AClass = nullptr) override;
    int Add(const INodePtr& ANode) override;
    int ClearAndAdd(const INodePtr& ANode) override;
    int AddIfAssigned(const INodePtr& ANode) override;
    void Insert(int AIndex, const INodePtr& ANode) override;
    void AddFrom(const INodePtr& ASource, bool ADeep) override;
    void Delete(int AIndex) override;
    void Remove(const INodePtr& ANode) override;
    INodePtr Extract(int AIndex) override;
    void Move(int ACurIndex, int ANewIndex) override;
    void Exchange(int AIndex1, int AIndex2) override;
    void Reverse() override;
    void Sort(const TNodeCompare& ACompare = nullptr) override;
    int IndexOf(QAnyStringView AName) const override;
    int IndexOfAttr(QAnyStringView AAttrName, QStringView AValue, bool ACaseSensitive) const override;
    INodePtr FindByAttr(QAnyStringView AAttrName, QStringView AValue, bool ACaseSensitive) const override;
    int LocateByAttr(int AStart, QAnyStringView AAttrName, QStringView APrefix,
                     bool ACaseSensitive) const override;
    INodePtr First() const override;
    INodePtr Second() const override;
    INodePtr Last() const override;

    // ---- IAttributeCollection ----
    QString GetValue(QAnyStringView AName) const override { return GetAttr(AName); }
    void SetValue(QAnyStringView AName, const QString& AValue) override { SetAttr(AName, AValue); }
    QString GetValuesText() const override;
    IAttributePtr AddNew(QAnyStringView AName, const QString& AValue) override;
    int Add(const IAttributePtr& AAttr) override;
    void Insert(int AIndex, const IAttributePtr& AAttr) override;
    IAttributePtr InsertNew(int AIndex, QAnyStringView AName, const QString& AValue) override;
    int AddIfAssigned(const IAttributePtr& AAttr) override;
    void Delete(QAnyStringView AName) override;
    bool Rename(QAnyStringView AOldName, QAnyStringView ANewName) override;
    IAttributePtr Find(QAnyStringView AName) override;
    QString GetItemName(int AIndex) const override;
    QString GetItemValue(int AIndex) const override;

    // ---- the same-named operations of the three interfaces ----
    void Node_Clear();
    void Children_Clear();
    void Attrs_Clear();
    INodePtr Children_GetItem(int AIndex) const;
    IAttributePtr Attrs_GetItem(int AIndex);

    // ---- further operations of the node class ----
    // Makes every child the node makes itself (through NewNode).
    virtual INodePtr CreateNode(const QString& AName, TNodeType ANodeType);
    // Every attribute as a line "name=value" CR LF (values not escaped).
    virtual QString GetAttrText() const;
    // Replaces all attributes by the lines of AText ("name=value", or a bare
    // name with an empty value); names are checked line by line.
    virtual void SetAttrText(const QString& AText);
    // For every attribute of ASource that this node has, copies the value.
    virtual void UpdateAttrs(const INodePtr& ASource);
    // The first child for which AFunc(child, AData) returns 0, else null.
    virtual INodePtr FindFirst(void* AData, const TNodeFindFunc& AFunc) const;

    // ---- bulk building and reading with a name resolved once ----
    // Interns an attribute name: the same pointer for equal names, for the
    // life of the process.
    static const TAttrName* InternAttrName(QStringView AName);
    // SetAttr and GetAttr by an interned name (no hashing of the name).
    void SetAttrFast(const TAttrName* AName, const QString& AValue);
    QString GetAttrFast(const TAttrName* AName) const;
    // Appends ACount attributes in one allocation, taking the values. The
    // caller vouches that the names are valid, distinct and not yet on the
    // node (the parser collects a tag's attributes this way).
    void AppendAttrsUnchecked(const TAttrName* const* ANames, QString* AValues, int ACount);
    // The same with values that share a parsed document's text blocks, each
    // one's block already counting the node as a user (CorDOMArena.h).
    void AppendAttrsUnchecked(const TAttrName* const* ANames, const cordom_arena::TSharedChars* AValues, int ACount);
    // Frees spare attribute places.
    void SqueezeAttrs();
    // Makes room for ACount attributes in all, exactly, so that appending up
    // to that many allocates nothing (a reader that knows a record's size).
    void ReserveAttrs(int ACount);
    // Makes room for ACount children in all, exactly, so that adding up to
    // that many allocates nothing (the parser knows a tag's children before
    // it adds them).
    void ReserveChildren(int ACount);
    // Appends ACount children, taking them from AChildren (which are left
    // null); none may be null. The parser adds a tag's children this way
    // when the node is a plain TNode, whose Add does the same one by one.
    void AppendChildren(INodePtr* AChildren, int ACount);
    // Calls AVisitor with the name and value of every attribute in list order,
    // without copying them (the XML writer uses it).
    using TAttrVisitor = void (*)(void* AContext, QStringView AName, QStringView AValue);
    void VisitAttrs(void* AContext, TAttrVisitor AVisitor) const;

protected:
    TNodeType FNodeType;
    bool FTextInBlock = false; // see FText
    // The name, interned as attribute names are (the same few names stand on
    // hundreds of thousands of records: a pointer is a third of a QString).
    const TAttrName* FNodeName;
    // The own text, held apart: most nodes (elements) have none. Its holder
    // comes from the node memory of CorDOMArena, like the node itself, or,
    // for a node of CreateText, lies in the node's own block (FTextInBlock:
    // it is never freed apart then, only emptied).
    QString* FText = nullptr;
    void* FData = nullptr;

private:
    static const QString& EmptyText();
    void SetTextHolder(QString&& AText);
    void FreeText() noexcept;
    TAttrBlock* FAttrs = nullptr;
    TChildBlock* FChildren = nullptr;

    // attribute store (CorDOMAttributes.cpp)
    int FindAttrSlot(QStringView AName, quint32 AHash) const;
    int FindAttrSlotLinear(QStringView AName) const;
    void InsertAttrSlot(int AIndex, TAttrSlot&& ASlot, quint32 AHash);
    void AppendAttrSlot(const TAttrName* AName, const QString& AValue);
    void AppendAttrObject(const IAttributePtr& AAttr, quint32 AHash, int AIndex);
    void AddNewInline(QStringView AName, const QString& AValue);
    IAttributePtr PromoteAttr(int AIndex);
    void RemoveAttrAt(int AIndex);
    quint32 CheckAttrForAdding(const IAttributePtr& AAttr) const;
    void CheckAttrIndex(int AIndex) const;
    // children
    void InsertChildAt(int AIndex, INodePtr ANode);
    INodePtr TakeChildAt(int AIndex);
    INodePtr MakeChild(const QString& AName, TNodeType ANodeType);
    void CheckChildIndex(int AIndex) const;
};

// The interned form of an attribute name (see TNode::InternAttrName).
struct TAttrName
{
    QString Text;
    quint32 Hash;
    bool Valid; // IsValidXMLName(Text)
};

inline const QString& TNode::NodeName() const
{
    return FNodeName->Text;
}
