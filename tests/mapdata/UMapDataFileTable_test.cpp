/*
 * Turns tab-separated table text into rows and back, and applies the id and number rules to single
 * cells. The line rules run through both the whole-table reader and the row cursor, which have to
 * agree cell by cell. Writer tests compare exact bytes and then read them back, because the empty
 * lines at the end of a text decide how many rows it has. Failures are compared as message text,
 * so a changed wording breaks these tests just as a changed rule does.
 */
#include "mapdata/UMapDataFile.h"

#include "common/AllocationWatch.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// Turns the outcome of a call into text, so that one string comparison covers both the raise and
// its wording. Exceptions of other types pass through and fail the test by themselves.
std::string MessageOf(const std::function<void()>& ACall)
{
    try
    {
        ACall();
    }
    catch (const EMapData& e)
    {
        return e.Message().toStdString();
    }
    return "(no EMapData)";
}

// The rows a cursor yields, cell by cell, for comparison with ReadTable.
std::vector<QStringList> CursorRows(const QString& AText, QStringList& AHeadings)
{
    TMapTableCursor cursor;
    AHeadings = cursor.Start(AText);
    std::vector<QStringList> rows;
    while (cursor.Next())
    {
        // Row counts data rows from 0; the heading line, which Start has consumed, is not among
        // them.
        EXPECT_EQ(cursor.Row(), int(rows.size()));
        QStringList row;
        // Asking for as many cells as there are headings gives short rows empty cells and leaves
        // surplus cells out, which is the shape that ReadTable returns.
        for (int k = 0; k < AHeadings.size(); ++k)
            row << cursor.Field(k);
        rows.push_back(row);
    }
    EXPECT_FALSE(cursor.Next()); // stays at the end
    return rows;
}

TEST(AttributeTable, LineRules)
{
    struct TCase
    {
        const char* Text;
        QStringList Columns;
        std::vector<QStringList> Rows;
    };
    const QString e; // an empty cell
    // Split at its line feeds, a text loses the heading piece and up to two empty pieces at its
    // end. So "a\tb\n\n" (heading and two empty pieces) has no row, while "a\tb\n\n\n" has three
    // empty pieces and keeps one row. One carriage return before a line feed or at the end of the
    // text belongs to the line end; others stay in the cell, so "3\r\r\n" yields "3\r". Quotes and
    // spaces are plain characters.
    const TCase cases[] = {
        {"a\tb", {"a", "b"}, {}},
        {"a\tb\n", {"a", "b"}, {}},
        {"a\tb\n\n", {"a", "b"}, {}},
        {"a\tb\n\n\n", {"a", "b"}, {{e, e}}},
        {"a\tb\n1\t2\n3\t4", {"a", "b"}, {{"1", "2"}, {"3", "4"}}},
        {"a\tb\r\n1\t2\r\n3\t4\r\n", {"a", "b"}, {{"1", "2"}, {"3", "4"}}},
        {"a\tb\n1\t2\r", {"a", "b"}, {{"1", "2"}}},
        {"a\tb\n1\r2\t3\r\r\n", {"a", "b"}, {{"1\r2", "3\r"}}},
        {"a\tb\t\nx\ty\tz\textra", {"a", "b", ""}, {{"x", "y", "z"}}},
        {"a\tb\tc\nx\n\ty", {"a", "b", "c"}, {{"x", e, e}, {e, "y", e}}},
        {"a\n\nz\n", {"a"}, {{e}, {"z"}}},
        {"\nrow", {""}, {{"row"}}},
        {"\n", {""}, {}},
        {"\xEF\xBB\xBFid\tname\n7\tSt. \xC3\x89tienne", {"id", "name"}, {{"7", QString::fromUtf8("St. \xC3\x89tienne")}}},
        {"a\tb\n\"q\t\" x \n", {"a", "b"}, {{"\"q", "\" x "}}},
    };
    for (const TCase& c : cases)
    {
        const TMapTable table = ReadTable(QByteArray(c.Text));
        EXPECT_EQ(table.Columns, c.Columns) << c.Text;
        EXPECT_EQ(table.Rows(), c.Rows) << c.Text;

        QStringList headings;
        const std::vector<QStringList> rows = CursorRows(DecodeTableText(QByteArray(c.Text)), headings);
        EXPECT_EQ(headings, c.Columns) << c.Text;
        EXPECT_EQ(rows, c.Rows) << c.Text;
    }
}

TEST(AttributeTable, EmptyTextHasNoHeadings)
{
    // A lone byte-order mark counts as empty text. A lone line end does not: in LineRules it gives
    // one heading without characters.
    for (const QByteArray& data : {QByteArray(), QByteArray("\xEF\xBB\xBF")})
    {
        EXPECT_EQ(MessageOf([&] { ReadTable(data); }), "table.tsv is empty: it has no line of headings");
        EXPECT_EQ(MessageOf([&] { DecodeTableText(data); }), "table.tsv is empty: it has no line of headings");
    }
}

// A table costs memory by its cells, every line getting as many as the
// heading line: a few KB of tabs and line ends must not ask for gigabytes.
// Such tables are refused before a cell is made.
TEST(AttributeTable, TablesWithTooManyCellsAreRefused)
{
    // The product decides, not either number alone: 16001 x 1000 is 16001000 cells, just above the
    // limit of 16000000, although the text has only 16000 tabs and 999 line ends.
    const struct
    {
        qint64 Columns, Lines;
        bool Refused;
    } cases[] = {
        {16001, 1000, true},   // 17 KB of text
        {1, MaxTableCells + 1, true},
        {400, 400, false},
        {1, 1000, false},
    };
    for (const auto& c : cases)
    {
        // One tab fewer than columns and one line end fewer than lines, as separators stand
        // between cells and lines. Only the first line has tabs; the others are empty, yet each
        // counts with the full number of cells.
        QByteArray text(c.Columns - 1, '\t');
        text += QByteArray(c.Lines - 1, '\n');
        const std::string what = std::to_string(c.Columns) + " x " + std::to_string(c.Lines);
        if (c.Refused)
        {
            const std::string expected = "table.tsv cannot be read: its " + std::to_string(c.Lines) + " lines of " +
                                         std::to_string(c.Columns) +
                                         " cells are more than the 16000000 cells that a table may hold";
            std::string message;
            // The text is built outside the measured call and does not count. In the second case
            // it has 16000000 bytes, so even a decoded copy would exceed the 1 MiB allowed below:
            // the cells have to be counted on the raw bytes.
            const qint64 peak = testsupport::PeakHeapGrowth([&] { message = MessageOf([&] { ReadTable(text); }); });
            EXPECT_EQ(message, expected) << what;
            EXPECT_LT(peak, 1 << 20) << what << ": refused before a cell is made";
            // The cursor works on decoded text, so DecodeTableText has to keep the same limit as
            // ReadTable, with the same message.
            EXPECT_EQ(MessageOf([&] { DecodeTableText(text); }), expected) << what;
        }
        else
        {
            const TMapTable table = ReadTable(text);
            EXPECT_EQ(table.Columns.size(), c.Columns) << what;
            // The heading line, and the last empty line before the final
            // line end (the writer's marker of an empty last row), are no rows.
            EXPECT_EQ(qint64(table.RowCount()), c.Lines - 3) << what;
        }
    }
}

TEST(AttributeTable, WriterCleansCellsAndDropsSurplusCells)
{
    TMapTable table;
    table.Columns = {QStringLiteral("id"), QStringLiteral("na\tme")};
    table.SetRows({{QStringLiteral("1"), QStringLiteral("two\r\nlines\there"), QStringLiteral("surplus")},
                  {QStringLiteral("2")},
                  {}});
    // Each tab, carriage return and line feed inside a cell becomes one space, hence two spaces
    // for "\r\n". Short rows are filled up: with two columns, an empty row is a single tab and so
    // cannot be mistaken for an empty line at the end.
    EXPECT_EQ(WriteTable(table), QByteArray("id\tna me\n1\ttwo  lines here\n2\t\n\t\n"));
    const TMapTable back = ReadTable(WriteTable(table));
    EXPECT_EQ(back.RowCount(), 3);
    EXPECT_EQ(back.Value(0, 1), QStringLiteral("two  lines here"));
    EXPECT_EQ(back.Value(0, 2), QString());
}

TEST(AttributeTable, OneColumnTablesReadBackWhole)
{
    // A row of one empty cell is an empty line; at the end of the text such a
    // line would not be a row, so the writer adds one more line break.
    const std::vector<std::vector<QStringList>> cases = {
        {{QStringLiteral("a")}, {QString()}},
        {{QString()}, {QString()}},
        {{QString()}},
        {{QString()}, {QStringLiteral("b")}},
        {},
    };
    for (const auto& rows : cases)
    {
        TMapTable table;
        table.Columns = {QStringLiteral("id")};
        table.SetRows(rows);
        const TMapTable back = ReadTable(WriteTable(table));
        // On a failure the written bytes are shown in hex, since the cases differ mainly in line
        // ends that could not be seen in plain output.
        EXPECT_EQ(back.Rows(), rows) << WriteTable(table).toHex().constData();
    }
    TMapTable noColumns;
    noColumns.SetRows({{}, {}});
    // Only the number of rows can be compared: an empty heading line reads back as one column with
    // an empty heading, not as no column.
    EXPECT_EQ(ReadTable(WriteTable(noColumns)).RowCount(), 2);
}

// A first heading that begins with U+FEFF (a byte-order mark's character)
// keeps it through a write and a read: the reader skips one mark only.
TEST(AttributeTable, HeadingThatBeginsWithAMarkReadsBack)
{
    // The reader takes one mark away, so the first input leaves a heading of two marks and the
    // second a mark followed by "id".
    for (const QByteArray& input : {QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF"),
                                    QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFid\tname\n1\tx\n")})
    {
        const TMapTable table = ReadTable(input);
        ASSERT_TRUE(table.Columns.at(0).startsWith(QChar(0xFEFF))) << input.toHex().constData();
        const QByteArray written = WriteTable(table);
        const TMapTable back = ReadTable(written);
        EXPECT_EQ(back.Columns, table.Columns) << written.toHex().constData();
        EXPECT_EQ(back.Rows(), table.Rows());
        // A second write has to give the same bytes; otherwise each round of reading and writing
        // would add or lose a mark.
        EXPECT_EQ(WriteTable(back), written);
    }
    TMapTable plain;
    plain.Columns = {QStringLiteral("id")};
    EXPECT_EQ(WriteTable(plain), QByteArray("id\n")) << "other tables have no mark";
}

TEST(AttributeTable, ColumnLookup)
{
    TMapTable table;
    table.Columns = {QStringLiteral("name"), QStringLiteral("  Latitude\t"), QStringLiteral("latitude")};
    table.SetRows({{QStringLiteral("n"), QStringLiteral("12.5"), QStringLiteral("x")}});
    // Headings and the name looked for are both trimmed and compared without regard to case. Two
    // headings match here, and the one further left wins.
    EXPECT_EQ(table.IndexOf(u"latitude"), 1);
    EXPECT_EQ(table.IndexOf(u" LATITUDE "), 1);
    EXPECT_EQ(table.IndexOf(u"longitude"), -1);
    EXPECT_EQ(table.ValueOf(0, u"Latitude"), QStringLiteral("12.5"));
    EXPECT_EQ(table.ValueOf(0, u"missing"), QString());
    // A row or column outside the table gives an empty string, so callers may ask without testing
    // the range first.
    EXPECT_EQ(table.Value(1, 0), QString());
    EXPECT_EQ(table.Value(-1, 0), QString());
    EXPECT_EQ(table.Value(0, 3), QString());
}

TEST(AttributeTable, IdsAreNonEmptyKeysIgnoringCase)
{
    auto check = [](std::vector<QString> AIds) {
        return MessageOf([&] {
            TIdCheck ids;
            ids.Start(QStringLiteral("the layer \"roads\""));
            for (std::size_t i = 0; i < AIds.size(); ++i)
                ids.Add(int(i), AIds[i]);
            ids.Finish();
        });
    };
    // Keys are trimmed and case-folded, so "AB" and " ab " collide. The message shows the later
    // id, trimmed but in its own capitals.
    EXPECT_EQ(check({QStringLiteral("AB"), QStringLiteral("x"), QStringLiteral(" ab ")}),
              "the layer \"roads\": the id ab twice");
    // Rows are added with indexes from 0 but reported from 1: index 1 is "row 2".
    EXPECT_EQ(check({QStringLiteral("a"), QStringLiteral(" \t ")}), "the layer \"roads\": the row 2 has an empty id");
    EXPECT_EQ(check({QString::fromUtf8("\xC3\x89TIENNE"), QString::fromUtf8("\xC3\xA9tienne")}),
              "the layer \"roads\": the id \xC3\xA9tienne twice");
    EXPECT_EQ(check({QStringLiteral("a"), QStringLiteral("b")}), "(no EMapData)");
    EXPECT_EQ(IdKey(u"ABc"), QStringLiteral("abc"));
}

TEST(AttributeTable, DegreeCells)
{
    struct TCase
    {
        const char16_t* Text;
        int Limit;
        bool Ok;
        qint32 Value;
    };
    // Results are whole units of 1e-7 degrees. The limit itself is allowed and one unit more is
    // not: 90.0000001 would be 900000001. The limit of 180 gives 1800000000, which still fits a
    // qint32, and the long runs of nines have to be refused rather than wrap around.
    const TCase cases[] = {
        {u"90", 90, true, 900000000},
        {u"90.0000001", 90, false, 0},
        {u"-12.3456789", 90, true, -123456789},
        {u" 12.5\t", 90, true, 125000000},
        {u"12.34567891", 90, true, 123456789}, // more than 7 decimals: floating point
        {u"1e1", 90, true, 100000000},
        {u"+45", 90, true, 450000000},
        {u".5", 90, true, 5000000},
        {u"5.", 90, true, 50000000},
        {u"-0", 90, true, 0},
        {u"100", 90, false, 0},
        {u"180", 180, true, 1800000000},
        {u"-180.0000000", 180, true, -1800000000},
        {u"99999999999", 180, false, 0},
        {u"999999999999", 180, false, 0},
        {u"", 90, false, 0},
        {u"-", 90, false, 0},
        {u"12,5", 90, false, 0},
        {u"1.2.3", 90, false, 0},
        {u"nan", 90, false, 0},
        {u"inf", 180, false, 0},
        {u"0x10", 90, false, 0},
    };
    for (const TCase& c : cases)
    {
        // None of the cases expects -77, so it shows that a refused cell leaves the output
        // variable untouched.
        qint32 value = -77;
        EXPECT_EQ(ParseDegreesE7(c.Text, c.Limit, value), c.Ok) << QString::fromUtf16(c.Text).toStdString();
        EXPECT_EQ(value, c.Ok ? c.Value : -77) << QString::fromUtf16(c.Text).toStdString();
    }
}

// A large table costs its distinct cells: a cell equal to one before it in
// its column shares that one's characters, also where the repeats begin
// late, while a column of distinct cells keeps one string per row.
TEST(AttributeTable, RepeatedCellsShareTheirText)
{
    QByteArray text("kind\tname\tsize\tnote\n");
    const char* kinds[] = {"ASP", "GRS", "CON"};
    // Each column repeats in its own way: kind from the start, name not at all, size only from row
    // 1000 on, and note in every fifth row, the others having no fourth cell.
    for (int i = 0; i < 3000; ++i)
        text += QByteArray(kinds[i % 3]) + '\t' + "Place " + QByteArray::number(i) + '\t' +
                QByteArray::number(i < 1000 ? i : i % 7) + (i % 5 == 0 ? "\t \n" : "\n");
    const TMapTable table = ReadTable(text);
    ASSERT_EQ(table.RowCount(), 3000);
    for (int i = 0; i < 3000; ++i)
    {
        ASSERT_EQ(table.Value(i, 0), QString::fromLatin1(kinds[i % 3])) << i;
        ASSERT_EQ(table.Value(i, 1), QStringLiteral("Place %1").arg(i)) << i;
        ASSERT_EQ(table.Value(i, 2), QString::number(i < 1000 ? i : i % 7)) << i;
        ASSERT_EQ(table.Value(i, 3), i % 5 == 0 ? QStringLiteral(" ") : QString()) << i;
    }
    const QString first = table.Value(0, 0);
    EXPECT_TRUE(table.Value(2997, 0).isSharedWith(first));
    EXPECT_TRUE(table.Value(1234, 0).isSharedWith(table.Value(1, 0)));
    EXPECT_FALSE(table.Value(1, 0).isSharedWith(first));
    // 2006 and 2013 both leave 4 when divided by 7. They come after 1000 distinct sizes, so a
    // reader that stopped looking for repeats early would fail here.
    EXPECT_TRUE(table.Value(2006, 2).isSharedWith(table.Value(2013, 2)));
    EXPECT_TRUE(table.Value(5, 3).isSharedWith(table.Value(2995, 3)));
    EXPECT_FALSE(table.AllTrimmed());
    const TMapTable trimmed = table.Trimmed();
    EXPECT_TRUE(trimmed.AllTrimmed());
    EXPECT_EQ(trimmed.Value(5, 3), QString());
    EXPECT_EQ(trimmed.Value(5, 1), QStringLiteral("Place 5"));
    EXPECT_EQ(table.Value(5, 3), QStringLiteral(" ")) << "the table trimmed is a copy";
}

TEST(AttributeTable, NumbersWithinALimit)
{
    struct TCase
    {
        QString Text;
        bool Within;
    };
    // The limit is inclusive and applies to the value, not to the length of the text: 31 leading
    // zeros do no harm, while 30 nines are too large. Exponents count, so 1e2 passes as 100 and
    // 1e3 does not.
    const TCase cases[] = {
        {QStringLiteral("180.000"), true},
        {QStringLiteral("180.001"), false},
        {QStringLiteral("-180"), true},
        {QStringLiteral("179.99999999999"), true},
        {QString(30, u'9'), false}, // no overflow
        {QStringLiteral("0000000000000000000000000000001.5"), true},
        {QStringLiteral("1e2"), true},
        {QStringLiteral("1e3"), false},
        {QStringLiteral(" 12 "), true},
        {QStringLiteral("12a"), false},
        {QStringLiteral(""), false},
        {QStringLiteral("."), false},
        {QStringLiteral("nan"), false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IsNumberWithin(c.Text, 180), c.Within) << c.Text.toStdString();
}

} // namespace
