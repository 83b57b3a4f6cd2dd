/*
 * Splits, trims, pads, joins, formats and hashes texts, and reads fixed-width date stamps. The
 * public split routines differ only in the delimiter set and the run flag they hand to one shared
 * loop, and that loop and the trimming routines cut their results with the same helper. Hashing
 * goes from HashStr, which passes the text's bytes on, to HashLittle, which works on them in
 * blocks of 12. The routines keep no state of their own; FormatNumber and BoolText also depend on
 * the default QLocale.
 */
#include "UStrUtils.h"

#include "UFormat.h"
#include "UInvariantNumbers.h"

#include <QLocale>

namespace {

// ---- splitting ----

QString TrimmedPiece(QStringView Text, qsizetype Begin, qsizetype End)
{
    while (Begin < End && Text[Begin].unicode() <= 32)
        ++Begin;
    while (End > Begin && Text[End - 1].unicode() <= 32)
        --End;
    return Text.mid(Begin, End - Begin).toString();
}

// With Runs set, the extra delimiters are skipped only after the piece before them is stored, so a
// leading run still yields one empty piece. Trimming comes after splitting and does not join
// delimiters: "a, ,b" split at commas gives (a, "", b) even with Runs, because the space ends the
// run.
TStrArray Split(QStringView Text, const TCharSet& Delimiters, bool Runs)
{
    TStrArray pieces;
    const qsizetype n = Text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        if (!Delimiters.Contains(Text[i])) {
            ++i;
            continue;
        }
        pieces.append(TrimmedPiece(Text, start, i));
        ++i;
        if (Runs)
            while (i < n && Delimiters.Contains(Text[i]))
                ++i;
        start = i;
    }
    // After a trailing delimiter start equals n and nothing is added. Characters after it do
    // count, even if they are trimmed away: "a, " gives (a, "").
    if (start < n)
        pieces.append(TrimmedPiece(Text, start, n));
    return pieces;
}

// ---- lookup3 ----

// clang-format off

inline quint32 Rot(quint32 x, int k)
{
    // k must be 1 to 31, since a shift by 32 is undefined; the callers use 4 to 25.
    return (x << k) | (x >> (32 - k));
}

// Stirs one full block into all three words. The rotation counts and the order of the steps are
// part of the hash definition, so changing either changes the hash of every key longer than 12
// bytes.
inline void Mix(quint32& a, quint32& b, quint32& c)
{
    a -= c; a ^= Rot(c, 4);  c += b;
    b -= a; b ^= Rot(a, 6);  a += c;
    c -= b; c ^= Rot(b, 8);  b += a;
    a -= c; a ^= Rot(c, 16); c += b;
    b -= a; b ^= Rot(a, 19); a += c;
    c -= b; c ^= Rot(b, 4);  b += a;
}

// Closing step for the last 1 to 12 bytes. It mixes towards c, the only word HashLittle returns.
inline void Final(quint32& a, quint32& b, quint32& c)
{
    c ^= b; c -= Rot(b, 14);
    a ^= c; a -= Rot(c, 11);
    b ^= a; b -= Rot(a, 25);
    c ^= b; c -= Rot(b, 16);
    a ^= c; a -= Rot(c, 4);
    b ^= a; b -= Rot(a, 14);
    c ^= b; c -= Rot(b, 24);
}

// clang-format on

} // namespace

TStrArray SplitStrSet(QStringView Text, const TCharSet& Delimiters)
{
    return Split(Text, Delimiters, false);
}

TStrArray SplitStr(QStringView Text, char16_t Delimiter)
{
    return SplitStrSet(Text, TCharSet{Delimiter});
}

TStrArray SplitStrRunsSet(QStringView Text, const TCharSet& Delimiters)
{
    return Split(Text, Delimiters, true);
}

TStrArray SplitStrRuns(QStringView Text, char16_t Delimiter)
{
    return SplitStrRunsSet(Text, TCharSet{Delimiter});
}

QString TrimmedText(QStringView Text)
{
    return TrimmedPiece(Text, 0, Text.size());
}

bool IsTrimmedText(QStringView Text)
{
    // Looking at the two end characters is enough, as trimming stops at the first character above
    // 32 from either side.
    return Text.isEmpty() || (Text.front().unicode() > 32 && Text.back().unicode() > 32);
}

QString TrimmedText(const QString& Text)
{
    return IsTrimmedText(Text) ? Text : TrimmedPiece(Text, 0, Text.size());
}

QString SentenceEnd(const QString& AText)
{
    return AText.endsWith(u'.') ? AText : AText + u'.';
}

TStrArray SplitLines(QStringView Text)
{
    TStrArray lines;
    qsizetype start = 0;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = Text[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(Text.mid(start, i - start).toString());
        // CR LF is one line end. Without this skip the LF would end a second, empty line.
        if (c == u'\r' && i + 1 < n && Text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(Text.mid(start).toString());
    return lines;
}

QString JoinStr(const TStrArray& Items, int StartIndex, QStringView Separator)
{
    QString result;
    if (StartIndex < 0)
        StartIndex = 0;
    for (qsizetype i = StartIndex; i < Items.size(); ++i) {
        // Tests the index, not whether result is empty, so that an empty first item still gets its
        // separator: ("", a) joined with "," gives ",a".
        if (i > StartIndex)
            result += Separator;
        result += Items[i];
    }
    return result;
}

void PadLeft(QString& Text, int Width, QChar Ch)
{
    if (Text.size() < Width)
        Text.prepend(QString(Width - Text.size(), Ch));
}

QString RightPart(const QString& Text, int Count)
{
    // QString::right returns the whole text for a negative count, so this case has to be caught
    // first.
    if (Count <= 0)
        return QString();
    return Text.size() <= Count ? Text : Text.right(Count);
}

TDateTime StampToDateTime(QStringView Text)
{
    if (Text.size() != 14)
        return 0;
    // Each field is a run of decimal digits; any other field reads as 0.
    auto field = [&](qsizetype from, qsizetype length) {
        int v = 0;
        for (QChar c : Text.mid(from, length)) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return 0;
            v = v * 10 + (c.unicode() - u'0');
        }
        return v;
    };
    const int year = field(0, 4), month = field(4, 2), day = field(6, 2);
    const int hour = field(8, 2), minute = field(10, 2), second = field(12, 2);
    // An unreadable year, month or day reads as 0 and rejects the whole stamp here, while an hour,
    // minute or second of 0 is a normal value.
    if (year == 0 || month == 0 || day == 0)
        return 0;
    TDateTime result = 0;
    if (!TryEncodeDateTime(year, month, day, hour, minute, second, 0, result))
        return 0;
    return result;
}

QString FormatNumber(double Value, const QString& ZeroText, int Decimals)
{
    if (Value == 0)
        return ZeroText;
    if (Decimals < 0) {
        QString text = FloatToStrShortest(Value);
        const QString decimal = QLocale().decimalPoint();
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('.')) {
                text.replace(i, 1, decimal);
                // The locale's decimal separator may be longer than one character; this steps over
                // all of it. With a comma as separator, 1.5e-7 becomes 1,5E-7.
                i += decimal.size() - 1;
            } else if (text[i] == QLatin1Char('e')) {
                text[i] = QLatin1Char('E');
            }
        }
        return text;
    }
    return Format(u"%.*n", {Decimals, Value});
}

QString BoolText(const QString& Text, const QString& TrueText, const QString& FalseText)
{
    double number = 0;
    // The locale-independent reading goes first, so the user's regional settings matter only for
    // texts it refuses.
    bool isNumber = TryStrToFloatInv(Text, number);
    if (!isNumber)
        number = QLocale().toDouble(Text.trimmed(), &isNumber);
    const bool value = isNumber ? number != 0 : Text.compare(u"True", Qt::CaseInsensitive) == 0;
    return value ? TrueText : FalseText;
}

quint32 HashLittle(const void* Key, std::size_t Length, quint32 InitVal)
{
    const auto* k = static_cast<const unsigned char*>(Key);
    quint32 a, b, c;
    // The length is part of the starting value, so it influences the hash as well as the bytes do.
    a = b = c = 0xDEADBEEFu + quint32(Length) + InitVal;
    // The byte-wise reading of the published function gives the same result on
    // every platform, whatever the alignment of the key.
    while (Length > 12) {
        a += k[0] + (quint32(k[1]) << 8) + (quint32(k[2]) << 16) + (quint32(k[3]) << 24);
        b += k[4] + (quint32(k[5]) << 8) + (quint32(k[6]) << 16) + (quint32(k[7]) << 24);
        c += k[8] + (quint32(k[9]) << 8) + (quint32(k[10]) << 16) + (quint32(k[11]) << 24);
        Mix(a, b, c);
        Length -= 12;
        k += 12;
    }
    // clang-format off
    switch (Length) {
    // The loop above leaves 1 to 12 bytes unless the key was empty, so a last full block comes
    // here and not to Mix. A key of 30 bytes takes two rounds of Mix and enters at case 6. Each
    // case adds its own byte and falls through to the lower ones.
    case 12: c += quint32(k[11]) << 24; [[fallthrough]];
    case 11: c += quint32(k[10]) << 16; [[fallthrough]];
    case 10: c += quint32(k[9]) << 8; [[fallthrough]];
    case 9: c += k[8]; [[fallthrough]];
    case 8: b += quint32(k[7]) << 24; [[fallthrough]];
    case 7: b += quint32(k[6]) << 16; [[fallthrough]];
    case 6: b += quint32(k[5]) << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += quint32(k[3]) << 24; [[fallthrough]];
    case 3: a += quint32(k[2]) << 16; [[fallthrough]];
    case 2: a += quint32(k[1]) << 8; [[fallthrough]];
    case 1: a += k[0]; break;
    // Reached only for an empty key, which returns the starting value unmixed.
    case 0: return c;
    }
    // clang-format on
    Final(a, b, c);
    return c;
}

quint32 HashStr(QStringView Text)
{
    // QString stores UTF-16 in host order; the hash is defined over the
    // little-endian bytes, which is host order on every machine we build for.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "HashStr assumes a little-endian host");
    return HashLittle(Text.utf16(), std::size_t(Text.size()) * 2, 0);
}
