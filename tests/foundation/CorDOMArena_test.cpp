// The parser takes its nodes' memory from slabs (CorDOMArena) and writes a
// document's values and texts into shared text blocks: nodes and values must
// still behave as independent objects. Run under AddressSanitizer, which sees
// the slabs' unused and freed parts as poisoned, these also catch a block
// handed out twice or used after its slab went back.
#include "foundation/CorDOM.h"
#include "foundation/CorXML.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Enough records to fill several slabs.
QByteArray Records(int ACount, const QByteArray& ATag)
{
    QByteArray xml = "<list>\r\n";
    for (int i = 0; i < ACount; ++i)
        xml += "  <" + ATag + " id=\"" + QByteArray::number(i) + "\" name=\"n" + QByteArray::number(i) + "\">text " +
               QByteArray::number(i) + "</" + ATag + ">\r\n";
    xml += "</list>\r\n";
    return xml;
}

TEST(CorDOMArena, NodesOutliveMoveAndDieWithoutTheirDocument)
{
    INodePtr root = TXMLParser::LoadFromBytes(Records(5000, "rec"), QStringLiteral("a.xml"));
    ASSERT_EQ(root->GetNodeList()->GetCount(), 5000);
    // Keep every 97th record, drop the document, then build a new one from them.
    std::vector<INodePtr> kept;
    for (int i = 0; i < 5000; i += 97)
        kept.push_back(root->GetNodeList()->GetItem(i));
    root.reset();
    INodePtr other = TXMLParser::LoadFromBytes(Records(3, "other"), QStringLiteral("b.xml"));
    for (const INodePtr& node : kept)
        other->GetNodeList()->Add(node);
    ASSERT_EQ(other->GetNodeList()->GetCount(), 3 + int(kept.size()));
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const INodePtr node = other->GetNodeList()->GetItem(3 + int(k));
        const int i = int(k) * 97;
        EXPECT_EQ(node->GetAttr("id"), QString::number(i));
        EXPECT_EQ(node->GetAttr("name"), QStringLiteral("n") + QString::number(i));
        EXPECT_EQ(node->GetNodeList()->GetItem(0)->GetText(), QStringLiteral("text ") + QString::number(i));
    }
    // Nodes made outside a parse mix with parsed ones.
    other->GetNodeList()->AddNew(QStringLiteral("added"), ntElement)->SetAttr("k", QStringLiteral("v"));
    kept.clear();
    other->GetNodeList()->Delete(3);
    EXPECT_EQ(other->GetNodeList()->GetItem(other->GetNodeList()->GetCount() - 1)->GetAttr("k"), QStringLiteral("v"));
}

TEST(CorDOMArena, DocumentsParsedOnThreadsAreFreedOnOthers)
{
    constexpr int kThreads = 4;
    std::vector<INodePtr> roots(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&roots, t] {
            for (int round = 0; round < 5; ++round)
                roots[t] = TXMLParser::LoadFromBytes(Records(2000 + t, "r"), QStringLiteral("t.xml"));
        });
    for (std::thread& thread : threads)
        thread.join();
    // Freed here, on another thread than the one that cut their slabs; half
    // of each while another thread parses again.
    threads.clear();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(roots[t]->GetNodeList()->GetCount(), 2000 + t);
        EXPECT_EQ(roots[t]->GetNodeList()->GetItem(1999)->GetAttr("id"), QStringLiteral("1999"));
    }
    threads.emplace_back([] {
        for (int round = 0; round < 5; ++round)
            TXMLParser::LoadFromBytes(Records(3000, "s"), QStringLiteral("s.xml"));
    });
    for (int t = 0; t < kThreads; ++t)
        for (int i = roots[t]->GetNodeList()->GetCount() - 1; i >= 1000; --i)
            roots[t]->GetNodeList()->Delete(i);
    threads.front().join();
    roots.clear();
}

TEST(CorDOMArena, ValuesAndTextsOutliveTheirDocumentAndChangeAlone)
{
    // Enough text for several blocks, and one value longer than any block.
    const QByteArray longValue(100000, 'v');
    QByteArray xml = Records(6000, "rec");
    xml.insert(xml.indexOf("<rec"), "<big value=\"" + longValue + "\" empty=\"\"/>\r\n");
    INodePtr root = TXMLParser::LoadFromBytes(xml, QStringLiteral("a.xml"));
    ASSERT_EQ(root->GetNodeList()->GetCount(), 6001);
    const INodePtr big = root->GetNodeList()->GetItem(0);
    EXPECT_EQ(big->GetAttr("value"), QString::fromLatin1(longValue));
    EXPECT_FALSE(big->GetAttr("empty").isNull());
    EXPECT_TRUE(big->GetAttr("empty").isEmpty());

    std::vector<QString> names, texts;
    for (int i = 1; i <= 6000; i += 250) {
        const INodePtr rec = root->GetNodeList()->GetItem(i);
        names.push_back(rec->GetAttr("name"));
        texts.push_back(rec->GetNodeList()->GetItem(0)->GetText());
    }
    const INodePtr kept = root->GetNodeList()->GetItem(1);
    root.reset();
    for (std::size_t k = 0; k < names.size(); ++k) {
        const int i = int(k) * 250;
        EXPECT_EQ(names[k], QStringLiteral("n") + QString::number(i));
        EXPECT_EQ(texts[k], QStringLiteral("text ") + QString::number(i));
    }
    // A change to one value, in a kept string or through its node, leaves the
    // neighbours in the same block alone.
    names[0] += u'x';
    names[0][0] = u'N';
    EXPECT_EQ(names[0], QStringLiteral("N0x"));
    EXPECT_EQ(kept->GetAttr("name"), QStringLiteral("n0"));
    EXPECT_EQ(kept->GetAttr("id"), QStringLiteral("0"));
    kept->SetAttr("id", QStringLiteral("changed"));
    EXPECT_EQ(kept->GetAttr("name"), QStringLiteral("n0"));
    EXPECT_EQ(names[1], QStringLiteral("n250"));
    kept->GetNodeList()->GetItem(0)->SetText(QStringLiteral("new text"));
    EXPECT_EQ(texts[0], QStringLiteral("text 0"));

    // The last users of the blocks may go on another thread.
    std::thread([moved = std::move(texts)]() mutable { moved.clear(); }).join();
    std::thread([moved = std::move(names)]() mutable { moved.clear(); }).join();
}

// A parsed text node keeps its text inside its own block: emptied and
// filled again, cloned, kept past its document and freed on another thread it
// behaves as any other text node.
TEST(CorDOMArena, ParsedTextNodesKeepTheirTextThroughChanges)
{
    INodePtr root = TXMLParser::LoadFromBytes(Records(300, "rec"), QStringLiteral("a.xml"));
    std::vector<INodePtr> texts;
    for (int i = 0; i < 300; i += 30)
        texts.push_back(root->GetNodeList()->GetItem(i)->GetNodeList()->GetItem(0));
    root.reset();
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const INodePtr& text = texts[k];
        ASSERT_EQ(text->GetNodeType(), ntText);
        EXPECT_EQ(text->GetText(), QStringLiteral("text ") + QString::number(int(k) * 30));
        const INodePtr copy = text->Clone(true);
        text->SetText(QString());
        EXPECT_TRUE(text->GetText().isEmpty());
        EXPECT_EQ(text->GetXMLText(), QString());
        EXPECT_EQ(copy->GetText(), QStringLiteral("text ") + QString::number(int(k) * 30));
        text->SetText(QStringLiteral("again %1").arg(k));
        text->Instance()->TakeText(QString(text->GetText() + u'!'));
        EXPECT_EQ(text->GetText(), QStringLiteral("again %1!").arg(k));
    }
    std::thread([moved = std::move(texts)]() mutable { moved.clear(); }).join();
}

} // namespace
