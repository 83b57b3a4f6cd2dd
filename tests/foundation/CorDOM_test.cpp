/*
 * Checks the node tree and its attribute lists through their interfaces: how children are made,
 * moved, sorted, copied and released, and how attributes are filed, found, renamed and shared
 * between nodes. The tests build small trees with Element and WithChildren, change them, and
 * compare the outcome as comma-joined names from ChildNames and AttrNames; MessageOf turns a
 * raised Exception into its text, so that refusals can be compared in the same way. Trees are made
 * anew in each test, but node names are shared across the process, and one test changes the
 * default locale and has to put it back. Names that collide in a node's hash table come from
 * NamesOfOneBucket and feed the heavier attribute tests, which end with random edits and a node of
 * more than 65535 attributes.
 */
#include "foundation/CorDOM.h"
#include "foundation/UStrUtils.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>
#include <vector>

namespace {

// NewNode takes the name unchecked, so a test that needs a refusal has to go through AddNew,
// InsertNew or SetNodeName instead.
INodePtr Element(const QString& AName)
{
    return NewNode(AName, ntElement);
}

// An element with children named by ANames (each child's node name).
INodePtr WithChildren(std::initializer_list<const char*> ANames)
{
    INodePtr root = Element(QStringLiteral("root"));
    // AddNew checks names, so an invalid one in ANames would raise here and not in the step a test
    // is about.
    for (const char* n : ANames)
        root->GetNodeList()->AddNew(QString::fromUtf8(n), ntElement);
    return root;
}

// Joins the names in stored order and keeps duplicates, so one string comparison covers count,
// order and identity by name. No children give an empty text.
QString ChildNames(const INodePtr& ANode)
{
    QStringList names;
    for (const INodePtr& c : ANode->Instance()->ChildNodes())
        names << c->GetNodeName();
    return names.join(u',');
}

// Goes by position and not by lookup, so it lists an attribute even when the hash chains no longer
// find it by that name.
QString AttrNames(const INodePtr& ANode)
{
    QStringList names;
    const IAttributeCollectionPtr attrs = ANode->GetAttrList();
    for (int i = 0; i < attrs->GetCount(); ++i)
        names << attrs->GetItemName(i);
    return names.join(u',');
}

// A step that fails to raise yields "(no exception)", which makes the comparison fail with a
// readable text. Only Exception and classes derived from it are caught; anything else goes on to
// the test framework.
template <class F>
QString MessageOf(F&& AAction)
{
    try {
        AAction();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("(no exception)");
}

// ---- children ----

TEST(DOMNodes, MakingChildrenChecksElementNames)
{
    INodePtr root = Element(QStringLiteral("root"));
    INodeCollectionPtr list = root->GetNodeList();
    INodePtr text = list->AddNew(QString(), ntText);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetNodeType(), ntText);
    EXPECT_EQ(MessageOf([&] { list->AddNew(QString(), ntElement); }), QStringLiteral("Node name is invalid: \"\""));
    EXPECT_EQ(MessageOf([&] { list->InsertNew(0, QStringLiteral("1x"), ntElement); }),
              QStringLiteral("Node name is invalid: \"1x\""));
    // Both refused names were checked before anything was added: the list still holds just the
    // text node, which needs no name.
    EXPECT_EQ(list->GetCount(), 1);
    // An empty text makes no node and returns null, so the result of AddText cannot be used
    // unchecked when the text may be empty.
    EXPECT_EQ(list->AddText(QString()), nullptr);
    EXPECT_EQ(list->GetCount(), 1);
    INodePtr t2 = list->AddText(QStringLiteral("hello"));
    EXPECT_EQ(t2->GetText(), QStringLiteral("hello"));
    EXPECT_EQ(t2->GetNodeType(), ntText);
    // SetNodeName checks; the raw constructor does not.
    EXPECT_EQ(MessageOf([&] { root->SetNodeName(QStringLiteral("a b")); }),
              QStringLiteral("Invalid node name \"a b\""));
    EXPECT_EQ(root->GetNodeName(), QStringLiteral("root"));
    EXPECT_EQ(NewNode(QStringLiteral("no good"), ntElement)->GetNodeName(), QStringLiteral("no good"));
}

// Node names are kept once per distinct name: nodes named alike by any route
// (made, renamed, copied, made on another thread) share it, and renaming one
// node leaves the others as they were.
TEST(DOMNodes, NodeNamesAreSharedAndIndependent)
{
    const INodePtr a = Element(QStringLiteral("Runway"));
    INodePtr fromThread;
    // The name is put together at run time, in its own buffer and on another thread, so sharing it
    // takes a lookup by content. The join comes before fromThread is read, which keeps the two
    // threads from touching it at once.
    std::thread([&] { fromThread = Element(QString::fromLatin1("Run") + QStringLiteral("way")); }).join();
    const INodePtr renamed = Element(QStringLiteral("FIX"));
    renamed->SetNodeName(QStringLiteral("Runway"));
    const INodePtr raw = Element(QStringLiteral("x"));
    raw->Instance()->SetNodeNameRaw(QStringLiteral("Runway"));
    const INodePtr clone = a->Clone(false);
    const INodePtr assigned = Element(QStringLiteral("y"));
    assigned->Assign(a, false);
    for (const INodePtr& node : {fromThread, renamed, raw, clone, assigned}) {
        EXPECT_EQ(node->GetNodeName(), QStringLiteral("Runway"));
        // Addresses are compared here because equal texts, checked just above, would also be seen
        // with separate copies.
        EXPECT_EQ(&node->Instance()->NodeName(), &a->Instance()->NodeName());
    }
    // Case and kind keep names apart; an empty name is a name too.
    EXPECT_NE(&Element(QStringLiteral("runway"))->Instance()->NodeName(), &a->Instance()->NodeName());
    EXPECT_EQ(NewNode(QString(), ntText)->GetNodeName(), QString());
    renamed->SetNodeName(QStringLiteral("Airport"));
    EXPECT_EQ(renamed->GetNodeName(), QStringLiteral("Airport"));
    EXPECT_EQ(a->GetNodeName(), QStringLiteral("Runway"));
    EXPECT_EQ(clone->GetNodeName(), QStringLiteral("Runway"));
    const INodePtr list = WithChildren({"FIX", "Runway", "runway"});
    // The lookup is exact about case: "Runway" sits at 1 and "runway" at 2, and neither is taken
    // for the other.
    EXPECT_EQ(list->GetNodeList()->IndexOf(u"runway"), 2);
    EXPECT_EQ(list->GetNodeList()->IndexOf("Runway"), 1);
    EXPECT_EQ(list->GetNodeList()->IndexOf(u""), -1);
}

TEST(DOMNodes, ClearKeepsNameKindAndText)
{
    INodePtr n = Element(QStringLiteral("Plan"));
    n->SetText(QStringLiteral("own text"));
    n->SetAttr("a", QStringLiteral("1"));
    n->GetNodeList()->AddNew(QStringLiteral("c"), ntElement);
    // Only the address of marker matters; the node carries it as an opaque pointer and the test
    // never reads through it.
    int marker = 0;
    n->SetData(&marker);
    n->Clear();
    EXPECT_EQ(n->GetNodeName(), QStringLiteral("Plan"));
    EXPECT_EQ(n->GetNodeType(), ntElement);
    EXPECT_EQ(n->GetText(), QStringLiteral("own text"));
    EXPECT_EQ(n->GetAttrList()->GetCount(), 0);
    EXPECT_EQ(n->GetNodeList()->GetCount(), 0);
    EXPECT_EQ(n->GetData(), nullptr);
    // The lookup is asked as well as the count, since the hash chains have to be emptied together
    // with the list.
    EXPECT_FALSE(n->HasAttr("a"));
}

TEST(DOMNodes, CloneShallowAndDeep)
{
    INodePtr n = Element(QStringLiteral("Airport"));
    n->SetText(QStringLiteral("t"));
    int marker = 0;
    n->SetData(&marker);
    n->SetAttr("ICAO", QStringLiteral("KJFK"));
    n->SetAttr("Elev", QStringLiteral("13"));
    INodePtr rwy = n->GetNodeList()->AddNew(QStringLiteral("Runway"), ntElement);
    rwy->SetAttr("ID", QStringLiteral("04L"));
    rwy->GetNodeList()->AddText(QStringLiteral("inner"));

    // A shallow copy takes the name, the text, the data pointer and the attributes in their order,
    // but no children. The data is copied as a pointer, so both nodes refer to the same marker.
    INodePtr shallow = n->Clone(false);
    EXPECT_EQ(shallow->GetNodeName(), QStringLiteral("Airport"));
    EXPECT_EQ(shallow->GetText(), QStringLiteral("t"));
    EXPECT_EQ(shallow->GetData(), &marker);
    EXPECT_EQ(AttrNames(shallow), QStringLiteral("ICAO,Elev"));
    EXPECT_EQ(shallow->GetAttr("ICAO"), QStringLiteral("KJFK"));
    EXPECT_EQ(shallow->GetNodeList()->GetCount(), 0);

    INodePtr deep = n->Clone(true);
    ASSERT_EQ(deep->GetNodeList()->GetCount(), 1);
    INodePtr rwyCopy = deep->GetNodeList()->First();
    EXPECT_NE(rwyCopy.get(), rwy.get());
    EXPECT_EQ(rwyCopy->GetAttr("ID"), QStringLiteral("04L"));
    EXPECT_EQ(rwyCopy->GetDeepText(), QStringLiteral("inner"));
    // Equal XML text compares the two subtrees in one go, including what the checks above do not
    // touch.
    EXPECT_EQ(deep->GetXMLText(), n->GetXMLText());
    // Copies are independent.
    rwyCopy->SetAttr("ID", QStringLiteral("22R"));
    deep->SetAttr("ICAO", QStringLiteral("EGLL"));
    EXPECT_EQ(rwy->GetAttr("ID"), QStringLiteral("04L"));
    EXPECT_EQ(n->GetAttr("ICAO"), QStringLiteral("KJFK"));
}

TEST(DOMNodes, AssignFromOwnChildKeepsSourceAlive)
{
    INodePtr root = Element(QStringLiteral("root"));
    INodePtr child = root->GetNodeList()->AddNew(QStringLiteral("child"), ntElement);
    child->SetAttr("k", QStringLiteral("v"));
    child->GetNodeList()->AddNew(QStringLiteral("grandchild"), ntElement);
    child.reset(); // the root's list holds the only reference
    // Assign replaces the children of root and so drops the list's reference to the very node it
    // copies from. The source must be kept alive until its name, attributes and children are taken
    // over, or the copy would read freed memory.
    root->Assign(root->GetNodeList()->First(), true);
    EXPECT_EQ(root->GetNodeName(), QStringLiteral("child"));
    EXPECT_EQ(root->GetAttr("k"), QStringLiteral("v"));
    EXPECT_EQ(ChildNames(root), QStringLiteral("grandchild"));
}

TEST(DOMNodes, AddFromSharesOrCopies)
{
    INodePtr a = WithChildren({"x", "y"});
    INodePtr b = Element(QStringLiteral("b"));
    // With false the two lists hold the same node objects, so the attribute set through b below is
    // seen through a. With true each child is cloned, and c gets nodes of its own.
    b->GetNodeList()->AddFrom(a, false);
    EXPECT_EQ(b->GetNodeList()->GetItem(0).get(), a->GetNodeList()->GetItem(0).get());
    b->GetNodeList()->GetItem(1)->SetAttr("seen", QStringLiteral("yes"));
    EXPECT_EQ(a->GetNodeList()->GetItem(1)->GetAttr("seen"), QStringLiteral("yes"));

    INodePtr c = Element(QStringLiteral("c"));
    c->GetNodeList()->AddFrom(a, true);
    EXPECT_NE(c->GetNodeList()->GetItem(1).get(), a->GetNodeList()->GetItem(1).get());
    EXPECT_EQ(c->GetNodeList()->GetItem(1)->GetAttr("seen"), QStringLiteral("yes"));

    // A list appended to itself doubles once.
    a->GetNodeList()->AddFrom(a, false);
    // The number of children to append has to be settled at the start: two become four. A loop
    // that ran up to the growing count would never end.
    EXPECT_EQ(ChildNames(a), QStringLiteral("x,y,x,y"));
}

TEST(DOMNodes, ListOperations)
{
    struct Case {
        const char* Name;
        std::function<void(INodeCollection&)> Action;
        const char* Expected;
    };
    // Move takes the node out first and then counts in the shortened list: for Move(0, 1), a,b,c
    // becomes b,c and a goes in at 1, giving b,a,c. A target past the end or an insert position
    // below 0 appends. Remove goes by object, so a different node that is also named "b" removes
    // nothing. ClearAndAdd receives a child of the list itself, which must survive the clearing.
    const Case cases[] = {
        {"move to an index beyond the shortened list appends", [](INodeCollection& l) { l.Move(0, 5); }, "b,c,a"},
        {"move forward", [](INodeCollection& l) { l.Move(0, 1); }, "b,a,c"},
        {"move back", [](INodeCollection& l) { l.Move(2, 0); }, "c,a,b"},
        {"move onto itself", [](INodeCollection& l) { l.Move(1, 1); }, "a,b,c"},
        {"exchange", [](INodeCollection& l) { l.Exchange(0, 2); }, "c,b,a"},
        {"reverse three", [](INodeCollection& l) { l.Reverse(); }, "c,b,a"},
        {"delete middle", [](INodeCollection& l) { l.Delete(1); }, "a,c"},
        {"insert at 0", [](INodeCollection& l) { l.InsertNew(0, QStringLiteral("n"), ntElement); }, "n,a,b,c"},
        {"insert at count appends", [](INodeCollection& l) { l.InsertNew(3, QStringLiteral("n"), ntElement); }, "a,b,c,n"},
        {"insert below 0 appends", [](INodeCollection& l) { l.InsertNew(-4, QStringLiteral("n"), ntElement); }, "a,b,c,n"},
        {"extract", [](INodeCollection& l) { EXPECT_EQ(l.Extract(0)->GetNodeName(), QStringLiteral("a")); }, "b,c"},
        {"remove by identity", [](INodeCollection& l) { l.Remove(l.GetItem(1)); }, "a,c"},
        {"remove a stranger", [](INodeCollection& l) { l.Remove(Element(QStringLiteral("b"))); }, "a,b,c"},
        {"clear and add", [](INodeCollection& l) { EXPECT_EQ(l.ClearAndAdd(l.GetItem(2)), 0); }, "c"},
        {"clear and add nil", [](INodeCollection& l) { EXPECT_EQ(l.ClearAndAdd(nullptr), -1); }, ""},
        {"force an existing child", [](INodeCollection& l) { l.ForceChild(QStringLiteral("b")); }, "a,b,c"},
        {"force a new child", [](INodeCollection& l) { l.ForceChild(QStringLiteral("d")); }, "a,b,c,d"},
        {"set item", [](INodeCollection& l) { l.SetItem(1, Element(QStringLiteral("z"))); }, "a,z,c"},
    };
    for (const Case& c : cases) {
        // Every row gets a new a,b,c tree, so the rows do not depend on their order.
        INodePtr root = WithChildren({"a", "b", "c"});
        c.Action(*root->GetNodeList());
        EXPECT_EQ(ChildNames(root), QString::fromUtf8(c.Expected)) << c.Name;
    }
}

TEST(DOMNodes, ReverseEmptyAndOdd)
{
    INodePtr empty = Element(QStringLiteral("e"));
    empty->GetNodeList()->Reverse();
    EXPECT_EQ(empty->GetNodeList()->GetCount(), 0);
    INodePtr five = WithChildren({"a", "b", "c", "d", "e"});
    INodePtr middle = five->GetNodeList()->GetItem(2);
    five->GetNodeList()->Reverse();
    EXPECT_EQ(ChildNames(five), QStringLiteral("e,d,c,b,a"));
    // With five children the one at index 2 has no partner to swap with and must stay the same
    // object in the same place.
    EXPECT_EQ(five->GetNodeList()->GetItem(2).get(), middle.get());
}

TEST(DOMNodes, FirstSecondLastAndGetItemOutside)
{
    INodePtr root = WithChildren({"a", "b", "c"});
    INodeCollectionPtr l = root->GetNodeList();
    EXPECT_EQ(l->First()->GetNodeName(), QStringLiteral("a"));
    EXPECT_EQ(l->Second()->GetNodeName(), QStringLiteral("b"));
    EXPECT_EQ(l->Last()->GetNodeName(), QStringLiteral("c"));
    // Reading outside the list gives null, whereas the changing methods raise for such an index,
    // as the next test shows.
    EXPECT_EQ(l->GetItem(-1), nullptr);
    EXPECT_EQ(l->GetItem(3), nullptr);
    INodePtr empty = Element(QStringLiteral("e"));
    EXPECT_EQ(empty->GetNodeList()->First(), nullptr);
    EXPECT_EQ(empty->GetNodeList()->Second(), nullptr);
    EXPECT_EQ(empty->GetNodeList()->Last(), nullptr);
}

TEST(DOMNodes, IndexErrorsRaiseInsteadOfCorrupting)
{
    INodePtr root = WithChildren({"a", "b"});
    INodeCollectionPtr l = root->GetNodeList();
    // The list holds two children, so 2 is the first index outside it. Move is checked for its
    // source only; a target past the end is allowed and appends.
    const std::function<void()> bad[] = {
        [&] { l->SetItem(2, Element(QStringLiteral("x"))); },
        [&] { l->SetItem(-1, Element(QStringLiteral("x"))); },
        [&] { l->Delete(2); },
        [&] { l->Delete(-1); },
        [&] { l->Extract(5); },
        [&] { l->Exchange(0, 2); },
        [&] { l->Exchange(-1, 0); },
        [&] { l->Move(7, 0); },
    };
    for (const auto& action : bad)
        EXPECT_THROW(action(), EArgumentOutOfRangeException);
    EXPECT_EQ(MessageOf([&] { l->Delete(2); }), QStringLiteral("The index 2 lies outside the list of 2 children."));
    // Nil nodes are refused everywhere they would enter the list.
    for (const auto& action : {std::function<void()>([&] { l->Add(nullptr); }),
                               std::function<void()>([&] { l->Insert(0, nullptr); }),
                               std::function<void()>([&] { l->SetItem(0, nullptr); })})
        EXPECT_EQ(MessageOf(action), QStringLiteral("Attempting to add a nil node"));
    // AddIfAssigned is the tolerant way in: null is passed over and answered with -1 instead of an
    // exception.
    EXPECT_EQ(l->AddIfAssigned(nullptr), -1);
    // None of the refused calls above may have changed the list, not even partly.
    EXPECT_EQ(ChildNames(root), QStringLiteral("a,b"));
}

TEST(DOMNodes, SortByNameAttr)
{
    INodePtr root = Element(QStringLiteral("root"));
    INodeCollectionPtr l = root->GetNodeList();
    // The null entry stands for a child without a name attribute. It reads as empty and therefore
    // sorts first.
    for (const char* name : std::initializer_list<const char*>{"alpha", "Zulu", nullptr, "bravo", "Alpha"}) {
        INodePtr c = l->AddNew(QStringLiteral("c"), ntElement);
        if (name)
            c->SetNameAttr(QString::fromUtf8(name));
    }
    l->Sort();
    QStringList order;
    for (const INodePtr& c : root->Instance()->ChildNodes())
        order << c->GetNameAttr();
    // The order is by character code, so capitals come before small letters: Alpha, Zulu, alpha,
    // bravo. The leading comma comes from the empty name.
    EXPECT_EQ(order.join(u','), QStringLiteral(",Alpha,Zulu,alpha,bravo"));
}

TEST(DOMNodes, SortOrdersLargeListsWithDuplicates)
{
    // A fixed seed makes std::mt19937 deliver the same keys on every run, so a failure can be
    // repeated.
    std::mt19937 rng(42);
    for (int count : {2, 15, 16, 17, 40, 1000, 5000}) {
        INodePtr root = Element(QStringLiteral("root"));
        std::vector<int> keys;
        for (int i = 0; i < count; ++i) {
            // The range of keys is about a third of the count, which forces duplicates: 1000
            // children draw from 0 to 334, about three to a key.
            const int key = int(rng() % (count / 3 + 2));
            keys.push_back(key);
            root->GetNodeList()->AddNew(QStringLiteral("n"), ntElement)->SetAttrInt("k", key);
        }
        // Presorted and reversed inputs are the classic traps of quicksort.
        for (int pass = 0; pass < 3; ++pass) {
            root->GetNodeList()->Sort([](const INodePtr& a, const INodePtr& b) {
                // The callback returns a negative, zero or positive number. The plain difference
                // cannot overflow here because the keys are small and not negative.
                return a->GetAttrInt("k") - b->GetAttrInt("k");
            });
            std::vector<int> sorted;
            for (const INodePtr& c : root->Instance()->ChildNodes())
                sorted.push_back(c->GetAttrInt("k"));
            std::vector<int> expected = keys;
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(sorted, expected) << "count " << count << " pass " << pass;
            // Pass 0 sorts the random order, pass 1 the already sorted one, and the reversal after
            // it gives pass 2 its descending input.
            if (pass == 1)
                root->GetNodeList()->Reverse();
        }
    }
}

TEST(DOMNodes, SearchesByNameAndAttribute)
{
    INodePtr root = Element(QStringLiteral("root"));
    INodeCollectionPtr l = root->GetNodeList();
    for (const char* name : {"A", "Kilo", "B", "C"}) {
        INodePtr c = l->AddNew(QStringLiteral("Option"), ntElement);
        c->SetNameAttr(QString::fromUtf8(name));
    }
    // Only the third child gets a Code, so the searches below have one match and three children
    // that lack the attribute.
    l->GetItem(2)->SetAttr("Code", QStringLiteral("ABC"));
    EXPECT_TRUE(root->HasChild("Option"));
    EXPECT_FALSE(root->HasChild("option"));
    EXPECT_EQ(l->IndexOf("option"), -1);
    EXPECT_EQ(root->FindChild("Option").get(), l->GetItem(0).get());
    EXPECT_EQ(root->FindChild("Missing"), nullptr);

    // The last argument decides about the case of the value: "abc" finds "ABC" only when it is
    // false.
    EXPECT_EQ(l->IndexOfAttr("Code", u"abc", false), 2);
    EXPECT_EQ(l->IndexOfAttr("Code", u"abc", true), -1);
    EXPECT_EQ(l->FindByAttr("Code", u"ABC", true).get(), l->GetItem(2).get());
    // An absent attribute reads as empty.
    EXPECT_EQ(l->IndexOfAttr("Code", u"", true), 0);

    // LocateByAttr matches the start of a value, so "K" finds "Kilo". The first argument is only
    // where the search begins: from 2 it still finds index 1, and -5 or 99 do no harm. An empty
    // text finds nothing, unlike IndexOfAttr above, which matches the first child without the
    // attribute.
    EXPECT_EQ(l->LocateByAttr(2, "Name", u"K", true), 1);
    EXPECT_EQ(l->LocateByAttr(0, "Name", u"C", true), 3);
    EXPECT_EQ(l->LocateByAttr(-5, "Name", u"A", true), 0);
    EXPECT_EQ(l->LocateByAttr(99, "Name", u"B", true), 2);
    EXPECT_EQ(l->LocateByAttr(0, "Name", u"", true), -1);
    EXPECT_EQ(l->LocateByAttr(0, "Name", u"k", true), -1);
    EXPECT_EQ(MessageOf([&] { l->LocateByAttr(0, "Name", u"K", false); }),
              QStringLiteral("Node_LocateByAttr(CaseSensitive=False) not yet implemented"));

    int key = 3;
    // The callback answers like a comparison, with 0 for the node wanted. The pointer given first
    // is handed to it unchanged, which is how the key gets in without a capture.
    INodePtr found = root->Instance()->FindFirst(&key, [](const INodePtr& n, void* data) {
        return n->GetNameAttr() == QStringLiteral("C") && *static_cast<int*>(data) == 3 ? 0 : 1;
    });
    EXPECT_EQ(found.get(), l->GetItem(3).get());
}

TEST(DOMNodes, TypedAttributes)
{
    INodePtr n = Element(QStringLiteral("n"));
    n->SetAttrInt("i", -42);
    EXPECT_EQ(n->GetAttr("i"), QStringLiteral("-42"));
    EXPECT_EQ(n->GetAttrInt("i"), -42);
    // Whatever is not wholly an int reads as 0: trailing letters, no text, a fraction, or a number
    // above 2147483647. A caller who must tell these from a stored 0 has to look at the text.
    for (const char* bad : {"12abc", "", "3.5", "99999999999"}) {
        n->SetAttr("bad", QString::fromUtf8(bad));
        EXPECT_EQ(n->GetAttrInt("bad"), 0) << bad;
    }
    EXPECT_EQ(n->GetAttrInt("absent"), 0);

    n->SetAttrFloat("f", 1.5);
    EXPECT_EQ(n->GetAttr("f"), QStringLiteral("1.5"));
    // As a double this sum is 0.30000000000000004; rounding to 15 digits hides the tail.
    n->SetAttrFloat("g", 0.1 + 0.2);
    EXPECT_EQ(n->GetAttr("g"), QStringLiteral("0.3")); // 15 significant digits
    EXPECT_DOUBLE_EQ(n->GetAttrFloat("f"), 1.5);
    EXPECT_EQ(n->GetAttrFloat("absent"), 0.0);
    n->SetAttr("text", QStringLiteral("abc"));
    EXPECT_EQ(n->GetAttrFloat("text"), 0.0);
}

TEST(DOMNodes, FloatsUnderACommaLocale)
{
    // A default-constructed QLocale copies the current default. The setting holds for the whole
    // process, so it has to be put back for the tests that follow; the checks are EXPECT and not
    // ASSERT, so a failing one does not skip the last line.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    INodePtr n = Element(QStringLiteral("n"));
    n->SetAttrFloat("f", 2.25);
    EXPECT_EQ(n->GetAttr("f"), QStringLiteral("2.25")); // files stay readable everywhere
    // German rules alone would not read this text as 2.25, because the dot separates groups there.
    // The dotted form must be understood whatever the locale is, and the comma form below in
    // addition to it.
    EXPECT_DOUBLE_EQ(n->GetAttrFloat("f"), 2.25);
    n->SetAttr("old", QStringLiteral("1,5")); // written by the user's settings
    EXPECT_DOUBLE_EQ(n->GetAttrFloat("old"), 1.5);
    QLocale::setDefault(saved);
}

TEST(DOMNodes, DeepText)
{
    INodePtr root = Element(QStringLiteral("root"));
    root->GetNodeList()->AddText(QStringLiteral("x"));
    root->GetNodeList()->AddNew(QStringLiteral("e"), ntElement)->GetNodeList()->AddText(QStringLiteral("y"));
    root->GetNodeList()->AddText(QStringLiteral("z"));
    // Texts are gathered in document order, descending into e between x and z.
    EXPECT_EQ(root->GetDeepText(), QStringLiteral("xyz"));
}

TEST(DOMNodes, DeepChainIsReleasedWithoutRecursion)
{
    INodePtr root = Element(QStringLiteral("n"));
    // tip walks down with each new node, so the chain is built without searching for its end.
    INodePtr tip = root;
    for (int i = 0; i < 300000; ++i)
        tip = tip->GetNodeList()->AddNew(QStringLiteral("n"), ntElement);
    // tip would otherwise keep the deepest node alive past the release of root, and the whole
    // chain would not go in one step. Reaching the end of the test is the check.
    tip.reset();
    root.reset(); // would overflow the stack if each node freed its child recursively
    SUCCEED();
}

TEST(DOMNodes, ForceChildWithAClass)
{
    // Make has the signature that ForceChild takes as its factory, so the list can create nodes of
    // a derived class without knowing that class.
    struct TRecord : TNode {
        using TNode::TNode;
        static INodePtr Make(const QString& AName, TNodeType AType)
        {
            return std::make_shared<TRecord>(AName, AType);
        }
    };
    INodePtr root = Element(QStringLiteral("root"));
    // A child made by the factory skips the name check, so "not valid" gets in. The second call
    // finds it by name and returns the same node; the third finds none, has no factory, and is
    // refused by the usual check.
    INodePtr made = root->GetNodeList()->ForceChild(QStringLiteral("not valid"), &TRecord::Make);
    EXPECT_NE(dynamic_cast<TRecord*>(made->Instance()), nullptr);
    EXPECT_EQ(root->GetNodeList()->ForceChild(QStringLiteral("not valid")).get(), made.get());
    EXPECT_THROW(root->GetNodeList()->ForceChild(QStringLiteral("also not")), Exception);
}

TEST(DOMNodes, InterfacesShareOneObject)
{
    // A weak_ptr watches the node without keeping it, so expired() tells whether some other
    // reference still does.
    std::weak_ptr<INode> watch;
    IAttributeCollectionPtr attrs;
    {
        INodePtr n = Element(QStringLiteral("n"));
        watch = n;
        attrs = n->GetAttrList();
        EXPECT_EQ(n->GetNodeList()->AddNew(QStringLiteral("c"), ntElement)->GetNodeName(), QStringLiteral("c"));
    }
    EXPECT_FALSE(watch.expired()); // the attribute list keeps the node
    attrs->SetValue("k", QStringLiteral("v"));
    EXPECT_EQ(watch.lock()->GetAttr("k"), QStringLiteral("v"));
    attrs.reset();
    EXPECT_TRUE(watch.expired());
}

// ---- attributes ----

TEST(DOMAttributes, AddingAndReplacing)
{
    INodePtr n = Element(QStringLiteral("n"));
    IAttributeCollectionPtr a = n->GetAttrList();
    a->AddNew("Name", QStringLiteral("one"));
    EXPECT_EQ(MessageOf([&] { a->AddNew("Name", QStringLiteral("two")); }),
              QStringLiteral("Attribute already exists \"Name\""));
    // SetAttr overwrites where AddNew refuses; the count of 1 shows that it replaced the value and
    // did not file a second entry.
    n->SetAttr("Name", QStringLiteral("two"));
    EXPECT_EQ(n->GetAttr("Name"), QStringLiteral("two"));
    EXPECT_EQ(a->GetCount(), 1);
    EXPECT_EQ(MessageOf([&] { a->AddNew("1st", QStringLiteral("x")); }),
              QStringLiteral("The attribute name is invalid: \"1st\""));
    EXPECT_EQ(MessageOf([&] { n->SetAttr("1st", QStringLiteral("x")); }),
              QStringLiteral("The attribute name is invalid: \"1st\""));
    EXPECT_EQ(MessageOf([&] { a->AddNew("", QStringLiteral("x")); }),
              QStringLiteral("The attribute name is invalid: \"\""));
    EXPECT_EQ(MessageOf([&] { a->Add(nullptr); }), QStringLiteral("Attempt to add a nil attribute"));
    EXPECT_EQ(a->AddIfAssigned(nullptr), -1);
    EXPECT_EQ(a->GetCount(), 1);
}

TEST(DOMAttributes, EmptyNameLookupsAreProgrammingErrors)
{
    INodePtr n = Element(QStringLiteral("n"));
    n->SetAttr("a", QString());
    // Asking for an empty name raises an assertion, while AddNew with an empty name reports it as
    // invalid, as the test before shows. The last entry adds an attribute that was never given a
    // name.
    const std::function<void()> lookups[] = {
        [&] { n->GetAttr(""); },
        [&] { n->HasAttr(u""); },
        [&] { n->FindAttr(QString()); },
        [&] { n->SetAttr("", QStringLiteral("v")); },
        [&] { n->GetAttrList()->Delete(""); },
        [&] { n->GetAttrList()->Rename("", "b"); },
        [&] { n->GetAttrList()->Add(std::make_shared<TAttribute>()); },
    };
    for (const auto& lookup : lookups) {
        const QString message = MessageOf(lookup);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Assertion failure"))) << message.toStdString();
    }
    EXPECT_THROW(n->GetAttr(""), EAssertionFailed);
}

TEST(DOMAttributes, DeleteKeepsOrderAndLookups)
{
    INodePtr n = Element(QStringLiteral("n"));
    n->SetAttr("first", QStringLiteral("1"));
    n->SetAttr("second", QStringLiteral("2"));
    IAttributeCollectionPtr a = n->GetAttrList();
    // Removing the first entry moves "second" from place 1 to 0. The lookups further down fail if
    // the hash chains do not follow that shift.
    a->Delete("first");
    EXPECT_EQ(a->GetCount(), 1);
    EXPECT_EQ(a->GetItemName(0), QStringLiteral("second"));
    a->AddNew("third", QStringLiteral("3"));
    EXPECT_EQ(AttrNames(n), QStringLiteral("second,third"));
    EXPECT_EQ(a->Find("second")->GetValue(), QStringLiteral("2"));
    EXPECT_EQ(a->Find("third")->GetValue(), QStringLiteral("3"));
    EXPECT_EQ(a->Find("first"), nullptr);
    // Deleting a name that is not there is no error and changes nothing.
    a->Delete("absent");
    EXPECT_EQ(AttrNames(n), QStringLiteral("second,third"));
}

TEST(DOMAttributes, RenameMovesToTheEnd)
{
    INodePtr n = Element(QStringLiteral("n"));
    n->SetAttr("A", QStringLiteral("a"));
    n->SetAttr("C", QStringLiteral("c"));
    IAttributeCollectionPtr attrs = n->GetAttrList();
    // A rename takes the entry out and appends it again, so A,C becomes C,B.
    EXPECT_TRUE(attrs->Rename("A", "B"));
    EXPECT_EQ(AttrNames(n), QStringLiteral("C,B"));
    EXPECT_EQ(n->GetAttr("B"), QStringLiteral("a"));
    EXPECT_FALSE(n->HasAttr("A"));

    INodePtr m = Element(QStringLiteral("m"));
    m->SetAttr("A", QStringLiteral("a"));
    m->SetAttr("C", QStringLiteral("c"));
    // The name C is taken, so the rename fails, yet the entry has already been moved: A,C becomes
    // C,A with names and values kept. The invalid name below turns it back into A,C in the same
    // way. Code that relies on the order has to expect this even when Rename returns false.
    EXPECT_FALSE(m->GetAttrList()->Rename("A", "C"));
    EXPECT_EQ(AttrNames(m), QStringLiteral("C,A"));
    EXPECT_EQ(m->GetAttr("A"), QStringLiteral("a"));
    EXPECT_EQ(m->GetAttr("C"), QStringLiteral("c"));
    EXPECT_FALSE(m->GetAttrList()->Rename("C", "9bad"));
    EXPECT_EQ(AttrNames(m), QStringLiteral("A,C"));
    EXPECT_FALSE(m->GetAttrList()->Rename("absent", "x"));

    // The same with attribute objects handed out before.
    INodePtr o = Element(QStringLiteral("o"));
    IAttributePtr handle = o->GetAttrList()->AddNew("A", QStringLiteral("a"));
    o->SetAttr("C", QStringLiteral("c"));
    EXPECT_FALSE(o->GetAttrList()->Rename("A", "C"));
    EXPECT_EQ(AttrNames(o), QStringLiteral("C,A"));
    EXPECT_TRUE(o->GetAttrList()->Rename("A", "B"));
    // The handle is the entry itself and not a copy, so it shows the new name and is what the
    // lookup returns.
    EXPECT_EQ(handle->GetAttrName(), QStringLiteral("B"));
    EXPECT_EQ(o->FindAttr("B").get(), handle.get());
}

TEST(DOMAttributes, ValuesTextAndAttrText)
{
    INodePtr n = Element(QStringLiteral("n"));
    n->SetAttr("a", QStringLiteral("1"));
    n->SetAttr("b", QString());
    n->SetAttr("c", QStringLiteral("3"));
    // Values are joined by one space each, and the empty value of b leaves two spaces in a row.
    EXPECT_EQ(n->GetAttrList()->GetValuesText(), QStringLiteral("1  3"));
    EXPECT_EQ(n->Instance()->GetAttrText(), QStringLiteral("a=1\r\nb=\r\nc=3\r\n"));

    // The text replaces all attributes. A lone CR, a lone LF and the pair each end a line; the
    // first "=" divides name from value, so "x=1=2" gives "1=2", and a line without one, here "y",
    // gives an empty value.
    n->Instance()->SetAttrText(QStringLiteral("x=1=2\ry\nz=\r\nlast=end"));
    EXPECT_EQ(AttrNames(n), QStringLiteral("x,y,z,last"));
    EXPECT_EQ(n->GetAttr("x"), QStringLiteral("1=2"));
    EXPECT_EQ(n->GetAttr("y"), QString());
    EXPECT_EQ(n->GetAttr("last"), QStringLiteral("end"));
    // An empty line is an empty name; the lines before it stay.
    EXPECT_EQ(MessageOf([&] { n->Instance()->SetAttrText(QStringLiteral("p=1\r\n\r\nq=2")); }),
              QStringLiteral("The attribute name is invalid: \"\""));
    EXPECT_EQ(AttrNames(n), QStringLiteral("p"));
}

TEST(DOMAttributes, MergeAndUpdate)
{
    INodePtr target = Element(QStringLiteral("t"));
    target->SetAttr("a", QStringLiteral("mine"));
    INodePtr source = Element(QStringLiteral("s"));
    source->SetAttr("b", QStringLiteral("new"));
    source->SetAttr("a", QStringLiteral("theirs"));
    // With false only names that target lacks are added, at the end; with true values already
    // there are overwritten too. A null source is accepted and does nothing.
    target->MergeAttrs(source, false);
    EXPECT_EQ(AttrNames(target), QStringLiteral("a,b"));
    EXPECT_EQ(target->GetAttr("a"), QStringLiteral("mine"));
    target->MergeAttrs(source, true);
    EXPECT_EQ(target->GetAttr("a"), QStringLiteral("theirs"));
    target->MergeAttrs(nullptr, true);

    INodePtr u = Element(QStringLiteral("u"));
    u->SetAttr("b", QStringLiteral("old"));
    // UpdateAttrs is the counterpart of merging: it refreshes names the node already has and adds
    // none, so "a" from the source does not appear.
    u->Instance()->UpdateAttrs(source);
    EXPECT_EQ(AttrNames(u), QStringLiteral("b"));
    EXPECT_EQ(u->GetAttr("b"), QStringLiteral("new"));
}

TEST(DOMAttributes, HandlesStayTheSameObject)
{
    INodePtr n = Element(QStringLiteral("n"));
    n->SetAttr("k", QStringLiteral("1"));
    IAttributePtr h1 = n->FindAttr("k");
    IAttributePtr h2 = n->GetAttrList()->GetItem(0);
    EXPECT_EQ(h1.get(), h2.get());
    // The handle and the node work on one object, so a change through either side is seen through
    // the other.
    h1->SetValue(QStringLiteral("2"));
    EXPECT_EQ(n->GetAttr("k"), QStringLiteral("2"));
    n->SetAttr("k", QStringLiteral("3"));
    EXPECT_EQ(h1->GetValue(), QStringLiteral("3"));
    int marker = 0;
    h1->SetData(&marker);
    // The clone has an attribute object of its own, but the data pointer is carried over into it.
    EXPECT_EQ(n->Clone(false)->FindAttr("k")->GetData(), &marker);

    // One attribute object in two nodes.
    INodePtr other = Element(QStringLiteral("o"));
    other->GetAttrList()->Add(h1);
    h1->SetValue(QStringLiteral("shared"));
    EXPECT_EQ(other->GetAttr("k"), QStringLiteral("shared"));
    EXPECT_EQ(n->GetAttr("k"), QStringLiteral("shared"));
    // A handle outlives its removal from the node.
    n->GetAttrList()->Delete("k");
    other->GetAttrList()->Clear();
    EXPECT_EQ(h1->GetValue(), QStringLiteral("shared"));

    // The only attribute was deleted above, so even index 0 lies outside the list.
    EXPECT_THROW(n->GetAttrList()->GetItem(0), EArgumentOutOfRangeException);
    EXPECT_THROW(n->GetAttrList()->GetItemName(-1), EArgumentOutOfRangeException);
}

TEST(DOMAttributes, RenamingAMemberDirectlyHidesIt)
{
    INodePtr n = Element(QStringLiteral("n"));
    IAttributePtr h = n->GetAttrList()->AddNew("old", QStringLiteral("v"));
    EXPECT_EQ(MessageOf([&] { h->SetAttrName(QStringLiteral("no good")); }), QStringLiteral("Invalid attribute name"));
    // The attribute checks the form of its new name but does not refile itself in the node. Rename
    // on the collection is the way that keeps the lookups working.
    h->SetAttrName(QStringLiteral("fresh"));
    // Still filed under the old name: lookups by either name miss it.
    EXPECT_FALSE(n->HasAttr("old"));
    EXPECT_FALSE(n->HasAttr("fresh"));
    EXPECT_EQ(AttrNames(n), QStringLiteral("fresh"));
    n->GetAttrList()->Delete("fresh"); // the list search finds it
    EXPECT_EQ(n->GetAttrList()->GetCount(), 0);
}

TEST(DOMAttributes, InsertPlacesAndRefusals)
{
    INodePtr n = Element(QStringLiteral("n"));
    IAttributeCollectionPtr a = n->GetAttrList();
    a->AddNew("b", QStringLiteral("2"));
    a->InsertNew(0, "a", QStringLiteral("1"));
    a->InsertNew(2, "c", QStringLiteral("3"));
    EXPECT_EQ(AttrNames(n), QStringLiteral("a,b,c"));
    // The places from 0 to the count are valid, 3 included here, and the count itself appends.
    // Anything else raises, unlike InsertNew for children, where a negative place appends.
    EXPECT_THROW(a->InsertNew(4, "d", QString()), EArgumentOutOfRangeException);
    EXPECT_THROW(a->InsertNew(-1, "d", QString()), EArgumentOutOfRangeException);
    EXPECT_EQ(MessageOf([&] { a->InsertNew(1, "b", QString()); }), QStringLiteral("Attribute already exists \"b\""));
    EXPECT_EQ(MessageOf([&] { a->Insert(0, nullptr); }), QStringLiteral("Attempt to add a nil attribute"));
    for (const char* name : {"a", "b", "c"})
        EXPECT_TRUE(n->HasAttr(name)) << name;
}

TEST(DOMAttributes, AsStringEscapesTheQuote)
{
    INodePtr n = Element(QStringLiteral("n"));
    IAttributePtr h = n->GetAttrList()->AddNew("say", QStringLiteral("a \"b\" & c"));
    EXPECT_EQ(static_cast<TAttribute*>(h.get())->AsString(), QStringLiteral("say=\"a &quot;b&quot; &amp; c\""));
}

TEST(DOMAttributes, NameParametersOfEveryStringKind)
{
    INodePtr n = Element(QStringLiteral("n"));
    n->SetAttr(QStringLiteral("Name"), QStringLiteral("v"));
    EXPECT_EQ(n->GetAttr("Name"), QStringLiteral("v"));
    EXPECT_EQ(n->GetAttr(u"Name"), QStringLiteral("v"));
    EXPECT_EQ(n->GetAttr(QLatin1StringView("Name")), QStringLiteral("v"));
    // This view starts in the middle of a longer string, so the name has to be taken from the
    // view's own start and length.
    EXPECT_EQ(n->GetAttr(QStringView(u"xName").mid(1)), QStringLiteral("v"));
    // A long name, and a name with a character beyond ASCII written in UTF-8.
    const QString longName = QStringLiteral("a") + QString(100, u'b');
    n->SetAttr(longName, QStringLiteral("long"));
    EXPECT_EQ(n->GetAttr(longName.toUtf8().constData()), QStringLiteral("long"));
    // The two bytes are one accented letter in UTF-8. Looking it up is allowed and finds nothing,
    // while setting it is refused, with the name decoded correctly in the message.
    EXPECT_FALSE(n->HasAttr("caf\xc3\xa9"));
    EXPECT_EQ(MessageOf([&] { n->SetAttr("caf\xc3\xa9", QString()); }),
              QString::fromUtf8("The attribute name is invalid: \"caf\xc3\xa9\""));
}

// Names of the same bucket, found by the node's own hash rule.
QStringList NamesOfOneBucket(int ACount)
{
    QStringList names;
    for (int i = 0; names.size() < ACount; ++i) {
        const QString name = QStringLiteral("attr%1").arg(i);
        // The hash runs over the UTF-16 bytes, hence the length times two. This must stay the same
        // rule as the node's own; otherwise the names would spread over many buckets, and the
        // tests using them would still pass without testing a long chain.
        if (HashLittle(name.utf16(), std::size_t(name.size()) * 2, 0) % TNode::AttrHashSize() == 7)
            names << name;
    }
    return names;
}

TEST(DOMAttributes, OneCrowdedBucket)
{
    const QStringList names = NamesOfOneBucket(21);
    INodePtr n = Element(QStringLiteral("n"));
    for (const QString& name : names)
        n->SetAttr(name, name + u'!');
    for (const QString& name : names)
        EXPECT_EQ(n->GetAttr(name), name + u'!');
    // Takes an entry out of the middle of a chain of 21, so its neighbours have to be linked to
    // each other again.
    n->GetAttrList()->Delete(names[10]);
    EXPECT_FALSE(n->HasAttr(names[10]));
    // Coming back at place 3, the entry shifts the later ones, so their places change while all of
    // them stay in one chain.
    n->GetAttrList()->InsertNew(3, names[10], QStringLiteral("back"));
    EXPECT_EQ(n->GetAttrList()->GetItemName(3), names[10]);
    for (const QString& name : names)
        EXPECT_EQ(n->GetAttr(name), name == names[10] ? QStringLiteral("back") : name + u'!');
}

// Random edits against a plain list of (name, value) pairs: exercises the
// bucket chains through insertions, removals, renames and handles.
TEST(DOMAttributes, RandomEditsMatchAPlainList)
{
    std::mt19937 rng(7);
    // Twelve colliding names and forty ordinary ones make a pool small enough that 4000 steps keep
    // meeting names that are already present.
    QStringList pool = NamesOfOneBucket(12);
    for (int i = 0; i < 40; ++i)
        pool << QStringLiteral("n%1").arg(i);
    INodePtr node = Element(QStringLiteral("n"));
    IAttributeCollectionPtr attrs = node->GetAttrList();
    // A plain vector in list order serves as the model: every edit is made on both sides, and the
    // model is searched from front to back without any hashing.
    std::vector<std::pair<QString, QString>> model;
    auto find = [&](const QString& name) {
        for (std::size_t i = 0; i < model.size(); ++i)
            if (model[i].first == name)
                return int(i);
        return -1;
    };
    for (int step = 0; step < 4000; ++step) {
        const QString name = pool[int(rng() % pool.size())];
        const QString value = QString::number(step);
        const int at = find(name);
        // Setting a value has two of the six cases, so it comes up twice as often as deleting,
        // inserting, renaming or changing through a handle.
        switch (rng() % 6) {
        case 0:
        case 1:
            node->SetAttr(name, value);
            if (at >= 0)
                model[std::size_t(at)].second = value;
            else
                model.emplace_back(name, value);
            break;
        case 2:
            attrs->Delete(name);
            if (at >= 0)
                model.erase(model.begin() + at);
            break;
        case 3:
            if (at < 0) {
                // The + 1 lets the place equal the count, which appends. Names already present are
                // skipped because InsertNew would raise for them.
                const int place = int(rng() % (model.size() + 1));
                attrs->InsertNew(place, name, value);
                model.insert(model.begin() + place, {name, value});
            }
            break;
        case 4: {
            const QString to = pool[int(rng() % pool.size())];
            const bool renamed = attrs->Rename(name, to);
            // Renaming to its own name succeeds: the old one is gone first.
            EXPECT_EQ(renamed, at >= 0 && (find(to) < 0 || to == name));
            // A present entry goes to the end whether the rename succeeded or not, and takes the
            // new name only on success. An absent one leaves the model as it was.
            if (at >= 0) {
                auto entry = model[std::size_t(at)];
                model.erase(model.begin() + at);
                if (renamed)
                    entry.first = to;
                model.push_back(entry);
            }
            break;
        }
        case 5:
            if (at >= 0)
                attrs->Find(name)->SetValue(value + u'h');
            if (at >= 0)
                model[std::size_t(at)].second = value + u'h';
            break;
        }
        // ASSERT stops at the first step where node and model differ; later steps would only
        // repeat the damage.
        ASSERT_EQ(attrs->GetCount(), int(model.size())) << "step " << step;
        for (std::size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(attrs->GetItemName(int(i)), model[i].first) << "step " << step;
            ASSERT_EQ(attrs->GetItemValue(int(i)), model[i].second) << "step " << step;
        }
        // The loop above compares by place; this one goes through the hash chains for the whole
        // pool, including absent names, which must read as empty.
        for (const QString& p : pool) {
            const int m = find(p);
            ASSERT_EQ(node->GetAttr(p), m < 0 ? QString() : model[std::size_t(m)].second) << "step " << step;
        }
        // Runs at steps 499, 999 and so on, eight times in all, so the edits that follow also work
        // on storage that has just been squeezed.
        if (step % 500 == 499) {
            node->Instance()->SqueezeAttrs();
            INodePtr copy = node->Clone(false);
            ASSERT_EQ(copy->Instance()->GetAttrText(), node->Instance()->GetAttrText());
        }
    }
}

TEST(DOMAttributes, BeyondSixteenBitIndexes)
{
    // Past 65535 places the block has no chains and is searched from the
    // front; lookups, removals and the way back must all keep working.
    // The first 65,000 go in as one block (the parser's way, without the
    // duplicate checks that make a crowded node slow to build); the rest one
    // by one, so that the block grows past the limit.
    INodePtr n = Element(QStringLiteral("n"));
    const int count = 65600;
    const int bulk = 65000;
    std::vector<const TAttrName*> names;
    std::vector<QString> values;
    for (int i = 0; i < bulk; ++i) {
        names.push_back(TNode::InternAttrName(QStringLiteral("a%1").arg(i)));
        values.push_back(QString::number(i));
    }
    // Nothing is checked on this way in, so the caller must see to it that the names are valid and
    // distinct, as a0 to a64999 are.
    n->Instance()->AppendAttrsUnchecked(names.data(), values.data(), bulk);
    for (int i = bulk; i < count; ++i)
        n->SetAttrInt(QStringLiteral("a%1").arg(i), i);
    ASSERT_EQ(n->GetAttrList()->GetCount(), count);
    // The picks lie at both ends and on either side of the limit, at 65534 and 65535.
    for (int i : {0, 1, 65534, 65535, 65599})
        EXPECT_EQ(n->GetAttrInt(QStringLiteral("a%1").arg(i)), i) << i;
    // With a7 gone and then the last hundred, a65500 to a65599, 65600 - 101 = 65499 attributes
    // remain, which is just under the limit again.
    n->GetAttrList()->Delete("a7");
    for (int i = count - 100; i < count; ++i)
        n->GetAttrList()->Delete(QStringLiteral("a%1").arg(i));
    n->Instance()->SqueezeAttrs(); // back under the limit: chains are made again
    EXPECT_EQ(n->GetAttrList()->GetCount(), count - 101);
    EXPECT_FALSE(n->HasAttr("a7"));
    EXPECT_FALSE(n->HasAttr("a65599"));
    // a8 now sits where a7 was, and each later entry has moved down by one, so the new chains must
    // point to the shifted places.
    EXPECT_EQ(n->GetAttrInt("a8"), 8);
    EXPECT_EQ(n->GetAttrInt("a65499"), 65499);
    n->SetAttr("extra", QStringLiteral("1"));
    // Places count from 0, so count - 101 is the first one after the 65499 that were left: the new
    // attribute went to the end.
    EXPECT_EQ(n->GetAttrList()->GetItemName(count - 101), QStringLiteral("extra"));
    EXPECT_EQ(n->GetAttrInt("extra"), 1);
}

} // namespace
