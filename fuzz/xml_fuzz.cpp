// The XML parser, and the generator's output read back the same.
#include "FuzzSupport.h"
#include "foundation/CorXML.h"

namespace {

// The generator's text of the tree that the parser makes of ABytes; empty
// when it does not parse or holds no element.
QByteArray Rewritten(const QByteArray& ABytes)
{
    INodePtr tree;
    try {
        tree = TXMLParser::LoadFromBytes(ABytes, QStringLiteral("fuzz.xml"));
    } catch (const Exception&) {
        return QByteArray();
    }
    if (!tree || tree->GetNodeType() != ntElement)
        return QByteArray();
    return TXMLGenerator::ToBytes(tree);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    const QByteArray written = Rewritten(FuzzInput(AData, ASize));
    if (written.isEmpty())
        return 0;
    // The first write lays out what the input held (a text of blanks between
    // elements, which the parser does not keep from the generator's layout,
    // may go); from then on a read and a write change nothing.
    const QByteArray again = Rewritten(written);
    FuzzCheck(!again.isEmpty(), "the generator's output does not parse");
    FuzzCheck(Rewritten(again) == again, "the generator's output reads back otherwise");
    return 0;
}
