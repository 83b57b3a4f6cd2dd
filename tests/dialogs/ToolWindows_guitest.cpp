// The tools manager, the tool editor and the shared tool runner.
#include "common/TestSupport.h"
#include "tools/common/RecordingMainWindowServices.h"

#include "components/VGrids.h"
#include "dialogs/FToolProperties.h"
#include "dialogs/FToolsManager.h"
#include "dialogs/UToolRunner.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Runs the tools manager, its editor and the tool runner on small lists that ToolsOf builds and
// Captions reads back. The manager takes a list through AssignTools, edits its own copy, which
// Tools returns, and opens the editor through ExecEditor. The tests replace that hook with a
// lambda that fills in the editor and returns true for OK or false for Cancel, so no dialog waits
// for a user. The last test starts a real script from the manager and reads the arguments it
// received from a file.
INodePtr ToolsOf(std::initializer_list<std::pair<const char*, const char*>> ACaptionsAndCommands)
{
    INodePtr tools = NewNode(QStringLiteral("Tools"), ntElement);
    for (const auto& [caption, command] : ACaptionsAndCommands) {
        INodePtr tool = tools->GetNodeList()->AddNew(QStringLiteral("Tool"), ntElement);
        tool->SetAttr(u"Caption", QString::fromLatin1(caption));
        tool->SetAttr(u"Command", QString::fromLatin1(command));
    }
    return tools;
}

QStringList Captions(const INodePtr& ATools)
{
    QStringList result;
    for (int i = 0; i < ATools->GetNodeList()->GetCount(); ++i)
        result << ATools->GetNodeList()->GetItem(i)->GetAttr(u"Caption");
    return result;
}

} // namespace

TEST(ToolsManager, AddsModifiesDeletesAndReordersOnItsOwnCopy)
{
    auto services = TRecordingMainWindowServices::Install();
    const INodePtr live = ToolsOf({{"Editor", "/usr/bin/editor"}, {"Web", "https://example.org/"}});
    // ToolsOf sets no parameters, so they are added here. One row then shows command and
    // parameters joined by a blank, the other a command alone with no blank after it.
    live->GetNodeList()->GetItem(0)->SetAttr(u"Params", QStringLiteral("notes.txt"));
    TFormToolsManager manager;
    manager.AssignTools(live);
    EXPECT_EQ(manager.List->NumRows(), 2);
    EXPECT_EQ(manager.ListQueryItem(0, 1), QStringLiteral("/usr/bin/editor notes.txt"));
    EXPECT_EQ(manager.ListQueryItem(1, 1), QStringLiteral("https://example.org/"));

    // Add: a blank command keeps the editor open, then OK with both given.
    manager.ExecEditor = [](TFormToolProps& AEditor) {
        EXPECT_EQ(AEditor.windowTitle(), QStringLiteral("Add New Tool"));
        EXPECT_EQ(AEditor.LstWindow->currentText(), QStringLiteral("Normal Window"));
        AEditor.EdCaption->setText(QStringLiteral("  Calc "));
        EXPECT_FALSE(AEditor.ValidateTool());
        AEditor.EdCommand->setText(QStringLiteral(" /usr/bin/calc "));
        AEditor.LstWindow->setCurrentIndex(2);
        EXPECT_TRUE(AEditor.ValidateTool());
        AEditor.SaveTool();
        return true;
    };
    manager.BtnAddClick();
    ASSERT_EQ(manager.List->NumRows(), 3);
    const INodePtr added = manager.Tools()->GetNodeList()->GetItem(2);
    EXPECT_EQ(added->GetAttr(u"Caption"), QStringLiteral("Calc"));
    EXPECT_EQ(added->GetAttr(u"Command"), QStringLiteral("/usr/bin/calc"));
    // The window list's index 2 is stored as 3, one more than the index.
    EXPECT_EQ(added->GetAttr(u"ShowCmd"), QStringLiteral("3"));
    // With false from the editor, the tool begun by Add must not stay in the list.
    manager.ExecEditor = [](TFormToolProps&) { return false; };
    manager.BtnAddClick();
    EXPECT_EQ(manager.List->NumRows(), 3);

    // Modify in place.
    manager.List->SetItemIndex(1);
    manager.ExecEditor = [](TFormToolProps& AEditor) {
        AEditor.EdCaption->setText(QStringLiteral("Website"));
        AEditor.SaveTool();
        return true;
    };
    manager.BtnModifyClick();
    EXPECT_EQ(Captions(manager.Tools()), (QStringList{"Editor", "Website", "Calc"}));

    // Up and down keep the row number; the ends do nothing.
    manager.List->SetItemIndex(0);
    manager.BtnUpClick();
    manager.List->SetItemIndex(2);
    manager.BtnDownClick();
    EXPECT_EQ(Captions(manager.Tools()), (QStringList{"Editor", "Website", "Calc"}));
    // Row 2 is still selected, so Calc moves up to row 1 and Website drops to row 2. The selection
    // stays on 2, so another Up would now move Website and not Calc.
    manager.BtnUpClick();
    EXPECT_EQ(Captions(manager.Tools()), (QStringList{"Editor", "Calc", "Website"}));
    EXPECT_EQ(manager.List->ItemIndex(), 2);
    manager.List->SetItemIndex(0);
    manager.BtnDownClick();
    EXPECT_EQ(Captions(manager.Tools()), (QStringList{"Calc", "Editor", "Website"}));

    // Delete asks with the caption; No keeps it.
    services->BoxAnswers = {QMessageBox::No, QMessageBox::Yes};
    manager.List->SetItemIndex(1);
    manager.ToolButton3Click();
    EXPECT_EQ(manager.List->NumRows(), 3);
    manager.ToolButton3Click();
    EXPECT_EQ(Captions(manager.Tools()), (QStringList{"Calc", "Website"}));
    ASSERT_EQ(services->Boxes.size(), 2u);
    EXPECT_EQ(services->Boxes[0].Text, QStringLiteral("Do you want to delete the \"Editor\" item?"));

    // The live list never changed.
    EXPECT_EQ(Captions(live), (QStringList{"Editor", "Web"}));
}

TEST(ToolEditor, ShowsTheStoredToolAndANormalWindowWithoutShowCmd)
{
    const INodePtr tool = ToolsOf({{"Map", "/usr/bin/map"}})->GetNodeList()->GetItem(0);
    TFormToolProps editor;
    editor.AssignTool(tool);
    EXPECT_EQ(editor.LstWindow->currentIndex(), 0);
    tool->SetAttr(u"ShowCmd", QStringLiteral("2"));
    editor.AssignTool(tool);
    EXPECT_EQ(editor.LstWindow->currentText(), QStringLiteral("Minimized"));
    EXPECT_EQ(ToolShowCmd(tool), 2);
    tool->SetAttr(u"ShowCmd", QStringLiteral("x"));
    // A value that is not a number falls back to 1, the normal window.
    EXPECT_EQ(ToolShowCmd(tool), 1);
}

TEST(ToolRunner, ParametersReachTheProgramLiterallyWithoutAShell)
{
    const QString folder = testsupport::TempFolder();
    const QString out = folder + QStringLiteral("/argv.txt");
    const QString script = folder + QStringLiteral("/tool.sh");
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script writes one argument per line and then its working folder, all into a .part
        // file. Renaming it last means that the waiting loop below can't find a half-written
        // result.
        file.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"%1.part\"\n"
                                  "pwd >> \"%1.part\"\nmv \"%1.part\" \"%1\"\n")
                       .arg(out)
                       .toUtf8());
        // Closed before it is run, since a system may refuse to execute a file that is still open
        // for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // An empty command is refused with false.
    EXPECT_FALSE(RunTool(QString(), QStringLiteral("x"), QString(), 1));
    INodePtr tool = ToolsOf({{"Args", ""}})->GetNodeList()->GetItem(0);
    tool->SetAttr(u"Command", script);
    // Blanks split the text except inside double quotes, and three quotes in a row give one
    // literal quote. So "two words" stays one argument, while the $(touch hacked) part becomes
    // two: $(touch and hacked).
    tool->SetAttr(u"Params", QStringLiteral("semi;colon \"two words\" $(touch hacked) \"\"\"quoted\"\"\" `id`"));
    tool->SetAttr(u"Folder", folder);
    // The manager's Invoke runs the selected tool through the same routine.
    TFormToolsManager manager;
    manager.AssignTools(ToolsOf({}));
    manager.Tools()->GetNodeList()->Add(tool);
    // The tool was put straight into the manager's list, so the row count is set by hand before
    // row 0 can be selected.
    manager.List->SetNumRows(1);
    manager.List->SetItemIndex(0);
    manager.BtnInvokeClick();
    QElapsedTimer timer;
    timer.start();
    // Invoke doesn't wait for the tool to end, so the file is polled for up to ten seconds. After
    // a timeout the open below fails the test.
    while (!QFile::exists(out) && timer.elapsed() < 10000)
        QThread::msleep(20);
    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(result.readAll()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"semi;colon", "two words", "$(touch", "hacked)", "\"quoted\"", "`id`", folder}));
    // The script ran in this folder, so a shell expanding the parameters would have left the file
    // here.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/hacked")));
}
