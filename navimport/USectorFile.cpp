// The sector-file reader and its merge into the navigation database.
#include "USectorFile.h"

#include "foundation/CorZip.h"
#include "foundation/MapTypes.h"
#include "foundation/UAnsiCodePage.h"
#include "foundation/UExceptions.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/ULogger.h"
#include "foundation/UProgressIntf.h"
#include "foundation/UStrUtils.h"
#include "navdb/UNavData.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

#include <QSet>

#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

constexpr int MaxLoggedLines = 1000;
// A sector file is text of a few megabytes; an entry promising more than
// this is not one.
constexpr qint64 MaxSectorEntryBytes = qint64(256) * 1024 * 1024;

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

// The last part of a position field (its seconds, or its minutes when it
// has no seconds): whole, with an optional fraction after one point ("27",
// "27.500"); -1 when the text is neither.
double LastPart(const QString& AText)
{
    const QStringList parts = AText.split(u'.');
    if (parts.size() > 2)
        return -1;
    for (const QString& part : parts)
        if (!AllDigits(part))
            return -1;
    double value = 0;
    return TryStrToFloatInv(AText, value) ? value : -1;
}

// A position field: a number with a decimal point ("47.4582", "-8.5"), or
// the hemisphere letter followed by degrees, minutes and seconds, separated
// by points as the ATC clients write them ("N047.27.43.000"; "N047.5" is
// decimal degrees) or by colons as older sector files do ("N47:27:29",
// "E008:33:21.5", and degrees and minutes alone: "N47:27", "N47:27.5").
// Anything else, or a value beyond the axis, makes the line bad rather than
// putting the navaid at 0.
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
        const QString rest = text.mid(1);
        // Degrees, minutes and seconds, each checked; a fraction only on the
        // last part.
        double degrees = 0, minutes = 0, seconds = 0;
        if (rest.contains(u':')) {
            const QStringList parts = rest.split(u':');
            if ((parts.size() != 2 && parts.size() != 3) || !AllDigits(parts[0]))
                throw bad();
            TryStrToFloatInv(parts[0], degrees);
            if (parts.size() == 2) {
                minutes = LastPart(parts[1]);
                if (minutes < 0)
                    throw bad();
            } else {
                if (!AllDigits(parts[1]))
                    throw bad();
                TryStrToFloatInv(parts[1], minutes);
                seconds = LastPart(parts[2]);
            }
        } else {
            const QStringList parts = rest.split(u'.');
            for (const QString& part : parts)
                if (!AllDigits(part))
                    throw bad();
            if (parts.size() <= 2) {
                // Digits and at most one point: decimal degrees.
                TryStrToFloatInv(rest, degrees);
            } else if (parts.size() <= 4) {
                TryStrToFloatInv(parts[0], degrees);
                TryStrToFloatInv(parts[1], minutes);
                seconds = LastPart(parts.size() == 4 ? parts[2] + u'.' + parts[3] : parts[2]);
            } else {
                throw bad();
            }
        }
        if (minutes >= 60 || seconds < 0 || seconds >= 60)
            throw bad();
        value = degrees + minutes / 60 + seconds / 3600;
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
    // By position: two names that differ only in case are two files.
    for (qsizetype i = 0; i < entries.size(); ++i)
        ParseSectorLines(TextLines(zip->ReadBytesAt(i, MaxSectorEntryBytes)), sector, ACounts,
                         AFileName + u'/' + entries[i]);
    return sector;
}

int MergeSectorData(TNavData& ANavData, const INodePtr& ASector, IProgressIndicator* AProgress)
{
    // The lists to merge and their records, counted first for the progress.
    struct TMergeList
    {
        INodePtr Source;
        const char16_t* Record;
        INodePtr Target;
    };
    std::vector<TMergeList> merges;
    int total = 0;
    INodeCollectionPtr lists = ASector->GetNodeList();
    for (int i = 0; i < lists->GetCount(); ++i) {
        INodePtr list = lists->GetItem(i);
        const QString name = list->GetNodeName();
        if (name.compare(u"VORList", Qt::CaseInsensitive) == 0)
            merges.push_back({list, u"VOR", ANavData.DB_VORs});
        else if (name.compare(u"NDBList", Qt::CaseInsensitive) == 0)
            merges.push_back({list, u"NDB", ANavData.DB_NDBs});
        else if (name.compare(u"FIXList", Qt::CaseInsensitive) == 0)
            merges.push_back({list, u"FIX", ANavData.DB_FIXes});
        else
            continue;
        total += list->GetNodeList()->GetCount();
    }

    // The identifiers each database list holds, in the form the database's
    // lookups compare them (ASCII letters without case), kept up to date as
    // records are added: one lookup per record instead of a scan of the list.
    std::unordered_map<const INode*, QSet<QString>> known;
    const auto identifiers = [&](const INodePtr& AList) -> QSet<QString>& {
        auto [it, made] = known.try_emplace(AList.get());
        if (made) {
            INodeCollectionPtr records = AList->GetNodeList();
            it->second.reserve(records->GetCount());
            for (int i = 0; i < records->GetCount(); ++i)
                it->second.insert(LowerAscii(records->GetItem(i)->GetAttr(u"ID")));
        }
        return it->second;
    };

    int added = 0;
    int done = 0;
    for (const TMergeList& merge : merges) {
        QSet<QString>& ids = identifiers(merge.Target);
        INodeCollectionPtr records = merge.Source->GetNodeList();
        INodeCollectionPtr target = merge.Target->GetNodeList();
        for (int i = 0; i < records->GetCount(); ++i, ++done) {
            if (AProgress && total > 0 && done % 500 == 0)
                AProgress->UpdateProgress(100.0 * done / total, QString());
            INodePtr record = records->GetItem(i);
            if (record->GetNodeName().compare(QStringView(merge.Record), Qt::CaseInsensitive) != 0)
                continue;
            // One record per identifier: a known one is never added again.
            QString id = LowerAscii(record->GetAttr(u"ID"));
            if (ids.contains(id))
                continue;
            ids.insert(std::move(id));
            target->Add(record);
            ++added;
        }
    }
    if (AProgress && total > 0)
        AProgress->UpdateProgress(100, QString());
    return added;
}
