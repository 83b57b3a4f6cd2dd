#pragma once
// Reading and writing XML documents as node trees (CorDOM.h).
//
// The parser reads the XML the program writes: elements, attributes with
// quoted values, text, comments, entity and character references, and
// declarations before the root element. It is strict about tag structure
// (every error raises EXMLParseError with a message
// "[ERROR #<code> in <file>(<line>)]: <message>.") and lenient at the end of
// the input (elements still open are closed silently). Whatever follows the
// root element is not read. Bytes are always taken in the ANSI code page
// (Windows-1252), whatever the declaration says. Elements nested deeper than
// XMLMaxNesting levels raise a parse error instead of exhausting the stack.
//
// The generator writes a fixed layout: two blanks per level, CR LF line ends,
// attributes in their stored order, more than 7 attributes one per line, text
// children inline, no line end after the root's closing tag. Files are in the
// ANSI code page with a decimal character reference for every other character.
#include "CorDOM.h"
#include "CorDOMArena.h"
#include "CorXMLTokenizer2.h"
#include "UFormat.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

HALVEX_DECLARE_EXCEPTION(EXMLParseError, Exception);

// The deepest nesting of elements the parser accepts.
constexpr int XMLMaxNesting = 1000;

class TXMLParser
{
public:
    // Opens and parses a file. A file that cannot be opened raises
    // EFileNotFoundException or EInOutError before parsing starts. ACutShort,
    // when given, tells whether the input ended inside an element (see
    // TXMLParserImpl::CutShort).
    static INodePtr LoadFromFile(const QString& AFileName, bool* ACutShort = nullptr);
    // Parses the whole stream, from its start whatever its position;
    // AStreamName is the name the messages show.
    static INodePtr LoadFromStream(QIODevice& AStream, const QString& AStreamName, bool* ACutShort = nullptr);
    // Parses a document held in memory.
    static INodePtr LoadFromBytes(const QByteArray& ABytes, const QString& AName);
    // Replaces the library-wide node factory NewNode.
    static void SetNewNodeProc(TNodeFactoryProc AValue);
};

// The parser of one document: a recursive descent over TXMLTokenizer.
class TXMLParserImpl
{
public:
    TXMLParserImpl();
    virtual ~TXMLParserImpl();
    TXMLParserImpl(const TXMLParserImpl&) = delete;
    TXMLParserImpl& operator=(const TXMLParserImpl&) = delete;

    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& AValue) { FFileName = AValue; }
    // The holder element "XML" whose children are the declarations read.
    const INodePtr& XMLDecl() const { return FXMLDecl; }
    // True when the input ended inside an element, which the parser then
    // closed silently: the document was cut short.
    bool CutShort() const { return FCutShort; }

    // Hands a buffer to the scanner; it must outlive the parse.
    void SetSource(const char* NewSource, int NewSize);
    INodePtr ParseStream(QIODevice& AStream);
    // Parses a copy-free view of ABytes (kept alive by the parser).
    INodePtr ParseBytes(const QByteArray& ABytes);
    INodePtr Parse();

    // Reports at level 4 (fatal, raises) when AFatal, else at level 3.
    virtual void ReportError(int ACode, QStringView AFormat, std::initializer_list<TFormatArg> AArgs, bool AFatal);
    virtual void ReportWarning(int ACode, QStringView AFormat, std::initializer_list<TFormatArg> AArgs);
    virtual void ReportHint(int ACode, QStringView AFormat, std::initializer_list<TFormatArg> AArgs);
    virtual void ReportInfo(int ACode, QStringView AFormat, std::initializer_list<TFormatArg> AArgs);
    virtual int CurrentLine() const;

protected:
    // Levels 0 to 3 write the text as a line to the standard output; level 4
    // raises it.
    void Report(int ALevel, int ACode, QStringView AFormat, std::initializer_list<TFormatArg> AArgs);

private:
    // Names seen in this document, keyed by their bytes: element names as
    // shared texts, attribute names interned.
    struct TNameEntry
    {
        QString Element;
        const TAttrName* Attr = nullptr;
        // The tag (FTagNumber) in which the attribute was last met.
        std::uint64_t Tag = 0;
        // The attribute that came after this name (of an element or an
        // attribute) the last time.
        std::pair<const std::string, TNameEntry>* Next = nullptr;
    };

    using TNameSlot = std::pair<const std::string, TNameEntry>;

    void NextToken() { FScanner.NextNonJunk(); }
    quint8 Kind() const { return FScanner.TokenID(); }
    // A fatal report unless the current kind is one of the two. The format
    // becomes a text only when the report is made.
    void Expect(quint8 AKind1, quint8 AKind2, int ACode, const char16_t* AFormat)
    {
        const quint8 kind = Kind();
        if (kind != AKind1 && kind != AKind2)
            Fatal(ACode, AFormat);
    }
    void Fatal(int ACode, const char16_t* AFormat);
    TNameSlot& NameSlot(const char* ABytes, int ALength);
    // The slot of a name, from a small table by a hash of its bytes before
    // the map.
    TNameSlot& CachedSlot(const char* ABytes, int ALength);
    // The same, tried first against AGuess (the name met at the same place
    // before), which becomes the slot found.
    TNameSlot& GuessedSlot(TNameSlot*& AGuess, const char* ABytes, int ALength);
    void ParseNode(INodePtr& ANode);
    void ParseAttribute();
    // The entry of the attribute name written ABytes (FLastName becomes it).
    TNameEntry& AttrEntry(const char* ABytes, int ALength);
    // Adds the value of the current String token under AEntry's name to the
    // tag's attributes.
    void AddAttribute(TNameEntry& AEntry);
    // Writes the characters of ALength bytes of the document into FTexts.
    cordom_arena::TTextBlocks::TSpan WriteText(const char* ABytes, int ALength);
    void FlushAttributes(TNode* ANode);
    // ANameBytes: the element's name as it stands in its opening tag, when
    // that is its name (the closing tag is compared with it first).
    void ParseContent(TNode* ANode, std::string_view ANameBytes);
    void ReadContent(TNode* ANode, std::string_view ANameBytes);
    void ParseClosingTag(TNode* ANode);
    // The node of the current Text token (made as a child of ANode would
    // be), null for a blank text.
    INodePtr TextNode(TNode* ANode);

    QString FFileName;
    TXMLTokenizer FScanner;
    INodePtr FXMLDecl;
    QByteArray FBuffer;
    int FDepth = 0;
    bool FCutShort = false;
    std::unordered_map<std::string, TNameEntry> FNames;
    std::string FKey;
    // The names last met at each nesting level.
    std::vector<TNameSlot*> FElementGuess;
    // The name of the element or attribute read last in the tag being read.
    TNameSlot* FLastName = nullptr;
    // Names met lately, by a hash of their bytes (the map's entries never move).
    static constexpr std::size_t kNameCacheSize = 256;
    TNameSlot* FNameCache[kNameCacheSize] = {};
    QString FTextName;
    // The texts of the document being parsed (while Parse runs).
    cordom_arena::TTextBlocks* FTexts = nullptr;
    // The end of the bytes being parsed.
    const char* FSourceEnd = nullptr;
    // The library's own factory makes the nodes: plain TNodes, made directly.
    bool FPlainNodes = false;
    // The attributes of the tag being read: names, and the values as places
    // in FTexts.
    std::vector<const TAttrName*> FAttrNames;
    std::vector<cordom_arena::TTextBlocks::TSpan> FAttrSpans;
    std::vector<cordom_arena::TSharedChars> FAttrValues;
    std::unordered_map<const TAttrName*, std::size_t> FAttrIndex;
    // The number of the tag being read: a name met twice in it is a repeat.
    std::uint64_t FTagNumber = 1;

    // The children read but not yet added, of all open elements: a stack in
    // linked blocks of under 1 KB that are never moved, kept for reuse while
    // the parser lives.
    class TPendingNodes
    {
        static constexpr int kBlockSize = 62;
        struct TBlock
        {
            TBlock* Next = nullptr;
            INodePtr Items[kBlockSize];
        };

    public:
        // A place in the stack, to come back to.
        struct TMark
        {
            TBlock* Block;
            int Index;
            std::size_t Size;
        };

        TPendingNodes();
        ~TPendingNodes();
        TPendingNodes(const TPendingNodes&) = delete;
        TPendingNodes& operator=(const TPendingNodes&) = delete;

        TMark Top() const { return {FTop, FIndex, FSize}; }
        void Push(INodePtr ANode);
        // Adds the nodes pushed since AMark to ANode in their order and takes
        // them off the stack. APlain: ANode is known to be a plain TNode.
        void MoveTo(const TMark& AMark, TNode* ANode, bool APlain);

    private:
        TBlock* FFirst;
        TBlock* FTop;
        int FIndex = 0;
        std::size_t FSize = 0;
    };
    TPendingNodes FPending;
};

class TXMLGenerator
{
public:
    // The node and its subtree as XML text.
    static QString NodeToString(const INodePtr& ANode);
    // Writes the preamble lines (each followed by CR LF) and the node's XML in
    // the ANSI code page to a temporary file beside AFileName, which then
    // replaces it. Any failure raises EInOutError and leaves an existing file
    // as it was.
    static void SaveToFile(const INodePtr& ANode, const QString& AFileName, const QStringList& APreamble = {});
    // The same bytes written to AStream at its position; a short write raises.
    static void SaveToStream(const INodePtr& ANode, QIODevice& AStream, const QStringList& APreamble = {});
    // The bytes SaveToFile writes.
    static QByteArray ToBytes(const INodePtr& ANode, const QStringList& APreamble = {});
};

class TXMLGeneratorImpl
{
public:
    QString GenerateXML(const INodePtr& ANode);
};

// The node's XML text at level 0 (the same as INode::GetXMLText), AIndentStep
// blanks per level.
QString NodeToXML(const INodePtr& ANode, int AIndentStep = 2);
