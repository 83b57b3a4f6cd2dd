#pragma once
// The folders in which the program keeps its files.
//
// User data (configuration, log, bookmarks, the user's other settings files):
//   $XDG_DATA_HOME/Corvane/<AppBaseName>/   ($XDG_DATA_HOME defaults to ~/.local/share)
// All users (read when present, never created here):
//   /var/lib/Corvane/<AppBaseName>/
// Older versions kept each of them without the "Corvane/" level. On first use
// such an old folder is moved once to the new place (copied when it cannot be
// moved); paths into the old folder inside the user's ".config" and ".ini"
// files are rewritten, and a report of what was done is kept for the log.
//
// Every folder name returned here ends with "/". The two folders are computed
// on first request and kept for the rest of the run.
#include <QString>
#include <QStringList>

// The running executable's file name without folder and extension, taken from
// the real executable file (not from argv[0], which the caller chooses).
QString AppBaseName();

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share; with a
// trailing "/". Empty when neither can be found.
QString LocalAppDataFolder();
// The all-users data root, "/var/lib/".
QString CommonAppDataFolder();

enum TAppFolderAction
{
    afaNone,     // there was no old folder
    afaMoved,    // the old folder was moved to the new place
    afaCopied,   // the move failed and the files were copied; the old folder stays
    afaBothExist // both folders exist; nothing was done
};

// The report of one move.
struct TAppFolderMove
{
    TAppFolderAction Action = afaNone;
    QString OldFolder; // with a trailing "/"
    QString NewFolder; // with a trailing "/"
    int Copied = 0;    // files copied
    int NotCopied = 0; // files that could not be copied
    int Rewritten = 0; // paths rewritten in settings files
    QStringList Log;   // message texts, in order
};

// The new user data folder; on the first call the old one is moved there (with
// path rewriting in ".config" and ".ini" files) and the folder is created with
// all missing parents.
QString UserDataFolder();
// The messages of the user folder's move; they are forgotten once taken.
QStringList TakeUserFolderMessages();

// The all-users folder: the new place, or the old one when only that exists
// after the move (with a warning among the messages). Not created.
QString CommonDataFolder();
QStringList TakeCommonFolderMessages();

// Forgets the computed folders and their messages, so that the next request
// computes them again from the environment (for tests).
void ResetAppFolders();

// ---- the building blocks, used by the routines above ----

// Moves the folder OldFolder to NewFolder once (a rename that never replaces),
// copying the tree when the rename fails; then rewrites the paths into the old
// folder in the files directly in the new folder whose extension is one of
// Extensions (".config"; compared without case). Never raises.
TAppFolderMove MoveAppFolder(const QString& OldFolder, const QString& NewFolder,
                             const QStringList& Extensions);

// Copies the tree Source into Destination without overwriting existing files.
// Links to folders are not followed. Counts and messages go into Report.
void CopyFolderTree(const QString& Source, const QString& Destination, TAppFolderMove& Report);

// Rewrites the paths into OldFolder in one text file to name NewFolder, in the
// file's own encoding (UTF-8 or UTF-16 by its byte-order mark, else
// Windows-1252), writing a ".moving" file first and then putting it in place.
// Returns the number of paths rewritten (0: the file was left untouched).
// Raises EInOutError when the file cannot be read or replaced, or when its
// text would not come back unchanged in its encoding.
int RewritePathsInFile(const QString& FileName, const QString& OldFolder, const QString& NewFolder);

// Replaces, in Text, each occurrence of OldFolder that stands as a whole path
// (not preceded by a letter, digit or character above U+007F; followed by the
// end, a control character or one of " * / ; < > ? \ |) with NewFolder; a
// trailing "/" of either is ignored. Folder names are compared exactly, as the
// file system does. When OldFolder holds "&", its XML form with "&amp;" is
// replaced too. Returns the number of replacements.
int ReplaceFolderPaths(QString& Text, const QString& OldFolder, const QString& NewFolder);

// The move and choice of the all-users folder between OldFolder and NewFolder
// (CommonDataFolder uses the folders under CommonAppDataFolder()). Messages
// receive the report's texts.
QString ResolveCommonDataFolder(const QString& OldFolder, const QString& NewFolder, QStringList& Messages);
