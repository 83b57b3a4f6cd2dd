/*
 * Converts between Windows-1252 bytes and UTF-16 code units, and reads such bytes line by line.
 * Decoding looks bytes up in kAll, which is built at compile time from kHigh; encoding searches
 * kHigh backwards, so the two directions agree. Since one byte is one code unit, lengths carry
 * over unchanged and ReadAnsiLines can cut lines in the raw bytes before it decodes them.
 */
#include "UAnsiCodePage.h"

#include "UExceptions.h"

#include <QIODevice>

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The whole code page, for decoding a byte at a time without a branch.
constexpr std::array<char16_t, 256> kAll = [] {
    std::array<char16_t, 256> all{};
    for (int b = 0; b < 256; ++b)
        all[b] = b >= 0x80 && b <= 0x9F ? kHigh[b - 0x80] : char16_t(b);
    return all;
}();

} // namespace

char16_t AnsiToUnicode(unsigned char Byte)
{
    return kAll[Byte];
}

// Writes exactly Length units and no terminator. The index i runs on through the loops, each
// taking up where the one before stopped: with SSE2, 45 bytes go as 32, then 8, then 5.
void AnsiToCharsLong(const char* Data, qsizetype Length, char16_t* Out)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(Data);
    qsizetype i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time as Latin-1, then the few in 0x80..0x9F from the
    // table.
    const __m128i zero = _mm_setzero_si128();
    const __m128i flip = _mm_set1_epi8(char(0x80));
    const __m128i below = _mm_set1_epi8(0x20);
    for (; i + 16 <= Length; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        // Interleaving with zero bytes widens each byte to a 16-bit unit of the same value, which
        // is its Latin-1 character.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + i + 8), _mm_unpackhi_epi8(v, zero));
        // 0x80..0x9F become 0x00..0x1F, every other byte negative or 0x20 up.
        const __m128i t = _mm_xor_si128(v, flip);
        // Picks the bytes whose flipped value is in 0x00..0x1F under a signed compare. 0x85
        // becomes 0x05 and is marked; 0x41 becomes 0xC1, which is negative, and 0xE9 becomes 0x69,
        // so neither is.
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_andnot_si128(_mm_cmplt_epi8(t, zero), _mm_cmplt_epi8(t, below))));
        while (mask) {
            const int k = __builtin_ctz(mask);
            Out[i + k] = kAll[bytes[i + k]];
            // Clears the lowest set bit, so the loop runs once for each marked byte and not at all
            // for plain text.
            mask &= mask - 1;
        }
    }
#endif
    // Short texts and the rest: runs of ASCII eight bytes at a time.
    for (; i + 8 <= Length; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, 8);
        // Tests the top bit of all eight bytes at once, whatever the byte order of the machine.
        if (word & 0x8080808080808080ull) {
            for (int k = 0; k < 8; ++k)
                Out[i + k] = kAll[bytes[i + k]];
        } else {
            for (int k = 0; k < 8; ++k)
                Out[i + k] = bytes[i + k];
        }
    }
    for (; i < Length; ++i)
        Out[i] = kAll[bytes[i]];
}

int UnicodeToAnsi(char16_t Ch)
{
    if (Ch < 0x80 || (Ch >= 0xA0 && Ch <= 0xFF))
        return Ch;
    // U+20AC is entry 0 and gives 0x80. U+0080 is not in the table and gives -1, because its byte
    // belongs to another character, while U+0081 is found and keeps its number.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == Ch)
            return 0x80 + i;
    return -1;
}

bool IsAnsiText(const QString& Text)
{
    // Goes by code unit, so a character outside the basic plane fails on its first surrogate. An
    // empty text passes.
    for (QChar c : Text)
        if (UnicodeToAnsi(c.unicode()) < 0)
            return false;
    return true;
}

QString AnsiToString(const char* Data, qsizetype Length)
{
    QString result(Length, Qt::Uninitialized);
    AnsiToChars(Data, Length, reinterpret_cast<char16_t*>(result.data()));
    return result;
}

QString AnsiToString(const QByteArray& Bytes)
{
    return AnsiToString(Bytes.constData(), Bytes.size());
}

QByteArray StringToAnsi(const QString& Text, char Replacement)
{
    // One byte for each code unit: a surrogate pair therefore becomes two Replacement characters.
    QByteArray result(Text.size(), Qt::Uninitialized);
    char* out = result.data();
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const int b = UnicodeToAnsi(Text[i].unicode());
        out[i] = b < 0 ? Replacement : static_cast<char>(b);
    }
    return result;
}

void ReadAnsiLines(QIODevice& AStream, const std::function<void(const QString& ALine)>& AOnLine,
                   const QString& AErrorFormat, qint64 ABlockSize)
{
    // ABlockSize must be above 0: an empty buffer reads nothing, which looks like the end of the
    // stream.
    QByteArray buffer(ABlockSize, Qt::Uninitialized);
    // The bytes of a line that is not finished yet, carried from one block to the next.
    QByteArray pending;
    bool afterCR = false; // the last line ended with a CR whose LF may follow
    for (;;) {
        const qint64 got = AStream.read(buffer.data(), buffer.size());
        if (got < 0)
            throw EInOutError(AErrorFormat.arg(AStream.errorString()));
        if (got == 0)
            break;
        const char* data = buffer.constData();
        qint64 start = 0;
        // With the blocks "ab\r" and "\ncd", the line "ab" has already gone out, so this LF is
        // skipped and does not produce an empty line.
        if (afterCR && data[0] == '\n')
            start = 1;
        // Cleared only after the test above, as the flag concerns just the first byte of the next
        // block.
        afterCR = false;
        for (qint64 i = start; i < got; ++i) {
            if (data[i] != '\r' && data[i] != '\n')
                continue;
            pending.append(data + start, i - start);
            AOnLine(AnsiToString(pending));
            pending.clear();
            if (data[i] == '\r') {
                if (i + 1 < got && data[i + 1] == '\n')
                    ++i;
                else if (i + 1 == got)
                    afterCR = true;
            }
            start = i + 1;
        }
        pending.append(data + start, got - start);
    }
    // Text that finishes with a line end leaves nothing pending, so no extra empty line follows
    // it.
    if (!pending.isEmpty())
        AOnLine(AnsiToString(pending));
}
