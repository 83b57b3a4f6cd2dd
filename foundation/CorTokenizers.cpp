/*
 * Keeps the state of a scan over a caller's byte buffer, while a derived class finds the tokens. A
 * token is only a kind, a place and a length; GetToken decodes its bytes on request. Next clears
 * the token and calls Scan, and NextNonJunk repeats that until the kind is no longer junk.
 */
#include "CorTokenizers.h"

#include "UAnsiCodePage.h"
#include "UFormat.h"

#include <cstring>

QString AnsiBytesToString(const char* AData, qsizetype ALength)
{
    // Windows-1252 differs from Latin-1 only in the bytes 0x80 to 0x9F. Runs
    // of ASCII are passed over eight bytes at a time.
    qsizetype i = 0;
    for (; i + 8 <= ALength; i += 8) {
        quint64 word;
        std::memcpy(&word, AData + i, 8);
        // A byte above 0x7F stops the quick loop with i still at the start of this word, so the
        // loop below looks at these eight bytes again, and at a tail shorter than eight.
        if (word & 0x8080808080808080ull)
            break;
    }
    for (; i < ALength; ++i) {
        const unsigned char b = static_cast<unsigned char>(AData[i]);
        // One such byte sends the whole text through the code page: 0x80 is the euro sign there,
        // but a control character in Latin-1.
        if (b >= 0x80 && b <= 0x9F)
            return AnsiToString(AData, ALength);
    }
    return QString::fromLatin1(AData, ALength);
}

QString TBaseTokenizer::GetToken() const
{
    if (FCurrToken.Len <= 0)
        return QString();
    return AnsiBytesToString(FSource + FCurrToken.Pos, FCurrToken.Len);
}

QString TBaseTokenizer::TokenName() const
{
    switch (FCurrToken.TokenID) {
    case tkNull:
        return QStringLiteral("NULL");
    case tkTab:
        return QStringLiteral("TAB");
    case tkEOL:
        return QStringLiteral("EOL");
    case tkEOF:
        return QStringLiteral("EOF");
    case tkSpace:
        return QStringLiteral("SPACE");
    default:
        return Format(u"UNKNOWN(%d)", {int(FCurrToken.TokenID)});
    }
}

bool TBaseTokenizer::IsJunk() const
{
    return IsJunkKind(FCurrToken.TokenID);
}

void TBaseTokenizer::SetSource(const char* ABuffer, int ALength)
{
    // A leftover EOF token would make AtEnd true on the new buffer.
    ClearToken();
    FSource = ABuffer;
    FSourceLength = ALength;
    FBufferCapacity = ALength;
    FBufferPos = 0;
    FPrevPos = -1;
    FInsideTag = false;
    FLineCount = 1;
    FLOCCount = 0;
    FNonJunkCount = 0;
}

bool TBaseTokenizer::AtEnd() const
{
    // The length test comes first, so the null source of a new tokenizer is not read.
    return FBufferPos >= FSourceLength || FSource[FBufferPos] == 0 || FCurrToken.TokenID == tkEOF;
}

void TBaseTokenizer::Next()
{
    ClearToken();
    Scan();
}

void TBaseTokenizer::SkipChars()
{
    while (FCurrToken.TokenID != tkNull && !AtEnd()) {
        ++FBufferPos;
        if (!IsSkipChar())
            break;
    }
}

void TBaseTokenizer::NextNonJunk()
{
    do
        Next();
    while (IsJunk());
}

void TBaseTokenizer::SkipBlanks()
{
    while (FCurrToken.TokenID != tkNull && !AtEnd()) {
        ++FBufferPos;
        if (!IsBlank())
            break;
    }
}

void TBaseTokenizer::NewLine()
{
    ++FLineCount;
    FLOCTokenNo = FNonJunkCount;
}
