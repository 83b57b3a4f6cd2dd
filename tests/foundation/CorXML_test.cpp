/*
 * Checks the XML parser and generator from both directions. Documents given as bytes are parsed
 * into trees of nodes or into an exact error message, and trees built in code are written out and
 * compared with fixed bytes or a golden file. Round trips then join the two, with random trees
 * that are written, read back and compared node by node, and with large installed files that
 * pugixml reads as well. Nodes come from the replaceable factory behind NewNode, which outlives a
 * single test, so a test that swaps it puts the former one back.
 */
#include "common/FileSizeLimit.h"
#include "foundation/CorXML.h"
#include "foundation/UAnsiCodePage.h"

#include "common/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <random>

namespace {

// The default name has folders in front while the expected messages say "test.xml" alone, so
// comparing a message also checks that the path is cut off.
INodePtr Parse(const QByteArray& ADocument, const QString& AName = QStringLiteral("/some/folder/test.xml"))
{
    return TXMLParser::LoadFromBytes(ADocument, AName);
}

// A document that parses gives a marker text rather than an empty string, so a test that expects
// an error fails with a readable difference. Exceptions that do not derive from Exception pass
// through to the caller.
QString ParseError(const QByteArray& ADocument, const QString& AName = QStringLiteral("/some/folder/test.xml"))
{
    try {
        Parse(ADocument, AName);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("(parsed)");
}

// A file that cannot be opened gives the same empty array as an empty file; the tests on installed
// documents take that as "missing".
QByteArray ReadFile(const QString& APath)
{
    QFile f(APath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Goes through NewNode, so the node's class is whatever the factory in force at that moment makes.
INodePtr Element(const QString& AName)
{
    return NewNode(AName, ntElement);
}

// ---- the parser ----

TEST(XMLParser, EveryDiagnosticWithItsMessage)
{
    struct Case {
        const char* Document;
        const char* Message;
    };
    const Case cases[] = {
        {"", "[ERROR #175 in test.xml(1)]: Identifier (node name) expected, found \"\"."},
        {"<!DOCTYPE plan>\r\n<plan/>", "[ERROR #175 in test.xml(1)]: Identifier (node name) expected, found \"<!DOCTYPE plan>\"."},
        // Blanks are ignored between an element's tags only.
        {"<?xml version=\"1.0\"?>  <plan/>", "[ERROR #175 in test.xml(1)]: Identifier (node name) expected, found \"  \"."},
        {"<plan & />", "[ERROR #162 in test.xml(1)]: Unexpected token: \"&\"."},
        {"<plan / x>", "[ERROR #422 in test.xml(1)]: Unexpected token: \"x\"."},
        {"<plan ?>", "[ERROR #447 in test.xml(1)]: Unexpected question-mark: \"?\"."},
        {"<?xml version=\"1.0\"? x>", "[ERROR #454 in test.xml(1)]: \">\" expected, found \"x\"."},
        {"<plan : 5/>", "[ERROR #474 in test.xml(1)]: Expecting node name afetr the namespace, found\"5\"."},
        {"<plan>\r\n<?pi?>\r\n</plan>", "[ERROR #230 in test.xml(2)]: Unexpected symbol found: \"?\"."},
        {"<plan></ >", "[ERROR #214 in test.xml(1)]: Expecting node name in closing tag, found \">\"."},
        {"<plan>\r\n  <Waypoint>\r\n  </Waypt>\r\n</plan>", "[ERROR #534 in test.xml(3)]: Unexpected closing tag: \"Waypt\"."},
        {"<plan a : 5=\"1\"/>", "[ERROR #541 in test.xml(1)]: Expecting attribute name after the namespace, found\"5\"."},
        {"<plan a b=\"1\"/>", "[ERROR #510 in test.xml(1)]: Expecting an equal-sign, found \"b\"."},
        {"<plan a=b/>", "[ERROR #308 in test.xml(1)]: Expecting a quoted attribute value, found \"b\"."},
        {"<plan>\r\n<a x=\"1\"\r\n y=2/>", "[ERROR #308 in test.xml(3)]: Expecting a quoted attribute value, found \"2\"."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseError(c.Document), QString::fromUtf8(c.Message)) << c.Document;
    // The helper used above accepts any Exception, so the class of the error is checked here.
    EXPECT_THROW(Parse("<plan & />"), EXMLParseError);
}

TEST(XMLParser, MessagesNameTheFileOnly)
{
    // Both kinds of separator are cut at: a backslash path is reduced to its last part just as the
    // slash path of the default name is, and an empty name gives "?file?".
    EXPECT_EQ(ParseError("<a/x>", QStringLiteral("C:\\Plans\\trip.fplx")),
              QStringLiteral("[ERROR #422 in trip.fplx(1)]: Unexpected token: \"x\"."));
    EXPECT_EQ(ParseError("<a/x>", QString()), QStringLiteral("[ERROR #422 in ?file?(1)]: Unexpected token: \"x\"."));
}

TEST(XMLParser, ReportsBelowFatalArePrinted)
{
    // The reporting methods are called with no document loaded, so the line shown is 1. Reports
    // below fatal go to standard output and return to the caller, which is why four of them can be
    // captured in a row.
    TXMLParserImpl parser;
    parser.SetFileName(QStringLiteral("/plans/trip.xml"));
    testing::internal::CaptureStdout();
    // The %s and %d places are filled in order from the list. The full stop at the end of the
    // printed line is added by the report, as the format has none.
    parser.ReportWarning(12, u"Odd value \"%s\" in %d places", {QStringLiteral("x"), 3});
    parser.ReportError(13, u"Not fatal", {}, false);
    parser.ReportInfo(14, u"Info", {});
    parser.ReportHint(15, u"Hint", {});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "[WARNING #12 in trip.xml(1)]: Odd value \"x\" in 3 places.\n"
                   "[ERROR #13 in trip.xml(1)]: Not fatal.\n"
                   "[INFO #14 in trip.xml(1)]: Info.\n"
                   "[HINT #15 in trip.xml(1)]: Hint.\n");
    EXPECT_THROW(parser.ReportError(16, u"Fatal", {}, true), EXMLParseError);
}

TEST(XMLParser, InvalidAttributeNameRaisesTheModelsError)
{
    // The text carries no error number, file or line, unlike the parser's own reports. One colon
    // separates a namespace from a name, but "b:c:d" has two, and a name with two colons is not
    // valid.
    EXPECT_EQ(ParseError("<a b:c:d=\"1\"/>"), QStringLiteral("The attribute name is invalid: \"b:c:d\""));
}

TEST(XMLParser, NestingIsLimited)
{
    QByteArray deep;
    for (int i = 0; i < XMLMaxNesting; ++i)
        deep += "<e>";
    EXPECT_NO_THROW(Parse(deep));
    deep += "\r\n<e>";
    EXPECT_EQ(ParseError(deep), QStringLiteral("[ERROR #601 in test.xml(2)]: Elements are nested more than 1000 levels deep."));
    // Far deeper input fails the same way instead of exhausting the stack.
    EXPECT_THROW(Parse(QByteArray(1000000, 'x').replace('x', "<e>")), EXMLParseError);
}

TEST(XMLParser, SkipsWhatComesBeforeTheRoot)
{
    // The first three bytes are the UTF-8 byte order mark. Between the declaration, the comment
    // and the root stand line breaks only; two blanks after a declaration are error 175 in the
    // table of diagnostics.
    const INodePtr root = Parse("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                "<!-- saved by hand -->\r\n\r\n<Plan Name=\"x\"/>\r\n");
    EXPECT_EQ(root->GetNodeName(), QStringLiteral("Plan"));
    EXPECT_EQ(root->GetAttr("Name"), QStringLiteral("x"));
    // Only declarations: the last one comes back.
    const INodePtr decl = Parse("<?xml version=\"1.0\"?>\r\n<?other a=\"b\"?>");
    EXPECT_EQ(decl->GetNodeType(), ntDeclaration);
    EXPECT_EQ(decl->GetNodeName(), QStringLiteral("other"));
    EXPECT_EQ(decl->GetAttr("a"), QStringLiteral("b"));
}

TEST(XMLParser, LenientAtTheEnd)
{
    // Whatever follows the root is not read, even when malformed.
    EXPECT_EQ(Parse("<a/>\r\n<b <<< & >")->GetNodeName(), QStringLiteral("a"));
    // A document cut off returns what was read.
    const INodePtr cut = Parse("<root>\r\n  <child k=\"v\">\r\n    <leaf/>\r\n    <open x=\"1\"");
    EXPECT_EQ(cut->GetNodeName(), QStringLiteral("root"));
    const INodePtr child = cut->GetNodeList()->First();
    ASSERT_TRUE(child);
    EXPECT_EQ(child->GetAttr("k"), QStringLiteral("v"));
    // The input stops after the attribute of "open", before any ">". The element is attached all
    // the same, so there are two children and the second one carries x.
    ASSERT_EQ(child->GetNodeList()->GetCount(), 2);
    EXPECT_EQ(child->GetNodeList()->Last()->GetAttr("x"), QStringLiteral("1"));
    // Closing tags match ignoring letter case.
    EXPECT_EQ(Parse("<a><B></b></A>")->GetNodeList()->First()->GetNodeName(), QStringLiteral("B"));
}

// Whether the input ended inside an element: the caller that would save the
// tree back over its file needs to know that it was cut short.
TEST(XMLParser, TellsWhetherTheDocumentWasCutShort)
{
    // The flag is about elements left open, not about valid input: garbage after a closed root and
    // a lone declaration both count as complete.
    const struct
    {
        const char* Text;
        bool CutShort;
    } cases[] = {
        {"<a/>", false},
        {"<a></a>", false},
        {"<a x=\"1\"><b/>text</a>\r\n", false},
        {"<a/>\r\n<b <<< & >", false},
        {"<?xml version=\"1.0\"?>", false},
        {"<a", true},
        {"<a x=\"1\"", true},
        {"<a>", true},
        {"<a><b/>", true},
        {"<a><b>", true},
        {"<a><b></b>\r\n  ", true},
        {"<a>text", true},
    };
    for (const auto& c : cases) {
        QBuffer buffer;
        buffer.setData(c.Text);
        buffer.open(QIODevice::ReadOnly);
        // Starts as the opposite of the expected value, so a parser that leaves the flag untouched
        // fails in every row.
        bool cutShort = !c.CutShort;
        TXMLParser::LoadFromStream(buffer, QStringLiteral("cut.xml"), &cutShort);
        EXPECT_EQ(cutShort, c.CutShort) << c.Text;
    }
}

TEST(XMLParser, AttributeValues)
{
    const INodePtr n = Parse("<a q='say \"hi\"' r=\"it's\" s=\"&lt;tag&gt; &amp;amp; &#x41;&#66;\" "
                             "d='\"x\"\"y\"z\"' e='\"\"' rep=\"1\" rep=\"2\" t=\"a\r\nb\"/>");
    EXPECT_EQ(n->GetAttr("q"), QStringLiteral("say \"hi\""));
    EXPECT_EQ(n->GetAttr("r"), QStringLiteral("it's"));
    EXPECT_EQ(n->GetAttr("s"), QStringLiteral("<tag> &amp; AB"));
    // Inside the single quotes stands "x""y"z", which begins with a double quote and is therefore
    // dequoted once more: the doubled quote becomes one, and the text ends at the quote after y,
    // so the rest is dropped.
    EXPECT_EQ(n->GetAttr("d"), QStringLiteral("x\"y")); // a double-quoted text inside single quotes
    EXPECT_EQ(n->GetAttr("e"), QString());
    EXPECT_EQ(n->GetAttr("t"), QStringLiteral("a\r\nb"));
    // A repeated attribute keeps its first place and takes the last value.
    EXPECT_EQ(n->GetAttrList()->GetItemName(5), QStringLiteral("rep"));
    EXPECT_EQ(n->GetAttr("rep"), QStringLiteral("2"));
    // Eight attributes are written, and the two called rep count as one.
    EXPECT_EQ(n->GetAttrList()->GetCount(), 7);
    // Names spelt with blanks around the colon.
    const INodePtr ns = Parse("<x : y a : b=\"1\"/>");
    EXPECT_EQ(ns->GetNodeName(), QStringLiteral("x:y"));
    EXPECT_EQ(ns->GetAttr("a:b"), QStringLiteral("1"));
}

// A repeat keeps the first place and takes the last value, in short and long
// tags; the same names in the next tag, or in a child, are no repeats.
TEST(XMLParser, RepeatedAttributes)
{
    // The counts lie below, at and above 32. With count 3 the tag reads a0=0, a1=1, a2=2 and then
    // the repeats a0=x, a2=y, a1=z, a1=w, so it has to end as x, w, y in the first order.
    for (const int count : {3, 31, 32, 33, 100}) {
        QByteArray tag = "<e";
        for (int i = 0; i < count; ++i)
            tag += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
        tag += " a0=\"x\" a" + QByteArray::number(count - 1) + "=\"y\" a1=\"z\" a1=\"w\"";
        // The same tag comes twice, first with a child and then closing itself. Names remembered
        // from one tag for too long would turn up as false repeats in the child or in the second
        // tag.
        const INodePtr root = Parse("<r>" + tag + "><c a0=\"c\" a1=\"d\"/></e>" + tag + "/></r>");
        ASSERT_EQ(root->Instance()->ChildCount(), 2);
        for (const INodePtr& e : root->Instance()->ChildNodes()) {
            const IAttributeCollectionPtr attrs = e->GetAttrList();
            ASSERT_EQ(attrs->GetCount(), count) << count;
            EXPECT_EQ(attrs->GetItemName(0), QStringLiteral("a0"));
            EXPECT_EQ(attrs->GetItemValue(0), QStringLiteral("x"));
            EXPECT_EQ(attrs->GetItemValue(1), QStringLiteral("w"));
            EXPECT_EQ(attrs->GetItemValue(count - 1), QStringLiteral("y"));
            // For count 3 this is 3 / 2 + 1 = 2, which is also the last index and holds "y"; for
            // 31 it is 16, which still holds its own number.
            const int middle = count / 2 + 1; // past the two changed first ones
            EXPECT_EQ(attrs->GetItemValue(middle), middle == count - 1 ? QStringLiteral("y") : QString::number(middle));
        }
        const INodePtr c = root->GetNodeList()->First()->GetNodeList()->First();
        EXPECT_EQ(c->Instance()->GetAttrText(), QStringLiteral("a0=c\r\na1=d\r\n"));
    }
}

// The values of a tag share one block of characters; each still behaves as a
// text of its own: changed, renamed, copied or kept after the node is gone.
TEST(XMLParser, ValuesOfATagBehaveAsSeparateTexts)
{
    INodePtr n = Parse("<a x=\"one\" y=\"two &amp; more\" z=\"\" w=\"\x80\x9f\xa9\" e='\"\"' v=\"last\"/>");
    EXPECT_EQ(n->GetAttr("w"), QString::fromUtf16(u"\u20AC\u0178\u00A9"));
    EXPECT_TRUE(n->GetAttr("z").isEmpty());
    // An empty value is empty but not null, while the dequoted empty text below is null, so
    // callers that test isNull see a difference between the two.
    EXPECT_FALSE(n->GetAttr("z").isNull());
    EXPECT_TRUE(n->GetAttr("e").isNull()); // the dequoted empty text
    const IAttributeCollectionPtr attrs = n->GetAttrList();
    ASSERT_EQ(attrs->GetCount(), 6);
    // Callers may pass utf16() on as a terminated string, so the unit past the end has to be zero
    // for each value and not the first letter of its neighbour.
    for (int i = 0; i < attrs->GetCount(); ++i) {
        const QString value = attrs->GetItemValue(i);
        EXPECT_EQ(value.utf16()[value.size()], 0) << i; // terminated as any text
    }

    QString x = n->GetAttr("x");
    // Appending gives x characters of its own; the node must still read "one" afterwards, and the
    // value next to it must be untouched.
    x += u'!';
    EXPECT_EQ(x, QStringLiteral("one!"));
    EXPECT_EQ(n->GetAttr("x"), QStringLiteral("one"));
    EXPECT_EQ(n->GetAttr("y"), QStringLiteral("two & more"));
    n->SetAttr("x", QStringLiteral("changed"));
    const IAttributePtr v = n->FindAttr("v");
    v->SetValue(QStringLiteral("other"));
    // A rename does not keep the attribute's place: y stood second, yet "yy" comes last in the
    // text compared below, after v.
    EXPECT_TRUE(attrs->Rename("y", "yy"));
    attrs->Delete("w");
    EXPECT_EQ(n->Instance()->GetAttrText(), QStringLiteral("x=changed\r\nz=\r\ne=\r\nv=other\r\nyy=two & more\r\n"));
    const INodePtr copy = n->Clone(true);
    copy->SetAttr("yy", QStringLiteral("mine"));
    EXPECT_EQ(n->GetAttr("yy"), QStringLiteral("two & more"));

    // Growing the list moves the attributes out of the block they were read
    // into; values taken before stay as they were.
    const QString z = n->GetAttr("yy");
    for (int i = 0; i < 20; ++i)
        n->SetAttr(QStringLiteral("n%1").arg(i), QString::number(i));
    EXPECT_EQ(n->GetAttr("yy"), QStringLiteral("two & more"));
    EXPECT_EQ(n->GetAttr("n19"), QStringLiteral("19"));
    n->Instance()->SqueezeAttrs();
    n->Clear();
    EXPECT_EQ(z, QStringLiteral("two & more"));
    INodePtr other = Parse("<a k=\"kept\" l=\"lost\"/>");
    const QString k = other->GetAttr("k");
    other->GetAttrList()->Clear();
    other.reset();
    EXPECT_EQ(k, QStringLiteral("kept"));

    // The last holder of a value may grow it in the place the others had.
    INodePtr m = Parse("<a p=\"abc\" q=\"defghijkl\" r=\"mno\"/>");
    // The value of q was written between the other two. Once the node is gone, p grows at its end
    // and r at its front, both towards q, so growth that ignored the remaining holders would spoil
    // it.
    QString p = m->GetAttr("p");
    QString r = m->GetAttr("r");
    QString q = m->GetAttr("q");
    m.reset();
    p.append(u"XYZ");
    r.prepend(u"uvw");
    EXPECT_EQ(p, QStringLiteral("abcXYZ"));
    EXPECT_EQ(r, QStringLiteral("uvwmno"));
    EXPECT_EQ(q, QStringLiteral("defghijkl"));
    // With p and r dropped, q is the last of the three and may now grow at both ends; the closing
    // zero has to move along with its new end.
    p = QString();
    r = QString();
    q.prepend(u"12345");
    q.append(u"6789");
    EXPECT_EQ(q, QStringLiteral("12345defghijkl6789"));
    EXPECT_EQ(q.utf16()[q.size()], 0);
}

TEST(XMLParser, TextChildren)
{
    const INodePtr n = Parse("<a>\r\n  first line &amp; more\r\n  second\r\n  <b>inner</b>\r\n   \r\n</a>");
    // Each line of text that is not blank becomes a text node of its own, with its leading blanks
    // kept and its references resolved. The breaks are not part of the text, and the indent before
    // "<b>" and the blank line after it make no nodes.
    const INodeCollectionPtr kids = n->GetNodeList();
    ASSERT_EQ(kids->GetCount(), 3);
    EXPECT_EQ(kids->GetItem(0)->GetNodeType(), ntText);
    EXPECT_EQ(kids->GetItem(0)->GetNodeName(), QStringLiteral("text"));
    EXPECT_EQ(kids->GetItem(0)->GetText(), QStringLiteral("  first line & more"));
    EXPECT_EQ(kids->GetItem(1)->GetText(), QStringLiteral("  second"));
    EXPECT_EQ(kids->GetItem(2)->GetDeepText(), QStringLiteral("inner"));
    EXPECT_EQ(n->GetText(), QString()); // an element's own text stays empty
    // Only blank text between children: no text children.
    EXPECT_EQ(Parse("<a>\r\n  <b/>\r\n  <c/>\r\n</a>")->GetNodeList()->GetCount(), 2);
    EXPECT_EQ(Parse("<a> \t<b/>\r \r<c/>\n\t</a>")->GetNodeList()->GetCount(), 2);
}

TEST(XMLParser, ClosingTagsMatchIgnoringAsciiCase)
{
    // Right after the name or with blanks before ">", and in nested elements.
    const INodePtr n = Parse("<Plan><Leg n=\"1\">x</leg><Leg n=\"2\"><Fix/></LEG  ></PLAN>");
    ASSERT_EQ(n->GetNodeList()->GetCount(), 2);
    EXPECT_EQ(n->GetNodeList()->GetItem(0)->GetDeepText(), QStringLiteral("x"));
    EXPECT_EQ(n->GetNodeList()->GetItem(1)->GetNodeList()->GetItem(0)->GetNodeName(), QStringLiteral("Fix"));
    // Matching ignores letter case but not length: "Legs" begins with the open name "Leg" and is
    // still refused.
    EXPECT_EQ(ParseError("<Plan><Leg></Legs></Plan>"), QStringLiteral("[ERROR #534 in test.xml(1)]: Unexpected closing tag: \"Legs\"."));
}

// Children are gathered while their element is open, across nesting levels
// and past the blocks they are gathered in, and keep the order of the text.
TEST(XMLParser, ManyChildrenKeepTheirOrder)
{
    QByteArray doc = "<root>";
    // Element i gets i % 70 children, from none up to 69. Those with k divisible by 3 are texts on
    // a line of their own, the others are elements. After every seventh element, starting with i =
    // 0, the root gets a text too.
    for (int i = 0; i < 300; ++i) {
        doc += "<e i=\"" + QByteArray::number(i) + "\">";
        for (int k = 0; k < i % 70; ++k)
            doc += k % 3 ? "<c k=\"" + QByteArray::number(k) + "\"/>" : "\r\nt" + QByteArray::number(k) + "\r\n";
        doc += "</e>\r\n";
        if (i % 7 == 0)
            doc += "line " + QByteArray::number(i) + "\r\n";
    }
    doc += "</root>";
    const INodePtr root = Parse(doc);
    const std::span<const INodePtr> top = root->Instance()->ChildNodes();
    // The 43 texts belong to the multiples of 7 from 0 to 294, which is 294 / 7 + 1.
    ASSERT_EQ(top.size(), 300u + 43u);
    // Runs over the root's elements and texts alike. It is advanced once for each element and once
    // more when i % 7 is 0, in step with the loop that built the document.
    std::size_t at = 0;
    for (int i = 0; i < 300; ++i) {
        const INodePtr& e = top[at++];
        ASSERT_EQ(e->GetAttrInt("i"), i);
        const std::span<const INodePtr> kids = e->Instance()->ChildNodes();
        ASSERT_EQ(int(kids.size()), i % 70) << i;
        for (int k = 0; k < i % 70; ++k) {
            if (k % 3) {
                EXPECT_EQ(kids[std::size_t(k)]->GetAttrInt("k"), k);
            } else {
                EXPECT_EQ(kids[std::size_t(k)]->GetText(), QStringLiteral("t%1").arg(k));
            }
        }
        if (i % 7 == 0) {
            EXPECT_EQ(top[at++]->GetText(), QStringLiteral("line %1").arg(i));
        }
    }
}

TEST(XMLParser, FilesAndStreams)
{
    const QString folder = testsupport::TempFolder();
    EXPECT_THROW(TXMLParser::LoadFromFile(folder + QStringLiteral("/missing.xml")), EFileNotFoundException);
    QBuffer buffer;
    buffer.setData("<a v=\"1\"/>");
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(5); // read from the start whatever the position
    EXPECT_EQ(TXMLParser::LoadFromStream(buffer, QStringLiteral("mem"))->GetAttr("v"), QStringLiteral("1"));
    QFile f(folder + QStringLiteral("/doc.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The byte 0x80 cannot start a name. The message shows it as the Euro sign, so the quoted
    // token has been converted from the code page as well.
    f.write("<doc \x80=\"1\"/>");
    f.close();
    EXPECT_EQ(ParseError(ReadFile(f.fileName()), f.fileName()),
              QStringLiteral("[ERROR #162 in doc.xml(1)]: Unexpected token: \"") + QChar(0x20AC) + QStringLiteral("\"."));
}

TEST(XMLParser, UsesTheNodeFactory)
{
    // Static, so the lambda can reach it without a capture. It keeps its value when the test is
    // repeated in one process, hence the reset before the parse.
    static int made = 0;
    const TNodeFactoryProc saved = NewNode;
    TXMLParser::SetNewNodeProc([](const QString& AName, TNodeType AType) -> INodePtr {
        ++made;
        return TNode::DefaultFactory(AName, AType);
    });
    made = 0;
    Parse("<a><b/>text<c/></a>");
    TXMLParser::SetNewNodeProc(saved);
    EXPECT_EQ(made, 1 /* the declaration holder */ + 3 + 1 /* the text */);
}

// Nodes of a class of their own get their children through their own Add, in
// document order.
TEST(XMLParser, NodesOfAClassOfTheirOwnAddTheirChildren)
{
    // Notes each child as it arrives, a text by its content and anything else by its name, and
    // then lets the base class add it. The using line for Add keeps any overloads of the base
    // visible, which the override would otherwise hide.
    struct TLogged : TNode {
        using TNode::TNode;
        using TNode::Add;
        int Add(const INodePtr& ANode) override
        {
            Log += ANode->GetNodeType() == ntText ? ANode->GetText() : ANode->GetNodeName();
            Log += u' ';
            return TNode::Add(ANode);
        }
        QString Log;
    };
    const TNodeFactoryProc saved = NewNode;
    TXMLParser::SetNewNodeProc([](const QString& AName, TNodeType AType) -> INodePtr {
        return std::make_shared<TLogged>(AName, AType);
    });
    QByteArray doc = "<a><b><x/>in b</b>\r\ntext\r\n<c/>";
    for (int i = 0; i < 100; ++i)
        doc += "<d" + QByteArray::number(i) + "/>";
    doc += "</a>";
    const INodePtr root = Parse(doc);
    TXMLParser::SetNewNodeProc(saved);
    QString expected = QStringLiteral("b text c ");
    for (int i = 0; i < 100; ++i)
        expected += QStringLiteral("d%1 ").arg(i);
    // The casts hold because the whole tree was made while the factory returned TLogged nodes.
    // Each log lists the direct children of its own node, so "x" and "in b" appear in the log of b
    // and not in that of the root.
    EXPECT_EQ(static_cast<TLogged*>(root->Instance())->Log, expected);
    EXPECT_EQ(static_cast<TLogged*>(root->GetNodeList()->First()->Instance())->Log, QStringLiteral("x in b "));
    // These are b, the text, c and the hundred elements d0 to d99.
    EXPECT_EQ(root->Instance()->ChildCount(), 103);
}

// ---- the generator ----

// One tree with every case of the layout.
INodePtr LayoutTree()
{
    INodePtr root = Element(QStringLiteral("Layout"));
    root->SetAttr("version", QStringLiteral("1"));
    INodeCollectionPtr kids = root->GetNodeList();
    kids->AddNew(QStringLiteral("Empty"), ntElement);
    // Seven attributes, eight with a child, and eight empty values on an element without children:
    // the golden file fixes how the tag is laid out in each case.
    INodePtr seven = kids->AddNew(QStringLiteral("Seven"), ntElement);
    for (int i = 1; i <= 7; ++i)
        seven->SetAttr(QStringLiteral("a%1").arg(i), QString::number(i));
    INodePtr eight = kids->AddNew(QStringLiteral("Eight"), ntElement);
    for (int i = 1; i <= 8; ++i)
        eight->SetAttr(QStringLiteral("b%1").arg(i), QString::number(i));
    eight->GetNodeList()->AddNew(QStringLiteral("Inner"), ntElement)->SetAttr("x", QStringLiteral("y"));
    INodePtr eightEmpty = kids->AddNew(QStringLiteral("EightEmpty"), ntElement);
    for (int i = 1; i <= 8; ++i)
        eightEmpty->SetAttr(QStringLiteral("c%1").arg(i), QString());
    kids->AddNew(QStringLiteral("Caption"), ntElement)
        ->GetNodeList()
        ->AddText(QStringLiteral("Hello & <world> \"quoted\" it's"));
    INodePtr mixed = kids->AddNew(QStringLiteral("Mixed"), ntElement);
    mixed->GetNodeList()->AddText(QStringLiteral("before "));
    mixed->GetNodeList()->AddNew(QStringLiteral("b"), ntElement)->SetAttr("q", QStringLiteral("x\"y"));
    mixed->GetNodeList()->AddText(QStringLiteral(" after"));
    kids->AddNew(QStringLiteral("Lines"), ntElement)->GetNodeList()->AddText(QStringLiteral("one\r\ntwo\tthree"));
    // This comment, the declaration and the CDATA node after it are the three children of the root
    // that a parse does not bring back. The file round trip subtracts them from its count, so
    // another node of these kinds here changes that number.
    kids->AddNew(QString(), ntComment)->SetText(QStringLiteral(" a comment, as it is & stays "));
    kids->AddNew(QStringLiteral("xml"), ntDeclaration);
    kids->AddNew(QString(), ntCDATA)->SetText(QStringLiteral("never written"));
    INodePtr intl = kids->AddNew(QStringLiteral("Intl"), ntElement);
    // The u with diaeresis is a single byte in Windows-1252, while the Greek letters are not in it
    // and need references. The literals are spelt as UTF-8 bytes, so the tree does not depend on
    // the encoding of the source file.
    intl->SetAttr("city", QString::fromUtf8("Z\xc3\xbcrich \xce\x91\xce\xb8\xce\xae\xce\xbd\xce\xb1"));
    intl->GetNodeList()->AddText(QString::fromUtf8("\xe2\x82\xac 5 \xf0\x9f\x98\x80"));
    INodePtr deep = kids->AddNew(QStringLiteral("Deep"), ntElement);
    deep->GetNodeList()->AddNew(QStringLiteral("Deeper"), ntElement)->GetNodeList()->AddNew(QStringLiteral("Deepest"), ntElement);
    return root;
}

TEST(XMLGenerator, LayoutMatchesTheGoldenFile)
{
    const QString folder = testsupport::TempFolder();
    const QString path = folder + QStringLiteral("/layout.xml");
    TXMLGenerator::SaveToFile(LayoutTree(), path, {QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>")});
    const QByteArray written = ReadFile(path);
    const QByteArray golden = ReadFile(testsupport::FixturePath(QStringLiteral("xml/layout.xml")));
    // On a difference the written bytes are kept in the system's temporary folder under a fixed
    // name, to be compared with the golden file by hand. The next failing run overwrites them.
    if (written != golden) {
        const QString actual = QDir::temp().filePath(QStringLiteral("layout.actual.xml"));
        QFile out(actual);
        if (out.open(QIODevice::WriteOnly))
            out.write(written);
        ADD_FAILURE() << "the layout differs from tests/data/xml/layout.xml; written to " << actual.toStdString();
    }
    EXPECT_FALSE(written.endsWith('\n'));
    // A second, freshly built tree turned into bytes in memory has to match the same golden file,
    // so saving to a file adds nothing of its own, not even a final line break.
    EXPECT_EQ(TXMLGenerator::ToBytes(LayoutTree(), {QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>")}),
              golden);
}

TEST(XMLGenerator, SmallCases)
{
    EXPECT_EQ(NodeToXML(Element(QStringLiteral("E"))), QStringLiteral("<E/>"));
    INodePtr a = Element(QStringLiteral("a"));
    // A child element goes on a line of its own, indented by two blanks, while the lone text
    // further down stays between its tags. On an indented line it would be read back with the
    // indent in front, since the parser keeps leading blanks.
    a->GetNodeList()->AddNew(QStringLiteral("b"), ntElement);
    EXPECT_EQ(NodeToXML(a), QStringLiteral("<a>\r\n  <b/>\r\n</a>"));
    EXPECT_EQ(a->GetXMLText(), NodeToXML(a));
    EXPECT_EQ(TXMLGenerator::NodeToString(a), NodeToXML(a));
    INodePtr t = Element(QStringLiteral("t"));
    t->GetNodeList()->AddText(QStringLiteral("x"));
    EXPECT_EQ(NodeToXML(t), QStringLiteral("<t>x</t>"));
    // A lone text node is its escaped text.
    INodePtr text = NewNode(QStringLiteral("text"), ntText);
    text->SetText(QStringLiteral("a<b"));
    EXPECT_EQ(NodeToXML(text), QStringLiteral("a&lt;b"));
}

TEST(XMLGenerator, SaveReplacesAtomically)
{
    const QString folder = testsupport::TempFolder();
    const QString path = folder + QStringLiteral("/config.xml");
    TXMLGenerator::SaveToFile(Element(QStringLiteral("old")), path);
    EXPECT_EQ(ReadFile(path), QByteArray("<old/>"));
    TXMLGenerator::SaveToFile(Element(QStringLiteral("new")), path);
    EXPECT_EQ(ReadFile(path), QByteArray("<new/>"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("config.xml")}); // no leftovers

    // A folder that does not exist.
    try {
        TXMLGenerator::SaveToFile(Element(QStringLiteral("x")), folder + QStringLiteral("/none/x.xml"));
        ADD_FAILURE() << "no exception";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to create/overwrite file: ") + folder + QStringLiteral("/none/x.xml"));
    }
    // A folder where nothing can be created: the old file stays.
    if (geteuid() != 0) {
        // Without the write bit no entry can be created in the folder; the execute bit stays so
        // that the file inside can still be reached.
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        EXPECT_THROW(TXMLGenerator::SaveToFile(Element(QStringLiteral("lost")), path), EInOutError);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(ReadFile(path), QByteArray("<new/>"));
    }
}

// A full disk: a small document fails only at the flush before the rename, a
// large one while it is written; the save raises and the old file stays whole.
TEST(XMLGenerator, FailedWriteKeepsTheOldFile)
{
    const QString folder = testsupport::TempFolder();
    const QString path = folder + QStringLiteral("/plan.xml");
    // A Waypoint line takes at least 25 bytes with its indent and CR LF, so 40000 of them come to
    // a million bytes or more, far past the limit of 262144. The small document, "<small/>", has 8
    // bytes against a limit of 3.
    INodePtr big = Element(QStringLiteral("big"));
    for (int i = 0; i < 40000; ++i)
        big->GetNodeList()->AddNew(QStringLiteral("Waypoint"), ntElement)->SetAttrInt("Index", i);
    const struct {
        INodePtr Node;
        rlim_t Limit;
    } cases[] = {{Element(QStringLiteral("small")), 3}, {big, 256 * 1024}};
    for (const auto& c : cases) {
        // Each round starts from the old content again, because the round before ended with the
        // new document in the file.
        TXMLGenerator::SaveToFile(Element(QStringLiteral("old")), path);
        const QString message = testsupport::ExpectFailedSaveKeepsFile(
            path, c.Limit, [&] { TXMLGenerator::SaveToFile(c.Node, path); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("The file \"") + path + QStringLiteral("\" could not be written: ")))
            << message.toStdString();
        // Without the limit the same save goes through.
        TXMLGenerator::SaveToFile(c.Node, path);
        EXPECT_EQ(ReadFile(path), TXMLGenerator::ToBytes(c.Node));
    }
}

TEST(XMLGenerator, StreamWriteErrorsRaise)
{
    QFile full(QStringLiteral("/dev/full"));
    // Unbuffered, so that a failing write is reported to the call that made it; through QFile's
    // buffer the error could surface as late as a flush. On Linux this device refuses every write
    // as if the disk were full.
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        GTEST_SKIP() << "/dev/full is not available";
    EXPECT_THROW(TXMLGenerator::SaveToStream(Element(QStringLiteral("x")), full), EInOutError);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The buffer already holds five bytes, and the save goes on from there instead of rewinding,
    // unlike loading, which starts at the beginning whatever the position. The header line gets
    // its CR LF from the generator.
    buffer.write("head ");
    TXMLGenerator::SaveToStream(Element(QStringLiteral("x")), buffer, {QStringLiteral("first")});
    EXPECT_EQ(buffer.data(), QByteArray("head first\r\n<x/>"));
}

// ---- round trips ----

bool SameTree(const INodePtr& A, const INodePtr& B, QString& AWhere)
{
    // The comparison goes depth first and stops at the first difference, which AWhere then names;
    // when the trees are equal, AWhere is left alone. The names of text nodes are not compared,
    // and attributes are compared as one text of name=value lines, so their order counts too.
    if (A->GetNodeType() != B->GetNodeType()) {
        AWhere = QStringLiteral("kind of ") + A->GetNodeName();
        return false;
    }
    if (A->GetNodeType() == ntText) {
        if (A->GetText() != B->GetText()) {
            AWhere = QStringLiteral("text ") + A->GetText();
            return false;
        }
        return true;
    }
    if (A->GetNodeName() != B->GetNodeName() || A->Instance()->GetAttrText() != B->Instance()->GetAttrText()) {
        AWhere = QStringLiteral("element ") + A->GetNodeName();
        return false;
    }
    const auto ak = A->Instance()->ChildNodes();
    const auto bk = B->Instance()->ChildNodes();
    if (ak.size() != bk.size()) {
        AWhere = QStringLiteral("children of ") + A->GetNodeName();
        return false;
    }
    for (std::size_t i = 0; i < ak.size(); ++i)
        if (!SameTree(ak[i], bk[i], AWhere))
            return false;
    return true;
}

// The parser's quick paths (name="value" read whole, a lone text handed
// straight to its element, indents passed at once, values handed over as
// shared characters) give the trees of the general paths they stand for: each
// document against one spelt to take the general path.
TEST(XMLParser, QuickPathsAgreeWithTheGeneralOnes)
{
    // Thirty-six bytes, two out of three outside ASCII. The rows cut pieces from it whose lengths
    // lie around multiples of 16: 15 and 17 on either side of 16, and 33 just above 32.
    const QByteArray accented = QByteArray("\xe9\xe8 ").repeated(12);
    struct Case {
        QByteArray Quick;
        QByteArray General;
    };
    // General mostly spells the same content with blanks around the equal sign, a blank in the
    // closing tag or a comment behind the text, none of which changes the tree. A mistake common
    // to both sides would go unnoticed here, so some exact values are checked after the table.
    const Case cases[] = {
        {"<r><a x=\"1\" y='2' z=\"\">t</a></r>", "<r><a x = \"1\" y = '2' z = \"\">t<!-- --></a></r>"},
        {"<r><a>&lt;x&gt; &amp; y</a></r>", "<r><a>&lt;x&gt; &amp; y<!----></a></r>"},
        {"<r><a>&amp;</a><b>x&#65;</b></r>", "<r><a>&amp;<!----></a><b>x&#65;<!----></b></r>"},
        {"<r><A>t</a></r>", "<r><A>t</a ></r>"},
        {"<r>\r\n\t <a/>\n \t\r\n<b/>  </r>", "<r><a/><b/></r>"},
        {"<r>\n  x\n  <a/>y</r>", "<r>\n  x<!---->\n  <a/>y<!----></r>"},
        {"<r><a><![CDATA[x]]></a></r>", "<r><a><![CDATA[x]]><!----></a></r>"},
        {"<r><a v=\"" + accented.left(15) + "\">" + accented.left(15) + "</a></r>",
         "<r><a v = \"" + accented.left(15) + "\">" + accented.left(15) + "<!----></a></r>"},
        {"<r><a v=\"" + accented.left(17) + "\">" + accented.left(33) + "</a></r>",
         "<r><a v = \"" + accented.left(17) + "\">" + accented.left(33) + "<!----></a></r>"},
        {"<r a='1' a=\"2\" b='&amp;'>t<c/>u</r>", "<r a = '1' a = \"2\" b = '&amp;'>t<c/>u</r>"},
        {"<r><a>one</a>\r\n<a>two</a><a> </a><a/></r>", "<r><a>one<!----></a><a>two<!----></a><a></a><a/></r>"},
    };
    for (const Case& c : cases) {
        const INodePtr quick = Parse(c.Quick);
        const INodePtr general = Parse(c.General);
        QString where;
        EXPECT_TRUE(SameTree(quick, general, where)) << c.Quick.constData() << ": " << where.toStdString();
    }
    // Values and texts of every short length, ASCII or not, also where the
    // document ends within sixteen bytes of them.
    for (const QByteArray& unit : {QByteArray("k"), QByteArray("\xe9"), QByteArray("ab\x80")}) {
        for (int n = 0; n <= 20; ++n) {
            // Repeating the unit n times gives at least n bytes, and the cut makes it exactly n:
            // "ab\x80" with n = 4 gives a, b, 0x80, a. The lengths from 0 to 20 pass 16 on both
            // sides.
            const QByteArray run = unit.repeated(n).left(n);
            const QString expected = AnsiToString(run.constData(), run.size());
            const INodePtr r = Parse("<r v=\"" + run + "\">" + run + "</r>");
            EXPECT_EQ(r->GetAttr("v"), expected) << run.constData();
            // With n = 0 the element has no text child at all, rather than one with an empty text.
            ASSERT_EQ(r->Instance()->ChildCount(), n > 0 ? 1 : 0) << run.constData();
            if (n > 0) {
                EXPECT_EQ(r->GetNodeList()->First()->GetText(), expected) << run.constData();
            }
        }
    }
    // What the quick forms read, spelt out.
    const INodePtr lone = Parse("<r><a x=\"1\">t &amp; u</a><b>v<c/></b></r>");
    const INodePtr a = lone->GetNodeList()->First();
    EXPECT_EQ(a->GetAttr("x"), QStringLiteral("1"));
    ASSERT_EQ(a->Instance()->ChildCount(), 1);
    EXPECT_EQ(a->GetNodeList()->First()->GetText(), QStringLiteral("t & u"));
    // Here the text is followed by an element, so it is not a lone one and has to arrive as the
    // first of two children.
    ASSERT_EQ(lone->GetNodeList()->Last()->Instance()->ChildCount(), 2);
    // A document that ends inside a lone text is cut short, the text dropped.
    bool cutShort = false;
    QBuffer buffer;
    buffer.setData("<r><a>text");
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const INodePtr open = TXMLParser::LoadFromStream(buffer, QStringLiteral("open.xml"), &cutShort);
    EXPECT_TRUE(cutShort);
    EXPECT_EQ(open->GetNodeList()->First()->Instance()->ChildCount(), 0);
}

// Makes trees that can be written and read back unchanged; the conditions in Text and Make rule
// out what a parse would drop or join. All draws come from one sequence seeded once, so tree
// number i depends on the trees made before it and cannot be produced alone.
class TRandomTrees
{
public:
    explicit TRandomTrees(unsigned ASeed) : FRng(ASeed) {}

    INodePtr Tree() { return Make(0); }

private:
    std::mt19937 FRng;

    // AMax has to be above zero, as it is the divisor. The result runs from 0 to AMax - 1, so
    // Below(3) == 0 is true about one time in three.
    int Below(int AMax) { return int(FRng() % unsigned(AMax)); }

    QString Name()
    {
        // The draw below is tied to these nine entries. They have to remain valid names when a
        // digit is put behind them, as Make does for attributes.
        static const char* const names[] = {"a", "Airport", "ns:tag", "_x", "a.b-c", "Waypoint", "ID", "Name", "x9"};
        return QString::fromLatin1(names[Below(9)]);
    }

    QString Value()
    {
        // Control characters, markup characters, quotes, the code page's odd
        // corners, Greek and CJK letters, surrogate pairs and lone halves.
        static const char16_t pieces[] = {
            u'a',   u'Z',   u' ',   u'0',   u'\t',  u'\r',  u'\n',  0,      1,      31,     u'"',   u'\'', u'&',
            u'<',   u'>',   u';',   u'#',   0x7F,   0x80,   0x81,   0x8D,   0x9F,   0xA0,   0xE9,   0xFF,  0x20AC,
            0x152,  0x3B1,  0x416,  0x4E2D, 0xFFFD, 0xFFFF, 0xD83D, 0xDE00, 0xD800, 0xDFFF, u'=',   u'/',  u'?'};
        QString s;
        // Zero to eleven units are drawn one by one, so a whole surrogate pair arises when a high
        // half happens to be followed by a low one, as with 0xD83D and 0xDE00; otherwise the
        // halves stay alone.
        const int n = Below(12);
        for (int i = 0; i < n; ++i)
            s += QChar(pieces[Below(int(std::size(pieces)))]);
        return s;
    }

    // A text the parser keeps: not empty and not only blanks (the blank is
    // the one character below 33 the generator does not escape).
    QString Text()
    {
        QString s = Value();
        // For an empty string the count equals the size as well, 0 and 0, so both cases are
        // caught: "" becomes "x" and three blanks become "   x".
        if (s.count(u' ') == s.size())
            s += u'x';
        return s;
    }

    INodePtr Make(int ADepth)
    {
        INodePtr n = Element(Name());
        // Up to ten attributes are set, with a digit from 0 to 3 behind the name. A name may come
        // up twice, and the later value then replaces the earlier one, so the element can end up
        // with fewer.
        const int attrs = Below(11);
        for (int i = 0; i < attrs; ++i)
            n->SetAttr(Name() + QString::number(Below(4)), Value());
        // The root is depth 0, so elements at depth 3 have no children and a tree is at most four
        // elements deep. Without this limit the recursion would have no fixed end.
        if (ADepth >= 3)
            return n;
        const int kids = Below(6);
        bool lastWasText = false;
        for (int i = 0; i < kids; ++i) {
            // Two texts never stand side by side, since nothing in the written document would
            // separate them and they would be read back as one node. After a text, the test stops
            // before drawing a number and the next child is an element.
            if (!lastWasText && Below(3) == 0) {
                n->GetNodeList()->AddNew(QStringLiteral("text"), ntText)->SetText(Text());
                lastWasText = true;
            } else {
                n->GetNodeList()->Add(Make(ADepth + 1));
                lastWasText = false;
            }
        }
        return n;
    }
};

TEST(XMLRoundTrip, RandomTreesComeBackEqual)
{
    TRandomTrees trees(2024);
    for (int i = 0; i < 3000; ++i) {
        const INodePtr tree = trees.Tree();
        const QByteArray bytes = TXMLGenerator::ToBytes(tree);
        INodePtr back;
        // A parse error is turned into a failure that shows the tree's number and the document,
        // and FAIL ends the test there. The parsed tree is declared outside the block because the
        // comparison below needs it.
        try {
            back = Parse(bytes);
        } catch (const Exception& e) {
            FAIL() << "tree " << i << ": " << e.Message().toStdString() << "\n" << bytes.toStdString();
        }
        QString where;
        ASSERT_TRUE(SameTree(tree, back, where)) << "tree " << i << " differs at " << where.toStdString() << "\n"
                                                 << bytes.toStdString();
        // Writing what was read gives the same bytes.
        ASSERT_EQ(TXMLGenerator::ToBytes(back), bytes) << "tree " << i;
    }
}

TEST(XMLRoundTrip, ThroughAFile)
{
    const QString path = testsupport::TempFolder() + QStringLiteral("/tree.xml");
    const INodePtr tree = LayoutTree();
    TXMLGenerator::SaveToFile(tree, path);
    const INodePtr back = TXMLParser::LoadFromFile(path);
    // Comments, declarations and CDATA nodes are not read back; the rest is.
    EXPECT_EQ(back->GetNodeList()->GetCount(), tree->GetNodeList()->GetCount() - 3);
    EXPECT_EQ(back->FindChild("Intl")->GetAttr("city"), tree->FindChild("Intl")->GetAttr("city"));
    EXPECT_EQ(back->FindChild("Intl")->GetDeepText(), tree->FindChild("Intl")->GetDeepText());
    EXPECT_EQ(back->FindChild("Lines")->GetDeepText(), QStringLiteral("one\r\ntwo\tthree"));
    // The break in this text is written as &#13;&#10;, so the parser does not take it for a line
    // end and makes a single child; a raw CR LF would have split the text in two.
    EXPECT_EQ(back->FindChild("Lines")->GetNodeList()->GetCount(), 1);
}

// ---- real documents ----

// The document without its document type declaration (our parser reads none).
QByteArray WithoutDoctype(QByteArray ABytes)
{
    const qsizetype doctype = ABytes.indexOf("<!DOCTYPE");
    if (doctype < 0)
        return ABytes;
    // A "[" before the first ">" means an internal subset, whose own declarations contain ">" too,
    // so the end is looked up as "]>". In "<!DOCTYPE a [<!ELEMENT a ANY>]><a/>" the first ">"
    // closes the inner declaration, not the outer one.
    const qsizetype subset = ABytes.indexOf('[', doctype);
    const qsizetype close = ABytes.indexOf('>', doctype);
    // The additions step past the closing characters, 2 for "]>" and 1 for ">", so the removal
    // ends just behind the declaration.
    const qsizetype end = subset >= 0 && subset < close ? ABytes.indexOf("]>", subset) + 2 : close + 1;
    ABytes.remove(doctype, end - doctype);
    return ABytes;
}

bool IsBlankLine(const QByteArray& ALine)
{
    // The cast matters where char is signed: a byte from 0x80 up would be negative there, pass as
    // a control character and make a line of accented letters look blank.
    for (char c : ALine)
        if (static_cast<unsigned char>(c) > 32)
            return false;
    return true;
}

// Elements, attributes and text in document order, as "name", "@name=value"
// and "#line" entries; texts are compared line by line without the blank
// lines, which is how our parser keeps text. Values are the file's bytes
// (ours converted back from the code page).
void Describe(const INodePtr& ANode, QByteArrayList& AOut)
{
    if (ANode->GetNodeType() == ntText) {
        // The parse took each byte of a UTF-8 file for one code page character, so converting back
        // yields the bytes of the file, which is the form in which pugixml holds them.
        AOut << '#' + StringToAnsi(ANode->GetText());
        return;
    }
    AOut << ANode->GetNodeName().toLatin1();
    const IAttributeCollectionPtr attrs = ANode->GetAttrList();
    for (int i = 0; i < attrs->GetCount(); ++i)
        AOut << '@' + attrs->GetItemName(i).toLatin1() + '=' + StringToAnsi(attrs->GetItemValue(i));
    for (const INodePtr& child : ANode->Instance()->ChildNodes())
        Describe(child, AOut);
}

void Describe(const pugi::xml_node& ANode, QByteArrayList& AOut)
{
    // One stretch of character data is one text in pugixml, while our parser makes a node for each
    // line, so the text is cut into lines here. All breaks are brought to LF first, because the
    // split looks for a single character.
    if (ANode.type() == pugi::node_pcdata) {
        QByteArray text(ANode.value());
        text.replace("\r\n", "\n").replace('\r', '\n');
        for (const QByteArray& line : text.split('\n'))
            if (!IsBlankLine(line))
                AOut << '#' + line;
        return;
    }
    // Comments and other kinds of nodes add nothing to the list, as our tree has no entry for them
    // to be matched with.
    if (ANode.type() != pugi::node_element)
        return;
    AOut << QByteArray(ANode.name());
    for (const pugi::xml_attribute& a : ANode.attributes())
        AOut << '@' + QByteArray(a.name()) + '=' + QByteArray(a.value());
    for (const pugi::xml_node& child : ANode.children())
        Describe(child, AOut);
}

// Large XML files that Debian ships, written by others: shared-mime-info is
// installed by the setup; the others come with the Qt and X packages on most
// machines and are skipped where absent.
TEST(XMLRealDocuments, AgreesWithPugixml)
{
    const char* const files[] = {
        "/usr/share/mime/packages/freedesktop.org.xml", // shared-mime-info
        "/usr/share/vulkan/registry/vk.xml",            // libvulkan-dev (with qt6-base-dev)
        "/usr/share/X11/xkb/rules/evdev.xml",           // xkb-data (with xvfb)
        "/usr/share/xml/iso-codes/iso_639-3.xml",       // iso-codes
    };
    int checked = 0;
    for (const char* file : files) {
        const QString path = QString::fromUtf8(file);
        SCOPED_TRACE(file);
        QByteArray bytes = ReadFile(path);
        if (bytes.isEmpty()) {
            // Zero here means that the first file is the missing one, since the later ones are
            // reached only after it was compared; the whole test is then skipped. A later file
            // that is absent costs no more than its own comparison.
            if (checked == 0)
                GTEST_SKIP() << file << " is missing: install shared-mime-info (tools/setup.sh)";
            std::printf("%s is not present here; not compared\n", file);
            continue;
        }
        // Both parsers get the same shortened bytes; with the declaration left in, ours would stop
        // at it with error 175.
        bytes = WithoutDoctype(bytes);
        const INodePtr ours = Parse(bytes, path);
        pugi::xml_document theirs;
        // Of the optional steps only the resolving of references is switched on, so line ends and
        // blanks in attributes stay as the file has them. Naming the encoding avoids detection,
        // and the values remain bytes that can be compared one to one.
        ASSERT_TRUE(theirs.load_buffer(bytes.constData(), std::size_t(bytes.size()), pugi::parse_escapes,
                                       pugi::encoding_utf8));
        QByteArrayList a, b;
        Describe(ours, a);
        Describe(theirs.document_element(), b);
        // Two empty lists would agree as well, so a minimum length makes sure that something was
        // really compared.
        ASSERT_GT(b.size(), 1000);
        // A difference in length does not stop the test here; the loop over the shorter length
        // then shows the first item that differs, which tells more than the two counts.
        EXPECT_EQ(a.size(), b.size());
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
            ASSERT_EQ(a[i], b[i]) << "item " << i;

        // Written by our generator and read again, it is written the same
        // (the lines of a text are joined on writing, so the tree itself may
        // come back with fewer text children).
        const QByteArray written = TXMLGenerator::ToBytes(ours);
        const INodePtr again = Parse(written, path);
        EXPECT_EQ(again->GetDeepText(), ours->GetDeepText());
        // The comparison is made inside EXPECT_TRUE, so a failure reports just false instead of
        // printing two large documents.
        EXPECT_TRUE(TXMLGenerator::ToBytes(again) == written);
        ++checked;
    }
}

TEST(XMLRealDocuments, DocumentTypeDeclarationIsRefused)
{
    const QString path = QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml");
    const QByteArray bytes = ReadFile(path);
    if (bytes.isEmpty())
        GTEST_SKIP() << path.toStdString() << " is missing: install shared-mime-info (tools/setup.sh)";
    // The 2 is the line on which the declaration stands in the installed file, so it depends on
    // how that file is laid out. The start of the message is compared and the quoted token after
    // it is left open.
    EXPECT_TRUE(ParseError(bytes, path).startsWith(QStringLiteral("[ERROR #175 in freedesktop.org.xml(2)]")))
        << ParseError(bytes, path).toStdString();
}

} // namespace
