/*
 * Turns XML bytes into a node tree and writes such trees back as ANSI bytes. ParseBytes keeps the
 * bytes, points the scanner at them and runs Parse, in which ParseNode and ParseContent call each
 * other once per element level. The attributes of a tag gather in FAttrNames and FAttrSpans until
 * FlushAttributes gives them to the node; children wait on the stack FPending until ParseContent
 * moves them to their parent. Names are looked up by their bytes in FNames, with guesses and a
 * small cache in front of it. Writing goes through NodeToXML and ToBytes to a file or a stream.
 */
#include "CorXML.h"

#include "CorDOMArena.h"
#include "CorXMLUtils.h"
#include "UAnsiCodePage.h"
#include "UFileSave.h"
#include "UStrUtils.h"

#include <QBuffer>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <optional>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Indexed by Report's level. Levels 3 and 4 read the same, but only 4 throws.
const char16_t* const kLevelWords[] = {u"INFO", u"HINT", u"WARNING", u"ERROR", u"ERROR"};

// The part of a path after its last "/" or "\".
QString FilePart(const QString& APath)
{
    // Without a separator both searches give -1, and mid(0) returns the whole path.
    const qsizetype slash = std::max(APath.lastIndexOf(u'/'), APath.lastIndexOf(u'\\'));
    return APath.mid(slash + 1);
}

// A value written in single quotes may itself be a double-quoted text: it
// becomes the text up to its first lone double quote, with doubled double
// quotes made single.
QString DequoteDouble(const QString& AValue)
{
    QString result;
    const qsizetype n = AValue.size();
    // Starts at 1 to pass over the opening quote. For "a""b" the pair at 2 and 3 gives one quote,
    // b follows, and the quote at 5 is alone and ends the text: a"b. For "" nothing is appended
    // and the result stays null.
    for (qsizetype i = 1; i < n; ++i) {
        if (AValue[i] == u'"') {
            if (i + 1 < n && AValue[i + 1] == u'"') {
                result += u'"';
                ++i;
                continue;
            }
            break;
        }
        result += AValue[i];
    }
    return result;
}

bool IsBlankBytes(const char* AData, int ALength)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and pass
    // for blanks. No bytes at all count as blank.
    for (int i = 0; i < ALength; ++i)
        if (static_cast<unsigned char>(AData[i]) > 32)
            return false;
    return true;
}

// Whether AKey holds the ALength bytes at ABytes.
inline bool SameBytes(const std::string& AKey, const char* ABytes, int ALength)
{
    return AKey.size() == std::size_t(ALength) && SameShortBytes(AKey.data(), ABytes, std::size_t(ALength));
}

// Reads a whole device from its start.
QByteArray ReadWhole(QIODevice& AStream, const QString& AName)
{
    // A sequential device can neither seek nor tell its full size, so it is read from where it
    // stands and only the check after reading applies to it.
    if (!AStream.isSequential() && !AStream.seek(0))
        throw EInOutError(Format(u"The document %s cannot be read: %s.", {AName, AStream.errorString()}));
    // Refused before readAll allocates the memory. The limit comes from the scanner, whose
    // positions and lengths are int.
    if (!AStream.isSequential() && AStream.size() >= qint64(INT_MAX))
        throw EInOutError(Format(u"The document %s is too large to be read (2 GB or more).", {AName}));
    QByteArray bytes = AStream.readAll();
    // readAll has no error result of its own; a failed read shows only as a count that differs
    // from the size.
    if (!AStream.isSequential() && bytes.size() != AStream.size())
        throw EInOutError(Format(u"The document %s cannot be read: %s.", {AName, AStream.errorString()}));
    if (bytes.size() >= qsizetype(INT_MAX))
        throw EInOutError(Format(u"The document %s is too large to be read (2 GB or more).", {AName}));
    return bytes;
}

} // namespace

// ---- TXMLParser ----

INodePtr TXMLParser::LoadFromFile(const QString& AFileName, bool* ACutShort)
{
    QFile file(AFileName);
    OpenFileForReading(file);
    return LoadFromStream(file, AFileName, ACutShort);
}

INodePtr TXMLParser::LoadFromStream(QIODevice& AStream, const QString& AStreamName, bool* ACutShort)
{
    TXMLParserImpl parser;
    parser.SetFileName(AStreamName);
    INodePtr result = parser.ParseStream(AStream);
    // Set only when the parse returns; an exception leaves the caller's flag as it was.
    if (ACutShort)
        *ACutShort = parser.CutShort();
    return result;
}

INodePtr TXMLParser::LoadFromBytes(const QByteArray& ABytes, const QString& AName)
{
    TXMLParserImpl parser;
    parser.SetFileName(AName);
    return parser.ParseBytes(ABytes);
}

void TXMLParser::SetNewNodeProc(TNodeFactoryProc AValue)
{
    NewNode = AValue;
}

// ---- TXMLParserImpl ----

TXMLParserImpl::TXMLParserImpl()
    : FXMLDecl(NewNode(QStringLiteral("XML"), ntElement)),
      FTextName(QStringLiteral("text"))
{
}

TXMLParserImpl::~TXMLParserImpl() = default;

void TXMLParserImpl::SetSource(const char* NewSource, int NewSize)
{
    FScanner.SetSource(NewSource, NewSize);
}

INodePtr TXMLParserImpl::ParseStream(QIODevice& AStream)
{
    return ParseBytes(ReadWhole(AStream, FFileName));
}

INodePtr TXMLParserImpl::ParseBytes(const QByteArray& ABytes)
{
    // Tested here as well because LoadFromBytes does not go through ReadWhole, and the size is
    // cast to int below.
    if (ABytes.size() >= qsizetype(INT_MAX))
        throw EInOutError(Format(u"The document %s is too large to be read (2 GB or more).", {FFileName}));
    // The scanner holds a bare pointer into these bytes, so the parser keeps its own reference to
    // them while it works.
    FBuffer = ABytes;
    SetSource(FBuffer.constData(), int(FBuffer.size()));
    const cordom_arena::TParseScope arena;
    return Parse();
}

void TXMLParserImpl::Report(int ALevel, int ACode, QStringView AFormat, std::initializer_list<TFormatArg> AArgs)
{
    const QString message = Format(AFormat, AArgs);
    QString file = FilePart(FFileName);
    // Empty for an unnamed stream and for a name that ends in a separator.
    if (file.isEmpty())
        file = QStringLiteral("?file?");
    const QString text = Format(u"[%s #%d in %s(%d)]: %s.",
                                {QStringView(kLevelWords[ALevel]), ACode, file, CurrentLine(), message});
    // A fatal message travels in the exception and is not printed; lower levels go to standard
    // output and the parse carries on.
    if (ALevel >= 4)
        throw EXMLParseError(text);
    const QByteArray line = text.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
}

void TXMLParserImpl::ReportError(int ACode, QStringView AFormat, std::initializer_list<TFormatArg> AArgs, bool AFatal)
{
    Report(AFatal ? 4 : 3, ACode, AFormat, AArgs);
}

void TXMLParserImpl::ReportWarning(int ACode, QStringView AFormat, std::initializer_list<TFormatArg> AArgs)
{
    Report(2, ACode, AFormat, AArgs);
}

void TXMLParserImpl::ReportHint(int ACode, QStringView AFormat, std::initializer_list<TFormatArg> AArgs)
{
    Report(1, ACode, AFormat, AArgs);
}

void TXMLParserImpl::ReportInfo(int ACode, QStringView AFormat, std::initializer_list<TFormatArg> AArgs)
{
    Report(0, ACode, AFormat, AArgs);
}

int TXMLParserImpl::CurrentLine() const
{
    return int(FScanner.LineCount());
}

void TXMLParserImpl::Fatal(int ACode, const char16_t* AFormat)
{
    // Fills the format's one place with the current token. Level 4 makes Report throw, so control
    // does not come back and the switch cases that end in Fatal need no break.
    ReportError(ACode, QStringView(AFormat), {FScanner.GetToken()}, true);
}

TXMLParserImpl::TNameSlot& TXMLParserImpl::NameSlot(const char* ABytes, int ALength)
{
    // FKey is a reused buffer, so looking up a known name need not build a new string; the map
    // copies the key only when it adds an entry. FNameCache, FElementGuess and the Next links hold
    // pointers to the entries, so entries must keep their address while FNames grows and must not
    // be erased during a parse.
    FKey.assign(ABytes, std::size_t(ALength));
    return *FNames.try_emplace(FKey).first;
}

TXMLParserImpl::TNameSlot& TXMLParserImpl::CachedSlot(const char* ABytes, int ALength)
{
    std::uint32_t hash = 2166136261u;
    for (int i = 0; i < ALength; ++i)
        hash = (hash ^ static_cast<unsigned char>(ABytes[i])) * 16777619u;
    // The hash only picks a place in the cache; the comparison of the bytes below decides. Two
    // names that share a place push each other out, which costs a lookup in FNames but never gives
    // the wrong slot.
    TNameSlot*& cached = FNameCache[(hash ^ (hash >> 16)) % kNameCacheSize];
    if (!cached || !SameBytes(cached->first, ABytes, ALength))
        cached = &NameSlot(ABytes, ALength);
    return *cached;
}

TXMLParserImpl::TNameSlot& TXMLParserImpl::GuessedSlot(TNameSlot*& AGuess, const char* ABytes, int ALength)
{
    if (!AGuess || !SameBytes(AGuess->first, ABytes, ALength))
        AGuess = &CachedSlot(ABytes, ALength);
    return *AGuess;
}

INodePtr TXMLParserImpl::Parse()
{
    // The texts of the document cannot outgrow its bytes.
    cordom_arena::TTextBlocks texts(FScanner.SourceLength());
    // FTexts points to a local of this method, so it must be cleared on every way out, exceptions
    // included.
    struct TTextsGuard
    {
        cordom_arena::TTextBlocks*& Texts;
        ~TTextsGuard() { Texts = nullptr; }
    } guard{FTexts};
    FTexts = &texts;
    // WriteText needs this end to know whether it may read sixteen bytes at once.
    FSourceEnd = FScanner.Source() + FScanner.SourceLength();
    // With the default factory, nodes can be made and filled directly, past the factory call and
    // the virtual Add.
    FPlainNodes = NewNode == &TNode::DefaultFactory;
    FCutShort = false;
    NextToken();
    INodePtr result;
    for (;;) {
        ParseNode(result);
        // Declarations are passed over until the first other node: for <?xml?><root/> the second
        // pass returns root. If the input ends after a declaration, that declaration is the
        // result. Whatever follows the root is not parsed.
        if (Kind() == tkEOF || result->GetNodeType() != ntDeclaration)
            return result;
    }
}

void TXMLParserImpl::ParseNode(INodePtr& ANode)
{
    // Parse arrives here on the "<", ReadContent on the name after it.
    if (Kind() == tkLess)
        NextToken();
    Expect(tkQuestion, tkIdentifier, 175, u"Identifier (node name) expected, found \"%s\"");
    bool declaration = false;
    TNode* node = nullptr;
    // The element's name as its closing tag most likely has it.
    std::string_view closeName;
    // Inside an element the parser ignores blank texts: the scanner passes
    // over them (at the top, before the root, they are errors).
    struct TDepthGuard
    {
        // Stays null for a declaration, which does not count as a level.
        int* Depth = nullptr;
        TXMLTokenizer* Scanner = nullptr;
        ~TDepthGuard()
        {
            // Only leaving the outermost element brings the count to 0 and switches the scanner
            // back.
            if (Depth && --*Depth == 0)
                Scanner->SetPassBlankText(false);
        }
    } guard;
    if (Kind() == tkQuestion) {
        NextToken();
        // Declarations become children of FXMLDecl, not of the document's root.
        ANode = FXMLDecl->GetNodeList()->AddNew(FScanner.GetToken(), ntDeclaration);
        node = ANode->Instance();
        declaration = true;
        // A declaration has no name slot, so its first attribute must not be guessed from, or
        // linked to, an earlier tag's name.
        FLastName = nullptr;
    } else {
        // Each level is a nested call of this method, so the limit also bounds the call stack.
        if (FDepth >= XMLMaxNesting)
            ReportError(601, u"Elements are nested more than %d levels deep", {XMLMaxNesting}, true);
        ++FDepth;
        // Armed only after the increment: a guard set before the check above would take off a
        // level that was never counted.
        guard.Depth = &FDepth;
        guard.Scanner = &FScanner;
        FScanner.SetPassBlankText(true);
        if (FElementGuess.size() <= std::size_t(FDepth))
            FElementGuess.resize(std::size_t(FDepth) + 1, nullptr);
        // One guess per depth, because siblings tend to share a name: in a list of equal records,
        // each one after the first is found with a single comparison.
        TNameSlot& slot = GuessedSlot(FElementGuess[std::size_t(FDepth)], FScanner.TokenBytes(), FScanner.TokenLen());
        FLastName = &slot;
        // A view of the key inside FNames, not of the token, which changes with the next read.
        closeName = slot.first;
        TNameEntry& entry = slot.second;
        // The entry may exist already without this, when the same name was first met as an
        // attribute.
        if (entry.Element.isNull()) {
            // Element names are kept for the life of the process, as attribute
            // names are: the nodes share that one copy without counting.
            const TAttrName* interned = TNode::InternAttrName(FScanner.GetToken());
            entry.Element = QString::fromRawData(interned->Text.constData(), interned->Text.size());
        }
        if (FPlainNodes) {
            std::shared_ptr<TNode> made = TNode::Create(entry.Element, ntElement);
            // Taken before the move empties made; ANode then keeps the node alive.
            node = made.get();
            ANode = std::move(made);
        } else {
            ANode = NewNode(entry.Element, ntElement);
            node = ANode->Instance();
        }
    }
    while (!FScanner.AtEnd()) {
        // Most attributes read name="value": the scanner takes them whole.
        int namePos = 0;
        int nameLength = 0;
        const quint8 kind = FScanner.NextInTag(namePos, nameLength);
        if (nameLength > 0) {
            // The current token is already the value, which AddAttribute reads, so the name comes
            // by its place in the source.
            AddAttribute(AttrEntry(FScanner.Source() + namePos, nameLength));
            continue;
        }
        switch (kind) {
        case tkEOF:
            // The input ends inside the tag: the node keeps the attributes read so far, and the
            // flag tells the caller.
            FCutShort = true;
            FlushAttributes(node);
            return;
        case tkSlash:
            FlushAttributes(node);
            NextToken();
            Expect(tkGreater, tkGreater, 422, u"Unexpected token: \"%s\"");
            NextToken();
            return;
        case tkColon: {
            // "name : suffix" with blanks; a colon right after the name is
            // part of the name token.
            NextToken();
            Expect(tkIdentifier, tkIdentifier, 474, u"Expecting node name afetr the namespace, found\"%s\"");
            // For "a : b" the node becomes a:b, while the slot's key is still "a". The view is
            // therefore emptied, so that the closing tag is not compared with the short name.
            node->SetNodeNameRaw(node->NodeName() + u':' + FScanner.GetToken());
            closeName = {};
            break;
        }
        case tkGreater:
            // Must come before the content: child tags collect their attributes in the same lists,
            // and these would end up on the first child.
            FlushAttributes(node);
            ParseContent(node, closeName);
            // ParseClosingTag stops on the ">" of the closing tag; the caller expects the token
            // after it.
            if (Kind() == tkGreater)
                NextToken();
            return;
        case tkQuestion:
            if (!declaration)
                Fatal(447, u"Unexpected question-mark: \"%s\"");
            FlushAttributes(node);
            NextToken();
            Expect(tkGreater, tkGreater, 454, u"\">\" expected, found \"%s\"");
            NextToken();
            return;
        case tkIdentifier:
            ParseAttribute();
            break;
        default:
            Fatal(162, u"Unexpected token: \"%s\"");
        }
    }
    FCutShort = true;
    FlushAttributes(node);
}

void TXMLParserImpl::ParseAttribute()
{
    TNameEntry* entry;
    // Most attributes read name="value" with nothing between.
    bool quick;
    {
        // These point into the source, not into the token, so they stay readable after NextToken.
        const char* bytes = FScanner.TokenBytes();
        const int length = FScanner.TokenLen();
        // On success the string is the current token, as the longer way below leaves it.
        quick = FScanner.TakeEqualAndString();
        if (!quick)
            NextToken();
        if (!quick && Kind() == tkColon) {
            // The parts of "x : y" do not lie together in the source, so the key x:y is put
            // together here; it shares its entry with an attribute written x:y.
            std::string composed(bytes, std::size_t(length));
            composed += ':';
            NextToken();
            Expect(tkIdentifier, tkIdentifier, 541, u"Expecting attribute name after the namespace, found\"%s\"");
            composed.append(FScanner.TokenBytes(), std::size_t(FScanner.TokenLen()));
            NextToken();
            TNameSlot& slot = NameSlot(composed.data(), int(composed.size()));
            FLastName = &slot;
            entry = &slot.second;
            if (!entry->Attr)
                entry->Attr = TNode::InternAttrName(AnsiBytesToString(composed.data(), qsizetype(composed.size())));
        } else {
            entry = &AttrEntry(bytes, length);
        }
    }
    if (!quick) {
        Expect(tkEqual, tkEqual, 510, u"Expecting an equal-sign, found \"%s\"");
        NextToken();
        Expect(tkString, tkString, 308, u"Expecting a quoted attribute value, found \"%s\"");
    }
    AddAttribute(*entry);
}

TXMLParserImpl::TNameEntry& TXMLParserImpl::AttrEntry(const char* ABytes, int ALength)
{
    // Guessed from the name before it (the element's, or the last
    // attribute's): records repeat their attributes in the same order, also
    // when some leave one out.
    TNameSlot* none = nullptr;
    // After <p id="1" x="2"> the slot of p leads to id and that of id to x, so the next p with the
    // same attributes finds both by one comparison each. Without a previous name the guess starts
    // null and is dropped afterwards.
    TNameSlot& slot = GuessedSlot(FLastName ? FLastName->second.Next : none, ABytes, ALength);
    FLastName = &slot;
    // Interned at the first use of the name in this parser; later uses take the record from the
    // entry.
    if (!slot.second.Attr)
        slot.second.Attr = TNode::InternAttrName(AnsiBytesToString(ABytes, ALength));
    return slot.second;
}

inline cordom_arena::TTextBlocks::TSpan TXMLParserImpl::WriteText(const char* ABytes, int ALength)
{
#if defined(__SSE2__)
    // A run of 8 to 16 bytes of ASCII goes over in one step: sixteen bytes
    // read within the document, sixteen characters written into room for
    // them, as many kept as the run has. Shorter runs are quicker byte by
    // byte; other bytes go to the code page's table at once.
    if (ALength >= 8 && ALength <= 16 && FSourceEnd - ABytes >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ABytes));
        // Only the run's own bytes count: for length 10 the mask is 0x3FF, and the six bytes
        // behind the run may be anything.
        if ((unsigned(_mm_movemask_epi8(bytes)) & ((1u << ALength) - 1)) == 0) {
            char16_t* out = FTexts->Reserve(16);
            const __m128i zero = _mm_setzero_si128();
            // Pairing each byte with a zero byte widens it to a UTF-16 unit: 0x41 becomes 0x0041.
            // This is right for ASCII only, hence the test before it.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
        } else {
            AnsiToCharsLong(ABytes, ALength, FTexts->Reserve(ALength));
        }
        return FTexts->Commit(ALength);
    }
#endif
    // Also takes runs close to the end of the source: a run of 10 bytes that starts 12 bytes
    // before the end would otherwise be read 4 bytes too far.
    AnsiToChars(ABytes, ALength, FTexts->Reserve(ALength));
    return FTexts->Commit(ALength);
}

void TXMLParserImpl::AddAttribute(TNameEntry& AEntry)
{
    const TAttrName* name = AEntry.Attr;
    TNameEntry* entry = &AEntry;
    const char* bytes = FScanner.TokenBytes();
    const int length = FScanner.TokenLen();
    // The value goes to the document's text blocks; the node takes all the
    // values of its tag at once (FlushAttributes).
    const bool quoted = length >= 2 && bytes[0] == '"' && bytes[length - 1] == '"';
    const bool escaped = FScanner.StringHasAmpersand();
    cordom_arena::TTextBlocks::TSpan value;
    if (quoted || escaped) {
        QString text = AnsiBytesToString(bytes, length);
        // The quotes come off before the escapes are resolved; otherwise an escaped quote in the
        // text would end it early.
        if (quoted)
            text = DequoteDouble(text);
        if (escaped)
            text = UnescapeXML(text);
        // A null text (a dequoted '""') stays null.
        value = FTexts->Write(text);
    } else {
        value = WriteText(bytes, length);
    }
    if (!name->Valid)
        throw Exception(Format(u"The attribute name is invalid: \"%s\"", {name->Text}));
    // A repeated attribute replaces the earlier value, in the earlier place.
    // Its entry tells a name met before in this tag (one entry per name);
    // short lists are then searched, long ones get an index.
    constexpr std::size_t kSearched = 32;
    // An entry whose Tag equals FTagNumber was met in this tag. FlushAttributes raises the number,
    // which makes every stamp out of date without visiting the entries.
    if (entry->Tag != FTagNumber) {
        entry->Tag = FTagNumber;
        // An index that exists must learn each new name; size() is the place the name gets below.
        if (!FAttrIndex.empty())
            FAttrIndex.emplace(name, FAttrNames.size());
    } else if (FAttrNames.size() < kSearched) {
        for (std::size_t i = 0; i < FAttrNames.size(); ++i)
            if (FAttrNames[i] == name) {
                FAttrSpans[i] = value;
                return;
            }
    } else {
        // Built only when a name repeats in a list of 32 or more, and kept up by the branch for
        // new names from then on. A long tag without repeats never pays for it.
        if (FAttrIndex.empty())
            for (std::size_t i = 0; i < FAttrNames.size(); ++i)
                FAttrIndex.emplace(FAttrNames[i], i);
        const auto [it, added] = FAttrIndex.emplace(name, FAttrNames.size());
        if (!added) {
            FAttrSpans[it->second] = value;
            return;
        }
    }
    // The two lists run in parallel: the name at i belongs to the span at i.
    FAttrNames.push_back(name);
    FAttrSpans.push_back(value);
}

void TXMLParserImpl::FlushAttributes(TNode* ANode)
{
    // No attribute means no entry was stamped, so FTagNumber may stay as it is.
    if (FAttrNames.empty())
        return;
    const std::size_t count = FAttrNames.size();
    // Most tags have a few values: their places on the stack.
    constexpr std::size_t kOnStack = 16;
    cordom_arena::TSharedChars onStack[kOnStack];
    if (count > kOnStack)
        FAttrValues.resize(count);
    cordom_arena::TSharedChars* values = count > kOnStack ? FAttrValues.data() : onStack;
    // Shared only now, so a value that a repeated attribute replaced never takes a reference to
    // its text block.
    for (std::size_t i = 0; i < count; ++i)
        values[i] = FTexts->Share(FAttrSpans[i]);
    // The node need not check the names: AddAttribute has refused invalid ones and merged repeated
    // ones.
    ANode->AppendAttrsUnchecked(FAttrNames.data(), values, int(count));
    FAttrNames.clear();
    FAttrSpans.clear();
    if (!FAttrIndex.empty())
        FAttrIndex.clear();
    ++FTagNumber;
}

// ---- TXMLParserImpl::TPendingNodes ----

TXMLParserImpl::TPendingNodes::TPendingNodes() : FFirst(new TBlock), FTop(FFirst)
{
}

TXMLParserImpl::TPendingNodes::~TPendingNodes()
{
    while (FFirst) {
        // Read before the block that holds it is deleted.
        TBlock* next = FFirst->Next;
        delete FFirst;
        FFirst = next;
    }
}

void TXMLParserImpl::TPendingNodes::Push(INodePtr ANode)
{
    if (FIndex == kBlockSize) {
        // A block may already follow from an earlier, higher filling; MoveTo leaves it linked for
        // reuse.
        if (!FTop->Next) {
            FTop->Next = new TBlock;
        }
        FTop = FTop->Next;
        FIndex = 0;
    }
    FTop->Items[FIndex++] = std::move(ANode);
    ++FSize;
}

void TXMLParserImpl::TPendingNodes::MoveTo(const TMark& AMark, TNode* ANode, bool APlain)
{
    // Inner elements have moved their own children by now, so everything above the mark belongs to
    // ANode.
    const std::size_t count = FSize - AMark.Size;
    if (count == 0)
        return;
    ANode->ReserveChildren(ANode->ChildCount() + int(count));
    // A node class of its own may do more in Add; a plain TNode takes the
    // children as they are, without touching each one's count again.
    const bool plain = APlain || typeid(*ANode) == typeid(TNode);
    TBlock* block = AMark.Block;
    int index = AMark.Index;
    std::size_t left = count;
    while (left > 0) {
        // A mark can stand behind the last entry of a full block, because Push goes on to the next
        // block only when it needs the room.
        if (index == kBlockSize) {
            block = block->Next;
            index = 0;
        }
        // With 5 entries left and 3 places to the end of the block, the runs are 3 and then 2.
        const int run = int(std::min<std::size_t>(left, std::size_t(kBlockSize - index)));
        if (plain) {
            ANode->AppendChildren(&block->Items[index], run);
        } else {
            for (int i = index; i < index + run; ++i) {
                const INodePtr node = std::move(block->Items[i]);
                ANode->Add(node);
            }
        }
        index += run;
        left -= std::size_t(run);
    }
    // Back to the mark: the entries of the outer elements lie below it and stay untouched.
    FTop = AMark.Block;
    FIndex = AMark.Index;
    FSize = AMark.Size;
}

void TXMLParserImpl::ParseContent(TNode* ANode, std::string_view ANameBytes)
{
    // The children go to ANode when its content ends, all at once: its list
    // is allocated once, at its size.
    const TPendingNodes::TMark mark = FPending.Top();
    try {
        ReadContent(ANode, ANameBytes);
    } catch (...) {
        // Children read before the error still reach their parent, and the stack is back at this
        // level's mark before the outer levels do the same.
        FPending.MoveTo(mark, ANode, FPlainNodes);
        throw;
    }
    FPending.MoveTo(mark, ANode, FPlainNodes);
}

void TXMLParserImpl::ReadContent(TNode* ANode, std::string_view ANameBytes)
{
    Expect(tkGreater, tkGreater, 214, u"Expecting \">\", found \"%s\"");
    NextToken();
    bool pushed = false; // children read so far wait in FPending
    while (!FScanner.AtEnd()) {
        switch (Kind()) {
        case tkEOF:
            FCutShort = true;
            return;
        case tkText: {
            // Made before NextToken, which replaces the token whose bytes it reads.
            INodePtr text = TextNode(ANode);
            NextToken();
            // Mostly a text is the whole content: it goes to the node at once.
            if (text && !pushed && FPlainNodes && Kind() == tkLess &&
                FScanner.TakeClosingTag(ANameBytes, ANode->NodeName())) {
                // Allowed only while nothing was pushed: earlier children still wait in FPending
                // and would end up behind this text.
                ANode->AppendChildren(&text, 1);
                return;
            }
            if (text) {
                FPending.Push(std::move(text));
                pushed = true;
            }
            break;
        }
        case tkLess:
            // The whole closing tag is tried first; if it is not taken, the tokens are read one by
            // one, which leads to ParseClosingTag or to a child.
            if (FScanner.TakeClosingTag(ANameBytes, ANode->NodeName()))
                return;
            NextToken();
            if (Kind() == tkSlash) {
                ParseClosingTag(ANode);
                return;
            }
            if (Kind() == tkIdentifier) {
                INodePtr child;
                ParseNode(child);
                if (child) {
                    FPending.Push(std::move(child));
                    pushed = true;
                }
            }
            // any other token is looked at by the next pass
            break;
        case tkGreater:
            NextToken();
            return;
        default:
            Fatal(230, u"Unexpected symbol found: \"%s\"");
        }
    }
    // The input ended, or a NUL byte came, before the closing tag; ParseContent still moves the
    // children read so far to the node.
    FCutShort = true;
}

void TXMLParserImpl::ParseClosingTag(TNode* ANode)
{
    Expect(tkSlash, tkSlash, 214, u"Expecting \"/\", found \"%s\"");
    NextToken();
    Expect(tkIdentifier, tkIdentifier, 214, u"Expecting node name in closing tag, found \"%s\"");
    if (!SameTextAscii(ANode->NodeName(), QLatin1String(FScanner.TokenBytes(), FScanner.TokenLen())))
        Fatal(534, u"Unexpected closing tag: \"%s\"");
    // Leaves the ">" as the current token for ParseNode to step over.
    NextToken();
}

INodePtr TXMLParserImpl::TextNode(TNode* ANode)
{
    const char* bytes = FScanner.TokenBytes();
    const int length = FScanner.TokenLen();
    // Null tells ReadContent to leave the text out.
    if (IsBlankBytes(bytes, length))
        return nullptr;
    QString text;
    if (FScanner.TextHasAmpersand()) {
        // Unescaping changes the characters, so this text gets a string of its own; a text without
        // "&" lies in the document's text blocks.
        text = UnescapeXML(AnsiBytesToString(bytes, length));
    } else {
        text = FTexts->Text(WriteText(bytes, length));
    }
    // As AddNew(FTextName, ntText) makes it. With the library's factory every
    // element of the parse is a plain TNode, this one too.
    if (FPlainNodes)
        return TNode::CreateText(FTextName, std::move(text));
    // With another factory the parent makes the child, as an element that is then turned into a
    // text; ReadContent adds it.
    INodePtr child = ANode->CreateNode(FTextName, ntElement);
    child->Instance()->SetNodeType(ntText);
    child->SetText(text);
    return child;
}

// ---- generator ----

QString TXMLGeneratorImpl::GenerateXML(const INodePtr& ANode)
{
    return NodeToXML(ANode);
}

QString NodeToXML(const INodePtr& ANode, int AIndentStep)
{
    QString buffer;
    buffer.reserve(256);
    WriteNodeXML(buffer, *ANode, nullptr, 0, AIndentStep);
    return buffer;
}

QString TXMLGenerator::NodeToString(const INodePtr& ANode)
{
    TXMLGeneratorImpl generator;
    return generator.GenerateXML(ANode);
}

QByteArray TXMLGenerator::ToBytes(const INodePtr& ANode, const QStringList& APreamble)
{
    QByteArray bytes;
    for (const QString& line : APreamble) {
        bytes += StringToAnsi(line);
        // Each preamble line is ended here, so the document starts on a line of its own; an empty
        // list adds nothing.
        bytes += "\r\n";
    }
    bytes += ToAnsiWithCharRefs(NodeToString(ANode));
    return bytes;
}

void TXMLGenerator::SaveToFile(const INodePtr& ANode, const QString& AFileName, const QStringList& APreamble)
{
    // Generated before the file is opened, so an error while writing out the nodes leaves the file
    // alone.
    const QByteArray bytes = ToBytes(ANode, APreamble);
    // Optional so that the try block covers only the opening; errors from Write and Commit keep
    // their own message.
    std::optional<TFileSave> file;
    try {
        file.emplace(AFileName);
    } catch (const EInOutError&) {
        throw EInOutError(Format(u"Unable to create/overwrite file: %s", {AFileName}));
    }
    file->Write(bytes);
    file->Commit();
}

void TXMLGenerator::SaveToStream(const INodePtr& ANode, QIODevice& AStream, const QStringList& APreamble)
{
    const QByteArray bytes = ToBytes(ANode, APreamble);
    // Catches a partial write as well as the -1 of a failed one.
    if (AStream.write(bytes) != bytes.size())
        throw EInOutError(Format(u"The XML document could not be written: %s.", {AStream.errorString()}));
}
