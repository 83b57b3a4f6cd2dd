/*
 * Edits one tool element through input boxes: AssignTool copies the attributes into them, and
 * SaveTool copies them back once ValidateTool agrees. The element stays unchanged until then, so
 * Cancel has nothing to undo. Invoke bypasses the element and hands the boxes' present contents to
 * RunTool. The window choice is a list position counted from 0, but it is stored and passed on
 * counted from 1.
 */
#include "FToolProperties.h"

#include "UToolRunner.h"

#include "components/FolderDlg.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFormToolProps::TFormToolProps(QWidget* AOwner) : TFormBaseDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Tool/Link Properties"));
    setFont(QFont(QStringLiteral("Segoe UI")));
    EdCaption = new QLineEdit(this);
    EdCommand = new QLineEdit(this);
    EdParams = new QLineEdit(this);
    EdFolder = new QLineEdit(this);
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setText(QStringLiteral("..."));
    SpeedButton2->setToolTip(QStringLiteral("Browse for program file"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Browse for folder"));
    LstWindow = new QComboBox(this);
    // The order matters, because position plus 1 becomes ShowCmd: Normal Window gives 1, Minimized
    // 2 and Maximized 3.
    LstWindow->addItems({QStringLiteral("Normal Window"), QStringLiteral("Minimized"), QStringLiteral("Maximized")});
    LstWindow->setCurrentIndex(0);

    auto* grid = new QGridLayout;
    int row = 0;
    // Adds one grid row and moves on to the next; a null button leaves the third column empty.
    auto add = [&](const char* ALabel, QWidget* AEditor, QWidget* AButton) {
        grid->addWidget(new QLabel(QString::fromLatin1(ALabel), this), row, 0);
        grid->addWidget(AEditor, row, 1);
        if (AButton)
            grid->addWidget(AButton, row, 2);
        ++row;
    };
    add("Caption:", EdCaption, nullptr);
    add("Command/File/URL:", EdCommand, SpeedButton2);
    add("Command-Line Parameters:", EdParams, nullptr);
    add("Start in Folder:", EdFolder, SpeedButton1);
    add("Run:", LstWindow, nullptr);

    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnInvoke = new QPushButton(QStringLiteral("Invoke"), this);
    SetButtonModalResult(BtnOK, mrOk);
    SetButtonModalResult(BtnCancel, mrCancel);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BtnInvoke);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    resize(560, 190);

    // The button carries mrOk, so a refused entry has to set the result back to mrNone; otherwise
    // the caller would see OK although nothing was saved.
    OnClick(BtnOK, [this] {
        if (ValidateTool())
            SaveTool();
        else
            SetModalResult(mrNone);
    });
    OnClick(BtnInvoke, [this] { BtnInvokeClick(); });
    OnClick(SpeedButton2, [this] {
        QFileDialog dialog(this, QString(), EdCommand->text());
        dialog.setNameFilters({QStringLiteral("Executable programs (*.exe)"), QStringLiteral("All files (*)")});
        dialog.setDefaultSuffix(QStringLiteral("exe"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.selectFile(EdCommand->text());
        // ExistingFile mode yields a single file, so the first entry is the pick. Cancelling
        // leaves the box as it was.
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            EdCommand->setText(dialog.selectedFiles().constFirst());
    });
    OnClick(SpeedButton1, [this] {
        TBrowseFolderDialog folder;
        folder.Folder = EdFolder->text();
        if (folder.Execute(this))
            EdFolder->setText(folder.Folder);
    });
}

void TFormToolProps::AssignTool(const INodePtr& ANode)
{
    // The element itself is kept, not a copy, so SaveTool writes straight into what the caller
    // passed. With null the boxes keep their contents and SaveTool does nothing.
    ToolNode = ANode;
    if (!ANode)
        return;
    EdCaption->setText(ANode->GetAttr(u"Caption"));
    EdCommand->setText(ANode->GetAttr(u"Command"));
    EdParams->setText(ANode->GetAttr(u"Params"));
    EdFolder->setText(ANode->GetAttr(u"Folder"));
    // Turns the value counted from 1 into a list position and forces it into the list: 3 gives 2,
    // 0 gives 0 and 9 gives 2.
    LstWindow->setCurrentIndex(std::clamp(ToolShowCmd(ANode) - 1, 0, 2));
}

bool TFormToolProps::ValidateTool()
{
    // Only caption and command are required, and blanks alone do not count; parameters and folder
    // may stay empty.
    return !EdCaption->text().trimmed().isEmpty() && !EdCommand->text().trimmed().isEmpty();
}

void TFormToolProps::SaveTool()
{
    if (!ToolNode)
        return;
    ToolNode->SetAttr(u"Caption", EdCaption->text().trimmed());
    ToolNode->SetAttr(u"Command", EdCommand->text().trimmed());
    ToolNode->SetAttr(u"Params", EdParams->text().trimmed());
    ToolNode->SetAttr(u"Folder", EdFolder->text().trimmed());
    ToolNode->SetAttr(u"ShowCmd", QString::number(LstWindow->currentIndex() + 1));
}

void TFormToolProps::BtnInvokeClick()
{
    // Nothing is written to the element, so a tool can be tried out and the dialog still
    // cancelled.
    RunTool(EdCommand->text(), EdParams->text(), EdFolder->text(), LstWindow->currentIndex() + 1);
}
