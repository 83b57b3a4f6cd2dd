/*
 * Turns a TDataMetadata record into XML text and back, and fetches such a document out of a zip
 * archive. Writing walks the values in enum order, escapes them and encodes the result as UTF-8.
 * Reading builds no XML tree: it strips comments, then runs one pattern for the dc: elements and
 * one for the map: settings over the same text, and unescapes and trims what they capture. The
 * prefixes dc: and map: are matched literally, so a document that binds other prefixes to the
 * namespaces yields nothing here.
 */
#include "UDataArchive.h"

#include "UMapDataText.h"
#include "UMapZip.h"
#include "foundation/URegex.h"
#include "foundation/UStrUtils.h"

#include <QIODevice>

namespace {

// Indexed by TDcElement, so the order must follow the enum. The same names build DublinCorePattern
// and the written tags, so a changed name alters both reading and writing.
const char16_t* const DcNames[DcElementCount] = {
    u"title",  u"creator", u"subject",    u"description", u"publisher", u"contributor", u"date",  u"type",
    u"format", u"identifier", u"source", u"language",    u"relation",  u"coverage",    u"rights",
};

const QString DublinCoreNamespace = QStringLiteral("http://purl.org/dc/elements/1.1/");
const QString MapNamespace = QStringLiteral("urn:corvane:halvex:map:1");

// Steps one search of a metadata pattern may take: far more than a real
// document needs (a few per character), and a bound on a crafted one whose
// many unclosed elements would otherwise cost the text's length each.
constexpr quint64 SearchSteps = 4'000'000;

const TRegex& CommentPattern()
{
    // The lazy body stops at the first closing mark, so two comments do not swallow the elements
    // between them; roDotAll lets a comment span lines.
    static const TRegex pattern(u"<!--.*?-->", TRegex::roDotAll, SearchSteps);
    return pattern;
}

const TRegex& DublinCorePattern()
{
    static const QString pattern = [] {
        QStringList names;
        for (int i = 0; i < DcElementCount; ++i)
            names << QString::fromUtf16(DcNames[i]);
        // Group 1 is the name and group 2 the raw content. The back reference ties the closing tag
        // to the opening one, and attributes need white space before them, so a tag dc:titles is
        // not taken for a title.
        return QStringLiteral("<dc:(%1)(?:\\s[^>]*)?>(.*?)</dc:\\1\\s*>").arg(names.join(u'|'));
    }();
    static const TRegex regex(pattern, TRegex::roDotAll, SearchSteps);
    return regex;
}

const TRegex& MapSettingPattern()
{
    // Group 1 takes a free name that starts with a letter and goes on with word characters, dots
    // or hyphens; group 2 is its raw content.
    static const TRegex pattern(u"<map:([A-Za-z][\\w.-]*)(?:\\s[^>]*)?>(.*?)</map:\\1\\s*>", TRegex::roDotAll,
                                SearchSteps);
    return pattern;
}

// Reads ADigits as a number in ABase; false when it is empty, holds another
// character, or exceeds the Unicode range (so that long digit runs cannot
// overflow).
bool ReadCodePoint(QStringView ADigits, int ABase, char32_t& ACode)
{
    if (ADigits.isEmpty())
        return false;
    char32_t value = 0;
    for (const QChar ch : ADigits)
    {
        const char16_t c = ch.unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (ABase == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (ABase == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        if (digit >= ABase)
            return false;
        // The limit is tested after each digit, so value is at most 0x10FFFF before the next step,
        // and 0x10FFFF * 16 + 15 = 0x10FFFFF still fits in 32 bits.
        value = value * char32_t(ABase) + char32_t(digit);
        if (value > 0x10FFFF)
            return false;
    }
    ACode = value;
    return true;
}

// The text a reference between "&" and ";" stands for; false when it is none
// that this reader resolves.
bool ResolveReference(QStringView ARef, QString& AOut)
{
    if (ARef == u"amp")
        AOut += u'&';
    else if (ARef == u"lt")
        AOut += u'<';
    else if (ARef == u"gt")
        AOut += u'>';
    else if (ARef == u"quot")
        AOut += u'"';
    else if (ARef == u"apos")
        AOut += u'\'';
    else if (ARef.startsWith(u'#') && ARef.size() >= 2)
    {
        char32_t code = 0;
        // For "#x41" the digits start after the x and give 65, "A". A bare "#x" is too short for
        // hex, goes the decimal way and fails on the x.
        const bool hex = (ARef[1] == u'x' || ARef[1] == u'X') && ARef.size() >= 3;
        if (!(hex ? ReadCodePoint(ARef.mid(2), 16, code) : ReadCodePoint(ARef.mid(1), 10, code)))
            return false;
        // Surrogate halves are no characters by themselves; refusing them leaves the reference in
        // the text as written.
        if (code >= 0xD800 && code <= 0xDFFF)
            return false;
        // A code above 0xFFFF becomes two QChars.
        AOut += QString::fromUcs4(&code, 1);
    }
    else
        return false;
    return true;
}

} // namespace

QString DcElementName(TDcElement AElement)
{
    return QString::fromUtf16(DcNames[AElement]);
}

QString DcElementCaption(TDcElement AElement)
{
    if (AElement == dcSource)
        return QStringLiteral("Data source");
    QString name = DcElementName(AElement);
    name[0] = name[0].toUpper();
    return name;
}

bool TDataMetadata::IsEmpty() const
{
    for (const QStringList& values : Values)
        if (!values.isEmpty())
            return false;
    return Map.isEmpty();
}

QString TDataMetadata::First(TDcElement AElement) const
{
    const QStringList& values = Values[AElement];
    return values.isEmpty() ? QString() : values.first();
}

void TDataMetadata::Put(TDcElement AElement, const QString& AValue)
{
    Values[AElement].clear();
    if (!AValue.isEmpty())
        Values[AElement].append(AValue);
}

void TDataMetadata::Add(TDcElement AElement, const QString& AValue)
{
    Values[AElement].append(AValue);
}

void TDataMetadata::AddMap(const QString& AName, const QString& AValue)
{
    Map.append(TMapSetting{AName, AValue});
}

QString TDataMetadata::Credit() const
{
    const QString rights = TrimmedText(First(dcRights));
    static const QString publicDomain = QStringLiteral("Public domain");
    // This is a prefix test, so "PUBLIC DOMAIN, worldwide" gives no credit either.
    if (rights.size() >= publicDomain.size() && SameTextAscii(QStringView(rights).left(publicDomain.size()), publicDomain))
        return QString();
    return rights;
}

QString EscapeMetadataText(QStringView AText)
{
    QString result;
    // The extra eighth is an estimate for the longer entities; the string still grows when it
    // falls short.
    result.reserve(AText.size() + AText.size() / 8);
    for (const QChar ch : AText)
    {
        switch (ch.unicode())
        {
        case u'&':
            result += QStringLiteral("&amp;");
            break;
        case u'<':
            result += QStringLiteral("&lt;");
            break;
        case u'>':
            result += QStringLiteral("&gt;");
            break;
        default:
            result += ch;
        }
    }
    return result;
}

QString UnescapeMetadataText(QStringView AText)
{
    static const QString cdataOpen = QStringLiteral("<![CDATA[");
    static const QString cdataClose = QStringLiteral("]]>");
    QString result;
    result.reserve(AText.size());
    qsizetype i = 0;
    while (i < AText.size())
    {
        const QChar ch = AText[i];
        if (ch == u'<' && AText.mid(i).startsWith(cdataOpen))
        {
            const qsizetype begin = i + cdataOpen.size();
            const qsizetype close = AText.indexOf(cdataClose, begin);
            if (close < 0)
            {
                // An unclosed section runs to the end of the text, and its opening mark is
                // dropped.
                result += AText.mid(begin);
                break;
            }
            result += AText.mid(begin, close - begin);
            i = close + cdataClose.size();
        }
        else if (ch == u'&')
        {
            const qsizetype semicolon = AText.indexOf(u';', i + 1);
            if (semicolon < 0)
            {
                // With no semicolon ahead this cannot be a reference, so the ampersand stays a
                // plain character.
                result += ch;
                ++i;
                continue;
            }
            const QStringView ref = AText.mid(i + 1, semicolon - i - 1);
            // ResolveReference appends nothing when it fails, so the fallback can copy the whole
            // run, with its ampersand and semicolon, without doubling anything.
            if (!ResolveReference(ref, result))
                result += AText.mid(i, semicolon - i + 1);
            // Going on behind the semicolon decodes a reference once: "&amp;lt;" becomes "&lt;"
            // and not "<".
            i = semicolon + 1;
        }
        else
        {
            result += ch;
            ++i;
        }
    }
    return result;
}

QByteArray MetadataToXML(const TDataMetadata& AMetadata)
{
    QString text;
    text += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    text += QStringLiteral("<metadata xmlns:dc=\"") + DublinCoreNamespace + u'"';
    if (!AMetadata.Map.isEmpty())
        text += QStringLiteral(" xmlns:map=\"") + MapNamespace + u'"';
    text += QStringLiteral(">\n");
    auto valueText = [](const QString& AValue) {
        QString value = AValue;
        // CRLF pairs inside a value would break the LF line ends of the document; a lone CR is
        // kept.
        value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return EscapeMetadataText(value);
    };
    for (int e = 0; e < DcElementCount; ++e)
    {
        const QString name = DcElementName(TDcElement(e));
        for (const QString& value : AMetadata.Values[e])
            text += QStringLiteral("  <dc:") + name + u'>' + valueText(value) + QStringLiteral("</dc:") + name + QStringLiteral(">\n");
    }
    // Names go into the tags unescaped; a name is read back when it fits the name rule of
    // MapSettingPattern.
    for (const TMapSetting& setting : AMetadata.Map)
        text += QStringLiteral("  <map:") + setting.Name + u'>' + valueText(setting.Value) + QStringLiteral("</map:") + setting.Name + QStringLiteral(">\n");
    text += QStringLiteral("</metadata>\n");
    return text.toUtf8();
}

TDataMetadata ParseMetadataXML(const QByteArray& AData)
{
    TDataMetadata result;
    QByteArrayView bytes(AData);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // Comments go first, so that elements inside them are not picked up as values.
    const QString text = CommentPattern().ReplaceAll(QString::fromUtf8(bytes), u"");

    DublinCorePattern().ForEachMatch(text, [&](const TRegexMatch& AMatch) {
        const QStringView name = AMatch.Group(1);
        for (int e = 0; e < DcElementCount; ++e)
            if (name == QStringView(DcNames[e]))
            {
                // Trimming comes after unescaping, so white space at the ends is also removed when
                // it was written as a reference or inside a CDATA section.
                result.Add(TDcElement(e), TrimmedText(UnescapeMetadataText(AMatch.Group(2))));
                break;
            }
    });
    MapSettingPattern().ForEachMatch(text, [&](const TRegexMatch& AMatch) {
        // Repeated names are appended, not merged, which keeps the order of the layer settings.
        result.AddMap(AMatch.Group(1).toString(), TrimmedText(UnescapeMetadataText(AMatch.Group(2))));
    });
    return result;
}

TDataMetadata ReadArchiveMetadata(QIODevice& AStream, const QString& AEntry)
{
    TMapZipReader archive(AStream);
    const int index = archive.IndexOfNoCase(AEntry);
    // A missing entry and one without recognised elements give the same empty result, so a caller
    // cannot tell them apart.
    if (index < 0)
        return TDataMetadata();
    return ParseMetadataXML(archive.Read(index));
}

bool IsZipStream(QIODevice& AStream)
{
    if (AStream.size() <= 3)
        return false;
    const qint64 position = AStream.pos();
    bool result = false;
    // A device that cannot seek to its start counts as no zip.
    if (AStream.seek(0))
    {
        char header[4];
        // The four bytes are below 0x80, so comparing them with char works whether char is signed
        // or not.
        result = AStream.read(header, 4) == 4 && header[0] == 0x50 && header[1] == 0x4B && header[2] == 0x03
                 && header[3] == 0x04;
    }
    AStream.seek(position);
    return result;
}
