/*
 * Cuts XML bytes into tokens with a scanner of three states: text, inside a tag, inside a comment.
 * Scan makes one token per call and picks its branch by FState, which "<", ">" and the comment
 * marks switch. FPrevPos is the start of the text or comment run being gathered, with -1 for none,
 * and FBufferPos is the next byte to read. NextInTag, TakeEqualAndString and TakeClosingTag take
 * several tokens in one step and must leave state, position and counters as Scan would. Byte
 * tables built at compile time decide the character classes.
 */
#include "CorXMLTokenizer2.h"

#include "UStrUtils.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Byte classes of the scanner.
enum TByteClass : quint8 {
    bcOther,      // a token of kind tkNull inside a tag
    bcSkip,       // blanks and control characters inside a tag
    bcLF,
    bcCR,
    bcQuote,
    bcPunct,      // / : = ?
    bcGreater,
    bcDigit,
    bcNameStart,
    bcNul,
};

// Bytes not assigned here keep the zero value, bcOther. Those from 0x80 on are among them, so an
// accented letter cannot start a name.
constexpr std::array<quint8, 256> MakeClasses()
{
    std::array<quint8, 256> c{};
    // This range covers LF (10) and CR (13) too, so it must be filled before their own classes are
    // set below.
    for (int b = 1; b <= 32; ++b)
        c[b] = bcSkip;
    c[0] = bcNul;
    c['\n'] = bcLF;
    c['\r'] = bcCR;
    c['"'] = bcQuote;
    c['\''] = bcQuote;
    c['/'] = bcPunct;
    c[':'] = bcPunct;
    c['='] = bcPunct;
    c['?'] = bcPunct;
    c['>'] = bcGreater;
    for (int b = '0'; b <= '9'; ++b)
        c[b] = bcDigit;
    for (int b = 'A'; b <= 'Z'; ++b)
        c[b] = bcNameStart;
    for (int b = 'a'; b <= 'z'; ++b)
        c[b] = bcNameStart;
    c['_'] = bcNameStart;
    return c;
}

// AChars ends at its NUL, so byte 0 is not a member of a set built here, and runs of name or
// number characters stop at a NUL.
constexpr std::array<bool, 256> MakeSet(const char* AChars, bool ALetters, bool ADigits)
{
    std::array<bool, 256> s{};
    for (const char* p = AChars; *p; ++p)
        s[static_cast<unsigned char>(*p)] = true;
    for (int b = 0; b < 256; ++b) {
        if (ALetters && ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')))
            s[b] = true;
        if (ADigits && b >= '0' && b <= '9')
            s[b] = true;
    }
    return s;
}

constexpr std::array<quint8, 256> kClass = MakeClasses();
// The colon continues a name but does not start one: "a:b" is a single identifier, while ":b" is a
// colon followed by an identifier.
constexpr std::array<bool, 256> kNameChar = MakeSet("_-.:", true, true);
constexpr std::array<bool, 256> kNumberChar = MakeSet(".Ee", false, true);
// Bytes that end the quick scan of a quoted value: its quote, the line ends
// (which are counted), "&" (noted) and NUL.
constexpr std::array<bool, 256> MakeStringStop(char AQuote)
{
    std::array<bool, 256> s{};
    s[static_cast<unsigned char>(AQuote)] = s['\r'] = s['\n'] = s['&'] = s[0] = true;
    return s;
}
constexpr std::array<bool, 256> kStopInDouble = MakeStringStop('"');
constexpr std::array<bool, 256> kStopInSingle = MakeStringStop('\'');
// Bytes that end a stretch of text: "<", the line ends and NUL; "&" stops
// the search to be noted.
constexpr std::array<bool, 256> kTextStop = [] {
    std::array<bool, 256> s{};
    s['<'] = s['\r'] = s['\n'] = s['&'] = s[0] = true;
    return s;
}();

inline unsigned char At(const char* ASource, int APos)
{
    // A plain char may be signed. Without the cast a byte from 0x80 on could become a negative
    // table index.
    return static_cast<unsigned char>(ASource[APos]);
}

inline bool IsDigit(unsigned char b)
{
    return b >= '0' && b <= '9';
}

// Blank means a byte value of at most 32, line ends included. An empty run counts as blank.
bool IsBlankRun(const char* AData, int ALength)
{
    for (int i = 0; i < ALength; ++i)
        if (static_cast<unsigned char>(AData[i]) > 32)
            return false;
    return true;
}

// The first place from APos on (before ALength) whose byte is in AStop; the
// bytes A to E are the members of AStop, looked for sixteen at a time where
// the processor offers it.
inline int FindStop(const char* ASource, int APos, int ALength, const std::array<bool, 256>& AStop, char A, char B,
                    char C, char D, char E)
{
    // A to E must be exactly the members of AStop. The vector loop tests the five bytes and the
    // tail loop tests the table, so a difference would make the result depend on where a byte
    // happens to lie. Returns ALength when no stop byte is found.
    int p = APos;
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi8(A), b = _mm_set1_epi8(B), c = _mm_set1_epi8(C), d = _mm_set1_epi8(D),
                  e = _mm_set1_epi8(E);
    // A block is loaded only when all 16 bytes lie before ALength. The last 15 or fewer go through
    // the byte loop, so nothing beyond the buffer is read.
    for (; p + 16 <= ALength; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ASource + p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b)),
                                         _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, c), _mm_cmpeq_epi8(v, d)),
                                                      _mm_cmpeq_epi8(v, e)));
        // Bit i of the mask stands for byte i of the block, so the lowest set bit is the first
        // hit: a mask of 0x28 has bits 3 and 5 set and gives p + 3.
        if (const int mask = _mm_movemask_epi8(hit))
            return p + __builtin_ctz(unsigned(mask));
    }
#else
    (void)A, (void)B, (void)C, (void)D, (void)E;
#endif
    while (p < ALength && !AStop[At(ASource, p)])
        ++p;
    return p;
}

// The end of the run of name characters (kNameChar) from APos on, before
// ALength: sixteen bytes at a time where the processor offers it.
inline int NameEnd(const char* ASource, int APos, int ALength)
{
    int p = APos;
#if defined(__SSE2__)
    // Name characters: - . 0-9 : A-Z _ a-z. Bytes from 0x80 on are negative
    // in the signed comparisons and so fall outside every range.
    const auto inRange = [](__m128i AValue, char ALow, char AHigh) {
        return _mm_and_si128(_mm_cmpgt_epi8(AValue, _mm_set1_epi8(char(ALow - 1))),
                             _mm_cmplt_epi8(AValue, _mm_set1_epi8(char(AHigh + 1))));
    };
    for (; p + 16 <= ALength; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ASource + p));
        // Setting bit 0x20 folds A-Z onto a-z ('A' 0x41 becomes 0x61), so one range test serves
        // both cases. The neighbours stay outside: '@' becomes 0x60 and '[' becomes 0x7B.
        const __m128i letters = inRange(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 'z');
        // ':' is the byte right after '9', and '.' the one right after '-', so two ranges cover
        // the digits and three punctuation marks.
        const __m128i name = _mm_or_si128(_mm_or_si128(letters, inRange(v, '0', ':')),
                                          _mm_or_si128(inRange(v, '-', '.'), _mm_cmpeq_epi8(v, _mm_set1_epi8('_'))));
        // The inversion also sets the upper 16 bits. Without the 0xFFFF mask a block made up
        // entirely of name characters would look like a hit at 16 and end the loop early.
        if (const unsigned outside = ~unsigned(_mm_movemask_epi8(name)) & 0xFFFFu)
            return p + __builtin_ctz(outside);
    }
#endif
    while (p < ALength && kNameChar[At(ASource, p)])
        ++p;
    return p;
}

} // namespace

QString TXMLTokenizer::TokenName() const
{
    switch (FCurrToken.TokenID) {
    case tkNull:
        return QStringLiteral("NULL");
    case tkEOL:
        return QStringLiteral("EOL");
    case tkEOF:
        return QStringLiteral("EOF");
    case tkComment:
        return QStringLiteral("Comment");
    case tkSpace:
        return QStringLiteral("Space");
    case tkString:
        return QStringLiteral("String");
    case tkText:
        return QStringLiteral("Text");
    case tkSlash:
        return QStringLiteral("Slash");
    case tkNumber:
        return QStringLiteral("Number");
    case tkColon:
        return QStringLiteral("Colon");
    case tkLess:
        return QStringLiteral("Less");
    case tkEqual:
        return QStringLiteral("Equal");
    case tkGreater:
        return QStringLiteral("Greater");
    case tkQuestion:
        return QStringLiteral("QUESTION");
    case tkIdentifier:
        return QStringLiteral("Identifier");
    default:
        return TBaseTokenizer::TokenName();
    }
}

// Works only while the current token is tkNull; a token already made stands until it is cleared. A
// call may pass over blanks, line ends and blank texts before it makes its token.
void TXMLTokenizer::Scan()
{
    if (FCurrToken.TokenID != tkNull)
        return;
    FTextHasAmpersand = false;
    const char* src = FSource;
    const int len = FSourceLength;
    // Each pass either makes a token and returns or moves on. A comment
    // scanned from the comment state makes its token and the loop goes on, so
    // that the next token replaces it.
    for (;;) {
        if (AtInputEnd()) {
            Make(tkEOF, FBufferPos, 0);
            // A last line without a line end still has to be counted. The length test keeps an
            // empty input from being read at index -1.
            if (len > 0 && src[len - 1] != '\r' && src[len - 1] != '\n')
                NewLine();
            return;
        }
        // A reference, so each step moves the scanner's own position, which ScanString and
        // ScanComment start from and which survives the return.
        int& pos = FBufferPos;
        switch (FState) {
        case tokInsideComment:
            ScanComment();
            continue;

        case tokInsideTag: {
            const unsigned char b = At(src, pos);
            switch (kClass[b]) {
            case bcSkip:
                ++pos;
                while (pos < len && kClass[At(src, pos)] == bcSkip)
                    ++pos;
                continue;
            case bcLF:
                // In quiet mode the line end is counted as a token but not made, so FTokenCount
                // comes out the same in both modes.
                if (FQuiet) {
                    ++FTokenCount;
                    ++pos;
                    NewLine();
                    continue;
                }
                Make(tkEOL, pos, 1);
                ++pos;
                NewLine();
                return;
            // Unlike LF, a CR inside a tag yields no EOL token even when not quiet. CR LF is taken
            // as one line end, so the line is counted once.
            case bcCR:
                ++pos;
                if (pos < len && src[pos] == '\n')
                    ++pos;
                NewLine();
                ++FLOCCount;
                continue;
            case bcQuote:
                ScanString();
                return;
            case bcPunct:
                Make(b == '/' ? tkSlash : b == ':' ? tkColon : b == '=' ? tkEqual : tkQuestion, pos, 1);
                ++pos;
                ++FNonJunkCount;
                return;
            case bcGreater:
                Make(tkGreater, pos, 1);
                ++pos;
                // Text starts right after ">", so FPrevPos is set here. ">" does not raise
                // FNonJunkCount, and the shortcuts below keep to that.
                FState = tokText;
                FPrevPos = pos;
                return;
            case bcDigit: {
                const int start = pos;
                int p = pos + 1;
                while (p < len && kNumberChar[At(src, p)]) {
                    // Two dots in a row end the number before the first of them: "1..5" gives the
                    // number "1".
                    if (src[p] == '.' && p + 1 < len && src[p + 1] == '.')
                        break;
                    ++p;
                }
                // A sign is taken only when a digit follows. For "1.5e+3" the loop above stops at
                // "+" after "1.5e", and this step adds "+3" to the same token.
                if (p + 1 < len && (src[p] == '+' || src[p] == '-') && IsDigit(At(src, p + 1))) {
                    p += 2;
                    while (p < len && IsDigit(At(src, p)))
                        ++p;
                }
                Make(tkNumber, start, p - start);
                // The byte after a number goes with it (a NUL still ends the input).
                pos = p < len && src[p] != 0 ? p + 1 : p;
                ++FNonJunkCount;
                return;
            }
            case bcNameStart: {
                const int p = NameEnd(src, pos + 1, len);
                Make(tkIdentifier, pos, p - pos);
                pos = p;
                ++FNonJunkCount;
                return;
            }
            default:
                Make(tkNull, pos, 1);
                ++pos;
                ++FNonJunkCount;
                return;
            }
        }

        case tokText: {
            const char b = src[pos];
            if (b == '<') {
                // Pending text is made first and "<" is left unread. For "ab<c" this call returns
                // Text "ab", and the next, with FPrevPos at -1, returns Less.
                if (FPrevPos >= 0 && FPrevPos < pos) {
                    // The test of the first byte is a cheap filter: text that starts with a
                    // visible character cannot be blank, so its bytes need no full check.
                    if (At(src, FPrevPos) <= 32 && PassedBlankText(pos))
                        continue;
                    Make(tkText, FPrevPos, pos - FPrevPos);
                    FPrevPos = -1;
                    return;
                }
                if (pos + 1 >= len || src[pos + 1] != '!') {
                    Make(tkLess, pos, 1);
                    ++pos;
                    FState = tokInsideTag;
                    FPrevPos = -1;
                    ++FNonJunkCount;
                    return;
                }
                if (pos + 3 < len && src[pos + 2] == '-' && src[pos + 3] == '-') {
                    // Skips the four bytes of "<!--", so that the comment token starts with the
                    // comment's own first character.
                    pos += 4;
                    FPrevPos = pos;
                    FState = tokInsideComment;
                    ScanComment();
                    return;
                }
                // "<!" that opens no comment: the run of text starts here.
                FPrevPos = pos;
                // Moves past "<" so that the next pass does not meet it again. With FPrevPos on
                // it, "<!DOCTYPE a><b" gives the text "<!DOCTYPE a>" and then Less.
                ++pos;
                continue;
            }
            // Text is cut at line ends, so a text of several lines arrives as one token per line
            // with EOL tokens between them, or without these in quiet mode.
            if (b == '\r' || b == '\n') {
                if (FPrevPos >= 0 && FPrevPos < pos) {
                    if (At(src, FPrevPos) <= 32 && PassedBlankText(pos))
                        continue;
                    Make(tkText, FPrevPos, pos - FPrevPos);
                    FPrevPos = -1;
                    return;
                }
                const int l = b == '\r' && pos + 1 < len && src[pos + 1] == '\n' ? 2 : 1;
                if (FQuiet) {
                    ++FTokenCount;
                    pos += l;
                    NewLine();
                    FPrevPos = pos;
                    continue;
                }
                Make(tkEOL, pos, l);
                pos += l;
                NewLine();
                FPrevPos = pos;
                return;
            }
            // Starts one byte further on because the current byte may itself be a stop byte.
            // Searching from an "&" at pos would return pos again and never advance.
            int from = pos + 1;
            if (b == '&') {
                FTextHasAmpersand = true;
            } else if (FPrevPos == pos && FPassBlankText && FQuiet && kClass[At(src, pos)] == bcSkip) {
                // The indent before the next tag or line end, passed over
                // here at once as PassedBlankText would pass it.
                while (from < len && kClass[At(src, from)] == bcSkip)
                    ++from;
                // When visible characters follow the blanks instead, FPrevPos stays put and the
                // blanks remain the start of the text token.
                if (from < len && (src[from] == '<' || src[from] == '\r' || src[from] == '\n')) {
                    ++FTokenCount;
                    pos = from;
                    FPrevPos = from;
                    continue;
                }
            }
            pos = FindStop(src, from, len, kTextStop, '<', '\r', '\n', '&', 0);
            if (pos < len && src[pos] == '<' && FPrevPos >= 0 && FPrevPos < pos && At(src, FPrevPos) > 32) {
                // A text that ends at a tag (no blank run): its token at once,
                // as the pass at "<" makes it.
                Make(tkText, FPrevPos, pos - FPrevPos);
                FPrevPos = -1;
                return;
            }
            continue;
        }
        }
    }
}

// Expects FBufferPos on the opening quote and makes a String token without its quotes. A value
// that is not closed ends at the end of the input or at a NUL.
void TXMLTokenizer::ScanString()
{
    const char* src = FSource;
    const int len = FSourceLength;
    const char quote = src[FBufferPos];
    const std::array<bool, 256>& stop = quote == '"' ? kStopInDouble : kStopInSingle;
    const int start = FBufferPos + 1;
    int p = start;
    FStringHasAmpersand = false;
    for (;;) {
        // Either quote as a constant, for the sixteen-byte search.
        p = quote == '"' ? FindStop(src, p, len, stop, '"', '\r', '\n', '&', 0)
                         : FindStop(src, p, len, stop, '\'', '\r', '\n', '&', 0);
        if (p >= len || src[p] == quote || src[p] == 0)
            break;
        if (src[p] == '&') {
            // References are not decoded here. The "&" stays in the token and the flag records
            // that the value holds at least one.
            FStringHasAmpersand = true;
            ++p;
            continue;
        }
        // A line end inside the value: CR LF, a bare CR or a bare LF.
        if (src[p] == '\r' && p + 1 < len && src[p + 1] == '\n')
            ++p;
        NewLine();
        ++p;
    }
    Make(tkString, start, p - start);
    // The closing quote is stepped over only if it is there; otherwise the position stays at the
    // end or on the NUL, for the next scan to meet.
    FBufferPos = p < len && src[p] == quote ? p + 1 : p;
    ++FNonJunkCount;
}

// Expects the position right after an attribute name. It succeeds only when "=" and the quote
// follow without blanks; on false nothing has changed, so the caller can go on token by token.
bool TXMLTokenizer::TakeEqualAndString()
{
    const int pos = FBufferPos;
    if (FState != tokInsideTag || pos + 1 >= FSourceLength || FSource[pos] != '=' ||
        (FSource[pos + 1] != '"' && FSource[pos + 1] != '\''))
        return false;
    // What the "=" token would have counted.
    ++FTokenCount;
    ++FNonJunkCount;
    FBufferPos = pos + 1;
    ClearToken();
    ScanString();
    return true;
}

// Takes a whole name="value" pair in one step and returns tkString, with the name's place in
// ANamePos and ANameLen. In all other cases these two are left untouched, even if NextNonJunk
// itself comes upon a string, so the returned kind alone does not prove that they were set.
quint8 TXMLTokenizer::NextInTag(int& ANamePos, int& ANameLen)
{
    if (FState == tokInsideTag) {
        const char* src = FSource;
        const int len = FSourceLength;
        int p = FBufferPos;
        // Blanks and line ends as Scan passes over them in NextNonJunk.
        while (p < len) {
            const quint8 c = kClass[At(src, p)];
            if (c == bcSkip) {
                ++p;
            } else if (c == bcLF) {
                ++FTokenCount;
                ++p;
                NewLine();
            } else if (c == bcCR) {
                ++p;
                if (p < len && src[p] == '\n')
                    ++p;
                NewLine();
                ++FLOCCount;
            } else {
                break;
            }
        }
        // Stored before the shortcuts are tried, so that the fallback to NextNonJunk starts behind
        // the blanks and does not count their line ends twice.
        FBufferPos = p;
        if (p < len) {
            const quint8 c = kClass[At(src, p)];
            if (c == bcNameStart) {
                const int end = NameEnd(src, p + 1, len);
                // Blanks around "=" rule the shortcut out. FBufferPos is still at the name then,
                // and NextNonJunk scans it again as an ordinary identifier.
                if (end + 1 < len && src[end] == '=' && (src[end + 1] == '"' || src[end + 1] == '\'')) {
                    // The name and "=" tokens, then the string.
                    FTokenCount += 2;
                    FNonJunkCount += 2;
                    FBufferPos = end + 1;
                    ScanString();
                    ANamePos = p;
                    ANameLen = end - p;
                    return tkString;
                }
            } else if (c == bcGreater) {
                Make(tkGreater, p, 1);
                FBufferPos = p + 1;
                FState = tokText;
                FPrevPos = p + 1;
                return tkGreater;
            } else if (src[p] == '/') {
                Make(tkSlash, p, 1);
                FBufferPos = p + 1;
                ++FNonJunkCount;
                return tkSlash;
            }
        }
    }
    // Reached outside a tag, at the end of the input, and for whatever the shortcuts do not cover,
    // such as digits, quotes or a name without a value.
    NextNonJunk();
    return FCurrToken.TokenID;
}

// Expects "<" to have been read already, with the position on "/". ANameBytes is the name as
// spelled in the opening tag, so an exact byte comparison settles the usual case; anything else
// goes to the overload that ignores case.
bool TXMLTokenizer::TakeClosingTag(std::string_view ANameBytes, QStringView AName)
{
    const char* src = FSource;
    const int slash = FBufferPos;
    if (FState != tokInsideTag || slash >= FSourceLength || src[slash] != '/')
        return false; // mostly the next child's opening tag
    // The index where ">" must stand if the name fits: with "/" at 10 and a name of 4 bytes, the
    // name fills 11 to 14 and ">" is at 15. Checking this first also proves that the bytes to
    // compare lie inside the buffer.
    const int end = slash + 1 + int(ANameBytes.size());
    if (ANameBytes.empty() || end >= FSourceLength || src[end] != '>' ||
        !SameShortBytes(src + slash + 1, ANameBytes.data(), ANameBytes.size()))
        return TakeClosingTag(AName);
    // The bytes are those of a name token.
    EndClosingTag(end);
    return true;
}

// Accepts "/", the name in any letter case and ">" with no blanks between them. On false nothing
// has moved, so the closing tag can still be read as separate tokens.
bool TXMLTokenizer::TakeClosingTag(QStringView AName)
{
    const char* src = FSource;
    const int len = FSourceLength;
    const int slash = FBufferPos;
    if (FState != tokInsideTag || slash + 2 >= len || src[slash] != '/' || kClass[At(src, slash + 1)] != bcNameStart)
        return false;
    // Mostly the very name, compared as it is scanned; else the name token
    // compared ignoring case.
    const char16_t* name = AName.utf16();
    const qsizetype n = AName.size();
    int end = slash + 1;
    // Name characters are all ASCII, so a byte can be compared directly with a UTF-16 unit.
    for (qsizetype i = 0; i < n && end < len && kNameChar[At(src, end)] && At(src, end) == name[i]; ++i)
        ++end;
    // A match of all n characters is not enough: for the name "ab" and the input "/abc>" the loop
    // stops at "c". The whole name "abc" is then scanned, compared and refused.
    if (end - slash - 1 != n || end >= len || src[end] != '>') {
        end = NameEnd(src, slash + 2, len);
        if (end >= len || src[end] != '>' || !SameTextAscii(AName, QLatin1String(src + slash + 1, end - slash - 1)))
            return false;
    }
    EndClosingTag(end);
    return true;
}

// AEnd is the index of ">". The state is left as Scan leaves it after ">": in text, with a new run
// starting behind the tag.
void TXMLTokenizer::EndClosingTag(int AEnd)
{
    // What the "/" and name tokens would have counted; ">" is made.
    FTokenCount += 2;
    FNonJunkCount += 2;
    Make(tkGreater, AEnd, 1);
    FBufferPos = AEnd + 1;
    FState = tokText;
    FPrevPos = FBufferPos;
}

// Expects a pending run, so FPrevPos must not be -1. On true the blank run up to AEnd has been
// counted as a token but not made.
bool TXMLTokenizer::PassedBlankText(int AEnd)
{
    if (!FQuiet || !FPassBlankText || !IsBlankRun(FSource + FPrevPos, AEnd - FPrevPos))
        return false;
    ++FTokenCount;
    // Drops the run. If FPrevPos stayed, the caller's next pass would find the same blank run at
    // the same position again and never get past it.
    FPrevPos = -1;
    return true;
}

// Makes one token per call: a piece of the comment or a line end within it. FState stays
// tokInsideComment until "-->" or the end of the input, so a comment may take several calls.
void TXMLTokenizer::ScanComment()
{
    const char* src = FSource;
    const int len = FSourceLength;
    int& pos = FBufferPos;
    const int start = FPrevPos >= 0 ? FPrevPos : pos;
    for (;;) {
        if (AtInputEnd()) {
            // A comment that is never closed ends with the input. Going back to the text state
            // lets the next scan report the end.
            Make(tkComment, start, pos - start);
            FState = tokText;
            FPrevPos = pos;
            return;
        }
        const char b = src[pos];
        // "-->" ends the comment unless its first dash follows another dash of
        // the comment: "--->" does not.
        if (b == '-' && pos + 2 < len && src[pos + 1] == '-' && src[pos + 2] == '>' &&
            !(pos > start && src[pos - 1] == '-')) {
            // The dash test looks back no further than start, so the dashes of the opening mark do
            // not count: "<!---->" is an empty comment.
            Make(tkComment, start, pos - start);
            pos += 3;
            FState = tokText;
            FPrevPos = pos;
            return;
        }
        if (b == '\r') {
            // A CR splits the comment. The piece before it is made first, with FPrevPos set to the
            // CR, so the next call finds pos equal to start and makes the EOL: "a", CR LF, "b"
            // gives Comment, EOL, Comment.
            if (pos > start) {
                Make(tkComment, start, pos - start);
                FPrevPos = pos;
                return;
            }
            const int l = pos + 1 < len && src[pos + 1] == '\n' ? 2 : 1;
            Make(tkEOL, pos, l);
            pos += l;
            NewLine();
            FPrevPos = pos;
            return;
        }
        // A bare LF is counted as a line but does not split the comment; it stays inside the
        // token.
        if (b == '\n')
            NewLine();
        ++pos;
    }
}
