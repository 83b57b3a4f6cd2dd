#pragma once
// TBrowseFolderDialog: asks the user for a folder, starting in Folder.
#include <QString>

class QWidget;

class TBrowseFolderDialog
{
public:
    // The start folder on entry, the chosen folder after a successful Execute.
    QString Folder;
    // The text shown above the folders.
    QString Title;

    // Runs the folder picker over AParent. A Folder that is not an existing
    // folder is replaced by the current directory first. True with Folder
    // set to the choice; False when the user cancelled (Folder unchanged).
    bool Execute(QWidget* AParent = nullptr);
};
