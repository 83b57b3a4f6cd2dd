#pragma once
// Small text routines shared by the record readers, the configuration and the
// dialogs. Texts are QStrings (UTF-16 code units); positions count from 0.
#include "UDateTime.h"

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

// The pieces of a split text.
using TStrArray = QList<QString>;

// A set of delimiter characters with codes 0..255. Characters above 255 can
// never be members, so they never split a text.
class TCharSet
{
public:
    TCharSet() = default;
    TCharSet(std::initializer_list<char16_t> Chars)
    {
        for (char16_t c : Chars)
            Include(c);
    }
    // Every character of a text (those above 255 are left out).
    static TCharSet Of(QStringView Chars)
    {
        TCharSet set;
        for (QChar c : Chars)
            set.Include(c.unicode());
        return set;
    }
    void Include(char16_t Ch)
    {
        if (Ch < 256)
            FBits.set(Ch);
    }
    bool Contains(char16_t Ch) const { return Ch < 256 && FBits.test(Ch); }
    bool Contains(QChar Ch) const { return Contains(Ch.unicode()); }

private:
    std::bitset<256> FBits;
};

// Splits a text at every delimiter. Each piece is trimmed of characters up to
// U+0020 at both ends. Empty pieces between two delimiters and before a leading
// delimiter are kept; a trailing delimiter adds no empty last piece; an empty
// text gives no pieces. "a,,b" -> (a, "", b); ",a" -> ("", a); "a,b," -> (a, b).
TStrArray SplitStrSet(QStringView Text, const TCharSet& Delimiters);
TStrArray SplitStr(QStringView Text, char16_t Delimiter);
// As SplitStrSet, but a run of delimiters counts as one: "a  b" -> (a, b),
// " a" -> ("", a).
TStrArray SplitStrRunsSet(QStringView Text, const TCharSet& Delimiters);
TStrArray SplitStrRuns(QStringView Text, char16_t Delimiter);

// The lines of a text, each ended by CR LF, LF or CR (a last line needs no
// end); the line ends are not part of the lines.
TStrArray SplitLines(QStringView Text);

// The items from StartIndex to the end with Separator between every two
// (empty items included); empty when StartIndex is past the last item.
QString JoinStr(const TStrArray& Items, int StartIndex, QStringView Separator);

// The text with every character of code 32 or below removed at both ends
// (QString::trimmed differs: it keeps control characters and drops Unicode spaces).
QString TrimmedText(QStringView Text);
// The same for a string: when there is nothing to trim, the result shares
// the string's characters instead of copying them, which is what keeps the
// many cells of a large table that are copied trimmed from costing twice.
QString TrimmedText(const QString& Text);
// Whether TrimmedText would leave the text as it is.
bool IsTrimmedText(QStringView Text);

// The text ended with a full stop, unless it ends with one already (a message
// that is a whole sentence, put at the end of a sentence of the caller's).
QString SentenceEnd(const QString& AText);

// ASCII-only case folding: file formats and identifiers compare names without
// the user's locale, with only the letters A to Z taken as a to z.
inline char16_t AsciiLowerChar(char16_t C)
{
    return (C >= u'A' && C <= u'Z') ? char16_t(C + 32) : C;
}

// True when A and B are equal with the ASCII letters A to Z taken as a to z.
inline bool SameTextAscii(QStringView A, QStringView B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i)
        if (AsciiLowerChar(A[i].unicode()) != AsciiLowerChar(B[i].unicode()))
            return false;
    return true;
}

// The same against a Latin-1 text (a literal or bytes of a file).
inline bool SameTextAscii(QStringView A, QLatin1String B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i)
        if (AsciiLowerChar(A[i].unicode()) != AsciiLowerChar(char16_t(B[i].unicode())))
            return false;
    return true;
}

inline QString LowerAscii(QStringView AText)
{
    QString result(AText.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < AText.size(); ++i)
        result[i] = QChar(AsciiLowerChar(AText[i].unicode()));
    return result;
}

// -1, 0 or 1: the texts compared code unit by code unit with the ASCII
// letters A to Z taken as a to z (an order independent of the user's locale).
inline int CompareTextAscii(QStringView A, QStringView B)
{
    const qsizetype n = std::min(A.size(), B.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = AsciiLowerChar(A[i].unicode());
        const char16_t b = AsciiLowerChar(B[i].unicode());
        if (a != b)
            return a < b ? -1 : 1;
    }
    return A.size() < B.size() ? -1 : (A.size() > B.size() ? 1 : 0);
}

// The letters a to z turned into A to Z; every other character unchanged
// (identifiers of navigation records are compared in this form).
inline char16_t AsciiUpperChar(char16_t C)
{
    return (C >= u'a' && C <= u'z') ? char16_t(C - (u'a' - u'A')) : C;
}

inline QString UpperAscii(QStringView AText)
{
    QString result(AText.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < AText.size(); ++i)
        result[i] = QChar(AsciiUpperChar(AText[i].unicode()));
    return result;
}

// Puts copies of Ch in front of Text until it is Width characters long.
void PadLeft(QString& Text, int Width, QChar Ch);

// The last Count characters (the whole text when it is shorter).
QString RightPart(const QString& Text, int Count);

// "yyyymmddhhnnss" (exactly 14 characters) as a date and time; 0 when the
// length differs, when year, month or day is 0, or the date or time is invalid.
TDateTime StampToDateTime(QStringView Text);

// ZeroText when Value is exactly 0; with Decimals < 0 the shortest text that
// reads back as the value; else "%.*n" (the user's regional separators).
QString FormatNumber(double Value, const QString& ZeroText, int Decimals);

// TrueText when Text reads as true (a number other than 0, or "True" in any
// case), else FalseText. Unreadable texts count as false.
QString BoolText(const QString& Text, const QString& TrueText, const QString& FalseText);

inline QString ChooseStr(bool Condition, const QString& TrueText, const QString& FalseText)
{
    return Condition ? TrueText : FalseText;
}

// Bob Jenkins' lookup3 hashlittle (2006) over Length bytes.
quint32 HashLittle(const void* Key, std::size_t Length, quint32 InitVal);

// 32-bit hash of a text: hashlittle over its UTF-16 code units as bytes in
// memory order (low byte first), initial value 0. The empty text gives 0xDEADBEEF.
quint32 HashStr(QStringView Text);
