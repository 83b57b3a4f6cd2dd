#include "foundation/UFileSave.h"

#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QLatin1String TemporarySuffix(".halvex-save");

QString ErrnoText(int AError)
{
    return qt_error_string(AError);
}

// The file a save of AFileName replaces: a symbolic link is followed to its
// target, so that the link stays a link.
QString SaveTarget(const QString& AFileName)
{
    QFileInfo info(AFileName);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? AFileName : info.filePath();
}

// True when the open file AHandle is still the one named AName (a save that
// finished renamed its temporary file away; a remover may have unlinked it).
bool StillNamed(int AHandle, const QByteArray& AName)
{
    struct stat opened {};
    struct stat named {};
    return fstat(AHandle, &opened) == 0 && lstat(AName.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

int LockFile(int AHandle, int AOperation)
{
    int rc;
    do
        rc = flock(AHandle, AOperation);
    while (rc != 0 && errno == EINTR);
    return rc;
}

// Something stands at the temporary name AName. A temporary file whose save
// is still running (it holds the lock) is waited for when AWait, else left; one
// whose writer is gone (a killed save) is removed. True when the name may be
// free now. Anything else stays: a folder, a link, a special file, a file that
// cannot be opened or removed (errno then tells why) or a running save that
// is not waited for.
bool RemoveStaleTemporary(const QByteArray& AName, bool AWait)
{
    // Not blocking, so that a named pipe of that name does not wait for a writer.
    const int handle = open(AName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return errno == ENOENT;
    bool cleared = false;
    struct stat opened {};
    if (fstat(handle, &opened) == 0 && S_ISREG(opened.st_mode) &&
        LockFile(handle, AWait ? LOCK_EX : LOCK_EX | LOCK_NB) == 0) {
        // A file that was renamed into place or removed while this waited is
        // no longer the one at the name.
        cleared = !StillNamed(handle, AName) || unlink(AName.constData()) == 0;
    }
    const int cause = errno;
    close(handle);
    errno = cause;
    return cleared;
}

// What stands at the temporary name AName of a save of AFileName (ASt, from
// lstat) and is not ours to remove, as a sentence for the user; ACause is why
// a file there could not be removed.
QString Obstacle(const QString& AFileName, const QByteArray& AName, const struct stat& ASt, int ACause)
{
    const QString shown = QFile::decodeName(AName);
    const mode_t mode = ASt.st_mode;
    QString what;
    if (S_ISDIR(mode))
        what = Format(u"there is a folder \"%s\" where the save writes its temporary file", {shown});
    else if (S_ISLNK(mode))
        what = Format(u"there is a symbolic link \"%s\" where the save writes its temporary file", {shown});
    else if (S_ISREG(mode))
        what = Format(u"there is a file \"%s\" where the save writes its temporary file, and it cannot be "
                      u"removed (%s)",
                      {shown, ErrnoText(ACause)});
    else
        what = Format(u"there is a special file \"%s\" where the save writes its temporary file", {shown});
    return Format(u"The file \"%s\" could not be created: %s.", {AFileName, what});
}

// Creates and locks the temporary file; -1 with errno set when it cannot be
// made, or with AObstacle set to the sentence naming what stands at its name.
int CreateTemporary(const QString& AFileName, const QByteArray& AName, QString& AObstacle)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int handle = open(AName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (handle < 0) {
            if (errno != EEXIST)
                return -1;
            if (!RemoveStaleTemporary(AName, true)) {
                const int cause = errno;
                struct stat st {};
                if (lstat(AName.constData(), &st) != 0)
                    continue; // gone meanwhile
                AObstacle = Obstacle(AFileName, AName, st, cause);
                return -1;
            }
            continue;
        }
        // A remover that opened the new file before this lock would unlink it.
        if (LockFile(handle, LOCK_EX | LOCK_NB) == 0 && StillNamed(handle, AName))
            return handle;
        close(handle);
    }
    errno = EEXIST;
    return -1;
}

// Makes the rename itself durable; a folder that cannot be synced is no failure.
void SyncFolder(const QString& AFile)
{
    const int handle = open(QFile::encodeName(QFileInfo(AFile).absolutePath()).constData(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    fsync(handle);
    close(handle);
}

} // namespace

QString TFileSave::TemporaryName(const QString& AFileName)
{
    return SaveTarget(AFileName) + TemporarySuffix;
}

TFileSave::TFileSave(const QString& AFileName)
    : FFileName(AFileName), FTarget(SaveTarget(AFileName)), FTemporary(FTarget + TemporarySuffix)
{
    const QByteArray temporary = QFile::encodeName(FTemporary);
    QString obstacle;
    FHandle = CreateTemporary(FFileName, temporary, obstacle);
    if (FHandle < 0) {
        const QString cause = ErrnoText(errno);
        FTemporary.clear();
        if (!obstacle.isEmpty())
            throw EInOutError(obstacle);
        throw EInOutError(Format(u"The file \"%s\" could not be created: %s.", {FFileName, cause}));
    }
    // A replaced file keeps its permissions; a new one has those of any new file.
    struct stat old {};
    if (stat(QFile::encodeName(FTarget).constData(), &old) == 0)
        fchmod(FHandle, old.st_mode & 07777);
}

TFileSave::~TFileSave()
{
    Discard();
}

void TFileSave::Discard()
{
    if (FHandle >= 0) {
        if (!FTemporary.isEmpty())
            unlink(QFile::encodeName(FTemporary).constData());
        close(FHandle);
        FHandle = -1;
    }
    FTemporary.clear();
}

void TFileSave::Fail(const QString& ACause)
{
    Discard();
    throw EInOutError(Format(u"The file \"%s\" could not be written: %s.", {FFileName, ACause}));
}

void TFileSave::Write(const QByteArray& ABytes)
{
    if (FHandle < 0)
        throw EInvalidOperation(Format(u"The file \"%s\" is not being saved.", {FFileName}));
    const char* data = ABytes.constData();
    qsizetype left = ABytes.size();
    while (left > 0) {
        const ssize_t written = write(FHandle, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            Fail(ErrnoText(errno));
        }
        data += written;
        left -= written;
    }
}

void TFileSave::Commit()
{
    if (FHandle < 0)
        throw EInvalidOperation(Format(u"The file \"%s\" is not being saved.", {FFileName}));
    // Where the file system reports a failed write only now (delayed
    // allocation, network file systems), the sync tells.
    if (fsync(FHandle) != 0 && errno != EINVAL && errno != ENOTSUP)
        Fail(ErrnoText(errno));
    // The lock stays until the rename is done, so no other save takes the file for a stale one.
    if (rename(QFile::encodeName(FTemporary).constData(), QFile::encodeName(FTarget).constData()) != 0)
        Fail(ErrnoText(errno));
    FTemporary.clear();
    close(FHandle);
    FHandle = -1;
    SyncFolder(FTarget);
}

void RemoveKilledSave(const QString& AFileName)
{
    RemoveStaleTemporary(QFile::encodeName(TFileSave::TemporaryName(AFileName)), false);
}

QString FreeFileName(const QString& AStem, const QString& AExtension)
{
    QString name = AStem + AExtension;
    struct stat st {};
    for (int n = 2; lstat(QFile::encodeName(name).constData(), &st) == 0; ++n)
        name = AStem + u'.' + QString::number(n) + AExtension;
    return name;
}

void SaveFileBytes(const QString& AFileName, const QByteArray& ABytes)
{
    TFileSave file(AFileName);
    file.Write(ABytes);
    file.Commit();
}

void OpenFileForReading(QFile& AFile)
{
    if (AFile.open(QIODevice::ReadOnly))
        return;
    const QString message = Format(u"Cannot open file \"%s\". %s", {AFile.fileName(), AFile.errorString()});
    if (!AFile.exists())
        throw EFileNotFoundException(message);
    throw EInOutError(message);
}

QByteArray ReadFileBytes(const QString& AFileName)
{
    QFile file(AFileName);
    OpenFileForReading(file);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(Format(u"Cannot read file \"%s\". %s", {AFileName, file.errorString()}));
    return bytes;
}
