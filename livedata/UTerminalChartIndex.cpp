/*
 * Works out chart cycles from day counts and reads the cycle's XML index by plain text search
 * instead of an XML parser. Load walks the airports in order, cuts each one's records into charts,
 * groups them by ChartKindOrder and files the list in a hash under the airport's idents, where
 * ChartsOf finds it. The PDF name check decides which records enter the table, and the runway test
 * works on the titles that Load stored.
 */
#include "UTerminalChartIndex.h"

#include "foundation/UStrUtils.h"

#include <QDate>

#include <array>
#include <cmath>

namespace {

// 22 January 2026, the first day of cycle 2601, as a day count.
double CycleBaseDate()
{
    return double(QDate(2026, 1, 22).toJulianDay() - kDateTimeEpochJulianDay);
}

// A cycle becomes current at 09:01 UTC of its first day.
constexpr double CycleStartFraction = 541.0 / 1440.0;

int YearOfDay(double ADay)
{
    return QDate::fromJulianDay(qint64(ADay) + kDateTimeEpochJulianDay).year();
}

// Leading and trailing characters up to blank removed, then the XML
// references replaced, "&amp;" last so that "&amp;lt;" stays "&lt;".
QString Unescape(QStringView AText)
{
    QString result = TrimmedText(AText);
    if (!result.contains(u'&'))
        return result;
    result.replace(QLatin1String("&lt;"), QLatin1String("<"));
    result.replace(QLatin1String("&gt;"), QLatin1String(">"));
    result.replace(QLatin1String("&quot;"), QLatin1String("\""));
    result.replace(QLatin1String("&apos;"), QLatin1String("'"));
    result.replace(QLatin1String("&#39;"), QLatin1String("'"));
    result.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return result;
}

// Attribute AName of a tag's text: " name=" then a quoted value; empty when
// absent, unquoted or unterminated.
QString TagAttribute(QStringView ATag, QLatin1String AName)
{
    // The leading space keeps a short name from matching the end of a longer one: "ident" is not
    // found in " apt_ident=".
    const QString marker = QLatin1Char(' ') + AName + QLatin1Char('=');
    const qsizetype at = ATag.indexOf(marker);
    if (at < 0)
        return QString();
    const qsizetype quotePos = at + marker.size();
    if (quotePos >= ATag.size() || (ATag[quotePos] != u'"' && ATag[quotePos] != u'\''))
        return QString();
    const qsizetype close = ATag.indexOf(ATag[quotePos], quotePos + 1);
    if (close < 0)
        return QString();
    return Unescape(ATag.mid(quotePos + 1, close - quotePos - 1));
}

// The text of element AName inside a record (the record's own text only:
// an element that the record lacks is not looked for in the records after
// it, which on a large index made every such record cost a scan to its end).
QString RecordElement(QStringView ARecord, QLatin1String AName)
{
    // Only the bare tag matches; one with attributes or a self-closing slash counts as absent. For
    // chart_code holding "IAP" the opening tag takes 12 characters, the closing tag starts at 15,
    // and characters 12 to 14 are the value.
    const QString open = QLatin1Char('<') + AName + QLatin1Char('>');
    const qsizetype from = ARecord.indexOf(open);
    if (from < 0)
        return QString();
    const qsizetype valueStart = from + open.size();
    const QString close = QLatin1String("</") + AName + QLatin1Char('>');
    const qsizetype to = ARecord.indexOf(close, from + 1);
    if (to < 0)
        return QString();
    return Unescape(ARecord.mid(valueStart, to - valueStart));
}

bool IsDigit(QChar AChar)
{
    return AChar >= u'0' && AChar <= u'9';
}

} // namespace

QString ChartCycle(TDateTime AUtcTime, TDateTime& FirstDay, TDateTime& NextFirstDay)
{
    const double base = CycleBaseDate();
    // Taking off the 09:01 start keeps the old cycle current through the early morning of a
    // changeover day: 19 February 2026 is 28 days after the base, so 08:00 gives just under 1 and
    // k = 0, while 10:00 gives k = 1. Floor, unlike truncation, also puts times before the base
    // into the right cycle.
    const double k = std::floor((AUtcTime - CycleStartFraction - base) / 28.0);
    const double first = base + 28.0 * k;
    // The year is that of the first day, so a cycle running over New Year keeps the old year's
    // name.
    const int year = YearOfDay(first);
    const double jan1 = double(QDate(year, 1, 1).toJulianDay() - kDateTimeEpochJulianDay);
    // j is the first cycle starting on or after 1 January of that year, and the number counts from
    // it. The cycle before the base starts on 25 December 2025: 1 January 2025 lies 386 days
    // before the base, -386 / 28 is about -13.8, j = -13, and -1 + 13 + 1 = 13 gives "2513". The
    // base itself has j = 0 and number 1.
    const double j = std::ceil((jan1 - base) / 28.0);
    const int number = int(std::lround((first - (base + 28.0 * j)) / 28.0)) + 1;
    FirstDay = first;
    NextFirstDay = first + 28.0;
    return QStringLiteral("%1%2")
        .arg(year % 100, 2, 10, QLatin1Char('0'))
        .arg(number, 2, 10, QLatin1Char('0'));
}

QString ChartCycle(TDateTime AUtcTime)
{
    TDateTime first = 0;
    TDateTime next = 0;
    return ChartCycle(AUtcTime, first, next);
}

bool IsUSCountryCode(const QString& ACode)
{
    static const std::array<QLatin1String, 7> codes = {QLatin1String("US"), QLatin1String("PR"),
                                                       QLatin1String("VI"), QLatin1String("GU"),
                                                       QLatin1String("AS"), QLatin1String("MP"),
                                                       QLatin1String("UM")};
    const QString code = ACode.trimmed();
    for (const QLatin1String& known : codes)
        if (code.compare(known, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

namespace {

struct TChartKind
{
    const char* Code;
    // Load uses this as an index into its six lists, so it must stay from 0 to 5.
    int Order;
    const char* Name;
};

constexpr TChartKind ChartKinds[] = {
    {"APD", 0, "Airport diagram"}, {"IAP", 1, "Approach"},  {"DP", 2, "Departure"},
    {"ODP", 2, "Obstacle departure"}, {"STAR", 3, "Arrival"}, {"STR", 3, "Arrival"},
    {"MIN", 4, "Minimums"},        {"HOT", 5, "Hot spots"}, {"LAH", 5, "Land and hold short"},
};

const TChartKind* FindKind(const QString& ACode)
{
    const QString code = ACode.toUpper();
    for (const TChartKind& kind : ChartKinds)
        if (code == QLatin1String(kind.Code))
            return &kind;
    return nullptr;
}

} // namespace

int ChartKindOrder(const QString& ACode)
{
    const TChartKind* kind = FindKind(ACode);
    return kind ? kind->Order : 5;
}

QString ChartKindName(const TTerminalChart& AChart)
{
    const TChartKind* kind = FindKind(AChart.Code);
    return kind ? QString::fromLatin1(kind->Name) : AChart.Code;
}

bool ChartMatchesRunway(const TTerminalChart& AChart, const QString& ARunway)
{
    QString runway = ARunway.trimmed().toUpper();
    while (runway.size() > 1 && runway[0] == u'0' && IsDigit(runway[1]))
        runway.remove(0, 1);
    if (runway.isEmpty() || AChart.Code.toUpper() != QLatin1String("IAP"))
        return false;
    const QString name = AChart.Name.toUpper();
    QStringList candidates{runway};
    // A one-digit runway is looked for in both spellings, "9L" and "09L"; "27" has a second digit
    // and is tried alone.
    if (runway.size() == 1 || !IsDigit(runway[1]))
        candidates.append(QLatin1Char('0') + runway);
    for (const QString& candidate : candidates) {
        const QString marker = QLatin1String("RWY ") + candidate;
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = name.indexOf(marker, from);
            if (at < 0)
                break;
            const qsizetype after = at + marker.size();
            if (after >= name.size())
                return true;
            const QChar next = name[after];
            // A digit or letter after the marker means another runway: for "27", the title "ILS
            // RWY 27L" is passed over, and the search goes on behind that place, since a title may
            // name more runways.
            if (!IsDigit(next) && !(next >= u'A' && next <= u'Z'))
                return true;
            from = after;
        }
    }
    return false;
}

bool IsSafeChartPdfName(const QString& APdfName)
{
    if (APdfName.size() <= 4 || APdfName.size() > 200 || APdfName[0] == u'.')
        return false;
    if (!APdfName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return false;
    for (const QChar c : APdfName) {
        const char16_t u = c.unicode();
        // ASCII ranges, because QChar's own letter test would let in other scripts. No slash,
        // backslash or percent sign passes, so the name can hold no folder part or escape.
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                        u == u'_' || u == u'.' || u == u'-';
        if (!ok)
            return false;
    }
    return true;
}

bool TTerminalChartIndex::Load(const QString& AXml)
{
    // Emptied before the root is looked for, so a text that fails leaves nothing of the last index
    // behind.
    FCharts.clear();
    FAirports = 0;
    FUnsafe = 0;
    FCycle.clear();
    FFrom.clear();
    FTo.clear();
    const qsizetype root = AXml.indexOf(QLatin1String("<digital_tpp"));
    if (root < 0)
        return false;
    qsizetype rootEnd = AXml.indexOf(u'>', root);
    // An unclosed root tag runs to the end of the text; the airport loop is then skipped and Load
    // returns true with an empty table.
    if (rootEnd < 0)
        rootEnd = AXml.size();
    const QStringView rootTag = QStringView(AXml).mid(root, rootEnd - root);
    FCycle = TagAttribute(rootTag, QLatin1String("cycle"));
    FFrom = TagAttribute(rootTag, QLatin1String("from_edate"));
    FTo = TagAttribute(rootTag, QLatin1String("to_edate"));

    const QLatin1String airportOpen("<airport_name ");
    const QLatin1String airportClose("</airport_name>");
    const QLatin1String recordOpen("<record>");
    const QLatin1String recordClose("</record>");
    std::array<TTerminalChartArray, 6> classes;
    qsizetype pos = rootEnd;
    while (pos < AXml.size()) {
        const qsizetype tagStart = AXml.indexOf(airportOpen, pos);
        if (tagStart < 0)
            break;
        const qsizetype tagEnd = AXml.indexOf(u'>', tagStart);
        if (tagEnd < 0)
            break;
        const QStringView tag = QStringView(AXml).mid(tagStart, tagEnd - tagStart);
        // The tag text stops before its closing bracket, so a trailing slash marks an airport
        // without content. Without this skip, the search for the closing tag would run on into the
        // next airport and credit that one's records to this one.
        if (tag.endsWith(u'/')) {
            pos = tagEnd;
            continue;
        }
        qsizetype airportEnd = AXml.indexOf(airportClose, tagEnd);
        if (airportEnd < 0)
            airportEnd = AXml.size();
        for (TTerminalChartArray& list : classes)
            list.clear();
        // The airport's records, each searched within its own text.
        const QStringView airport = QStringView(AXml).left(airportEnd);
        qsizetype recordPos = tagEnd;
        for (;;) {
            const qsizetype recordStart = airport.indexOf(recordOpen, recordPos);
            if (recordStart < 0)
                break;
            qsizetype recordEnd = airport.indexOf(recordClose, recordStart);
            if (recordEnd < 0)
                recordEnd = airportEnd;
            const QStringView record = airport.mid(recordStart, recordEnd - recordStart);
            TTerminalChart chart;
            chart.Code = RecordElement(record, QLatin1String("chart_code"));
            chart.Name = RecordElement(record, QLatin1String("chart_name"));
            chart.PdfName = RecordElement(record, QLatin1String("pdf_name"));
            const QString action = RecordElement(record, QLatin1String("useraction"));
            // Records marked as deleted, by action or by name, and those without a PDF are left
            // out quietly; FUnsafe counts just the remaining ones with an unacceptable name.
            const bool taken = !chart.PdfName.isEmpty() && action.toUpper() != QLatin1String("D") &&
                               !chart.PdfName.toUpper().startsWith(QLatin1String("DELETED"));
            if (taken && !IsSafeChartPdfName(chart.PdfName))
                ++FUnsafe;
            else if (taken)
                classes[ChartKindOrder(chart.Code)].append(chart);
            if (recordEnd <= recordStart)
                break;
            recordPos = recordEnd;
        }
        // Joined in class order, while charts of one class keep the order of the index.
        TTerminalChartArray charts;
        for (const TTerminalChartArray& list : classes)
            charts += list;
        if (!charts.isEmpty()) {
            // Counts airports, not idents: one airport may be filed twice, as under "JFK" and
            // "KJFK". An insert replaces an earlier list of the same ident.
            ++FAirports;
            const QString faa = TagAttribute(tag, QLatin1String("apt_ident")).toUpper();
            const QString icao = TagAttribute(tag, QLatin1String("icao_ident")).toUpper();
            if (!faa.isEmpty())
                FCharts.insert(faa, charts);
            if (!icao.isEmpty() && icao != faa)
                FCharts.insert(icao, charts);
        }
        pos = std::max(airportEnd, tagEnd + 1);
    }
    return true;
}

TTerminalChartArray TTerminalChartIndex::ChartsOf(const QString& AIdent) const
{
    return FCharts.value(AIdent.trimmed().toUpper());
}
