/*
 * Checks the free functions that test XML names, escape and unescape text, and turn strings into
 * code page bytes with character references. The tests compare short inputs with their exact
 * results, in tables or one by one, and carry no state from one test to the next. Inputs that are
 * awkward in a string literal, such as a lone surrogate or an embedded zero, are built from UTF-16
 * units by one shared helper.
 */
#include "foundation/CorXMLUtils.h"

#include <gtest/gtest.h>

namespace {

// Each number becomes one QChar with no checking or pairing, so a string may hold a zero or half
// of a surrogate pair, and a full pair such as 0xD83D, 0xDE00 has size 2.
QString Units(std::initializer_list<char16_t> AUnits)
{
    QString s;
    for (char16_t u : AUnits)
        s += QChar(u);
    return s;
}

TEST(XMLNames, ValidAndInvalid)
{
    struct Case {
        const char16_t* Name;
        bool Valid;
    };
    const Case cases[] = {
        {u"Option", true},  {u"_x", true},      {u"a.b-c", true},    {u"ns:tag", true},
        {u"A9_", true},     {u"", false},       {u"1abc", false},    {u"a:b:c", false},
        {u"-a", false},     {u".a", false},     {u":a", false},   {u"a b", false},
        {u"caf\u00e9", false}, {u"\u00c4x", false}, {u"a\tb", false}, {u"a/b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidXMLName(QStringView(c.Name)), c.Valid) << QString::fromUtf16(c.Name).toStdString();
}

TEST(XMLEscape, AttributeAndTextForms)
{
    const QString value = QStringLiteral("say \"a&b\"\r\n<tag> it's");
    EXPECT_EQ(EscapeXML(value, true), QStringLiteral("say &quot;a&amp;b&quot;&#13;&#10;&lt;tag&gt; it's"));
    // The flag changes the double quote alone here: it stays as it is in text but is escaped for
    // an attribute. Line ends become references in both forms, so they survive a parser that
    // splits text at raw breaks.
    EXPECT_EQ(EscapeXML(value, false), QStringLiteral("say \"a&amp;b\"&#13;&#10;&lt;tag&gt; it's"));
    // Every control character becomes a reference; 127 and above are copied.
    EXPECT_EQ(EscapeXML(Units({0, 9, 31, 32, 127, 0xE9, 0x3A9}), false),
              QStringLiteral("&#0;&#9;&#31; ") + Units({127, 0xE9, 0x3A9}));
    const QString plain = QStringLiteral("nothing to do");
    EXPECT_EQ(EscapeXML(plain, true), plain);
    EXPECT_EQ(EscapeXML(u"", true), QString());
}

TEST(XMLUnescape, ResolvesOneLevel)
{
    struct Case {
        const char16_t* In;
        QString Out;
    };
    // An ampersand that comes out of a reference does not start another: "&amp;lt;" gives "&lt;",
    // not "<". The numeric limit is 1114111, or 0x10FFFF, which yields the pair 0xDBFF, 0xDFFF;
    // one more and the reference stays as text.
    const Case cases[] = {
        {u"&amp;lt;", QStringLiteral("&lt;")},
        {u"&lt;&gt;&quot;&apos;&amp;", QStringLiteral("<>\"'&")},
        {u"&#65;&#x41;&#X41;", QStringLiteral("AAA")},
        {u"&#x1F600;", Units({0xD83D, 0xDE00})},
        {u"&#1114111;", Units({0xDBFF, 0xDFFF})},
        {u"x&#0;y", Units({'x', 0, 'y'})},
        {u"&#xD800;", Units({0xD800})},
        // stay as written
        {u"&#x;", QStringLiteral("&#x;")},
        {u"&#;", QStringLiteral("&#;")},
        {u"&AMP;", QStringLiteral("&AMP;")},
        {u"&nbsp;", QStringLiteral("&nbsp;")},
        {u"&#1114112;", QStringLiteral("&#1114112;")},
        {u"&#x110000;", QStringLiteral("&#x110000;")},
        {u"&#12a;", QStringLiteral("&#12a;")},
        {u"&#xG1;", QStringLiteral("&#xG1;")},
        {u"a & b", QStringLiteral("a & b")},
        {u"&", QStringLiteral("&")},
        {u"&&amp;", QStringLiteral("&&")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnescapeXML(QString::fromUtf16(c.In)), c.Out) << QString::fromUtf16(c.In).toStdString();
}

TEST(XMLUnescape, SemicolonWindowIs33Characters)
{
    // The reference name may be 32 characters long; the ";" then stands 33
    // places after the "&".
    const QString name32 = QStringLiteral("#") + QString(31, u'0');
    EXPECT_EQ(UnescapeXML(u'&' + name32 + QStringLiteral(";x")), QString(QChar(0)) + u'x');
    const QString name33 = QStringLiteral("#") + QString(32, u'0');
    EXPECT_EQ(UnescapeXML(u'&' + name33 + u';'), u'&' + name33 + u';');
}

TEST(XMLUnescape, TextWithoutAmpersandIsShared)
{
    const QString text = QStringLiteral("no references here, just text");
    const QString result = UnescapeXML(text);
    // Equal data pointers show that the input's own buffer was handed back; comparing the texts
    // would also pass for a copy.
    EXPECT_EQ(result.constData(), text.constData());
}

TEST(XMLUnescape, DecodeEntityReportsNext)
{
    QString replacement;
    qsizetype next = -1;
    ASSERT_TRUE(DecodeEntity(u"ab&#x1F600;cd", 2, replacement, next));
    EXPECT_EQ(replacement, Units({0xD83D, 0xDE00}));
    // The reference starts at 2 and is 9 characters long with its semicolon, so reading goes on at
    // 11, the "c".
    EXPECT_EQ(next, 11);
    next = -1;
    EXPECT_FALSE(DecodeEntity(u"&bogus;", 0, replacement, next));
}

TEST(XMLAnsi, BytesAndReferences)
{
    // Latin-1 range and the Euro sign are single Windows-1252 bytes.
    EXPECT_EQ(ToAnsiWithCharRefs(Units({'A', 0xE9, 0xFF, 0x20AC})), QByteArray("A\xE9\xFF\x80"));
    // Greek and Cyrillic letters become references.
    EXPECT_EQ(ToAnsiWithCharRefs(Units({0x3B1, 'x', 0x416})), QByteArray("&#945;x&#1046;"));
    // A character beyond 16 bits is one reference with its code point; a lone
    // surrogate is a reference of its own unit.
    EXPECT_EQ(ToAnsiWithCharRefs(Units({0xD83D, 0xDE00})), QByteArray("&#128512;"));
    // The "a" between the halves keeps them from pairing, so 0xD83D gives 55357 and 0xDE00 gives
    // 56832.
    EXPECT_EQ(ToAnsiWithCharRefs(Units({0xD83D, 'a', 0xDE00})), QByteArray("&#55357;a&#56832;"));
    // C1 controls the code page leaves undefined map to their own bytes,
    // the others become references.
    EXPECT_EQ(ToAnsiWithCharRefs(Units({0x81, 0x80})), QByteArray("\x81&#128;"));
    EXPECT_TRUE(FitsAnsiCodePage(Units({'a', 0xE9, 0x20AC, 0x81})));
    EXPECT_FALSE(FitsAnsiCodePage(Units({'a', 0x3B1})));
    EXPECT_FALSE(FitsAnsiCodePage(Units({0xD83D, 0xDE00})));
    EXPECT_TRUE(FitsAnsiCodePage(u""));
}

} // namespace
