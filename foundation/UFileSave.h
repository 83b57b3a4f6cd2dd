#pragma once
// The one way the program writes a file. The new content goes into a
// temporary file beside the target ("<file>.halvex-save"), written through
// without a buffer (a buffered small file fails only at its close-time flush,
// after which the rename would put an empty file in place), synced to the
// disk and checked, and only then renamed over the target: on any failure
// the old file stays whole and EInOutError names the file and the cause.
//
// The temporary file is locked while it is written. A save finds one that a
// killed save left (no lock on it) and removes it, so no stale copy stays
// beside the user's files; a save of the same file running elsewhere is
// waited for. Whatever else stands at the temporary name (a folder, a link)
// is not ours: it stays, and the save raises naming it.
#include <QString>

class QByteArray;
class QFile;

class TFileSave
{
public:
    // Creates the temporary file for AFileName (a symbolic link is followed:
    // its target is replaced). Raises EInOutError when it cannot be created.
    explicit TFileSave(const QString& AFileName);
    // Without Commit, the temporary file is removed and the target is untouched.
    ~TFileSave();
    TFileSave(const TFileSave&) = delete;
    TFileSave& operator=(const TFileSave&) = delete;

    // Appends the bytes to the new content, written through at once (no
    // buffer whose flush could fail later). Raises EInOutError naming the
    // file and the cause (a full disk: "No space left on device"); the
    // temporary file is gone then.
    void Write(const QByteArray& ABytes);
    // Syncs the written bytes to the disk and checks them, then puts the file
    // in place. Raises EInOutError naming the file and the cause; the old
    // file stays as it was.
    void Commit();

    // The name of the temporary file of a save of AFileName.
    static QString TemporaryName(const QString& AFileName);

private:
    [[noreturn]] void Fail(const QString& ACause);
    void Discard();

    QString FFileName; // as the caller named it, for messages
    QString FTarget;   // the file that is replaced (symbolic links followed)
    QString FTemporary;
    int FHandle = -1;
};

// Removes the temporary file that a killed save of AFileName left beside it,
// for a start that reads the file before any save of it (the next save
// removes it as well). A save still running keeps its file and is not waited
// for; nothing else is touched. Never raises.
void RemoveKilledSave(const QString& AFileName);

// The first of AStem + AExtension, AStem + ".2" + AExtension, ".3", ... at
// which nothing stands (not even a broken link): the name under which a copy
// is kept without replacing one kept before.
QString FreeFileName(const QString& AStem, const QString& AExtension);

// Saves ABytes as the whole content of AFileName through TFileSave.
void SaveFileBytes(const QString& AFileName, const QByteArray& ABytes);

// Opens AFile (named already) for reading. Raises EFileNotFoundException
// when it does not exist, else EInOutError naming the file and the cause.
void OpenFileForReading(QFile& AFile);
// The whole content of a file; raises as OpenFileForReading, or EInOutError
// when reading fails.
QByteArray ReadFileBytes(const QString& AFileName);
