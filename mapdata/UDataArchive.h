#pragma once
// The metadata document of map-data archives ("metadata.xml"): the fifteen
// Dublin Core elements describing the data, plus map settings (name/value
// pairs that order the layers and carry style settings).
//
// The writer produces a fixed, simple XML form; the reader is deliberately
// tolerant: it picks the elements it knows out of the text with regular
// expressions and ignores everything else, so hand-edited or foreign files
// never fail to load.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>

class QIODevice;

enum TDcElement
{
    dcTitle,
    dcCreator,
    dcSubject,
    dcDescription,
    dcPublisher,
    dcContributor,
    dcDate,
    dcType,
    dcFormat,
    dcIdentifier,
    dcSource,
    dcLanguage,
    dcRelation,
    dcCoverage,
    dcRights,
};
constexpr int DcElementCount = dcRights + 1;

// The element's name in the document ("title", ..., "rights").
QString DcElementName(TDcElement AElement);
// The caption where metadata is listed: "Data source" for dcSource, otherwise
// the name with its first letter in upper case.
QString DcElementCaption(TDcElement AElement);

struct TMapSetting
{
    QString Name;
    QString Value;
};

struct TDataMetadata
{
    // Per element, its values in document order.
    std::array<QStringList, DcElementCount> Values;
    // Settings in document order; a name may occur more than once ("layer").
    QList<TMapSetting> Map;

    // True when no element has a value (an empty string counts as a value)
    // and there is no setting.
    bool IsEmpty() const;
    // The element's first value, or '' when it has none.
    QString First(TDcElement AElement) const;
    // A non-empty value becomes the element's only value; an empty one removes
    // all its values.
    void Put(TDcElement AElement, const QString& AValue);
    // Appends a value, also an empty one.
    void Add(TDcElement AElement, const QString& AValue);
    void AddMap(const QString& AName, const QString& AValue);
    // The credit text of the data: the first rights value, trimmed; '' when it
    // begins with "Public domain" in any case.
    QString Credit() const;
};

// The document as UTF-8 bytes with LF line ends.
QByteArray MetadataToXML(const TDataMetadata& AMetadata);
// Reads the elements it recognises out of the bytes; never fails.
TDataMetadata ParseMetadataXML(const QByteArray& AData);
// Opens the zip archive in AStream (from its beginning) and parses the first
// entry named AEntry, ignoring ASCII case; the empty record when there is no
// such entry. Errors of the zip reader (EMapZip, EInOutError) pass unchanged.
TDataMetadata ReadArchiveMetadata(QIODevice& AStream, const QString& AEntry);
// True when the stream is longer than 3 bytes and begins with a zip
// local-file header (50 4B 03 04). The stream's position is kept.
bool IsZipStream(QIODevice& AStream);

// "&" -> "&amp;", "<" -> "&lt;", ">" -> "&gt;"; quotes stay.
QString EscapeMetadataText(QStringView AText);
// Resolves the five named references and character references, and copies
// CDATA sections literally; anything it cannot resolve stays as written.
QString UnescapeMetadataText(QStringView AText);
