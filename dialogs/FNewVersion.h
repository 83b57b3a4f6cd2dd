#pragma once
// The window that offers a newer build found by the update check: the
// offered and the running version, the release notes, and either the
// download and start of the installer or the product's download page.
//
// The download runs on a worker of the thread pool. Its progress and result
// come back as steps queued to the main thread, each of which first asks the
// shared fetch state whether the window still wants them; closing the window
// stops the transfer at its next block and drops every later step, while the
// worker still ends and deletes its partial file.
#include "components/UDialogFont.h"
#include "livedata/UUpdateCheck.h"
#include "livedata/UUpdateInstall.h"

#include <atomic>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

enum TNewVersionChoice
{
    nvLater,
    nvSkip,
    nvInstallerStarted,
    nvPageOpened
};

// Shared by the window and one download task; outlives whichever ends first.
struct TFetchState
{
    // The window asks the download to stop (read by the task's thread).
    std::atomic<bool> Stop{false};
    // The window still wants the task's steps (main thread only).
    bool Alive = true;
};

class TFormNewVersion : public TForm
{
public:
    // Builds the window owned by AOwner, shows it modally and answers the
    // user's choice. AInstalled: the running copy lives in one of the
    // installer's folders (the installer is used only when the result has
    // one too); AFromStart: the check ran at start-up (offers "Skip This
    // Version").
    static TNewVersionChoice Execute(QWidget* AOwner, const TUpdateCheckResult& AResult, const QString& AProgramName,
                                     const QString& ARunning, const QString& AUpdatesFolder,
                                     const QString& ADownloadPage, bool AInstalled, bool AFromStart);

    // The window built and not shown (Execute's first half).
    TFormNewVersion(QWidget* AOwner, const TUpdateCheckResult& AResult, const QString& AProgramName,
                    const QString& ARunning, const QString& AUpdatesFolder, const QString& ADownloadPage,
                    bool AInstalled, bool AFromStart);
    ~TFormNewVersion() override;

    TNewVersionChoice Choice() const { return FChoice; }

    // Every way of closing comes through here (buttons, close box, Esc).
    void done(int AResult) override;

private:
    void CreateControls(bool AFromStart);
    void ActionClick();
    void StartDownload();
    void DownloadFinished(const TUpdateDownloadResult& AResult);
    void SetStatus(const QString& AText, bool AProblem);
    // Back to offering after a failure: "Try Again", "Later", skip enabled.
    void OfferAgain();
    void EndFetch();

    QLabel* FHead = nullptr;
    QLabel* FVersions = nullptr;
    QLabel* FNote = nullptr;
    QLabel* FStatus = nullptr;
    QPlainTextEdit* FNotes = nullptr;
    QProgressBar* FProgress = nullptr;
    QPushButton* FAction = nullptr;
    QPushButton* FSkip = nullptr;
    QPushButton* FLater = nullptr;

    TUpdateCheckResult FResult;
    bool FInstalled = false;
    QString FUpdatesFolder;
    QString FDownloadPage;
    QString FProgramName;
    QString FRunning;
    TNewVersionChoice FChoice = nvLater;
    std::shared_ptr<TFetchState> FFetch;
};
