// The METAR decoders and the page built from their response: any text
// decodes (ordinary reports through the standard decoder, texts with "&"
// or of one word through the extended state machine), never fails and
// always gives the counts.
#include "FuzzSupport.h"
#include "livedata/MetarParser.h"
#include "livedata/UMetarPresenter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    const QString text = QString::fromUtf8(FuzzInput(AData, ASize));
    TMetarParser parser;
    parser.Parse(text);
    FuzzCheck(parser.Response().Contains(u"Tokens"), "a decoded text gave no token count");
    FuzzCheck(!TMetarPresenter(parser.Response()).Result().isEmpty(), "a decoded text gave no page");
    // The same text in the other decoder: "&" sends every text to the state
    // machine, and the standard decoder never sees one.
    parser.Parse(text + QStringLiteral(" &"));
    FuzzCheck(parser.Response().Contains(u"Tokens"), "an extended text gave no token count");
    return 0;
}
