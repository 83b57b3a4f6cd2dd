// The attribute table "table.tsv" of map data files.
//
// Line rules: lines end at LF, one CR right before an LF or the end of the
// text belongs to the line break. After the headings every line is a row,
// except an empty line that nothing follows (so a final LF, or a final empty
// line, adds no row).
#include "UMapDataFile.h"

#include "UMapDataText.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/UStrUtils.h"

#include <QHash>
#include <QSharedData>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The end of the line that starts at AStart: the position of its LF or the
// text's end, less one CR before it.
qsizetype LineEnd(const QString& AText, qsizetype AStart, qsizetype& ANext)
{
    qsizetype end = AText.indexOf(u'\n', AStart);
    if (end < 0)
    {
        end = AText.size();
        ANext = end + 1; // past the end: no further line
    }
    else
        ANext = end + 1;
    if (end > AStart && AText[end - 1] == u'\r')
        --end;
    return end;
}

} // namespace

// One column's cells. Shared: Texts holds each distinct text once, Texts[0]
// being '', and Index the position of each row's text; plain: Texts holds
// one text per row and Index is empty.
struct TMapTableColumn
{
    QStringList Texts;
    std::vector<quint32> Index;
    bool Shared = false;

    QString At(int ARow) const { return Shared ? Texts[Index[std::size_t(ARow)]] : Texts[ARow]; }
    void Append(const QString& AText)
    {
        if (!Shared)
            Texts.append(AText);
        else if (AText.isEmpty())
            Index.push_back(0);
        else
        {
            Index.push_back(quint32(Texts.size()));
            Texts.append(AText);
        }
    }
    // Cells are changed in place only for an edited table: a changed shared
    // cell gets a text of its own, and the one it had stays for other rows.
    void Set(int ARow, const QString& AText)
    {
        if (!Shared)
            Texts[ARow] = AText;
        else if (AText.isEmpty())
            Index[std::size_t(ARow)] = 0;
        else
        {
            Index[std::size_t(ARow)] = quint32(Texts.size());
            Texts.append(AText);
        }
    }
    void MakePlain()
    {
        if (!Shared)
            return;
        QStringList texts;
        texts.reserve(qsizetype(Index.size()));
        for (const quint32 i : Index)
            texts.append(Texts[i]);
        Texts = std::move(texts);
        Index = {};
        Shared = false;
    }
};

struct TMapTableCells : QSharedData
{
    int Rows = 0;
    std::vector<TMapTableColumn> Columns;

    // Adds plain columns of '' cells until there are ACount.
    void Widen(int ACount)
    {
        while (int(Columns.size()) < ACount)
            Columns.emplace_back().Texts = QStringList(Rows);
    }
};

namespace {

// Fills one column of a table being read. Many columns repeat a few values
// over tens of thousands of rows: each distinct text is kept once. A column
// of mostly different texts (names, identifiers) becomes plain at the end,
// where its index would cost more than its repeats save.
class TColumnReader
{
public:
    TColumnReader(TMapTableColumn& AColumn, qsizetype ARows) : FColumn(AColumn)
    {
        FColumn.Shared = true;
        FColumn.Texts = QStringList{QString()};
        FColumn.Index.reserve(std::size_t(ARows));
    }

    void Add(const QChar* AData, qsizetype ALength)
    {
        if (ALength == 0)
        {
            FColumn.Index.push_back(0);
            return;
        }
        const QStringView view(AData, ALength);
        const auto found = FSeen.constFind(view);
        if (found != FSeen.constEnd())
        {
            FColumn.Index.push_back(*found);
            return;
        }
        const quint32 index = quint32(FColumn.Texts.size());
        FColumn.Texts.append(QString(AData, ALength));
        FColumn.Index.push_back(index);
        FSeen.insert(view, index);
    }

    void Finish()
    {
        FSeen = {};
        // Plain: a string per row; shared: an index per row and a string per
        // distinct text.
        const qsizetype rows = qsizetype(FColumn.Index.size());
        const qsizetype shared = rows * qsizetype(sizeof(quint32)) + FColumn.Texts.size() * qsizetype(sizeof(QString));
        if (rows * qsizetype(sizeof(QString)) <= shared)
            FColumn.MakePlain();
        FColumn.Texts.squeeze();
        FColumn.Index.shrink_to_fit();
    }

private:
    TMapTableColumn& FColumn;
    // Keys view the decoded text, which outlives the reading.
    QHash<QStringView, quint32> FSeen;
};

} // namespace

TMapTable::TMapTable() = default;
TMapTable::TMapTable(const TMapTable&) = default;
TMapTable::TMapTable(TMapTable&&) noexcept = default;
TMapTable& TMapTable::operator=(const TMapTable&) = default;
TMapTable& TMapTable::operator=(TMapTable&&) noexcept = default;
TMapTable::~TMapTable() = default;

TMapTableCells& TMapTable::Detach()
{
    if (!FCells)
        FCells = new TMapTableCells;
    else
        FCells.detach();
    return *FCells;
}

int TMapTable::IndexOf(QStringView AColumn) const
{
    const QStringView wanted = MapTrimView(AColumn);
    for (qsizetype i = 0; i < Columns.size(); ++i)
        if (SameTextAscii(MapTrimView(Columns[i]), wanted))
            return int(i);
    return -1;
}

int TMapTable::RowCount() const
{
    return FCells ? FCells->Rows : 0;
}

int TMapTable::CellCount() const
{
    return FCells ? int(FCells->Columns.size()) : 0;
}

QString TMapTable::Value(int ARow, int AColumn) const
{
    if (!FCells || ARow < 0 || ARow >= FCells->Rows || AColumn < 0 || AColumn >= int(FCells->Columns.size()))
        return QString();
    return FCells->Columns[std::size_t(AColumn)].At(ARow);
}

QString TMapTable::ValueOf(int ARow, QStringView AColumn) const
{
    return Value(ARow, IndexOf(AColumn));
}

QStringList TMapTable::Row(int ARow) const
{
    QStringList row;
    const int cells = CellCount();
    row.reserve(cells);
    for (int c = 0; c < cells; ++c)
        row.append(Value(ARow, c));
    return row;
}

std::vector<QStringList> TMapTable::Rows() const
{
    std::vector<QStringList> rows;
    rows.reserve(std::size_t(RowCount()));
    for (int r = 0; r < RowCount(); ++r)
        rows.push_back(Row(r));
    return rows;
}

void TMapTable::SetRows(const std::vector<QStringList>& ARows)
{
    FCells.reset();
    for (const QStringList& row : ARows)
        AppendRow(row);
}

void TMapTable::AppendRow(const QStringList& ACells)
{
    TMapTableCells& cells = Detach();
    cells.Widen(int(ACells.size()));
    for (std::size_t c = 0; c < cells.Columns.size(); ++c)
        cells.Columns[c].Append(qsizetype(c) < ACells.size() ? ACells[qsizetype(c)] : QString());
    ++cells.Rows;
}

void TMapTable::SetValue(int ARow, int AColumn, const QString& AText)
{
    if (ARow < 0 || ARow >= RowCount() || AColumn < 0)
        return;
    TMapTableCells& cells = Detach();
    cells.Widen(AColumn + 1);
    cells.Columns[std::size_t(AColumn)].Set(ARow, AText);
}

TMapTable TMapTable::Subset(const std::vector<int>& ARows) const
{
    TMapTable result;
    result.Columns = Columns;
    if (!FCells)
        return result;
    TMapTableCells& cells = result.Detach();
    cells.Rows = int(ARows.size());
    for (const TMapTableColumn& from : FCells->Columns)
    {
        TMapTableColumn& to = cells.Columns.emplace_back();
        to.Shared = from.Shared;
        if (from.Shared)
        {
            to.Texts = from.Texts;
            to.Index.reserve(ARows.size());
            for (const int r : ARows)
                to.Index.push_back(from.Index[std::size_t(r)]);
        }
        else
        {
            to.Texts.reserve(qsizetype(ARows.size()));
            for (const int r : ARows)
                to.Texts.append(from.Texts[r]);
        }
    }
    return result;
}

bool TMapTable::AllTrimmed() const
{
    if (FCells)
        for (const TMapTableColumn& column : FCells->Columns)
            for (const QString& text : column.Texts)
                if (!IsTrimmedText(text))
                    return false;
    return true;
}

TMapTable TMapTable::Trimmed() const
{
    TMapTable result = *this;
    if (AllTrimmed())
        return result;
    for (TMapTableColumn& column : result.Detach().Columns)
        for (QString& text : column.Texts)
            if (!IsTrimmedText(text))
                text = TrimmedText(text);
    return result;
}

bool TMapTable::IsSharedWith(const TMapTable& AOther) const
{
    return FCells.data() == AOther.FCells.data();
}

bool operator==(const TMapTable& A, const TMapTable& B)
{
    if (A.Columns != B.Columns || A.RowCount() != B.RowCount())
        return false;
    const int cells = std::max(A.CellCount(), B.CellCount());
    for (int r = 0; r < A.RowCount(); ++r)
        for (int c = 0; c < cells; ++c)
            if (A.Value(r, c) != B.Value(r, c))
                return false;
    return true;
}

QStringList TMapTableCursor::Start(const QString& AText)
{
    FText = AText;
    FPos = 0;
    FRow = -1;
    qsizetype next = 0;
    const qsizetype end = LineEnd(FText, 0, next);
    FStart = 0;
    FEnd = end;
    FPos = next;
    // Every TAB separates: an empty line gives one empty heading.
    QStringList headings;
    for (QStringView part : QStringView(FText).mid(0, end).split(u'\t'))
        headings.append(part.toString());
    return headings;
}

bool TMapTableCursor::NextLine()
{
    if (FPos >= FText.size())
        return false;
    FStart = FPos;
    FEnd = LineEnd(FText, FStart, FPos);
    return true;
}

bool TMapTableCursor::Next()
{
    if (!NextLine() || (FStart == FEnd && FPos >= FText.size()))
    {
        FStart = FEnd = qMin(FPos, FText.size());
        return false;
    }
    ++FRow;
    return true;
}

QString TMapTableCursor::Field(int AColumn) const
{
    if (AColumn < 0)
        return QString();
    qsizetype start = FStart;
    for (int tab = 0; tab < AColumn; ++tab)
    {
        const qsizetype next = FText.indexOf(u'\t', start);
        if (next < 0 || next >= FEnd)
            return QString();
        start = next + 1;
    }
    qsizetype end = FText.indexOf(u'\t', start);
    if (end < 0 || end > FEnd)
        end = FEnd;
    return FText.mid(start, end - start);
}

QString IdKey(QStringView AId)
{
    for (const QChar ch : AId)
        if (ch.unicode() >= 128)
            return AId.toString().toLower();
    return LowerAscii(AId);
}

void TIdCheck::Start(const QString& AWhere)
{
    FWhere = AWhere;
    FSeen.clear();
}

void TIdCheck::Add(int ARow, QStringView AId)
{
    const QStringView id = MapTrimView(AId);
    if (id.isEmpty())
        throw EMapData(Format(u"%s: the row %d has an empty id", {FWhere, ARow + 1}));
    const QString key = IdKey(id);
    if (FSeen.contains(key))
        throw EMapData(Format(u"%s: the id %s twice", {FWhere, id}));
    FSeen.insert(key);
}

void TIdCheck::Finish()
{
    FSeen.clear();
}

QString DecodeTableText(const QByteArray& AData)
{
    QByteArrayView bytes(AData);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // Counted on the bytes, before any cell is made: every line gets as many
    // cells as the heading line has.
    const qsizetype headingEnd = bytes.indexOf('\n');
    const qint64 columns = bytes.first(headingEnd < 0 ? bytes.size() : headingEnd).count('\t') + 1;
    const qint64 lines = bytes.count('\n') + 1;
    if (lines > MaxTableCells / columns)
        throw EMapData(Format(u"table.tsv cannot be read: its %d lines of %d cells are more than the %d cells "
                              u"that a table may hold",
                              {lines, columns, MaxTableCells}));
    // One byte-order mark is skipped, above; a second one is text (the
    // decoder would otherwise take it for a mark as well).
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (text.isEmpty())
        throw EMapData(QStringLiteral("table.tsv is empty: it has no line of headings"));
    return text;
}

TMapTable ReadTable(const QByteArray& AData)
{
    const QString text = DecodeTableText(AData);
    TMapTable table;
    qsizetype pos = 0;
    const qsizetype headEnd = LineEnd(text, 0, pos);
    for (QStringView part : QStringView(text).mid(0, headEnd).split(u'\t'))
        table.Columns.append(part.toString());
    const qsizetype columns = table.Columns.size();

    table.FCells = new TMapTableCells;
    TMapTableCells& store = *table.FCells;
    store.Columns.resize(std::size_t(columns));
    // At most one row per further line: the columns are reserved once.
    const qsizetype lines = QStringView(text).sliced(qMin(pos, text.size())).count(u'\n') + 1;
    std::vector<TColumnReader> readers;
    readers.reserve(std::size_t(columns));
    for (TMapTableColumn& column : store.Columns)
        readers.emplace_back(column, lines);
    const QChar* data = text.constData();
    while (pos < text.size())
    {
        const qsizetype start = pos;
        const qsizetype end = LineEnd(text, start, pos);
        if (start == end && pos >= text.size())
            break; // an empty last line is no row
        // One scan: cells past the last TAB of a short line are ''.
        qsizetype cell = 0;
        qsizetype cellStart = start;
        for (qsizetype i = start; i < end && cell < columns; ++i)
            if (data[i] == u'\t')
            {
                readers[std::size_t(cell)].Add(data + cellStart, i - cellStart);
                ++cell;
                cellStart = i + 1;
            }
        if (cell < columns)
            readers[std::size_t(cell++)].Add(data + cellStart, end - cellStart);
        for (; cell < columns; ++cell)
            readers[std::size_t(cell)].Add(data, 0);
        ++store.Rows;
    }
    for (TColumnReader& reader : readers)
        reader.Finish();
    return table;
}

QString CleanCell(QStringView ACell)
{
    QString cell = ACell.toString();
    for (QChar& ch : cell)
        if (ch == u'\t' || ch == u'\r' || ch == u'\n')
            ch = u' ';
    return cell;
}

QByteArray WriteTable(const TMapTable& ATable)
{
    QString text;
    for (qsizetype k = 0; k < ATable.Columns.size(); ++k)
    {
        if (k > 0)
            text += u'\t';
        text += CleanCell(ATable.Columns[k]);
    }
    text += u'\n';
    const qsizetype columns = ATable.Columns.size();
    bool lastLineEmpty = false;
    for (int r = 0; r < ATable.RowCount(); ++r)
    {
        const qsizetype lineStart = text.size();
        for (qsizetype k = 0; k < columns; ++k)
        {
            if (k > 0)
                text += u'\t';
            text += CleanCell(ATable.Value(r, int(k)));
        }
        lastLineEmpty = text.size() == lineStart;
        text += u'\n';
    }
    // An empty last line (one column, empty last cell) would read as the end
    // of the text and lose the row: one more LF keeps it a row.
    if (lastLineEmpty)
        text += u'\n';
    // A text that begins with U+FEFF would lose it to the reader, which skips
    // a byte-order mark: it gets a mark of its own.
    if (text.startsWith(QChar(0xFEFF)))
        return "\xEF\xBB\xBF" + text.toUtf8();
    return text.toUtf8();
}

bool TryParseInvariantFloat(QStringView AText, double& AValue)
{
    return TryStrToFloatInv(AText, AValue);
}

bool ParseDegreesE7(QStringView AText, int ALimit, qint32& AValue)
{
    const QStringView text = MapTrimView(AText);
    qsizetype i = 0;
    const bool negative = i < text.size() && text[i] == u'-';
    if (negative)
        ++i;

    // Exact path: digits with at most one point (not leading), 1 to 11 digits,
    // 1 to 7 of them after the point.
    qint64 digits = 0;
    int count = 0;
    int decimals = -1; // -1: no point
    bool plain = i < text.size();
    for (qsizetype j = i; plain && j < text.size(); ++j)
    {
        const char16_t c = text[j].unicode();
        if (c >= u'0' && c <= u'9')
        {
            if (++count > 11)
                plain = false;
            else
                digits = digits * 10 + (c - u'0');
            if (decimals >= 0)
                ++decimals;
        }
        else if (c == u'.' && decimals < 0 && j > i)
            decimals = 0;
        else
            plain = false;
    }
    if (plain && count >= 1 && (decimals < 0 || (decimals >= 1 && decimals <= 7)))
    {
        qint64 value = digits;
        for (int k = decimals < 0 ? 0 : decimals; k < 7; ++k)
            value *= 10;
        if (value > qint64(ALimit) * 10000000)
            return false;
        AValue = qint32(negative ? -value : value);
        return true;
    }

    double value = 0;
    if (!TryParseInvariantFloat(text, value) || std::fabs(value) > ALimit)
        return false;
    AValue = qint32(RoundHalfEven(value * 10000000));
    return true;
}

bool IsNumberWithin(QStringView AText, int ALimit)
{
    const QStringView text = MapTrimView(AText);
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'-')
        ++i;
    qint64 whole = 0;
    bool above = false;
    int intDigits = 0;
    while (i < text.size() && text[i].unicode() >= u'0' && text[i].unicode() <= u'9')
    {
        if (!above)
        {
            whole = whole * 10 + (text[i].unicode() - u'0');
            above = whole > ALimit; // stop keeping the value: no overflow
        }
        ++intDigits;
        ++i;
    }
    bool fractionNonZero = false;
    bool wellFormed = intDigits > 0;
    if (wellFormed && i < text.size() && text[i] == u'.')
    {
        ++i;
        int fracDigits = 0;
        while (i < text.size() && text[i].unicode() >= u'0' && text[i].unicode() <= u'9')
        {
            fractionNonZero = fractionNonZero || text[i] != u'0';
            ++fracDigits;
            ++i;
        }
        wellFormed = fracDigits > 0;
    }
    if (wellFormed && i == text.size())
    {
        if (above)
            return false;
        if (whole < ALimit || !fractionNonZero)
            return true;
        // equal to the limit with a non-zero fraction: decide by the value
    }
    double value = 0;
    return TryParseInvariantFloat(text, value) && std::fabs(value) <= ALimit;
}
