/*
 * Checks the metadata record, its XML writer and tolerant reader, and the reading of such XML out
 * of a zip archive. The document tests fill a TDataMetadata or wrap a hand-written body with Doc,
 * pass it through MetadataToXML or ParseMetadataXML, and compare the record that results. The
 * archive tests hold a zip in memory and read it through a QBuffer. Malformed XML costs only the
 * elements concerned, while a broken archive throws EMapZip. The tests share no state, so their
 * order does not matter.
 */
#include "mapdata/UDataArchive.h"
#include "mapdata/UMapZip.h"

#include <QBuffer>
#include "common/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// ABody goes in as written, without escaping, so a test can pass broken markup. The map prefix is
// bound to "urn:x", not to the URN the writer uses; map elements read from such a document
// therefore show that the reader does not insist on the writer's URN.
QByteArray Doc(const char* ABody)
{
    // The QByteArray must come first: the + that follows then appends ABody, whereas two plain
    // char pointers cannot be added.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:map=\"urn:x\">\n")
           + ABody + "\n</metadata>\n";
}

TEST(MetadataDocument, WritesTheFixedFormWithMapNamespaceOnlyWhenNeeded)
{
    TDataMetadata metadata;
    // Rights go in before the titles but are expected after them: the writer follows its own
    // element order, and only the values of one element keep the order in which they were added.
    metadata.Add(dcRights, QStringLiteral("Public domain"));
    metadata.Add(dcTitle, QStringLiteral("Coast"));
    metadata.Add(dcTitle, QStringLiteral("AT&T <north> \"q\""));
    EXPECT_EQ(MetadataToXML(metadata),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
                         "  <dc:title>Coast</dc:title>\n"
                         "  <dc:title>AT&amp;T &lt;north&gt; \"q\"</dc:title>\n"
                         "  <dc:rights>Public domain</dc:rights>\n"
                         "</metadata>\n"));

    // The first map value is what brings the second namespace into the root element; the exact
    // text compared above has none.
    metadata.AddMap(QStringLiteral("line-color"), QStringLiteral("#FF0000"));
    const QByteArray xml = MetadataToXML(metadata);
    EXPECT_TRUE(xml.contains("<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                             "xmlns:map=\"urn:corvane:halvex:map:1\">\n"));
    EXPECT_TRUE(xml.endsWith("  <map:line-color>#FF0000</map:line-color>\n</metadata>\n"));
}

TEST(MetadataDocument, RoundTripsValuesWithMarkupLineBreaksAndUnicode)
{
    TDataMetadata metadata;
    metadata.Add(dcTitle, QStringLiteral("AT&T <north>"));
    // Holds both a CR LF and a bare LF. The writer turns both into LF, so the value read back
    // differs from the one stored here by the missing CR.
    metadata.Add(dcDescription, QStringLiteral("line one\r\nline two\nthree"));
    // The second character lies outside the 16-bit range and takes two QChars, so this also covers
    // surrogate pairs on the way to UTF-8 and back.
    metadata.Add(dcCreator, QString::fromUtf8("Z\xC3\xBCrich \xF0\x9F\x98\x80"));
    // "layer" is added twice with another name between. Map is a list in order of adding, not a
    // table by name, so both values must return at positions 0 and 2.
    metadata.AddMap(QStringLiteral("layer"), QStringLiteral("roads"));
    metadata.AddMap(QStringLiteral("label.size"), QStringLiteral("12"));
    metadata.AddMap(QStringLiteral("layer"), QStringLiteral("towns"));

    const QByteArray xml = MetadataToXML(metadata);
    EXPECT_TRUE(xml.contains("line one\nline two\nthree")) << xml.constData();
    EXPECT_FALSE(xml.contains('\r'));

    const TDataMetadata back = ParseMetadataXML(xml);
    EXPECT_EQ(back.Values[dcTitle], QStringList{QStringLiteral("AT&T <north>")});
    EXPECT_EQ(back.First(dcDescription), QStringLiteral("line one\nline two\nthree"));
    EXPECT_EQ(back.First(dcCreator), metadata.First(dcCreator));
    ASSERT_EQ(back.Map.size(), 3);
    EXPECT_EQ(back.Map[0].Name, QStringLiteral("layer"));
    EXPECT_EQ(back.Map[0].Value, QStringLiteral("roads"));
    EXPECT_EQ(back.Map[1].Name, QStringLiteral("label.size"));
    EXPECT_EQ(back.Map[2].Value, QStringLiteral("towns"));
}

TEST(MetadataDocument, ReaderSkipsCommentsForeignAndMalformedElements)
{
    // Starts with a UTF-8 byte order mark, which must not hide the root. Titles with an attribute
    // count and are trimmed; the one with a capital, the self-closed one, the longer name and the
    // foreign prefix do not.
    const TDataMetadata m = ParseMetadataXML(QByteArray("\xEF\xBB\xBF")
                                             + Doc("  <!-- <dc:title>commented</dc:title> -->\n"
                                                   "  <dc:title xml:lang=\"en\">  With attribute  </dc:title>\n"
                                                   "  <dc:Title>Capitals</dc:Title>\n"
                                                   "  <dc:title/>\n"
                                                   "  <dc:titles>Other name</dc:titles>\n"
                                                   "  <xx:title>Other prefix</xx:title>\n"
                                                   "  <dc:subject>Open</dc:subjectx>\n"
                                                   "  <dc:rights><![CDATA[a &lt; b]]> &amp; c</dc:rights >\n"
                                                   "  <map:9bad>no</map:9bad>\n"
                                                   "  <map:fill-color mode=\"x\">\n  #00FF00\n  </map:fill-color>\n"
                                                   "  <dc:title>Second</dc:title>"));
    EXPECT_EQ(m.Values[dcTitle], (QStringList{QStringLiteral("With attribute"), QStringLiteral("Second")}));
    // The subject's end tag has another name, so the element is dropped, yet the rights, map and
    // title elements after it are still read.
    EXPECT_TRUE(m.Values[dcSubject].isEmpty());
    // Inside CDATA "&lt;" is literal text and stays; outside it "&amp;" becomes "&". The blank in
    // the end tag "</dc:rights >" is accepted.
    EXPECT_EQ(m.First(dcRights), QStringLiteral("a &lt; b & c"));
    // "9bad" begins with a digit, which no XML name may, so only fill-color is left.
    ASSERT_EQ(m.Map.size(), 1);
    EXPECT_EQ(m.Map[0].Name, QStringLiteral("fill-color"));
    EXPECT_EQ(m.Map[0].Value, QStringLiteral("#00FF00"));

    // Anything at all: never fails.
    EXPECT_TRUE(ParseMetadataXML(QByteArray("\x00\xFF<dc:title>", 12)).IsEmpty());
}

TEST(MetadataDocument, UnescapesReferencesAndLeavesTheRestAsWritten)
{
    struct TCase
    {
        const char16_t* In;
        QString Out;
    };
    // Numeric references must name a real code point: D800 is a lone surrogate, 110000 is one past
    // the last code point, and the twenty-digit number fits no integer type, so all three stay as
    // written. "&amp;amp;" gives "&amp;" because the text is unescaped once, not repeatedly. An
    // unclosed CDATA section runs to the end of the text and is taken literally.
    const TCase cases[] = {
        {u"&#65;", QStringLiteral("A")},
        {u"&#x1F600;", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {u"&#X41;&#x41;", QStringLiteral("AA")},
        {u"&#xD800;", QStringLiteral("&#xD800;")},
        {u"&#;", QStringLiteral("&#;")},
        {u"&#x;", QStringLiteral("&#x;")},
        {u"&foo;", QStringLiteral("&foo;")},
        {u"&#x110000;", QStringLiteral("&#x110000;")},
        {u"&#99999999999999999999;", QStringLiteral("&#99999999999999999999;")},
        {u"&#12a;", QStringLiteral("&#12a;")},
        {u"a & b", QStringLiteral("a & b")},
        {u"fish & chips; salt", QStringLiteral("fish & chips; salt")},
        {u"&amp;&lt;&gt;&quot;&apos;", QStringLiteral("&<>\"'")},
        {u"&amp;amp;", QStringLiteral("&amp;")},
        {u"<![CDATA[&lt;]]>&lt;", QStringLiteral("&lt;<")},
        {u"<![CDATA[open &amp;", QStringLiteral("open &amp;")},
        {u"&#0;", QString(QChar(0))},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(UnescapeMetadataText(QStringView(c.In)), c.Out) << QString::fromUtf16(c.In).toStdString();
    // Only the ampersand and the angle brackets are escaped. Quotes may stand in element text, so
    // the result fits there but not inside a quoted attribute value.
    EXPECT_EQ(EscapeMetadataText(u"AT&T <north> \"q\" 'a'"), QStringLiteral("AT&amp;T &lt;north&gt; \"q\" 'a'"));
}

TEST(MetadataDocument, RecordOperations)
{
    TDataMetadata m;
    EXPECT_TRUE(m.IsEmpty());
    // Add stores even an empty string, whereas Put with an empty string, further down, removes the
    // element's values.
    m.Add(dcTitle, QString());
    EXPECT_FALSE(m.IsEmpty()); // one empty value is a value
    EXPECT_EQ(m.First(dcCreator), QString());

    m.Add(dcTitle, QStringLiteral("B"));
    // First returns the value at the front, here the empty one, and does not move on to "B".
    EXPECT_EQ(m.First(dcTitle), QString());
    // Put replaces the whole list: the empty value and "B" both give way to "C".
    m.Put(dcTitle, QStringLiteral("C"));
    EXPECT_EQ(m.Values[dcTitle], QStringList{QStringLiteral("C")});
    m.Add(dcTitle, QStringLiteral("D"));
    m.Put(dcTitle, QString());
    EXPECT_TRUE(m.Values[dcTitle].isEmpty());
    EXPECT_TRUE(m.IsEmpty());

    // Rights that begin with "public domain" need no credit, so Credit is empty even with words
    // after it. "Public" alone is not enough to match and is returned; other text comes back
    // trimmed.
    m.Put(dcRights, QStringLiteral("public domain (any source)"));
    EXPECT_EQ(m.Credit(), QString());
    m.Put(dcRights, QStringLiteral("  Data by an agency \t"));
    EXPECT_EQ(m.Credit(), QStringLiteral("Data by an agency"));
    m.Put(dcRights, QStringLiteral("Public"));
    EXPECT_EQ(m.Credit(), QStringLiteral("Public"));

    EXPECT_EQ(DcElementCaption(dcSource), QStringLiteral("Data source"));
    EXPECT_EQ(DcElementCaption(dcTitle), QStringLiteral("Title"));
    EXPECT_EQ(DcElementCaption(dcRights), QStringLiteral("Rights"));
    EXPECT_EQ(DcElementName(dcCoverage), QStringLiteral("coverage"));
}

TEST(MetadataDocument, HostileTextEndsInBoundedTime)
{
    // Many openings that never close: every attempt fails, and the match
    // limits keep each attempt bounded.
    QByteArray text = Doc("<dc:title>ok</dc:title>");
    // The 22 bytes repeated 20000 times make about 440 KB after the closing root tag. The test
    // measures no time; a reader that rescanned without limit would show as a run that does not
    // end.
    for (int i = 0; i < 20000; ++i)
        text += "<dc:title><map:a><!-- ";
    const TDataMetadata m = ParseMetadataXML(text);
    EXPECT_EQ(m.First(dcTitle), QStringLiteral("ok"));
}

TEST(MetadataDocument, LargeDocumentIsReadWhole)
{
    TDataMetadata metadata;
    for (int i = 0; i < 500; ++i)
        metadata.Add(dcSubject, QStringLiteral("subject %1 with <markup> & text").arg(i));
    for (int i = 0; i < 5000; ++i)
        metadata.AddMap(QStringLiteral("layer"), QStringLiteral("folder-%1").arg(i));
    const TDataMetadata back = ParseMetadataXML(MetadataToXML(metadata));
    EXPECT_EQ(back.Values[dcSubject], metadata.Values[dcSubject]);
    // Stops the test on a wrong count, since last() must not be called on an empty list.
    ASSERT_EQ(back.Map.size(), 5000);
    EXPECT_EQ(back.Map.last().Value, QStringLiteral("folder-4999"));
}

TEST(ArchiveMetadata, ReadsTheNamedEntryIgnoringCase)
{
    TMapZipWriter zip;
    // A first entry with another name, so the metadata has to be found by name and not by
    // position.
    zip.Add(QStringLiteral("other.txt"), "x");
    zip.Add(QStringLiteral("MetaData.XML"), Doc("<dc:title>Zipped</dc:title>"));
    QByteArray bytes = zip.Finish();
    // QBuffer keeps a pointer to the array, so bytes must outlive it and stay unchanged while it
    // is open.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // A position other than the start shows that IsZipStream looks at the beginning of the stream
    // and then restores the caller's position.
    buffer.seek(7);
    EXPECT_TRUE(IsZipStream(buffer));
    EXPECT_EQ(buffer.pos(), 7);
    EXPECT_EQ(ReadArchiveMetadata(buffer, QStringLiteral("metadata.xml")).First(dcTitle), QStringLiteral("Zipped"));
    // A missing entry is no error: the record is just empty.
    EXPECT_TRUE(ReadArchiveMetadata(buffer, QStringLiteral("missing.xml")).IsEmpty());
}

TEST(ArchiveMetadata, ZipSignatureAndReaderErrors)
{
    struct TCase
    {
        QByteArray Data;
        bool Zip;
    };
    const TCase cases[] = {
        {QByteArray(), false},
        {QByteArray("PK\x03"), false},
        {QByteArray("PK\x03\x04", 4), true},
        {QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'), false}, // an archive without entries
        {QByteArray("<?xml"), false},
    };
    for (const TCase& c : cases)
    {
        // QBuffer takes a pointer to a non-const array, so each case is copied first.
        QByteArray data = c.Data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(IsZipStream(buffer), c.Zip) << c.Data.toHex().constData();
        EXPECT_EQ(buffer.pos(), 0);
    }
    // Has the four signature bytes but no zip structure, so it would pass IsZipStream and fails
    // only when the archive is read.
    QByteArray garbage("PK\x03\x04 this is no archive at all");
    QBuffer buffer(&garbage);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_THROW(ReadArchiveMetadata(buffer, QStringLiteral("metadata.xml")), EMapZip);
}

} // namespace
