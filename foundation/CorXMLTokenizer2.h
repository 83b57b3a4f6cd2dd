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

#include <string_view>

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
