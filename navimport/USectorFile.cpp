// The sector-file reader and its merge into the navigation database.
#include "USectorFile.h"

#include "foundation/CorZip.h"
#include "foundation/MapTypes.h"
#include "foundation/UAnsiCodePage.h"
#include "foundation/UExceptions.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/ULogger.h"
#include "foundation/UStrUtils.h"
#include "navdb/UNavData.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

#include <cmath>

namespace {

constexpr int MaxLoggedLines = 1000;

struct TSection
{
    const char* Header;
    const char* List;
    const char* Record;
};
constexpr TSection Sections[] = {{"[VOR]", "VORList", "VOR"},
                                 {"[NDB]", "NDBList", "NDB"},
                                 {"[FIXES]", "FIXList", "FIX"},
                                 {"[AIRPORT]", "AirportList", "Airport"},
                                 {"[RUNWAY]", "RunwayList", "Runway"}};

// A bad line: its reason.
struct ESectorLine
{
    QString Reason;
};

// ZeroText for 0; all decimals with ADecimals < 0; a decimal point always.
QString Number(double AValue, int ADecimals)
{
    if (AValue == 0)
        return QString();
    if (ADecimals < 0)
        return QLocale::c().toString(AValue, 'g', QLocale::FloatingPointShortest);
    QString text = QLocale::c().toString(AValue, 'f', ADecimals);
    return text;
}

// A VOR's or an airport's frequency: one decimal, two when the second is
// not 0 (the 50 kHz channels, "114.85", would lose their channel with one).
QString FrequencyText(double AValue)
{
    QString text = Number(AValue, 2);
    if (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

double NumberField(const TStrArray& AFields, int AIndex)
{
    if (AIndex >= int(AFields.size()))
        throw ESectorLine{QStringLiteral("too few fields")};
    double value = 0;
    // An unreadable frequency gives an empty one, as a 0 does.
    return TryStrToFloatInv(AFields[std::size_t(AIndex)], value) ? value : 0.0;
}

const QString& Field(const TStrArray& AFields, int AIndex)
{
    if (AIndex >= int(AFields.size()))
        throw ESectorLine{QStringLiteral("too few fields")};
    return AFields[std::size_t(AIndex)];
}

// Digits only, at least one.
bool AllDigits(QStringView AText)
{
    if (AText.isEmpty())
        return false;
    for (QChar c : AText)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A position field: a number with a decimal point ("47.4582", "-8.5"), or
// the hemisphere letter followed by degrees, minutes and seconds separated
// by points, the form the ATC clients write ("N047.27.43.000"; "N047.5" is
// decimal degrees). Anything else, or a value beyond the axis, makes the
// line bad rather than putting the navaid at 0.
double CoordinateField(const TStrArray& AFields, int AIndex, bool ALatitude)
{
    const QString& text = Field(AFields, AIndex);
    const double limit = ALatitude ? 90 : 180;
    const auto bad = [&] {
        return ESectorLine{(ALatitude ? QStringLiteral("no latitude: ") : QStringLiteral("no longitude: ")) + text};
    };
    double value = 0;
    bool ok = TryStrToFloatInv(text, value);
    if (!ok && !text.isEmpty()) {
        const QChar letter = text[0].toUpper();
        const bool negative = letter == (ALatitude ? u'S' : u'W');
        if (!negative && letter != (ALatitude ? u'N' : u'E'))
            throw bad();
        const QStringList parts = text.mid(1).split(u'.');
        for (const QString& part : parts)
            if (!AllDigits(part))
                throw bad();
        // Digits and at most one point: always a number.
        const auto number = [](const QString& AText) {
            double v = 0;
            TryStrToFloatInv(AText, v);
            return v;
        };
        if (parts.size() <= 2) {
            value = number(text.mid(1));
        } else if (parts.size() <= 4) {
            const double minutes = number(parts[1]);
            const double seconds = number(parts.size() == 4 ? parts[2] + u'.' + parts[3] : parts[2]);
            if (minutes >= 60 || seconds >= 60)
                throw bad();
            value = number(parts[0]) + minutes / 60 + seconds / 3600;
        } else {
            throw bad();
        }
        if (negative)
            value = -value;
        ok = true;
    }
    if (!ok || !(std::abs(value) <= limit))
        throw bad();
    return value;
}

INodePtr ListOf(const INodePtr& ASector, const QString& AName)
{
    INodeCollectionPtr children = ASector->GetNodeList();
    for (int i = 0; i < children->GetCount(); ++i)
        if (children->GetItem(i)->GetNodeName() == AName)
            return children->GetItem(i);
    INodePtr list = NewNode(AName, ntElement);
    children->Add(list);
    return list;
}

INodePtr MakeRecord(const TSection& ASection, const QString& ALine)
{
    const int semicolon = ALine.indexOf(u';');
    const QString data = semicolon >= 0 ? ALine.left(semicolon) : ALine;
    const QString name = semicolon >= 0 ? ALine.mid(semicolon + 1).trimmed() : QString();
    const TStrArray f = SplitStrRuns(data.trimmed(), u' ');
    const QString kind = QString::fromLatin1(ASection.Record);
    INodePtr record = NewNode(kind, ntElement);
    if (kind == u"Runway") {
        const TLatLon first{CoordinateField(f, 4, true), CoordinateField(f, 5, false)};
        const TLatLon second{CoordinateField(f, 6, true), CoordinateField(f, 7, false)};
        record->SetAttr(u"Rwy1", Field(f, 0));
        record->SetAttr(u"Rwy2", Field(f, 1));
        record->SetAttr(u"Head1", Field(f, 2));
        record->SetAttr(u"Head2", Field(f, 3));
        record->SetAttr(u"Lat1", Number(first.Latitude, 4));
        record->SetAttr(u"Lon1", Number(first.Longitude, 4));
        record->SetAttr(u"Lat2", Number(second.Latitude, 4));
        record->SetAttr(u"Lon2", Number(second.Longitude, 4));
        record->SetAttr(u"Len", Number(std::round(LatLonDistance(first, second, EarthRadiusFeet)), 0));
        return record;
    }
    record->SetAttr(u"ID", Field(f, 0));
    if (kind == u"FIX") {
        record->SetAttr(u"Lat", Number(CoordinateField(f, 1, true), -1));
        record->SetAttr(u"Lon", Number(CoordinateField(f, 2, false), -1));
        return record;
    }
    const double frequency = NumberField(f, 1);
    record->SetAttr(u"Freq", kind == u"NDB" ? Number(frequency, -1) : FrequencyText(frequency));
    record->SetAttr(u"Lat", Number(CoordinateField(f, 2, true), 4));
    record->SetAttr(u"Lon", Number(CoordinateField(f, 3, false), 4));
    if (kind == u"Airport")
        record->SetAttr(u"Type", Field(f, 4));
    record->SetAttr(u"Name", name);
    return record;
}

QStringList TextLines(const QByteArray& ABytes)
{
    QString text;
    if (auto encoding = QStringConverter::encodingForData(ABytes)) {
        QStringDecoder decoder(*encoding);
        text = decoder(ABytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    } else {
        text = AnsiToString(ABytes);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n');
}

} // namespace

void ParseSectorLines(const QStringList& ALines, const INodePtr& ASector, TSectorReadCounts& ACounts,
                      const QString& ASource)
{
    const TSection* section = nullptr;
    for (int i = 0; i < ALines.size(); ++i) {
        const QString line = ALines[i].trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'[')) {
            section = nullptr;
            for (const TSection& s : Sections)
                if (line.compare(QLatin1String(s.Header), Qt::CaseInsensitive) == 0)
                    section = &s;
            continue;
        }
        if (!section || line.startsWith(u';'))
            continue;
        try {
            INodePtr record = MakeRecord(*section, line);
            ListOf(ASector, QString::fromLatin1(section->List))->GetNodeList()->Add(record);
            ++ACounts.Records;
        } catch (const ESectorLine& e) {
            if (++ACounts.BadLines <= MaxLoggedLines)
                Log(QStringLiteral("%1 line %2 passed over (%3): %4").arg(ASource).arg(i + 1).arg(e.Reason, line));
        }
    }
}

INodePtr ReadSectorFile(const QString& AFileName, TSectorReadCounts& ACounts)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open the file \"%1\": %2").arg(AFileName, file.errorString()));
    INodePtr sector = NewNode(QStringLiteral("Sector"), ntElement);
    ParseSectorLines(TextLines(file.readAll()), sector, ACounts, AFileName);
    return sector;
}

INodePtr ReadZippedSectorFiles(const QString& AFileName, TSectorReadCounts& ACounts)
{
    IUnzipPtr zip = NewUnzip();
    zip->Open(AFileName);
    QStringList entries;
    zip->ListEntries(entries);
    INodePtr sector = NewNode(QStringLiteral("Sector"), ntElement);
    for (const QString& entry : entries)
        ParseSectorLines(TextLines(zip->ReadBytes(entry, -1)), sector, ACounts, AFileName + u'/' + entry);
    return sector;
}

int MergeSectorData(TNavData& ANavData, const INodePtr& ASector)
{
    int added = 0;
    const auto merge = [&](const INodePtr& AList, const char16_t* ARecord, auto ASearch, const INodePtr& ATarget) {
        INodeCollectionPtr records = AList->GetNodeList();
        for (int i = 0; i < records->GetCount(); ++i) {
            INodePtr record = records->GetItem(i);
            if (record->GetNodeName().compare(QStringView(ARecord), Qt::CaseInsensitive) != 0)
                continue;
            // One record per identifier: a known one is never added again.
            if ((ANavData.*ASearch)(record->GetAttr(u"ID")))
                continue;
            ATarget->GetNodeList()->Add(record);
            ++added;
        }
    };
    INodeCollectionPtr lists = ASector->GetNodeList();
    for (int i = 0; i < lists->GetCount(); ++i) {
        INodePtr list = lists->GetItem(i);
        const QString name = list->GetNodeName();
        if (name.compare(u"VORList", Qt::CaseInsensitive) == 0)
            merge(list, u"VOR", &TNavData::SearchDBForVORByID, ANavData.DB_VORs);
        else if (name.compare(u"NDBList", Qt::CaseInsensitive) == 0)
            merge(list, u"NDB", &TNavData::SearchDBForNDBByID, ANavData.DB_NDBs);
        else if (name.compare(u"FIXList", Qt::CaseInsensitive) == 0)
            merge(list, u"FIX", &TNavData::SearchDBForFIXByID, ANavData.DB_FIXes);
    }
    return added;
}
