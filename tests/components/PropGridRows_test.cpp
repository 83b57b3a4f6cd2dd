// The rows of the property grid: spin values normalised in the user's format,
// the row collection following the row count and back, the title row, and
// the cells copied from the rows.
#include "components/PropGridRows.h"
#include "common/TestSupport.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Appends the row behind those the grid already has. A new model starts with 8 rows, so the first
// spin row has index 8 and the next 9. The reference points into the grid's own collection and is
// good only while the grid lives.
TCellValueProp& SpinRow(TPrGridModel& AGrid, TSpinValueType AType, quint8 ADecimal = 2)
{
    TCellValueProp& row = AGrid.PropValues().Add();
    row.SetEditMode(emSpinEdit);
    row.SpinProps().SetValueType(AType);
    row.SpinProps().SetDecimal(ADecimal);
    return row;
}

} // namespace

TEST(PropGridRows, SpinValuesAreNormalisedInTheUsersFormat)
{
    struct Case
    {
        QLocale::Language Language;
        TSpinValueType Type;
        int Decimal;
        const char* Typed;
        const char* Stored;
    };
    // Whole numbers round half to even, so 2.5 gives 2 and 3.5 gives 4, and -0.4 becomes 0 without
    // a sign. Decimals count for float rows only. The long value is cut to 15 significant digits
    // before padding: 13 digits before the point leave two behind it, .46, then zeros fill up to
    // four places. An empty text stays empty instead of becoming 0.
    const Case cases[] = {
        {QLocale::English, svtInteger, 2, "2.5", "2"},   {QLocale::English, svtInteger, 2, "3.5", "4"},
        {QLocale::English, svtInteger, 2, "-0.4", "0"},  {QLocale::English, svtInteger, 2, "17", "17"},
        {QLocale::English, svtFloat, 2, "1", "1.00"},    {QLocale::English, svtFloat, 0, "1", "1"},
        {QLocale::English, svtFloat, 3, "2.71828", "2.718"},
        {QLocale::English, svtFloat, 4, "1234567890123.456", "1234567890123.4600"},
        {QLocale::German, svtFloat, 2, "1,5", "1,50"},   {QLocale::German, svtInteger, 2, "2,5", "2"},
        {QLocale::English, svtFloat, 2, "", ""},         {QLocale::English, svtInteger, 2, "", ""},
    };
    for (const Case& c : cases) {
        // The locale decides the separator that is read as well as the one written back, so it
        // must be in force before the value is set: in German 1,5 becomes 1,50.
        testsupport::LocaleScope format{QLocale(c.Language)};
        TPrGridModel grid;
        TCellValueProp& row = SpinRow(grid, c.Type, quint8(c.Decimal));
        // Type and decimals are already set here, so this single write is normalised under them.
        row.SetPropertyValue(QLatin1String(c.Typed));
        EXPECT_EQ(row.PropertyValue(), QLatin1String(c.Stored)) << c.Typed;
    }
}

TEST(PropGridRows, ATextThatIsNoNumberLeavesASpinRowAsItWas)
{
    testsupport::LocaleScope format{QLocale(QLocale::English)};
    TPrGridModel grid;
    TCellValueProp& row = SpinRow(grid, svtInteger);
    row.SetPropertyValue(QStringLiteral("5"));
    // The last text is refused because of its group separator: a spin row reads the decimal
    // separator of the locale but no thousands separators.
    for (const char* bad : {"-", ".", "abc", "1,000"}) {
        EXPECT_THROW(row.SetPropertyValue(QLatin1String(bad)), EConvertError) << bad;
        EXPECT_EQ(row.PropertyValue(), QStringLiteral("5"));
        // The update bracket was closed: the cells still follow the row.
        EXPECT_EQ(grid.PropValues().UpdateCount(), 0);
    }
    row.SetPropertyValue(QStringLiteral("6"));
    // The row sits at index 8, behind the default rows. Seeing 6 in its cell shows that the four
    // refused writes did not stop later ones from reaching the cells.
    EXPECT_EQ(grid.Cells(1, row.Index()), QStringLiteral("6"));

    // A plain row takes any text.
    TCellValueProp& plain = grid.PropValues().Add();
    plain.SetPropertyValue(QStringLiteral("-"));
    EXPECT_EQ(plain.PropertyValue(), QStringLiteral("-"));
}

TEST(PropGridRows, DecimalsAndValueTypeRenormaliseTheValue)
{
    testsupport::LocaleScope format{QLocale(QLocale::English)};
    TPrGridModel grid;
    TCellValueProp& row = SpinRow(grid, svtFloat, 2);
    row.SetPropertyValue(QStringLiteral("1"));
    EXPECT_EQ(row.PropertyValue(), QStringLiteral("1.00"));
    // Changing the decimals rewrites the stored text at once, without a new value: 1.00 becomes 1.
    row.SpinProps().SetDecimal(0);
    EXPECT_EQ(row.PropertyValue(), QStringLiteral("1"));
    row.SpinProps().SetDecimal(1);
    row.SetPropertyValue(QStringLiteral("2.5"));
    row.SpinProps().SetIncrement(0.4);
    // The type change rounds both the value and the step. 2.5 goes to the even 2, while a step of
    // 0.4 would round to 0 and never move the value, so it becomes 1.
    row.SpinProps().SetValueType(svtInteger);
    EXPECT_EQ(row.PropertyValue(), QStringLiteral("2"));
    EXPECT_EQ(row.SpinProps().Increment(), 1.0);

    TCellValueProp& other = SpinRow(grid, svtFloat, 2);
    other.SpinProps().SetIncrement(2.6);
    // A step of 2.6 becomes 3, so a larger step is rounded and not simply put back to 1.
    other.SpinProps().SetValueType(svtInteger);
    EXPECT_EQ(other.SpinProps().Increment(), 3.0);
}

TEST(PropGridRows, ANullSpinSettingsWriteResetsTheDefaults)
{
    TPrGridModel grid;
    TCellValueProp& row = SpinRow(grid, svtFloat, 4);
    row.SpinProps().SetMaxValue(10);
    row.SpinProps().SetEditorEnabled(false);
    // Null is a valid argument and means the default settings; the row still has a settings object
    // afterwards, which the next line reads.
    row.SetSpinProps(nullptr);
    const TSpinProps& s = row.SpinProps();
    EXPECT_EQ(s.Decimal(), 2);
    EXPECT_TRUE(s.EditorEnabled());
    EXPECT_EQ(s.Increment(), 1.0);
    // Equal limits of 0 set no range, so a row with default settings takes numbers of any sign.
    EXPECT_EQ(s.MaxValue(), 0.0);
    EXPECT_EQ(s.MinValue(), 0.0);
    EXPECT_EQ(s.ValueType(), svtInteger);
}

TEST(PropGridRows, SetCellValuePropCopiesEveryField)
{
    testsupport::LocaleScope format{QLocale(QLocale::English)};
    TPrGridModel grid;
    // Source and target are rows of the same collection, so the copy must leave the source intact
    // while row 0 is overwritten.
    TCellValueProp& source = SpinRow(grid, svtFloat, 1);
    source.SetPropertyLabel(QStringLiteral("Speed"));
    source.SetPropertyValue(QStringLiteral("12.25"));
    source.SetTag(7);
    source.SetDataName(QStringLiteral("SpeedOption"));
    source.SetReadOnly(true);
    source.SetChecked(true);
    source.SetEnabled(false);
    source.SetEditMask(QStringLiteral("9999;1;_"));
    source.SetDropDownRows(3);
    source.SetText(QStringLiteral("note"));
    source.PickList() = QStringList{QStringLiteral("a"), QStringLiteral("b")};
    source.SpinProps().SetMaxValue(99);

    grid.PropValues().SetCellValueProp(0, source);
    const TCellValueProp& copy = grid.PropValues()[0];
    EXPECT_EQ(copy.PropertyLabel(), QStringLiteral("Speed"));
    // Compared with the source and not with the text typed above, because one decimal already
    // shortened 12.25 when it was written.
    EXPECT_EQ(copy.PropertyValue(), source.PropertyValue());
    EXPECT_EQ(copy.EditMode(), emSpinEdit);
    EXPECT_EQ(copy.Tag(), 7);
    EXPECT_EQ(copy.DataName(), QStringLiteral("SpeedOption"));
    EXPECT_TRUE(copy.ReadOnly());
    EXPECT_TRUE(copy.Checked());
    EXPECT_FALSE(copy.Enabled());
    EXPECT_EQ(copy.EditMask(), QStringLiteral("9999;1;_"));
    EXPECT_EQ(copy.DropDownRows(), 3u);
    EXPECT_EQ(copy.Text(), QStringLiteral("note"));
    // 1 and 99 differ from the defaults 2 and 0, so a copy that only made fresh spin settings
    // would fail here.
    EXPECT_EQ(copy.SpinProps().Decimal(), 1);
    EXPECT_EQ(copy.SpinProps().MaxValue(), 99.0);
    EXPECT_EQ(grid.Cells(0, 0), QStringLiteral("Speed"));
    // Count is one past the last row and -1 one before the first: both ends of the index range are
    // checked, by a write and by a delete.
    EXPECT_THROW(grid.PropValues().SetCellValueProp(grid.PropValues().Count(), source), EArgumentOutOfRangeException);
    EXPECT_THROW(grid.PropValues().Delete(-1), EArgumentOutOfRangeException);
}

TEST(PropGridRows, RowsFollowTheRowCountAndBack)
{
    TPrGridModel grid;
    EXPECT_EQ(grid.RowCount(), 8);
    EXPECT_EQ(grid.PropValues().Count(), 8);
    grid.SetRowCount(3);
    EXPECT_EQ(grid.PropValues().Count(), 3);
    grid.SetRowCount(5);
    EXPECT_EQ(grid.PropValues().Count(), 5);
    grid.PropValues().Add().SetPropertyLabel(QStringLiteral("Sixth"));
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(grid.Cells(0, 5), QStringLiteral("Sixth"));
    // The rows behind the deleted one move up, so the label goes from index 5 to 4 and its old
    // cell must read empty.
    grid.PropValues().Delete(0);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.Cells(0, 4), QStringLiteral("Sixth"));
    EXPECT_EQ(grid.Cells(0, 5), QString());

    // Inside one bracket the count follows once, at its end.
    grid.PropValues().BeginUpdate();
    // Three rows join the collection while the grid still reports 5; closing the bracket brings it
    // to 8 in one step.
    for (int i = 0; i < 3; ++i)
        grid.PropValues().Add();
    EXPECT_EQ(grid.RowCount(), 5);
    grid.PropValues().EndUpdate();
    EXPECT_EQ(grid.RowCount(), 8);

    grid.SetRowCount(0);
    EXPECT_EQ(grid.PropValues().Count(), 0);
    // Cell texts are stored apart from the rows, so they have to go with them or they would show
    // up again when the grid grows.
    EXPECT_EQ(grid.StoredCellCount(), 0);
}

TEST(PropGridRows, ATitleRowKeepsTwoRowsAndShowsTheTitleTexts)
{
    TPrGridModel grid;
    // One row is too few for a title grid: turning the title on below raises the count to 2, the
    // title and one row under it.
    grid.SetRowCount(1);
    grid.PropGridTitle().SetTitleNameText(QStringLiteral("Option"));
    grid.SetOptions(grid.Options() | GridOptions({goTitle}));
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.PropValues().Count(), 2);
    grid.PropGridTitle().SetTitleValueText(QStringLiteral("Value"));
    // Row 0 exists in the collection, but its label does not reach the cell while the title is on.
    grid.PropValues()[0].SetPropertyLabel(QStringLiteral("hidden by the title"));
    EXPECT_EQ(grid.Cells(0, 0), QStringLiteral("Option"));
    EXPECT_EQ(grid.Cells(1, 0), QStringLiteral("Value"));

    // The check column goes between name and value. The value title moves from column 1 to 2, and
    // the fixed columns are now the name and the check box.
    grid.SetShowCheckColumn(true);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.FixedCols(), 2);
    EXPECT_EQ(grid.Cells(1, 0), QString());
    EXPECT_EQ(grid.Cells(2, 0), QStringLiteral("Value"));

    // Without the title the minimum of two rows is gone too, so the count may drop to 0.
    grid.SetOptions(grid.Options() & ~GridOptions({goTitle}));
    EXPECT_EQ(grid.FixedRows(), 0);
    grid.SetRowCount(0);
    EXPECT_EQ(grid.RowCount(), 0);
}

TEST(PropGridRows, ClearKeepsOnlyTheTitleRowAndLeavesNoCurrentCell)
{
    for (const bool title : {false, true}) {
        TPrGridModel grid;
        if (title)
            grid.SetOptions(grid.Options() | GridOptions({goTitle}));
        // Kept to prove that Clear leaves the very same title row object and does not make a new
        // one. Without a title Clear removes this row, so the reference is used in the title case
        // only.
        TCellValueProp& first = grid.PropValues()[0];
        grid.PropValues().Clear();
        // The title row stays; the row-count minimum of a title grid then
        // gives it one empty row under the title.
        EXPECT_EQ(grid.PropValues().Count(), title ? 2 : 0) << title;
        EXPECT_EQ(grid.RowCount(), title ? 2 : 0);
        if (title) {
            EXPECT_EQ(&grid.PropValues()[0], &first);
        }
        EXPECT_EQ(grid.Current(), (TGridCoord{-1, -1}));
        EXPECT_EQ(grid.Anchor(), (TGridCoord{-1, -1}));
    }
}

TEST(PropGridRows, TitleSettingsFallBackToTheGridAndAssignKeepsTheFont)
{
    TPrGridModel grid;
    TPropGridTitle& title = grid.PropGridTitle();
    // Until the title gets a colour of its own it reads the grid's fixed colour live; after
    // SetColor, later changes of the grid no longer reach it.
    EXPECT_EQ(title.Color(), grid.FixedColor());
    grid.SetFixedColor(0x123456);
    EXPECT_EQ(title.Color(), TColor(0x123456));
    title.SetColor(0x00FF00);
    grid.SetFixedColor(0x654321);
    EXPECT_EQ(title.Color(), TColor(0x00FF00));

    TPrGridModel other;
    QFont big = other.PropGridTitle().Font();
    big.setPixelSize(31);
    other.PropGridTitle().SetFont(big);
    other.PropGridTitle().SetAlignment(taCenter);
    other.PropGridTitle().SetTitleNameText(QStringLiteral("N"));
    title.Assign(other.PropGridTitle());
    EXPECT_EQ(title.Alignment(), taCenter);
    EXPECT_EQ(title.TitleNameText(), QStringLiteral("N"));
    // Assign takes alignment and texts but neither the font nor its assigned bit, so the title
    // goes on using the font it had.
    EXPECT_NE(title.Font().pixelSize(), 31);
    EXPECT_FALSE(title.AssignedValues() & (1u << pvTitleFont));
}

TEST(PropGridRows, SizeArraysRefuseColumnsBeyondTheLast)
{
    TPrGridModel grid;
    // A new grid has columns 0 and 1, so 2 is the first index refused.
    EXPECT_THROW(grid.SetColWidths(2, 10), EInvalidGridOperation);
    EXPECT_THROW(grid.SetTabStops(-1, false), EInvalidGridOperation);
    // Reading is more lenient than writing: a column that does not exist answers with the default
    // width and a tab stop.
    EXPECT_EQ(grid.ColWidths(5), grid.DefaultNameColWidth());
    EXPECT_TRUE(grid.TabStops(5));
    EXPECT_THROW(grid.SetFixedCols(2), EInvalidGridOperation);
    // Caught by hand because the message text is checked too. All 8 rows fixed is the smallest
    // count refused, as one row must stay free.
    try {
        grid.SetFixedRows(8);
        FAIL();
    } catch (const EInvalidGridOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Fixed row count must be less than row count"));
    }
}
