#pragma once
// The open and save dialogs of the secondary windows, in one place so that a
// test (or a demo) can answer them: a window describes what it asks for, and
// the answer is the chosen paths (empty when cancelled).
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct TFileDialogAsk
{
    bool Save = false;
    bool Multiple = false; // open only: several files at once
    QString Title;
    // Delphi-style filter: "Name (*.ext)|*.ext|All files (*.*)|*.*".
    QString Filter;
    QString DefaultSuffix; // without the dot
    QString Folder;        // starting folder; ignored when it does not exist
    QString FileName;      // proposed name
};

// Shows the dialog (or asks the installed answer); the chosen paths, empty
// when the user cancelled. An open dialog only returns existing files; a save
// dialog asks before overwriting.
QStringList AskForFiles(QWidget* AParent, const TFileDialogAsk& AAsk);
// One path, or empty.
QString AskForFile(QWidget* AParent, const TFileDialogAsk& AAsk);

// The folder a file dialog starts in: ALastUsed while it exists, else the
// user's documents folder (the home folder when there is none); never the
// working folder, which is the program's own when it is started from its
// build.
QString DialogStartFolder(const QString& ALastUsed);

// A test's answer in place of the dialogs (null shows them again).
using TFileDialogFunc = std::function<QStringList(const TFileDialogAsk& AAsk)>;
void SetFileDialogFunc(TFileDialogFunc AFunc);
// Qt's filter text ("Name (*.ext);;...") of a Delphi-style filter.
QString QtFileFilter(const QString& AFilter);
