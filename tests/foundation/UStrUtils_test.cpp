/*
 * Checks the text helpers mostly with tables of inputs and expected results. Splitting is compared
 * in its plain and run-merging forms, and the number and Boolean texts are read under a fixed
 * locale where the format matters. The hash tests build on each other: a second implementation is
 * first held against known values, then HashLittle is compared with it over many lengths, and
 * finally HashStr is compared with both.
 */
#include "foundation/UStrUtils.h"

#include "common/TestSupport.h"

#include <QLocale>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Builds the expected array from literals. Each item ends at its first zero character, so an item
// cannot contain one.
TStrArray Arr(std::initializer_list<const char16_t*> Items)
{
    TStrArray a;
    for (const char16_t* s : Items)
        a.append(QString::fromUtf16(s));
    return a;
}

// ---- splitting ----

struct SplitCase
{
    const char16_t* Text;
    char16_t Delimiter;
    // Each delimiter ends a piece, so one at the very end adds no empty piece: "a,b," gives two
    // pieces and "a,b,," gives three, the last one empty.
    std::initializer_list<const char16_t*> Plain; // SplitStr
    // Neighbouring delimiters count as one, yet a run at the start still leaves one empty piece:
    // ",,a" gives an empty piece and "a".
    std::initializer_list<const char16_t*> Runs;  // SplitStrRuns
};

// Pieces are trimmed after the cut, which is why tabs and line breaks around "b" and "c" vanish
// while an empty piece between two delimiters stays.
const SplitCase kSplits[] = {
    {u"", u',', {}, {}},
    {u"a", u',', {u"a"}, {u"a"}},
    {u"a,,b", u',', {u"a", u"", u"b"}, {u"a", u"b"}},
    {u",a", u',', {u"", u"a"}, {u"", u"a"}},
    {u",,a", u',', {u"", u"", u"a"}, {u"", u"a"}},
    {u"a,b,", u',', {u"a", u"b"}, {u"a", u"b"}},
    {u"a,b,,", u',', {u"a", u"b", u""}, {u"a", u"b"}},
    {u",", u',', {u""}, {u""}},
    {u"   ", u',', {u""}, {u""}}, // the blank text is one piece that trims to nothing
    {u" a , b\t,\r\nc ", u',', {u"a", u"b", u"c"}, {u"a", u"b", u"c"}},
    {u"a  b", u' ', {u"a", u"", u"b"}, {u"a", u"b"}},
    {u" a", u' ', {u"", u"a"}, {u"", u"a"}},
    {u"K\u00F6ln:\u65E5\u672C:x",
     u':',
     {u"K\u00F6ln", u"\u65E5\u672C", u"x"},
     {u"K\u00F6ln", u"\u65E5\u672C", u"x"}},
    // a character above 255 never splits, even when its low byte is the delimiter
    {u"a\u012Cb", u',', {u"a\u012Cb"}, {u"a\u012Cb"}},
    // nor is it trimmed away at the ends of a piece
    {u"\u3000a\u3000", u',', {u"\u3000a\u3000"}, {u"\u3000a\u3000"}},
};

TEST(StrUtils, SplitAtOneCharacter)
{
    for (const auto& c : kSplits) {
        const QString text = QString::fromUtf16(c.Text);
        EXPECT_EQ(SplitStr(text, c.Delimiter), Arr(c.Plain)) << "SplitStr " << text.toStdString();
        EXPECT_EQ(SplitStrRuns(text, c.Delimiter), Arr(c.Runs)) << "SplitStrRuns " << text.toStdString();
    }
}

TEST(StrUtils, SplitAtASet)
{
    const TCharSet blanks{u' ', u'\t'};
    EXPECT_EQ(SplitStrSet(u"a b\tc", blanks), Arr({u"a", u"b", u"c"}));
    EXPECT_EQ(SplitStrSet(u"a \tb", blanks), Arr({u"a", u"", u"b"}));
    // The blank, tab and blank between the letters form one run even though the characters differ,
    // and the tab at the end adds no piece.
    EXPECT_EQ(SplitStrRunsSet(u"a \t b\t", blanks), Arr({u"a", u"b"}));
    EXPECT_EQ(SplitStrSet(u"VATSIM.IVAO", TCharSet::Of(u".")), Arr({u"VATSIM", u"IVAO"}));
    // Members above 255 are left out of a set.
    const TCharSet wide = TCharSet::Of(u"\u2013,");
    EXPECT_FALSE(wide.Contains(QChar(0x2013)));
    EXPECT_TRUE(wide.Contains(QChar(u',')));
    // The dash was dropped from the set, so it stays inside the first piece and only the comma
    // cuts.
    EXPECT_EQ(SplitStrSet(u"a\u2013b,c", wide), Arr({u"a\u2013b", u"c"}));
    // A delimiter set with code 0 and codes up to 255.
    const TCharSet edges{u'\0', u'\u00FF'};
    // The length of 5 is given explicitly so that the zero character counts as part of the text
    // instead of ending it.
    EXPECT_EQ(SplitStrSet(QStringView(u"a\0b\u00FFc", 5), edges), Arr({u"a", u"b", u"c"}));
}

// A string with nothing to trim comes back sharing its characters; one
// with something to trim, as the view form trims it.
TEST(StrUtils, TrimmedTextOfAStringSharesWhatNeedsNoTrimming)
{
    const char16_t* cases[] = {u"", u"a", u" a", u"a\t", u"\r\n a b \x01", u"\u3000a\u3000", u"  "};
    for (const char16_t* chars : cases)
    {
        const QString text = QString::fromUtf16(chars); // its own characters, not a literal's
        const QString trimmed = TrimmedText(text);
        EXPECT_EQ(trimmed, TrimmedText(QStringView(text))) << text.toStdString();
        // IsTrimmedText has to answer exactly as a comparison with the trimmed copy would, since
        // the sharing check below relies on it.
        EXPECT_EQ(IsTrimmedText(text), trimmed == text) << text.toStdString();
        // Sharing is not checked for the empty text. The text of two blanks is checked: it trims
        // to nothing and so must not share.
        if (!text.isEmpty()) {
            EXPECT_EQ(trimmed.isSharedWith(text), IsTrimmedText(text)) << text.toStdString();
        }
    }
}

TEST(StrUtils, JoinPadRightPart)
{
    // The number is the index of the first item to join. An empty item still gets its separator,
    // hence the leading colon.
    EXPECT_EQ(JoinStr(Arr({u"", u"a", u"b"}), 0, u":"), u":a:b");
    EXPECT_EQ(JoinStr(Arr({u"a", u"b", u"c"}), 1, u":"), u"b:c");
    EXPECT_EQ(JoinStr(Arr({u"a", u"b", u"c"}), 2, u", "), u"c");
    // A start index just past the last item gives an empty text, not an error.
    EXPECT_EQ(JoinStr(Arr({u"a", u"b", u"c"}), 3, u":"), u"");
    EXPECT_EQ(JoinStr(Arr({u"a", u"", u""}), 0, u"-"), u"a--");
    EXPECT_EQ(JoinStr(TStrArray(), 0, u":"), u"");

    QString s = QStringLiteral("7");
    PadLeft(s, 3, QLatin1Char('0'));
    EXPECT_EQ(s, u"007");
    PadLeft(s, 2, QLatin1Char('0'));
    EXPECT_EQ(s, u"007") << "a text at least as long as the width stays";
    QString empty;
    PadLeft(empty, 2, QLatin1Char(' '));
    EXPECT_EQ(empty, u"  ");

    EXPECT_EQ(RightPart(QStringLiteral("KJFK"), 3), u"JFK");
    // A count beyond the length gives the whole text, and a negative one gives nothing, like 0.
    EXPECT_EQ(RightPart(QStringLiteral("KJFK"), 9), u"KJFK");
    EXPECT_EQ(RightPart(QStringLiteral("KJFK"), 0), u"");
    EXPECT_EQ(RightPart(QStringLiteral("KJFK"), -1), u"");
}

// ---- date stamps ----

TEST(StrUtils, StampToDateTime)
{
    TDateTime expected = 0;
    // TryEncodeDateTime supplies the expected value independently of the stamp parser; the
    // assertion stops the test if the date itself is refused.
    ASSERT_TRUE(TryEncodeDateTime(2024, 2, 29, 23, 59, 59, 0, expected));
    EXPECT_DOUBLE_EQ(StampToDateTime(u"20240229235959"), expected);
    EXPECT_EQ(QDateTimeFromDateTime(StampToDateTime(u"20240229235959"), Qt::UTC),
              QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC));
    // This date is day 0 of TDateTime, so the result is only 1/86400. One second past midnight is
    // used because midnight itself would be 0.0, the same value that an invalid stamp gives.
    ASSERT_TRUE(TryEncodeDateTime(1899, 12, 30, 0, 0, 1, 0, expected));
    EXPECT_DOUBLE_EQ(StampToDateTime(u"18991230000001"), expected);

    // Each of these must give 0.0. Most break a single rule, so a failure points at the check
    // concerned.
    const char16_t* invalid[] = {
        u"20230229120000",  // no 29 February in 2023
        u"2024022923595",   // 13 characters
        u"202402292359590", // 15
        u"",
        u"00000101000000", // year 0
        u"20240001000000", // month 0
        u"20240100000000", // day 0
        u"20241301000000", // month 13
        u"20240101240000", // hour 24
        u"20240101126000", // minute 60
        u"20240101120060", // second 60
        u"2024O101120000", // a letter in the month
        u"+0240101120000", // a sign is not a digit
        u"2024 101120000",
    };
    for (const char16_t* text : invalid)
        EXPECT_EQ(StampToDateTime(text), 0.0) << QString::fromUtf16(text).toStdString();

    // A wrong field of the time reads as 0 and leaves a valid time.
    TDateTime midnightish = 0;
    // The hour "xx" reads as 0 and the rest stands, giving 00:30:00. This differs from hour 24
    // above, which is a readable number out of range and makes the whole stamp invalid.
    ASSERT_TRUE(TryEncodeDateTime(2024, 1, 1, 0, 30, 0, 0, midnightish));
    EXPECT_DOUBLE_EQ(StampToDateTime(u"20240101xx3000"), midnightish);
}

// ---- number and Boolean texts ----

using testsupport::LocaleScope;

TEST(StrUtils, FormatNumber)
{
    {
        // The scope sets the locale for this block, so the separators do not depend on the
        // machine's settings.
        LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
        // The second argument replaces a value of zero, negative zero included, whatever number of
        // decimals is asked for.
        EXPECT_EQ(FormatNumber(0, QStringLiteral("-"), 2), u"-");
        EXPECT_EQ(FormatNumber(0, QStringLiteral("none"), -1), u"none");
        EXPECT_EQ(FormatNumber(-0.0, QStringLiteral("zero"), 0), u"zero");
        EXPECT_EQ(FormatNumber(1234.5, QString(), 1), u"1,234.5");
        EXPECT_EQ(FormatNumber(1234.5, QString(), 3), u"1,234.500");
        EXPECT_EQ(FormatNumber(1234567.0, QString(), 0), u"1,234,567");
        EXPECT_EQ(FormatNumber(0.1, QString(), -1), u"0.1");
        EXPECT_EQ(FormatNumber(-118.25, QString(), -1), u"-118.25");
        // With -1 the number is written with as many digits as it needs and without group
        // separators, unlike the same value with 0 decimals above.
        EXPECT_EQ(FormatNumber(1234567.0, QString(), -1), u"1234567");
    }
    {
        LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(FormatNumber(1234.5, QString(), 1), u"1.234,5");
        EXPECT_EQ(FormatNumber(0.1, QString(), -1), u"0,1");
        // Very small values switch to an exponent of at least two digits, which no locale
        // separator touches.
        EXPECT_EQ(FormatNumber(1e-7, QString(), -1), u"1E-07");
    }
}

TEST(StrUtils, BoolTextAndChooseStr)
{
    struct Case
    {
        const char16_t* Text;
        bool Value;
    };
    // Any number other than zero counts as true. Blanks around a number are accepted, as in " 1 ",
    // but not around the word, so " True" is false.
    const Case cases[] = {
        {u"True", true}, {u"true", true}, {u"TRUE", true},   {u"1", true},    {u"-1", true},
        {u"2.5", true},  {u" 1 ", true},  {u"False", false}, {u"0", false},   {u"0.0", false},
        {u"", false},    {u"yes", false}, {u"Truex", false}, {u"abc", false}, {u" True", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoolText(QString::fromUtf16(c.Text), QStringLiteral("Y"), QStringLiteral("N")),
                  c.Value ? u"Y" : u"N")
            << QString::fromUtf16(c.Text).toStdString();
    // The German locale is set only after the table has run, as its entries use a point for
    // decimals.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(BoolText(QStringLiteral("0,5"), QStringLiteral("Y"), QStringLiteral("N")), u"Y")
        << "a number in the user's own format";
    EXPECT_EQ(ChooseStr(true, QStringLiteral("a"), QStringLiteral("b")), u"a");
    EXPECT_EQ(ChooseStr(false, QStringLiteral("a"), QStringLiteral("b")), u"b");
}

// ---- the lookup3 hash ----

// A second, separate rendering of the published lookup3 hashlittle: the
// branch for keys aligned to 16 bits, which reads the key two bytes at a time.
// The production code reads bytes one by one; both must agree.
// clang-format off
#define REF_ROT(x, k) (((x) << (k)) | ((x) >> (32 - (k))))
// Changes all three arguments in place and uses each several times, so they must be plain 32-bit
// unsigned variables. The order of the steps matters, as each one uses the result of the one
// before.
#define REF_MIX(a, b, c)                                                                                      \
    {                                                                                                         \
        a -= c; a ^= REF_ROT(c, 4); c += b;                                                                   \
        b -= a; b ^= REF_ROT(a, 6); a += c;                                                                   \
        c -= b; c ^= REF_ROT(b, 8); b += a;                                                                   \
        a -= c; a ^= REF_ROT(c, 16); c += b;                                                                  \
        b -= a; b ^= REF_ROT(a, 19); a += c;                                                                  \
        c -= b; c ^= REF_ROT(b, 4); b += a;                                                                   \
    }
// Used once, after the last block. The hash is taken from c, which is why c is changed again in
// the last step.
#define REF_FINAL(a, b, c)                                                                                    \
    {                                                                                                         \
        c ^= b; c -= REF_ROT(b, 14);                                                                          \
        a ^= c; a -= REF_ROT(c, 11);                                                                          \
        b ^= a; b -= REF_ROT(a, 25);                                                                          \
        c ^= b; c -= REF_ROT(b, 16);                                                                          \
        a ^= c; a -= REF_ROT(c, 4);                                                                           \
        b ^= a; b -= REF_ROT(a, 14);                                                                          \
        c ^= b; c -= REF_ROT(b, 24);                                                                          \
    }

// length counts bytes, not words, and Words must cover all of them. The length also enters the
// starting value, so keys that differ only in trailing zero bytes start from different states.
uint32_t ReferenceHashLittle16(const std::vector<uint16_t>& Words, size_t length, uint32_t initval)
{
    uint32_t a, b, c;
    a = b = c = 0xdeadbeef + uint32_t(length) + initval;
    const uint16_t* k = Words.data();
    // A full last block of 12 bytes is left to the switch. A key of 24 bytes is therefore mixed
    // once, and the remaining 12 bytes go through the final step.
    while (length > 12) {
        a += k[0] + (uint32_t(k[1]) << 16);
        b += k[2] + (uint32_t(k[3]) << 16);
        c += k[4] + (uint32_t(k[5]) << 16);
        REF_MIX(a, b, c);
        length -= 12;
        k += 6;
    }
    // The tail may have an odd number of bytes, and its last byte is read through this view so
    // that the byte after it never enters the hash.
    const uint8_t* k8 = reinterpret_cast<const uint8_t*>(k);
    switch (length) {
    case 12: c += k[4] + (uint32_t(k[5]) << 16); b += k[2] + (uint32_t(k[3]) << 16); a += k[0] + (uint32_t(k[1]) << 16); break;
    // Odd tails add their last byte and fall through to the even case. With 11 bytes, byte 10 goes
    // into the upper half of c, then k[4] fills the lower half and b and a take whole words.
    case 11: c += uint32_t(k8[10]) << 16; [[fallthrough]];
    case 10: c += k[4]; b += k[2] + (uint32_t(k[3]) << 16); a += k[0] + (uint32_t(k[1]) << 16); break;
    case 9: c += k8[8]; [[fallthrough]];
    case 8: b += k[2] + (uint32_t(k[3]) << 16); a += k[0] + (uint32_t(k[1]) << 16); break;
    case 7: b += uint32_t(k8[6]) << 16; [[fallthrough]];
    case 6: b += k[2]; a += k[0] + (uint32_t(k[1]) << 16); break;
    case 5: b += k8[4]; [[fallthrough]];
    case 4: a += k[0] + (uint32_t(k[1]) << 16); break;
    case 3: a += uint32_t(k8[2]) << 16; [[fallthrough]];
    case 2: a += k[0]; break;
    case 1: a += k8[0]; break;
    // Reached only for an empty key, since the loop leaves at least one byte. The starting value
    // is returned without the final step.
    case 0: return c;
    }
    REF_FINAL(a, b, c);
    return c;
}
// clang-format on

// The bytes of a byte string laid into 16-bit words (little-endian host), padded.
uint32_t ReferenceOfBytes(const char* s, size_t n, uint32_t initval)
{
    // An odd length is rounded up and one spare word added, so 5 bytes get 4 words and an empty
    // key still has valid storage.
    std::vector<uint16_t> words((n + 1) / 2 + 1, 0);
    std::memcpy(words.data(), s, n);
    return ReferenceHashLittle16(words, n, initval);
}

uint32_t ReferenceOfText(const QString& Text)
{
    std::vector<uint16_t> words(size_t(Text.size()) + 1, 0);
    // Each UTF-16 unit becomes one word, so the byte length passed on is twice the number of
    // units.
    for (qsizetype i = 0; i < Text.size(); ++i)
        words[size_t(i)] = Text[i].unicode();
    return ReferenceHashLittle16(words, size_t(Text.size()) * 2, 0);
}

TEST(StrUtils, HashLittleMatchesThePublishedVectors)
{
    const char* four = "Four score and seven years ago";
    struct Case
    {
        const char* Key;
        size_t Length;
        uint32_t Init;
        uint32_t Hash;
    };
    // With an empty key the hash is just the starting value: 0xdeadbeef added to itself wraps in
    // 32 bits to 0xbd5b7dde. The 30-byte key is mixed twice, leaving a tail of 6 bytes.
    const Case cases[] = {
        {"", 0, 0, 0xdeadbeefu},
        {"", 0, 0xdeadbeefu, 0xbd5b7ddeu},
        {four, 30, 0, 0x17770551u},
        {four, 30, 1, 0xcd628161u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HashLittle(c.Key, c.Length, c.Init), c.Hash) << c.Key << " / " << c.Init;
        // The reference above must pass the same vectors before it may judge HashStr.
        EXPECT_EQ(ReferenceOfBytes(c.Key, c.Length, c.Init), c.Hash) << c.Key << " / " << c.Init;
    }
    // Every length from 0 to 40 and an odd start address: both readings agree.
    const char* text = "The quick brown fox jumps over the lazy dog, twice.";
    // These lengths reach every tail from 0 to 12 bytes and up to three mixing rounds: 40 shrinks
    // to 28, 16 and then 4.
    for (size_t n = 0; n <= 40; ++n) {
        EXPECT_EQ(HashLittle(text, n, 7), ReferenceOfBytes(text, n, 7)) << n;
        EXPECT_EQ(HashLittle(text + 1, n, 0), ReferenceOfBytes(text + 1, n, 0)) << n;
    }
}

TEST(StrUtils, HashStrIsHashLittleOverTheUtf16Bytes)
{
    // Null and empty strings must hash alike, to the starting value for length 0.
    EXPECT_EQ(HashStr(QString()), 0xDEADBEEFu);
    EXPECT_EQ(HashStr(QStringLiteral("")), 0xDEADBEEFu);
    const QString texts[] = {
        QStringLiteral("A"),
        QStringLiteral("ABC"),
        QStringLiteral("EDDF"),
        QStringLiteral("abcdef"),                    // 12 bytes: one block, no mixing
        QStringLiteral("Frankfurt/Ma"),              // 24 bytes
        QStringLiteral("Twenty-five characters!!!"), // 25 characters, 50 bytes
        QStringLiteral("Z\u00FCrich \u20AC \u65E5\u672C"),
        QString::fromUtf16(u"\U0001F6E9 plane"), // a surrogate pair
    };
    // Guards the length that the table promises for this entry. Its 50 bytes pass through four
    // mixing rounds and leave a tail of 2 bytes.
    ASSERT_EQ(texts[5].size(), 25);
    for (const QString& t : texts) {
        EXPECT_EQ(HashStr(t), ReferenceOfText(t)) << t.toStdString();
        // The length is in UTF-16 units, so it is doubled to bytes; a surrogate pair counts as two
        // units.
        EXPECT_EQ(HashStr(t), HashLittle(t.utf16(), size_t(t.size()) * 2, 0)) << t.toStdString();
    }
    // Case matters, and so does every byte of a code unit.
    EXPECT_NE(HashStr(u"abc"), HashStr(u"ABC"));
    // Both characters have the low byte 0x41, so only the high byte can tell them apart.
    EXPECT_NE(HashStr(u"\u0141"), HashStr(u"\u0041"));
}

} // namespace
