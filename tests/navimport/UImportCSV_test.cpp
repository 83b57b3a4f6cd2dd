// CSV tables read into rows of the wanted columns.
#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "navimport/UImportCSV.h"

namespace {

QStringList Row(const TCSVRow& ARow)
{
    return QStringList(ARow.begin(), ARow.end());
}

} // namespace

TEST(ImportCSV, RowsHoldTheWantedColumnsInTheWantedOrder)
{
    TCSVRows rows;
    const QString text = QStringLiteral(" TYPE ,skip,Ident,more\r\n"
                                         "airport,x,EGLL,y\r\n"
                                         "\r\n"
                                         "heliport\n"          // shorter than the header
                                         "a,b,c,d,e,f\r"       // longer: the surplus is ignored
                                         ",,,\n"               // commas alone: a row of empty cells
                                         "\"q,\"\"uoted\"\"\r\nline\"C,z,KSFO\n"
                                         "\n");
    ASSERT_EQ(ParseCSV(text, {"ident", "type"}, rows), "");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(Row(rows[0]), QStringList({"EGLL", "airport"}));
    EXPECT_EQ(Row(rows[1]), QStringList({"", "heliport"}));
    EXPECT_EQ(Row(rows[2]), QStringList({"c", "a"}));
    EXPECT_EQ(Row(rows[3]), QStringList({"", ""}));
    EXPECT_EQ(Row(rows[4]), QStringList({"KSFO", "q,\"uoted\"\r\nlineC"}));
}

TEST(ImportCSV, MissingColumnsAreNamedInTheWantedOrder)
{
    TCSVRows rows;
    EXPECT_EQ(ParseCSV("id,name\n1,x\n", {"A", "id", "B"}, rows), "A, B");
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(ParseCSV("", {"id"}, rows), "id");
    // An unterminated quote takes the rest of the text.
    ASSERT_EQ(ParseCSV("id\n\"open,\nrest", {"id"}, rows), "");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "open,\nrest");
    // Two header fields of one wanted column: the later one's value wins.
    ASSERT_EQ(ParseCSV("id,ID\n1,2\n", {"id"}, rows), "");
    EXPECT_EQ(rows[0][0], "2");
}
