// The XML parser, and the generator's output read back the same.
#include "FuzzSupport.h"
#include "foundation/CorXML.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    INodePtr tree;
    try {
        tree = TXMLParser::LoadFromBytes(FuzzInput(AData, ASize), QStringLiteral("fuzz.xml"));
    } catch (const Exception&) {
        return 0;
    }
    if (!tree || tree->GetNodeType() != ntElement)
        return 0;
    const QByteArray written = TXMLGenerator::ToBytes(tree);
    INodePtr back;
    try {
        back = TXMLParser::LoadFromBytes(written, QStringLiteral("written.xml"));
    } catch (const Exception&) {
        FuzzCheck(false, "the generator's output does not parse");
    }
    FuzzCheck(back && TXMLGenerator::ToBytes(back) == written, "the generator's output reads back otherwise");
    return 0;
}
