// The bookmark list over a store and the bookmark dialog.
#include "common/TestSupport.h"
#include "tools/common/RecordingMainWindowServices.h"

#include "dialogs/FBookmarkList.h"
#include "dialogs/FBookmarkProps.h"
#include "dialogs/UFileDialogs.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Starts each test with three bookmarks of the user and one temporary point that shares the name
// "Home" with the first. The store lists the user's bookmarks first, so the point is at index 3.
struct TBookmarkListFixture : ::testing::Test
{
    std::shared_ptr<TRecordingMainWindowServices> Services = TRecordingMainWindowServices::Install();
    TBookmarkStore Store{QString()};
    // Not owned here: the window belongs to the static side of TFormBookmarkList, and the pointer
    // is stale once Release has run.
    TFormBookmarkList* List = nullptr;

    TBookmarkListFixture()
    {
        Store.Add(MakeBookmark(QStringLiteral("Home"), 47.6, -122.3, QStringLiteral("first line\r\nsecond")));
        Store.Add(MakeBookmark(QStringLiteral("Work"), 47.7, -122.2, QString()));
        Store.Add(MakeBookmark(QStringLiteral("Park"), 47.8, -122.1, QString()));
        TBookmark point = MakeBookmark(QStringLiteral("Home"), 10, 20, QString());
        point.Temporary = true;
        Store.SetTemporary({point});
        // The list is opened after the store is filled. The two null arguments leave out optional
        // commands, among them the one for a new bookmark.
        List = TFormBookmarkList::ShowBookmarkList(nullptr, &Store, nullptr, nullptr);
    }
    ~TBookmarkListFixture() override
    {
        // The window and the store refer to each other, so the window goes before Store is
        // destroyed. One test has already called Release itself, so a second call must do no harm.
        TFormBookmarkList::Release();
        TFormBookmarkProps::RunHook = nullptr;
        SetFileDialogFunc(nullptr);
    }
    QStringList Names() const
    {
        // Takes in the temporary points too, which is why the expected lists end with a second
        // "Home".
        QStringList names;
        for (const TBookmark& b : Store.All())
            names << b.Name;
        return names;
    }
};

} // namespace

TEST_F(TBookmarkListFixture, RowsFollowTheStore)
{
    ASSERT_EQ(List->ListBookmarks->topLevelItemCount(), 4);
    // The comment has two lines; the cell shows the first and marks the rest with dots.
    EXPECT_EQ(List->ListBookmarks->topLevelItem(0)->text(3), QStringLiteral("first line ..."));
    EXPECT_EQ(List->ListBookmarks->topLevelItem(0)->text(1), QStringLiteral("47.60000"));
    EXPECT_EQ(List->ListBookmarks->topLevelItem(3)->text(3), QStringLiteral("Point of the measurement (gone with it)"));
    EXPECT_EQ(List->StatusText(), QStringLiteral("   3 bookmarks, and 1 points of the measurement"));
    // Reaches the window through the store's OnListChange, with no call to the list itself.
    Store.Add(MakeBookmark(QStringLiteral("Lake"), 1, 2, QString()));
    EXPECT_EQ(List->ListBookmarks->topLevelItemCount(), 5) << "the list refills on every change";
    EXPECT_FALSE(List->BtnNew->isEnabled()) << "no new-bookmark command given";
    EXPECT_EQ(TFormBookmarkList::Instance(), List);
    TFormBookmarkList::Release();
    EXPECT_EQ(TFormBookmarkList::Instance(), nullptr);
    EXPECT_FALSE(bool(Store.OnListChange)) << "Release lets go of the store";
}

TEST_F(TBookmarkListFixture, OneIsDeletedWithoutAQuestionTwoAfterOne)
{
    List->SelectRows({0});
    List->DeleteClick();
    EXPECT_TRUE(Services->Boxes.empty());
    // The last name is the temporary point and not the deleted bookmark of the same name.
    EXPECT_EQ(Names(), (QStringList{"Work", "Park", "Home"}));
    Services->BoxAnswers = {QMessageBox::No};
    // Rows 0 and 1 are Work and Park, row 2 is the point. The question speaks of two, and the
    // answer No leaves both in place.
    List->SelectRows({0, 1, 2});
    List->DeleteClick();
    ASSERT_EQ(Services->Boxes.size(), 1u);
    EXPECT_EQ(Services->Boxes[0].Text, QStringLiteral("Delete the 2 selected bookmarks?"))
        << "the selected point is not counted";
    EXPECT_EQ(Store.UserCount(), 2);
    // Delete All keeps the points of the measurement.
    Services->BoxAnswers = {QMessageBox::Yes};
    List->DeleteAllClick();
    EXPECT_EQ(Services->Boxes.back().Text, QStringLiteral("Delete all 2 bookmarks?"));
    EXPECT_EQ(Store.UserCount(), 0);
    // What remains is the point, which Count includes and UserCount does not.
    EXPECT_EQ(Store.Count(), 1);
}

TEST_F(TBookmarkListFixture, KeptPointsGetUniqueNamesAndSavedNamesTheirExtension)
{
    QString caption;
    TFormBookmarkProps::RunHook = [&](TFormBookmarkProps& ADialog) {
        caption = ADialog.windowTitle();
        return berOK;
    };
    // Row 3 is the temporary point. Keeping it runs the dialog for a new bookmark, and since
    // "Home" is taken the copy becomes "Home (2)". It goes behind the user's three bookmarks and
    // before the points, at index 3.
    List->SelectRows({3});
    List->KeepClick();
    EXPECT_EQ(caption, QStringLiteral("New Bookmark"));
    EXPECT_EQ(Store.UserCount(), 4);
    EXPECT_EQ(Store.GetItem(3).Name, QStringLiteral("Home (2)"));

    const QString folder = testsupport::TempFolder();
    // A name without an extension gets the full .bookmarks.json, while one that already ends in
    // .json, in whatever case, is left alone.
    const struct
    {
        QString Chosen;
        QString Saved;
    } names[] = {{folder + QStringLiteral("/mine"), folder + QStringLiteral("/mine.bookmarks.json")},
                 {folder + QStringLiteral("/THEIRS.JSON"), folder + QStringLiteral("/THEIRS.JSON")}};
    for (const auto& n : names) {
        EXPECT_EQ(BookmarkSaveName(n.Chosen), n.Saved);
        // The hook of the last round stays installed, so the loads below are handed THEIRS.JSON.
        // It refers to an element of names, which lives to the end of the test.
        SetFileDialogFunc([&](const TFileDialogAsk& AAsk) {
            if (AAsk.Save) {
                EXPECT_EQ(AAsk.FileName, QStringLiteral("my.bookmarks.json"));
            }
            return QStringList{n.Chosen};
        });
        List->SaveAsClick();
        EXPECT_TRUE(QFile::exists(n.Saved)) << n.Saved.toStdString();
    }
    EXPECT_EQ(List->StatusText(), QStringLiteral("   4 bookmarks saved to THEIRS.JSON"));

    // Loading over bookmarks asks add or replace; Cancel loads nothing.
    Services->BoxAnswers = {QMessageBox::Cancel, QMessageBox::No};
    List->LoadClick();
    EXPECT_EQ(Store.UserCount(), 4);
    EXPECT_EQ(Services->Boxes.back().Caption, QStringLiteral("Load Bookmarks"));
    List->LoadClick();
    EXPECT_EQ(Store.UserCount(), 4) << "replaced by the four saved";
    EXPECT_EQ(List->StatusText(), QStringLiteral("   4 bookmarks read from THEIRS.JSON"));
}

TEST_F(TBookmarkListFixture, EditReplacesAndDeleteAsksWithTheName)
{
    TFormBookmarkProps::RunHook = [](TFormBookmarkProps& ADialog) {
        EXPECT_EQ(ADialog.windowTitle(), QStringLiteral("Bookmark - Work"));
        EXPECT_TRUE(ADialog.BtnDelete->isVisibleTo(&ADialog));
        // The blanks around the name are trimmed when the dialog is accepted, and the changed
        // bookmark keeps its place at index 1.
        ADialog.EditName->setText(QStringLiteral("  Office "));
        return berOK;
    };
    List->SelectRows({1});
    List->EditClick();
    EXPECT_EQ(Store.GetItem(1).Name, QStringLiteral("Office"));

    Services->BoxAnswers = {QMessageBox::Yes};
    TFormBookmarkProps::RunHook = [](TFormBookmarkProps& ADialog) {
        // ConfirmDelete just asks the question. The deletion itself follows from the result
        // berDelete, which the list acts on.
        return ADialog.ConfirmDelete() ? berDelete : berCancel;
    };
    List->SelectRows({1});
    List->EditClick();
    EXPECT_EQ(Services->Boxes.back().Text, QStringLiteral("Delete the bookmark \"Office\"?"));
    EXPECT_EQ(Names(), (QStringList{"Home", "Park", "Home"}));
}

TEST(BookmarkDialog, ReadsCoordinatesAsTyped)
{
    // A hemisphere letter must fit the axis, and S or a minus sign makes the value negative.
    // Minutes and seconds must be below 60, a fourth number is refused, and 91 is too large for a
    // latitude while -180 is still a longitude.
    const struct
    {
        const char* Text;
        bool Latitude;
        bool Ok;
        double Value;
    } cases[] = {
        {"47,6062", true, true, 47.6062},
        {"N 47 36 22", true, true, 47 + 36 / 60.0 + 22 / 3600.0},
        {"s47 36 22", true, true, -(47 + 36 / 60.0 + 22 / 3600.0)},
        {"-47 36 22", true, true, -(47 + 36 / 60.0 + 22 / 3600.0)},
        {"E47 36 22", true, false, 0},
        {"N47 36 22", false, false, 0},
        {"91", true, false, 0},
        {"-180", false, true, -180},
        {"47 60 0", true, false, 0},
        {"47 1 60", true, false, 0},
        {"47 1 2 3", true, false, 0},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, with a valid name and both coordinates 0, so the result of
        // Accept depends on the typed field alone.
        TFormBookmarkProps dialog(nullptr, MakeBookmark(QStringLiteral("B"), 0, 0, QString()), QStringLiteral("B"),
                                  false);
        QLineEdit* edit = c.Latitude ? dialog.EditLat : dialog.EditLon;
        QLabel* label = c.Latitude ? dialog.LblLatDMS : dialog.LblLonDMS;
        edit->setText(QString::fromUtf8(c.Text));
        EXPECT_EQ(dialog.Accept(), c.Ok) << c.Text;
        if (!c.Ok) {
            EXPECT_EQ(label->text(), c.Latitude ? QStringLiteral("not a latitude") : QStringLiteral("not a longitude"))
                << c.Text;
            continue;
        }
        TBookmark read;
        dialog.ReadInto(read);
        // The expected values are sums of fractions such as 36 / 60.0 + 22 / 3600.0, so they are
        // compared within a tolerance and not exactly.
        EXPECT_NEAR(c.Latitude ? read.Lat : read.Lon, c.Value, 1e-9) << c.Text;
    }
}

TEST(BookmarkDialog, APointOfTheMeasurementChangesOnlyItsPosition)
{
    TBookmark point = MakeBookmark(QStringLiteral("Point 1"), 1.5, 2.5, QStringLiteral("kept"));
    point.Temporary = true;
    TFormBookmarkProps::RunHook = [](TFormBookmarkProps& ADialog) {
        EXPECT_FALSE(ADialog.EditName->isEnabled());
        EXPECT_FALSE(ADialog.MemoComment->isEnabled());
        EXPECT_FALSE(ADialog.BtnDelete->isVisibleTo(&ADialog));
        EXPECT_TRUE(ADialog.LblNote->isVisibleTo(&ADialog));
        EXPECT_EQ(ADialog.EditLat->text(), QStringLiteral("1.500000"));
        // A disabled edit can still be changed from code. This shows that OK ignores the name of a
        // temporary point, whatever the edit holds, and does take over the latitude.
        ADialog.EditName->setText(QStringLiteral("changed"));
        ADialog.EditLat->setText(QStringLiteral("3"));
        return berOK;
    };
    EXPECT_EQ(TFormBookmarkProps::EditOrDelete(nullptr, point, QStringLiteral("Point"), true), berOK);
    TFormBookmarkProps::RunHook = nullptr;
    EXPECT_EQ(point.Name, QStringLiteral("Point 1"));
    EXPECT_EQ(point.Comment, QStringLiteral("kept"));
    EXPECT_EQ(point.Lat, 3);

    TFormBookmarkProps blank(nullptr, MakeBookmark(QStringLiteral("  "), 0, 0, QString()), QStringLiteral("B"), false);
    EXPECT_FALSE(blank.Accept()) << "a name of blanks keeps the dialog open";
}
