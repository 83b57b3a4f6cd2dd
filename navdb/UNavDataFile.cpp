#include "navdb/UNavDataFile.h"

#include <QStringDecoder>
#include <algorithm>
#include <numeric>

#include "foundation/CorDOMArena.h"
#include "foundation/CorZip.h"
#include "foundation/UAnsiCodePage.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/UStrUtils.h"
#include "navdb/UNavData.h"

namespace {

// Bad lines shown by text in a member's report (all are counted).
constexpr int MaxBadSamples = 3;
// Characters of a bad line shown in its sample.
constexpr int MaxSampleLength = 120;

QString Latin(const char* AText)
{
    return QString::fromLatin1(AText);
}

std::span<const INodePtr> Children(const INodePtr& AList)
{
    return AList->Instance()->ChildNodes();
}

bool IsBlankLine(const QString& ALine)
{
    return std::all_of(ALine.cbegin(), ALine.cend(), [](QChar c) { return c.unicode() <= 32; });
}

void CountBad(TNavMemberReport& AReport, int ALineIndex, const QString& ALine)
{
    ++AReport.BadLines;
    if (AReport.BadSamples.size() < MaxBadSamples) {
        QString text = ALine.left(MaxSampleLength);
        if (ALine.size() > MaxSampleLength)
            text += QStringLiteral("...");
        AReport.BadSamples.append(FormatInv(u"line %d: %s", {ALineIndex + 1, text}));
    }
}

// The indexes of the lines in sorted order (equal lines keep file order), so
// that bad lines can still be reported by their number in the file.
std::vector<int> SortedLineOrder(const QStringList& ALines)
{
    std::vector<int> order(size_t(ALines.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int A, int B) { return CompareTextAscii(ALines[A], ALines[B]) < 0; });
    return order;
}

std::vector<int> FileLineOrder(const QStringList& ALines)
{
    std::vector<int> order(size_t(ALines.size()));
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// How a reader counts the fields of a line against its minimum.
enum class TFieldCount
{
    // The fields as split: a ":" at the end adds none.
    AsSplit,
    // A ":" at the end counts for the empty field the writer put after it
    // ("...:90::" is a runway end with empty Freq and LOC), and fields
    // missing at the end are empty.
    WithTrailingEmpty,
};

// Reads the lines in AOrder: blank lines are passed over, lines with fewer
// than AMinFields fields (or that AOnRecord refuses) are counted as bad.
// AOnRecord gets the fields of every other line, at least AMinFields of them,
// and answers whether it made a record of them.
template <typename F>
void ReadLines(const QStringList& ALines, const std::vector<int>& AOrder, int AMinFields, TFieldCount ACount,
               TNavMemberReport& AReport, F&& AOnRecord)
{
    AReport.Lines = int(ALines.size());
    for (const int index : AOrder) {
        const QString& line = ALines[index];
        if (IsBlankLine(line))
            continue;
        QStringList fields = NavLineFields(line);
        qsizetype count = fields.size();
        if (ACount == TFieldCount::WithTrailingEmpty && TrimmedText(line).endsWith(QLatin1Char(':')))
            ++count;
        if (count >= AMinFields)
            while (fields.size() < AMinFields)
                fields.append(QString());
        if (count < AMinFields || !AOnRecord(std::as_const(fields))) {
            CountBad(AReport, index, line);
            continue;
        }
        ++AReport.Records;
    }
}

// Fills the records of one member. The database holds some 300,000 of them
// for the program's whole run, so each is built as compactly as the document
// model allows: the names are interned once, a record's attributes come in
// one block of exactly their number, the values are written one after the
// other into shared text blocks (no heap block of its own for each), and
// short values, which repeat all over a member ("", "0", headings,
// elevations, countries), are shared by the records that have them.
class TRecordFiller
{
public:
    // ANames are the attributes, in field order; AExtra of them at the end
    // are given apart from the fields (see Fill).
    TRecordFiller(const QStringList& ALines, std::initializer_list<const char*> ANames, int AExtra = 0)
        : FTexts(TextLimit(ALines)), FFieldNames(int(ANames.size()) - AExtra)
    {
        for (const char* name : ANames)
            FNames.push_back(TNode::InternAttrName(QString::fromLatin1(name)));
        FValues.resize(FNames.size());
        FCallNames.resize(FNames.size());
    }

    // Sets the attributes named from the fields in order (fields past the
    // names are ignored, names past the fields are not set), then the extra
    // ones from AExtra.
    void Fill(const INodePtr& ARecord, const QStringList& AFields, std::initializer_list<QStringView> AExtra = {})
    {
        int count = 0;
        for (; count < FFieldNames && count < AFields.size(); ++count) {
            FCallNames[std::size_t(count)] = FNames[std::size_t(count)];
            FValues[std::size_t(count)] = Value(AFields[count]);
        }
        int extra = FFieldNames;
        for (const QStringView value : AExtra) {
            FCallNames[std::size_t(count)] = FNames[std::size_t(extra++)];
            FValues[std::size_t(count++)] = Value(value);
        }
        Append(ARecord, FCallNames.data(), count);
    }

    // One more attribute, made after the others (its value depends on them).
    void Add(const INodePtr& ARecord, const char* AName, QStringView AValue)
    {
        const TAttrName* name = TNode::InternAttrName(QString::fromLatin1(AName));
        FValues[0] = Value(AValue);
        Append(ARecord, &name, 1);
    }

    // Moves a value set after the filling (computed from other records) into
    // the member's text blocks, where the values read are, out of a heap
    // block of its own.
    void Rehome(TNode* ANode, const char* AName)
    {
        const TAttrName* name = TNode::InternAttrName(QString::fromLatin1(AName));
        ANode->SetAttrFast(name, Value(ANode->GetAttrFast(name)));
    }

    // AText as a value of the member: shared when short and met before, else
    // written to the text blocks.
    QString Value(QStringView AText)
    {
        if (AText.isEmpty())
            return EmptyValue();
        if (AText.size() > kSharedLength)
            return FTexts.Text(FTexts.Write(AText));
        // A direct-mapped cache: the last value of each slot is shared.
        quint32 hash = 2166136261u;
        for (const QChar c : AText)
            hash = (hash ^ c.unicode()) * 16777619u;
        QString& slot = FShared[(hash ^ (hash >> 15)) % kSharedSlots];
        if (slot != AText)
            slot = FTexts.Text(FTexts.Write(AText));
        return slot;
    }

private:
    // Values up to this length are shared, through a cache of this many.
    static constexpr qsizetype kSharedLength = 6;
    static constexpr quint32 kSharedSlots = 4093;

    static qsizetype TextLimit(const QStringList& ALines)
    {
        // Every field with its NUL, the extra values besides: at most twice a
        // line, and some room.
        qsizetype chars = 64;
        for (const QString& line : ALines)
            chars += 2 * line.size() + 16;
        return chars;
    }

    // An empty value that is not null, as the fields are, without a block.
    static const QString& EmptyValue()
    {
        static const QString empty(reinterpret_cast<const QChar*>(u""), 0);
        return empty;
    }

    void Append(const INodePtr& ARecord, const TAttrName* const* ANames, int ACount)
    {
        TNode* node = ARecord->Instance();
        bool fresh = true;
        for (int i = 0; fresh && i < ACount && node->AttrCount() > 0; ++i)
            fresh = !node->HasAttr(ANames[i]->Text);
        if (fresh) {
            node->AppendAttrsUnchecked(ANames, FValues.data(), ACount);
            return;
        }
        // A node class that made some of them itself: one by one.
        for (int i = 0; i < ACount; ++i)
            node->SetAttrFast(ANames[i], FValues[std::size_t(i)]);
    }

    cordom_arena::TTextBlocks FTexts;
    int FFieldNames;
    std::vector<const TAttrName*> FNames;
    std::vector<const TAttrName*> FCallNames;
    std::vector<QString> FValues;
    std::vector<QString> FShared = std::vector<QString>(kSharedSlots);
};

QStringList AttrFields(const INodePtr& ARecord, std::initializer_list<const char*> ANames)
{
    QStringList fields;
    fields.reserve(qsizetype(ANames.size()));
    for (const char* name : ANames)
        fields.append(ARecord->GetAttr(QLatin1String(name)));
    return fields;
}

template <typename F> QStringList ListLines(const INodePtr& AList, F&& AFieldsOf)
{
    QStringList lines;
    if (!AList)
        return lines;
    lines.reserve(qsizetype(Children(AList).size()));
    for (const INodePtr& record : Children(AList))
        if (record->GetNodeType() == ntElement)
            lines.append(NavJoinFields(AFieldsOf(record)));
    return lines;
}

// A list element of sorted records, each made by AMake from the fields of a
// line with at least AMinFields fields.
INodePtr ReadSortedList(const char* AListName, const char* ARecordName, const QStringList& ALines,
                        int AMinFields, TFieldCount ACount, std::initializer_list<const char*> ANames,
                        TNavMemberReport& AReport)
{
    INodePtr list = NewNode(Latin(AListName), ntElement);
    const INodeCollectionPtr items = list->GetNodeList();
    const QString recordName = Latin(ARecordName);
    TRecordFiller filler(ALines, ANames);
    ReadLines(ALines, SortedLineOrder(ALines), AMinFields, ACount, AReport, [&](const QStringList& AFields) {
        INodePtr record = NewNode(recordName, ntElement);
        filler.Fill(record, AFields);
        items->Add(record);
        return true;
    });
    return list;
}

} // namespace

// ---- reports ----

int TNavFileReport::BadLines() const
{
    int total = 0;
    for (const TNavMemberReport& member : Members)
        total += member.BadLines;
    return total;
}

const TNavMemberReport* TNavFileReport::Find(const QString& AMember) const
{
    for (const TNavMemberReport& member : Members)
        if (SameTextAscii(member.Member, AMember))
            return &member;
    return nullptr;
}

// ---- member text ----

namespace {

bool StartsWithByteOrderMark(const QByteArray& ABytes)
{
    return ABytes.startsWith("\xEF\xBB\xBF") || ABytes.startsWith("\xFF\xFE") || ABytes.startsWith("\xFE\xFF");
}

} // namespace

QByteArray ReadNavMember(IUnzip& AZip, const QString& AMember, qint64 AMaxBytes, qint64 AMaxLines)
{
    const QByteArray bytes = AZip.ReadBytes(AMember, AMaxBytes);
    // CR, LF and CR LF end lines: the larger count is the number of lines
    // within a factor of two, whatever the mix.
    const qint64 lines = std::max(bytes.count('\n'), bytes.count('\r'));
    if (lines > AMaxLines)
        throw EInOutError(
            Format(u"The member %s has more than the %d lines that a member may have.", {AMember, AMaxLines}));
    return bytes;
}

QStringList NavMemberLines(const QByteArray& ABytes)
{
    if (!StartsWithByteOrderMark(ABytes))
        return SplitLines(AnsiToString(ABytes));
    // The decoder is handed the member's own mark and skips that one alone: a
    // mark that begins the first line's text (an ID written with one) stays.
    // Decoding the bytes after the mark would take the ID's mark for the
    // member's and drop it.
    QStringDecoder decoder(ABytes.startsWith("\xEF\xBB\xBF") ? QStringConverter::Utf8
                           : ABytes.startsWith("\xFF\xFE")     ? QStringConverter::Utf16LE
                                                                : QStringConverter::Utf16BE);
    const QString text = decoder.decode(ABytes);
    return SplitLines(text);
}

QByteArray NavMemberBytes(const QStringList& ALines)
{
    QByteArray bytes;
    bool ansi = true;
    for (const QString& line : ALines) {
        if (!IsAnsiText(line)) {
            ansi = false;
            break;
        }
        bytes += StringToAnsi(line);
        bytes += "\r\n";
    }
    // A name with letters the code page lacks (Polish, Czech, Turkish ones)
    // would lose them: such a member is written as UTF-8 behind its
    // byte-order mark, which every reader of the format follows. So is text
    // whose first bytes look like a mark ("\u00EF\u00BB\u00BF", "\u00FF\u00FE",
    // "\u00FE\u00FF"), which would otherwise be read back as UTF-8 or UTF-16.
    // Every other member stays in the code page, as older programs read it.
    if (!ansi || StartsWithByteOrderMark(bytes)) {
        bytes = "\xEF\xBB\xBF";
        for (const QString& line : ALines) {
            bytes += line.toUtf8();
            bytes += "\r\n";
        }
    }
    return bytes;
}

QStringList NavLineFields(const QString& ALine)
{
    return SplitStr(ALine, u':');
}

QString NavJoinFields(const QStringList& AFields)
{
    QString line;
    for (qsizetype i = 0; i < AFields.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(':');
        QString value = AFields[i];
        for (QChar& c : value)
            if (c == QLatin1Char(':') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                c = QLatin1Char(' ');
        line += value;
    }
    return line;
}

// ---- writers ----

QStringList NavAirportLines(const INodePtr& AList)
{
    return ListLines(AList, [](const INodePtr& R) {
        return AttrFields(R, {"ID", "Name", "City", "Country", "Lat", "Lon", "Disabled"});
    });
}

QStringList NavRunwayLines(const INodePtr& AList)
{
    return ListLines(AList, [](const INodePtr& R) {
        QStringList fields =
            AttrFields(R, {"ID", "RwyNo", "RwyOrd", "Len", "Elev", "Lat", "Lon", "Bearing", "Freq", "LOC"});
        const QString trueHeading = R->GetData() ? QString() : R->GetAttr("TrueHeading");
        const QStringList later = AttrFields(R, {"GlideSlope", "Displaced", "ILSDme", "Width"});
        qsizetype used = later.size();
        while (used > 0 && later[used - 1].isEmpty())
            --used;
        if (used > 0 || !trueHeading.isEmpty()) {
            fields.append(trueHeading);
            fields.append(later.mid(0, used));
        }
        return fields;
    });
}

QStringList NavVORLines(const INodePtr& AList)
{
    return ListLines(AList, [](const INodePtr& R) {
        return AttrFields(R, {"ID", "Freq", "Lat", "Lon", "Name", "Class", "DME"});
    });
}

QStringList NavNDBLines(const INodePtr& AList)
{
    return ListLines(AList, [](const INodePtr& R) {
        return AttrFields(R, {"ID", "Freq", "Lat", "Lon", "Name"});
    });
}

QStringList NavFIXLines(const INodePtr& AList)
{
    return ListLines(AList, [](const INodePtr& R) {
        QStringList fields = AttrFields(R, {"ID", "Lat", "Lon"});
        const QString name = R->GetAttr("Name");
        if (!name.isEmpty())
            fields.append(name);
        return fields;
    });
}

QStringList NavAirwayLines(const INodePtr& AList)
{
    QStringList lines;
    if (!AList)
        return lines;
    for (const INodePtr& airway : Children(AList)) {
        if (airway->GetNodeType() != ntElement)
            continue;
        const QString id = airway->GetAttr("ID");
        int sequence = 0;
        for (const INodePtr& fix : Children(airway)) {
            if (fix->GetNodeType() != ntElement)
                continue;
            lines.append(NavJoinFields({id, QString::number(sequence++), fix->GetAttr("ID"),
                                        fix->GetAttr("Lat"), fix->GetAttr("Lon")}));
        }
    }
    return lines;
}

QStringList NavDMELines(const INodePtr& AList)
{
    return ListLines(AList, [](const INodePtr& R) {
        return AttrFields(R, {"ID", "Freq", "Lat", "Lon", "Name", "Type", "Channel", "Elev"});
    });
}

QStringList NavMarkerLines(const INodePtr& AList)
{
    return ListLines(AList, [](const INodePtr& R) {
        return AttrFields(R, {"Airport", "RwyName", "Type", "Lat", "Lon", "TrueHeading", "ID"});
    });
}

// ---- readers ----

INodePtr NavReadAirports(const QStringList& ALines, TNavMemberReport& AReport)
{
    INodePtr list = NewNode(QStringLiteral("AirportList"), ntElement);
    const INodeCollectionPtr items = list->GetNodeList();
    const QString recordName = QStringLiteral("Airport");
    std::vector<INodePtr> airports;
    TRecordFiller filler(ALines, {"ID", "Name", "City", "Country", "Lat", "Lon", "Disabled"});
    ReadLines(ALines, SortedLineOrder(ALines), 6, TFieldCount::AsSplit, AReport,
              [&](const QStringList& AFields) {
                  if (AFields[0].size() < 3 || AFields[0].size() > 4)
                      return false;
                  INodePtr airport = NewNode(recordName, ntElement);
                  filler.Fill(airport, AFields);
                  airports.push_back(std::move(airport));
                  return true;
              });
    // The line order puts "AB12:" before "AB1:" (":" sorts after the digits);
    // the halving search needs the ordinal order of the IDs themselves.
    std::stable_sort(airports.begin(), airports.end(),
                     [](const INodePtr& A, const INodePtr& B) { return CompareNodeIDs(A, B) < 0; });
    for (const INodePtr& airport : airports)
        items->Add(airport);
    return list;
}

void NavReadRunways(const QStringList& ALines, TNavData& ATarget, TNavMemberReport& AReport)
{
    const QString recordName = QStringLiteral("Runway");
    TRecordFiller filler(ALines,
                         {"ID", "RwyNo", "RwyOrd", "Len", "Elev", "Lat", "Lon", "Bearing", "Freq", "LOC",
                          "TrueHeading", "GlideSlope", "Displaced", "ILSDme", "Width", "RwyName"},
                         1);
    ReadLines(ALines, FileLineOrder(ALines), 10, TFieldCount::WithTrailingEmpty, AReport,
              [&](const QStringList& AFields) {
                  INodePtr end = NewNode(recordName, ntElement);
                  filler.Fill(end, AFields, {QString(AFields[1] + AFields[2])});
                  const bool headed = AFields.size() > 10 && !AFields[10].isEmpty();
                  ATarget.AddRunwayEnd(end, true);
                  // The headings computed from the two ends of a runway are
                  // set on both.
                  if (!headed && end->GetData() && !end->GetAttr("TrueHeading").isEmpty()) {
                      filler.Rehome(end->Instance(), "TrueHeading");
                      filler.Rehome(static_cast<INode*>(end->GetData())->Instance(), "TrueHeading");
                  }
                  return true;
              });
}

INodePtr NavReadVORs(const QStringList& ALines, TNavMemberReport& AReport)
{
    return ReadSortedList("VORList", "VOR", ALines, 4, TFieldCount::WithTrailingEmpty,
                          {"ID", "Freq", "Lat", "Lon", "Name", "Class", "DME"}, AReport);
}

INodePtr NavReadNDBs(const QStringList& ALines, TNavMemberReport& AReport)
{
    return ReadSortedList("NDBList", "NDB", ALines, 4, TFieldCount::WithTrailingEmpty,
                          {"ID", "Freq", "Lat", "Lon", "Name"}, AReport);
}

INodePtr NavReadFIXes(const QStringList& ALines, TNavMemberReport& AReport)
{
    return ReadSortedList("FIXList", "FIX", ALines, 3, TFieldCount::WithTrailingEmpty,
                          {"ID", "Lat", "Lon", "Name"}, AReport);
}

INodePtr NavReadDMEs(const QStringList& ALines, TNavMemberReport& AReport)
{
    return ReadSortedList("DMEList", "DMEStation", ALines, 4, TFieldCount::AsSplit,
                          {"ID", "Freq", "Lat", "Lon", "Name", "Type", "Channel", "Elev"}, AReport);
}

INodePtr NavReadAirways(const QStringList& ALines, TNavMemberReport& AReport)
{
    INodePtr list = NewNode(QStringLiteral("AirwayList"), ntElement);
    const INodeCollectionPtr items = list->GetNodeList();
    const QString airwayName = QStringLiteral("Airway");
    const QString fixName = QStringLiteral("FIX");
    INodePtr airway;
    INodePtr previousFix;
    QString previousAirway;
    TRecordFiller filler(ALines, {"ID", "Lat", "Lon"}, 3);
    const QStringList noFields;
    // The fixes of an airway go to it together, in a list of their number.
    std::vector<INodePtr> fixes;
    const auto endAirway = [&] {
        if (!airway)
            return;
        airway->Instance()->ReserveChildren(int(fixes.size()));
        const INodeCollectionPtr children = airway->GetNodeList();
        for (const INodePtr& fix : fixes)
            children->Add(fix);
        fixes.clear();
    };
    ReadLines(ALines, FileLineOrder(ALines), 5, TFieldCount::WithTrailingEmpty, AReport,
              [&](const QStringList& AFields) {
                  int sequence = 0;
                  if (!TryStrToIntInv(AFields[1], sequence))
                      sequence = 0;
                  const bool first = !airway || sequence == 0 || AFields[0] != previousAirway;
                  INodePtr fix = NewNode(fixName, ntElement);
                  if (!first)
                      fix->Instance()->ReserveAttrs(4); // Dist follows
                  filler.Fill(fix, noFields, {AFields[2], AFields[3], AFields[4]});
                  if (first) {
                      endAirway();
                      airway = NewNode(airwayName, ntElement);
                      filler.Add(airway, "ID", AFields[0]);
                      items->Add(airway);
                  } else {
                      filler.Add(fix, "Dist", FormatInv(u"%.0f", {double(NodeDistance(previousFix, fix))}));
                  }
                  fixes.push_back(fix);
                  previousFix = fix;
                  previousAirway = AFields[0];
                  return true;
              });
    endAirway();
    return list;
}

INodePtr NavReadMarkers(const QStringList& ALines, TNavMemberReport& AReport)
{
    INodePtr list = NewNode(QStringLiteral("MarkerList"), ntElement);
    const INodeCollectionPtr items = list->GetNodeList();
    const QString recordName = QStringLiteral("Marker");
    TRecordFiller filler(ALines, {"Airport", "RwyName", "Type", "Lat", "Lon", "TrueHeading", "ID"});
    ReadLines(
        ALines, FileLineOrder(ALines), 5, TFieldCount::AsSplit, AReport, [&](const QStringList& AFields) {
            INodePtr marker = NewNode(recordName, ntElement);
            filler.Fill(marker, AFields);
            items->Add(marker);
            return true;
        });
    return list;
}
