#include "foundation/CorXMLTokenizer2.h"

#include <QStringList>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// Runs the scanner over AInput and describes every token as Kind:text, the
// junk ones too (with Next) or only the others (with NextNonJunk).
struct TScan
{
    QByteArray Input;
    TXMLTokenizer Tokenizer;
    QStringList Tokens;

    explicit TScan(const QByteArray& AInput, bool AWithJunk = false) : Input(AInput)
    {
        Tokenizer.SetSource(Input.constData(), int(Input.size()));
        for (int guard = 0; guard < 10000; ++guard) {
            if (AWithJunk)
                Tokenizer.Next();
            else
                Tokenizer.NextNonJunk();
            Tokens << Tokenizer.TokenName() + u':' + Tokenizer.GetToken();
            if (Tokenizer.TokenID() == tkEOF)
                break;
        }
    }
    QString Joined() const { return Tokens.join(u' '); }
};

TEST(XMLTokenizer, CountsLines)
{
    struct Case {
        const char* Input;
        qint64 Lines; // the line counter at the first EOF
    };
    const Case cases[] = {
        {"<a/>\r\n", 2},
        {"<a/>", 2}, // no line end at the end: the EOF counts one
        {"<a/>\r\n<b/>\n<c/>\r<d/>\r\n", 5},
        {"<a\r\nb='1'\nc='2'\rd='3'/>\r\n", 5},
        {"<a b='x\r\ny'/>\r\n", 3}, // CR LF inside a value: one line
        {"<a b='x\ny\rz'/>\r\n", 4},
        {"<a>\r\n  text\r\n  more\n</a>\r\n", 5},
        {"<!-- one\r\ntwo\nthree -->\r\n<a/>\r\n", 5},
        {"", 1},
    };
    for (const Case& c : cases) {
        TScan scan(c.Input);
        EXPECT_EQ(scan.Tokenizer.LineCount(), c.Lines) << c.Input;
    }
    TScan first("<a/>\r\n");
    EXPECT_EQ(first.Tokenizer.CurrentToken().LineNo, 2);
}

TEST(XMLTokenizer, EveryEOFWithoutALineEndCountsALine)
{
    QByteArray input("<a/>");
    TXMLTokenizer t;
    t.SetSource(input.constData(), int(input.size()));
    while (t.TokenID() != tkEOF)
        t.NextNonJunk();
    EXPECT_EQ(t.LineCount(), 2);
    t.NextNonJunk();
    t.NextNonJunk();
    EXPECT_EQ(t.LineCount(), 4);
}

TEST(XMLTokenizer, TokensInsideATag)
{
    struct Case {
        const char* Input;
        const char* Tokens;
    };
    const Case cases[] = {
        {"<a:b-c.d x='1'>", "Less:< Identifier:a:b-c.d Identifier:x Equal:= String:1 Greater:> EOF:"},
        {"<a v='say \"hi\"' w=\"it's\"/>",
         "Less:< Identifier:a Identifier:v Equal:= String:say \"hi\" Identifier:w Equal:= String:it's Slash:/ "
         "Greater:> EOF:"},
        // A number takes the byte after it along.
        {"<n 1E+5x y>", "Less:< Identifier:n Number:1E+5 Identifier:y Greater:> EOF:"},
        {"<n 12.5.. 3e-2 7>", "Less:< Identifier:n Number:12.5 NULL:. Number:3e-2 Number:7 EOF:"},
        {"<?xml version=\"1.0\"?>", "Less:< QUESTION:? Identifier:xml Identifier:version Equal:= String:1.0 QUESTION:? Greater:> EOF:"},
        {"<a b : c>", "Less:< Identifier:a Identifier:b Colon:: Identifier:c Greater:> EOF:"},
        {"<a & ; [ \xe9>", "Less:< Identifier:a NULL:& NULL:; NULL:[ NULL:\u00e9 Greater:> EOF:"},
        // A value open at the end runs to the end.
        {"<a b='never closed", "Less:< Identifier:a Identifier:b Equal:= String:never closed EOF:"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TScan(c.Input).Joined().toStdString(), c.Tokens) << c.Input;
}

// A String token tells whether it holds an "&", wherever it stands; the
// value's text is the same either way.
TEST(XMLTokenizer, StringsTellAnAmpersand)
{
    struct Case {
        const char* Input;
        const char* Value;
        bool Ampersand;
    };
    const Case cases[] = {
        {"<a v='plain'", "plain", false},
        {"<a v='&amp;'", "&amp;", true},
        {"<a v=\"x &lt; y\"", "x &lt; y", true},
        {"<a v='line\r\nthen &'", "line\r\nthen &", true},
        {"<a v='open &", "open &", true},
        {"<a v=''", "", false},
    };
    for (const Case& c : cases) {
        const QByteArray input(c.Input);
        TXMLTokenizer tokenizer;
        tokenizer.SetSource(input.constData(), int(input.size()));
        do
            tokenizer.NextNonJunk();
        while (tokenizer.TokenID() != tkString && tokenizer.TokenID() != tkEOF);
        ASSERT_EQ(tokenizer.TokenID(), tkString) << c.Input;
        EXPECT_EQ(tokenizer.GetToken(), QString::fromLatin1(c.Value)) << c.Input;
        EXPECT_EQ(tokenizer.StringHasAmpersand(), c.Ampersand) << c.Input;
    }
    // The flag belongs to the last String token only.
    const QByteArray two("<a v='&' w='no'/>");
    TXMLTokenizer tokenizer;
    tokenizer.SetSource(two.constData(), int(two.size()));
    int strings = 0;
    while (strings < 2 && tokenizer.TokenID() != tkEOF) {
        tokenizer.NextNonJunk();
        strings += tokenizer.TokenID() == tkString ? 1 : 0;
    }
    EXPECT_EQ(tokenizer.GetToken(), QStringLiteral("no"));
    EXPECT_FALSE(tokenizer.StringHasAmpersand());
}

TEST(XMLTokenizer, TextLinesKeepTheirIndentation)
{
    EXPECT_EQ(TScan("<a>\r\n  one\r\n    two</a>").Joined(),
              QStringLiteral("Less:< Identifier:a Greater:> Text:  one Text:    two Less:< Slash:/ Identifier:a Greater:> EOF:"));
    EXPECT_EQ(TScan("<a>x\n  y\n</a>").Joined(),
              QStringLiteral("Less:< Identifier:a Greater:> Text:x Text:  y Less:< Slash:/ Identifier:a Greater:> EOF:"));
    // The line ends themselves, seen with Next.
    EXPECT_EQ(TScan("<a>x\r\ny\rz</a>", true).Joined(),
              QStringLiteral("Less:< Identifier:a Greater:> Text:x EOL:\r\n Text:y EOL:\r Text:z Less:< Slash:/ "
                             "Identifier:a Greater:> EOF:"));
}

TEST(XMLTokenizer, StartAndEndOfTheInput)
{
    // A byte-order mark and anything before the first "<" belong to no token;
    // a text still open at the end is dropped.
    EXPECT_EQ(TScan("\xEF\xBB\xBF<r/>tail").Joined(), QStringLiteral("Less:< Identifier:r Slash:/ Greater:> EOF:"));
    EXPECT_EQ(TScan("junk<r/>").Joined(), QStringLiteral("Less:< Identifier:r Slash:/ Greater:> EOF:"));
    // A NUL byte ends the input.
    EXPECT_EQ(TScan(QByteArray("<r/>\0<x/>", 9)).Joined(), QStringLiteral("Less:< Identifier:r Slash:/ Greater:> EOF:"));
    EXPECT_EQ(TScan("").Joined(), QStringLiteral("EOF:"));
}

TEST(XMLTokenizer, CommentsNeverReachTheParser)
{
    EXPECT_EQ(TScan("<!-- a\r\n b -->\r\n<r>x<!-- c -->y</r>").Joined(),
              QStringLiteral("Less:< Identifier:r Greater:> Text:x Text:y Less:< Slash:/ Identifier:r Greater:> EOF:"));
    // "--->" ends no comment: it runs on to the next "-->".
    EXPECT_EQ(TScan("<r><!-- a ---> <b/> --></r>").Joined(),
              QStringLiteral("Less:< Identifier:r Greater:> Less:< Slash:/ Identifier:r Greater:> EOF:"));
    EXPECT_EQ(TScan("<!----><r/>").Joined(), QStringLiteral("Less:< Identifier:r Slash:/ Greater:> EOF:"));
    // An unclosed comment swallows the rest.
    EXPECT_EQ(TScan("<r><!-- open <b/>").Joined(), QStringLiteral("Less:< Identifier:r Greater:> EOF:"));
    // Seen with Next, the comment's text is a token of its own.
    EXPECT_EQ(TScan("<r><!--hi--></r>", true).Joined(),
              QStringLiteral("Less:< Identifier:r Greater:> Comment:hi Less:< Slash:/ Identifier:r Greater:> EOF:"));
}

TEST(XMLTokenizer, MarkupDeclarationsBecomeText)
{
    EXPECT_EQ(TScan("<!DOCTYPE r>\r\n<r/>").Joined(),
              QStringLiteral("Text:<!DOCTYPE r> Less:< Identifier:r Slash:/ Greater:> EOF:"));
    EXPECT_EQ(TScan("<r><![CDATA[x]]></r>").Joined(),
              QStringLiteral("Less:< Identifier:r Greater:> Text:<![CDATA[x]]> Less:< Slash:/ Identifier:r Greater:> EOF:"));
}

TEST(XMLTokenizer, TokenTextIsWindows1252)
{
    TScan scan("<a v='\x80\xe9\x81'/>");
    EXPECT_EQ(scan.Tokens[4], QStringLiteral("String:") + QChar(0x20AC) + QChar(0xE9) + QChar(0x81));
}

TEST(XMLTokenizer, CountersAndNames)
{
    QByteArray input("<a b='1'>\r\n<!-- c -->\r\n</a>\r\n");
    TXMLTokenizer t;
    t.SetSource(input.constData(), int(input.size()));
    EXPECT_EQ(t.GetNonJunkCount(), 0);
    EXPECT_FALSE(t.AtEnd());
    int tokens = 0;
    do {
        t.NextNonJunk();
        ++tokens;
    } while (t.TokenID() != tkEOF);
    EXPECT_EQ(tokens, 11);
    EXPECT_TRUE(t.AtEnd());
    EXPECT_GT(t.GetTokenCount(), 11); // junk tokens count too
    EXPECT_EQ(t.GetNonJunkCount(), 8); // ">" counts no non-junk token
    EXPECT_EQ(t.TokenName(), QStringLiteral("EOF"));
    EXPECT_EQ(t.TokenNo(), int(t.GetTokenCount()));
}

// NextInTag reads what NextNonJunk reads, name="value" in one call: the same
// tokens, places, counters and lines, across blanks and line ends, and the
// forms it leaves to NextNonJunk.
TEST(XMLTokenizer, NextInTagReadsAsNextNonJunk)
{
    const char* const inputs[] = {
        "<a b=\"1\" c='2'>",
        "<a\r\n\tb=\"x\r\ny\"\n c='&amp;'\r d=\"\"/>\r\n",
        "<a b = \"1\" c=d e='3' f=>", // blanks around "=", a bare value, none
        "<a b:c.d-e_f=\"1\" 1x=\"2\" g ?>",
        "<a bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb='long' c=",
        "<a b='open",
        "<a b",
        "<a \xe9=\"1\" b\xe9=\"2\" c=\"\xe9\">",
        "<?xml version=\"1.0\" encoding='x'?>\r\n<r a='1'>text &amp;</r>",
        "<a b='1'c=\"2\"\td='x\"y'>",
    };
    int taken = 0;
    for (const char* input : inputs) {
        const QByteArray bytes(input);
        TXMLTokenizer plain;
        TXMLTokenizer quick;
        plain.SetSource(bytes.constData(), int(bytes.size()));
        quick.SetSource(bytes.constData(), int(bytes.size()));
        for (int guard = 0; guard < 100 && plain.TokenID() != tkEOF; ++guard) {
            int namePos = 0;
            int nameLength = 0;
            if (quick.State() == tokInsideTag)
                quick.NextInTag(namePos, nameLength);
            else
                quick.NextNonJunk();
            plain.NextNonJunk();
            if (nameLength > 0) {
                ++taken;
                // The name and "=" one by one.
                EXPECT_EQ(plain.TokenID(), tkIdentifier) << input;
                EXPECT_EQ(plain.TokenPosition(), namePos) << input;
                EXPECT_EQ(plain.TokenLen(), nameLength) << input;
                plain.NextNonJunk();
                EXPECT_EQ(plain.TokenID(), tkEqual) << input;
                plain.NextNonJunk();
            }
            ASSERT_EQ(quick.TokenID(), plain.TokenID()) << input << " token " << guard;
            EXPECT_EQ(quick.TokenPosition(), plain.TokenPosition()) << input;
            EXPECT_EQ(quick.TokenLen(), plain.TokenLen()) << input;
            EXPECT_EQ(quick.CurrentToken().LineNo, plain.CurrentToken().LineNo) << input;
            EXPECT_EQ(quick.LineCount(), plain.LineCount()) << input;
            EXPECT_EQ(quick.GetTokenCount(), plain.GetTokenCount()) << input;
            EXPECT_EQ(quick.GetNonJunkCount(), plain.GetNonJunkCount()) << input;
            EXPECT_EQ(quick.LOCCount(), plain.LOCCount()) << input;
            EXPECT_EQ(quick.StringHasAmpersand(), plain.StringHasAmpersand()) << input;
            EXPECT_EQ(quick.State(), plain.State()) << input;
        }
    }
    EXPECT_EQ(taken, 16);
}

// Names and texts are searched sixteen bytes at a time: a name's end and an
// "&" in a text are found at every place around those steps, and at the end
// of the input.
TEST(XMLTokenizer, NamesAndTextsAtEveryLength)
{
    const QByteArray pattern = QByteArray("x-._:0Z9").repeated(6);
    for (int n = 1; n <= 40; ++n) {
        const QByteArray name = pattern.left(n);
        for (const char* after : {">", " ", "/", "\xe9", "=", "\t", ""}) {
            const QByteArray input = "<" + name + after;
            const TScan scan(input);
            EXPECT_EQ(scan.Tokens.value(1), QStringLiteral("Identifier:") + QString::fromLatin1(name)) << input.constData();
        }
        for (int amp = -1; amp < n; ++amp) {
            QByteArray text(n, 'a');
            if (amp >= 0)
                text[amp] = '&';
            const QByteArray input = "<r>" + text + "</r>";
            TXMLTokenizer t;
            t.SetSource(input.constData(), int(input.size()));
            do
                t.NextNonJunk();
            while (t.TokenID() != tkText && t.TokenID() != tkEOF);
            ASSERT_EQ(t.TokenID(), tkText) << input.constData();
            EXPECT_EQ(t.TokenLen(), n) << input.constData();
            EXPECT_EQ(t.TextHasAmpersand(), amp >= 0) << input.constData();
            // The flag belongs to the last Text token only.
            t.NextNonJunk();
            EXPECT_FALSE(t.TextHasAmpersand()) << input.constData();
        }
    }
}

TEST(XMLTokenizer, ShortBytesCompareEveryPlace)
{
    const char a[] = "abcdefghijklmnopqrstuvwxyz";
    for (std::size_t n = 0; n <= 24; ++n) {
        char b[sizeof(a)];
        std::memcpy(b, a, sizeof(a));
        EXPECT_TRUE(SameShortBytes(a, b, n)) << n;
        for (std::size_t i = 0; i < n; ++i) {
            b[i] ^= 0x20;
            EXPECT_FALSE(SameShortBytes(a, b, n)) << n << " at " << i;
            b[i] ^= 0x20;
        }
        // Bytes past the length do not count.
        b[n] = '!';
        EXPECT_TRUE(SameShortBytes(a, b, n)) << n;
    }
}

} // namespace
