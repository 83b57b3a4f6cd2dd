/*
 * Turns a TFileDialogAsk into a Qt file dialog, or hands it to an installed function that answers
 * instead. AskForFile goes through AskForFiles, so an installed function answers both. That
 * function is held in one static for the whole process, without a lock.
 */
#include "UFileDialogs.h"

#include "foundation/USysUtils.h"

#include <QDir>
#include <QFileDialog>

namespace {

TFileDialogFunc& Installed()
{
    static TFileDialogFunc func;
    return func;
}

} // namespace

void SetFileDialogFunc(TFileDialogFunc AFunc)
{
    Installed() = std::move(AFunc);
}

QString DialogStartFolder(const QString& ALastUsed)
{
    // The test for an empty name matters: QDir takes an empty path as the working folder, which
    // exists.
    if (!ALastUsed.isEmpty() && QDir(ALastUsed).exists())
        return ALastUsed;
    const QString documents = MyDocumentsFolder();
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath() + u'/';
}

QString QtFileFilter(const QString& AFilter)
{
    // The Delphi form alternates captions and patterns; Qt reads the
    // patterns out of the caption's parentheses, so a caption without them
    // gets the pattern appended.
    const QStringList parts = AFilter.split(u'|');
    QStringList filters;
    // Steps by pairs and drops a last caption that has no pattern. Example: "Plans|*.pln;*.xml"
    // becomes "Plans (*.pln *.xml)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString caption = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        filters << (caption.contains(u'(') ? caption : caption + QStringLiteral(" (") + patterns + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

QStringList AskForFiles(QWidget* AParent, const TFileDialogAsk& AAsk)
{
    // The function gets the request as it stands, with the filter unconverted and the folder
    // unchecked.
    if (Installed())
        return Installed()(AAsk);
    QFileDialog dialog(AParent, AAsk.Title);
    dialog.setAcceptMode(AAsk.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(AAsk.Save ? QFileDialog::AnyFile
                                 : (AAsk.Multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
    dialog.setNameFilter(QtFileFilter(AAsk.Filter));
    if (!AAsk.DefaultSuffix.isEmpty())
        dialog.setDefaultSuffix(AAsk.DefaultSuffix);
    if (!AAsk.Folder.isEmpty() && QDir(AAsk.Folder).exists())
        dialog.setDirectory(AAsk.Folder);
    if (!AAsk.FileName.isEmpty())
        dialog.selectFile(AAsk.FileName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString AskForFile(QWidget* AParent, const TFileDialogAsk& AAsk)
{
    const QStringList files = AskForFiles(AParent, AAsk);
    return files.isEmpty() ? QString() : files.first();
}
