#pragma once
// The XML scanner beneath the parser: three states (between tags, inside a
// tag, inside a comment), one pass over the bytes, tokens as positions.
//
// Between tags every line of text is its own Text token, without its line
// end and with its leading blanks; the bytes before the first line end or "<"
// of the input belong to no token (a byte-order mark passes unseen); a run of
// text still open at the end of the input is dropped. "<!" that opens no
// comment (a document type declaration, a CDATA section) becomes text.
// Comments never reach callers of NextNonJunk. A NUL byte ends the input.
// Inside a tag: names (A-Z a-z _ then also 0-9 - . :), quoted strings (the
// String token is the text between the quotes), numbers, / : = ? and >; line
// ends are counted; every other byte is a token of kind tkNull.
#include "CorTokenizers.h"

#include <cstdint>
#include <cstring>
#include <string_view>

// Whether the ALength bytes at A and B are the same: names are compared at
// every tag, mostly a few words long, so inline and a word at a time.
inline bool SameShortBytes(const char* A, const char* B, std::size_t ALength)
{
    const auto word = [](const char* AAt, auto AType) {
        decltype(AType) value;
        std::memcpy(&value, AAt, sizeof(value));
        return value;
    };
    if (ALength >= 8) {
        for (std::size_t i = 0; i + 8 <= ALength; i += 8)
            if (word(A + i, std::uint64_t()) != word(B + i, std::uint64_t()))
                return false;
        // The last eight bytes, overlapping the words before.
        return word(A + ALength - 8, std::uint64_t()) == word(B + ALength - 8, std::uint64_t());
    }
    if (ALength >= 4)
        return word(A, std::uint32_t()) == word(B, std::uint32_t()) &&
               word(A + ALength - 4, std::uint32_t()) == word(B + ALength - 4, std::uint32_t());
    for (std::size_t i = 0; i < ALength; ++i)
        if (A[i] != B[i])
            return false;
    return true;
}

enum TXMLTokenizerState : quint8 { tokText, tokInsideTag, tokInsideComment };

class TXMLTokenizer final : public TBaseTokenizer
{
public:
    TXMLTokenizer() = default;

    bool IsJunk() const override { return IsJunkKind(FCurrToken.TokenID); }
    QString TokenName() const override;
    // The same loop as the base class, without its virtual calls. Junk line
    // ends are passed over where they are met, without a token of their own
    // (they are counted all the same).
    void NextNonJunk() override
    {
        FQuiet = true;
        do {
            ClearToken();
            Scan();
        } while (IsJunkKind(FCurrToken.TokenID));
        FQuiet = false;
    }
    // With APass, NextNonJunk also passes over Text tokens of nothing but
    // blanks and control characters (counted all the same): the parser
    // ignores them between the tags of an element.
    void SetPassBlankText(bool APass) { FPassBlankText = APass; }
    // Inside a tag, right after a name: when "=" and a quote follow at once,
    // reads both as NextNonJunk would, the String token becoming the current
    // one; otherwise false, nothing read.
    bool TakeEqualAndString();
    // Inside a tag, in place of NextNonJunk: reads name="value" (or
    // name='value') as a whole, its String token becoming the current one,
    // and gives the name's place in the source; else reads the next token as
    // NextNonJunk does. Returns the current token's kind; the tokens read and
    // their counts are those of NextNonJunk.
    quint8 NextInTag(int& ANamePos, int& ANameLen);
    // Right after "<": when "/", a name equal to AName (ignoring ASCII case)
    // and ">" follow at once, reads them as NextNonJunk would, ">" becoming
    // the current token; otherwise false, nothing read.
    bool TakeClosingTag(QStringView AName);
    // The same when ANameBytes, the name's bytes, follow "/" at once
    // (compared as they are); else as TakeClosingTag(AName).
    bool TakeClosingTag(std::string_view ANameBytes, QStringView AName);

    // The base class's test and line count, inline: the parser asks for them
    // at every token.
    bool AtEnd() const override
    {
        return FBufferPos >= FSourceLength || FSource[FBufferPos] == 0 || FCurrToken.TokenID == tkEOF;
    }

    TXMLTokenizerState State() const { return FState; }
    // Whether the last String token holds an "&" (a reference to unescape).
    bool StringHasAmpersand() const { return FStringHasAmpersand; }
    // Whether the last Text token holds an "&".
    bool TextHasAmpersand() const { return FTextHasAmpersand; }

protected:
    void Scan() override;
    void NewLine() override
    {
        ++FLineCount;
        FLOCTokenNo = FNonJunkCount;
    }

private:
    void ScanComment();
    // Finishes a closing tag whose ">" is at AEnd: counts the tokens passed
    // over and makes the ">" the current one.
    void EndClosingTag(int AEnd);
    // The quoted string at FBufferPos.
    void ScanString();
    // In the parser's mode, passes over the blank text run from FPrevPos to
    // AEnd (true) instead of making its token.
    bool PassedBlankText(int AEnd);
    bool AtInputEnd() const { return FBufferPos >= FSourceLength || FSource[FBufferPos] == 0; }
    void Make(quint8 AKind, int APos, int ALen) { SetToken(AKind, APos, ALen, int(FLineCount), 0); }

    TXMLTokenizerState FState = tokText;
    bool FStringHasAmpersand = false;
    bool FTextHasAmpersand = false;
    bool FQuiet = false;
    bool FPassBlankText = false;
};
