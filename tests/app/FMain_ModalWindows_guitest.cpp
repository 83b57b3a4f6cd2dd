// The main window's modal windows as the user meets them: opened from their
// command, closed by a mouse click on OK or Cancel or by Escape, answered in
// the program's real question box.
#include "MainWindowTest.h"

#include "common/ModalWindow.h"
#include "components/VGrids.h"
#include "dialogs/FAirportProps.h"
#include "dialogs/FAlertProperties.h"
#include "dialogs/FBookmarkList.h"
#include "dialogs/FDatabase.h"
#include "dialogs/FOptions.h"
#include "dialogs/FToolProperties.h"
#include "dialogs/FToolsManager.h"
#include "dialogs/UFileDialogs.h"
#include "mapdata/UBookmarks.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

using testsupport::ClickButton;
using testsupport::OnNextModal;

namespace {

// How a test ends a modal window.
enum class TClose { Ok, Cancel, Escape };

// The returned text does double duty: CloseBy looks up the button by it, and the tests put it in
// their failure trace. "Escape" is used for the trace alone, since CloseBy sends a key in that
// case.
const char* CloseName(TClose AClose)
{
    return AClose == TClose::Ok ? "OK" : AClose == TClose::Cancel ? "Cancel" : "Escape";
}

// Ends AWindow as the user does: a click on OK or Cancel, or Escape.
void CloseBy(QWidget* AWindow, TClose AClose)
{
    if (AClose == TClose::Escape)
        QTest::keyClick(AWindow, Qt::Key_Escape);
    else
        ClickButton(AWindow, QString::fromLatin1(CloseName(AClose)));
}

// Fixture for windows that run their own event loop. The answer to such a window must be
// registered with OnNextModal before the command or click that opens it, because that call returns
// only once the window has closed. Results are therefore carried out of the callbacks in captured
// locals and checked afterwards.
class ModalWindowsTest : public MainWindowTest
{
protected:
    // The main window with eight external tools and without the database;
    // the boxes are the real ones.
    void StartWithTools()
    {
        // The configuration has to be written before Start, which is given the same name "modal".
        WriteConfig(QStringLiteral("modal"), [](TConfig& AConfig) {
            AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
            INodePtr tools = AConfig.Root()->FindChild(u"Tools");
            if (!tools)
                tools = AConfig.Root()->GetNodeList()->AddNew(QStringLiteral("Tools"), ntElement);
            // Emptying the node first makes the count exactly eight, whatever tools the
            // configuration already held. The captions run from "Tool 1" to "Tool 8", so row 0 of
            // the manager is "Tool 1", which the delete question's expected text relies on.
            tools->GetNodeList()->Clear();
            for (int i = 1; i <= 8; ++i) {
                const INodePtr tool = tools->GetNodeList()->AddNew(QStringLiteral("Tool"), ntElement);
                tool->SetAttr(u"Caption", QStringLiteral("Tool %1").arg(i));
                tool->SetAttr(u"Command", QStringLiteral("/bin/true"));
            }
        });
        Start(QStringLiteral("modal"));
        TFormMain::SetMessageBoxFunc(nullptr);
    }

    int ConfiguredTools() const
    {
        // A missing Tools node gives -1, so it can't be mistaken for a node that is there but
        // holds no tools, which gives 0.
        const INodePtr tools = Config->Root()->FindChild(u"Tools");
        return tools ? tools->GetNodeList()->GetCount() : -1;
    }

    // The tools in the Tools menu (after its four fixed items).
    int MenuTools() const { return int(Form->Options().ToolsMenu()->actions().size()) - 4; }

    // Goes through the command's action, as a menu or toolbar would. When the command opens a
    // modal window, this returns after that window has ended, so checks placed after the call see
    // the final state. An unknown command fails the test here instead of dereferencing null.
    void Trigger(const char* ACommand)
    {
        QAction* action = Form->Command(QString::fromLatin1(ACommand));
        ASSERT_NE(action, nullptr) << ACommand;
        action->trigger();
    }
};

// Deletes the selected row of the tools manager through its Delete button,
// answering the real question with a click on Yes.
void DeleteSelectedTool(TFormToolsManager* AManager)
{
    // The answer is registered before the click, since the click doesn't return until the question
    // box is closed.
    OnNextModal([](QWidget* ABox) { ClickButton(ABox, QStringLiteral("Yes")); });
    QTest::mouseClick(AManager->BtnDelete, Qt::LeftButton);
}

} // namespace

// Runs three windows through the three endings. Cancel and Escape come first and leave the eight
// tools alone; OK comes last because it really removes two, which would change the starting point
// of a later turn.
TEST_F(ModalWindowsTest, EachModalWindowEndsWithItsButtonsResult)
{
    StartWithTools();
    ASSERT_EQ(ConfiguredTools(), 8);
    ASSERT_EQ(MenuTools(), 8);
    for (const TClose close : {TClose::Cancel, TClose::Escape, TClose::Ok}) {
        SCOPED_TRACE(CloseName(close));

        // The tools manager: two of eight deleted; OK keeps six, in the
        // configuration and in the Tools menu.
        const int before = ConfiguredTools();
        // Shows that the callback ran and met the right window. Without it, a command that opened
        // nothing would pass the Cancel and Escape turns, where the counts are expected to stay
        // the same.
        bool seen = false;
        OnNextModal([&](QWidget* AWindow) {
            auto* manager = dynamic_cast<TFormToolsManager*>(AWindow);
            seen = manager != nullptr;
            if (!manager)
                return;
            // Row 0 is selected anew for each deletion: once "Tool 1" is gone the rows move up, so
            // the second turn deletes "Tool 2".
            for (int i = 0; i < 2; ++i) {
                manager->List->SetItemIndex(0);
                DeleteSelectedTool(manager);
            }
            // The manager's own list is already down to six here, while the configuration must
            // still be at eight after Cancel or Escape. The two counts together show that the
            // edits reach the configuration through OK.
            EXPECT_EQ(manager->Tools()->GetNodeList()->GetCount(), before - 2);
            CloseBy(manager, close);
        });
        Trigger("CmdToolsManager");
        EXPECT_TRUE(seen);
        // With eight tools before, Cancel and Escape expect 8 and OK expects 6. The menu has to
        // follow the configuration in each case.
        const int after = close == TClose::Ok ? before - 2 : before;
        EXPECT_EQ(ConfiguredTools(), after);
        EXPECT_EQ(MenuTools(), after);

        // The tool editor, opened by the manager's Add: OK adds the tool to
        // the manager's list.
        int added = -1;
        // Two modal windows are nested here: the manager's callback registers the editor's
        // callback and then clicks Add, which returns when the editor has ended. Only the editor
        // is closed in the way under test.
        OnNextModal([&](QWidget* AWindow) {
            auto* manager = dynamic_cast<TFormToolsManager*>(AWindow);
            ASSERT_NE(manager, nullptr);
            const int rows = manager->Tools()->GetNodeList()->GetCount();
            OnNextModal([close](QWidget* AEditor) {
                auto* editor = dynamic_cast<TFormToolProps*>(AEditor);
                ASSERT_NE(editor, nullptr);
                QTest::keyClicks(editor->EdCaption, QStringLiteral("Editor"));
                QTest::keyClicks(editor->EdCommand, QStringLiteral("/bin/true"));
                CloseBy(editor, close);
            });
            QTest::mouseClick(manager->BtnAdd, Qt::LeftButton);
            // Measured while the manager is still open, because it is then cancelled and the added
            // tool is dropped with it. If the callback stops early, the initial -1 remains and
            // matches neither expected value.
            added = manager->Tools()->GetNodeList()->GetCount() - rows;
            ClickButton(manager, QStringLiteral("Cancel"));
        });
        Trigger("CmdToolsManager");
        EXPECT_EQ(added, close == TClose::Ok ? 1 : 0);

        // The options: a changed option is applied by OK only.
        const int hover = Config->ReadInt(QStringLiteral("Global"), QStringLiteral("HoverPixels"), 8);
        OnNextModal([&](QWidget* AWindow) {
            auto* options = dynamic_cast<TFormOptions*>(AWindow);
            ASSERT_NE(options, nullptr);
            // Writing hover + 1 guarantees a value that differs from the current one. If the
            // option is absent, both reads fall back to 8, so OK must give 9 and the other endings
            // 8.
            options->Config()->WriteInt(QStringLiteral("Global"), QStringLiteral("HoverPixels"), hover + 1);
            CloseBy(options, close);
        });
        Trigger("CmdOptions");
        EXPECT_EQ(Config->ReadInt(QStringLiteral("Global"), QStringLiteral("HoverPixels"), 8),
                  close == TClose::Ok ? hover + 1 : hover);
    }
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(ModalWindowsTest, TheAlertEditorEndsWithItsButtonsResult)
{
    WriteConfig(QString(), NoDatabaseNorShippedLayerFiles);
    Start();
    TFormMain::SetMessageBoxFunc(nullptr);
    ASSERT_TRUE(NavData->DB_Alerts);
    for (const TClose close : {TClose::Cancel, TClose::Escape, TClose::Ok}) {
        SCOPED_TRACE(CloseName(close));
        const int before = NavData->DB_Alerts->GetNodeList()->GetCount();
        OnNextModal([close](QWidget* AWindow) {
            auto* editor = dynamic_cast<TFormAlertProperties*>(AWindow);
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor->EdMinutes, QStringLiteral("5"));
            CloseBy(editor, close);
        });
        Trigger("CmdNewAlert");
        // The count is read again at the start of each turn, so OK must add exactly one alert to
        // whatever was there, and Cancel and Escape none.
        EXPECT_EQ(NavData->DB_Alerts->GetNodeList()->GetCount(), before + (close == TClose::Ok ? 1 : 0));
    }
}

// Follows one edit from the keyboard to the database node: select the airport, open its window,
// type a name, close the main window and answer its question with Return.
TEST_F(ModalWindowsTest, ReturnInTheCloseQueryAppliesTheEditsOfAnOpenPropertyWindow)
{
    const QString database = WriteOneAirportDatabase(QStringLiteral("close.navdb"));
    // The two database settings are written after the helper has run, so that they are the values
    // that stand.
    WriteConfig(QString(), [&database](TConfig& AConfig) {
        NoDatabaseNorShippedLayerFiles(AConfig);
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), true);
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), database);
    });
    Start();
    TFormMain::SetMessageBoxFunc(nullptr);
    // Holding the node here lets its name be read after the main window has closed.
    const INodePtr airport = NavData->FindAirport(QStringLiteral("EDDF"));
    ASSERT_TRUE(airport);
    // The airport's window, from the database window's Properties button.
    Trigger("CmdWindowDatabase");
    TFormDatabase* records = TFormDatabase::CreateAndShow(Form.get(), TFormDatabase::pgAirports);
    ASSERT_NE(records, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(records));
    TVirtGrid* airports = records->ActiveList();
    QTest::mouseClick(airports->viewport(), Qt::LeftButton, {}, airports->ItemRect(0).ToQRect().center());
    // Properties acts on the selected row, so the click must have selected the airport before the
    // button is pressed.
    ASSERT_EQ(airports->ItemIndex(), 0);
    QWidget* properties = records->findChild<QToolBar*>()->widgetForAction(records->CmdProperties);
    ASSERT_NE(properties, nullptr);
    QTest::mouseClick(properties, Qt::LeftButton);
    QPointer<TFormAirportProps> window =
        dynamic_cast<TFormAirportProps*>(Form->Records().FPropertyWindows.value(airport.get()).data());
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::mouseClick(window->EdName, Qt::LeftButton);
    QTest::keyClicks(window->EdName, QStringLiteral("Frankfurt Main"));
    // Without a pending edit there would be nothing for the main window to ask about on closing.
    ASSERT_TRUE(window->Edited());
    // Copied now, because the window may be gone by the time the question's text is compared.
    const QString title = window->windowTitle();

    // The main window closes; the question comes in the real box, and Return
    // answers it.
    QString asked;
    bool defaultIsYes = false;
    OnNextModal([&](QWidget* ABox) {
        auto* box = qobject_cast<QMessageBox*>(ABox);
        ASSERT_NE(box, nullptr);
        // The text and the default button are read inside the callback, as the box exists only
        // while the question is open.
        asked = box->text();
        defaultIsYes = box->defaultButton() == box->button(QMessageBox::Yes);
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_TRUE(Form->close());
    EXPECT_EQ(asked, QStringLiteral("Apply the changes in the window \"%1\"?").arg(title));
    EXPECT_TRUE(defaultIsYes);
    EXPECT_EQ(airport->GetAttr(u"Name"), QStringLiteral("Frankfurt Main"));
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

// Return presses a box's default button, so each half checks both which button is the default and
// what pressing it leads to.
TEST_F(ModalWindowsTest, TheQuestionBoxDefaultsToNoAndShowsTheAskedButtons)
{
    StartWithTools();
    // Return in the delete question answers No: nothing is deleted.
    OnNextModal([](QWidget* AWindow) {
        auto* manager = dynamic_cast<TFormToolsManager*>(AWindow);
        ASSERT_NE(manager, nullptr);
        manager->List->SetItemIndex(0);
        OnNextModal([](QWidget* ABox) {
            auto* box = qobject_cast<QMessageBox*>(ABox);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QStringLiteral("Do you want to delete the \"Tool 1\" item?"));
            // Plain text keeps a caption that contains markup from being rendered as such in the
            // question.
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::mouseClick(manager->BtnDelete, Qt::LeftButton);
        EXPECT_EQ(manager->Tools()->GetNodeList()->GetCount(), 8);
        // OK rather than Cancel: a wrongly deleted tool would then show up in the configuration,
        // whereas Cancel would leave eight there in any case.
        ClickButton(manager, QStringLiteral("OK"));
    });
    Trigger("CmdToolsManager");
    EXPECT_EQ(ConfiguredTools(), 8);

    // The bookmark list's load question shows the buttons it asks for;
    // Return adds, never replaces the user's bookmarks.
    TBookmarkStore* store = Form->MapCommands().Bookmarks();
    ASSERT_NE(store, nullptr);
    store->Clear();
    store->Add(MakeBookmark(QStringLiteral("Home"), 10.0, 10.0, QString()));
    const QString file = testsupport::TempFolder() + QStringLiteral("/two.bookmarks.json");
    {
        TBookmarkStore other(file);
        other.Add(MakeBookmark(QStringLiteral("Work"), 11.0, 11.0, QString()));
        other.Add(MakeBookmark(QStringLiteral("Club"), 12.0, 12.0, QString()));
        other.SaveToFile(file);
    }
    // The chooser is replaced by a function that returns the file at once, so the next modal
    // window is the load question. The function refers to the local file name and is taken out
    // again right after the click.
    SetFileDialogFunc([&file](const TFileDialogAsk&) { return QStringList{file}; });
    Trigger("CmdViewBookmarks");
    TFormBookmarkList* list = TFormBookmarkList::Instance();
    ASSERT_NE(list, nullptr);
    QStringList captions;
    bool defaultIsAdd = false;
    OnNextModal([&](QWidget* ABox) {
        auto* box = qobject_cast<QMessageBox*>(ABox);
        ASSERT_NE(box, nullptr);
        // Button texts can carry an ampersand that marks the shortcut letter. It is removed so
        // that the plain captions compare equal.
        for (QAbstractButton* button : box->buttons())
            captions << button->text().remove(u'&');
        defaultIsAdd = box->defaultButton() && box->defaultButton()->text() == QStringLiteral("Add to the list");
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::mouseClick(list->BtnLoad, Qt::LeftButton);
    SetFileDialogFunc(nullptr);
    // The order of a message box's buttons depends on the platform's style, so both lists are
    // compared sorted.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Add to the list"), QStringLiteral("Cancel"),
                                     QStringLiteral("Replace the list")}));
    EXPECT_TRUE(defaultIsAdd);
    // One bookmark of the user's plus two loaded gives 3; replacing would have left 2 and
    // cancelling 1.
    EXPECT_EQ(store->UserCount(), 3);
    list->close();
}

TEST_F(ModalWindowsTest, EveryOtherModalWindowClosesByItsButtonsAndEscape)
{
    StartWithTools();
    TBookmarkStore* store = Form->MapCommands().Bookmarks();
    ASSERT_NE(store, nullptr);
    struct TCase
    {
        const char* Command;
        QStringList Buttons;
        // What OK changed, or -1 when nothing is counted.
        std::function<int()> Count;
    };
    // A null Count makes an empty std::function, which must not be called; the loop tests it
    // before each use.
    const TCase cases[] = {
        {"CmdCenterAtLatLon", {"OK", "Cancel"}, nullptr},
        {"CmdMapNightTime", {"OK", "Cancel"}, nullptr},
        {"CmdMapData", {"OK", "Cancel"}, nullptr},
        {"CmdBookmarkAtCenter", {"OK", "Cancel"}, [store] { return store->UserCount(); }},
        {"CmdToolsCoordConvert", {"Close"}, nullptr},
        {"CmdHelpAbout", {"OK"}, nullptr},
    };
    for (const TCase& c : cases) {
        // Escape is tried in addition to the listed buttons, each on a freshly opened window: a
        // row with OK and Cancel opens its window three times, one with a single button twice.
        for (const QString& press : c.Buttons + QStringList{QStringLiteral("Escape")}) {
            SCOPED_TRACE(std::string(c.Command) + " " + press.toStdString());
            const int before = c.Count ? c.Count() : -1;
            bool seen = false;
            // The pointer clears itself if the window is deleted on closing. The check below
            // therefore accepts a window that is gone as well as one that is merely hidden.
            QPointer<QWidget> window;
            OnNextModal([&](QWidget* AWindow) {
                seen = true;
                window = AWindow;
                if (press == u"Escape")
                    QTest::keyClick(AWindow, Qt::Key_Escape);
                else
                    ClickButton(AWindow, press);
            });
            Trigger(c.Command);
            EXPECT_TRUE(seen) << "no modal window";
            EXPECT_TRUE(!window || !window->isVisible());
            if (c.Count) {
                // Only OK adds a bookmark. Those from earlier turns stay in the store, which is
                // why the count before is taken anew for each press.
                EXPECT_EQ(c.Count(), before + (press == u"OK" ? 1 : 0));
            }
        }
    }
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}
