/*
 * Checks the Windows-1252 conversion in three ways: a round trip over the 256 byte values, a
 * comparison with the system's iconv, and a table of texts that fit the code page or do not. The
 * iconv helper packs its outcome into one int, so the comparing test can skip itself when there is
 * no converter and handle undefined bytes apart.
 */
#include "foundation/UAnsiCodePage.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

// The system's iconv as a second opinion on the code page: the UTF-16 unit
// of one byte, or -1 when iconv finds the byte undefined.
int IconvDecode(unsigned char Byte)
{
    // Naming the byte order keeps iconv from writing a byte-order mark, which would take up output
    // space.
    iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1252");
    if (cd == iconv_t(-1))
        return -2;
    char in[1] = {char(Byte)};
    unsigned char out[4] = {};
    char* inp = in;
    char* outp = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    // One defined byte becomes one UTF-16 unit, so exactly two of the four output bytes must be
    // left.
    if (r == size_t(-1) || outLeft != 2)
        return -1;
    // Byte 0x80 comes out as AC 20, which joins to 0x20AC, the euro sign.
    return out[0] | (out[1] << 8);
}

TEST(AnsiCodePage, AllBytesRoundTrip)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    const QString text = AnsiToString(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_TRUE(IsAnsiText(text));
    EXPECT_EQ(StringToAnsi(text), all);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(UnicodeToAnsi(text[i].unicode()), i) << "byte " << i;
}

TEST(AnsiCodePage, AgreesWithTheSystemConverter)
{
    if (IconvDecode('A') == -2)
        GTEST_SKIP() << "iconv has no WINDOWS-1252 converter";
    const unsigned char undefined[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (int i = 0; i < 256; ++i) {
        const int expected = IconvDecode(static_cast<unsigned char>(i));
        if (expected < 0) {
            // Bytes the code page leaves undefined map to the control
            // character of the same number.
            EXPECT_NE(std::find(std::begin(undefined), std::end(undefined), i), std::end(undefined)) << i;
            EXPECT_EQ(AnsiToUnicode(static_cast<unsigned char>(i)), char16_t(i));
        } else {
            EXPECT_EQ(AnsiToUnicode(static_cast<unsigned char>(i)), char16_t(expected)) << "byte " << i;
        }
    }
}

TEST(AnsiCodePage, TextsThatFitAndTextsThatDoNot)
{
    struct Case
    {
        const char16_t* Text;
        bool Fits;
        const char* Bytes;
    };
    // Some literals are split because a hex escape takes in every hex digit after it: "\x805"
    // would be one escape, not 0x80 and a 5.
    const Case cases[] = {
        {u"", true, ""},
        {u"EDDF Frankfurt/Main", true, "EDDF Frankfurt/Main"},
        {u"Z\u00FCrich \u20AC5 \u2013 \u0160ibenik\u2122", true,
         "Z\xFCrich \x80"
         "5 \x96 \x8Aibenik\x99"},
        {u"\u0178\u00FF\u00A0\u017E", true, "\x9F\xFF\xA0\x9E"},
        {u"\u0141\u00F3d\u017A", false,
         "?\xF3"
         "d?"},                           // Polish l-stroke and z-acute
        {u"\u03A9", false, "?"},          // Greek
        {u"a\U0001F600b", false, "a??b"}, // a surrogate pair is two units
        {u"\u2019quote\u201D", true, "\x92quote\x94"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.Text);
        EXPECT_EQ(IsAnsiText(text), c.Fits) << text.toStdString();
        EXPECT_EQ(StringToAnsi(text), QByteArray(c.Bytes)) << text.toStdString();
        // A replaced character is lost, so only fitting texts can come back.
        if (c.Fits) {
            EXPECT_EQ(AnsiToString(StringToAnsi(text)), text);
        }
    }
    EXPECT_EQ(StringToAnsi(QStringLiteral("\u03A9x"), '#'), QByteArray("#x"));
    EXPECT_EQ(UnicodeToAnsi(0x0100), -1);
    EXPECT_EQ(UnicodeToAnsi(0xFFFD), -1);
}

} // namespace
