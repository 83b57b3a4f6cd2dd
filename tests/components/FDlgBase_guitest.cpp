// The base dialog: centred over its window, frames fitted around edits,
// modeless edits noticed, buttons closing a modeless dialog, ApplyEdits.
#include "components/FDlgBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A small property window as the program's dialogs are built: an edit
// filled when shown, a check box, OK (default), Cancel and a plain button.
class TestDialog : public TFormBaseDialog
{
public:
    explicit TestDialog(QWidget* AOwner) : TFormBaseDialog(AOwner)
    {
        resize(200, 100);
        Edit = new QLineEdit(this);
        Edit->setGeometry(20, 10, 100, 22);
        Frame = new QFrame(this);
        Frame->setGeometry(10, 5, 140, 40);
        Check = new QCheckBox(QStringLiteral("Option"), this);
        Check->setGeometry(20, 40, 100, 20);
        Ok = new QPushButton(QStringLiteral("OK"), this);
        Ok->setDefault(true);
        SetButtonModalResult(Ok, mrOk);
        Cancel = new QPushButton(QStringLiteral("Cancel"), this);
        SetButtonModalResult(Cancel, mrCancel);
        Apply = new QPushButton(QStringLiteral("Apply"), this);
        OnShow = [this] { Edit->setText(QStringLiteral("filled when shown")); };
        OnClick(Ok, [this] {
            ++OkClicks;
            if (RefuseOk)
                SetModalResult(mrNone);
        });
        OnClick(Apply, [this] { ++ApplyClicks; });
        OnChange(Check, [this] { ++CheckChanges; });
    }

    QLineEdit* Edit;
    QFrame* Frame;
    QCheckBox* Check;
    QPushButton *Ok, *Cancel, *Apply;
    int OkClicks = 0, ApplyClicks = 0, CheckChanges = 0;
    bool RefuseOk = false;
};

struct Owner
{
    QWidget Window;
    Owner()
    {
        Window.setGeometry(100, 100, 600, 400);
        Window.show();
    }
};

} // namespace

TEST(FDlgBase, OnShowFillingDoesNotCountButTypingAndTickingDo)
{
    Owner owner;
    QPointer<TestDialog> dialog = new TestDialog(&owner.Window);
    dialog->ShowModeless();
    EXPECT_TRUE(dialog->Modeless());
    EXPECT_EQ(dialog->Edit->text(), QStringLiteral("filled when shown"));
    EXPECT_FALSE(dialog->Edited());
    QTest::keyClicks(dialog->Edit, QStringLiteral("x"));
    EXPECT_TRUE(dialog->Edited());

    QPointer<TestDialog> second = new TestDialog(&owner.Window);
    second->ShowModeless();
    second->ShowModeless(); // hooks each control once
    EXPECT_FALSE(second->Edited());
    second->Check->click();
    EXPECT_TRUE(second->Edited());
    EXPECT_EQ(second->CheckChanges, 1);
    delete dialog.data();
    delete second.data();
}

TEST(FDlgBase, ButtonsCloseAModelessDialogOnlyWithAModalResult)
{
    Owner owner;
    QPointer<TestDialog> dialog = new TestDialog(&owner.Window);
    dialog->ShowModeless();
    dialog->Apply->click();
    EXPECT_EQ(dialog->ApplyClicks, 1);
    EXPECT_TRUE(dialog->isVisible());

    dialog->RefuseOk = true;
    dialog->Ok->click();
    EXPECT_TRUE(dialog->isVisible());

    dialog->RefuseOk = false;
    dialog->Ok->click();
    EXPECT_EQ(dialog->OkClicks, 2);
    EXPECT_FALSE(dialog->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST(FDlgBase, ApplyEditsPressesTheDefaultButton)
{
    Owner owner;
    QPointer<TestDialog> dialog = new TestDialog(&owner.Window);
    dialog->ShowModeless();
    dialog->RefuseOk = true;
    EXPECT_FALSE(dialog->ApplyEdits());
    EXPECT_TRUE(dialog->isVisible());
    dialog->RefuseOk = false;
    EXPECT_TRUE(dialog->ApplyEdits());
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());

    TestDialog without(&owner.Window);
    without.Ok->setDefault(false);
    without.ShowModeless();
    EXPECT_FALSE(without.ApplyEdits());
    EXPECT_EQ(without.OkClicks, 0);
    EXPECT_TRUE(without.isVisible());
    without.setAttribute(Qt::WA_DeleteOnClose, false);
}

TEST(FDlgBase, CentresOverItsWindowAndFramesItsEdits)
{
    Owner owner;
    TestDialog dialog(&owner.Window);
    dialog.show();
    // The enlarged font may have scaled the dialog: compare with its sizes.
    EXPECT_EQ(dialog.geometry().topLeft(),
              QPoint(100 + (600 - dialog.width()) / 2, 100 + (400 - dialog.height()) / 2));
    EXPECT_EQ(dialog.Frame->geometry(), dialog.Edit->geometry().adjusted(-4, -4, 4, 4));

    QWidget narrow;
    narrow.setGeometry(300, 300, 100, 50);
    TestDialog wide(&owner.Window);
    wide.SetCenterForm(&narrow);
    wide.show();
    ASSERT_GT(wide.width(), narrow.width());
    EXPECT_EQ(wide.x(), 300 + (100 - wide.width()) / 2);
    EXPECT_LT(wide.x(), narrow.x());
    // A modal-style close leaves the dialog to its owner.
    wide.close();
    EXPECT_FALSE(wide.testAttribute(Qt::WA_DeleteOnClose));
}

TEST(FDlgBase, AButtonWithOnlyAModalResultEndsAModalDialogWithIt)
{
    Owner owner;
    struct TCase
    {
        const char* Press;
        int Result;
    };
    // Cancel has no handler of its own; Escape rejects.
    const TCase cases[] = {{"OK", mrOk}, {"Cancel", mrCancel}, {"Escape", QDialog::Rejected}};
    for (const TCase& c : cases) {
        TestDialog dialog(&owner.Window);
        QTimer::singleShot(50, &dialog, [&dialog, &c] {
            if (QByteArray(c.Press) == "Escape")
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(QByteArray(c.Press) == "OK" ? dialog.Ok : dialog.Cancel, Qt::LeftButton);
        });
        // A stuck dialog must not hang the test.
        QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(-1); });
        EXPECT_EQ(dialog.exec(), c.Result) << c.Press;
        // A second run starts without the first one's result: Apply, which
        // has none, leaves it open.
        QTimer::singleShot(50, &dialog, [&dialog] {
            QTest::mouseClick(dialog.Apply, Qt::LeftButton);
            QTimer::singleShot(50, &dialog, [&dialog] { dialog.done(-2); });
        });
        EXPECT_EQ(dialog.exec(), -2) << c.Press;
    }
}

TEST(FDlgBase, OnlyTheUsersEditsCount)
{
    Owner owner;
    QPointer<TestDialog> dialog = new TestDialog(&owner.Window);
    auto* shown = new QTextEdit(dialog);
    shown->setReadOnly(true);
    auto* view = new QCheckBox(QStringLiteral("Show Raw Data"), dialog);
    TFormBaseDialog::SetViewOnly(view);
    auto* notes = new QPlainTextEdit(dialog);
    dialog->ShowModeless();
    // What the program fills in, read-only or not, and a view switch are no
    // edits.
    shown->setPlainText(QStringLiteral("METAR KSEA 121853Z 18010KT"));
    dialog->Edit->setText(QStringLiteral("set by the program"));
    dialog->Check->setChecked(true);
    notes->setPlainText(QStringLiteral("filled"));
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_TRUE(view->isChecked());
    EXPECT_FALSE(dialog->Edited());
    // The change handlers still run on the program's changes.
    EXPECT_EQ(dialog->CheckChanges, 1);
    // Typing into a text box is. The keys go to the box that has the focus,
    // once the dialog itself is the active window: a window manager may
    // activate the owner, shown first, after the dialog (and a transient
    // dialog counts as active while its owner is).
    dialog->activateWindow();
    notes->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([notes] { return notes->hasFocus(); }, 10000));
    QTest::keyClicks(notes, QStringLiteral("x"));
    EXPECT_TRUE(dialog->Edited());
    delete dialog.data();
}
