#pragma once
// A general tokenizer over a byte buffer: the current token (kind, position,
// length, line), a read position, line and token counters, and the loops that
// skip junk tokens (line ends, comments, blanks). Derived scanners supply Scan.
// Bytes are in the ANSI code page (Windows-1252); a token's text is decoded
// only when asked for. The buffer belongs to the caller and must outlive the
// scan.
#include <QString>
#include <QtGlobal>
#include <memory>

// Token kinds. The XML scanner makes all but tkTab and tkSpace.
constexpr quint8 tkNull = 0; // no token; also a byte inside a tag that starts no other token
constexpr quint8 tkTab = 1;
constexpr quint8 tkEOL = 2;
constexpr quint8 tkEOF = 3;
constexpr quint8 tkComment = 4;
constexpr quint8 tkSpace = 5;
constexpr quint8 tkString = 34;
constexpr quint8 tkText = 36;
constexpr quint8 tkSlash = 47;
constexpr quint8 tkNumber = 48;
constexpr quint8 tkColon = 58;
constexpr quint8 tkLess = 60;
constexpr quint8 tkEqual = 61;
constexpr quint8 tkGreater = 62;
constexpr quint8 tkQuestion = 63;
constexpr quint8 tkIdentifier = 65;

struct TTokenRec
{
    quint8 TokenID = tkNull;
    qint32 Pos = 0;
    qint32 Len = 0;
    qint32 LineNo = 0;
    qint32 ColNo = 0; // always 0: columns are not counted
};

class ITokenizer
{
public:
    virtual ~ITokenizer() = default;
    // The current token's bytes decoded from the ANSI code page ('' for none).
    virtual QString GetToken() const = 0;
    virtual QString TokenName() const = 0;
    virtual const char* GetSource() const = 0;
    virtual quint8 GetTokenID() const = 0;
    virtual int GetLineNo() const = 0;
    virtual int GetTokenPosition() const = 0;
    virtual int GetTokenLen() const = 0;
    virtual qint64 GetLineCount() const = 0;
    virtual qint64 GetTokenCount() const = 0;
    virtual qint64 GetLOCCount() const = 0;
    virtual qint64 GetNonJunkCount() const = 0;
    virtual QString GetTokenText() const = 0;
    // Line ends, comments and blanks.
    virtual bool IsJunk() const = 0;
    // Starts over on a new buffer (the token counter and a derived scanner's
    // own state carry on).
    virtual void SetSource(const char* ABuffer, int ALength) = 0;
    virtual void ClearToken() = 0;
    // At or beyond the end, at a NUL byte, or with an EOF token.
    virtual bool AtEnd() const = 0;
    virtual void Next() = 0;
    virtual void SkipChars() = 0;
    virtual void NextNonJunk() = 0;
    virtual void SkipBlanks() = 0;
};

using ITokenizerPtr = std::shared_ptr<ITokenizer>;

class TBaseTokenizer : public ITokenizer
{
public:
    TBaseTokenizer() = default;

    QString GetToken() const override;
    QString TokenName() const override;
    const char* GetSource() const override { return FSource; }
    quint8 GetTokenID() const override { return FCurrToken.TokenID; }
    int GetLineNo() const override { return int(FLineCount); }
    virtual int GetTokenNo() const { return int(FTokenCount); }
    int GetTokenPosition() const override { return FCurrToken.Pos; }
    int GetTokenLen() const override { return FCurrToken.Len; }
    qint64 GetLineCount() const override { return FLineCount; }
    qint64 GetTokenCount() const override { return FTokenCount; }
    qint64 GetLOCCount() const override { return FLOCCount; }
    qint64 GetNonJunkCount() const override { return FTokenCount <= 0 ? 0 : FNonJunkCount; }
    QString GetTokenText() const override { return GetToken(); }
    bool IsJunk() const override;
    void SetSource(const char* ABuffer, int ALength) override;
    void ClearToken() override { FCurrToken = TTokenRec(); }
    bool AtEnd() const override;
    void Next() override;
    void SkipChars() override;
    void NextNonJunk() override;
    void SkipBlanks() override;

    // Properties.
    QString Token() const { return GetToken(); }
    const char* Source() const { return FSource; }
    int SourceLength() const { return FSourceLength; }
    int BufferCapacity() const { return FBufferCapacity; }
    quint8 TokenID() const { return FCurrToken.TokenID; }
    int LineNo() const { return GetLineNo(); }
    int TokenNo() const { return GetTokenNo(); }
    int TokenPosition() const { return FCurrToken.Pos; }
    int TokenLen() const { return FCurrToken.Len; }
    qint64 LineCount() const { return FLineCount; }
    qint64 LOCCount() const { return FLOCCount; }
    qint64 NonJunkCount() const { return GetNonJunkCount(); }
    const TTokenRec& CurrentToken() const { return FCurrToken; }
    // The current token's bytes.
    const char* TokenBytes() const { return FSource + FCurrToken.Pos; }

protected:
    // Counts a line end.
    virtual void NewLine();
    virtual bool IsSkipChar() const { return false; }
    virtual bool IsBlank() const { return FCurrToken.TokenID == tkSpace || FCurrToken.TokenID == tkTab; }
    // Makes the next token; the base class has no scanner of its own.
    virtual void Scan() = 0;
    // Stores the current token and counts it.
    void SetToken(quint8 AKind, int APos, int ALen, int ALine, int ACol)
    {
        FCurrToken.TokenID = AKind;
        FCurrToken.Pos = APos;
        FCurrToken.Len = ALen;
        FCurrToken.LineNo = ALine;
        FCurrToken.ColNo = ACol;
        ++FTokenCount;
    }
    bool IsJunkKind(quint8 AKind) const { return AKind == tkEOL || AKind == tkComment || AKind == tkSpace; }

    const char* FSource = nullptr;
    int FSourceLength = 0;
    int FBufferCapacity = 0;
    TTokenRec FCurrToken;
    bool FInsideTag = false;
    int FBufferPos = 0;
    int FPrevPos = -1;
    qint64 FTokenCount = 0;
    qint64 FLineCount = 1;
    qint64 FLOCCount = 0;
    qint64 FNonJunkCount = 0;
    qint64 FLOCTokenNo = 0;
};

// Decodes bytes of the ANSI code page; quick for the Latin-1 part of it.
QString AnsiBytesToString(const char* AData, qsizetype ALength);
