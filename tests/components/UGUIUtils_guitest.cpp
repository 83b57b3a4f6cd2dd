// The small window helpers: "YES" texts, the RRGGBB colour form, the cell
// style of alternating grid rows, the not-implemented message and the folder
// dialog.
#include "components/FolderDlg.h"
#include "components/UGUIUtils.h"
#include "components/VGrids.h"
#include "common/ModalWindow.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::WithModal;

} // namespace

// Checks small window helpers. Text, colour and cell style functions are called directly and their
// results compared. The message box and the folder dialog block their caller, so they run through
// WithModal, whose second function receives the open window and inspects it.
TEST(GUIUtils, YesTextsAndTheRRGGBBColourForm)
{
    EXPECT_EQ(BoolToYes(true), QStringLiteral("YES"));
    EXPECT_EQ(BoolToYes(false), QString());
    EXPECT_EQ(BoolToYesIf(true, true), QStringLiteral("YES"));
    EXPECT_EQ(BoolToYesIf(true, false), QString());
    EXPECT_EQ(BoolToYesIf(false, true), QString());
    // The lowest and third bytes swap, the middle one stays and the top one is dropped: 7F 33 66
    // CC becomes 00 CC 66 33.
    EXPECT_EQ(ColorToRRGGBB(0x7F3366CCu), 0x00CC6633u);
    EXPECT_EQ(ColorToRRGGBB(0x000000FFu), 0x00FF0000u);
    // The configuration colours come along with this header.
    EXPECT_EQ(ColorToConfigText(0xFF0000FFu), QStringLiteral("FF000000"));
    // Alpha is the top byte, 0x7F = 127.
    EXPECT_EQ(ColorAlpha(0x7F00FF80u), 127);
}

TEST(GUIUtils, GridCellStyleColoursUnselectedRowsAndSetsTheBoldFields)
{
    TVirtGrid grid;
    TBoldFields bold;
    // Only field 2 is bold, so the first case, with field 0, must come out plain.
    bold.set(2);
    struct Case
    {
        int Row, Field;
        TOwnerDrawState State;
        TColor Brush;
        bool Bold;
    };
    const Case cases[] = {
        {1, 0, 0, 0x111111, false},
        {2, 2, 0, 0x222222, true},
        {3, 2, odSelected | odFocused, 0xABCDEF, true}, // selected: background left alone
    };
    for (const Case& c : cases) {
        // The brush is reset to a colour that neither row uses, so the selected case can show that
        // it was left untouched.
        grid.Canvas().BrushColor = 0xABCDEF;
        SetGridCellStyle(grid, c.Row, c.Field, c.State, 0x111111, 0x222222, bold);
        EXPECT_EQ(grid.Canvas().BrushColor, c.Brush) << "row " << c.Row;
        EXPECT_EQ(grid.Canvas().Font.bold(), c.Bold) << "row " << c.Row;
    }
}

TEST(GUIUtils, NotImplementedSaysSoInAnErrorBox)
{
    WithModal([] { ShowNotImplemented(QStringLiteral("Print preview")); },
              [](QWidget* AModal) {
                  auto* box = qobject_cast<QMessageBox*>(AModal);
                  // A failed ASSERT returns only from this lambda, not from the test; it keeps the
                  // null pointer from being used below.
                  ASSERT_NE(box, nullptr);
                  EXPECT_EQ(box->text(), QStringLiteral("Sorry, \"Print preview\" is not implemented yet."));
                  EXPECT_EQ(box->icon(), QMessageBox::Critical);
                  EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
              });
}

TEST(FolderDialog, StartsInTheCurrentFolderForAMissingOneAndKeepsItOnCancel)
{
    const QString missing = testsupport::TempFolder() + QStringLiteral("/not-there");
    TBrowseFolderDialog dialog;
    dialog.Folder = missing;
    dialog.Title = QStringLiteral("Track files");
    // Starting with true makes the final check prove that Execute itself returned false.
    bool result = true;
    WithModal([&] { result = dialog.Execute(); },
              [](QWidget* AModal) {
                  auto* picker = qobject_cast<QFileDialog*>(AModal);
                  ASSERT_NE(picker, nullptr);
                  EXPECT_EQ(picker->windowTitle(), QStringLiteral("Track files"));
                  // Canonical paths resolve symbolic links, so one folder reached by two routes
                  // still compares equal.
                  EXPECT_EQ(QDir(picker->directory()).canonicalPath(), QDir::current().canonicalPath());
              });
    EXPECT_FALSE(result);
    // The missing folder has been replaced by the current one even though nothing was chosen.
    EXPECT_EQ(dialog.Folder, QDir::currentPath());
}
