#include "FolderDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

bool TBrowseFolderDialog::Execute(QWidget* AParent)
{
    if (!QFileInfo(Folder).isDir())
        Folder = QDir::currentPath();
    const QString chosen = QFileDialog::getExistingDirectory(AParent, Title, Folder, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return false;
    Folder = QDir::toNativeSeparators(chosen);
    return true;
}
