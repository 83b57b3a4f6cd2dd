// The property grid edited by keyboard and mouse as a user does: pick lists,
// spin rows, the ellipsis button, edit masks, navigation that skips rows
// without editing, the check column and the value column's width.
#include "components/PropGridInplaceEdit.h"
#include "components/PropertyGrid.h"

#include <QApplication>
#include <QListWidget>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A shown grid 484 pixels wide without rows, in the point-decimal format.
class PropertyGridTest : public ::testing::Test
{
protected:
    // The default locale applies to the whole process, so it is saved before it is replaced. Clear
    // removes the rows a new grid starts with, so the first row a test adds has index 0. The input
    // errors are collected as texts, in order, for the tests to compare. If the window is never
    // exposed, the assertion keeps the test body from running.
    void SetUp() override
    {
        FSavedLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Grid.resize(484, 300);
        Grid.SetColWidths(0, 220);
        Grid.OnInputError = [this](const Exception& E) { Errors << E.Message(); };
        Grid.Clear();
        Grid.show();
        QApplication::setActiveWindow(&Grid);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
    }
    // Puts the process-wide locale back, so that tests running later do not inherit the English
    // format.
    void TearDown() override { QLocale::setDefault(FSavedLocale); }

    // Asked for anew on each use: the grid replaces its editor when the frame style changes, and
    // it may have none while there are no rows.
    TPropertyInplaceEdit* Editor() const { return Grid.InplaceEditor(); }
    // Keys go to the editor and not to the grid, so the tests also cover how the editor passes on
    // keys that move between rows. A row must be current, with its editor made.
    void Key(int AKey, Qt::KeyboardModifiers AShift = Qt::NoModifier)
    {
        QTest::keyClick(Editor(), Qt::Key(AKey), AShift);
    }
    // The row is added empty and gets its value last, after type and limits, so the text is
    // normalised under them: 1 in a float row becomes 1.00. Passing 0 for both limits means no
    // range.
    TCellValueProp& SpinRow(const QString& AValue, double AMin, double AMax, TSpinValueType AType = svtInteger)
    {
        TCellValueProp& row = Grid.AddPropertyRow(QStringLiteral("Spin"), QString(), emSpinEdit);
        row.SpinProps().SetValueType(AType);
        row.SpinProps().SetMinValue(AMin);
        row.SpinProps().SetMaxValue(AMax);
        row.SetPropertyValue(AValue);
        return row;
    }
    // Clicks the middle of the cell in viewport coordinates, the same system CellRect uses.
    void ClickCell(int ACol, int ARow)
    {
        QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, Grid.CellRect(ACol, ARow).center());
    }

    TPropertyGrid Grid;
    QStringList Errors;
    QLocale FSavedLocale;
};

} // namespace

TEST_F(PropertyGridTest, TheFirstRowBecomesCurrentWithItsEditor)
{
    EXPECT_EQ(Grid.RowCount(), 0);
    EXPECT_EQ(Grid.Current(), (TGridCoord{-1, -1}));
    Grid.AddPropertyRow(QStringLiteral("Name"), QStringLiteral("Value"), emSimple);
    // No call moved the focus: adding a row to an empty grid is enough to make its value cell
    // current and open the editor there.
    EXPECT_EQ(Grid.Current(), (TGridCoord{1, 0}));
    ASSERT_TRUE(Editor());
    EXPECT_TRUE(Editor()->isVisible());
    EXPECT_EQ(Editor()->text(), QStringLiteral("Value"));
    EXPECT_EQ(Editor()->geometry(), Grid.CellRect(1, 0));
}

TEST_F(PropertyGridTest, AReadOnlyPickListIsPickedNotTyped)
{
    TCellValueProp& row = Grid.AddPropertyRow(QStringLiteral("Flag"), QStringLiteral("False"), emPickList);
    row.PickList() = QStringList{QStringLiteral("False"), QStringLiteral("True")};
    // On a pick list, read-only blocks typing only; choosing from the list still changes the
    // value.
    row.SetReadOnly(true);
    Grid.FocusCell(1, 0, true);
    QTest::keyClicks(Editor(), QStringLiteral("xyz"));
    EXPECT_EQ(row.PropertyValue(), QStringLiteral("False"));

    // Alt with Up or Down opens the list in a pick-list row, while in a spin row the same keys
    // step the value.
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Editor()->ListVisible());
    QListWidget* list = Editor()->PickList();
    // The list opens on the entry that equals the row's value, so one Down below reaches True.
    EXPECT_EQ(list->currentRow(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(Editor()->ListVisible());
    EXPECT_EQ(row.PropertyValue(), QStringLiteral("True"));
    EXPECT_EQ(Editor()->text(), QStringLiteral("True"));

    // Searching by typing; Enter with nothing selected changes nothing.
    Key(Qt::Key_Up, Qt::AltModifier);
    // A small f finds False, so the search ignores case. It only moves the selection; the row
    // keeps True until Enter.
    QTest::keyClicks(list, QStringLiteral("f"));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(Editor()->PickList()->SearchText(), QStringLiteral("f"));
    list->setCurrentRow(-1);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(row.PropertyValue(), QStringLiteral("True"));
}

TEST_F(PropertyGridTest, SpinRowsStepAndKeepToTheirRange)
{
    TCellValueProp& whole = SpinRow(QStringLiteral("5"), 1, 10);
    // Limits 0 and 0 leave this row without a range, unlike the one above, which keeps to 1 to 10.
    TCellValueProp& real = SpinRow(QStringLiteral("1"), 0, 0, svtFloat);
    real.SpinProps().SetIncrement(0.5);
    real.SetPropertyValue(QStringLiteral("1"));
    Grid.FocusCell(1, 0, true);
    QTest::keyClicks(Editor(), QStringLiteral("25"));
    // Whether 25 replaces the old 5 or joins it, the number is above 10, so by the time Tab has
    // left the cell the value is held at the maximum.
    Key(Qt::Key_Tab);
    EXPECT_EQ(whole.PropertyValue(), QStringLiteral("10"));

    Grid.FocusCell(1, 1, true);
    EXPECT_EQ(Editor()->text(), QStringLiteral("1.00"));
    // One step adds the increment, 1.00 to 1.50, and is written to the row at once, without
    // leaving the cell.
    Key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(Editor()->text(), QStringLiteral("1.50"));
    EXPECT_EQ(real.PropertyValue(), QStringLiteral("1.50"));
    // Two steps down pass through 1.00 and end at 0.50.
    Key(Qt::Key_Down, Qt::AltModifier);
    Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(real.PropertyValue(), QStringLiteral("0.50"));
    EXPECT_TRUE(Editor()->SpinButton()->isVisible());

    // Letters never reach a spin row.
    QTest::keyClicks(Editor(), QStringLiteral("ab"));
    EXPECT_EQ(real.PropertyValue(), QStringLiteral("0.50"));
}

TEST_F(PropertyGridTest, ALoneMinusInASpinRowKeepsTheValueAndRaisesNothing)
{
    TCellValueProp& row = SpinRow(QStringLiteral("5"), 0, 0);
    Grid.FocusCell(1, 0, true);
    // Selects the 5 so that the minus replaces it.
    Editor()->selectAll();
    // Written to the row directly, a lone minus throws EConvertError. The editor has to bear it as
    // the start of a number: it shows the text while the row keeps 5, until the digit makes it -3.
    EXPECT_NO_THROW(QTest::keyClicks(Editor(), QStringLiteral("-")));
    EXPECT_EQ(Editor()->text(), QStringLiteral("-"));
    EXPECT_EQ(row.PropertyValue(), QStringLiteral("5"));
    QTest::keyClicks(Editor(), QStringLiteral("3"));
    EXPECT_EQ(row.PropertyValue(), QStringLiteral("-3"));
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(PropertyGridTest, CtrlEnterOnAnEllipsisRowAsksTheOwner)
{
    Grid.AddPropertyRow(QStringLiteral("A"), QStringLiteral("a"), emSimple);
    TCellValueProp& row = Grid.AddPropertyRow(QStringLiteral("Colour"), QStringLiteral("FF0000"), emEllipsis);
    std::vector<int> asked;
    // The handler only notes the row, so the value must come through the request unchanged.
    Grid.OnEditButtonClick = [&](TCustomPrGrid&, int ARow) { asked.push_back(ARow); };
    Grid.FocusCell(1, 1, true);
    Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(asked, std::vector<int>{1});
    EXPECT_EQ(row.PropertyValue(), QStringLiteral("FF0000"));
    EXPECT_EQ(Editor()->text(), QStringLiteral("FF0000"));

    // A click on the button asks too.
    const QPoint button = Editor()->ButtonRect().center();
    QTest::mouseClick(Editor(), Qt::LeftButton, {}, button);
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // list at its comma and pass the macro too many arguments.
    EXPECT_EQ(asked, (std::vector<int>{1, 1}));
}

TEST_F(PropertyGridTest, AMaskRefusesAnIncompleteValueAndTheCellStays)
{
    TCellValueProp& code = Grid.AddPropertyRow(QStringLiteral("Code"), QString(), emSimple);
    code.SetEditMask(QStringLiteral("0000;1;_"));
    Grid.AddPropertyRow(QStringLiteral("Next"), QString(), emSimple);
    Grid.FocusCell(1, 0, true);
    QTest::keyClicks(Editor(), QStringLiteral("12"));
    // The mask wants four digits and has two, so the move is refused. The list holds exactly one
    // message, the row stays 0 and the text is kept.
    Key(Qt::Key_Down);
    EXPECT_EQ(Errors, QStringList{QStringLiteral("EditMask error. Please, verify the value you entered!")});
    EXPECT_EQ(Grid.Row(), 0);
    EXPECT_EQ(Editor()->text(), QStringLiteral("12"));
    // Typing goes on where it stopped, behind the 12, so the refusal must not have moved the
    // cursor or selected the text.
    QTest::keyClicks(Editor(), QStringLiteral("34"));
    Key(Qt::Key_Down);
    EXPECT_EQ(Grid.Row(), 1);
    EXPECT_EQ(code.PropertyValue(), QStringLiteral("1234"));
}

// A click elsewhere stops as the keys do: the error once, the cell and its
// editor with the text and the focus stay.
TEST_F(PropertyGridTest, AMaskRefusesAnIncompleteValueAndAClickStaysToo)
{
    TCellValueProp& code = Grid.AddPropertyRow(QStringLiteral("Code"), QString(), emSimple);
    code.SetEditMask(QStringLiteral("0000;1;_"));
    Grid.AddPropertyRow(QStringLiteral("Next"), QString(), emSimple);
    Grid.FocusCell(1, 0, true);
    // Focus is given explicitly because the loop checks that a refused click does not take it
    // away.
    Editor()->setFocus();
    QTest::keyClicks(Editor(), QStringLiteral("12"));
    // Column 1 is the next row's value and column 0 its name; a click on either would normally
    // move to that row.
    for (const int col : {1, 0}) {
        ClickCell(col, 1);
        EXPECT_EQ(Errors, QStringList{QStringLiteral("EditMask error. Please, verify the value you entered!")});
        EXPECT_EQ(Grid.Row(), 0);
        EXPECT_TRUE(Editor()->isVisible());
        EXPECT_EQ(Editor()->text(), QStringLiteral("12"));
        EXPECT_TRUE(Editor()->hasFocus());
        // Emptied so that the second click must raise its own single error.
        Errors.clear();
    }
    QTest::keyClicks(Editor(), QStringLiteral("34"));
    ClickCell(1, 1);
    EXPECT_TRUE(Errors.isEmpty());
    EXPECT_EQ(Grid.Row(), 1);
    EXPECT_EQ(code.PropertyValue(), QStringLiteral("1234"));
}

TEST(EditMask, AcceptsWhatFillsTheMask)
{
    struct Case
    {
        const char* Mask;
        const char* Text;
        bool Accepted;
    };
    // The cases show the rules: 0 demands a digit and 9 allows one, so 12 fills 9999 but not 0000.
    // L demands a letter, # takes a sign, and a colon stands for itself. The backslash, doubled
    // for C++, makes the A after it literal. Text longer than the mask is refused, and the parts
    // after the semicolons may be missing.
    const Case cases[] = {{"0000;1;_", "1234", true}, {"0000;1;_", "12", false}, {"0000", "12a4", false},
                          {"9999;1;_", "12", true},   {"LL00", "AB12", true},    {"LL00", "A112", false},
                          {"00:00;1;_", "12:30", true}, {"#99", "-5", true},     {"0000", "12345", false},
                          {"\\A00", "A12", true}};
    for (const Case& c : cases)
        EXPECT_EQ(EditMaskAccepts(QLatin1String(c.Mask), QLatin1String(c.Text)), c.Accepted) << c.Mask << " " << c.Text;
}

TEST_F(PropertyGridTest, LeftAndRightNeverMoveTheCell)
{
    Grid.AddPropertyRow(QStringLiteral("A"), QStringLiteral("abc"), emSimple);
    Grid.FocusCell(1, 0, true);
    Editor()->setCursorPosition(0);
    // Left at position 0 has nowhere to go and must not leave the cell; the two Rights then end at
    // 2.
    Key(Qt::Key_Left);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_EQ(Editor()->cursorPosition(), 2);
    EXPECT_EQ(Grid.Current(), (TGridCoord{1, 0}));
    // With the editor hidden the arrow keys reach the grid itself, which must not change the
    // column either.
    Grid.HideEditor();
    Grid.setFocus();
    for (const int key : {Qt::Key_Left, Qt::Key_Right})
        QTest::keyClick(&Grid, Qt::Key(key));
    EXPECT_EQ(Grid.Current(), (TGridCoord{1, 0}));
}

TEST_F(PropertyGridTest, ANameClickEditsTheValueOfItsRow)
{
    for (int i = 0; i < 8; ++i)
        Grid.AddPropertyRow(QStringLiteral("Row %1").arg(i), QStringLiteral("v%1").arg(i), emSimple);
    // The name column never becomes current: the click on column 0 lands in column 1 of the same
    // row.
    ClickCell(0, 5);
    EXPECT_EQ(Grid.Current(), (TGridCoord{1, 5}));
    EXPECT_TRUE(Editor()->isVisible());
    EXPECT_EQ(Editor()->geometry(), Grid.CellRect(1, 5));
    EXPECT_EQ(Editor()->text(), QStringLiteral("v5"));
}

TEST_F(PropertyGridTest, RowsWithoutEditingAreSkippedBothWays)
{
    // Rows 1, 2 and 4 can be edited; 0, 3 and 5 cannot. Down from 2 therefore lands on 4, and Up
    // from there returns to 2.
    const TPropEditMode modes[] = {emNoEdit, emSimple, emSimple, emNoEdit, emSimple, emNoEdit};
    for (const TPropEditMode mode : modes)
        Grid.AddPropertyRow(QStringLiteral("R"), QStringLiteral("v"), mode);
    Grid.FocusCell(1, 2, true);
    Key(Qt::Key_Down);
    EXPECT_EQ(Grid.Row(), 4);
    Key(Qt::Key_Up);
    EXPECT_EQ(Grid.Row(), 2);
    Key(Qt::Key_Up);
    // The second Up finds only row 0, which cannot be edited, so the cell stays on 1. Down from 4
    // stays for the same reason, as only row 5 follows.
    Key(Qt::Key_Up);
    EXPECT_EQ(Grid.Row(), 1);
    Grid.FocusCell(1, 4, true);
    Key(Qt::Key_Down);
    EXPECT_EQ(Grid.Row(), 4);
}

TEST_F(PropertyGridTest, AGridWithoutRowsIgnoresClicks)
{
    ClickCell(1, 0);
    // This point lies right of the 220-pixel name column, near the top, where the value cell of a
    // first row would be.
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, QPoint(250, 10));
    EXPECT_EQ(Grid.Current(), (TGridCoord{-1, -1}));
    // Both no editor at all and a hidden one are fine; the null check must come first.
    EXPECT_TRUE(!Editor() || !Editor()->isVisible());
}

TEST_F(PropertyGridTest, TheValueColumnFillsTheWidth)
{
    Grid.AddPropertyRow(QStringLiteral("A"), QStringLiteral("a"), emSimple);
    QApplication::processEvents();
    // The widths below are worked out from 484, so a scroll bar or frame taking part of the
    // viewport would make them meaningless.
    ASSERT_EQ(Grid.viewport()->width(), 484);
    Grid.repaint();
    // 484 less the 220 of the name column and two grid lines of one pixel leaves 262.
    EXPECT_EQ(Grid.ColWidths(1), 262);
    Grid.SetShowCheckColumn(true);
    EXPECT_EQ(Grid.ColWidths(1), 17);
    // The check column takes 17 pixels and a third grid line: 484 - 220 - 17 - 3 = 244.
    EXPECT_EQ(Grid.ColWidths(2), 244);
    Grid.SetShowCheckColumn(false);
    EXPECT_EQ(Grid.ColWidths(1), 262);

    // Dragging the name column's edge sizes it.
    const int edge = Grid.ColWidths(0);
    // The press hits the line just right of the name column, at x = 220. No move event is sent in
    // between, so the release position alone must set the width to 150.
    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, QPoint(edge, 5));
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, QPoint(150, 5));
    EXPECT_EQ(Grid.ColWidths(0), 150);
    EXPECT_EQ(Grid.ColWidths(1), 484 - 150 - 2);
}

TEST_F(PropertyGridTest, TheCheckColumnTogglesEnabledRowsOnly)
{
    Grid.SetShowCheckColumn(true);
    TCellValueProp& on = Grid.AddPropertyRow(QStringLiteral("On"), QStringLiteral("1"), emSimple);
    TCellValueProp& off = Grid.AddPropertyRow(QStringLiteral("Off"), QStringLiteral("2"), emSimple);
    off.SetEnabled(false);
    std::vector<int> clicked;
    Grid.OnCheckBoxClick = [&](TPropertyGrid&, int ARow) { clicked.push_back(ARow); };
    ClickCell(1, 0);
    EXPECT_TRUE(on.Checked());
    // The tick also makes the row current, in its value column, which is 2 while the check column
    // is shown.
    EXPECT_EQ(Grid.Current(), (TGridCoord{2, 0}));
    ClickCell(1, 1);
    EXPECT_FALSE(off.Checked());
    // The disabled row neither changed its tick nor called the handler, so only row 0 is listed.
    EXPECT_EQ(clicked, std::vector<int>{0});
    EXPECT_EQ(Grid.Cells(2, 1), QStringLiteral("2"));
}

TEST(PropertyGridText, LongValuesEndInAnEllipsis)
{
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 10));
    const QString text = QStringLiteral("A rather long value");
    EXPECT_EQ(TPropertyGrid::ShortenedText(text, metrics, 1000), text);
    // The limit is measured with the same metrics as the expected text, so the test does not
    // depend on the font found. It also shows that a text exactly as wide as the limit fits, with
    // the ellipsis and its trailing space counted.
    const QString cut = TPropertyGrid::ShortenedText(text, metrics, metrics.horizontalAdvance(QStringLiteral("A rather... ")));
    EXPECT_EQ(cut, QStringLiteral("A rather... "));
    // Three pixels are too few even for the ellipsis, yet it is returned whole and not cut to
    // nothing.
    EXPECT_EQ(TPropertyGrid::ShortenedText(text, metrics, 3), QStringLiteral("... "));
}

TEST_F(PropertyGridTest, RowsAreChangedAndDeletedButNeverRowZero)
{
    for (int i = 0; i < 4; ++i)
        Grid.AddPropertyRow(QStringLiteral("Row %1").arg(i), QStringLiteral("v%1").arg(i), emSimple);
    // Row 0 is refused silently: no exception, and the count stays 4.
    Grid.DeletePropertyRow(0);
    EXPECT_EQ(Grid.RowCount(), 4);
    // Row 3 moves up into index 2 and takes both its name and its value along.
    Grid.DeletePropertyRow(2);
    EXPECT_EQ(Grid.RowCount(), 3);
    EXPECT_EQ(Grid.Cells(0, 2), QStringLiteral("Row 3"));
    EXPECT_EQ(Grid.Cells(1, 2), QStringLiteral("v3"));

    Grid.FocusCell(1, 1, true);
    // The changed row is the one being edited, so its open editor has to take over the new text
    // and mode. As a whole number 7.5 rounds to the even 8.
    Grid.ChangePropertyRow(1, QStringLiteral("Count"), QStringLiteral("7.5"), emSpinEdit);
    EXPECT_EQ(Grid.PropValues()[1].PropertyValue(), QStringLiteral("8"));
    EXPECT_EQ(Editor()->text(), QStringLiteral("8"));
    EXPECT_EQ(Editor()->EditMode(), emSpinEdit);

    // Another frame style makes a new editor on the same cell.
    Grid.SetEditFrameStyle(efFramed);
    ASSERT_TRUE(Editor());
    EXPECT_TRUE(Editor()->isVisible());
    EXPECT_EQ(Editor()->text(), QStringLiteral("8"));
}

TEST_F(PropertyGridTest, TheWheelAndTypingOnTheGridMoveAndEdit)
{
    for (int i = 0; i < 3; ++i)
        Grid.AddPropertyRow(QStringLiteral("Row %1").arg(i), QString(), emSimple);
    Grid.FocusCell(1, 0, true);
    const QPoint centre = Grid.viewport()->rect().center();
    // Each event is one notch down. Two notches reach the last row, and the other two must leave
    // the cell there.
    for (int i = 0; i < 4; ++i) {
        QWheelEvent down(centre, Grid.viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Grid.viewport(), &down);
    }
    EXPECT_EQ(Grid.Row(), 2);

    Grid.HideEditor();
    Grid.setFocus();
    // Typed on the grid with the editor hidden, the key has to bring the editor back and also
    // arrive in it, or the first letter would be lost.
    QTest::keyClicks(&Grid, QStringLiteral("k"));
    ASSERT_TRUE(Editor()->isVisible());
    EXPECT_EQ(Grid.PropValues()[2].PropertyValue(), QStringLiteral("k"));
}

TEST_F(PropertyGridTest, NamesAlignedRightEndBeforeTheirOffset)
{
    Grid.AddPropertyRow(QStringLiteral("Name"), QString(), emSimple);
    Grid.SetNameAlignment(taRightJustify);
    Grid.SetNameColOffset(3);
    const QImage picture = Grid.grab().toImage();
    const QRect cell = Grid.CellRect(0, 0);
    // Taken one pixel inside the corner, clear of the text, as the shade to compare with.
    const QRgb background = picture.pixel(cell.left() + 1, cell.top() + 1);
    int rightmost = -1;
    // Looks for the rightmost pixel clearly darker than the background; the margin of 60 grey
    // levels passes over the faint edges of smoothed glyphs.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (qGray(picture.pixel(x, y)) < qGray(background) - 60)
                rightmost = std::max(rightmost, x);
    // The text ends 6 pixels left of the edge; a glyph's side bearing may
    // leave a pixel or two of its box empty.
    EXPECT_LE(rightmost, cell.right() - 5);
    // This lower bound also catches a name that was not drawn at all, as rightmost would then
    // still be -1.
    EXPECT_GE(rightmost, cell.right() - 9);
}

TEST_F(PropertyGridTest, AGridWithoutRowsPaintsOnlyItsBackground)
{
    const QImage picture = Grid.grab().toImage();
    const QRgb colour = picture.pixel(0, 0);
    // Every seventh pixel each way is enough and keeps the loop short. The assertion stops at the
    // first wrong pixel, so one failure does not print thousands of lines.
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7)
            ASSERT_EQ(picture.pixel(x, y), colour) << x << "," << y;
    EXPECT_EQ(QColor(colour), ColorToQColor(Grid.Color()));
}

TEST_F(PropertyGridTest, ATitleRowShowsTheTitleAndIsNeverEdited)
{
    Grid.PropGridTitle().SetTitleNameText(QStringLiteral("Option"));
    Grid.PropGridTitle().SetTitleValueText(QStringLiteral("Value"));
    Grid.SetOptions(Grid.Options() | GridOptions({goTitle}));
    // On an empty grid the title brings one empty row with it, so the row added next gets index 2.
    EXPECT_EQ(Grid.RowCount(), 2);
    Grid.AddPropertyRow(QStringLiteral("Speed"), QStringLiteral("5"), emSimple);
    EXPECT_EQ(Grid.Cells(0, 0), QStringLiteral("Option"));
    EXPECT_EQ(Grid.Cells(1, 0), QStringLiteral("Value"));
    Grid.FocusCell(1, 2, true);
    // A click on the title is ignored and the current cell stays on row 2.
    ClickCell(1, 0);
    EXPECT_EQ(Grid.Row(), 2);
    Key(Qt::Key_Up);
    // The first Up reached row 1; this one would enter the title and must change nothing.
    Key(Qt::Key_Up);
    EXPECT_EQ(Grid.Row(), 1);
    EXPECT_EQ(Editor()->geometry(), Grid.CellRect(1, 1));
}
