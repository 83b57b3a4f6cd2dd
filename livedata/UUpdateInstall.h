#pragma once
// The download of a newer build's installer, its verification and its start.
//
// The installer is fetched over https into the per-user updates folder
// under a ".part" name, checked against the feed's size and SHA-256, and
// only then renamed to its own name; every other ending deletes the ".part"
// file. A verified installer already in the folder is used again without a
// download. Starting it checks size and SHA-256 once more and hands the file
// to the desktop's handler for packages (which asks the user); the program
// never runs it itself.
//
// The install folders are those that the program's package records, one a
// line, in the file "Installs" of the program's all-users folder; without
// that file the copy counts as not installed by a package, and only the
// download page is offered.
#include "foundation/UExceptions.h"
#include "foundation/UFileSave.h"
#include "livedata/UUpdateCheck.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

enum TUpdateDownloadState
{
    udReady,
    udFailed,
    udCancelled
};

struct TUpdateDownloadResult
{
    TUpdateDownloadState State = udFailed;
    QString Path;    // the verified installer, for udReady
    QString Problem; // for udFailed

    static TUpdateDownloadResult Ready(const QString& APath) { return {udReady, APath, QString()}; }
    static TUpdateDownloadResult Failed(const QString& AProblem) { return {udFailed, QString(), AProblem}; }
    static TUpdateDownloadResult Cancelled() { return {udCancelled, QString(), QString()}; }
};

class EUpdateStopped : public Exception
{
public:
    EUpdateStopped() : Exception(QStringLiteral("stopped")) {}
    const char* ClassName() const noexcept override { return "EUpdateStopped"; }
};

class EUpdateTooLong : public Exception
{
public:
    EUpdateTooLong() : Exception(QStringLiteral("too long")) {}
    const char* ClassName() const noexcept override { return "EUpdateTooLong"; }
};

// The fraction received, 0 to 1; called on the downloading thread.
using TUpdateProgress = std::function<void(double AFraction)>;
// True asks the download to stop; called on the downloading thread.
using TUpdateStop = std::function<bool()>;

// The file that receives the download: it refuses a block that would make
// it longer than the announced size before writing any of it.
class TFetchedFile
{
public:
    // Starts the file anew through the checked save (it takes the place of
    // an existing one at Close); raises EInOutError when it cannot.
    TFetchedFile(const QString& APath, qint64 ASize, TUpdateProgress AProgress, TUpdateStop AStopped);

    // Raises EUpdateStopped when asked to stop, EUpdateTooLong when the
    // block would pass the size (nothing of it is written), EInOutError when
    // the disk refuses it.
    void Write(const char* ABuffer, qint64 ACount);

    qint64 Size() const { return FSize; }
    qint64 Position() const { return FPosition; }
    // Puts the written bytes in place; raises EInOutError naming the cause.
    void Close();

private:
    std::unique_ptr<TFileSave> FFile; // null once closed
    qint64 FSize;
    qint64 FPosition = 0;
    TUpdateProgress FProgress;
    TUpdateStop FStopped;
};

// Fetches AAddress into ATarget, polling AStop (may be empty) while data
// arrive. Raises on every failure.
using TUpdateFetcher = std::function<void(const QString& AAddress, TFetchedFile& ATarget, const TUpdateStop& AStop)>;

struct TUpdateInstall
{
    // The fetcher over https, with the user agent AProgramName + "/" +
    // ShortVersionText(AVersionText).
    static TUpdateFetcher WebFetch(const QString& AProgramName, const QString& AVersionText);
};

// The name the installer of that address is saved under: its own file name
// when that is a sound ".deb" name, else "Setup.deb".
QString InstallerFileName(const QString& AAddress);

// The user's folder of downloaded installers:
// $XDG_DATA_HOME/Corvane/<AProgramName>/Updates/ (the user data folder +
// "Updates/" for the executable's base name). Raises EArgumentException "a
// program is named" for a blank name, EInOutError when there is no home.
QString UpdatesFolder(const QString& AProgramName);

// "/var/lib/Corvane/<AProgramName>/Installs": the list of install folders
// that the program's package writes.
QString InstallFoldersFile(const QString& AProgramName);
// The folders listed in that file, in order (lines trimmed; blank lines and
// lines starting with "#" skipped). No file: none. Never raises.
QStringList InstallFolders(const QString& AProgramName);
QStringList ReadInstallFolders(const QString& AFileName);
// True when AFolder equals one of AFolders, both trimmed, made absolute and
// without a trailing "/", compared exactly (Linux names are case-sensitive).
// A blank folder matches nothing. Never raises.
bool IsInstallFolder(const QString& AFolder, const QStringList& AFolders);

// True when the file exists with the installer's size and SHA-256.
bool IsVerifiedInstaller(const QString& APath, const TUpdateInstaller& AInstaller);

// Downloads and verifies the installer in AFolder. Runs on a worker thread;
// AProgress and AStop (either may be empty) are called there. Never raises.
TUpdateDownloadResult DownloadInstaller(const TUpdateInstaller& AInstaller, const QString& AFolder,
                                        const TUpdateFetcher& AFetcher, const TUpdateProgress& AProgress,
                                        const TUpdateStop& AStop);

// Checks the file against the installer once more and hands it to the
// desktop's handler for it. Raises EInOutError when the file is not the one
// published or no handler takes it. Main thread.
void StartInstaller(const QString& APath, const TUpdateInstaller& AInstaller);
